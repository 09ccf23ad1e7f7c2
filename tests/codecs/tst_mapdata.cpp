// The game's maps by group and number, and its roaming table, as the
// generated tables hold them (checked against tools/data/maps.tsv and the
// game's roaming table by hand).
#include "codecs/mapdata.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace velmora::rules;

// Checks the map look-ups from three sides: fixed group and number pairs go through MapName, the
// roaming list is walked in order with its entries fed back to IsRoamMap, and the whole table is
// scanned for names and sort order. A slot ending in _data fills rows, and Qt Test runs the slot
// of the same name once per row. The slots share no state, so one can run alone.
class TestMapData : public QObject {
    Q_OBJECT

  private slots:
    void names_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("the first map") << 1 << 1 << "Olivine Pokecenter 1F";
        QTest::newRow("Route 38") << 1 << 12 << "Route 38";
        QTest::newRow("the last of group 1") << 1 << 14 << "Olivine City";
        QTest::newRow("Route 29") << 24 << 3 << "Route 29";
        QTest::newRow("the last map") << 26 << 11 << "Route 31 Violet Gate";
        // A pair outside the table gives an empty name, not an error. The rows step just past the
        // edges: group 0, number 15 where group 1 ends at 14, number 0, and group 27 after 26.
        QTest::newRow("group 0") << 0 << 0 << "";
        QTest::newRow("past group 1's last") << 1 << 15 << "";
        QTest::newRow("map 0 of a group") << 2 << 0 << "";
        QTest::newRow("past the last group") << 27 << 1 << "";
        QTest::newRow("the game's no map") << 255 << 255 << "";
    }
    void names() {
        QFETCH(int, group);
        QFETCH(int, number);
        const std::string_view name =
            MapName({static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(number)});
        // The name is a view with its own length, so pointer and size are passed together instead
        // of relying on a terminating NUL.
        QTEST(QString::fromUtf8(name.data(), qsizetype(name.size())), "name");
    }

    // The 16 maps in the game's order: Routes 29 to 39, then 42 to 46.
    void roamingTable() {
        std::vector<std::string> names;
        for (const MapId map : RoamMaps()) {
            names.emplace_back(MapName(map));
            QVERIFY(IsRoamMap(map));
        }
        const std::vector<std::string> expected = {"Route 29", "Route 30", "Route 31", "Route 32",
                                                   "Route 33", "Route 34", "Route 35", "Route 36",
                                                   "Route 37", "Route 38", "Route 39", "Route 42",
                                                   "Route 43", "Route 44", "Route 45", "Route 46"};
        // Comparing whole vectors makes a missing, extra or reordered map fail.
        QCOMPARE(names, expected);
    }

    void outsideTheRoamingTable_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("number");
        QTest::newRow("Route 40, a water route") << 22 << 1;
        QTest::newRow("Route 41, a water route") << 22 << 2;
        QTest::newRow("Route 27") << 24 << 2;
        QTest::newRow("Route 38 Ecruteak Gate") << 1 << 9;
        QTest::newRow("the game's no map") << 255 << 255;
        QTest::newRow("0, 0") << 0 << 0;
    }
    void outsideTheRoamingTable() {
        QFETCH(int, group);
        QFETCH(int, number);
        QVERIFY(!IsRoamMap({static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(number)}));
    }

    // Every map of the table has a name, in ascending order, as the look-up
    // needs; maps.tsv lists 368.
    void allMaps() {
        const std::span<const MapId> maps = AllMaps();
        QCOMPARE(maps.size(), std::size_t(368));
        for (std::size_t i = 0; i < maps.size(); ++i) {
            QVERIFY(!MapName(maps[i]).empty());
            // The first map has no predecessor, and i - 1 would wrap around at 0.
            if (i > 0) {
                const MapId a = maps[i - 1];
                const MapId b = maps[i];
                // The order is strict, so a duplicate pair fails as well.
                QVERIFY(a.Group < b.Group || (a.Group == b.Group && a.Number < b.Number));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestMapData)
#include "tst_mapdata.moc"
