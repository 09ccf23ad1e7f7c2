// The cartridge's memory: its sums, its checks, its boxes and the bytes a
// save of it writes.
#include "state/cartridge.h"

#include <algorithm>
#include <numeric>

namespace velmora::cart {

namespace {

using Bytes = std::span<const std::uint8_t>;

// The five widths (0x226, 0x1AA, 0x47D, 0x34 and 0x4DF) add up to 0xD60, so the backup covers as
// many bytes as the save's own sum does. A piece that gains or loses a byte stops the build. The
// offsets are not checked here.
static_assert(std::accumulate(BackupPieces.begin(), BackupPieces.end(), std::size_t{0},
                              [](std::size_t sum, const BackupPiece& p) {
                                  return sum + p.Width;
                              }) == DataWidth);

// Adds byte by byte modulo 65,536, so no bytes give 0 and 0xFFFF plus 2 gives 1. Because the sum
// wraps, the sums of separate pieces can be added up to the sum of the whole, which BackupChecksum
// relies on.
std::uint16_t Sum(Bytes bytes) {
    std::uint16_t sum = 0;
    for (const std::uint8_t b : bytes) {
        sum = static_cast<std::uint16_t>(sum + b);
    }
    return sum;
}

// The bytes 0x34, 0x12 give 0x1234. The caller sees to it that offset + 1 still lies in the image.
std::uint16_t LowFirst(ImageView image, std::size_t offset) {
    return static_cast<std::uint16_t>(image[offset] | image[offset + 1] << 8);
}

void PutLowFirst(CartridgeImage& image, std::size_t offset, std::uint16_t value) {
    image[offset] = static_cast<std::uint8_t>(value & 0xFF);
    image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A list whose count byte lies at `offset`, its entries right after it.
bool SoundList(ImageView image, std::size_t offset, std::size_t room) {
    // The count is tested before it is used as an index, so a damaged count such as 255 never
    // reaches past the list. With three entries the end byte is looked for at offset + 4; an empty
    // list needs it right after its count.
    const std::size_t count = image[offset];
    return count <= room && image[offset + 1 + count] == layout::ListEnd;
}

// The offset is known at run time, so subspan loses the fixed width and first puts it back. A
// whole box must fit between the offset and the end of the image.
std::span<const std::uint8_t, box::Width> BoxAt(ImageView image, std::size_t offset) {
    return image.subspan(offset).first<box::Width>();
}

bool Differ(ImageView a, ImageView b, std::size_t offset, std::size_t width) {
    return !std::equal(a.begin() + static_cast<std::ptrdiff_t>(offset),
                       a.begin() + static_cast<std::ptrdiff_t>(offset + width),
                       b.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Moves one item and shifts those between by one, keeping their order. With A B C D, from 1 to 3
// gives A C D B, and from 3 to 1 gives A D B C. Both indexes must lie inside the list.
template <typename T> void Rotate(T& items, std::size_t from, std::size_t to) {
    const auto at = [&](std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
        std::rotate(at(to), at(from), at(from + 1));
    }
}

} // namespace

std::uint16_t Checksum(ImageView image) {
    return Sum(image.subspan(DataOffset, DataWidth));
}

std::uint16_t StoredChecksum(ImageView image) {
    return LowFirst(image, ChecksumOffset);
}

// The order of the pieces does not matter to a wrapping sum, so this equals Checksum whenever the
// backup holds the same bytes as the save, although the pieces lie scattered in the image.
std::uint16_t BackupChecksum(ImageView image) {
    std::uint16_t sum = 0;
    for (const BackupPiece& piece : BackupPieces) {
        sum = static_cast<std::uint16_t>(sum + Sum(image.subspan(piece.Backup, piece.Width)));
    }
    return sum;
}

std::uint16_t StoredBackupChecksum(ImageView image) {
    return LowFirst(image, BackupChecksumOffset);
}

// Neither stored sum lies among the bytes that either sum covers, so writing the first does not
// change the second.
void SetChecksums(CartridgeImage& image) {
    PutLowFirst(image, ChecksumOffset, Checksum(image));
    PutLowFirst(image, BackupChecksumOffset, BackupChecksum(image));
}

std::string Describe(const Verdict& verdict) {
    switch (verdict.What) {
    case Flaw::None:
        return "it holds a complete save of the game";
    case Flaw::CheckValues:
        return "it holds no save of the game (the check values at 0x2008 and 0x2D6B are not 0x63 "
               "and "
               "0x7F)";
    case Flaw::PlayerDiffers:
        return "it holds the save of another player (its ID and name are not the state's)";
    case Flaw::ListHeader:
        if (verdict.List < 0) {
            return "the list of the party is damaged";
        }
        // Tested before the numbered boxes, since BoxCount is one past the last of them and would
        // otherwise read as "box 15".
        if (verdict.List == static_cast<int>(BoxCount)) {
            return "the list of the box in use is damaged";
        }
        // Boxes count from 0 in the code and from 1 in the words: list 2 is "box 3".
        return "the list of box " + std::to_string(verdict.List + 1) + " is damaged";
    case Flaw::Checksum:
        return "the checksum at 0x2D69 does not match the save's data";
    }
    // Each flaw returns above, so this is reached only by a value outside the enum.
    return {};
}

bool CheckValuesHold(ImageView image) {
    return image[CheckValue1Offset] == CheckValue1 && image[CheckValue2Offset] == CheckValue2;
}

// Stops at the first damaged list, in the order party, stored boxes, live box, so a verdict names
// one list even when several are damaged.
Verdict ListHeaders(ImageView image) {
    if (!SoundList(image, PartyCountOffset, layout::PartySize)) {
        return {Flaw::ListHeader, -1};
    }
    for (std::size_t b = 0; b < BoxCount; ++b) {
        // The stored copy of the box in use is checked too, though ReadBox would take that box
        // from its live copy.
        if (!SoundList(image, StoredBoxOffset(b), BoxCapacity)) {
            return {Flaw::ListHeader, static_cast<int>(b)};
        }
    }
    if (!SoundList(image, LiveBoxOffset, BoxCapacity)) {
        return {Flaw::ListHeader, static_cast<int>(BoxCount)};
    }
    return {};
}

bool ChecksumHolds(ImageView image) {
    return Checksum(image) == StoredChecksum(image);
}

// The first check that fails decides the verdict. The check values come first because without them
// the other offsets mean nothing. With no player given, the save of any player passes that step.
Verdict Examine(ImageView image, std::optional<std::span<const std::uint8_t, PlayerWidth>> player) {
    if (!CheckValuesHold(image)) {
        return {Flaw::CheckValues};
    }
    if (player && !std::equal(player->begin(), player->end(), image.begin() + PlayerIdOffset)) {
        return {Flaw::PlayerDiffers};
    }
    if (const Verdict lists = ListHeaders(image); lists.What != Flaw::None) {
        return lists;
    }
    if (!ChecksumHolds(image)) {
        return {Flaw::Checksum};
    }
    return {};
}

// The ID is kept high byte first, unlike the checksums, so LowFirst would swap its bytes.
std::uint16_t SavedPlayerId(ImageView image) {
    return static_cast<std::uint16_t>(image[PlayerIdOffset] << 8 | image[PlayerIdOffset + 1]);
}

// ReadBox and WriteBox both ask here which box has the live copy, so they agree even when the
// saved number is out of range: 14 counts as box 0.
std::size_t BoxInUse(ImageView image) {
    const std::size_t box = image[CurrentBoxOffset];
    return box < BoxCount ? box : 0;
}

// A box keeps its members, trainers' names and nicknames in three separate runs; this gathers
// entry k of each into one BoxMon. Member 2 has its bytes at 0x56, its trainer's name at 0x2AC and
// its nickname at 0x388. The count is copied unchecked, and all 20 slots are read whatever it
// says.
Box DecodeBox(std::span<const std::uint8_t, box::Width> bytes) {
    Box decoded;
    decoded.Count = bytes[box::Count];
    std::copy_n(bytes.begin() + box::Species, box::SpeciesWidth, decoded.Species.begin());
    for (std::size_t k = 0; k < BoxCapacity; ++k) {
        BoxMon& mon = decoded.Members[k];
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(box::Members + k * BoxMonWidth),
                    BoxMonWidth, mon.Bytes.begin());
        std::copy_n(bytes.begin() +
                        static_cast<std::ptrdiff_t>(box::OtNames + k * layout::OtNameWidth),
                    layout::OtNameWidth, mon.OtName.begin());
        std::copy_n(bytes.begin() +
                        static_cast<std::ptrdiff_t>(box::Nicknames + k * layout::NicknameWidth),
                    layout::NicknameWidth, mon.Nickname.begin());
    }
    return decoded;
}

// The fields written here fill the box's whole width, so encoding a decoded box gives back the
// same bytes, including what lies in the slots past the count.
BoxBytes EncodeBox(const Box& contents) {
    BoxBytes bytes{};
    bytes[box::Count] = contents.Count;
    std::copy(contents.Species.begin(), contents.Species.end(), bytes.begin() + box::Species);
    for (std::size_t k = 0; k < BoxCapacity; ++k) {
        const BoxMon& mon = contents.Members[k];
        std::copy(mon.Bytes.begin(), mon.Bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(box::Members + k * BoxMonWidth));
        std::copy(mon.OtName.begin(), mon.OtName.end(),
                  bytes.begin() +
                      static_cast<std::ptrdiff_t>(box::OtNames + k * layout::OtNameWidth));
        std::copy(mon.Nickname.begin(), mon.Nickname.end(),
                  bytes.begin() +
                      static_cast<std::ptrdiff_t>(box::Nicknames + k * layout::NicknameWidth));
    }
    return bytes;
}

// The box number must be 0..13; it is not checked here, and a larger one would give an offset
// beyond the boxes. The callers below test it first.
Box ReadBox(ImageView image, std::size_t box) {
    return DecodeBox(BoxAt(image, box == BoxInUse(image) ? LiveBoxOffset : StoredBoxOffset(box)));
}

void WriteBox(CartridgeImage& image, std::size_t box, const Box& contents) {
    const BoxBytes bytes = EncodeBox(contents);
    std::copy(bytes.begin(), bytes.end(),
              image.begin() + static_cast<std::ptrdiff_t>(StoredBoxOffset(box)));
    // Without this second copy, ReadBox would go on returning the old contents of the box in use.
    if (box == BoxInUse(image)) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + LiveBoxOffset);
    }
}

// An egg's real species stays in its bytes, so the list entry is the only place that says it is an
// egg. MemberOf reads that entry back.
std::uint8_t SpeciesEntry(const BoxMember& member) {
    return member.Egg ? layout::EggSpecies : member.Mon.Bytes[layout::mon::Species];
}

// An index of 20 or more throws std::out_of_range from the member list; there is no test against
// the count.
BoxMember MemberOf(const Box& box, std::size_t index) {
    return {box.Members.at(index), box.Species.at(index) == layout::EggSpecies};
}

bool PutIn(Box& box, std::size_t index, const BoxMember& member) {
    const std::size_t count = box.Count;
    // An index equal to the count is allowed and appends; a larger one would leave a gap.
    if (count >= BoxCapacity || index > count) {
        return false;
    }
    // Runs from the end down so that each slot is copied before it is overwritten. With three
    // members and index 1, slot 2 goes to 3, then 1 to 2, which frees slot 1.
    for (std::size_t k = count; k > index; --k) {
        box.Members[k] = box.Members[k - 1];
        box.Species[k] = box.Species[k - 1];
    }
    box.Members[index] = member.Mon;
    box.Species[index] = SpeciesEntry(member);
    box.Count = static_cast<std::uint8_t>(count + 1);
    // The count was at most 19, so this index is at most 20, the last place in the 21-entry
    // species list.
    box.Species[count + 1] = layout::ListEnd;
    return true;
}

std::optional<BoxMember> TakeOut(Box& box, std::size_t index) {
    const std::size_t count = box.Count;
    // An empty box is refused here too, since no index is below a count of 0. The count test keeps
    // the loop below within the species list.
    if (count > BoxCapacity || index >= count) {
        return std::nullopt;
    }
    // Copied before anything moves, because the shifts below overwrite both the slot and the entry
    // that marks an egg.
    const BoxMember taken = MemberOf(box, index);
    // The entries after it move up, the end byte with them; the byte that
    // held the end byte keeps it.
    for (std::size_t k = index; k < count; ++k) {
        box.Species[k] = box.Species[k + 1];
    }
    // Puts the end byte at the new count even if the list had none at the old one.
    box.Species[count - 1] = layout::ListEnd;
    // Slot 19 has no slot after it to move up, and it can be reached only when the box is full.
    if (index == BoxCapacity - 1) {
        box.Members[index].OtName[0] = layout::ListEnd;
    } else {
        for (std::size_t k = index; k + 1 < BoxCapacity; ++k) {
            box.Members[k] = box.Members[k + 1];
        }
    }
    box.Count = static_cast<std::uint8_t>(count - 1);
    return taken;
}

bool MoveWithin(Box& box, std::size_t from, std::size_t to) {
    const std::size_t count = box.Count;
    // Here the target must be a slot already filled, whereas PutIn also takes the one after the
    // last.
    if (count > BoxCapacity || from >= count || to >= count || from == to) {
        return false;
    }
    Rotate(box.Members, from, to);
    // Both indexes are below the count, so the end byte stays outside the rotated part and the
    // count needs no change.
    Rotate(box.Species, from, to);
    return true;
}

bool MoveBetween(Box& source, std::size_t from, Box& target, std::size_t to) {
    // Tests everything TakeOut and PutIn could refuse before either runs, so a member is never
    // taken from the source and then turned away by the target.
    if (&source == &target || from >= source.Count || source.Count > BoxCapacity ||
        target.Count >= BoxCapacity || to > target.Count) {
        return false;
    }
    const std::optional<BoxMember> member = TakeOut(source, from);
    return member && PutIn(target, to, *member);
}

bool PutIn(CartridgeImage& image, BoxSlot at, const BoxMember& member) {
    if (at.Box >= BoxCount) {
        return false;
    }
    // The edit is made on a decoded copy. A refusal returns before WriteBox, so the image keeps
    // every byte.
    Box box = ReadBox(image, at.Box);
    if (!PutIn(box, at.Index, member)) {
        return false;
    }
    WriteBox(image, at.Box, box);
    return true;
}

std::optional<BoxMember> TakeOut(CartridgeImage& image, BoxSlot from) {
    if (from.Box >= BoxCount) {
        return std::nullopt;
    }
    Box box = ReadBox(image, from.Box);
    std::optional<BoxMember> taken = TakeOut(box, from.Index);
    if (taken) {
        WriteBox(image, from.Box, box);
    }
    return taken;
}

bool MoveMember(CartridgeImage& image, BoxSlot from, BoxSlot to) {
    if (from.Box >= BoxCount || to.Box >= BoxCount) {
        return false;
    }
    Box source = ReadBox(image, from.Box);
    // One box must be edited as one copy: with two decoded copies, the second write would undo the
    // first.
    if (from.Box == to.Box) {
        if (!MoveWithin(source, from.Index, to.Index)) {
            return false;
        }
        WriteBox(image, from.Box, source);
        return true;
    }
    Box target = ReadBox(image, to.Box);
    if (!MoveBetween(source, from.Index, target, to.Index)) {
        return false;
    }
    // Both boxes are written after the whole move has succeeded, so the image never holds the
    // member twice or not at all because of a refusal.
    WriteBox(image, from.Box, source);
    WriteBox(image, to.Box, target);
    return true;
}

void RefreshChecksums(ImageView asRead, CartridgeImage& edited) {
    // Boxes lie outside the summed bytes, so an edit to boxes alone changes neither checksum.
    if (Differ(asRead, edited, DataOffset, DataWidth)) {
        PutLowFirst(edited, ChecksumOffset, Checksum(edited));
    }
    // A change in one piece is enough, but the sum is then taken over all five. An untouched copy
    // keeps its stored sum even if that sum was wrong.
    if (std::any_of(BackupPieces.begin(), BackupPieces.end(), [&](const BackupPiece& piece) {
            return Differ(asRead, edited, piece.Backup, piece.Width);
        })) {
        PutLowFirst(edited, BackupChecksumOffset, BackupChecksum(edited));
    }
}

std::vector<ByteRange> ChangedRanges(ImageView asRead, ImageView edited) {
    std::vector<ByteRange> ranges;
    std::size_t at = 0;
    while (at < ImageSize) {
        // Skips the equal bytes from here on. If bytes 5, 6 and 9 differ, the result is a run of 2
        // at 5 and a run of 1 at 9.
        const auto [a, b] =
            std::mismatch(asRead.begin() + static_cast<std::ptrdiff_t>(at), asRead.end(),
                          edited.begin() + static_cast<std::ptrdiff_t>(at));
        if (a == asRead.end()) {
            break;
        }
        const auto start = static_cast<std::size_t>(a - asRead.begin());
        std::size_t end = start;
        // Bounded by the image size, since a run may reach the last byte.
        while (end < ImageSize && asRead[end] != edited[end]) {
            ++end;
        }
        ranges.push_back({start, end - start});
        at = end;
    }
    return ranges;
}

std::vector<ByteRange> RangesToWrite(ImageView asRead, CartridgeImage& edited) {
    // Must come first: the new checksum bytes are differences too, and would be missing from the
    // ranges otherwise.
    RefreshChecksums(asRead, edited);
    return ChangedRanges(asRead, edited);
}

} // namespace velmora::cart
