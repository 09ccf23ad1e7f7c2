// A new party member, byte for byte as the game fills one in.
#include "state/newmember.h"

#include "codecs/basedata.h"

#include <algorithm>

namespace velmora::rules {

std::array<std::uint8_t, 4> StartingMoves(std::uint8_t species, int level) {
    std::array<std::uint8_t, 4> moves{};
    for (const LevelMove& entry : Learnset(species)) {
        // The game stops here, even where a later entry has a lower level.
        if (entry.Level > level) {
            break;
        }
        // Looked up before a slot is chosen, so a repeated entry neither takes a second slot nor
        // pushes out an older move.
        if (std::find(moves.begin(), moves.end(), entry.Move) != moves.end()) {
            continue;
        }
        const auto empty = std::find(moves.begin(), moves.end(), std::uint8_t{0});
        if (empty != moves.end()) {
            *empty = entry.Move;
        } else {
            // Slots fill from the front, so the first is the oldest. Learning 5 with 1, 2, 3, 4
            // known rotates to 2, 3, 4, 1, and the last place is then overwritten: 2, 3, 4, 5.
            std::rotate(moves.begin(), moves.begin() + 1, moves.end());
            moves.back() = entry.Move;
        }
    }
    return moves;
}

std::optional<MemberRecord> NewMember(std::uint8_t species, int level,
                                      const NewMemberChoices& choices, const Trainer& player) {
    const std::optional<SpeciesData> data = FindSpecies(species);
    if (!data || level < LevelMinimum || level > LevelMaximum) {
        return std::nullopt;
    }
    // Settled before anything is filled in, because the stored DVs and the stats computed below
    // must come from the same values.
    const Dvs dvs = choices.Shiny ? MakeShiny(choices.Dvs, data->GenderRatio) : choices.Dvs;

    MemberRecord member;
    member.Roster = species;
    PartyMon& mon = member.Mon; // every byte not set below stays 0
    mon.SetSpecies(species);
    mon.SetHeldItem(choices.HeldItem);
    const std::array<std::uint8_t, 4> moves = StartingMoves(species, level);
    for (std::size_t k = 0; k < moves.size(); ++k) {
        mon.SetMove(k, moves[k]);
        // An empty slot holds move 0, for which the fallback gives 0 PP.
        mon.SetCurrentPp(k, BasePp(moves[k]).value_or(0));
    }
    mon.SetTrainerId(player.Id);
    // Experience and level are separate fields; both are written from the same level so that they
    // agree.
    mon.SetExperience(ExperienceForLevel(data->Growth, level));
    mon.SetDvs(dvs);
    mon.SetHappiness(BaseHappiness);
    mon.SetLevel(static_cast<std::uint8_t>(level));
    // The empty stat experience matches the member's own bytes, which were left at 0, so
    // RecalculateStats later comes to the same stats.
    const Stats stats = ComputeStats(data->Base, dvs, StatExperience{}, level);
    mon.SetStats(stats);
    mon.SetHp(static_cast<std::uint16_t>(stats.MaxHp));

    // The OT name is the player's name up to its terminator, the nickname the
    // species' name; both filled with the terminator.
    member.OtName.fill(GameTextTerminator);
    // Bytes that the player's name holds after its terminator do not reach the member.
    const std::span<const std::uint8_t> name = NameBeforeTerminator(player.Name);
    std::copy(name.begin(), name.end(), member.OtName.begin());
    if (choices.Nickname) {
        // A chosen nickname is taken with all its bytes, so its padding is up to the caller.
        member.Nickname = *choices.Nickname;
    } else {
        member.Nickname.fill(GameTextTerminator);
        const std::span<const std::uint8_t> speciesName = SpeciesNameBytes(species);
        std::copy(speciesName.begin(), speciesName.end(), member.Nickname.begin());
    }
    return member;
}

bool RecalculateStats(PartyMon& member) {
    const auto species = FindSpecies(member.Species());
    if (!species) {
        return false;
    }
    const Stats game =
        ComputeStats(species->Base, member.Dvs(), member.StatExperience(), member.Level());
    member.SetStats(game);
    // HP is lowered but not raised: with a new maximum of 100, HP 120 becomes 100 and HP 80 stays
    // 80.
    if (member.Hp() > game.MaxHp) {
        member.SetHp(static_cast<std::uint16_t>(game.MaxHp));
    }
    return true;
}

// The level is kept and the experience follows it, the opposite direction to what the game does at
// an experience gain. The stored level can be any byte, so its range is checked before it is used.
bool SetExperienceForLevel(PartyMon& member) {
    const auto species = FindSpecies(member.Species());
    const int level = member.Level();
    if (!species || level < LevelMinimum || level > LevelMaximum) {
        return false;
    }
    member.SetExperience(ExperienceForLevel(species->Growth, level));
    return true;
}

} // namespace velmora::rules
