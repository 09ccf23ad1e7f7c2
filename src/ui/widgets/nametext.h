// Names between their game-text bytes and the text a name box shows, and what
// a name box lets the player type.
#pragma once

#include "codecs/codecs.h"
#include "ui/widgets/controls.h"

#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// What a name box shows of a stored name: the characters before its first
// terminator, at most limit of them.
QString ShownName(std::span<const std::uint8_t> bytes, std::size_t limit);

// The bytes a save writes for the text of a name box: width bytes, at most
// width - 1 characters, so that a terminator always follows.
std::vector<std::uint8_t> EncodedName(const QString& text, std::size_t width);
template <std::size_t Width> std::array<std::uint8_t, Width> EncodedName(const QString& text) {
    const std::vector<std::uint8_t> encoded = EncodedName(text, Width);
    std::array<std::uint8_t, Width> bytes{};
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
    return bytes;
}

// A name box takes the characters of the game's font (the space included).
// A character that only a stored byte shows (a stand-in, or a code-page
// character the font lacks, such as '@') stays where the stored name has it,
// but cannot be added: each may appear at most as often as in the name the
// box was last given with ShowName.
class NameValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // The stored name the box now shows.
    void Keep(const QString& shown) { kept_ = shown; }

  private:
    QString kept_;
};

// A name box: at most maxLength characters, taken as NameValidator says.
QLineEdit* MakeNameBox(QWidget* parent, const QString& name, int maxLength, Twips at);
// The same for a layout to place.
QLineEdit* MakeNameBox(QWidget* parent, const QString& name, int maxLength);

// A name box, made with MakeNameBox or given a NameValidator: shows a stored
// name (up to limit characters) and lets its characters stay. A fill: the
// box's signals are held back.
void ShowName(QLineEdit* box, std::span<const std::uint8_t> bytes, std::size_t limit);

// The fill of a name box that follows a change of the records: ShowName,
// only when the box's text is not already the stored name (a box takes only
// characters that stand for one byte each, so equal text is equal bytes), so
// that the text being typed stays.
void RefreshName(QLineEdit* box, std::span<const std::uint8_t> bytes, std::size_t limit);

} // namespace velmora
