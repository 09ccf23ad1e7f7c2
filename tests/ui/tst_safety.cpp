// Opening a state by a drop, the backup before the first write, and the
// question when the file changed on disk since it was loaded.
#include "editorharness.h"
#include "modalwatch.h"
#include "ui/backups.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

QStringList BackupsOf(const std::string& path) {
    const QDir folder(Backups().FolderFor(QString::fromStdString(path)));
    return folder.entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name);
}

fx::Bytes BackupBytes(const std::string& path, const QString& name) {
    return fx::ReadFile(
        QDir(Backups().FolderFor(QString::fromStdString(path))).filePath(name).toStdString());
}

// Sends a drag of data over target and drops it; returns whether the drag
// was accepted.
bool DragAndDrop(QWidget* target, QMimeData* data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Answers the next question box by the button with this caption.
std::unique_ptr<ModalWatch<QMessageBox>> Answer(const QString& caption, QString& asked) {
    return std::make_unique<ModalWatch<QMessageBox>>([caption, &asked](QMessageBox* box) {
        asked = box->text();
        QStringList captions;
        for (QAbstractButton* button : box->buttons()) {
            captions << button->text();
        }
        QCOMPARE(captions.size(), 3);
        for (const char* expected : {"Overwrite", "Reload", "Cancel"}) {
            QVERIFY2(captions.contains(QString::fromLatin1(expected)), expected);
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == caption) {
                button->click();
            }
        }
    });
}

} // namespace

class SafetyTest : public QObject {
    Q_OBJECT

  private slots:
    void drop_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("taken");
        QTest::newRow("one file") << "one" << true;
        QTest::newRow("two files: the first") << "two" << true;
        QTest::newRow("on a text box") << "box" << true;
        QTest::newRow("a web address") << "web" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("plain text") << "text" << false;
    }

    // A dropped local file loads as the Load command would, and the open-file
    // dialog then starts in its folder; anything else is refused.
    void drop() {
        QFETCH(QString, what);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("saves")));
        const QString first = dir.filePath(QStringLiteral("saves/first.gs0"));
        const QString second = dir.filePath(QStringLiteral("second.gs1"));
        fx::WriteFile(first.toStdString(), fx::SaneState(70));
        fx::WriteFile(second.toStdString(), fx::SaneState(71));
        EditorWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        auto* data = new QMimeData;
        QWidget* target = &w;
        if (what == QStringLiteral("one") || what == QStringLiteral("box")) {
            data->setUrls({QUrl::fromLocalFile(first)});
            data->setText(first);
            if (what == QStringLiteral("box")) {
                target = Line(w, QStringLiteral("txtHours"));
            }
        } else if (what == QStringLiteral("two")) {
            data->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        } else if (what == QStringLiteral("web")) {
            data->setUrls({QUrl(QStringLiteral("https://example.org/red.gs0"))});
        } else if (what == QStringLiteral("folder")) {
            data->setUrls({QUrl::fromLocalFile(dir.path())});
        } else {
            data->setText(first);
        }
        const std::unique_ptr<QMimeData> owner(data);

        QCOMPARE(DragAndDrop(target, data), taken);
        QCOMPARE(w.Model().IsLoaded(), taken);
        if (!taken) {
            return;
        }
        QCOMPARE(w.Model().Path(), first.toStdString());
        QVERIFY(Act(w, QStringLiteral("mnuFileSave"))->isEnabled());
        QCOMPARE(Line(w, QStringLiteral("txtHours"))->text(),
                 QString::number(w.Model().Records().PlayTime.Hours)); // not the dropped text
        QString folder;
        ModalWatch<QFileDialog> dialog([&folder](QFileDialog* d) {
            folder = d->directory().absolutePath();
            d->reject();
        });
        Act(w, QStringLiteral("mnuFileLoad"))->trigger();
        QCOMPARE(dialog.seen(), 1);
        QCOMPARE(folder, QFileInfo(first).absolutePath());
    }

    // The first save after a file was opened backs it up as it was; a second
    // save does not; opening the file again does.
    void backupBeforeTheFirstWrite() {
        const fx::Bytes before = fx::SaneState(72);
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(BackupsOf(ed.path).isEmpty()); // loading writes nothing

        Retype(Line(ed.window, QStringLiteral("txtHours")), QStringLiteral("12"));
        ed.Save();
        QStringList copies = BackupsOf(ed.path);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(BackupBytes(ed.path, copies.first()), before);
        QCOMPARE(int(ed.FileBytes().at(L::PlayTimeOffset + 1)), 12); // the hours' low byte

        const fx::Bytes afterFirst = ed.FileBytes();
        Retype(Line(ed.window, QStringLiteral("txtHours")), QStringLiteral("13"));
        ed.Save(); // the reload that ends a save is no new opening
        QCOMPARE(BackupsOf(ed.path).size(), 1);

        const fx::Bytes afterSecond = ed.FileBytes();
        QVERIFY(ed.window.LoadFile(ed.path));
        ed.Save();
        copies = BackupsOf(ed.path);
        QCOMPARE(copies.size(), 2);
        QVERIFY(BackupBytes(ed.path, copies[0]) == before ||
                BackupBytes(ed.path, copies[1]) == before);
        QVERIFY(BackupBytes(ed.path, copies[0]) == afterSecond ||
                BackupBytes(ed.path, copies[1]) == afterSecond);
        QVERIFY(afterFirst != afterSecond);
    }

    // When the backup cannot be made, the save writes nothing and says why.
    void noBackupNoSave() {
        const fx::Bytes before = fx::SaneState(73);
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                             QStringLiteral("/backups");
        QVERIFY(QDir().mkpath(QFileInfo(root).absolutePath()));
        QDir(root).removeRecursively();
        fx::WriteFile(root.toStdString(), {1, 2, 3}); // a file where the folder should be
        Check(ed.window, QStringLiteral("chkBadges"))->setChecked(true);
        Retype(Line(ed.window, QStringLiteral("txtHours")), QStringLiteral("12"));

        ErrorBox error;
        auto watch = CatchError(error);
        ed.Save();
        QCOMPARE(watch->seen(), 1);
        QVERIFY2(error.text.contains(QStringLiteral("nothing was written")),
                 qPrintable(error.text));
        QVERIFY2(error.text.contains(Backups().FolderFor(QString::fromStdString(ed.path))),
                 qPrintable(error.text));
        QCOMPARE(ed.FileBytes(), before);
        QVERIFY(QFile::remove(root));

        // With the place free again, the next save backs up and writes.
        ed.Save();
        QCOMPARE(BackupsOf(ed.path).size(), 1);
        QCOMPARE(int(ed.FileBytes().at(L::BadgeOffset)), int(L::AllBadges));
    }

    void changedOnDisk_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Overwrite") << "Overwrite";
        QTest::newRow("Reload") << "Reload";
        QTest::newRow("Cancel") << "Cancel";
    }

    // The emulator saved a new state while the editor showed the old one.
    void changedOnDisk() {
        QFETCH(QString, answer);
        fx::Bytes loaded = fx::SaneState(74);
        fx::Put(loaded, L::PlayTimeOffset, {0, 40, 41});
        LoadedEditor ed(loaded);
        QVERIFY(ed.Ready());
        Retype(Line(ed.window, QStringLiteral("txtHours")), QStringLiteral("12"));
        fx::Bytes onDisk = fx::SaneState(75);
        fx::Put(onDisk, L::PlayTimeOffset, {0, 50, 51});
        fx::WriteFile(ed.path, onDisk);

        QString asked;
        auto watch = Answer(answer, asked);
        ed.Save();
        QCOMPARE(watch->seen(), 1);
        QCOMPARE(asked, QStringLiteral("The file changed on disk since it was loaded."));
        const fx::Bytes after = ed.FileBytes();
        const QStringList copies = BackupsOf(ed.path);
        if (answer == QStringLiteral("Overwrite")) {
            // The state on disk is kept as a backup, then the save goes on.
            QCOMPARE(copies.size(), 1);
            QCOMPARE(BackupBytes(ed.path, copies.first()), onDisk);
            QCOMPARE(int(after.at(L::PlayTimeOffset + 1)), 12);
            QCOMPARE(int(after.at(L::PlayTimeOffset + 2)), 41); // the editor's record
            QCOMPARE(ed.Records(), *LoadState(ed.path).Records);
        } else {
            QCOMPARE(after, onDisk);
            QVERIFY(copies.isEmpty());
        }
        if (answer == QStringLiteral("Reload")) {
            QCOMPARE(int(ed.Records().PlayTime.Hours), 50);
            QCOMPARE(Line(ed.window, QStringLiteral("txtHours"))->text(), QStringLiteral("50"));
            // Reloaded is opened anew: the next save backs up first, and asks nothing.
            ed.Save();
            QCOMPARE(BackupsOf(ed.path).size(), 1);
        }
        if (answer == QStringLiteral("Cancel")) {
            QCOMPARE(int(ed.Records().PlayTime.Hours), 12); // the edits stay
        }
    }

    void whatCountsAsChanged_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("grow");
        QTest::addColumn<bool>("asks");
        QTest::newRow("first byte read") << int(L::ReadBegin) << false << true;
        QTest::newRow("last byte read") << int(L::ReadEnd - 1) << false << true;
        QTest::newRow("before the bytes read") << int(L::ReadBegin - 1) << false << false;
        QTest::newRow("after the bytes read") << int(L::ReadEnd) << false << false;
        QTest::newRow("one byte longer") << -1 << true << true;
    }

    // Only the size and the bytes the editor reads count.
    void whatCountsAsChanged() {
        QFETCH(int, offset);
        QFETCH(bool, grow);
        QFETCH(bool, asks);
        LoadedEditor ed(fx::SaneState(76));
        QVERIFY(ed.Ready());
        fx::Bytes onDisk = ed.FileBytes();
        if (grow) {
            onDisk.push_back(0);
        } else {
            onDisk.at(static_cast<std::size_t>(offset)) ^= 0x5A;
        }
        fx::WriteFile(ed.path, onDisk);

        QString asked;
        auto watch = Answer(QStringLiteral("Cancel"), asked);
        ed.Save();
        QCOMPARE(watch->seen() == 1, asks);
        QCOMPARE(ed.FileBytes() == onDisk, asks);
    }
};

QTEST_MAIN(SafetyTest)
#include "tst_safety.moc"
