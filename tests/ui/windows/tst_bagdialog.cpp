// Edit > Bag and Pokédex: the window over the balls, the machines, the PC
// items, the coins and badges, Mom's savings and the game's options, the box
// names, the Pokédex and the Unown letters. Edits made with its controls
// reach exactly their bytes after a save, Cancel and an OK without edits
// write nothing, a ticked save option wins over an edit, a block the file
// does not reach cannot be edited, and the hints name what is odd in the
// file.
#include "support/editorharness.h"
#include "support/modalwatch.h"
#include "ui/windows/bagdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;
namespace M = velmora::layout::mon;

using ByteMap = QMap<int, int>; // file offset -> byte
// QTest::addColumn and QFETCH carry table values through Qt's meta-type system, so the alias has
// to be registered before a column can hold it. The macro must stand at global scope, which is why
// it comes before the unnamed namespace.
Q_DECLARE_METATYPE(ByteMap)

namespace {

// A state that an unedited save writes back unchanged (names and nicknames
// padded with terminators, an end byte after each list), with known bag
// blocks: 300 coins, the Zephyr and Plain badges, TM/HM quantities k mod 4,
// 10 Poké Balls and 3 Ultra Balls, one Potion x4 in the PC; the options
// mid, scene on, Shift, with bits 3-5 set (0x3B); Mom's savings 12345, her
// mode saving with bits 1 and 5 set (0x23); Box 3 open; Box 1 named "BOX1"
// with other bytes after its end, Box 2 nine letters with no end; and, when
// the file reaches them, a Pokédex with Bulbasaur caught and seen,
// Charmander seen and the bits after species 251 set, and the Unown letters
// C and A.
fx::Bytes BagState(std::size_t size = 16384) {
    fx::Bytes bytes = SteadyState(size);
    // 0x3B is 0011 1011: the low three bits hold the text delay 3 (Mid), bits 3-5 are set, bit 6
    // clear is Shift and bit 7 clear is scene on. The set middle bits let a test notice an edit
    // that rebuilds the byte instead of changing its own bits.
    bytes.at(L::OptionsOffset) = 0x3B;
    // The amount takes three bytes, high byte first: 0x003039 is 12345. The fourth byte is her
    // mode, where bit 0 is the saving box and bit 7 the arrangement box; the other set bits must
    // outlive an edit of either.
    fx::Put(bytes, L::MomSavingsOffset, {0x00, 0x30, 0x39, 0x23});
    // The stored box number counts from zero, so 2 is shown as "Box 3".
    bytes.at(L::CurrentBoxOffset) = 2;
    fx::Put(bytes, L::BoxNamesOffset, {0x81, 0x8E, 0x97, 0xF7, 0x50, 0x00, 0x11, 0x22, 0x33});
    // Each name has nine bytes, so Box 2 starts nine after Box 1. All nine are letters here, A to
    // I, which leaves no room for the 0x50 that ends a name; the window shows the first eight.
    fx::Put(bytes, L::BoxNamesOffset + 9, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88});

    // Coins are two bytes, high byte first: 0x012C is 300. The next two are the badge bits, Johto
    // then Kanto: 0x05 has bits 0 and 2 set, and the Kanto byte is empty.
    fx::Put(bytes, 0x369A, {0x01, 0x2C, 0x05, 0x00});
    for (std::size_t k = 0; k < 57; ++k) {
        // Quantities run 0, 1, 2, 3 and repeat, so neighbours differ and a value written one slot
        // off shows up. TM05 (index 4) and HM07 (index 56) both start at 0, and index 7 holds 3.
        bytes.at(0x369E + k) = static_cast<std::uint8_t>(k % 4);
    }
    // A pocket is a count, then pairs of item id and quantity, then 0xFF. The three bytes after
    // the end are leftovers that a save must keep unless a longer list grows over them.
    fx::Put(bytes, 0x371C, {2, 5, 10, 2, 3, 0xFF, 0x41, 0x42, 0x43});
    fx::Put(bytes, 0x3736, {1, 18, 4, 0xFF, 0x51, 0x52});
    // Both guards let one builder serve shortFile too: a block is filled in when the file holds it
    // whole, since writing past the end of a smaller buffer would be out of bounds.
    if (size >= 0x3D44) {
        std::fill(bytes.begin() + 0x3D04, bytes.begin() + 0x3D44, 0);
        // The caught flags take 32 bytes from 0x3D04 and the seen flags 32 from 0x3D24. Species n
        // is bit (n-1) % 8 of byte (n-1) / 8, so 0x01 is Bulbasaur and the 0x09 below is species 1
        // and 4.
        fx::Put(bytes, 0x3D04, {0x01});
        fx::Put(bytes, 0x3D24, {0x09});
        // Byte 31 of each half holds species 249 to 251 in bits 0-2. 0xF8 sets the five bits above
        // them, which belong to no species and which the window's edits have to leave alone.
        fx::Put(bytes, 0x3D23, {0xF8});
        fx::Put(bytes, 0x3D43, {0xF8});
    }
    if (size >= L::UnownEnd) {
        std::fill(bytes.begin() + L::UnownOffset, bytes.begin() + L::UnownEnd, 0);
        // Letters are stored as 1 for A to 26 for Z in the order caught, and 0 ends the list, so
        // 3, 1 reads "CA".
        fx::Put(bytes, L::UnownOffset, {3, 1});
    }
    return bytes;
}

QSpinBox* Spin(const QObject& w, const QString& name) {
    return Child<QSpinBox>(w, name);
}

// Presses a button or check box with the space bar: it reaches a box on a
// tab that is not shown, where a mouse click does not.
void Press(QAbstractButton* button) {
    QTest::keyClick(button, Qt::Key_Space);
}

// Toggles a box of the Pokédex table with the keyboard (no filter set).
void ToggleDex(QDialog& d, int species, int column) {
    auto* table = Child<QTableView>(d, QStringLiteral("tblDex"));
    table->setFocus();
    // The row is the species number less one, which holds while all 251 rows are shown: species 25
    // is row 24. With a filter set the same row would be another species or none. The space bar
    // then toggles the box of the current cell.
    table->setCurrentIndex(table->model()->index(species - 1, column));
    QTest::keyPress(table, Qt::Key_Space);
}
// Columns 0 and 1 hold the species number and its name, so the two check box columns start at 2.
constexpr int SeenColumn = 2;
constexpr int CaughtColumn = 3;

// The edits of the table rows, each made with the window's controls.
enum Edit {
    BallsThird,
    BallsFewer,
    BallsQuantity,
    Machines,
    PcSecond,
    Coins,
    Badges,
    DexPikachu,
    DexClear,
    DexAllCaught,
    MomSavings,
    MomMode,
    TextSpeedFast,
    SceneAndStyle,
    BoxEightLetters,
    BoxNineLetters,
    BoxTypedBack,
    UnownTick,
    UnownUntick,
};

// The tabs, in their order.
enum Tab { BallsTab, TmHmTab, PcItemsTab, TrainerTab, PokedexTab, BoxesTab };

// Takes an int because the test tables carry the edit as an int column. Several edits press check
// boxes and so toggle them: what they end up as depends on the state before, and the comments on
// those lines assume an untouched BagState.
void Apply(QDialog& d, int edit) {
    // The Tab values are used as tab indexes, so they must keep the order of the captions that
    // menuOpensTheWindow checks.
    auto* tabs = Tabs(d, QStringLiteral("tbsBag"));
    switch (edit) {
    case BallsThird:
        tabs->setCurrentIndex(BallsTab);
        // The count goes first because the controls of the third slot stay hidden while the count
        // is 2. Combo rows equal item ids, so row 1 writes the byte 1.
        TypeInto(Spin(d, QStringLiteral("spnBallCount")), 3);
        PickRow(Combo(d, Indexed("cboBall", 2)), 1); // Master Ball
        TypeInto(Spin(d, Indexed("spnBallQuantity", 2)), 7);
        break;
    case BallsFewer:
        tabs->setCurrentIndex(BallsTab);
        TypeInto(Spin(d, QStringLiteral("spnBallCount")), 1);
        break;
    case BallsQuantity:
        tabs->setCurrentIndex(BallsTab);
        TypeInto(Spin(d, Indexed("spnBallQuantity", 0)), 99);
        break;
    case Machines:
        tabs->setCurrentIndex(TmHmTab);
        TypeInto(Spin(d, Indexed("spnTmHm", 4)), 12);
        // Index 56 is the last of the 57 machines: fifty TMs come first, then seven HMs. Editing
        // one near the start and the very last one checks the offset at both ends of the block.
        TypeInto(Spin(d, Indexed("spnTmHm", 56)), 1);
        break;
    case PcSecond:
        tabs->setCurrentIndex(PcItemsTab);
        TypeInto(Spin(d, QStringLiteral("spnPcItemCount")), 2);
        PickRow(Combo(d, Indexed("cboPcItem", 1)), 20); // Repel
        TypeInto(Spin(d, Indexed("spnPcItemQuantity", 1)), 9);
        break;
    case Coins:
        tabs->setCurrentIndex(TrainerTab);
        // 9999 is the highest amount the box shows; it needs both bytes, 0x27 and 0x0F, so a
        // swapped byte order would be caught.
        TypeInto(Spin(d, QStringLiteral("spnCoins")), 9999);
        break;
    case Badges:
        tabs->setCurrentIndex(TrainerTab);
        Press(Check(d, Indexed("chkBadge", 0)));  // Zephyr off
        Press(Check(d, Indexed("chkBadge", 3)));  // Fog on
        Press(Check(d, Indexed("chkBadge", 15))); // Earth on
        break;
    case DexPikachu:
        tabs->setCurrentIndex(PokedexTab);
        // Marks caught alone; the seen flag has to follow by itself, and the expected bytes of
        // this edit include it.
        ToggleDex(d, 25, CaughtColumn);
        break;
    case DexClear:
        tabs->setCurrentIndex(PokedexTab);
        Press(Child<QPushButton>(d, QStringLiteral("btnDexClearAll")));
        break;
    case DexAllCaught:
        tabs->setCurrentIndex(PokedexTab);
        Press(Child<QPushButton>(d, QStringLiteral("btnDexAllCaught")));
        break;
    case MomSavings:
        tabs->setCurrentIndex(TrainerTab);
        TypeInto(Spin(d, QStringLiteral("spnMomSavings")), 999999);
        break;
    case MomMode:
        tabs->setCurrentIndex(TrainerTab);
        Press(Check(d, QStringLiteral("chkMomSaving")));      // off
        Press(Check(d, QStringLiteral("chkMomArrangement"))); // on
        break;
    case TextSpeedFast:
        tabs->setCurrentIndex(TrainerTab);
        PickRow(Combo(d, QStringLiteral("cboTextSpeed")), 0);
        break;
    case SceneAndStyle:
        tabs->setCurrentIndex(TrainerTab);
        PickRow(Combo(d, QStringLiteral("cboBattleScene")), 1); // Off
        PickRow(Combo(d, QStringLiteral("cboBattleStyle")), 1); // Set
        break;
    case BoxEightLetters:
        tabs->setCurrentIndex(BoxesTab);
        // Ten letters are typed on purpose: the name has room for eight and its end byte, so "IJ"
        // must not arrive.
        Retype(Line(d, Indexed("txtBoxName", 0)), QStringLiteral("ABCDEFGHIJ"));
        break;
    case BoxNineLetters:
        tabs->setCurrentIndex(BoxesTab);
        Retype(Line(d, Indexed("txtBoxName", 1)), QStringLiteral("Hi"));
        break;
    case BoxTypedBack:
        tabs->setCurrentIndex(BoxesTab);
        // Goes through another name first, so the field does change before it returns to what the
        // file holds. The edit then has to count as none, and the leftover bytes behind the old
        // end must survive.
        Retype(Line(d, Indexed("txtBoxName", 0)), QStringLiteral("X"));
        Retype(Line(d, Indexed("txtBoxName", 0)), QStringLiteral("BOX1"));
        break;
    case UnownTick:
        tabs->setCurrentIndex(PokedexTab);
        Press(Check(d, Indexed("chkUnown", 1))); // B after C and A
        break;
    case UnownUntick:
        tabs->setCurrentIndex(PokedexTab);
        Press(Check(d, Indexed("chkUnown", 2))); // C: A moves up
        break;
    default:
        // QFAIL marks the test as failed but returns from Apply alone; the caller's lambda runs on
        // and still closes its window.
        QFAIL("no such edit");
    }
}

// Opens Edit > Bag and Pokédex and runs act inside it; act ends it with OK,
// Cancel or a key. Returns how often the window came up.
int InBagWindow(LoadedEditor& e, const std::function<void(QDialog&)>& act) {
    // The watch has to exist before the action is triggered, because the window is handled while
    // trigger() is still running. A failed check inside act leaves act and not the test, so
    // callers compare the returned count with 1 to learn that the window came up exactly once.
    ModalWatch<BagDialog> watch([&act](BagDialog* d) { act(*d); });
    Act(e.window, QStringLiteral("mnuEditBag"))->trigger();
    return watch.seen();
}

void ClickOk(QDialog& d) {
    // Ends the dialog, so it belongs after the last edit. The dialog object still exists until act
    // returns, which is why tests can read its result() right after this call.
    Press(Child<QPushButton>(d, QStringLiteral("btnOK")));
}

// Every byte that differs, by offset.
ByteMap Changes(const fx::Bytes& before, const fx::Bytes& after) {
    ByteMap changes;
    // Compares up to the shorter length, so a file that grew or shrank does not show here;
    // okWritesExactlyTheEdits and shortFile compare the sizes on their own.
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i]) {
            changes.insert(int(i), after[i]);
        }
    }
    return changes;
}

// Turns a change map into text such as "0x371c=3 0x3721=1", with offsets and values both in hex.
// QMap iterates by key, so equal maps give equal strings, and a failed QCOMPARE prints exactly
// which bytes differ.
QString Describe(const ByteMap& map) {
    QStringList parts;
    for (auto it = map.begin(); it != map.end(); ++it) {
        parts << QStringLiteral("0x%1=%2").arg(it.key(), 0, 16).arg(it.value(), 0, 16);
    }
    return parts.join(u' ');
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and its
// partner then runs once per row, reading the columns with QFETCH. Each run makes its own
// LoadedEditor, so no edit carries over from one test or row to the next.
class TestBagDialog : public QObject {
    Q_OBJECT

  private slots:
    // The Edit menu stands between File and Party; its one item opens the
    // window with Ctrl+B once a state is loaded.
    void menuOpensTheWindow() {
        // An editor with no state loaded, to show that the action exists but is disabled until
        // there is something to edit.
        EditorWindow fresh;
        const QList<QAction*> bar = fresh.menuBar()->actions();
        QCOMPARE(bar.size(), 4);
        auto* edit = Child<QMenu>(fresh, QStringLiteral("mnuEdit"));
        QCOMPARE(bar[1], edit->menuAction());
        QCOMPARE(edit->title(), QStringLiteral("&Edit"));
        QAction* bag = Act(fresh, QStringLiteral("mnuEditBag"));
        QVERIFY(edit->actions().contains(bag)); // the menu may hold other items
        QCOMPARE(bag->text(), QStringLiteral("&Bag and Pok\u00e9dex\u2026"));
        QCOMPARE(bag->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
        QVERIFY(!bag->isEnabled());

        LoadedEditor e(BagState());
        QVERIFY(e.Ready());
        QVERIFY(Act(e.window, QStringLiteral("mnuEditBag"))->isEnabled());
        // A shortcut fires in the active window, so the Ctrl+B sent at the end of this test would
        // be lost without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        // Watches directly instead of calling InBagWindow, since that helper triggers the action
        // and this test must open the window through the keyboard.
        ModalWatch<BagDialog> watch([](BagDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmBag"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Bag and Pok\u00e9dex"));
            QCOMPARE(d->font().family(), QStringLiteral("Arial"));
            QCOMPARE(d->font().pointSizeF(), 8.25);
            auto* tabs = Tabs(*d, QStringLiteral("tbsBag"));
            const QStringList captions = {
                "Balls",   "TMs and HMs", "PC items", "Trainer", QStringLiteral("Pok\u00e9dex"),
                "PC Boxes"};
            // The number of tabs is compared first, so the loop below cannot read past the
            // captions.
            QCOMPARE(tabs->count(), captions.size());
            for (int i = 0; i < tabs->count(); ++i) {
                QCOMPARE(tabs->tabText(i), captions[i]);
                QVERIFY(tabs->isTabEnabled(i));
            }
            QVERIFY(Child<QPushButton>(*d, QStringLiteral("btnOK"))->isDefault());
            // The captions come from the item list and the badges' names.
            QCOMPARE(Lbl(*d, Indexed("lblTmHm", 0))->text(), QStringLiteral("TM01 Dynamic Punch"));
            QCOMPARE(Lbl(*d, Indexed("lblTmHm", 4))->text(), QStringLiteral("TM05 Roar"));
            QCOMPARE(Lbl(*d, Indexed("lblTmHm", 28))->text(), QStringLiteral("TM29 Psychic"));
            QCOMPARE(Lbl(*d, Indexed("lblTmHm", 30))->text(), QStringLiteral("TM31 Mud-Slap"));
            // Index 50 is the first machine after the fifty TMs, so numbering starts again at
            // HM01.
            QCOMPARE(Lbl(*d, Indexed("lblTmHm", 50))->text(), QStringLiteral("HM01 Cut"));
            QCOMPARE(Lbl(*d, Indexed("lblTmHm", 56))->text(), QStringLiteral("HM07 Waterfall"));
            QCOMPARE(Check(*d, Indexed("chkBadge", 0))->text(), QStringLiteral("Zephyr"));
            // Olivine's gym gives bit 4, Cianwood's bit 5.
            QCOMPARE(Check(*d, Indexed("chkBadge", 4))->text(), QStringLiteral("Mineral"));
            QCOMPARE(Check(*d, Indexed("chkBadge", 5))->text(), QStringLiteral("Storm"));
            QCOMPARE(Check(*d, Indexed("chkBadge", 8))->text(), QStringLiteral("Boulder"));
            QCOMPARE(Check(*d, Indexed("chkBadge", 15))->text(), QStringLiteral("Earth"));
            // What the file holds.
            QCOMPARE(Spin(*d, QStringLiteral("spnBallCount"))->value(), 2);
            // The current row equals the stored id: the first slot holds 5, the Poké Balls of the
            // state.
            QCOMPARE(Combo(*d, Indexed("cboBall", 0))->currentIndex(), 5);
            QCOMPARE(Spin(*d, Indexed("spnBallQuantity", 1))->value(), 3);
            // isVisibleTo asks whether the control would show within the dialog, leaving aside
            // whether the dialog itself is on screen. With a count of 2, slots 0 and 1 show and
            // slot 2 is hidden.
            QVERIFY(Combo(*d, Indexed("cboBall", 1))->isVisibleTo(d));
            QVERIFY(!Combo(*d, Indexed("cboBall", 2))->isVisibleTo(d));
            QCOMPARE(Spin(*d, Indexed("spnTmHm", 7))->value(), 3);
            QCOMPARE(Spin(*d, QStringLiteral("spnPcItemCount"))->value(), 1);
            QCOMPARE(Combo(*d, Indexed("cboPcItem", 0))->currentIndex(), 18);
            QCOMPARE(Spin(*d, QStringLiteral("spnCoins"))->value(), 300);
            QVERIFY(Check(*d, Indexed("chkBadge", 0))->isChecked());
            QVERIFY(!Check(*d, Indexed("chkBadge", 1))->isChecked());
            QVERIFY(Check(*d, Indexed("chkBadge", 2))->isChecked());
            QCOMPARE(Lbl(*d, QStringLiteral("lblDexTotals"))->text(),
                     QStringLiteral("Seen: 2   Caught: 1"));
            QCOMPARE(Spin(*d, QStringLiteral("spnMomSavings"))->value(), 12345);
            QVERIFY(Check(*d, QStringLiteral("chkMomSaving"))->isChecked());
            QVERIFY(!Check(*d, QStringLiteral("chkMomArrangement"))->isChecked());
            QCOMPARE(Combo(*d, QStringLiteral("cboTextSpeed"))->currentText(), "Mid");
            QCOMPARE(Combo(*d, QStringLiteral("cboTextSpeed"))->count(), 3);
            QCOMPARE(Combo(*d, QStringLiteral("cboBattleScene"))->currentText(), "On");
            QCOMPARE(Combo(*d, QStringLiteral("cboBattleStyle"))->currentText(), "Shift");
            QLineEdit* current = Line(*d, QStringLiteral("txtCurrentBox"));
            QCOMPARE(current->text(), QStringLiteral("Box 3"));
            QVERIFY(current->isReadOnly());
            QVERIFY(current->toolTip().contains(QStringLiteral("active box must match")));
            QVERIFY(Lbl(*d, QStringLiteral("lblBoxesNote"))->text().contains("cartridge's RAM"));
            QCOMPARE(Line(*d, Indexed("txtBoxName", 0))->text(), QStringLiteral("BOX1"));
            QCOMPARE(Line(*d, Indexed("txtBoxName", 1))->text(), QStringLiteral("ABCDEFGH"));
            QCOMPARE(Lbl(*d, Indexed("lblBoxName", 13))->text(), QStringLiteral("Box 14:"));
            for (int k = 0; k < 26; ++k) {
                QCOMPARE(Check(*d, Indexed("chkUnown", k))->text(), QString(QChar(u'A' + k)));
                // The stored list 3, 1 ticks C and A, which are k = 2 and k = 0. The boxes show
                // which letters are there; the order they were caught in shows in the label below.
                QCOMPARE(Check(*d, Indexed("chkUnown", k))->isChecked(), k == 0 || k == 2);
            }
            QCOMPARE(Lbl(*d, QStringLiteral("lblUnownOrder"))->text(),
                     QStringLiteral("Order caught: CA"));
            // Closes the window without edits, so that the key press which opened it can return
            // and the count can be checked.
            QTest::keyPress(d, Qt::Key_Escape);
        });
        QTest::keyPress(&e.window, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(watch.seen(), 1);
    }

    // OK hands the edits to the model; the next save writes exactly their
    // bytes (a pocket with its count and its end byte) and nothing else.
    void okWritesExactlyTheEdits_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<ByteMap>("expected");
        // The new pair takes 0x3721, where the end byte stood, and 0x3722; the end byte moves to
        // 0x3723. The leftover at 0x3724 is not listed because it must stay.
        QTest::newRow("balls: a third ball")
            << int(BallsThird) << ByteMap{{0x371C, 3}, {0x3721, 1}, {0x3722, 7}, {0x3723, 0xFF}};
        // With one slot left the end byte lands at 0x371F, over the id of the second ball. Its
        // quantity at 0x3720 now lies behind the end and keeps its old 3, so it is not listed.
        QTest::newRow("balls: one fewer")
            << int(BallsFewer) << ByteMap{{0x371C, 1}, {0x371F, 0xFF}};
        QTest::newRow("balls: a quantity") << int(BallsQuantity) << ByteMap{{0x371E, 99}};
        QTest::newRow("TM05 and HM07") << int(Machines) << ByteMap{{0x36A2, 12}, {0x36D6, 1}};
        QTest::newRow("PC items: a second item")
            << int(PcSecond) << ByteMap{{0x3736, 2}, {0x3739, 20}, {0x373A, 9}, {0x373B, 0xFF}};
        QTest::newRow("coins") << int(Coins) << ByteMap{{0x369A, 0x27}, {0x369B, 0x0F}};
        // The first byte was 0x05: without bit 0 and with bit 3 it becomes 0x04 + 0x08 = 0x0C.
        // Badge 15 is bit 7 of the second byte, 0x80.
        QTest::newRow("badges one by one")
            << int(Badges) << ByteMap{{0x369C, 0x0C}, {0x369D, 0x80}};
        // Species 25 is flag 24, so bit 0 of byte 3: 0x3D04 + 3 = 0x3D07 for caught and 0x3D24 + 3
        // = 0x3D27 for seen.
        QTest::newRow("Pokedex: Pikachu caught is also seen")
            << int(DexPikachu) << ByteMap{{0x3D07, 0x01}, {0x3D27, 0x01}};
        // Just the two bytes with real species change; 0x3D23 and 0x3D43 keep their 0xF8 and so
        // are missing from the list.
        QTest::newRow("Pokedex: clear all keeps the bits after 251")
            << int(DexClear) << ByteMap{{0x3D04, 0x00}, {0x3D24, 0x00}};
        ByteMap all;
        for (int i = 0; i < 64; ++i) {
            // Even the last byte of each half comes out as 0xFF: the window sets bits 0-2 for
            // species 249 to 251, and the five bits above them were set before and are kept.
            all.insert(0x3D04 + i, 0xFF);
        }
        QTest::newRow("Pokedex: all caught") << int(DexAllCaught) << all;
        // 999999 is 0x0F423F, high byte first. The mode byte right behind it at 0x3699 must not
        // appear among the changes.
        QTest::newRow("Mom's savings")
            << int(MomSavings) << ByteMap{{0x3696, 0x0F}, {0x3697, 0x42}, {0x3698, 0x3F}};
        // 0x23 loses bit 0 (saving) and gains bit 7 (arrangement): 0x22 + 0x80 = 0xA2.
        QTest::newRow("Mom's mode keeps bits 1-6") << int(MomMode) << ByteMap{{0x3699, 0xA2}};
        // The low three bits go from 3 to 1, so 0x3B becomes 0x39.
        QTest::newRow("text speed fast keeps bits 3-5")
            << int(TextSpeedFast) << ByteMap{{0x32B9, 0x39}};
        // Scene off sets bit 7 and Set sets bit 6: 0x3B + 0x80 + 0x40 = 0xFB. Both edits share one
        // byte, so the second must build on the first and not on the stored value.
        QTest::newRow("battle scene off, style Set")
            << int(SceneAndStyle) << ByteMap{{0x32B9, 0xFB}};
        ByteMap eight;
        for (int i = 0; i < 8; ++i) {
            eight.insert(0x39DF + i, 0x80 + i); // ABCDEFGH: eight of the ten typed
        }
        // The end byte takes the ninth and last byte of the name. All nine bytes differ from the
        // old name and its leftovers, so all nine are expected here.
        eight.insert(0x39E7, 0x50);
        QTest::newRow("a box name of eight letters") << int(BoxEightLetters) << eight;
        // "Hi" is 0x87, 0xA8, and the other seven bytes are filled with 0x50, so an edited name
        // leaves nothing of the old one behind it.
        QTest::newRow("a box name that had no end")
            << int(BoxNineLetters) << ByteMap{{0x39E8, 0x87}, {0x39E9, 0xA8}, {0x39EA, 0x50},
                                              {0x39EB, 0x50}, {0x39EC, 0x50}, {0x39ED, 0x50},
                                              {0x39EE, 0x50}, {0x39EF, 0x50}, {0x39F0, 0x50}};
        QTest::newRow("a box name typed back") << int(BoxTypedBack) << ByteMap{};
        QTest::newRow("Unown: B appended") << int(UnownTick) << ByteMap{{0x3D46, 2}};
        // Removing the first letter moves A from the second place to the first and puts a 0 where
        // it stood, since a gap would end the list too early.
        QTest::newRow("Unown: C removed, A packed")
            << int(UnownUntick) << ByteMap{{0x3D44, 1}, {0x3D45, 0}};
    }
    void okWritesExactlyTheEdits() {
        QFETCH(int, edit);
        QFETCH(ByteMap, expected);
        // The unedited bytes are kept as the yardstick: BagState survives a save unchanged, so
        // each difference after the save comes from the edit.
        const fx::Bytes original = BagState();
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [edit](QDialog& d) {
                                 Apply(d, edit);
                                 ClickOk(d);
                             }),
                 1);
        e.Save();
        const fx::Bytes after = e.FileBytes();
        QCOMPARE(after.size(), original.size());
        // Compares the whole file and not just the edited block, so a stray write anywhere in it
        // fails the row.
        QCOMPARE(Describe(Changes(original, after)), Describe(expected));
        // The save ended the edit marks: a second save writes the same file.
        QCOMPARE(e.window.Model().Edited(), EditedFields{});
        e.Save();
        QVERIFY(e.FileBytes() == after);
    }

    // Cancel after edits on every tab leaves the model, its marks and the
    // next save as they were.
    void cancelChangesNothing() {
        const fx::Bytes original = BagState();
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        // Taken before the window opens, to be compared with the model's records once it is
        // cancelled; the save further down checks the same for the bytes.
        const StateRecords before = e.Records();
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 // The edits run one after another in the same window, at least
                                 // one on each of the six tabs, so Cancel has to drop all of them
                                 // together.
                                 for (int edit : {BallsThird, Machines, PcSecond, Coins, Badges,
                                                  DexPikachu, MomSavings, MomMode, SceneAndStyle,
                                                  BoxEightLetters, UnownTick}) {
                                     Apply(d, edit);
                                 }
                                 // Escape rejects the dialog in the way Cancel does; the two
                                 // checks after it confirm that it closed with that result.
                                 QTest::keyPress(&d, Qt::Key_Escape);
                                 QVERIFY(!d.isVisible());
                                 QCOMPARE(d.result(), int(QDialog::Rejected));
                             }),
                 1);
        QVERIFY(e.Records() == before);
        QCOMPARE(e.window.Model().Edited(), EditedFields{});
        e.Save();
        QVERIFY(e.FileBytes() == original);
    }

    // OK without an edit marks nothing, so a file whose pockets, coins and
    // machines are odd is saved byte for byte as before.
    void okWithoutEditsWritesNothing_data() {
        QTest::addColumn<ByteMap>("odd");
        QTest::newRow("steady") << ByteMap{};
        // The ball count of 14 exceeds the 12 slots, the PC count of 3 disagrees with an end byte
        // after slot 1, the coins read 0xFFFF or 65535, TM05 holds 150 and the first ball has
        // quantity 0. The controls cannot show some of these as stored, so writing back what they
        // show would change the file.
        QTest::newRow("odd pockets, coins and machines")
            << ByteMap{{0x371C, 14},   {0x3736, 3},   {0x3739, 0xFF}, {0x369A, 0xFF},
                       {0x369B, 0xFF}, {0x36A2, 150}, {0x371E, 0}};
        QTest::newRow("Mom's savings above 999999, a text delay of 7")
            << ByteMap{{0x3696, 0xFF}, {0x3697, 0xFF}, {0x3698, 0xFF}, {0x32B9, 0x3F}};
        // The list reads A, A, then 30, which is no letter, then the end, then a 5 behind it. The
        // current box of 200 is far beyond the 14 boxes.
        QTest::newRow("a damaged Unown list, an odd current box") << ByteMap{
            {0x3D44, 1}, {0x3D45, 1}, {0x3D46, 30}, {0x3D47, 0}, {0x3D48, 5}, {0x39DC, 200}};
    }
    void okWithoutEditsWritesNothing() {
        QFETCH(ByteMap, odd);
        fx::Bytes original = BagState();
        for (auto it = odd.begin(); it != odd.end(); ++it) {
            original.at(static_cast<std::size_t>(it.key())) = static_cast<std::uint8_t>(it.value());
        }
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 auto* tabs = Tabs(d, QStringLiteral("tbsBag"));
                                 for (int i = 0; i < tabs->count(); ++i) {
                                     // Visits all tabs, because showing a page or moving the focus
                                     // must not count as an edit either.
                                     ClickTab(tabs, i);
                                 }
                                 ClickOk(d);
                                 QCOMPARE(d.result(), int(QDialog::Accepted));
                             }),
                 1);
        QCOMPARE(e.window.Model().Edited(), EditedFields{});
        e.Save();
        QVERIFY(e.FileBytes() == original);
    }

    // The save options are written after the window's edits: a ticked option
    // wins where both write, and an edit stands where the option does not
    // (the Kanto badges).
    void tickedOptionWinsOverAnEdit_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("offset");
        QTest::addColumn<fx::Bytes>("expected");
        // The option fills the Johto byte with 0xFF over the edit's 0x0C, while the Kanto byte
        // keeps the 0x80 from the edit, as the option does not write there.
        QTest::newRow("badges") << int(Badges) << "chkBadges" << 0x369C << fx::Bytes{0xFF, 0x80};
        // Parentheses make 57 bytes of value 99; braces would make the two bytes 57 and 99. The
        // edited 12 and 1 must both be gone.
        QTest::newRow("TM/HM") << int(Machines) << "chkTMHM" << 0x369E << fx::Bytes(57, 99);
        // Twenty-six bytes: the count 12, twelve pairs of id and 0x63 (99), and the end byte. The
        // third ball from the edit is overwritten along with the rest.
        QTest::newRow("balls") << int(BallsThird) << "chkPkBalls" << 0x371C
                               << fx::Bytes{0x0C, 0x01, 0x63, 0x02, 0x63, 0x04, 0x63, 0x05, 0x63,
                                            0x9D, 0x63, 0x9F, 0x63, 0xA0, 0x63, 0xA1, 0x63, 0xB1,
                                            0x63, 0xA4, 0x63, 0xA5, 0x63, 0xA6, 0x63, 0xFF};
        // Species 1..251 in each half, none of the five bits after them.
        fx::Bytes dex(64, 0xFF);
        // 0x07 is bits 0-2, species 249 to 251. Unlike the window's own button, the option also
        // clears the five bits above them, which BagState had set.
        dex[31] = 0x07;
        dex[63] = 0x07;
        QTest::newRow("Pokedex") << int(DexClear) << "chkPokeDex" << 0x3D04 << dex;
    }
    void tickedOptionWinsOverAnEdit() {
        QFETCH(int, edit);
        QFETCH(QString, option);
        QFETCH(int, offset);
        QFETCH(fx::Bytes, expected);
        LoadedEditor e(BagState());
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [edit](QDialog& d) {
                                 Apply(d, edit);
                                 ClickOk(d);
                             }),
                 1);
        // The option sits in the editor window, so it is pressed after the dialog has closed and
        // before the save that applies it.
        Press(Check(e.window, option));
        QVERIFY(Check(e.window, option)->isChecked());
        e.Save();
        const fx::Bytes after = e.FileBytes();
        // Compares just the bytes the row lists, starting at its offset; what else the option or
        // the edit writes is not this test's concern.
        QCOMPARE(fx::Bytes(after.begin() + offset, after.begin() + offset + long(expected.size())),
                 expected);
    }

    // The hints name what is odd in the pockets, the machines and the coins;
    // a steady file shows none.
    void hints_data() {
        QTest::addColumn<ByteMap>("odd");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        const QString balls = QStringLiteral("lblBallHints");
        QTest::newRow("steady balls") << ByteMap{} << balls << QString();
        QTest::newRow("steady PC") << ByteMap{} << "lblPcItemHints" << QString();
        QTest::newRow("steady machines") << ByteMap{} << "lblTmHmHints" << QString();
        QTest::newRow("steady coins") << ByteMap{} << "lblTrainerHints" << QString();
        // Slots start at 0x371D and take two bytes each, so an end byte at 0x3727 lies ten bytes
        // in, after slot 5. Slots 3 to 5 are given valid balls and quantities.
        QTest::newRow("end byte after slot 5, count 3")
            << ByteMap{{0x371C, 3}, {0x3721, 157}, {0x3722, 1}, {0x3723, 5},
                       {0x3724, 1}, {0x3725, 4},   {0x3726, 2}, {0x3727, 0xFF}}
            << balls
            << "The end byte (255) stands after slot 5, but the count is 3; saving a change "
               "here puts it after slot 3.";
        QTest::newRow("end byte before slot 1, count 2")
            << ByteMap{{0x371D, 0xFF}} << balls << "The end byte (255) stands before slot 1";
        QTest::newRow("count above the pocket")
            << ByteMap{{0x371C, 14}} << balls
            << "The count byte says 14, but the pocket holds 12 slots; 12 are shown.";
        // 0x3720 is the quantity of the second slot: 0x371D + 2 for its id, plus one.
        QTest::newRow("quantity 0")
            << ByteMap{{0x3720, 0}} << balls << "Slot 2: the quantity is 0.";
        QTest::newRow("quantity above 99")
            << ByteMap{{0x371E, 150}} << balls
            << "Slot 1: the file holds a quantity of 150, above 99 (shown as 99).";
        QTest::newRow("not a ball")
            << ByteMap{{0x371F, 163}} << balls << "Slot 2: 163-Light Ball is not a ball.";
        // What "Have All Pk. Balls" writes is a steady pocket of balls.
        ByteMap allBalls{{0x371C, 12}, {0x3735, 0xFF}};
        const int ids[] = {1, 2, 4, 5, 157, 159, 160, 161, 177, 164, 165, 166};
        for (int k = 0; k < 12; ++k) {
            allBalls.insert(0x371D + 2 * k, ids[k]);
            allBalls.insert(0x371E + 2 * k, 99);
        }
        QTest::newRow("the all-balls pattern") << allBalls << balls << QString();
        // The key 0x3736 is also what makes hints() wipe the end bytes from the PC pocket, so a
        // new row that sets this byte gets the same treatment.
        QTest::newRow("PC: no end byte")
            << ByteMap{{0x3736, 0}, {0x3737, 1}, {0x3739, 1}} << "lblPcItemHints"
            << "No end byte (255) follows the slots, but the count is 0";
        QTest::newRow("machine above 99") << ByteMap{{0x36A2, 150}} << "lblTmHmHints"
                                          << "TM05: the file holds 150, above 99 (shown as 99).";
        // 0x2EE0 is 12000, above the 9999 at which the box stops.
        QTest::newRow("coins above 9999")
            << ByteMap{{0x369A, 0x2E}, {0x369B, 0xE0}} << "lblTrainerHints"
            << "The file holds 12000 coins, above 9999 (shown as 9999).";
        // 0x0F4240 is 1000000, one above the limit, so the row tests the border itself.
        QTest::newRow("Mom's savings above 999999")
            << ByteMap{{0x3696, 0x0F}, {0x3697, 0x42}, {0x3698, 0x40}} << "lblTrainerHints"
            << "Mom's savings in the file are 1000000, above 999999; they stay so unless you "
               "change them";
        QTest::newRow("steady Unown list") << ByteMap{} << "lblUnownHints" << QString();
        // The list reads A, B, A. The steady list 3, 1 has no letter twice, and its row above
        // expects no hint.
        QTest::newRow("Unown letter twice")
            << ByteMap{{0x3D44, 1}, {0x3D45, 2}, {0x3D46, 1}} << "lblUnownHints"
            << "The file's list is damaged (a letter twice, a byte that is no letter, or bytes "
               "after its end).";
        // An empty list with a 4 at 0x3D50, twelve bytes in: the end comes first, so the letter
        // behind it is what makes the list damaged.
        QTest::newRow("Unown bytes after the end")
            << ByteMap{{0x3D44, 0}, {0x3D45, 0}, {0x3D50, 4}} << "lblUnownHints"
            << "damaged";
    }
    void hints() {
        QFETCH(ByteMap, odd);
        QFETCH(QString, label);
        QFETCH(QString, hint);
        fx::Bytes bytes = BagState();
        if (odd.contains(0x3736)) {
            // No end byte anywhere in the PC pocket.
            for (std::size_t i = 0x3737; i < 0x379C; i += 2) {
                bytes[i] = 1;
            }
        }
        for (auto it = odd.begin(); it != odd.end(); ++it) {
            bytes.at(static_cast<std::size_t>(it.key())) = static_cast<std::uint8_t>(it.value());
        }
        LoadedEditor e(bytes);
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [&](QDialog& d) {
                                 QLabel* hints = Lbl(d, label);
                                 if (hint.isEmpty()) {
                                     // The text is checked along with the hidden state, so an old
                                     // hint cannot linger in a label that is merely out of sight.
                                     QVERIFY2(hints->text().isEmpty(), qPrintable(hints->text()));
                                     QVERIFY(hints->isHidden());
                                 } else {
                                     QVERIFY2(hints->text().contains(hint),
                                              qPrintable(hints->text()));
                                     // isHidden tells whether the label itself was hidden.
                                     // isVisible would be false for a label on a tab that is not
                                     // in front, even when its hint is on.
                                     QVERIFY(!hints->isHidden());
                                 }
                                 // Hints never block: OK closes the window.
                                 ClickOk(d);
                                 QCOMPARE(d.result(), int(QDialog::Accepted));
                             }),
                 1);
    }

    // The hints follow the player's edits: a count set to where the end byte
    // stands, a quantity above 0 and a ball picked end their hints.
    void hintsFollowEdits() {
        fx::Bytes bytes = BagState();
        fx::Put(bytes, 0x371C, {3, 5, 0, 163, 3, 1, 1, 0xFF}); // 4 counted: end after 3
        // Raises the count over the list just written, so the end byte at 0x3723 is read as the id
        // of a fourth slot.
        bytes[0x371C] = 4;
        LoadedEditor e(bytes);
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 QLabel* hints = Lbl(d, QStringLiteral("lblBallHints"));
                                 // The end byte, a quantity of 0, and two ids that are no
                                 // ball (163, and 255 in the fourth counted slot).
                                 QCOMPARE(hints->text().count(u'\n'), 3);
                                 // Lowering the count to 3 puts the end byte in its place and
                                 // drops the fourth slot, so the hint about id 255 goes with it.
                                 // Left are the quantity of 0 in slot 1 and the Light Ball in slot
                                 // 2, which the next two edits settle.
                                 TypeInto(Spin(d, QStringLiteral("spnBallCount")), 3);
                                 QVERIFY2(!hints->text().contains(QStringLiteral("end byte")),
                                          qPrintable(hints->text()));
                                 TypeInto(Spin(d, Indexed("spnBallQuantity", 0)), 4);
                                 QVERIFY(!hints->text().contains(QStringLiteral("quantity is 0")));
                                 PickRow(Combo(d, Indexed("cboBall", 1)), 2);
                                 QCOMPARE(hints->text(), QString());
                                 QVERIFY(hints->isHidden());
                                 ClickOk(d);
                             }),
                 1);
        e.Save();
        const fx::Bytes after = e.FileBytes();
        // The three counted slots are saved with the new quantity 4 and the new ball 2; slot 3 and
        // the end byte stay where they were.
        QCOMPARE(fx::Bytes(after.begin() + 0x371C, after.begin() + 0x3724),
                 (fx::Bytes{3, 5, 4, 2, 3, 1, 1, 0xFF}));
    }

    // A file that ends before the Pokédex or before the Unown letters after
    // it: each block it does not reach says why it cannot be edited, the
    // rest works, and the save keeps the file's size.
    void shortFile_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("pokedex");
        QTest::newRow("before the Pokedex") << int(L::MinimumStateSize) << false;
        // One byte short of the end of the letters: the Pokédex is whole, but a block that is cut
        // off counts as not reached at all.
        QTest::newRow("before the Unown letters") << int(L::UnownEnd - 1) << true;
    }
    void shortFile() {
        QFETCH(int, size);
        QFETCH(bool, pokedex);
        const fx::Bytes original = BagState(std::size_t(size));
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [pokedex](QDialog& d) {
                                 // The tab has to be in front, since the checks below use
                                 // isVisible, which is false for widgets on a page that is not
                                 // shown.
                                 ClickTab(Tabs(d, QStringLiteral("tbsBag")), PokedexTab);
                                 QLabel* reason = Lbl(d, QStringLiteral("lblDexUnavailable"));
                                 QCOMPARE(reason->isVisible(), !pokedex);
                                 // The text is there in both rows; whether the label shows is what
                                 // tells the two cases apart.
                                 QVERIFY(reason->text().contains(QStringLiteral("ends before")));
                                 for (const char* name : {"tblDex", "txtDexFilter", "btnDexAllSeen",
                                                          "btnDexAllCaught", "btnDexClearAll"}) {
                                     QCOMPARE(
                                         Child<QWidget>(d, QString::fromLatin1(name))->isEnabled(),
                                         pokedex);
                                 }
                                 QLabel* unown = Lbl(d, QStringLiteral("lblUnownUnavailable"));
                                 QVERIFY(unown->isVisible());
                                 QVERIFY(unown->text().contains(QStringLiteral("ends before")));
                                 QVERIFY(!Lbl(d, QStringLiteral("lblUnownOrder"))->isVisible());
                                 for (int k = 0; k < 26; ++k) {
                                     QVERIFY(!Check(d, Indexed("chkUnown", k))->isEnabled());
                                 }
                                 // With the table disabled there is nothing to toggle, so this
                                 // edit is made when the file holds the Pokédex.
                                 if (pokedex) {
                                     Apply(d, DexPikachu);
                                 }
                                 for (int edit : {Coins, MomSavings, BoxEightLetters}) {
                                     Apply(d, edit);
                                 }
                                 ClickOk(d);
                             }),
                 1);
        QCOMPARE(e.Records().Pokedex.has_value(), pokedex);
        QVERIFY(!e.Records().Unown);
        // The mark is asked for by block here, while coins and letters are asked for by field. A
        // file without the block must not end up with a mark for it.
        QCOMPARE(e.window.Model().Edited().InBlock(Row("bag.pokedex.caught")), pokedex);
        QVERIFY(!e.window.Model().Edited().Has(Row("unown")));
        e.Save();
        const fx::Bytes after = e.FileBytes();
        QCOMPARE(after.size(), std::size_t(size));
        // Coins, savings and the end byte of the box name; the loop adds its eight letters, and
        // the Pikachu flags join when the Pokédex exists.
        ByteMap expected{{0x369A, 0x27}, {0x369B, 0x0F}, {0x3696, 0x0F},
                         {0x3697, 0x42}, {0x3698, 0x3F}, {0x39E7, 0x50}};
        for (int i = 0; i < 8; ++i) {
            expected.insert(0x39DF + i, 0x80 + i);
        }
        if (pokedex) {
            expected.insert(0x3D07, 0x01);
            expected.insert(0x3D27, 0x01);
        }
        QCOMPARE(Describe(Changes(original, after)), Describe(expected));
    }

    // A stored value the window's controls cannot take stays as it is until
    // the player changes it: Mom's savings above 999999 show as they are
    // and a change brings them within 999999; a text delay other than fast,
    // mid and slow has a row of its own, and picking it again after another
    // gives the stored byte back.
    void storedValuesBeyondTheControls() {
        fx::Bytes original = BagState();
        fx::Put(original, L::MomSavingsOffset, {0xFF, 0xFF, 0xFE});
        original.at(L::OptionsOffset) = 0x3E; // delay 6, bits 3-5 set
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 QSpinBox* savings = Spin(d, QStringLiteral("spnMomSavings"));
                                 // 0xFFFFFE is 16777214. The box shows the stored amount instead
                                 // of cutting it to 999999, because a cut value would look like an
                                 // edit.
                                 QCOMPARE(savings->value(), 16777214);
                                 QComboBox* speed = Combo(d, QStringLiteral("cboTextSpeed"));
                                 QCOMPARE(speed->currentText(), QStringLiteral("Other (delay 6)"));
                                 // The three normal speeds and the row for delay 6, which comes
                                 // last and so has index 3.
                                 QCOMPARE(speed->count(), 4);
                                 // Moves to Slow and back to the odd row. The value ends where it
                                 // began, so OK must leave no mark, which the check after the
                                 // window confirms.
                                 PickRow(speed, 2);
                                 PickRow(speed, 3);
                                 ClickOk(d);
                             }),
                 1);
        QCOMPARE(e.window.Model().Edited(), EditedFields{});
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 Tabs(d, QStringLiteral("tbsBag"))->setCurrentIndex(TrainerTab);
                                 QSpinBox* savings = Spin(d, QStringLiteral("spnMomSavings"));
                                 savings->setFocus();
                                 // One step down from 16777214 would still be above the limit, so
                                 // the first change jumps to 999999. The maximum drops with it,
                                 // and the old amount cannot be reached again by stepping up.
                                 QTest::keyPress(savings, Qt::Key_Down);
                                 QCOMPARE(savings->value(), 999999);
                                 QCOMPARE(savings->maximum(), 999999);
                                 QVERIFY(Lbl(d, QStringLiteral("lblTrainerHints"))->isHidden());
                                 PickRow(Combo(d, QStringLiteral("cboTextSpeed")), 2); // slow
                                 ClickOk(d);
                             }),
                 1);
        e.Save();
        // The odd amount becomes 0x0F423F, and the delay goes from 6 to 5, Slow, so 0x3E turns
        // into 0x3D with bits 3-5 kept.
        QCOMPARE(Describe(Changes(original, e.FileBytes())),
                 Describe(ByteMap{{0x3696, 0x0F}, {0x3697, 0x42}, {0x3698, 0x3F}, {0x32B9, 0x3D}}));
    }

    // Ticking a letter appends it and unticking packs the rest; the first
    // change of a damaged list writes it clean, in the order shown.
    void unownLetters() {
        fx::Bytes original = BagState();
        fx::Put(original, L::UnownOffset, {5, 40, 5, 2, 0, 9}); // E, no letter, E again, B; 9 after
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 Tabs(d, QStringLiteral("tbsBag"))->setCurrentIndex(PokedexTab);
                                 QLabel* order = Lbl(d, QStringLiteral("lblUnownOrder"));
                                 QLabel* hints = Lbl(d, QStringLiteral("lblUnownHints"));
                                 // Of 5, 40, 5, 2 the 40 and the second 5 are skipped, which
                                 // leaves E and B; the 9 lies behind the end and is not read.
                                 QCOMPARE(order->text(), QStringLiteral("Order caught: EB"));
                                 QVERIFY(!hints->isHidden());
                                 Press(Check(d, Indexed("chkUnown", 25))); // Z
                                 QCOMPARE(order->text(), QStringLiteral("Order caught: EBZ"));
                                 // The first tick replaces the damaged list by the clean one in
                                 // the label, so there is nothing left to warn about.
                                 QVERIFY(hints->isHidden());
                                 Press(Check(d, Indexed("chkUnown", 4))); // E off
                                 QCOMPARE(order->text(), QStringLiteral("Order caught: BZ"));
                                 Press(Check(d, Indexed("chkUnown", 1)));  // B off
                                 Press(Check(d, Indexed("chkUnown", 25))); // Z off
                                 QCOMPARE(order->text(), QStringLiteral("Order caught: none"));
                                 Press(Check(d, Indexed("chkUnown", 0))); // A
                                 QVERIFY(Check(d, Indexed("chkUnown", 0))->isChecked());
                                 // E was in the file and was unticked, so it must not come back
                                 // when the emptied list gets a new letter.
                                 QVERIFY(!Check(d, Indexed("chkUnown", 4))->isChecked());
                                 ClickOk(d);
                             }),
                 1);
        e.Save();
        const fx::Bytes after = e.FileBytes();
        // The whole block is one A and 25 zeros, which shows that the old 9 behind the end is
        // wiped as well.
        fx::Bytes expected(26, 0);
        expected[0] = 1;
        QCOMPARE(fx::Bytes(after.begin() + L::UnownOffset, after.begin() + L::UnownEnd), expected);
        // 0x3D48 is missing because it held the 0 that ended the old list and still holds 0.
        QCOMPARE(
            Describe(Changes(original, after)),
            Describe(ByteMap{{0x3D44, 1}, {0x3D45, 0}, {0x3D46, 0}, {0x3D47, 0}, {0x3D49, 0}}));
    }

    // Catching marks seen, clearing seen clears caught; the filter finds by
    // name or number; the buttons mark or clear every species.
    void pokedexRules() {
        LoadedEditor e(BagState());
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 ClickTab(Tabs(d, QStringLiteral("tbsBag")), PokedexTab);
                                 auto* table = Child<QTableView>(d, QStringLiteral("tblDex"));
                                 QLabel* totals = Lbl(d, QStringLiteral("lblDexTotals"));
                                 // Reads the check state from the model, where the table gets it.
                                 // Like ToggleDex, it takes the row from the species number and so
                                 // needs an empty filter.
                                 const auto checked = [table](int species, int column) {
                                     const QAbstractItemModel* m = table->model();
                                     return m->data(m->index(species - 1, column),
                                                    Qt::CheckStateRole) == Qt::Checked;
                                 };
                                 ToggleDex(d, 25, CaughtColumn);
                                 QVERIFY(checked(25, CaughtColumn) && checked(25, SeenColumn));
                                 ToggleDex(d, 1, SeenColumn);
                                 QVERIFY(!checked(1, SeenColumn) && !checked(1, CaughtColumn));
                                 // From 2 seen and 1 caught, Pikachu makes it 3 and 2, and
                                 // clearing Bulbasaur takes one from each.
                                 QCOMPARE(totals->text(), QStringLiteral("Seen: 2   Caught: 1"));

                                 auto* filter = Line(d, QStringLiteral("txtDexFilter"));
                                 // Collects the species numbers from column 0 of the rows the
                                 // filter has left, so the result does not depend on row
                                 // positions.
                                 const auto shown = [table] {
                                     QList<int> rows;
                                     const QAbstractItemModel* m = table->model();
                                     for (int r = 0; r < m->rowCount(); ++r) {
                                         rows << m->index(r, 0).data().toInt();
                                     }
                                     return rows;
                                 };
                                 // The names as the game spells them.
                                 const auto name = [table](int species) {
                                     return table->model()->index(species - 1, 1).data().toString();
                                 };
                                 QCOMPARE(name(29), QStringLiteral("NIDORAN\u2640"));
                                 QCOMPARE(name(32), QStringLiteral("NIDORAN\u2642"));
                                 QCOMPARE(name(83), QStringLiteral("FARFETCH'D"));
                                 QCOMPARE(name(122), QStringLiteral("MR.MIME"));
                                 QCOMPARE(name(251), QStringLiteral("CELEBI"));
                                 QTest::keyClicks(filter, QStringLiteral("nidoran"));
                                 QCOMPARE(shown(), (QList<int>{29, 32}));
                                 Retype(filter, QStringLiteral("PIKA"));
                                 QCOMPARE(shown(), QList<int>{25});
                                 Retype(filter, QStringLiteral("25"));
                                 // A number matches as a whole: 125, 225, 250 and 251 contain the
                                 // digits 25 too, but are not listed.
                                 QCOMPARE(shown(), QList<int>{25});
                                 Retype(filter, QStringLiteral("bat"));
                                 // Text matches anywhere in the name and in either case: Zubat,
                                 // Golbat and Crobat.
                                 QCOMPARE(shown(), (QList<int>{41, 42, 169}));
                                 Retype(filter, QString());
                                 QCOMPARE(shown().size(), 251);

                                 Press(Child<QPushButton>(d, QStringLiteral("btnDexAllSeen")));
                                 // Marking all as seen adds no catches, so the caught count stays
                                 // at Pikachu alone.
                                 QCOMPARE(totals->text(), QStringLiteral("Seen: 251   Caught: 1"));
                                 ClickOk(d);
                             }),
                 1);
        const PokedexFlags& dex = *e.Records().Pokedex;
        // The last byte is 0xFF as well: the button sets species 249 to 251 in bits 0-2, and the
        // five bits above them were set in the file and are kept.
        QCOMPARE(dex.Seen, (std::array<std::uint8_t, 32>{
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        QCOMPARE(int(dex.Caught[31]), 0xF8); // the bits after species 251 stay
        QCOMPARE(int(dex.Caught[0]), 0);     // Bulbasaur no longer caught
        QCOMPARE(int(dex.Caught[3]), 0x01);  // Pikachu caught
        QVERIFY(e.window.Model().Edited().InBlock(Row("bag.pokedex.caught")));
    }

    // Every control of each tab is reached with Tab; Return in a number box
    // is OK.
    void keyboard() {
        LoadedEditor e(BagState());
        QVERIFY(e.Ready());
        QCOMPARE(
            InBagWindow(e,
                        [](QDialog& d) {
                            d.activateWindow(); // the editor window may hold it offscreen
                            // Activation takes effect through the event loop, so the check is
                            // retried until it holds. Without an active window there is no focus
                            // widget for the walk below to follow.
                            QTRY_VERIFY(d.isActiveWindow());
                            auto* tabs = Tabs(d, QStringLiteral("tbsBag"));
                            // The prefixes of the window's own controls. Parts that Qt makes
                            // inside a widget, such as the corner button of a table, do not carry
                            // them and are not asked for.
                            const QStringList kinds = {"spn", "cbo", "chk", "btn", "txt", "tbl"};
                            for (int t = 0; t < tabs->count(); ++t) {
                                tabs->setCurrentIndex(t);
                                QSet<QWidget*> wanted;
                                for (QWidget* w : tabs->currentWidget()->findChildren<QWidget*>()) {
                                    const bool control =
                                        qobject_cast<QAbstractSpinBox*>(w) ||
                                        qobject_cast<QComboBox*>(w) ||
                                        qobject_cast<QAbstractButton*>(w) ||
                                        (qobject_cast<QLineEdit*>(w) &&
                                         !w->parentWidget()->inherits("QAbstractSpinBox")) ||
                                        qobject_cast<QTableView*>(w);
                                    if (control && w->isEnabled() &&
                                        w->isVisibleTo(tabs->currentWidget()) &&
                                        kinds.contains(w->objectName().left(3))) {
                                        wanted.insert(w);
                                    }
                                }
                                QVERIFY(!wanted.isEmpty());
                                // Starts at the tab bar, so the walk enters the page from the same
                                // place on each tab.
                                tabs->tabBar()->setFocus();
                                QSet<QWidget*> reached;
                                // The limit of 600 presses ends the walk when a control cannot be
                                // reached; it is then reported by name below instead of looping
                                // on.
                                for (int k = 0; k < 600 && reached != wanted; ++k) {
                                    QWidget* focus = QApplication::focusWidget();
                                    QVERIFY(focus != nullptr);
                                    QTest::keyPress(focus, Qt::Key_Tab);
                                    // The focus may sit on a part inside a control, so the search
                                    // climbs the parents until it meets one of the wanted widgets.
                                    for (QWidget* w = QApplication::focusWidget(); w;
                                         w = w->parentWidget()) {
                                        if (wanted.contains(w)) {
                                            reached.insert(w);
                                            break;
                                        }
                                    }
                                }
                                QStringList missed;
                                for (QWidget* w : wanted - reached) {
                                    missed << w->objectName();
                                }
                                QVERIFY2(missed.isEmpty(),
                                         qPrintable(tabs->tabText(t) + ": " + missed.join(u' ')));
                            }
                            tabs->setCurrentIndex(TrainerTab);
                            QSpinBox* coins = Spin(d, QStringLiteral("spnCoins"));
                            coins->setFocus();
                            // Return has to take in the number just typed and then press the
                            // default button; the record checked after the window shows that 1234
                            // was not lost on the way.
                            TypeInto(coins, 1234);
                            QTest::keyPress(coins, Qt::Key_Return);
                            QVERIFY(!d.isVisible());
                            QCOMPARE(d.result(), int(QDialog::Accepted));
                        }),
            1);
        QCOMPARE(e.Records().Coins, 1234u);
        QVERIFY(e.window.Model().Edited().Has(Row("bag.coins")));
    }

    // A load ends the marks of the window's edits: the edits of the state
    // before are never written into the next file.
    void loadEndsTheMarks() {
        LoadedEditor e(BagState());
        QVERIFY(e.Ready());
        QCOMPARE(InBagWindow(e,
                             [](QDialog& d) {
                                 Apply(d, Coins);
                                 ClickOk(d);
                             }),
                 1);
        QVERIFY(e.window.Model().Edited().Has(Row("bag.coins")));
        // The same state as before the edit, with 300 coins. If the mark or the edited 9999
        // outlived the load, the save would differ from it at the two coin bytes.
        const fx::Bytes other = BagState();
        QVERIFY(e.Reload(other));
        QCOMPARE(e.window.Model().Edited(), EditedFields{});
        e.Save();
        QVERIFY(e.FileBytes() == other);
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the slots. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBagDialog)
#include "tst_bagdialog.moc"
