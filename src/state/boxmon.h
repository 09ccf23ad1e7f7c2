// A member as a box keeps it (the PC boxes, the day-care): the first 32 bytes
// of the party's 48, its original trainer's name and its nickname. It has no
// status, HP or stats; the game works those out when it takes the member out
// (boxconversions.h).
#pragma once

#include "state/boxfields.h"
#include "state/records.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr std::size_t BoxMonWidth = 32;
static_assert(BoxMonWidth == layout::mon::Level + 1, "a box member ends with its level byte");

// The fields by name are BoxFields' (species, item, moves, OT ID, experience,
// stat experience, DVs, PP and PP Ups, happiness, Pokérus, level).
struct BoxMon : BoxFields<BoxMon> {
    std::array<std::uint8_t, BoxMonWidth> Bytes{};
    GameNickname OtName{};
    GameNickname Nickname{};

    BoxMon() = default;
    // In the order a box member is listed: its bytes, OT name, nickname.
    BoxMon(const std::array<std::uint8_t, BoxMonWidth>& bytes, const GameNickname& otName,
           const GameNickname& nickname)
        : Bytes(bytes), OtName(otName), Nickname(nickname) {}

    bool operator==(const BoxMon&) const = default;
};
static_assert(sizeof(BoxMon) == BoxMonWidth + 2 * layout::NicknameWidth,
              "a box member is its bytes and its two names");

} // namespace velmora
