// The editor window: the menu bar, the member tab strip over the member
// panel, the page tab strip over the three pages, the notice bars and the
// status bar. The views follow the model; the File menu's commands are
// FileCommands', the Party menu's PartyActions'. The window shows the page of
// the selected tab, routes dropped files and builds the keyboard's ways.
#pragma once

#include "ui/commands/filecommands.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QPointF;
class QMenu;
class QTabWidget;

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

    // The File menu's commands; LoadFile, Save and SaveAs as FileCommands
    // runs them.
    FileCommands& Files() const { return *files_; }
    bool LoadFile(const std::string& path) { return files_->LoadFile(path); }
    bool Save() { return files_->Save(); }
    bool SaveAs(const std::string& target) { return files_->SaveAs(target); }

    void About();
    // Edit > Member Details: the details window of the member of the
    // selected tab; OK is one edit.
    void MemberDetails();
    // Edit > Bag and Pokédex: the modal window over the bag's blocks; OK is
    // one edit.
    void EditBag();

    // A notice under the controls that stays until the next load; the empty
    // text takes it away.
    void ShowNotice(const QString& text);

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
    void BuildTabStrips(QWidget* client);
    // A drag or drop over `over`: one that carries a local file is accepted
    // (true), and dropped it is taken: a member file to the party (onto
    // member tab memberTab, or -1), any other file opened as a state.
    bool TakeDrop(const QWidget* over, QDropEvent* event);
    void TakeDrop(const QString& path, int memberTab);
    // The member tab under point `at` of widget `over`, or -1.
    int MemberTabAt(const QWidget* over, const QPointF& at) const;
    // At every load: the menus and panels on, the status bar on the file, and
    // the notices of a state of neither game and of one taken in a battle.
    void ShowLoaded();
    // The page switch: the page of the selected tab is shown, the others are
    // hidden (out of sight and of the Tab key's reach); after a load the page
    // shown is filled from the records.
    void ShowSelectedPage();
    void ShowEdited();

    StateModel* model_ = nullptr;
    FileCommands* files_ = nullptr;
    QAction* mnuEditDetails_ = nullptr;
    QAction* mnuEditBag_ = nullptr;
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
    NoticeBar* unknownNotice_ = nullptr; // above notice_
    std::array<QWidget*, 3> pages_{};
};

} // namespace velmora
