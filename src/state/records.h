// The in-memory copy of the blocks of a state file that the editor knows.
// Every record holds exactly its file bytes, so what was not edited goes back
// unchanged.
#pragma once

#include "state/layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

using GameName = std::array<std::uint8_t, layout::NameWidth>;
using GameNickname = std::array<std::uint8_t, layout::NicknameWidth>;

// One party member, kept as its 48 file bytes.
struct PartyMon {
    std::array<std::uint8_t, layout::PartyMonWidth> Bytes{};

    std::uint8_t Byte(std::size_t offset) const { return Bytes[offset]; }
    void SetByte(std::size_t offset, std::uint8_t value) { Bytes[offset] = value; }
    // A 16-bit field, high byte first in the record.
    std::uint16_t Word(std::size_t offset) const {
        return static_cast<std::uint16_t>(Bytes[offset] << 8 | Bytes[offset + 1]);
    }
    void SetWord(std::size_t offset, std::uint16_t value) {
        Bytes[offset] = static_cast<std::uint8_t>(value >> 8);
        Bytes[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
    }
    bool operator==(const PartyMon&) const = default;
};

struct ItemSlot {
    std::uint8_t Item = 0;
    std::uint8_t Quantity = 0;
    bool operator==(const ItemSlot&) const = default;
};

struct PlayTime {
    std::uint8_t Hours = 0;
    std::uint8_t Minutes = 0;
    bool operator==(const PlayTime&) const = default;
};

// Roster species, entry 1 first (index 0). The count lives in its field.
struct PartySpeciesList {
    std::array<std::uint8_t, layout::PartySize> Entries{};
    bool operator==(const PartySpeciesList&) const = default;
};

// Pack slots, slot 1 first (index 0). The count lives in its field.
struct PackItemList {
    std::array<ItemSlot, layout::PackSlotCount> Slots{};
    bool operator==(const PackItemList&) const = default;
};

// The first 13 key item ids, entry 1 first (index 0). The count lives in its field.
struct KeyItemList {
    std::array<std::uint8_t, layout::KeyEntryCount> Entries{};
    bool operator==(const KeyItemList&) const = default;
};

struct StateRecords {
    std::array<PartyMon, layout::PartySize> Party{}; // member 1 at index 0
    PartySpeciesList PartySpecies;
    std::array<GameNickname, layout::PartySize> PartyNicknames{};
    PackItemList PackItems;
    KeyItemList KeyItems;
    GameName PlayerName{};
    GameName RivalName{};
    velmora::PlayTime PlayTime;
    bool operator==(const StateRecords&) const = default;
};

} // namespace velmora
