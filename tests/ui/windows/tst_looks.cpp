// How the window looks at any scale and in any theme: every caption shows
// whole, every number box shows its largest value whole, and a dark palette
// leaves text readable in every box. CTest runs this at scale factors 1, 1.5
// and 2 (QT_SCALE_FACTOR). With VELMORA_SHOTS set to a folder, each page is
// also saved there as a picture, in the light and the dark palette.
#include "support/editorharness.h"
#include "support/modalwatch.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/numberbox.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QToolButton>

using namespace velmora;
using namespace velmora::testing;

namespace {

// The captions a label or check box shows at some time: its own, and for
// the slot labels every caption their selectors can give them.
QStringList CaptionsOf(QWidget* control) {
    const QString name = control->objectName();
    const auto each = [](const char* pattern, int last) {
        QStringList all;
        for (int n = 1; n <= last; ++n) {
            all << QString::fromUtf8(pattern).arg(n);
        }
        return all;
    };
    if (name == QStringLiteral("lblPokeType")) {
        return each("Poké #%1:", 6);
    }
    if (name == QStringLiteral("lblItem") || name == QStringLiteral("lblKeyItem")) {
        return each("Item #%1:", 20);
    }
    if (name == QStringLiteral("lblMovePos")) {
        return each("Move #%1:", 4);
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return {label->text()};
    }
    return {qobject_cast<QCheckBox*>(control)->text()};
}

// The width a caption needs in the font in use: the text, and for a check
// box its indicator and the space after it.
int NeededWidth(QWidget* control, const QString& caption) {
    const int text = qCeil(QFontMetricsF(control->font()).horizontalAdvance(caption));
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        return text + check->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, check) +
               check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, check);
    }
    return text;
}

// The width a line edit gives its text.
int TextRoom(QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    constexpr int SideMargin = 2; // QLineEdit keeps 2 px free on either side of its text
    return contents.width() - margins.left() - margins.right() - 2 * SideMargin;
}

double Luminance(QRgb c) {
    return 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
}

// The largest difference in brightness between the box's background and any
// pixel inside its frame: the text, when there is text.
double TextContrast(const QImage& image, const QRect& inside) {
    QHash<QRgb, int> counts; // the background is the most frequent colour
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int mostSeen = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostSeen) {
            mostSeen = it.value();
            background = it.key();
        }
    }
    double most = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            most = std::max(most, std::abs(Luminance(image.pixel(x, y)) - Luminance(background)));
        }
    }
    return most;
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return dark;
}

void SaveShots(EditorWindow& window, const QString& look) {
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    QTabWidget* pages = Tabs(window, QStringLiteral("tbsOptionsA"));
    const QStringList names = {QStringLiteral("general"), QStringLiteral("party"),
                               QStringLiteral("items")};
    for (int k = 0; k < 3; ++k) {
        pages->setCurrentIndex(k);
        window.grab().save(
            QDir(folder).filePath(QStringLiteral("%1-%2-x%3.png").arg(names[k], look, scale)));
    }
    pages->setCurrentIndex(0);
}

} // namespace

class LooksTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    // Every label and check box shows its caption whole, and reaches no
    // further than its neighbour on the right.
    void captionsWhole() {
        LoadedEditor ed(fx::SaneState(80));
        QVERIFY(ed.Ready());
        QList<QWidget*> controls;
        for (QLabel* label : ed.window.findChildren<QLabel*>()) {
            controls << label;
        }
        for (QCheckBox* check : ed.window.findChildren<QCheckBox*>()) {
            controls << check;
        }
        QVERIFY(controls.size() >= 30);
        QStringList cut;
        for (QWidget* control : controls) {
            if (control->isHidden()) {
                continue; // a status bar notice that is not shown
            }
            for (const QString& caption : CaptionsOf(control)) {
                if (NeededWidth(control, caption) > control->width()) {
                    cut << QStringLiteral("%1 (\"%2\": %3 px needed, %4 px wide)")
                               .arg(control->objectName(), caption)
                               .arg(NeededWidth(control, caption))
                               .arg(control->width());
                }
            }
            for (QObject* object : control->parentWidget()->children()) {
                auto* other = qobject_cast<QWidget*>(object);
                if (other == nullptr || other == control || other->isWindow() ||
                    other->isHidden()) {
                    continue;
                }
                const QRect a = control->geometry();
                const QRect b = other->geometry();
                if (a.intersects(b) && b.left() > a.left()) {
                    cut << control->objectName() + QStringLiteral(" covers ") + other->objectName();
                }
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // The fitting measures a plain label's caption with its font alone: the
    // width it finds is the label's own size hint with that caption, for every
    // caption of every label and check box, at every scale.
    void captionWidthIsTheSizeHint() {
        EditorWindow window;
        QList<QWidget*> controls;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            controls << label;
        }
        for (QCheckBox* check : window.findChildren<QCheckBox*>()) {
            controls << check;
        }
        QVERIFY(controls.size() >= 30);
        for (QWidget* control : controls) {
            auto* label = qobject_cast<QLabel*>(control);
            const QString shown =
                label != nullptr ? label->text() : qobject_cast<QCheckBox*>(control)->text();
            for (const QString& caption : CaptionsOf(control)) {
                const int measured = CaptionWidth(control, caption);
                if (label != nullptr) {
                    label->setText(caption);
                } else {
                    qobject_cast<QCheckBox*>(control)->setText(caption);
                }
                QVERIFY2(measured == control->sizeHint().width(),
                         qPrintable(QStringLiteral("%1 \"%2\": %3, hint %4")
                                        .arg(control->objectName(), caption)
                                        .arg(measured)
                                        .arg(control->sizeHint().width())));
            }
            if (label != nullptr) {
                label->setText(shown);
            } else {
                qobject_cast<QCheckBox*>(control)->setText(shown);
            }
        }
    }

    // Every number box shows the largest number it takes whole.
    void largestNumbersWhole() {
        EditorWindow window;
        const QList<NumberBox*> boxes = window.findChildren<NumberBox*>();
        QCOMPARE(boxes.size(), 19);
        QStringList cut;
        for (NumberBox* box : boxes) {
            const QString largest = QString::number(box->Maximum());
            const int needed = qCeil(QFontMetricsF(box->font()).horizontalAdvance(largest));
            if (needed > TextRoom(box)) {
                cut << QStringLiteral("%1 (%2: %3 px needed, %4 px free)")
                           .arg(box->objectName(), largest)
                           .arg(needed)
                           .arg(TextRoom(box));
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // In a dark palette the text of every box stands out from its background,
    // the locked nickname boxes included; nothing draws in a fixed colour.
    void darkPaletteReadable() {
        const QPalette before = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        fx::Bytes bytes = fx::SaneState(81);
        bytes.at(layout::PartyCountOffset) = 2; // nickname boxes 3..6 locked
        {
            LoadedEditor ed(bytes);
            QVERIFY(ed.Ready());
            SaveShots(ed.window, QStringLiteral("dark"));
            QTabWidget* pages = Tabs(ed.window, QStringLiteral("tbsOptionsA"));
            QStringList unreadable;
            for (int k = 0; k < 3; ++k) {
                pages->setCurrentIndex(k);
                const QImage image = ed.window.grab().toImage();
                const qreal scale = image.devicePixelRatio();
                for (QLineEdit* box : ed.window.findChildren<QLineEdit*>()) {
                    if (!box->isVisible() || box->text().isEmpty()) {
                        continue;
                    }
                    const QRect logical(box->mapTo(&ed.window, QPoint(3, 3)),
                                        box->size() - QSize(6, 6));
                    const QRect inside(logical.topLeft() * scale, logical.size() * scale);
                    if (TextContrast(image, inside) < 100) {
                        unreadable << box->objectName();
                    }
                }
            }
            QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u' ')));
        }
        QApplication::setPalette(before);
    }

    // The windows fit a 960 x 540 screen, frame included, with a damaged
    // file that shows their hints: what does not fit scrolls, and OK and
    // Cancel stay in sight. CTest runs this on a 1920 x 1080 screen, which is
    // 960 x 540 at scale factor 2.
    void dialogsFit_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("Member Details") << "mnuEditDetails" << QStringList{"btnOK", "btnCancel"};
        QTest::newRow("Bag and Pokedex") << "mnuEditBag" << QStringList{"btnOK", "btnCancel"};
        QTest::newRow("Day-Care and Roaming Beasts")
            << "mnuEditDayCare" << QStringList{"btnOK", "btnCancel"};
        QTest::newRow("New Member") << "mnuPartyNew" << QStringList{"btnOK", "btnCancel"};
    }
    void dialogsFit() {
        QFETCH(QString, menu);
        QFETCH(QStringList, buttons);
        namespace L = velmora::layout;
        namespace M = velmora::layout::mon;
        fx::Bytes bytes = fx::SaneState(82);
        // Member 1: a roster entry of its own, level and experience apart and
        // above the Exp box, stats, HP and PP as the game would not have them.
        const std::size_t at = L::PartyOffset;
        fx::Put(bytes, at, {25, 0, 84, 45, 98, 86});
        bytes.at(L::PartySpeciesOffset) = 26;
        fx::Put(bytes, at + M::ExperienceHigh, {0x13, 0x12, 0xD0});
        bytes.at(at + M::Level) = 5;
        fx::Put(bytes, at + M::Hp, {0x03, 0xE7, 0x00, 0x10});
        fx::Put(bytes, at + M::Pp, {63, 63, 63, 63});
        // The pockets: counts beyond them, no end bytes, quantities of 0 and
        // above 99, ids that are no balls; machines above 99; coins above 9999.
        for (std::size_t i = L::BallCountOffset; i < L::PokeGearOffset; ++i) {
            bytes.at(i) = static_cast<std::uint8_t>(i % 2 == 0 ? 200 : 0);
        }
        bytes.at(L::BallCountOffset) = 14;
        bytes.at(L::PcItemCountOffset) = 60;
        std::fill(bytes.begin() + L::TmHmOffset, bytes.begin() + L::TmHmOffset + 57, 150);
        fx::Put(bytes, L::CoinsOffset, {0xFF, 0xFF});
        // Mom's savings above 999999, a text delay of none of the three, a
        // current box beyond the 14, a damaged list of Unown letters.
        fx::Put(bytes, L::MomSavingsOffset, {0xFF, 0xFF, 0xFF});
        bytes.at(L::OptionsOffset) = 0xFF;
        bytes.at(L::CurrentBoxOffset) = 0xFF;
        std::fill(bytes.begin() + L::UnownOffset, bytes.begin() + L::UnownEnd, 26);
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        Retype(Line(ed.window, QStringLiteral("txtID")), QStringLiteral("1"));

        QSize frame;
        QStringList hidden;
        ModalWatch<QDialog> watch([&](QDialog* d) {
            QTest::qWait(50); // the window manager's frame, if any
            frame = d->frameGeometry().size();
            for (const QString& name : buttons) {
                auto* button = Child<QPushButton>(*d, name);
                const QRect shown(button->mapTo(d, QPoint(0, 0)), button->size());
                if (!button->isVisible() || !d->rect().contains(shown)) {
                    hidden << name;
                }
            }
            const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                const auto shot = [&](const QString& name) {
                    d->grab().save(QDir(folder).filePath(
                        QStringLiteral("%1-x%2.png")
                            .arg(name,
                                 qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")))));
                };
                shot(d->objectName());
                // A window without tabs in the dark palette too.
                if (d->findChild<QTabWidget*>() == nullptr) {
                    const QPalette before = d->palette();
                    d->setPalette(DarkPalette());
                    shot(d->objectName() + QStringLiteral("-dark"));
                    d->setPalette(before);
                }
                // Each tab of a window with tabs, in the light and the dark palette.
                if (auto* tabs = d->findChild<QTabWidget*>()) {
                    for (const bool dark : {false, true}) {
                        const QPalette before = d->palette();
                        if (dark) {
                            d->setPalette(DarkPalette());
                        }
                        for (int k = 0; k < tabs->count(); ++k) {
                            tabs->setCurrentIndex(k);
                            shot(QStringLiteral("%1-tab%2%3")
                                     .arg(d->objectName())
                                     .arg(k)
                                     .arg(dark ? QStringLiteral("-dark") : QString()));
                        }
                        d->setPalette(before);
                    }
                }
            }
            d->reject();
        });
        Act(ed.window, menu)->trigger();
        QCOMPARE(watch.seen(), 1);
        QVERIFY2(frame.width() <= 960 && frame.height() <= 540,
                 qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u' ')));
    }

    // A state of neither game taken in a battle shows both notices whole,
    // wrapped under the client area, and an edited ID its hint whole; the
    // window, frame included, still fits a 960 x 540 screen. In both
    // palettes; with VELMORA_SHOTS, pictures of both.
    void noticesAndIdHintWhole_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void noticesAndIdHintWhole() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark) {
            QApplication::setPalette(DarkPalette());
        }
        namespace L = velmora::layout;
        fx::Bytes bytes = fx::SaneState(83);
        bytes.at(L::PartyCountOffset) = 95;
        fx::Put(bytes, L::PlayerNameOffset, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87});
        bytes.at(L::BattleModeOffset) = L::BattleModeWild;
        {
            LoadedEditor ed(bytes);
            QVERIFY(ed.Ready());
            Retype(Line(ed.window, QStringLiteral("txtYourID")), QStringLiteral("54321"));
            auto* hint = Child<QToolButton>(ed.window, QStringLiteral("btnYourIDHint"));
            QVERIFY(!hint->isHidden());
            QVERIFY2(hint->sizeHint().width() <= hint->width(),
                     qPrintable(QStringLiteral("\"%1\": %2 px needed, %3 px wide")
                                    .arg(hint->text())
                                    .arg(hint->sizeHint().width())
                                    .arg(hint->width())));
            QCoreApplication::processEvents(); // the layout takes the bars in
            for (const char* name : {"lblUnknownState", "lblNotice"}) {
                QLabel* notice = Lbl(ed.window, QString::fromUtf8(name));
                QVERIFY2(notice->isVisible() && !notice->text().isEmpty(), name);
                QTRY_VERIFY2(notice->height() >= notice->heightForWidth(notice->width()), name);
            }
            const QRect frame = ed.window.frameGeometry();
            QVERIFY2(frame.width() <= 960 && frame.height() <= 540,
                     qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
            const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                ed.window.grab().save(QDir(folder).filePath(
                    QStringLiteral("notices-%1-x%2.png")
                        .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                             qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")))));
            }
        }
        QApplication::setPalette(before);
    }

    // The light palette's pictures, when asked for.
    void lightShots() {
        if (qEnvironmentVariable("VELMORA_SHOTS").isEmpty()) {
            QSKIP("VELMORA_SHOTS is not set");
        }
        LoadedEditor ed(fx::SaneState(81));
        QVERIFY(ed.Ready());
        SaveShots(ed.window, QStringLiteral("light"));
    }
};

QTEST_MAIN(LooksTest)
#include "tst_looks.moc"
