/*
 * Turns stored name bytes into the text of a line edit and back, and decides which typed text the
 * edit accepts. ShowName hands the validator the name before it fills the box, and each later edit
 * is judged against that kept name.
 */
#include "ui/widgets/nametext.h"

#include "ui/widgets/controls.h"

#include <QLineEdit>

#include <algorithm>

namespace velmora {

QString ShownName(std::span<const std::uint8_t> bytes, std::size_t limit) {
    return QString::fromStdU32String(ShownGameText(bytes, limit));
}

std::vector<std::uint8_t> EncodedName(const QString& text, std::size_t width) {
    const std::u32string chars = text.toStdU32String();
    // Counted in whole code points, not UTF-16 units: a width of 11 passes on at most 10. The
    // width must be at least 1, as width - 1 is unsigned.
    const std::string encoded =
        EncodeGameText(std::u32string_view(chars).substr(0, width - 1), width);
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

void RefreshName(QLineEdit* box, std::span<const std::uint8_t> bytes, std::size_t limit) {
    if (box->text() != ShownName(bytes, limit)) {
        ShowName(box, bytes, limit);
    }
}

QValidator::State NameValidator::validate(QString& input, int&) const {
    const std::u32string chars = input.toStdU32String();
    const std::u32string kept = kept_.toStdU32String();
    for (const char32_t c : chars) {
        if (IsGameFontCharacter(c)) {
            continue;
        }
        const bool shown = c != 0 && GameTextCode(c).has_value();
        // Counts over the whole text: with "A@" kept, "@A" passes but "A@@" has two against one
        // and is refused.
        if (!shown ||
            std::count(chars.begin(), chars.end(), c) > std::count(kept.begin(), kept.end(), c)) {
            return Invalid;
        }
    }
    return Acceptable;
}

void ShowName(QLineEdit* box, std::span<const std::uint8_t> bytes, std::size_t limit) {
    const QString shown = ShownName(bytes, limit);
    if (auto* validator = box->findChild<NameValidator*>(QString(), Qt::FindDirectChildrenOnly)) {
        validator->Keep(shown);
    }
    Fill(box, shown);
}

QLineEdit* MakeNameBox(QWidget* parent, const QString& name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // The box as parent lets ShowName find the validator among its direct children.
    box->setValidator(new NameValidator(box));
    return box;
}

QLineEdit* MakeNameBox(QWidget* parent, const QString& name, int maxLength, Twips at) {
    QLineEdit* box = MakeNameBox(parent, name, maxLength);
    Place(box, name, at);
    return box;
}

} // namespace velmora
