// The game's own rules for a party member.
#include "codecs/gamerules.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::rules {

namespace {

// Indexed by HiddenPower::Type, so the order is part of the rule.
constexpr std::array<std::string_view, 16> HiddenPowerTypes = {
    "Fighting", "Flying", "Poison", "Ground",   "Rock",    "Bug", "Ghost",  "Steel",
    "Fire",     "Water",  "Grass",  "Electric", "Psychic", "Ice", "Dragon", "Dark"};

constexpr std::array<int, 8> ShinyAttackDvs = {2, 3, 6, 7, 10, 11, 14, 15};

// GenderOf tests these three ratios before its comparison, which would give the wrong answer for
// them: every key is <= 255, for instance.
constexpr std::uint8_t GenderlessRatio = 255;
constexpr std::uint8_t FemaleOnlyRatio = 254;
constexpr std::uint8_t MaleOnlyRatio = 0;

// The cap matters for the largest values: 255 * 255 is 65025, so 65535 would otherwise give 256.
constexpr int StatExperienceRootMaximum = 255;

} // namespace

Dvs DvsFromBytes(std::uint8_t first, std::uint8_t second) {
    return {first >> 4, first & 0x0F, second >> 4, second & 0x0F};
}

std::array<std::uint8_t, 2> BytesOfDvs(const Dvs& dvs) {
    // The masks keep a DV above 15 from spilling into its neighbour's half of the byte; only its
    // low four bits are stored.
    return {static_cast<std::uint8_t>((dvs.Attack & 0x0F) << 4 | (dvs.Defense & 0x0F)),
            static_cast<std::uint8_t>((dvs.Speed & 0x0F) << 4 | (dvs.Special & 0x0F))};
}

int HpDv(const Dvs& dvs) {
    return (dvs.Attack & 1) << 3 | (dvs.Defense & 1) << 2 | (dvs.Speed & 1) << 1 |
           (dvs.Special & 1);
}

bool IsShiny(const Dvs& dvs) {
    return dvs.Defense == ShinyDv && dvs.Speed == ShinyDv && dvs.Special == ShinyDv &&
           std::find(ShinyAttackDvs.begin(), ShinyAttackDvs.end(), dvs.Attack) !=
               ShinyAttackDvs.end();
}

Gender GenderOf(const Dvs& dvs, std::uint8_t genderRatio) {
    if (genderRatio == GenderlessRatio) {
        return Gender::Genderless;
    }
    if (genderRatio == FemaleOnlyRatio) {
        return Gender::Female;
    }
    if (genderRatio == MaleOnlyRatio) {
        return Gender::Male;
    }
    // The key runs over 0..255 and the comparison includes the ratio itself: with ratio 127,
    // Attack 7 and Speed 15 make 127, female, while Attack 8 and Speed 0 make 128, male.
    const int key = (dvs.Attack & 0x0F) << 4 | (dvs.Speed & 0x0F);
    return key <= genderRatio ? Gender::Female : Gender::Male;
}

int UnownLetter(const Dvs& dvs) {
    // The middle two bits of each DV form a number 0..255, and tens of it count the letters. Four
    // DVs of 10 give 01 each, so 85, and 85 / 10 + 1 is 9, the letter I.
    const int v = ((dvs.Attack >> 1) & 3) << 6 | ((dvs.Defense >> 1) & 3) << 4 |
                  ((dvs.Speed >> 1) & 3) << 2 | ((dvs.Special >> 1) & 3);
    return v / 10 + 1;
}

HiddenPower HiddenPowerOf(const Dvs& dvs) {
    // The type uses the low two bits of Attack and Defense, while x below gathers the top bit of
    // all four DVs.
    const int type = (dvs.Attack & 3) << 2 | (dvs.Defense & 3);
    const int x = (dvs.Attack >> 3 & 1) << 3 | (dvs.Defense >> 3 & 1) << 2 |
                  (dvs.Speed >> 3 & 1) << 1 | (dvs.Special >> 3 & 1);
    // With all DVs 15, x is 15 and the power is (75 + 3) / 2 + 31 = 70; with all 0 it is 31.
    return {type, ((5 * x + (dvs.Special & 3)) >> 1) + 31};
}

std::string_view HiddenPowerTypeName(int type) {
    if (type < 0 || type >= static_cast<int>(HiddenPowerTypes.size())) {
        return {};
    }
    return HiddenPowerTypes[static_cast<std::size_t>(type)];
}

Dvs MakeShiny(const Dvs& dvs, std::optional<std::uint8_t> genderRatio) {
    Dvs shiny{dvs.Attack, ShinyDv, ShinyDv, ShinyDv};
    // Gives the closest shiny Attack DV that passes keep, or nothing when none passes.
    const auto nearest = [&](auto keep) {
        std::optional<int> best;
        for (const int attack : ShinyAttackDvs) {
            if (!keep(attack)) {
                continue;
            }
            // Ascending order: a tie keeps the lower one found first.
            if (!best || std::abs(attack - dvs.Attack) < std::abs(*best - dvs.Attack)) {
                best = attack;
            }
        }
        return best;
    };
    std::optional<int> attack;
    if (genderRatio) {
        const Gender gender = GenderOf(dvs, *genderRatio);
        // Each candidate is judged with Speed 10, because the gender key also contains Speed,
        // which changes here too.
        attack = nearest([&](int a) {
            return GenderOf({a, ShinyDv, ShinyDv, ShinyDv}, *genderRatio) == gender;
        });
    }
    // Reached with a known ratio as well: at ratio 31, DVs of 0 are female, but the lowest shiny
    // key is 2 * 16 + 10 = 42, male, so the gender gives way and Attack becomes 2.
    if (!attack) {
        attack = nearest([](int) { return true; });
    }
    // The unconditional search always finds a value, so attack is set by now.
    shiny.Attack = *attack;
    return shiny;
}

int StatExperienceRoot(std::uint16_t statExperience) {
    int b = 1;
    // Rounds the root up: 0 and 1 give 1, 2 gives 2.
    while (b < StatExperienceRootMaximum && b * b < statExperience) {
        ++b;
    }
    return b;
}

int StatValue(int base, int dv, std::uint16_t statExperience, int level, bool isHp) {
    // Each division truncates, so the order counts. Base 100, DV 15, full stat experience and
    // level 50 give (230 + 63) * 50 / 100 = 146, which makes 151, or 206 for HP.
    const int core = ((base + dv) * 2 + StatExperienceRoot(statExperience) / 4) * level / 100;
    return std::min(StatCap, isHp ? core + level + 10 : core + 5);
}

Stats ComputeStats(const BaseStats& base, const Dvs& dvs, const StatExperience& statExperience,
                   int level) {
    const auto stat = [&](int b, int dv, std::size_t k) {
        return StatValue(b, dv, statExperience[k], level, false);
    };
    // HP has no stored DV and takes the derived one. Both special stats share the Special DV and
    // stat experience entry 4, differing only in their base.
    return {StatValue(base.Hp, HpDv(dvs), statExperience[0], level, true),
            stat(base.Attack, dvs.Attack, 1),
            stat(base.Defense, dvs.Defense, 2),
            stat(base.Speed, dvs.Speed, 3),
            stat(base.SpecialAttack, dvs.Special, 4),
            stat(base.SpecialDefense, dvs.Special, 4)};
}

std::uint32_t ExperienceForLevel(GrowthRate rate, int level) {
    const std::int64_t n = std::clamp(level, LevelMinimum, LevelMaximum);
    const std::int64_t n2 = n * n;
    const std::int64_t n3 = n2 * n;
    std::int64_t experience = 0;
    switch (rate) {
    case GrowthRate::MediumFast:
        experience = n3;
        break;
    case GrowthRate::SlightlyFast:
        // Multiplying before dividing keeps the fraction until the last moment; 3 / 4 on its own
        // would be 0.
        experience = 3 * n3 / 4 + 10 * n2 - 30;
        break;
    case GrowthRate::SlightlySlow:
        experience = 3 * n3 / 4 + 20 * n2 - 70;
        break;
    case GrowthRate::MediumSlow:
        experience = 6 * n3 / 5 - 15 * n2 + 100 * n - 140;
        break;
    case GrowthRate::Fast:
        experience = 4 * n3 / 5;
        break;
    case GrowthRate::Slow:
        experience = 5 * n3 / 4;
        break;
    }
    // MediumSlow at level 1 gives 1 - 15 + 100 - 140 = -54, which would wrap to a huge unsigned
    // number without this floor.
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, experience));
}

int LevelForExperience(GrowthRate rate, std::uint32_t experience) {
    // Going down, the first level reached is the highest: for MediumFast, 1000 gives level 10 and
    // 999 gives 9. Level 1 needs no test, being the fallback.
    for (int level = LevelMaximum; level > LevelMinimum; --level) {
        if (experience >= ExperienceForLevel(rate, level)) {
            return level;
        }
    }
    return LevelMinimum;
}

int MaxPp(int basePp, int ppUps) {
    // Each PP Up adds a fifth of the base, at most 7: base 40 with three becomes 61, base 5
    // becomes 8.
    return basePp + std::clamp(ppUps, 0, 3) * std::min(7, basePp / 5);
}

} // namespace velmora::rules
