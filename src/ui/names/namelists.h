// The four name lists behind the drop-down lists, and the two conversions
// between a stored byte and a row.
//
// Every list has 256 rows; the row at position k reads k in decimal (no
// leading zeros), a hyphen and the name, e.g. "7-Squirtle". Some names occur
// twice under different numbers, and some names keep an odd spelling
// ("8-Wartorlte", "2-Ultra Bal") on purpose: the rows are fixed text, do not
// correct them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class QComboBox;

namespace velmora::names {

using NameList = std::array<std::string_view, 256>;

extern const NameList Species;  // species ids
extern const NameList Moves;    // move ids
extern const NameList Items;    // item ids, as held items and in the pack
extern const NameList KeyItems; // Items with the key items marked "(K)"

// The byte of a row: the number formed by its first three characters, read
// like any numeric field text and rounded half to even. "0-Nothing" -> 0,
// "7-Bicycle(K)" -> 7, "194-TM 4-Rollout" -> 194.
std::uint8_t ByteOfRow(std::string_view rowText);

// Replaces the combo's rows by the 256 rows of the list, in position order,
// and makes it pick-only. Filling emits no signals. The rows come from one
// read-only model per list, shared by every combo that shows it, so a filled
// combo's rows are never added to or removed.
void FillNameList(QComboBox* combo, const NameList& list);

// Selects row b without emitting any signal: showing a stored byte is never
// a pick.
void ShowByte(QComboBox* combo, std::uint8_t b);

// The byte of the selected row, its index (0 when nothing is selected).
std::uint8_t PickedByte(const QComboBox* combo);

} // namespace velmora::names
