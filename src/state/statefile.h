// Loading a state file into the records, and saving the records back: into
// a new file that takes the state's place, so that no crash leaves a file
// half old and half new.
#pragma once

#include "state/fields.h"
#include "state/fileio.h"
#include "state/recognize.h"
#include "state/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The bytes a load reads in one go: from the battle mode to the last nickname
// byte.
using StateBlock = std::array<std::uint8_t, layout::ReadEnd - layout::ReadBegin>;

// What a load found on disk: the file's size and the block it read (the
// Pokédex, the Unown letters, the day-care and the beasts after it are not
// part of it), and which file
// it was.
struct StateSnapshot {
    std::uint64_t Size = 0;
    StateBlock Block;    // filled whole when the load succeeded
    fileio::FileId File; // unknown for bytes that came from no file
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
    // What the bytes are (RecognizeState), when Records is set. A load
    // takes any kind; what to do with one of another game is the caller's.
    Recognition Recognized;
};

// Decodes every known block from a state's bytes; name is what the error of a
// refusal calls them. Refuses, with no records, bytes too short to hold a
// complete state. Keeps no Image; recognizes the bytes.
LoadResult LoadStateFromBytes(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads the file and decodes it with LoadStateFromBytes. Refuses, with no
// records, a path that is missing, not a regular file, unreadable, or too
// short to hold a complete state; never blocks on a FIFO or a device.
LoadResult LoadState(const std::string& path);

// Whether the file at path still holds what a load found:
// - Same: the same file (device and inode), of the same size and with the
//   same block (from the battle mode to the last nickname byte);
// - Changed: the same file, with another size or block;
// - Replaced: the path now leads to another file than the one loaded (the
//   emulator may write each state as a new file; someone may have put
//   another file, or a link, in its place), whatever it holds;
// - Unreadable: it cannot be opened as a regular file or read (gone, a
//   link the system does not follow for us, no permission …).
// A snapshot that came from no file is compared by its content only.
enum class DiskCheck { Same, Changed, Replaced, Unreadable };
struct DiskReport {
    DiskCheck Status = DiskCheck::Unreadable;
    // For all but Same: a sentence that names the file and says what was
    // found, for the player ("Cannot read "red.gs0" now: permission denied.").
    std::string Message;
};
DiskReport CompareWithDisk(const std::string& path, const StateSnapshot& loaded);

// The fixed patterns that a save may add, and how it treats the key count.
struct SaveOptions {
    bool Badges = false;
    bool TmHm = false;
    bool FullPokedex = false;
    bool PokeGear = false;
    bool AllBalls = false;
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
// The state is opened by its path (the kernel follows a symbolic link, as
// far as the system allows). The new state goes into a new file in the
// folder that holds the file opened: the file's bytes, the blocks over them,
// the file's owner and group (where we may), its access control list and
// user attributes, and its permissions, never more than the file allowed
// (fileio::WriteWhole). It is flushed to disk and renamed over the state
// once its name still leads to the file opened, so the state is whole, old or
// new, whatever happens on the way; a link stays a link. Where no new file
// can take the state's place as it is (a file with hard links, attributes a
// new file cannot take, a folder that takes no new file, a file mounted on
// its own name), the blocks are written into the file in place, as one
// flushed write. Before anything, our own new files that a save which never
// ended left beside the state are removed. Never creates the state file.
SaveResult SaveState(const std::string& path, const StateRecords& records,
                     const SaveOptions& options);

// Writes at absolute offsets (blocks.h).
class BlockWriter;
// What a save writes over a file's bytes, in order: false at the first write
// that fails.
using BlockWrites = std::function<bool(BlockWriter&)>;

// Saves the file at path as SaveState saves a state, with `write` making the
// changes: into a new file renamed over it, or in place where its folder
// takes no new file. SaveState is this with the blocks of the records.
SaveResult SaveFileWith(const std::string& path, const BlockWrites& write);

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
// that exists is opened as SaveState opens the state and replaced as it
// replaces it, keeping what it keeps (or, where it writes in place, the whole
// state is written into it); a new one takes the loaded file's permissions
// (without set-id bits) while that file is there, else 0644 less the umask,
// and never takes the place of a file that appeared meanwhile. Refuses a
// folder, a file that is not regular or that may not be written, a link that
// leads nowhere, another name of the loaded file itself (Save writes there),
// and a base that was not kept and is gone from disk.
SaveResult SaveStateAs(const std::string& target, const SaveBase& base, const StateRecords& records,
                       const SaveOptions& options);

} // namespace velmora
