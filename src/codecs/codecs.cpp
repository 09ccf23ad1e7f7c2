// Conversions between the game's encodings and editable values.
#include "codecs/codecs.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// Windows-1252 at 0x80..0x9F; the rest of 0..255 is the same as Latin-1.
constexpr std::array<char16_t, 32> CodePageHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The characters of the game's font that names use, by code; 0 where the
// font has none that a name uses.
constexpr std::array<char32_t, 256> GameFont = [] {
    // Codes that no run below covers keep the value 0, which FontCode and GameTextCharacter take
    // as "not in the font"; the terminator 0x50 is one of them.
    std::array<char32_t, 256> font{};
    // Character i lands at code first + i, so the order inside a literal matters: in the run from
    // 0x80, 'A' is 0x80, '(' is 0x9A and 'a' is 0xA0.
    const auto run = [&font](std::size_t first, std::u32string_view characters) {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            font[first + i] = characters[i];
        }
    };
    run(0x7F, U" ");
    run(0x80, U"ABCDEFGHIJKLMNOPQRSTUVWXYZ():;[]abcdefghijklmnopqrstuvwxyz");
    run(0xC0, U"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC"); // Ä Ö Ü ä ö ü
    run(0xE0, U"'");
    run(0xE3, U"-");
    run(0xE6, U"?!.&\u00E9"); // ? ! . & é
    run(0xEF, U"\u2642");     // ♂
    run(0xF1, U"\u00D7");     // ×
    run(0xF3, U"/,\u2640");   // / , ♀
    run(0xF6, U"0123456789");
    return font;
}();

std::optional<std::uint8_t> FontCode(char32_t c) {
    // NUL must be turned away first, or the search would match the first empty slot and report
    // code 0 as a font character.
    if (c == 0) {
        return std::nullopt;
    }
    const auto* at = std::find(GameFont.begin(), GameFont.end(), c);
    if (at == GameFont.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(at - GameFont.begin());
}

} // namespace

char32_t CodePageCharacter(std::uint8_t code) {
    return code >= 0x80 && code <= 0x9F ? CodePageHigh[code - 0x80] : char32_t{code};
}

std::optional<std::uint8_t> CodePageCode(char32_t c) {
    // The table is searched first because it also holds the undefined codes as themselves: U+0081
    // is found at index 1 and gives 0x81.
    const auto* high = std::find(CodePageHigh.begin(), CodePageHigh.end(), c);
    if (high != CodePageHigh.end()) {
        return static_cast<std::uint8_t>(0x80 + (high - CodePageHigh.begin()));
    }
    // U+0080 fails here, since byte 0x80 shows U+20AC instead.
    if (c <= 0xFF && !(c >= 0x80 && c <= 0x9F)) {
        return static_cast<std::uint8_t>(c);
    }
    return std::nullopt;
}

bool IsGameFontCharacter(char32_t c) {
    return FontCode(c).has_value();
}

char32_t GameTextCharacter(std::uint8_t b) {
    if (b == GameTextTerminator) {
        return 0;
    }
    if (GameFont[b] != 0) {
        return GameFont[b];
    }
    const char32_t shown = CodePageCharacter(b);
    // Byte 0x41 is 'A' in the code page, but the font has 'A' at 0x80, so it shows as U+E041 and
    // the two bytes stay distinct. Byte 0x25 shows as plain '%', which the font lacks.
    return IsGameFontCharacter(shown) ? GameTextStandInBase + b : shown;
}

std::optional<std::uint8_t> GameTextCode(char32_t c) {
    if (c == 0) {
        return std::uint8_t{0};
    }
    // The font goes before the code page, so 'A' becomes 0x80 and not 0x41.
    if (const auto code = FontCode(c)) {
        return code;
    }
    // A stand-in, or a code-page character: the byte that shows it, if any.
    const bool standIn = c >= GameTextStandInBase && c <= GameTextStandInBase + 0xFF;
    const std::optional<std::uint8_t> b =
        standIn ? std::optional(static_cast<std::uint8_t>(c - GameTextStandInBase))
                : CodePageCode(c);
    // The round trip rejects bytes that show something else: U+20AC has code 0x80 and U+E080
    // stands for the same byte, but 0x80 shows 'A', so both give nothing.
    if (b && GameTextCharacter(*b) == c) {
        return b;
    }
    return std::nullopt;
}

std::u32string DecodeGameText(std::span<const std::uint8_t> field) {
    std::u32string text;
    text.reserve(field.size());
    for (std::uint8_t b : field) {
        text.push_back(GameTextCharacter(b));
    }
    return text;
}

std::string EncodeGameText(std::u32string_view text, std::size_t length) {
    std::string bytes;
    bytes.reserve(length);
    for (char32_t c : text.substr(0, std::min(text.size(), length))) {
        bytes.push_back(static_cast<char>(GameTextCode(c).value_or(GameTextQuestionMark)));
    }
    // "AB" with length 4 becomes 80 81 50 50. A text that fills the field gets no terminator.
    bytes.resize(length, static_cast<char>(GameTextTerminator));
    return bytes;
}

std::u32string TextBeforeNul(std::u32string_view text) {
    // With no NUL, find returns npos and substr takes the whole text.
    return std::u32string(text.substr(0, text.find(U'\0')));
}

std::u32string ShownGameText(std::span<const std::uint8_t> field, std::size_t limit) {
    std::u32string shown = TextBeforeNul(DecodeGameText(field));
    if (shown.size() > limit) {
        shown.resize(limit);
    }
    return shown;
}

void StoreExperience(std::uint32_t experience, std::uint8_t& high, std::span<std::uint8_t, 2> low) {
    // The shift binds tighter than the mask. 1000000 is 0x0F4240 and is stored as 0F, 42, 40.
    high = static_cast<std::uint8_t>(experience >> 16 & 0xFFu);
    low[0] = static_cast<std::uint8_t>(experience >> 8 & 0xFFu);
    low[1] = static_cast<std::uint8_t>(experience & 0xFFu);
}

std::uint32_t ReadExperience(std::uint8_t high, std::span<const std::uint8_t, 2> low) {
    return static_cast<std::uint32_t>(high) << 16 | static_cast<std::uint32_t>(low[0]) << 8 |
           static_cast<std::uint32_t>(low[1]);
}

std::string HexDigits(std::uint32_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    // The loop below would produce no digit for zero.
    if (value == 0) {
        return "0";
    }
    std::string out;
    while (value != 0) {
        // Digits come out lowest first, so 0x1A is collected as "A1" and reversed at the end.
        out.push_back(Digits[value & 0xFu]);
        value >>= 4;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::string PadHex(std::string_view digits, int width) {
    const bool knownWidth = width == 2 || width == 4 || width == 6;
    // Other widths and digits already long enough come back unchanged, never cut; "F" at width 4
    // becomes "000F".
    if (!knownWidth || digits.empty() || digits.size() >= static_cast<std::size_t>(width)) {
        return std::string(digits);
    }
    std::string out(static_cast<std::size_t>(width) - digits.size(), '0');
    out.append(digits);
    return out;
}

} // namespace velmora
