// Building blocks of the editor's controls: positions in twips, and the
// makers that give every control its objectName, place and start state.
#pragma once

#include "ui/names/namelists.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace velmora {

class NumberBox;
class SlotSelector;

// Positions are kept in twips; 15 twips make one pixel.
constexpr int Px(int twips) {
    return twips / 15;
}

// Twips of a rectangle: left, top, width, height.
struct Twips {
    int Left;
    int Top;
    int Width;
    int Height;
};

// "Name_k": the objectName of member k of an indexed group.
QString Indexed(const char* group, int k);

// Gives w its objectName and places it.
void Place(QWidget* w, const QString& name, Twips at);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, Twips at);
NumberBox* MakeNumberBox(QWidget* parent, const QString& name, int maximum, Twips at);
// A name box: at most maxLength characters, each one the code page can store.
QLineEdit* MakeNameBox(QWidget* parent, const QString& name, int maxLength, Twips at);
QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text, Twips at);
// A pick-only list of the 256 rows of a name list, no row selected.
QComboBox* MakeList(QWidget* parent, const QString& name, const names::NameList& list, Twips at);
// A slot selector of slots 1..last, 135 x 330 twips at left, top.
SlotSelector* MakeSelector(QWidget* parent, const QString& name, int last, int left, int top);
// Horizontal line k across the whole width of its panel.
QFrame* MakeLine(QWidget* parent, int k, int top, int panelWidth);

} // namespace velmora
