// The About window: shown modally over the editor window, with its fixed content.
#include "support/finders.h"
#include "ui/windows/aboutdialog.h"
#include "ui/windows/editorwindow.h"

#include "support/statefixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace velmora;
using namespace velmora::testing;

namespace {

// What the About window looked like while it was up.
struct Seen {
    // The defaults are values that aboutWindow rejects, so a field the recording never reached
    // fails its check. That is why maximizeButton and scrollBars start as true while the other
    // flags start as false.
    bool shown = false;
    bool modal = false;
    QWidget* owner = nullptr;
    QString title;
    QSize size;
    QSize minimum;
    QSize maximum;
    QPoint centre;
    bool maximizeButton = true;
    QColor background;
    bool editorBlocked = false;
    QRect label;
    QString labelText;
    QColor labelColour;
    QFont labelFont;
    QRect image;
    QSize pictureSize;
    QRect text;
    QString credits;
    bool readOnly = false;
    QColor textColour;
    QColor textBackground;
    QFont textFont;
    bool scrollBars = true;
    QString afterTyping;
    bool iconSet = false;
};

// Opens the About window through the editor's menu and records it.
Seen OpenAbout(EditorWindow& editor) {
    // The handler below fills this record by reference while trigger() is still running. This
    // works only because trigger() does not return until the modal window has closed.
    Seen seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        // Early ticks may find no About window, or one not yet visible. They return and leave the
        // timer running, so the next tick tries again 5 ms later.
        if (about == nullptr || !about->isVisible()) {
            return;
        }
        // Stopped before any simulated input, because that input can process events and another
        // tick would enter this handler again.
        timer.stop();
        seen.shown = true;
        seen.modal = about->isModal();
        seen.owner = about->parentWidget();
        seen.title = about->windowTitle();
        seen.size = about->size();
        seen.minimum = about->minimumSize();
        seen.maximum = about->maximumSize();
        seen.centre = about->geometry().center();
        seen.maximizeButton = about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
        seen.background = about->palette().color(about->backgroundRole());
        // A widget without an icon of its own can report an inherited one, so a non-null icon
        // proves little. The key must also differ from the editor's.
        seen.iconSet = !about->windowIcon().isNull() &&
                       about->windowIcon().cacheKey() != editor.windowIcon().cacheKey();
        // The editor takes no input while the About window is up.
        // The click goes through the window system, where modality is enforced.
        QTabBar* pages = Tabs(editor, QStringLiteral("tbsOptionsA"))->tabBar();
        // The click is sent to the editor's native window, so the centre of the third tab is
        // mapped from tab bar to editor coordinates. A click that got through would move the
        // current index from 0 to 2.
        const QPoint items = pages->mapTo(&editor, pages->tabRect(2).center());
        QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, items);
        seen.editorBlocked = Tabs(editor, QStringLiteral("tbsOptionsA"))->currentIndex() == 0;

        QLabel* label = about->findChild<QLabel*>(QStringLiteral("lblAbout_0"));
        QLabel* image = about->findChild<QLabel*>(QStringLiteral("imgAbout"));
        auto* text = about->findChild<QPlainTextEdit*>(QStringLiteral("txtAbout"));
        // The window must be closed on this path too, or trigger() would never return and the test
        // would hang. The fields not yet filled keep their defaults and fail later.
        if (label == nullptr || image == nullptr || text == nullptr) {
            about->close();
            return;
        }
        seen.label = label->geometry();
        seen.labelText = label->text();
        seen.labelColour = label->palette().color(QPalette::WindowText);
        seen.labelFont = label->font();
        seen.image = image->geometry();
        seen.pictureSize = image->pixmap().size();
        seen.text = text->geometry();
        seen.credits = text->toPlainText();
        seen.readOnly = text->isReadOnly();
        seen.textColour = text->palette().color(QPalette::Text);
        seen.textBackground = text->palette().color(QPalette::Base);
        seen.textFont = text->font();
        seen.scrollBars =
            text->verticalScrollBar()->isVisible() || text->horizontalScrollBar()->isVisible();
        text->setFocus();
        // Five letters and one Backspace do not cancel out: a writable box would keep "type" and
        // differ from the credits recorded above.
        QTest::keyClicks(text, QStringLiteral("typed"));
        QTest::keyClick(text, Qt::Key_Backspace);
        seen.afterTyping = text->toPlainText();
        // Ends the modal loop, so control returns from trigger() to OpenAbout.
        about->close();
    });
    // Started before trigger(), which blocks. The ticks are then delivered by the dialog's own
    // event loop.
    timer.start();
    Act(editor, QStringLiteral("mnuFileAbout"))->trigger();
    return seen;
}

} // namespace

// Checks the live dialog and its text separately: aboutWindow compares a recorded snapshot with
// the expected look and with CreditsText, while creditsOutline checks the layout of that constant
// without opening a window.
class TestAbout : public QObject {
    Q_OBJECT

  private slots:
    void aboutWindow_data() {
        // Both rows expect the same window, so a loaded file must not change it.
        QTest::addColumn<bool>("loaded");
        QTest::newRow("before any load") << false;
        QTest::newRow("after a load") << true;
    }

    void aboutWindow() {
        QFETCH(bool, loaded);
        QTemporaryDir dir;
        EditorWindow editor;
        // The editor has to be on screen first: the recording clicks through its native window
        // handle and compares the two windows' positions.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        if (loaded) {
            const std::string path = dir.filePath(QStringLiteral("a.gs0")).toStdString();
            fixture::WriteFile(path, fixture::SaneState(2));
            QVERIFY(editor.LoadFile(path));
        }

        // The dialog is gone once this returns, so the record holds copied values. Its one
        // pointer, owner, is only compared with the editor, which is still alive.
        const Seen seen = OpenAbout(editor);
        QVERIFY(seen.shown);
        QVERIFY(seen.modal);
        QCOMPARE(seen.owner, &editor);
        QVERIFY2(seen.editorBlocked, "a click reached the editor behind the About window");
        QCOMPARE(seen.title, QStringLiteral("About Velmora"));
        QCOMPARE(seen.size, QSize(328, 282));
        QCOMPARE(seen.minimum, seen.size);
        QCOMPARE(seen.maximum, seen.size);
        QVERIFY(!seen.maximizeButton);
        // Integer centres can be rounded, so a total of two pixels is allowed, for example one
        // across and one down.
        QVERIFY((seen.centre - editor.geometry().center()).manhattanLength() <= 2);
        QCOMPARE(seen.background, QColor(Qt::black));
        QVERIFY(seen.iconSet);

        QCOMPARE(seen.label, QRect(Px(120), Px(240), Px(3900), Px(270)));
        QCOMPARE(seen.labelText, QStringLiteral("Velmora"));
        QCOMPARE(seen.labelColour, QColor(Qt::white));
        // QFont reports the family that was asked for, so this holds even where that font is not
        // installed.
        QCOMPARE(seen.labelFont.family(), QStringLiteral("Courier New"));
        QCOMPARE(seen.labelFont.pointSizeF(), 12.0);
        QVERIFY(seen.labelFont.bold());
        QCOMPARE(seen.image, QRect(Px(4080), Px(120), Px(480), Px(480)));
        QCOMPARE(seen.pictureSize, QSize(32, 32));
        // The credits box reaches past the window's right and bottom edges.
        QCOMPARE(seen.text, QRect(Px(120), Px(720), Px(4935), Px(5535)));
        QVERIFY(seen.readOnly);
        QVERIFY(!seen.scrollBars);
        QCOMPARE(seen.textColour, QColor(Qt::white));
        QCOMPARE(seen.textBackground, QColor(Qt::black));
        QCOMPARE(seen.textFont.family(), QStringLiteral("Courier New"));
        QCOMPARE(seen.textFont.pointSizeF(), 8.25);
        QVERIFY(seen.textFont.bold());
        QCOMPARE(seen.afterTyping, seen.credits);

        // The box shows the credits line for line, with no stray carriage returns.
        QCOMPARE(seen.credits, QString::fromUtf8(AboutDialog::CreditsText)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(!seen.credits.contains(u'\r'));

        // Closing discards the window; the editor takes input again.
        QVERIFY(editor.findChild<AboutDialog*>() == nullptr);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // Two credit lines, a title, release notes with a pointer to the readme,
    // and two contact lines, with empty lines between the groups.
    void creditsOutline() {
        const QString text = QString::fromUtf8(AboutDialog::CreditsText);
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        // Dropping the final line end keeps split() from adding an empty last entry: ten ended
        // lines give 10 entries, not 11.
        const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
        // A failed comparison leaves the function, so the fixed indexes below stay in range. The
        // two index lists together cover 0 to 9 once each.
        QCOMPARE(lines.size(), 10);
        for (int blank : {2, 4, 7}) {
            QVERIFY2(lines[blank].isEmpty(), qPrintable(QString::number(blank)));
        }
        for (int filled : {0, 1, 3, 5, 6, 8, 9}) {
            QVERIFY2(!lines[filled].isEmpty(), qPrintable(QString::number(filled)));
        }
        QVERIFY(lines[0].contains(QStringLiteral("the Velmora developers")));
        QVERIFY(lines[1].contains(QStringLiteral("offsets")));
        QVERIFY(lines[3].contains(QStringLiteral("Velmora")));
        QVERIFY(lines[5].contains(QStringLiteral("reverse byte order")));
        QVERIFY(lines[6].contains(QStringLiteral("README")));
        // Keeps mail addresses out of the credits, contact lines included.
        QVERIFY(!text.contains(u'@'));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
