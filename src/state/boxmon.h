// A member as a box keeps it (the PC boxes, the day-care): the first 32 bytes
// of the party's 48, its original trainer's name and its nickname. It has no
// status, HP or stats; the game works those out when it takes the member out.
#pragma once

#include "state/records.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr std::size_t BoxMonWidth = 32;
static_assert(BoxMonWidth == layout::mon::Level + 1, "a box member ends with its level byte");

struct BoxMon {
    std::array<std::uint8_t, BoxMonWidth> Bytes{};
    GameNickname OtName{};
    GameNickname Nickname{};
    bool operator==(const BoxMon&) const = default;
};

} // namespace velmora
