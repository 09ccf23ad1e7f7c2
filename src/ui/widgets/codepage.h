// The code page (Windows-1252, held in the codecs) through which the number
// boxes hand their text to the core's number reading and guard.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace velmora {

QString FromCodePage(std::string_view bytes);
// Characters without a code become '?'.
std::string ToCodePage(const QString& text);

} // namespace velmora
