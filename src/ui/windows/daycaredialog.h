// The Day-Care and Roaming Beasts window (Edit > Day-Care and Roaming
// Beasts…): the two parents and the egg the day-care keeps, and Raikou, Entei
// and Suicune. It works on a copy of the records; a parent put in or taken
// back moves between the copy's party and its day-care as the game moves it.
// OK is one edit of the model, whose save writes each block that differs from
// the load; Cancel drops the copy. A block the file does not reach shows
// disabled with the reason.
#pragma once

#include "state/daycare.h"
#include "state/records.h"
#include "state/roaming.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace velmora {

class StateModel;

class DayCareDialog : public QDialog {
    Q_OBJECT

  public:
    // Adds Edit > Day-Care and Roaming Beasts… (mnuEditDayCare) to menu: on
    // from the first load, it opens the window over `window`.
    static QAction* AddMenuEntry(QMenu* menu, StateModel& model, QWidget* window);

    DayCareDialog(StateModel& model, QWidget* parent);

    // Hands the copy to the model as one edit, then closes.
    void accept() override;

    // The working copy, as the window's edits have made it.
    const StateRecords& Copy() const { return copy_; }

    // Reads a ".pk2" file into parent 0 or 1 (PlaceParent); the row's note
    // says why a file is refused. Returns whether the member was placed.
    bool ImportFile(std::size_t parent, const QString& path);
    // Writes parent 0 or 1 into path as a ".pk2" file in box form, as the
    // Party menu writes a member; an error box says why it could not.
    bool ExportFile(std::size_t parent, const QString& path);
    // Copy and Paste: the clipboard's member form, as the Party menu's.
    void CopyParent(std::size_t parent);
    bool PasteParent(std::size_t parent);

  protected:
    // A ".pk2" dropped on a parent's row imports there.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildParent(std::size_t k, QWidget* parent);
    QWidget* BuildEgg(QWidget* parent);
    QWidget* BuildBeasts(QWidget* parent);

    // The day-care and the beasts into the copy's blocks, then everything
    // the window shows of them.
    void Store();
    void ShowDayCare();
    void ShowBeasts();
    // What a parent operation says in its row: a refusal, or nothing.
    void Note(std::size_t parent, const QString& text);

    // The player's edits.
    void PutIn(std::size_t parent);
    void TakeBack(std::size_t parent);
    void Clear(std::size_t parent);
    // The member details window in box form; its OK changes the parent.
    void Details(std::size_t parent);
    void EggSpeciesPicked();
    void EggDvsEdited();
    void EggShiny();
    void BeastEdited(std::size_t k);
    void BeastPresent(std::size_t k, bool present);
    void BeastMapPicked(std::size_t k);
    void BeastShiny(std::size_t k);
    void BeastRoll(std::size_t k);

    StateModel& model_;
    StateRecords copy_;
    std::optional<DayCare> dayCare_; // none when the file ends before it
    std::optional<RoamingBeasts> beasts_;

    QLabel* lblBattle_ = nullptr;
    QGroupBox* grpDayCare_ = nullptr;
    QLabel* lblDayCareMissing_ = nullptr;
    std::array<QGroupBox*, 2> grpParent_{};
    std::array<QLabel*, 2> lblParent_{};
    std::array<QLabel*, 2> lblParentState_{};
    std::array<QLabel*, 2> lblParentNote_{};
    std::array<QComboBox*, 2> cboPutIn_{};
    std::array<QPushButton*, 2> btnPutIn_{};
    std::array<QPushButton*, 2> btnTakeBack_{};
    std::array<QPushButton*, 2> btnDetails_{};
    std::array<QPushButton*, 2> btnCopy_{};
    std::array<QPushButton*, 2> btnExport_{};
    std::array<QPushButton*, 2> btnClear_{};
    QLabel* lblEgg_ = nullptr;
    QComboBox* cboEggSpecies_ = nullptr;
    std::array<QSpinBox*, 4> spnEggDv_{};
    QLabel* lblEggShiny_ = nullptr;
    QCheckBox* chkEggReady_ = nullptr;
    QCheckBox* chkCompatible_ = nullptr;
    QLabel* lblDayCareHints_ = nullptr;

    QGroupBox* grpBeasts_ = nullptr;
    QLabel* lblBeastsMissing_ = nullptr;
    std::array<QCheckBox*, roaming::BeastCount> chkBeastPresent_{};
    std::array<QSpinBox*, roaming::BeastCount> spnBeastLevel_{};
    std::array<QSpinBox*, roaming::BeastCount> spnBeastHp_{};
    std::array<std::array<QSpinBox*, 4>, roaming::BeastCount> spnBeastDv_{};
    std::array<QLabel*, roaming::BeastCount> lblBeastShiny_{};
    std::array<QPushButton*, roaming::BeastCount> btnBeastShiny_{};
    std::array<QComboBox*, roaming::BeastCount> cboBeastMap_{};
    std::array<QPushButton*, roaming::BeastCount> btnBeastRoll_{};
    QLabel* lblBeastHints_ = nullptr;
};

} // namespace velmora
