// Building blocks of the editor's controls: positions in twips, and the
// makers that give every control its objectName, place and start state.
#pragma once

#include "ui/names/namelists.h"

#include <QHash>
#include <QKeySequence>
#include <QSize>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace velmora {

class NumberBox;
class SlotSelector;

// Positions are kept in twips; 15 twips make one pixel.
constexpr int Px(int twips) {
    return twips / 15;
}

// The size of a page and of the member panel, in twips.
inline constexpr int PageWidth = 3375;
inline constexpr int PageHeight = 3135;
inline constexpr int PanelWidth = 5055;
inline constexpr int PanelHeight = 3015;

// Twips of a rectangle: left, top, width, height.
struct Twips {
    int Left;
    int Top;
    int Width;
    int Height;
};

// "Name_k": the objectName of member k of an indexed group.
QString Indexed(const char* group, int k);

// An action with its objectName, text and keys, owned by owner.
QAction* MakeAction(QObject* owner, const char* name, const QString& text,
                    const QKeySequence& keys = {});

// Gives w its objectName and places it.
void Place(QWidget* w, const QString& name, Twips at);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, Twips at);
NumberBox* MakeNumberBox(QWidget* parent, const QString& name, int maximum, Twips at);
QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text, Twips at);
// A pick-only list of the 256 rows of a name list, no row selected.
QComboBox* MakeList(QWidget* parent, const QString& name, const names::NameList& list, Twips at);
// A slot selector of slots 1..last, 135 x 330 twips at left, top.
SlotSelector* MakeSelector(QWidget* parent, const QString& name, int last, int left, int top);
// The width a label or check box needs to show text whole: its size hint
// with that text. A plain label (one line of plain text, no frame, indent or
// margins) is measured with its font alone, without its size hint, which
// lays the text out three times over.
int CaptionWidth(QWidget* control, const QString& text);
// Lets every label and check box of panel reach into the free space to its
// right, up to its neighbour (a control whose rows it shares) or the panel's
// edge and never over it, until its caption shows whole in the font in use.
// A caption that changes at run time is fitted to the widest of variants.
void FitCaptions(QWidget* panel, const QHash<QWidget*, QStringList>& variants = {});

// The captions pattern.arg(n) of slots 1..last ("Item #%1:").
QStringList SlotCaptions(const QString& pattern, int last);

// Fills and edits. A control is filled by the program only through a fill,
// which holds back the control's signals: what it shows changes, and no edit
// rule runs. Every change signal that comes through is the player's edit.
// (NumberBox::Fill, SlotSelector::SetSlot and names::ShowByte are the fills
// of those controls.)
void Fill(QLineEdit* box, const QString& text);
void Fill(QCheckBox* box, bool checked);
void Fill(QSpinBox* box, int value); // a value out of range shows as the nearest end

// Every window fits a screen of 960 x 540 logical pixels (1920 x 1080 at
// 200 %), frame and title bar included: the size for a window that would
// like `wanted`, within that and within the screen the window is on.
QSize FittedWindowSize(const QWidget* window, QSize wanted);

// An error box over parent: what did not happen, a blank line, and why.
void ShowError(QWidget* parent, const QString& heading, const QString& detail);

// Horizontal line k across the whole width of its panel.
QFrame* MakeLine(QWidget* parent, int k, int top, int panelWidth);

} // namespace velmora
