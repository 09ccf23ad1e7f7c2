// Reading numbers from field text, rounding them, and the guard that keeps
// every numeric box within 0..its maximum.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The leading number of a text: blanks, tabs and line feeds are skipped
// anywhere; a sign; digits with an optional point and an E or D exponent; or
// &H hexadecimal / &O octal (a hexadecimal number of at most four digits is a
// 16-bit two's-complement value; any other reads as its plain value). Reading stops at the first
// character that cannot continue the number. No number reads as 0.
double ReadNumber(std::string_view text);

// Nearest whole number, a half going to the even neighbour. Values beyond the
// range of int64 saturate.
std::int64_t RoundHalfEven(double value);

// The guard: returns the rewritten text when the number lies above maximum
// (the maximum in decimal) or below 0 ("0"), and nothing when the text stays.
std::optional<std::string> ClampFieldText(std::string_view text, std::int32_t maximum);

// A count read from its field: rounded half to even and kept within lo..hi.
// The count rules and saving use this one reading, so they always agree.
int CountFromText(std::string_view text, int lo, int hi);

} // namespace velmora
