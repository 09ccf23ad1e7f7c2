// libFuzzer target for number reading, rounding and the numeric field guard.
// The first byte picks a maximum from the boxes' maxima; the rest of the
// input is the text of the box.
//
// Checked on every input:
//  - ReadNumber never yields NaN;
//  - an octal number without a sign never reads below 0;
//  - the guard's result reads within 0..maximum (a text without a number reads
//    as 0, which is within range too);
//  - guarding the guard's result changes nothing;
//  - a text whose number already lies within 0..maximum is left untouched;
//  - the rounded number of the result fits 0..maximum;
//  - CountFromText stays within its bounds.
#include "codecs/numbers.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The distinct maxima of the guarded boxes: 99 hours, minutes and amount;
// 65535 the two IDs; 999999 gold and experience; 6 party count; 35 PP;
// 255 level; 999 HP and the stats; 20 pack count; 13 key count.
constexpr std::array<std::int32_t, 9> Maxima = {99, 65535, 999999, 6, 35, 255, 999, 20, 13};

[[noreturn]] void Fail() {
    __builtin_trap();
}

void Check(bool condition) {
    if (!condition) {
        Fail();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::int32_t maximum = Maxima[data[0] % Maxima.size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const double number = velmora::ReadNumber(text);
    Check(!std::isnan(number));
    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'O' || text[1] == 'o')) {
        Check(number >= 0.0);
    }
    (void)velmora::RoundHalfEven(number);

    const std::optional<std::string> first = velmora::ClampFieldText(text, maximum);
    const std::string result = first.value_or(text);
    const double guarded = velmora::ReadNumber(result);
    Check((guarded >= 0.0 && guarded <= static_cast<double>(maximum)) || guarded == 0.0);

    // Idempotence: guarding the guard's result changes nothing.
    Check(!velmora::ClampFieldText(result, maximum).has_value());

    // A text within range is never touched; a rewritten text is different.
    if (number >= 0.0 && number <= static_cast<double>(maximum)) {
        Check(!first.has_value());
    }
    if (first) {
        Check(*first != text);
    }

    const std::int64_t stored = velmora::RoundHalfEven(guarded);
    Check(stored >= 0 && stored <= maximum);

    const int count = velmora::CountFromText(text, 0, maximum);
    Check(count >= 0 && count <= maximum);
    return 0;
}
