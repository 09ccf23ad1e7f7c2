// The Bag and Pokédex window: the balls pocket, the TM and HM quantities, the
// items stored in the PC, the coins and the sixteen badges, and the Pokédex.
// It works on a copy of the records; OK hands each block that differs from
// the model's to its setter (which marks it for the next save), Cancel drops
// the copy.
#pragma once

#include "state/records.h"

#include <QDialog>

#include <array>

class QAbstractItemModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace velmora {

class PocketEditor;
class StateModel;

class BagDialog : public QDialog {
    Q_OBJECT

  public:
    BagDialog(StateModel& model, QWidget* parent);
    ~BagDialog() override;

    // Hands the changed blocks to the model, then closes.
    void accept() override;

  private:
    QWidget* BuildBallsTab();
    QWidget* BuildTmHmTab();
    QWidget* BuildPcItemsTab();
    QWidget* BuildTrainerTab();
    QWidget* BuildPokedexTab();

    void ShowTmHmHints();
    void ShowTrainerHints();
    // The Pokédex: a box of the table changed; its rules; the filter; the totals.
    void DexItemChanged(QTableWidgetItem* item);
    enum class DexMark { AllSeen, AllCaught, ClearAll };
    void MarkAllDex(DexMark mark);
    void ShowDexChecks();
    void FilterDex(const QString& text);
    void ShowDexTotals();

    StateModel& model_;
    StateRecords copy_;
    QAbstractItemModel* itemRows_ = nullptr;
    QTabWidget* tbsBag_ = nullptr;
    PocketEditor* balls_ = nullptr;
    PocketEditor* pcItems_ = nullptr;
    std::array<QSpinBox*, 57> spnTmHm_{};
    QLabel* lblTmHmHints_ = nullptr;
    QSpinBox* spnCoins_ = nullptr;
    std::array<QCheckBox*, 16> chkBadge_{};
    QLabel* lblTrainerHints_ = nullptr;
    QLabel* lblDexUnavailable_ = nullptr;
    QLineEdit* txtDexFilter_ = nullptr;
    QTableWidget* tblDex_ = nullptr;
    QPushButton* cmdDexAllSeen_ = nullptr;
    QPushButton* cmdDexAllCaught_ = nullptr;
    QPushButton* cmdDexClearAll_ = nullptr;
    QLabel* lblDexTotals_ = nullptr;
};

} // namespace velmora
