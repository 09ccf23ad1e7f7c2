#include "ui/widgets/slotselector.h"

#include <QPainter>
#include <QSignalBlocker>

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
    // Styles draw no focus mark on a scroll bar: a frame in the theme's
    // highlight colour shows where the keyboard is.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace velmora
