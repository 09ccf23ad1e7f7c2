// A new party member made the way the game makes one when it gives or
// catches a Pokémon.
#pragma once

#include "codecs/gamerules.h"
#include "state/party.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velmora::rules {

// What the player chooses for a new member beyond its species and level.
struct NewMemberChoices {
    velmora::rules::Dvs Dvs;
    // Make the DVs shiny as MakeShiny does: Defense, Speed and Special 10, and
    // the nearest shiny Attack DV that keeps the gender.
    bool Shiny = false;
    std::uint8_t HeldItem = 0;
    // Game text; the species' name as the game spells it when empty.
    std::optional<GameNickname> Nickname;
};

// The member the game makes of species 1..251 at level 1..100, with the
// player as its original trainer: experience for the level, no stat
// experience, the level-up moves the game fills in with their base PP, the
// stats by the game's formula with HP at its maximum, happiness 70, no
// Pokérus and no status; the roster entry is the species. Nothing for a
// species or level outside those ranges.
std::optional<MemberRecord> NewMember(std::uint8_t species, int level,
                                      const NewMemberChoices& choices, const Trainer& player);

// The moves the game gives a new member of `species` at `level`: it walks the
// species' level-up moves in order and stops at the first one above the
// level; a move not yet known goes into the first empty slot or, when all
// four are taken, the four shift one place (the first is forgotten) and it
// goes last. Empty slots are 0.
std::array<std::uint8_t, 4> StartingMoves(std::uint8_t species, int level);

// The member details window's two rules, on the member as edited: its
// stats by the game's formula from its species, DVs, stat experience and
// level, with its HP lowered to the new maximum; and the experience at which
// the game reaches its level. Each returns false, changing nothing, for a
// species outside the 251 (and, for the experience, a level outside 1..100).
bool RecalculateStats(PartyMon& member);
bool SetExperienceForLevel(PartyMon& member);

// Every species' base happiness in Gold and Silver.
inline constexpr std::uint8_t BaseHappiness = 70;

} // namespace velmora::rules
