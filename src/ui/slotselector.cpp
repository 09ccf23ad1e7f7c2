/*
 * A vertical scroll bar whose value is a slot number from 1. The player's moves come out as
 * SlotPicked; SetSlot and SetLastSlot stay silent, so their caller refreshes the page.
 */
#include "ui/slotselector.h"

#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace velmora {

SlotSelector::SlotSelector(int last, QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setRange(1, last);
    setValue(1);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, &SlotSelector::SlotPicked);
}

void SlotSelector::SetSlot(int n) {
    const QSignalBlocker quiet(this);
    setValue(n);
}

// setMaximum pulls a value above it down: slot 5 with last 3 becomes 3 and gives true, slot 2
// stays and gives false.
bool SlotSelector::SetLastSlot(int last) {
    const int before = value();
    const QSignalBlocker quiet(this);
    setMaximum(last);
    return value() != before;
}

void SlotSelector::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Not every style marks a focused scroll bar; this one always shows it.
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

} // namespace velmora
