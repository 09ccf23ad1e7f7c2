// Test fixtures: state files built in the test from random bytes with chosen
// values at the layout's offsets.
#pragma once

#include "state/layout.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace velmora::fixture {

using Bytes = std::vector<std::uint8_t>;

inline Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(byte(gen));
    }
    return out;
}

inline void Put(Bytes& buf, std::size_t offset, std::initializer_list<std::uint8_t> values) {
    std::size_t i = offset;
    for (auto v : values) {
        buf.at(i++) = v;
    }
}

// A plausible state: random bytes everywhere, with counts inside the editor's
// ranges so that the fields show them unchanged, taken outside a battle, and
// a Gold/Silver state as RecognizeState tells it (the roster ends with 0xFF
// after its three entries, the player's name ends).
inline Bytes SaneState(std::uint32_t seed = 1, std::size_t size = 16384) {
    Bytes buf = RandomBytes(size, seed);
    buf.at(layout::BattleModeOffset) = layout::BattleModeNone;
    buf.at(layout::PartyCountOffset) = 3;
    buf.at(layout::PartySpeciesOffset + 3) = layout::ListEnd;
    buf.at(layout::PackCountOffset) = 5;
    buf.at(layout::KeyCountOffset) = 2;
    Put(buf, layout::MoneyOffset, {0x0F, 0x42, 0x3F});                                    // 999999
    Put(buf, layout::PlayerIdOffset, {0x30, 0x39});                                       // 12345
    Put(buf, layout::PlayerNameOffset, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}); // GOLD
    Put(buf, layout::RivalNameOffset, {0x8A, 0x84, 0x8D, 0x50, 0x50, 0x50, 0x50, 0x50});  // KEN
    return buf;
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first byte that differs, named; empty when none does.
inline QString FirstDifference(const Bytes& got, const Bytes& want) {
    if (got.size() != want.size()) {
        return QStringLiteral("size %1, expected %2").arg(got.size()).arg(want.size());
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            return QStringLiteral("offset 0x%1: 0x%2, expected 0x%3")
                .arg(i, 0, 16)
                .arg(got[i], 2, 16, QChar('0'))
                .arg(want[i], 2, 16, QChar('0'));
        }
    }
    return {};
}

} // namespace velmora::fixture
