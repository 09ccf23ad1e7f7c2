/*
 * Turns each change of the box's text into one guarded whole number. The text is the only value
 * held beside the maximum, and each reading converts it to the code page first.
 */
#include "ui/widgets/numberbox.h"

#include "codecs/numbers.h"
#include "ui/widgets/codepage.h"

#include <QSignalBlocker>

namespace velmora {

NumberBox::NumberBox(std::int32_t maximum, QWidget* parent) : QLineEdit(parent), maximum_(maximum) {
    // Fills hold the signals back: a change of the text is the player's.
    connect(this, &QLineEdit::textChanged, this, [this] { emit ValueEdited(Guard()); });
}

void NumberBox::Fill(std::int64_t value) {
    FillText(QString::number(value));
}

void NumberBox::FillText(const QString& text) {
    const QSignalBlocker quiet(this);
    setText(text);
}

void NumberBox::Show(std::int64_t value) {
    if (!Reads(value)) {
        Fill(value);
    }
}

bool NumberBox::Reads(std::int64_t value) const {
    // "12.5" rounds to 12, so Show(12) leaves it standing.
    return RoundHalfEven(Number()) == value;
}

std::int64_t NumberBox::Guard() {
    if (const auto rewritten = ClampFieldText(ToCodePage(text()), maximum_)) {
        FillText(FromCodePage(*rewritten));
    }
    // Read again from the box, so the result matches a text just rewritten.
    return RoundHalfEven(Number());
}

double NumberBox::Number() const {
    return ReadNumber(ToCodePage(text()));
}

int NumberBox::Count(int lo, int hi) const {
    return CountFromText(ToCodePage(text()), lo, hi);
}

} // namespace velmora
