// The drawings: sizes, transparency, the key colour, and the colours that make
// the ball a ball and the About icon an information sign. Set VELMORA_ART_SHEET
// to a file name to have the run write an enlarged preview sheet of them all.
#include "ui/art/artwork.h"
#include "ui/art/programicon.h"

#include <QPainter>
#include <QSet>
#include <QTest>

#include <functional>

using namespace velmora::art;

namespace {

// Stops at the first pixel that passes. An image without pixels gives false, so a test asserting
// that no such pixel exists compares the size first; otherwise an empty picture would pass it.
bool Any(const QImage& image, const std::function<bool(QRgb)>& test) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

bool Opaque(QRgb c) {
    return qAlpha(c) == 255;
}
// Each channel must be 236 or more, so a light grey of 224 fails, and so does a white that is
// partly transparent.
bool White(QRgb c) {
    return Opaque(c) && qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}
bool Red(QRgb c) {
    return Opaque(c) && qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80;
}
// The low bound of 100 lets dark blues through: (0, 0, 128) passes, while white fails on its red
// and green.
bool Blue(QRgb c) {
    return Opaque(c) && qBlue(c) > 100 && qRed(c) < 40 && qGreen(c) < 40;
}

// Brings both sides of a comparison to one format, because QImage's == tells images of different
// formats apart. A pixmap without an alpha channel comes out with alpha 255 everywhere.
QImage Argb(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

  private slots:
    void programPicture() {
        const QPixmap picture = ProgramPicture();
        QCOMPARE(picture.size(), QSize(32, 32));
        QVERIFY(!picture.hasAlphaChannel());
        const QImage image = Argb(picture);
        QVERIFY(!Any(image, [](QRgb c) { return !Opaque(c); }));
        // A drawing, not a blank square.
        QVERIFY(Any(image, Red));
        QVERIFY(Any(image, White));
    }

    void programIcon() {
        const QIcon icon = ProgramIcon();
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        QCOMPARE(Argb(icon.pixmap(QSize(32, 32))), Argb(ProgramPicture()));
    }

    // The window icon's pixels, written at build time, are the drawing as it
    // is now, at every installed size.
    void programIconIsTheDrawing_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            QTest::addRow("%d px", size) << size;
        }
    }
    void programIconIsTheDrawing() {
        QFETCH(int, size);
        const QIcon icon = ProgramIcon();
        // Together with the next check, run for each of the six sizes, this means the icon holds
        // those sizes and no others.
        QCOMPARE(icon.availableSizes().size(), 6);
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // Premultiplied pixels cannot keep the exact colour of a faint pixel: at alpha 1 a red of
        // 200 is stored as 1 and would come back as 255. Comparing in this form leaves such
        // rounding out.
        const auto premultiplied = [](const QImage& image) {
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QCOMPARE(premultiplied(icon.pixmap(QSize(size, size)).toImage()),
                 premultiplied(ProgramIconImage(size)));
    }

    void tabImage_data() {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= kTabImageCount; ++n) {
            QTest::addRow("image %d", n) << n;
        }
    }

    void tabImage() {
        QFETCH(int, n);
        const QPixmap pixmap = TabImage(n);
        QCOMPARE(pixmap.size(), QSize(16, 16));
        QVERIFY(pixmap.hasAlphaChannel());
        const QImage image = Argb(pixmap);
        for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)}) {
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        }
        // The mask drops the alpha byte, so the key colour is found in translucent pixels too.
        // Fully transparent pixels may still carry it.
        QVERIFY(!Any(image, [](QRgb c) {
            return qAlpha(c) != 0 && (c & RGB_MASK) == (kKeyColour & RGB_MASK);
        }));
        int drawn = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                drawn += Opaque(image.pixel(x, y)) ? 1 : 0;
            }
        }
        // 16 * 16 / 3 is 85 in whole numbers, so at least 86 of the 256 pixels must be fully
        // opaque.
        QVERIFY2(drawn > 16 * 16 / 3, "the portrait should fill a good part of the tile");
    }

    void tabImagesDiffer() {
        for (int a = 1; a <= kTabImageCount; ++a) {
            // Starting at a + 1 compares each pair once and no image with itself; seven images
            // would make 21 pairs.
            for (int b = a + 1; b <= kTabImageCount; ++b) {
                QVERIFY2(Argb(TabImage(a)) != Argb(TabImage(b)),
                         qPrintable(QStringLiteral("images %1 and %2").arg(a).arg(b)));
            }
        }
    }

    void tabImageOutOfRange_data() {
        QTest::addColumn<int>("n");
        QTest::newRow("zero") << 0;
        // A fixed number, not one derived from kTabImageCount: once the set reaches eight images,
        // tabImage would ask for a picture here, and this row has to move up.
        QTest::newRow("eight") << 8;
        QTest::newRow("negative") << -1;
    }

    void tabImageOutOfRange() {
        QFETCH(int, n);
        QVERIFY(TabImage(n).isNull());
    }

    void ballIsRedAndWhite() {
        // The ball is picked by its number, so a new order of the tab images has to be followed
        // here.
        const QImage ball = Argb(TabImage(7));
        QVERIFY(Any(ball, Red));
        QVERIFY(Any(ball, White));
    }

    void aboutIcon_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("small") << 16;
        QTest::newRow("large") << 32;
    }

    void aboutIcon() {
        QFETCH(int, side);
        const QIcon icon = AboutIcon();
        QVERIFY(icon.availableSizes().contains(QSize(side, side)));
        const QImage image = Argb(icon.pixmap(QSize(side, side)));
        QCOMPARE(image.size(), QSize(side, side));
        QVERIFY(Any(image, White));
        QVERIFY(Any(image, Blue));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QSet<QRgb> colours;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        // The set holds whole ARGB values, so the transparent background takes one of the sixteen
        // places.
        QVERIFY2(colours.size() <= 16, "the About icon is a sixteen-colour icon");
    }

    // Not a check of the drawings, only a way to look at them all at once.
    void previewSheet() {
        const QString path = qEnvironmentVariable("VELMORA_ART_SHEET");
        // An unset variable and an empty one both read as an empty string, and both skip the test.
        if (path.isEmpty()) {
            QSKIP("set VELMORA_ART_SHEET to a .png file name to write the preview sheet");
        }
        constexpr int kScale = 8;
        constexpr int kGap = 16;
        const QPixmap top[] = {ProgramPicture(), AboutIcon().pixmap(QSize(32, 32)),
                               AboutIcon().pixmap(QSize(16, 16))};
        const int width = kGap + kTabImageCount * (16 * kScale + kGap);
        // Two rows of pictures, 32 and 16 pixels high, make the 48, with a gap above, between and
        // below: 3 * 16 + 48 * 8 = 432.
        const int height = 3 * kGap + 48 * kScale;
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(QColor(0x60, 0x60, 0x70));
        QPainter painter(&sheet);
        const auto place = [&](const QPixmap& pixmap, int x, int y) {
            const QRect target(x, y, pixmap.width() * kScale, pixmap.height() * kScale);
            // A checkerboard behind, so that transparency shows.
            for (int cy = 0; cy < target.height(); cy += kScale / 2) {
                for (int cx = 0; cx < target.width(); cx += kScale / 2) {
                    // The squares are 4 pixels wide, half a magnified pixel. At (4, 0) the sum
                    // gives 1, which is dark; at (4, 4) it gives 2, which is light.
                    const bool dark = ((cx + cy) / (kScale / 2)) % 2 != 0;
                    painter.fillRect(x + cx, y + cy, kScale / 2, kScale / 2,
                                     dark ? QColor(0xC8, 0xC8, 0xC8) : QColor(0xF0, 0xF0, 0xF0));
                }
            }
            painter.drawPixmap(target, pixmap);
        };
        int x = kGap;
        for (const QPixmap& pixmap : top) {
            place(pixmap, x, kGap);
            x += pixmap.width() * kScale + kGap;
        }
        for (int n = 1; n <= kTabImageCount; ++n) {
            place(TabImage(n), kGap + (n - 1) * (16 * kScale + kGap), 2 * kGap + 32 * kScale);
        }
        // The painter has to let go of the image before it is saved.
        painter.end();
        QVERIFY(sheet.save(path));
    }
};

// QPixmap needs a GUI application object, which the guiless main does not create.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
