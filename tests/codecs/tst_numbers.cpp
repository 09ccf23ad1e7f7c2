// Number reading, rounding and the numeric field guard.
// QtTest is only the runner; the code under test knows no Qt.
#include "codecs/numbers.h"

#include <QtTest>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

using namespace velmora;

namespace {

// Runs texts and doubles through ReadNumber, RoundHalfEven, ClampFieldText and CountFromText,
// first against tables of expected results, then against rules that must hold for many inputs.
// ClampFieldText gives an empty optional when a text may stay and a replacement text otherwise;
// the rule tests read that outcome back with ReadNumber and guard it a second time. BoxMaxima
// supplies the limits for the rule tests. The one global state touched is the C locale, which is
// put back before the results are checked.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();

// Borrows the bytes without copying, so the array must outlive the view. Passing the size keeps an
// embedded NUL from cutting the text short.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray FromString(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Exact comparison that tells -0.0 from +0.0.
bool SameDouble(double a, double b) {
    // With == the two zeros would be equal. Comparing bits also allows no tolerance, so a result
    // off by the last bit fails; infinities of the same sign still match.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

QString Describe(double d) {
    // 17 significant digits are enough to tell two different doubles apart, so a failure message
    // does not show the same number twice.
    return QString::number(d, 'g', 17) +
           (std::signbit(d) ? QStringLiteral(" (sign set)") : QString());
}

// The maximum of every guarded box. Written here rather than taken from the
// state layout: number reading sits below the state file and knows no boxes.
struct BoxMaximum {
    // Serves as the row name in guardAtEveryMaximum_data and has no effect on the checks.
    const char* Box;
    // The largest value allowed, itself included; the lower limit is 0 for all boxes.
    std::int32_t Maximum;
};
// A new entry joins three tests by itself. Its maximum must be at least 1, because
// guardAtEveryMaximum expects maximum - 1 to stay, and below 4294967295, because that test uses
// &HFFFFFFFF as a value above it.
constexpr BoxMaximum BoxMaxima[] = {
    {"hours", 99},
    {"minutes", 99},
    {"your ID", 65535},
    {"gold", 999999},
    {"party count", 6},
    {"PP", 35},
    {"level", 255},
    {"HP", 999},
    {"max HP", 999},
    {"exp", 999999},
    {"attack", 999},
    {"defense", 999},
    {"speed", 999},
    {"special attack", 999},
    {"special defense", 999},
    {"trainer ID", 65535},
    {"pack count", 20},
    {"amount", 99},
    {"key count", 13},
};

// Texts that are hard for the guard: blanks, signs, exponents, radixes,
// overflow, junk after the number.
const char* const TrickyTexts[] = {
    "",
    " ",
    "abc",
    "x12",
    "-",
    "+",
    ".",
    "-.",
    "&",
    "&H",
    "&O",
    "&X1",
    "-0",
    "-0.0",
    "+0",
    "0",
    "007",
    "12abc",
    "5.5",
    " 9",
    "9 ",
    "1 000",
    "1\t0\n0",
    "98.5",
    "99.5",
    "99.2",
    "-0.3",
    "-5",
    "150",
    "255.5",
    "999.4",
    "999.5",
    "1000",
    "65535",
    "655351",
    "65535.5",
    "999999",
    "9999990",
    "999999.49",
    "1e3",
    "2E6",
    "2D2",
    "1e",
    "1e+",
    "1e-",
    "1E400",
    "-1E400",
    "1E-400",
    "-1E-400",
    "1e99999999999999999999999",
    "&H10",
    "&HFFFF",
    "&H8000",
    "&H7FFF",
    "&H0FFFF",
    "&HFFFFFFFF",
    "&H7FFFFFFF",
    "&H80000000",
    "&H00FF",
    "&HFF00",
    "&H08000",
    "&H100000000",
    "&HFFFFFFFFFFFFFFFFFFFF",
    "-&H10",
    "-&HFFFF",
    "-&HFFFFFFFF",
    "& H F F F F",
    "&O177777",
    "&O100000",
    "&O200000",
    "&O37777777777",
    "-&O177777",
    "&O777777777777777",
    "-&O1",
    "&O8",
    "--5",
    "+-5",
    "1,5",
    "1.2.3",
    "\r5",
    ".5",
    "5.",
    "-.5",
    "0.0000001",
    "1e-5",
    "-1e-5",
    "99.99999999999999999",
    "-0.0000000000000000001",
    "123456789012345678901234567890",
};

} // namespace

// Three slots have no _data partner and make their own input: readNumberWithNul needs bytes inside
// the text that end a C string, readNumberIgnoresLocale changes the process locale, and
// guardOnRandomTexts draws its texts in a loop.
class TestNumbers : public QObject {
    Q_OBJECT

  private slots:
    void readNumber_data();
    void readNumber();
    void readNumberWithNul();
    void readNumberIgnoresLocale();

    void roundHalfEven_data();
    void roundHalfEven();

    void clampFieldText_data();
    void clampFieldText();
    void guardIsIdempotent_data();
    void guardIsIdempotent();
    void guardOnRandomTexts();

    void guardAtEveryMaximum_data();
    void guardAtEveryMaximum();

    void countFromText_data();
    void countFromText();
};

// Expected values are compared bit by bit in readNumber, so the sign of a zero written here
// matters: 0.0 and -0.0 are different expectations.
void TestNumbers::readNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("number");

    // Blanks, tabs and line feeds are skipped anywhere.
    QTest::newRow("1 000") << QByteArray("1 000") << 1000.0;
    QTest::newRow("space 9") << QByteArray(" 9") << 9.0;
    QTest::newRow("9 space") << QByteArray("9 ") << 9.0;
    QTest::newRow("tab and line feed inside") << QByteArray("\t1\n2") << 12.0;
    QTest::newRow("blanks around the point") << QByteArray("1 . 5") << 1.5;
    QTest::newRow("blanks inside the exponent") << QByteArray("1 e 3") << 1000.0;
    QTest::newRow("blank after the sign") << QByteArray("- 5") << -5.0;
    // Unlike the line feed, a carriage return counts as a foreign character. Before the first
    // digit it leaves no number, so the result is 0; after "1" it ends the reading and 1 stands.
    QTest::newRow("carriage return is not skipped") << QByteArray("\r5") << 0.0;
    QTest::newRow("carriage return ends the number") << QByteArray("1\r2") << 1.0;

    // Sign, digits, point.
    QTest::newRow("+5") << QByteArray("+5") << 5.0;
    QTest::newRow("-5") << QByteArray("-5") << -5.0;
    QTest::newRow(".5") << QByteArray(".5") << 0.5;
    QTest::newRow("5.") << QByteArray("5.") << 5.0;
    QTest::newRow("-.5") << QByteArray("-.5") << -0.5;
    QTest::newRow("5.5") << QByteArray("5.5") << 5.5;
    QTest::newRow("98.5") << QByteArray("98.5") << 98.5;
    QTest::newRow("0.1") << QByteArray("0.1") << 0.1;
    QTest::newRow("007") << QByteArray("007") << 7.0;
    QTest::newRow("0.05") << QByteArray("0.05") << 0.05;
    // More digits than a double can hold must still give the nearest double, the same one the
    // compiler picks for the literal.
    QTest::newRow("long") << QByteArray("123456789012345678901234567890")
                          << 123456789012345678901234567890.0;
    QTest::newRow("many fraction digits") << QByteArray("3.14159265358979323846264338327950288")
                                          << 3.14159265358979323846264338327950288;

    // Exponents.
    QTest::newRow("1e3") << QByteArray("1e3") << 1000.0;
    QTest::newRow("2E6") << QByteArray("2E6") << 2e6;
    // D works as an exponent letter just like E: 2 times 10 to the 2 is 200.
    QTest::newRow("2D2") << QByteArray("2D2") << 200.0;
    QTest::newRow("2d2") << QByteArray("2d2") << 200.0;
    QTest::newRow("1E+2") << QByteArray("1E+2") << 100.0;
    QTest::newRow("1e-2") << QByteArray("1e-2") << 0.01;
    QTest::newRow("1.5e1") << QByteArray("1.5e1") << 15.0;
    QTest::newRow("1.e2") << QByteArray("1.e2") << 100.0;
    QTest::newRow(".5e1") << QByteArray(".5e1") << 5.0;
    // An exponent letter without digits behind it is dropped together with its sign, and the
    // number before it stands.
    QTest::newRow("1e without digits") << QByteArray("1e") << 1.0;
    QTest::newRow("1e+ without digits") << QByteArray("1e+") << 1.0;
    QTest::newRow("1D- without digits") << QByteArray("1D-") << 1.0;
    QTest::newRow("1ex") << QByteArray("1ex") << 1.0;
    QTest::newRow("E5 is no number") << QByteArray("E5") << 0.0;
    // Too large a value becomes infinity and too small a value becomes zero, both keeping the
    // sign. The guard relies on this: infinity is above the maximum and gets cut.
    QTest::newRow("1E400 is infinite") << QByteArray("1E400") << Inf;
    QTest::newRow("-1E400 is minus infinite") << QByteArray("-1E400") << -Inf;
    QTest::newRow("1.8E308 is infinite") << QByteArray("1.8E308") << Inf;
    QTest::newRow("1.7E308 is not") << QByteArray("1.7E308") << 1.7e308;
    QTest::newRow("1E-400 is zero") << QByteArray("1E-400") << 0.0;
    QTest::newRow("-1E-400 is minus zero") << QByteArray("-1E-400") << -0.0;
    QTest::newRow("subnormal") << QByteArray("5e-324") << 5e-324;
    // The exponent has more digits than a 64-bit integer can hold, so gathering it in a plain
    // counter would overflow. The outcome must still be infinity, or zero for the negative one.
    QTest::newRow("exponent of many digits") << QByteArray("1e99999999999999999999999") << Inf;
    QTest::newRow("negative exponent of many digits")
        << QByteArray("1e-99999999999999999999999") << 0.0;
    // A zero mantissa stays zero however large the exponent is.
    QTest::newRow("0e99999") << QByteArray("0e99999") << 0.0;
    // Overflow is judged on the whole value: 310 alone is beyond the range of a double, but
    // 0.000001 times 1e310 is 1e304, which fits.
    QTest::newRow("small mantissa, big exponent") << QByteArray("0.000001e310") << 1e304;

    // Hexadecimal: at most four digits (counted as typed) read as a 16-bit
    // two's-complement value, more digits as the plain value.
    QTest::newRow("&H10") << QByteArray("&H10") << 16.0;
    QTest::newRow("&h10") << QByteArray("&h10") << 16.0;
    QTest::newRow("&hff") << QByteArray("&hff") << 255.0;
    // Four digits with the top bit set wrap: 65535 - 65536 = -1. In the same way &HFF00 is 65280 -
    // 65536 = -256, while &H7FFF has the top bit clear and stays 32767.
    QTest::newRow("&HFFFF") << QByteArray("&HFFFF") << -1.0;
    QTest::newRow("&H8000") << QByteArray("&H8000") << -32768.0;
    QTest::newRow("&H7FFF") << QByteArray("&H7FFF") << 32767.0;
    QTest::newRow("&HFF00: four digits, top bit set") << QByteArray("&HFF00") << -256.0;
    QTest::newRow("&H00FF: leading zeros count") << QByteArray("&H00FF") << 255.0;
    // The leading zero makes a fifth digit, so the value no longer wraps and 65535 stands.
    QTest::newRow("&H0FFFF: five digits") << QByteArray("&H0FFFF") << 65535.0;
    QTest::newRow("&H08000: five digits") << QByteArray("&H08000") << 32768.0;
    QTest::newRow("&H10000") << QByteArray("&H10000") << 65536.0;
    // There is no second wrap at 32 bits: eight digits give 4294967295, not -1.
    QTest::newRow("&HFFFFFFFF: eight digits") << QByteArray("&HFFFFFFFF") << 4294967295.0;
    QTest::newRow("&H80000000") << QByteArray("&H80000000") << 2147483648.0;
    QTest::newRow("&H7FFFFFFF") << QByteArray("&H7FFFFFFF") << 2147483647.0;
    QTest::newRow("&H100000000: nine digits") << QByteArray("&H100000000") << 4294967296.0;
    QTest::newRow("&H000000001: nine digits") << QByteArray("&H000000001") << 1.0;
    QTest::newRow("&H0FFFFFFFF: nine digits") << QByteArray("&H0FFFFFFFF") << 4294967295.0;
    // 300 digits of four bits make 1200 bits, beyond the largest double, just below 2 to the 1024.
    QTest::newRow("&H and 300 digits is infinite")
        << (QByteArray("&H") + QByteArray(300, 'F')) << Inf;
    // Blanks are skipped before digits are counted, so this has four digits and wraps to -1,
    // whereas "&H0 FFFF" below has five and does not.
    QTest::newRow("& H F F F F: blanks are not digits") << QByteArray("& H F F F F") << -1.0;
    QTest::newRow("&H0 FFFF: five digits with a blank") << QByteArray("&H0 FFFF") << 65535.0;
    QTest::newRow("&H1G") << QByteArray("&H1G") << 1.0;
    QTest::newRow("-&H10") << QByteArray("-&H10") << -16.0;
    // The minus applies after the wrap: &HFFFF is -1, and its negation is 1.
    QTest::newRow("-&HFFFF") << QByteArray("-&HFFFF") << 1.0;
    QTest::newRow("-&HFFFFFFFF") << QByteArray("-&HFFFFFFFF") << -4294967295.0;
    QTest::newRow("& H 1 0") << QByteArray("& H 1 0") << 16.0;
    QTest::newRow("&H.5 stops at the point") << QByteArray("&H1.5") << 1.0;

    // Octal: always the plain value, whatever the number of digits.
    QTest::newRow("&O17") << QByteArray("&O17") << 15.0;
    QTest::newRow("&o17") << QByteArray("&o17") << 15.0;
    // The same value as &HFFFF, yet octal does not wrap, so it reads 65535.
    QTest::newRow("&O177777") << QByteArray("&O177777") << 65535.0;
    QTest::newRow("&O100000") << QByteArray("&O100000") << 32768.0;
    QTest::newRow("&O77777") << QByteArray("&O77777") << 32767.0;
    QTest::newRow("&O200000") << QByteArray("&O200000") << 65536.0;
    QTest::newRow("&O0177777: seven digits") << QByteArray("&O0177777") << 65535.0;
    QTest::newRow("&O37777777777") << QByteArray("&O37777777777") << 4294967295.0;
    QTest::newRow("&O20000000000") << QByteArray("&O20000000000") << 2147483648.0;
    QTest::newRow("&O40000000000") << QByteArray("&O40000000000") << 4294967296.0;
    QTest::newRow("-&O177777") << QByteArray("-&O177777") << -65535.0;
    QTest::newRow("&O and 400 digits is infinite")
        << (QByteArray("&O") + QByteArray(400, '7')) << Inf;
    // 8 is no octal digit, so nothing is left to read and the result is 0. In "&O178" the reading
    // stops before the 8, and octal 17 is 15.
    QTest::newRow("&O8") << QByteArray("&O8") << 0.0;
    QTest::newRow("&O178") << QByteArray("&O178") << 15.0;
    QTest::newRow("&H") << QByteArray("&H") << 0.0;
    QTest::newRow("&O") << QByteArray("&O") << 0.0;
    QTest::newRow("&") << QByteArray("&") << 0.0;
    QTest::newRow("&X1") << QByteArray("&X1") << 0.0;

    // No number.
    QTest::newRow("abc") << QByteArray("abc") << 0.0;
    QTest::newRow("empty") << QByteArray() << 0.0;
    QTest::newRow("only blanks") << QByteArray(" \t\n") << 0.0;
    QTest::newRow("x12") << QByteArray("x12") << 0.0;
    // A sign with no digits behind it is no number and gives plain 0.0, not -0.0. The same holds
    // for "-&H" and "-abc".
    QTest::newRow("-") << QByteArray("-") << 0.0;
    QTest::newRow("+") << QByteArray("+") << 0.0;
    QTest::newRow(".") << QByteArray(".") << 0.0;
    QTest::newRow("-.") << QByteArray("-.") << 0.0;
    // Just one sign is accepted; a second one ends the reading before a digit is found.
    QTest::newRow("--5") << QByteArray("--5") << 0.0;
    QTest::newRow("-&H") << QByteArray("-&H") << 0.0;
    QTest::newRow("-&HG") << QByteArray("-&HG") << 0.0;
    QTest::newRow("-abc") << QByteArray("-abc") << 0.0;
    QTest::newRow("+-5") << QByteArray("+-5") << 0.0;

    // Reading stops at the first character that cannot continue the number.
    QTest::newRow("12abc") << QByteArray("12abc") << 12.0;
    QTest::newRow("1,5") << QByteArray("1,5") << 1.0;
    QTest::newRow("1.2.3") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("1_000") << QByteArray("1_000") << 1.0;
    QTest::newRow("5-3") << QByteArray("5-3") << 5.0;

    // Minus zero.
    QTest::newRow("-0") << QByteArray("-0") << -0.0;
    QTest::newRow("-0.0") << QByteArray("-0.0") << -0.0;
    QTest::newRow("-0e5") << QByteArray("-0e5") << -0.0;
    QTest::newRow("0") << QByteArray("0") << 0.0;
    QTest::newRow("+0") << QByteArray("+0") << 0.0;
}

void TestNumbers::readNumber() {
    QFETCH(QByteArray, text);
    QFETCH(double, number);
    const double got = ReadNumber(View(text));
    // QCOMPARE compares doubles with a tolerance and takes both zeros as equal, so it would let
    // wrong results pass here.
    if (!SameDouble(got, number)) {
        QFAIL(qPrintable(
            QStringLiteral("read %1, expected %2").arg(Describe(got), Describe(number))));
    }
}

void TestNumbers::readNumberWithNul() {
    // The array has no terminator and holds a NUL in the middle, so the length is given by hand.
    // The NUL ends the number like a letter would: "1" is read and the 2 is not reached.
    const char text[] = {'1', '\0', '2'};
    QCOMPARE(ReadNumber(std::string_view(text, 3)), 1.0);
    const char leading[] = {'\0', '5'};
    QCOMPARE(ReadNumber(std::string_view(leading, 2)), 0.0);
}

void TestNumbers::readNumberIgnoresLocale() {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the string behind the returned pointer, so it is copied
    // before the loop below calls it.
    const std::string saved = previous ? previous : "C";
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8",
                                "fr_FR.utf8",  "de_DE",      "fr_FR"};
    const char* used = nullptr;
    for (const char* name : candidates) {
        // A null result means that the locale is not installed and leaves the current one in
        // place, so the loop goes on to the next spelling.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            used = name;
            break;
        }
    }
    // Whether or not such a locale is installed, the point is the separator.
    const double point = ReadNumber("1.5");
    const double comma = ReadNumber("1,5");
    // Covers writing as well as reading: the replacement must be plain "999999", without the
    // grouping marks some locales use.
    const std::optional<std::string> guarded = ClampFieldText("1234567", 999999);
    std::setlocale(LC_ALL, saved.c_str());
    QCOMPARE(point, 1.5);
    QCOMPARE(comma, 1.0);
    QVERIFY(guarded.has_value());
    QCOMPARE(FromString(*guarded), QByteArray("999999"));
    // Without such a locale the checks still ran, but under the old one. The message keeps that
    // visible in a passing run.
    if (used == nullptr) {
        qInfo("no locale with a decimal comma installed; checked in the C locale only");
    }
}

void TestNumbers::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    // A half goes to the even neighbour: 12.5 lies between 12 and 13 and gives 12, while 13.5
    // gives 14. Rounding halves up would fail on the first row.
    QTest::newRow("12.5") << 12.5 << qint64(12);
    QTest::newRow("13.5") << 13.5 << qint64(14);
    QTest::newRow("98.5") << 98.5 << qint64(98);
    QTest::newRow("99.5") << 99.5 << qint64(100);
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("1.2") << 1.2 << qint64(1);
    QTest::newRow("1.7") << 1.7 << qint64(2);
    QTest::newRow("-1.2") << -1.2 << qint64(-1);
    QTest::newRow("-1.7") << -1.7 << qint64(-2);
    // The largest double below 0.5. Adding 0.5 and cutting off the fraction would give 1, because
    // that sum itself rounds up to 1.0.
    QTest::newRow("just below a half") << 0.49999999999999994 << qint64(0);
    QTest::newRow("just above a half") << 2.5000000000000004 << qint64(3);
    QTest::newRow("0") << 0.0 << qint64(0);
    QTest::newRow("-0") << -0.0 << qint64(0);
    QTest::newRow("999999.5") << 999999.5 << qint64(1000000);
    QTest::newRow("65535.5") << 65535.5 << qint64(65536);
    // From 2^52 on doubles have no fraction bits. Adding 0.5 to this value would land on a tie and
    // move it to 2^52 + 2, so whole numbers must pass unchanged.
    QTest::newRow("2^52 + 1") << 4503599627370497.0 << qint64(4503599627370497LL);
    QTest::newRow("2^52 + 0.5") << 4503599627370496.5 << qint64(4503599627370496LL);
    QTest::newRow("largest below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784LL);
    // 2^63 is one more than Int64Max, and converting a double out of range to an integer is
    // undefined in C++. The limit must therefore be tested before the conversion; -2^63 still fits
    // exactly.
    QTest::newRow("2^63 saturates") << 9223372036854775808.0 << Int64Max;
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << Int64Min;
    QTest::newRow("1e300 saturates") << 1e300 << Int64Max;
    QTest::newRow("-1e300 saturates") << -1e300 << Int64Min;
    QTest::newRow("+inf saturates") << Inf << Int64Max;
    QTest::newRow("-inf saturates") << -Inf << Int64Min;
    // NaN compares false with both limits, so range tests alone would let it through to the
    // conversion.
    QTest::newRow("NaN is 0") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TestNumbers::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    // The cast gives both sides one type, which QCOMPARE needs: std::int64_t can be long where
    // qint64 is long long.
    QCOMPARE(static_cast<qint64>(RoundHalfEven(value)), rounded);
}

void TestNumbers::clampFieldText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<QByteArray>("result");

    // Adds a row for a text that must stay. The result column repeats the text just to fill the
    // row, since clampFieldText looks at it when a replacement came back.
    const auto keep = [](const char* name, const QByteArray& text, int maximum) {
        QTest::newRow(name) << text << maximum << false << text;
    };
    const auto rewrite = [](const char* name, const QByteArray& text, int maximum,
                            const QByteArray& result) {
        QTest::newRow(name) << text << maximum << true << result;
    };

    rewrite("150 above 99", "150", 99, "99");
    rewrite("-5 below 0", "-5", 99, "0");
    rewrite("1 000 above 999", "1 000", 999, "999");
    keep("98.5 stays", "98.5", 99);
    rewrite("99.5 above 99", "99.5", 99, "99");
    // 99.2 would round to 99 and fit, but the guard compares the number as read, before rounding,
    // and so replaces the text. -0.3 below is cut to 0 for the same reason.
    rewrite("99.2 above 99, before rounding", "99.2", 99, "99");
    rewrite("-0.3 below 0, before rounding", "-0.3", 99, "0");
    // A text that is no number reads as 0, which is in range, so it stays as typed and is not
    // turned into "0".
    keep("abc", "abc", 99);
    keep("empty", "", 99);
    keep("x12", "x12", 99);
    keep("12abc", "12abc", 99);
    keep("007", "007", 99);
    keep("5.5", "5.5", 99);
    keep("space 9", " 9", 99);
    // -0.0 is not less than 0, so the minus sign survives in the text.
    keep("-0", "-0", 99);
    keep("-0.0", "-0.0", 99);
    keep("-1E-400 reads minus zero", "-1E-400", 99);
    keep("&H10", "&H10", 99);
    // Looks like 65535 but reads as -1, so it is cut at the lower end. With a fifth digit, as in
    // &H0FFFF, it counts as 65535.
    rewrite("&HFFFF reads -1", "&HFFFF", 99, "0");
    rewrite("&H8000 reads -32768", "&H8000", 65535, "0");
    keep("&H0FFFF reads 65535", "&H0FFFF", 65535);
    rewrite("&H10000 reads 65536", "&H10000", 65535, "65535");
    rewrite("&HFFFFFFFF reads 4294967295", "&HFFFFFFFF", 999999, "999999");
    rewrite("&H80000000 reads 2147483648", "&H80000000", 65535, "65535");
    rewrite("&HFF00 reads -256", "&HFF00", 999, "0");
    keep("&H00FF reads 255", "&H00FF", 255);
    rewrite("&H08000 reads 32768", "&H08000", 999, "999");
    keep("&O177777 reads 65535", "&O177777", 65535);
    rewrite("&O100000 reads 32768", "&O100000", 99, "99");
    rewrite("&O37777777777 reads 4294967295", "&O37777777777", 999999, "999999");
    rewrite("-&HFFFFFFFF", "-&HFFFFFFFF", 99, "0");
    rewrite("-&O177777", "-&O177777", 65535, "0");
    rewrite("-&H10", "-&H10", 99, "0");
    keep("1e3", "1e3", 999999);
    rewrite("2E6", "2E6", 999999, "999999");
    rewrite("sixth digit behind 65535", "655351", 65535, "65535");
    keep("65535", "65535", 65535);
    rewrite("65535.5", "65535.5", 65535, "65535");
    rewrite("1E400", "1E400", 99, "99");
    rewrite("-1E400", "-1E400", 99, "0");
    rewrite("&HFFFFFFFFFFFFFFFFFFFF", "&HFFFFFFFFFFFFFFFFFFFF", 999999, "999999");
    keep("99 at the maximum", "99", 99);
    keep("0", "0", 99);
    rewrite("100", "100", 99, "99");
    rewrite("7 above a count of 6", "7", 6, "6");
    rewrite("6.1 above a count of 6", "6.1", 6, "6");
    keep("6 count", "6", 6);
    rewrite("256 level", "256", 255, "255");
    rewrite("36 PP", "36", 35, "35");
    rewrite("21 pack items", "21", 20, "20");
    rewrite("14 key items", "14", 13, "13");
    rewrite("long digits close to 100", "99.99999999999999999", 99, "99");
    rewrite("tiny negative", "-0.0000000000000000001", 99, "0");
    // The digits join to 150 and the reading stops at "abc". The replacement takes the place of
    // the whole text, junk included.
    rewrite("blanks and junk around", " 1 5 0 abc", 99, "99");
    // With a maximum of 0 the range is a single value, and both limits lead to "0".
    keep("maximum 0 keeps 0", "0", 0);
    rewrite("maximum 0 rewrites 1", "1", 0, "0");
}

void TestNumbers::clampFieldText() {
    QFETCH(QByteArray, text);
    QFETCH(int, maximum);
    QFETCH(bool, rewritten);
    QFETCH(QByteArray, result);
    const std::optional<std::string> got = ClampFieldText(View(text), maximum);
    // Whether a replacement came back is checked first, so a guard that rewrites a text to its own
    // content fails too.
    QCOMPARE(got.has_value(), rewritten);
    if (got) {
        QCOMPARE(FromString(*got), result);
    }
}

void TestNumbers::guardIsIdempotent_data() {
    QTest::addColumn<QByteArray>("text");
    for (const char* text : TrickyTexts) {
        // Gives the row for the empty text a readable name.
        QTest::newRow(text[0] != '\0' ? text : "(empty)") << QByteArray(text);
    }
}

// For every box maximum: guarding the guard's result changes nothing,
// the result reads within 0..maximum, and a text left alone already did.
void TestNumbers::guardIsIdempotent() {
    QFETCH(QByteArray, text);
    for (const BoxMaximum& field : BoxMaxima) {
        const std::optional<std::string> first = ClampFieldText(View(text), field.Maximum);
        // Stands for what the box holds afterwards: the replacement if there is one, otherwise the
        // typed text. It is an own copy, so the view used to build it need not last.
        const std::string result = first.value_or(std::string(View(text)));
        const double number = ReadNumber(result);
        QVERIFY2(number >= 0.0 && number <= field.Maximum,
                 qPrintable(QStringLiteral("%1 with maximum %2 reads %3")
                                .arg(QString::fromLatin1(text))
                                .arg(field.Maximum)
                                .arg(Describe(number))));
        if (first) {
            // A returned text must be a real change; the same text again would blur the meaning of
            // the empty optional.
            QVERIFY(*first != std::string(View(text)));
        }
        // For example "150" with maximum 99 becomes "99", and guarding "99" must return nothing.
        QVERIFY2(!ClampFieldText(result, field.Maximum).has_value(),
                 qPrintable(QStringLiteral("%1 with maximum %2 changes twice")
                                .arg(QString::fromLatin1(text))
                                .arg(field.Maximum)));
        // The stored number fits the field.
        const std::int64_t stored = RoundHalfEven(number);
        QVERIFY(stored >= 0 && stored <= field.Maximum);
    }
}

void TestNumbers::guardOnRandomTexts() {
    // The digits 0 to 5 occur twice, so 16 of the 37 characters are digits. That makes readable
    // numbers more common among signs, radix marks, exponent letters, blanks and junk.
    const std::string alphabet = "0123456789012345.eEdD+-&HhOoFf \t\nabx,";
    // The fixed seed repeats the same texts on each run with one standard library. The
    // distributions are not specified exactly, so another library may draw different ones.
    std::mt19937 gen(4242);
    // The upper bound is inclusive, hence the - 1; without it an index could fall past the end.
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<std::size_t> box(0, std::size(BoxMaxima) - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int n = length(gen);
        for (int i = 0; i < n; ++i) {
            text.push_back(alphabet[letter(gen)]);
        }
        const std::int32_t maximum = BoxMaxima[box(gen)].Maximum;
        const std::optional<std::string> first = ClampFieldText(text, maximum);
        const std::string result = first.value_or(text);
        const double number = ReadNumber(result);
        // The range test is written as a negation so that a NaN, which fails both comparisons, is
        // reported as well.
        if (!(number >= 0.0 && number <= maximum) || ClampFieldText(result, maximum).has_value()) {
            QFAIL(qPrintable(QStringLiteral("text '%1' maximum %2 gives '%3'")
                                 .arg(QString::fromStdString(text))
                                 .arg(maximum)
                                 .arg(QString::fromStdString(result))));
        }
        // A text within range is never touched.
        const double before = ReadNumber(text);
        // The other direction of the check above: together they demand a replacement exactly when
        // the number read is out of range.
        if (before >= 0.0 && before <= maximum) {
            QVERIFY(!first.has_value());
        }
    }
}

void TestNumbers::guardAtEveryMaximum_data() {
    QTest::addColumn<int>("maximum");
    for (const BoxMaximum& field : BoxMaxima) {
        QTest::newRow(field.Box) << field.Maximum;
    }
}

// At each box's maximum: the maximum and 0 stay, anything above (also by a
// fraction, also as a long hexadecimal number) becomes the maximum, anything
// below 0 becomes 0, and what the guard leaves is what a count of 0..maximum reads.
void TestNumbers::guardAtEveryMaximum() {
    QFETCH(int, maximum);
    // What the box holds after the guard.
    const auto guarded = [maximum](const std::string& text) {
        return FromString(ClampFieldText(text, maximum).value_or(text));
    };
    const std::string max = std::to_string(maximum);
    const QByteArray maxText = FromString(max);
    QCOMPARE(guarded(max), maxText);
    QCOMPARE(guarded("0"), QByteArray("0"));
    QCOMPARE(guarded(std::to_string(maximum - 1)), FromString(std::to_string(maximum - 1)));
    QCOMPARE(guarded(std::to_string(maximum + 1)), maxText);
    // A fraction above the maximum is enough: 6.5 would round to 6, yet the text "6.5" must not
    // stay in the box.
    QCOMPARE(guarded(max + ".5"), maxText);
    // Eight digits read as 4294967295, above the largest maximum of 999999. The four digits of
    // &HFFFF two lines on read as -1 and end at "0" instead.
    QCOMPARE(guarded("&HFFFFFFFF"), maxText);
    QCOMPARE(guarded("-1"), QByteArray("0"));
    QCOMPARE(guarded("&HFFFF"), QByteArray("0"));
    QCOMPARE(CountFromText(max, 0, maximum), maximum);
    // Takes the text without guarding it first, so CountFromText has to apply the upper limit
    // itself.
    QCOMPARE(CountFromText(std::to_string(maximum + 1), 0, maximum), maximum);
}

void TestNumbers::countFromText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("count");
    QTest::newRow("2.5 goes to 2") << QByteArray("2.5") << 0 << 6 << 2;
    QTest::newRow("3.5 goes to 4") << QByteArray("3.5") << 0 << 6 << 4;
    QTest::newRow("0.5 goes to 0") << QByteArray("0.5") << 0 << 6 << 0;
    QTest::newRow("1.5 goes to 2") << QByteArray("1.5") << 0 << 6 << 2;
    QTest::newRow("6") << QByteArray("6") << 0 << 6 << 6;
    QTest::newRow("7 kept at 6") << QByteArray("7") << 0 << 6 << 6;
    QTest::newRow("6.4") << QByteArray("6.4") << 0 << 6 << 6;
    QTest::newRow("-1 kept at 0") << QByteArray("-1") << 0 << 6 << 0;
    QTest::newRow("abc") << QByteArray("abc") << 0 << 6 << 0;
    QTest::newRow("empty") << QByteArray() << 0 << 20 << 0;
    // Infinity has to end at the upper limit, and minus infinity in the next row at the lower one.
    QTest::newRow("1E400") << QByteArray("1E400") << 0 << 13 << 13;
    QTest::newRow("-1E400") << QByteArray("-1E400") << 0 << 13 << 0;
    QTest::newRow("&HFFFF") << QByteArray("&HFFFF") << 0 << 6 << 0;
    QTest::newRow("&HFFFFFFFF") << QByteArray("&HFFFFFFFF") << 0 << 13 << 13;
    QTest::newRow("&O177777") << QByteArray("&O177777") << 0 << 6 << 6;
    QTest::newRow("&H0005") << QByteArray("&H0005") << 1 << 6 << 5;
    // The lower limit is not fixed at 0: a value below lo is raised to it, so 0 becomes 1. An
    // empty text with lo 0 gives 0 because it reads as 0.
    QTest::newRow("0 with lo 1") << QByteArray("0") << 1 << 6 << 1;
    QTest::newRow("12.5 of 20") << QByteArray("12.5") << 0 << 20 << 12;
    // Rounding gives 14, and the limit brings it back to 13. The row before stays inside its range
    // and shows the half going to the even 12.
    QTest::newRow("13.5 of 13") << QByteArray("13.5") << 0 << 13 << 13;
    QTest::newRow("blanks") << QByteArray(" 1 0 ") << 0 << 20 << 10;
}

void TestNumbers::countFromText() {
    QFETCH(QByteArray, text);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, count);
    QCOMPARE(CountFromText(View(text), lo, hi), count);
}

// No application object is created, so a test added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
