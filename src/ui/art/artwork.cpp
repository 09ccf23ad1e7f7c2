/*
 * Turns the XPM drawings and the ready-made icon pixels into pixmaps and icons, anew on each call.
 * The tab images take a path of their own: TabIcon asks TabImage, which picks a drawing and has
 * KeyedOut clear its background. The icons can hold one picture at several sizes, from which Qt
 * picks the one to show.
 */
#include "ui/art/artwork.h"

#include "ui/art/drawings.h"
#include "ui/art/iconpixels.h"
#include "ui/art/programicon.h"

#include <QImage>
#include <QtMath>

#include <array>
#include <cstddef>

namespace velmora::art {

namespace {

// Every pixel of the key colour becomes fully transparent.
QPixmap KeyedOut(const char* const drawing[]) {
    // ARGB32 stores a pixel as one QRgb, which lets the loops below read and write a scan line as
    // an array.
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
    // The pixels written at build time, not drawn anew at every start.
    QIcon icon;
    for (const IconPixels& built : BuiltIconPixels()) {
        // The QImage borrows the built pixels instead of copying them, so they must stay in place
        // as long as the image is used.
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(built.Pixels), built.Size,
                                      built.Size, QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}

QPixmap ProgramPictureFor(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1.0) {
        return ProgramPicture();
    }
    // Rounded up to whole pixels: a ratio of 1.25 gives 40, and 1.1 gives 35.2 and so 36.
    const int size = qCeil(32 * devicePixelRatio);
    QPixmap picture = QPixmap::fromImage(DrawnProgramPicture(size));
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

QIcon TabIcon(int n) {
    const QPixmap drawn = TabImage(n);
    if (drawn.isNull()) {
        return {};
    }
    // The 16 px drawing, and twice its size scaled smoothly for screens with
    // two device pixels to the point.
    QIcon icon(drawn);
    icon.addPixmap(drawn.scaled(drawn.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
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
