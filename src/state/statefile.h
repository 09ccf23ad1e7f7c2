// Loading a state file into the records, and saving the records back in place.
#pragma once

#include "state/records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

struct LoadResult {
    std::optional<StateRecords> Records; // empty when the load was refused
    StateSnapshot Snapshot;              // what was read, when Records is set
    std::string Error;                   // names the file and the reason
};

// Reads every known block. Refuses, with no records, a path that is missing,
// not a regular file, unreadable, or too short to hold a complete state.
LoadResult LoadState(const std::string& path);

// Whether the file still holds what a load found: the same size and the same
// block (from the battle mode to the last nickname byte). Unreadable when it cannot be opened as a
// regular file or read.
enum class DiskCheck { Same, Changed, Unreadable };
DiskCheck CompareWithDisk(const std::string& path, const StateSnapshot& loaded);

// The blocks that a save writes only when the player changed them (in the
// bag window): coins, badges, TM/HM quantities, balls, PC items, Pokédex, and
// the rest of the trainer: options, Mom's savings and her saving mode, the box
// names, the Unown letters. The battle mode and the current box are never
// written.
struct EditedBlocks {
    bool Coins = false;
    bool Badges = false; // both badge bytes
    bool TmHm = false;
    bool Balls = false;
    bool PcItems = false;
    bool Pokedex = false; // written only when the file holds one
    bool Options = false;
    bool MomSavings = false; // written within 0..999999
    bool MomMode = false;
    bool BoxNames = false; // all 14, each as held
    bool Unown = false;    // written only when the file holds them
    bool operator==(const EditedBlocks&) const = default;
};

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
    // The original trainers' names to write, member 1 first: set for a name
    // whose text was edited since the load, so that the others keep every byte.
    std::array<bool, layout::PartySize> WriteOtName{};
    // Edited blocks are written before the patterns, so a ticked pattern wins
    // over an edit of the same bytes.
    EditedBlocks Edited;
};

// A run of bytes that a save wrote.
struct ByteRange {
    std::size_t Offset = 0;
    std::size_t Length = 0;
    bool operator==(const ByteRange&) const = default;
};

struct SaveResult {
    bool Ok = false;
    bool PartlyWritten = false; // a failure came after the first byte was written
    std::string Error;          // names the file and the reason
    // Every range written, in order. After a failure the last one is the
    // range whose write failed, which may be partly written.
    std::vector<ByteRange> Written;
};

// Writes every known block of records and the ticked options in place, and
// flushes the file to disk. The counts are kept within their lists (party
// 1..6, pack 0..20, keys 0..13) and the money within its 3 bytes. Never
// creates a file.
SaveResult SaveState(const std::string& path, const StateRecords& records,
                     const SaveOptions& options);

} // namespace velmora
