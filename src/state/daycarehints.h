// What the day-care window points out about the day-care and the roaming
// beasts: where their bytes disagree with each other or with what the game
// does with them. Each hint is worded here; the window only shows it. None of
// them blocks an edit.
#pragma once

#include "state/daycare.h"
#include "state/memberhints.h"
#include "state/roaming.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

// The day-care's rows in the window.
enum class DayCareRow { Parent1, Parent2, Egg };

enum class DayCareHintKind {
    FlagWithoutParent,     // a parent flag set, and the slot holds no species of the 251
    ParentWithoutFlag,     // the slot holds a member, and its flag says it is empty
    EggReadyWithoutEgg,    // the egg-ready flag set, and the egg holds no species of the 251
    CompatibleWithoutPair, // the mark that the two get along without both parents
    PairNotBreeding,       // both parents in, neither that mark nor an egg ready
};

struct DayCareHint {
    DayCareRow Row = DayCareRow::Parent1;
    DayCareHintKind Kind = DayCareHintKind::FlagWithoutParent;
    std::string Text; // UTF-8
    bool operator==(const DayCareHint&) const = default;
};

// The hints that hold: parent 1's, parent 2's, then the egg's.
std::vector<DayCareHint> DayCareHints(const DayCare& dayCare, const SpeciesNamer& speciesName);

enum class BeastHintKind {
    OffRoamingMaps, // a beast on a map that is not one of the 16 it roams
    DvsDrawnAnew,   // HP 0: the game draws new DVs at the next encounter
};

struct BeastHint {
    std::size_t Beast = 0; // 0 Raikou, 1 Entei, 2 Suicune
    BeastHintKind Kind = BeastHintKind::OffRoamingMaps;
    std::string Text; // UTF-8
    bool operator==(const BeastHint&) const = default;
};

// The hints of the beasts still roaming (species not 0), beast by beast.
std::vector<BeastHint> BeastHints(const RoamingBeasts& beasts);

// What a state taken in a battle (battle mode not 0) means for this window:
// the battle notice, and that the members a put in or a take back moves are
// then mixed up with the battle's copy. Empty outside a battle.
std::string DayCareBattleHint(std::uint8_t battleMode);

// Why the day-care would not take a member or give one back, as a sentence
// for the player ("The party is full: ..."); empty for None.
std::string RefusalText(DayCareRefusal refusal);

// How a map is named in a hint and in the window: "Route 29", or, for a
// group and number that name no map of the game, "group 30, map 7".
std::string MapLabel(rules::MapId map);

} // namespace velmora
