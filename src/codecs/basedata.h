// The game's base data: for each of the 251 species its base stats, gender
// ratio byte, growth rate, level-up moves and name as the game spells it, and
// for each of the 251 moves its base PP. Ids outside 1..251 have none.
#pragma once

#include "codecs/gamerules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora::rules {

struct SpeciesData {
    BaseStats Base;
    std::uint8_t GenderRatio = 0;
    GrowthRate Growth = GrowthRate::MediumFast;
};

inline constexpr std::size_t SpeciesCount = 251;
inline constexpr std::size_t MoveCount = 251;
// The longest species name, in characters (a nickname's length).
inline constexpr std::size_t SpeciesNameLength = 10;

// A level-up move: learnt at Level.
struct LevelMove {
    std::uint8_t Level = 0;
    std::uint8_t Move = 0;
    bool operator==(const LevelMove&) const = default;
};

// The data of species 1..251; nothing for 0 and 252..255.
std::optional<SpeciesData> FindSpecies(std::uint8_t species);
// The base PP of moves 1..251; nothing for 0 and 252..255.
std::optional<int> BasePp(std::uint8_t move);
// The level-up moves of species 1..251 in the game's order; empty for 0 and
// 252..255.
std::span<const LevelMove> Learnset(std::uint8_t species);
// The name of species 1..251 as the game spells it, in game text without the
// terminator (1..10 bytes); empty for 0 and 252..255.
std::span<const std::uint8_t> SpeciesNameBytes(std::uint8_t species);

} // namespace velmora::rules
