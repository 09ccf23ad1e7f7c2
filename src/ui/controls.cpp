/*
 * Makes the editor's widgets: each maker creates one under the parent given, which owns it, and
 * returns it for the caller to use. Positions given in twips become pixels here. Place does this
 * for the other makers, while MakeLine sets its own geometry because its height is already in
 * pixels.
 */
#include "ui/controls.h"

#include "ui/codepage.h"
#include "ui/numberbox.h"
#include "ui/slotselector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

namespace {
constexpr int LineHeightPx = 2; // a line's height is not given; 2 px shows its sunken edge
} // namespace

QString Indexed(const char* group, int k) {
    return QString::fromLatin1(group) + u'_' + QString::number(k);
}

void Place(QWidget* w, const QString& name, Twips at) {
    w->setObjectName(name);
    // Px drops the remainder of each value on its own: 135 and 140 twips both give 9 pixels.
    w->setGeometry(Px(at.Left), Px(at.Top), Px(at.Width), Px(at.Height));
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, Twips at) {
    auto* label = new QLabel(text, parent);
    Place(label, name, at);
    return label;
}

NumberBox* MakeNumberBox(QWidget* parent, const QString& name, int maximum, Twips at) {
    auto* box = new NumberBox(maximum, parent);
    Place(box, name, at);
    return box;
}

QLineEdit* MakeNameBox(QWidget* parent, const QString& name, int maxLength, Twips at) {
    auto* box = new QLineEdit(parent);
    Place(box, name, at);
    // The length limit also cuts text set by code; the validator only holds back what the user
    // enters.
    box->setMaxLength(maxLength);
    box->setValidator(new CodePageValidator(box));
    return box;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text, Twips at) {
    auto* check = new QCheckBox(text, parent);
    Place(check, name, at);
    return check;
}

QComboBox* MakeList(QWidget* parent, const QString& name, const names::NameList& list, Twips at) {
    auto* combo = new QComboBox(parent);
    Place(combo, name, at);
    names::FillNameList(combo, list);
    // Comes after the fill, since a combo box selects its first row when rows enter an empty one.
    combo->setCurrentIndex(-1); // no row selected until a state is shown
    return combo;
}

SlotSelector* MakeSelector(QWidget* parent, const QString& name, int last, int left, int top) {
    auto* selector = new SlotSelector(last, parent);
    Place(selector, name, {left, top, 135, 330});
    return selector;
}

QFrame* MakeLine(QWidget* parent, int k, int top, int panelWidth) {
    auto* line = new QFrame(parent);
    line->setObjectName(Indexed("Line1", k));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The height skips Px, which would turn 2 into 0.
    line->setGeometry(0, Px(top), Px(panelWidth), LineHeightPx);
    return line;
}

} // namespace velmora
