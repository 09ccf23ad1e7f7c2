// The editor window: the menu with its commands, the member tab strip over
// the member panel, and the page tab strip over the three pages.
#pragma once

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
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
    // Edit > Bag and Pokédex: the modal window over the bag's blocks.
    void EditBag();

  private:
    void BuildMenu();
    void BuildEditMenu();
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

    StateModel* model_ = nullptr;
    QAction* mnuFileSave_ = nullptr;
    QAction* mnuEditBag_ = nullptr;
    QTabWidget* tbsOptions_ = nullptr;
    QTabWidget* tbsOptionsA_ = nullptr;
    MemberPanel* member_ = nullptr;
    GeneralPage* general_ = nullptr;
    PartyPage* party_ = nullptr;
    ItemsPage* items_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    QFileDialog* OSdlg_ = nullptr; // one dialog for the whole run
};

} // namespace velmora
