// Finding a cartridge image in a state, reading the game's save file, and
// saving the edits of either back where they came from.
#include "state/cartridgefile.h"

#include "state/blocks.h"
#include "state/fileio.h"
#include "state/layout.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmora {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Past this many places that pass every other check, the checksums come from
// running sums over the whole file, so that no file, however made, makes
// the search slow.
constexpr std::size_t DirectSums = 32;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// A whole save, with a clock or without.
bool SavSize(std::uint64_t size) {
    // Accepts 32,768 to 32,832 bytes, every length between included.
    return size >= cart::ImageSize && size <= cart::ImageSize + cart::ClockTailMaximum;
}

std::string SizeRefusal(const std::string& name, std::uint64_t size) {
    return "Cannot open " + Quoted(name) + " (" + std::to_string(size) +
           (size == 1 ? " byte" : " bytes") + "): a save of the game holds " +
           std::to_string(cart::ImageSize) + " bytes, or that and a clock of at most " +
           std::to_string(cart::ClockTailMaximum) + " bytes.";
}

// An empty path takes precedence over the reason, so callers without a file may pass an empty one.
SaveResult Refused(const std::string& path, const std::string& reason) {
    SaveResult result;
    result.Error = path.empty()
                       ? "Cannot save: no file is loaded. Nothing was written."
                       : "Cannot save " + Quoted(path) + ": " + reason + ". Nothing was written.";
    return result;
}

// Whether the file at path still holds `expected` at `offset`, and, when
// `size` is given, is that long. An empty reason means it does; else the
// reason it does not, or could not be read.
std::string StillHolds(const std::string& path, std::size_t offset, Bytes expected,
                       std::optional<std::uint64_t> size) {
    const std::string changed = "the file changed on disk since it was read";
    std::string reason;
    struct stat info {};
    const fileio::FileHandle file(fileio::OpenRegular(path, O_RDONLY, reason, info));
    if (file.get() < 0) {
        return reason;
    }
    const auto length = static_cast<std::uint64_t>(info.st_size);
    // Tested before reading, so a file cut short counts as changed. Without a given size, a longer
    // file is accepted as long as the expected bytes fit in it.
    if ((size && length != *size) || length < offset + expected.size()) {
        return changed;
    }
    std::vector<std::uint8_t> now(expected.size());
    if (reason = fileio::ReadAt(file.get(), offset, now); !reason.empty()) {
        return reason;
    }
    return std::equal(now.begin(), now.end(), expected.begin()) ? std::string() : changed;
}

// A save with no change: the file stays untouched.
SaveResult NothingToWrite(const std::string& path) {
    // Having nothing to write does not excuse a missing path: with no file loaded the save is
    // still refused.
    if (path.empty()) {
        return Refused(path, {});
    }
    SaveResult result;
    result.Ok = true;
    return result;
}

// Both ranges leave out their end, so ranges that merely touch do not overlap: 4 bytes at 10 and a
// block beginning at 14 are apart.
bool Overlap(const ByteRange& r, std::size_t begin, std::size_t end) {
    return r.Offset < end && begin < r.Offset + r.Length;
}

std::string Hex(std::size_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    // Digits come lowest first and go in at the front: 45 gives D, then 2, for 0x2D. The body runs
    // before the test so that zero gives 0x0 and not an empty number.
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return "0x" + text;
}

} // namespace

// Tries each place where an image could begin and applies the checks of cart::Examine in the same
// order, cheapest first. It does not call Examine, because the scan has already compared the check
// values and the sum may come from a table.
CartridgeSearch FindCartridge(std::span<const std::uint8_t> state) {
    CartridgeSearch search;
    // The state must hold its own player, to compare with, and at least one whole image; the
    // second test also keeps the subtraction for the last place from wrapping.
    if (state.size() < layout::PlayerIdOffset + cart::PlayerWidth ||
        state.size() < cart::ImageSize) {
        return search;
    }
    const auto player = state.subspan(layout::PlayerIdOffset).first<cart::PlayerWidth>();
    const std::uint8_t* data = state.data();
    const std::size_t last = state.size() - cart::ImageSize;
    std::vector<std::uint16_t> sums; // sums[i]: the bytes before i, summed
    std::size_t summed = 0;

    // The first check value is one byte in 256 of random data: memchr finds
    // the places worth a look, and the second check value drops all but one
    // in 65,536 before anything costs more than a byte.
    const std::uint8_t* at = data + cart::CheckValue1Offset;
    // One past the first check value of the last possible image, so every hit leaves room for a
    // whole image after its base. A state of exactly 0x8000 bytes has one place to try.
    const std::uint8_t* const end = data + last + cart::CheckValue1Offset + 1;
    while (at < end) {
        at = static_cast<const std::uint8_t*>(
            std::memchr(at, cart::CheckValue1, static_cast<std::size_t>(end - at)));
        if (at == nullptr) {
            break;
        }
        // The hit is the check value inside the image; stepping back by its offset gives the
        // image's base in the state.
        const auto b = static_cast<std::size_t>(at - data) - cart::CheckValue1Offset;
        // Moves on by a single byte, before any continue, so the loop advances and candidates that
        // overlap are all looked at.
        ++at;
        // At a base of StateDelta the image's player would be the state's own player bytes, 0x12B8
        // + 0x2009 being 0x32C1, so the comparison below would match itself.
        if (b == cart::StateDelta || data[b + cart::CheckValue2Offset] != cart::CheckValue2) {
            continue;
        }
        const ImageView image(data + b, cart::ImageSize);
        cart::Verdict verdict;
        if (!std::equal(player.begin(), player.end(), image.begin() + cart::PlayerIdOffset)) {
            verdict = {cart::Flaw::PlayerDiffers};
        } else if (const cart::Verdict lists = cart::ListHeaders(image);
                   lists.What != cart::Flaw::None) {
            verdict = lists;
        } else {
            // Counts the candidates that get as far as the sum. The first 32 are summed directly;
            // the 33rd builds the table, once, and the later ones use it.
            if (++summed > DirectSums && sums.empty()) {
                sums.resize(state.size() + 1);
                for (std::size_t i = 0; i < state.size(); ++i) {
                    // The running sums wrap at 65,536. Their differences wrap the same way, so
                    // they equal the direct sum: 0x0010 less 0xFFF0 gives 0x0020.
                    sums[i + 1] = static_cast<std::uint16_t>(sums[i] + data[i]);
                }
            }
            const std::uint16_t sum =
                sums.empty() ? cart::Checksum(image)
                             : static_cast<std::uint16_t>(sums[b + cart::ChecksumOffset] -
                                                          sums[b + cart::DataOffset]);
            if (sum != cart::StoredChecksum(image)) {
                verdict = {cart::Flaw::Checksum};
            }
        }
        if (verdict.What == cart::Flaw::None) {
            // The list stops growing at Kept while the count goes on, so a caller can tell that
            // more were found than are listed.
            if (search.Found.size() < CartridgeSearch::Kept) {
                search.Found.push_back(b);
            }
            ++search.FoundCount;
        } else if (search.Rejected.size() < CartridgeSearch::Kept) {
            search.Rejected.push_back({b, verdict});
        }
    }
    return search;
}

// A save with any flaw is refused with a message. Another player's ID is not a flaw here: it is
// reported beside the save.
SavRead DecodeSav(std::span<const std::uint8_t> bytes, const std::string& name,
                  std::optional<std::uint16_t> stateId) {
    SavRead read;
    if (!SavSize(bytes.size())) {
        read.Error = SizeRefusal(name, bytes.size());
        return read;
    }
    SavFile sav;
    std::copy_n(bytes.begin(), cart::ImageSize, sav.Image.begin());
    // The bytes after the image are kept because SaveSavFile compares the file with them before it
    // writes. The tail is empty for a file without a clock.
    sav.Tail.assign(bytes.begin() + cart::ImageSize, bytes.end());
    if (const cart::Verdict verdict = cart::Examine(sav.Image, std::nullopt);
        verdict.What != cart::Flaw::None) {
        read.Error = "Cannot open " + Quoted(name) + ": " + cart::Describe(verdict) + ".";
        return read;
    }
    // Stays false when no state's ID is given, as there is nothing to differ from.
    read.IdDiffers = stateId && *stateId != cart::SavedPlayerId(sav.Image);
    // Set after every check has passed; the refusals above return an error and no save.
    read.Sav = std::move(sav);
    return read;
}

SavRead ReadSavFile(const std::string& path, std::optional<std::uint16_t> stateId) {
    SavRead read;
    std::string reason;
    struct stat info {};
    const fileio::FileHandle file(fileio::OpenRegular(path, O_RDONLY, reason, info));
    if (file.get() < 0) {
        read.Error = "Cannot open " + Quoted(path) + ": " + reason + ".";
        return read;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // Checked from the file's length before the buffer is made, so a huge file is neither
    // allocated for nor read.
    if (!SavSize(size)) {
        read.Error = SizeRefusal(path, size);
        return read;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (reason = fileio::ReadAt(file.get(), 0, bytes); !reason.empty()) {
        read.Error = "Cannot open " + Quoted(path) + ": " + reason + ".";
        return read;
    }
    return DecodeSav(bytes, path, stateId);
}

// Changes `edited`: its checksums are refreshed first, so the caller must write from that same
// image. The ranges come back as file offsets: with a base of 0x10000, a change at img 0x2D69 is
// listed at 0x12D69.
std::vector<ByteRange> CartridgeWrites(std::size_t base, const CartridgeImage& asRead,
                                       CartridgeImage& edited) {
    std::vector<ByteRange> ranges = cart::RangesToWrite(asRead, edited);
    for (ByteRange& r : ranges) {
        r.Offset += base;
    }
    return ranges;
}

bool WriteCartridgeRanges(BlockWriter& out, std::size_t base, const CartridgeImage& edited,
                          const std::vector<ByteRange>& ranges) {
    for (const ByteRange& r : ranges) {
        // Subtracting the base turns the file offset back into one in the image, so the base must
        // be the one the ranges were made with. The first write that fails ends the loop.
        if (!out.Write(r.Offset, Bytes(edited).subspan(r.Offset - base, r.Length))) {
            return false;
        }
    }
    return true;
}

namespace {

// Why the ranges of an image at `offset` of the state at path may not be
// written: one falls on the state's own blocks, or the state no longer holds
// the image as read there. Empty when they may.
std::string MayWriteInState(const std::string& path, std::size_t offset,
                            const CartridgeImage& asRead, const std::vector<ByteRange>& ranges) {
    for (const ByteRange& r : ranges) {
        if (Overlap(r, layout::ReadBegin, layout::BlocksEnd)) {
            std::string reason = "the cartridge's memory at ";
            reason += Hex(offset);
            reason += " would be written over the state's own data at ";
            // Names the first byte they share: the start of the range, or the start of the state's
            // data when the range begins before it.
            reason += Hex(std::max(r.Offset, layout::ReadBegin));
            return reason;
        }
    }
    // Compares the whole image as read, not just the ranges, because the checksums were worked out
    // over bytes that are not written. The rest of the state may have changed.
    return StillHolds(path, offset, asRead, std::nullopt);
}

} // namespace

SaveResult SaveCartridgeInState(const std::string& path, std::size_t offset,
                                const CartridgeImage& asRead, const CartridgeImage& edited) {
    // A copy, because the checksums are refreshed in it; the caller's image keeps its old ones.
    CartridgeImage image = edited;
    const std::vector<ByteRange> ranges = CartridgeWrites(offset, asRead, image);
    if (path.empty() || ranges.empty()) {
        return NothingToWrite(path);
    }
    // Comes before SaveFileWith, so a refusal leaves the file untouched.
    if (const std::string reason = MayWriteInState(path, offset, asRead, ranges); !reason.empty()) {
        return Refused(path, reason);
    }
    return SaveFileWith(
        path, [&](BlockWriter& out) { return WriteCartridgeRanges(out, offset, image, ranges); });
}

SaveResult SaveStateWithCartridge(const std::string& path, const StateRecords& records,
                                  const SaveOptions& options, std::size_t offset,
                                  const CartridgeImage& asRead, const CartridgeImage& edited) {
    CartridgeImage image = edited;
    const std::vector<ByteRange> ranges = CartridgeWrites(offset, asRead, image);
    // With no change in the cartridge the records are still saved, without checking the image on
    // disk.
    if (ranges.empty()) {
        return SaveState(path, records, options);
    }
    if (const std::string reason = MayWriteInState(path, offset, asRead, ranges); !reason.empty()) {
        return Refused(path, reason);
    }
    return SaveFileWith(path, [&](BlockWriter& out) {
        // Both parts go through one save. If the state's blocks fail, the cartridge's ranges are
        // not tried and the save as a whole reports the failure.
        return WriteBlocks(out, records, options) &&
               WriteCartridgeRanges(out, offset, image, ranges);
    });
}

SaveResult SaveSavFile(const std::string& path, const SavFile& asRead,
                       const CartridgeImage& edited) {
    CartridgeImage image = edited;
    // The base is 0 because the image begins the file, so image and file offsets are the same.
    const std::vector<ByteRange> ranges = CartridgeWrites(0, asRead.Image, image);
    if (path.empty() || ranges.empty()) {
        return NothingToWrite(path);
    }
    // Joins the image and its tail to get the file as it was read. A clock that has moved on, or a
    // file of another length, therefore refuses the save too.
    std::vector<std::uint8_t> whole(asRead.Image.begin(), asRead.Image.end());
    whole.insert(whole.end(), asRead.Tail.begin(), asRead.Tail.end());
    if (const std::string reason = StillHolds(path, 0, whole, whole.size()); !reason.empty()) {
        return Refused(path, reason);
    }
    // The ranges lie within the image, so the clock's bytes are not among those written.
    return SaveFileWith(
        path, [&](BlockWriter& out) { return WriteCartridgeRanges(out, 0, image, ranges); });
}

} // namespace velmora
