// The fields of a state that the editor knows, one row each: where it lies,
// how its bytes read, which view shows it, when a save writes it, what a
// merge takes of it, the values an edit may give it, and where the records
// hold it. Loading, saving, merging, the changes the views are told of, the
// blocks written only when edited and the values by key all follow from the
// rows; no field is written out by hand anywhere else.
#pragma once

#include "codecs/codecs.h"
#include "state/daycare.h"
#include "state/layout.h"
#include "state/records.h"
#include "state/roaming.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Where a change of the records shows, as the views show them. Index is the
// slot (0-based) of the area: the roster entry, nickname, member, original
// trainer's name, pack slot or key entry; -1 stands for the area's count
// (roster, pack, keys) or the whole area (trainer, bag, day-care, beasts; the
// bag stands also for the rest of the trainer: options, Mom, boxes, Unown).
// Move is, for a
// member, the move slot (0..3) whose move or PP changed, else -1.
struct RecordChange {
    enum class Area { Trainer, Roster, Nickname, Member, OtName, Pack, Keys, Bag, DayCare, Beasts };
    Area What = Area::Trainer;
    int Index = -1;
    int Move = -1;
    bool operator==(const RecordChange&) const = default;
};

// How a field's bytes read.
enum class FieldKind {
    Number, // unsigned, high byte first
    Name,   // game text, ended and filled by 0x50
    Bits,   // flags, one bit each
    Bytes,  // bytes kept as they are (a party member)
    Pocket, // a count, item slots and the end byte after the counted slots
};

// When a save writes a field.
enum class FieldSave {
    Always,
    // Always, but for a key count when the file's longer key pocket is kept
    // (SaveOptions::KeepFileKeyCount): then neither the count nor its list's
    // end byte.
    UnlessKeyCountKept,
    // The field's block, when one of its elements changed since the load.
    WhenEdited,
    // Each element that changed since the load, on its own.
    EachWhenEdited,
    // Never: read and shown only.
    Never,
};

// What a merge (and an undo or a redo) takes from the player's records when
// they changed it.
enum class FieldMerge {
    Element,  // each element whole
    Bit,      // each bit on its own
    Member,   // element k with the same element of every Member row: a party
              // member's roster entry, 48 bytes, OT name and nickname together
    PackSlot, // a pack slot's item and quantity together
};

// The entries of a list after its count.
enum class ListEnd {
    None,
    PastCount,  // written as 0xFF; a full list's end byte after its last entry too
    AfterCount, // written as held; then 0xFF over the entry after the counted ones
};

struct Field {
    std::string_view Key{};   // "money", "party.nickname": stable, for the command line
    std::string_view Title{}; // "Money": the name of an undo step that changes it
    std::size_t Offset = 0;   // of element 0
    std::size_t Width = 1;    // bytes of one element
    std::size_t Count = 1;    // elements
    std::size_t Stride = 0;   // from one element to the next; 0: Width
    FieldKind Kind = FieldKind::Number;
    RecordChange::Area Area = RecordChange::Area::Bag;
    FieldSave Save = FieldSave::Always;
    FieldMerge Merge = FieldMerge::Element;
    // What an edit may give a number; for a name, Maximum is its length in
    // characters (a terminator always follows).
    std::int64_t Minimum = 0;
    std::int64_t Maximum = 255;
    bool LoadClamped = false; // a load lowers a larger number to Maximum
    bool SaveClamped = false; // a save writes at most Maximum (else what the bytes hold)
    // Written in one write with the row before it: the rows of one block. A
    // block past the read is read only when the file reaches its end.
    bool Joined = false;
    // The entries of a list: the key of its count's row, and how the entries
    // after the count are written.
    std::string_view CountedBy{};
    ListEnd End = ListEnd::None;
    // Where the records hold the field: element k's bytes, exactly as the
    // file holds them, empty while the records lack the block (a file too
    // short to reach it); or, for a number held as a number, its value.
    std::span<std::uint8_t> (*Held)(StateRecords&, std::size_t) = nullptr;
    std::uint32_t (*Get)(const StateRecords&) = nullptr;
    void (*Set)(StateRecords&, std::uint32_t) = nullptr;
    // For a block the records may lack: makes it, for a load to fill.
    void (*Make)(StateRecords&) = nullptr;
};

namespace fieldaccess {

inline std::span<std::uint8_t> Held(std::uint8_t& byte) {
    return {&byte, 1};
}
template <std::size_t N> std::span<std::uint8_t> Held(std::array<std::uint8_t, N>& bytes) {
    return bytes;
}
// Bytes at..at + width of a block the records may lack: none while they lack it.
template <std::size_t N>
std::span<std::uint8_t> Part(std::optional<std::array<std::uint8_t, N>>& block, std::size_t at,
                             std::size_t width) {
    return block ? std::span<std::uint8_t>(*block).subspan(at, width) : std::span<std::uint8_t>();
}
inline std::span<std::uint8_t> DayCarePart(StateRecords& r, std::size_t offset, std::size_t width) {
    return Part(r.DayCareBlock, offset - daycare::Offset, width);
}
template <std::uint32_t StateRecords::*Member> std::uint32_t Get(const StateRecords& r) {
    return r.*Member;
}
template <std::uint32_t StateRecords::*Member> void Set(StateRecords& r, std::uint32_t value) {
    r.*Member = value;
}

} // namespace fieldaccess

namespace fieldrows {

namespace L = layout;
using Area = RecordChange::Area;

// The rows, in the order a save writes them: the names and the three lists
// first, then what is written only when edited, then the patterns of the
// save options (before PatternsBefore, so that a ticked pattern wins over an
// edit of the same bytes), then the ID, the money, the party and the play
// time.
inline constexpr std::array Rows = {
    Field{.Key = "player.name",
          .Title = "Player's Name",
          .Offset = L::PlayerNameOffset,
          .Width = L::NameWidth,
          .Kind = FieldKind::Name,
          .Area = Area::Trainer,
          .Maximum = L::NameLength,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.PlayerName); }},
    Field{.Key = "rival.name",
          .Title = "Rival's Name",
          .Offset = L::RivalNameOffset,
          .Width = L::NameWidth,
          .Kind = FieldKind::Name,
          .Area = Area::Trainer,
          .Maximum = L::NameLength,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.RivalName); }},
    Field{.Key = "party.count",
          .Title = "Party Count",
          .Offset = L::PartyCountOffset,
          .Area = Area::Roster,
          .Minimum = L::PartyCountMinimum,
          .Maximum = L::PartyCountMaximum,
          .LoadClamped = true,
          .SaveClamped = true,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.PartyCount); }},
    Field{.Key = "party.roster",
          .Title = "Roster Species",
          .Offset = L::PartySpeciesOffset,
          .Count = L::PartySize,
          .Area = Area::Roster,
          .Merge = FieldMerge::Member,
          .Joined = true,
          .CountedBy = "party.count",
          .End = ListEnd::PastCount,
          .Held = [](StateRecords& r,
                     std::size_t k) { return fieldaccess::Held(r.PartySpecies.Entries.at(k)); }},
    Field{.Key = "pack.count",
          .Title = "Pack Count",
          .Offset = L::PackCountOffset,
          .Area = Area::Pack,
          .Maximum = L::PackCountMaximum,
          .LoadClamped = true,
          .SaveClamped = true,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.PackCount); }},
    Field{.Key = "pack.item",
          .Title = "Pack Item",
          .Offset = L::PackSlotsOffset,
          .Count = L::PackSlotCount,
          .Stride = L::ItemSlotWidth,
          .Area = Area::Pack,
          .Merge = FieldMerge::PackSlot,
          .Joined = true,
          .CountedBy = "pack.count",
          .End = ListEnd::AfterCount,
          .Held = [](StateRecords& r,
                     std::size_t k) { return fieldaccess::Held(r.PackItems.Slots.at(k).Item); }},
    Field{
        .Key = "pack.quantity",
        .Title = "Amount",
        .Offset = L::PackSlotsOffset + 1,
        .Count = L::PackSlotCount,
        .Stride = L::ItemSlotWidth,
        .Area = Area::Pack,
        .Merge = FieldMerge::PackSlot,
        .Maximum = L::QuantityMaximum,
        .Joined = true,
        .Held = [](StateRecords& r,
                   std::size_t k) { return fieldaccess::Held(r.PackItems.Slots.at(k).Quantity); }},
    Field{.Key = "keys.count",
          .Title = "Key Count",
          .Offset = L::KeyCountOffset,
          .Area = Area::Keys,
          .Save = FieldSave::UnlessKeyCountKept,
          .Maximum = L::KeyCountMaximum,
          .LoadClamped = true,
          .SaveClamped = true,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.KeyCount); }},
    Field{.Key = "keys.item",
          .Title = "Key Item",
          .Offset = L::KeyEntriesOffset,
          .Count = L::KeyEntryCount,
          .Area = Area::Keys,
          .CountedBy = "keys.count",
          .End = ListEnd::AfterCount,
          .Held = [](StateRecords& r,
                     std::size_t k) { return fieldaccess::Held(r.KeyItems.Entries.at(k)); }},
    Field{
        .Key = "party.ot_name",
        .Title = "Original Trainer",
        .Offset = L::OtNamesOffset,
        .Width = L::OtNameWidth,
        .Count = L::PartySize,
        .Kind = FieldKind::Name,
        .Area = Area::OtName,
        .Save = FieldSave::EachWhenEdited,
        .Merge = FieldMerge::Member,
        .Maximum = L::OtNameLength,
        .Held = [](StateRecords& r, std::size_t k) { return fieldaccess::Held(r.OtNames.at(k)); }},
    // The bag window's blocks, in file order; then the rest of the trainer.
    Field{.Key = "bag.coins",
          .Title = "Coins",
          .Offset = L::CoinsOffset,
          .Width = L::CoinsWidth,
          .Save = FieldSave::WhenEdited,
          .Maximum = L::CoinsMaximum,
          .Get = fieldaccess::Get<&StateRecords::Coins>,
          .Set = fieldaccess::Set<&StateRecords::Coins>},
    Field{.Key = "bag.badges",
          .Title = "Badges",
          .Offset = L::BadgeOffset,
          .Width = L::BadgesWidth,
          .Kind = FieldKind::Bits,
          .Save = FieldSave::WhenEdited,
          .Merge = FieldMerge::Bit,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.Badges); }},
    Field{.Key = "bag.tm_hm",
          .Title = "TM/HM",
          .Offset = L::TmHmOffset,
          .Count = L::TmHmCount,
          .Save = FieldSave::WhenEdited,
          .Maximum = L::TmHmQuantityMaximum,
          .Held = [](StateRecords& r, std::size_t k) { return fieldaccess::Held(r.TmHm.at(k)); }},
    Field{.Key = "bag.balls",
          .Title = "Balls",
          .Offset = L::BallCountOffset,
          .Width = L::PocketWidth(L::BallSlotCount),
          .Kind = FieldKind::Pocket,
          .Save = FieldSave::WhenEdited,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.Balls); }},
    Field{.Key = "bag.pc_items",
          .Title = "PC Items",
          .Offset = L::PcItemCountOffset,
          .Width = L::PocketWidth(L::PcItemSlotCount),
          .Kind = FieldKind::Pocket,
          .Save = FieldSave::WhenEdited,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.PcItems); }},
    Field{.Key = "bag.pokedex.caught",
          .Title = "Pok\u00e9dex",
          .Offset = L::PokedexCaughtOffset,
          .Width = L::PokedexFlagsWidth,
          .Kind = FieldKind::Bits,
          .Save = FieldSave::WhenEdited,
          .Merge = FieldMerge::Bit,
          .Held =
              [](StateRecords& r, std::size_t) {
                  return r.Pokedex ? fieldaccess::Held(r.Pokedex->Caught)
                                   : std::span<std::uint8_t>();
              },
          .Make = [](StateRecords& r) { r.Pokedex.emplace(); }},
    Field{.Key = "bag.pokedex.seen",
          .Title = "Pok\u00e9dex",
          .Offset = L::PokedexSeenOffset,
          .Width = L::PokedexFlagsWidth,
          .Kind = FieldKind::Bits,
          .Save = FieldSave::WhenEdited,
          .Merge = FieldMerge::Bit,
          .Joined = true,
          .Held =
              [](StateRecords& r, std::size_t) {
                  return r.Pokedex ? fieldaccess::Held(r.Pokedex->Seen) : std::span<std::uint8_t>();
              },
          .Make = [](StateRecords& r) { r.Pokedex.emplace(); }},
    Field{.Key = "trainer.options",
          .Title = "Options",
          .Offset = L::OptionsOffset,
          .Save = FieldSave::WhenEdited,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.Options); }},
    Field{.Key = "mom.savings",
          .Title = "Mom's Savings",
          .Offset = L::MomSavingsOffset,
          .Width = L::MomSavingsWidth,
          .Save = FieldSave::WhenEdited,
          .Maximum = L::MomSavingsMaximum,
          .SaveClamped = true,
          .Get = fieldaccess::Get<&StateRecords::MomSavings>,
          .Set = fieldaccess::Set<&StateRecords::MomSavings>},
    Field{.Key = "mom.mode",
          .Title = "Mom's Mode",
          .Offset = L::MomModeOffset,
          .Save = FieldSave::WhenEdited,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.MomMode); }},
    Field{
        .Key = "box.name",
        .Title = "Box Name",
        .Offset = L::BoxNamesOffset,
        .Width = L::BoxNameWidth,
        .Count = L::BoxCount,
        .Kind = FieldKind::Name,
        .Save = FieldSave::WhenEdited,
        .Maximum = L::BoxNameLength,
        .Held = [](StateRecords& r, std::size_t k) { return fieldaccess::Held(r.BoxNames.at(k)); }},
    Field{.Key = "unown",
          .Title = "Unown Letters",
          .Offset = L::UnownOffset,
          .Count = L::UnownWidth,
          .Save = FieldSave::WhenEdited,
          .Maximum = L::UnownLetterCount,
          .Held =
              [](StateRecords& r, std::size_t k) {
                  return r.Unown ? fieldaccess::Held(r.Unown->at(k)) : std::span<std::uint8_t>();
              },
          .Make = [](StateRecords& r) { r.Unown.emplace(); }},
    // The day-care and the roaming beasts, past the Unown letters: a parent,
    // the egg and a beast each whole.
    Field{.Key = "daycare.man",
          .Title = "Day-Care",
          .Offset = daycare::ManOffset,
          .Kind = FieldKind::Bits,
          .Area = Area::DayCare,
          .Save = FieldSave::WhenEdited,
          .Merge = FieldMerge::Bit,
          .Held = [](StateRecords& r,
                     std::size_t) { return fieldaccess::DayCarePart(r, daycare::ManOffset, 1); },
          .Make = [](StateRecords& r) { r.DayCareBlock.emplace(); }},
    Field{.Key = "daycare.parent",
          .Title = "Day-Care Parent",
          .Offset = daycare::Parent1Offset,
          .Width = daycare::MemberWidth,
          .Count = 2,
          .Stride = daycare::Parent2Offset - daycare::Parent1Offset,
          .Kind = FieldKind::Bytes,
          .Area = Area::DayCare,
          .Save = FieldSave::WhenEdited,
          .Joined = true,
          .Held =
              [](StateRecords& r, std::size_t k) {
                  return fieldaccess::DayCarePart(
                      r, k == 0 ? daycare::Parent1Offset : daycare::Parent2Offset,
                      daycare::MemberWidth);
              },
          .Make = [](StateRecords& r) { r.DayCareBlock.emplace(); }},
    Field{.Key = "daycare.lady",
          .Title = "Day-Care",
          .Offset = daycare::LadyOffset,
          .Kind = FieldKind::Bits,
          .Area = Area::DayCare,
          .Save = FieldSave::WhenEdited,
          .Merge = FieldMerge::Bit,
          .Joined = true,
          .Held = [](StateRecords& r,
                     std::size_t) { return fieldaccess::DayCarePart(r, daycare::LadyOffset, 1); },
          .Make = [](StateRecords& r) { r.DayCareBlock.emplace(); }},
    Field{.Key = "daycare.steps",
          .Title = "Steps to the Egg",
          .Offset = daycare::StepsToEggOffset,
          .Area = Area::DayCare,
          .Save = FieldSave::WhenEdited,
          .Joined = true,
          .Held =
              [](StateRecords& r, std::size_t) {
                  return fieldaccess::DayCarePart(r, daycare::StepsToEggOffset, 1);
              },
          .Make = [](StateRecords& r) { r.DayCareBlock.emplace(); }},
    Field{.Key = "daycare.mother",
          .Title = "Day-Care Mother",
          .Offset = daycare::MotherOffset,
          .Area = Area::DayCare,
          .Save = FieldSave::WhenEdited,
          .Joined = true,
          .Held = [](StateRecords& r,
                     std::size_t) { return fieldaccess::DayCarePart(r, daycare::MotherOffset, 1); },
          .Make = [](StateRecords& r) { r.DayCareBlock.emplace(); }},
    Field{.Key = "daycare.egg",
          .Title = "Egg",
          .Offset = daycare::EggOffset,
          .Width = daycare::MemberWidth,
          .Kind = FieldKind::Bytes,
          .Area = Area::DayCare,
          .Save = FieldSave::WhenEdited,
          .Joined = true,
          .Held =
              [](StateRecords& r, std::size_t) {
                  return fieldaccess::DayCarePart(r, daycare::EggOffset, daycare::MemberWidth);
              },
          .Make = [](StateRecords& r) { r.DayCareBlock.emplace(); }},
    Field{.Key = "beasts.beast",
          .Title = "Roaming Beast",
          .Offset = roaming::Offset,
          .Width = roaming::BeastWidth,
          .Count = roaming::BeastCount,
          .Kind = FieldKind::Bytes,
          .Area = Area::Beasts,
          .Save = FieldSave::WhenEdited,
          .Held =
              [](StateRecords& r, std::size_t k) {
                  return fieldaccess::Part(r.BeastBlock, k * roaming::BeastWidth,
                                           roaming::BeastWidth);
              },
          .Make = [](StateRecords& r) { r.BeastBlock.emplace(); }},
    Field{.Key = "battle.mode",
          .Title = "Battle Mode",
          .Offset = L::BattleModeOffset,
          .Save = FieldSave::Never,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.BattleMode); }},
    Field{.Key = "box.current",
          .Title = "Current Box",
          .Offset = L::CurrentBoxOffset,
          .Save = FieldSave::Never,
          .Maximum = L::CurrentBoxMaximum,
          .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.CurrentBox); }},
    Field{.Key = "player.id",
          .Title = "ID",
          .Offset = L::PlayerIdOffset,
          .Width = L::PlayerIdWidth,
          .Area = Area::Trainer,
          .Maximum = L::PlayerIdMaximum,
          .Get = fieldaccess::Get<&StateRecords::PlayerId>,
          .Set = fieldaccess::Set<&StateRecords::PlayerId>},
    Field{.Key = "money",
          .Title = "Money",
          .Offset = L::MoneyOffset,
          .Width = L::MoneyWidth,
          .Area = Area::Trainer,
          .Maximum = L::MoneyMaximum,
          .LoadClamped = true,
          .Get = fieldaccess::Get<&StateRecords::Money>,
          .Set = fieldaccess::Set<&StateRecords::Money>},
    Field{.Key = "party.member",
          .Title = "Member",
          .Offset = L::PartyOffset,
          .Width = L::PartyMonWidth,
          .Count = L::PartySize,
          .Kind = FieldKind::Bytes,
          .Area = Area::Member,
          .Merge = FieldMerge::Member,
          .Held = [](StateRecords& r,
                     std::size_t k) { return fieldaccess::Held(r.Party.at(k).Bytes); }},
    Field{.Key = "play.hours",
          .Title = "Hours",
          .Offset = L::PlayTimeOffset,
          .Width = L::HoursWidth,
          .Area = Area::Trainer,
          .Maximum = L::HoursMaximum,
          .Get = [](const StateRecords& r) -> std::uint32_t { return r.PlayTime.Hours; },
          .Set = [](StateRecords& r,
                    std::uint32_t hours) { r.PlayTime.Hours = static_cast<std::uint16_t>(hours); }},
    Field{
        .Key = "play.minutes",
        .Title = "Minutes",
        .Offset = L::PlayTimeOffset + L::HoursWidth,
        .Area = Area::Trainer,
        .Maximum = L::MinutesMaximum,
        .Joined = true,
        .Held = [](StateRecords& r, std::size_t) { return fieldaccess::Held(r.PlayTime.Minutes); }},
    Field{.Key = "party.nickname",
          .Title = "Nickname",
          .Offset = L::NicknamesOffset,
          .Width = L::NicknameWidth,
          .Count = L::PartySize,
          .Kind = FieldKind::Name,
          .Area = Area::Nickname,
          .Merge = FieldMerge::Member,
          .Maximum = L::NicknameLength,
          .Held = [](StateRecords& r,
                     std::size_t k) { return fieldaccess::Held(r.PartyNicknames.at(k)); }},
};

} // namespace fieldrows

inline constexpr const auto& Fields = fieldrows::Rows;

constexpr std::size_t StrideOf(const Field& row) {
    return row.Stride != 0 ? row.Stride : row.Width;
}
constexpr std::size_t OffsetOf(const Field& row, std::size_t index) {
    return row.Offset + index * StrideOf(row);
}
constexpr std::size_t EndOf(const Field& row) {
    return OffsetOf(row, row.Count - 1) + row.Width;
}

// The row of a key; a key no row has does not compile.
consteval const Field& Row(std::string_view key) {
    for (const Field& row : Fields) {
        if (row.Key == key) {
            return row;
        }
    }
    throw "no field has this key";
}
// The row of a key, or none: for keys that come from outside.
const Field* FindRow(std::string_view key);
// The row of the count of a list's entries (a row with CountedBy).
const Field& CountRowOf(const Field& entries);
constexpr std::size_t RowIndex(const Field& row) {
    return static_cast<std::size_t>(&row - Fields.data());
}

// The patterns of the ticked save options are written just before this row.
inline constexpr std::string_view PatternsBefore = "player.id";

namespace fieldrows {

// What every row must be: within the block a load reads, or past it as a
// block that a save writes only when edited; a list's count a row of its
// own; written only when edited before the patterns. (That each row is held
// one way, as bytes of its width or as a number, the table's tests check.)
consteval bool RowsAreSound() {
    bool patterns = false;
    for (const Field& row : Rows) {
        patterns = patterns || row.Key == PatternsBefore;
        const bool whenEdited =
            row.Save == FieldSave::WhenEdited || row.Save == FieldSave::EachWhenEdited;
        const bool past = row.Offset >= L::ReadEnd;
        if ((whenEdited && patterns) || (past && !whenEdited) ||
            (!past && (row.Offset < L::ReadBegin || EndOf(row) > L::ReadEnd)) ||
            (row.CountedBy.empty() != (row.End == ListEnd::None)) ||
            (!row.CountedBy.empty() && Row(row.CountedBy).Count != 1)) {
            return false;
        }
    }
    return patterns;
}
static_assert(RowsAreSound());

} // namespace fieldrows

// The rows of the block that row begins: it and the rows joined to it.
std::span<const Field> BlockAt(const Field& first);

// Whether the records hold the row's block (a block past the read only when
// the file reached it).
bool Holds(const StateRecords& records, const Field& row);
// The bytes of element index as the records hold them (empty when they lack
// the block); not for a number held as a number.
std::span<const std::uint8_t> BytesOf(const StateRecords& records, const Field& row,
                                      std::size_t index = 0);
// A number's element, high byte first, as the records hold it.
std::uint32_t NumberOf(const StateRecords& records, const Field& row, std::size_t index = 0);

// A field's element as text, and back, whatever its kind: a number in
// decimal, a name as a name box shows it, other bytes as hexadecimal pairs
// ("0A FF"). Setting checks the row's range (a number within
// Minimum..Maximum, a name of at most Maximum characters of the game's font,
// bytes of exactly the element's width) and returns what it refused, empty
// when it was set; a name whose text is the one shown keeps its bytes.
std::string ValueText(const StateRecords& records, const Field& row, std::size_t index = 0);
std::string SetValueText(StateRecords& records, const Field& row, std::size_t index,
                         std::string_view text);

// Element k (within the field's count) of a party member's field
// (layout::mon::Fields), high byte first; storing keeps the value within what
// the field's bytes hold. The member panel's boxes and the command line store
// through it.
std::uint32_t MemberNumber(const PartyMon& member, const layout::mon::MemberField& field,
                           std::size_t k);
void StoreMemberNumber(PartyMon& member, const layout::mon::MemberField& field, std::size_t k,
                       std::uint32_t value);

// Copies every element of the rows that `take` picks from one set of records
// into another; a block either lacks stays as it is.
void CopyFields(const StateRecords& from, StateRecords& into, bool (*take)(const Field&));

// The records as the program takes them at a load: a number above its
// row's maximum that a load keeps within it (LoadClamped: the money, the
// counts) is lowered to that maximum. Every other value stays as read.
StateRecords NormalizeLoaded(StateRecords records);

// Which elements of the rows written only when edited differ from the load.
class EditedFields {
  public:
    void Mark(const Field& row, std::size_t index = 0);
    bool Has(const Field& row, std::size_t index = 0) const;
    // Whether any element of the rows of row's block is marked.
    bool InBlock(const Field& row) const;
    bool operator==(const EditedFields&) const = default;

  private:
    std::array<std::uint64_t, Fields.size()> marks_{};
};
// The elements of the rows written only when edited that differ between the
// records as loaded and now; a block the records lack (in either) has none.
EditedFields EditedSince(const StateRecords& loaded, const StateRecords& now);

// Every area and slot in which two records differ, in the order of the
// areas, a count before its slots.
std::vector<RecordChange> Differences(const StateRecords& a, const StateRecords& b);

// Whether two names show the same text in a box of limit characters: the
// same bytes before their first terminator (or 0x00), at most limit of them.
bool SameShownName(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                   std::size_t limit);

// The bytes to store for a typed name: the loaded bytes when the typed name
// shows the same text as the loaded one (up to the box's limit), so that an
// unedited name goes back byte for byte, whatever follows its terminator and
// however long it was stored; else the typed bytes.
template <std::size_t Width>
const std::array<std::uint8_t, Width>& KeptName(const std::array<std::uint8_t, Width>& name,
                                                const std::array<std::uint8_t, Width>& loaded,
                                                std::size_t limit) {
    return SameShownName(name, loaded, limit) ? loaded : name;
}

} // namespace velmora
