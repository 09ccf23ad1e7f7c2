// The Items page: the pack (20 slots of item and quantity) and the key
// pocket (the first 13 key items).
#pragma once

#include "ui/model/statemodel.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;

namespace velmora {

class NumberBox;
class SlotSelector;

class ItemsPage : public QWidget {
    Q_OBJECT

  public:
    ItemsPage(StateModel& model, QWidget* parent);

    // On entering the page: pack slot 1 and key slot 1.
    void ShowRecords();

  private:
    // Shows pack slot n, also when the selector already stands there.
    void ShowPackSlot(int n);
    void ShowKeySlot(int n);
    // At every load: both counts and the slots shown, as the records hold
    // them: pack slot 1, and key slot 1 but after a save, whose reload keeps
    // the key slot.
    void FillLoaded(StateModel::History history);
    // After a change of the records, and after an undo or redo (revisit:
    // the selector goes to the slot changed).
    void ShowChange(RecordChange change);
    void Revisit(RecordChange change);
    // The count rules, on the player's edits: an empty pocket disables its
    // list and selector; the selector's last slot is the count (at least 1,
    // its first slot).
    void ApplyPackCount();
    void ApplyKeyCount();
    void RefreshPackSlot();
    void RefreshKeySlot();
    void PickPackItem();
    void PickKeyItem();
    void StoreQuantity(std::int64_t quantity);

    StateModel& model_;
    QLabel* lblItem_ = nullptr;
    QComboBox* cboPackItem_ = nullptr;
    SlotSelector* vsPackItem_ = nullptr;
    NumberBox* txtPackItems_ = nullptr;
    NumberBox* txtAmount_ = nullptr;
    QLabel* lblKeyItem_ = nullptr;
    QComboBox* cboKeyItem_ = nullptr;
    SlotSelector* vsKeyItem_ = nullptr;
    NumberBox* txtKeyItems_ = nullptr;
};

} // namespace velmora
