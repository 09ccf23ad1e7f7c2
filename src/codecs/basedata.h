// The game's base data that the member details need: for each of the 251
// species its base stats, gender ratio byte and growth rate, and for each of
// the 251 moves its base PP. Ids outside 1..251 have none.
#pragma once

#include "codecs/gamerules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmora::rules {

struct SpeciesData {
    BaseStats Base;
    std::uint8_t GenderRatio = 0;
    GrowthRate Growth = GrowthRate::MediumFast;
};

inline constexpr std::size_t SpeciesCount = 251;
inline constexpr std::size_t MoveCount = 251;

// The data of species 1..251; nothing for 0 and 252..255.
std::optional<SpeciesData> FindSpecies(std::uint8_t species);
// The base PP of moves 1..251; nothing for 0 and 252..255.
std::optional<int> BasePp(std::uint8_t move);

} // namespace velmora::rules
