// Loads arbitrary file contents and saves them back, all in memory: a load
// never crashes, refuses exactly the files too short to hold a state, and a
// save of what was loaded reports only ranges of the editor's blocks, changes
// no byte outside the ranges it reports, and reads back the records as saved.
// The save into memory writes the same blocks through the same writer as a
// save into a file (the state tests hold the two to the same bytes).
#include "state/layout.h"
#include "state/statefile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace L = velmora::layout;

// What a refusal calls the input.
const std::string Name = "fuzz input";

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Whether a save with options o may write byte i: the blocks of the layout,
// listed by hand.
bool InLayout(std::size_t i, const velmora::SaveOptions& o) {
    const auto in = [i](std::size_t b, std::size_t e) { return i >= b && i < e; };
    return in(0x32C1, 0x32CB) || in(0x32D9, 0x32E1) || in(0x330B, 0x330E) || in(0x3693, 0x3696) ||
           in(0x36D7, 0x3710) || in(0x3B42, 0x3B49) || in(0x3B4A, 0x3C6A) || in(0x3CAC, 0x3CEE) ||
           (o.Badges && i == 0x369C) || (o.TmHm && in(0x369E, 0x36D7)) ||
           (o.PkBalls && in(0x371C, 0x3736)) || (o.PokeGear && i == 0x379C) ||
           (o.PokeDex && in(0x3D04, 0x3D44)) || (o.Edited.Coins && in(0x369A, 0x369C)) ||
           (o.Edited.Badges && in(0x369C, 0x369E)) || (o.Edited.TmHm && in(0x369E, 0x36D7)) ||
           (o.Edited.Balls && in(0x371C, 0x3736)) || (o.Edited.PcItems && in(0x3736, 0x379C)) ||
           (o.Edited.Pokedex && in(0x3D04, 0x3D44)) || (o.Edited.Options && i == 0x32B9) ||
           (o.Edited.MomSavings && in(0x3696, 0x3699)) || (o.Edited.MomMode && i == 0x3699) ||
           (o.Edited.BoxNames && in(0x39DF, 0x3A5D)) || (o.Edited.Unown && in(0x3D44, 0x3D5E));
}

// What a reload gives after `saved` was written over a file whose key count
// byte was fileKeyCount: the counts within their lists, each list's end byte
// over the entry after its count, the ID and the money within their bytes.
velmora::StateRecords AfterSave(const velmora::StateRecords& saved, const velmora::SaveOptions& o,
                                std::uint8_t fileKeyCount) {
    velmora::StateRecords r = saved;
    const std::size_t party = std::clamp<std::size_t>(saved.PartyCount, 1, L::PartySize);
    r.PartyCount = static_cast<std::uint8_t>(party);
    std::fill(r.PartySpecies.Entries.begin() + static_cast<long>(party),
              r.PartySpecies.Entries.end(), L::ListEnd);
    const std::size_t pack = std::min<std::size_t>(saved.PackCount, L::PackSlotCount);
    r.PackCount = static_cast<std::uint8_t>(pack);
    if (pack < L::PackSlotCount) {
        r.PackItems.Slots[pack].Item = L::ListEnd;
    }
    if (o.KeepFileKeyCount) {
        r.KeyCount = fileKeyCount;
    } else {
        const std::size_t keys = std::min<std::size_t>(saved.KeyCount, L::KeyEntryCount);
        r.KeyCount = static_cast<std::uint8_t>(keys);
        if (keys < L::KeyEntryCount) {
            r.KeyItems.Entries[keys] = L::ListEnd;
        }
    }
    r.PlayerId = std::min<std::uint32_t>(saved.PlayerId, 0xFFFF);
    r.Money = std::min<std::uint32_t>(saved.Money, 0xFFFFFF);
    // An edited pocket goes back with its count within its slots and its end
    // byte after the counted ones; the ticked patterns go over the edits.
    const auto ended = [](auto pocket) {
        const std::size_t count = std::min<std::size_t>(pocket[0], (pocket.size() - 2) / 2);
        pocket[0] = static_cast<std::uint8_t>(count);
        pocket[1 + 2 * count] = L::ListEnd;
        return pocket;
    };
    if (o.Edited.Balls) {
        r.Balls = ended(saved.Balls);
    }
    if (o.Edited.PcItems) {
        r.PcItems = ended(saved.PcItems);
    }
    if (o.Edited.MomSavings) {
        r.MomSavings = std::min<std::uint32_t>(saved.MomSavings, L::MomSavingsMaximum);
    }
    if (o.Badges) {
        r.Badges[0] = L::AllBadges;
    }
    if (o.TmHm) {
        r.TmHm.fill(L::TmHmQuantity);
    }
    if (o.PkBalls) {
        r.Balls[0] = static_cast<std::uint8_t>(L::BallSlotCount);
        for (std::size_t s = 0; s < L::BallSlotCount; ++s) {
            r.Balls[1 + 2 * s] = L::BallItems[s];
            r.Balls[2 + 2 * s] = L::BallQuantity;
        }
        r.Balls.back() = L::ListEnd;
    }
    if (o.PokeDex) {
        velmora::PokedexFlags& dex = r.Pokedex.emplace();
        // Species 1..251: 31 bytes 0xFF, then the three bits of 249..251.
        for (auto* half : {&dex.Caught, &dex.Seen}) {
            half->fill(0xFF);
            half->back() = 0x07;
        }
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte sets the file's length around the minimum, the second the
    // save options; the rest lands from the first byte loading reads.
    const std::size_t length = L::MinimumStateSize - 128 + data[0] * 2;
    const std::uint8_t options = data[1];
    std::vector<std::uint8_t> file(length, 0x5A);
    const std::size_t n = std::min(size - 2, length > L::ReadBegin ? length - L::ReadBegin : 0);
    std::copy(data + 2, data + 2 + n, file.begin() + L::ReadBegin);

    const velmora::LoadResult loaded = velmora::LoadStateFromBytes(file, Name);
    Check(loaded.Records.has_value() == (length >= L::MinimumStateSize));
    if (!loaded.Records) {
        Check(!loaded.Error.empty());
        return 0;
    }
    const velmora::StateRecords& r = *loaded.Records;
    Check(loaded.Snapshot.Size == length);
    Check(r.Money == (std::uint32_t{file[L::MoneyOffset]} << 16 |
                      std::uint32_t{file[L::MoneyOffset + 1]} << 8 | file[L::MoneyOffset + 2]));
    Check(r.PlayerId ==
          (std::uint32_t{file[L::PlayerIdOffset]} << 8 | file[L::PlayerIdOffset + 1]));
    Check(r.PartyCount == file[L::PartyCountOffset] && r.PackCount == file[L::PackCountOffset] &&
          r.KeyCount == file[L::KeyCountOffset]);

    velmora::SaveOptions o;
    o.Badges = options & 1;
    o.TmHm = options & 2;
    o.PokeDex = options & 4;
    o.PokeGear = options & 8;
    o.PkBalls = options & 16;
    o.KeepFileKeyCount = options & 32;
    // The bag's blocks as loaded, marked edited: written back in place; and
    // so the rest of the trainer's.
    const bool edited = options & 64;
    const bool rest = options & 128;
    o.Edited = {edited, edited, edited, edited, edited, edited, rest, rest, rest, rest, rest};
    std::vector<std::uint8_t> after = file;
    const velmora::SaveResult saved = velmora::SaveStateToBytes(after, r, o);
    Check(saved.Ok && !saved.Written.empty());
    Check(after.size() == std::max<std::size_t>(length, o.PokeDex ? 0x3D44 : 0));
    // No byte outside the reported ranges changed: with the file's own bytes
    // put back into those ranges, the file is whole again.
    std::vector<std::uint8_t> restored = after;
    restored.resize(length);
    for (const velmora::ByteRange& range : saved.Written) {
        for (std::size_t i = range.Offset; i < range.Offset + range.Length; ++i) {
            Check(InLayout(i, o));
        }
        const std::size_t end = std::min(range.Offset + range.Length, length);
        if (range.Offset < end) {
            std::copy(file.begin() + static_cast<long>(range.Offset),
                      file.begin() + static_cast<long>(end),
                      restored.begin() + static_cast<long>(range.Offset));
        }
    }
    Check(restored == file);
    const velmora::LoadResult again = velmora::LoadStateFromBytes(after, Name);
    Check(again.Records && *again.Records == AfterSave(r, o, file[L::KeyCountOffset]));
    return 0;
}
