// The roaming beasts: their bytes at the game's addresses, what the game does
// to them (a roll anew, caught or beaten, back to roaming), and the hints the
// window shows about them.
#include "state/daycarehints.h"
#include "state/roaming.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace velmora;

namespace {

using Bytes = std::vector<int>;
using Change = std::function<void(RoamingBeasts&)>;
using Kinds = std::vector<std::pair<std::size_t, BeastHintKind>>;

// Raikou on Route 42 (group 2, map 5), Entei on Route 37 (10, 4), Suicune on
// Route 38 (1, 12), each met once (HP kept) at level 40.
RoamingBeasts Roaming() {
    RoamingBeasts beasts;
    beasts[0] = {243, 40, {2, 5}, 130, {0xAB, 0xCD}};
    beasts[1] = {244, 41, {10, 4}, 150, {0x12, 0x34}};
    beasts[2] = {245, 42, {1, 12}, 140, {0xFA, 0xAA}};
    return beasts;
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Kinds)

class TestRoaming : public QObject {
    Q_OBJECT

  private slots:
    // wRoamMon1 lies at 0xDD1A in work RAM, file 0xDD1A - 0x9EE0 = 0x3E3A;
    // each beast takes 7 bytes: species, level, map group, map number, HP,
    // DVs (2).
    void decodeEncode() {
        QCOMPARE(roaming::Offset, std::size_t(0xDD1A - 0x9EE0));
        QCOMPARE(roaming::End, std::size_t(0x3E4F));
        RoamingBytes bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(0xF0 - i);
        }
        const RoamingBeasts beasts = DecodeBeasts(bytes);
        // Entei, file 0x3E41: bytes 7..13 of the block.
        const RoamBeast& entei = beasts[1];
        QCOMPARE(int(entei.Species), 0xF0 - 7);
        QCOMPARE(int(entei.Level), 0xF0 - 8);
        QCOMPARE(int(entei.Map.Group), 0xF0 - 9);
        QCOMPARE(int(entei.Map.Number), 0xF0 - 10);
        QCOMPARE(int(entei.Hp), 0xF0 - 11);
        QCOMPARE(int(entei.DvBytes[0]), 0xF0 - 12);
        QCOMPARE(int(entei.DvBytes[1]), 0xF0 - 13);
        // Suicune, file 0x3E48: its species at byte 14, its last DV byte at 20.
        QCOMPARE(int(beasts[2].Species), 0xF0 - 14);
        QCOMPARE(int(beasts[2].DvBytes[1]), 0xF0 - 20);
        QVERIFY(EncodeBeasts(beasts) == bytes);
    }

    // The DVs as the game packs them, each kept within 0..15.
    void dvs() {
        RoamBeast beast;
        beast.SetDvs({10, 10, 10, 10});
        QCOMPARE((Bytes{beast.DvBytes[0], beast.DvBytes[1]}), (Bytes{0xAA, 0xAA}));
        QVERIFY(rules::IsShiny(beast.Dvs()));
        beast.SetDvs({16, -1, 3, 14});
        QCOMPARE((Bytes{beast.DvBytes[0], beast.DvBytes[1]}), (Bytes{0xF0, 0x3E}));
        QCOMPARE(beast.Dvs(), (rules::Dvs{15, 0, 3, 14}));
    }

    // What the game does to a beast, each changing only its own bytes.
    void operations_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Bytes>("entei");
        // Entei as it stands: 244, 41, Route 37 (10, 4), HP 150, DVs 0x12 0x34.
        QTest::newRow("roll anew: HP 0") << Change([](RoamingBeasts& b) { RollAnew(b[1]); })
                                         << Bytes{244, 41, 10, 4, 0, 0x12, 0x34};
        QTest::newRow("caught or beaten: species 0, HP 0, no map")
            << Change([](RoamingBeasts& b) { SetGone(b[1]); })
            << Bytes{0, 41, 0xFF, 0xFF, 0, 0x12, 0x34};
        QTest::newRow("back from gone: its start map, Route 37") << Change([](RoamingBeasts& b) {
            SetGone(b[1]);
            SetRoaming(b[1], 1);
        }) << Bytes{244, 41, 10, 4, 0, 0x12, 0x34};
        QTest::newRow("back to roaming keeps a roaming map") << Change([](RoamingBeasts& b) {
            b[1].Species = 0;
            b[1].Map = {26, 1}; // Route 30
            SetRoaming(b[1], 1);
        }) << Bytes{244, 41, 26, 1, 0, 0x12, 0x34};
        QTest::newRow("back to roaming from a map off the table") << Change([](RoamingBeasts& b) {
            b[1].Map = {22, 1}; // Route 40
            SetRoaming(b[1], 1);
        }) << Bytes{244, 41, 10, 4, 0, 0x12, 0x34};
        QTest::newRow("back to roaming at level 0: 40") << Change([](RoamingBeasts& b) {
            b[1].Level = 0;
            SetRoaming(b[1], 1);
        }) << Bytes{244, 40, 10, 4, 0, 0x12, 0x34};
    }
    void operations() {
        QFETCH(Change, change);
        QFETCH(Bytes, entei);
        RoamingBeasts beasts = Roaming();
        const RoamingBytes before = EncodeBeasts(beasts);
        change(beasts);
        const RoamingBytes after = EncodeBeasts(beasts);
        QCOMPARE(Bytes(after.begin() + 7, after.begin() + 14), entei);
        QCOMPARE(Bytes(after.begin(), after.begin() + 7),
                 Bytes(before.begin(), before.begin() + 7));
        QCOMPARE(Bytes(after.begin() + 14, after.end()), Bytes(before.begin() + 14, before.end()));
    }

    // Where the game starts each beast, and its species.
    void startMaps() {
        const std::vector<std::string_view> names = {rules::MapName(roaming::StartMaps[0]),
                                                     rules::MapName(roaming::StartMaps[1]),
                                                     rules::MapName(roaming::StartMaps[2])};
        QCOMPARE(names, (std::vector<std::string_view>{"Route 42", "Route 37", "Route 38"}));
        QCOMPARE((Bytes(roaming::BeastSpecies.begin(), roaming::BeastSpecies.end())),
                 (Bytes{243, 244, 245}));
        RoamBeast suicune;
        SetRoaming(suicune, 2);
        QVERIFY((suicune == RoamBeast{245, 40, {1, 12}, 0, {}}));
    }

    // Which hints hold, and for each case the words of the first.
    void hints_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Kinds>("kinds");
        QTest::addColumn<QString>("text");
        using K = BeastHintKind;
        const auto row = [](const char* name, Change change, Kinds kinds, const char* text) {
            QTest::newRow(name) << change << kinds << QString::fromUtf8(text);
        };
        row(
            "three roaming, met", [](RoamingBeasts&) {}, {}, "");
        row(
            "gone, on no map and HP 0", [](RoamingBeasts& b) { SetGone(b[0]); }, {}, "");
        row(
            "a beast to be rolled anew", [](RoamingBeasts& b) { RollAnew(b[2]); },
            {{2, K::DvsDrawnAnew}},
            "Suicune's HP is 0: the game draws new DVs and gives it full HP at the next "
            "encounter, so the DVs here will not last.");
        row(
            "on a map off the table",
            [](RoamingBeasts& b) {
                b[0].Map = {22, 1};
            },
            {{0, K::OffRoamingMaps}},
            "Raikou is on Route 40, not one of the 16 maps it roams: the game moves a beast only "
            "from those maps, so it stays there until the game is next continued from its save, "
            "which puts it on one of them.");
        row(
            "on a map the game has not",
            [](RoamingBeasts& b) {
                b[1].Map = {30, 7};
            },
            {{1, K::OffRoamingMaps}},
            "Entei is on group 30, map 7, not one of the 16 maps it roams: the game moves a "
            "beast only from those maps, so it stays there until the game is next continued "
            "from its save, which puts it on one of them.");
        row(
            "present with no map",
            [](RoamingBeasts& b) {
                b[1].Map = roaming::NoMap;
                b[1].Hp = 0;
            },
            {{1, K::OffRoamingMaps}, {1, K::DvsDrawnAnew}},
            "Entei has no map: the game neither moves it nor meets it.");
    }
    void hints() {
        QFETCH(Change, change);
        QFETCH(Kinds, kinds);
        QFETCH(QString, text);
        RoamingBeasts beasts = Roaming();
        change(beasts);
        const std::vector<BeastHint> hints = BeastHints(beasts);
        Kinds got;
        for (const BeastHint& hint : hints) {
            got.emplace_back(hint.Beast, hint.Kind);
        }
        QCOMPARE(got, kinds);
        QCOMPARE(hints.empty() ? QString() : QString::fromStdString(hints.front().Text), text);
    }

    // A map's label: its name, or its group and number.
    void mapLabel() {
        QCOMPARE(MapLabel({24, 3}), std::string("Route 29"));
        QCOMPARE(MapLabel({0, 0}), std::string("group 0, map 0"));
        QCOMPARE(MapLabel(roaming::NoMap), std::string("group 255, map 255"));
    }
};

QTEST_APPLESS_MAIN(TestRoaming)
#include "tst_roaming.moc"
