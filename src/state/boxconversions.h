// The game's conversions between a party member (48 bytes) and a box member
// (32 bytes): putting a member into a PC box or the day-care keeps its first
// 32 bytes; taking one out works out what the box does not keep (status, HP,
// stats) and, from the day-care, what it learnt while it grew there.
#pragma once

#include "state/boxmon.h"
#include "state/party.h"

#include <cstdint>
#include <optional>

namespace velmora {

// The member as the day-care keeps it: its first 32 bytes, its original
// trainer's name and its nickname, as they are.
BoxMon ToBoxMon(const MemberRecord& member);

// The member as a PC box keeps it: as ToBoxMon, and the game fills the PP of
// each move up to its max with the move's PP Ups (kept). It stops at the
// first empty move slot; a move it does not know (an id above 251) keeps its
// PP byte.
BoxMon ToPcBoxMon(const MemberRecord& member);

// The member the game makes of a box member when it takes it out of a PC
// box: the level from the experience (written into the level byte), max HP
// and the five stats by the formula from the DVs and stat experience at that
// level, status 0 and HP = max HP, or HP 0 for an egg (`roster` is the box's
// species list entry, EggSpecies for an egg). Moves, PP, experience and the
// rest stay as the box keeps them; the unused byte after the status is 0.
// Nothing for a species outside 1..251.
std::optional<MemberRecord> TakeOutOfPcBox(const BoxMon& mon, std::uint8_t roster);

// The member the game hands back when a parent is taken back from the
// day-care: the level from the experience it gained there, the stats at that
// level, the level-up moves of the levels it gained (LearnMovesOnTheWay from
// its stored level byte), then healed: status 0, HP = max HP and each move's
// PP full with its PP Ups. Its experience becomes the least of its new level,
// as the game's own routine sets it (what it had above that is dropped). The
// roster entry is its species. Nothing for a species outside 1..251.
std::optional<MemberRecord> TakeOutOfDayCare(const BoxMon& parent);

// The game's learnset walk for a member that grew from level `from` to level
// `to`: the species' level-up moves of the levels above `from` and at most
// `to`, in the game's order (the walk stops at the first move above `to`).
// A move the member knows already is passed over; another goes into the first
// empty slot, or, when all four are taken, the four moves shift one place
// down with their PP bytes (the first is forgotten) and it goes last. A move
// put in this way gets its base PP and no PP Ups. From level 0 this gives a
// new member's moves.
void LearnMovesOnTheWay(PartyMon& mon, int from, int to);

// Whether a member read from a file is in box form: its status, HP, max HP
// and the five stats all 0, as a file written from a box keeps them.
bool IsInBoxForm(const PartyMon& mon);

// A member read from a file in box form, taken out as the game takes one out
// of a PC box, but at its own level byte: max HP and the five stats by the
// formula at that level, status 0, HP = max HP (an egg's roster entry: HP 0).
// Everything else stays as read. Nothing for a species outside 1..251.
std::optional<MemberRecord> TakeOutOfFileBoxForm(const MemberRecord& member);

} // namespace velmora
