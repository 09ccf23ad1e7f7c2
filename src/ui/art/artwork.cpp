#include "ui/art/artwork.h"

#include "ui/art/drawings.h"

#include <QImage>

#include <array>
#include <cstddef>

namespace velmora::art {

namespace {

// Every pixel of the key colour becomes fully transparent.
QPixmap KeyedOut(const char* const drawing[]) {
    QImage image = QImage(drawing).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 255 && (line[x] & RGB_MASK) == (kKeyColour & RGB_MASK)) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap ProgramPicture() {
    return QPixmap::fromImage(QImage(xpm::kProgram).convertToFormat(QImage::Format_RGB888));
}

QIcon ProgramIcon() {
    return QIcon(ProgramPicture());
}

QPixmap TabImage(int n) {
    static constexpr std::array<const char* const*, kTabImageCount> kDrawings = {
        xpm::kSprout, xpm::kEmber, xpm::kShell, xpm::kSpark, xpm::kWisp, xpm::kPebble, xpm::kBall};
    if (n < 1 || n > kTabImageCount) {
        return {};
    }
    return KeyedOut(kDrawings[static_cast<std::size_t>(n - 1)]);
}

QIcon AboutIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(xpm::kAbout16));
    icon.addPixmap(QPixmap(xpm::kAbout32));
    return icon;
}

} // namespace velmora::art
