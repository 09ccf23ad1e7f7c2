// Where a cartridge image comes from and goes back to: a copy found inside a
// state by its content, or the game's ".sav" file; and the save that writes
// back exactly the bytes an edit changed, the way a state is saved.
#pragma once

#include "state/cartridge.h"
#include "state/statefile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The places a search of a state's bytes looked at closely.
struct CartridgeSearch {
    // Every start of a complete image, first first (at most Kept of them).
    std::vector<std::size_t> Found;
    std::size_t FoundCount = 0; // all of them, also past Kept
    // Places where both check values matched but a later check failed, first
    // first (at most Kept of them), with what failed.
    struct Rejection {
        std::size_t Offset = 0;
        cart::Verdict Why;
        bool operator==(const Rejection&) const = default;
    };
    std::vector<Rejection> Rejected;
    static constexpr std::size_t Kept = 8;

    // The one image found; nothing when there is none, or more than one
    // (two copies: we cannot tell which one the emulator uses).
    std::optional<std::size_t> Offset() const {
        return FoundCount == 1 ? std::optional<std::size_t>(Found.front()) : std::nullopt;
    }
};

// Finds a complete cartridge image inside a state's bytes: a start b, with
// the image's 32 KiB within the bytes, where both check values hold, the
// player's ID and name (img 0x2009 .. 0x2015) equal the state's (0x32C1 ..
// 0x32CD), every list header is sound and the checksum matches. The state's
// own work RAM, whose bytes line up with an image at 0x12B8, is no copy.
// Bytes too short to hold a state's player find nothing.
CartridgeSearch FindCartridge(std::span<const std::uint8_t> state);

// The game's save file as read: the image, and the clock bytes after it,
// kept as they are.
struct SavFile {
    CartridgeImage Image{};
    std::vector<std::uint8_t> Tail;
    bool operator==(const SavFile&) const = default;
};

struct SavRead {
    std::optional<SavFile> Sav; // empty when the file was refused
    std::string Error;          // names the file and the rule it breaks
    // The save's player ID is not the state's: the game's next save there
    // asks to overwrite, and erases the boxes. Set only when a state's ID was
    // given.
    bool IdDiffers = false;
};

// Decodes the bytes of a save file; name is what an error calls it. Takes
// 32,768 bytes, or that and a clock of at most 64 bytes, holding a complete
// save (check values, list headers, checksum). stateId, when given, is
// compared with the save's player ID.
SavRead DecodeSav(std::span<const std::uint8_t> bytes, const std::string& name,
                  std::optional<std::uint16_t> stateId = std::nullopt);
// Reads the file at path and decodes it. Refuses what is not a regular file
// (a FIFO or a device, without waiting on it) and any size but those above,
// which it reads from the file's status before reading anything.
SavRead ReadSavFile(const std::string& path, std::optional<std::uint16_t> stateId = std::nullopt);

// The file ranges a save writes for an image at `base` of a file: the
// checksums refreshed in `edited`, then every run that differs from
// `asRead`, moved by base.
std::vector<ByteRange> CartridgeWrites(std::size_t base, const CartridgeImage& asRead,
                                       CartridgeImage& edited);
// Writes those ranges of `edited` (file offsets, from CartridgeWrites) at
// their places; false at the first write that fails. A save of a state that
// also changes its records joins this to WriteBlocks in one SaveFileWith.
bool WriteCartridgeRanges(BlockWriter& out, std::size_t base, const CartridgeImage& edited,
                          const std::vector<ByteRange>& ranges);

// Saves the edits of an image found at `offset` of the state at path: the
// bytes that differ from the image as read, and the checksums they change,
// by the same new file renamed over the state as a state's save. Refuses,
// writing nothing, when the state on disk no longer holds the image as read
// at that offset, and when a range would fall on the state's own blocks. An
// edit that changes nothing writes nothing.
SaveResult SaveCartridgeInState(const std::string& path, std::size_t offset,
                                const CartridgeImage& asRead, const CartridgeImage& edited);

// Saves a state's records as SaveState does together with the edits of the
// image found at `offset` of it, in one SaveFileWith: the same new file
// renamed over the state takes both. Refuses, writing nothing, as
// SaveCartridgeInState refuses; with no edit of the image it is SaveState.
SaveResult SaveStateWithCartridge(const std::string& path, const StateRecords& records,
                                  const SaveOptions& options, std::size_t offset,
                                  const CartridgeImage& asRead, const CartridgeImage& edited);

// The same for a save file: refuses, writing nothing, when the file on disk
// is no longer the save as read (its image and its clock bytes); the clock
// bytes are never written.
SaveResult SaveSavFile(const std::string& path, const SavFile& asRead,
                       const CartridgeImage& edited);

} // namespace velmora
