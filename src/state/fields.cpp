// What follows from the rows of the field table: values, the load's clamps,
// the edited blocks and the changes between two records.
#include "state/fields.h"

#include <algorithm>
#include <charconv>

namespace velmora {

namespace {

// The records, for a row's accessor, which hands out bytes to write through;
// reading through it changes nothing.
StateRecords& Unlocked(const StateRecords& records) {
    // The accessor takes non-const records so that one function serves both reading and writing.
    // The cast is sound only while callers here do no more than read the span or test whether it
    // is empty.
    return const_cast<StateRecords&>(records);
}

// Shifts each byte in from the right, so 01 86 A0 gives 100000. An empty span gives 0, and of more
// than four bytes only the last four would count.
std::uint32_t HighByteFirst(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

// Fills from the last byte back: 1000 in three bytes becomes 00 03 E8. High bits that do not fit
// are dropped silently, so callers bring the value into range first.
void PutHighByteFirst(std::uint32_t value, std::span<std::uint8_t> bytes) {
    for (std::size_t i = bytes.size(); i-- > 0;) {
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// UTF-8 of a name's characters, and back; false for text that is not UTF-8.
std::string Utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9, for example, becomes C3 A9: its top bits (3) go into the lead byte and its
            // low six (29) into the next.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Decoded characters are appended to out, and those before a bad byte stay there on failure, so
// out is of use only when this returns true.
bool FromUtf8(std::string_view text, std::u32string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length of the sequence: 110 means 2, 1110 means 3,
        // 11110 means 4. A continuation byte in the lead's place gets 0 and is refused.
        const std::size_t length = lead < 0x80       ? 1
                                   : lead >> 5 == 6  ? 2
                                   : lead >> 4 == 14 ? 3
                                   : lead >> 3 == 30 ? 4
                                                     : 0;
        // The sequence has to end within the text, or the loop below would read past it.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // The mask strips the length bits from the lead: for length 2 it is 1F, for 3 it is 0F,
        // for 4 it is 07.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next >> 6 != 2) {
                return false;
            }
            c = c << 6 | (next & 0x3F);
        }
        out += c;
        i += length;
    }
    return true;
}

} // namespace

const Field* FindRow(std::string_view key) {
    const auto found = std::find_if(Fields.begin(), Fields.end(),
                                    [key](const Field& row) { return row.Key == key; });
    return found == Fields.end() ? nullptr : &*found;
}

const Field& CountRowOf(const Field& entries) {
    return *FindRow(entries.CountedBy); // every CountedBy names a row (RowsAreSound)
}

// The row must be an element of Fields itself, not a copy, because RowIndex subtracts addresses.
// From "daycare.man" the span runs over six rows and stops at "beasts.beast", which is not joined;
// from a row inside a block it gives only the rest of that block.
std::span<const Field> BlockAt(const Field& first) {
    std::size_t end = RowIndex(first) + 1;
    while (end < Fields.size() && Fields[end].Joined) {
        ++end;
    }
    return std::span<const Field>(Fields).subspan(RowIndex(first), end - RowIndex(first));
}

// A row without Held keeps its number in the records directly and so is never lacking. For the
// others element 0 answers for the whole row.
bool Holds(const StateRecords& records, const Field& row) {
    return row.Held == nullptr || !row.Held(Unlocked(records), 0).empty();
}

std::span<const std::uint8_t> BytesOf(const StateRecords& records, const Field& row,
                                      std::size_t index) {
    if (row.Held == nullptr) {
        return {};
    }
    return row.Held(Unlocked(records), index);
}

// A block the records lack reads as 0 here, so a caller that must tell it from a real 0 asks Holds
// first.
std::uint32_t NumberOf(const StateRecords& records, const Field& row, std::size_t index) {
    return row.Get != nullptr ? row.Get(records) : HighByteFirst(BytesOf(records, row, index));
}

std::string ValueText(const StateRecords& records, const Field& row, std::size_t index) {
    if (!Holds(records, row)) {
        return {};
    }
    switch (row.Kind) {
    case FieldKind::Number:
        return std::to_string(NumberOf(records, row, index));
    case FieldKind::Name:
        return Utf8(
            ShownGameText(BytesOf(records, row, index), static_cast<std::size_t>(row.Maximum)));
    case FieldKind::Bits:
    case FieldKind::Bytes:
    case FieldKind::Pocket:
        break;
    }
    std::string text;
    constexpr char Digits[] = "0123456789ABCDEF";
    for (const std::uint8_t byte : BytesOf(records, row, index)) {
        text += text.empty() ? "" : " ";
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

// Each check comes before the write it guards, so a refused text leaves the records as they were.
std::string SetValueText(StateRecords& records, const Field& row, std::size_t index,
                         std::string_view text) {
    // Tested before any accessor runs with this index, since many of them use at(), which throws
    // past the end.
    if (index >= row.Count) {
        return "there are " + std::to_string(row.Count) + " of them";
    }
    if (!Holds(records, row)) {
        return "the file ends before it";
    }
    if (row.Kind == FieldKind::Number) {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end must be the end of the text, which refuses "12x" as well as an empty text.
        // Parsing into a signed 64-bit value lets "-1" fail the minimum instead of wrapping to a
        // large number.
        if (error != std::errc() || end != text.data() + text.size() || value < row.Minimum ||
            value > row.Maximum) {
            return "a number from " + std::to_string(row.Minimum) + " to " +
                   std::to_string(row.Maximum) + " is needed";
        }
        if (row.Set != nullptr) {
            row.Set(records, static_cast<std::uint32_t>(value));
        } else {
            PutHighByteFirst(static_cast<std::uint32_t>(value), row.Held(records, index));
        }
        return {};
    }
    const std::span<std::uint8_t> held = row.Held(records, index);
    if (row.Kind == FieldKind::Name) {
        std::u32string chars;
        const bool font =
            FromUtf8(text, chars) && std::all_of(chars.begin(), chars.end(), IsGameFontCharacter);
        // The length counts decoded characters, not UTF-8 bytes, so an accented letter counts
        // once.
        if (!font || chars.size() > static_cast<std::size_t>(row.Maximum)) {
            return "a name of at most " + std::to_string(row.Maximum) +
                   " of the game's characters is needed";
        }
        const std::string typed = EncodeGameText(chars, held.size());
        std::vector<std::uint8_t> bytes(typed.begin(), typed.end());
        // Copying a fresh encoding over a name that shows the same could change the bytes after
        // its terminator, and EditedSince would then mark a box name or trainer name nobody
        // edited.
        if (!SameShownName(bytes, held, static_cast<std::size_t>(row.Maximum))) {
            std::copy(bytes.begin(), bytes.end(), held.begin());
        }
        return {};
    }
    std::vector<std::uint8_t> bytes;
    // Each step takes two digits and a separator. For "0A FF" the pairs start at 0 and 3, and the
    // last one needs no space after it.
    for (std::size_t i = 0; i < text.size(); i += 3) {
        std::uint8_t byte = 0;
        const char* from = text.data() + i;
        const auto [end, error] =
            std::from_chars(from, text.data() + std::min(i + 2, text.size()), byte, 16);
        if (error != std::errc() || end != from + 2 ||
            (i + 2 < text.size() && text[i + 2] != ' ')) {
            // Dropping what was read makes the size check below refuse the text, so a malformed
            // pair and a wrong number of bytes share one message.
            bytes.clear();
            break;
        }
        bytes.push_back(byte);
    }
    if (bytes.size() != held.size()) {
        return std::to_string(held.size()) + " bytes in hexadecimal pairs are needed";
    }
    std::copy(bytes.begin(), bytes.end(), held.begin());
    return {};
}

namespace {

std::span<std::uint8_t> MemberElement(PartyMon& member, const layout::mon::MemberField& field,
                                      std::size_t k) {
    // An index past the field's count lands on its last element: k = 7 in a field of 4 gives
    // element 3. This keeps the span within the field.
    const std::size_t at = field.Offset + std::min(k, field.Count - 1) * field.Width;
    return std::span<std::uint8_t>(member.Bytes).subspan(at, field.Width);
}

} // namespace

std::uint32_t MemberNumber(const PartyMon& member, const layout::mon::MemberField& field,
                           std::size_t k) {
    return HighByteFirst(MemberElement(const_cast<PartyMon&>(member), field, k));
}

void StoreMemberNumber(PartyMon& member, const layout::mon::MemberField& field, std::size_t k,
                       std::uint32_t value) {
    // Computed in 64 bits because a four-byte field needs a shift by 32. In a two-byte field the
    // largest is 65535, so 70000 is stored as 65535 rather than losing its high bits.
    const std::uint64_t largest = (std::uint64_t{1} << (8 * field.Width)) - 1;
    PutHighByteFirst(static_cast<std::uint32_t>(std::min<std::uint64_t>(value, largest)),
                     MemberElement(member, field, k));
}

void CopyFields(const StateRecords& from, StateRecords& into, bool (*take)(const Field&)) {
    for (const Field& row : Fields) {
        if (!take(row) || !Holds(from, row) || !Holds(into, row)) {
            continue;
        }
        // A row with Get is expected to have Set too; such a number has no bytes to copy and goes
        // across as a value.
        if (row.Get != nullptr) {
            row.Set(into, row.Get(from));
            continue;
        }
        for (std::size_t k = 0; k < row.Count; ++k) {
            const std::span<const std::uint8_t> bytes = BytesOf(from, row, k);
            std::copy(bytes.begin(), bytes.end(), row.Held(into, k).begin());
        }
    }
}

StateRecords NormalizeLoaded(StateRecords records) {
    for (const Field& row : Fields) {
        if (!row.LoadClamped) {
            continue;
        }
        for (std::size_t k = 0; k < row.Count; ++k) {
            const auto largest = static_cast<std::uint32_t>(row.Maximum);
            // Only the upper bound is applied: a count below its row's Minimum stays as loaded.
            if (NumberOf(records, row, k) <= largest) {
                continue;
            }
            if (row.Set != nullptr) {
                row.Set(records, largest);
            } else {
                PutHighByteFirst(largest, row.Held(records, k));
            }
        }
    }
    return records;
}

void EditedFields::Mark(const Field& row, std::size_t index) {
    // Each row has one 64-bit word with a bit per element, so index must stay below 64; a wider
    // shift is undefined.
    marks_[RowIndex(row)] |= std::uint64_t{1} << index;
}

bool EditedFields::Has(const Field& row, std::size_t index) const {
    return (marks_[RowIndex(row)] >> index & 1) != 0;
}

bool EditedFields::InBlock(const Field& row) const {
    std::size_t first = RowIndex(row);
    // Walks back to the row that begins the block, so any of its rows may be asked about:
    // "bag.pokedex.seen" also finds a mark on "bag.pokedex.caught".
    while (first > 0 && Fields[first].Joined) {
        --first;
    }
    const std::span<const Field> block = BlockAt(Fields[first]);
    return std::any_of(block.begin(), block.end(),
                       [this](const Field& r) { return marks_[RowIndex(r)] != 0; });
}

namespace {

// Whether element k differs between two records; a block one of them lacks
// differs from one the other holds.
bool Differs(const StateRecords& a, const StateRecords& b, const Field& row, std::size_t k) {
    if (row.Get != nullptr) {
        return row.Get(a) != row.Get(b);
    }
    const std::span<const std::uint8_t> x = BytesOf(a, row, k);
    const std::span<const std::uint8_t> y = BytesOf(b, row, k);
    // Comparing with both ends takes the lengths into account: an empty span differs from a held
    // block, and two empty ones are equal.
    return !std::equal(x.begin(), x.end(), y.begin(), y.end());
}

// The first move slot whose move or PP differs, or -1.
int DifferingMove(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    namespace mon = layout::mon;
    // Both spans must be whole members, as the indexing is unchecked. When several slots differ,
    // the lowest is reported.
    for (std::size_t k = 0; k < mon::MoveSlots; ++k) {
        if (a[mon::Moves + k] != b[mon::Moves + k] || a[mon::Pp + k] != b[mon::Pp + k]) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// Names the areas reported as a whole, so an area added to the enum counts as slotted unless it is
// listed here.
bool Slotted(RecordChange::Area area) {
    using Area = RecordChange::Area;
    return area != Area::Trainer && area != Area::Bag && area != Area::DayCare &&
           area != Area::Beasts;
}

} // namespace

EditedFields EditedSince(const StateRecords& loaded, const StateRecords& now) {
    EditedFields edited;
    for (const Field& row : Fields) {
        // Rows that a save always or never writes get no marks, whatever changed in them.
        if ((row.Save != FieldSave::WhenEdited && row.Save != FieldSave::EachWhenEdited) ||
            !Holds(loaded, row) || !Holds(now, row)) {
            continue;
        }
        for (std::size_t k = 0; k < row.Count; ++k) {
            if (Differs(loaded, now, row, k)) {
                edited.Mark(row, k);
            }
        }
    }
    return edited;
}

std::vector<RecordChange> Differences(const StateRecords& a, const StateRecords& b) {
    std::vector<RecordChange> out;
    for (const Field& row : Fields) {
        for (std::size_t k = 0; k < row.Count; ++k) {
            if (!Differs(a, b, row, k)) {
                continue;
            }
            RecordChange change{row.Area};
            // The count test separates a list from its count in the same area: a change of
            // "party.count" keeps -1, while one of "party.roster" entry 2 gets Index 2.
            if (Slotted(row.Area) && row.Count > 1) {
                change.Index = static_cast<int>(k);
            }
            if (row.Area == RecordChange::Area::Member) {
                change.Move = DifferingMove(BytesOf(a, row, k), BytesOf(b, row, k));
            }
            out.push_back(change);
        }
    }
    // By area, a count (-1) before the slots, each once.
    std::stable_sort(out.begin(), out.end(), [](const RecordChange& x, const RecordChange& y) {
        return x.What != y.What ? x.What < y.What : x.Index < y.Index;
    });
    // Unique drops only neighbours, hence the sort first. A pack slot whose item and quantity both
    // changed is then reported once. Move is not compared, which loses nothing because a single
    // row has the Member area.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const RecordChange& x, const RecordChange& y) {
                              return x.What == y.What && x.Index == y.Index;
                          }),
              out.end());
    return out;
}

bool SameShownName(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                   std::size_t limit) {
    const auto shown = [limit](std::span<const std::uint8_t> name) {
        const auto end = std::find_if(name.begin(), name.end(), [](std::uint8_t byte) {
            return byte == GameTextTerminator || byte == 0x00;
        });
        // A name without a terminator runs to the end of its span before the limit cuts it. With a
        // limit of 7, two names that differ only from the eighth character on count as the same.
        return name.first(std::min(static_cast<std::size_t>(end - name.begin()), limit));
    };
    const std::span<const std::uint8_t> x = shown(a);
    const std::span<const std::uint8_t> y = shown(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

} // namespace velmora
