// The Items page: both count rules with their lists and selectors, the slot
// refreshes, the item picks, the quantity store and the key count flag.
#include "support/editorharness.h"
#include "ui/widgets/numberbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

// Pack slot s holds item 100 + s with quantity s; key entry s holds 40 + s.
fx::Bytes ItemState(std::uint8_t packCount, std::uint8_t keyCount, std::uint32_t seed = 31) {
    // SaneState fills everything the function does not set itself, and another seed gives a
    // different base state.
    fx::Bytes bytes = fx::SaneState(seed);
    bytes.at(L::PackCountOffset) = packCount;
    bytes.at(L::KeyCountOffset) = keyCount;
    // Every slot is filled whatever the count says. A test can then raise the count or step to any
    // slot and still know which item and quantity to expect there.
    for (std::size_t s = 1; s <= L::PackSlotCount; ++s) {
        // Slots are numbered from 1 but stored from 0: slot 3 starts two slot widths in and gets
        // item 103 with quantity 3.
        const std::size_t at = L::PackSlotsOffset + (s - 1) * L::ItemSlotWidth;
        fx::Put(bytes, at, {static_cast<std::uint8_t>(100 + s), static_cast<std::uint8_t>(s)});
    }
    // A key entry is a single byte, an item without a quantity, so no slot width comes in here.
    for (std::size_t s = 1; s <= L::KeyEntryCount; ++s) {
        bytes.at(L::KeyEntriesOffset + s - 1) = static_cast<std::uint8_t>(40 + s);
    }
    return bytes;
}

// The controls that the pack and the key pocket have in common, so that one test body can serve
// both. The pointers belong to the window, so a Pocket must not be used after its editor is gone.
// The quantity box is left out because only the pack has one.
struct Pocket {
    QLineEdit* count;
    QComboBox* list;
    QScrollBar* selector;
    QLabel* label;
    std::size_t countOffset;
};

// The braces fill Pocket by position, so the order here must follow the order of its fields.
Pocket PocketOf(EditorWindow& w, bool pack) {
    if (pack) {
        return {Line(w, QStringLiteral("txtPackItems")), Combo(w, QStringLiteral("cboPackItem")),
                Bar(w, QStringLiteral("vsPackItem")), Lbl(w, QStringLiteral("lblItem")),
                L::PackCountOffset};
    }
    return {Line(w, QStringLiteral("txtKeyItems")), Combo(w, QStringLiteral("cboKeyItem")),
            Bar(w, QStringLiteral("vsKeyItem")), Lbl(w, QStringLiteral("lblKeyItem")),
            L::KeyCountOffset};
}

} // namespace

// Exercises the two pockets through the same controls, with the bool column "pack" choosing which
// one PocketOf hands over. ItemState gives each slot contents that follow from its number, so a
// shown row or quantity tells which slot the page is on. Selector values and labels count from 1,
// while the record arrays count from 0. Tests that change something copy the records first, alter
// the one field they expect to change and compare the whole, so a write to the wrong slot fails as
// well.
class ItemsPageTest : public QObject {
    Q_OBJECT

  private slots:
    // The count as typed, what the field keeps, and the count that the list,
    // the selector and the saved count byte agree on.
    void countRule_data() {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        // Above 20 the pack count is cut to 20 and the box is rewritten to match.
        QTest::newRow("pack 25") << true << "25"
                                 << "20" << 20;
        QTest::newRow("pack 3") << true << "3"
                                << "3" << 3;
        QTest::newRow("pack 0") << true << "0"
                                << "0" << 0;
        QTest::newRow("pack cleared") << true << ""
                                      << "" << 0;
        // A lone minus reads as 0 but is left in the box. Replacing it at once would make it
        // impossible to go on to a number such as the -7 of the next row.
        QTest::newRow("pack minus sign") << true << "-"
                                         << "-" << 0;
        QTest::newRow("pack negative") << true << "-7"
                                       << "0" << 0;
        QTest::newRow("pack letters") << true << "ab"
                                      << "ab" << 0;
        // Halves go to the even neighbour: 2.5 gives 2 here and 3.5 gives 4 in the next row.
        QTest::newRow("pack 2.5") << true << "2.5"
                                  << "2.5" << 2;
        QTest::newRow("pack 3.5") << true << "3.5"
                                  << "3.5" << 4;
        // The text is above zero, but 0.5 rounds to 0, so the list and selector must be disabled.
        // They follow the rounded count, not the text.
        QTest::newRow("pack 0.5 is empty") << true << "0.5"
                                           << "0.5" << 0;
        QTest::newRow("pack 0.6") << true << "0.6"
                                  << "0.6" << 1;
        // The key pocket has its own limit of 13, lower than the pack's 20.
        QTest::newRow("key 16") << false << "16"
                                << "13" << 13;
        QTest::newRow("key 13") << false << "13"
                                << "13" << 13;
        QTest::newRow("key 0") << false << "0"
                               << "0" << 0;
        QTest::newRow("key cleared") << false << ""
                                     << "" << 0;
        QTest::newRow("key 1.5") << false << "1.5"
                                 << "1.5" << 2;
        // 12.5 is below 13 and rounds down to 12, so neither the text nor the count is cut.
        QTest::newRow("key 12.5") << false << "12.5"
                                  << "12.5" << 12;
    }

    void countRule() {
        QFETCH(bool, pack);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, count);
        // Both pockets start with items in them, so the rows with a count of 0 see the controls go
        // from enabled to disabled.
        LoadedEditor ed(ItemState(5, 2), Items);
        QVERIFY(ed.Ready());
        const Pocket p = PocketOf(ed.window, pack);
        const StateRecords before = ed.window.Model().Records();

        Retype(p.count, typed);

        QCOMPARE(p.count->text(), shown);
        QCOMPARE(p.list->isEnabled(), count >= 1);
        QCOMPARE(p.selector->isEnabled(), count >= 1);
        // An empty pocket still has a selector range of one slot, so the maximum never drops to 0.
        // A count of 0 gives max(0, 1) = 1.
        QCOMPARE(p.selector->maximum(), std::max(count, 1));
        // The quantity box stays enabled even with an empty pack. quantityWithEmptyPack shows
        // where its number then goes.
        QVERIFY(Line(ed.window, QStringLiteral("txtAmount"))->isEnabled());
        StateRecords expected = before; // the count, and nothing else, is stored
        (pack ? expected.PackCount : expected.KeyCount) = static_cast<std::uint8_t>(count);
        QVERIFY(ed.window.Model().Records() == expected);

        ed.Save();
        QCOMPARE(int(ed.FileBytes().at(p.countOffset)), count);
    }

    // Loading sets both counts; the key selector leaves its 1..20 of the start.
    void loadedCounts_data() {
        QTest::addColumn<int>("packByte");
        QTest::addColumn<int>("keyByte");
        QTest::addColumn<QString>("packShown");
        QTest::addColumn<QString>("keyShown");
        QTest::newRow("within") << 5 << 2 << "5"
                                << "2";
        QTest::newRow("empty pockets") << 0 << 0 << "0"
                                       << "0";
        QTest::newRow("full") << 20 << 13 << "20"
                              << "13";
        // One above the pack limit and well above the key limit: 21 shows as 20 and 25 as 13.
        QTest::newRow("above") << 21 << 25 << "20"
                               << "13";
    }

    void loadedCounts() {
        QFETCH(int, packByte);
        QFETCH(int, keyByte);
        QFETCH(QString, packShown);
        QFETCH(QString, keyShown);
        // A window without a state still has the start range of 20. The smaller maximum found
        // after loading must therefore come from the loaded key count.
        EditorWindow fresh;
        QCOMPARE(Bar(fresh, QStringLiteral("vsKeyItem"))->maximum(), 20);
        LoadedEditor ed(
            ItemState(static_cast<std::uint8_t>(packByte), static_cast<std::uint8_t>(keyByte)));
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        QCOMPARE(Line(w, QStringLiteral("txtPackItems"))->text(), packShown);
        QCOMPARE(Line(w, QStringLiteral("txtKeyItems"))->text(), keyShown);
        // The expected ranges follow from the shown counts, not the file bytes: a key byte of 25
        // has to give a maximum of 13.
        const int pack = packShown.toInt();
        const int key = keyShown.toInt();
        QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->maximum(), std::max(pack, 1));
        QCOMPARE(Bar(w, QStringLiteral("vsKeyItem"))->maximum(), std::max(key, 1));
        QCOMPARE(Combo(w, QStringLiteral("cboPackItem"))->isEnabled(), pack > 0);
        QCOMPARE(Combo(w, QStringLiteral("cboKeyItem"))->isEnabled(), key > 0);
    }

    // Lowering a count below the shown slot moves the slot and refreshes it.
    void loweringCountMovesTheSlot_data() {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slot");
        QTest::newRow("pack to 3") << true << "3" << 3;
        // A count of 0 sends the selector to slot 1, not 0, because the range of an empty pocket
        // is still 1 to 1.
        QTest::newRow("pack to 0") << true << "0" << 1;
        QTest::newRow("key to 3") << false << "3" << 3;
        QTest::newRow("key cleared") << false << "" << 1;
    }

    void loweringCountMovesTheSlot() {
        QFETCH(bool, pack);
        QFETCH(QString, typed);
        QFETCH(int, slot);
        // Both counts must be at least 5, or StepTo could not reach slot 5 below.
        LoadedEditor ed(ItemState(5, 6), Items);
        QVERIFY(ed.Ready());
        const Pocket p = PocketOf(ed.window, pack);
        StepTo(p.selector, 5);
        QCOMPARE(p.selector->value(), 5);

        Retype(p.count, typed);

        QCOMPARE(p.selector->value(), slot);
        QCOMPARE(p.label->text(), QStringLiteral("Item #%1:").arg(slot));
        // The row number in the list is the item number, so slot 3 shows row 103 for the pack and
        // 43 for the key items.
        QCOMPARE(p.list->currentIndex(), (pack ? 100 : 40) + slot);
        if (pack) {
            // ItemState makes the quantity equal to the slot number, so a quantity left over from
            // slot 5 would be seen here.
            QCOMPARE(Line(ed.window, QStringLiteral("txtAmount"))->text(), QString::number(slot));
        }
    }

    void raisingCountKeepsTheSlot() {
        LoadedEditor ed(ItemState(3, 2), Items);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        // Slot 2 lies inside the old range and the new one, so raising the count gives no reason
        // to move it.
        StepTo(Bar(w, QStringLiteral("vsPackItem")), 2);
        Retype(Line(w, QStringLiteral("txtPackItems")), QStringLiteral("8"));
        QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->value(), 2);
        // Slot 8 can be reached only once the maximum has followed the count from 3 to 8.
        StepTo(Bar(w, QStringLiteral("vsPackItem")), 8);
        QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->value(), 8);
        QCOMPARE(Combo(w, QStringLiteral("cboPackItem"))->currentIndex(), 108);
        QCOMPARE(Line(w, QStringLiteral("txtAmount"))->text(), QStringLiteral("8"));
    }

    // With an empty pack the quantity goes to slot 1, where the disabled
    // selector stands.
    void quantityWithEmptyPack() {
        LoadedEditor ed(ItemState(5, 2), Items);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        // Starting from slot 4 gives the page an old slot to confuse with the new one when the
        // count drops to 0.
        StepTo(Bar(w, QStringLiteral("vsPackItem")), 4);
        Retype(Line(w, QStringLiteral("txtPackItems")), QStringLiteral("0"));
        QVERIFY(!Bar(w, QStringLiteral("vsPackItem"))->isEnabled());

        Retype(Line(w, QStringLiteral("txtAmount")), QStringLiteral("7"));

        QCOMPARE(int(w.Model().Records().PackItems.Slots[0].Quantity), 7);
        // Slot 4 keeps its own quantity of 4, so the number did not go to the slot that was shown
        // before.
        QCOMPARE(int(w.Model().Records().PackItems.Slots[3].Quantity), 4);
    }

    void quantity_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // A quantity stops at 99, and the box is rewritten when more is typed.
        QTest::newRow("150") << "150"
                             << "99" << 99;
        QTest::newRow("negative") << "-5"
                                  << "0" << 0;
        QTest::newRow("letters") << "abc"
                                 << "abc" << 0;
        // 98.5 is below the limit and rounds to the even 98, with the text left as typed.
        QTest::newRow("98.5") << "98.5"
                              << "98.5" << 98;
        QTest::newRow("cleared") << ""
                                 << "" << 0;
    }

    void quantity() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        LoadedEditor ed(ItemState(5, 2), Items);
        QVERIFY(ed.Ready());
        StepTo(Bar(ed.window, QStringLiteral("vsPackItem")), 3);
        // Copied after the selector has moved, so the comparison covers the typing alone. Slot 3
        // is index 2.
        StateRecords expected = ed.window.Model().Records();
        expected.PackItems.Slots[2].Quantity = static_cast<std::uint8_t>(stored);

        Retype(Line(ed.window, QStringLiteral("txtAmount")), typed);

        QCOMPARE(Line(ed.window, QStringLiteral("txtAmount"))->text(), shown);
        QVERIFY(ed.window.Model().Records() == expected);
    }

    // Showing a slot never changes it.
    void storedQuantityShownUnchanged() {
        fx::Bytes bytes = ItemState(5, 2);
        // 150 is more than the box lets a player type, so it would turn into 99 if filling the box
        // ran the guard.
        bytes.at(L::PackSlotsOffset + 1) = 150; // quantity of slot 1
        LoadedEditor ed(bytes, Items);
        QVERIFY(ed.Ready());
        QCOMPARE(Line(ed.window, QStringLiteral("txtAmount"))->text(), QStringLiteral("150"));
        // Going to slot 2 and back makes the page fill the box for slot 1 once more, and the
        // stored 150 must survive that too.
        StepTo(Bar(ed.window, QStringLiteral("vsPackItem")), 2);
        StepTo(Bar(ed.window, QStringLiteral("vsPackItem")), 1);
        QCOMPARE(Line(ed.window, QStringLiteral("txtAmount"))->text(), QStringLiteral("150"));
        QCOMPARE(int(ed.window.Model().Records().PackItems.Slots[0].Quantity), 150);
        ed.Save();
        QCOMPARE(int(ed.FileBytes().at(L::PackSlotsOffset + 1)), 150);
    }

    void picks_data() {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("pack slot 4") << true << 4 << 1 << "1-Master Ball";
        QTest::newRow("key slot 2") << false << 2 << 7 << "7-Bicycle(K)";
        // 255 is the largest item number a byte can hold, so the last row is stored without
        // wrapping.
        QTest::newRow("key slot 1 last row") << false << 1 << 255 << "255-Nothing";
    }

    void picks() {
        QFETCH(bool, pack);
        QFETCH(int, slot);
        QFETCH(int, row);
        QFETCH(QString, text);
        LoadedEditor ed(ItemState(5, 3), Items);
        QVERIFY(ed.Ready());
        const Pocket p = PocketOf(ed.window, pack);
        // Moving off slot 1 first, where the row asks for it, shows that a pick goes to the
        // selected slot and not simply to the first.
        StepTo(p.selector, slot);
        StateRecords expected = ed.window.Model().Records();
        const auto s = static_cast<std::size_t>(slot - 1);
        if (pack) {
            expected.PackItems.Slots[s].Item = static_cast<std::uint8_t>(row);
        } else {
            expected.KeyItems.Entries[s] = static_cast<std::uint8_t>(row);
        }

        PickRow(p.list, row);

        QCOMPARE(p.list->currentText(), text);
        QVERIFY(ed.window.Model().Records() == expected);
    }

    // Entering the page with both selectors on slot 1 shows slot 1 of the
    // state loaded last.
    void entryRefreshesSlotOne() {
        LoadedEditor ed(ItemState(5, 2), Items);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), General);
        // Another seed, and then other values for slot 1 of both pockets, so nothing left from the
        // first state can pass for the new one.
        fx::Bytes other = ItemState(5, 2, 32);
        fx::Put(other, L::PackSlotsOffset, {9, 33});
        other.at(L::KeyEntriesOffset) = 8;
        QVERIFY(ed.Reload(other));
        // The labels already read "Item #1:" from before. Blanking them means that only a real
        // refresh can bring the text back; the selectors stay on 1 and so report no change that
        // would do it.
        Lbl(ed.window, QStringLiteral("lblItem"))->setText(QString());
        Lbl(ed.window, QStringLiteral("lblKeyItem"))->setText(QString());

        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), Items);

        QCOMPARE(Lbl(ed.window, QStringLiteral("lblItem"))->text(), QStringLiteral("Item #1:"));
        QCOMPARE(Lbl(ed.window, QStringLiteral("lblKeyItem"))->text(), QStringLiteral("Item #1:"));
        QCOMPARE(Combo(ed.window, QStringLiteral("cboPackItem"))->currentIndex(), 9);
        QCOMPARE(Line(ed.window, QStringLiteral("txtAmount"))->text(), QStringLiteral("33"));
        QCOMPARE(Combo(ed.window, QStringLiteral("cboKeyItem"))->currentIndex(), 8);
    }

    // A long key pocket keeps its own count at save until the player edits
    // the key count; nothing else, and no fill by the program, counts; an
    // undo of the edit takes the mark back.
    void keyCountEdited() {
        // 20 is above the 13 the key box can show, which is what makes the file's own count worth
        // keeping.
        LoadedEditor ed(ItemState(5, 20), Items);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        QVERIFY(w.Model().KeepFileKeyCount());
        // FillText puts a number in the box as the program does, without a key press, so the mark
        // must stay.
        Child<NumberBox>(w, QStringLiteral("txtKeyItems"))->FillText(QStringLiteral("4"));
        QVERIFY(w.Model().KeepFileKeyCount());
        Retype(Line(w, QStringLiteral("txtPackItems")), QStringLiteral("6"));
        QVERIFY(w.Model().KeepFileKeyCount());
        ed.Save(); // the file keeps its 20, and the reload finds it again
        QVERIFY(w.Model().KeepFileKeyCount());
        // The cursor goes to the end first, because Backspace at the start of the text would
        // delete nothing and make no edit.
        QTest::keyClick(Line(w, QStringLiteral("txtKeyItems")), Qt::Key_End);
        QTest::keyClick(Line(w, QStringLiteral("txtKeyItems")), Qt::Key_Backspace);
        QVERIFY(!w.Model().KeepFileKeyCount());
        // Undoing has to restore the mark as well as the text, or the next save would no longer
        // keep the count of 20.
        Act(w, QStringLiteral("mnuEditUndo"))->trigger();
        QVERIFY(w.Model().KeepFileKeyCount());
    }
};

QTEST_MAIN(ItemsPageTest)
#include "tst_itemspage.moc"
