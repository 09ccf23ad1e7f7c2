// Where the editor's data lives in a state file: every offset and width that
// loading and saving use, and the largest value the editor takes for each
// field, written once. Offsets are 0-based from the start of the file.
// Nothing outside these ranges is ever read or written. How each field is
// read, written, merged and shown is its row in the field table (fields.h);
// a party member's fields are the table at the end of this file.
#pragma once

#include "codecs/basedata.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::layout {

// Trainer block.
inline constexpr std::size_t PlayerIdOffset = 0x32C1; // 2 bytes, big-endian
inline constexpr std::size_t PlayerIdWidth = 2;
inline constexpr std::int32_t PlayerIdMaximum = 65535;
inline constexpr std::size_t PlayerNameOffset = 0x32C3; // 8 bytes of game text
inline constexpr std::size_t RivalNameOffset = 0x32D9;  // 8 bytes of game text
inline constexpr std::size_t NameWidth = 8;
inline constexpr std::size_t NameLength = 7; // characters; the terminator always follows
// Hours (2 bytes, big-endian; the game counts to 999), then Minutes.
inline constexpr std::size_t PlayTimeOffset = 0x330B;
inline constexpr std::size_t HoursWidth = 2;
inline constexpr std::size_t PlayTimeWidth = HoursWidth + 1;
// What a typed value is kept to; a stored value above stays until edited.
inline constexpr std::int32_t HoursMaximum = 999;
inline constexpr std::int32_t MinutesMaximum = 59;
inline constexpr std::size_t MoneyOffset = 0x3693; // 3 bytes, big-endian
inline constexpr std::size_t MoneyWidth = 3;
inline constexpr std::int32_t MoneyMaximum = 999999;

// Save-option patterns. The bag window also reads and edits the bytes below
// (badges, machines, balls, Pokédex); they are written only when it changed them.
inline constexpr std::size_t BadgeOffset = 0x369C; // Johto badges
inline constexpr std::uint8_t AllBadges = 0xFF;
inline constexpr std::size_t TmHmOffset = 0x369E; // one byte per TM and HM
inline constexpr std::size_t TmHmCount = 57;
inline constexpr std::uint8_t TmHmQuantity = 99;
inline constexpr std::size_t PokeGearOffset = 0x379C;
inline constexpr std::uint8_t FullPokeGear = 0xFF;
inline constexpr std::size_t PokedexOffset = 0x3D04;
inline constexpr std::size_t PokedexWidth = 64;

// Written only when the bag window changed them: the coins, both badge bytes,
// the machines, the balls pocket, the PC items and the Pokédex.
inline constexpr std::size_t CoinsOffset = 0x369A; // 2 bytes, big-endian
inline constexpr std::size_t CoinsWidth = 2;
inline constexpr std::int32_t CoinsMaximum = 9999;
inline constexpr std::size_t KantoBadgeOffset = 0x369D;
inline constexpr std::size_t BadgesWidth = 2; // Johto, then Kanto; one bit per badge
inline constexpr std::size_t BadgeCount = 16;
inline constexpr std::size_t TmCount = 50; // TM01..TM50, then HM01..HM07
inline constexpr std::int32_t TmHmQuantityMaximum = 99;
inline constexpr std::size_t PcItemCountOffset = 0x3736;
inline constexpr std::size_t PcItemSlotsOffset = 0x3737;
inline constexpr std::size_t PcItemSlotCount = 50;
inline constexpr std::int32_t PcItemCountMaximum = PcItemSlotCount;
// Species s is bit (s - 1) mod 8 of byte (s - 1) div 8 of each half.
inline constexpr std::size_t PokedexCaughtOffset = PokedexOffset;
inline constexpr std::size_t PokedexSeenOffset = 0x3D24;
inline constexpr std::size_t PokedexFlagsWidth = 32;
inline constexpr std::size_t PokedexEnd = PokedexOffset + PokedexWidth; // 0x3D44

// Lists: a count byte, the entries, then the end byte after the last used entry.
inline constexpr std::uint8_t ListEnd = 0xFF;
inline constexpr std::size_t ItemSlotWidth = 2; // Item, then Quantity
inline constexpr std::int32_t QuantityMaximum = 99;
// An item pocket in full: the count, every slot, and the byte after the last
// slot (the end byte of a full pocket).
constexpr std::size_t PocketWidth(std::size_t slotCount) {
    return 1 + slotCount * ItemSlotWidth + 1;
}

// The pack: 20 item slots.
inline constexpr std::size_t PackCountOffset = 0x36D7;
inline constexpr std::size_t PackSlotsOffset = 0x36D8;
inline constexpr std::size_t PackSlotCount = 20;
inline constexpr std::int32_t PackCountMaximum = PackSlotCount;
inline constexpr std::size_t PackSlotsWidth = PackSlotCount * ItemSlotWidth;

// The key pocket holds up to 25 ids from 0x3702; the editor keeps the first 13.
inline constexpr std::size_t KeyCountOffset = 0x3701;
inline constexpr std::size_t KeyEntriesOffset = 0x3702;
inline constexpr std::size_t KeyEntryCount = 13;
inline constexpr std::int32_t KeyCountMaximum = KeyEntryCount;

// The ball pocket, written whole by the "all balls" option.
inline constexpr std::size_t BallCountOffset = 0x371C;
inline constexpr std::size_t BallSlotsOffset = 0x371D;
inline constexpr std::size_t BallSlotCount = 12;
inline constexpr std::size_t BallEndOffset = 0x3735;
inline constexpr std::int32_t BallCountMaximum = BallSlotCount;
inline constexpr std::uint8_t BallQuantity = 99;
// The twelve balls, in the order the "all balls" option writes them: Master,
// Ultra, Great, Poke, Heavy, Level, Lure, Fast, Park, Friend, Moon, Love.
inline constexpr std::array<std::uint8_t, BallSlotCount> BallItems = {1,   2,   4,   5,   157, 159,
                                                                      160, 161, 177, 164, 165, 166};

// The party: count byte, six species entries and the roster's end after a
// full party (0x3B49), six 48-byte members, and six 11-byte nicknames.
inline constexpr std::size_t PartySize = 6;
inline constexpr std::size_t PartyCountOffset = 0x3B42;
// What the count box takes; a state from before the first Pokémon holds 0,
// which a load and a save keep.
inline constexpr std::int32_t PartyCountMinimum = 1;
inline constexpr std::int32_t PartyCountMaximum = PartySize;
inline constexpr std::size_t PartySpeciesOffset = 0x3B43;
inline constexpr std::size_t SpeciesListSpan = 1 + PartySize; // count and six entries
inline constexpr std::size_t PartyOffset = 0x3B4A;
inline constexpr std::size_t PartyMonWidth = 48;
inline constexpr std::size_t PartyWidth = PartySize * PartyMonWidth;
inline constexpr std::size_t NicknamesOffset = 0x3CAC;
inline constexpr std::size_t NicknameWidth = 11;
inline constexpr std::size_t NicknameLength = 10; // characters; the terminator always follows
inline constexpr std::size_t NicknamesWidth = PartySize * NicknameWidth;

// The original trainers' names: six 11-byte fields of game text, the first at
// 0x3C6A; the game uses at most 7 characters and the terminator. An egg stands
// in the roster as EggSpecies.
inline constexpr std::size_t OtNamesOffset = 0x3C6A;
inline constexpr std::size_t OtNameWidth = 11;
inline constexpr std::size_t OtNameLength = 7;
inline constexpr std::uint8_t EggSpecies = 253;

// The rest of the trainer, read at every load. The battle mode and the current
// box are only shown, never written; the others are written only when edited.
//
// The battle mode: non-zero while the state was taken in a battle. When the
// battle ends the game copies the active member's level, status and HP from
// its battle copy back over the party.
inline constexpr std::size_t BattleModeOffset = 0x3236;
inline constexpr std::uint8_t BattleModeNone = 0;
inline constexpr std::uint8_t BattleModeWild = 1;
inline constexpr std::uint8_t BattleModeTrainer = 2;
// The game's options, one byte: the text delay in bits 0-2 (1 fast, 3 mid,
// 5 slow), bit 6 battle style Set (clear: Shift), bit 7 battle scene off.
// Bits 3-5 are not ours and stay as they are.
inline constexpr std::size_t OptionsOffset = 0x32B9;
inline constexpr std::uint8_t TextDelayMask = 0x07;
inline constexpr std::uint8_t TextDelayFast = 1;
inline constexpr std::uint8_t TextDelayMid = 3;
inline constexpr std::uint8_t TextDelaySlow = 5;
inline constexpr std::uint8_t BattleStyleSetBit = 0x40;
inline constexpr std::uint8_t BattleSceneOffBit = 0x80;
// Mom's savings, 3 bytes high first, and her saving mode: bit 0 saving,
// bit 7 arrangement active; the other bits stay as they are.
inline constexpr std::size_t MomSavingsOffset = 0x3696;
inline constexpr std::size_t MomSavingsWidth = 3;
inline constexpr std::int32_t MomSavingsMaximum = 999999;
inline constexpr std::size_t MomModeOffset = 0x3699;
inline constexpr std::uint8_t MomSavingBit = 0x01;
inline constexpr std::uint8_t MomArrangementBit = 0x80;
// The PC boxes themselves lie in the cartridge's RAM, not in a state's work
// RAM: only the number of the current box (shown, never written: the
// cartridge's active box must match it) and the 14 box names are here. A name
// is game text of at most 8 characters and its 0x50.
inline constexpr std::size_t CurrentBoxOffset = 0x39DC;
inline constexpr std::int32_t CurrentBoxMaximum = 13;
inline constexpr std::size_t BoxCount = 14;
inline constexpr std::size_t BoxNamesOffset = 0x39DF;
inline constexpr std::size_t BoxNameWidth = 9;
inline constexpr std::size_t BoxNameLength = 8;
inline constexpr std::size_t BoxNamesWidth = BoxCount * BoxNameWidth;
// The Unown letters caught, right after the Pokédex: letters 1 (A) to 26 (Z)
// in the order caught, packed, 0 after the last. Read only when the file
// reaches UnownEnd.
inline constexpr std::size_t UnownOffset = 0x3D44;
inline constexpr std::size_t UnownWidth = 26;
inline constexpr std::size_t UnownEnd = UnownOffset + UnownWidth; // 0x3D5E
inline constexpr std::uint8_t UnownLetterCount = 26;
inline constexpr std::uint8_t UnownListEnd = 0;
static_assert(MomSavingsOffset == MoneyOffset + MoneyWidth);
static_assert(MomModeOffset == MomSavingsOffset + MomSavingsWidth &&
              CoinsOffset == MomModeOffset + 1);
static_assert(UnownOffset == PokedexEnd && UnownWidth == UnownLetterCount);
// The day-care (daycare.h) and the roaming beasts (roaming.h), each read only
// when the file reaches its end. BlocksEnd is the end of the last block a
// load reads.
inline constexpr std::size_t DayCareOffset = 0x3D60;
inline constexpr std::size_t DayCareWidth = 166;
inline constexpr std::size_t BeastsOffset = 0x3E3A;
inline constexpr std::size_t BeastsWidth = 21;
inline constexpr std::size_t BlocksEnd = BeastsOffset + BeastsWidth; // 0x3E4F
static_assert(DayCareOffset >= UnownEnd && DayCareOffset + DayCareWidth <= BeastsOffset);

// Everything loading needs lies in [ReadBegin, ReadEnd), from the battle mode
// to the last nickname byte; a shorter file cannot hold a complete state. The
// Pokédex, the Unown letters, the day-care and the beasts, beyond ReadEnd, are
// each read only when the file reaches their end.
inline constexpr std::size_t ReadBegin = BattleModeOffset;
inline constexpr std::size_t ReadEnd = NicknamesOffset + NicknamesWidth; // 15598
inline constexpr std::size_t MinimumStateSize = ReadEnd;
static_assert(OtNamesOffset >= ReadBegin && OtNamesOffset + PartySize * OtNameWidth <= ReadEnd);
static_assert(ReadBegin < OptionsOffset && OptionsOffset < PlayerIdOffset);
static_assert(CurrentBoxOffset < BoxNamesOffset &&
              BoxNamesOffset + BoxNamesWidth <= PartyCountOffset);

// The pockets lie end to end: balls, PC items, then the PokéGear byte.
static_assert(BallCountOffset + PocketWidth(BallSlotCount) == BallEndOffset + 1);
static_assert(PcItemCountOffset == BallCountOffset + PocketWidth(BallSlotCount));
static_assert(PcItemCountOffset + PocketWidth(PcItemSlotCount) == PokeGearOffset);
static_assert(PokedexSeenOffset == PokedexCaughtOffset + PokedexFlagsWidth);
static_assert(KantoBadgeOffset == BadgeOffset + 1 && TmHmOffset == BadgeOffset + BadgesWidth);

// The fields of one party member inside its 48 bytes, one row each: the
// member panel, the member details window, the undo steps' names and the
// command line take them from here. Numbers are high byte first; Count
// fields are runs of Width-byte elements. Bytes 0x1D, 0x1E and 0x21 are none
// of the game's fields in Gold and Silver and stay as they are.
namespace mon {

struct MemberField {
    std::string_view Key;   // "level": what the command line calls it
    std::string_view Title; // "Level": the name of an undo step that changes it
    std::size_t Offset = 0;
    std::size_t Width = 1;
    std::size_t Count = 1;
    std::int32_t Maximum = 255; // the largest value the editor's boxes take
};

inline constexpr std::array<MemberField, 19> Fields = {{
    {"species", "Species", 0x00},
    {"item", "Held Item", 0x01},
    {"moves", "Move", 0x02, 1, 4},
    {"trainer_id", "Trainer ID", 0x06, 2, 1, 65535},
    {"experience", "Experience", 0x08, 3, 1, 999999},   // the box's limit, not the bytes'
    {"stat_exp", "Stat Experience", 0x0B, 2, 5, 65535}, // HP, Atk, Def, Spd, Special
    {"dvs", "DVs", 0x15, 2, 1, 65535},                  // Atk << 4 | Def, then Spd << 4 | Special
    {"pp", "PP", 0x17, 1, 4, 35},      // PP Ups in bits 7-6, the current PP in bits 5-0
    {"happiness", "Happiness", 0x1B},  // egg cycles while an egg
    {"pokerus", "Pok\u00e9rus", 0x1C}, // strain in the high nibble, days left in the low
    {"level", "Level", 0x1F},
    {"status", "Ailments", 0x20},
    {"hp", "HP", 0x22, 2, 1, 999},
    {"max_hp", "Max HP", 0x24, 2, 1, 999},
    {"attack", "Attack", 0x26, 2, 1, 999},
    {"defense", "Defense", 0x28, 2, 1, 999},
    {"speed", "Speed", 0x2A, 2, 1, 999},
    {"special_attack", "Special Attack", 0x2C, 2, 1, 999},
    {"special_defense", "Special Defense", 0x2E, 2, 1, 999},
}};

// The row of a key; a key no row has does not compile.
consteval const MemberField& Row(std::string_view key) {
    for (const MemberField& field : Fields) {
        if (field.Key == key) {
            return field;
        }
    }
    throw "no member field has this key";
}

// The row whose element starts at offset, or none.
constexpr const MemberField* FieldAt(std::size_t offset) {
    for (const MemberField& field : Fields) {
        if (offset >= field.Offset && offset < field.Offset + field.Width * field.Count &&
            (offset - field.Offset) % field.Width == 0) {
            return &field;
        }
    }
    return nullptr;
}

// The places and limits the code names, from the rows.
inline constexpr std::size_t Species = Row("species").Offset;
inline constexpr std::size_t HeldItem = Row("item").Offset;
inline constexpr std::size_t Moves = Row("moves").Offset; // four move ids
inline constexpr std::size_t MoveSlots = Row("moves").Count;
inline constexpr std::size_t TrainerId = Row("trainer_id").Offset;
inline constexpr std::int32_t TrainerIdMaximum = Row("trainer_id").Maximum;
inline constexpr std::size_t Experience = Row("experience").Offset;
inline constexpr std::size_t ExperienceHigh = Experience;
inline constexpr std::size_t ExperienceLow = Experience + 1; // two bytes
inline constexpr std::int32_t ExperienceMaximum = Row("experience").Maximum;
inline constexpr std::size_t Pp = Row("pp").Offset; // four PP bytes
inline constexpr std::int32_t PpMaximum = Row("pp").Maximum;
inline constexpr std::size_t Level = Row("level").Offset;
// What the level byte takes; the game itself stops at 100 (rules::LevelMaximum).
inline constexpr std::int32_t LevelFieldMaximum = Row("level").Maximum;
inline constexpr std::size_t Status = Row("status").Offset;
// HP, max HP and the five stats: 16-bit words, up to 999 each.
inline constexpr std::size_t Hp = Row("hp").Offset;
inline constexpr std::size_t MaxHp = Row("max_hp").Offset;
inline constexpr std::size_t Attack = Row("attack").Offset;
inline constexpr std::size_t Defense = Row("defense").Offset;
inline constexpr std::size_t Speed = Row("speed").Offset;
inline constexpr std::size_t SpecialAttack = Row("special_attack").Offset;
inline constexpr std::size_t SpecialDefense = Row("special_defense").Offset;
inline constexpr std::int32_t StatMaximum = Row("hp").Maximum;
inline constexpr std::size_t StatExperience = Row("stat_exp").Offset;
inline constexpr std::size_t StatExperienceCount = Row("stat_exp").Count;
inline constexpr std::int32_t StatExperienceMaximum = Row("stat_exp").Maximum;
inline constexpr std::size_t Dvs = Row("dvs").Offset;
inline constexpr std::size_t Happiness = Row("happiness").Offset;
inline constexpr std::int32_t HappinessMaximum = Row("happiness").Maximum;
inline constexpr std::size_t Pokerus = Row("pokerus").Offset;

// The bits inside the fields above.
inline constexpr std::int32_t DvMaximum = 15;
inline constexpr std::uint8_t PpUpsShift = 6; // a PP byte: PP Ups in bits 7-6, PP in bits 5-0
inline constexpr std::uint8_t CurrentPpMask = 0x3F;
inline constexpr std::int32_t CurrentPpMaximum = 63;
inline constexpr std::int32_t PpUpsMaximum = 3;
inline constexpr std::int32_t PokerusNibbleMaximum = 15;
inline constexpr std::uint8_t SleepMask = 0x07; // status: turns of sleep in bits 0-2
inline constexpr std::int32_t SleepMaximum = 7;
inline constexpr std::uint8_t PoisonBit = 0x08;
inline constexpr std::uint8_t BurnBit = 0x10;
inline constexpr std::uint8_t FreezeBit = 0x20;
inline constexpr std::uint8_t ParalysisBit = 0x40;
} // namespace mon

} // namespace velmora::layout
