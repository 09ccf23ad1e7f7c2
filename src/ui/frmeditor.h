// The editor window: menu, the member tab strip with its panel, and the page
// tab strip with its three pages. Every control is a public member named as
// its objectName; indexed groups are arrays (index k -> objectName "Name_k").
#pragma once

#include "state/records.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTabWidget;
class QWidget;

namespace velmora {

struct LoadedState;

class frmEditor : public QMainWindow {
    Q_OBJECT

  public:
    explicit frmEditor(QWidget* parent = nullptr);
    ~frmEditor() override;

    // ---- menu ----
    QMenu* mnuFile = nullptr;
    QAction* mnuFileLoad = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSep2 = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuFileAbout = nullptr;

    // ---- window-level controls ----
    QTabWidget* tbsOptions = nullptr;  // member tabs "#1".."#6"
    QWidget* picOptions = nullptr;     // member panel, over the body of tbsOptions
    QTabWidget* tbsOptionsA = nullptr; // "General", "Party", "Items"
    std::array<QWidget*, 3> picOptionsA{};
    QFileDialog* OSdlg = nullptr; // one dialog for the whole run

    // Label1(k), Line1(k), Frame1(k), Label3(k): unused indices stay nullptr.
    std::array<QLabel*, 25> Label1{};
    std::array<QFrame*, 8> Line1{};
    std::array<QGroupBox*, 2> Frame1{};
    std::array<QLabel*, 4> Label3{};

    // ---- General page, picOptionsA(0) ----
    QLineEdit* txtHours = nullptr;
    QLineEdit* txtMin = nullptr;
    QLineEdit* txtGold = nullptr;
    QLineEdit* txtYourName = nullptr;
    QLineEdit* txtYourID = nullptr;
    QCheckBox* chkBadges = nullptr;
    QCheckBox* chkPkBalls = nullptr;
    QCheckBox* chkTMHM = nullptr;
    QCheckBox* chkPokeGear = nullptr;
    QLineEdit* txtRivalName = nullptr;
    QCheckBox* chkPokeDex = nullptr;
    QLabel* Label2 = nullptr;

    // ---- Party page, picOptionsA(1) ----
    QLineEdit* txtNoPoke = nullptr;
    QLabel* lblPokeType = nullptr;
    QComboBox* cboPokemon = nullptr;
    QScrollBar* vsPoke = nullptr;
    std::array<QLineEdit*, 6> txtPokeName{};

    // ---- Items page, picOptionsA(2) ----
    QLabel* lblItem = nullptr;
    QComboBox* cboPackItem = nullptr;
    QScrollBar* vsPackItem = nullptr;
    QLineEdit* txtPackItems = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLabel* lblKeyItem = nullptr;
    QComboBox* cboKeyItem = nullptr;
    QScrollBar* vsKeyItem = nullptr;
    QLineEdit* txtKeyItems = nullptr;

    // ---- member panel, picOptions ----
    QComboBox* cboSprite = nullptr;
    QComboBox* cboItem = nullptr;
    QLabel* lblMovePos = nullptr;
    QComboBox* cboMove = nullptr;
    QScrollBar* vsMove = nullptr;
    QLineEdit* txtPPLeft = nullptr;
    QCheckBox* chkAilments = nullptr;
    QLineEdit* txtLevel = nullptr;
    QLineEdit* txtHPL = nullptr;
    QLineEdit* txtHPR = nullptr;
    QLineEdit* txtExp = nullptr;
    QLineEdit* txtAttack = nullptr;
    QLineEdit* txtDefense = nullptr;
    QLineEdit* txtSpeed = nullptr;
    QLineEdit* txtSAtk = nullptr;
    QLineEdit* txtSDef = nullptr;
    QLineEdit* txtID = nullptr;

    // ---- the loaded state ----
    StateRecords records;            // the one copy of the records, start to end
    int CurrentMember = 1;           // 1..6, set by the member selection
    std::string loadedPath;          // the last file that loaded successfully
    std::uint8_t loadedKeyCount = 0; // raw key count byte of the last load
    bool keyCountEdited = false;     // the player changed the key count since that load

    // The loaded flag: the Save command's enabled state.
    bool IsLoaded() const;
    // Sets a selector and runs its refresh, also when it already stands there.
    static void SetSelector(QScrollBar* selector, int value);

    // ---- commands (frmeditor_commands.cpp) ----
    void mnuFileLoad_Click();
    void mnuFileSave_Click();
    void mnuFileExit_Click();
    void mnuFileAbout_Click();
    void tbsOptionsA_Click(); // the page switch
    // Loads path and puts the result into records and fields; shows an error
    // and changes nothing when the load is refused. Returns whether it loaded.
    bool LoadFile(const std::string& path);

    // ---- General page (frmeditor_general.cpp) ----
    void RefreshGeneralPage(); // hours, minutes and both names from the records
    void txtHours_Change();
    void txtMin_Change();
    void txtGold_Change();
    void txtYourID_Change();

    // ---- Party page (frmeditor_party.cpp) ----
    void txtNoPoke_Change();
    void vsPoke_Change();
    void cboPokemon_Click();

    // ---- member panel (frmeditor_member.cpp) ----
    void tbsOptions_Click();
    void vsMove_Change();
    void cboSprite_Click();
    void cboItem_Click();
    void cboMove_Click();
    void txtPPLeft_Change();
    void txtLevel_Change();
    void txtHPL_Change();
    void txtHPR_Change();
    void txtExp_Change();
    void txtAttack_Change();
    void txtDefense_Change();
    void txtSpeed_Change();
    void txtSAtk_Change();
    void txtSDef_Change();
    void txtID_Change();
    void chkAilments_Click();

    // ---- Items page (frmeditor_items.cpp) ----
    void txtPackItems_Change();
    void txtKeyItems_Change();
    void vsPackItem_Change();
    void vsKeyItem_Change();
    void cboPackItem_Click();
    void cboKeyItem_Click();
    void txtAmount_Change();

  private:
    void BuildUi();          // frmeditor_build.cpp: every control at its place
    void ConnectCommands();  // frmeditor_commands.cpp: menu and page tabs
    void ConnectEditRules(); // edit rules of the pages and the member panel
    void ApplyLoadedState(const LoadedState& state); // fields in load order
    // Reads path into records and fields; on a refusal shows why and changes nothing.
    bool ReadIntoEditor(const std::string& path);
    // Refreshes the page shown from the records; keepKeySlot leaves vsKeyItem where it stands.
    void RefreshShownPage(bool keepKeySlot);
    QFileDialog* FileDialog(); // OSdlg, built on first use
};

} // namespace velmora
