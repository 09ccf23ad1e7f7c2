// The game's maps and its roaming table. The tables are generated
// (mapdata.inc, by tools/make_mapdata from the game's data under tools/data);
// this file looks them up.
#include "codecs/mapdata.h"

#include <algorithm>
#include <array>

namespace velmora::rules {

namespace {

struct MapRow {
    std::uint8_t Group = 0;
    std::uint8_t Number = 0;
    std::string_view Name;
};

#include "codecs/mapdata.inc"

bool Before(const MapRow& row, MapId map) {
    return row.Group < map.Group || (row.Group == map.Group && row.Number < map.Number);
}

constexpr std::array<MapId, MapTable.size()> Ids() {
    std::array<MapId, MapTable.size()> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = {MapTable[i].Group, MapTable[i].Number};
    }
    return ids;
}
constexpr std::array<MapId, MapTable.size()> MapIds = Ids();

} // namespace

std::string_view MapName(MapId map) {
    const auto row = std::lower_bound(MapTable.begin(), MapTable.end(), map, Before);
    if (row == MapTable.end() || row->Group != map.Group || row->Number != map.Number) {
        return {};
    }
    return row->Name;
}

std::span<const MapId> AllMaps() {
    return MapIds;
}

std::span<const MapId> RoamMaps() {
    return RoamMapTable;
}

bool IsRoamMap(MapId map) {
    return std::find(RoamMapTable.begin(), RoamMapTable.end(), map) != RoamMapTable.end();
}

} // namespace velmora::rules
