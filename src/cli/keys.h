// The state's fields as the command line names them: the keys of the field
// table (state/fields.h) and of a member's fields (layout::mon::Fields) in a
// dotted form, each element numbered from 1 as the window numbers its slots
// ("money", "player.name", "party.2.level", "party.2.moves.1", "pack.3.item",
// "bag.tm_hm.12", "box.name.4", "bag.balls.2.quantity"), their values as
// text, and the edits they make by the window's rules.
#pragma once

#include "state/records.h"
#include "state/statefile.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// A state being edited: the records as the load took them (NormalizeLoaded)
// and as edited, and whether the key count was set (a save then writes it
// also over a longer key pocket, as when the window's count is edited).
struct Editing {
    StateRecords Loaded;
    StateRecords Records;
    std::uint8_t FileKeyCount = 0; // the key count byte as the file holds it
    bool KeyCountSet = false;
};
// The records of a load, ready for edits.
Editing StartEditing(const StateRecords& loaded);
// What a save of the edits writes besides the records (no pattern is ever
// ticked on the command line), as the window's save computes it.
SaveOptions SaveOptionsOf(const Editing& editing);

struct KeyValue {
    std::string Key;
    std::string Value; // UTF-8, as `set` takes it back
    bool operator==(const KeyValue&) const = default;
};

// Every field the command line may set, with its value, in the table's order
// (a member's fields after its slot's roster entry and names). Values are
// numbers in decimal (species, moves and items too), names as the window
// shows them, flags "yes" or "no", the game's options by their word.
std::vector<KeyValue> FieldValues(const StateRecords& records);
// Fields shown but never set: the battle mode and the open box.
std::vector<KeyValue> ShownOnlyValues(const StateRecords& records);

// Sets one key. Values are taken as FieldValues gives them, and species,
// moves and items also by name ("thunderbolt", "master ball", "pikachu").
// Besides the fields, a few actions: party.N.stats=recalculate,
// party.N.exp=for-level, party.N.dvs=shiny,
// pokedex=all-caught|all-seen|none, and bag.balls.ITEM=QUANTITY (likewise
// bag.pc_items.ITEM), which sets the quantity of that item's slot or adds a
// slot after the counted ones. Returns why it refused, naming the key and
// the rule; empty when it was set.
QString SetKey(Editing& editing, std::string_view key, std::string_view value);

// The names of the lists, without the row's number: "Pikachu".
std::string SpeciesName(std::uint8_t species);
std::string MoveName(std::uint8_t move);
std::string ItemName(std::uint8_t item);
std::string KeyItemName(std::uint8_t item);

// Every key's pattern, for the completion and the help: "party.N.level".
std::vector<std::string> KeyPatterns();

} // namespace velmora::cli
