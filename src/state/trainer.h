// The rest of the trainer as values: the battle mode, the game's options,
// Mom's saving mode, the box names and the Unown letters caught. Pure
// functions of the bytes the records hold; every setter keeps the bits and
// bytes it does not own.
#pragma once

#include "state/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::trainer {

// The battle mode byte: 0 none, 1 wild, 2 trainer; any other value is still
// a battle, of a kind we do not know.
enum class Battle { None, Wild, Trainer, Unknown };
Battle BattleOf(std::uint8_t mode);
// What the player should know about a state taken in a battle: the active
// member's level, status and HP are copied back over the party when the
// battle ends. Empty when the state was not taken in a battle.
std::string BattleNotice(std::uint8_t mode);
// What the player should know once the player's ID differs from the one
// loaded: the game checks the state's ID against its last save in the
// cartridge, and on a mismatch its next save offers to overwrite, which
// erases the PC boxes and the Hall of Fame. One sentence; empty while the ID
// is the one loaded.
std::string PlayerIdHint(std::uint32_t loadedId, std::uint32_t id);

// The options byte. The text delay (bits 0-2) is fast, mid or slow for 1, 3
// and 5; any other delay reads as Other and a write of Other keeps it.
enum class TextSpeed { Fast, Mid, Slow, Other };
struct GameOptions {
    TextSpeed Speed = TextSpeed::Mid;
    bool BattleScene = true;     // bit 7 clear
    bool BattleStyleSet = false; // bit 6 set; clear is Shift
    bool operator==(const GameOptions&) const = default;
};
GameOptions ReadOptions(std::uint8_t options);
// The options byte with the three settings of `set`; bits 3-5 stay as they
// are, and so do bits 0-2 when the speed is Other.
std::uint8_t WriteOptions(std::uint8_t options, const GameOptions& set);
// The text delay as stored, 0..7.
int TextDelay(std::uint8_t options);

// Mom's saving mode: bit 0 saving, bit 7 arrangement active.
struct MomMode {
    bool Saving = false;
    bool Arrangement = false;
    bool operator==(const MomMode&) const = default;
};
MomMode ReadMomMode(std::uint8_t mode);
// The mode byte with both bits of `set`; bits 1-6 stay as they are.
std::uint8_t WriteMomMode(std::uint8_t mode, const MomMode& set);

// A box name as the window hands it in, encoded into its 9 bytes: when none
// of the first 8 bytes ends the name, the 9th does, so that a name holds at
// most 8 characters. A name that already ends in its first 8 is not touched.
void EndBoxName(BoxName& name);

// The Unown letters, 1 (A) to 26 (Z), in the order caught. The list is read
// up to its first 0 and at most 26 bytes; in a damaged list a byte above 26
// is no letter and is passed over, and a letter met again counts once, at
// its first place. Bytes after the first 0 are not part of the list.
std::vector<std::uint8_t> UnownOrder(const UnownLetters& list);
// Whether the bytes are not exactly a clean list: a repeated letter, a byte
// above 26 before the end, or anything but 0 after the end.
bool UnownDamaged(const UnownLetters& list);
// Letter 1..26.
bool HasUnownLetter(const UnownLetters& list, int letter);
// Ticking a letter not caught appends it at the end of the order; unticking
// one removes it (every copy in a damaged list) and packs the rest, whose
// order is kept. An edit writes the list anew: the order, then 0 in every
// byte after it. Setting a letter to what it already is, or a number that is
// no letter, changes nothing.
void SetUnownLetter(UnownLetters& list, int letter, bool caught);
// The order as a line of letters, "" for none: {3, 1} is "CA".
std::string UnownOrderText(const UnownLetters& list);

} // namespace velmora::trainer
