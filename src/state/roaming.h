// The three roaming beasts (work RAM 0xDD1A-0xDD2E, file 0x3E3A-0x3E4E):
// Raikou, Entei and Suicune, 7 bytes each.
#pragma once

#include "codecs/gamerules.h"
#include "codecs/mapdata.h"
#include "state/layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

namespace roaming {
inline constexpr std::size_t Offset = layout::BeastsOffset;
inline constexpr std::size_t BeastWidth = 7;
inline constexpr std::size_t BeastCount = 3;
inline constexpr std::size_t Width = BeastCount * BeastWidth;
inline constexpr std::size_t End = Offset + Width; // 0x3E4F
static_assert(Width == layout::BeastsWidth && End == layout::BlocksEnd);
// A beast's bytes: species, level, map group, map number, HP, DVs (2).
inline constexpr std::size_t Species = 0;
inline constexpr std::size_t Level = 1;
inline constexpr std::size_t MapGroup = 2;
inline constexpr std::size_t MapNumber = 3;
inline constexpr std::size_t Hp = 4;
inline constexpr std::size_t Dvs = 5;
static_assert(Dvs + 2 == BeastWidth);

// Raikou, Entei, Suicune, in the order of their records.
inline constexpr std::array<std::uint8_t, BeastCount> BeastSpecies = {243, 244, 245};
// Where the game starts each one: Route 42, Route 37, Route 38.
inline constexpr std::array<rules::MapId, BeastCount> StartMaps = {{{2, 5}, {10, 4}, {1, 12}}};
inline constexpr std::uint8_t StartLevel = 40;
// The map of a beast caught or beaten (the game's "no map").
inline constexpr rules::MapId NoMap = {0xFF, 0xFF};
} // namespace roaming

struct RoamBeast {
    std::uint8_t Species = 0; // 0 once caught or beaten
    std::uint8_t Level = 0;
    rules::MapId Map;
    // Only the low byte of its HP; 0 makes the game draw new DVs and give it
    // full HP at the next encounter.
    std::uint8_t Hp = 0;
    std::array<std::uint8_t, 2> DvBytes{}; // Attack << 4 | Defense, Speed << 4 | Special

    bool Present() const { return Species != 0; }
    rules::Dvs Dvs() const;
    // Each DV kept within 0..15.
    void SetDvs(const rules::Dvs& dvs);

    bool operator==(const RoamBeast&) const = default;
};
using RoamingBeasts = std::array<RoamBeast, roaming::BeastCount>;

// The beasts' bytes, file offsets roaming::Offset to roaming::End. The
// records hold every byte, so encoding what was decoded gives the same bytes.
using RoamingBytes = std::array<std::uint8_t, roaming::Width>;
RoamingBeasts DecodeBeasts(std::span<const std::uint8_t, roaming::Width> bytes);
RoamingBytes EncodeBeasts(const RoamingBeasts& beasts);

// HP 0, as the game's own start sets it: at the next encounter the game draws
// new DVs and gives the beast full HP.
void RollAnew(RoamBeast& beast);
// As the game leaves a beast caught or beaten: species 0, HP 0, no map.
void SetGone(RoamBeast& beast);
// Back to roaming, as the game starts beast `which` (0 Raikou, 1 Entei,
// 2 Suicune): its species, HP 0 (new DVs and full HP at the next encounter),
// its start map unless it stands on a map of the roaming table, and level 40
// unless it has a level.
void SetRoaming(RoamBeast& beast, std::size_t which);

} // namespace velmora
