// The game's rules for a party member, against values worked out by hand from
// the rules as the game data describes them: what the DVs decide, the stats,
// the experience of each level by growth rate and the level of an experience,
// the max PP, Make Shiny's choice, and rows of the base data, learnsets and
// species names.
#include "codecs/basedata.h"
#include "codecs/gamerules.h"

#include <QtTest>

#include <optional>
#include <span>
#include <vector>

using namespace velmora::rules;

Q_DECLARE_METATYPE(velmora::rules::Stats)

namespace {

// Arguments follow the order of the Dvs fields. HP has no argument because its DV is not stored:
// HpDv derives it from the lowest bits of these four.
Dvs DvsOf(int attack, int defense, int speed, int special) {
    return {attack, defense, speed, special};
}

// Gender becomes text so that the rows can hold it as a QString and a failure prints it readably.
QString GenderName(Gender g) {
    switch (g) {
    case Gender::Male:
        return QStringLiteral("Male");
    case Gender::Female:
        return QStringLiteral("Female");
    case Gender::Genderless:
        break;
    }
    return QStringLiteral("Genderless");
}

} // namespace

// Each data slot lists its rows and the slot of the same name runs once per row. QTEST compares
// its first argument with the named column of the current row, so the column's type has to match
// that of the computed value.
class TestGameRules : public QObject {
    Q_OBJECT

  private slots:
    // HP DV, shininess, gender under a ratio byte, and Unown's letter.
    void dvTraits_data() {
        // The HP DV takes the lowest bit of each DV, Attack's worth 8, Defense's 4, Speed's 2 and
        // Special's 1. For 3/10/11/10 the bits are 1, 0, 1, 0, which gives 10.
        QTest::addColumn<int>("atk");
        QTest::addColumn<int>("def");
        QTest::addColumn<int>("spd");
        QTest::addColumn<int>("spc");
        // The gender compares Attack * 16 + Speed with the ratio byte: up to the ratio is female,
        // above it male. 0, 254 and 255 are special values for male only, female only and
        // genderless, where the comparison does not count.
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("hpDv");
        QTest::addColumn<bool>("shiny");
        QTest::addColumn<QString>("gender");
        // The letter takes the middle two bits of each DV, joins them in the order Attack,
        // Defense, Speed, Special and divides by 10. For 15/10/10/10 they are 11 01 01 01, or 213;
        // 213 / 10 is 21, and counting from A at 0 that is V.
        QTest::addColumn<QString>("letter");
        QTest::newRow("shiny 10/10/10/10") << 10 << 10 << 10 << 10 << 127 << 0 << true << "Male"
                                           << "I";
        QTest::newRow("shiny, lowest attack") << 2 << 10 << 10 << 10 << 31 << 0 << true << "Male"
                                              << "I";
        QTest::newRow("shiny, female only") << 15 << 10 << 10 << 10 << 254 << 8 << true << "Female"
                                            << "V";
        QTest::newRow("attack 1 is not shiny, male only")
            << 1 << 10 << 10 << 10 << 0 << 8 << false << "Male"
            << "C";
        QTest::newRow("special 9 is not shiny, genderless")
            << 11 << 10 << 10 << 9 << 255 << 9 << false << "Genderless"
            << "I";
        QTest::newRow("speed 11 is not shiny")
            << 3 << 10 << 11 << 10 << 127 << 10 << false << "Female"
            << "I";
        QTest::newRow("all 0: male only though 0 <= 0")
            << 0 << 0 << 0 << 0 << 0 << 0 << false << "Male"
            << "A";
        QTest::newRow("all 15: female only though 255 > 254")
            << 15 << 15 << 15 << 15 << 254 << 15 << false << "Female"
            << "Z";
        // These pairs sit on both sides of a ratio. 1 * 16 + 15 is 31 and still female; the next
        // value, 2 * 16 + 0 = 32, is male.
        QTest::newRow("1/8 female at 31") << 1 << 5 << 15 << 8 << 31 << 14 << false << "Female"
                                          << "E";
        QTest::newRow("1/8 male at 32") << 2 << 5 << 0 << 8 << 31 << 4 << false << "Male"
                                        << "J";
        QTest::newRow("1/2 female at 127") << 7 << 3 << 15 << 12 << 127 << 14 << false << "Female"
                                           << "W";
        QTest::newRow("1/2 male at 128") << 8 << 3 << 0 << 12 << 127 << 4 << false << "Male"
                                         << "B";
        QTest::newRow("3/4 female at 191") << 11 << 6 << 15 << 1 << 191 << 11 << false << "Female"
                                           << "M";
        QTest::newRow("3/4 male at 192") << 12 << 6 << 0 << 1 << 191 << 1 << false << "Male"
                                         << "R";
        QTest::newRow("1/4 female at 63") << 3 << 14 << 15 << 7 << 63 << 11 << false << "Female"
                                          << "M";
        QTest::newRow("1/4 male at 64") << 4 << 14 << 0 << 7 << 63 << 1 << false << "Male"
                                        << "R";
        QTest::newRow("mixed") << 6 << 2 << 9 << 13 << 31 << 3 << false << "Male"
                               << "V";
    }
    void dvTraits() {
        QFETCH(int, atk);
        QFETCH(int, def);
        QFETCH(int, spd);
        QFETCH(int, spc);
        QFETCH(int, ratio);
        const Dvs dvs = DvsOf(atk, def, spd, spc);
        QTEST(HpDv(dvs), "hpDv");
        QTEST(IsShiny(dvs), "shiny");
        QTEST(GenderName(GenderOf(dvs, static_cast<std::uint8_t>(ratio))), "gender");
        // UnownLetter counts from 1, hence the - 1: letter 1 is A and 26 is Z.
        QTEST(QString(QChar(u'A' + UnownLetter(dvs) - 1)), "letter");
    }

    // Every shiny Attack DV with 10/10/10, and no other Attack DV.
    void shinyAttackDvs() {
        QList<int> shiny;
        for (int atk = 0; atk <= 15; ++atk) {
            if (IsShiny(DvsOf(atk, 10, 10, 10))) {
                shiny << atk;
            }
        }
        // These are the values whose bit worth 2 is set; the other three Attack bits do not
        // matter.
        QCOMPARE(shiny, (QList<int>{2, 3, 6, 7, 10, 11, 14, 15}));
    }

    // The DV bytes: Attack and Speed in the high nibbles.
    void dvBytes() {
        // All four DVs differ, so swapped nibbles or bytes would show: 0xA3 is Attack 10 and
        // Defense 3, 0x5C is Speed 5 and Special 12.
        const Dvs dvs = DvsFromBytes(0xA3, 0x5C);
        QCOMPARE(dvs, DvsOf(10, 3, 5, 12));
        QCOMPARE(BytesOfDvs(dvs), (std::array<std::uint8_t, 2>{0xA3, 0x5C}));
    }

    void hiddenPower_data() {
        QTest::addColumn<int>("atk");
        QTest::addColumn<int>("def");
        QTest::addColumn<int>("spd");
        QTest::addColumn<int>("spc");
        // The type index is 4 * (Attack mod 4) + Defense mod 4. For 14/13 that is 4 * 2 + 1 = 9,
        // which is Water in the order listed in hiddenPowerTypeOrder.
        QTest::addColumn<QString>("type");
        // The power is (5 * X + Special mod 4) / 2 + 31, rounded down, where X gathers the top
        // bits of the DVs, Attack's worth 8, Defense's 4, Speed's 2 and Special's 1. For 14/13/6/3
        // X is 12, so (60 + 3) / 2 is 31 and the power 62. The range runs from 31 to 70.
        QTest::addColumn<int>("power");
        QTest::newRow("all 0") << 0 << 0 << 0 << 0 << "Fighting" << 31;
        QTest::newRow("all 15") << 15 << 15 << 15 << 15 << "Dark" << 70;
        QTest::newRow("special 14") << 15 << 15 << 15 << 14 << "Dark" << 69;
        // In this row and the next three a single top bit is set, so each weight shows alone: 8,
        // 4, 2 and 1 add 20, 10, 5 and 2 to 31, the last being 5 / 2 rounded down.
        QTest::newRow("attack 8 alone") << 8 << 0 << 0 << 0 << "Fighting" << 51;
        QTest::newRow("defense 8 alone") << 0 << 8 << 0 << 0 << "Fighting" << 41;
        QTest::newRow("speed 8 alone") << 0 << 0 << 8 << 0 << "Fighting" << 36;
        QTest::newRow("special 8 alone") << 0 << 0 << 0 << 8 << "Fighting" << 33;
        QTest::newRow("all 7") << 7 << 7 << 7 << 7 << "Dark" << 32;
        QTest::newRow("shiny") << 10 << 10 << 10 << 10 << "Grass" << 69;
        QTest::newRow("14/13/6/3") << 14 << 13 << 6 << 3 << "Water" << 62;
        QTest::newRow("1/2/3/4") << 1 << 2 << 3 << 4 << "Ghost" << 31;
        QTest::newRow("5/14/9/11") << 5 << 14 << 9 << 11 << "Ghost" << 50;
    }
    void hiddenPower() {
        QFETCH(int, atk);
        QFETCH(int, def);
        QFETCH(int, spd);
        QFETCH(int, spc);
        const HiddenPower power = HiddenPowerOf(DvsOf(atk, def, spd, spc));
        const std::string_view name = HiddenPowerTypeName(power.Type);
        QTEST(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), "type");
        QTEST(power.Power, "power");
    }

    // The sixteen types in the game's order, and nothing beyond.
    void hiddenPowerTypeOrder() {
        const QStringList expected = QStringLiteral("Fighting Flying Poison Ground Rock Bug Ghost "
                                                    "Steel Fire Water Grass Electric Psychic Ice "
                                                    "Dragon Dark")
                                         .split(u' ');
        for (int type = 0; type < 16; ++type) {
            const std::string_view name = HiddenPowerTypeName(type);
            QCOMPARE(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                     expected[type]);
        }
        QVERIFY(HiddenPowerTypeName(16).empty());
        QVERIFY(HiddenPowerTypeName(-1).empty());
    }

    // The root is the smallest r with r * r >= the stat experience, at least 1 and at most 255. 17
    // gives 5 because 4 * 4 is too small; 65026 would need 256 and stays at 255.
    void statExperienceRoot_data() {
        QTest::addColumn<int>("statExp");
        QTest::addColumn<int>("root");
        QTest::newRow("0 counts as 1") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("4, a square") << 4 << 2;
        QTest::newRow("5") << 5 << 3;
        QTest::newRow("16") << 16 << 4;
        QTest::newRow("17") << 17 << 5;
        QTest::newRow("100") << 100 << 10;
        QTest::newRow("65024") << 65024 << 255;
        QTest::newRow("65025 = 255 squared") << 65025 << 255;
        QTest::newRow("65026 stays at 255") << 65026 << 255;
        QTest::newRow("65535") << 65535 << 255;
    }
    void statExperienceRoot() {
        QFETCH(int, statExp);
        QTEST(StatExperienceRoot(static_cast<std::uint16_t>(statExp)), "root");
    }

    // Max HP and the five stats from the species' base stats.
    void stats_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<int>("level");
        // An equal DV in all four makes the HP DV either 0 or 15: even values such as 8 give 0,
        // odd ones give 15.
        QTest::addColumn<int>("dv"); // the same DV in all four
        // Five values in the order HP, Attack, Defense, Speed, Special; both special stats draw on
        // the last one, so six stats come out.
        QTest::addColumn<QList<int>>("statExp");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> none = {0, 0, 0, 0, 0};
        const QList<int> full = {65535, 65535, 65535, 65535, 65535};
        QTest::newRow("Pikachu 50")
            << 25 << 50 << 15 << none << QList<int>{110, 75, 50, 110, 70, 60};
        // With base HP 45 and HP DV 0, 45 * 2 * 5 / 100 is 4, plus the level and 10 gives 19.
        // Attack is (49 + 8) * 2 * 5 / 100 = 5, plus 5 gives 10. Divisions round down.
        QTest::newRow("Bulbasaur 5") << 1 << 5 << 8 << none << QList<int>{19, 10, 10, 10, 12, 12};
        // The root of 0 and of 1 is 1, and a quarter of it, rounded down, adds nothing.
        QTest::newRow("Bulbasaur 5, stat exp 1 as 0")
            << 1 << 5 << 8 << QList<int>{1, 1, 1, 1, 1} << QList<int>{19, 10, 10, 10, 12, 12};
        QTest::newRow("Chansey 100, full")
            << 113 << 100 << 15 << full << QList<int>{703, 108, 108, 198, 168, 308};
        QTest::newRow("Blissey 100, full")
            << 242 << 100 << 15 << full << QList<int>{713, 118, 118, 208, 248, 368};
        // The formula scales on past level 100: Defense has 113 before the level is applied, so
        // 113 * 255 / 100 + 5 is 293. HP would come to 1802 and stops at 999.
        QTest::newRow("Blissey 255: HP capped at 999")
            << 242 << 255 << 15 << full << QList<int>{999, 293, 293, 522, 624, 930};
        QTest::newRow("Mewtwo 255: two stats capped")
            << 150 << 255 << 15 << full << QList<int>{999, 803, 701, 905, 999, 701};
        QTest::newRow("Mewtwo 100, nothing")
            << 150 << 100 << 0 << none << QList<int>{322, 225, 185, 265, 313, 185};
        // A stat gains a quarter of its root, rounded down, before the level is applied: 2560 has
        // root 51 and adds 12, 1000 has 32 and adds 8, 65535 adds 63, and 16 and 17 add 1 each.
        QTest::newRow("Lugia 70, mixed stat exp")
            << 249 << 70 << 10 << QList<int>{2560, 1000, 65535, 16, 17}
            << QList<int>{236, 150, 245, 173, 145, 235};
    }
    void stats() {
        QFETCH(int, species);
        QFETCH(int, level);
        QFETCH(int, dv);
        QFETCH(QList<int>, statExp);
        QFETCH(QList<int>, expected);
        const std::optional<SpeciesData> data = FindSpecies(static_cast<std::uint8_t>(species));
        // QVERIFY returns from the test when the species is missing, so an empty optional is not
        // dereferenced below.
        QVERIFY(data);
        StatExperience exp{};
        for (std::size_t k = 0; k < exp.size(); ++k) {
            exp[k] = static_cast<std::uint16_t>(statExp[static_cast<qsizetype>(k)]);
        }
        const Stats s = ComputeStats(data->Base, DvsOf(dv, dv, dv, dv), exp, level);
        QCOMPARE(
            (QList<int>{s.MaxHp, s.Attack, s.Defense, s.Speed, s.SpecialAttack, s.SpecialDefense}),
            expected);
    }

    // Each stat uses its own DV: HP the HP DV, both specials the Special DV.
    void statsUseTheirOwnDvs() {
        const std::optional<SpeciesData> unown = FindSpecies(201);
        QVERIFY(unown);
        // All four DVs are odd, so the HP DV is 15, and (48 + 15) * 2 / 100 is 1, plus level 1 and
        // 10 gives 12. An HP DV of 0 would give 11. Stat experience of 4 or less adds nothing.
        const Stats s = ComputeStats(unown->Base, DvsOf(3, 5, 7, 9), {0, 1, 2, 3, 4}, 1);
        QCOMPARE(
            (QList<int>{s.MaxHp, s.Attack, s.Defense, s.Speed, s.SpecialAttack, s.SpecialDefense}),
            (QList<int>{12, 6, 6, 6, 6, 6}));
        // HP DV 15 (all odd) against 0 (all even) at level 100, base 48.
        QCOMPARE(StatValue(48, HpDv(DvsOf(1, 1, 1, 1)), 0, 100, true), 236);
        // The final true selects the HP formula, which adds level + 10 instead of 5: 48 * 2 + 110
        // is 206, and the 15 DV points of the line above add 30.
        QCOMPARE(StatValue(48, HpDv(DvsOf(2, 2, 2, 2)), 0, 100, true), 206);
    }

    void experienceForLevel_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QList<uint>>("expected"); // levels 1, 2, 50, 100
        QTest::newRow("medium fast") << 0 << QList<uint>{1, 8, 125000, 1000000};
        // At level 1 the polynomial 3/4 n^3 + 10 n^2 - 30 is negative, and the expected experience
        // is 0. At level 2 it is 6 + 40 - 30 = 16.
        QTest::newRow("slightly fast") << 1 << QList<uint>{0, 16, 118720, 849970};
        QTest::newRow("slightly slow") << 2 << QList<uint>{0, 16, 143680, 949930};
        // This is 6/5 n^3 - 15 n^2 + 100 n - 140 with the fraction rounded down: for level 2, 9 -
        // 60 + 200 - 140 = 9.
        QTest::newRow("medium slow") << 3 << QList<uint>{0, 9, 117360, 1059860};
        QTest::newRow("fast") << 4 << QList<uint>{0, 6, 100000, 800000};
        QTest::newRow("slow") << 5 << QList<uint>{1, 10, 156250, 1250000};
    }
    void experienceForLevel() {
        QFETCH(int, rate);
        QFETCH(QList<uint>, expected);
        const auto growth = static_cast<GrowthRate>(rate);
        const QList<int> levels = {1, 2, 50, 100};
        for (qsizetype k = 0; k < levels.size(); ++k) {
            QCOMPARE(ExperienceForLevel(growth, levels[k]), expected[k]);
        }
    }

    // One below a level's experience is the level before; the experience
    // itself is the level.
    void levelForExperience_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<uint>("experience");
        QTest::addColumn<int>("level");
        const struct {
            int Rate;
            const char* Name;
            std::array<uint, 4> Bounds; // levels 2, 3, 50, 100
        } rates[] = {
            {0, "medium fast", {8, 27, 125000, 1000000}},
            {1, "slightly fast", {16, 80, 118720, 849970}},
            {2, "slightly slow", {16, 130, 143680, 949930}},
            {3, "medium slow", {9, 57, 117360, 1059860}},
            {4, "fast", {6, 21, 100000, 800000}},
            {5, "slow", {10, 33, 156250, 1250000}},
        };
        const std::array<int, 4> levels = {2, 3, 50, 100};
        for (const auto& r : rates) {
            for (std::size_t k = 0; k < levels.size(); ++k) {
                // For medium fast and level 50 the bound is 125000: 124999 is still level 49,
                // 125000 is level 50.
                QTest::addRow("%s, %u", r.Name, r.Bounds[k] - 1)
                    << r.Rate << r.Bounds[k] - 1 << levels[k] - 1;
                QTest::addRow("%s, %u", r.Name, r.Bounds[k]) << r.Rate << r.Bounds[k] << levels[k];
            }
            // Medium fast and slow ask for 1 experience at level 1, yet 0 still counts as level 1,
            // the lowest result. The next row goes far past the experience of level 100, where the
            // level stops.
            QTest::addRow("%s, 0", r.Name) << r.Rate << 0u << 1;
            QTest::addRow("%s, 24 bits", r.Name) << r.Rate << 0xFFFFFFu << 100;
        }
    }
    void levelForExperience() {
        QFETCH(int, rate);
        QFETCH(uint, experience);
        QTEST(LevelForExperience(static_cast<GrowthRate>(rate), experience), "level");
    }

    void maxPp_data() {
        // Each PP Up adds a fifth of the base, rounded down and at most 7. 15 gains 3 a time, 1
        // gains nothing, and 40 would gain 8 but gets 7.
        QTest::addColumn<int>("base");
        QTest::addColumn<QList<int>>("expected"); // 0..3 PP Ups
        QTest::newRow("1 (Sketch)") << 1 << QList<int>{1, 1, 1, 1};
        QTest::newRow("5") << 5 << QList<int>{5, 6, 7, 8};
        QTest::newRow("10") << 10 << QList<int>{10, 12, 14, 16};
        QTest::newRow("15") << 15 << QList<int>{15, 18, 21, 24};
        QTest::newRow("35: 7 a PP Up") << 35 << QList<int>{35, 42, 49, 56};
        QTest::newRow("40: still 7") << 40 << QList<int>{40, 47, 54, 61};
    }
    void maxPp() {
        QFETCH(int, base);
        QFETCH(QList<int>, expected);
        for (int ups = 0; ups <= 3; ++ups) {
            QCOMPARE(MaxPp(base, ups), expected[ups]);
        }
    }

    // Make Shiny: 10/10/10 and the nearest shiny Attack DV that keeps the
    // gender; when none does, the nearest.
    void makeShiny_data() {
        QTest::addColumn<int>("atk");
        QTest::addColumn<int>("spd");
        QTest::addColumn<int>("ratio"); // -1: no species data
        QTest::addColumn<int>("newAtk");
        QTest::newRow("0 -> 2") << 0 << 0 << -1 << 2;
        QTest::newRow("1 -> 2") << 1 << 5 << -1 << 2;
        QTest::newRow("4 -> 3") << 4 << 0 << -1 << 3;
        QTest::newRow("5 -> 6") << 5 << 0 << -1 << 6;
        QTest::newRow("8 -> 7") << 8 << 0 << -1 << 7;
        QTest::newRow("9 -> 10") << 9 << 0 << -1 << 10;
        QTest::newRow("12 -> 11") << 12 << 0 << -1 << 11;
        QTest::newRow("13 -> 14") << 13 << 0 << -1 << 14;
        QTest::newRow("15 stays") << 15 << 0 << -1 << 15;
        // Attack 7 is nearer but gives 7 * 16 + 10 = 122, female at 127; 10 gives 170 and stays
        // male. The new Speed of 10 counts here, not the old one.
        QTest::newRow("male at 127 keeps male: 8 -> 10") << 8 << 0 << 127 << 10;
        QTest::newRow("male at 127, speed 5: 8 -> 10") << 8 << 5 << 127 << 10;
        QTest::newRow("female at 127 keeps female: 7") << 7 << 15 << 127 << 7;
        // 4 * 16 + 0 is 64, just male at 63. The nearest shiny value, 3, gives 58 and would turn
        // it female, so 6 with 106 is chosen.
        QTest::newRow("male at 63 keeps male: 4 -> 6") << 4 << 0 << 63 << 6;
        QTest::newRow("female at 63 keeps female: 2") << 2 << 15 << 63 << 2;
        QTest::newRow("female at 63 keeps female: 3") << 3 << 15 << 63 << 3;
        QTest::newRow("male at 191 keeps male: 14") << 14 << 14 << 191 << 14;
        QTest::newRow("female at 191 keeps female: 11") << 11 << 15 << 191 << 11;
        QTest::newRow("male at 31: 12 -> 11") << 12 << 15 << 31 << 11;
        // The smallest shiny Attack, 2, gives 42, already above 31, so no shiny DVs are female at
        // this ratio and the nearest value wins.
        QTest::newRow("female at 31 cannot stay: 0 -> 2") << 0 << 15 << 31 << 2;
        QTest::newRow("female at 31 cannot stay: 1 -> 2") << 1 << 15 << 31 << 2;
        QTest::newRow("male only") << 15 << 15 << 0 << 15;
        QTest::newRow("female only") << 5 << 0 << 254 << 6;
        QTest::newRow("genderless") << 3 << 15 << 255 << 3;
    }
    void makeShiny() {
        QFETCH(int, atk);
        QFETCH(int, spd);
        QFETCH(int, ratio);
        QFETCH(int, newAtk);
        // Cast to a byte, -1 would become 255, which means genderless, so a missing ratio is
        // passed as nullopt instead.
        const std::optional<std::uint8_t> r =
            ratio < 0 ? std::nullopt
                      : std::optional<std::uint8_t>(static_cast<std::uint8_t>(ratio));
        // Defense 1 and Special 4 are not 10, so the comparison shows that both are replaced.
        const Dvs shiny = MakeShiny(DvsOf(atk, 1, spd, 4), r);
        QCOMPARE(shiny, DvsOf(newAtk, 10, 10, 10));
        QVERIFY(IsShiny(shiny));
    }

    // Rows of the base data, taken from the game data tables.
    void baseData() {
        // Numbers outside 1 to 251 yield an empty optional, tried at both edges and at 255, the
        // largest byte.
        QVERIFY(!FindSpecies(0));
        QVERIFY(!FindSpecies(252));
        QVERIFY(!FindSpecies(255));
        const std::optional<SpeciesData> first = FindSpecies(1);
        QVERIFY(first);
        QCOMPARE(first->Base, (BaseStats{45, 49, 49, 45, 65, 65}));
        QCOMPARE(int(first->GenderRatio), 31);
        QCOMPARE(first->Growth, GrowthRate::MediumSlow);
        const std::optional<SpeciesData> last = FindSpecies(251);
        QVERIFY(last);
        QCOMPARE(last->Base, (BaseStats{100, 100, 100, 100, 100, 100}));
        QCOMPARE(int(last->GenderRatio), 255);
        QCOMPARE(last->Growth, GrowthRate::MediumSlow);
        const std::optional<SpeciesData> unown = FindSpecies(201);
        QVERIFY(unown);
        QCOMPARE(unown->Base, (BaseStats{48, 72, 48, 48, 72, 48}));
        QCOMPARE(int(unown->GenderRatio), 255);
        QCOMPARE(unown->Growth, GrowthRate::MediumFast);
        QCOMPARE(FindSpecies(200)->Growth, GrowthRate::Fast);
        QCOMPARE(FindSpecies(198)->Base, (BaseStats{60, 85, 42, 91, 85, 42}));

        QVERIFY(!BasePp(0));
        QVERIFY(!BasePp(252));
        QCOMPARE(BasePp(1), std::optional<int>(35));
        QCOMPARE(BasePp(3), std::optional<int>(10));
        QCOMPARE(BasePp(166), std::optional<int>(1));
        QCOMPARE(BasePp(249), std::optional<int>(15));
        QCOMPARE(BasePp(251), std::optional<int>(10));
    }

    // Learnsets keep the game's order, repeats included; names are game text
    // without the terminator.
    void learnsetsAndNames() {
        using Moves = std::vector<LevelMove>;
        const auto moves = [](std::uint8_t species) {
            // std::span has no operator==, so the entries are copied into a vector to be compared
            // as a whole.
            const std::span<const LevelMove> set = Learnset(species);
            return Moves(set.begin(), set.end());
        };
        // Each pair is a level and a move number. Level 15 appears twice, so a level cannot serve
        // as a unique key.
        QCOMPARE(moves(1), (Moves{{1, 33},
                                  {4, 45},
                                  {7, 73},
                                  {10, 22},
                                  {15, 77},
                                  {15, 79},
                                  {20, 75},
                                  {25, 230},
                                  {32, 74},
                                  {39, 235},
                                  {46, 76}}));
        // Ivysaur lists Growl and Leech Seed at level 1 and again at 4 and 7.
        QCOMPARE(moves(2).size(), std::size_t{13});
        // Index 3 is Growl's second listing; dropping repeats would have shifted it away.
        QCOMPARE(moves(2)[3], (LevelMove{4, 45}));
        QCOMPARE(moves(201), (Moves{{1, 237}}));
        QCOMPARE(moves(251), (Moves{{1, 73},
                                    {1, 93},
                                    {1, 105},
                                    {1, 215},
                                    {10, 219},
                                    {20, 246},
                                    {30, 248},
                                    {40, 226},
                                    {50, 195}}));
        QVERIFY(Learnset(0).empty());
        QVERIFY(Learnset(252).empty());

        using Text = std::vector<std::uint8_t>;
        const auto name = [](std::uint8_t species) {
            const std::span<const std::uint8_t> bytes = SpeciesNameBytes(species);
            return Text(bytes.begin(), bytes.end());
        };
        // The bytes are font codes: 0x81 is B, 0x94 is U, 0x8B is L. No 0x50 follows the last
        // letter, so the span's length is the only end mark.
        QCOMPARE(name(1), (Text{0x81, 0x94, 0x8B, 0x81, 0x80, 0x92, 0x80, 0x94, 0x91}));
        QCOMPARE(name(29), (Text{0x8D, 0x88, 0x83, 0x8E, 0x91, 0x80, 0x8D, 0xF5})); // NIDORAN♀
        QCOMPARE(name(32).back(), std::uint8_t{0xEF});                              // NIDORAN♂
        QCOMPARE(name(83), (Text{0x85, 0x80, 0x91, 0x85, 0x84, 0x93, 0x82, 0x87, 0xE0, 0x83}));
        QCOMPARE(name(122), (Text{0x8C, 0x91, 0xE8, 0x8C, 0x88, 0x8C, 0x84})); // MR.MIME
        QCOMPARE(name(251), (Text{0x82, 0x84, 0x8B, 0x84, 0x81, 0x88}));
        QVERIFY(SpeciesNameBytes(0).empty());
        QVERIFY(SpeciesNameBytes(252).empty());
        QVERIFY(SpeciesNameBytes(255).empty());
    }
};

QTEST_APPLESS_MAIN(TestGameRules)
#include "tst_gamerules.moc"
