// The editor window: the menu with its commands, the member tab strip over
// the member panel, the page tab strip over the three pages, and the status
// bar. The views follow the model; the window runs the commands and the
// refreshes that the program defines at fixed moments (the page switch, a
// member tab, the end of a load and of a save).
#pragma once

#include "state/statefile.h"
#include "ui/commands/backups.h"
#include "ui/commands/recentfiles.h"
#include "ui/model/statemodel.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <string>

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QPointF;
class QMenu;
class QTabWidget;
class QUrl;

namespace velmora {

class GeneralPage;
class ItemsPage;
class MemberPanel;
class PartyActions;
class PartyPage;
class NoticeBar;
class StatusLine;

class EditorWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    const StateModel& Model() const { return *model_; }

    // Loads path as the Load command does after its dialog: on a refusal an
    // error box says why and nothing changes. Returns whether it loaded.
    // Unsaved edits are dropped without a question; the commands ask first.
    bool LoadFile(const std::string& path);

    // The commands of the menu.
    void Load();
    // Returns whether the file was written.
    bool Save();
    // File > Save As: the state as loaded, with the edits as Save writes
    // them, into a new file (or over another, which is backed up first);
    // then that file is loaded. Refused with a message: a folder, a file
    // that cannot be written, a large loaded file that is gone. Returns
    // whether the file was written.
    bool SaveAs(const std::string& target);
    void SaveAsCommand(); // the dialog, then SaveAs
    void About();
    // Edit > Member Details: the details window of the member of the
    // selected tab; OK is one edit.
    void MemberDetails();
    // Edit > Bag and Pokédex: the modal window over the bag's blocks; OK is
    // one edit.
    void EditBag();
    // File > Show Backups: the folder of the loaded file's backups (or the
    // folder of all backups) in the file manager.
    void ShowBackups();

    // A notice under the controls that stays until ClearNotice or the next load.
    void ShowNotice(const QString& text);
    void ClearNotice();

    // How File > Show Backups opens a folder; QDesktopServices::openUrl
    // unless replaced (a test looks at the address instead).
    using UrlOpener = std::function<bool(const QUrl&)>;
    void SetUrlOpener(UrlOpener opener);

    // The Party menu's commands (also the member tabs' context menu).
    PartyActions& PartyCommands() const { return *partyActions_; }

  protected:
    // A local file dropped anywhere on the window loads as the Load command
    // would, but a member file (".pk2"): dropped on a member tab it goes to
    // that tab's place (PlaceOnTab), anywhere else where Import Member puts
    // it. The children pass such drops to the window. In a text box the
    // undo keys go to the editor's undo, not the box's own.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Closing the window with unsaved edits asks first.
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenu();
    // The Tab order in reading order, the first focus, and the shortcuts
    // that step through the pages and the members.
    void BuildKeyboard();
    void BuildEditMenu();
    // File > Open Recent, built anew each time it opens.
    void ShowRecentMenu();
    void OpenRecent(const QString& path);
    // A double-click on member tab `index` selects it and opens its details.
    void OpenMemberTab(int index);
    void BuildTabStrips(QWidget* client);
    // A dropped file: a member file to the party (onto member tab memberTab,
    // or -1), any other file loaded as a state.
    void TakeDrop(const QString& path, int memberTab);
    // The member tab under point `at` of widget `over`, or -1.
    int MemberTabAt(const QWidget* over, const QPointF& at) const;
    // After a load: the notice of a state taken in a battle, or none.
    void ShowBattleNotice();
    // Reads path into the model and the fields; on a refusal shows why and
    // changes nothing.
    bool ReadIntoEditor(const std::string& path,
                        StateModel::History history = StateModel::History::Clear);
    // Takes what a load read; on a refusal shows why and changes nothing.
    bool TakeLoad(const std::string& path, const LoadResult& result, StateModel::History history);
    // After a load: Save and the panels on, the member and the page shown
    // filled, the status bar on the file.
    void ShowLoaded(const std::string& path);
    // Asks "Save changes to red.gs0?" when there are unsaved edits. True when
    // the edits may go: there were none, they were saved, or the player
    // chose Discard; false on Cancel or when the save failed.
    bool MayDropEdits();
    // The member tab strip: the panel shows the member of the selected tab.
    void ShowSelectedMember();
    // The page switch: the page of the selected tab is shown at its place, the
    // others are out of sight and reach.
    void ShowSelectedPage();
    // Fills the page shown from the records; keepKeySlot leaves the key
    // selector where it stands.
    void ShowPageRecords(bool keepKeySlot);
    // An undo or redo changed a member: its tab is selected, and the move
    // selector goes to the move changed.
    void Revisit(const RecordChange& change);
    void ShowEdited();
    QFileDialog* FileDialog(); // built on first use
    // Where the open-file dialog starts next: the folder of the file loaded last.
    void SetDialogFolder(const std::string& path);
    // Backs up the loaded file before its first write; false (with an error
    // box) when the copy cannot be made.
    bool BackUpBeforeWrite();
    // Asks what to do when the file changed on disk since the last load;
    // false when the save must not go on. Merge loads the file as it is now
    // and puts the player's edits onto it before the save goes on.
    bool ConfirmOverwriteIfChanged();
    // The options of a save: the ticked patterns and what the model marks.
    SaveOptions CurrentSaveOptions() const;
    void ShowSaveError(const SaveResult& result);
    bool MergeWithDisk();

    StateModel* model_ = nullptr;
    QAction* mnuFileSave_ = nullptr;
    QAction* mnuFileSaveAs_ = nullptr;
    QAction* mnuEditDetails_ = nullptr;
    QAction* mnuEditBag_ = nullptr;
    QMenu* mnuFileRecent_ = nullptr;
    QMenu* mnuParty_ = nullptr;
    PartyActions* partyActions_ = nullptr;
    QTabWidget* tbsOptions_ = nullptr;
    QTabWidget* tbsOptionsA_ = nullptr;
    MemberPanel* member_ = nullptr;
    GeneralPage* general_ = nullptr;
    PartyPage* party_ = nullptr;
    ItemsPage* items_ = nullptr;
    StatusLine* status_ = nullptr;
    NoticeBar* notice_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    QFileDialog* OSdlg_ = nullptr; // one dialog for the whole run
    QString dialogFolder_;         // where the dialog starts when it is built
    Backups backups_;
    bool backupDue_ = false; // the file was opened and not yet backed up
    QString lastBackup_;     // the copy made at the first save since the file was opened
    RecentFiles recent_;
    UrlOpener openUrl_;
};

} // namespace velmora
