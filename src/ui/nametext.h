// Names between their game-text bytes and the text a name box shows.
#pragma once

#include "codecs/codecs.h"
#include "ui/codepage.h"
#include "ui/controls.h"

#include <QLineEdit>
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

// The fill of a name box that follows a change of the records: the box is
// filled only when its text does not already stand for the stored name, so
// that the text being typed stays.
template <std::size_t Width>
void ShowName(QLineEdit* box, const std::array<std::uint8_t, Width>& bytes) {
    const QString stored = ShownName(bytes);
    if (ShownName(EncodedName<Width>(box->text())) != stored) {
        Fill(box, stored);
    }
}

} // namespace velmora
