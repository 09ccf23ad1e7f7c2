/*
 * Converts text one character to one byte and back, so both forms have the same length. A single
 * table serves both directions: decoding indexes it, encoding searches it, and the validator
 * accepts exactly what that search can encode.
 */
#include "ui/codepage.h"

#include <array>

namespace velmora {
namespace {

// 0x80..0x9F; the rest of 0..255 is the same as Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t UnicodeOf(unsigned char code) {
    return code >= 0x80 && code <= 0x9F ? HighControls[code - 0x80] : char16_t(code);
}

} // namespace

QString FromCodePage(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes) {
        text.append(QChar(UnicodeOf(static_cast<unsigned char>(b))));
    }
    return text;
}

std::optional<unsigned char> CodeOf(QChar c) {
    const char16_t u = c.unicode();
    for (unsigned i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == u) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    // Outside the table's range a code equals its character: U+00E9 gives 0xE9. U+0080 gets
    // nothing, because byte 0x80 already stands for U+20AC, entry 0 of the table.
    if (u <= 0xFF && !(u >= 0x80 && u <= 0x9F)) {
        return static_cast<unsigned char>(u);
    }
    return std::nullopt;
}

std::string ToCodePage(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        bytes.push_back(static_cast<char>(CodeOf(c).value_or('?')));
    }
    return bytes;
}

QValidator::State CodePageValidator::validate(QString& input, int&) const {
    for (QChar c : input) {
        if (!CodeOf(c)) {
            return Invalid;
        }
    }
    // Empty text passes too.
    return Acceptable;
}

} // namespace velmora
