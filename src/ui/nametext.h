// Names between their game-text bytes and the text a name box shows.
#pragma once

#include "codecs/codecs.h"
#include "ui/codepage.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// What a name box shows of a stored name: the characters before its first NUL.
inline QString ShownName(std::span<const std::uint8_t> bytes) {
    return FromCodePage(TextBeforeNul(DecodeGameText(bytes)));
}

// The bytes a save writes for the text of a name box.
template <std::size_t Width> std::array<std::uint8_t, Width> EncodedName(const QString& text) {
    const std::string encoded = EncodeGameText(ToCodePage(text), Width);
    std::array<std::uint8_t, Width> bytes{};
    for (std::size_t i = 0; i < Width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(encoded[i]);
    }
    return bytes;
}

} // namespace velmora
