// Reading numbers from field text, rounding them, and the guard that keeps
// every numeric box within 0..its maximum.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The leading number of a text: blanks, tabs and line feeds are skipped
// anywhere; a sign; digits with an optional point and an E or D exponent; or
// &H hexadecimal / &O octal. Reading stops at the first character that cannot
// continue the number. No number reads as 0.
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

// The maximum of every guarded box.
struct FieldMaximum {
    std::string_view Box;
    std::int32_t Maximum;
};
inline constexpr std::array<FieldMaximum, 19> FieldMaxima = {{
    {"txtHours", 99},     {"txtMin", 99},     {"txtYourID", 65535}, {"txtGold", 999999},
    {"txtNoPoke", 6},     {"txtPPLeft", 35},  {"txtLevel", 255},    {"txtHPL", 999},
    {"txtHPR", 999},      {"txtExp", 999999}, {"txtAttack", 999},   {"txtDefense", 999},
    {"txtSpeed", 999},    {"txtSAtk", 999},   {"txtSDef", 999},     {"txtID", 65535},
    {"txtPackItems", 20}, {"txtAmount", 99},  {"txtKeyItems", 13},
}};
// The maximum of a box by its name; -1 for a box that is not guarded.
constexpr std::int32_t MaximumOf(std::string_view box) {
    for (const auto& entry : FieldMaxima) {
        if (entry.Box == box) {
            return entry.Maximum;
        }
    }
    return -1;
}

} // namespace velmora
