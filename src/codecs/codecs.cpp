// Conversions between the game's encodings and editable values.
#include "codecs/codecs.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::uint8_t GameUpperFirst = 0x80; // 'A' in game text
constexpr std::uint8_t GameUpperLast = 0x99;  // 'Z'
constexpr std::uint8_t GameLowerFirst = 0xA0; // 'a'
constexpr std::uint8_t GameLowerLast = 0xB9;  // 'z'
constexpr int LetterShift = 63;               // game letter byte - ASCII code

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::uint32_t HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint32_t>(c - 'A' + 10);
    }
    return static_cast<std::uint32_t>(c - 'a' + 10);
}

} // namespace

std::string DecodeGameText(std::span<const std::uint8_t> field) {
    std::string text;
    text.reserve(field.size());
    for (std::uint8_t b : field) {
        std::uint8_t code = b;
        if (b == GameTextTerminator) {
            code = 0;
        } else if ((b >= GameUpperFirst && b <= GameUpperLast) ||
                   (b >= GameLowerFirst && b <= GameLowerLast)) {
            code = static_cast<std::uint8_t>(b - LetterShift);
        }
        text.push_back(static_cast<char>(code));
    }
    return text;
}

std::string EncodeGameText(std::string_view text, std::size_t length) {
    std::string bytes;
    bytes.reserve(length);
    for (char c : text) {
        if (bytes.size() == length) {
            break;
        }
        const auto x = static_cast<std::uint8_t>(c);
        std::uint8_t b = x;
        if ((x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z')) {
            b = static_cast<std::uint8_t>(x + LetterShift);
        } else if (x == ' ') {
            b = GameTextTerminator;
        }
        bytes.push_back(static_cast<char>(b));
    }
    bytes.resize(length, static_cast<char>(GameTextTerminator));
    return bytes;
}

std::string TextBeforeNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

std::uint16_t SwapWordBytes(std::uint16_t word) {
    return static_cast<std::uint16_t>((word & 0xFFu) << 8 | (word >> 8 & 0xFFu));
}

void StoreExperience(std::uint32_t experience, std::uint8_t& high, std::span<std::uint8_t, 2> low) {
    high = static_cast<std::uint8_t>(experience >> 16 & 0xFFu);
    low[0] = static_cast<std::uint8_t>(experience >> 8 & 0xFFu);
    low[1] = static_cast<std::uint8_t>(experience & 0xFFu);
}

std::uint32_t ReadExperience(std::uint8_t high, std::span<const std::uint8_t, 2> low) {
    return static_cast<std::uint32_t>(high) << 16 | static_cast<std::uint32_t>(low[0]) << 8 |
           static_cast<std::uint32_t>(low[1]);
}

std::uint16_t WordFromLong(std::int64_t n) {
    // Above 65535 the word saturates at 0xFFFF. Negative n is not expected (the
    // guard keeps it at 0 or above); it is taken as 0 so the result never wraps.
    if (n > 0xFFFF) {
        return 0xFFFF;
    }
    if (n < 0) {
        return 0;
    }
    return static_cast<std::uint16_t>(n);
}

std::string HexDigits(std::uint32_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    if (value == 0) {
        return "0";
    }
    std::string out;
    while (value != 0) {
        out.push_back(Digits[value & 0xFu]);
        value >>= 4;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::uint32_t HexToUnsigned(std::string_view text) {
    // 1. Drop a leading "&H" (either case).
    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        text.remove_prefix(2);
    }
    // 2. "0000000" in front, keep the last eight characters (all seven zeros
    //    when the text is empty).
    std::string padded = "0000000";
    padded.append(text);
    const std::string_view last8 =
        std::string_view(padded).substr(padded.size() >= 8 ? padded.size() - 8 : 0);
    // 3. Not all hex digits: 0.
    if (!std::all_of(last8.begin(), last8.end(), IsHexDigit)) {
        return 0;
    }
    // 4. The eight digits, most significant first.
    std::uint32_t value = 0;
    for (char c : last8) {
        value = value << 4 | HexValue(c);
    }
    return value;
}

std::string PadHex(std::string_view digits, int width) {
    const bool knownWidth = width == 2 || width == 4 || width == 6;
    if (!knownWidth || digits.empty() || digits.size() >= static_cast<std::size_t>(width)) {
        return std::string(digits);
    }
    std::string out(static_cast<std::size_t>(width) - digits.size(), '0');
    out.append(digits);
    return out;
}

} // namespace velmora
