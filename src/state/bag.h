// The bag window's blocks as values: item pockets, badge bits and Pokédex
// bits. Pure functions of the bytes the records hold.
#pragma once

#include "state/records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora::bag {

// An item pocket is held whole, as the file keeps it: the count byte, every
// slot (item, quantity), and one more byte for the end byte of a full pocket.
// The game ends the list with 0xFF in the item place right after the counted
// slots; slots after that keep whatever they held before.
std::size_t PocketCapacity(std::span<const std::uint8_t> pocket);

// What a pocket's bytes say.
struct PocketReading {
    std::uint8_t StoredCount = 0;
    // What the editor shows and a save of the pocket writes: the stored count,
    // at most the capacity.
    std::size_t Count = 0;
    // How many slots come before the first end byte (0xFF in an item place, or
    // the byte after the last slot); empty when there is none.
    std::optional<std::size_t> EndAfter;
};
PocketReading ReadPocket(std::span<const std::uint8_t> pocket);

// Slot index 0..capacity-1.
ItemSlot PocketSlot(std::span<const std::uint8_t> pocket, std::size_t index);
void SetPocketSlot(std::span<std::uint8_t> pocket, std::size_t index, ItemSlot slot);
// Sets the count byte only; the end byte is placed when the pocket is saved.
void SetPocketCount(std::span<std::uint8_t> pocket, std::uint8_t count);

// The pocket a save writes: the count within the capacity, every slot as
// held, and the end byte over the item place after the counted slots (the
// byte after the last slot when the pocket is full).
void PlacePocketEnd(std::span<std::uint8_t> pocket);

// Whether an item id is one of the twelve balls (layout::BallItems).
bool IsBall(std::uint8_t item);

// Badge k (0..15): Johto bit k, then Kanto bit k - 8.
bool HasBadge(const BadgeBytes& badges, std::size_t badge);
void SetBadge(BadgeBytes& badges, std::size_t badge, bool on);

// Species 1..251.
bool PokedexBit(std::span<const std::uint8_t> flags, int species);
void SetPokedexBit(std::span<std::uint8_t> flags, int species, bool on);
// The Pokédex's rule: a species caught has been seen. Catching one marks it
// seen too; unmarking one as seen unmarks it as caught.
void SetCaught(PokedexFlags& flags, int species, bool on);
void SetSeen(PokedexFlags& flags, int species, bool on);
// Every species 1..251 seen and caught, and no bit after species 251: the
// game counts the flags with an 8-bit counter, so all 256 bits set would read
// as none. In bytes, 31 x 0xFF then 0x07 in each half.
PokedexFlags FullPokedex();
// Caught, then seen: the 64 bytes from the caught flags on.
std::array<std::uint8_t, layout::PokedexWidth> PokedexBytes(const PokedexFlags& flags);

// The item ids of the 57 machines in the order of their quantities, TM01
// first: 191..249 without 195 and 220, which the game leaves unused.
std::uint8_t MachineItem(std::size_t index);

} // namespace velmora::bag
