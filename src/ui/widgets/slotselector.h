// A vertical scroll bar used as a spinner over slots 1..last. Moving it by
// the program is silent; the page that owns it runs its refresh as an
// explicit step. The player's moves are reported by SlotPicked. It takes the
// keyboard focus (arrows, Page Up/Down, Home and End move it, as on any
// scroll bar) and shows a focus mark of its own.
#pragma once

#include <QScrollBar>

namespace velmora {

class SlotSelector : public QScrollBar {
    Q_OBJECT

  public:
    SlotSelector(int last, QWidget* parent);

    int Slot() const { return value(); }
    // Moves to slot n without a signal.
    void SetSlot(int n);
    // Sets the last slot without a signal; returns whether the slot moved
    // (it stood above the new last slot).
    bool SetLastSlot(int last);

  signals:
    void SlotPicked(int slot);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora
