// The four name lists behind the drop-down lists, and the two conversions
// between a stored byte and a row.
//
// Every list has 256 rows; the row at position k reads k in decimal (no
// leading zeros), a hyphen and the name, e.g. "7-Squirtle". Some names occur
// twice under different numbers, and some names keep an odd spelling
// ("8-Wartorlte", "2-Ultra Bal") on purpose: the rows are fixed text, do not
// correct them.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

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

// Finding one of the 251 species by what the player types: by its row
// ("pika", "25", "133-eeve") or by its name as the game spells it ("eevee",
// "nidoran♀"), in any case. Spaces and punctuation do not count ("mr mime"),
// and ♀ and ♂ may be typed as f or female and m or male ("nidoran f").

// Whether typed text is part of the row or of the game's name of species
// 1..251.
bool FindsSpecies(const QString& typed, std::uint8_t species);
// The species that typed text names: the one of a number 1..251; else those
// whose row, name or game's name it is in full; else those that it finds.
// One species is a species named; none or several name none.
std::vector<std::uint8_t> SpeciesNamed(const QString& typed);
// Species 1..251's name as the game spells it ("NIDORAN♀").
QString GameSpelling(std::uint8_t species);
// The row of species 1..251 with the game's spelling beside it where that
// is more than the list's name in other letters: "29-Nidoran (NIDORAN♀)",
// "133-Eeve (EEVEE)", but "25-Pikachu".
QString RowWithSpelling(std::uint8_t species);

} // namespace velmora::names
