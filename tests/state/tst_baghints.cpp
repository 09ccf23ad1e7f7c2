// The bag window's hints: when each holds, its words, and their order.
#include "state/baghints.h"
#include "state/layout.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace velmora;
using Hints = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Checks the hint texts built from raw bag and trainer values, for the most part by comparing
// whole lists, so that wording, number and order all count. A slot ending in _data fills a table,
// and the slot of the same name without that ending runs once per row, fetching its columns by
// name. The pocket rows start from a well-formed pocket and overwrite single bytes, which ties
// each expected hint to the byte that causes it. The metatype declarations let both vector types
// serve as column types.
Q_DECLARE_METATYPE(Hints)
Q_DECLARE_METATYPE(Bytes)

namespace {

// A pocket of `capacity` slots holding `count` balls (Master Balls, 5 each) and
// its end byte.
Bytes Balls(std::size_t capacity, std::uint8_t count) {
    // One count byte, two bytes per slot and one end byte: 12 slots take 26 bytes.
    Bytes pocket(2 + 2 * capacity, 0);
    pocket[0] = count;
    for (std::size_t k = 0; k < count && k < capacity; ++k) {
        pocket[1 + 2 * k] = 1;
        pocket[2 + 2 * k] = 5;
    }
    // The end byte goes right after the last counted slot: at index 7 for a count of 3. The min
    // keeps the write inside the vector when the count exceeds the capacity.
    pocket[1 + 2 * std::min<std::size_t>(count, capacity)] = 0xFF;
    return pocket;
}

// Passed to PocketHints as its source of item names, so the expected texts depend on the item
// number alone.
std::string Named(std::uint8_t item) {
    return std::to_string(item) + "-Item";
}

} // namespace

class TestBagHints : public QObject {
    Q_OBJECT

  private slots:
    void machineLabels_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::newRow("first TM") << 0 << "TM01";
        QTest::newRow("TM10") << 9 << "TM10";
        QTest::newRow("last TM") << 49 << "TM50";
        QTest::newRow("first HM") << 50 << "HM01";
        QTest::newRow("last HM") << 56 << "HM07";
    }
    void machineLabels() {
        QFETCH(int, index);
        QTEST(QString::fromStdString(MachineLabel(std::size_t(index))), "label");
    }

    // 99 is the highest quantity without a hint and 100 the lowest with one. Index 4 reads as TM05
    // and index 56 as HM07, and the hints follow index order.
    void machines() {
        TmHmQuantities quantities{};
        quantities.fill(99);
        QVERIFY(TmHmHints(quantities).empty());
        quantities[4] = 150;
        quantities[56] = 100;
        QCOMPARE(TmHmHints(quantities),
                 (Hints{"TM05: the file holds 150, above 99 (shown as 99).",
                        "HM07: the file holds 100, above 99 (shown as 99)."}));
    }

    void trainer_data() {
        QTest::addColumn<uint>("coins");
        QTest::addColumn<uint>("savings");
        QTest::addColumn<Hints>("hints");
        // Both values sit exactly on their limits, which still gives no hint; the last row goes
        // one above each.
        QTest::newRow("within") << 9999u << 999999u << Hints{};
        QTest::newRow("coins above")
            << 12000u << 0u << Hints{"The file holds 12000 coins, above 9999 (shown as 9999)."};
        QTest::newRow("both, coins first")
            << 10000u << 1000000u
            << Hints{"The file holds 10000 coins, above 9999 (shown as 9999).",
                     "Mom's savings in the file are 1000000, above 999999; they stay so unless "
                     "you change them, and a change keeps them within 999999."};
    }
    void trainer() {
        QFETCH(uint, coins);
        QFETCH(uint, savings);
        QTEST(TrainerHints(coins, savings), "hints");
    }

    void unown_data() {
        QTest::addColumn<Bytes>("letters");
        QTest::addColumn<bool>("damaged");
        // Letters need not be ascending; a repeat, a number above 26 or a letter after a 0 counts
        // as damage.
        QTest::newRow("in order") << Bytes{3, 1, 2} << false;
        QTest::newRow("none") << Bytes{} << false;
        QTest::newRow("a letter twice") << Bytes{1, 2, 1} << true;
        QTest::newRow("no letter") << Bytes{27} << true;
        QTest::newRow("after its end") << Bytes{1, 0, 4} << true;
    }
    void unown() {
        QFETCH(Bytes, letters);
        QFETCH(bool, damaged);
        // Zeroed first, so a row shorter than the list ends in 0 bytes. The copy checks no bounds:
        // a row must not be longer than the list.
        UnownLetters list{};
        std::copy(letters.begin(), letters.end(), list.begin());
        const Hints hints = UnownHints(list);
        QCOMPARE(hints.empty(), !damaged);
        QVERIFY(hints.empty() || hints.front().starts_with("The file's list is damaged"));
    }

    // A count beyond the pocket, the end byte elsewhere, then each counted
    // slot's odd item and quantity, in slot order.
    void pockets_data() {
        QTest::addColumn<Bytes>("pocket");
        QTest::addColumn<bool>("balls");
        QTest::addColumn<Hints>("hints");
        QTest::newRow("steady") << Balls(12, 3) << true << Hints{};
        QTest::newRow("steady, empty") << Balls(12, 0) << true << Hints{};
        // A full pocket has its end byte after slot 12, where the capped count expects it, so only
        // the count hint appears.
        Bytes above = Balls(12, 12);
        above[0] = 14;
        QTest::newRow("count above the pocket")
            << above << true
            << Hints{"The count byte says 14, but the pocket holds 12 slots; 12 are shown."};
        Bytes early = Balls(12, 3);
        early[3] = 0xFF; // the item place of slot 2
        QTest::newRow("end byte after slot 1")
            << early << true
            << Hints{"The end byte (255) stands after slot 1, but the count is 3; saving a change "
                     "here puts it after slot 3.",
                     "Slot 2: 255-Item is not a ball."};
        // With 2 slots, index 5 is the last byte; overwriting it leaves no 255 anywhere.
        Bytes none = Balls(2, 2);
        none[5] = 7;
        QTest::newRow("no end byte")
            << none << false
            << Hints{"No end byte (255) follows the slots, but the count is 2; saving a change "
                     "here puts it after slot 2."};
        Bytes odd = Balls(12, 2);
        odd[1] = 163;
        odd[2] = 0;
        odd[4] = 150;
        QTest::newRow("slots in order")
            << odd << true
            << Hints{"Slot 1: 163-Item is not a ball.", "Slot 1: the quantity is 0.",
                     "Slot 2: the file holds a quantity of 150, above 99 (shown as 99)."};
        // The same bytes with the ball check off: item 163 passes, while both quantity hints
        // remain.
        QTest::newRow("any item in the PC")
            << odd << false
            << Hints{"Slot 1: the quantity is 0.", "Slot 2: the file holds a quantity of 150, "
                                                   "above 99 (shown as 99)."};
    }
    void pockets() {
        QFETCH(Bytes, pocket);
        QFETCH(bool, balls);
        QTEST(PocketHints(pocket, balls, Named), "hints");
    }
};

QTEST_APPLESS_MAIN(TestBagHints)
#include "tst_baghints.moc"
