// Value codecs: game text, byte order, experience and the hex helpers.
// QtTest is only the runner; the code under test knows no Qt.
#include "codecs/codecs.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace velmora;

namespace {

// The widths of a player name and of a nickname in the file.
constexpr std::size_t NameWidth = 8;
constexpr std::size_t NicknameWidth = 11;

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) {
        out.append(static_cast<char>(v));
    }
    return out;
}

QByteArray Repeat(int value, int count) {
    return QByteArray(count, static_cast<char>(value));
}

std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

std::vector<std::uint8_t> Field(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

QByteArray FromString(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// What Encode(Decode(b)) gives for one byte b.
std::uint8_t ExpectedRoundTrip(std::uint8_t b) {
    if (b == 0x50) {
        return 0x00; // decodes to NUL, and NUL encodes as itself
    }
    if (b == 32) {
        return 0x50; // the space becomes the terminator
    }
    if ((b >= 65 && b <= 90) || (b >= 97 && b <= 122)) {
        return static_cast<std::uint8_t>(b + 63); // an ASCII letter is stored as a game letter
    }
    return b;
}

} // namespace

class TestCodecs : public QObject {
    Q_OBJECT

  private slots:
    void decodeGameText_data();
    void decodeGameText();
    void textBeforeNul_data();
    void textBeforeNul();
    void encodeGameText_data();
    void encodeGameText();
    void decodeThenEncodeEveryByte();
    void nameThroughTextBoxKeepsDocumentedBytes();
    void encodeThenDecodeLetters();

    void swapWordBytes_data();
    void swapWordBytes();
    void swapWordBytesTwiceIsIdentity();
    void sixteenBitFieldValue();

    void storeExperience_data();
    void storeExperience();
    void readExperienceInvertsStore();

    void wordFromLong_data();
    void wordFromLong();
    void unsignedWordEveryWord();

    void hexDigits_data();
    void hexDigits();
    void hexToUnsigned_data();
    void hexToUnsigned();
    void padHex_data();
    void padHex();
};

void TestCodecs::decodeGameText_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("GOLD and four terminators")
        << Bytes({0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50})
        << Bytes({'G', 'O', 'L', 'D', 0, 0, 0, 0});
    QTest::newRow("0x80 is A") << Bytes({0x80}) << QByteArray("A");
    QTest::newRow("0x99 is Z") << Bytes({0x99}) << QByteArray("Z");
    QTest::newRow("0xA0 is a") << Bytes({0xA0}) << QByteArray("a");
    QTest::newRow("0xB9 is z") << Bytes({0xB9}) << QByteArray("z");
    QTest::newRow("0x7F stays 127") << Bytes({0x7F}) << Bytes({127});
    QTest::newRow("0xBA stays 186") << Bytes({0xBA}) << Bytes({186});
    QTest::newRow("0x9A between the ranges stays") << Bytes({0x9A}) << Bytes({0x9A});
    QTest::newRow("0x9F between the ranges stays") << Bytes({0x9F}) << Bytes({0x9F});
    QTest::newRow("0x50 is NUL") << Bytes({0x50}) << Bytes({0});
    QTest::newRow("0x00 stays NUL") << Bytes({0x00}) << Bytes({0});
    QTest::newRow("0x20 stays a space") << Bytes({0x20}) << QByteArray(" ");
    QTest::newRow("ASCII letters stay") << QByteArray("Ab") << QByteArray("Ab");
    QTest::newRow("0xFF stays") << Bytes({0xFF}) << Bytes({0xFF});
    QTest::newRow("empty field") << QByteArray() << QByteArray();
    QTest::newRow("terminator inside the name")
        << Bytes({0x80, 0x50, 0x81, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50})
        << Bytes({'A', 0, 'B', 0, 0, 0, 0, 0, 0, 0, 0});
}

void TestCodecs::decodeGameText() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, text);
    const auto bytes = Field(field);
    const std::string decoded = DecodeGameText(bytes);
    QCOMPARE(decoded.size(), bytes.size());
    QCOMPARE(FromString(decoded), text);
}

void TestCodecs::textBeforeNul_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("GOLD") << Bytes({0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50})
                          << QByteArray("GOLD");
    QTest::newRow("AB CD stored") << Bytes({0x80, 0x81, 0x50, 0x82, 0x83, 0x50, 0x50, 0x50})
                                  << QByteArray("AB");
    QTest::newRow("no terminator")
        << Bytes({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}) << QByteArray("ABCDEFGH");
    QTest::newRow("a 0x00 byte ends it too") << Bytes({0x80, 0x00, 0x81, 0x50}) << QByteArray("A");
    QTest::newRow("terminator first") << Bytes({0x50, 0x80, 0x81}) << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestCodecs::textBeforeNul() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, shown);
    QCOMPARE(FromString(TextBeforeNul(DecodeGameText(Field(field)))), shown);
}

void TestCodecs::encodeGameText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("Gold, 8") << QByteArray("Gold") << 8
                             << Bytes({0x86, 0xAE, 0xAB, 0xA3, 0x50, 0x50, 0x50, 0x50});
    QTest::newRow("AB CD, 8") << QByteArray("AB CD") << 8
                              << Bytes({0x80, 0x81, 0x50, 0x82, 0x83, 0x50, 0x50, 0x50});
    QTest::newRow("ten letters cut to 8, no terminator")
        << QByteArray("ABCDEFGHIJ") << 8 << Bytes({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87});
    QTest::newRow("exactly 8 letters")
        << QByteArray("abcdefgh") << 8 << Bytes({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});
    QTest::newRow("empty, 11") << QByteArray() << 11 << Repeat(0x50, 11);
    QTest::newRow("empty, 8") << QByteArray() << 8 << Repeat(0x50, 8);
    QTest::newRow("Z and z") << QByteArray("Zz") << 2 << Bytes({0x99, 0xB9});
    QTest::newRow("A and a") << QByteArray("Aa") << 2 << Bytes({0x80, 0xA0});
    QTest::newRow("digits stay") << QByteArray("09") << 3 << Bytes({'0', '9', 0x50});
    QTest::newRow("neighbours of the letters stay")
        << QByteArray("@[`{") << 4 << Bytes({64, 91, 96, 123});
    QTest::newRow("8-bit codes stay")
        << Bytes({0xE9, 0x80, 0xFF}) << 3 << Bytes({0xE9, 0x80, 0xFF});
    QTest::newRow("NUL stays NUL") << Bytes({'A', 0, 'B'}) << 4 << Bytes({0x80, 0x00, 0x81, 0x50});
    QTest::newRow("only spaces") << QByteArray("   ") << 4 << Repeat(0x50, 4);
    QTest::newRow("nickname, 11") << QByteArray("Pikachu") << 11
                                  << Bytes({0x8F, 0xA8, 0xAA, 0xA0, 0xA2, 0xA7, 0xB4, 0x50, 0x50,
                                            0x50, 0x50});
    QTest::newRow("length 0") << QByteArray("Gold") << 0 << QByteArray();
}

void TestCodecs::encodeGameText() {
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(QByteArray, field);
    const std::string encoded = EncodeGameText(View(text), static_cast<std::size_t>(length));
    QCOMPARE(encoded.size(), static_cast<std::size_t>(length));
    QCOMPARE(FromString(encoded), field);
}

// Property: Decode then Encode gives every byte back, except the documented
// ones: 0x50 (decodes to NUL, which encodes as 0x00), 32 (a space, stored as
// 0x50) and the ASCII letters 65..90 and 97..122 (stored plus 63).
void TestCodecs::decodeThenEncodeEveryByte() {
    int kept = 0;
    for (int b = 0; b < 256; ++b) {
        const std::array<std::uint8_t, 1> field = {static_cast<std::uint8_t>(b)};
        const std::string text = DecodeGameText(field);
        QCOMPARE(text.size(), std::size_t{1});
        const std::string back = EncodeGameText(text, 1);
        QCOMPARE(back.size(), std::size_t{1});
        const auto got = static_cast<std::uint8_t>(back[0]);
        QCOMPARE(got, ExpectedRoundTrip(static_cast<std::uint8_t>(b)));
        const bool documented =
            b == 0x50 || b == 32 || (b >= 65 && b <= 90) || (b >= 97 && b <= 122);
        if (!documented) {
            QCOMPARE(got, static_cast<std::uint8_t>(b));
            ++kept;
        }
    }
    QCOMPARE(kept, 256 - 1 - 1 - 26 - 26 + 1); // 'P' (80) is 0x50 itself: counted once
}

// A name decoded into a text box and encoded back unedited keeps every byte
// before its first terminator or 0x00 byte (the documented ones converted),
// and every byte from that point on becomes 0x50.
void TestCodecs::nameThroughTextBoxKeepsDocumentedBytes() {
    std::mt19937 gen(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int round = 0; round < 5000; ++round) {
        const std::size_t n = round % 2 == 0 ? NameWidth : NicknameWidth;
        std::vector<std::uint8_t> field(n);
        for (auto& b : field) {
            // Make terminators and 0x00 bytes frequent enough to matter.
            const int p = pick(gen);
            b = static_cast<std::uint8_t>(p == 0 ? 0x50 : p == 1 ? 0x00 : byte(gen));
        }
        const std::string shown = TextBeforeNul(DecodeGameText(field));
        const std::string back = EncodeGameText(shown, n);
        QCOMPARE(back.size(), n);
        bool ended = false;
        for (std::size_t i = 0; i < n; ++i) {
            ended = ended || field[i] == 0x50 || field[i] == 0x00;
            const auto got = static_cast<std::uint8_t>(back[i]);
            const std::uint8_t want = ended ? 0x50 : ExpectedRoundTrip(field[i]);
            if (got != want) {
                QFAIL(qPrintable(QStringLiteral("round %1, byte %2: got %3, want %4")
                                     .arg(round)
                                     .arg(i)
                                     .arg(got)
                                     .arg(want)));
            }
        }
    }
}

void TestCodecs::encodeThenDecodeLetters() {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (char c : letters) {
        const std::string one(1, c);
        QCOMPARE(DecodeGameText(Field(FromString(EncodeGameText(one, 1)))), one);
    }
}

void TestCodecs::swapWordBytes_data() {
    QTest::addColumn<uint>("word");
    QTest::addColumn<uint>("swapped");
    QTest::newRow("0x1234") << 0x1234u << 0x3412u;
    QTest::newRow("0x0080") << 0x0080u << 0x8000u;
    QTest::newRow("0x8000") << 0x8000u << 0x0080u;
    QTest::newRow("0") << 0u << 0u;
    QTest::newRow("0xFFFF") << 0xFFFFu << 0xFFFFu;
    QTest::newRow("0x00FF") << 0x00FFu << 0xFF00u;
    QTest::newRow("0xE703") << 0xE703u << 0x03E7u;
}

void TestCodecs::swapWordBytes() {
    QFETCH(uint, word);
    QFETCH(uint, swapped);
    QCOMPARE(static_cast<uint>(SwapWordBytes(static_cast<std::uint16_t>(word))), swapped);
}

void TestCodecs::swapWordBytesTwiceIsIdentity() {
    for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
        const auto word = static_cast<std::uint16_t>(w);
        QCOMPARE(SwapWordBytes(SwapWordBytes(word)), word);
    }
}

// A field holding the bytes 0x03 0xE7 has the value 999: in memory the word
// has the bytes in file order, which a little-endian host reads as 0xE703.
void TestCodecs::sixteenBitFieldValue() {
    const std::array<std::uint8_t, 2> field = {0x03, 0xE7};
    const auto inMemory = static_cast<std::uint16_t>(field[0] | field[1] << 8);
    QCOMPARE(inMemory, std::uint16_t{0xE703});
    QCOMPARE(SwapWordBytes(inMemory), std::uint16_t{999});
}

void TestCodecs::storeExperience_data() {
    QTest::addColumn<uint>("experience");
    QTest::addColumn<QByteArray>("bytes"); // high, then the two low bytes
    QTest::newRow("125") << 125u << Bytes({0x00, 0x00, 0x7D});
    QTest::newRow("999999") << 999999u << Bytes({0x0F, 0x42, 0x3F});
    QTest::newRow("0") << 0u << Bytes({0x00, 0x00, 0x00});
    QTest::newRow("256: low bytes high first") << 256u << Bytes({0x00, 0x01, 0x00});
    QTest::newRow("65536") << 65536u << Bytes({0x01, 0x00, 0x00});
    QTest::newRow("65535") << 65535u << Bytes({0x00, 0xFF, 0xFF});
    QTest::newRow("16777215") << 16777215u << Bytes({0xFF, 0xFF, 0xFF});
    QTest::newRow("0x1234567: bit 24 and up dropped") << 0x1234567u << Bytes({0x23, 0x45, 0x67});
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << Bytes({0xFF, 0xFF, 0xFF});
    QTest::newRow("0x1000000 stores as 0") << 0x1000000u << Bytes({0x00, 0x00, 0x00});
}

void TestCodecs::storeExperience() {
    QFETCH(uint, experience);
    QFETCH(QByteArray, bytes);
    std::uint8_t high = 0xAA;
    std::array<std::uint8_t, 2> low = {0xAA, 0xAA};
    StoreExperience(experience, high, low);
    QCOMPARE(Bytes({high, low[0], low[1]}), bytes);
    QCOMPARE(ReadExperience(high, low), static_cast<std::uint32_t>(experience) & 0xFFFFFFu);
}

// Reading back what was stored gives the experience, for the whole 24-bit range.
void TestCodecs::readExperienceInvertsStore() {
    std::uint8_t high = 0;
    std::array<std::uint8_t, 2> low{};
    for (std::uint32_t e = 0; e <= 0xFFFFFF; e += 997) {
        StoreExperience(e, high, low);
        QCOMPARE(ReadExperience(high, low), e);
    }
    for (std::uint32_t e : {0u, 1u, 255u, 256u, 65535u, 65536u, 999999u, 0xFFFFFFu}) {
        StoreExperience(e, high, low);
        QCOMPARE(ReadExperience(high, low), e);
    }
}

void TestCodecs::wordFromLong_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("asSigned");
    QTest::newRow("70000") << qint64(70000) << 0xFFFFu << -1;
    QTest::newRow("40000") << qint64(40000) << 0x9C40u << -25536;
    QTest::newRow("65535") << qint64(65535) << 0xFFFFu << -1;
    QTest::newRow("65536") << qint64(65536) << 0xFFFFu << -1;
    QTest::newRow("32768") << qint64(32768) << 0x8000u << -32768;
    QTest::newRow("32767") << qint64(32767) << 0x7FFFu << 32767;
    QTest::newRow("12345") << qint64(12345) << 12345u << 12345;
    QTest::newRow("0") << qint64(0) << 0u << 0;
    QTest::newRow("1") << qint64(1) << 1u << 1;
}

void TestCodecs::wordFromLong() {
    QFETCH(qint64, n);
    QFETCH(uint, word);
    QFETCH(int, asSigned);
    const std::uint16_t w = WordFromLong(n);
    QCOMPARE(static_cast<uint>(w), word);
    QCOMPARE(static_cast<int>(static_cast<std::int16_t>(w)), asSigned);
    // UnsignedWord reads the 16 bits as 0..65535.
    QCOMPARE(UnsignedWord(w), static_cast<std::uint32_t>(word));
    QCOMPARE(WordFromLong(std::numeric_limits<std::int64_t>::max()), std::uint16_t{0xFFFF});
}

void TestCodecs::unsignedWordEveryWord() {
    static_assert(UnsignedWord(0xFFFF) == 65535u && UnsignedWord(0x8000) == 32768u);
    QCOMPARE(UnsignedWord(static_cast<std::uint16_t>(-1)), 65535u);
    QCOMPARE(UnsignedWord(WordFromLong(40000)), 40000u);
    for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
        QCOMPARE(UnsignedWord(static_cast<std::uint16_t>(w)), w);
    }
}

void TestCodecs::hexDigits_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QByteArray>("digits");
    QTest::newRow("0") << 0u << QByteArray("0");
    QTest::newRow("7") << 7u << QByteArray("7");
    QTest::newRow("0x10") << 0x10u << QByteArray("10");
    QTest::newRow("0x7D") << 0x7Du << QByteArray("7D");
    QTest::newRow("0xAB upper case") << 0xABu << QByteArray("AB");
    QTest::newRow("0xFFFF") << 0xFFFFu << QByteArray("FFFF");
    QTest::newRow("0x0F423F") << 0x0F423Fu << QByteArray("F423F");
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << QByteArray("FFFFFFFF");
}

void TestCodecs::hexDigits() {
    QFETCH(uint, value);
    QFETCH(QByteArray, digits);
    QCOMPARE(FromString(HexDigits(value)), digits);
    QCOMPARE(HexToUnsigned(HexDigits(value)), static_cast<std::uint32_t>(value));
}

void TestCodecs::hexToUnsigned_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("&hFFFFFFFF") << QByteArray("&hFFFFFFFF") << qint64(4294967295LL);
    QTest::newRow("&HFFFFFFFF") << QByteArray("&HFFFFFFFF") << qint64(4294967295LL);
    QTest::newRow("123456789 keeps the last eight") << QByteArray("123456789") << qint64(591751049);
    QTest::newRow("junk before the last eight is cut")
        << QByteArray("X12345678") << qint64(0x12345678);
    QTest::newRow("1G") << QByteArray("1G") << qint64(0);
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("&H alone") << QByteArray("&H") << qint64(0);
    QTest::newRow("&H7d") << QByteArray("&H7d") << qint64(125);
    QTest::newRow("ff") << QByteArray("ff") << qint64(255);
    QTest::newRow("00007D") << QByteArray("00007D") << qint64(125);
    QTest::newRow("0F423F") << QByteArray("0F423F") << qint64(999999);
    QTest::newRow("FFFF") << QByteArray("FFFF") << qint64(65535);
    QTest::newRow("&H1G") << QByteArray("&H1G") << qint64(0);
    QTest::newRow("x1") << QByteArray("x1") << qint64(0);
    QTest::newRow("blank") << QByteArray(" 1") << qint64(0);
    QTest::newRow("&H not at the start") << QByteArray("1&H1") << qint64(0);
    QTest::newRow("&H removed once") << QByteArray("&h&H1") << qint64(0);
    QTest::newRow("sign") << QByteArray("-1") << qint64(0);
}

void TestCodecs::hexToUnsigned() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, value);
    QCOMPARE(static_cast<qint64>(HexToUnsigned(View(text))), value);
}

void TestCodecs::padHex_data() {
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("padded");
    QTest::newRow("7D to 6") << QByteArray("7D") << 6 << QByteArray("00007D");
    QTest::newRow("empty stays empty") << QByteArray() << 4 << QByteArray();
    QTest::newRow("12345 is wider than 4") << QByteArray("12345") << 4 << QByteArray("12345");
    QTest::newRow("F to 2") << QByteArray("F") << 2 << QByteArray("0F");
    QTest::newRow("FF at 2") << QByteArray("FF") << 2 << QByteArray("FF");
    QTest::newRow("ABC to 4") << QByteArray("ABC") << 4 << QByteArray("0ABC");
    QTest::newRow("F423F to 6") << QByteArray("F423F") << 6 << QByteArray("0F423F");
    QTest::newRow("0 to 6") << QByteArray("0") << 6 << QByteArray("000000");
    QTest::newRow("width 3 is not a width") << QByteArray("1") << 3 << QByteArray("1");
    QTest::newRow("width 8 is not a width") << QByteArray("1") << 8 << QByteArray("1");
    QTest::newRow("width 0") << QByteArray("1") << 0 << QByteArray("1");
    QTest::newRow("negative width") << QByteArray("1") << -2 << QByteArray("1");
}

void TestCodecs::padHex() {
    QFETCH(QByteArray, digits);
    QFETCH(int, width);
    QFETCH(QByteArray, padded);
    QCOMPARE(FromString(PadHex(View(digits), width)), padded);
}

QTEST_APPLESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
