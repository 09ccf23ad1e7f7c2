// The game's maps by group and number, with the names the disassembly gives
// them ("Route 29"), and the game's roaming table: the 16 maps the roaming
// beasts start from and move among (Routes 29-39 and 42-46).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::rules {

struct MapId {
    std::uint8_t Group = 0;
    std::uint8_t Number = 0;
    bool operator==(const MapId&) const = default;
};

// The map's name; empty for a group and number that name no map of the game.
std::string_view MapName(MapId map);

// Every map of the game, in ascending order of group and number.
std::span<const MapId> AllMaps();

// The roaming table, in the game's order.
std::span<const MapId> RoamMaps();
bool IsRoamMap(MapId map);

} // namespace velmora::rules
