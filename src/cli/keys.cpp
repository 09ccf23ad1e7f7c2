/*
 * Turns dotted text keys such as "party.2.moves.3" into places in a loaded set of records, and
 * reads or changes the value there as text. One walk over the field table, ForEachTarget, yields
 * the field keys, and listing, lookup and help patterns all build on it, so they agree on spelling
 * and order. An edit starts with StartEditing, which keeps a loaded copy beside the working one.
 * SetKey then tries the actions first and the fields second, and SaveOptionsOf compares the two
 * copies for the save. Refusals travel as text, where an empty QString means the change was made.
 */
#include "cli/keys.h"

#include "codecs/basedata.h"
#include "codecs/gamerules.h"
#include "state/bag.h"
#include "state/fields.h"
#include "state/newmember.h"
#include "state/trainer.h"
#include "ui/names/namelists.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <functional>

namespace velmora::cli {

namespace {

namespace L = layout;
namespace mon = layout::mon;

// All messages share the one translation context "velmora-cli", so a translation has to be filed
// under that name to be found.
QString Tr(const char* text) {
    return QCoreApplication::translate("velmora-cli", text);
}

// Passes the length along because a string_view need not end in a null byte, as with the parts
// that Split cuts out of a key.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Str(std::size_t n) {
    return std::to_string(n);
}

// What a key's element is: a row's element, a member's field, or a part of
// a block that the window edits by its own parts.
enum class Part {
    Row,            // a number or a name of the field table
    Member,         // a member's field
    Badge,          // bag.badges.N
    Caught,         // bag.pokedex.caught.N
    Seen,           // bag.pokedex.seen.N
    PocketCount,    // bag.balls.count
    PocketItem,     // bag.balls.N.item
    PocketQuantity, // bag.balls.N.quantity
    TextSpeed,      // trainer.options.text_speed
    BattleScene,    // trainer.options.battle_scene
    BattleStyle,    // trainer.options.battle_style
    MomSaving,      // mom.mode.saving
    MomArrangement, // mom.mode.arrangement
    Unown,          // unown.A
};

// ForEachTarget fills this by position, so the order of the members matters there. Row is set for
// each target it makes, Member only for Part::Member. Index and K count from 0 while Key shows
// them from 1: "party.2.moves.3" has Index 1 and K 2.
struct Target {
    Part What = Part::Row;
    const Field* Row = nullptr;
    const mon::MemberField* Member = nullptr;
    std::size_t Index = 0; // the element (slot, member, badge, species …), 0-based
    std::size_t K = 0;     // a member field's element, 0-based
    std::string Key;
};

// The list whose names a number takes.
enum class Names { None, Species, Moves, Items, KeyItems };

// Decides by the row's or member field's key whether a value may be given as a name. Names::None
// lets Named pass the text through untouched, so a target missing here takes its value just as it
// was typed.
Names NamesOf(const Target& t) {
    if (t.What == Part::PocketItem) {
        return Names::Items;
    }
    if (t.What == Part::Member) {
        const std::string_view k = t.Member->Key;
        return k == "species" ? Names::Species
               : k == "moves" ? Names::Moves
               : k == "item"  ? Names::Items
                              : Names::None;
    }
    if (t.What == Part::Row) {
        const std::string_view k = t.Row->Key;
        return k == "party.roster" ? Names::Species
               : k == "pack.item"  ? Names::Items
               : k == "keys.item"  ? Names::KeyItems
                                   : Names::None;
    }
    return Names::None;
}

// Tells which of the two key shapes ElementKey uses. A row with one element has no number in its
// key, and the trainer and bag areas put the number last.
bool Slotted(const Field& row) {
    using Area = RecordChange::Area;
    return row.Count > 1 && row.Area != Area::Trainer && row.Area != Area::Bag;
}

// A row's key for element index: the slot after the area in the areas with
// slots ("party.2.nickname", "pack.3.item"), else after the row's key
// ("bag.tm_hm.12", "box.name.4").
std::string ElementKey(const Field& row, std::size_t index) {
    if (row.Count == 1) {
        return std::string(row.Key);
    }
    if (Slotted(row)) {
        // For "pack.item" and index 2 the dot is at 4, so "pack", ".3" and ".item" join to
        // "pack.3.item". The second substr keeps the dot itself.
        const std::size_t dot = row.Key.find('.');
        return std::string(row.Key.substr(0, dot)) + "." + Str(index + 1) +
               std::string(row.Key.substr(dot));
    }
    return std::string(row.Key) + "." + Str(index + 1);
}

// The member's number always appears, the element's only where the field has several: a single
// field of member 1 gives "party.2.species", while element 2 of a field with several gives
// "party.2.moves.3".
std::string MemberKey(std::size_t member, const mon::MemberField& field, std::size_t k) {
    std::string key = "party.";
    key += Str(member + 1);
    key += ".";
    key += field.Key;
    if (field.Count > 1) {
        key += ".";
        key += Str(k + 1);
    }
    return key;
}

bool IsRow(const Field& row, std::string_view key) {
    return row.Key == key;
}

// The span views the records' own bytes, so what is written through it changes the records.
// Element 0 is asked for because the whole pocket, count and slots together, is one element of its
// row.
std::span<std::uint8_t> PocketOf(StateRecords& records, const Field& row) {
    return row.Held(records, 0);
}

// Calls visit for every element the command line names, in the table's
// order: the key and where it leads.
void ForEachTarget(const std::function<void(const Target&)>& visit) {
    // Rows that are never saved are left out, which keeps them from being set or listed as
    // settable. ShownOnlyValues lists them instead, and SetKey explains the refusal. The named
    // blocks must be matched before the general case at the end, which would otherwise offer them
    // as plain values. Each Target is a temporary that lasts for its visit only, so a visitor that
    // needs it later has to copy it.
    for (const Field& row : Fields) {
        if (row.Save == FieldSave::Never) {
            continue;
        }
        const std::string key(row.Key);
        if (IsRow(row, "party.member")) {
            for (std::size_t m = 0; m < row.Count; ++m) {
                for (const mon::MemberField& field : mon::Fields) {
                    for (std::size_t k = 0; k < field.Count; ++k) {
                        visit({Part::Member, &row, &field, m, k, MemberKey(m, field, k)});
                    }
                }
            }
        } else if (IsRow(row, "bag.badges")) {
            for (std::size_t b = 0; b < L::BadgeCount; ++b) {
                visit({Part::Badge, &row, nullptr, b, 0, key + "." + Str(b + 1)});
            }
        } else if (IsRow(row, "bag.pokedex.caught") || IsRow(row, "bag.pokedex.seen")) {
            const Part part = IsRow(row, "bag.pokedex.caught") ? Part::Caught : Part::Seen;
            for (std::size_t s = 0; s < rules::SpeciesCount; ++s) {
                visit({part, &row, nullptr, s, 0, key + "." + Str(s + 1)});
            }
        } else if (row.Kind == FieldKind::Pocket) {
            visit({Part::PocketCount, &row, nullptr, 0, 0, key + ".count"});
            // Two of the pocket's bytes belong to no slot, so they come off before the division.
            // The number of slot keys thus follows from the row's width and differs between
            // pockets of different size.
            const std::size_t slotCount = (row.Width - 2) / L::ItemSlotWidth;
            for (std::size_t s = 0; s < slotCount; ++s) {
                visit({Part::PocketItem, &row, nullptr, s, 0, key + "." + Str(s + 1) + ".item"});
                visit({Part::PocketQuantity, &row, nullptr, s, 0,
                       key + "." + Str(s + 1) + ".quantity"});
            }
        } else if (IsRow(row, "trainer.options")) {
            visit({Part::TextSpeed, &row, nullptr, 0, 0, key + ".text_speed"});
            visit({Part::BattleScene, &row, nullptr, 0, 0, key + ".battle_scene"});
            visit({Part::BattleStyle, &row, nullptr, 0, 0, key + ".battle_style"});
        } else if (IsRow(row, "mom.mode")) {
            visit({Part::MomSaving, &row, nullptr, 0, 0, key + ".saving"});
            visit({Part::MomArrangement, &row, nullptr, 0, 0, key + ".arrangement"});
        } else if (IsRow(row, "unown")) {
            for (std::size_t letter = 0; letter < L::UnownLetterCount; ++letter) {
                visit({Part::Unown, &row, nullptr, letter, 0,
                       key + "." + std::string(1, static_cast<char>('A' + letter))});
            }
        } else {
            for (std::size_t k = 0; k < row.Count; ++k) {
                visit({Part::Row, &row, nullptr, k, 0, ElementKey(row, k)});
            }
        }
    }
}

// Builds and compares the keys of the whole walk, since the visitor cannot stop it, and keeps a
// copy of the first match. The comparison is exact: case matters, and "party.02.species" finds
// nothing.
std::optional<Target> FindTarget(std::string_view key) {
    std::optional<Target> found;
    ForEachTarget([&](const Target& t) {
        if (!found && t.Key == key) {
            found = t;
        }
    });
    return found;
}

const char* YesNo(bool on) {
    return on ? "yes" : "no";
}

// Takes four spellings for each answer, in lower case only. Anything else, "YES" and the empty
// text included, gives nullopt, which the callers turn into a refusal rather than a "no".
std::optional<bool> ReadFlag(std::string_view value) {
    if (value == "yes" || value == "1" || value == "true" || value == "on") {
        return true;
    }
    if (value == "no" || value == "0" || value == "false" || value == "off") {
        return false;
    }
    return std::nullopt;
}

// The whole text must be the number: "12a", " 12", "+12" and the empty text all give nullopt, and
// so does one too large for 64 bits. A minus sign is read, so callers check the lower bound
// themselves. Leading zeros are allowed: "007" is 7.
std::optional<std::int64_t> ReadInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Has the value of a target, or nothing when the records lack its block.
std::optional<std::string> ValueOf(const StateRecords& records, const Target& t) {
    // The pocket cases need a writable span from PocketOf, though they only read through it.
    // Nothing in this function may write through held, as the caller passed const records.
    auto& held = const_cast<StateRecords&>(records);
    switch (t.What) {
    case Part::Row:
        if (!Holds(records, *t.Row)) {
            return std::nullopt;
        }
        return ValueText(records, *t.Row, t.Index);
    case Part::Member:
        return std::to_string(MemberNumber(records.Party.at(t.Index), *t.Member, t.K));
    case Part::Badge:
        return YesNo(bag::HasBadge(records.Badges, t.Index));
    case Part::Caught:
    case Part::Seen:
        if (!records.Pokedex) {
            return std::nullopt;
        }
        // Species are numbered from 1 and Index from 0, so "bag.pokedex.caught.25" has Index 24
        // and asks for bit 25. Unown letters are shifted in the same way, while badges go by the
        // index itself.
        return YesNo(bag::PokedexBit(t.What == Part::Caught ? records.Pokedex->Caught
                                                            : records.Pokedex->Seen,
                                     static_cast<int>(t.Index + 1)));
    case Part::PocketCount:
        return std::to_string(bag::ReadPocket(PocketOf(held, *t.Row)).StoredCount);
    case Part::PocketItem:
        return std::to_string(bag::PocketSlot(PocketOf(held, *t.Row), t.Index).Item);
    case Part::PocketQuantity:
        return std::to_string(bag::PocketSlot(PocketOf(held, *t.Row), t.Index).Quantity);
    case Part::TextSpeed:
        switch (trainer::ReadOptions(records.Options).Speed) {
        case trainer::TextSpeed::Fast:
            return "fast";
        case trainer::TextSpeed::Mid:
            return "mid";
        case trainer::TextSpeed::Slow:
            return "slow";
        // A stored speed that is none of the three reads as "other". SetTarget does not take that
        // word, but SetKey lets it through while it is the present value, so a listing can be
        // given back unchanged.
        case trainer::TextSpeed::Other:
            return "other";
        }
        return "other";
    case Part::BattleScene:
        return trainer::ReadOptions(records.Options).BattleScene ? "on" : "off";
    case Part::BattleStyle:
        return trainer::ReadOptions(records.Options).BattleStyleSet ? "set" : "shift";
    case Part::MomSaving:
        return YesNo(trainer::ReadMomMode(records.MomMode).Saving);
    case Part::MomArrangement:
        return YesNo(trainer::ReadMomMode(records.MomMode).Arrangement);
    case Part::Unown:
        if (!records.Unown) {
            return std::nullopt;
        }
        return YesNo(trainer::HasUnownLetter(*records.Unown, static_cast<int>(t.Index + 1)));
    }
    return std::nullopt;
}

// A list's name of a row, without its number: "7-Squirtle" -> "Squirtle".
std::string_view ListName(const names::NameList& list, std::uint8_t id) {
    const std::string_view row = list[id];
    return row.substr(row.find('-') + 1);
}

// Text as names are compared: lower case letters and digits only.
std::string Folded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The number that a value names: a number as it stands, else the one row
// of the list whose name it is (in any case, spaces and signs left out).
// Sets why when it names none or several.
std::optional<std::string> Named(Names names, std::string_view value, QString& why) {
    // A number is passed on as typed, without a look at the list. Its range is checked later by
    // whoever stores it.
    if (names == Names::None || ReadInteger(value)) {
        return std::string(value);
    }
    std::vector<std::uint8_t> found;
    if (names == Names::Species) {
        found = names::SpeciesNamed(Q(value));
    } else {
        const names::NameList& list = names == Names::Moves   ? names::Moves
                                      : names == Names::Items ? names::Items
                                                              : names::KeyItems;
        const std::string wanted = Folded(value);
        // The names as the list spells them, else the one name that
        // begins so ("ultra" for "Ultra Bal").
        std::vector<std::uint8_t> begun;
        // An empty wanted text ends the loop at once. Otherwise a value such as "--" would be the
        // beginning of every name.
        for (std::size_t id = 0; id < list.size() && !wanted.empty(); ++id) {
            const std::string_view name = ListName(list, static_cast<std::uint8_t>(id));
            // Rows named "N/A" stand for no usable entry and are left out, so typing "na" cannot
            // pick one.
            if (name == "N/A") {
                continue;
            }
            // The row is also compared with its number included, so both "squirtle" and
            // "7-Squirtle" find the row "7-Squirtle".
            if (Folded(name) == wanted || Folded(list[id]) == wanted) {
                found.push_back(static_cast<std::uint8_t>(id));
            } else if (Folded(name).starts_with(wanted)) {
                begun.push_back(static_cast<std::uint8_t>(id));
            }
        }
        // Beginnings count only when no full name matched. A name that is also the start of a
        // longer one can therefore still be chosen by typing it in full, without being called
        // ambiguous.
        if (found.empty()) {
            found = begun;
        }
    }
    if (found.size() == 1) {
        return std::to_string(found.front());
    }
    const char* what = names == Names::Species ? "species"
                       : names == Names::Moves ? "move"
                                               : "item";
    if (found.empty()) {
        // Both texts go into one arg call, which fills the places in a single pass. With chained
        // calls, a "%2" typed by the user would be taken for a place to fill.
        why = Tr("\"%1\" is the name of no %2; give its name or its number").arg(Q(value), Q(what));
    } else {
        QStringList numbers;
        for (const std::uint8_t id : found) {
            numbers << QString::number(id);
        }
        why = Tr("\"%1\" names more than one %2 (%3); give its number")
                  .arg(Q(value), Q(what), numbers.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

QString Range(std::int64_t low, std::int64_t high) {
    return Tr("a number from %1 to %2 is needed").arg(low).arg(high);
}

// A number within low..high, or why not.
std::optional<std::uint32_t> NumberIn(std::string_view value, std::int64_t low, std::int64_t high,
                                      QString& why) {
    // The callers' lower bounds are 0 or 1, so no negative number gets as far as the unsigned
    // cast. Text that is no number is refused with the same message as one out of range.
    const std::optional<std::int64_t> number = ReadInteger(value);
    if (!number || *number < low || *number > high) {
        why = Range(low, high);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*number);
}

QString FlagNeeded() {
    return Tr("yes or no is needed");
}

// Sets a target to a value by the window's rule for it; returns why not.
QString SetTarget(Editing& editing, const Target& t, std::string_view text) {
    StateRecords& r = editing.Records;
    QString why;
    // Names become numbers before the switch, so the cases below deal with plain values only. A
    // name that fits none or several rows ends here with nothing changed.
    const std::optional<std::string> named = Named(NamesOf(t), text, why);
    if (!named) {
        return why;
    }
    const std::string value = *named;
    switch (t.What) {
    case Part::Row: {
        const std::string refused = SetValueText(r, *t.Row, t.Index, value);
        if (!refused.empty()) {
            return Q(refused);
        }
        if (t.Row->Kind == FieldKind::Name) {
            // A name typed as the load showed it keeps the loaded bytes.
            const std::span<std::uint8_t> held = t.Row->Held(r, t.Index);
            // The box name is ended before the comparison, so that what is compared with the
            // loaded bytes is the name in its final form.
            if (IsRow(*t.Row, "box.name")) {
                trainer::EndBoxName(r.BoxNames.at(t.Index));
            }
            const std::span<const std::uint8_t> loaded = BytesOf(editing.Loaded, *t.Row, t.Index);
            // Different bytes can show as the same name. Copying the loaded ones back keeps a
            // retyped but unchanged name from counting as an edit when SaveOptionsOf compares the
            // copies.
            if (SameShownName(held, loaded, static_cast<std::size_t>(t.Row->Maximum))) {
                std::copy(loaded.begin(), loaded.end(), held.begin());
            }
        }
        // Remembers that a count was asked for, whatever its value. SaveOptionsOf then no longer
        // holds on to the file's own count.
        if (IsRow(*t.Row, "keys.count")) {
            editing.KeyCountSet = true;
        }
        return {};
    }
    case Part::Member: {
        const std::optional<std::uint32_t> number = NumberIn(value, 0, t.Member->Maximum, why);
        if (number) {
            StoreMemberNumber(r.Party.at(t.Index), *t.Member, t.K, *number);
        }
        return why;
    }
    case Part::Badge:
    case Part::Caught:
    case Part::Seen:
    case Part::MomSaving:
    case Part::MomArrangement:
    case Part::Unown: {
        const std::optional<bool> on = ReadFlag(value);
        if (!on) {
            return FlagNeeded();
        }
        if (t.What == Part::Badge) {
            bag::SetBadge(r.Badges, t.Index, *on);
        } else if (t.What == Part::Caught || t.What == Part::Seen) {
            // A file may end before this block, and then there is nothing to write to. The edit is
            // refused rather than the block created.
            if (!r.Pokedex) {
                return Tr("the file ends before the Pok\u00e9dex");
            }
            (t.What == Part::Caught ? bag::SetCaught
                                    : bag::SetSeen)(*r.Pokedex, static_cast<int>(t.Index + 1), *on);
        } else if (t.What == Part::Unown) {
            if (!r.Unown) {
                return Tr("the file ends before the Unown letters");
            }
            trainer::SetUnownLetter(*r.Unown, static_cast<int>(t.Index + 1), *on);
        } else {
            // Both flags are read, one is changed and both are written back, so setting the one
            // leaves the other as it was.
            trainer::MomMode mode = trainer::ReadMomMode(r.MomMode);
            (t.What == Part::MomSaving ? mode.Saving : mode.Arrangement) = *on;
            r.MomMode = trainer::WriteMomMode(r.MomMode, mode);
        }
        return {};
    }
    case Part::PocketCount:
    case Part::PocketItem:
    case Part::PocketQuantity: {
        const std::span<std::uint8_t> pocket = PocketOf(r, *t.Row);
        const std::size_t capacity = bag::PocketCapacity(pocket);
        if (t.What == Part::PocketCount) {
            // The count may reach the capacity but not pass it. It is set apart from the slots:
            // filling a slot by its number does not raise it here, unlike SetPocketItem.
            const auto count = NumberIn(value, 0, static_cast<std::int64_t>(capacity), why);
            if (count) {
                bag::SetPocketCount(pocket, static_cast<std::uint8_t>(*count));
            }
            return why;
        }
        // The slot is read first because item and quantity are stored together, and the half that
        // was not named has to survive. An item of 0 is accepted here, while SetPocketItem starts
        // at 1.
        ItemSlot slot = bag::PocketSlot(pocket, t.Index);
        const auto number = t.What == Part::PocketItem
                                ? NumberIn(value, 0, 255, why)
                                : NumberIn(value, 0, L::QuantityMaximum, why);
        if (number) {
            (t.What == Part::PocketItem ? slot.Item : slot.Quantity) =
                static_cast<std::uint8_t>(*number);
            bag::SetPocketSlot(pocket, t.Index, slot);
        }
        return why;
    }
    case Part::TextSpeed:
    case Part::BattleScene:
    case Part::BattleStyle: {
        // Starts from the present options, so the two settings not named by the key go back
        // unchanged. Each refusal below returns before the write.
        trainer::GameOptions set = trainer::ReadOptions(r.Options);
        if (t.What == Part::TextSpeed) {
            if (value != "fast" && value != "mid" && value != "slow") {
                return Tr("fast, mid or slow is needed");
            }
            set.Speed = value == "fast"  ? trainer::TextSpeed::Fast
                        : value == "mid" ? trainer::TextSpeed::Mid
                                         : trainer::TextSpeed::Slow;
        } else if (t.What == Part::BattleScene) {
            const std::optional<bool> on = ReadFlag(value);
            if (!on) {
                return Tr("on or off is needed");
            }
            set.BattleScene = *on;
        } else {
            if (value != "set" && value != "shift") {
                return Tr("set or shift is needed");
            }
            set.BattleStyleSet = value == "set";
        }
        r.Options = trainer::WriteOptions(r.Options, set);
        return {};
    }
    }
    return {};
}

// An item pocket's slot by its item: the quantity of the counted slot that
// holds it, or a slot added after the counted ones.
QString SetPocketItem(Editing& editing, const Field& row, std::string_view item,
                      std::string_view value) {
    QString why;
    const std::optional<std::string> id = Named(Names::Items, item, why);
    if (!id) {
        return why;
    }
    // Both numbers are checked before the pocket is touched, so a refusal leaves it as it was. If
    // both are wrong, the reason for the quantity is the one shown.
    const std::optional<std::uint32_t> number = NumberIn(*id, 1, 255, why);
    const std::optional<std::uint32_t> quantity = NumberIn(value, 0, L::QuantityMaximum, why);
    if (!number || !quantity) {
        return why;
    }
    const std::span<std::uint8_t> pocket = PocketOf(editing.Records, row);
    const bag::PocketReading reading = bag::ReadPocket(pocket);
    const ItemSlot slot{static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(*quantity)};
    // Only counted slots are searched, so leftovers beyond the count are not taken for the item.
    // If the item stands in several slots, the first one gets the quantity.
    for (std::size_t k = 0; k < reading.Count; ++k) {
        if (bag::PocketSlot(pocket, k).Item == slot.Item) {
            bag::SetPocketSlot(pocket, k, slot);
            return {};
        }
    }
    if (reading.Count >= bag::PocketCapacity(pocket)) {
        return Tr("the pocket is full (%1 slots)").arg(reading.Count);
    }
    // With 3 counted slots and no match, the new one goes to index 3, the fourth place, and the
    // count becomes 4. Without the new count the slot would lie outside what is read as held. The
    // check for a full pocket has to come first, as it keeps this index within the capacity.
    bag::SetPocketSlot(pocket, reading.Count, slot);
    bag::SetPocketCount(pocket, static_cast<std::uint8_t>(reading.Count + 1));
    return {};
}

// The parts are views into key, which has to outlive them. A key without a dot gives one part, and
// two dots in a row give an empty part between them, so the result is never empty.
std::vector<std::string_view> Split(std::string_view key) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t dot = key.find('.'); dot != std::string_view::npos;
         from = dot + 1, dot = key.find('.', from)) {
        parts.push_back(key.substr(from, dot - from));
    }
    parts.push_back(key.substr(from));
    return parts;
}

// The actions: keys or values that run one of the window's commands.
std::optional<QString> SetAction(Editing& editing, std::string_view key, std::string_view value) {
    const std::vector<std::string_view> parts = Split(key);
    StateRecords& r = editing.Records;
    if (key == "pokedex") {
        if (value != "all-caught" && value != "all-seen" && value != "none") {
            return Tr("all-caught, all-seen or none is needed");
        }
        if (!r.Pokedex) {
            return Tr("the file ends before the Pok\u00e9dex");
        }
        // Species numbers start at 1, so the loop runs up to and including SpeciesCount.
        for (int s = 1; s <= static_cast<int>(rules::SpeciesCount); ++s) {
            if (value == "all-caught") {
                bag::SetCaught(*r.Pokedex, s, true);
            } else {
                bag::SetSeen(*r.Pokedex, s, value == "all-seen");
            }
        }
        return QString();
    }
    // Only a last part that is neither "count" nor a number names an item here. "bag.balls.ultra"
    // sets an item's quantity, "bag.balls.count" stays a field, and "bag.balls.5" is no item
    // number: slots are reached through "bag.balls.5.item". Both pocket keys must be rows of the
    // field table, as the result of FindRow is used directly.
    if (parts.size() == 3 && parts[0] == "bag" && (parts[1] == "balls" || parts[1] == "pc_items") &&
        parts[2] != "count" && !ReadInteger(parts[2])) {
        return SetPocketItem(editing, *FindRow(parts[1] == "balls" ? "bag.balls" : "bag.pc_items"),
                             parts[2], value);
    }
    if (parts.size() != 3 || parts[0] != "party") {
        return std::nullopt;
    }
    const std::optional<std::int64_t> n = ReadInteger(parts[1]);
    // A member number outside the party gives nullopt, so it ends in SetKey's message about an
    // unknown key instead of an exception from at().
    if (!n || *n < 1 || *n > static_cast<std::int64_t>(L::PartySize)) {
        return std::nullopt;
    }
    PartyMon& member = r.Party.at(static_cast<std::size_t>(*n - 1));
    if (parts[2] == "stats") {
        if (value != "recalculate") {
            return Tr("recalculate is needed");
        }
        return rules::RecalculateStats(member)
                   ? QString()
                   : Tr("the member's species is none of the 251, so its stats are unknown");
    }
    if (parts[2] == "exp") {
        if (value != "for-level") {
            return Tr("for-level is needed");
        }
        return rules::SetExperienceForLevel(member)
                   ? QString()
                   : Tr("the member's species is none of the 251 or its level is not 1 to 100");
    }
    // The value is part of the condition, so any other value for this key falls through to the
    // field table. The gender ratio is handed over only when the species is known.
    if (parts[2] == "dvs" && value == "shiny") {
        const auto species = rules::FindSpecies(member.Species());
        member.SetDvs(rules::MakeShiny(member.Dvs(),
                                       species ? std::optional<std::uint8_t>(species->GenderRatio)
                                               : std::nullopt));
        return QString();
    }
    return std::nullopt;
}

} // namespace

// The file's key count is noted before NormalizeLoaded, so SaveOptionsOf can still judge the
// number the file had. Both copies begin as the normalized records, so normalizing by itself does
// not show up as an edit.
Editing StartEditing(const StateRecords& loaded) {
    Editing editing;
    editing.FileKeyCount = loaded.KeyCount;
    editing.Loaded = NormalizeLoaded(loaded);
    editing.Records = editing.Loaded;
    return editing;
}

// The file's key count is kept only if it was above the maximum and nobody set keys.count since.
// Any accepted value for that key, even the present one, ends this.
SaveOptions SaveOptionsOf(const Editing& editing) {
    SaveOptions options;
    options.KeepFileKeyCount = editing.FileKeyCount > L::KeyCountMaximum && !editing.KeyCountSet;
    options.Edited = EditedSince(editing.Loaded, editing.Records);
    return options;
}

// Targets whose block the records lack are left out rather than listed as empty, so a shorter file
// gives a shorter list.
std::vector<KeyValue> FieldValues(const StateRecords& records) {
    std::vector<KeyValue> out;
    ForEachTarget([&](const Target& t) {
        if (const std::optional<std::string> value = ValueOf(records, t)) {
            out.push_back({t.Key, *value});
        }
    });
    return out;
}

// Covers the rows that ForEachTarget skips, so together with FieldValues each row of the table is
// dealt with by one of the two.
std::vector<KeyValue> ShownOnlyValues(const StateRecords& records) {
    std::vector<KeyValue> out;
    for (const Field& row : Fields) {
        if (row.Save == FieldSave::Never) {
            out.push_back({std::string(row.Key), ValueText(records, row)});
        }
    }
    return out;
}

QString SetKey(Editing& editing, std::string_view key, std::string_view value) {
    QString why;
    // Actions go first because some share the form of a field's key: "party.2.dvs=shiny" would
    // otherwise reach the field's number check and be refused.
    if (const std::optional<QString> action = SetAction(editing, key, value)) {
        why = *action;
    } else if (const std::optional<Target> target = FindTarget(key)) {
        // The value the field holds, as shown, changes nothing, also one
        // beyond what an edit may give (a stored value stays until edited).
        if (ValueOf(editing.Records, *target) == std::string(value)) {
            editing.KeyCountSet = editing.KeyCountSet || key == "keys.count";
            return {};
        }
        why = SetTarget(editing, *target, value);
    } else {
        // These two messages already carry the key, so they are returned at once, without the
        // "key=value:" in front that the last line adds to other refusals.
        const Field* row = FindRow(key);
        return row != nullptr && row->Save == FieldSave::Never
                   ? Tr("%1: the editor shows this field but never writes it").arg(Q(key))
                   : Tr("%1: no such key (velmora-cli set --help lists them)").arg(Q(key));
    }
    return why.isEmpty() ? why : Tr("%1=%2: %3").arg(Q(key), Q(value), why);
}

// This and the three functions after it give a name without its list number, copied out of the
// list so the caller owns it.
std::string SpeciesName(std::uint8_t species) {
    return std::string(ListName(names::Species, species));
}
std::string MoveName(std::uint8_t move) {
    return std::string(ListName(names::Moves, move));
}
std::string ItemName(std::uint8_t item) {
    return std::string(ListName(names::Items, item));
}
std::string KeyItemName(std::uint8_t item) {
    return std::string(ListName(names::KeyItems, item));
}

// Reduces the keys to their shapes: "party.1.moves.2" and "party.6.moves.4" both become
// "party.N.moves.N", which is listed once, where it first occurs in the walk.
std::vector<std::string> KeyPatterns() {
    std::vector<std::string> out;
    ForEachTarget([&](const Target& t) {
        std::string pattern;
        const std::vector<std::string_view> parts = Split(t.Key);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            pattern += i == 0 ? "" : ".";
            const bool number = ReadInteger(parts[i]).has_value();
            // Only the last part of an Unown key is a letter to be replaced: "unown.A" becomes
            // "unown.L".
            const bool letter = t.What == Part::Unown && i + 1 == parts.size();
            pattern += number ? "N" : letter ? "L" : std::string(parts[i]);
        }
        if (std::find(out.begin(), out.end(), pattern) == out.end()) {
            out.push_back(pattern);
        }
    });
    // These keys are handled by SetAction and do not come out of the walk, so they are added by
    // hand. A new action with a key of its own needs an entry here to be listed.
    for (const char* action : {"party.N.stats", "pokedex", "bag.balls.ITEM", "bag.pc_items.ITEM"}) {
        out.emplace_back(action);
    }
    return out;
}

} // namespace velmora::cli
