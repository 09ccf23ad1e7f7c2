// The editor window: its controls at start, the menu, the page switch, and
// the Load and Save commands with their failures.
#include "state/layout.h"
#include "state/statefile.h"
#include "support/finders.h"
#include "support/modalwatch.h"
#include "support/statefixture.h"
#include "ui/pages/memberpanel.h"
#include "ui/widgets/codepage.h"
#include "ui/widgets/nametext.h"
#include "ui/windows/editorwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;
namespace fx = velmora::fixture;

namespace {

// Every page stands over the page tab strip's body; only the page of the
// selected tab is shown.
const int PageLeft = Px(5760);

// Puts a path into the open-file dialog's file name box and accepts it.
void Choose(QFileDialog* dialog, const std::string& path) {
    // The box is found by the object name that Qt's own file dialog gives it, so this works only
    // while the dialog is not the platform's native one; loadThroughDialog checks that option.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit != nullptr);
    edit->setText(QString::fromStdString(path));
    // accept is public in QDialog but protected in QFileDialog. The cast makes the call compile,
    // and as the method is virtual the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept checks the choice
}

// Every text of the four panels, to show that a refused command changed none.
QStringList FieldTexts(const EditorWindow& w) {
    // Each entry is the object name, an equals sign and the value, so a failed comparison tells
    // which field moved. Combo boxes give their index, -1 when nothing is chosen. Check boxes and
    // scroll bars are not listed; tests that depend on them check them separately.
    QStringList texts;
    for (QWidget* panel :
         {Panel(w, QStringLiteral("picOptions")), Panel(w, Indexed("picOptionsA", 0)),
          Panel(w, Indexed("picOptionsA", 1)), Panel(w, Indexed("picOptionsA", 2))}) {
        for (auto* box : panel->findChildren<QLineEdit*>()) {
            texts << box->objectName() + u'=' + box->text();
        }
        for (auto* combo : panel->findChildren<QComboBox*>()) {
            texts << combo->objectName() + u'=' + QString::number(combo->currentIndex());
        }
    }
    return texts;
}

// A state with the player and rival names given as game text.
fx::Bytes StateNamed(std::uint32_t seed, std::initializer_list<std::uint8_t> player,
                     std::initializer_list<std::uint8_t> rival) {
    // The names are laid over a complete fixture. Put gets just the bytes of the list, so a caller
    // passes the whole eight-byte field, filling included, or part of the fixture's own name could
    // remain.
    fx::Bytes bytes = fx::SaneState(seed);
    fx::Put(bytes, L::PlayerNameOffset, player);
    fx::Put(bytes, L::RivalNameOffset, rival);
    return bytes;
}

// "SILVER" and "BLUE" in game text.
const std::initializer_list<std::uint8_t> Silver = {0x92, 0x88, 0x8B, 0x95, 0x84, 0x91, 0x50, 0x50};
// Capitals run upward from A at 0x80: B is 0x81 and L, eleven letters after A, is 0x8B. Behind the
// name 0x50 fills the field to eight bytes, which lets namesFollowTheLoadedFile compare the saved
// field whole.
const std::initializer_list<std::uint8_t> Blue = {0x81, 0x8B, 0x94, 0x84, 0x50, 0x50, 0x50, 0x50};

// isHidden tells whether a page itself was hidden, whatever the window's state, whereas isVisible
// would also be false for every page of a window not yet shown.
int ShownPages(const EditorWindow& w) {
    int shown = 0;
    for (QWidget* page : Pages(w)) {
        shown += page->isHidden() ? 0 : 1;
    }
    return shown;
}

} // namespace

// Each test builds its own EditorWindow, and those that need a file write a fresh one through
// Fixture, so no test depends on what another left behind. Commands that open a modal box or
// dialog wait until it closes; the watch that answers it is therefore set up before the command is
// triggered. A slot ending in _data supplies the rows for the test of the same name, which Qt Test
// runs once per row.
class TestEditorWindow : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    // Counts up and never back, so that each file name is new: Fixture and failedLoad both draw on
    // it.
    int files_ = 0;

    // A new fixture file in the test's directory.
    std::string Fixture(const fx::Bytes& bytes) {
        const std::string path =
            dir_.filePath(QStringLiteral("state%1.gs0").arg(++files_)).toStdString();
        fx::WriteFile(path, bytes);
        return path;
    }

  private slots:
    // Qt Test calls this once before the tests and runs none of them if it fails, so a directory
    // that could not be created is reported here and not as a string of file errors.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Checks a window that has loaded nothing: fixed frame, empty fields, and Save and the pages
    // switched off. The selectors already have their full ranges and the combo boxes their lists,
    // since these do not depend on a file.
    void startState() {
        EditorWindow w;
        w.show();
        // Geometry and visibility below are meant for a window on the screen, so the test waits
        // until the window system has shown it.
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora v1.0"));
        QCOMPARE(w.centralWidget()->size(), QSize(628, 265));
        QCOMPARE(w.centralWidget()->y(), w.menuBar()->height());
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.size(), w.minimumSize());
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!w.windowIcon().isNull());
        // Integer centres can be off by a pixel when a width or height is even. The distance adds
        // both axes, so one pixel is allowed in total, not one in each direction.
        const QPoint screenCentre = w.screen()->availableGeometry().center();
        QVERIFY2((w.geometry().center() - screenCentre).manhattanLength() <= 1,
                 "the window starts centred on the screen");
        QCOMPARE(w.font().family(), QStringLiteral("Arial"));
        QCOMPARE(w.font().pointSizeF(), 8.25);

        QVERIFY(!w.Model().IsLoaded());
        QVERIFY(!Act(w, QStringLiteral("mnuFileSave"))->isEnabled());
        QVERIFY(Act(w, QStringLiteral("mnuFileLoad"))->isEnabled());
        QVERIFY(Act(w, QStringLiteral("mnuFileExit"))->isEnabled());
        QVERIFY(Act(w, QStringLiteral("mnuFileAbout"))->isEnabled());
        QVERIFY(!Panel(w, QStringLiteral("picOptions"))->isEnabled());
        for (QWidget* page : Pages(w)) {
            QVERIFY(!page->isEnabled());
        }
        // The tab strips stay usable although the pages they select are disabled; pageSwitch moves
        // between pages before any load.
        QVERIFY(Tabs(w, QStringLiteral("tbsOptions"))->isEnabled());
        QVERIFY(Tabs(w, QStringLiteral("tbsOptionsA"))->isEnabled());
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->currentIndex(), 0);
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptionsA"))->currentIndex(), 0);
        QCOMPARE(Panel(w, Indexed("picOptionsA", 0))->x(), PageLeft);
        QVERIFY(Panel(w, Indexed("picOptionsA", 0))->isVisible());
        for (int k : {1, 2}) {
            QCOMPARE(Panel(w, Indexed("picOptionsA", k))->x(), PageLeft);
            QVERIFY(!Panel(w, Indexed("picOptionsA", k))->isVisible());
        }

        for (QString text : FieldTexts(w)) {
            if (text.contains(u'=')) {
                // Section 1 is everything behind the first equals sign. An empty window gives
                // nothing for a text box and -1 for a combo box, so another value would be a
                // default shown as if it came from a file.
                const QString value = text.section(u'=', 1);
                QVERIFY2(value.isEmpty() || value == QStringLiteral("-1"), qPrintable(text));
            }
        }
        for (QCheckBox* box : Panel(w, Indexed("picOptionsA", 0))->findChildren<QCheckBox*>()) {
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        }
        // Selectors count from 1, as their labels do, and the second number of each pair is the
        // last slot: six party entries, four moves, twenty pack items and twenty key items.
        const std::array<std::pair<QScrollBar*, int>, 4> selectors = {
            {{Bar(w, QStringLiteral("vsPoke")), 6},
             {Bar(w, QStringLiteral("vsMove")), 4},
             {Bar(w, QStringLiteral("vsPackItem")), 20},
             {Bar(w, QStringLiteral("vsKeyItem")), 20}}};
        for (auto [bar, maximum] : selectors) {
            QCOMPARE(bar->orientation(), Qt::Vertical);
            QCOMPARE(bar->minimum(), 1);
            QCOMPARE(bar->maximum(), maximum);
            QCOMPARE(bar->value(), 1);
        }
        for (QComboBox* combo :
             {Combo(w, QStringLiteral("cboPokemon")), Combo(w, QStringLiteral("cboSprite")),
              Combo(w, QStringLiteral("cboMove")), Combo(w, QStringLiteral("cboItem")),
              Combo(w, QStringLiteral("cboPackItem")), Combo(w, QStringLiteral("cboKeyItem"))}) {
            // One row for each value of a byte, 0 to 255, so that the row number is the stored
            // byte: whatever a file holds can be shown, and a pick needs no translation.
            QCOMPARE(combo->count(), 256);
            QVERIFY(!combo->isEditable());
        }
        QCOMPARE(Combo(w, QStringLiteral("cboSprite"))->itemText(7), QStringLiteral("7-Squirtle"));
        QCOMPARE(Combo(w, QStringLiteral("cboKeyItem"))->itemText(7),
                 QStringLiteral("7-Bicycle(K)"));
        QCOMPARE(Combo(w, QStringLiteral("cboItem"))->itemText(7), QStringLiteral("7-Bicycle"));
        QCOMPARE(Combo(w, QStringLiteral("cboMove"))->itemText(1), QStringLiteral("1-Pound"));

        // Seven characters and one closing 0x50 make up the eight bytes of the field.
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->maxLength(), 7);
        QCOMPARE(Line(w, QStringLiteral("txtRivalName"))->maxLength(), 7);
        for (QLineEdit* box : NicknameBoxes(w)) {
            QCOMPARE(box->maxLength(), 10);
            QVERIFY(box->validator() != nullptr);
        }
        QVERIFY(Line(w, QStringLiteral("txtYourName"))->validator() != nullptr);
        QVERIFY(Line(w, QStringLiteral("txtRivalName"))->validator() != nullptr);
        // The party count is drawn in the theme's text colour, like every box.
        QCOMPARE(Line(w, QStringLiteral("txtNoPoke"))->palette().color(QPalette::Text),
                 Line(w, QStringLiteral("txtHours"))->palette().color(QPalette::Text));

        // Indices that the groups leave out stay empty.
        for (const char* name : {"Label1_18", "Line1_6", "Label3_2"}) {
            // The numbering has gaps: Label1 goes from 17 to 19, Line1 from 5 to 7 and Label3 from
            // 1 to 3, as the rows of controlGeometry_data show.
            QVERIFY2(w.findChild<QObject*>(QString::fromLatin1(name)) == nullptr, name);
        }
    }

    // One row per control, with its place relative to the parent named in the second column. The
    // numbers are twips and are converted only in controlGeometry, so the table does not depend on
    // the pixel scale.
    void controlGeometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        // The name serves both as the row's tag and as the object name to look up. The last two
        // numbers are width and height, as QRect takes them, not a second corner. A row without
        // text leaves the caption unchecked.
        const auto row = [](const char* name, const char* parent, int l, int t, int wd, int h,
                            const QString& text = {}) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << QRect(l, t, wd, h) << text;
        };
        const QString poke = QStringLiteral("Pok\u00e9");
        // Client area.
        row("tbsOptions", "client", 120, 120, 5295, 3735);
        row("picOptions", "client", 240, 600, 5055, 3015);
        row("tbsOptionsA", "client", 5640, 120, 3615, 3735);
        row("picOptionsA_0", "client", 5760, 600, 3375, 3135);
        row("picOptionsA_1", "client", 5760, 600, 3375, 3135);
        row("picOptionsA_2", "client", 5760, 600, 3375, 3135);
        // General page.
        row("Label1_12", "picOptionsA_0", 0, 0, 375, 210, "Time:");
        row("txtHours", "picOptionsA_0", 600, 0, 375, 255);
        row("txtMin", "picOptionsA_0", 1080, 0, 375, 255);
        row("Label1_15", "picOptionsA_0", 1800, 0, 375, 210, "Gold:");
        row("txtGold", "picOptionsA_0", 2280, 0, 975, 255);
        row("Label1_13", "picOptionsA_0", 0, 480, 450, 210, "Name:");
        row("txtYourName", "picOptionsA_0", 600, 480, 975, 255);
        row("Label1_14", "picOptionsA_0", 1800, 480, 315, 210, "ID #:");
        row("txtYourID", "picOptionsA_0", 2160, 480, 1095, 255);
        row("Line1_3", "picOptionsA_0", 0, 960, 3375, 30);
        row("chkBadges", "picOptionsA_0", 0, 1200, 1575, 255, "Have All Badges");
        row("chkPkBalls", "picOptionsA_0", 1680, 1200, 1575, 255, "Have All Pk. Balls");
        row("chkTMHM", "picOptionsA_0", 0, 1560, 1575, 255, "Have All TM/HM");
        row("chkPokeGear", "picOptionsA_0", 1680, 1560, 1575, 255, "Max " + poke + " Gear");
        row("Line1_4", "picOptionsA_0", 0, 2040, 3375, 30);
        row("Label1_16", "picOptionsA_0", 0, 2280, 390, 210, "Rival:");
        row("txtRivalName", "picOptionsA_0", 600, 2280, 975, 255);
        row("chkPokeDex", "picOptionsA_0", 1680, 2280, 1335, 255, "Max " + poke + "dex");
        row("Line1_5", "picOptionsA_0", 0, 2760, 3375, 30);
        row("Label2", "picOptionsA_0", 720, 2880, 2520, 210);
        // Party page.
        row("Label1_17", "picOptionsA_1", 0, 0, 1605, 210, "# of " + poke + "mon in Party:");
        row("txtNoPoke", "picOptionsA_1", 1680, 0, 375, 255);
        row("lblPokeType", "picOptionsA_1", 0, 360, 615, 210, poke + " #1:");
        row("cboPokemon", "picOptionsA_1", 720, 360, 2295, 330);
        row("vsPoke", "picOptionsA_1", 3000, 360, 135, 330);
        row("Line1_7", "picOptionsA_1", 0, 840, 3375, 30);
        for (int k = 0; k < 6; ++k) {
            // Rows stand 360 twips apart. For k = 5 the top is 2880, and with its height of 255
            // the last box ends at 3135, exactly the height of the page; a seventh row or a wider
            // step would be cut off.
            const int top = 1080 + 360 * k;
            // Label numbers start at 19, box numbers at 0 and the shown numbers at 1: k = 2 gives
            // Label1_21, txtPokeName_2 and "#3 Name:". The byte arrays end with each pass, which
            // does no harm since newRow and fromLatin1 copy the characters.
            const QByteArray label = "Label1_" + QByteArray::number(19 + k);
            const QByteArray box = "txtPokeName_" + QByteArray::number(k);
            row(label.constData(), "picOptionsA_1", 0, top, 675, 210,
                QStringLiteral("#%1 Name:").arg(k + 1));
            row(box.constData(), "picOptionsA_1", 840, top, 2295, 255);
        }
        // Items page.
        row("Frame1_0", "picOptionsA_2", 0, 0, 3375, 1335, "Pack Items");
        row("Frame1_1", "picOptionsA_2", 0, 1560, 3375, 1335, "Key Items");
        // From here the parent is the group box, so the coordinates start at its corner and both
        // frames can have the same layout.
        row("lblItem", "Frame1_0", 120, 360, 555, 210, "Item #1:");
        row("cboPackItem", "Frame1_0", 840, 360, 2055, 330);
        row("vsPackItem", "Frame1_0", 2880, 360, 135, 330);
        row("Label3_0", "Frame1_0", 120, 840, 1140, 210, "# of Pack Items:");
        row("txtPackItems", "Frame1_0", 1320, 840, 375, 255);
        row("Label3_1", "Frame1_0", 1920, 840, 600, 210, "Amount:");
        row("txtAmount", "Frame1_0", 2640, 840, 375, 255);
        row("lblKeyItem", "Frame1_1", 120, 360, 555, 210, "Item #1:");
        row("cboKeyItem", "Frame1_1", 840, 360, 2055, 330);
        row("vsKeyItem", "Frame1_1", 2880, 360, 135, 330);
        row("Label3_3", "Frame1_1", 120, 840, 1080, 210, "# of Key Items:");
        row("txtKeyItems", "Frame1_1", 1320, 840, 375, 255);
        // Member panel.
        row("Label1_0", "picOptions", 0, 120, 465, 210, "Sprite:");
        row("cboSprite", "picOptions", 600, 120, 1815, 330);
        row("Label1_1", "picOptions", 2640, 120, 330, 210, "Item:");
        row("cboItem", "picOptions", 3120, 120, 1815, 330);
        row("Line1_0", "picOptions", 0, 600, 5055, 30);
        row("lblMovePos", "picOptions", 0, 840, 660, 210, "Move #1:");
        row("cboMove", "picOptions", 720, 840, 1695, 330);
        row("vsMove", "picOptions", 2400, 840, 135, 330);
        row("Label1_3", "picOptions", 2760, 840, 225, 210, "PP:");
        row("txtPPLeft", "picOptions", 3120, 840, 375, 255);
        row("chkAilments", "picOptions", 3840, 840, 1095, 255, "No Almnts");
        row("Line1_1", "picOptions", 0, 1320, 5055, 30);
        row("Label1_4", "picOptions", 0, 1560, 435, 210, "Level:");
        row("txtLevel", "picOptions", 600, 1560, 495, 255);
        row("Label1_5", "picOptions", 1440, 1560, 240, 210, "HP:");
        row("txtHPL", "picOptions", 1800, 1560, 495, 255);
        row("txtHPR", "picOptions", 2400, 1560, 495, 255);
        row("Label1_6", "picOptions", 3240, 1560, 315, 210, "Exp:");
        row("txtExp", "picOptions", 3600, 1560, 1335, 255);
        row("Line1_2", "picOptions", 0, 2040, 5055, 30);
        row("Label1_7", "picOptions", 0, 2280, 510, 210, "Attack:");
        row("txtAttack", "picOptions", 600, 2280, 495, 255);
        row("Label1_8", "picOptions", 1560, 2280, 660, 210, "Defense:");
        row("txtDefense", "picOptions", 2280, 2280, 495, 255);
        row("Label1_9", "picOptions", 3240, 2280, 510, 210, "Speed:");
        row("txtSpeed", "picOptions", 3840, 2280, 495, 255);
        row("Label1_10", "picOptions", 0, 2760, 480, 210, "S. Atk:");
        row("txtSAtk", "picOptions", 600, 2760, 495, 255);
        row("Label1_11", "picOptions", 1560, 2760, 495, 210, "S. Def:");
        row("txtSDef", "picOptions", 2280, 2760, 495, 255);
        row("Label1_2", "picOptions", 3240, 2760, 315, 210, "ID #:");
        row("txtID", "picOptions", 3840, 2760, 1095, 255);
    }

    void controlGeometry() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        // Each row gets a window of its own that is never shown: the positions must already be set
        // by the constructor, not by a layout that runs on show.
        EditorWindow w;
        const auto found = w.findChildren<QWidget*>(name);
        // The search by name goes through all levels. Exactly one hit proves both that the control
        // exists and that no other widget has the same name, which would make the lookups of the
        // other tests ambiguous.
        QCOMPARE(found.size(), 1);
        QWidget* control = found.first();
        QVERIFY(control->parentWidget() != nullptr);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        // Each number goes through Px on its own, so a width is the converted width and not the
        // difference of two converted edges; the two could differ wherever a conversion rounds.
        const QRect given(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height()));
        if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control)) {
            // A caption may reach to the right into free space, never over a
            // neighbour (the caption-fit test checks that); nothing else moves.
            QCOMPARE(control->pos(), given.topLeft());
            QCOMPARE(control->height(), given.height());
            QVERIFY2(control->width() >= given.width(), qPrintable(name));
        } else {
            QCOMPARE(control->geometry(), given);
        }
        // Stays empty for controls other than labels, check boxes and group boxes. A row that
        // gives a text for another kind of control would therefore fail.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            shown = label->text();
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            shown = check->text();
        } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            shown = frame->title();
        }
        if (!text.isEmpty()) {
            QCOMPARE(shown, text);
        }
    }

    void tabStrips() {
        EditorWindow w;
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->count(), 6);
        for (int n = 0; n < 6; ++n) {
            QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->tabText(n),
                     QStringLiteral("#%1").arg(n + 1));
            QVERIFY(!Tabs(w, QStringLiteral("tbsOptions"))->tabIcon(n).isNull());
        }
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptionsA"))->count(), 3);
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptionsA"))->tabText(0), QStringLiteral("General"));
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptionsA"))->tabText(1), QStringLiteral("Party"));
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptionsA"))->tabText(2), QStringLiteral("Items"));
        // The icons are compared as images of 16 by 16 pixels because QIcon has no comparison of
        // its own, while QImage compares the contents. Tab 0 is the pattern for the other two
        // pages.
        const QImage ball =
            Tabs(w, QStringLiteral("tbsOptionsA"))->tabIcon(0).pixmap(16, 16).toImage();
        QVERIFY(!ball.isNull());
        for (int n = 1; n < 3; ++n) {
            QCOMPARE(Tabs(w, QStringLiteral("tbsOptionsA"))->tabIcon(n).pixmap(16, 16).toImage(),
                     ball);
        }
        // The six member portraits differ from each other and from the ball.
        for (int a = 0; a < 6; ++a) {
            const QImage image =
                Tabs(w, QStringLiteral("tbsOptions"))->tabIcon(a).pixmap(16, 16).toImage();
            QVERIFY(image != ball);
            // Starting at a + 1 looks at each pair once and never compares an icon with itself: 5
            // + 4 + 3 + 2 + 1, fifteen pairs.
            for (int b = a + 1; b < 6; ++b) {
                QVERIFY(image !=
                        Tabs(w, QStringLiteral("tbsOptions"))->tabIcon(b).pixmap(16, 16).toImage());
            }
        }
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->iconSize(), QSize(16, 16));
        // The panels lie over the bodies of their strips.
        QVERIFY(Tabs(w, QStringLiteral("tbsOptions"))
                    ->geometry()
                    .contains(Panel(w, QStringLiteral("picOptions"))->geometry()));
        // Strip and page have the same parent, so their geometries are in the same coordinates and
        // contains can compare them. The first page is enough, as the other two have the same
        // rectangle.
        QRect page = Panel(w, Indexed("picOptionsA", 0))->geometry();
        QVERIFY(Tabs(w, QStringLiteral("tbsOptionsA"))->geometry().contains(page));
    }

    void menu() {
        EditorWindow w;
        // The actions come in the order shown. The first three belong to menus and are compared
        // through menuAction; the fourth is the About action itself, standing directly in the bar
        // with no menu around it.
        const QList<QAction*> bar = w.menuBar()->actions();
        QCOMPARE(bar.size(), 4);
        QCOMPARE(bar[0], Child<QMenu>(w, QStringLiteral("mnuFile"))->menuAction());
        QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
        QCOMPARE(bar[1], Child<QMenu>(w, QStringLiteral("mnuEdit"))->menuAction());
        QCOMPARE(bar[1]->text(), QStringLiteral("&Edit"));
        QCOMPARE(bar[2], Child<QMenu>(w, QStringLiteral("mnuParty"))->menuAction());
        QCOMPARE(bar[2]->text(), QStringLiteral("&Party"));
        QCOMPARE(bar[3], Act(w, QStringLiteral("mnuFileAbout")));
        QCOMPARE(Act(w, QStringLiteral("mnuFileAbout"))->text(), QStringLiteral("&About"));

        // Load, Open Recent, Save, Save As, the separator, Show Backups, a
        // separator, Exit.
        const QList<QAction*> file = Child<QMenu>(w, QStringLiteral("mnuFile"))->actions();
        QCOMPARE(file.size(), 8);
        QCOMPARE(file[0], Act(w, QStringLiteral("mnuFileLoad")));
        QCOMPARE(file[1], Child<QMenu>(w, QStringLiteral("mnuFileRecent"))->menuAction());
        QCOMPARE(file[2], Act(w, QStringLiteral("mnuFileSave")));
        QCOMPARE(file[3], Act(w, QStringLiteral("mnuFileSaveAs")));
        QCOMPARE(file[4], Act(w, QStringLiteral("mnuFileSep2")));
        QCOMPARE(file[5], Act(w, QStringLiteral("mnuFileBackups")));
        QVERIFY(file[6]->isSeparator());
        QCOMPARE(file[7], Act(w, QStringLiteral("mnuFileExit")));
        QCOMPARE(Act(w, QStringLiteral("mnuFileSaveAs"))->text(), QStringLiteral("Save &As\u2026"));
        QCOMPARE(Act(w, QStringLiteral("mnuFileSaveAs"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QVERIFY(!Act(w, QStringLiteral("mnuFileSaveAs"))->isEnabled());
        QVERIFY(Act(w, QStringLiteral("mnuFileSep2"))->isSeparator());
        QCOMPARE(Act(w, QStringLiteral("mnuFileLoad"))->text(), QStringLiteral("&Load"));
        QCOMPARE(Act(w, QStringLiteral("mnuFileSave"))->text(), QStringLiteral("&Save"));
        QCOMPARE(Act(w, QStringLiteral("mnuFileExit"))->text(), QStringLiteral("&Exit"));
        QCOMPARE(Act(w, QStringLiteral("mnuFileBackups"))->text(), QStringLiteral("Show &Backups"));
        QCOMPARE(Child<QMenu>(w, QStringLiteral("mnuFileRecent"))->title(),
                 QStringLiteral("Open &Recent"));
        // The order counts: the first shortcut in the list is the one QAction treats as its
        // primary one. The outer parentheses keep the commas inside the braces from splitting the
        // macro's arguments.
        QCOMPARE(Act(w, QStringLiteral("mnuFileLoad"))->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+L")),
                                      QKeySequence(QStringLiteral("Ctrl+O"))}));
        QCOMPARE(Act(w, QStringLiteral("mnuFileSave"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+S")));
        QVERIFY(Act(w, QStringLiteral("mnuFileExit"))->shortcut().isEmpty());
        QVERIFY(Act(w, QStringLiteral("mnuFileAbout"))->shortcut().isEmpty());
    }

    // Before a load Ctrl+S writes nothing and shows nothing; Ctrl+L works.
    void shortcutsBeforeLoad() {
        const fx::Bytes bytes = fx::SaneState(3);
        const std::string path = Fixture(bytes);
        EditorWindow w;
        Check(w, QStringLiteral("chkBadges"))->setChecked(true);
        w.show();
        // Shortcuts work in the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&w));

        ErrorBox error;
        // Set before the key press, so that a message box would be counted instead of stopping the
        // test.
        auto watch = CatchError(error);
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        // Gives a box that opens late time to appear; without the wait a count of 0 would prove
        // little.
        QTest::qWait(50);
        QCOMPARE(watch->seen(), 0);
        QCOMPARE(fx::ReadFile(path), bytes);

        // The open dialog is modal and holds keyClick until it closes, so the watch that rejects
        // it must stand ready first. One dialog seen proves that the shortcut works, and the
        // rejection leaves the window without a file.
        ModalWatch<QFileDialog> dialog([](QFileDialog* d) { d->reject(); });
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(dialog.seen(), 1);
        QVERIFY(!w.Model().IsLoaded());
    }

    void pageSwitch_data() {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QList<int>>("tabs");
        // Each route is walked both before and after a load. Some return to a page already
        // visited, such as 1, 2, 1, since showing a page for the second time must work as the
        // first time did.
        for (bool loaded : {false, true}) {
            const char* when = loaded ? "loaded" : "empty";
            QTest::addRow("%s: Party", when) << loaded << QList<int>{1};
            QTest::addRow("%s: Items", when) << loaded << QList<int>{2};
            QTest::addRow("%s: Items, General", when) << loaded << QList<int>{2, 0};
            QTest::addRow("%s: Party, Items, Party", when) << loaded << QList<int>{1, 2, 1};
            QTest::addRow("%s: Items, Party, General, Items", when)
                << loaded << QList<int>{2, 1, 0, 2};
        }
    }

    void pageSwitch() {
        QFETCH(bool, loaded);
        QFETCH(QList<int>, tabs);
        EditorWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (loaded) {
            QVERIFY(w.LoadFile(Fixture(fx::SaneState(5))));
        }
        // A copy, not a reference, so that a change made by a switch would show in the comparison
        // after the loop.
        const StateRecords before = w.Model().Records();
        for (int tab : tabs) {
            Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(tab);
            QCOMPARE(ShownPages(w), 1);
            for (int k = 0; k < 3; ++k) {
                QWidget* page = Panel(w, Indexed("picOptionsA", k));
                const bool shown = k == tab;
                QCOMPARE(page->x(), PageLeft);
                QCOMPARE(page->isVisible(), shown);
                QCOMPARE(page->y(), Px(600));
                QCOMPARE(page->size(), QSize(Px(3375), Px(3135)));
                // Enabled follows the load, not the selected tab: hidden pages are enabled too
                // once a file is loaded.
                QCOMPARE(page->isEnabled(), loaded);
            }
        }
        // Switching pages only shows; it never changes a record.
        QVERIFY(w.Model().Records() == before);
        // Without a file the records must equal freshly built ones, and entering a page must not
        // fill its fields from them: the hours box has to stay empty rather than show a number.
        if (!loaded) {
            QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->value(), 1);
            QVERIFY(w.Model().Records() == StateRecords{});
            QVERIFY(Line(w, QStringLiteral("txtHours"))->text().isEmpty());
        }
    }

    // The Tab key never takes the focus onto a control of a hidden page.
    void hiddenPageOutOfReach() {
        EditorWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.LoadFile(Fixture(fx::SaneState(6))));
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(1);
        Tabs(w, QStringLiteral("tbsOptionsA"))->tabBar()->setFocus();
        QSet<QWidget*> reached;
        // Each press goes to the widget that has the focus at that moment. The set keeps a widget
        // once however often the focus passes it, so the presses may go round more than once.
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        // Reaching a box of the shown page and one of the member panel proves that the walk got
        // around; without this the check below could pass on a walk that never left the strip.
        QVERIFY(reached.contains(Line(w, QStringLiteral("txtNoPoke"))));
        QVERIFY(reached.contains(Line(w, QStringLiteral("txtLevel"))));
        for (QWidget* focused : reached) {
            for (int hidden : {0, 2}) {
                QVERIFY2(!Panel(w, Indexed("picOptionsA", hidden))->isAncestorOf(focused),
                         qPrintable(focused->objectName()));
            }
        }
    }

    // After a load the page switch shows the page afresh from the records.
    void pageSwitchRefreshes() {
        EditorWindow w;
        QVERIFY(w.LoadFile(Fixture(fx::SaneState(7))));
        const QString player = Line(w, QStringLiteral("txtYourName"))->text();
        QCOMPARE(player, QStringLiteral("GOLD"));

        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(2);
        Bar(w, QStringLiteral("vsPackItem"))->setValue(3);
        Bar(w, QStringLiteral("vsKeyItem"))->setValue(2);
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(1);
        Bar(w, QStringLiteral("vsPoke"))->setValue(3);
        // Items is entered again from Party, and entry puts both of its selectors back to slot 1.
        // The next return to Party checks the same for its selector, left at 3.
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(2);
        QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->value(), 1);
        QCOMPARE(Bar(w, QStringLiteral("vsKeyItem"))->value(), 1);
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(1);
        QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->value(), 1);

        // A name typed since the load is in the records, and shows again.
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(0);
        Line(w, QStringLiteral("txtYourName"))->setFocus();
        // Selecting the text makes the typing replace it. Otherwise the box would read GOLDZED,
        // whose seven characters it would just hold.
        Line(w, QStringLiteral("txtYourName"))->selectAll();
        QTest::keyClicks(Line(w, QStringLiteral("txtYourName")), QStringLiteral("ZED"));
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("ZED"));
        {
            // With its signals blocked the box changes without telling anyone, so it shows xx
            // while the record still holds ZED. The blocker ends with the braces, before the pages
            // are switched.
            const QSignalBlocker fill(Line(w, QStringLiteral("txtYourName")));
            Line(w, QStringLiteral("txtYourName"))->setText(QStringLiteral("xx")); // shown wrongly
        }
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(1);
        // Coming back has to overwrite xx with the record. If the page kept its old text, or the
        // switch copied the box into the record, ZED would not return.
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(0);
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("ZED"));
        QCOMPARE(Line(w, QStringLiteral("txtRivalName"))->text(), QStringLiteral("KEN"));
        const StateRecords& r = w.Model().Records();
        QCOMPARE(Line(w, QStringLiteral("txtHours"))->text(), QString::number(r.PlayTime.Hours));
        QCOMPARE(Line(w, QStringLiteral("txtMin"))->text(), QString::number(r.PlayTime.Minutes));
    }

    // Entering a page refreshes its selector's slot also when the selector
    // already stands there.
    void pageEntryRefreshesInPlace() {
        EditorWindow w;
        fx::Bytes bytes = fx::SaneState(8);
        // A known item in slot 1, so that the combo box has to come back to row 7 and not stay on
        // the row 0 set below.
        bytes.at(L::PackSlotsOffset) = 7; // slot 1 holds "7-Bicycle"
        QVERIFY(w.LoadFile(Fixture(bytes)));
        QTabWidget* pages = Tabs(w, QStringLiteral("tbsOptionsA"));
        pages->setCurrentIndex(2);
        // The selector stands at 1 already. Setting a scroll bar to the value it has sends no
        // valueChanged, so a refresh hung on that signal alone would not run on the second entry.
        QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->value(), 1);
        {
            const QSignalBlocker fill(Combo(w, QStringLiteral("cboPackItem")));
            Combo(w, QStringLiteral("cboPackItem"))
                ->setCurrentIndex(0); // shown wrongly, without touching a record
        }
        pages->setCurrentIndex(0);
        pages->setCurrentIndex(2);
        QCOMPARE(Combo(w, QStringLiteral("cboPackItem"))->currentIndex(), 7);
    }

    void loadThroughDialog() {
        const fx::Bytes bytes = fx::SaneState(11);
        const std::string path = Fixture(bytes);
        EditorWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Keeps the address of the dialog to compare after the second load, which must reuse it.
        QFileDialog* used = nullptr;
        QStringList filters;
        {
            // The callback runs while trigger is still waiting in the dialog, so whatever it notes
            // down is available once trigger returns. The braces end this watch before the next
            // one is made.
            ModalWatch<QFileDialog> watch([&](QFileDialog* dialog) {
                used = dialog;
                filters = dialog->nameFilters();
                // While the player chooses a file the program is not busy, so no override cursor
                // may be set; the check after the load proves that none is left behind either.
                QVERIFY(QApplication::overrideCursor() == nullptr);
                Choose(dialog, path);
            });
            Act(w, QStringLiteral("mnuFileLoad"))->trigger();
            QCOMPARE(watch.seen(), 1);
        }
        QCOMPARE(used, w.findChild<QFileDialog*>(QStringLiteral("OSdlg")));
        QCOMPARE(filters, (QStringList{QStringLiteral("HelloGB States (*.gs*)"),
                                       QStringLiteral("All files (*)")}));
        QCOMPARE(w.findChild<QFileDialog*>(QStringLiteral("OSdlg"))->fileMode(),
                 QFileDialog::ExistingFile);
        QVERIFY(w.findChild<QFileDialog*>(QStringLiteral("OSdlg"))
                    ->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(QApplication::overrideCursor() == nullptr);

        // Reads the same file a second time apart from the window, as the measure for the model's
        // records and the fields.
        const LoadResult expected = LoadState(path);
        QVERIFY(expected.Records.has_value());
        QVERIFY(w.Model().IsLoaded());
        QCOMPARE(w.Model().Path(), path);
        QVERIFY(w.Model().Records() == *expected.Records);
        QVERIFY(Panel(w, QStringLiteral("picOptions"))->isEnabled());
        for (QWidget* page : Pages(w)) {
            QVERIFY(page->isEnabled());
        }
        QCOMPARE(Line(w, QStringLiteral("txtGold"))->text(), QStringLiteral("999999"));
        QCOMPARE(Line(w, QStringLiteral("txtYourID"))->text(), QStringLiteral("12345"));
        QCOMPARE(Line(w, QStringLiteral("txtNoPoke"))->text(), QStringLiteral("3"));
        QCOMPARE(Line(w, QStringLiteral("txtPackItems"))->text(), QStringLiteral("5"));
        QCOMPARE(Line(w, QStringLiteral("txtKeyItems"))->text(), QStringLiteral("2"));
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("GOLD"));
        QCOMPARE(Line(w, QStringLiteral("txtRivalName"))->text(), QStringLiteral("KEN"));
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(Line(w, Indexed("txtPokeName", k))->text(),
                     (ShownName(expected.Records->PartyNicknames[k], L::NicknameLength)));
        }
        // The file holds two key items, as the box above shows. The flag is for counts above
        // thirteen, which keyCountAboveThirteen covers.
        QVERIFY(!w.Model().KeepFileKeyCount());
        // The member panel and the General page show the new file.
        QCOMPARE(Child<MemberPanel>(w, QStringLiteral("picOptions"))->CurrentMember(), 1);
        QCOMPARE(Combo(w, QStringLiteral("cboSprite"))->currentIndex(),
                 int(expected.Records->Party[0].Byte(0)));
        QCOMPARE(Line(w, QStringLiteral("txtHours"))->text(),
                 QString::number(expected.Records->PlayTime.Hours));

        // The same dialog serves the next load.
        const std::string second = Fixture(StateNamed(12, Silver, Blue));
        QFileDialog* again = nullptr;
        {
            ModalWatch<QFileDialog> watch([&](QFileDialog* dialog) {
                again = dialog;
                Choose(dialog, second);
            });
            Act(w, QStringLiteral("mnuFileLoad"))->trigger();
            QCOMPARE(watch.seen(), 1);
        }
        QCOMPARE(again, used);
        QCOMPARE(w.Model().Path(), second);
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("SILVER"));
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("before any load") << false;
        QTest::newRow("after a load") << true;
    }

    void cancelChangesNothing() {
        QFETCH(bool, loaded);
        EditorWindow w;
        const std::string path = Fixture(fx::SaneState(13));
        if (loaded) {
            QVERIFY(w.LoadFile(path));
        }
        // Fields and records are both noted before the command, since the display could change
        // with the records intact, or the other way round.
        const QStringList texts = FieldTexts(w);
        const StateRecords records = w.Model().Records();
        const std::string other = Fixture(StateNamed(14, Silver, Blue));
        ModalWatch<QFileDialog> watch([&](QFileDialog* dialog) {
            // A valid file with other names is typed in before the dialog is rejected, so the test
            // would notice a path that is taken from the box despite the cancel.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString(other));
            dialog->reject();
        });
        Act(w, QStringLiteral("mnuFileLoad"))->trigger();
        QCOMPARE(watch.seen(), 1);
        QCOMPARE(w.Model().IsLoaded(), loaded);
        QCOMPARE(Panel(w, QStringLiteral("picOptions"))->isEnabled(), loaded);
        QCOMPARE(w.Model().Path(), loaded ? path : std::string());
        QCOMPARE(FieldTexts(w), texts);
        QVERIFY(w.Model().Records() == records);
    }

    void failedLoad_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loaded");
        for (bool loaded : {false, true}) {
            const char* when = loaded ? "after a load" : "before any load";
            QTest::addRow("missing file, %s", when) << QStringLiteral("missing") << loaded;
            QTest::addRow("too short, %s", when) << QStringLiteral("short") << loaded;
            QTest::addRow("directory, %s", when) << QStringLiteral("directory") << loaded;
        }
    }

    // A refused file shows its name and the reason, and changes nothing: the
    // earlier state stays loaded and Save keeps writing to the earlier file.
    void failedLoad() {
        QFETCH(QString, kind);
        QFETCH(bool, loaded);
        EditorWindow w;
        const fx::Bytes good = fx::SaneState(21);
        const std::string goodPath = Fixture(good);
        if (loaded) {
            QVERIFY(w.LoadFile(goodPath));
        }
        // For the kind "missing" this name is all there is: neither branch below matches, so
        // nothing is created at the path.
        const std::string bad =
            dir_.filePath(QStringLiteral("bad-%1.gs1").arg(++files_)).toStdString();
        if (kind == QLatin1String("short")) {
            // One byte less than the minimum, the largest size that still has to be refused.
            fx::WriteFile(bad, fx::Bytes(L::MinimumStateSize - 1, 0x42));
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(QString::fromStdString(bad)));
        }
        const QStringList texts = FieldTexts(w);
        const StateRecords records = w.Model().Records();

        ErrorBox error;
        auto watch = CatchError(error);
        // LoadFile shows the message itself and returns false once it is closed, which is why one
        // box has been seen by the next line.
        QVERIFY(!w.LoadFile(bad));
        QCOMPARE(watch->seen(), 1);
        QCOMPARE(error.icon, QMessageBox::Critical);
        QVERIFY2(error.text.contains(QString::fromStdString(bad)), qPrintable(error.text));
        // busyPointer was noted while the box was open; the next line looks again after the
        // return, when no cursor may be left either.
        QVERIFY2(!error.busyPointer, "the busy pointer is gone before the message shows");
        QVERIFY(QApplication::overrideCursor() == nullptr);

        QCOMPARE(w.Model().IsLoaded(), loaded);
        QCOMPARE(Panel(w, QStringLiteral("picOptions"))->isEnabled(), loaded);
        QCOMPARE(w.Model().Path(), loaded ? goodPath : std::string());
        QCOMPARE(FieldTexts(w), texts);
        QVERIFY(w.Model().Records() == records);
        if (!loaded) {
            return;
        }
        // Save still goes to the file that loaded.
        Check(w, QStringLiteral("chkBadges"))->setChecked(true);
        Act(w, QStringLiteral("mnuFileSave"))->trigger();
        // Both sides are cast to int because QCOMPARE wants one type, and numbers read better than
        // characters in a failure message.
        QCOMPARE(int(fx::ReadFile(goodPath).at(L::BadgeOffset)), int(L::AllBadges));
        // The refused path must not have become the target of Save. A directory has no contents to
        // compare, so it has no branch here.
        if (kind == QLatin1String("short")) {
            QCOMPARE(fx::ReadFile(bad), fx::Bytes(L::MinimumStateSize - 1, 0x42));
        } else if (kind == QLatin1String("missing")) {
            QVERIFY(!std::filesystem::exists(bad));
        }
    }

    void failedSave_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file deleted after loading") << QStringLiteral("deleted");
        QTest::newRow("file replaced by a directory") << QStringLiteral("directory");
    }

    // A failed save names the file and the reason, says nothing was written,
    // and leaves the selectors and fields alone.
    void failedSave() {
        QFETCH(QString, kind);
        EditorWindow w;
        const std::string path = Fixture(fx::SaneState(31));
        QVERIFY(w.LoadFile(path));
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(2);
        // A successful save puts this selector and the move selector back to slot 1, as
        // saveWritesAndReloads shows. Standing at 3 and 2 they reveal whether a failed save resets
        // them all the same.
        Bar(w, QStringLiteral("vsPackItem"))->setValue(3);
        Bar(w, QStringLiteral("vsMove"))->setValue(2);
        // The file is taken away after the window has loaded it. For the second kind a directory
        // of the same name takes its place, so the path exists but cannot be written as a file.
        QVERIFY(std::filesystem::remove(path));
        if (kind == QLatin1String("directory")) {
            QVERIFY(std::filesystem::create_directory(path));
        }
        const QStringList texts = FieldTexts(w);

        ErrorBox error;
        auto watch = CatchError(error);
        Act(w, QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(watch->seen(), 1);
        QCOMPARE(error.icon, QMessageBox::Critical);
        QVERIFY2(error.text.contains(QString::fromStdString(path)), qPrintable(error.text));
        QVERIFY2(error.text.contains(QStringLiteral("nothing was written")),
                 qPrintable(error.text));
        QVERIFY(!error.busyPointer);
        QVERIFY(QApplication::overrideCursor() == nullptr);

        QCOMPARE(w.Model().Path(), path);
        QVERIFY(w.Model().IsLoaded());
        QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->value(), 3);
        QCOMPARE(Bar(w, QStringLiteral("vsMove"))->value(), 2);
        QCOMPARE(FieldTexts(w), texts);
        if (kind == QLatin1String("deleted")) {
            QVERIFY2(!std::filesystem::exists(path), "saving never creates a file");
            // Once a file is back, Save asks about it (it is not the file
            // loaded) and, told to overwrite it, writes to it again.
            const fx::Bytes back = fx::SaneState(32);
            fx::WriteFile(path, back);
            Check(w, QStringLiteral("chkPokeGear"))->setChecked(true);
            ModalWatch<QMessageBox> question(
                [](QMessageBox* box) { ClickButton(box, QStringLiteral("Overwrite")); });
            Act(w, QStringLiteral("mnuFileSave"))->trigger();
            QCOMPARE(question.seen(), 1);
            QCOMPARE(int(fx::ReadFile(path).at(L::PokeGearOffset)), int(L::FullPokeGear));
        }
    }

    // Save writes the fields into the loaded file, puts three selectors back
    // to slot 1, and shows what the file now holds.
    void saveWritesAndReloads() {
        const fx::Bytes bytes = fx::SaneState(41);
        const std::string path = Fixture(bytes);
        EditorWindow w;
        QVERIFY(w.LoadFile(path));
        for (auto [box, typed] : {std::pair{"txtGold", "123"}, std::pair{"txtYourID", "65534"}}) {
            QLineEdit* field = Line(w, QString::fromLatin1(box));
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(typed));
        }
        Check(w, QStringLiteral("chkBadges"))->setChecked(true);
        // All four selectors leave slot 1 before the save, so that those put back can be told from
        // the one that stays.
        Bar(w, QStringLiteral("vsMove"))->setValue(3);
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(1);
        Bar(w, QStringLiteral("vsPoke"))->setValue(2);
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(2);
        Bar(w, QStringLiteral("vsPackItem"))->setValue(4);
        Bar(w, QStringLiteral("vsKeyItem"))->setValue(2);

        ErrorBox error;
        auto watch = CatchError(error);
        Act(w, QStringLiteral("mnuFileSave"))->trigger();
        QCOMPARE(watch->seen(), 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);

        const fx::Bytes saved = fx::ReadFile(path);
        QCOMPARE(saved.size(), bytes.size());
        QCOMPARE(int(saved.at(L::MoneyOffset)), 0x00);
        QCOMPARE(int(saved.at(L::MoneyOffset + 1)), 0x00);
        // 123 is 0x00007B in three bytes, high byte first; the ID 65534 below is 0xFFFE in two, in
        // the same order.
        QCOMPARE(int(saved.at(L::MoneyOffset + 2)), 0x7B);
        QCOMPARE(int(saved.at(L::PlayerIdOffset)), 0xFF);
        QCOMPARE(int(saved.at(L::PlayerIdOffset + 1)), 0xFE);
        QCOMPARE(int(saved.at(L::BadgeOffset)), int(L::AllBadges));
        // Pack slots are two bytes wide and five are in use, so the end mark stands ten bytes in.
        // Key entries take one byte, so with two of them it stands at + 2.
        QCOMPARE(int(saved.at(L::PackSlotsOffset + 2 * 5)), int(L::ListEnd));
        QCOMPARE(int(saved.at(L::KeyEntriesOffset + 2)), int(L::ListEnd));

        QCOMPARE(Bar(w, QStringLiteral("vsMove"))->value(), 1);
        QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->value(), 1);
        QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->value(), 1);
        // The key item selector is the one that a save leaves in place; the other three are back
        // at 1.
        QCOMPARE(Bar(w, QStringLiteral("vsKeyItem"))->value(), 2);
        QCOMPARE(w.Model().Path(), path);
        const LoadResult reread = LoadState(path);
        QVERIFY(reread.Records.has_value());
        QVERIFY(w.Model().Records() == *reread.Records);
        QCOMPARE(Line(w, QStringLiteral("txtGold"))->text(), QStringLiteral("123"));
        QCOMPARE(Line(w, QStringLiteral("txtYourID"))->text(), QStringLiteral("65534"));
        QVERIFY(Check(w, QStringLiteral("chkBadges"))->isChecked());
    }

    void keyCountAboveThirteen_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("left alone") << false;
        QTest::newRow("changed by the player") << true;
    }

    // A key count above 13 survives a save unless the player changed it.
    void keyCountAboveThirteen() {
        QFETCH(bool, edited);
        fx::Bytes bytes = fx::SaneState(51);
        // 20 lies above the limit of 13, so the model notes at load time that the file's own count
        // is to be kept.
        bytes.at(L::KeyCountOffset) = 20;
        const std::string path = Fixture(bytes);
        EditorWindow w;
        QVERIFY(w.LoadFile(path));
        QVERIFY(w.Model().KeepFileKeyCount());
        if (edited) {
            Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(2);
            Line(w, QStringLiteral("txtKeyItems"))->setFocus();
            Line(w, QStringLiteral("txtKeyItems"))->selectAll();
            // Typing into this box counts as the player's change and ends the keeping; 4 is then
            // written in place of 20.
            QTest::keyClicks(Line(w, QStringLiteral("txtKeyItems")), QStringLiteral("4"));
        }
        Act(w, QStringLiteral("mnuFileSave"))->trigger();
        const fx::Bytes saved = fx::ReadFile(path);
        QCOMPARE(int(saved.at(L::KeyCountOffset)), edited ? 4 : 20);
        // The reload starts afresh from what the file now holds.
        QCOMPARE(w.Model().KeepFileKeyCount(), !edited);
    }

    void namesFollowTheLoadedFile_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Party page shown") << 1;
        QTest::newRow("Items page shown") << 2;
    }

    // Loading a second file while another page than General is shown still
    // puts that file's names into the name boxes, and a save writes them.
    void namesFollowTheLoadedFile() {
        QFETCH(int, page);
        EditorWindow w;
        QVERIFY(w.LoadFile(Fixture(fx::SaneState(61))));
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("GOLD"));
        // General is hidden from here on, so its name boxes are not filled by entering the page;
        // the load itself has to do it.
        Tabs(w, QStringLiteral("tbsOptionsA"))->setCurrentIndex(page);
        const std::string second = Fixture(StateNamed(62, Silver, Blue));
        QVERIFY(w.LoadFile(second));
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptionsA"))->currentIndex(), page);
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("SILVER"));
        QCOMPARE(Line(w, QStringLiteral("txtRivalName"))->text(), QStringLiteral("BLUE"));

        Act(w, QStringLiteral("mnuFileSave"))->trigger();
        const fx::Bytes saved = fx::ReadFile(second);
        // Compares the full width of the field, the 0x50 filling included, not just the letters.
        // The names must survive a save made without General being shown for this file.
        QCOMPARE(fx::Bytes(saved.begin() + L::PlayerNameOffset,
                           saved.begin() + L::PlayerNameOffset + L::NameWidth),
                 fx::Bytes(Silver));
        QCOMPARE(fx::Bytes(saved.begin() + L::RivalNameOffset,
                           saved.begin() + L::RivalNameOffset + L::NameWidth),
                 fx::Bytes(Blue));
        QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("SILVER"));
    }

    void closingEndsTheProgram_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("edited");
        QTest::newRow("File > Exit") << false << false;
        QTest::newRow("close box") << true << false;
        QTest::newRow("File > Exit, edits discarded") << false << true;
        QTest::newRow("close box, edits discarded") << true << true;
    }

    // The program's event loop ends as soon as the editor window closes;
    // with unsaved edits only once the question lets it.
    void closingEndsTheProgram() {
        QFETCH(bool, closeBox);
        QFETCH(bool, edited);
        EditorWindow w;
        QVERIFY(w.LoadFile(Fixture(fx::SaneState(71))));
        if (edited) {
            Line(w, QStringLiteral("txtGold"))->setText(QStringLiteral("5"));
        }
        // The window has to be on the screen first: the loop ends when the last visible window
        // closes, and windowHandle has nothing to return before a native window exists.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Answers the question about unsaved edits; left open, it would hold up the closing and
        // with it the end of the event loop.
        ModalWatch<QMessageBox> question(
            [](QMessageBox* box) { ClickButton(box, QStringLiteral("Discard")); });
        // The close is queued so that it happens inside exec. Closing before the loop runs would
        // leave nothing to end it.
        QTimer::singleShot(0, &w, [&w, closeBox] {
            if (closeBox) {
                // Closes through the platform window, the way a click on the close box arrives,
                // and so past the Exit action.
                w.windowHandle()->close();
            } else {
                Act(w, QStringLiteral("mnuFileExit"))->trigger();
            }
        });
        // A way out if closing does not end the loop: after five seconds exec returns 2, and the
        // comparison with 0 fails instead of the test hanging.
        QTimer::singleShot(5000, qApp, [] { QApplication::exit(2); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!w.isVisible());
        QCOMPARE(question.seen(), edited ? 1 : 0);
    }
};

// Supplies a main with the QApplication that widgets need. The .moc file has to be included after
// the class because moc writes code for a Q_OBJECT class defined in a source file there, and that
// code needs the full definition.
QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
