// A party member's fields inside its 48 bytes, and the largest value of each
// field beside its place in the layout.
#include "state/layout.h"
#include "state/records.h"

#include <QtTest>

#include <array>
#include <cstdint>

using namespace velmora;
namespace L = velmora::layout;
using Three = std::array<std::uint8_t, 3>;

Q_DECLARE_METATYPE(Three)

class TestRecords : public QObject {
    Q_OBJECT

    // A member whose every byte is `fill`.
    static PartyMon Filled(std::uint8_t fill) {
        PartyMon mon;
        mon.Bytes.fill(fill);
        return mon;
    }

  private slots:
    // 16-bit fields hold the high byte first and touch only their two bytes.
    void wordsAreHighByteFirst_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::newRow("HP 999") << int(L::mon::Hp) << 999u << 0x03 << 0xE7;
        QTest::newRow("max HP 256") << int(L::mon::MaxHp) << 256u << 0x01 << 0x00;
        QTest::newRow("attack 1") << int(L::mon::Attack) << 1u << 0x00 << 0x01;
        QTest::newRow("special defense 0xFFFF")
            << int(L::mon::SpecialDefense) << 0xFFFFu << 0xFF << 0xFF;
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
        QTest::newRow("999999") << 999999u << Three{0x0F, 0x42, 0x3F};
        QTest::newRow("65536") << 65536u << Three{0x01, 0x00, 0x00};
        QTest::newRow("0xFFFFFF") << 0xFFFFFFu << Three{0xFF, 0xFF, 0xFF};
        QTest::newRow("0x1ABCDEF keeps 24 bits") << 0x1ABCDEFu << Three{0xAB, 0xCD, 0xEF};
    }
    void experience() {
        QFETCH(uint, experience);
        QFETCH(Three, bytes);
        const PartyMon before = Filled(0x5A);
        PartyMon mon = before;
        mon.SetExperience(experience);
        QCOMPARE((Three{mon.Bytes[8], mon.Bytes[9], mon.Bytes[10]}), bytes);
        QCOMPARE(mon.Experience(), std::uint32_t{experience} & 0xFFFFFFu);
        for (std::size_t i = 0; i < L::PartyMonWidth; ++i) {
            if (i < 8 || i > 10) {
                QCOMPARE(mon.Bytes[i], before.Bytes[i]);
            }
        }
        // Read from bytes put there directly, as a load does.
        PartyMon loaded = Filled(0);
        loaded.Bytes[8] = bytes[0];
        loaded.Bytes[9] = bytes[1];
        loaded.Bytes[10] = bytes[2];
        QCOMPARE(loaded.Experience(), std::uint32_t{experience} & 0xFFFFFFu);
    }

    // The largest value of each guarded box, and the file field that stores it:
    // every maximum fits its field, so a value the guard lets through is never
    // cut on saving.
    void maximaFitTheirFields_data() {
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("bits");
        QTest::newRow("hours") << qint64(L::HoursMaximum) << qint64(99) << 16;
        QTest::newRow("minutes") << qint64(L::MinutesMaximum) << qint64(99) << 8;
        QTest::newRow("your ID") << qint64(L::PlayerIdMaximum) << qint64(65535) << 16;
        QTest::newRow("gold") << qint64(L::MoneyMaximum) << qint64(999999) << 24;
        QTest::newRow("party count") << qint64(L::PartyCountMaximum) << qint64(6) << 8;
        QTest::newRow("PP") << qint64(L::mon::PpMaximum) << qint64(35) << 8;
        QTest::newRow("level") << qint64(L::mon::LevelMaximum) << qint64(255) << 8;
        const char* const stats[] = {"HP",    "max HP",         "attack",         "defense",
                                     "speed", "special attack", "special defense"};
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
        QVERIFY(maximum < (qint64(1) << bits));
    }

    // A count at its maximum still points inside the entries the records hold,
    // so the end byte after the last counted entry stays within its list.
    void countMaximaMatchTheirLists() {
        QCOMPARE(std::size_t(L::PartyCountMaximum), StateRecords{}.PartySpecies.Entries.size());
        QCOMPARE(std::size_t(L::PackCountMaximum), StateRecords{}.PackItems.Slots.size());
        QCOMPARE(std::size_t(L::KeyCountMaximum), StateRecords{}.KeyItems.Entries.size());
        QVERIFY(L::PartyCountMinimum >= 1);
    }
};

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
