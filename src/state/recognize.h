// What a state's bytes are: a state of Gold or Silver, one of Crystal, or
// neither. No byte of a state names the game, so the bytes are told apart by
// the places where each game keeps its party and the player's name, by tests
// that every state the game writes passes and that no edit made here can
// break: the party count is 0 to 6, the roster holds 0xFF right after its
// last entry, and the player's name holds its end (0x50) within its first 8
// bytes. Crystal keeps the same structures elsewhere.
//
// The game's softer rules (a roster entry equal to its member's species, a
// level of 1 to 100, a species of the 251) are not among the tests: the
// member panel may set each of them apart, so they stay hints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

enum class StateKind { GoldSilver, Crystal, Unknown };

struct Recognition {
    StateKind Kind = StateKind::Unknown;
    // Why the bytes fail Gold and Silver's tests, in the order tested ("the
    // party count is 95", "the player's name has no end"); empty for a Gold
    // or Silver state.
    std::vector<std::string> Reasons;
    bool operator==(const Recognition&) const = default;
};

// Crystal's places, as file offsets by the same rule (work RAM - 0x9EE0).
namespace crystal {
inline constexpr std::size_t PartyCountOffset = 0x3DF7; // the roster follows
inline constexpr std::size_t PlayerNameOffset = 0x359D;
} // namespace crystal

// A Gold or Silver state when its bytes pass the tests at Gold and Silver's
// places; else a Crystal state when they pass them at Crystal's; else
// unknown. Bytes too short for a place fail its tests.
Recognition RecognizeState(std::span<const std::uint8_t> bytes);

} // namespace velmora
