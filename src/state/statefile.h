// Loading a state file into the records, and saving the records back: into
// a new file that takes the state's place, so that no crash leaves a file
// half old and half new.
#pragma once

#include "state/fields.h"
#include "state/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The bytes a load reads in one go: from the battle mode to the last nickname
// byte.
using StateBlock = std::array<std::uint8_t, layout::ReadEnd - layout::ReadBegin>;

// What a load found on disk: the file's size and the block it read (the
// Pokédex and the Unown letters after it are not part of it).
struct StateSnapshot {
    std::uint64_t Size = 0;
    StateBlock Block; // filled whole when the load succeeded
    bool operator==(const StateSnapshot&) const = default;
};

// The largest file whose bytes a load keeps in memory (a state is usually
// 30 to 70 KB), so that Save As can write it even when it was removed.
inline constexpr std::uint64_t KeptImageLimit = 4 * 1024 * 1024;

struct LoadResult {
    std::optional<StateRecords> Records; // empty when the load was refused
    StateSnapshot Snapshot;              // what was read, when Records is set
    std::string Error;                   // names the file and the reason
    // The whole file as read, when LoadState read a file of at most
    // KeptImageLimit bytes; empty for a larger one.
    std::optional<std::vector<std::uint8_t>> Image;
};

// Decodes every known block from a state's bytes; name is what the error of a
// refusal calls them. Refuses, with no records, bytes too short to hold a
// complete state. Keeps no Image.
LoadResult LoadStateFromBytes(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads the file and decodes it with LoadStateFromBytes. Refuses, with no
// records, a path that is missing, not a regular file, unreadable, or too
// short to hold a complete state; never blocks on a FIFO or a device.
LoadResult LoadState(const std::string& path);

// Whether the file still holds what a load found: the same size and the same
// block (from the battle mode to the last nickname byte). Unreadable when it cannot be opened as a
// regular file or read.
enum class DiskCheck { Same, Changed, Unreadable };
DiskCheck CompareWithDisk(const std::string& path, const StateSnapshot& loaded);

// The fixed patterns that a save may add, and how it treats the key count.
struct SaveOptions {
    bool Badges = false;
    bool TmHm = false;
    bool PokeDex = false;
    bool PokeGear = false;
    bool PkBalls = false;
    // Leave the file's own key count and write no key end byte, so that key
    // items 14 and up survive the save. Set when the loaded key count was
    // above 13 and the player has not changed it.
    bool KeepFileKeyCount = false;
    // The fields written only when edited that the player changed since the
    // load (EditedSince): the bag window's blocks, the rest of the trainer's,
    // each original trainer's name. They are written before the patterns, so
    // a ticked pattern wins over an edit of the same bytes.
    EditedFields Edited;
};

// A run of bytes that a save wrote.
struct ByteRange {
    std::size_t Offset = 0;
    std::size_t Length = 0;
    bool operator==(const ByteRange&) const = default;
};

struct SaveResult {
    bool Ok = false;
    // The file may hold part of the new state: a failure came after the first
    // byte was written into it. Else a failed save left the file as it was.
    bool PartlyWritten = false;
    std::string Error; // names the file and the reason
    // Every range of the file that the save wrote, in order: the bytes that
    // differ from the file it started from lie in these. Empty when a failure
    // left the file as it was; after a failure of a write in place, the last
    // one is the range whose write failed, which may be partly written.
    std::vector<ByteRange> Written;
};

// Writes every known block of records and the ticked options, as the rows of
// the field table say (fields.h). The counts are kept within their lists
// (party 0..6, pack 0..20, keys 0..13) and the money within its 3 bytes;
// every other byte stays as the file holds it.
//
// The new state goes into a new file in the state's folder: the file's bytes,
// the blocks over them, the file's owner (where we may) and permissions. It
// is flushed to disk and renamed over the state, so the state is whole, old
// or new, whatever happens on the way. A symbolic link is followed: the file
// it leads to is replaced. When the folder takes no new file but the file may
// be written, the blocks are written into the file in place, as one flushed
// write. Never creates the state file.
SaveResult SaveState(const std::string& path, const StateRecords& records,
                     const SaveOptions& options);

// Writes the blocks as SaveState does, into a state's bytes in memory (which
// grow, with zeros, where a block lies past their end). Always Ok.
SaveResult SaveStateToBytes(std::vector<std::uint8_t>& bytes, const StateRecords& records,
                            const SaveOptions& options);

// What a Save As starts from: the loaded file and, when the load kept them
// (LoadResult::Image), its bytes as read. A loaded state is never empty.
struct SaveBase {
    std::string Path;
    std::span<const std::uint8_t> Image; // empty when none was kept
};

// Writes the state as loaded (base's bytes in memory, else the loaded file as
// it is on disk) with the blocks over it as SaveState writes them, into a new
// file at target, by the same way of a new file renamed into place. A target
// that exists is replaced and keeps its owner and permissions; a new one
// takes the loaded file's permissions while that file is there, else 0644
// less the umask. Refuses a folder, a file that is not regular or that may
// not be written, and a base that was not kept and is gone from disk.
SaveResult SaveStateAs(const std::string& target, const SaveBase& base, const StateRecords& records,
                       const SaveOptions& options);

} // namespace velmora
