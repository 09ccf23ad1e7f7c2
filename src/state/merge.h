// Putting the player's edits onto other records, field by field: the merge of
// a file that changed on disk, and the undo and redo of one edit.
#pragma once

#include "state/records.h"

namespace velmora {

// The records `onto`, with every field that differs between `base` and
// `edited` taken from `edited`; the other fields stay as `onto` holds them.
//
// A field is the unit the player edits: the money, each name, the hours and
// the minutes, each count, each roster entry, nickname, pack slot and key
// entry, each field of a party member (its number of one, two or three bytes,
// or each other byte), each original trainer's name, the coins, each machine
// quantity, each pocket of the bag window whole, each badge and Pokédex bit,
// and of the rest of the trainer the battle mode, the current box, the
// options byte, Mom's savings, her mode, each box name and each byte of the
// Unown letters. The Pokédex and the Unown letters are merged only when both
// `edited` and `onto` hold them.
StateRecords MergeEdits(const StateRecords& base, const StateRecords& edited, StateRecords onto);

} // namespace velmora
