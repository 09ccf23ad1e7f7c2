// A party member's fields inside its 48 bytes, by offset and by name, and the
// largest value of each field beside its place in the layout.
#include "state/layout.h"
#include "state/records.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <functional>
#include <map>

using namespace velmora;
namespace L = velmora::layout;
using Three = std::array<std::uint8_t, 3>;
// A change to a member, and the bytes it must leave: offset -> new byte.
using Edit = std::function<void(PartyMon&)>;
using Changes = std::map<int, int>;

// QTest::addColumn and QFETCH carry values in a QVariant, so the column type must be declared as a
// metatype first. The alias is needed as well: the comma in std::array<std::uint8_t, 3> would
// split the macro's argument in two.
Q_DECLARE_METATYPE(Three)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Changes)

class TestRecords : public QObject {
    Q_OBJECT

    // A member whose every byte is `fill`.
    static PartyMon Filled(std::uint8_t fill) {
        // Callers pick a fill that differs from the bytes they expect, so a setter that skips one
        // of its bytes shows up as clearly as one that writes too many.
        PartyMon mon;
        mon.Bytes.fill(fill);
        return mon;
    }

  private slots:
    // 16-bit fields hold the high byte first and touch only their two bytes.
    void wordsAreHighByteFirst_data() {
        // Qt Test runs this function first, then the slot of the same name without _data once per
        // row. QFETCH finds a column by its name, so a renamed column must be renamed there too.
        QTest::addColumn<int>("offset");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::newRow("HP 999") << int(L::mon::Hp) << 999u << 0x03 << 0xE7;
        QTest::newRow("max HP 256") << int(L::mon::MaxHp) << 256u << 0x01 << 0x00;
        // A high byte of zero has to be written as well: over the 0xAA fill, a setter that stored
        // only the low byte would leave 0xAA01.
        QTest::newRow("attack 1") << int(L::mon::Attack) << 1u << 0x00 << 0x01;
        QTest::newRow("special defense 0xFFFF")
            << int(L::mon::SpecialDefense) << 0xFFFFu << 0xFF << 0xFF;
        // The top bit is set here, so a getter that sign-extended the word would give 0xFFFF8001
        // once widened to uint.
        QTest::newRow("trainer ID 0x8001") << int(L::mon::TrainerId) << 0x8001u << 0x80 << 0x01;
    }
    void wordsAreHighByteFirst() {
        QFETCH(int, offset);
        QFETCH(uint, value);
        QFETCH(int, high);
        QFETCH(int, low);
        const auto at = static_cast<std::size_t>(offset);
        const PartyMon before = Filled(0xAA);
        PartyMon mon = before;
        mon.SetWord(at, static_cast<std::uint16_t>(value));
        QCOMPARE(int(mon.Byte(at)), high);
        QCOMPARE(int(mon.Byte(at + 1)), low);
        QCOMPARE(uint(mon.Word(at)), value);
        // The other 46 bytes must still hold the fill, which catches a write that spills into a
        // neighbouring field.
        for (std::size_t i = 0; i < L::PartyMonWidth; ++i) {
            if (i != at && i != at + 1) {
                QCOMPARE(mon.Bytes[i], before.Bytes[i]);
            }
        }
    }

    // Experience lives in bytes 8, 9 and 10 of a member, high byte first;
    // setting it touches nothing else and drops bits above 24.
    void experience_data() {
        QTest::addColumn<uint>("experience");
        QTest::addColumn<Three>("bytes");
        QTest::newRow("125") << 125u << Three{0x00, 0x00, 0x7D};
        // 999999 = 15 * 65536 + 66 * 256 + 63, hence 0x0F, 0x42, 0x3F.
        QTest::newRow("999999") << 999999u << Three{0x0F, 0x42, 0x3F};
        QTest::newRow("65536") << 65536u << Three{0x01, 0x00, 0x00};
        QTest::newRow("0xFFFFFF") << 0xFFFFFFu << Three{0xFF, 0xFF, 0xFF};
        // The surplus high bits are masked off, not clamped: the result is 0xABCDEF, where a clamp
        // would give 0xFFFFFF.
        QTest::newRow("0x1ABCDEF keeps 24 bits") << 0x1ABCDEFu << Three{0xAB, 0xCD, 0xEF};
    }
    void experience() {
        QFETCH(uint, experience);
        QFETCH(Three, bytes);
        const PartyMon before = Filled(0x5A);
        PartyMon mon = before;
        mon.SetExperience(experience);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE((Three{mon.Bytes[8], mon.Bytes[9], mon.Bytes[10]}), bytes);
        QCOMPARE(mon.Experience(), std::uint32_t{experience} & 0xFFFFFFu);
        for (std::size_t i = 0; i < L::PartyMonWidth; ++i) {
            if (i < 8 || i > 10) {
                QCOMPARE(mon.Bytes[i], before.Bytes[i]);
            }
        }
        // Read from bytes put there directly, as a load does.
        PartyMon loaded = Filled(0);
        // The getter is tested here without the setter, so a mistake that both share could not
        // cancel out. The neighbouring bytes are 0 this time, not 0x5A.
        loaded.Bytes[8] = bytes[0];
        loaded.Bytes[9] = bytes[1];
        loaded.Bytes[10] = bytes[2];
        QCOMPARE(loaded.Experience(), std::uint32_t{experience} & 0xFFFFFFu);
    }

    // The largest value of each guarded box, and the file field that stores it:
    // every maximum fits its field, so a value the guard lets through is never
    // cut on saving.
    void maximaFitTheirFields_data() {
        // "expected" pins the constant itself, while "bits" is the width of the stored field,
        // which may be only part of a byte. qint64 holds each maximum and each power of two
        // without overflow.
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("bits");
        QTest::newRow("hours") << qint64(L::HoursMaximum) << qint64(999) << 16;
        QTest::newRow("minutes") << qint64(L::MinutesMaximum) << qint64(59) << 8;
        QTest::newRow("your ID") << qint64(L::PlayerIdMaximum) << qint64(65535) << 16;
        QTest::newRow("gold") << qint64(L::MoneyMaximum) << qint64(999999) << 24;
        QTest::newRow("party count") << qint64(L::PartyCountMaximum) << qint64(6) << 8;
        QTest::newRow("PP") << qint64(L::mon::PpMaximum) << qint64(35) << 8;
        QTest::newRow("level") << qint64(L::mon::LevelFieldMaximum) << qint64(255) << 8;
        const char* const stats[] = {"HP",    "max HP",         "attack",         "defense",
                                     "speed", "special attack", "special defense"};
        // The seven stats share one maximum, and each gets its own row so that a failure names the
        // stat.
        for (const char* stat : stats) {
            QTest::newRow(stat) << qint64(L::mon::StatMaximum) << qint64(999) << 16;
        }
        QTest::newRow("exp") << qint64(L::mon::ExperienceMaximum) << qint64(999999) << 24;
        QTest::newRow("trainer ID") << qint64(L::mon::TrainerIdMaximum) << qint64(65535) << 16;
        QTest::newRow("pack count") << qint64(L::PackCountMaximum) << qint64(20) << 8;
        QTest::newRow("amount") << qint64(L::QuantityMaximum) << qint64(99) << 8;
        QTest::newRow("key count") << qint64(L::KeyCountMaximum) << qint64(13) << 8;
        QTest::newRow("stat exp") << qint64(L::mon::StatExperienceMaximum) << qint64(65535) << 16;
        QTest::newRow("DV") << qint64(L::mon::DvMaximum) << qint64(15) << 4;
        // Current PP and PP Ups share one byte, 6 bits and 2 bits, so both maxima fill their
        // fields exactly: 63 of 63 and 3 of 3.
        QTest::newRow("current PP") << qint64(L::mon::CurrentPpMaximum) << qint64(63) << 6;
        QTest::newRow("PP Ups") << qint64(L::mon::PpUpsMaximum) << qint64(3) << 2;
        QTest::newRow("happiness") << qint64(L::mon::HappinessMaximum) << qint64(255) << 8;
        QTest::newRow("Pokerus nibble") << qint64(L::mon::PokerusNibbleMaximum) << qint64(15) << 4;
        QTest::newRow("sleep") << qint64(L::mon::SleepMaximum) << qint64(7) << 3;
    }
    void maximaFitTheirFields() {
        QFETCH(qint64, maximum);
        QFETCH(int, bits);
        QTEST(maximum, "expected");
        // The comparison is strict because 2^bits is the first value that no longer fits: for a DV
        // 15 < 16 passes, while a maximum of 16 would fail.
        QVERIFY(maximum < (qint64(1) << bits));
    }

    // Each typed setter writes its own bits at the offsets of the member's
    // table and no other bit. The member starts as 0xAA in every byte: PP Ups
    // 2 and PP 42 in each PP byte, and bit 7 of the status set.
    void typedSetters_data() {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Changes>("changes");
        // The parameter types turn a lambda into an Edit and a braced list into Changes. Streamed
        // directly, a lambda would not have the column's type, and a braced list would not
        // compile.
        const auto row = [](const char* name, Edit edit, Changes changes) {
            QTest::newRow(name) << edit << changes;
        };
        row("species", [](PartyMon& m) { m.SetSpecies(25); }, {{0, 25}});
        row("held item", [](PartyMon& m) { m.SetHeldItem(173); }, {{1, 173}});
        // Moves are indexed from 0, so index 3 is the fourth move, at byte 2 + 3 = 5.
        row("move 4", [](PartyMon& m) { m.SetMove(3, 237); }, {{5, 237}});
        row("trainer ID", [](PartyMon& m) { m.SetTrainerId(0x3039); }, {{6, 0x30}, {7, 0x39}});
        row("stat experience",
            [](PartyMon& m) {
                // Five words in a row, high byte first, from byte 11 to byte 20. The final 0 still
                // needs its two entries in the map, since both bytes must change from 0xAA to 0.
                m.SetStatExperience({1, 0x0203, 0x0405, 0xFFFF, 0});
            },
            {{11, 0},
             {12, 1},
             {13, 2},
             {14, 3},
             {15, 4},
             {16, 5},
             {17, 0xFF},
             {18, 0xFF},
             {19, 0},
             {20, 0}});
        // Two DVs to a byte, the first in the high nibble: 12 and 5 give 0xC5, 3 and 14 give 0x3E.
        row("DVs", [](PartyMon& m) { m.SetDvs({12, 5, 3, 14}); }, {{21, 0xC5}, {22, 0x3E}});
        row("DVs are kept within 0..15",
            [](PartyMon& m) {
                // Out-of-range DVs are clamped, not masked: 16 becomes 15 and -1 becomes 0.
                // Masking would give 0 and 15, and byte 21 would be 0x0F.
                m.SetDvs({16, -1, 15, 0});
            },
            {{21, 0xF0}, {22, 0xF0}});
        // 0xAA is binary 10 101010. The top two bits, the PP Ups, stay, and the low six become 5:
        // 0x80 | 5 = 0x85.
        row("PP of move 3 keeps its PP Ups", [](PartyMon& m) { m.SetCurrentPp(2, 5); },
            {{25, 0x85}});
        // 64 is clamped to 63, giving 0x80 | 0x3F = 0xBF; cut to six bits it would be 0 and leave
        // 0x80.
        row("PP stays within 6 bits", [](PartyMon& m) { m.SetCurrentPp(0, 64); }, {{23, 0xBF}});
        // The reverse case: the top bits become 01 and the PP of 42 (0x2A) stays, so 0x40 | 0x2A =
        // 0x6A.
        row("PP Ups of move 1 keep its PP", [](PartyMon& m) { m.SetPpUps(0, 1); }, {{23, 0x6A}});
        row("PP Ups stay within 0..3", [](PartyMon& m) { m.SetPpUps(3, 4); }, {{26, 0xEA}});
        row("happiness", [](PartyMon& m) { m.SetHappiness(70); }, {{27, 70}});
        row("Pokerus", [](PartyMon& m) { m.SetPokerus(3, 9); }, {{28, 0x39}});
        row("Pokerus nibbles stay within 0..15", [](PartyMon& m) { m.SetPokerus(16, -1); },
            {{28, 0xF0}});
        row("level", [](PartyMon& m) { m.SetLevel(55); }, {{31, 55}});
        row("status keeps bit 7",
            [](PartyMon& m) {
                // Sleep takes the low three bits, and each condition has a bit of its own. The
                // fill already has 0x08 and 0x20 set, so what this row sees change is the sleep
                // count, from 2 to 5.
                m.SetStatus({5, true, false, true, false});
            },
            {{32, 0x80 | 5 | 0x08 | 0x20}});
        row("status: burn and paralysis",
            [](PartyMon& m) {
                // This row shows bits being cleared: the fill's 0x20, 0x08 and sleep count of 2
                // must go, while bit 7, which is no part of MemberStatus, must stay.
                m.SetStatus({0, false, true, false, true});
            },
            {{32, 0x80 | 0x10 | 0x40}});
        row("status: sleep stays within 0..7",
            [](PartyMon& m) {
                m.SetStatus({9, {}, {}, {}, {}});
            },
            {{32, 0x87}});
        row("HP", [](PartyMon& m) { m.SetHp(181); }, {{34, 0}, {35, 181}});
        row("stats",
            [](PartyMon& m) {
                // Stats are limited by the 16-bit field and not by StatMaximum: 1000 is stored as
                // it is, 65536 becomes 65535 and -5 becomes 0.
                m.SetStats({999, 1000, 0, 65535, 65536, -5});
            },
            {{36, 0x03},
             {37, 0xE7},
             {38, 0x03},
             {39, 0xE8},
             {40, 0},
             {41, 0},
             {42, 0xFF},
             {43, 0xFF},
             {44, 0xFF},
             {45, 0xFF},
             {46, 0},
             {47, 0}});
    }
    void typedSetters() {
        QFETCH(Edit, edit);
        QFETCH(Changes, changes);
        PartyMon mon = Filled(0xAA);
        edit(mon);
        // A byte missing from the map must still be 0xAA, so one pass checks both the bytes
        // written and those left alone. A failure reports the byte's offset.
        for (int i = 0; i < int(L::PartyMonWidth); ++i) {
            const auto changed = changes.find(i);
            const int expected = changed == changes.end() ? 0xAA : changed->second;
            QVERIFY2(mon.Bytes[std::size_t(i)] == expected, qPrintable(QString::number(i)));
        }
    }

    // The typed getters read the fields at their offsets: a member whose byte
    // i holds i, and one of 0xFF bytes for the upper bits.
    void typedGetters() {
        PartyMon mon;
        for (std::size_t i = 0; i < L::PartyMonWidth; ++i) {
            // With each byte equal to its own offset, an expected value below also tells where the
            // field lies: 0x0607 is the word at bytes 6 and 7.
            mon.Bytes[i] = static_cast<std::uint8_t>(i);
        }
        QCOMPARE(int(mon.Species()), 0);
        QCOMPARE(int(mon.HeldItem()), 1);
        QCOMPARE((std::array<int, 4>{mon.Move(0), mon.Move(1), mon.Move(2), mon.Move(3)}),
                 (std::array<int, 4>{2, 3, 4, 5}));
        QCOMPARE(int(mon.TrainerId()), 0x0607);
        QCOMPARE(mon.StatExperience(),
                 (rules::StatExperience{0x0B0C, 0x0D0E, 0x0F10, 0x1112, 0x1314}));
        // Bytes 21 and 22 hold 0x15 and 0x16, which split into the nibbles 1, 5, 1 and 6.
        QCOMPARE(mon.Dvs(), (rules::Dvs{1, 5, 1, 6}));
        QCOMPARE((std::array<int, 4>{mon.CurrentPp(0), mon.CurrentPp(1), mon.CurrentPp(2),
                                     mon.CurrentPp(3)}),
                 (std::array<int, 4>{0x17, 0x18, 0x19, 0x1A}));
        QCOMPARE(mon.PpUps(0), 0);
        QCOMPARE(int(mon.Happiness()), 0x1B);
        // Byte 28 holds 0x1C: the strain is the high nibble, 1, and the days are the low one, 12.
        QCOMPARE(mon.PokerusStrain(), 1);
        QCOMPARE(mon.PokerusDays(), 12);
        QCOMPARE(int(mon.Level()), 0x1F);
        QCOMPARE(mon.Status(), (MemberStatus{0, false, false, true, false})); // 0x20: frozen
        QCOMPARE(int(mon.Hp()), 0x2223);
        QCOMPARE(mon.Stats(), (rules::Stats{0x2425, 0x2627, 0x2829, 0x2A2B, 0x2C2D, 0x2E2F}));

        // The offsets above are too small to set the top bits of the PP bytes. With 0xFF, a PP of
        // 63 shows that the PP Ups bits are masked out, and PP Ups of 3 that they are shifted
        // down.
        const PartyMon full = Filled(0xFF);
        QCOMPARE(full.CurrentPp(3), 63);
        QCOMPARE(full.PpUps(3), 3);
        QCOMPARE(full.Status(), (MemberStatus{7, true, true, true, true}));
        QCOMPARE(full.PokerusStrain(), 15);
        // Index 4 is one past the last slot and must throw. Without the check, it would read the
        // byte after the moves, which belongs to the trainer ID, and for PP the happiness byte.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, full.Move(4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, full.CurrentPp(4));
    }

    // Pokérus: infected while days are left, cured once the strain stays
    // without days, else none.
    void pokerusState_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("state");
        using P = PartyMon::Pokerus;
        QTest::newRow("none") << 0x00 << int(P::None);
        QTest::newRow("infected") << 0x34 << int(P::Infected);
        // The days alone decide: a low nibble above 0 counts as infected even when the strain is
        // 0.
        QTest::newRow("days without a strain") << 0x01 << int(P::Infected);
        QTest::newRow("cured") << 0x30 << int(P::Cured);
    }
    void pokerusState() {
        QFETCH(int, byte);
        PartyMon mon;
        // The raw byte is set directly, so the result does not depend on how SetPokerus packs its
        // nibbles.
        mon.SetByte(L::mon::Pokerus, static_cast<std::uint8_t>(byte));
        QTEST(int(mon.PokerusState()), "state");
    }

    // A count at its maximum still points inside the entries the records hold,
    // so the end byte after the last counted entry stays within its list.
    void countMaximaMatchTheirLists() {
        // Equality is stricter than the bound needs: a list that grows or shrinks without its
        // maximum fails here too.
        QCOMPARE(std::size_t(L::PartyCountMaximum), StateRecords{}.PartySpecies.Entries.size());
        QCOMPARE(std::size_t(L::PackCountMaximum), StateRecords{}.PackItems.Slots.size());
        QCOMPARE(std::size_t(L::KeyCountMaximum), StateRecords{}.KeyItems.Entries.size());
        QVERIFY(L::PartyCountMinimum >= 1);
    }
};

// This main creates no application object, which is enough because these tests use no event loop.
// The moc output is included after it because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
