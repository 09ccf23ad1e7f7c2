// Where the editor's data lives in a state file: every offset and width that
// loading and saving use, and the largest value the editor takes for each
// field, written once. Offsets are 0-based from the start of the file.
// Nothing outside these ranges is ever read or written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::layout {

// Trainer block.
inline constexpr std::size_t PlayerIdOffset = 0x32C1; // 2 bytes, big-endian
inline constexpr std::size_t PlayerIdWidth = 2;
inline constexpr std::int32_t PlayerIdMaximum = 65535;
inline constexpr std::size_t PlayerNameOffset = 0x32C3; // 8 bytes of game text
inline constexpr std::size_t RivalNameOffset = 0x32D9;  // 8 bytes of game text
inline constexpr std::size_t NameWidth = 8;
inline constexpr std::size_t PlayTimeOffset = 0x330C; // Hours, then Minutes
inline constexpr std::size_t PlayTimeWidth = 2;
inline constexpr std::int32_t HoursMaximum = 99;
inline constexpr std::int32_t MinutesMaximum = 99; // not 59
inline constexpr std::size_t MoneyOffset = 0x3693; // 3 bytes, big-endian
inline constexpr std::size_t MoneyWidth = 3;
inline constexpr std::int32_t MoneyMaximum = 999999;

// Save-option patterns (never read).
inline constexpr std::size_t BadgeOffset = 0x369C;
inline constexpr std::uint8_t AllBadges = 0xFF;
inline constexpr std::size_t TmHmOffset = 0x369E; // one byte per TM and HM
inline constexpr std::size_t TmHmCount = 57;
inline constexpr std::uint8_t TmHmQuantity = 99;
inline constexpr std::size_t PokeGearOffset = 0x379C;
inline constexpr std::uint8_t FullPokeGear = 0xFF;
inline constexpr std::size_t PokedexOffset = 0x3D04;
inline constexpr std::size_t PokedexWidth = 64;
inline constexpr std::uint8_t FullPokedex = 0xFF;

// Lists: a count byte, the entries, then the end byte after the last used entry.
inline constexpr std::uint8_t ListEnd = 0xFF;
inline constexpr std::size_t ItemSlotWidth = 2; // Item, then Quantity
inline constexpr std::int32_t QuantityMaximum = 99;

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
inline constexpr std::uint8_t BallQuantity = 99;
// Master, Ultra, Great, Poke, Heavy, Level, Lure, Fast, Light (163), Friend, Moon, Love.
inline constexpr std::array<std::uint8_t, BallSlotCount> BallItems = {1,   2,   4,   5,   157, 159,
                                                                      160, 161, 163, 164, 165, 166};

// The party: count byte, six species entries (0x3B49 after a full party is left alone),
// six 48-byte members, and six 11-byte nicknames.
inline constexpr std::size_t PartySize = 6;
inline constexpr std::size_t PartyCountOffset = 0x3B42;
inline constexpr std::int32_t PartyCountMinimum = 1; // a party is never empty
inline constexpr std::int32_t PartyCountMaximum = PartySize;
inline constexpr std::size_t PartySpeciesOffset = 0x3B43;
inline constexpr std::size_t SpeciesListSpan = 1 + PartySize; // count and six entries
inline constexpr std::size_t PartyOffset = 0x3B4A;
inline constexpr std::size_t PartyMonWidth = 48;
inline constexpr std::size_t PartyWidth = PartySize * PartyMonWidth;
inline constexpr std::size_t NicknamesOffset = 0x3CAC;
inline constexpr std::size_t NicknameWidth = 11;
inline constexpr std::size_t NicknamesWidth = PartySize * NicknameWidth;

// The original trainers' names: six 11-byte fields of game text, the first at
// 0x3C6A; the game uses at most 7 characters and the terminator. An egg stands
// in the roster as EggSpecies.
inline constexpr std::size_t OtNamesOffset = 0x3C6A;
inline constexpr std::size_t OtNameWidth = 11;
inline constexpr std::size_t OtNameLength = 7;
inline constexpr std::uint8_t EggSpecies = 253;

// Everything loading reads lies in [ReadBegin, ReadEnd); a shorter file cannot
// hold a complete state.
inline constexpr std::size_t ReadBegin = PlayerIdOffset;
inline constexpr std::size_t ReadEnd = NicknamesOffset + NicknamesWidth; // 15598
inline constexpr std::size_t MinimumStateSize = ReadEnd;
static_assert(OtNamesOffset >= ReadBegin && OtNamesOffset + PartySize * OtNameWidth <= ReadEnd);

// Fields of one party member, by offset inside its 48 bytes. Words are big-endian.
namespace mon {
inline constexpr std::size_t Species = 0;
inline constexpr std::size_t HeldItem = 1;
inline constexpr std::size_t Moves = 2; // four move ids
inline constexpr std::size_t MoveCount = 4;
inline constexpr std::size_t TrainerId = 6;
inline constexpr std::int32_t TrainerIdMaximum = 65535;
inline constexpr std::size_t Experience = 8; // 3 bytes: ExperienceHigh, then ExperienceLow
inline constexpr std::size_t ExperienceHigh = 8;
inline constexpr std::size_t ExperienceLow = 9; // two bytes
inline constexpr std::int32_t ExperienceMaximum = 999999;
inline constexpr std::size_t Pp = 23; // four PP bytes
inline constexpr std::int32_t PpMaximum = 35;
inline constexpr std::size_t Level = 31;
inline constexpr std::int32_t LevelMaximum = 255;
inline constexpr std::size_t Status = 32;
// HP, max HP and the five stats: 16-bit words, up to 999 each.
inline constexpr std::size_t Hp = 34;
inline constexpr std::size_t MaxHp = 36;
inline constexpr std::size_t Attack = 38;
inline constexpr std::size_t Defense = 40;
inline constexpr std::size_t Speed = 42;
inline constexpr std::size_t SpecialAttack = 44;
inline constexpr std::size_t SpecialDefense = 46;
inline constexpr std::int32_t StatMaximum = 999;

// Beyond the fields above: stat experience, DVs, the PP Ups in the PP bytes,
// happiness, Pokerus and the bits of the status byte.
inline constexpr std::size_t StatExperience = 0x0B; // five words: HP, Atk, Def, Spd, Special
inline constexpr std::size_t StatExperienceCount = 5;
inline constexpr std::int32_t StatExperienceMaximum = 65535;
inline constexpr std::size_t Dvs = 0x15; // two bytes: Atk << 4 | Def, then Spd << 4 | Special
inline constexpr std::int32_t DvMaximum = 15;
inline constexpr std::uint8_t PpUpsShift = 6; // a PP byte: PP Ups in bits 7-6, PP in bits 5-0
inline constexpr std::uint8_t CurrentPpMask = 0x3F;
inline constexpr std::int32_t CurrentPpMaximum = 63;
inline constexpr std::int32_t PpUpsMaximum = 3;
inline constexpr std::size_t Happiness = 0x1B; // egg cycles while an egg
inline constexpr std::int32_t HappinessMaximum = 255;
inline constexpr std::size_t Pokerus = 0x1C; // strain in the high nibble, days left in the low
inline constexpr std::int32_t PokerusNibbleMaximum = 15;
inline constexpr std::uint8_t SleepMask = 0x07; // status: turns of sleep in bits 0-2
inline constexpr std::int32_t SleepMaximum = 7;
inline constexpr std::uint8_t PoisonBit = 0x08;
inline constexpr std::uint8_t BurnBit = 0x10;
inline constexpr std::uint8_t FreezeBit = 0x20;
inline constexpr std::uint8_t ParalysisBit = 0x40;
} // namespace mon

} // namespace velmora::layout
