// New members byte for byte against values worked out by hand from the game
// data (tools/data/*.tsv) and the game's formulas, and the moves the game's
// learnset walk gives.
//
// The formulas, with no stat experience (S = 1, so S / 4 adds 0):
//   HP = ((base + HP DV) * 2) * level / 100 + level + 10
//   other stats = ((base + DV) * 2) * level / 100 + 5 (Sp. Atk and Sp. Def use the Special DV)
//   HP DV = the low bits of the Attack, Defense, Speed, Special DVs, in that order (8, 4, 2, 1)
// Experience by growth rate: medium fast n^3, medium slow 6/5 n^3 - 15 n^2 + 100 n - 140,
// fast 4/5 n^3, slow 5/4 n^3.
#include "state/newmember.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

using namespace velmora;

namespace {

using Bytes = std::vector<int>;

// What a new member's 48 bytes hold, field by field, at the offsets of the
// member's table (not taken from the code under test).
struct Expected {
    int Species = 0;
    int Item = 0;
    std::array<int, 4> Moves{};
    int Experience = 0;
    std::array<int, 2> DvBytes{};
    std::array<int, 4> Pp{};
    int Level = 0;
    std::array<int, 6> Stats{}; // max HP, Attack, Defense, Speed, Sp. Atk, Sp. Def
};

constexpr int PlayerId = 12345; // 0x3039
// "GOLD", then the terminator.
const GameName PlayerName = {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50};

Bytes Assemble(const Expected& e) {
    Bytes b(48, 0); // stat experience, Pokerus, status and the unused bytes stay 0
    b[0] = e.Species;
    b[1] = e.Item;
    for (int k = 0; k < 4; ++k) {
        b[2 + k] = e.Moves[k];
        b[23 + k] = e.Pp[k]; // no PP Ups
    }
    b[6] = PlayerId >> 8;
    b[7] = PlayerId & 0xFF;
    b[8] = e.Experience >> 16;
    b[9] = e.Experience >> 8 & 0xFF;
    b[10] = e.Experience & 0xFF;
    b[21] = e.DvBytes[0];
    b[22] = e.DvBytes[1];
    b[27] = 70; // happiness
    b[31] = e.Level;
    b[34] = e.Stats[0] >> 8; // HP = max HP
    b[35] = e.Stats[0] & 0xFF;
    for (int k = 0; k < 6; ++k) {
        b[36 + 2 * k] = e.Stats[k] >> 8;
        b[37 + 2 * k] = e.Stats[k] & 0xFF;
    }
    return b;
}

// Game text filled with 0x50 to 11 bytes.
Bytes Padded(Bytes text) {
    text.resize(11, 0x50);
    return text;
}

template <typename Array> Bytes ToBytes(const Array& a) {
    return Bytes(a.begin(), a.end());
}

struct Case {
    int Species = 0;
    int Level = 0;
    rules::NewMemberChoices Choices;
    Expected Member;
    Bytes Nickname;
};

} // namespace

Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Bytes)

class TestNewMember : public QObject {
    Q_OBJECT

  private slots:
    void member_data() {
        QTest::addColumn<Case>("c");
        using Nick = std::optional<GameNickname>;

        // Pikachu (base 35/55/30/90/50/40, medium fast) at 5 holding item 173,
        // DVs 10/9/8/7 (bytes 0xA9 0x87), HP DV 0|4|0|1 = 5. Learnset 1:84
        // 1:45 6:39 ..., so 84 (PP 30) and 45 (PP 40). Exp 5^3 = 125.
        // HP 80*5/100 = 4 +15 = 19; Atk 130*5/100 = 6 +5 = 11; Def 78 -> 3 +5 = 8;
        // Spd 196 -> 9 +5 = 14; SpA 114 -> 5 +5 = 10; SpD 94 -> 4 +5 = 9.
        QTest::newRow("Pikachu 5") << Case{
            25,
            5,
            {{10, 9, 8, 7}, false, 173, Nick{}},
            {25, 173, {84, 45, 0, 0}, 125, {0xA9, 0x87}, {30, 40, 0, 0}, 5, {19, 11, 8, 14, 10, 9}},
            Padded({0x8F, 0x88, 0x8A, 0x80, 0x82, 0x87, 0x94})};

        // Bulbasaur (45/49/49/45/65/65, medium slow) at 15, all DVs 15, HP DV 15.
        // Learnset 1:33 4:45 7:73 10:22 15:77 15:79 20:75: the four fill with
        // 33 45 73 22, then 77 and 79 (both level 15) each shift one out:
        // 73 22 77 79, PP 10 10 35 15.
        // Exp 6*3375/5 - 15*225 + 1500 - 140 = 4050 - 3375 + 1360 = 2035 (0x0007F3).
        // HP 120*15/100 = 18 +25 = 43; Atk 128*15/100 = 19 +5 = 24; Def 24;
        // Spd 120 -> 18 +5 = 23; SpA 160*15/100 = 24 +5 = 29; SpD 29.
        QTest::newRow("Bulbasaur 15, two moves at one level")
            << Case{1,
                    15,
                    {{15, 15, 15, 15}, false, 0, Nick{}},
                    {1,
                     0,
                     {73, 22, 77, 79},
                     2035,
                     {0xFF, 0xFF},
                     {10, 10, 35, 15},
                     15,
                     {43, 24, 24, 23, 29, 29}},
                    Padded({0x81, 0x94, 0x8B, 0x81, 0x80, 0x92, 0x80, 0x94, 0x91})};

        // Tyranitar (100/134/110/61/95/100, slow) at 55, DVs 12/5/3/14 (0xC5 0x3E),
        // HP DV 0|4|2|0 = 6. Learnset 1:44 1:43 1:201 1:103 8:201 15:103 22:157
        // 29:37 38:184 47:242 61:89: 44 43 201 103, 201 and 103 known, then 157,
        // 37, 184, 242 each shift: 157 37 184 242, PP 10 20 10 15.
        // Exp 5 * 166375 / 4 = 207968 (0x032C60).
        // HP 212*55/100 = 116 +65 = 181; Atk 292*55/100 = 160 +5 = 165;
        // Def 230 -> 126 +5 = 131; Spd 128 -> 70 +5 = 75; SpA 218 -> 119 +5 = 124;
        // SpD 228 -> 125 +5 = 130.
        QTest::newRow("Tyranitar 55, the four slots shift")
            << Case{248,
                    55,
                    {{12, 5, 3, 14}, false, 0, Nick{}},
                    {248,
                     0,
                     {157, 37, 184, 242},
                     207968,
                     {0xC5, 0x3E},
                     {10, 20, 10, 15},
                     55,
                     {181, 165, 131, 75, 124, 130}},
                    Padded({0x93, 0x98, 0x91, 0x80, 0x8D, 0x88, 0x93, 0x80, 0x91})};

        // Unown (48/72/48/48/72/48, medium fast) at 5, DVs 1/2/3/4 (0x12 0x34),
        // HP DV 8|0|2|0 = 10. One move: 237 (PP 15). Exp 125.
        // HP 116*5/100 = 5 +15 = 20; Atk 146 -> 7 +5 = 12; Def 100 -> 5 +5 = 10;
        // Spd 102 -> 5 +5 = 10; SpA 152 -> 7 +5 = 12; SpD 104 -> 5 +5 = 10.
        QTest::newRow("Unown 5, one move") << Case{
            201,
            5,
            {{1, 2, 3, 4}, false, 0, Nick{}},
            {201, 0, {237, 0, 0, 0}, 125, {0x12, 0x34}, {15, 0, 0, 0}, 5, {20, 12, 10, 10, 12, 10}},
            Padded({0x94, 0x8D, 0x8E, 0x96, 0x8D})};

        // Ditto (48 in all, medium fast) at 30, DVs 15/0/7/9 (0xF0 0x79), HP DV
        // 8|0|2|1 = 11. One move: 144 (PP 10). Exp 27000 (0x006978).
        // HP 118*30/100 = 35 +40 = 75; Atk 126 -> 37 +5 = 42; Def 96 -> 28 +5 = 33;
        // Spd 110 -> 33 +5 = 38; SpA and SpD 114 -> 34 +5 = 39.
        QTest::newRow("Ditto 30") << Case{132,
                                          30,
                                          {{15, 0, 7, 9}, false, 0, Nick{}},
                                          {132,
                                           0,
                                           {144, 0, 0, 0},
                                           27000,
                                           {0xF0, 0x79},
                                           {10, 0, 0, 0},
                                           30,
                                           {75, 42, 33, 38, 39, 39}},
                                          Padded({0x83, 0x88, 0x93, 0x93, 0x8E})};

        // Smeargle (55/20/35/75/20/45, fast, ratio 127) at 100, made shiny from
        // DVs 5/5/5/5: female (5 << 4 | 5 = 85 <= 127); the shiny Attack DVs that
        // stay female with Speed 10 are 2, 3, 6, 7 (7 << 4 | 10 = 122); nearest
        // to 5 is 6. DVs 6/10/10/10 (0x6A 0xAA), HP DV 0. Sketch (166, PP 1) at
        // every tenth level: one move. Exp 4 * 1000000 / 5 = 800000 (0x0C3500).
        // HP 110 +110 = 220; Atk 52 +5 = 57; Def 90 +5 = 95; Spd 170 +5 = 175;
        // SpA 60 +5 = 65; SpD 110 +5 = 115.
        QTest::newRow("Smeargle 100, shiny")
            << Case{235,
                    100,
                    {{5, 5, 5, 5}, true, 0, Nick{}},
                    {235,
                     0,
                     {166, 0, 0, 0},
                     800000,
                     {0x6A, 0xAA},
                     {1, 0, 0, 0},
                     100,
                     {220, 57, 95, 175, 65, 115}},
                    Padded({0x92, 0x8C, 0x84, 0x80, 0x91, 0x86, 0x8B, 0x84})};

        // Mewtwo (106/110/90/130/154/90, slow) at 70 nicknamed ZERO, DVs
        // 8/13/2/11 (0x8D 0x2B), HP DV 0|4|0|1 = 5. Learnset 1:93 1:50 11:112
        // 22:129 33:244 44:248 55:54 66:94 77:133: 93 50 112 129, then four
        // shifts: 244 248 54 94, PP 10 15 30 10. Exp 5 * 343000 / 4 = 428750
        // (0x068ACE).
        // HP 222*70/100 = 155 +80 = 235; Atk 236 -> 165 +5 = 170; Def 206 -> 144
        // +5 = 149; Spd 264 -> 184 +5 = 189; SpA 330 -> 231 +5 = 236; SpD 202 ->
        // 141 +5 = 146.
        const GameNickname zero = {0x99, 0x84, 0x91, 0x8E, 0x50, 0x50,
                                   0x50, 0x50, 0x50, 0x50, 0x50};
        QTest::newRow("Mewtwo 70, nicknamed") << Case{150,
                                                      70,
                                                      {{8, 13, 2, 11}, false, 0, Nick{zero}},
                                                      {150,
                                                       0,
                                                       {244, 248, 54, 94},
                                                       428750,
                                                       {0x8D, 0x2B},
                                                       {10, 15, 30, 10},
                                                       70,
                                                       {235, 170, 149, 189, 236, 146}},
                                                      ToBytes(zero)};

        // Nidoran♀ (55/47/52/41/40/40, medium slow) at 10, DVs 3/14/6/1 (0x3E
        // 0x61), HP DV 8|0|0|1 = 9. Learnset 1:45 1:33 8:10 12:24: 45 33 10, PP
        // 40 35 35. Exp 1200 - 1500 + 1000 - 140 = 560 (0x000230).
        // HP 128*10/100 = 12 +20 = 32; Atk 100 -> 10 +5 = 15; Def 132 -> 13 +5 = 18;
        // Spd 94 -> 9 +5 = 14; SpA and SpD 82 -> 8 +5 = 13.
        // Its name ends in the game's ♀, 0xF5.
        QTest::newRow("Nidoran♀ 10")
            << Case{29,
                    10,
                    {{3, 14, 6, 1}, false, 0, Nick{}},
                    {29,
                     0,
                     {45, 33, 10, 0},
                     560,
                     {0x3E, 0x61},
                     {40, 35, 35, 0},
                     10,
                     {32, 15, 18, 14, 13, 13}},
                    Padded({0x8D, 0x88, 0x83, 0x8E, 0x91, 0x80, 0x8D, 0xF5})};
    }
    void member() {
        QFETCH(Case, c);
        const std::optional<MemberRecord> made =
            rules::NewMember(static_cast<std::uint8_t>(c.Species), c.Level, c.Choices,
                             Trainer{PlayerId, PlayerName});
        QVERIFY(made);
        QCOMPARE(ToBytes(made->Mon.Bytes), Assemble(c.Member));
        QCOMPARE(int(made->Roster), c.Species);
        QCOMPARE(ToBytes(made->Nickname), c.Nickname);
        QCOMPARE(ToBytes(made->OtName), Padded({0x86, 0x8E, 0x8B, 0x83}));
    }

    // The original trainer's name is the player's name up to its terminator,
    // filled with the terminator to 11 bytes; bytes after the terminator in
    // the player's field are not the name.
    void originalTrainerName_data() {
        QTest::addColumn<Bytes>("player");
        QTest::addColumn<Bytes>("otName");
        QTest::newRow("GOLD") << Bytes{0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}
                              << Padded({0x86, 0x8E, 0x8B, 0x83});
        QTest::newRow("bytes after the terminator")
            << Bytes{0x86, 0x8E, 0x50, 0x12, 0x34, 0x50, 0x56, 0x78} << Padded({0x86, 0x8E});
        QTest::newRow("eight letters, no terminator")
            << Bytes{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}
            << Padded({0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87});
        QTest::newRow("empty") << Bytes(8, 0x50) << Padded({});
    }
    void originalTrainerName() {
        QFETCH(Bytes, player);
        Trainer trainer{0xFFFF, {}};
        std::copy(player.begin(), player.end(), trainer.Name.begin());
        const std::optional<MemberRecord> made = rules::NewMember(25, 5, {}, trainer);
        QVERIFY(made);
        QTEST(ToBytes(made->OtName), "otName");
        QCOMPARE(int(made->Mon.Bytes[6]), 0xFF);
        QCOMPARE(int(made->Mon.Bytes[7]), 0xFF);
    }

    // The game walks the learnset in order and stops at the first move above
    // the level. Muk's list is out of order (1 1 1 33 37 45 23 31 45 60): at 44
    // it stops at 45 and never reaches Minimize (23) or Screech (31).
    void startingMoves_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<int>("level");
        QTest::addColumn<Bytes>("moves");
        QTest::newRow("Muk 30") << 89 << 30 << Bytes{139, 1, 106, 0};
        QTest::newRow("Muk 44") << 89 << 44 << Bytes{139, 1, 106, 50};
        // 45: 124 shifts 139 out, then 107, 103 and 151 each shift one.
        QTest::newRow("Muk 45") << 89 << 45 << Bytes{124, 107, 103, 151};
        // Ivysaur lists 45 and 73 at level 1 and again at 4 and 7.
        QTest::newRow("Ivysaur 9, repeats known") << 2 << 9 << Bytes{33, 45, 73, 0};
        QTest::newRow("Bulbasaur 1") << 1 << 1 << Bytes{33, 0, 0, 0};
        QTest::newRow("no species") << 0 << 50 << Bytes{0, 0, 0, 0};
    }
    void startingMoves() {
        QFETCH(int, species);
        QFETCH(int, level);
        QTEST(ToBytes(rules::StartingMoves(static_cast<std::uint8_t>(species), level)), "moves");
    }

    // Only the game's species and levels make a member.
    void refusals_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<int>("level");
        QTest::newRow("species 0") << 0 << 5;
        QTest::newRow("species 252") << 252 << 5;
        QTest::newRow("egg") << 253 << 5;
        QTest::newRow("level 0") << 25 << 0;
        QTest::newRow("level 101") << 25 << 101;
    }
    void refusals() {
        QFETCH(int, species);
        QFETCH(int, level);
        QVERIFY(!rules::NewMember(static_cast<std::uint8_t>(species), level, {}, {}));
    }
};

QTEST_APPLESS_MAIN(TestNewMember)
#include "tst_newmember.moc"
