// The window from the keyboard alone: Tab in reading order, the slot
// selectors, and the shortcuts that step through the pages and members.
#include "support/editorharness.h"

#include <QImage>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

// The objectNames Tab visits from the member tab bar, once round.
QStringList TabRound(EditorWindow& w) {
    QWidget* start = Tabs(w, QStringLiteral("tbsOptions"))->tabBar();
    start->setFocus();
    QStringList names;
    for (int guard = 0; guard < 100; ++guard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == start) {
            return names;
        }
        names << (now == Tabs(w, QStringLiteral("tbsOptionsA"))->tabBar() ? QStringLiteral("pages")
                                                                          : now->objectName());
    }
    return names;
}

const QStringList MemberPanelRound = {
    "cboSprite", "cboItem", "cboMove", "vsMove", "txtPPLeft", "chkAilments",
    "txtLevel",  "txtHPL",  "txtHPR",  "txtExp", "txtAttack", "txtDefense",
    "txtSpeed",  "txtSAtk", "txtSDef", "txtID",  "pages"};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void tabInReadingOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("pageRound");
        QTest::newRow("General") << int(General)
                                 << QStringList{"txtHours",     "txtMin",    "txtGold",
                                                "txtYourName",  "txtYourID", "chkBadges",
                                                "chkPkBalls",   "chkTMHM",   "chkPokeGear",
                                                "txtRivalName", "chkPokeDex"};
        // The fixture's member 1 is species 253, no member the game can show:
        // the hint beside the count shows and takes its turn.
        QTest::newRow("Party") << int(Party)
                               << QStringList{"txtNoPoke",     "btnEmptySlots", "cboPokemon",
                                              "vsPoke",        "txtPokeName_0", "txtPokeName_1",
                                              "txtPokeName_2", "txtPokeName_3", "txtPokeName_4",
                                              "txtPokeName_5"};
        QTest::newRow("Items") << int(Items)
                               << QStringList{"cboPackItem", "vsPackItem", "txtPackItems",
                                              "txtAmount",   "cboKeyItem", "vsKeyItem",
                                              "txtKeyItems"};
    }

    // The member tabs and panel on the left first, then the page tabs and
    // the page shown; the hidden pages are never reached.
    void tabInReadingOrder() {
        QFETCH(int, page);
        QFETCH(QStringList, pageRound);
        LoadedEditor ed(fx::SaneState(90), Page(page));
        QVERIFY(ed.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&ed.window));
        QCOMPARE(TabRound(ed.window), MemberPanelRound + pageRound);
    }

    void selectorKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("Down") << int(Qt::Key_Down) << 1 << 2;
        QTest::newRow("Up") << int(Qt::Key_Up) << 3 << 2;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 1 << 2;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 4 << 3;
        QTest::newRow("End") << int(Qt::Key_End) << 1 << 4;
        QTest::newRow("Home") << int(Qt::Key_Home) << 4 << 1;
        QTest::newRow("Up at the first") << int(Qt::Key_Up) << 1 << 1;
    }

    // A selector with the focus moves as a scroll bar does, and each move
    // shows its slot.
    void selectorKeys() {
        QFETCH(int, key);
        QFETCH(int, from);
        QFETCH(int, to);
        LoadedEditor ed(fx::SaneState(91));
        QVERIFY(ed.Ready());
        QScrollBar* moves = Bar(ed.window, QStringLiteral("vsMove"));
        QCOMPARE(moves->focusPolicy(), Qt::StrongFocus);
        StepTo(moves, from);
        moves->setFocus();
        QTest::keyClick(moves, Qt::Key(key));
        QCOMPARE(moves->value(), to);
        QCOMPARE(Lbl(ed.window, QStringLiteral("lblMovePos"))->text(),
                 QStringLiteral("Move #%1:").arg(to));
        QCOMPARE(Combo(ed.window, QStringLiteral("cboMove"))->currentIndex(),
                 int(ed.Member(1).Byte(L::mon::Moves + std::size_t(to - 1))));
    }

    // A selector with the focus shows a mark of its own.
    void selectorFocusMark() {
        LoadedEditor ed(fx::SaneState(92));
        QVERIFY(ed.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&ed.window));
        QScrollBar* moves = Bar(ed.window, QStringLiteral("vsMove"));
        Line(ed.window, QStringLiteral("txtLevel"))->setFocus();
        const QImage without = moves->grab().toImage();
        moves->setFocus();
        QVERIFY(moves->hasFocus());
        const QImage with = moves->grab().toImage();
        QVERIFY(with != without);
    }

    void shortcuts_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("from a tab bar") << "tbsOptions";
        QTest::newRow("from a text box") << "txtLevel";
        QTest::newRow("from a selector") << "vsMove";
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the pages, Ctrl+Page Down
    // and Ctrl+Page Up through the members, round and round, wherever the
    // focus is.
    void shortcuts() {
        QFETCH(QString, focus);
        LoadedEditor ed(fx::SaneState(93));
        QVERIFY(ed.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&ed.window));
        QWidget* focused = focus == QStringLiteral("tbsOptions")
                               ? Tabs(ed.window, focus)->tabBar()
                               : ed.window.findChild<QWidget*>(focus);
        focused->setFocus();
        QTabWidget* pages = Tabs(ed.window, QStringLiteral("tbsOptionsA"));
        QTabWidget* members = Tabs(ed.window, QStringLiteral("tbsOptions"));
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        press(Qt::Key_Tab, Qt::ControlModifier);
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 0); // round again
        press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->currentIndex(), 2);

        press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(members->currentIndex(), 1);
        QCOMPARE(Line(ed.window, QStringLiteral("txtLevel"))->text(),
                 QString::number(ed.Member(2).Byte(L::mon::Level)));
        press(Qt::Key_PageUp, Qt::ControlModifier);
        press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(members->currentIndex(), 5);
        QCOMPARE(Bar(ed.window, QStringLiteral("vsMove"))->value(), 1);
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
