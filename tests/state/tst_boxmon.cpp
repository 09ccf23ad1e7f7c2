// A box member's fields, and the game's conversions between the party's
// 48-byte members and the box's 32-byte ones, byte for byte against values
// worked out by hand from the game data (tools/data/*.tsv) and its formulas.
//
// The formulas, with S the stat experience's root (the least b >= 1 with
// b * b >= stat exp, at most 255):
//   HP = ((base + HP DV) * 2 + S / 4) * level / 100 + level + 10
//   other stats = ((base + DV) * 2 + S / 4) * level / 100 + 5 (Sp. Atk and Sp. Def
//   use the Special DV)
//   HP DV = the low bits of the Attack, Defense, Speed, Special DVs (8, 4, 2, 1)
// Experience by growth rate: medium fast n^3, medium slow 6/5 n^3 - 15 n^2 +
// 100 n - 140, slow 5/4 n^3. Max PP = base + PP Ups * min(7, base / 5).
#include "state/boxconversions.h"
#include "state/newmember.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

using namespace velmora;

namespace {

using Bytes = std::vector<int>;

// A member's first 32 bytes, field by field, at the offsets of the member's
// table (not taken from the code under test).
struct Box {
    int Species = 0;
    int Item = 0;
    std::array<int, 4> Moves{};
    int Id = 0;
    int Experience = 0;
    std::array<int, 5> StatExp{};
    std::array<int, 2> DvBytes{};
    std::array<int, 4> PpBytes{}; // PP Ups << 6 | PP
    int Happiness = 0;
    int Pokerus = 0;
    int Level = 0;
};

// The two unused bytes 0x1D-0x1E: every conversion carries them.
constexpr int Unused1 = 0x12;
constexpr int Unused2 = 0x34;

Bytes Assemble(const Box& b) {
    Bytes bytes(32, 0);
    bytes[0] = b.Species;
    bytes[1] = b.Item;
    for (int k = 0; k < 4; ++k) {
        bytes[2 + k] = b.Moves[k];
        bytes[23 + k] = b.PpBytes[k];
    }
    bytes[6] = b.Id >> 8;
    bytes[7] = b.Id & 0xFF;
    bytes[8] = b.Experience >> 16;
    bytes[9] = b.Experience >> 8 & 0xFF;
    bytes[10] = b.Experience & 0xFF;
    for (int k = 0; k < 5; ++k) {
        bytes[11 + 2 * k] = b.StatExp[k] >> 8;
        bytes[12 + 2 * k] = b.StatExp[k] & 0xFF;
    }
    bytes[21] = b.DvBytes[0];
    bytes[22] = b.DvBytes[1];
    bytes[27] = b.Happiness;
    bytes[28] = b.Pokerus;
    bytes[29] = Unused1;
    bytes[30] = Unused2;
    bytes[31] = b.Level;
    return bytes;
}

// A party member: the box's 32 bytes, status 0, the unused byte 0, HP, then
// max HP and the five stats.
Bytes Assemble(const Box& b, int hp, const std::array<int, 6>& stats) {
    Bytes bytes = Assemble(b);
    bytes.resize(48, 0);
    bytes[34] = hp >> 8;
    bytes[35] = hp & 0xFF;
    for (int k = 0; k < 6; ++k) {
        bytes[36 + 2 * k] = stats[k] >> 8;
        bytes[37 + 2 * k] = stats[k] & 0xFF;
    }
    return bytes;
}

template <typename Array> Bytes ToBytes(const Array& a) {
    return Bytes(a.begin(), a.end());
}

GameNickname Name(std::uint8_t first) {
    GameNickname name;
    name.fill(0x50);
    name[0] = first;
    name[1] = static_cast<std::uint8_t>(first + 1);
    return name;
}

BoxMon MakeBox(const Box& b) {
    BoxMon box;
    const Bytes bytes = Assemble(b);
    std::copy(bytes.begin(), bytes.end(), box.Bytes.begin());
    box.OtName = Name(0x86);
    box.Nickname = Name(0x8F);
    return box;
}

// A change made through a member's typed setters, to a party member and to a
// box member alike.
struct Edit {
    std::function<void(PartyMon&)> Party;
    std::function<void(BoxMon&)> Box;
};
template <typename F> Edit Both(F f) {
    return {f, f};
}

struct TakeOutCase {
    Box In;
    int Roster = 0;
    Box Out;
    int Hp = 0;
    std::array<int, 6> Stats{}; // max HP, Attack, Defense, Speed, Sp. Atk, Sp. Def
};

constexpr int Egg = 0xFD;

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(TakeOutCase)

class TestBoxMon : public QObject {
    Q_OBJECT

  private slots:
    // A box member's typed setters write the bits a party member's write, in
    // its 32 bytes; the party member's bytes after those stay as they were.
    void setters_data() {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("species") << Both([](auto& m) { m.SetSpecies(25); });
        QTest::newRow("held item") << Both([](auto& m) { m.SetHeldItem(173); });
        QTest::newRow("move 4") << Both([](auto& m) { m.SetMove(3, 237); });
        QTest::newRow("trainer ID") << Both([](auto& m) { m.SetTrainerId(0x3039); });
        QTest::newRow("experience") << Both([](auto& m) { m.SetExperience(0x0ABCDE); });
        QTest::newRow("stat experience") << Both([](auto& m) {
            m.SetStatExperience({1, 0x0203, 0x0405, 0xFFFF, 0});
        });
        QTest::newRow("DVs, kept within 0..15") << Both([](auto& m) { m.SetDvs({16, -1, 3, 14}); });
        QTest::newRow("PP of move 3") << Both([](auto& m) { m.SetCurrentPp(2, 5); });
        QTest::newRow("PP Ups of move 4") << Both([](auto& m) { m.SetPpUps(3, 1); });
        QTest::newRow("happiness") << Both([](auto& m) { m.SetHappiness(70); });
        QTest::newRow("Pokerus") << Both([](auto& m) { m.SetPokerus(3, 9); });
        QTest::newRow("level") << Both([](auto& m) { m.SetLevel(55); });
        QTest::newRow("a word at the last two bytes")
            << Both([](auto& m) { m.SetWord(30, 0x1234); });
    }
    void setters() {
        QFETCH(Edit, edit);
        PartyMon party;
        party.Bytes.fill(0xAA);
        BoxMon box;
        box.Bytes.fill(0xAA);
        edit.Party(party);
        edit.Box(box);
        QCOMPARE(ToBytes(box.Bytes), Bytes(party.Bytes.begin(), party.Bytes.begin() + 32));
        QCOMPARE(Bytes(party.Bytes.begin() + 32, party.Bytes.end()), Bytes(16, 0xAA));
    }

    // The typed getters read a box member's fields where a party member's
    // lie: byte i holds i.
    void getters() {
        PartyMon party;
        BoxMon box;
        for (std::size_t i = 0; i < party.Bytes.size(); ++i) {
            party.Bytes[i] = static_cast<std::uint8_t>(i);
        }
        std::copy_n(party.Bytes.begin(), box.Bytes.size(), box.Bytes.begin());
        QCOMPARE(box.Species(), party.Species());
        QCOMPARE(box.HeldItem(), party.HeldItem());
        for (std::size_t k = 0; k < 4; ++k) {
            QCOMPARE(box.Move(k), party.Move(k));
            QCOMPARE(box.CurrentPp(k), party.CurrentPp(k));
            QCOMPARE(box.PpUps(k), party.PpUps(k));
        }
        QCOMPARE(box.TrainerId(), party.TrainerId());
        QCOMPARE(box.Experience(), 0x08090Au);
        QCOMPARE(box.StatExperience(), party.StatExperience());
        QCOMPARE(box.Dvs(), (rules::Dvs{1, 5, 1, 6}));
        QCOMPARE(box.Happiness(), party.Happiness());
        QCOMPARE(box.PokerusStrain(), 1);
        QCOMPARE(box.PokerusDays(), 12);
        QCOMPARE(int(box.Level()), 31);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, box.Move(4));
    }

    // Into the day-care: the first 32 bytes and both names, as they are; the
    // status, HP and stats are left behind.
    void toBoxMon() {
        MemberRecord member;
        member.Roster = 25;
        for (std::size_t i = 0; i < member.Mon.Bytes.size(); ++i) {
            member.Mon.Bytes[i] = static_cast<std::uint8_t>(i + 1);
        }
        member.OtName = Name(0x86);
        member.Nickname = Name(0x8F);
        const BoxMon box = ToBoxMon(member);
        Bytes first32(32);
        for (int i = 0; i < 32; ++i) {
            first32[std::size_t(i)] = i + 1;
        }
        QCOMPARE(ToBytes(box.Bytes), first32);
        QVERIFY(box.OtName == member.OtName);
        QVERIFY(box.Nickname == member.Nickname);
        // BoxMon{bytes, OT name, nickname} lists a box member in that order.
        QVERIFY((BoxMon{box.Bytes, box.OtName, box.Nickname}) == box);
    }

    // Into a PC box: the PP of each move up to its max with its PP Ups, up to
    // the first empty move slot.
    void toPcBoxMon_data() {
        QTest::addColumn<Bytes>("moves");
        QTest::addColumn<Bytes>("pp");
        QTest::addColumn<Bytes>("filled");
        // 33 (PP 35) with 2 PP Ups: 35 + 2 * 7 = 49 (0x80 | 49 = 0xB1); 45 (PP
        // 40): 40; slot 3 empty: slot 4 keeps its byte.
        QTest::newRow("stops at the first empty slot")
            << Bytes{33, 45, 0, 22} << Bytes{0x85, 0x00, 0x07, 0xC1}
            << Bytes{0xB1, 0x28, 0x07, 0xC1};
        // 84 (PP 30): 30; 252 is no move: its byte stays; 45 (PP 40) with 3 PP
        // Ups: 40 + 3 * 7 = 61 (0xFD).
        QTest::newRow("an unknown move keeps its PP")
            << Bytes{84, 252, 45, 0} << Bytes{0x00, 0x3F, 0xC1, 0x00}
            << Bytes{0x1E, 0x3F, 0xFD, 0x00};
        // 22 (PP 10) with 3 PP Ups: 10 + 3 * 2 = 16 (0xD0).
        QTest::newRow("four moves") << Bytes{22, 77, 79, 75} << Bytes{0xC0, 0x01, 0x40, 0x00}
                                    << Bytes{0xD0, 0x23, 0x52, 0x19};
    }
    void toPcBoxMon() {
        QFETCH(Bytes, moves);
        QFETCH(Bytes, pp);
        MemberRecord member;
        for (std::size_t k = 0; k < 4; ++k) {
            member.Mon.Bytes[2 + k] = static_cast<std::uint8_t>(moves[k]);
            member.Mon.Bytes[23 + k] = static_cast<std::uint8_t>(pp[k]);
        }
        const BoxMon box = ToPcBoxMon(member);
        QTEST(Bytes(box.Bytes.begin() + 23, box.Bytes.begin() + 27), "filled");
        QCOMPARE(Bytes(box.Bytes.begin() + 2, box.Bytes.begin() + 6), moves);
    }

    // Out of a PC box: the level from the experience, the stats at that level,
    // status 0, HP = max HP (an egg: 0); moves, PP and experience as kept.
    void takeOutOfPcBox_data() {
        QTest::addColumn<TakeOutCase>("c");
        // Bulbasaur (45/49/49/45/65/65, medium slow), exp 5500: level 20
        // (5460 <= 5500 < 6458), though its level byte says 14. DVs all 15,
        // HP DV 15, no stat exp.
        // HP 120*20/100 = 24 +30 = 54; Atk 128*20/100 = 25 +5 = 30; Def 30;
        // Spd 120 -> 24 +5 = 29; SpA 160 -> 32 +5 = 37; SpD 37.
        const Box bulbasaur{
            1, 0, {33, 45, 73, 22}, 0x3039, 5500, {}, {0xFF, 0xFF}, {0x63, 0x28, 0x0A, 0xC5}, 100,
            0, 14};
        Box bulbasaur20 = bulbasaur;
        bulbasaur20.Level = 20;
        QTest::newRow("level from the experience")
            << TakeOutCase{bulbasaur, 1, bulbasaur20, 54, {54, 30, 30, 29, 37, 37}};

        // Pikachu (35/55/30/90/50/40, medium fast) egg, exp 125 (level 5), 20
        // egg cycles, DVs 10/9/8/7 (0xA9 0x87), HP DV 5. HP 80*5/100 = 4 +15 =
        // 19; Atk 130 -> 6 +5 = 11; Def 78 -> 3 +5 = 8; Spd 196 -> 9 +5 = 14;
        // SpA 114 -> 5 +5 = 10; SpD 94 -> 4 +5 = 9. An egg's HP is 0.
        const Box egg{25, 0, {84, 45, 0, 0}, 0x3039, 125, {}, {0xA9, 0x87}, {30, 40, 0, 0}, 20,
                      0,  5};
        QTest::newRow("an egg") << TakeOutCase{egg, Egg, egg, 0, {19, 11, 8, 14, 10, 9}};

        // Magikarp (20/10/55/80/15/20, slow) with exp 1255000, above level 100's
        // 1250000: level 100, the experience as it was. DVs all 15, stat exp
        // 65535 each (S = 255, S / 4 = 63).
        // HP 70+63 = 133 +110 = 243; Atk 50+63 = 113 +5 = 118; Def 140+63 = 203
        // +5 = 208; Spd 190+63 = 253 +5 = 258; SpA 60+63 = 123 +5 = 128; SpD
        // 70+63 = 133 +5 = 138.
        const Box magikarp{129,
                           0,
                           {150, 33, 175, 0},
                           0x3039,
                           1255000,
                           {65535, 65535, 65535, 65535, 65535},
                           {0xFF, 0xFF},
                           {40, 35, 15, 0},
                           255,
                           0x12,
                           100};
        QTest::newRow("above level 100")
            << TakeOutCase{magikarp, 129, magikarp, 243, {243, 118, 208, 258, 128, 138}};
    }
    void takeOutOfPcBox() {
        QFETCH(TakeOutCase, c);
        const BoxMon box = MakeBox(c.In);
        const std::optional<MemberRecord> member =
            TakeOutOfPcBox(box, static_cast<std::uint8_t>(c.Roster));
        QVERIFY(member);
        QCOMPARE(ToBytes(member->Mon.Bytes), Assemble(c.Out, c.Hp, c.Stats));
        QCOMPARE(int(member->Roster), c.Roster);
        QVERIFY(member->OtName == box.OtName);
        QVERIFY(member->Nickname == box.Nickname);
    }

    // Back from the day-care: the level from the experience gained there, the
    // moves of the levels gained, healed, and the experience set to the least
    // of the new level.
    void takeOutOfDayCare_data() {
        QTest::addColumn<TakeOutCase>("c");
        // Bulbasaur left at 14 knowing 33 45 73 22 (the four full), exp now
        // 5500: level 20. Learnset 15:77 15:79 20:75: each shifts the four
        // moves one place down with their PP bytes and goes last with its base
        // PP: 22 77 79 75; 22 (PP 10) brings its 3 PP Ups (0xC5): 10 + 3 * 2 =
        // 16 (0xD0); 77 35, 79 15, 75 25. Exp becomes 5460 (0x001554). Stats as
        // out of a PC box at 20.
        const Box bulbasaur{
            1, 0, {33, 45, 73, 22}, 0x3039, 5500, {}, {0xFF, 0xFF}, {0x63, 0x28, 0x0A, 0xC5}, 100,
            0, 14};
        QTest::newRow("moves learnt on the way shift the four")
            << TakeOutCase{bulbasaur,
                           1,
                           {1,
                            0,
                            {22, 77, 79, 75},
                            0x3039,
                            5460,
                            {},
                            {0xFF, 0xFF},
                            {0xD0, 35, 15, 25},
                            100,
                            0,
                            20},
                           54,
                           {54, 30, 30, 29, 37, 37}};

        // Pikachu left at 5 knowing 84 45 86 (86 at 2 PP Ups), exp 729: level
        // 9. Learnset 6:39 8:86 11:98: 39 takes the empty fourth slot, 86 is
        // known, 98 is above 9. PP 30 40, 86 (PP 20) with 2 PP Ups: 20 + 2 * 4
        // = 28 (0x9C), 39 30. DVs 10/9/8/7, HP DV 5; stat exp 100 (S 10, +2),
        // 257 (S 17, +4), 0, 65535 (S 255, +63), 1 (S 1, +0).
        // HP (80+2)*9/100 = 7 +19 = 26; Atk (130+4)*9/100 = 12 +5 = 17;
        // Def 78*9/100 = 7 +5 = 12; Spd (196+63)*9/100 = 23 +5 = 28;
        // SpA 114*9/100 = 10 +5 = 15; SpD 94*9/100 = 8 +5 = 13.
        const std::array<int, 5> statExp = {100, 257, 0, 65535, 1};
        QTest::newRow("a known move is passed over") << TakeOutCase{{25,
                                                                     0,
                                                                     {84, 45, 86, 0},
                                                                     0x3039,
                                                                     729,
                                                                     statExp,
                                                                     {0xA9, 0x87},
                                                                     {12, 40, 0x83, 0},
                                                                     90,
                                                                     0x21,
                                                                     5},
                                                                    25,
                                                                    {25,
                                                                     0,
                                                                     {84, 45, 86, 39},
                                                                     0x3039,
                                                                     729,
                                                                     statExp,
                                                                     {0xA9, 0x87},
                                                                     {30, 40, 0x9C, 30},
                                                                     90,
                                                                     0x21,
                                                                     9},
                                                                    26,
                                                                    {26, 17, 12, 28, 15, 13}};

        // Muk (105/105/75/50/65/100, medium fast) left at 30 knowing 139 1 106,
        // exp 85284: level 44 (85184 <= 85284 < 91125). Its learnset is out of
        // order: 33:106 (known) 37:50 45:124 23:107 31:103 ...: 50 takes the
        // fourth slot, and the walk stops at 45, so 103 (31) is never reached.
        // PP 40 35 30 20. Exp becomes 85184. DVs 0, HP DV 0, no stat exp.
        // HP 210*44/100 = 92 +54 = 146; Atk 92 +5 = 97; Def 150*44/100 = 66 +5 =
        // 71; Spd 100*44/100 = 44 +5 = 49; SpA 130*44/100 = 57 +5 = 62;
        // SpD 200*44/100 = 88 +5 = 93.
        QTest::newRow("the walk stops at the first move above the level") << TakeOutCase{
            {89, 0, {139, 1, 106, 0}, 0x3039, 85284, {}, {0, 0}, {1, 2, 3, 0}, 70, 0, 30},
            89,
            {89, 0, {139, 1, 106, 50}, 0x3039, 85184, {}, {0, 0}, {40, 35, 30, 20}, 70, 0, 44},
            146,
            {146, 97, 71, 49, 62, 93}};

        // Magikarp left at 15 knowing only Splash, exp 10000 (level 20 = 5/4 *
        // 8000): its learnset 1:150 15:33 30:175 has nothing above 15 up to
        // 20, and 33, at the very level it was left at, is not learnt. Splash
        // (PP 40) with 1 PP Up: 47 (0x6F). DVs 0; HP 40*20/100 = 8 +30 = 38;
        // Atk 20 -> 4 +5 = 9; Def 110 -> 22 +5 = 27; Spd 160 -> 32 +5 = 37;
        // SpA 30 -> 6 +5 = 11; SpD 40 -> 8 +5 = 13.
        QTest::newRow("nothing to learn, not even the move of the level it was left at")
            << TakeOutCase{
                   {129, 0, {150, 0, 0, 0}, 0x3039, 10000, {}, {0, 0}, {0x4A, 0, 0, 0}, 70, 0, 15},
                   129,
                   {129, 0, {150, 0, 0, 0}, 0x3039, 10000, {}, {0, 0}, {0x6F, 0, 0, 0}, 70, 0, 20},
                   38,
                   {38, 9, 27, 37, 11, 13}};

        // Magikarp at 100 with exp 1255000: level 100, and the experience drops
        // to 1250000 (0x1312D0). Stats as out of a PC box.
        const std::array<int, 5> full = {65535, 65535, 65535, 65535, 65535};
        QTest::newRow("level 100: the experience above it is dropped")
            << TakeOutCase{{129,
                            0,
                            {150, 33, 175, 0},
                            0x3039,
                            1255000,
                            full,
                            {0xFF, 0xFF},
                            {0, 0, 0, 0},
                            255,
                            0x12,
                            100},
                           129,
                           {129,
                            0,
                            {150, 33, 175, 0},
                            0x3039,
                            1250000,
                            full,
                            {0xFF, 0xFF},
                            {40, 35, 15, 0},
                            255,
                            0x12,
                            100},
                           243,
                           {243, 118, 208, 258, 128, 138}};

        // A level byte of 30 above the experience's level 25 (11735): the
        // level goes down to 25, and 230 (25) is not learnt, being at or below
        // the stored 30. 79 (PP 15) with 1 PP Up: 18 (0x52). DVs 0.
        // HP 90*25/100 = 22 +35 = 57; Atk 98*25/100 = 24 +5 = 29; Def 29;
        // Spd 90 -> 22 +5 = 27; SpA 130*25/100 = 32 +5 = 37; SpD 37.
        QTest::newRow("a level byte above the experience's level") << TakeOutCase{
            {1, 0, {22, 77, 79, 75}, 0x3039, 11735, {}, {0, 0}, {3, 5, 0x41, 0}, 70, 0, 30},
            1,
            {1, 0, {22, 77, 79, 75}, 0x3039, 11735, {}, {0, 0}, {10, 35, 0x52, 25}, 70, 0, 25},
            57,
            {57, 29, 29, 27, 37, 37}};
    }
    void takeOutOfDayCare() {
        QFETCH(TakeOutCase, c);
        const BoxMon parent = MakeBox(c.In);
        const std::optional<MemberRecord> member = TakeOutOfDayCare(parent);
        QVERIFY(member);
        QCOMPARE(ToBytes(member->Mon.Bytes), Assemble(c.Out, c.Hp, c.Stats));
        QCOMPARE(int(member->Roster), c.Roster);
        QVERIFY(member->OtName == parent.OtName);
        QVERIFY(member->Nickname == parent.Nickname);
    }

    // Nothing comes out of a box member whose species is none of the game's.
    void unknownSpecies_data() {
        QTest::addColumn<int>("species");
        QTest::newRow("0") << 0;
        QTest::newRow("252") << 252;
        QTest::newRow("the egg's roster byte as species") << Egg;
    }
    void unknownSpecies() {
        QFETCH(int, species);
        BoxMon box = MakeBox({species, 0, {33, 0, 0, 0}, 1, 1000, {}, {}, {35, 0, 0, 0}, 0, 0, 10});
        QVERIFY(!TakeOutOfPcBox(box, static_cast<std::uint8_t>(species)));
        QVERIFY(!TakeOutOfDayCare(box));
        MemberRecord member;
        std::copy(box.Bytes.begin(), box.Bytes.end(), member.Mon.Bytes.begin());
        QVERIFY(!TakeOutOfFileBoxForm(member));
    }

    // A member the game made goes into a box and comes back as it was, from
    // a PC box and, having gained nothing, from the day-care.
    void roundTrip_data() {
        QTest::addColumn<int>("level");
        QTest::newRow("1") << 1;
        QTest::newRow("5") << 5;
        QTest::newRow("37") << 37;
        QTest::newRow("100") << 100;
    }
    void roundTrip() {
        QFETCH(int, level);
        for (int species = 1; species <= 251; ++species) {
            const std::optional<MemberRecord> made = rules::NewMember(
                static_cast<std::uint8_t>(species), level, {{7, 12, 3, 9}, false, 0, {}}, {});
            QVERIFY(made);
            QCOMPARE(TakeOutOfPcBox(ToPcBoxMon(*made), made->Roster), made);
            QCOMPARE(TakeOutOfDayCare(ToBoxMon(*made)), made);
        }
    }

    // From level 0 the day-care's walk gives a new member's moves.
    void walkFromZeroGivesNewMoves() {
        for (int species = 1; species <= 251; ++species) {
            for (int level = 1; level <= 100; ++level) {
                PartyMon mon;
                mon.SetSpecies(static_cast<std::uint8_t>(species));
                LearnMovesOnTheWay(mon, 0, level);
                const std::array<std::uint8_t, 4> expected =
                    rules::StartingMoves(static_cast<std::uint8_t>(species), level);
                for (std::size_t k = 0; k < 4; ++k) {
                    QCOMPARE(mon.Move(k), expected[k]);
                }
            }
        }
    }

    // Whether a file's member is in box form: the status, HP and stats all 0
    // (the unused byte after the status does not count).
    void isInBoxForm_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("boxForm");
        QTest::newRow("all 0") << -1 << true;
        QTest::newRow("the unused byte 0x21") << 33 << true;
        QTest::newRow("status") << 32 << false;
        QTest::newRow("HP low byte") << 35 << false;
        QTest::newRow("max HP") << 36 << false;
        QTest::newRow("Sp. Def low byte") << 47 << false;
        QTest::newRow("level (not of the form)") << 31 << true;
    }
    void isInBoxForm() {
        QFETCH(int, offset);
        PartyMon mon;
        mon.SetSpecies(25);
        if (offset >= 0) {
            mon.Bytes[std::size_t(offset)] = 1;
        }
        QTEST(IsInBoxForm(mon), "boxForm");
    }

    // A file's member in box form comes out as from a PC box, but at its own
    // level byte, with everything else as read.
    void takeOutOfFileBoxForm_data() {
        QTest::addColumn<TakeOutCase>("c");
        // Pikachu at 9, exp 729, DVs and stat exp as in the day-care case:
        // 26 17 12 28 15 13.
        const std::array<int, 5> statExp = {100, 257, 0, 65535, 1};
        const Box pikachu{
            25,   0, {84, 45, 86, 39}, 0x3039, 729, statExp, {0xA9, 0x87}, {5, 40, 0x9C, 30}, 90,
            0x21, 9};
        QTest::newRow("Pikachu 9")
            << TakeOutCase{pikachu, 25, pikachu, 26, {26, 17, 12, 28, 15, 13}};
        // The level byte 12 stays, though the experience says 9:
        // HP 82*12/100 = 9 +22 = 31; Atk 134*12/100 = 16 +5 = 21; Def 78*12/100
        // = 9 +5 = 14; Spd 259*12/100 = 31 +5 = 36; SpA 114*12/100 = 13 +5 = 18;
        // SpD 94*12/100 = 11 +5 = 16.
        Box pikachu12 = pikachu;
        pikachu12.Level = 12;
        QTest::newRow("its own level byte")
            << TakeOutCase{pikachu12, 25, pikachu12, 31, {31, 21, 14, 36, 18, 16}};
        QTest::newRow("an egg: HP 0")
            << TakeOutCase{pikachu, Egg, pikachu, 0, {26, 17, 12, 28, 15, 13}};
    }
    void takeOutOfFileBoxForm() {
        QFETCH(TakeOutCase, c);
        MemberRecord read;
        read.Roster = static_cast<std::uint8_t>(c.Roster);
        const Bytes bytes = Assemble(c.In);
        std::copy(bytes.begin(), bytes.end(), read.Mon.Bytes.begin());
        read.OtName = Name(0x86);
        read.Nickname = Name(0x8F);
        QVERIFY(IsInBoxForm(read.Mon));
        const std::optional<MemberRecord> member = TakeOutOfFileBoxForm(read);
        QVERIFY(member);
        QCOMPARE(ToBytes(member->Mon.Bytes), Assemble(c.Out, c.Hp, c.Stats));
        QCOMPARE(int(member->Roster), c.Roster);
        QVERIFY(member->OtName == read.OtName);
        QVERIFY(member->Nickname == read.Nickname);
    }
};

QTEST_APPLESS_MAIN(TestBoxMon)
#include "tst_boxmon.moc"
