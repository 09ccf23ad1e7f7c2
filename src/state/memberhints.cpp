// The member details window's hints: each one's condition and wording.
#include "state/memberhints.h"

#include "codecs/basedata.h"
#include "codecs/gamerules.h"
#include "state/trainer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

namespace velmora {

namespace {

// Max HP and the five stats as the stats hint names them.
constexpr std::array<const char*, 6> StatNames = {"max HP", "Attack",  "Defense",
                                                  "Speed",  "Sp. Atk", "Sp. Def"};

// A value outside the three cases also falls through to the last return and reads as genderless.
std::string GenderWord(rules::Gender gender) {
    switch (gender) {
    case rules::Gender::Male:
        return "male";
    case rules::Gender::Female:
        return "female";
    case rules::Gender::Genderless:
        break;
    }
    return "genderless";
}

// The separator depends on the text so far being empty, which puts no comma before the first part:
// {"a", "b"} becomes "a, b" and no parts give an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

// Bytes after the terminator are left out, so two names that differ only in their padding are the
// same. The four-iterator std::equal also compares the lengths, so a name that merely begins with
// the other does not match.
bool SameName(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::span<const std::uint8_t> x = NameBeforeTerminator(a);
    const std::span<const std::uint8_t> y = NameBeforeTerminator(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

} // namespace

// The checks below run from top to bottom in the order of HintKind, and each adds its hint at
// once, so the order of the blocks is the order of the result. A new check belongs where its kind
// stands in the enum. Stats and PP can have several findings, which are gathered first and joined
// into one hint.
std::vector<MemberHint> MemberHints(const HintContext& context, const SpeciesNamer& speciesName) {
    using std::to_string;
    std::vector<MemberHint> hints;
    const auto add = [&hints](HintKind kind, std::string text) {
        hints.push_back({kind, std::move(text)});
    };
    const PartyMon& mon = context.Shown.Mon;
    const std::uint8_t speciesByte = mon.Species();
    // Empty for a species byte outside the table. The checks that need the growth rate, base stats
    // or gender ratio test it first; those for experience, HP, PP and trainer still run without
    // it.
    const std::optional<rules::SpeciesData> species = rules::FindSpecies(speciesByte);
    const rules::Dvs dvs = mon.Dvs();
    const int level = mon.Level();
    const std::uint32_t experience = mon.Experience();

    // An empty notice means that there is nothing to say about the battle mode, so no hint is
    // added.
    if (std::string battle = trainer::BattleNotice(context.BattleMode); !battle.empty()) {
        add(HintKind::Battle, std::move(battle));
    }

    const std::uint8_t roster = context.Shown.Roster;
    if (roster != speciesByte) {
        // An egg's roster entry is a marker and not a species, so it is worded here instead of
        // being passed to speciesName.
        const std::string listed = roster == layout::EggSpecies
                                       ? "an egg (" + to_string(roster) + ")"
                                       : speciesName(roster);
        add(HintKind::Roster, "The roster lists " + listed +
                                  " for this member; these details follow the member's own "
                                  "species, " +
                                  speciesName(speciesByte) + ".");
    }

    if (!species) {
        add(HintKind::Species, "Species " + to_string(speciesByte) +
                                   " is not one of the game's 251 species: gender, stats and "
                                   "experience cannot be worked out.");
    }

    if (species) {
        // Level and experience are stored separately, so either can be edited without the other. A
        // stored level of 20 with experience that is enough for level 18 gives the hint with 18 as
        // the level the game would set; more experience gained at that moment can carry it higher,
        // hence "or more".
        const int expLevel = rules::LevelForExperience(species->Growth, experience);
        if (expLevel != level) {
            add(HintKind::Level, "Level " + to_string(level) + " and experience " +
                                     to_string(experience) + " (level " + to_string(expLevel) +
                                     ") disagree: at its next experience gain the game sets the "
                                     "level from the experience, to " +
                                     to_string(expLevel) + " or more.");
        }
    }

    // The maximum itself gives no hint. The cast keeps the comparison unsigned on both sides. This
    // check is independent of the level check, so one experience value can bring up both hints.
    if (experience > static_cast<std::uint32_t>(layout::mon::ExperienceMaximum)) {
        add(HintKind::Experience, "Experience " + to_string(experience) + " is above " +
                                      to_string(layout::mon::ExperienceMaximum) +
                                      ", the most the member panel's Exp box takes: the file "
                                      "holds it, but typing in that box caps it.");
    }

    if (species) {
        // The expected stats use the stored level and not the level of the experience, as
        // RecalculateStats does; otherwise this hint could remain after a recalculation.
        const std::array<int, 6> game =
            rules::StatList(rules::ComputeStats(species->Base, dvs, mon.StatExperience(), level));
        const std::array<int, 6> stored = rules::StatList(mon.Stats());
        std::vector<std::string> differ;
        // StatNames, game and stored are read by the same index, so the names must stay in the
        // order of StatList. A stored Attack of 50 where the formula gives 55 reads "Attack 50
        // (game: 55)".
        for (std::size_t k = 0; k < game.size(); ++k) {
            if (stored[k] != game[k]) {
                differ.push_back(std::string(StatNames[k]) + " " + to_string(stored[k]) +
                                 " (game: " + to_string(game[k]) + ")");
            }
        }
        if (!differ.empty()) {
            add(HintKind::Stats, "The stored stats differ from the game's: " + Joined(differ) +
                                     ". The game keeps them until a level-up; Recalculate Stats "
                                     "sets them.");
        }
    }

    // HP is held against the stored max HP, not the computed one, so this works for an unknown
    // species too. HP equal to the maximum is fine.
    const int hp = mon.Hp();
    const int maxHp = mon.Stats().MaxHp;
    if (hp > maxHp) {
        add(HintKind::Hp, "HP " + to_string(hp) + " is above max HP " + to_string(maxHp) + ".");
    }

    std::vector<std::string> ppAbove;
    for (std::size_t k = 0; k < layout::mon::MoveSlots; ++k) {
        // A move without a known base PP has no maximum to compare with, so its slot is passed
        // over.
        const std::optional<int> base = rules::BasePp(mon.Move(k));
        if (base && mon.CurrentPp(k) > rules::MaxPp(*base, mon.PpUps(k))) {
            // Slots count from 0 here and from 1 in the text: 40 PP in slot 0 with a maximum of 35
            // reads "move 1 has 40 of 35".
            ppAbove.push_back("move " + to_string(k + 1) + " has " + to_string(mon.CurrentPp(k)) +
                              " of " + to_string(rules::MaxPp(*base, mon.PpUps(k))));
        }
    }
    if (!ppAbove.empty()) {
        add(HintKind::Pp, "PP above max PP: " + Joined(ppAbove) + ".");
    }

    // The flag comes from the caller, while the gender named is worked out from the DVs as they
    // are now.
    if (context.ShinyChangedGender && species) {
        add(HintKind::Gender, "No shiny Attack DV keeps this member's gender: it is now " +
                                  GenderWord(rules::GenderOf(dvs, species->GenderRatio)) + ".");
    }

    // The original trainer, against the load and against the player.
    const std::uint16_t id = mon.TrainerId();
    // The comparison is with the loaded member, so one that already had a foreign trainer at the
    // load gets no hint until its name or ID is edited.
    if (!SameName(context.Shown.OtName, context.Loaded.OtName) ||
        id != context.Loaded.Mon.TrainerId()) {
        // Both name and ID have to match the player's; a matching ID under another name still
        // counts as traded.
        const bool players =
            SameName(context.Shown.OtName, context.Player.Name) && id == context.Player.Id;
        add(HintKind::OriginalTrainer,
            players ? "The original trainer's name or ID was changed and now matches the "
                      "player's: the member counts as the player's own."
                    : "The original trainer's name or ID was changed: the member counts as "
                      "traded, gains more experience and may disobey without enough badges.");
    }
    return hints;
}

} // namespace velmora
