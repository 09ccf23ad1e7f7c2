// The rest of the trainer as values: the battle mode and its notice, the
// options byte, Mom's saving mode, the end of a box name, and the Unown
// letters list, clean and damaged.
#include "state/layout.h"
#include "state/trainer.h"

#include <QtTest>

#include <algorithm>
#include <initializer_list>

using namespace velmora;
namespace L = velmora::layout;
using trainer::Battle;
using trainer::GameOptions;
using trainer::MomMode;
using trainer::TextSpeed;

// Checks the trainer functions with tables of raw bytes and the values they should give. Qt Test
// fills a table from each slot whose name ends in _data, then runs the slot of the same name once
// per row, fetching columns by name. Each row streams its values in the order the columns were
// added. The metatypes declared here let a column hold the enums and byte arrays. The slots share
// no state, so each row stands alone.
Q_DECLARE_METATYPE(Battle)
Q_DECLARE_METATYPE(TextSpeed)
Q_DECLARE_METATYPE(BoxName)
Q_DECLARE_METATYPE(UnownLetters)

namespace {

// The given bytes, then 0 up to the array's end.
template <typename Array> Array Starting(std::initializer_list<int> bytes) {
    // Value-initialised, so every byte that is not given is 0.
    Array out{};
    std::size_t i = 0;
    for (const int b : bytes) {
        // at() throws when more bytes are given than the array holds, so an overlong row cannot
        // write past the end.
        out.at(i++) = static_cast<std::uint8_t>(b);
    }
    return out;
}

// A list of Unown letter bytes: the given ones, then 0.
UnownLetters List(std::initializer_list<int> bytes) {
    return Starting<UnownLetters>(bytes);
}

// All 26 letters, Z first.
UnownLetters ZToA() {
    UnownLetters list{};
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Index 0 gets 26 and index 25 gets 1, so letter n sits at index 26 - n. No byte is 0,
        // which makes this a full list without an end byte.
        list[i] = static_cast<std::uint8_t>(26 - i);
    }
    return list;
}

// Bytes left out would be 0, not the 0x50 that ends a name, so the rows below write out all 9.
BoxName Name(std::initializer_list<int> bytes) {
    return Starting<BoxName>(bytes);
}

} // namespace

// Qt Test finds the tests among the private slots through the meta-object; a function declared
// outside that section would not run.
class TestTrainer : public QObject {
    Q_OBJECT

  private slots:
    // 0 is no battle; 1 and 2 say which; any other value is a battle still.
    void battleNotice_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Battle>("battle");
        QTest::addColumn<QString>("says");
        QTest::newRow("none") << 0 << Battle::None << QString();
        QTest::newRow("wild") << 1 << Battle::Wild << "during a wild battle.";
        QTest::newRow("trainer") << 2 << Battle::Trainer << "during a trainer battle.";
        // An unknown mode still yields a notice, with the byte printed as a decimal number.
        QTest::newRow("3") << 3 << Battle::Unknown << "during a battle (battle mode 3).";
        QTest::newRow("255") << 255 << Battle::Unknown << "during a battle (battle mode 255).";
    }
    void battleNotice() {
        QFETCH(int, mode);
        QFETCH(QString, says);
        const auto byte = static_cast<std::uint8_t>(mode);
        // QTEST fetches the named column itself, which is why battle has no QFETCH.
        QTEST(trainer::BattleOf(byte), "battle");
        const QString notice = QString::fromStdString(trainer::BattleNotice(byte));
        // Every string contains the empty string, so the contains() check below would accept any
        // notice for mode 0. This case needs its own test and an early return.
        if (says.isEmpty()) {
            QVERIFY2(notice.isEmpty(), qPrintable(notice));
            return;
        }
        QVERIFY2(notice.contains(says), qPrintable(notice));
        QVERIFY2(notice.contains("level, status and HP"), qPrintable(notice));
    }

    void playerIdHint_data() {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("hint");
        QTest::newRow("the ID loaded") << 12345 << 12345 << false;
        QTest::newRow("another ID") << 12345 << 12346 << true;
        // 0 is an ordinary ID here: changing to it gives the hint, and keeping it, as in the next
        // row, gives none.
        QTest::newRow("0 from 65535") << 65535 << 0 << true;
        QTest::newRow("0 kept") << 0 << 0 << false;
    }
    // Once the ID differs from the one loaded, one sentence tells what the
    // game's next save does with it: the question it asks and what Yes erases.
    void playerIdHint() {
        QFETCH(int, loaded);
        QFETCH(int, id);
        QFETCH(bool, hint);
        const QString text =
            QString::fromStdString(trainer::PlayerIdHint(std::uint32_t(loaded), std::uint32_t(id)));
        QCOMPARE(text.isEmpty(), !hint);
        if (hint) {
            // The parts are looked for separately, so the wording between them may change.
            for (const char* part :
                 {"cartridge's save", "\"There is another save file. Is it OK to overwrite?\"",
                  "every PC box", "Hall of Fame"}) {
                QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
            }
            QCOMPARE(text.count(u'.'), 2); // one sentence: the question's and its own end
        }
    }

    void readOptions_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<TextSpeed>("speed");
        QTest::addColumn<bool>("scene");
        QTest::addColumn<bool>("styleSet");
        QTest::addColumn<int>("delay");
        QTest::newRow("fast, scene, shift") << 0x01 << TextSpeed::Fast << true << false << 1;
        QTest::newRow("mid") << 0x03 << TextSpeed::Mid << true << false << 3;
        // 0xC5 is 1100 0101: bit 7 set turns the scene off, bit 6 selects the set style, and the
        // low three bits hold the delay, 5.
        QTest::newRow("slow, scene off, set") << 0xC5 << TextSpeed::Slow << false << true << 5;
        // 0x3B is 0011 1011. With bits 3 to 5 ignored the delay is 3, so the speed is still Mid.
        QTest::newRow("foreign bits 3-5 set") << 0x3B << TextSpeed::Mid << true << false << 3;
        QTest::newRow("delay 0") << 0x00 << TextSpeed::Other << true << false << 0;
        QTest::newRow("delay 2") << 0x42 << TextSpeed::Other << true << true << 2;
        QTest::newRow("all ones") << 0xFF << TextSpeed::Other << false << true << 7;
    }
    void readOptions() {
        QFETCH(int, byte);
        QFETCH(TextSpeed, speed);
        QFETCH(bool, scene);
        QFETCH(bool, styleSet);
        const GameOptions read = trainer::ReadOptions(static_cast<std::uint8_t>(byte));
        QCOMPARE(read.Speed, speed);
        QCOMPARE(read.BattleScene, scene);
        QCOMPARE(read.BattleStyleSet, styleSet);
        // Speed alone cannot tell the delays 0, 2 and 7 apart, since all read as Other; the raw
        // delay can.
        QTEST(trainer::TextDelay(static_cast<std::uint8_t>(byte)), "delay");
    }

    // A write sets the three settings and keeps every other bit.
    void writeOptions_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<TextSpeed>("speed");
        QTest::addColumn<bool>("scene");
        QTest::addColumn<bool>("styleSet");
        QTest::addColumn<int>("after");
        QTest::newRow("mid to fast") << 0x03 << TextSpeed::Fast << true << false << 0x01;
        QTest::newRow("to slow, scene off, set")
            << 0x01 << TextSpeed::Slow << false << true << 0xC5;
        // From 0x39 the write keeps 0x38, then adds delay 5, 0x40 for set and 0x80 for scene off:
        // 0xFD.
        QTest::newRow("foreign bits kept") << 0x39 << TextSpeed::Slow << false << true << 0xFD;
        QTest::newRow("all ones to fast, scene on, shift")
            << 0xFF << TextSpeed::Fast << true << false << 0x39;
        // Other names no delay of its own, so the low bits stay at 6 and only bit 7 is added,
        // giving 0x86.
        QTest::newRow("other keeps delay 6") << 0x06 << TextSpeed::Other << false << false << 0x86;
        QTest::newRow("other keeps delay 0") << 0xC0 << TextSpeed::Other << true << false << 0x00;
        // The old delay has to be cleared first: combining 3 with the old 7 by OR would leave 7.
        QTest::newRow("delay 7 to mid") << 0x07 << TextSpeed::Mid << true << false << 0x03;
    }
    void writeOptions() {
        QFETCH(int, before);
        QFETCH(TextSpeed, speed);
        QFETCH(bool, scene);
        QFETCH(bool, styleSet);
        // The result is cast to int because QTEST needs the same type as the column.
        QTEST(int(trainer::WriteOptions(static_cast<std::uint8_t>(before),
                                        GameOptions{speed, scene, styleSet})),
              "after");
    }

    // Writing back what was read gives every byte back, so a dialog that
    // collects what it showed changes nothing.
    void optionsAndMomModeRoundTrip() {
        // The counter is an int, as an 8-bit one would wrap from 255 to 0 and never end the loop.
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            QCOMPARE(int(trainer::WriteOptions(byte, trainer::ReadOptions(byte))), b);
            QCOMPARE(int(trainer::WriteMomMode(byte, trainer::ReadMomMode(byte))), b);
        }
    }

    void momMode_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<bool>("arrangement");
        QTest::addColumn<int>("after");
        QTest::newRow("none to saving") << 0x00 << true << false << 0x01;
        QTest::newRow("none to arrangement") << 0x00 << false << true << 0x80;
        // Saving is bit 0 and arrangement bit 7; 0x7E is the six bits between them, which a write
        // must keep.
        QTest::newRow("foreign bits kept, both set") << 0x7E << true << true << 0xFF;
        QTest::newRow("all ones, both cleared") << 0xFF << false << false << 0x7E;
        QTest::newRow("both to saving only") << 0x81 << true << false << 0x01;
    }
    void momMode() {
        QFETCH(int, before);
        QFETCH(bool, saving);
        QFETCH(bool, arrangement);
        QFETCH(int, after);
        QTEST(int(trainer::WriteMomMode(static_cast<std::uint8_t>(before),
                                        MomMode{saving, arrangement})),
              "after");
        // The parentheses keep the macro from splitting the braced value at its comma.
        QCOMPARE(trainer::ReadMomMode(static_cast<std::uint8_t>(after)),
                 (MomMode{saving, arrangement}));
    }

    // A box name ends within its 9 bytes: at most 8 characters, then 0x50.
    void endBoxName_data() {
        QTest::addColumn<BoxName>("name");
        QTest::addColumn<BoxName>("ended");
        const BoxName eight = Name({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x50});
        QTest::newRow("8 characters") << eight << eight;
        // The 9th character, 0x88, is lost to the end byte; the first 8 stay.
        QTest::newRow("9 characters: the 9th becomes the end")
            << Name({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88}) << eight;
        const BoxName shortName = Name({0x80, 0x81, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50});
        QTest::newRow("2 characters") << shortName << shortName;
        // The whole array is compared, so clearing or padding the bytes after the end would fail
        // this row.
        const BoxName empty = Name({0x50, 0x12, 0x34, 0x00, 0xFF, 0x7F, 0x80, 0x81, 0x82});
        QTest::newRow("empty, bytes after the end kept") << empty << empty;
        // The last byte is not 0x50, yet it must stay, because the name has already ended at index
        // 7. Only a name with no end in its first 8 bytes has its last byte replaced.
        const BoxName endsAt8 = Name({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x50, 0x99});
        QTest::newRow("ends at its 8th byte, 9th kept") << endsAt8 << endsAt8;
    }
    void endBoxName() {
        QFETCH(BoxName, name);
        trainer::EndBoxName(name);
        QTEST(name, "ended");
    }

    // The list reads up to its first 0; a damaged list shows each letter
    // once, at its first place, and passes over bytes that are no letter.
    void readUnown_data() {
        QTest::addColumn<UnownLetters>("list");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("none") << List({}) << "" << false;
        QTest::newRow("one") << List({1}) << "A" << false;
        QTest::newRow("three, in the order caught") << List({26, 1, 13}) << "ZAM" << false;
        // With no 0 to stop at, reading must stop at the array's size, and a full list does not
        // count as damaged.
        QTest::newRow("all 26, no end byte") << ZToA() << "ZYXWVUTSRQPONMLKJIHGFEDCBA" << false;
        QTest::newRow("a letter repeated") << List({3, 1, 3, 2}) << "CAB" << true;
        UnownLetters allA{};
        allA.fill(1);
        QTest::newRow("26 copies of A") << allA << "A" << true;
        // 27 and 200 are skipped and reading goes on, whereas a 0 would end it.
        QTest::newRow("bytes above 26") << List({27, 1, 200, 2}) << "AB" << true;
        // The text stops at the 0, but the damage check looks beyond it and finds the 2. B does
        // not count as caught.
        QTest::newRow("letters after a gap of 0") << List({1, 0, 2}) << "A" << true;
        QTest::newRow("0 first, letters after") << List({0, 5, 6}) << "" << true;
    }
    void readUnown() {
        QFETCH(UnownLetters, list);
        QFETCH(QString, order);
        QCOMPARE(QString::fromStdString(trainer::UnownOrderText(list)), order);
        QTEST(trainer::UnownDamaged(list), "damaged");
        // Each letter is asked for in every row, so HasUnownLetter must agree with the text, also
        // about letters behind a gap.
        for (int letter = 1; letter <= 26; ++letter) {
            QCOMPARE(trainer::HasUnownLetter(list, letter),
                     order.contains(QChar('A' + letter - 1)));
        }
        // Compares the lengths, so a repeat or a non-letter left in UnownOrder would show up.
        QCOMPARE(int(trainer::UnownOrder(list).size()), int(order.size()));
    }

    // Ticking appends, unticking removes and packs; the others keep their
    // order. A damaged list is written anew at its first edit.
    void setUnownLetter_data() {
        QTest::addColumn<UnownLetters>("list");
        QTest::addColumn<int>("letter");
        QTest::addColumn<bool>("caught");
        QTest::addColumn<UnownLetters>("expected");
        QTest::newRow("first letter") << List({}) << 5 << true << List({5});
        QTest::newRow("one, then Z") << List({1}) << 26 << true << List({1, 26});
        QTest::newRow("the only one removed") << List({1}) << 1 << false << List({});
        QTest::newRow("middle removed") << List({1, 2, 3}) << 2 << false << List({1, 3});
        QTest::newRow("first removed") << List({4, 2, 3}) << 4 << false << List({2, 3});
        QTest::newRow("last removed") << List({1, 2, 3}) << 3 << false << List({1, 2});
        UnownLetters withoutM = ZToA();
        // M, 13, sits at index 13. The 12 letters after it move down one place; a forward copy is
        // right here because the destination starts before the source.
        std::copy(withoutM.begin() + 14, withoutM.end(), withoutM.begin() + 13);
        // The move leaves a second A at index 25; 0 replaces it and ends the list of 25.
        withoutM[25] = 0;
        QTest::newRow("M out of all 26") << ZToA() << 13 << false << withoutM;
        UnownLetters lastIn = withoutM;
        // M comes back at the end, not at its old place.
        lastIn[25] = 13;
        QTest::newRow("26th letter fills the list") << withoutM << 13 << true << lastIn;
        // D is already present, so nothing is appended to the full list.
        QTest::newRow("ticked again: unchanged") << ZToA() << 4 << true << ZToA();
        QTest::newRow("unticked again: unchanged") << List({1, 2}) << 3 << false << List({1, 2});
        QTest::newRow("damaged, repeated one removed, every copy")
            << List({3, 1, 3, 2}) << 3 << false << List({1, 2});
        // Nothing needs to change for this tick, so the damage stays; only an actual edit rewrites
        // the list.
        QTest::newRow("damaged, repeated one ticked: unchanged")
            << List({3, 1, 3, 2}) << 3 << true << List({3, 1, 3, 2});
        // The rewrite drops the second 3 and the 30, leaving 3, 1, 2, and then 4 is appended.
        QTest::newRow("damaged, a new one written anew")
            << List({3, 1, 3, 2, 30}) << 4 << true << List({3, 1, 2, 4});
        // The 2 behind the gap counts as not caught, so ticking it closes the gap and gives 1, 2.
        QTest::newRow("damaged, a letter after the gap is appended")
            << List({1, 0, 2}) << 2 << true << List({1, 2});
        // Storing a 0 would end the list early; a letter outside 1 to 26 leaves the list as it
        // was.
        QTest::newRow("0 is no letter") << List({1, 2}) << 0 << true << List({1, 2});
        QTest::newRow("27 is no letter") << List({1, 2}) << 27 << true << List({1, 2});
    }
    void setUnownLetter() {
        QFETCH(UnownLetters, list);
        QFETCH(int, letter);
        QFETCH(bool, caught);
        QFETCH(UnownLetters, expected);
        // SetUnownLetter edits the list in place, so the old bytes are copied first.
        const UnownLetters before = list;
        trainer::SetUnownLetter(list, letter, caught);
        QCOMPARE(list, expected);
        // Rows without a change are left out: a damaged list may stay damaged there, and 0 or 27
        // never becomes caught. Any change must leave an undamaged list that agrees with the tick.
        if (list != before) {
            QVERIFY(!trainer::UnownDamaged(list));
            QCOMPARE(trainer::HasUnownLetter(list, letter), caught);
        }
    }
};

// Supplies main() with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestTrainer)
#include "tst_trainer.moc"
