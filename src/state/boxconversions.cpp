// Party and box members, converted as the game converts them when it puts a
// member into a box or the day-care and takes it out again.
#include "state/boxconversions.h"

#include "codecs/basedata.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace mon = layout::mon;

namespace {

// The byte after the status, which the game's heal clears with it.
constexpr std::size_t UnusedAfterStatus = mon::Status + 1;

// A party member holding the box member's 32 bytes; the rest is 0.
PartyMon WithBoxBytes(const BoxMon& box) {
    PartyMon party;
    std::copy(box.Bytes.begin(), box.Bytes.end(), party.Bytes.begin());
    return party;
}

// Each move's PP to its max with the PP Ups of its slot, from the first slot
// up to the first empty one, as the game refills them. A move beyond the
// game's 251 keeps its PP byte.
template <typename Mon> void FillPp(BoxFields<Mon>& member) {
    for (std::size_t k = 0; k < mon::MoveSlots; ++k) {
        const std::uint8_t move = member.Move(k);
        if (move == 0) {
            return;
        }
        if (const std::optional<int> base = rules::BasePp(move)) {
            member.SetCurrentPp(k, rules::MaxPp(*base, member.PpUps(k)));
        }
    }
}

// Max HP and the five stats at `level`, the status byte 0 and HP at max HP,
// or 0 for an egg, as the game sets them when it takes a member out of a box.
void SetStatsOutOfBox(PartyMon& member, const rules::SpeciesData& data, int level, bool egg) {
    const rules::Stats stats =
        rules::ComputeStats(data.Base, member.Dvs(), member.StatExperience(), level);
    member.SetStats(stats);
    member.SetByte(mon::Status, 0);
    member.SetHp(egg ? 0 : static_cast<std::uint16_t>(stats.MaxHp));
}

} // namespace

BoxMon ToBoxMon(const MemberRecord& member) {
    BoxMon box;
    std::copy_n(member.Mon.Bytes.begin(), box.Bytes.size(), box.Bytes.begin());
    box.OtName = member.OtName;
    box.Nickname = member.Nickname;
    return box;
}

BoxMon ToPcBoxMon(const MemberRecord& member) {
    BoxMon box = ToBoxMon(member);
    FillPp(box);
    return box;
}

std::optional<MemberRecord> TakeOutOfPcBox(const BoxMon& box, std::uint8_t roster) {
    const std::optional<rules::SpeciesData> data = rules::FindSpecies(box.Species());
    if (!data) {
        return std::nullopt;
    }
    PartyMon party = WithBoxBytes(box);
    const int level = rules::LevelForExperience(data->Growth, box.Experience());
    party.SetLevel(static_cast<std::uint8_t>(level));
    SetStatsOutOfBox(party, *data, level, roster == layout::EggSpecies);
    return MemberRecord{roster, party, box.OtName, box.Nickname};
}

std::optional<MemberRecord> TakeOutOfDayCare(const BoxMon& parent) {
    const std::optional<rules::SpeciesData> data = rules::FindSpecies(parent.Species());
    if (!data) {
        return std::nullopt;
    }
    PartyMon party = WithBoxBytes(parent);
    // The level byte is the level at deposit; the experience grew since.
    const int level = rules::LevelForExperience(data->Growth, parent.Experience());
    party.SetLevel(static_cast<std::uint8_t>(level));
    const rules::Stats stats =
        rules::ComputeStats(data->Base, party.Dvs(), party.StatExperience(), level);
    party.SetStats(stats);
    LearnMovesOnTheWay(party, parent.Level(), level);
    // The heal: status and the byte after it, HP, every PP.
    party.SetByte(mon::Status, 0);
    party.SetByte(UnusedAfterStatus, 0);
    party.SetHp(static_cast<std::uint16_t>(stats.MaxHp));
    FillPp(party);
    party.SetExperience(rules::ExperienceForLevel(data->Growth, level));
    return MemberRecord{parent.Species(), party, parent.OtName, parent.Nickname};
}

void LearnMovesOnTheWay(PartyMon& member, int from, int to) {
    for (const rules::LevelMove& entry : rules::Learnset(member.Species())) {
        // The game stops here, even where a later entry has a lower level.
        if (entry.Level > to) {
            return;
        }
        if (entry.Level <= from) {
            continue;
        }
        std::array<std::uint8_t, mon::MoveSlots> moves{};
        for (std::size_t k = 0; k < moves.size(); ++k) {
            moves[k] = member.Move(k);
        }
        if (std::find(moves.begin(), moves.end(), entry.Move) != moves.end()) {
            continue;
        }
        std::size_t slot = static_cast<std::size_t>(
            std::find(moves.begin(), moves.end(), std::uint8_t{0}) - moves.begin());
        if (slot == moves.size()) {
            for (std::size_t k = 0; k + 1 < moves.size(); ++k) {
                member.SetMove(k, member.Move(k + 1));
                member.SetByte(mon::Pp + k, member.Byte(mon::Pp + k + 1));
            }
            slot = moves.size() - 1;
        }
        member.SetMove(slot, entry.Move);
        member.SetByte(mon::Pp + slot,
                       static_cast<std::uint8_t>(rules::BasePp(entry.Move).value_or(0)));
    }
}

bool IsInBoxForm(const PartyMon& member) {
    if (member.Byte(mon::Status) != 0) {
        return false;
    }
    return std::all_of(member.Bytes.begin() + mon::Hp, member.Bytes.end(),
                       [](std::uint8_t b) { return b == 0; });
}

std::optional<MemberRecord> TakeOutOfFileBoxForm(const MemberRecord& member) {
    const std::optional<rules::SpeciesData> data = rules::FindSpecies(member.Mon.Species());
    if (!data) {
        return std::nullopt;
    }
    MemberRecord out = member;
    SetStatsOutOfBox(out.Mon, *data, member.Mon.Level(), member.Roster == layout::EggSpecies);
    return out;
}

} // namespace velmora
