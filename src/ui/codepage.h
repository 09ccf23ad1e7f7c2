// The one single-byte code page (Windows-1252) in which the text boxes show
// and take names. The mapping is a bijection on 0..255: the five codes that
// Windows-1252 leaves undefined show as U+0081, U+008D, U+008F, U+0090 and
// U+009D, so a name shown and not edited goes back byte for byte.
#pragma once

#include <QString>
#include <QValidator>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

QString FromCodePage(std::string_view bytes);
// The code of a character, or nothing when the code page has none for it.
std::optional<unsigned char> CodeOf(QChar c);
// Characters without a code become '?'; the name boxes refuse them before that.
std::string ToCodePage(const QString& text);

// Refuses any text holding a character that the code page cannot store.
class CodePageValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace velmora
