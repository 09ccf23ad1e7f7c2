// What the fuzzers expect of a save: the bytes it may write, the bytes it
// left alone, and the records a load reads back from what it wrote. Shared
// by fuzz_load (a save of the records as loaded, in memory) and fuzz_save
// (a save of edited records, on disk).
#pragma once

#include "state/fields.h"
#include "state/layout.h"
#include "state/statefile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace velmora::fuzz {

namespace L = layout;

inline void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Whether a save with options o may write byte i: the blocks of the layout,
// listed by hand.
inline bool InLayout(std::size_t i, const SaveOptions& o) {
    const auto in = [i](std::size_t b, std::size_t e) { return i >= b && i < e; };
    // A block marked edited (any element of its rows).
    const auto edited = [&o](std::string_view key) { return o.Edited.InBlock(*FindRow(key)); };
    const bool otName = [&] {
        for (std::size_t m = 0; m < L::PartySize; ++m) {
            const std::size_t begin = 0x3C6A + m * 11;
            if (o.Edited.Has(Row("party.ot_name"), m) && in(begin, begin + 11)) {
                return true;
            }
        }
        return false;
    }();
    return in(0x32C1, 0x32CB) || in(0x32D9, 0x32E1) || in(0x330B, 0x330E) || in(0x3693, 0x3696) ||
           in(0x36D7, 0x3710) || in(0x3B42, 0x3B4A) || in(0x3B4A, 0x3C6A) || in(0x3CAC, 0x3CEE) ||
           otName || (o.Badges && i == 0x369C) || (o.TmHm && in(0x369E, 0x36D7)) ||
           (o.AllBalls && in(0x371C, 0x3736)) || (o.PokeGear && i == 0x379C) ||
           (o.FullPokedex && in(0x3D04, 0x3D44)) || (edited("bag.coins") && in(0x369A, 0x369C)) ||
           (edited("bag.badges") && in(0x369C, 0x369E)) ||
           (edited("bag.tm_hm") && in(0x369E, 0x36D7)) ||
           (edited("bag.balls") && in(0x371C, 0x3736)) ||
           (edited("bag.pc_items") && in(0x3736, 0x379C)) ||
           (edited("bag.pokedex.caught") && in(0x3D04, 0x3D44)) ||
           (edited("trainer.options") && i == 0x32B9) ||
           (edited("mom.savings") && in(0x3696, 0x3699)) || (edited("mom.mode") && i == 0x3699) ||
           (edited("box.name") && in(0x39DF, 0x3A5D)) || (edited("unown") && in(0x3D44, 0x3D5E)) ||
           (edited("daycare.man") && in(L::DayCareOffset, L::DayCareOffset + L::DayCareWidth)) ||
           (edited("beasts.beast") && in(L::BeastsOffset, L::BlocksEnd));
}

// Checks a save that turned `before` into `after` and reported `written`:
// the file keeps its length (but for a Pokédex pattern written past a short
// file's end), every range written lies in the blocks the options allow, and
// with `before`'s bytes put back into those ranges the file is whole again.
inline void CheckOnlyWritten(const std::vector<std::uint8_t>& before,
                             const std::vector<std::uint8_t>& after,
                             const std::vector<ByteRange>& written, const SaveOptions& o) {
    Check(!written.empty());
    Check(after.size() == std::max<std::size_t>(before.size(), o.FullPokedex ? L::PokedexEnd : 0));
    std::vector<std::uint8_t> restored = after;
    restored.resize(before.size());
    for (const ByteRange& range : written) {
        for (std::size_t i = range.Offset; i < range.Offset + range.Length; ++i) {
            Check(InLayout(i, o));
        }
        const std::size_t end = std::min(range.Offset + range.Length, before.size());
        if (range.Offset < end) {
            std::copy(before.begin() + static_cast<long>(range.Offset),
                      before.begin() + static_cast<long>(end),
                      restored.begin() + static_cast<long>(range.Offset));
        }
    }
    Check(restored == before);
}

// What a reload gives after `saved` was written with options o over a file
// whose key count byte was fileKeyCount: the counts within their lists (a
// party of 0 stays 0), each
// list's end byte over the entry after its count, the ID, the money and the
// coins within their bytes, Mom's savings within 999999, the ticked patterns
// over the edits.
inline StateRecords AfterSave(const StateRecords& saved, const SaveOptions& o,
                              std::uint8_t fileKeyCount) {
    StateRecords r = saved;
    const std::size_t party = std::min<std::size_t>(saved.PartyCount, L::PartySize);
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
    if (o.Edited.Has(Row("bag.coins"))) {
        r.Coins = std::min<std::uint32_t>(saved.Coins, 0xFFFF);
    }
    if (o.Edited.Has(Row("bag.balls"))) {
        r.Balls = ended(saved.Balls);
    }
    if (o.Edited.Has(Row("bag.pc_items"))) {
        r.PcItems = ended(saved.PcItems);
    }
    if (o.Edited.Has(Row("mom.savings"))) {
        r.MomSavings = std::min<std::uint32_t>(saved.MomSavings, L::MomSavingsMaximum);
    }
    if (o.Badges) {
        r.Badges[0] = L::AllBadges;
    }
    if (o.TmHm) {
        r.TmHm.fill(L::TmHmQuantity);
    }
    if (o.AllBalls) {
        r.Balls[0] = static_cast<std::uint8_t>(L::BallSlotCount);
        for (std::size_t s = 0; s < L::BallSlotCount; ++s) {
            r.Balls[1 + 2 * s] = L::BallItems[s];
            r.Balls[2 + 2 * s] = L::BallQuantity;
        }
        r.Balls.back() = L::ListEnd;
    }
    if (o.FullPokedex) {
        PokedexFlags& dex = r.Pokedex.emplace();
        // Species 1..251: 31 bytes 0xFF, then the three bits of 249..251.
        for (auto* half : {&dex.Caught, &dex.Seen}) {
            half->fill(0xFF);
            half->back() = 0x07;
        }
    }
    return r;
}

// The save options of a pattern byte: bits 0..5 the five patterns and
// KeepFileKeyCount.
inline SaveOptions PatternOptions(std::uint8_t bits) {
    SaveOptions o;
    o.Badges = bits & 1;
    o.TmHm = bits & 2;
    o.FullPokedex = bits & 4;
    o.PokeGear = bits & 8;
    o.AllBalls = bits & 16;
    o.KeepFileKeyCount = bits & 32;
    return o;
}

} // namespace velmora::fuzz
