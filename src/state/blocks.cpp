// The known blocks of a state: their decoding and their writing.
#include "state/blocks.h"

#include "state/bag.h"
#include "state/layout.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

using Bytes = std::span<const std::uint8_t>;

template <std::size_t N> Bytes AsBytes(const std::array<std::uint8_t, N>& a) {
    return Bytes(a);
}

// Writes value big-endian into the field, limited to what its bytes hold.
bool WriteNumber(BlockWriter& out, const NumberField& field, std::uint32_t value) {
    const std::uint64_t largest = (std::uint64_t{1} << (8 * field.Width)) - 1;
    const std::uint64_t kept = std::min<std::uint64_t>(value, largest);
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < field.Width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(kept >> (8 * (field.Width - 1 - i)) & 0xFF);
    }
    return out.Write(field.Offset, Bytes(bytes.data(), field.Width));
}

template <typename T> T Within(T value, T lo, T hi) {
    return std::clamp(value, lo, hi);
}

// The original trainers' names that the options mark as edited, each its own
// 11 bytes.
bool WriteOtNames(BlockWriter& out, const StateRecords& records, const SaveOptions& opt) {
    for (std::size_t m = 0; m < layout::PartySize; ++m) {
        if (opt.WriteOtName[m] && !out.Write(layout::OtNamesOffset + m * layout::OtNameWidth,
                                             AsBytes(records.OtNames[m]))) {
            return false;
        }
    }
    return true;
}

// The blocks the bag window changed, in file order: coins, both badge bytes,
// the machines, the balls, the PC items, the Pokédex (only when the file
// holds one); then, again in file order, the options, Mom's savings (within
// 0..999999) and her mode, the box names and the Unown letters (only when
// the file holds them). A pocket goes out whole, its end byte after the
// counted slots.
bool WriteEditedBlocks(BlockWriter& out, const StateRecords& records, const EditedBlocks& edited) {
    namespace L = layout;
    if (edited.Coins && !WriteNumber(out, CoinsField, records.Coins)) {
        return false;
    }
    if (edited.Badges && !out.Write(L::BadgeOffset, AsBytes(records.Badges))) {
        return false;
    }
    if (edited.TmHm && !out.Write(L::TmHmOffset, AsBytes(records.TmHm))) {
        return false;
    }
    if (edited.Balls &&
        !out.Write(L::BallCountOffset, AsBytes(bag::EncodedPocket(records.Balls)))) {
        return false;
    }
    if (edited.PcItems &&
        !out.Write(L::PcItemCountOffset, AsBytes(bag::EncodedPocket(records.PcItems)))) {
        return false;
    }
    if (edited.Pokedex && records.Pokedex &&
        !out.Write(L::PokedexOffset, AsBytes(bag::PokedexBytes(*records.Pokedex)))) {
        return false;
    }
    if (edited.Options && !out.Write(L::OptionsOffset, records.Options)) {
        return false;
    }
    if (edited.MomSavings &&
        !WriteNumber(out, MomSavingsField,
                     std::min<std::uint32_t>(records.MomSavings, L::MomSavingsMaximum))) {
        return false;
    }
    if (edited.MomMode && !out.Write(L::MomModeOffset, records.MomMode)) {
        return false;
    }
    if (edited.BoxNames) {
        std::array<std::uint8_t, L::BoxNamesWidth> names{};
        for (std::size_t box = 0; box < L::BoxCount; ++box) {
            std::copy(records.BoxNames[box].begin(), records.BoxNames[box].end(),
                      names.begin() + static_cast<std::ptrdiff_t>(box * L::BoxNameWidth));
        }
        if (!out.Write(L::BoxNamesOffset, AsBytes(names))) {
            return false;
        }
    }
    if (edited.Unown && records.Unown && !out.Write(L::UnownOffset, AsBytes(*records.Unown))) {
        return false;
    }
    return true;
}

void DecodeBlock(const StateBlock& block, StateRecords& r) {
    namespace L = layout;
    const Bytes b(block);
    const auto at = [&](std::size_t offset, std::size_t width) {
        return b.subspan(offset - L::ReadBegin, width);
    };
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        const Bytes mon = at(L::PartyOffset + m * L::PartyMonWidth, L::PartyMonWidth);
        std::copy(mon.begin(), mon.end(), r.Party[m].Bytes.begin());
        const Bytes nick = at(L::NicknamesOffset + m * L::NicknameWidth, L::NicknameWidth);
        std::copy(nick.begin(), nick.end(), r.PartyNicknames[m].begin());
    }
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        const Bytes name = at(L::OtNamesOffset + m * L::OtNameWidth, L::OtNameWidth);
        std::copy(name.begin(), name.end(), r.OtNames[m].begin());
    }
    const Bytes time = at(L::PlayTimeOffset, L::PlayTimeWidth);
    r.PlayTime = {static_cast<std::uint16_t>(time[0] << 8 | time[1]), time[L::HoursWidth]};
    r.PartyCount = at(L::PartyCountOffset, 1)[0];
    const Bytes species = at(L::PartySpeciesOffset, L::PartySize);
    std::copy(species.begin(), species.end(), r.PartySpecies.Entries.begin());
    const Bytes player = at(L::PlayerNameOffset, L::NameWidth);
    std::copy(player.begin(), player.end(), r.PlayerName.begin());
    const Bytes rival = at(L::RivalNameOffset, L::NameWidth);
    std::copy(rival.begin(), rival.end(), r.RivalName.begin());
    r.PackCount = at(L::PackCountOffset, 1)[0];
    const Bytes pack = at(L::PackSlotsOffset, L::PackSlotsWidth);
    for (std::size_t s = 0; s < L::PackSlotCount; ++s) {
        r.PackItems.Slots[s] = {pack[2 * s], pack[2 * s + 1]};
    }
    r.KeyCount = at(L::KeyCountOffset, 1)[0];
    const Bytes keys = at(L::KeyEntriesOffset, L::KeyEntryCount);
    std::copy(keys.begin(), keys.end(), r.KeyItems.Entries.begin());
    for (const NumberField& field : NumberFields) {
        std::uint32_t value = 0;
        for (const std::uint8_t byte : at(field.Offset, field.Width)) {
            value = value << 8 | byte;
        }
        r.*field.Member = value;
    }
}

// The bag window's blocks inside the block read: coins, badges, machines and
// both pockets, each as its file bytes; and the rest of the trainer: the
// battle mode, the options, Mom's savings and mode, the current box and the
// box names.
void DecodeBagBlocks(const StateBlock& block, StateRecords& r) {
    namespace L = layout;
    const auto copy = [&block](std::size_t offset, auto& into) {
        const auto from = block.begin() + static_cast<std::ptrdiff_t>(offset - L::ReadBegin);
        std::copy(from, from + static_cast<std::ptrdiff_t>(into.size()), into.begin());
    };
    const auto number = [&block](const NumberField& field) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < field.Width; ++i) {
            value = value << 8 | block[field.Offset - L::ReadBegin + i];
        }
        return value;
    };
    const auto byte = [&block](std::size_t offset) { return block[offset - L::ReadBegin]; };
    r.Coins = number(CoinsField);
    copy(L::BadgeOffset, r.Badges);
    copy(L::TmHmOffset, r.TmHm);
    copy(L::BallCountOffset, r.Balls);
    copy(L::PcItemCountOffset, r.PcItems);
    r.BattleMode = byte(L::BattleModeOffset);
    r.Options = byte(L::OptionsOffset);
    r.MomSavings = number(MomSavingsField);
    r.MomMode = byte(L::MomModeOffset);
    r.CurrentBox = byte(L::CurrentBoxOffset);
    for (std::size_t box = 0; box < L::BoxCount; ++box) {
        copy(L::BoxNamesOffset + box * L::BoxNameWidth, r.BoxNames[box]);
    }
}

// The Pokédex lies after the block read; it is read when the file reaches
// its end, and left empty when the file is shorter.
std::optional<PokedexFlags> ReadPokedex(Bytes file) {
    namespace L = layout;
    if (file.size() < L::PokedexEnd) {
        return std::nullopt;
    }
    const Bytes bytes = file.subspan(L::PokedexOffset, L::PokedexWidth);
    PokedexFlags flags{};
    std::copy(bytes.begin(), bytes.begin() + L::PokedexFlagsWidth, flags.Caught.begin());
    std::copy(bytes.begin() + L::PokedexFlagsWidth, bytes.end(), flags.Seen.begin());
    return flags;
}

// The Unown letters lie after the Pokédex; like it, they are read when the
// file reaches their end and left empty when the file is shorter.
std::optional<UnownLetters> ReadUnown(Bytes file) {
    if (file.size() < layout::UnownEnd) {
        return std::nullopt;
    }
    const Bytes bytes = file.subspan(layout::UnownOffset, layout::UnownWidth);
    UnownLetters letters{};
    std::copy(bytes.begin(), bytes.end(), letters.begin());
    return letters;
}

} // namespace

bool WriteBlocks(BlockWriter& out, const StateRecords& records, const SaveOptions& opt) {
    namespace L = layout;

    if (!out.Write(L::PlayerNameOffset, AsBytes(records.PlayerName)) ||
        !out.Write(L::RivalNameOffset, AsBytes(records.RivalName))) {
        return false;
    }

    // Species list: count, the first count entries, 0xFF in the others.
    const int partyCount =
        Within<int>(records.PartyCount, L::PartyCountMinimum, L::PartyCountMaximum);
    std::array<std::uint8_t, L::SpeciesListSpan> species{};
    species.fill(L::ListEnd);
    species[0] = static_cast<std::uint8_t>(partyCount);
    for (int i = 1; i <= partyCount; ++i) {
        species[static_cast<std::size_t>(i)] = records.PartySpecies.Entries[i - 1];
    }
    if (!out.Write(L::PartyCountOffset, AsBytes(species))) {
        return false;
    }
    // A full party's roster ends at the byte after its sixth entry, as the
    // game keeps it: parts of the game walk the roster up to that 0xFF, past
    // the count, and a count raised to 6 here would leave whatever was there.
    if (partyCount == L::PartyCountMaximum &&
        !out.Write(L::PartySpeciesOffset + L::PartySize, L::ListEnd)) {
        return false;
    }

    // Pack: count, all 20 slots, then the end byte after the counted slots.
    const int packCount = Within<int>(records.PackCount, 0, L::PackCountMaximum);
    std::array<std::uint8_t, 1 + L::PackSlotsWidth> pack{};
    pack[0] = static_cast<std::uint8_t>(packCount);
    for (std::size_t s = 0; s < L::PackSlotCount; ++s) {
        pack[1 + 2 * s] = records.PackItems.Slots[s].Item;
        pack[2 + 2 * s] = records.PackItems.Slots[s].Quantity;
    }
    if (!out.Write(L::PackCountOffset, AsBytes(pack)) ||
        !out.Write(L::PackSlotsOffset + L::ItemSlotWidth * static_cast<std::size_t>(packCount),
                   L::ListEnd)) {
        return false;
    }

    // Key items: the 13 entries we hold. The count and the end byte stay as the
    // file has them when a longer pocket was loaded and its count left alone.
    const int keyCount = Within<int>(records.KeyCount, 0, L::KeyCountMaximum);
    if (!opt.KeepFileKeyCount &&
        !out.Write(L::KeyCountOffset, static_cast<std::uint8_t>(keyCount))) {
        return false;
    }
    if (!out.Write(L::KeyEntriesOffset, AsBytes(records.KeyItems.Entries))) {
        return false;
    }
    if (!opt.KeepFileKeyCount &&
        !out.Write(L::KeyEntriesOffset + static_cast<std::size_t>(keyCount), L::ListEnd)) {
        return false;
    }

    if (!WriteOtNames(out, records, opt)) {
        return false;
    }

    // What the bag window changed, then the save options over it.
    if (!WriteEditedBlocks(out, records, opt.Edited)) {
        return false;
    }

    if (opt.Badges && !out.Write(L::BadgeOffset, L::AllBadges)) {
        return false;
    }
    if (opt.TmHm && !out.Fill(L::TmHmOffset, L::TmHmCount, L::TmHmQuantity)) {
        return false;
    }
    if (opt.PokeDex &&
        !out.Write(L::PokedexOffset, AsBytes(bag::PokedexBytes(bag::FullPokedex())))) {
        return false;
    }
    if (opt.PokeGear && !out.Write(L::PokeGearOffset, L::FullPokeGear)) {
        return false;
    }
    if (opt.PkBalls) {
        std::array<std::uint8_t, 2 + L::BallSlotCount * L::ItemSlotWidth> balls{};
        balls[0] = static_cast<std::uint8_t>(L::BallSlotCount);
        for (std::size_t s = 0; s < L::BallSlotCount; ++s) {
            balls[1 + 2 * s] = L::BallItems[s];
            balls[2 + 2 * s] = L::BallQuantity;
        }
        balls.back() = L::ListEnd;
        if (!out.Write(L::BallCountOffset, AsBytes(balls))) {
            return false;
        }
    }

    // The player ID and the money, big-endian.
    for (const NumberField& field : NumberFields) {
        if (!WriteNumber(out, field, records.*field.Member)) {
            return false;
        }
    }

    // Party, play time and nicknames.
    std::array<std::uint8_t, L::PartyWidth> party{};
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        std::memcpy(party.data() + m * L::PartyMonWidth, records.Party[m].Bytes.data(),
                    L::PartyMonWidth);
    }
    const std::array<std::uint8_t, L::PlayTimeWidth> time = {
        static_cast<std::uint8_t>(records.PlayTime.Hours >> 8),
        static_cast<std::uint8_t>(records.PlayTime.Hours & 0xFF), records.PlayTime.Minutes};
    std::array<std::uint8_t, L::NicknamesWidth> nicks{};
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        std::memcpy(nicks.data() + m * L::NicknameWidth, records.PartyNicknames[m].data(),
                    L::NicknameWidth);
    }
    return out.Write(L::PartyOffset, AsBytes(party)) &&
           out.Write(L::PlayTimeOffset, AsBytes(time)) &&
           out.Write(L::NicknamesOffset, AsBytes(nicks));
}

StateRecords DecodeRecords(const StateBlock& block, std::span<const std::uint8_t> file) {
    StateRecords records;
    DecodeBlock(block, records);
    DecodeBagBlocks(block, records);
    records.Pokedex = ReadPokedex(file);
    records.Unown = ReadUnown(file);
    return records;
}

} // namespace velmora
