// Number reading, rounding and the numeric field guard.
//
// Number reading is built here from the characters of the text; it never
// depends on the locale: the decimal point is always '.', and the final
// decimal conversion goes through std::from_chars on a buffer of plain digits.
//
// Choices made where number reading has no single obvious answer:
//
// * &H hexadecimal of 1..4 digits, counted as typed (leading zeros count,
//   blanks, which reading skips, do not),
//   is a 16-bit two's-complement value (&HFFFF = -1, &H8000 = -32768). Any
//   longer hexadecimal number, and every &O octal number, reads as its plain
//   value (&H0FFFF = 65535, &HFFFFFFFF = 4294967295, &O100000 = 32768); a very
//   long run of digits may read as +infinity.
// * An optional sign may stand before &H / &O and applies to the value read
//   ("-&H10" = -16, "-&HFFFF" = 1). "&H" or "&O" without a digit reads as 0.
// * Decimal numbers beyond the range of a double read as +/-infinity (1E400);
//   numbers too small for a double read as +/-0 (1E-400). Exponent digits are
//   accumulated with saturation, so any number of them is safe.
// * A text without a number (after the skipped blanks) reads as +0.0; "-0",
//   "-0.0" and "-0e5" read as -0.0, which is not below 0.
//
// Whatever is read, the guard's result always reads within 0..maximum: a text
// above the maximum (+infinity included) becomes the maximum in decimal, one
// below 0 (-infinity included) becomes "0".
#include "codecs/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace velmora {

namespace {

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

int OctalDigitValue(char c) {
    return (c >= '0' && c <= '7') ? c - '0' : -1;
}

// The text without the characters that number reading skips.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!IsSkipped(c)) {
            out.push_back(c);
        }
    }
    return out;
}

constexpr double TwoPow16 = 65536.0;

// &H / &O digits starting at s[pos]; see the file comment for the widths.
// found is false when no digit follows the &H / &O.
double ReadRadix(const std::string& s, std::size_t pos, bool hex, bool& found) {
    double value = 0.0; // exact up to 2^53; beyond that it is far above 2^32 anyway
    std::size_t digits = 0;
    const double base = hex ? 16.0 : 8.0;
    for (; pos < s.size(); ++pos) {
        const int d = hex ? HexDigitValue(s[pos]) : OctalDigitValue(s[pos]);
        if (d < 0) {
            break;
        }
        value = value * base + d;
        ++digits;
    }
    found = digits != 0;
    if (!found) {
        return 0.0;
    }
    if (hex && digits <= 4) {
        return value >= TwoPow16 / 2 ? value - TwoPow16 : value;
    }
    return value;
}

// Decimal digits, an optional point with digits, an optional E/D exponent,
// starting at s[pos]. Returns the magnitude (the caller applies the sign);
// found is false when no digit stands before or after the point.
double ReadDecimal(const std::string& s, std::size_t pos, bool& found) {
    std::string digits; // integer and fraction digits together
    while (pos < s.size() && IsDigit(s[pos])) {
        digits.push_back(s[pos++]);
    }
    const std::size_t pointAt = digits.size();
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && IsDigit(s[pos])) {
            digits.push_back(s[pos++]);
        }
    }
    found = !digits.empty();
    if (!found) {
        return 0.0;
    }

    // Exponent: only taken when at least one digit follows the letter and sign.
    std::int64_t exponent = 0;
    if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
        std::size_t p = pos + 1;
        bool negative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
            negative = s[p] == '-';
            ++p;
        }
        if (p < s.size() && IsDigit(s[p])) {
            constexpr std::int64_t Saturated = 1'000'000'000'000'000LL;
            for (; p < s.size() && IsDigit(s[p]); ++p) {
                if (exponent < Saturated) {
                    exponent = exponent * 10 + (s[p] - '0');
                }
            }
            if (negative) {
                exponent = -exponent;
            }
        }
    }

    // Value = 0.<significant digits> x 10^order.
    const std::size_t leadingZeros = digits.find_first_not_of('0');
    if (leadingZeros == std::string::npos) {
        return 0.0;
    }
    const std::string_view significant = std::string_view(digits).substr(leadingZeros);
    const std::int64_t order =
        static_cast<std::int64_t>(pointAt) - static_cast<std::int64_t>(leadingZeros) + exponent;
    // A double holds about 1.8e308 at most and about 4.9e-324 at least.
    if (order > 310) {
        return std::numeric_limits<double>::infinity();
    }
    if (order < -330) {
        return 0.0;
    }
    std::string buffer = "0.";
    buffer.append(significant);
    buffer.push_back('e');
    buffer.append(std::to_string(order));
    double value = 0.0;
    const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        return order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (result.ec != std::errc()) {
        return 0.0; // cannot happen for the buffer built above
    }
    return value;
}

} // namespace

double ReadNumber(std::string_view text) {
    const std::string s = WithoutBlanks(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    double magnitude = 0.0;
    bool found = false;
    if (pos + 1 < s.size() && s[pos] == '&') {
        const char radix = s[pos + 1];
        if (radix == 'H' || radix == 'h') {
            magnitude = ReadRadix(s, pos + 2, true, found);
        } else if (radix == 'O' || radix == 'o') {
            magnitude = ReadRadix(s, pos + 2, false, found);
        }
    } else {
        magnitude = ReadDecimal(s, pos, found);
    }
    if (!found) {
        return 0.0; // no number: +0, also after a sign ("-", "-&H")
    }
    return negative ? -magnitude : magnitude;
}

std::int64_t RoundHalfEven(double value) {
    constexpr double Limit = 9223372036854775808.0; // 2^63
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= Limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -Limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    const double floor = std::floor(value);
    const double fraction = value - floor; // exact for doubles
    double rounded = floor;
    if (fraction > 0.5) {
        rounded = floor + 1.0;
    } else if (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0) {
        rounded = floor + 1.0;
    }
    if (rounded >= Limit) { // cannot happen: doubles this large have no fraction
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(rounded); // -0.0 becomes 0
}

std::optional<std::string> ClampFieldText(std::string_view text, std::int32_t maximum) {
    std::string result(text);
    // Both comparisons are made on the double, before rounding.
    if (ReadNumber(result) > static_cast<double>(maximum)) {
        result = std::to_string(maximum);
    }
    if (ReadNumber(result) < 0.0) {
        result.assign(1, '0'); // not = "0": gcc 12 warns falsely (-Wrestrict) on that
    }
    if (result == text) {
        return std::nullopt;
    }
    return result;
}

int CountFromText(std::string_view text, int lo, int hi) {
    const std::int64_t n = RoundHalfEven(ReadNumber(text));
    if (n < lo) {
        return lo;
    }
    if (n > hi) {
        return hi;
    }
    return static_cast<int>(n);
}

} // namespace velmora
