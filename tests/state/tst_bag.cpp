// The bag window's blocks as values: how a pocket's count and end byte read
// and how a saved pocket is laid out, badge bits, Pokédex bits, the machines'
// item ids and the ball ids.
#include "state/bag.h"
#include "state/layout.h"
#include "support/statefixture.h"

#include <QtTest>

#include <algorithm>
#include <optional>

using namespace velmora;
namespace L = velmora::layout;
using fixture::Bytes;

Q_DECLARE_METATYPE(Bytes)

namespace {

// A pocket of `capacity` slots from random bytes with no 0xFF in any item
// place, then the given bytes put at their places.
Bytes Pocket(std::size_t capacity, std::initializer_list<std::pair<std::size_t, std::uint8_t>> at,
             std::uint32_t seed = 5) {
    Bytes pocket = fixture::RandomBytes(L::PocketWidth(capacity), seed);
    for (std::size_t place = 1; place < pocket.size(); place += 2) {
        pocket[place] = static_cast<std::uint8_t>(pocket[place] % 250);
    }
    for (const auto& [offset, value] : at) {
        pocket.at(offset) = value;
    }
    return pocket;
}

// The count fits the pocket and the end byte follows the counted slots.
bool Agrees(const bag::PocketReading& reading) {
    return reading.StoredCount == reading.Count && reading.EndAfter == reading.Count;
}

// The pocket as a save writes it.
template <std::size_t Width>
std::array<std::uint8_t, Width> EncodedPocket(const std::array<std::uint8_t, Width>& held) {
    std::array<std::uint8_t, Width> out = held;
    bag::PlacePocketEnd(out);
    return out;
}

} // namespace

class TestBag : public QObject {
    Q_OBJECT

  private slots:
    // The count shown is the count byte, at most the capacity; the end byte is
    // the first 0xFF in an item place (quantities do not count).
    void readPocket_data() {
        QTest::addColumn<Bytes>("pocket");
        QTest::addColumn<int>("shownCount");
        QTest::addColumn<int>("endAfter"); // -1: no end byte
        QTest::addColumn<bool>("agrees");
        QTest::newRow("balls: empty") << Pocket(12, {{0, 0}, {1, 0xFF}}) << 0 << 0 << true;
        QTest::newRow("balls: one")
            << Pocket(12, {{0, 1}, {1, 5}, {2, 10}, {3, 0xFF}}) << 1 << 1 << true;
        QTest::newRow("balls: full, end byte after the last slot")
            << Pocket(12, {{0, 12}, {25, 0xFF}}) << 12 << 12 << true;
        QTest::newRow("balls: count 3, end byte after slot 5")
            << Pocket(12, {{0, 3}, {11, 0xFF}}) << 3 << 5 << false;
        QTest::newRow("balls: count 5, end byte after slot 2")
            << Pocket(12, {{0, 5}, {5, 0xFF}, {11, 0xFF}}) << 5 << 2 << false;
        QTest::newRow("balls: count 2, no end byte") << Pocket(12, {{0, 2}}) << 2 << -1 << false;
        QTest::newRow("balls: count 14, full with its end byte")
            << Pocket(12, {{0, 14}, {25, 0xFF}}) << 12 << 12 << false;
        QTest::newRow("balls: all 0xFF") << Bytes(26, 0xFF) << 12 << 0 << false;
        QTest::newRow("balls: a quantity of 255 is no end byte")
            << Pocket(12, {{0, 1}, {1, 5}, {2, 0xFF}, {3, 0xFF}}) << 1 << 1 << true;
        QTest::newRow("PC: empty") << Pocket(50, {{0, 0}, {1, 0xFF}}) << 0 << 0 << true;
        QTest::newRow("PC: 50 with the end byte at 0x65")
            << Pocket(50, {{0, 50}, {101, 0xFF}}) << 50 << 50 << true;
        QTest::newRow("PC: count 51") << Pocket(50, {{0, 51}, {101, 0xFF}}) << 50 << 50 << false;
        QTest::newRow("PC: count 7, end byte after slot 49")
            << Pocket(50, {{0, 7}, {99, 0xFF}}) << 7 << 49 << false;
    }
    void readPocket() {
        QFETCH(Bytes, pocket);
        QFETCH(int, endAfter);
        const bag::PocketReading reading = bag::ReadPocket(pocket);
        QCOMPARE(int(reading.StoredCount), int(pocket[0]));
        QTEST(int(reading.Count), "shownCount");
        QCOMPARE(reading.EndAfter,
                 endAfter < 0 ? std::nullopt : std::optional<std::size_t>(endAfter));
        QTEST(Agrees(reading), "agrees");
    }

    // A saved pocket: the count within the capacity, the end byte over the
    // item place after the counted slots, every other byte as held.
    void encodedPocket_data() {
        QTest::addColumn<Bytes>("held");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("endAt");
        QTest::newRow("balls: empty") << Pocket(12, {{0, 0}}) << 0 << 1;
        QTest::newRow("balls: one") << Pocket(12, {{0, 1}}) << 1 << 3;
        QTest::newRow("balls: eleven") << Pocket(12, {{0, 11}}) << 11 << 23;
        QTest::newRow("balls: full") << Pocket(12, {{0, 12}}) << 12 << 25;
        QTest::newRow("balls: count 200 saved as 12") << Pocket(12, {{0, 200}}) << 12 << 25;
        QTest::newRow("balls: end byte after slot 5 moved to after slot 3")
            << Pocket(12, {{0, 3}, {11, 0xFF}}) << 3 << 7;
        QTest::newRow("PC: empty") << Pocket(50, {{0, 0}}) << 0 << 1;
        QTest::newRow("PC: one") << Pocket(50, {{0, 1}}) << 1 << 3;
        QTest::newRow("PC: full") << Pocket(50, {{0, 50}}) << 50 << 101;
        QTest::newRow("PC: count 255 saved as 50") << Pocket(50, {{0, 255}}) << 50 << 101;
    }
    void encodedPocket() {
        QFETCH(Bytes, held);
        QFETCH(int, count);
        QFETCH(int, endAt);
        Bytes out = held;
        bag::PlacePocketEnd(out);
        QCOMPARE(int(out[0]), count);
        QCOMPARE(int(out[static_cast<std::size_t>(endAt)]), 0xFF);
        for (std::size_t i = 1; i < out.size(); ++i) {
            if (i != static_cast<std::size_t>(endAt)) {
                QCOMPARE(out[i], held[i]);
            }
        }
        // What was saved reads back as a pocket whose end byte agrees.
        QVERIFY(Agrees(bag::ReadPocket(out)));
        QCOMPARE(int(bag::ReadPocket(out).Count), count);
    }

    // Slots sit in pairs after the count; setting one touches its two bytes.
    void pocketSlots() {
        const Bytes before = Pocket(12, {{0, 4}});
        Bytes pocket = before;
        bag::SetPocketSlot(pocket, 0, {1, 99});
        bag::SetPocketSlot(pocket, 11, {177, 3});
        bag::SetPocketCount(pocket, 7);
        QCOMPARE(Bytes(pocket.begin(), pocket.begin() + 3), (Bytes{7, 1, 99}));
        QCOMPARE(Bytes(pocket.begin() + 23, pocket.end()), (Bytes{177, 3, before[25]}));
        QVERIFY(std::equal(pocket.begin() + 3, pocket.begin() + 23, before.begin() + 3));
        QCOMPARE(bag::PocketSlot(pocket, 11), (ItemSlot{177, 3}));
        const std::array<std::uint8_t, 26> held{3, 1, 2, 4, 5, 5, 6};
        QCOMPARE(EncodedPocket(held)[7], 0xFF);
    }

    // Badge k is bit k of 0x369C (Johto), then bit k - 8 of 0x369D (Kanto).
    void badgeBits_data() {
        QTest::addColumn<int>("badge");
        QTest::addColumn<int>("johto");
        QTest::addColumn<int>("kanto");
        QTest::newRow("Zephyr") << 0 << 0x01 << 0x00;
        QTest::newRow("Fog") << 3 << 0x08 << 0x00;
        QTest::newRow("Rising") << 7 << 0x80 << 0x00;
        QTest::newRow("Boulder") << 8 << 0x00 << 0x01;
        QTest::newRow("Soul") << 12 << 0x00 << 0x10;
        QTest::newRow("Earth") << 15 << 0x00 << 0x80;
    }
    void badgeBits() {
        QFETCH(int, badge);
        QFETCH(int, johto);
        QFETCH(int, kanto);
        const auto k = static_cast<std::size_t>(badge);
        BadgeBytes badges{};
        bag::SetBadge(badges, k, true);
        QCOMPARE(int(badges[0]), johto);
        QCOMPARE(int(badges[1]), kanto);
        for (std::size_t other = 0; other < L::BadgeCount; ++other) {
            QCOMPARE(bag::HasBadge(badges, other), other == k);
        }
        BadgeBytes all = {0xFF, 0xFF};
        bag::SetBadge(all, k, false);
        QCOMPARE(int(all[0]), 0xFF ^ johto);
        QCOMPARE(int(all[1]), 0xFF ^ kanto);
        bag::SetBadge(all, k, true);
        QCOMPARE(all, (BadgeBytes{0xFF, 0xFF}));
    }

    // Species s is bit (s - 1) mod 8 of byte (s - 1) div 8.
    void pokedexBits_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("mask");
        QTest::newRow("1 Bulbasaur") << 1 << 0 << 0x01;
        QTest::newRow("8 Wartortle") << 8 << 0 << 0x80;
        QTest::newRow("9 Blastoise") << 9 << 1 << 0x01;
        QTest::newRow("152 Chikorita") << 152 << 18 << 0x80;
        QTest::newRow("251 Celebi") << 251 << 31 << 0x04;
    }
    void pokedexBits() {
        QFETCH(int, species);
        QFETCH(int, byte);
        QFETCH(int, mask);
        std::array<std::uint8_t, 32> flags{};
        bag::SetPokedexBit(flags, species, true);
        for (std::size_t i = 0; i < flags.size(); ++i) {
            QCOMPARE(int(flags[i]), int(i) == byte ? mask : 0);
        }
        for (int s = 1; s <= 251; ++s) {
            QCOMPARE(bag::PokedexBit(flags, s), s == species);
        }
        flags.fill(0xFF);
        bag::SetPokedexBit(flags, species, false);
        QCOMPARE(int(flags[static_cast<std::size_t>(byte)]), 0xFF ^ mask);
        QVERIFY(!bag::PokedexBit(flags, species));

        // Caught first, then seen, in the 64 bytes from 0x3D04.
        PokedexFlags dex;
        bag::SetPokedexBit(dex.Caught, species, true);
        bag::SetPokedexBit(dex.Seen, 1, true);
        const auto bytes = bag::PokedexBytes(dex);
        QCOMPARE(int(bytes[static_cast<std::size_t>(byte)]), mask);
        QCOMPARE(int(bytes[32]), 0x01);
        QCOMPARE(int(std::count(bytes.begin(), bytes.end(), 0)), 62);
    }

    // A species caught has been seen: catching marks it seen, unmarking it as
    // seen unmarks it as caught; the other two changes leave the other flag.
    void seenAndCaught_data() {
        QTest::addColumn<bool>("seen");
        QTest::addColumn<bool>("caught");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("seenAfter");
        QTest::addColumn<bool>("caughtAfter");
        QTest::newRow("catch one not seen") << false << false << "catch" << true << true;
        QTest::newRow("release one caught") << true << true << "release" << true << false;
        QTest::newRow("see one") << false << false << "see" << true << false;
        QTest::newRow("unsee one caught") << true << true << "unsee" << false << false;
        QTest::newRow("unsee one only seen") << true << false << "unsee" << false << false;
    }
    void seenAndCaught() {
        QFETCH(bool, seen);
        QFETCH(bool, caught);
        QFETCH(QString, change);
        QFETCH(bool, seenAfter);
        QFETCH(bool, caughtAfter);
        constexpr int species = 152;
        PokedexFlags dex;
        dex.Seen.fill(0xFF); // the neighbours' bits stay as they are
        bag::SetPokedexBit(dex.Seen, species, seen);
        bag::SetPokedexBit(dex.Caught, species, caught);
        if (change == "catch" || change == "release") {
            bag::SetCaught(dex, species, change == "catch");
        } else {
            bag::SetSeen(dex, species, change == "see");
        }
        QCOMPARE(bag::PokedexBit(dex.Seen, species), seenAfter);
        QCOMPARE(bag::PokedexBit(dex.Caught, species), caughtAfter);
        QVERIFY(bag::PokedexBit(dex.Seen, species + 1) &&
                !bag::PokedexBit(dex.Caught, species + 1));
    }

    // The quantities from 0x369E belong to the item ids 191..249 without 195
    // and 220.
    void machineItems_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("item");
        QTest::newRow("TM01") << 0 << 191;
        QTest::newRow("TM04") << 3 << 194;
        QTest::newRow("TM05 after the unused 195") << 4 << 196;
        QTest::newRow("TM28") << 27 << 219;
        QTest::newRow("TM29 after the unused 220") << 28 << 221;
        QTest::newRow("TM50") << 49 << 242;
        QTest::newRow("HM01") << 50 << 243;
        QTest::newRow("HM07") << 56 << 249;
    }
    void machineItems() {
        QFETCH(int, index);
        QTEST(int(bag::MachineItem(static_cast<std::size_t>(index))), "item");
    }

    void balls() {
        const std::array<int, 12> balls = {1, 2, 4, 5, 157, 159, 160, 161, 164, 165, 166, 177};
        for (int id = 0; id < 256; ++id) {
            const bool ball = std::find(balls.begin(), balls.end(), id) != balls.end();
            QVERIFY2(bag::IsBall(static_cast<std::uint8_t>(id)) == ball,
                     qPrintable(QString::number(id)));
        }
    }
};

QTEST_APPLESS_MAIN(TestBag)
#include "tst_bag.moc"
