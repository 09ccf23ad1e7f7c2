// A box for a number that takes free text. Filling it is silent; the
// player's edit runs the guard (the text is rewritten when its number lies
// above the maximum or below 0) and reports the whole number once.
// Its own undo is not used: the editor's undo steps over its edits.
#pragma once

#include <QLineEdit>

#include <cstdint>

namespace velmora {

class NumberBox : public QLineEdit {
    Q_OBJECT

  public:
    NumberBox(std::int32_t maximum, QWidget* parent);

    std::int32_t Maximum() const { return maximum_; }

    // The program's fill: shows the value or text; no signal, no rule.
    void Fill(std::int64_t value);
    void FillText(const QString& text);
    // The fill that follows a change of the records: the box is filled only
    // when its text does not read as value already, so that the text being
    // typed ("12.50", "7abc") stays while it stands for the stored value.
    void Show(std::int64_t value);
    // Whether the text, rounded half to even, reads as value.
    bool Reads(std::int64_t value) const;

    // The guard on the current text, then its number rounded half to even:
    // always within 0..Maximum(). It runs once for each edit of the player.
    std::int64_t Guard();

    // The number of the current text as it stands, before rounding.
    double Number() const;
    // The text read as a count: rounded half to even, then kept within lo..hi.
    int Count(int lo, int hi) const;

  signals:
    // The player changed the text; value is Guard()'s result.
    void ValueEdited(std::int64_t value);

  private:
    std::int32_t maximum_;
};

} // namespace velmora
