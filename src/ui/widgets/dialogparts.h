// Parts that the dialogs share: number boxes, hint lines, a scrolling area,
// the rows of the name lists and the words for a gender.
#pragma once

#include "codecs/gamerules.h"
#include "ui/names/namelists.h"

#include <QString>

#include <QStringList>
#include <string>
#include <vector>

#include <cstdint>
#include <string>

class QDialog;
class QDialogButtonBox;
class QFileDialog;
class QLabel;
class QScrollArea;
class QSpinBox;
class QWidget;

namespace velmora {

// The row of a name list as it stands ("5-Poke Ball").
QString RowText(const names::NameList& list, std::uint8_t id);
// The text after "<id>-" of a row: "191-TM 1-Dynamic Punch" gives
// "TM 1-Dynamic Punch".
QString ListName(const names::NameList& list, std::uint8_t id);

// A path as the file calls take it (the file system's bytes), and back.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

// A dialog's OK and Cancel (btnOK, the default, and btnCancel, in btnsDialog),
// tied to its accept and reject.
QDialogButtonBox* MakeOkCancel(QDialog* dialog);

// Sets up one of our file dialogs (Qt's own, the same on every desktop):
// its name, open (an existing file) or save (any name), and its filters.
enum class FileUse { Open, Save };
void SetUpFileDialog(QFileDialog& dialog, const QString& name, FileUse use,
                     const QStringList& filters);

// "Male", "Female" or "Genderless".
QString GenderName(rules::Gender gender);

// A number box of 0..maximum, named and aligned to the right.
QSpinBox* MakeSpin(QWidget* parent, const QString& name, int maximum);

// A line of hints: word-wrapped, selectable, hidden while there is none.
QLabel* MakeHints(QWidget* parent, const QString& name);
void ShowHints(QLabel* label, const QStringList& hints);
// The hints the core words (UTF-8).
void ShowHints(QLabel* label, const std::vector<std::string>& hints);

// A scroll area over content taller than the room it gets, as wide as the
// content; Tab moves through its controls and scrolls them into view.
QScrollArea* Scrolling(QWidget* content, const QString& name);

} // namespace velmora
