// The Party page: the party count rule with its selector and nickname boxes,
// the roster view refresh and the roster species pick.
#include "support/editorharness.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QTest>

#include <array>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

// A state with the given party count, six nicknames and roster species
// 10, 20, .. 60.
fx::Bytes PartyState(std::uint8_t count, std::uint32_t seed = 11) {
    fx::Bytes bytes = fx::SaneState(seed);
    bytes.at(L::PartyCountOffset) = count;
    for (std::size_t k = 0; k < L::PartySize; ++k) {
        bytes.at(L::PartySpeciesOffset + k) = static_cast<std::uint8_t>(10 * (k + 1));
        // "Aa", "Bb", ..: a capital and a small letter, then terminators.
        const std::size_t at = L::NicknamesOffset + k * L::NicknameWidth;
        for (std::size_t i = 0; i < L::NicknameWidth; ++i) {
            bytes.at(at + i) = 0x50;
        }
        bytes.at(at) = static_cast<std::uint8_t>(0x80 + k);
        bytes.at(at + 1) = static_cast<std::uint8_t>(0xA0 + k);
    }
    return bytes;
}

std::array<QString, 6> Nicknames(const EditorWindow& w) {
    std::array<QString, 6> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        texts[k] = Line(w, Indexed("txtPokeName", k))->text();
    }
    return texts;
}

// Boxes up to the count are editable with the normal background; those above
// it are read-only with the button-face background.
void CheckNicknameBoxes(const EditorWindow& w, int count) {
    for (int k = 0; k < 6; ++k) {
        const QLineEdit* box = Line(w, Indexed("txtPokeName", static_cast<std::size_t>(k)));
        const bool grey = k >= count;
        QVERIFY2(box->isReadOnly() == grey, qPrintable(box->objectName()));
        const QColor base = box->palette().color(QPalette::Base);
        const QColor expected = grey ? box->palette().color(QPalette::Button)
                                     : QApplication::palette(box).color(QPalette::Base);
        QVERIFY2(base == expected, qPrintable(box->objectName()));
    }
}

} // namespace

class PartyPageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The grey look must be told apart from the normal one.
        const QPalette p = QApplication::palette();
        QVERIFY(p.color(QPalette::Base) != p.color(QPalette::Button));
    }

    // The count as typed, what the box keeps, and the count that the
    // selector, the grey boxes and the saved count byte all agree on.
    void countRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        QTest::newRow("two") << "2"
                             << "2" << 2;
        QTest::newRow("six") << "6"
                             << "6" << 6;
        QTest::newRow("nine") << "9"
                              << "6" << 6;
        QTest::newRow("twelve") << "12"
                                << "6" << 6;
        QTest::newRow("cleared") << ""
                                 << "1" << 1;
        QTest::newRow("zero") << "0"
                              << "1" << 1;
        QTest::newRow("minus sign") << "-"
                                    << "1" << 1;
        QTest::newRow("letter") << "x"
                                << "1" << 1;
        // "-" becomes "1" at once, so the 4 typed next makes 14.
        QTest::newRow("minus then four") << "-4"
                                         << "6" << 6;
        QTest::newRow("2.5 rounds to even") << "2.5"
                                            << "2.5" << 2;
        QTest::newRow("3.5 rounds to even") << "3.5"
                                            << "3.5" << 4;
        // "0" becomes "1" at once; the rest is typed behind it.
        QTest::newRow("zero point four") << "0.4"
                                         << "1.4" << 1;
        QTest::newRow("1.5 rounds to even") << "1.5"
                                            << "1.5" << 2;
        QTest::newRow("5.9") << "5.9"
                             << "5.9" << 6;
    }

    void countRule() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, count);
        LoadedEditor ed(PartyState(3), Party);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        const auto nicknames = Nicknames(w);
        const StateRecords before = w.Model().Records();

        Retype(Line(w, QStringLiteral("txtNoPoke")), typed);

        QCOMPARE(Line(w, QStringLiteral("txtNoPoke"))->text(), shown);
        QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->maximum(), count);
        QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->minimum(), 1);
        CheckNicknameBoxes(w, count);
        QVERIFY(Nicknames(w) == nicknames);
        StateRecords expected = before; // the count, and nothing else, is stored
        expected.PartyCount = static_cast<std::uint8_t>(count);
        QVERIFY(w.Model().Records() == expected);
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->count(), 6);

        ed.Save();
        QCOMPARE(int(ed.FileBytes().at(L::PartyCountOffset)), count);
    }

    // A load shows the count as the model takes it: above 6 as 6, and 0 (a
    // state from before the first Pokémon) as 0, with every nickname box
    // locked and the selector on slot 1; a save writes the count shown.
    void loadedCount_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        QTest::newRow("0 stays 0") << 0 << "0" << 0;
        QTest::newRow("1") << 1 << "1" << 1;
        QTest::newRow("4") << 4 << "4" << 4;
        QTest::newRow("7") << 7 << "6" << 6;
        QTest::newRow("255") << 255 << "6" << 6;
    }

    void loadedCount() {
        QFETCH(int, byte);
        QFETCH(QString, shown);
        QFETCH(int, count);
        LoadedEditor ed(PartyState(static_cast<std::uint8_t>(byte)));
        QVERIFY(ed.Ready());
        QCOMPARE(Line(ed.window, QStringLiteral("txtNoPoke"))->text(), shown);
        QCOMPARE(Bar(ed.window, QStringLiteral("vsPoke"))->maximum(), std::max(count, 1));
        CheckNicknameBoxes(ed.window, count);
        QCOMPARE(int(ed.Records().PartyCount), count);
        QVERIFY(!ed.window.Model().IsModified()); // showing is never an edit
        ed.Save();
        QCOMPARE(int(ed.FileBytes().at(L::PartyCountOffset)), count);
    }

    void greyBoxRefusesTyping() {
        LoadedEditor ed(PartyState(2), Party);
        QVERIFY(ed.Ready());
        QLineEdit* third = Line(ed.window, Indexed("txtPokeName", 2));
        const QString before = third->text();
        QTest::keyClicks(third, QStringLiteral("Zz"));
        QCOMPARE(third->text(), before);
        QLineEdit* second = Line(ed.window, Indexed("txtPokeName", 1));
        QTest::keyClick(second, Qt::Key_End);
        QTest::keyClicks(second, QStringLiteral("x"));
        QCOMPARE(second->text(), QStringLiteral("Bbx"));
    }

    void loweringCountMovesTheSlot() {
        LoadedEditor ed(PartyState(5), Party);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        StepTo(Bar(w, QStringLiteral("vsPoke")), 5);
        QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->value(), 5);
        QCOMPARE(Lbl(w, QStringLiteral("lblPokeType"))->text(), QStringLiteral("Poké #5:"));
        QCOMPARE(Combo(w, QStringLiteral("cboPokemon"))->currentIndex(), 50);

        Retype(Line(w, QStringLiteral("txtNoPoke")), QStringLiteral("3"));

        QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->value(), 3);
        QCOMPARE(Lbl(w, QStringLiteral("lblPokeType"))->text(), QStringLiteral("Poké #3:"));
        QCOMPARE(Combo(w, QStringLiteral("cboPokemon"))->currentIndex(), 30);
    }

    void raisingCountKeepsSlotAndText() {
        LoadedEditor ed(PartyState(2), Party);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        StepTo(Bar(w, QStringLiteral("vsPoke")), 2);
        const auto nicknames = Nicknames(w);

        Retype(Line(w, QStringLiteral("txtNoPoke")), QStringLiteral("5"));

        QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->value(), 2);
        QCOMPARE(Lbl(w, QStringLiteral("lblPokeType"))->text(), QStringLiteral("Poké #2:"));
        QVERIFY(Nicknames(w) == nicknames);
        CheckNicknameBoxes(w, 5);
        StepTo(Bar(w, QStringLiteral("vsPoke")), 5);
        QCOMPARE(Combo(w, QStringLiteral("cboPokemon"))->currentIndex(), 50);
    }

    // The roster selector stops at the count.
    void selectorStopsAtCount() {
        LoadedEditor ed(PartyState(2), Party);
        QVERIFY(ed.Ready());
        StepTo(Bar(ed.window, QStringLiteral("vsPoke")), 6);
        QCOMPARE(Bar(ed.window, QStringLiteral("vsPoke"))->value(), 2);
    }

    // Each refresh shows the slot's stored species; the stored values stay.
    void rosterRefresh_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<QString>("row");
        QTest::newRow("0") << 0 << "0-Nothing";
        QTest::newRow("25") << 25 << "25-Pikachu";
        QTest::newRow("253") << 253 << "253-??????";
    }

    void rosterRefresh() {
        QFETCH(int, species);
        QFETCH(QString, row);
        fx::Bytes bytes = PartyState(3);
        bytes.at(L::PartySpeciesOffset + 1) = static_cast<std::uint8_t>(species);
        LoadedEditor ed(bytes, Party);
        QVERIFY(ed.Ready());
        const StateRecords before = ed.window.Model().Records();
        StepTo(Bar(ed.window, QStringLiteral("vsPoke")), 2);
        QCOMPARE(Combo(ed.window, QStringLiteral("cboPokemon"))->currentText(), row);
        StepTo(Bar(ed.window, QStringLiteral("vsPoke")), 1);
        QCOMPARE(Combo(ed.window, QStringLiteral("cboPokemon"))->currentIndex(), 10);
        QVERIFY(ed.window.Model().Records() == before);
    }

    // Entering the page with the selector already on slot 1 shows slot 1 of
    // the state loaded last.
    void entryRefreshesSlotOne_data() {
        QTest::addColumn<bool>("partyShownAtLoad");
        QTest::newRow("party page shown") << true;
        QTest::newRow("entered after the load") << false;
    }

    void entryRefreshesSlotOne() {
        QFETCH(bool, partyShownAtLoad);
        LoadedEditor ed(PartyState(3), Party);
        QVERIFY(ed.Ready());
        QCOMPARE(Combo(ed.window, QStringLiteral("cboPokemon"))->currentIndex(), 10);
        if (!partyShownAtLoad) {
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), General);
        }
        fx::Bytes other = PartyState(3, 12);
        other.at(L::PartySpeciesOffset) = 99;
        Lbl(ed.window, QStringLiteral("lblPokeType"))->setText(QString());
        QVERIFY(ed.Reload(other));
        if (!partyShownAtLoad) {
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), Party);
        }
        QCOMPARE(Bar(ed.window, QStringLiteral("vsPoke"))->value(), 1);
        QCOMPARE(Lbl(ed.window, QStringLiteral("lblPokeType"))->text(), QStringLiteral("Poké #1:"));
        QCOMPARE(Combo(ed.window, QStringLiteral("cboPokemon"))->currentIndex(), 99);
    }

    // A roster pick changes its roster entry and nothing of the members.
    void rosterPickChangesTheEntryOnly() {
        LoadedEditor ed(PartyState(3), Party);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        StepTo(Bar(w, QStringLiteral("vsPoke")), 2);
        StateRecords expected = w.Model().Records();
        expected.PartySpecies.Entries[1] = 25;

        PickRow(Combo(w, QStringLiteral("cboPokemon")), 25);

        QCOMPARE(Combo(w, QStringLiteral("cboPokemon"))->currentText(),
                 QStringLiteral("25-Pikachu"));
        QVERIFY(w.Model().Records() == expected);
        QCOMPARE(int(ed.Member(2).Byte(L::mon::Species)), int(expected.Party[1].Byte(0)));
    }
};

QTEST_MAIN(PartyPageTest)
#include "tst_partypage.moc"
