// Opening a state by a drop or from Open Recent, the backup before the first
// write and the folder of the backups, the question before edits could be
// lost, the question when the file changed on disk since it was loaded, and
// the status bar.
#include "shared/backups.h"
#include "state/trainer.h"
#include "support/editorharness.h"
#include "support/modalwatch.h"
#include "ui/windows/newmemberdialog.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include <unistd.h>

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

// Answers the next question about a file changed on disk by the button with
// this caption. The question offers four answers, each with a mnemonic and a
// line that says what it does; Merge is the default, Cancel the Esc answer.
std::unique_ptr<ModalWatch<QMessageBox>> Answer(const QString& caption, QString& asked) {
    return std::make_unique<ModalWatch<QMessageBox>>([caption, &asked](QMessageBox* box) {
        asked = box->text();
        QStringList captions;
        for (QAbstractButton* button : box->buttons()) {
            QVERIFY2(button->text().count(u'&') == 1, qPrintable(button->text()));
            captions << button->text().remove(u'&');
        }
        captions.sort();
        QCOMPARE(captions, (QStringList{"Cancel", "Merge", "Overwrite", "Reload"}));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("&Merge"));
        QCOMPARE(box->escapeButton()->text().remove(u'&'), QStringLiteral("Cancel"));
        const QStringList lines = box->informativeText().split(u'\n');
        for (const QString& answer : captions) {
            QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^") + answer + u':')).size() ==
                         1,
                     qPrintable(box->informativeText()));
        }
        ClickButton(box, caption);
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
        QTest::newRow("Merge") << "Merge";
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
        // The player's edits: the hours, and (for Merge) a nickname and a
        // member's level.
        const auto edit = [&answer](EditorWindow& w) {
            Retype(Line(w, QStringLiteral("txtHours")), QStringLiteral("12"));
            if (answer == QStringLiteral("Merge")) {
                ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 1);
                Retype(Line(w, QStringLiteral("txtLevel")), QStringLiteral("77"));
                Retype(Line(w, Indexed("txtPokeName", 0)), QStringLiteral("Bo"));
            }
        };
        edit(ed.window);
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
        if (answer == QStringLiteral("Merge")) {
            // The file as it is now, with the fields the player edited: the
            // bytes that state gets by the same edits and a save. A member
            // the player changed goes whole, as the editor showed it (its
            // roster entry, 48 bytes, OT name and nickname), never grafted
            // onto the file's.
            fx::Bytes base = onDisk;
            for (std::size_t m : {0, 1}) {
                for (const auto& [offset, width] :
                     {std::pair{L::PartySpeciesOffset + m, std::size_t{1}},
                      std::pair{L::PartyOffset + 48 * m, std::size_t{48}},
                      std::pair{L::OtNamesOffset + 11 * m, std::size_t{11}},
                      std::pair{L::NicknamesOffset + 11 * m, std::size_t{11}}}) {
                    std::copy_n(loaded.begin() + long(offset), width, base.begin() + long(offset));
                }
            }
            LoadedEditor reference(base);
            QVERIFY(reference.Ready());
            edit(reference.window);
            reference.Save();
            QCOMPARE(after, reference.FileBytes());
            QCOMPARE(int(after.at(L::PlayTimeOffset + 2)), 51); // the emulator's minutes
            QCOMPARE(copies.size(), 1);
            QCOMPARE(BackupBytes(ed.path, copies.first()), onDisk);
            QCOMPARE(ed.Records(), *LoadState(ed.path).Records);
            QVERIFY(!ed.window.Model().IsModified());
            QCOMPARE(Line(ed.window, QStringLiteral("txtMin"))->text(), QStringLiteral("51"));
        } else if (answer == QStringLiteral("Overwrite")) {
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

    void noMergeAfterPartyChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("merge"); // whether Merge is offered
        QTest::addColumn<QString>("answer");
        QTest::newRow("a level edited: Merge") << "level" << true << "Cancel";
        QTest::newRow("a species edited: Merge, the member whole") << "species" << true << "Cancel";
        QTest::newRow("member moved: Overwrite") << "move" << false << "Overwrite";
        QTest::newRow("member removed: Reload") << "remove" << false << "Reload";
        QTest::newRow("member added: Cancel") << "add" << false << "Cancel";
        QTest::newRow("count typed: Overwrite") << "count" << false << "Overwrite";
    }

    // After members were put in, moved or taken out (the count changed, or a
    // member stands in another's place), a merge slot by slot would put one
    // member onto another's place: the question says so and offers only
    // Overwrite, Reload and Cancel, Cancel the default. An edit of a member,
    // its species included, keeps its place: Merge takes the member whole.
    void noMergeAfterPartyChanges() {
        QFETCH(QString, change);
        QFETCH(bool, merge);
        QFETCH(QString, answer);
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        if (change == QStringLiteral("level")) {
            Retype(Line(w, QStringLiteral("txtLevel")), QStringLiteral("77"));
        } else if (change == QStringLiteral("species")) {
            PickRow(Combo(w, QStringLiteral("cboSprite")), 25);
        } else if (change == QStringLiteral("move")) {
            Act(w, QStringLiteral("mnuPartyMoveRight"))->trigger();
        } else if (change == QStringLiteral("remove")) {
            Act(w, QStringLiteral("mnuPartyRemove"))->trigger();
        } else if (change == QStringLiteral("add")) {
            ModalWatch<NewMemberDialog> made([](NewMemberDialog* d) { d->accept(); });
            Act(w, QStringLiteral("mnuPartyNew"))->trigger();
            QCOMPARE(made.seen(), 1);
        } else {
            ClickTab(Tabs(w, QStringLiteral("tbsOptionsA")), Party);
            Retype(Line(w, QStringLiteral("txtNoPoke")), QStringLiteral("4"));
        }
        QVERIFY(w.Model().IsModified());
        const StateRecords edited = ed.Records();
        fx::Bytes onDisk = SteadyState(16385); // the emulator saved meanwhile
        fx::Put(onDisk, L::PlayTimeOffset, {0, 50, 51});
        fx::WriteFile(ed.path, onDisk);

        QStringList captions;
        QString why;
        QString byDefault;
        ModalWatch<QMessageBox> question([&](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons()) {
                captions << button->text().remove(u'&');
            }
            why = box->informativeText();
            byDefault = box->defaultButton()->text().remove(u'&');
            QCOMPARE(box->escapeButton()->text().remove(u'&'), QStringLiteral("Cancel"));
            ClickButton(box, answer);
        });
        ed.Save();
        QCOMPARE(question.seen(), 1);
        captions.sort();
        const QStringList lines = why.split(u'\n');
        for (const QString& caption : captions) {
            QVERIFY2(lines.filter(QRegularExpression(u'^' + caption + u':')).size() == 1,
                     qPrintable(why));
        }
        if (merge) {
            QCOMPARE(captions, (QStringList{"Cancel", "Merge", "Overwrite", "Reload"}));
            QCOMPARE(byDefault, QStringLiteral("Merge"));
        } else {
            QCOMPARE(captions, (QStringList{"Cancel", "Overwrite", "Reload"}));
            QCOMPARE(byDefault, QStringLiteral("Cancel"));
            QVERIFY2(why.contains(QStringLiteral("party members")), qPrintable(why));
        }

        const LoadResult now = LoadState(ed.path);
        QVERIFY(now.Records.has_value());
        if (answer == QStringLiteral("Overwrite")) {
            // The party as the player left it, over the file as it was.
            QCOMPARE(now.Records->Party, edited.Party);
            QCOMPARE(now.Records->PartyCount, edited.PartyCount);
            QCOMPARE(BackupsOf(ed.path).size(), 1);
            QCOMPARE(BackupBytes(ed.path, BackupsOf(ed.path).first()), onDisk);
        } else {
            QCOMPARE(ed.FileBytes(), onDisk);
            QVERIFY(BackupsOf(ed.path).isEmpty());
        }
        if (answer == QStringLiteral("Reload")) {
            QCOMPARE(ed.Records(), *now.Records);
            QVERIFY(!w.Model().IsModified());
        } else if (answer == QStringLiteral("Cancel")) {
            QCOMPARE(ed.Records(), edited); // the edits stay
        }
    }

    void saveAsOntoTheLoadedFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("changed"); // the file changed on disk since the load
        for (bool changed : {false, true}) {
            const char* when = changed ? "changed on disk" : "unchanged";
            QTest::addRow("the same path, %s", when) << "same" << changed;
            QTest::addRow("a hard link, %s", when) << "hard link" << changed;
            QTest::addRow("a symbolic link, %s", when) << "symbolic link" << changed;
            QTest::addRow("through a linked folder, %s", when) << "folder" << changed;
        }
    }

    // Save As onto another name of the loaded file is a Save into the loaded
    // file: its check of the disk and its question come first, it backs up
    // the loaded file (not a file replaced), and the editor keeps its file.
    void saveAsOntoTheLoadedFile() {
        QFETCH(QString, name);
        QFETCH(bool, changed);
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        const QString loaded = QString::fromStdString(ed.path);
        QString target = loaded;
        if (name == QStringLiteral("hard link")) {
            target = ed.dir.filePath(QStringLiteral("linked.gs0"));
            QVERIFY(::link(ed.path.c_str(), target.toStdString().c_str()) == 0);
        } else if (name == QStringLiteral("symbolic link")) {
            target = ed.dir.filePath(QStringLiteral("pointer.gs0"));
            QVERIFY(QFile::link(loaded, target));
        } else if (name == QStringLiteral("folder")) {
            QVERIFY(QFile::link(ed.dir.path(), ed.dir.filePath(QStringLiteral("alias"))));
            target = ed.dir.filePath(QStringLiteral("alias/state.gs0"));
        }
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("65536"));
        fx::Bytes onDisk = original;
        if (changed) {
            // Written in place, as a hard link keeps it: the new play time.
            std::fstream file(ed.path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(L::PlayTimeOffset));
            file.write("\x00\x32\x33", 3);
            fx::Put(onDisk, L::PlayTimeOffset, {0x00, 0x32, 0x33});
        }

        QString asked;
        auto watch = Answer(QStringLiteral("Cancel"), asked);
        QCOMPARE(ed.window.SaveAs(target.toStdString()), !changed);
        QCOMPARE(watch->seen(), changed ? 1 : 0);
        QCOMPARE(ed.window.Model().Path(), ed.path);
        if (changed) {
            QCOMPARE(ed.FileBytes(), onDisk);
            QVERIFY(ed.window.Model().IsModified());
            return;
        }
        fx::Bytes expected = original;
        fx::Put(expected, L::MoneyOffset, {0x01, 0x00, 0x00});
        QCOMPARE(ed.FileBytes(), expected);
        QCOMPARE(BackupsOf(ed.path).size(), 1);
        QCOMPARE(BackupBytes(ed.path, BackupsOf(ed.path).first()), original);
        QVERIFY(!ed.window.Model().IsModified());
    }

    void unreadableStopsTheSave_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("removed") << "removed"
                                 << "is gone";
        QTest::newRow("a folder in its place") << "folder"
                                               << "cannot be read";
        QTest::newRow("no longer readable") << "mode"
                                            << "cannot be read";
    }

    // A loaded file that cannot be read now cannot be checked for changes:
    // the save stops before any backup or write, names the file, says why
    // and that Save As writes the edits elsewhere. The edits stay.
    void unreadableStopsTheSave() {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        if (kind == QStringLiteral("mode") && ::geteuid() == 0) {
            QSKIP("the superuser reads any file");
        }
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("5"));
        const QString path = QString::fromStdString(ed.path);
        if (kind == QStringLiteral("mode")) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else {
            QVERIFY(QFile::remove(path));
            if (kind == QStringLiteral("folder")) {
                QVERIFY(QDir().mkpath(path));
            }
        }

        ErrorBox error;
        auto watch = CatchError(error);
        QVERIFY(!ed.window.Save());
        QCOMPARE(watch->seen(), 1);
        QCOMPARE(error.icon, QMessageBox::Critical);
        for (const QString& part :
             {QStringLiteral("nothing was written"), path, says, QStringLiteral("Save As")}) {
            QVERIFY2(error.text.contains(part), qPrintable(error.text));
        }
        QVERIFY(BackupsOf(ed.path).isEmpty());
        QVERIFY(ed.window.Model().IsModified());
        if (kind == QStringLiteral("mode")) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(ed.FileBytes(), original);
        } else {
            QCOMPARE(QFileInfo(path).isFile(), false);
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

    void askBeforeDroppingEdits_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("edited");
        QTest::newRow("Load, no edits: no question") << "load"
                                                     << "" << false;
        QTest::newRow("Load, Cancel") << "load"
                                      << "Cancel" << true;
        QTest::newRow("Load, Discard") << "load"
                                       << "Discard" << true;
        QTest::newRow("Load, Save") << "load"
                                    << "Save" << true;
        QTest::newRow("drop, Cancel") << "drop"
                                      << "Cancel" << true;
        QTest::newRow("drop, Save") << "drop"
                                    << "Save" << true;
        QTest::newRow("Open Recent, Discard") << "recent"
                                              << "Discard" << true;
        QTest::newRow("Exit, Cancel") << "exit"
                                      << "Cancel" << true;
        QTest::newRow("Exit, Save") << "exit"
                                    << "Save" << true;
        QTest::newRow("close box, Escape") << "close"
                                           << "Escape" << true;
    }

    // Before edits could be lost the editor asks "Save changes to
    // state.gs0?": Save saves first, Discard drops them, Cancel (the default,
    // and Esc) keeps everything as it was.
    void askBeforeDroppingEdits() {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(bool, edited);
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        const fx::Bytes original = ed.FileBytes();
        const std::string other = ed.dir.filePath(QStringLiteral("other.gs1")).toStdString();
        fx::WriteFile(other, fx::SaneState(77));
        QVERIFY(ed.window.LoadFile(other)); // so that Open Recent lists it
        QVERIFY(ed.window.LoadFile(ed.path));
        if (edited) {
            Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("5"));
        }

        QString asked;
        ModalWatch<QMessageBox> question([&](QMessageBox* box) {
            asked = box->text();
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("Cancel"));
            QCOMPARE(box->escapeButton(), box->defaultButton());
            if (answer == QStringLiteral("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                ClickButton(box, answer);
            }
        });
        ModalWatch<QFileDialog> dialog([&other](QFileDialog* d) {
            d->selectFile(QString::fromStdString(other));
            static_cast<QDialog*>(d)->accept();
        });
        if (command == QStringLiteral("load")) {
            Act(ed.window, QStringLiteral("mnuFileLoad"))->trigger();
        } else if (command == QStringLiteral("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
            QVERIFY(DragAndDrop(&ed.window, &data));
        } else if (command == QStringLiteral("recent")) {
            auto* recent = Child<QMenu>(ed.window, QStringLiteral("mnuFileRecent"));
            emit recent->aboutToShow();
            QCOMPARE(recent->actions().first()->text().remove(u'&'),
                     QStringLiteral("1 ") + QString::fromStdString(ed.path));
            recent->actions().at(1)->trigger(); // the other file
        } else {
            ed.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ed.window));
            if (command == QStringLiteral("exit")) {
                Act(ed.window, QStringLiteral("mnuFileExit"))->trigger();
            } else {
                ed.window.close();
            }
        }

        QCOMPARE(question.seen(), edited ? 1 : 0);
        if (edited) {
            QCOMPARE(asked, QStringLiteral("Save changes to state.gs0?"));
        }
        const bool kept = answer == QStringLiteral("Cancel") || answer == QStringLiteral("Escape");
        const bool closing =
            command == QStringLiteral("exit") || command == QStringLiteral("close");
        QCOMPARE(ed.window.isVisible(), !closing || kept);
        if (!closing) {
            QCOMPARE(ed.window.Model().Path(), kept ? ed.path : other);
        }
        QCOMPARE(ed.window.Model().IsModified(), kept);
        fx::Bytes expected = original;
        if (answer == QStringLiteral("Save")) {
            fx::Put(expected, L::MoneyOffset, {0, 0, 5});
        }
        QCOMPARE(ed.FileBytes(), expected);
    }

    // When the save that the question asked for fails, nothing is loaded.
    void failedSaveLoadsNothing() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("5"));
        QVERIFY(QFile::remove(QString::fromStdString(ed.path)));
        const std::string other = ed.dir.filePath(QStringLiteral("other.gs1")).toStdString();
        fx::WriteFile(other, fx::SaneState(78));
        int asked = 0;
        ModalWatch<QMessageBox> question([&](QMessageBox* box) {
            ++asked;
            ClickButton(box, QStringLiteral("Save"));
        });
        ErrorBox error;
        std::unique_ptr<ModalWatch<QMessageBox>> watchError;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
        QTimer::singleShot(0, [&] { watchError = CatchError(error); });
        QVERIFY(DragAndDrop(&ed.window, &data));
        QCOMPARE(asked, 1);
        QVERIFY2(error.text.contains(QStringLiteral("not saved")), qPrintable(error.text));
        QCOMPARE(ed.window.Model().Path(), ed.path);
        QVERIFY(ed.window.Model().IsModified());
    }

    // File > Open Recent: the last eight states, newest first; a missing
    // file is listed but cannot be chosen; Clear Menu empties it.
    void recentStates() {
        QTemporaryDir dir;
        EditorWindow w;
        QStringList loaded;
        for (int k = 0; k < 10; ++k) {
            const QString path = dir.filePath(QStringLiteral("s%1.gs0").arg(k));
            fx::WriteFile(path.toStdString(), fx::SaneState(80));
            QVERIFY(w.LoadFile(path.toStdString()));
            loaded.prepend(path);
        }
        QVERIFY(w.LoadFile(loaded[3].toStdString())); // to the front again
        loaded.move(3, 0);
        QVERIFY(QFile::remove(loaded[1]));
        auto* menu = Child<QMenu>(w, QStringLiteral("mnuFileRecent"));
        emit menu->aboutToShow();
        QList<QAction*> entries = menu->actions();
        QCOMPARE(entries.size(), 8 + 2); // eight, a separator, Clear Menu
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(entries[k]->text(), QStringLiteral("&%1 %2").arg(k + 1).arg(loaded[k]));
            QCOMPARE(entries[k]->isEnabled(), k != 1);
        }
        QVERIFY(entries[8]->isSeparator());
        QCOMPARE(entries[9]->text(), QStringLiteral("&Clear Menu"));

        // Another window of the program finds the same list.
        EditorWindow later;
        auto* laterMenu = Child<QMenu>(later, QStringLiteral("mnuFileRecent"));
        emit laterMenu->aboutToShow();
        QCOMPARE(laterMenu->actions().first()->text(), entries.first()->text());
        laterMenu->actions().last()->trigger();
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(!menu->actions().last()->isEnabled());
    }

    // File > Show Backups opens the folder of the loaded file's backups (or,
    // before its first backup, the folder of all of them).
    void showBackups() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        QList<QUrl> opened;
        ed.window.Files().SetUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        Act(ed.window, QStringLiteral("mnuFileBackups"))->trigger();
        Retype(Line(ed.window, QStringLiteral("txtHours")), QStringLiteral("12"));
        ed.Save();
        Act(ed.window, QStringLiteral("mnuFileBackups"))->trigger();
        const QString folder = Backups().FolderFor(QString::fromStdString(ed.path));
        QCOMPARE(opened,
                 (QList<QUrl>{QUrl::fromLocalFile(Backups().Root()), QUrl::fromLocalFile(folder)}));
    }

    // The status bar: the file's full path, the unsaved-edits mark, and after
    // each save its time and backup; a notice stays until the next load. The
    // window grows by the bar and nothing else moves.
    void statusBar() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        QLabel* file = Lbl(w, QStringLiteral("lblStatusFile"));
        QLabel* edited = Lbl(w, QStringLiteral("lblStatusEdited"));
        const QString path = QDir::toNativeSeparators(QString::fromStdString(ed.path));
        QCOMPARE(file->toolTip(), path);
        QCOMPARE(w.size(), QSize(628, w.menuBar()->height() + 265 + w.statusBar()->height()));
        QCOMPARE(w.statusBar()->y(), w.menuBar()->height() + 265);
        QVERIFY(edited->text().isEmpty());

        Retype(Line(w, QStringLiteral("txtHours")), QStringLiteral("12"));
        QCOMPARE(edited->text(), QStringLiteral("Unsaved edits"));
        ed.Save();
        QVERIFY(edited->text().isEmpty());
        const QStringList copies = BackupsOf(ed.path);
        QCOMPARE(copies.size(), 1);
        const QString backup = QDir::toNativeSeparators(
            QDir(Backups().FolderFor(QString::fromStdString(ed.path))).filePath(copies.first()));
        const QRegularExpression saved(
            QStringLiteral("\nSaved \\d\\d:\\d\\d:\\d\\d \u2014 backup: "));
        QVERIFY2(file->toolTip().contains(saved), qPrintable(file->toolTip()));
        QVERIFY2(file->toolTip().endsWith(backup), qPrintable(file->toolTip()));
        ed.Save(); // no new backup
        QVERIFY2(file->toolTip().contains(QStringLiteral("none new")), qPrintable(file->toolTip()));
        QVERIFY2(file->toolTip().endsWith(backup), qPrintable(file->toolTip()));

        w.ShowNotice(QStringLiteral("Taken in a battle"));
        QCOMPARE(Lbl(w, QStringLiteral("lblNotice"))->text(), QStringLiteral("Taken in a battle"));
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("picNotice"))->isHidden());
        QVERIFY(ed.Reload(SteadyState()));
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("picNotice"))->isHidden());
        QCOMPARE(file->toolTip(), path);
    }

    void battleNotice_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("battle"); // in the notice; "" for none
        QTest::newRow("no battle") << 0 << "";
        QTest::newRow("a wild battle") << 1 << "during a wild battle";
        QTest::newRow("a trainer battle") << 2 << "during a trainer battle";
        QTest::newRow("an unknown kind") << 7 << "during a battle (battle mode 7)";
    }

    // A state taken in a battle says so under the controls at every load (the
    // reload after a save too), never in a box to click away; the next load
    // of a state outside a battle takes the notice away. Nothing writes the
    // battle mode byte.
    void battleNotice() {
        QFETCH(int, mode);
        QFETCH(QString, battle);
        fx::Bytes original = SteadyState();
        original.at(velmora::layout::BattleModeOffset) = static_cast<std::uint8_t>(mode);
        ModalWatch<QMessageBox> box([](QMessageBox* b) { b->reject(); });
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        QLabel* notice = Lbl(ed.window, QStringLiteral("lblNotice"));
        const QWidget* bar = ed.window.findChild<QWidget*>(QStringLiteral("picNotice"));
        const auto shown = [notice, bar] { return bar->isHidden() ? QString() : notice->text(); };
        const QString expected = QString::fromStdString(trainer::BattleNotice(std::uint8_t(mode)));
        QCOMPARE(shown(), expected);
        QVERIFY(expected.contains(battle));
        if (mode != 0) {
            QVERIFY(expected.contains(QStringLiteral("level, status and HP")));
            // The whole text shows, wrapped under the client area, which keeps its place.
            QTRY_VERIFY(notice->height() >= notice->heightForWidth(notice->width()));
            const QWidget* client = ed.window.findChild<QWidget*>(QStringLiteral("client"));
            QCOMPARE(bar->y(), client->y() + client->height());
        }

        Retype(Line(ed.window, QStringLiteral("txtLevel")), QStringLiteral("42"));
        ed.Save();
        QCOMPARE(shown(), expected);
        QCOMPARE(int(ed.FileBytes().at(velmora::layout::BattleModeOffset)), mode);
        QVERIFY(ed.Reload(SteadyState()));
        QCOMPARE(shown(), QString());
        QCOMPARE(box.seen(), 0);
    }

    void saveAs_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("removeLoaded");
        QTest::addColumn<bool>("written");
        QTest::newRow("a new file") << "new" << false << true;
        QTest::newRow("the loaded file removed") << "new" << true << true;
        QTest::newRow("over another state") << "existing" << false << true;
        QTest::newRow("a folder") << "folder" << false << false;
    }

    // File > Save As writes the state as loaded with the edits as Save
    // writes them into another file, backs up a file it replaces, and loads
    // the new file; the loaded file is not touched. A folder is refused.
    void saveAs() {
        QFETCH(QString, target);
        QFETCH(bool, removeLoaded);
        QFETCH(bool, written);
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        QVERIFY(Act(ed.window, QStringLiteral("mnuFileSaveAs"))->isEnabled());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("65536"));
        fx::Bytes expected = original;
        fx::Put(expected, L::MoneyOffset, {0x01, 0x00, 0x00});
        const QString to =
            ed.dir.filePath(target == QStringLiteral("folder") ? QStringLiteral("folder.gs1")
                                                               : QStringLiteral("copy.gs1"));
        const fx::Bytes before = fx::SaneState(79);
        if (target == QStringLiteral("existing")) {
            fx::WriteFile(to.toStdString(), before);
        } else if (target == QStringLiteral("folder")) {
            QVERIFY(QDir().mkpath(to));
        }
        if (removeLoaded) {
            QVERIFY(QFile::remove(QString::fromStdString(ed.path)));
        }

        ErrorBox error;
        auto watch = CatchError(error);
        QCOMPARE(ed.window.SaveAs(to.toStdString()), written);
        QCOMPARE(watch->seen(), written ? 0 : 1);
        if (!written) {
            QVERIFY2(error.text.contains(to), qPrintable(error.text));
            QCOMPARE(ed.window.Model().Path(), ed.path);
            QVERIFY(ed.window.Model().IsModified());
            return;
        }
        QCOMPARE(fx::ReadFile(to.toStdString()), expected);
        QCOMPARE(ed.window.Model().Path(), to.toStdString());
        QVERIFY(!ed.window.Model().IsModified());
        if (!removeLoaded) {
            QCOMPARE(ed.FileBytes(), original);
        }
        const QStringList copies = BackupsOf(to.toStdString());
        QCOMPARE(copies.size(), target == QStringLiteral("existing") ? 1 : 0);
        if (!copies.isEmpty()) {
            QCOMPARE(BackupBytes(to.toStdString(), copies.first()), before);
        }
    }

    // A loaded file too large to keep in memory is copied from disk; when it
    // is gone, Save As says so and writes nothing.
    void saveAsLargeFile() {
        fx::Bytes bytes = SteadyState();
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        const QString large = ed.dir.filePath(QStringLiteral("large.gs0"));
        fx::WriteFile(large.toStdString(), bytes);
        std::filesystem::resize_file(large.toStdString(), KeptImageLimit + 1); // sparse
        QVERIFY(ed.window.LoadFile(large.toStdString()));
        QVERIFY(ed.window.Model().Image().empty());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("65536"));

        const QString copy = ed.dir.filePath(QStringLiteral("copy.gs0"));
        QVERIFY(ed.window.SaveAs(copy.toStdString()));
        QCOMPARE(QFileInfo(copy).size(), qint64(KeptImageLimit + 1));
        const fx::Bytes saved = fx::ReadFile(copy.toStdString());
        QCOMPARE(int(saved.at(L::MoneyOffset)), 0x01);

        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("5"));
        QVERIFY(QFile::remove(copy));
        ErrorBox error;
        auto watch = CatchError(error);
        const QString again = ed.dir.filePath(QStringLiteral("again.gs0"));
        QVERIFY(!ed.window.SaveAs(again.toStdString()));
        QCOMPARE(watch->seen(), 1);
        QVERIFY2(error.text.contains(QStringLiteral("nothing was written")),
                 qPrintable(error.text));
        QVERIFY(!QFileInfo::exists(again));
    }
};

QTEST_MAIN(SafetyTest)
#include "tst_safety.moc"
