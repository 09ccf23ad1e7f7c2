// The game's own rules for a party member, as plain functions of values:
// what the DVs decide (HP DV, shininess, gender, Unown's letter, Hidden
// Power), the stats the game computes, the experience of each level by
// growth rate and the level of an experience, and the max PP of a move.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::rules {

// The four stored DVs, 0..15 each.
struct Dvs {
    int Attack = 0;
    int Defense = 0;
    int Speed = 0;
    int Special = 0;
    bool operator==(const Dvs&) const = default;
};
inline constexpr int DvMaximum = 15;

// From the member's two DV bytes: Attack << 4 | Defense, Speed << 4 | Special.
Dvs DvsFromBytes(std::uint8_t first, std::uint8_t second);
std::array<std::uint8_t, 2> BytesOfDvs(const Dvs& dvs);

// The HP DV, made of the lowest bit of each stored DV.
int HpDv(const Dvs& dvs);

bool IsShiny(const Dvs& dvs);
// The DV that every shiny member has in Defense, Speed and Special.
inline constexpr int ShinyDv = 10;

enum class Gender { Male, Female, Genderless };
// By the species' gender ratio byte: 255 genderless, 254 always female, 0
// always male, otherwise female when (Attack << 4 | Speed) <= ratio.
Gender GenderOf(const Dvs& dvs, std::uint8_t genderRatio);

// Unown's letter, 1 (A) .. 26 (Z).
int UnownLetter(const Dvs& dvs);

struct HiddenPower {
    int Type = 0;  // 0..15, see HiddenPowerTypeName
    int Power = 0; // 31..70
    bool operator==(const HiddenPower&) const = default;
};
HiddenPower HiddenPowerOf(const Dvs& dvs);
// "Fighting" .. "Dark"; empty beyond 0..15.
std::string_view HiddenPowerTypeName(int type);

// Shiny DVs: Defense, Speed and Special 10, and the shiny Attack DV nearest
// the present one that keeps the member's gender under genderRatio; when none
// keeps it (or no ratio is known), the nearest shiny Attack DV. Of two equally
// near, the lower.
Dvs MakeShiny(const Dvs& dvs, std::optional<std::uint8_t> genderRatio);

// A species' six base stats.
struct BaseStats {
    int Hp = 0;
    int Attack = 0;
    int Defense = 0;
    int Speed = 0;
    int SpecialAttack = 0;
    int SpecialDefense = 0;
    bool operator==(const BaseStats&) const = default;
};

// Max HP and the five stats as the game computes them.
struct Stats {
    int MaxHp = 0;
    int Attack = 0;
    int Defense = 0;
    int Speed = 0;
    int SpecialAttack = 0;
    int SpecialDefense = 0;
    bool operator==(const Stats&) const = default;
};
inline constexpr int StatCap = 999;
// The six in that order: max HP, Attack, Defense, Speed, Sp. Atk, Sp. Def.
constexpr std::array<int, 6> StatList(const Stats& s) {
    return {s.MaxHp, s.Attack, s.Defense, s.Speed, s.SpecialAttack, s.SpecialDefense};
}

// Stat experience of HP, Attack, Defense, Speed and Special, in file order.
using StatExperience = std::array<std::uint16_t, 5>;

// The least whole b >= 1 with b * b >= statExperience, at most 255.
int StatExperienceRoot(std::uint16_t statExperience);
// One stat: HP when isHp (dv is then the HP DV), else any other stat.
int StatValue(int base, int dv, std::uint16_t statExperience, int level, bool isHp);
Stats ComputeStats(const BaseStats& base, const Dvs& dvs, const StatExperience& statExperience,
                   int level);

// Growth rates by their index in the game's data.
enum class GrowthRate : std::uint8_t {
    MediumFast = 0,
    SlightlyFast = 1,
    SlightlySlow = 2,
    MediumSlow = 3,
    Fast = 4,
    Slow = 5,
};
inline constexpr int LevelMinimum = 1;
inline constexpr int LevelMaximum = 100;

// The least experience of level 1..100 (a level outside is taken as the
// nearest end). Where the formula falls below zero, 0.
std::uint32_t ExperienceForLevel(GrowthRate rate, int level);
// The highest level in 2..100 whose experience `experience` reaches, else 1.
int LevelForExperience(GrowthRate rate, std::uint32_t experience);

// A move's max PP with 0..3 PP Ups.
int MaxPp(int basePp, int ppUps);

} // namespace velmora::rules
