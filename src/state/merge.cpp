/*
 * Carries the differences between two sets of records over to a third, driven by the rows of the
 * field table. A first pass handles party members and pack slots, where one changed row brings
 * along the other rows of the same slot; a second pass handles the rows that merge by element or
 * by bit. Changes are judged from base and edited alone, and what they do not touch in the target
 * stays. MergeEdits pairs members by slot number and does not call PartyOrderChanged, so a caller
 * has to ask that first when members may have moved.
 */
#include "state/merge.h"

#include "state/fields.h"
#include "state/layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

namespace {

// Element k of row in `from` and `to`, compared and copied. A number held as
// a number goes by its value, so that a value its bytes cannot hold stays.
bool Differs(const StateRecords& from, const StateRecords& to, const Field& row, std::size_t k) {
    // A row with Get has one value for the whole records, so k plays no part.
    if (row.Get != nullptr) {
        return row.Get(from) != row.Get(to);
    }
    const std::span<const std::uint8_t> a = BytesOf(from, row, k);
    const std::span<const std::uint8_t> b = BytesOf(to, row, k);
    // Without this case the unequal lengths would make every element count as changed, even where
    // the edited block is all zeros.
    if (a.empty()) { // a block the base lacks counts as zeros
        return std::any_of(b.begin(), b.end(), [](std::uint8_t byte) { return byte != 0; });
    }
    return !std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void Take(const StateRecords& edited, StateRecords& onto, const Field& row, std::size_t k) {
    if (row.Get != nullptr) {
        row.Set(onto, row.Get(edited));
        return;
    }
    // The copy has the length of the edited bytes and does not check the target, so `onto` must
    // hold the same block at the same size.
    const std::span<const std::uint8_t> from = BytesOf(edited, row, k);
    std::copy(from.begin(), from.end(), row.Held(onto, k).begin());
}

// Takes every bit the player changed.
void TakeBits(const StateRecords& base, const StateRecords& edited, StateRecords& onto,
              const Field& row, std::size_t k) {
    const std::span<const std::uint8_t> was = BytesOf(base, row, k);
    const std::span<const std::uint8_t> now = BytesOf(edited, row, k);
    const std::span<std::uint8_t> into = row.Held(onto, k);
    for (std::size_t i = 0; i < into.size(); ++i) {
        // The XOR marks the bits that differ between base and edited; those come from edited and
        // the rest stay. With was 0011, now 0110 and into 1001, changed is 0101 and the result
        // 1100: bit 0 cleared, bit 2 set, bit 3 kept from the target.
        const auto changed = static_cast<std::uint8_t>((was.empty() ? 0 : was[i]) ^ now[i]);
        into[i] = static_cast<std::uint8_t>((into[i] & ~changed) | (now[i] & changed));
    }
}

} // namespace

StateRecords MergeEdits(const StateRecords& base, const StateRecords& edited, StateRecords onto) {
    // The rows of a unit that merges element k of several rows together.
    const auto unit = [](FieldMerge merge) {
        std::vector<const Field*> rows;
        for (const Field& row : Fields) {
            if (row.Merge == merge) {
                rows.push_back(&row);
            }
        }
        return rows;
    };
    for (const FieldMerge merge : {FieldMerge::Member, FieldMerge::PackSlot}) {
        const std::vector<const Field*> rows = unit(merge);
        // The first row's Count stands for the whole unit, so the table needs at least one row of
        // each unit kind, and all rows of a unit must have the same Count.
        for (std::size_t k = 0; k < rows.front()->Count; ++k) {
            // Decided for the slot as a whole before anything is copied. If only a nickname was
            // edited, the member's other rows are taken as well, and a different change to that
            // member in `onto` gives way.
            const bool changed = std::any_of(rows.begin(), rows.end(), [&](const Field* row) {
                return Differs(base, edited, *row, k);
            });
            for (const Field* row : rows) {
                if (changed) {
                    Take(edited, onto, *row, k);
                }
            }
        }
    }
    for (const Field& row : Fields) {
        // Unit rows were dealt with above. Both sides must hold the block, since its bytes are
        // read from one and written into the other.
        if ((row.Merge != FieldMerge::Element && row.Merge != FieldMerge::Bit) ||
            !Holds(edited, row) || !Holds(onto, row)) {
            continue;
        }
        for (std::size_t k = 0; k < row.Count; ++k) {
            if (row.Merge == FieldMerge::Bit) {
                TakeBits(base, edited, onto, row, k);
            } else if (Differs(base, edited, row, k)) {
                Take(edited, onto, row, k);
            }
        }
    }
    return onto;
}

bool PartyOrderChanged(const StateRecords& base, const StateRecords& edited) {
    if (base.PartyCount != edited.PartyCount) {
        return true;
    }
    // What says which member it is: what a move keeps and the game never changes.
    struct Identity {
        std::uint8_t Species = 0;
        std::uint16_t TrainerId = 0;
        std::uint16_t Dvs = 0;
        GameNickname OtName{};
        bool operator==(const Identity&) const = default;
    };
    const auto identity = [](const StateRecords& r, std::size_t k) {
        const PartyMon& m = r.Party.at(k);
        // Level, moves and nickname are left out, so editing them does not look like a move.
        return Identity{m.Species(), m.TrainerId(), m.Word(layout::mon::Dvs), r.OtNames.at(k)};
    };
    // The count byte can exceed the number of slots; the cap keeps the indexes below in range.
    const std::size_t count = std::min<std::size_t>(base.PartyCount, layout::PartySize);
    for (std::size_t k = 0; k < count; ++k) {
        if (identity(edited, k) == identity(base, k)) {
            continue;
        }
        for (std::size_t j = 0; j < count; ++j) {
            // From A, B to B, A, slot 0 holds B, which base had in slot 1, so the order changed.
            // If slot 0 becomes a C that base had nowhere, that is an ordinary edit. Swapping two
            // members of equal identity goes unnoticed.
            if (j != k && identity(edited, k) == identity(base, j)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace velmora
