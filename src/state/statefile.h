// Loading a state file into the records, and saving the records back in place.
#pragma once

#include "state/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// What a load hands to the window: the records, and the values that live in
// fields, as plain values. Texts are 8-bit codes, as a text box shows them
// (the characters before the first NUL of the decoded name).
struct LoadedState {
    StateRecords Records;
    std::uint8_t PackCount = 0;  // raw byte at the pack count
    std::uint8_t KeyCount = 0;   // raw byte at the key count
    std::uint8_t PartyCount = 0; // raw byte at the party count
    std::uint32_t Money = 0;     // 0..16777215
    std::uint16_t PlayerId = 0;  // 0..65535
    std::array<std::string, 6> Nicknames;
    std::string PlayerName;
    std::string RivalName;
};

struct LoadResult {
    std::optional<LoadedState> State; // empty when the load was refused
    std::string Error;                // names the file and the reason
};

// Reads every known block; refuses (and reads nothing into the caller's
// records) a path that is missing, not a regular file, unreadable, or too
// short to hold a complete state.
LoadResult LoadState(const std::string& path);

struct SaveOptions {
    bool Badges = false;
    bool TmHm = false;
    bool PokeDex = false;
    bool PokeGear = false;
    bool PkBalls = false;
};

// The texts of the fields that saving reads, as 8-bit codes.
struct SaveFields {
    std::string YourName;
    std::string RivalName;
    std::array<std::string, 6> Nicknames;
    std::string NoPoke;
    std::string PackItems;
    std::string KeyItems;
    std::string YourID;
    std::string Gold;
    SaveOptions Options;
    // Leave the file's own key count and write no key end byte. The window sets
    // this when the loaded key count was above 13 and the player has not
    // changed it, so key items 14 and up survive the save.
    bool KeepFileKeyCount = false;
};

struct SaveResult {
    bool Ok = false;
    bool PartlyWritten = false; // a failure came after the first byte was written
    std::string Error;          // names the file and the reason
};

// Encodes the names into records, writes every known block and the ticked
// options in place, and flushes the file to disk. Never creates a file.
SaveResult SaveState(const std::string& path, StateRecords& records, const SaveFields& fields);

} // namespace velmora
