// The editor window: the menu with its commands, the member tab strip over
// the member panel, and the page tab strip over the three pages.
#pragma once

#include "ui/backups.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QTabWidget;

namespace velmora {

class GeneralPage;
class ItemsPage;
class MemberPanel;
class PartyPage;
class StateModel;

class EditorWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    const StateModel& Model() const { return *model_; }

    // Loads path as the Load command does after its dialog: on a refusal an
    // error box says why and nothing changes. Returns whether it loaded.
    bool LoadFile(const std::string& path);

    // The commands of the menu.
    void Load();
    void Save();
    void About();
    // Edit > Member Details: the details window of the member of the
    // selected tab; after OK the member panel shows the member again.
    void MemberDetails();
    // Edit > Bag and Pokédex: the modal window over the bag's blocks.
    void EditBag();

  protected:
    // A local file dropped anywhere on the window loads as the Load command
    // would; the children pass such drops to the window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildMenu();
    // The Tab order in reading order, the first focus, and the shortcuts
    // that step through the pages and the members.
    void BuildKeyboard();
    void BuildEditMenu();
    // A double-click on member tab `index` selects it and opens its details.
    void OpenMemberTab(int index);
    void BuildTabStrips(QWidget* client);
    // Reads path into the model and the fields; on a refusal shows why and
    // changes nothing.
    bool ReadIntoEditor(const std::string& path);
    // The member tab strip: the panel shows the member of the selected tab.
    void ShowSelectedMember();
    // The page switch: the page of the selected tab is shown at its place, the
    // others are out of sight and reach.
    void ShowSelectedPage();
    // Fills the page shown from the records; keepKeySlot leaves the key
    // selector where it stands.
    void ShowPageRecords(bool keepKeySlot);
    QFileDialog* FileDialog(); // built on first use
    // Where the open-file dialog starts next: the folder of the file loaded last.
    void SetDialogFolder(const std::string& path);
    // Backs up the loaded file before its first write; false (with an error
    // box) when the copy cannot be made.
    bool BackUpBeforeWrite();
    // Asks what to do when the file changed on disk since the last load;
    // false when the save must not go on.
    bool ConfirmOverwriteIfChanged();

    StateModel* model_ = nullptr;
    QAction* mnuFileSave_ = nullptr;
    QAction* mnuEditDetails_ = nullptr;
    QAction* mnuEditBag_ = nullptr;
    QTabWidget* tbsOptions_ = nullptr;
    QTabWidget* tbsOptionsA_ = nullptr;
    MemberPanel* member_ = nullptr;
    GeneralPage* general_ = nullptr;
    PartyPage* party_ = nullptr;
    ItemsPage* items_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    QFileDialog* OSdlg_ = nullptr; // one dialog for the whole run
    QString dialogFolder_;         // where the dialog starts when it is built
    Backups backups_;
    bool backupDue_ = false; // the file was opened and not yet backed up
};

} // namespace velmora
