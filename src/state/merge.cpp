#include "state/merge.h"

#include "state/layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

namespace {

namespace mon = layout::mon;

// Takes a field from edited when the player changed it.
template <typename T> void Take(const T& base, const T& edited, T& onto) {
    if (!(edited == base)) {
        onto = edited;
    }
}

// Takes every field of an array on its own.
template <typename T, std::size_t N>
void TakeEach(const std::array<T, N>& base, const std::array<T, N>& edited,
              std::array<T, N>& onto) {
    for (std::size_t k = 0; k < N; ++k) {
        Take(base[k], edited[k], onto[k]);
    }
}

// Takes every bit the player changed.
template <std::size_t N>
void TakeBits(const std::array<std::uint8_t, N>& base, const std::array<std::uint8_t, N>& edited,
              std::array<std::uint8_t, N>& onto) {
    for (std::size_t k = 0; k < N; ++k) {
        const auto changed = static_cast<std::uint8_t>(base[k] ^ edited[k]);
        onto[k] = static_cast<std::uint8_t>((onto[k] & ~changed) | (edited[k] & changed));
    }
}

// The width of the member field that starts at offset: the numbers of two
// and three bytes are one field each; every other byte is a field of its own.
std::size_t MemberFieldWidth(std::size_t offset) {
    if (offset == mon::Experience) {
        return 3;
    }
    constexpr std::array<std::size_t, 14> words = {mon::TrainerId,
                                                   mon::StatExperience,
                                                   mon::StatExperience + 2,
                                                   mon::StatExperience + 4,
                                                   mon::StatExperience + 6,
                                                   mon::StatExperience + 8,
                                                   mon::Dvs,
                                                   mon::Hp,
                                                   mon::MaxHp,
                                                   mon::Attack,
                                                   mon::Defense,
                                                   mon::Speed,
                                                   mon::SpecialAttack,
                                                   mon::SpecialDefense};
    for (const std::size_t word : words) {
        if (offset == word) {
            return 2;
        }
    }
    return 1;
}

void TakeMember(const PartyMon& base, const PartyMon& edited, PartyMon& onto) {
    for (std::size_t at = 0; at < layout::PartyMonWidth;) {
        const std::size_t width = MemberFieldWidth(at);
        bool changed = false;
        for (std::size_t i = at; i < at + width; ++i) {
            changed = changed || base.Bytes[i] != edited.Bytes[i];
        }
        for (std::size_t i = at; changed && i < at + width; ++i) {
            onto.Bytes[i] = edited.Bytes[i];
        }
        at += width;
    }
}

} // namespace

StateRecords MergeEdits(const StateRecords& base, const StateRecords& edited, StateRecords onto) {
    for (std::size_t m = 0; m < layout::PartySize; ++m) {
        TakeMember(base.Party[m], edited.Party[m], onto.Party[m]);
    }
    Take(base.PartyCount, edited.PartyCount, onto.PartyCount);
    TakeEach(base.PartySpecies.Entries, edited.PartySpecies.Entries, onto.PartySpecies.Entries);
    TakeEach(base.PartyNicknames, edited.PartyNicknames, onto.PartyNicknames);
    Take(base.PackCount, edited.PackCount, onto.PackCount);
    TakeEach(base.PackItems.Slots, edited.PackItems.Slots, onto.PackItems.Slots);
    Take(base.KeyCount, edited.KeyCount, onto.KeyCount);
    TakeEach(base.KeyItems.Entries, edited.KeyItems.Entries, onto.KeyItems.Entries);
    Take(base.PlayerName, edited.PlayerName, onto.PlayerName);
    Take(base.RivalName, edited.RivalName, onto.RivalName);
    Take(base.PlayerId, edited.PlayerId, onto.PlayerId);
    Take(base.Money, edited.Money, onto.Money);
    Take(base.PlayTime.Hours, edited.PlayTime.Hours, onto.PlayTime.Hours);
    Take(base.PlayTime.Minutes, edited.PlayTime.Minutes, onto.PlayTime.Minutes);
    TakeEach(base.OtNames, edited.OtNames, onto.OtNames);
    Take(base.Coins, edited.Coins, onto.Coins);
    TakeBits(base.Badges, edited.Badges, onto.Badges);
    TakeEach(base.TmHm, edited.TmHm, onto.TmHm);
    Take(base.Balls, edited.Balls, onto.Balls);
    Take(base.PcItems, edited.PcItems, onto.PcItems);
    Take(base.BattleMode, edited.BattleMode, onto.BattleMode);
    Take(base.CurrentBox, edited.CurrentBox, onto.CurrentBox);
    Take(base.Options, edited.Options, onto.Options);
    Take(base.MomSavings, edited.MomSavings, onto.MomSavings);
    Take(base.MomMode, edited.MomMode, onto.MomMode);
    TakeEach(base.BoxNames, edited.BoxNames, onto.BoxNames);
    if (edited.Unown && onto.Unown) {
        TakeEach(base.Unown ? *base.Unown : UnownLetters{}, *edited.Unown, *onto.Unown);
    }
    if (edited.Pokedex && onto.Pokedex) {
        const PokedexFlags none{};
        const PokedexFlags& from = base.Pokedex ? *base.Pokedex : none;
        TakeBits(from.Caught, edited.Pokedex->Caught, onto.Pokedex->Caught);
        TakeBits(from.Seen, edited.Pokedex->Seen, onto.Pokedex->Seen);
    }
    return onto;
}

} // namespace velmora
