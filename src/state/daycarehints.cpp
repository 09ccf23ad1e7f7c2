// The day-care window's hints: each one's condition and wording.
#include "state/daycarehints.h"

#include "codecs/basedata.h"
#include "state/trainer.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

// Indexed by a beast's position in RoamingBeasts, so the names must stay in the order of those
// records.
constexpr std::array<const char*, roaming::BeastCount> BeastNames = {"Raikou", "Entei", "Suicune"};

bool KnownSpecies(std::uint8_t species) {
    return rules::FindSpecies(species).has_value();
}

// Parent 1 is with the man, parent 2 with the lady; how the hints name them.
struct Keeper {
    // Slot selects the data to test and Row the place where the hint appears. The strings are
    // fragments joined into sentences, and the Up forms are for the start of one.
    DayCareSlot Slot;
    DayCareRow Row;
    const char* Parent;   // "parent 1"
    const char* ParentUp; // "Parent 1"
    const char* Owner;    // "the day-care man's"
    const char* OwnerUp;  // "The day-care man's"
    const char* Pronoun;  // "he"
};
// DayCareHints walks this table in order, so the man's hints come before the lady's.
constexpr std::array<Keeper, 2> Keepers = {{
    {DayCareSlot::Man, DayCareRow::Parent1, "parent 1", "Parent 1", "the day-care man's",
     "The day-care man's", "he"},
    {DayCareSlot::Lady, DayCareRow::Parent2, "parent 2", "Parent 2", "the day-care lady's",
     "The day-care lady's", "she"},
}};

} // namespace

// A map with no name in the table is shown by its numbers, for example "group 3, map 7".
std::string MapLabel(rules::MapId map) {
    const std::string_view name = rules::MapName(map);
    if (!name.empty()) {
        return std::string(name);
    }
    return "group " + std::to_string(map.Group) + ", map " + std::to_string(map.Number);
}

std::string DayCareBattleHint(std::uint8_t battleMode) {
    // The added sentence speaks of "that copy", which only makes sense after the battle notice, so
    // an empty notice stays empty.
    std::string hint = trainer::BattleNotice(battleMode);
    if (!hint.empty()) {
        hint += " A member put into the day-care or taken back moves the party's members, so "
                "that copy lands on whichever member then stands in the active one's place.";
    }
    return hint;
}

// There is no default case, so a compiler can warn when a new refusal has no text. None leaves the
// switch and gives an empty string.
std::string RefusalText(DayCareRefusal refusal) {
    switch (refusal) {
    case DayCareRefusal::None:
        break;
    case DayCareRefusal::NoParent:
        return "This place of the day-care is empty: there is no Pok\u00e9mon to take back.";
    case DayCareRefusal::UnknownSpecies:
        return "Its species is none of the game's 251: the game would make a Pok\u00e9mon of "
               "garbage.";
    case DayCareRefusal::PartyFull:
        return "The party is full: the game gives a Pok\u00e9mon back only while the party has "
               "room.";
    case DayCareRefusal::SlotTaken:
        return "This place of the day-care holds a Pok\u00e9mon already: take it back or clear "
               "it first.";
    case DayCareRefusal::NoSuchMember:
        return "There is no party member at that place.";
    case DayCareRefusal::OnlyMember:
        return "It is the only member of the party: the game keeps one with the player.";
    case DayCareRefusal::Egg:
        return "It is an egg: the day-care takes no egg.";
    case DayCareRefusal::LastHealthy:
        return "Every other member of the party has fainted: the game keeps the last one that "
               "can fight.";
    case DayCareRefusal::HoldsMail:
        return "It holds mail: the game asks for the mail to be taken off first.";
    }
    return {};
}

// The conditions are tested independently, so one day-care can yield several hints. They come out
// as the man's, the lady's, then those on the egg's row.
std::vector<DayCareHint> DayCareHints(const DayCare& dayCare, const SpeciesNamer& speciesName) {
    std::vector<DayCareHint> hints;
    const auto add = [&hints](DayCareRow row, DayCareHintKind kind, std::string text) {
        hints.push_back({row, kind, std::move(text)});
    };

    // A flag and a known species should go together. The two tests below need opposite flag
    // values, so a keeper gets at most one hint; a clear flag with an unknown species is simply an
    // empty place and gives none.
    for (const Keeper& keeper : Keepers) {
        const std::uint8_t species = dayCare.Parent(keeper.Slot).Species();
        const bool flag = dayCare.HasParent(keeper.Slot);
        if (flag && !KnownSpecies(species)) {
            add(keeper.Row, DayCareHintKind::FlagWithoutParent,
                std::string(keeper.OwnerUp) + " flag says " + keeper.Pronoun +
                    " keeps a Pok\u00e9mon, but " + keeper.Parent + "'s species is " +
                    std::to_string(species) + ", none of the game's 251: it cannot be taken back.");
        }
        // speciesName is called only here, after the species is known to exist, so the namer is
        // not asked about a number outside the game's list.
        if (!flag && KnownSpecies(species)) {
            add(keeper.Row, DayCareHintKind::ParentWithoutFlag,
                std::string(keeper.ParentUp) + "'s place still holds " + speciesName(species) +
                    ", but " + keeper.Owner + " flag says " + keeper.Pronoun +
                    " keeps none: the game treats the place as empty (it leaves a Pok\u00e9mon's "
                    "bytes there when it is taken back).");
        }
    }

    // Without the ready flag an unknown egg species is no contradiction, so it raises nothing.
    const std::uint8_t egg = dayCare.Egg.Species();
    if (dayCare.EggReady() && !KnownSpecies(egg)) {
        add(DayCareRow::Egg, DayCareHintKind::EggReadyWithoutEgg,
            "The day-care man says an egg is ready, but the egg's species is " +
                std::to_string(egg) +
                ", none of the game's 251: the egg he would hand over is not a Pok\u00e9mon.");
    }
    // A pair is judged by the two flags alone, as the game treats a place. A flagged slot with an
    // unknown species still counts, and gets its own hint above.
    const bool pair = dayCare.HasParent(DayCareSlot::Man) && dayCare.HasParent(DayCareSlot::Lady);
    if (dayCare.Compatible() && !pair) {
        add(DayCareRow::Egg, DayCareHintKind::CompatibleWithoutPair,
            "The day-care man's mark that the two get along is set while the day-care does not "
            "keep two Pok\u00e9mon: the game keeps counting steps and may still say an egg is "
            "ready, made from the bytes left in the day-care.");
    }
    // An egg already waiting suppresses this hint, because "no egg will come" would then be false.
    // It cannot appear together with the previous hint, which needs the pair to be absent.
    if (pair && !dayCare.Compatible() && !dayCare.EggReady()) {
        add(DayCareRow::Egg, DayCareHintKind::PairNotBreeding,
            "Both parents are in the day-care, but the man's mark that the two get along is "
            "clear, so no egg will come. The game sets it only when it finds the two "
            "compatible as the second one is left in its day-care; this editor does not.");
    }
    return hints;
}

// A beast can get two hints, one about its map and one about its HP, with the map's first. Each
// carries the beast's index so the caller can tell which one it concerns.
std::vector<BeastHint> BeastHints(const RoamingBeasts& beasts) {
    std::vector<BeastHint> hints;
    for (std::size_t k = 0; k < beasts.size(); ++k) {
        const RoamBeast& beast = beasts[k];
        // An absent beast is skipped before its map and HP are read, so values left in its record
        // raise no hint.
        if (!beast.Present()) {
            continue;
        }
        const std::string name = BeastNames[k];
        // Tested before the roaming maps so that a missing map gets its own wording instead of
        // being labelled as a place. Both branches report the same kind.
        if (beast.Map == roaming::NoMap) {
            hints.push_back({k, BeastHintKind::OffRoamingMaps,
                             name + " has no map: the game neither moves it nor meets it."});
        } else if (!rules::IsRoamMap(beast.Map)) {
            hints.push_back(
                {k, BeastHintKind::OffRoamingMaps,
                 name + " is on " + MapLabel(beast.Map) +
                     ", not one of the 16 maps it roams: the game moves a beast only from those "
                     "maps, so it stays there until the game is next continued from its save, "
                     "which puts it on one of them."});
        }
        // A separate test, not another branch of the map check: a beast off its maps with HP 0
        // needs both warnings.
        if (beast.Hp == 0) {
            hints.push_back({k, BeastHintKind::DvsDrawnAnew,
                             name + "'s HP is 0: the game draws new DVs and gives it full HP at "
                                    "the next encounter, so the DVs here will not last."});
        }
    }
    return hints;
}

} // namespace velmora
