// The party's members kept together: count, roster entry, member, original
// trainer's name and nickname.
#include "state/party.h"

#include <algorithm>

namespace velmora {

namespace {

// A member is spread over four parallel lists, and writing them together keeps a name from ending
// up with another member. The count is left alone; callers that change it use SetCount afterwards.
void Put(StateRecords& records, std::size_t index, const MemberRecord& member) {
    records.PartySpecies.Entries.at(index) = member.Roster;
    records.Party.at(index) = member.Mon;
    records.OtNames.at(index) = member.OtName;
    records.PartyNicknames.at(index) = member.Nickname;
}

// A new count, and the end of the roster after the last member.
void SetCount(StateRecords& records, std::size_t count) {
    // Just the count and the roster's end are written. Slots after the last member keep their
    // other bytes, and a full party gets no end mark here.
    records.PartyCount = static_cast<std::uint8_t>(count);
    if (count < layout::PartySize) {
        records.PartySpecies.Entries[count] = layout::ListEnd;
    }
}

} // namespace

Trainer PlayerOf(const StateRecords& records) {
    return {static_cast<std::uint16_t>(records.PlayerId), records.PlayerName};
}

// Returns a view into the caller's bytes, which must outlive it. A name without a terminator is
// returned whole.
std::span<const std::uint8_t> NameBeforeTerminator(std::span<const std::uint8_t> name) {
    const auto end = std::find(name.begin(), name.end(), GameTextTerminator);
    return name.first(static_cast<std::size_t>(end - name.begin()));
}

// The count byte comes from the records and may be too large, so the functions below use this
// capped count for their range checks and loops.
std::size_t PartyCountOf(const StateRecords& records) {
    return std::min<std::size_t>(records.PartyCount, layout::PartyCountMaximum);
}

// Returns a copy, which lets the callers below overwrite the slot afterwards. The index is checked
// against the lists, not against the count.
MemberRecord MemberAt(const StateRecords& records, std::size_t index) {
    return {records.PartySpecies.Entries.at(index), records.Party.at(index),
            records.OtNames.at(index), records.PartyNicknames.at(index)};
}

bool ReplaceMember(StateRecords& records, std::size_t index, const MemberRecord& member) {
    if (index >= PartyCountOf(records)) {
        return false;
    }
    Put(records, index, member);
    return true;
}

bool InsertMember(StateRecords& records, std::size_t index, const MemberRecord& member) {
    const std::size_t count = PartyCountOf(records);
    // An index equal to the count is allowed and appends.
    if (count >= layout::PartySize || index > count) {
        return false;
    }
    // Runs from the end downwards so that each member is copied before its slot is overwritten.
    // Inserting at 1 among three moves slot 2 to 3 and slot 1 to 2, then fills slot 1.
    for (std::size_t k = count; k > index; --k) {
        Put(records, k, MemberAt(records, k - 1));
    }
    Put(records, index, member);
    SetCount(records, count + 1);
    return true;
}

bool RemoveMember(StateRecords& records, std::size_t index) {
    const std::size_t count = PartyCountOf(records);
    if (count <= static_cast<std::size_t>(layout::PartyCountMinimum) || index >= count) {
        return false;
    }
    // Runs upwards, closing the gap. Removing slot 0 of three moves slot 1 to 0 and slot 2 to 1;
    // SetCount then puts the roster's end in entry 2.
    for (std::size_t k = index; k + 1 < count; ++k) {
        Put(records, k, MemberAt(records, k + 1));
    }
    SetCount(records, count - 1);
    return true;
}

bool MoveMember(StateRecords& records, std::size_t from, std::size_t to) {
    const std::size_t count = PartyCountOf(records);
    if (from >= count || to >= count || from == to) {
        return false;
    }
    // Copied first, since the first shift overwrites this slot.
    const MemberRecord moving = MemberAt(records, from);
    // At most one of the two loops runs, depending on the direction. Moving 0 to 2 turns A, B, C
    // into B, C, A; moving 2 to 0 turns it into C, A, B.
    for (std::size_t k = from; k < to; ++k) {
        Put(records, k, MemberAt(records, k + 1));
    }
    for (std::size_t k = from; k > to; --k) {
        Put(records, k, MemberAt(records, k - 1));
    }
    Put(records, to, moving);
    return true;
}

// Unlike MoveMember, this leaves the members between the two slots where they are.
bool SwapMembers(StateRecords& records, std::size_t a, std::size_t b) {
    const std::size_t count = PartyCountOf(records);
    if (a >= count || b >= count || a == b) {
        return false;
    }
    const MemberRecord first = MemberAt(records, a);
    Put(records, a, MemberAt(records, b));
    Put(records, b, first);
    return true;
}

MemberPlace PlaceAfterLast(const StateRecords& records, std::size_t selected) {
    const std::size_t count = PartyCountOf(records);
    if (count < layout::PartySize) {
        return {count, false};
    }
    // A full party has no free slot, so the selected member is to be replaced; a selection past
    // the end means the last one.
    return {std::min(selected, count - 1), true};
}

MemberPlace PlaceOnTab(const StateRecords& records, std::size_t tab) {
    const std::size_t count = PartyCountOf(records);
    // A tab past the last member leads to the first free slot and not to the tab's own number, so
    // no gap arises: tab 5 with three members inserts at 3.
    return tab < count ? MemberPlace{tab, true} : MemberPlace{count, false};
}

// Returns false when the place does not fit the records, such as an insertion into a full party.
bool PutMember(StateRecords& records, const MemberPlace& place, const MemberRecord& member) {
    return place.Replace ? ReplaceMember(records, place.Index, member)
                         : InsertMember(records, place.Index, member);
}

bool HoldsMember(const StateRecords& records, std::size_t index) {
    const std::uint8_t roster = records.PartySpecies.Entries.at(index);
    const std::uint8_t species = records.Party.at(index).Species();
    // The roster entry need not equal the species, so an egg, whose entry is a marker, still
    // counts as a member.
    return roster != layout::ListEnd && roster != 0 && species != 0 &&
           species <= rules::SpeciesCount;
}

std::vector<std::size_t> SlotsWithoutMember(const StateRecords& records) {
    std::vector<std::size_t> slots;
    // Slots past the count are not looked at, so an unused slot is not reported.
    for (std::size_t k = 0; k < PartyCountOf(records); ++k) {
        if (!HoldsMember(records, k)) {
            slots.push_back(k);
        }
    }
    return slots;
}

} // namespace velmora
