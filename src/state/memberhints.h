// What the member details window points out about a member: where its bytes
// disagree with each other, with the game's rules or with the loaded state.
// Each hint is worded here; the window only shows it.
#pragma once

#include "state/party.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

// One kind per line of hints, in the order the window lists them.
enum class HintKind {
    Battle,          // the state was taken in a battle
    Roster,          // the roster entry is not the member's own species
    Species,         // the species is none of the game's 251
    Level,           // the level and the level of the experience differ
    Experience,      // the experience is above what the member panel's box takes
    Stats,           // stored stats differ from the game's
    Hp,              // HP above max HP
    Pp,              // PP above max PP
    Gender,          // Make Shiny could keep no gender
    OriginalTrainer, // the original trainer's name or ID was changed
};

struct MemberHint {
    HintKind Kind = HintKind::Roster;
    std::string Text; // UTF-8
    bool operator==(const MemberHint&) const = default;
};

struct HintContext {
    // The member as the window shows it: its bytes as edited, its roster
    // entry and its original trainer's name as typed (the nickname is not used).
    MemberRecord Shown;
    // The same member as the last load read it.
    MemberRecord Loaded;
    // The player now.
    Trainer Player;
    // The last Make Shiny found no shiny Attack DV that keeps the gender.
    bool ShinyChangedGender = false;
    // The state's battle mode byte (0 when it was not taken in a battle).
    std::uint8_t BattleMode = 0;
};

// How the window names a species byte in a hint ("25-Pikachu").
using SpeciesNamer = std::function<std::string(std::uint8_t)>;

// The hints that hold, in the order of HintKind, at most one of each kind.
std::vector<MemberHint> MemberHints(const HintContext& context, const SpeciesNamer& speciesName);

} // namespace velmora
