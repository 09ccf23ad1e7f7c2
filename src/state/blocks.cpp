// The known blocks of a state: their decoding and their writing.
#include "state/blocks.h"

#include "state/bag.h"
#include "state/fields.h"
#include "state/layout.h"

#include <algorithm>

namespace velmora {
namespace {

using Bytes = std::span<const std::uint8_t>;

template <std::size_t N> Bytes AsBytes(const std::array<std::uint8_t, N>& a) {
    return Bytes(a);
}

std::uint32_t HighByteFirst(Bytes bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

// A list's count as a save writes it: within its row's maximum.
std::size_t CountOf(const StateRecords& records, const Field& countRow) {
    return std::min<std::size_t>(NumberOf(records, countRow),
                                 static_cast<std::size_t>(countRow.Maximum));
}

// Element k of a row as a save writes it, into out (Width bytes): a number
// high byte first, limited to what its bytes hold (and to its maximum where
// a save keeps it within); a list entry past the count as 0xFF; a pocket with
// its count within its slots and its end byte after the counted ones; any
// other bytes as held.
void Encode(const StateRecords& records, const Field& row, std::size_t k,
            std::span<std::uint8_t> out) {
    if (row.End == ListEnd::PastCount && k >= CountOf(records, CountRowOf(row))) {
        std::fill(out.begin(), out.end(), layout::ListEnd);
        return;
    }
    if (row.Kind == FieldKind::Number) {
        std::uint64_t value = NumberOf(records, row, k);
        if (row.SaveClamped) {
            value = std::min<std::uint64_t>(value, static_cast<std::uint64_t>(row.Maximum));
        }
        value = std::min<std::uint64_t>(value, (std::uint64_t{1} << (8 * row.Width)) - 1);
        for (std::size_t i = out.size(); i-- > 0;) {
            out[i] = static_cast<std::uint8_t>(value & 0xFF);
            value >>= 8;
        }
        return;
    }
    const Bytes held = BytesOf(records, row, k);
    std::copy(held.begin(), held.end(), out.begin());
    if (row.Kind == FieldKind::Pocket) {
        bag::PlacePocketEnd(out);
    }
}

// Whether a save writes the block (or, for a row whose elements are written
// each on its own, element k of it).
bool Writes(const Field& first, const StateRecords& records, const SaveOptions& options,
            std::size_t k = 0) {
    switch (first.Save) {
    case FieldSave::Always:
        return true;
    case FieldSave::UnlessKeyCountKept:
        return !options.KeepFileKeyCount;
    case FieldSave::WhenEdited:
        return Holds(records, first) && options.Edited.InBlock(first);
    case FieldSave::EachWhenEdited:
        return Holds(records, first) && options.Edited.Has(first, k);
    case FieldSave::Never:
        break;
    }
    return false;
}

// The bytes of a block, from its first byte to its last, as a save writes them.
std::vector<std::uint8_t> EncodeBlock(const StateRecords& records, std::span<const Field> block) {
    const std::size_t begin = block.front().Offset;
    std::size_t end = begin;
    for (const Field& row : block) {
        end = std::max(end, EndOf(row));
    }
    std::vector<std::uint8_t> bytes(end - begin);
    for (const Field& row : block) {
        for (std::size_t k = 0; k < row.Count; ++k) {
            Encode(records, row, k,
                   std::span<std::uint8_t>(bytes).subspan(OffsetOf(row, k) - begin, row.Width));
        }
    }
    return bytes;
}

// The fixed patterns of the ticked save options, in the order of the options.
bool WritePatterns(BlockWriter& out, const SaveOptions& opt) {
    namespace L = layout;
    if (opt.Badges && !out.Write(Row("bag.badges").Offset, L::AllBadges)) {
        return false;
    }
    if (opt.TmHm && !out.Fill(Row("bag.tm_hm").Offset, L::TmHmCount, L::TmHmQuantity)) {
        return false;
    }
    if (opt.FullPokedex && !out.Write(Row("bag.pokedex.caught").Offset,
                                      AsBytes(bag::PokedexBytes(bag::FullPokedex())))) {
        return false;
    }
    if (opt.PokeGear && !out.Write(L::PokeGearOffset, L::FullPokeGear)) {
        return false;
    }
    if (opt.AllBalls) {
        BallPocket balls{};
        balls[0] = static_cast<std::uint8_t>(L::BallSlotCount);
        for (std::size_t s = 0; s < L::BallSlotCount; ++s) {
            balls[1 + 2 * s] = L::BallItems[s];
            balls[2 + 2 * s] = L::BallQuantity;
        }
        balls.back() = L::ListEnd;
        if (!out.Write(Row("bag.balls").Offset, AsBytes(balls))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool WriteBlocks(BlockWriter& out, const StateRecords& records, const SaveOptions& opt) {
    for (std::size_t at = 0; at < Fields.size();) {
        const Field& first = Fields[at];
        const std::span<const Field> block = BlockAt(first);
        at += block.size();
        if (first.Key == PatternsBefore && !WritePatterns(out, opt)) {
            return false;
        }
        if (first.Save == FieldSave::EachWhenEdited) {
            std::array<std::uint8_t, 64> bytes{};
            for (std::size_t k = 0; k < first.Count; ++k) {
                const std::span<std::uint8_t> element(bytes.data(), first.Width);
                if (Writes(first, records, opt, k)) {
                    Encode(records, first, k, element);
                    if (!out.Write(OffsetOf(first, k), element)) {
                        return false;
                    }
                }
            }
            continue;
        }
        if (!Writes(first, records, opt)) {
            continue;
        }
        if (!out.Write(first.Offset, EncodeBlock(records, block))) {
            return false;
        }
        // Then the end byte after the counted entries of a list, with its
        // count. A list whose entries past the count are written as 0xFF
        // needs it only when it is full: the roster's end after six members
        // (0x3B49), which parts of the game walk to without the count.
        for (const Field& row : block) {
            if (row.End == ListEnd::None) {
                continue;
            }
            const Field& count = CountRowOf(row);
            const std::size_t counted = CountOf(records, count);
            if (row.End == ListEnd::PastCount && counted < row.Count) {
                continue;
            }
            if (Writes(count, records, opt) &&
                !out.Write(OffsetOf(row, counted), layout::ListEnd)) {
                return false;
            }
        }
    }
    return true;
}

StateRecords DecodeRecords(const StateBlock& block, std::span<const std::uint8_t> file) {
    StateRecords records;
    for (std::size_t at = 0; at < Fields.size();) {
        const std::span<const Field> rows = BlockAt(Fields[at]);
        at += rows.size();
        // A block past the one read is read when the file reaches its end and
        // left out of the records when the file is shorter.
        std::size_t end = 0;
        for (const Field& row : rows) {
            end = std::max(end, EndOf(row));
        }
        const bool read = end <= layout::ReadEnd;
        if (!read && file.size() < end) {
            continue;
        }
        for (const Field& row : rows) {
            if (!Holds(records, row)) {
                row.Make(records);
            }
            for (std::size_t k = 0; k < row.Count; ++k) {
                const std::size_t offset = OffsetOf(row, k);
                const Bytes bytes =
                    read ? Bytes(block).subspan(offset - layout::ReadBegin, row.Width)
                         : file.subspan(offset, row.Width);
                if (row.Set != nullptr) {
                    row.Set(records, HighByteFirst(bytes));
                } else {
                    const std::span<std::uint8_t> held = row.Held(records, k);
                    std::copy(bytes.begin(), bytes.end(), held.begin());
                }
            }
        }
    }
    return records;
}

} // namespace velmora
