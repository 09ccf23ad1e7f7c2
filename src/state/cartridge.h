// The cartridge's battery-backed memory as the game lays it out: 32 KiB, four
// banks of 8 KiB, here one image ("img" offsets: bank * 0x2000 + address -
// 0xA000). It holds the game's last in-game save (the player, the party, the
// box in use) under two check values and a checksum, a backup copy of that
// save in five pieces under a checksum of its own, and the 14 PC boxes, which
// no checksum covers.
//
// The boxes: box n (0..13, the number the game keeps) is stored at its own
// place in banks 2 and 3; the box in use is also kept whole at img 0x2D6C,
// and that copy is the live one: the stored copy of the box in use is stale
// until the game saves or changes box. The game's save copies the live box
// over its stored copy, and its load copies the stored copy back over the
// live one, so an edit of the box in use goes into both.
#pragma once

#include "state/boxmon.h"
#include "state/layout.h"
#include "state/statefile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

namespace cart {

inline constexpr std::size_t ImageSize = 0x8000;

// The save. Its data is a straight copy of the game's work RAM at the last
// in-game save, so a state's byte at file offset s lies at img s - StateDelta.
inline constexpr std::size_t StateDelta = 0x12B8;
constexpr std::size_t FromState(std::size_t stateOffset) {
    return stateOffset - StateDelta;
}
inline constexpr std::size_t CheckValue1Offset = 0x2008;
inline constexpr std::uint8_t CheckValue1 = 0x63;
inline constexpr std::size_t DataOffset = 0x2009;     // under the checksum
inline constexpr std::size_t DataWidth = 0xD60;       // 3,424 bytes, to 0x2D68
inline constexpr std::size_t ChecksumOffset = 0x2D69; // 16-bit sum, low byte first
inline constexpr std::size_t CheckValue2Offset = 0x2D6B;
inline constexpr std::uint8_t CheckValue2 = 0x7F;
static_assert(ChecksumOffset == DataOffset + DataWidth && CheckValue2Offset == ChecksumOffset + 2);

// The player of the last save: the ID, then the 11 bytes of the name (the
// game keeps 11; a state's layout edits the first 8). A state's copy lies at
// 0x32C1 .. 0x32CD.
inline constexpr std::size_t PlayerIdOffset = FromState(layout::PlayerIdOffset);
inline constexpr std::size_t PlayerNameOffset = FromState(layout::PlayerNameOffset);
inline constexpr std::size_t PlayerNameWidth = 11;
inline constexpr std::size_t PlayerWidth = layout::PlayerIdWidth + PlayerNameWidth; // 13
static_assert(PlayerIdOffset == DataOffset && PlayerNameOffset == 0x200B);
// The number of the box in use at the last save (0..13; the game takes any
// other number as 0).
inline constexpr std::size_t CurrentBoxOffset = FromState(layout::CurrentBoxOffset); // 0x2724
// The party of the last save: count, six species and the end byte, six
// members, their original trainers' names and their nicknames.
inline constexpr std::size_t PartyCountOffset = FromState(layout::PartyCountOffset); // 0x288A
inline constexpr std::size_t PartySpeciesOffset = FromState(layout::PartySpeciesOffset);
inline constexpr std::size_t PartyOffset = FromState(layout::PartyOffset);
inline constexpr std::size_t OtNamesOffset = FromState(layout::OtNamesOffset);
inline constexpr std::size_t NicknamesOffset = FromState(layout::NicknamesOffset);
static_assert(PartyCountOffset == 0x288A &&
              NicknamesOffset + layout::NicknamesWidth <= ChecksumOffset);

// The backup copy of the save: the same five pieces of work RAM kept
// elsewhere, summed together into their own checksum.
struct BackupPiece {
    std::size_t Primary; // where the save keeps it
    std::size_t Backup;  // where the backup keeps it
    std::size_t Width;
};
inline constexpr std::array<BackupPiece, 5> BackupPieces = {{
    {0x2009, 0x15C7, 0x226}, // the player's data, part 1
    {0x222F, 0x3D96, 0x1AA}, // part 2
    {0x23D9, 0x0C6B, 0x47D}, // part 3
    {0x2856, 0x7E39, 0x034}, // the map
    {0x288A, 0x10E8, 0x4DF}, // the party and the rest of the Pokémon data
}};
inline constexpr std::size_t BackupCheckValue1Offset = 0x7E38;
inline constexpr std::size_t BackupChecksumOffset = 0x7E6D; // low byte first
inline constexpr std::size_t BackupCheckValue2Offset = 0x7E6F;

// The boxes.
inline constexpr std::size_t BoxCount = layout::BoxCount; // 14
inline constexpr std::size_t BoxCapacity = 20;
inline constexpr std::size_t LiveBoxOffset = 0x2D6C;
inline constexpr std::size_t StoredBoxSpacing = 0x450; // a box and two unused bytes
inline constexpr std::size_t BoxesPerBank = 7;
inline constexpr std::size_t FirstBoxBankOffset = 0x4000; // boxes 0..6, then 7..13 at 0x6000
constexpr std::size_t StoredBoxOffset(std::size_t box) {
    return FirstBoxBankOffset + (box / BoxesPerBank) * 0x2000 +
           (box % BoxesPerBank) * StoredBoxSpacing;
}
// Inside a box: the count, the species list (20 entries and the end byte
// after the last), 20 members, 20 original trainers' names, 20 nicknames.
namespace box {
inline constexpr std::size_t Count = 0;
inline constexpr std::size_t Species = 1;
inline constexpr std::size_t SpeciesWidth = BoxCapacity + 1;
inline constexpr std::size_t Members = Species + SpeciesWidth; // 0x16
inline constexpr std::size_t OtNames = Members + BoxCapacity * BoxMonWidth;
inline constexpr std::size_t Nicknames = OtNames + BoxCapacity * layout::OtNameWidth;
inline constexpr std::size_t Width = Nicknames + BoxCapacity * layout::NicknameWidth; // 0x44E
} // namespace box
static_assert(box::Members == 0x16 && box::OtNames == 0x296 && box::Nicknames == 0x372 &&
              box::Width == 0x44E);
static_assert(LiveBoxOffset == CheckValue2Offset + 1 && StoredBoxOffset(7) == 0x6000 &&
              StoredBoxOffset(13) + box::Width + 2 == 0x7E30);

// A save file as an emulator keeps it: the image, sometimes followed by a
// few bytes of the cartridge's clock.
inline constexpr std::size_t ClockTailMaximum = 64;

} // namespace cart

using CartridgeImage = std::array<std::uint8_t, cart::ImageSize>;
using ImageView = std::span<const std::uint8_t, cart::ImageSize>;
using BoxBytes = std::array<std::uint8_t, cart::box::Width>;

// One box as the cartridge keeps it. Decoding and encoding keep every byte,
// also those past the count.
struct Box {
    std::uint8_t Count = 0;
    // The species list: an entry per member (EggSpecies for an egg, whose
    // real species is in its bytes), the end byte after the last.
    std::array<std::uint8_t, cart::box::SpeciesWidth> Species{};
    std::array<BoxMon, cart::BoxCapacity> Members{};
    bool operator==(const Box&) const = default;
};

// A member taken out of a box or to be put into one: the member and whether
// it is an egg, which the species list says.
struct BoxMember {
    BoxMon Mon;
    bool Egg = false;
    bool operator==(const BoxMember&) const = default;
};

// Where a member stands: box 0..13, slot 0..19.
struct BoxSlot {
    std::size_t Box = 0;
    std::size_t Index = 0;
    bool operator==(const BoxSlot&) const = default;
};

namespace cart {

// The 16-bit sums, wrapping, as the game computes them, and as the image
// holds them.
std::uint16_t Checksum(ImageView image);
std::uint16_t StoredChecksum(ImageView image);
std::uint16_t BackupChecksum(ImageView image);
std::uint16_t StoredBackupChecksum(ImageView image);
// Writes both sums as the game does after a save.
void SetChecksums(CartridgeImage& image);

// What a look at an image found wrong, in the order it looks.
enum class Flaw {
    None,
    CheckValues,   // img 0x2008 and 0x2D6B are not 0x63 and 0x7F: no save there
    PlayerDiffers, // the player's ID and name are not the state's
    ListHeader,    // a count above its list's room, or no end byte at the count
    Checksum,      // the save's sum does not match its data
};
struct Verdict {
    Flaw What = Flaw::None;
    // For ListHeader: the list, -1 for the party, 0..13 for a stored box,
    // BoxCount for the box in use.
    int List = 0;
    bool operator==(const Verdict&) const = default;
};
// The words for what a verdict found ("the list of box 3 is damaged").
std::string Describe(const Verdict& verdict);

bool CheckValuesHold(ImageView image);
// Whether every list header is sound: the party's count at most 6 and each
// box's at most 20, each with the end byte 0xFF at its count.
Verdict ListHeaders(ImageView image);
bool ChecksumHolds(ImageView image);
// Every check in turn: the check values, the player when one is given (the
// 13 bytes of a state from 0x32C1), the list headers and the checksum.
Verdict Examine(ImageView image, std::optional<std::span<const std::uint8_t, PlayerWidth>> player);

// The player's ID of the last save.
std::uint16_t SavedPlayerId(ImageView image);
// The box in use: the number the save keeps, or 0 for a number above 13, as
// the game takes it.
std::size_t BoxInUse(ImageView image);

// A box's 0x44E bytes, and back.
Box DecodeBox(std::span<const std::uint8_t, box::Width> bytes);
BoxBytes EncodeBox(const Box& box);
// Box 0..13 as the game sees it: the box in use from its live copy, any
// other from its stored place.
Box ReadBox(ImageView image, std::size_t box);
// Writes box 0..13 to its stored place and, for the box in use, also to the
// live copy.
void WriteBox(CartridgeImage& image, std::size_t box, const Box& contents);

// The species list entry of a member.
std::uint8_t SpeciesEntry(const BoxMember& member);
// Member `index` of a box, whatever the count.
BoxMember MemberOf(const Box& box, std::size_t index);

// The operations below keep the box as the game keeps it: the members packed
// from slot 0, the count, and the species list with its end byte right after
// the last member. Each returns whether it was done; one it refuses (a slot
// beyond the count, a full box, a member moved to its own place, a count
// above 20) leaves the box as it was.
//
// Puts `member` in at slot `index` (0..count); the members from there move
// one slot on, as when the game puts a caught member first.
bool PutIn(Box& box, std::size_t index, const BoxMember& member);
// Takes member `index` out, as the game does: the species list moves up
// through its end byte and the byte after the new end keeps the old end byte;
// the slots after it, up to the last of the 20, move up one, so the last slot
// keeps what it held; taking out the 20th member of a full box instead marks
// its original trainer's name with 0xFF.
std::optional<BoxMember> TakeOut(Box& box, std::size_t index);
// Moves member `from` to slot `to` in the same box; the members between move
// one slot.
bool MoveWithin(Box& box, std::size_t from, std::size_t to);
// Takes member `from` out of one box and puts it in at `to` of another.
bool MoveBetween(Box& source, std::size_t from, Box& target, std::size_t to);

// The same on an image, through ReadBox and WriteBox.
bool PutIn(CartridgeImage& image, BoxSlot at, const BoxMember& member);
std::optional<BoxMember> TakeOut(CartridgeImage& image, BoxSlot from);
bool MoveMember(CartridgeImage& image, BoxSlot from, BoxSlot to);

// Writes into `edited` the checksum of each copy of the save (the save and
// its backup) whose covered bytes differ from `asRead`; a sum whose bytes did
// not change stays as it was.
void RefreshChecksums(ImageView asRead, CartridgeImage& edited);
// Every run of bytes in which the two images differ, first first.
std::vector<ByteRange> ChangedRanges(ImageView asRead, ImageView edited);
// What a save of `edited` writes over `asRead`: the checksums refreshed in
// `edited`, then the runs that differ.
std::vector<ByteRange> RangesToWrite(ImageView asRead, CartridgeImage& edited);

} // namespace cart

} // namespace velmora
