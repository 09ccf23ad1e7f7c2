// One item pocket of the bag window (the balls, the PC items): its count, a
// row per counted slot, and the hints.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class QComboBox;
class QLabel;
class QSpinBox;

namespace velmora {

// Edits the pocket's bytes in the window's copy of the records; a slot that
// the count takes in again shows what it still holds.
class PocketEditor : public QWidget {
    Q_OBJECT

  public:
    struct Names {
        QString Count;    // the count box
        QString Item;     // the item lists, Item_k
        QString Quantity; // the quantity boxes, Quantity_k
        QString Slot;     // the slot captions, Slot_k
        QString Hints;
        QString CountCaption;
        bool Balls = false; // hint at ids that are not balls
        bool Scroll = false;
    };

    PocketEditor(std::span<std::uint8_t> pocket, const Names& names, QWidget* parent);

  private:
    void ShowPocket();
    // The rows of the counted slots; the others are out of sight.
    void ShowCountedRows();
    // What is odd about the pocket as it stands.
    void ShowPocketHints();

    std::span<std::uint8_t> pocket_;
    bool balls_;
    QSpinBox* count_ = nullptr;
    std::vector<QLabel*> captions_;
    std::vector<QComboBox*> items_;
    std::vector<QSpinBox*> quantities_;
    QLabel* hints_ = nullptr;
};

} // namespace velmora
