// The day-care's bytes and the game's two ways of moving a member between
// the party and the day-care.
#include "state/daycare.h"

#include "codecs/basedata.h"
#include "state/boxconversions.h"
#include "state/party.h"

#include <algorithm>

namespace velmora {

namespace {

// The game's ten kinds of mail: Flower Mail, then Surf Mail to Mirage Mail.
constexpr std::uint8_t FlowerMail = 0x9E;
// The nine later kinds have consecutive numbers, 0xB5 to 0xBD, so IsMail covers them with one
// range test. 0x9E lies outside that range and needs its own comparison.
constexpr std::uint8_t FirstMailAfterFlower = 0xB5; // Surf Mail
constexpr std::uint8_t LastMail = 0xBD;             // Mirage Mail

// Here bit is a mask such as 0x20, not a bit number. The other bits survive either way: 0xA1 with
// 0x20 turned off gives 0x81. The operands are promoted to int, hence the cast back to a byte.
void SetBit(std::uint8_t& byte, std::uint8_t bit, bool on) {
    byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
}

// A member as the day-care lays it out: nickname, OT name, 32 bytes.
BoxMon ReadMember(std::span<const std::uint8_t> bytes) {
    // The iterator walks 11 + 11 + 32 bytes with no length check, so the caller must pass at least
    // daycare::MemberWidth (54) of them.
    BoxMon mon;
    auto at = bytes.begin();
    std::copy_n(at, mon.Nickname.size(), mon.Nickname.begin());
    at += static_cast<std::ptrdiff_t>(mon.Nickname.size());
    std::copy_n(at, mon.OtName.size(), mon.OtName.begin());
    at += static_cast<std::ptrdiff_t>(mon.OtName.size());
    std::copy_n(at, mon.Bytes.size(), mon.Bytes.begin());
    return mon;
}

// Must keep the same field order as ReadMember, or a decoded block would not encode to the same
// bytes.
void WriteMember(const BoxMon& mon, std::span<std::uint8_t> bytes) {
    auto at = std::copy(mon.Nickname.begin(), mon.Nickname.end(), bytes.begin());
    at = std::copy(mon.OtName.begin(), mon.OtName.end(), at);
    std::copy(mon.Bytes.begin(), mon.Bytes.end(), at);
}

// Where a field lies in the block.
constexpr std::size_t At(std::size_t offset) {
    // The daycare constants are state file offsets while the block's arrays start at 0: the lady's
    // flags at 0x3D97 become index 0x37 (55). An offset below daycare::Offset would wrap round to
    // a huge index.
    return offset - daycare::Offset;
}

bool KnownSpecies(std::uint8_t species) {
    return rules::FindSpecies(species).has_value();
}

} // namespace

// Both masks are 0x01 but apply to different bytes, so the slot chooses the byte as well as the
// mask.
bool DayCare::HasParent(DayCareSlot slot) const {
    return slot == DayCareSlot::Man ? (ManFlags & daycare::ManHasParentBit) != 0
                                    : (LadyFlags & daycare::LadyHasParentBit) != 0;
}
void DayCare::SetHasParent(DayCareSlot slot, bool present) {
    if (slot == DayCareSlot::Man) {
        SetBit(ManFlags, daycare::ManHasParentBit, present);
    } else {
        SetBit(LadyFlags, daycare::LadyHasParentBit, present);
    }
}

// The greeting uses bit 7 in both people's bytes, so one mask serves and only the byte changes.
bool DayCare::IntroSeen(DayCareSlot slot) const {
    return ((slot == DayCareSlot::Man ? ManFlags : LadyFlags) & daycare::IntroSeenBit) != 0;
}
void DayCare::SetIntroSeen(DayCareSlot slot, bool seen) {
    SetBit(slot == DayCareSlot::Man ? ManFlags : LadyFlags, daycare::IntroSeenBit, seen);
}

// The marks that concern the pair or the egg live in the man's byte alone, so these accessors take
// no slot.
bool DayCare::Compatible() const {
    return (ManFlags & daycare::CompatibleBit) != 0;
}
void DayCare::SetCompatible(bool compatible) {
    SetBit(ManFlags, daycare::CompatibleBit, compatible);
}

bool DayCare::EggReady() const {
    return (ManFlags & daycare::EggReadyBit) != 0;
}
void DayCare::SetEggReady(bool ready) {
    SetBit(ManFlags, daycare::EggReadyBit, ready);
}

const BoxMon& DayCare::Parent(DayCareSlot slot) const {
    return slot == DayCareSlot::Man ? Parent1 : Parent2;
}
// Writing through this reference changes only the member's bytes. The slot's flag has to be set or
// cleared separately.
BoxMon& DayCare::Parent(DayCareSlot slot) {
    return slot == DayCareSlot::Man ? Parent1 : Parent2;
}

DayCare DecodeDayCare(std::span<const std::uint8_t, daycare::Width> bytes) {
    const auto member = [bytes](std::size_t offset) {
        return ReadMember(bytes.subspan(At(offset), daycare::MemberWidth));
    };
    DayCare dayCare;
    dayCare.ManFlags = bytes[At(daycare::ManOffset)];
    dayCare.Parent1 = member(daycare::Parent1Offset);
    dayCare.LadyFlags = bytes[At(daycare::LadyOffset)];
    dayCare.StepsToEgg = bytes[At(daycare::StepsToEggOffset)];
    dayCare.MotherOrNonDitto = bytes[At(daycare::MotherOffset)];
    dayCare.Parent2 = member(daycare::Parent2Offset);
    dayCare.Egg = member(daycare::EggOffset);
    return dayCare;
}

DayCareBytes EncodeDayCare(const DayCare& dayCare) {
    // The seven writes below cover 1 + 54 + 1 + 1 + 1 + 54 + 54 = 166 bytes, the whole block, so
    // none of these initial zeros reaches the result.
    DayCareBytes bytes{};
    const std::span<std::uint8_t> all(bytes);
    bytes[At(daycare::ManOffset)] = dayCare.ManFlags;
    WriteMember(dayCare.Parent1, all.subspan(At(daycare::Parent1Offset), daycare::MemberWidth));
    bytes[At(daycare::LadyOffset)] = dayCare.LadyFlags;
    bytes[At(daycare::StepsToEggOffset)] = dayCare.StepsToEgg;
    bytes[At(daycare::MotherOffset)] = dayCare.MotherOrNonDitto;
    WriteMember(dayCare.Parent2, all.subspan(At(daycare::Parent2Offset), daycare::MemberWidth));
    WriteMember(dayCare.Egg, all.subspan(At(daycare::EggOffset), daycare::MemberWidth));
    return bytes;
}

bool IsMail(std::uint8_t item) {
    return item == FlowerMail || (item >= FirstMailAfterFlower && item <= LastMail);
}

DayCareRefusal TakeBackRefusal(const StateRecords& records, const DayCare& dayCare,
                               DayCareSlot slot) {
    // The flag alone decides whether the slot is occupied. Its species cannot, because a parent
    // taken back leaves its bytes behind.
    if (!dayCare.HasParent(slot)) {
        return DayCareRefusal::NoParent;
    }
    if (PartyCountOf(records) >= layout::PartySize) {
        return DayCareRefusal::PartyFull;
    }
    if (!KnownSpecies(dayCare.Parent(slot).Species())) {
        return DayCareRefusal::UnknownSpecies;
    }
    return DayCareRefusal::None;
}

bool TakeBackParent(StateRecords& records, DayCare& dayCare, DayCareSlot slot) {
    if (TakeBackRefusal(records, dayCare, slot) != DayCareRefusal::None) {
        return false;
    }
    // The slot's flags change only after the insertion succeeds, so a failure here leaves the
    // day-care as it was. Inserting at the current count appends the member after the last one.
    const std::optional<MemberRecord> member = TakeOutOfDayCare(dayCare.Parent(slot));
    if (!member || !InsertMember(records, PartyCountOf(records), *member)) {
        return false;
    }
    dayCare.SetHasParent(slot, false);
    dayCare.SetCompatible(false);
    return true;
}

DayCareRefusal PutInRefusal(const StateRecords& records, const DayCare& dayCare, DayCareSlot slot,
                            std::size_t index) {
    const std::size_t count = PartyCountOf(records);
    if (dayCare.HasParent(slot)) {
        return DayCareRefusal::SlotTaken;
    }
    // Comes before every read at index below. It also settles an empty party, where any index is
    // refused here, so OnlyMember means a count of exactly one.
    if (index >= count) {
        return DayCareRefusal::NoSuchMember;
    }
    if (count < 2) {
        return DayCareRefusal::OnlyMember;
    }
    // An egg is recognised by the roster entry, not by the species byte in the member's own data.
    if (records.PartySpecies.Entries[index] == layout::EggSpecies) {
        return DayCareRefusal::Egg;
    }
    // Looks for some other member with HP left; the HP of the one leaving does not matter. With HP
    // 0, 25, 0, putting in index 1 is refused, while index 0 may go because index 1 still stands.
    bool anotherStands = false;
    for (std::size_t k = 0; k < count; ++k) {
        anotherStands = anotherStands || (k != index && records.Party[k].Hp() != 0);
    }
    if (!anotherStands) {
        return DayCareRefusal::LastHealthy;
    }
    const PartyMon& mon = records.Party[index];
    if (IsMail(mon.HeldItem())) {
        return DayCareRefusal::HoldsMail;
    }
    if (!KnownSpecies(mon.Species())) {
        return DayCareRefusal::UnknownSpecies;
    }
    return DayCareRefusal::None;
}

bool PutInDayCare(StateRecords& records, DayCare& dayCare, DayCareSlot slot, std::size_t index) {
    if (PutInRefusal(records, dayCare, slot, index) != DayCareRefusal::None) {
        return false;
    }
    // Copied before the removal, since later members then move up: after index 1 is removed, that
    // place holds what was at index 2. The slot is written only once the removal has succeeded.
    const BoxMon parent = ToBoxMon(MemberAt(records, index));
    if (!RemoveMember(records, index)) {
        return false;
    }
    dayCare.Parent(slot) = parent;
    dayCare.SetHasParent(slot, true);
    dayCare.SetIntroSeen(slot, true);
    return true;
}

// Only the first 32 bytes are filled. For an egg the roster entry differs from the species byte,
// which keeps the species that will hatch, and PlaceRefusal reads that entry to turn an egg away.
MemberRecord AsFileMember(const BoxMon& mon, bool egg) {
    MemberRecord member;
    std::copy(mon.Bytes.begin(), mon.Bytes.end(), member.Mon.Bytes.begin());
    member.Roster = egg ? layout::EggSpecies : mon.Species();
    member.OtName = mon.OtName;
    member.Nickname = mon.Nickname;
    return member;
}

// No party is involved here, so the party's size, HP and mail are not looked at.
DayCareRefusal PlaceRefusal(const MemberRecord& member) {
    if (member.Roster == layout::EggSpecies) {
        return DayCareRefusal::Egg;
    }
    if (!KnownSpecies(member.Mon.Species())) {
        return DayCareRefusal::UnknownSpecies;
    }
    return DayCareRefusal::None;
}

bool PlaceParent(DayCare& dayCare, DayCareSlot slot, const MemberRecord& member) {
    if (PlaceRefusal(member) != DayCareRefusal::None) {
        return false;
    }
    // ToBoxMon reduces the record to the part a slot can hold, and the assignment replaces the
    // previous parent completely.
    dayCare.Parent(slot) = ToBoxMon(member);
    dayCare.SetHasParent(slot, true);
    dayCare.SetIntroSeen(slot, true);
    return true;
}

void ClearParent(DayCare& dayCare, DayCareSlot slot) {
    // Unlike TakeBackParent, this overwrites the old bytes, so the former parent cannot be
    // recovered from the slot.
    dayCare.Parent(slot) = BoxMon{};
    dayCare.SetHasParent(slot, false);
    dayCare.SetCompatible(false);
}

void SetEggSpecies(DayCare& dayCare, std::uint8_t species) {
    // The species is stored even when unknown. A known one does not raise the ready flag, so
    // moving from an unknown species back to a known one leaves the flag clear until SetEggReady
    // is called.
    dayCare.Egg.SetSpecies(species);
    if (!KnownSpecies(species)) {
        dayCare.SetEggReady(false);
    }
}

} // namespace velmora
