#include "ui/slotselector.h"

#include <QSignalBlocker>

namespace velmora {

SlotSelector::SlotSelector(int last, QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setRange(1, last);
    setValue(1);
    setSingleStep(1);
    setPageStep(1);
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

} // namespace velmora
