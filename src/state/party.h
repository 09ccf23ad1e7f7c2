// A party member with everything the party keeps of it, and the operations
// that insert, remove, move and swap members while keeping those together.
#pragma once

#include "state/records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// One member as the party holds it, apart from the count: its roster entry
// (the species list after the count; EggSpecies for an egg, whose real
// species is in Mon), its 48 bytes, its original trainer's name and its
// nickname.
struct MemberRecord {
    std::uint8_t Roster = 0;
    PartyMon Mon;
    GameNickname OtName{};
    GameNickname Nickname{};
    bool operator==(const MemberRecord&) const = default;
};

// The player, as a new member's original trainer and as the one a changed
// original trainer may now match.
struct Trainer {
    std::uint16_t Id = 0;
    GameName Name{};
    bool operator==(const Trainer&) const = default;
};
Trainer PlayerOf(const StateRecords& records);

// A name as the game reads it: the bytes before its first terminator (0x50).
std::span<const std::uint8_t> NameBeforeTerminator(std::span<const std::uint8_t> name);

// How many members the party holds: the count as a save writes it, 0..6 (0
// before the first Pokémon).
std::size_t PartyCountOf(const StateRecords& records);

// Member `index` (0 for member 1, up to 5), whatever the count.
MemberRecord MemberAt(const StateRecords& records, std::size_t index);

// Each operation below works on members within the count, sets the count and
// the roster entry after the last member (0xFF) as the game keeps them, and
// returns whether it was done. One it refuses (a place beyond the count, a
// full party, the last member, a member moved to its own place) leaves the
// records as they were.

// Puts `member` in place of member `index` (< count).
bool ReplaceMember(StateRecords& records, std::size_t index, const MemberRecord& member);
// Puts `member` at `index` (0..count); the members from there move one place
// on. Not when the party holds six.
bool InsertMember(StateRecords& records, std::size_t index, const MemberRecord& member);
// Takes member `index` out; the members after it move one place back. The
// slot after the new last member keeps the bytes of the old last one, as in
// the game. Never the last member: the count stays at least 1.
bool RemoveMember(StateRecords& records, std::size_t index);
// Moves member `from` to place `to`; the members between move one place.
bool MoveMember(StateRecords& records, std::size_t from, std::size_t to);
// Exchanges members `a` and `b`.
bool SwapMembers(StateRecords& records, std::size_t a, std::size_t b);

// Where a member that comes in (a new one, a pasted or an imported one) goes:
// in at Index, the members from there moving one on, or in place of member
// Index.
struct MemberPlace {
    std::size_t Index = 0;
    bool Replace = false;
    bool operator==(const MemberPlace&) const = default;
};
// After the last member while the party has room, else in place of member
// `selected` (0..5; a selection past the count takes the last member's place).
MemberPlace PlaceAfterLast(const StateRecords& records, std::size_t selected);
// Onto member tab `tab` (0..5): in place of that member when the tab is
// within the count, else after the last member (a full party has no tab
// past its count).
MemberPlace PlaceOnTab(const StateRecords& records, std::size_t tab);
// Puts `member` at `place` (InsertMember or ReplaceMember); false when that
// place is refused, with the records left alone.
bool PutMember(StateRecords& records, const MemberPlace& place, const MemberRecord& member);

// Whether slot `index` (0..5) holds a member the game can show: a roster
// entry that is neither the end of the list (0xFF) nor 0, and a species byte
// of one of the 251 species (an egg's roster entry, 0xFD, counts).
bool HoldsMember(const StateRecords& records, std::size_t index);
// The slots within the count that hold no such member, first first: a count
// raised over slots the game never filled.
std::vector<std::size_t> SlotsWithoutMember(const StateRecords& records);

} // namespace velmora
