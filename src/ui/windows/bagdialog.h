// The Bag and Pokédex window: the balls pocket, the TM and HM quantities, the
// items stored in the PC, the coins, badges, Mom's savings and the game's
// options, the PC boxes' names, the Pokédex and the Unown letters caught. It
// works on a copy of the records; OK is one edit of the model, whose save
// writes each block that differs from the load; Cancel drops the copy.
#pragma once

#include "state/layout.h"
#include "state/records.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace velmora {

class PokedexModel;
class StateModel;

class BagDialog : public QDialog {
    Q_OBJECT

  public:
    BagDialog(StateModel& model, QWidget* parent);

    // Hands the window's blocks to the model as one edit, then closes.
    void accept() override;

  private:
    QWidget* BuildBallsTab();
    QWidget* BuildTmHmTab();
    QWidget* BuildPcItemsTab();
    QWidget* BuildTrainerTab();
    QWidget* BuildMomGroup(QWidget* tab);
    QWidget* BuildOptionsGroup(QWidget* tab);
    QWidget* BuildBoxesTab();
    QWidget* BuildPokedexTab();
    QWidget* BuildUnownGroup(QWidget* tab);

    void ShowTmHmHints();
    void ShowTrainerHints();
    // Mom's savings as the player set them: within 0..999999 from the first
    // change on, though the box showed a larger stored value.
    void MomSavingsEdited(int value);
    // The options byte from the three lists; the bits they do not set stay.
    void OptionsEdited();
    void BoxNameEdited(std::size_t box, const QString& text);
    void ShowDexTotals();
    void ShowUnown();

    StateModel& model_;
    StateRecords copy_;
    QLabel* lblTmHmHints_ = nullptr;
    QSpinBox* spnMomSavings_ = nullptr;
    QCheckBox* chkMomSaving_ = nullptr;
    QCheckBox* chkMomArrangement_ = nullptr;
    QComboBox* cboTextSpeed_ = nullptr;
    QComboBox* cboBattleScene_ = nullptr;
    QComboBox* cboBattleStyle_ = nullptr;
    QLabel* lblTrainerHints_ = nullptr;
    PokedexModel* dex_ = nullptr;
    QLabel* lblDexTotals_ = nullptr;
    std::array<QCheckBox*, layout::UnownLetterCount> chkUnown_{};
    QLabel* lblUnownOrder_ = nullptr;
    QLabel* lblUnownHints_ = nullptr;
};

} // namespace velmora
