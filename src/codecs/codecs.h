// Conversions between the game's encodings and editable values: game text,
// the byte order of 16-bit words, the 24-bit experience, and the small
// hexadecimal helpers. All are plain functions; none fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// Game text: 0x50 ends a name and fills the rest of its field.
inline constexpr std::uint8_t GameTextTerminator = 0x50;

// One character per byte, NULs included (0x50 decodes to NUL). Characters are
// 8-bit codes held in a std::string.
std::string DecodeGameText(std::span<const std::uint8_t> field);
// Exactly `length` bytes: cut when longer, filled with 0x50 when shorter.
std::string EncodeGameText(std::string_view text, std::size_t length);
// What a text box given a decoded text shows: the characters before the first NUL.
std::string TextBeforeNul(std::string_view text);

std::uint16_t SwapWordBytes(std::uint16_t word);

// Splits a 24-bit experience into its high byte and its two low bytes, high
// byte first; bits above 24 are dropped.
void StoreExperience(std::uint32_t experience, std::uint8_t& high, std::span<std::uint8_t, 2> low);
// high * 65536 + the two-byte field read high byte first.
std::uint32_t ReadExperience(std::uint8_t high, std::span<const std::uint8_t, 2> low);

// n above 65535 becomes 65535; negative n is not expected (the guard keeps it >= 0).
std::uint16_t WordFromLong(std::int64_t n);
// A word read as 0..65535.
constexpr std::uint32_t UnsignedWord(std::uint16_t word) {
    return word;
}

// Upper-case hex digits without leading zeros ("0" for zero).
std::string HexDigits(std::uint32_t value);
// Optional "&H", zero-filled to eight digits keeping the last eight; 0 unless all hex.
std::uint32_t HexToUnsigned(std::string_view text);
// Zero-fill d on the left to width w (2, 4 or 6) when it has 1..w-1 characters.
std::string PadHex(std::string_view digits, int width);

} // namespace velmora
