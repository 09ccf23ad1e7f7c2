// The start style: the editor's window is made and painted without reading an
// image file, and the menu bar's extension icon, taken late, is the style's.
#include "ui/widgets/startstyle.h"
#include "ui/windows/editorwindow.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velmora;

namespace {

// Whether an image format plugin (qjpeg, qgif …) is loaded in this process.
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        qFatal("cannot read /proc/self/maps");
    }
    return maps.readAll().contains("/imageformats/");
}

} // namespace

class TestStartStyle : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        baseName_ = QApplication::style()->name();
        DeferMenuBarIcon();
    }

    // Runs first: the window's start must not be what loads the plugins.
    void windowStartsWithoutImagePlugins() {
        QVERIFY2(!ImagePluginLoaded(), "loaded before the test");
        {
            EditorWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.grab(); // a full paint
            QVERIFY2(!ImagePluginLoaded(), "the editor's start read an image file");
        }
        // The check can see the load: the style's own icon makes it.
        const std::unique_ptr<QStyle> base(QStyleFactory::create(baseName_));
        QVERIFY(
            !base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).isNull());
        QVERIFY(ImagePluginLoaded());
    }

    // The style chosen (by -style, the environment or the desktop) still
    // draws everything.
    void styleInUseIsKept() {
        const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(proxy != nullptr);
        QCOMPARE(proxy->baseStyle()->name(), baseName_);
    }

    // The icon the menu bar's extension button draws is the style's, at each
    // scale, and the other icons are the style's too.
    void iconsAreTheStyles_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("extension, scale 1")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 1.0;
        QTest::newRow("extension, scale 2")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 2.0;
        QTest::newRow("warning sign") << int(QStyle::SP_MessageBoxWarning) << 1.0;
        QTest::newRow("file icon") << int(QStyle::SP_FileIcon) << 1.0;
    }
    void iconsAreTheStyles() {
        QFETCH(int, which);
        QFETCH(qreal, scale);
        const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
        QMenuBar bar;
        const auto* extension = bar.findChild<QToolButton*>();
        QVERIFY(extension != nullptr);
        const QIcon drawn = pixmap == QStyle::SP_ToolBarHorizontalExtensionButton
                                ? extension->icon()
                                : QApplication::style()->standardIcon(pixmap);
        const std::unique_ptr<QStyle> base(QStyleFactory::create(baseName_));
        const QIcon expected = base->standardIcon(pixmap);
        QVERIFY(!drawn.isNull());
        const QImage got = drawn.pixmap(QSize(16, 16), scale).toImage();
        const QImage want = expected.pixmap(QSize(16, 16), scale).toImage();
        QVERIFY(!want.isNull());
        QCOMPARE(got.size(), want.size());
        QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
        QCOMPARE(got.convertToFormat(QImage::Format_ARGB32),
                 want.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(drawn.availableSizes(), expected.availableSizes());
    }

  private:
    QString baseName_;
};

QTEST_MAIN(TestStartStyle)
#include "tst_startstyle.moc"
