// The program's icon at the installed sizes: the ball and the pencil stand at
// the same places at every size, and the large sizes are painted smoothly, not
// blown up from a pixel drawing.
#include "ui/art/programicon.h"

#include <QSet>
#include <QTest>

#include <functional>

using namespace velmora::art;

namespace {

// A point of the 32 x 32 picture, found at any size.
QRgb At(const QImage& image, qreal x, qreal y) {
    const qreal scale = image.width() / 32.0;
    return image.pixel(static_cast<int>((x + 0.5) * scale), static_cast<int>((y + 0.5) * scale));
}

bool Red(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool White(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}
bool Yellow(QRgb c) {
    return qAlpha(c) == 255 && qRed(c) > 220 && qGreen(c) > 180 && qBlue(c) < 100;
}
bool Navy(QRgb c) {
    return qAlpha(c) == 255 && qAbs(qRed(c) - 0x24) < 12 && qAbs(qGreen(c) - 0x30) < 12 &&
           qAbs(qBlue(c) - 0x58) < 12;
}

int Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

} // namespace

class TestProgramIcon : public QObject {
    Q_OBJECT

  private slots:
    void picture_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            QTest::addRow("%d px", size) << size;
        }
    }

    void picture() {
        QFETCH(int, size);
        const QImage image = ProgramIconImage(size);
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY2(Red(At(image, 14, 4)), "the top of the ball is red");
        QVERIFY2(White(At(image, 6, 16)), "the bottom of the ball is white");
        QVERIFY2(Yellow(At(image, 22, 20)), "the pencil is yellow");
        QVERIFY2(Navy(At(image, 1, 30)), "the ground is navy");
        QVERIFY2(Navy(At(image, 30, 1)), "the ground is navy");
    }

    // A blow-up of a pixel drawing keeps its fifteen colours; a painted or
    // smoothly scaled picture has the in-between colours along every edge.
    void largeSizesAreSmooth_data() {
        QTest::addColumn<int>("size");
        for (const int size : {48, 64, 128, 256}) {
            QTest::addRow("%d px", size) << size;
        }
    }

    void largeSizesAreSmooth() {
        QFETCH(int, size);
        QVERIFY2(Colours(ProgramIconImage(size)) > 64, "the edges are smooth");
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
