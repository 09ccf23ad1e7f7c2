// Putting the player's edits onto other records, field by field: the merge of
// a file that changed on disk, and the undo and redo of one edit.
#pragma once

#include "state/records.h"

namespace velmora {

// The records `onto`, with every field that differs between `base` and
// `edited` taken from `edited`; the other fields stay as `onto` holds them.
//
// What a field is comes from its row in the field table (fields.h): each
// element on its own (the money, each name, the hours and the minutes, each
// count, each roster entry of the key pocket, each machine quantity, each
// pocket of the bag window whole, each box name, each Unown byte), each bit
// of the badges and the Pokédex, and a party member whole: its roster entry,
// its 48 bytes, its original trainer's name and its nickname go together, so
// that no member gets another's fields; so do a pack slot's item and
// quantity. A block that `edited` or `onto` lacks (the Pokédex, the Unown
// letters of a short file) is not merged; one `base` lacks counts as zeros.
StateRecords MergeEdits(const StateRecords& base, const StateRecords& edited, StateRecords onto);

// Whether the player inserted, moved or removed party members between
// `base` and `edited`: the count differs, or a slot holds, in place of its
// own member, one that stood in another slot of `base` (the same species,
// trainer ID, DVs and original trainer's name). A merge then cannot put the
// player's members onto the file's party slot by slot.
bool PartyOrderChanged(const StateRecords& base, const StateRecords& edited);

} // namespace velmora
