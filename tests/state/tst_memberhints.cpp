// The member details window's hints: when each one holds, and its words.
// The members start as the game makes them, so that they show no hint.
#include "state/memberhints.h"
#include "state/newmember.h"

#include <QtTest>

#include <functional>
#include <string>
#include <vector>

using namespace velmora;

namespace {

using Change = std::function<void(HintContext&)>;
using Kinds = std::vector<HintKind>;

// "GOLD", ID 12345.
const Trainer Player = {12345, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}};

// Pikachu (base 35/55/30/90/50/40, medium fast) with DVs 10/9/8/7 (HP DV 5),
// as the game makes it. At level 25: max HP 80*25/100 + 35 = 55, Attack
// 130*25/100 + 5 = 37, Sp. Def 94*25/100 + 5 = 28; experience 15625.
HintContext Pikachu(int level) {
    // The result of NewMember is dereferenced unchecked, so the level passed in must be one it can
    // make a member for. The same record fills two places of the context, the shown and the loaded
    // member, so the two start out equal and a row creates a difference by changing one of them.
    const MemberRecord member = *rules::NewMember(25, level, {{10, 9, 8, 7}, false, 0, {}}, Player);
    return {member, member, Player, false};
}

// Stands in for the species name lookup that MemberHints is given. The number in the result shows
// which species was asked for: 26 gives "26-Name".
std::string Name(std::uint8_t species) {
    return std::to_string(species) + "-Name";
}

// Keeps the order and any duplicates, so comparing the result checks the sequence of the hints as
// well as which ones hold.
Kinds KindsOf(const std::vector<MemberHint>& hints) {
    Kinds kinds;
    for (const MemberHint& hint : hints) {
        kinds.push_back(hint.Kind);
    }
    return kinds;
}

} // namespace

// Qt Test stores column values as QVariant, so these two types have to be declared to the
// meta-type system before addColumn and QFETCH can use them. The macro must stand at global scope,
// outside the namespace above.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Kinds)

class TestMemberHints : public QObject {
    Q_OBJECT

  private slots:
    // Which hints hold, and for each case the words of the first.
    void hints_data() {
        // The column names are the strings that QFETCH and QTEST look up in hints(), and their
        // order is the order in which row streams its values.
        QTest::addColumn<int>("level");
        QTest::addColumn<Change>("change");
        QTest::addColumn<Kinds>("kinds");
        QTest::addColumn<QString>("text");
        // The text becomes a QString here because a value streamed into a row must have exactly
        // its column's type.
        const auto row = [](const char* name, int level, Change change, Kinds kinds,
                            const char* text) {
            QTest::newRow(name) << level << change << kinds << QString::fromUtf8(text);
        };
        using K = HintKind;

        row(
            "as the game makes it", 25, [](HintContext&) {}, {}, "");
        // Only the roster entry changes and the member's own species stays 25, so the words must
        // name both.
        row(
            "roster lists another species", 25, [](HintContext& c) { c.Shown.Roster = 26; },
            {K::Roster},
            "The roster lists 26-Name for this member; these details follow the member's own "
            "species, 25-Name.");
        // 253 in the roster marks an egg, so the words give the number and no name is looked up
        // for it.
        row(
            "roster lists an egg", 25, [](HintContext& c) { c.Shown.Roster = 253; }, {K::Roster},
            "The roster lists an egg (253) for this member; these details follow the member's "
            "own species, 25-Name.");
        // Without species data, no level, stats or gender hint.
        row(
            "species 0", 25,
            [](HintContext& c) {
                // The roster entry follows the species, so the two agree and no roster hint is
                // expected beside the species hint.
                c.Shown.Roster = 0;
                c.Shown.Mon.SetSpecies(0);
                c.ShinyChangedGender = true;
            },
            {K::Species},
            "Species 0 is not one of the game's 251 species: gender, stats and experience cannot "
            "be worked out.");
        row(
            "species 252", 25,
            [](HintContext& c) {
                c.Shown.Roster = 252;
                c.Shown.Mon.SetSpecies(252);
                // Level 99 does not fit the experience of 15625, yet no level hint is expected:
                // without species data there is no growth rate to compare with.
                c.Shown.Mon.SetLevel(99);
            },
            {K::Species},
            "Species 252 is not one of the game's 251 species: gender, stats and experience "
            "cannot be worked out.");
        // Level 30 starts at 27000 (30^3); 31 at 29791.
        row(
            "experience of a higher level", 25,
            [](HintContext& c) { c.Shown.Mon.SetExperience(27000); }, {K::Level},
            "Level 25 and experience 27000 (level 30) disagree: at its next experience gain the "
            "game sets the level from the experience, to 30 or more.");
        // The stored stats still belong to level 25, so a second hint follows. At level 26 max HP
        // is 80*26/100 + 36 = 56, not 55, and Attack 130*26/100 + 5 = 38, not 37. The row before
        // changes only the experience; stats are worked out from the level byte, so it gets no
        // stats hint.
        row(
            "level byte above the experience", 25, [](HintContext& c) { c.Shown.Mon.SetLevel(26); },
            {K::Level, K::Stats},
            "Level 26 and experience 15625 (level 25) disagree: at its next experience gain the "
            "game sets the level from the experience, to 25 or more.");
        // Level 100 of medium fast is 1000000, more than the member panel takes.
        row(
            "level 100 as the game makes it", 100, [](HintContext&) {}, {K::Experience},
            "Experience 1000000 is above 999999, the most the member panel's Exp box takes: the "
            "file holds it, but typing in that box caps it.");
        row(
            "one stat", 25,
            [](HintContext& c) {
                // The stats are read, changed and written back whole, so the others keep the
                // game's values and only Attack may be listed.
                rules::Stats stats = c.Shown.Mon.Stats();
                stats.Attack = 40;
                c.Shown.Mon.SetStats(stats);
            },
            {K::Stats},
            "The stored stats differ from the game's: Attack 40 (game: 37). The game keeps them "
            "until a level-up; Recalculate Stats sets them.");
        row(
            "max HP and special defense", 25,
            [](HintContext& c) {
                rules::Stats stats = c.Shown.Mon.Stats();
                // Raising max HP cannot bring an HP hint as well, since the current HP stays below
                // it.
                stats.MaxHp = 60;
                stats.SpecialDefense = 30;
                c.Shown.Mon.SetStats(stats);
            },
            {K::Stats},
            "The stored stats differ from the game's: max HP 60 (game: 55), Sp. Def 30 (game: "
            "28). The game keeps them until a level-up; Recalculate Stats sets them.");
        // One above the limit, the smallest excess that must be reported.
        row(
            "HP above max HP", 25, [](HintContext& c) { c.Shown.Mon.SetHp(56); }, {K::Hp},
            "HP 56 is above max HP 55.");
        // Move 84 has 30 PP; 45 has 40, and 47 with one PP Up (40 + 7).
        row(
            "PP above max PP", 25,
            [](HintContext& c) {
                // Slots count from 0 here and from 1 in the words: slots 0 and 2 are moves 1 and
                // 3.
                c.Shown.Mon.SetMove(0, 84);
                c.Shown.Mon.SetCurrentPp(0, 31);
                c.Shown.Mon.SetMove(2, 45);
                c.Shown.Mon.SetPpUps(2, 1);
                // A fifth of 40 is 8, but a PP Up adds only 7 to such a move. With 8 the maximum
                // would be 48 and this value would pass.
                c.Shown.Mon.SetCurrentPp(2, 48);
            },
            {K::Pp}, "PP above max PP: move 1 has 31 of 30, move 3 has 48 of 47.");
        row(
            "PP at max PP with PP Ups", 25,
            [](HintContext& c) {
                c.Shown.Mon.SetMove(2, 45);
                c.Shown.Mon.SetPpUps(2, 3);
                // Exactly the maximum, which must not be reported.
                c.Shown.Mon.SetCurrentPp(2, 61); // 40 + 3 * 7
            },
            {}, "");
        row(
            "PP of no move", 25,
            [](HintContext& c) {
                // Move 0 is an empty slot, which has no maximum for the 63 PP to exceed.
                c.Shown.Mon.SetMove(3, 0);
                c.Shown.Mon.SetCurrentPp(3, 63);
            },
            {}, "");
        // Attack 10 and Speed 8 give 0xA8 = 168 > 127: male.
        row(
            "Make Shiny changed the gender", 25,
            [](HintContext& c) { c.ShinyChangedGender = true; }, {K::Gender},
            "No shiny Attack DV keeps this member's gender: it is now male.");
        // The loaded member still carries the player's name; only the shown one differs, in its
        // first letter.
        row(
            "OT name typed", 25, [](HintContext& c) { c.Shown.OtName[0] = 0x8A; },
            {K::OriginalTrainer},
            "The original trainer's name or ID was changed: the member counts as traded, gains "
            "more experience and may disobey without enough badges.");
        // The name still matches, so a different ID alone is enough.
        row(
            "OT ID changed", 25, [](HintContext& c) { c.Shown.Mon.SetTrainerId(1); },
            {K::OriginalTrainer},
            "The original trainer's name or ID was changed: the member counts as traded, gains "
            "more experience and may disobey without enough badges.");
        row(
            "traded member given the player as OT", 25,
            [](HintContext& c) {
                // Here the loaded member is the one changed, so it came from another trainer while
                // the shown one carries the player's name and ID. That turns the wording round.
                c.Loaded.OtName = {0x8A, 0x84, 0x8D, 0x50, 0x50, 0x50,
                                   0x50, 0x50, 0x50, 0x50, 0x50}; // KEN
                c.Loaded.Mon.SetTrainerId(999);
            },
            {K::OriginalTrainer},
            "The original trainer's name or ID was changed and now matches the player's: the "
            "member counts as the player's own.");
        // The game reads a name up to its terminator.
        row(
            "OT name differs after the terminator", 25,
            [](HintContext& c) { c.Shown.OtName[8] = 0x12; }, {}, "");
        // The battle mode byte: 0 none, 1 wild, 2 trainer; any other is still a battle.
        row(
            "taken in a wild battle", 25, [](HintContext& c) { c.BattleMode = 1; }, {K::Battle},
            "This state was taken during a wild battle. When the battle ends, the game copies the "
            "active member's level, status and HP from its battle copy over the party, so edits "
            "of those are lost.");
        row(
            "taken in a trainer battle", 25, [](HintContext& c) { c.BattleMode = 2; }, {K::Battle},
            "This state was taken during a trainer battle. When the battle ends, the game copies "
            "the active member's level, status and HP from its battle copy over the party, so "
            "edits of those are lost.");
        row(
            "a battle mode of no known kind", 25, [](HintContext& c) { c.BattleMode = 200; },
            {K::Battle},
            "This state was taken during a battle (battle mode 200). When the battle ends, the "
            "game copies the active member's level, status and HP from its battle copy over the "
            "party, so edits of those are lost.");
        // Checks the order of eight kinds together; only the first hint's words are compared, the
        // others having rows of their own. Species is left out because it would suppress level,
        // stats and gender, and Experience because 15625 is far below its limit.
        row(
            "all at once, in the window's order", 25,
            [](HintContext& c) {
                c.BattleMode = 1;
                c.Shown.Roster = 253;
                // This one change accounts for two of the kinds, Level and Stats.
                c.Shown.Mon.SetLevel(26);
                c.Shown.Mon.SetHp(999);
                c.Shown.Mon.SetMove(0, 84);
                c.Shown.Mon.SetCurrentPp(0, 63);
                c.ShinyChangedGender = true;
                c.Shown.Mon.SetTrainerId(2);
            },
            {K::Battle, K::Roster, K::Level, K::Stats, K::Hp, K::Pp, K::Gender, K::OriginalTrainer},
            "This state was taken during a wild battle. When the battle ends, the game copies the "
            "active member's level, status and HP from its battle copy over the party, so edits "
            "of those are lost.");
    }
    void hints() {
        QFETCH(int, level);
        QFETCH(Change, change);
        HintContext context = Pikachu(level);
        // Works in place on a context built afresh for each row, so no row sees another's changes.
        change(context);
        const std::vector<MemberHint> hints = MemberHints(context, Name);
        // QTEST leaves the function on a mismatch, so the words are compared only once the kinds
        // are right.
        QTEST(KindsOf(hints), "kinds");
        // Calling front() on an empty vector is undefined, hence the test first. The null QString
        // compares equal to the empty text of the rows without hints.
        QTEST(hints.empty() ? QString() : QString::fromStdString(hints.front().Text), "text");
    }
};

// Runs the tests without creating an application object, as nothing here needs an event loop. The
// moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestMemberHints)
#include "tst_memberhints.moc"
