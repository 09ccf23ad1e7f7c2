// The File menu's commands: Load, Open Recent and a dropped state, Save,
// Save As and Show Backups; with them the question before unsaved edits are
// lost, the backup before the first write into a file, and the check that
// the file on disk still holds what was loaded (with Merge). Every load goes
// through the model, whose Loaded the views follow.
#pragma once

#include "shared/backups.h"
#include "state/cartridgefile.h"
#include "state/statefile.h"
#include "ui/commands/recentfiles.h"
#include "ui/model/statemodel.h"

#include <QObject>
#include <QString>

#include <optional>

#include <functional>
#include <string>

class QAction;
class QFileDialog;
class QMenu;
class QUrl;
class QWidget;

namespace velmora {

class FileCommands : public QObject {
    Q_OBJECT

  public:
    // The commands load into and save from model; window owns their dialogs
    // and message boxes; options gives the save options ticked on the General
    // page.
    FileCommands(StateModel& model, std::function<SaveOptions()> options, QWidget* window);

    // The File menu's entries from Load to Show Backups, in its order.
    void AddTo(QMenu* file);

    // Loads path as the Load command does after its dialog: on a refusal an
    // error box says why and nothing changes. Returns whether it loaded.
    // Unsaved edits are dropped without a question; the commands ask first.
    bool LoadFile(const std::string& path);
    // File > Load: the open-file dialog, the question, then LoadFile.
    void Load();
    // A state file dropped on the window, or chosen in Open Recent: the
    // question, then LoadFile.
    void Open(const QString& path);
    // Writes the edits into the loaded file and reads it again; returns
    // whether the file was written.
    bool Save();
    // File > Save As: the state as loaded, with the edits as Save writes
    // them, into a new file (or over another, which is backed up first);
    // then that file is loaded. Another name of the loaded file itself (a
    // link, a second path) is saved by Save, with its checks. Refused with a
    // message: a folder, a file that cannot be written, a large loaded file
    // that is gone. Returns whether the file was written.
    bool SaveAs(const std::string& target);
    void SaveAsCommand(); // the dialog, then SaveAs
    // File > Show Backups: the folder of the loaded file's backups (or the
    // folder of all backups) in the file manager; when nothing opens it, a
    // message box says where it is.
    void ShowBackups();
    // The notice for a loaded state that does not look like a Gold or Silver
    // state, with the reasons; empty for one that does. Set before the model
    // tells of the load.
    QString UnknownNotice() const { return unknownNotice_; }
    // Asks "Save changes to red.gs0?" when there are unsaved edits. True when
    // the edits may go: there were none, they were saved, or the player
    // chose Discard; false on Cancel or when the save failed.
    bool MayDropEdits();

    // How File > Show Backups opens a folder; QDesktopServices::openUrl
    // unless replaced (a test looks at the address instead).
    using UrlOpener = std::function<bool(const QUrl&)>;
    void SetUrlOpener(UrlOpener opener);

  signals:
    // A save wrote the file and the file was read again: backup is the copy
    // that save made; when it made none, earlier is the copy made at the
    // first save since the file was opened; both are empty for a new file.
    void Saved(const QString& backup, const QString& earlier);

  private:
    // File > Open Recent, built anew each time it opens.
    void ShowRecentMenu();
    QFileDialog* FileDialog(); // built on first use
    // Reads path into the model; on a refusal shows why and changes nothing.
    bool Read(const std::string& path, StateModel::History history);
    // Takes what a load read; on a refusal shows why and changes nothing.
    bool Take(const std::string& path, const LoadResult& result, StateModel::History history);
    // A file was opened (not the reload after a save): it is backed up
    // before its first write, listed in Open Recent, and the open-file
    // dialog starts in its folder.
    void Opened(const std::string& path);
    // Before a save into the loaded file: false (with a message) when the
    // file cannot be read now, and when it changed on disk since the last
    // load, what the player answers (Merge, Overwrite, Reload, Cancel).
    bool MayWriteLoadedFile();
    // Writes the edited boxes into the ".sav" they came from, backed up
    // before its first write; true when there was nothing to write.
    bool SaveSav();
    // The ".sav" changed on disk since it was read: Merge, Overwrite, Reload
    // or Cancel, as for a state. True when the save may go on.
    bool MayWriteChangedSav(const std::string& path, const SavRead& now);
    // Before the first write of a state that does not look like a Gold or
    // Silver state since it was loaded: the question, Cancel the default.
    // True when the player chose to save anyway or there is nothing to ask.
    bool MayWriteUnknown();
    // Loads the file as it is now and puts the player's edits onto it.
    bool MergeWithDisk();
    // Backs up the loaded file before its first write; false (with an error
    // box) when the copy cannot be made.
    bool BackUpBeforeWrite();
    // Copies path into its backup folder under a busy cursor: the copy's
    // path, or nothing (after an error box saying nothing was written).
    std::optional<QString> BackUp(const std::string& path);
    // The options of a save: the ticked patterns and what the model marks.
    SaveOptions CurrentSaveOptions() const;
    void ShowSaveError(const SaveResult& result);

    StateModel& model_;
    std::function<SaveOptions()> options_;
    QWidget* window_;
    QAction* mnuFileLoad_ = nullptr;
    QAction* mnuFileSave_ = nullptr;
    QAction* mnuFileSaveAs_ = nullptr;
    QAction* mnuFileBackups_ = nullptr;
    QMenu* mnuFileRecent_ = nullptr;
    QFileDialog* OSdlg_ = nullptr; // one dialog for the whole run
    QString dialogFolder_;         // where the dialog starts when it is built
    Backups backups_;
    bool backupDue_ = false; // the file was opened and not yet backed up
    QString lastBackup_;     // the copy made at the first save since the file was opened
    RecentFiles recent_;
    std::string savBackedUp_; // the ".sav" that was backed up before its first write
    UrlOpener openUrl_;
    QString unknownNotice_;   // what UnknownNotice gives
    QString unknownReasons_;  // why the loaded state does not look like one
    bool askUnknown_ = false; // ask before the next write (MayWriteUnknown)
};

} // namespace velmora
