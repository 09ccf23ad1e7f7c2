// Value codecs: game text, byte order, experience and the hex helpers.
// QtTest is only the runner; the code under test knows no Qt.
#include "codecs/codecs.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace velmora;

namespace {

// The widths of a player name and of a nickname in the file.
constexpr std::size_t NameWidth = 8;
constexpr std::size_t NicknameWidth = 11;

// Takes ints so that a table can list 0x80 and above without a narrowing error; the cast to char
// keeps the bit pattern, and Field turns it back into the same unsigned byte.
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

// Where char is signed, 0x86 is stored as -122; the conversion to std::uint8_t is modulo 256 and
// gives 0x86 again.
std::vector<std::uint8_t> Field(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Hands over the length explicitly, because the text may hold 0x00 bytes, and the QByteArray
// constructor without a length would stop at the first one.
QByteArray FromString(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The characters of game-text.tsv, code by code.
struct FontCode {
    int Code;
    char32_t Character;
};
// No character occurs twice, or the encoding half of fontCodesBothWays could not name a single
// right code. 0x50 is absent because it is the terminator; gaps such as 0xBA to 0xBF are bytes
// outside the font.
constexpr FontCode FontTable[] = {
    {0x7F, U' '},      {0x80, U'A'},      {0x81, U'B'},      {0x82, U'C'},      {0x83, U'D'},
    {0x84, U'E'},      {0x85, U'F'},      {0x86, U'G'},      {0x87, U'H'},      {0x88, U'I'},
    {0x89, U'J'},      {0x8A, U'K'},      {0x8B, U'L'},      {0x8C, U'M'},      {0x8D, U'N'},
    {0x8E, U'O'},      {0x8F, U'P'},      {0x90, U'Q'},      {0x91, U'R'},      {0x92, U'S'},
    {0x93, U'T'},      {0x94, U'U'},      {0x95, U'V'},      {0x96, U'W'},      {0x97, U'X'},
    {0x98, U'Y'},      {0x99, U'Z'},      {0x9A, U'('},      {0x9B, U')'},      {0x9C, U':'},
    {0x9D, U';'},      {0x9E, U'['},      {0x9F, U']'},      {0xA0, U'a'},      {0xA1, U'b'},
    {0xA2, U'c'},      {0xA3, U'd'},      {0xA4, U'e'},      {0xA5, U'f'},      {0xA6, U'g'},
    {0xA7, U'h'},      {0xA8, U'i'},      {0xA9, U'j'},      {0xAA, U'k'},      {0xAB, U'l'},
    {0xAC, U'm'},      {0xAD, U'n'},      {0xAE, U'o'},      {0xAF, U'p'},      {0xB0, U'q'},
    {0xB1, U'r'},      {0xB2, U's'},      {0xB3, U't'},      {0xB4, U'u'},      {0xB5, U'v'},
    {0xB6, U'w'},      {0xB7, U'x'},      {0xB8, U'y'},      {0xB9, U'z'},      {0xC0, U'\u00C4'},
    {0xC1, U'\u00D6'}, {0xC2, U'\u00DC'}, {0xC3, U'\u00E4'}, {0xC4, U'\u00F6'}, {0xC5, U'\u00FC'},
    {0xE0, U'\''},     {0xE3, U'-'},      {0xE6, U'?'},      {0xE7, U'!'},      {0xE8, U'.'},
    {0xE9, U'&'},      {0xEA, U'\u00E9'}, {0xEF, U'\u2642'}, {0xF1, U'\u00D7'}, {0xF3, U'/'},
    {0xF4, U','},      {0xF5, U'\u2640'}, {0xF6, U'0'},      {0xF7, U'1'},      {0xF8, U'2'},
    {0xF9, U'3'},      {0xFA, U'4'},      {0xFB, U'5'},      {0xFC, U'6'},      {0xFD, U'7'},
    {0xFE, U'8'},      {0xFF, U'9'},
};

// The bytes outside the font whose Windows-1252 character the font has at
// another code: space, ! & ' ( ) , - . / 0-9 : ; ? A-Z (but 0x50) [ ] a-z
// and Ö × Ü ä.
std::vector<int> StandInBytes() {
    // Ä, ö, ü and é are not in the list though the font has them: their Windows-1252 bytes 0xC4,
    // 0xF6, 0xFC and 0xE9 are font codes themselves, showing ö, 0, 6 and &, so those bytes already
    // have a character of their own.
    std::vector<int> bytes = {0x20, 0x21, 0x26, 0x27, 0x28, 0x29, 0x3F,
                              0x5B, 0x5D, 0xD6, 0xD7, 0xDC, 0xE4};
    for (int b = 0x2C; b <= 0x3B; ++b) {
        bytes.push_back(b);
    }
    for (int b = 0x41; b <= 0x5A; ++b) {
        if (b != 0x50) {
            bytes.push_back(b);
        }
    }
    for (int b = 0x61; b <= 0x7A; ++b) {
        bytes.push_back(b);
    }
    return bytes;
}

QString Shown(const std::u32string& text) {
    return QString::fromStdU32String(text);
}

} // namespace

// QtTest runs the private slots in order of declaration. A slot whose name ends in _data is not a
// test itself: it fills the table for the slot of the same name without the suffix, which then
// runs once per row and reads the row with QFETCH.
class TestCodecs : public QObject {
    Q_OBJECT

  private slots:
    void codePageEveryCode();
    void fontCodesBothWays_data();
    void fontCodesBothWays();
    void standIns_data();
    void standIns();
    void everyByteComesBack();
    void decodeGameText_data();
    void decodeGameText();
    void shownGameText_data();
    void shownGameText();
    void encodeGameText_data();
    void encodeGameText();
    void nameThroughTextBoxKeepsItsBytes();

    void storeExperience_data();
    void storeExperience();
    void readExperienceInvertsStore();

    void unsignedWordEveryWord();

    void hexDigits_data();
    void hexDigits();
    void padHex_data();
    void padHex();
};

// Windows-1252 both ways for every code; the five undefined codes show as
// the C1 controls of the same number.
void TestCodecs::codePageEveryCode() {
    for (int b = 0; b < 256; ++b) {
        const auto code = static_cast<std::uint8_t>(b);
        QCOMPARE(CodePageCode(CodePageCharacter(code)), std::optional(code));
    }
    QCOMPARE(CodePageCharacter(0x80), U'\u20AC');
    QCOMPARE(CodePageCharacter(0x81), U'\u0081');
    QCOMPARE(CodePageCharacter(0x9F), U'\u0178');
    QCOMPARE(CodePageCharacter(0xE9), U'\u00E9');
    QCOMPARE(CodePageCode(U'\u0141'), std::nullopt); // Ł
    QCOMPARE(CodePageCode(U'\u0080'), std::nullopt); // 0x80 is the euro sign
}

// Every code of the game's font, both ways.
void TestCodecs::fontCodesBothWays_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("character");
    for (const FontCode& f : FontTable) {
        QTest::addRow("0x%02X %s", f.Code,
                      qPrintable(QString::fromStdU32String(std::u32string(1, f.Character))))
            << f.Code << uint(f.Character);
    }
}

void TestCodecs::fontCodesBothWays() {
    QFETCH(int, code);
    QFETCH(uint, character);
    const auto b = static_cast<std::uint8_t>(code);
    // Decoding and encoding are both checked against the table, not just against each other: two
    // codes swapped in both directions would survive a bare round trip.
    QCOMPARE(uint(GameTextCharacter(b)), character);
    QCOMPARE(GameTextCode(char32_t(character)), std::optional(b));
    QVERIFY(IsGameFontCharacter(char32_t(character)));
}

// A byte outside the font whose code-page character the font has elsewhere
// shows as its own stand-in, which no other byte shows and which the name
// boxes do not take as a font character.
void TestCodecs::standIns_data() {
    QTest::addColumn<int>("code");
    for (const int b : StandInBytes()) {
        QTest::addRow("0x%02X", b) << b;
    }
}

void TestCodecs::standIns() {
    QFETCH(int, code);
    const auto b = static_cast<std::uint8_t>(code);
    const char32_t standIn = GameTextStandInBase + b;
    QCOMPARE(uint(GameTextCharacter(b)), uint(standIn));
    QCOMPARE(GameTextCode(standIn), std::optional(b));
    QVERIFY(!IsGameFontCharacter(standIn));
    // Had 0x41 shown as a plain A, encoding would have turned it into 0x80, the font's A, and the
    // byte would have changed without an edit.
    QVERIFY(IsGameFontCharacter(CodePageCharacter(b))); // why it needs one
}

// Every byte but the terminator shows as a character of its own, which
// encodes back to it; no other stand-in code point and no character that no
// byte shows encodes.
void TestCodecs::everyByteComesBack() {
    std::set<char32_t> shown;
    for (int b = 0; b < 256; ++b) {
        const std::array<std::uint8_t, 1> field = {static_cast<std::uint8_t>(b)};
        const std::u32string text = DecodeGameText(field);
        QCOMPARE(text.size(), std::size_t{1});
        // 0x00 has already put U+0000 into the set when 0x50 comes up, and 0x50 decodes to U+0000
        // too, so it has to leave the loop before the insert or the uniqueness check would fail.
        if (b == 0x50) {
            QCOMPARE(uint(text[0]), 0u);
            continue;
        }
        QVERIFY2(shown.insert(text[0]).second, qPrintable(QString::number(b, 16)));
        // A length of 1 leaves no room for padding, so the byte compared is the encoding of the
        // character itself. For 0x00 this also shows that U+0000 encodes to 0x00, not to the
        // terminator.
        QCOMPARE(static_cast<std::uint8_t>(EncodeGameText(text, 1)[0]), field[0]);
    }
    const std::vector<int> standIns = StandInBytes();
    for (int b = 0; b < 256; ++b) {
        const bool used = std::find(standIns.begin(), standIns.end(), b) != standIns.end();
        QCOMPARE(GameTextCode(GameTextStandInBase + char32_t(b)).has_value(), used);
    }
    // € and ¤ have codes (0x80, 0xA4) that show A and e; Ł and 😀 have none.
    for (const char32_t c : {U'\u20AC', U'\u00A4', U'\u0141', U'\U0001F600'}) {
        // GameTextCode reports such a character as nullopt and leaves the substitute to
        // EncodeGameText, which writes 0xE6, the game's question mark.
        QCOMPARE(GameTextCode(c), std::nullopt);
    }
}

// Decoding gives one character per byte and does not stop at a terminator; cutting the text is
// left to ShownGameText and TextBeforeNul. Hence the trailing U+0000 characters in the expected
// strings.
void TestCodecs::decodeGameText_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("GOLD and four terminators")
        << Bytes({0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50})
        << QStringLiteral("GOLD") + QString(4, QChar(0));
    QTest::newRow("a space inside: Mr Rat")
        << Bytes({0x8C, 0xB1, 0x7F, 0x91, 0xA0, 0xB3, 0x50, 0x50})
        << QStringLiteral("Mr Rat") + QString(2, QChar(0));
    QTest::newRow("NIDORAN female")
        << QByteArray::fromHex("8d88838e91808df5") << QStringLiteral("NIDORAN\u2640");
    QTest::newRow("FARFETCH'D") << QByteArray::fromHex("8580918584938287e083")
                                << QStringLiteral("FARFETCH'D");
    QTest::newRow("MR.MIME") << QByteArray::fromHex("8c91e88c888c84") << QStringLiteral("MR.MIME");
    // A digit's code is 0xF6 plus its value: 0xF6 is 0, 0xF8 is 2 and 0xFF is 9.
    QTest::newRow("digits") << Bytes({0xF6, 0xF8, 0xFF}) << QStringLiteral("029");
    QTest::newRow("0x00 is NUL") << Bytes({0x80, 0x00}) << QStringLiteral("A") + QChar(0);
    QTest::newRow("outside the font: code page")
        << Bytes({0x40, 0x7E, 0xBA}) << QStringLiteral("@~\u00BA");
    QTest::newRow("an ASCII letter is a stand-in")
        << Bytes({0x41, 0x80}) << QString(QChar(0xE041)) + QStringLiteral("A");
    QTest::newRow("empty field") << QByteArray() << QString();
}

void TestCodecs::decodeGameText() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    const auto bytes = Field(field);
    const std::u32string decoded = DecodeGameText(bytes);
    QCOMPARE(decoded.size(), bytes.size());
    QCOMPARE(Shown(decoded), text);
}

// What a name box shows: up to the first terminator or 0x00 byte, at most
// the name's limit.
void TestCodecs::shownGameText_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");

    QTest::newRow("KEN") << Bytes({0x8A, 0x84, 0x8D, 0x50, 0x50, 0x50, 0x50, 0x50}) << 7
                         << QStringLiteral("KEN");
    QTest::newRow("a full player name") << Bytes({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x50})
                                        << 7 << QStringLiteral("ABCDEFG");
    // With no 0x50 to stop at, only the limit ends the text: the eighth byte, 0x87 or H, sits in
    // the terminator's place and is left out.
    QTest::newRow("eight letters, no terminator: seven shown")
        << Bytes({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}) << 7
        << QStringLiteral("ABCDEFG");
    QTest::newRow("eleven letters in a nickname: ten shown")
        << Repeat(0xA0, 11) << 10 << QStringLiteral("aaaaaaaaaa");
    QTest::newRow("what follows the terminator is not shown")
        << Bytes({0x80, 0x81, 0x50, 0x82, 0x83, 0x50, 0x50, 0x50}) << 7 << QStringLiteral("AB");
    QTest::newRow("a 0x00 byte ends it too")
        << Bytes({0x80, 0x00, 0x81, 0x50}) << 7 << QStringLiteral("A");
    QTest::newRow("terminator first") << Bytes({0x50, 0x80, 0x81}) << 7 << QString();
}

void TestCodecs::shownGameText() {
    QFETCH(QByteArray, field);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QCOMPARE(Shown(ShownGameText(Field(field), static_cast<std::size_t>(limit))), shown);
}

// The encoder fills exactly the given length: it cuts what is too long and pads what is too short
// with 0x50. Gold in 8 bytes is 0x86 0xAE 0xAB 0xA3 and four terminators.
void TestCodecs::encodeGameText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("Gold, 8") << QStringLiteral("Gold") << 8
                             << Bytes({0x86, 0xAE, 0xAB, 0xA3, 0x50, 0x50, 0x50, 0x50});
    QTest::newRow("the space is 0x7F: Mr Rat")
        << QStringLiteral("Mr Rat") << 8 << Bytes({0x8C, 0xB1, 0x7F, 0x91, 0xA0, 0xB3, 0x50, 0x50});
    QTest::newRow("punctuation and digits: R2-D2.")
        << QStringLiteral("R2-D2.") << 8 << Bytes({0x91, 0xF8, 0xE3, 0x83, 0xF8, 0xE8, 0x50, 0x50});
    QTest::newRow("NIDORAN male, 11") << QStringLiteral("NIDORAN\u2642") << 11
                                      << QByteArray::fromHex("8d88838e91808def") + Repeat(0x50, 3);
    QTest::newRow("a full player name: seven and the terminator")
        << QStringLiteral("ABCDEFG") << 8
        << Bytes({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x50});
    QTest::newRow("a full nickname: ten and the terminator")
        << QStringLiteral("aaaaaaaaaa") << 11 << Repeat(0xA0, 10) + Repeat(0x50, 1);
    // Cutting fills the field to its last byte, so the result carries no terminator. A caller that
    // needs one has to limit the text to one character less than the field.
    QTest::newRow("longer than the field: cut")
        << QStringLiteral("ABCDEFGHIJ") << 8
        << Bytes({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87});
    QTest::newRow("stand-ins and code-page characters give their bytes")
        << QString(QChar(0xE041)) + QStringLiteral("@\u00BA") << 4
        << Bytes({0x41, 0x40, 0xBA, 0x50});
    QTest::newRow("a character no byte shows: the game's ?")
        << QStringLiteral("A\u20ACB") << 4 << Bytes({0x80, 0xE6, 0x81, 0x50});
    QTest::newRow("empty, 11") << QString() << 11 << Repeat(0x50, 11);
    QTest::newRow("length 0") << QStringLiteral("Gold") << 0 << QByteArray();
}

void TestCodecs::encodeGameText() {
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QByteArray, field);
    const std::string encoded =
        EncodeGameText(text.toStdU32String(), static_cast<std::size_t>(length));
    QCOMPARE(encoded.size(), static_cast<std::size_t>(length));
    QCOMPARE(FromString(encoded), field);
}

// A name decoded into a text box and encoded back unedited keeps every byte
// before its first terminator or 0x00 byte, and every byte from that point
// on becomes 0x50.
void TestCodecs::nameThroughTextBoxKeepsItsBytes() {
    // The fixed seed gives the same fields in every run with the same standard library, so a
    // reported round can be repeated.
    std::mt19937 gen(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int round = 0; round < 5000; ++round) {
        const std::size_t n = round % 2 == 0 ? NameWidth : NicknameWidth;
        std::vector<std::uint8_t> field(n);
        for (auto& b : field) {
            // Make terminators and 0x00 bytes frequent enough to matter.
            const int p = pick(gen);
            // One byte in ten is forced to 0x50 and one to 0x00; the rest are random and can still
            // hit either. An end thus comes with a chance of about 0.206 per byte, and roughly 16
            // of 100 eight-byte fields have none at all.
            b = static_cast<std::uint8_t>(p == 0 ? 0x50 : p == 1 ? 0x00 : byte(gen));
        }
        // 0x50 and 0x00 both decode to U+0000, so TextBeforeNul cuts at whichever comes first. The
        // text no longer tells which one it was, and the encoder's padding makes either 0x50.
        const std::u32string shown = TextBeforeNul(DecodeGameText(field));
        const std::string back = EncodeGameText(shown, n);
        QCOMPARE(back.size(), n);
        bool ended = false;
        for (std::size_t i = 0; i < n; ++i) {
            // Once set, ended stays set. The field 0x80 0x00 0x81 is expected back as 0x80 0x50
            // 0x50: the byte after the end is not restored.
            ended = ended || field[i] == 0x50 || field[i] == 0x00;
            const auto got = static_cast<std::uint8_t>(back[i]);
            const std::uint8_t want = ended ? 0x50 : field[i];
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
    // 0xAA occurs in none of the expected rows, so a byte that StoreExperience left unwritten
    // would show.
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
    // The odd step of 997 takes the low byte through all its values while visiting only 16828
    // numbers. It last lands on 16776519, so the top of the range has to come from the list below.
    for (std::uint32_t e = 0; e <= 0xFFFFFF; e += 997) {
        StoreExperience(e, high, low);
        QCOMPARE(ReadExperience(high, low), e);
    }
    // These are the values on either side of each byte boundary, where a carry moves from one
    // stored byte to the next, both ends of the range, and 999999.
    for (std::uint32_t e : {0u, 1u, 255u, 256u, 65535u, 65536u, 999999u, 0xFFFFFFu}) {
        StoreExperience(e, high, low);
        QCOMPARE(ReadExperience(high, low), e);
    }
}

void TestCodecs::unsignedWordEveryWord() {
    // Evaluated by the compiler, so UnsignedWord has to stay constexpr. 0x8000 must give 32768,
    // not the -32768 that a signed 16-bit reading would.
    static_assert(UnsignedWord(0xFFFF) == 65535u && UnsignedWord(0x8000) == 32768u);
    QCOMPARE(UnsignedWord(static_cast<std::uint16_t>(-1)), 65535u);
    for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
        QCOMPARE(UnsignedWord(static_cast<std::uint16_t>(w)), w);
    }
}

// The digits come without prefix or leading zeros, in upper case, and zero still gives one digit.
// 0x0F423F becomes F423F, which the PadHex row with width 6 turns back into 0F423F.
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
}

// Widths 2, 4 and 6 pad with zeros on the left; for the other widths tried here, -2, 0, 3 and 8,
// the digits come back unchanged. Input that is too long is not cut: 12345 stays whole at width 4.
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

// Generates a main without an application object, as nothing here needs an event loop. The moc
// file is included afterwards because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_APPLESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
