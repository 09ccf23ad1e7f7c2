// The day-care (work RAM 0xDC40-0xDCE5, file 0x3D60-0x3E05): the man and
// his flags with parent 1, the lady and her flags with parent 2, the steps to
// the next egg check, which parent is the mother, and the egg being made. The
// two operations that move a member between the party and the day-care, as
// the game does them.
#pragma once

#include "state/boxmon.h"
#include "state/party.h"
#include "state/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

namespace daycare {
// Offsets in the state file. Each member here is its nickname (11 bytes),
// its OT name (11) and its first 32 bytes, in that order.
inline constexpr std::size_t Offset = layout::DayCareOffset;
inline constexpr std::size_t ManOffset = 0x3D60;
inline constexpr std::size_t Parent1Offset = 0x3D61;
inline constexpr std::size_t LadyOffset = 0x3D97;
inline constexpr std::size_t StepsToEggOffset = 0x3D98;
inline constexpr std::size_t MotherOffset = 0x3D99;
inline constexpr std::size_t Parent2Offset = 0x3D9A;
inline constexpr std::size_t EggOffset = 0x3DD0;
inline constexpr std::size_t MemberWidth = 2 * layout::NicknameWidth + BoxMonWidth; // 54
inline constexpr std::size_t End = EggOffset + MemberWidth;                         // 0x3E06
inline constexpr std::size_t Width = End - Offset;                                  // 166
static_assert(Width == layout::DayCareWidth);
static_assert(Parent1Offset == ManOffset + 1 && LadyOffset == Parent1Offset + MemberWidth);
static_assert(StepsToEggOffset == LadyOffset + 1 && MotherOffset == StepsToEggOffset + 1);
static_assert(Parent2Offset == MotherOffset + 1 && EggOffset == Parent2Offset + MemberWidth);

// The man's flags. Bits 1-4 are not the day-care's and stay as they are.
inline constexpr std::uint8_t ManHasParentBit = 0x01; // parent 1 is with him
inline constexpr std::uint8_t CompatibleBit = 0x20;   // the two may make an egg
inline constexpr std::uint8_t EggReadyBit = 0x40;     // he has an egg to give
inline constexpr std::uint8_t IntroSeenBit = 0x80;    // his (or her) greeting was heard
// The lady's flags: bit 0 and the greeting's bit 7; bits 1-6 stay as they are.
inline constexpr std::uint8_t LadyHasParentBit = 0x01;
} // namespace daycare

// Parent 1 is with the man, parent 2 with the lady.
enum class DayCareSlot { Man, Lady };

struct DayCare {
    std::uint8_t ManFlags = 0;
    BoxMon Parent1;
    std::uint8_t LadyFlags = 0;
    std::uint8_t StepsToEgg = 0;
    // 0 when parent 1 is the mother or the one that is not a Ditto.
    std::uint8_t MotherOrNonDitto = 0;
    BoxMon Parent2;
    BoxMon Egg; // the egg being made; the man hands it over when EggReady

    // Each setter changes only its own bit.
    bool HasParent(DayCareSlot slot) const;
    void SetHasParent(DayCareSlot slot, bool present);
    bool IntroSeen(DayCareSlot slot) const;
    void SetIntroSeen(DayCareSlot slot, bool seen);
    bool Compatible() const;
    void SetCompatible(bool compatible);
    bool EggReady() const;
    void SetEggReady(bool ready);
    const BoxMon& Parent(DayCareSlot slot) const;
    BoxMon& Parent(DayCareSlot slot);

    bool operator==(const DayCare&) const = default;
};

// The day-care's bytes, file offsets daycare::Offset to daycare::End.
using DayCareBytes = std::array<std::uint8_t, daycare::Width>;
// The record holds every byte of the block, so encoding what was decoded
// gives the same bytes.
DayCare DecodeDayCare(std::span<const std::uint8_t, daycare::Width> bytes);
DayCareBytes EncodeDayCare(const DayCare& dayCare);

// Why the day-care would not take a member or give one back, as the game
// refuses (or, for an unknown species, where the game would make a member of
// garbage). None when it would.
enum class DayCareRefusal {
    None,
    NoParent,       // taking back: the slot's flag says it holds no member
    UnknownSpecies, // the member's species is none of the game's 251
    PartyFull,      // taking back: the party holds six
    SlotTaken,      // putting in: the man (or the lady) holds one already
    NoSuchMember,   // putting in: no member at that place in the party
    OnlyMember,     // putting in: the party holds only this one
    Egg,            // putting in: the member is an egg
    LastHealthy,    // putting in: every other member has fainted (HP 0; eggs too)
    HoldsMail,      // putting in: the member holds mail
};

// Taking a parent back as the game does: the member TakeOutOfDayCare makes of
// it goes after the last party member; the slot's flag is cleared and so is
// the man's mark that the two get along (there is no pair any more). The
// slot keeps its bytes, as in the game, and the other parent, the egg and its
// flag stay as they are. The money the game asks is not taken.
DayCareRefusal TakeBackRefusal(const StateRecords& records, const DayCare& dayCare,
                               DayCareSlot slot);
// Whether it was done; when refused, the records and the day-care stay as they were.
bool TakeBackParent(StateRecords& records, DayCare& dayCare, DayCareSlot slot);

// Putting party member `index` (0-based) into the day-care as the game does:
// its first 32 bytes and its names go into the slot, it leaves the party (the
// members after it move up), and the slot's flag and the greeting's bit of
// that person are set. The game then runs its breeding check when both
// parents are in (compatibility from egg groups and gender, random steps, the
// egg's species, DVs and moves); this editor does not: the man's mark that
// the two get along, the steps, the mother byte and the egg stay as they are.
DayCareRefusal PutInRefusal(const StateRecords& records, const DayCare& dayCare, DayCareSlot slot,
                            std::size_t index);
// Whether it was done; when refused, the records and the day-care stay as they were.
bool PutInDayCare(StateRecords& records, DayCare& dayCare, DayCareSlot slot, std::size_t index);

// A day-care member as a member file (".pk2") or the clipboard carries it: in
// box form (IsInBoxForm), its 32 bytes and then status, HP and stats 0, so
// that the party takes it out of that form as the game takes one out of a
// box; the roster entry is its species, or EggSpecies for the egg.
MemberRecord AsFileMember(const BoxMon& mon, bool egg = false);

// Putting a member that came from a file or the clipboard into a slot, which
// it takes whatever it held: its first 32 bytes and its names, as the game
// puts one in, and that person's flag and greeting bit set. Refused (Egg,
// UnknownSpecies) for an egg and a species none of the 251; the day-care is
// then unchanged.
DayCareRefusal PlaceRefusal(const MemberRecord& member);
bool PlaceParent(DayCare& dayCare, DayCareSlot slot, const MemberRecord& member);

// Empties a slot as a day-care never used holds it: the slot's 54 bytes 0,
// its flag cleared and the man's mark that the two get along too. The
// greeting's bit stays.
void ClearParent(DayCare& dayCare, DayCareSlot slot);

// The egg's species. One that is none of the 251 clears the man's flag that
// an egg is ready: he has no egg to give then. The rest of the egg stays.
void SetEggSpecies(DayCare& dayCare, std::uint8_t species);

// Whether an item is one of the game's ten kinds of mail.
bool IsMail(std::uint8_t item);

} // namespace velmora
