/*
 * Works directly on raw save bytes: item pockets in spans the caller owns, badge and Pokédex flags
 * as single bits. ItemPlace locates the slots, and ReadPocket limits the stored count to the slots
 * there are. Slot and count edits leave the end byte where it was, so PlacePocketEnd has to run
 * after them. SetCaught and SetSeen go through SetPokedexBit to keep both flag sets consistent.
 */
#include "state/bag.h"

#include "codecs/codecs.h"

#include <algorithm>
#include <array>

namespace velmora::bag {

namespace L = layout;

namespace {

// The machines' item ids begin here; two ids among them hold no machine.
constexpr std::uint8_t FirstMachineItem = 191;
// Must stay ascending, because MachineItem goes through it once: with 220 first, index 28 would
// step from 219 to 220 and stay there.
constexpr std::array<std::uint8_t, 2> UnusedMachineItems = {195, 220};

std::size_t ItemPlace(std::size_t slot) {
    return 1 + slot * L::ItemSlotWidth;
}

} // namespace

// The two bytes taken off are the count and the spare end byte: 26 bytes give 12 two-byte slots. A
// shorter span than two bytes would wrap the subtraction.
std::size_t PocketCapacity(std::span<const std::uint8_t> pocket) {
    return (pocket.size() - 2) / L::ItemSlotWidth;
}

PocketReading ReadPocket(std::span<const std::uint8_t> pocket) {
    const std::size_t capacity = PocketCapacity(pocket);
    PocketReading reading;
    reading.StoredCount = pocket[0];
    reading.Count = std::min<std::size_t>(pocket[0], capacity);
    // The item place after slot `capacity` is the byte after the last slot.
    for (std::size_t slot = 0; slot <= capacity; ++slot) {
        if (pocket[ItemPlace(slot)] == L::ListEnd) {
            reading.EndAfter = slot;
            break;
        }
    }
    return reading;
}

ItemSlot PocketSlot(std::span<const std::uint8_t> pocket, std::size_t index) {
    return {pocket[ItemPlace(index)], pocket[ItemPlace(index) + 1]};
}

void SetPocketSlot(std::span<std::uint8_t> pocket, std::size_t index, ItemSlot slot) {
    pocket[ItemPlace(index)] = slot.Item;
    pocket[ItemPlace(index) + 1] = slot.Quantity;
}

void SetPocketCount(std::span<std::uint8_t> pocket, std::uint8_t count) {
    pocket[0] = count;
}

void PlacePocketEnd(std::span<std::uint8_t> pocket) {
    // Limiting the count first keeps the end byte inside the pocket: a count byte of 30 with 12
    // slots becomes 12, and the end goes into byte 25.
    const std::size_t count = ReadPocket(pocket).Count;
    pocket[0] = static_cast<std::uint8_t>(count);
    pocket[ItemPlace(count)] = L::ListEnd;
}

bool IsBall(std::uint8_t item) {
    return std::find(L::BallItems.begin(), L::BallItems.end(), item) != L::BallItems.end();
}

bool HasBadge(const BadgeBytes& badges, std::size_t badge) {
    return (badges.at(badge / 8) >> (badge % 8) & 1) != 0;
}

void SetBadge(BadgeBytes& badges, std::size_t badge, bool on) {
    std::uint8_t& byte = badges.at(badge / 8);
    byte = WithBits(byte, static_cast<std::uint8_t>(1u << (badge % 8)), on);
}

bool PokedexBit(std::span<const std::uint8_t> flags, int species) {
    // Species 251 becomes bit 250, which is byte 31, bit 2. Species 0 would wrap to a huge index,
    // so callers must start at 1.
    const auto s = static_cast<std::size_t>(species - 1);
    return (flags[s / 8] >> (s % 8) & 1) != 0;
}

void SetPokedexBit(std::span<std::uint8_t> flags, int species, bool on) {
    const auto s = static_cast<std::size_t>(species - 1);
    flags[s / 8] = WithBits(flags[s / 8], static_cast<std::uint8_t>(1u << (s % 8)), on);
}

std::array<std::uint8_t, L::PokedexWidth> PokedexBytes(const PokedexFlags& flags) {
    std::array<std::uint8_t, L::PokedexWidth> bytes{};
    std::copy(flags.Caught.begin(), flags.Caught.end(), bytes.begin());
    std::copy(flags.Seen.begin(), flags.Seen.end(), bytes.begin() + L::PokedexFlagsWidth);
    return bytes;
}

void SetCaught(PokedexFlags& flags, int species, bool on) {
    SetPokedexBit(flags.Caught, species, on);
    if (on) {
        SetPokedexBit(flags.Seen, species, true);
    }
}

void SetSeen(PokedexFlags& flags, int species, bool on) {
    SetPokedexBit(flags.Seen, species, on);
    if (!on) {
        SetPokedexBit(flags.Caught, species, false);
    }
}

PokedexFlags FullPokedex() {
    PokedexFlags flags;
    for (int s = 1; s <= static_cast<int>(rules::SpeciesCount); ++s) {
        SetCaught(flags, s, true);
    }
    return flags;
}

std::uint8_t MachineItem(std::size_t index) {
    // Index 3 stays at 194, index 4 moves from 195 to 196, and index 28 moves twice, from 219 to
    // 221.
    std::size_t item = FirstMachineItem + index;
    for (const std::uint8_t unused : UnusedMachineItems) {
        if (item >= unused) {
            ++item;
        }
    }
    return static_cast<std::uint8_t>(item);
}

} // namespace velmora::bag
