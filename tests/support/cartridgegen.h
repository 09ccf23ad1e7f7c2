// Test images of the cartridge's memory, built in code: a consistent save
// (check values, both checksums, the backup copy), the party of that save,
// and the 14 boxes with members made as the game makes them (species, level,
// the experience of the level, the moves of the level, the player as the
// original trainer, names in game text), for a given player. An image goes
// into a state at a chosen offset or into a ".sav" with or without a clock.
// Used by the tests and by tools/make_cartridge; the standard library only.
#pragma once

#include "state/cartridge.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora::fixture {

// One member to make.
struct MemberPlan {
    std::uint8_t Species = 1; // 1..251; an egg's real species
    int Level = 5;            // 1..100
    bool Egg = false;
    std::uint8_t HeldItem = 0;
    bool operator==(const MemberPlan&) const = default;
};

// The player as the save keeps it: the ID (high byte first) and the 11 bytes
// of the name, as a state holds them from 0x32C1.
using PlayerBytes = std::array<std::uint8_t, cart::PlayerWidth>;
// The player of a state's bytes (which must reach 0x32CE).
PlayerBytes PlayerOfState(std::span<const std::uint8_t> state);
// A player of this ID and name (game text of at most 7 characters, filled
// with 0x50).
PlayerBytes MakePlayer(std::uint16_t id, std::span<const std::uint8_t> name);

struct CartridgePlan {
    PlayerBytes Player{};
    // The party of the last save, 1 to 6 members.
    std::vector<MemberPlan> Party = {{155, 5}};
    // Box 0..13, each up to 20 members.
    std::array<std::vector<MemberPlan>, cart::BoxCount> Boxes{};
    std::size_t CurrentBox = 0;
    // The box in use as the game holds it since the last save, when it
    // differs from its stored copy, Boxes[CurrentBox].
    std::optional<std::vector<MemberPlan>> LiveBox;
    // Draws the members' DVs and, with Fill, the bytes no structure sets
    // (else 0).
    std::uint32_t Seed = 1;
    bool Fill = false;
};

// A member as a box keeps it, of `plan`, caught by `player`; seed draws its DVs.
BoxMember MakeBoxMember(const MemberPlan& plan, const PlayerBytes& player, std::uint32_t seed);

// The image of a save of `plan`, consistent in every check the game makes.
CartridgeImage MakeCartridge(const CartridgePlan& plan);

// Puts the image at `offset` of a file's bytes, which grow with zeros to hold it.
void EmbedCartridge(std::vector<std::uint8_t>& file, std::size_t offset,
                    const CartridgeImage& image);

// A ".sav": the image, then `clockBytes` bytes of a clock (drawn from seed).
std::vector<std::uint8_t> SavBytes(const CartridgeImage& image, std::size_t clockBytes,
                                   std::uint32_t seed = 1);

// A plausible save for files made by hand: a party of two, box 1 with a few
// members and an egg, box 2 full, box 14 with one member; box 1 in use.
CartridgePlan DemoPlan(const PlayerBytes& player, std::uint32_t seed);

} // namespace velmora::fixture
