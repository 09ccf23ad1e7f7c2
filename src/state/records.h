// The in-memory copy of everything the editor shows or saves of a state file.
// Blocks keep exactly their file bytes, so what was not edited goes back
// unchanged; single values (money, ID, counts) are held as numbers.
#pragma once

#include "codecs/codecs.h"
#include "codecs/gamerules.h"
#include "state/boxfields.h"
#include "state/layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmora {

using GameName = std::array<std::uint8_t, layout::NameWidth>;
using GameNickname = std::array<std::uint8_t, layout::NicknameWidth>;
static_assert(layout::OtNameWidth == layout::NicknameWidth, "an OT name is held as a nickname");

// The bits of a member's status byte that the game uses. Bit 7 is not one of
// them: setting a status keeps it.
struct MemberStatus {
    int SleepTurns = 0; // 0..7
    bool Poison = false;
    bool Burn = false;
    bool Freeze = false;
    bool Paralysis = false;
    bool operator==(const MemberStatus&) const = default;
};

// One party member, kept as its 48 file bytes: the fields a box keeps
// (boxfields.h), then the status, HP and stats.
struct PartyMon : BoxFields<PartyMon> {
    std::array<std::uint8_t, layout::PartyMonWidth> Bytes{};

    // The fields by name beyond the box's 32 bytes (partymon.cpp). Sleep is
    // kept to 0..7, HP and stats to 0..65535.
    MemberStatus Status() const;
    void SetStatus(const MemberStatus& status);
    std::uint16_t Hp() const;
    void SetHp(std::uint16_t hp);
    // Max HP and the five stats.
    rules::Stats Stats() const;
    void SetStats(const rules::Stats& stats);

    bool operator==(const PartyMon&) const = default;
};
static_assert(sizeof(PartyMon) == layout::PartyMonWidth, "a party member is its 48 bytes");

struct ItemSlot {
    std::uint8_t Item = 0;
    std::uint8_t Quantity = 0;
    bool operator==(const ItemSlot&) const = default;
};

struct PlayTime {
    std::uint16_t Hours = 0; // big-endian in the file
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

// The blocks of the bag window, each kept as its file bytes.
using BadgeBytes = std::array<std::uint8_t, layout::BadgesWidth>; // Johto, then Kanto
using TmHmQuantities = std::array<std::uint8_t, layout::TmHmCount>;
using BallPocket = std::array<std::uint8_t, layout::PocketWidth(layout::BallSlotCount)>;
using PcItemPocket = std::array<std::uint8_t, layout::PocketWidth(layout::PcItemSlotCount)>;

// The Pokédex flags: species s is bit (s - 1) mod 8 of byte (s - 1) div 8.
struct PokedexFlags {
    std::array<std::uint8_t, layout::PokedexFlagsWidth> Caught{};
    std::array<std::uint8_t, layout::PokedexFlagsWidth> Seen{};
    bool operator==(const PokedexFlags&) const = default;
};

// The rest of the trainer, each kept as its file bytes.
using BoxName = std::array<std::uint8_t, layout::BoxNameWidth>;    // one name, game text
using BoxNames = std::array<BoxName, layout::BoxCount>;            // box 1 first
using UnownLetters = std::array<std::uint8_t, layout::UnownWidth>; // see trainer.h

struct StateRecords {
    std::array<PartyMon, layout::PartySize> Party{}; // member 1 at index 0
    std::uint8_t PartyCount = 0;                     // as loaded; saved within 0..6
    PartySpeciesList PartySpecies;
    std::array<GameNickname, layout::PartySize> PartyNicknames{};
    std::uint8_t PackCount = 0; // as loaded; saved within 0..20
    PackItemList PackItems;
    std::uint8_t KeyCount = 0; // as loaded; saved within 0..13
    KeyItemList KeyItems;
    GameName PlayerName{};
    GameName RivalName{};
    std::uint32_t PlayerId = 0; // 16 bits in the file
    std::uint32_t Money = 0;    // 24 bits in the file
    velmora::PlayTime PlayTime;
    // The original trainers' names, member 1 first; a save writes those edited.
    std::array<GameNickname, layout::PartySize> OtNames{};
    // The bag window's blocks: saved only when it changed them.
    std::uint32_t Coins = 0; // 16 bits in the file
    BadgeBytes Badges{};
    TmHmQuantities TmHm{};
    BallPocket Balls{};
    PcItemPocket PcItems{};
    std::optional<PokedexFlags> Pokedex; // empty when the file ends before it
    // The rest of the trainer. Shown only, never written:
    std::uint8_t BattleMode = 0;
    std::uint8_t CurrentBox = 0;
    // Saved only when edited:
    std::uint8_t Options = 0;
    std::uint32_t MomSavings = 0; // 24 bits in the file
    std::uint8_t MomMode = 0;
    velmora::BoxNames BoxNames{};
    std::optional<UnownLetters> Unown; // empty when the file ends before it
    // The day-care's and the roaming beasts' bytes (DecodeDayCare in
    // daycare.h, DecodeBeasts in roaming.h read them), saved only when
    // edited; each empty when the file ends before it.
    std::optional<std::array<std::uint8_t, layout::DayCareWidth>> DayCareBlock;
    std::optional<std::array<std::uint8_t, layout::BeastsWidth>> BeastBlock;
    bool operator==(const StateRecords&) const = default;
};

} // namespace velmora
