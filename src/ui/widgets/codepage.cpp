#include "ui/widgets/codepage.h"

#include "codecs/codecs.h"

namespace velmora {

QString FromCodePage(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes) {
        // Every character of the code page lies in the Basic Multilingual Plane.
        text.append(QChar(static_cast<char16_t>(CodePageCharacter(static_cast<std::uint8_t>(b)))));
    }
    return text;
}

std::string ToCodePage(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        bytes.push_back(static_cast<char>(CodePageCode(c.unicode()).value_or('?')));
    }
    return bytes;
}

} // namespace velmora
