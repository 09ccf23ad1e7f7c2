// The window and files that are not what a save expects: a Crystal state
// (refused), a state of neither game (loaded with a notice; its first save
// asks), a state removed or moved while it was shown, a Save As name without
// an extension, a backups folder that no file manager opens, and the hint
// under an edited player's ID.
#include "shared/backups.h"
#include "state/layout.h"
#include "state/recognize.h"
#include "state/trainer.h"
#include "support/editorharness.h"
#include "support/modalwatch.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

Q_DECLARE_METATYPE(fx::Bytes)

namespace {

QStringList BackupsOf(const std::string& path) {
    const QDir folder(Backups().FolderFor(QString::fromStdString(path)));
    return folder.entryList({QStringLiteral("*.bak")}, QDir::Files, QDir::Name);
}

// A Gold/Silver state whose party count reads 95 and whose player's name has
// no end: a state of neither game.
fx::Bytes Neither() {
    fx::Bytes bytes = SteadyState();
    bytes.at(L::PartyCountOffset) = 95;
    fx::Put(bytes, L::PlayerNameOffset, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87});
    bytes.at(crystal::PartyCountOffset) = 200; // nor Crystal's
    return bytes;
}

// Neither() with a party and a name at Crystal's places.
fx::Bytes CrystalState() {
    fx::Bytes bytes = Neither();
    fx::Put(bytes, crystal::PartyCountOffset, {1, 25, 0xFF});
    fx::Put(bytes, crystal::PlayerNameOffset, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50});
    return bytes;
}

// What the question before writing a state of neither game showed.
struct Question {
    QString text;
    QString informative;
    QString defaultButton;
    QString escapeButton;
};

// Answers each question about a state of neither game with the button of
// this caption ("Escape" presses Esc), noting what it showed; any other
// message box is counted and closed.
class UnknownAnswer {
  public:
    UnknownAnswer(const QString& caption, Question& asked) : caption_(caption), asked_(asked) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            if (box->objectName() != QStringLiteral("msgUnknownState")) {
                ++others_;
                box->reject();
                return;
            }
            ++seen_;
            asked_ = {box->text(), box->informativeText(),
                      box->defaultButton() ? box->defaultButton()->text() : QString(),
                      box->escapeButton() ? box->escapeButton()->text() : QString()};
            if (caption_ == QStringLiteral("Escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                ClickButton(box, caption_);
            }
        });
        timer_.start();
    }
    int seen() const { return seen_; }
    int others() const { return others_; }

  private:
    QString caption_;
    Question& asked_;
    QTimer timer_;
    int seen_ = 0;
    int others_ = 0;
};

} // namespace

class OtherStatesTest : public QObject {
    Q_OBJECT

  private slots:
    void crystalRefused_data() {
        QTest::addColumn<bool>("loadedBefore");
        QTest::newRow("the first load") << false;
        QTest::newRow("over a loaded state") << true;
    }

    // A Crystal state is refused, named, with why; the file is not touched
    // and the window keeps what it showed.
    void crystalRefused() {
        QFETCH(bool, loadedBefore);
        QCOMPARE(RecognizeState(CrystalState()).Kind, StateKind::Crystal);
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.exposed);
        const QString crystal = ed.dir.filePath(QStringLiteral("crystal.gs0"));
        fx::WriteFile(crystal.toStdString(), CrystalState());
        EditorWindow fresh;
        EditorWindow& w = loadedBefore ? ed.window : fresh;

        ErrorBox error;
        const auto watch = CatchError(error);
        QVERIFY(!w.LoadFile(crystal.toStdString()));
        QCOMPARE(watch->seen(), 1);
        QCOMPARE(error.icon, QMessageBox::Critical);
        const QString says =
            QStringLiteral("%1 is a Pok\u00e9mon Crystal state; Velmora edits Gold and Silver "
                           "states, and saving would damage it. Nothing was loaded.")
                .arg(crystal);
        QVERIFY2(error.text.contains(says), qPrintable(error.text));
        QCOMPARE(fx::ReadFile(crystal.toStdString()), CrystalState());
        QCOMPARE(w.Model().IsLoaded(), loadedBefore);
        QCOMPARE(w.Model().Path(), loadedBefore ? ed.path : std::string());
        QVERIFY(!Act(w, QStringLiteral("mnuFileSave"))->isEnabled() || loadedBefore);
    }

    void unknownState_data() {
        QTest::addColumn<QString>("command"); // Save or Save As
        QTest::addColumn<QString>("answer");
        QTest::newRow("Save, Cancel") << "Save"
                                      << "Cancel";
        QTest::newRow("Save, Esc") << "Save"
                                   << "Escape";
        QTest::newRow("Save, Save Anyway") << "Save"
                                           << "Save Anyway";
        QTest::newRow("Save As, Cancel") << "Save As"
                                         << "Cancel";
        QTest::newRow("Save As, Save Anyway") << "Save As"
                                              << "Save Anyway";
    }

    // A state of neither game loads, with a notice that names it and says
    // why, above the battle notice. The first Save or Save As since the
    // load asks, Cancel the default: Cancel writes nothing (no backup, no
    // file) and the edits stay; Save Anyway writes, and no later save of
    // that load asks again. The next load asks again.
    void unknownState() {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        const fx::Bytes original = Neither();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        const auto* bar = Child<QWidget>(w, QStringLiteral("picUnknownState"));
        const QString notice = Lbl(w, QStringLiteral("lblUnknownState"))->text();
        QVERIFY(!bar->isHidden());
        for (const QString& part :
             {QStringLiteral("state.gs0 does not look like a Gold or Silver state: "),
              QStringLiteral("the party count is 95; the player's name has no end.")}) {
            QVERIFY2(notice.contains(part), qPrintable(notice));
        }
        const QWidget* client = Child<QWidget>(w, QStringLiteral("client"));
        QCOMPARE(bar->y(), client->y() + client->height());
        QVERIFY(Child<QWidget>(w, QStringLiteral("picNotice"))->isHidden());

        Retype(Line(w, QStringLiteral("txtGold")), QStringLiteral("65536"));
        const QString copy = ed.dir.filePath(QStringLiteral("copy.gs0"));
        const auto save = [&] {
            return command == QStringLiteral("Save") ? w.Save() : w.SaveAs(copy.toStdString());
        };
        const std::string written =
            command == QStringLiteral("Save") ? ed.path : copy.toStdString();
        Question asked;
        {
            UnknownAnswer watch(answer, asked);
            const bool saved = answer == QStringLiteral("Save Anyway");
            QCOMPARE(save(), saved);
            QCOMPARE(watch.seen(), 1);
            QVERIFY2(asked.text.startsWith(
                         QStringLiteral("This file does not look like a Gold or Silver state")),
                     qPrintable(asked.text));
            QVERIFY2(asked.text.contains(QStringLiteral("the party count is 95")),
                     qPrintable(asked.text));
            QVERIFY2(asked.text.endsWith(QStringLiteral("Save anyway?")), qPrintable(asked.text));
            QVERIFY2(asked.informative.contains(QString::fromStdString(ed.path)),
                     qPrintable(asked.informative));
            QCOMPARE(asked.defaultButton, QStringLiteral("Cancel"));
            QCOMPARE(asked.escapeButton, QStringLiteral("Cancel"));
            if (!saved) {
                QCOMPARE(ed.FileBytes(), original);
                QVERIFY(!QFileInfo::exists(copy));
                QVERIFY(BackupsOf(ed.path).isEmpty());
                QVERIFY(w.Model().IsModified());
                return;
            }
            QCOMPARE(int(fx::ReadFile(written).at(L::MoneyOffset)), 0x01);
            QCOMPARE(w.Model().Path(), written);

            // Asked once per load: the next save of this state writes at once.
            Retype(Line(w, QStringLiteral("txtGold")), QStringLiteral("5"));
            QVERIFY(w.Save());
            QCOMPARE(watch.seen(), 1);
            QCOMPARE(int(fx::ReadFile(written).at(L::MoneyOffset + 2)), 5);

            // A new load asks again.
            fx::WriteFile(ed.path, original);
            QVERIFY(w.LoadFile(ed.path));
            Retype(Line(w, QStringLiteral("txtGold")), QStringLiteral("6"));
            QVERIFY(w.Save());
            QCOMPARE(watch.seen(), 2);
            QCOMPARE(watch.others(), 0);
        }
    }

    // A Gold or Silver state shows no such notice and its save asks nothing;
    // a state of neither game loaded after it shows the notice, and a Gold
    // or Silver state loaded next takes it away.
    void noticeFollowsTheLoad() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        const auto* bar = Child<QWidget>(ed.window, QStringLiteral("picUnknownState"));
        QVERIFY(bar->isHidden());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("5"));
        QVERIFY(ed.window.Save());
        QVERIFY(ed.Reload(Neither()));
        QVERIFY(!bar->isHidden());
        QVERIFY(ed.Reload(SteadyState()));
        QVERIFY(bar->isHidden());
    }

    // A state from before the first Pokémon keeps its count of 0 through an
    // edit and a save of the window, with its roster's end; it is a Gold or
    // Silver state, so nothing asks.
    void countZeroKept() {
        fx::Bytes original = SteadyState();
        fx::Put(original, L::PartyCountOffset, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        QCOMPARE(RecognizeState(original).Kind, StateKind::GoldSilver);
        LoadedEditor ed(original, Party);
        QVERIFY(ed.Ready());
        QCOMPARE(Line(ed.window, QStringLiteral("txtNoPoke"))->text(), QStringLiteral("0"));
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), General);
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("65536"));
        Question asked;
        UnknownAnswer watch(QStringLiteral("Cancel"), asked);
        QVERIFY(ed.window.Save());
        QCOMPARE(watch.seen(), 0);
        QCOMPARE(watch.others(), 0);
        fx::Bytes expected = original;
        fx::Put(expected, L::MoneyOffset, {0x01, 0x00, 0x00});
        const QString difference = fx::FirstDifference(ed.FileBytes(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(Line(ed.window, QStringLiteral("txtNoPoke"))->text(), QStringLiteral("0"));
    }

    void removedOrMoved_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("removed") << "removed";
        QTest::newRow("moved") << "moved";
    }

    // Save into a state removed or moved since the load says that the file
    // is gone, that nothing was written and that Save As writes the edits
    // elsewhere. Save As then writes the bytes kept in memory with the edits,
    // to any name, the old one included; the moved file is not touched.
    void removedOrMoved() {
        QFETCH(QString, how);
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("65536"));
        const QString path = QString::fromStdString(ed.path);
        const QString moved = ed.dir.filePath(QStringLiteral("moved.gs0"));
        QVERIFY(how == QStringLiteral("removed") ? QFile::remove(path)
                                                 : QFile::rename(path, moved));

        ErrorBox error;
        {
            const auto watch = CatchError(error);
            QVERIFY(!ed.window.Save());
            QCOMPARE(watch->seen(), 1);
        }
        QCOMPARE(error.icon, QMessageBox::Critical);
        for (const QString& part :
             {QStringLiteral("nothing was written"), path + QStringLiteral(" is gone"),
              QStringLiteral("removed or moved"),
              QStringLiteral("Save As\u2026 writes your edits to a new file.")}) {
            QVERIFY2(error.text.contains(part), qPrintable(error.text));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(ed.window.Model().IsModified());

        fx::Bytes expected = original;
        fx::Put(expected, L::MoneyOffset, {0x01, 0x00, 0x00});
        QVERIFY(ed.window.SaveAs(ed.path)); // the old name
        QCOMPARE(ed.FileBytes(), expected);
        QCOMPARE(ed.window.Model().Path(), ed.path);
        QVERIFY(!ed.window.Model().IsModified());
        if (how == QStringLiteral("moved")) {
            QCOMPARE(fx::ReadFile(moved.toStdString()), original);
        }
        // The state is there again: Save writes into it as usual.
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("5"));
        QVERIFY(ed.window.Save());
        QCOMPARE(int(ed.FileBytes().at(L::MoneyOffset + 2)), 5);
    }

    void saveAsExtension_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("no extension") << "copy"
                                      << "copy.gs0";
        QTest::newRow("a state's extension") << "copy.gs3"
                                             << "copy.gs3";
        QTest::newRow("another extension") << "copy.bin"
                                           << "copy.bin";
    }

    // File > Save As adds ".gs0" to a name typed without an extension.
    void saveAsExtension() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        {
            ModalWatch<QFileDialog> dialog([&](QFileDialog* d) {
                QCOMPARE(d->objectName(), QStringLiteral("dlgSaveAs"));
                d->selectFile(ed.dir.filePath(typed));
                QMetaObject::invokeMethod(d, "accept"); // the dialog's own accept
            });
            Act(ed.window, QStringLiteral("mnuFileSaveAs"))->trigger();
            QCOMPARE(dialog.seen(), 1);
        }
        const QString written = ed.dir.filePath(file);
        QCOMPARE(fx::ReadFile(written.toStdString()), SteadyState());
        QCOMPARE(ed.window.Model().Path(), written.toStdString());
        if (file != typed) {
            QVERIFY(!QFileInfo::exists(ed.dir.filePath(typed)));
        }
    }

    // When no file manager opens the backups' folder, a message box says
    // where it is, the path selectable.
    void showBackupsSaysWhere() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        ed.window.Files().SetUrlOpener([](const QUrl&) { return false; });
        QString text;
        QString where;
        {
            ModalWatch<QMessageBox> box([&](QMessageBox* b) {
                QCOMPARE(b->objectName(), QStringLiteral("msgBackupsFolder"));
                text = b->text();
                where = b->informativeText();
                QVERIFY(b->textInteractionFlags() & Qt::TextSelectableByMouse);
                b->accept();
            });
            Act(ed.window, QStringLiteral("mnuFileBackups"))->trigger();
            QCOMPARE(box.seen(), 1);
        }
        QVERIFY2(text.contains(QStringLiteral("No file manager")), qPrintable(text));
        QCOMPARE(where, QDir::toNativeSeparators(Backups().Root()));
        QVERIFY(QFileInfo(Backups().Root()).isDir());
    }

    // Under the player's ID, once it differs from the one loaded, a hint
    // whose tool tip tells the ID trap in the core's words; the ID typed back,
    // an undo or a load takes it away.
    void playerIdHint() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        auto* hint = Child<QToolButton>(w, QStringLiteral("btnYourIDHint"));
        QLineEdit* id = Line(w, QStringLiteral("txtYourID"));
        QVERIFY(hint->isHidden());
        Retype(id, QStringLiteral("54321"));
        QVERIFY(!hint->isHidden());
        QCOMPARE(hint->toolTip(), QString::fromStdString(trainer::PlayerIdHint(12345, 54321)));
        QVERIFY(!hint->text().isEmpty());
        QVERIFY(hint->sizeHint().width() <= hint->width()); // its text shows whole
        // Under the ID's row, within the page and above the line under it.
        const QWidget* page = hint->parentWidget();
        QVERIFY(hint->geometry().top() >= id->geometry().bottom());
        QVERIFY(page->rect().contains(hint->geometry()));
        Retype(id, QStringLiteral("12345"));
        QVERIFY(hint->isHidden());
        Retype(id, QStringLiteral("1"));
        QVERIFY(!hint->isHidden());
        w.Model().UndoStack()->undo();
        QCOMPARE(id->text(), QStringLiteral("12345"));
        QVERIFY(hint->isHidden());
        Retype(id, QStringLiteral("2"));
        QVERIFY(ed.Reload(SteadyState()));
        QVERIFY(hint->isHidden());
    }
};

QTEST_MAIN(OtherStatesTest)
#include "tst_otherstates.moc"
