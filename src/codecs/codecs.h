// Conversions between the game's encodings and editable values: game text,
// the byte order of 16-bit words, the 24-bit experience, and the small
// hexadecimal helpers. All are plain functions; none fails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The single-byte code page in which the editor shows text that is not the
// game's: Windows-1252. It covers every code 0..255; the five codes that
// Windows-1252 leaves undefined show as U+0081, U+008D, U+008F, U+0090 and
// U+009D, so the mapping goes both ways for every byte.
char32_t CodePageCharacter(std::uint8_t code);
// The code of a character, or nothing when the code page has none for it.
std::optional<std::uint8_t> CodePageCode(char32_t c);

// Game text: 0x50 ends a name and fills the rest of its field. A name's text
// is held as UTF-32, one character per byte of the field.
inline constexpr std::uint8_t GameTextTerminator = 0x50;
// The space of the game's font (its naming screen has one).
inline constexpr std::uint8_t GameTextSpace = 0x7F;
// What a character no byte shows is written as: the game's question mark.
// The name boxes refuse such characters before they get this far.
inline constexpr std::uint8_t GameTextQuestionMark = 0xE6;
// A byte that is not a character of the game's font, and whose code-page
// character the font has at another code (0x20, 0x2E, '0'..'9', 'A'..'Z',
// 'a'..'z', 0xD7 '×' …), shows as its stand-in, a character of the Private
// Use Area that no keyboard types: U+E000 plus the byte.
inline constexpr char32_t GameTextStandInBase = 0xE000;

// The character a byte shows: the game's font character for the codes it
// has, NUL for the terminator 0x50, a stand-in (above), or else the
// code-page character of the byte (so 0x00 gives NUL).
char32_t GameTextCharacter(std::uint8_t b);
// The byte that shows c, or nothing when no byte does; NUL gives 0x00. The
// exact inverse of GameTextCharacter for every byte but 0x50.
std::optional<std::uint8_t> GameTextCode(char32_t c);
// Whether c is a character of the game's font (the space included): what a
// name box lets the player add.
bool IsGameFontCharacter(char32_t c);

// One character per byte, NULs included (0x50 decodes to NUL).
std::u32string DecodeGameText(std::span<const std::uint8_t> field);
// Exactly `length` bytes: cut when longer, filled with 0x50 when shorter. A
// character no byte shows is written as GameTextQuestionMark.
std::string EncodeGameText(std::u32string_view text, std::size_t length);
// What a text box given a decoded text shows: the characters before the first NUL.
std::u32string TextBeforeNul(std::u32string_view text);
// What a name box shows of a stored name: the text before its first
// terminator (or 0x00 byte), at most `limit` characters.
std::u32string ShownGameText(std::span<const std::uint8_t> field, std::size_t limit);

// Splits a 24-bit experience into its high byte and its two low bytes, high
// byte first; bits above 24 are dropped.
void StoreExperience(std::uint32_t experience, std::uint8_t& high, std::span<std::uint8_t, 2> low);
// high * 65536 + the two-byte field read high byte first.
std::uint32_t ReadExperience(std::uint8_t high, std::span<const std::uint8_t, 2> low);

// A word read as 0..65535.
constexpr std::uint32_t UnsignedWord(std::uint16_t word) {
    return word;
}

// A byte with the bits of mask set (on) or cleared, its other bits kept.
constexpr std::uint8_t WithBits(std::uint8_t byte, std::uint8_t mask, bool on) {
    return static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

// Upper-case hex digits without leading zeros ("0" for zero).
std::string HexDigits(std::uint32_t value);
// Zero-fill d on the left to width w (2, 4 or 6) when it has 1..w-1 characters.
std::string PadHex(std::string_view digits, int width);

} // namespace velmora
