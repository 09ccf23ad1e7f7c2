/*
 * Edits one pocket directly in the bytes it was given: each change of a control is written to the
 * span at once, and the hints are then worked out again from those bytes. The constructor builds a
 * row for each slot up to the capacity, connects the controls and ends by filling them from the
 * pocket. The count decides only which rows are visible, so lowering it leaves the slot bytes
 * alone. The span is a view and not a copy, so its storage must outlive the widget.
 */
#include "ui/windows/pocketeditor.h"

#include "state/bag.h"
#include "state/baghints.h"
#include "ui/names/namelists.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

namespace L = layout;

PocketEditor::PocketEditor(std::span<std::uint8_t> pocket, const Names& names, QWidget* parent)
    : QWidget(parent), pocket_(pocket), balls_(names.Balls) {
    const std::size_t capacity = bag::PocketCapacity(pocket_);
    auto* layout = new QVBoxLayout(this);
    auto* countRow = new QHBoxLayout;
    auto* countCaption = new QLabel(names.CountCaption, this);
    count_ = MakeSpin(this, names.Count, static_cast<int>(capacity));
    countCaption->setBuddy(count_);
    countRow->addWidget(countCaption);
    countRow->addWidget(count_);
    countRow->addStretch();
    layout->addLayout(countRow);

    auto* rows = new QWidget;
    rows->setObjectName(names.Count + tr("Slots"));
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // Rows are made once for the full capacity and later only shown or hidden, so index k means
    // the same slot in the three vectors and in the pocket.
    for (std::size_t k = 0; k < capacity; ++k) {
        const int row = static_cast<int>(k);
        auto* caption = new QLabel(tr("Slot %1").arg(k + 1), rows);
        caption->setObjectName(Indexed(qPrintable(names.Slot), row));
        auto* item = new QComboBox(rows);
        item->setObjectName(Indexed(qPrintable(names.Item), row));
        names::FillNameList(item, names::Items); // one shared model of the 256 rows
        item->setMaxVisibleItems(16);
        // Sized for a long row without measuring all 256 of each list.
        item->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        item->setMinimumContentsLength(24);
        auto* quantity =
            MakeSpin(rows, Indexed(qPrintable(names.Quantity), row), L::QuantityMaximum);
        caption->setBuddy(item);
        captions_.push_back(caption);
        grid->addWidget(caption, row, 0);
        grid->addWidget(item, row, 1);
        grid->addWidget(quantity, row, 2);
        items_.push_back(item);
        quantities_.push_back(quantity);
        // A slot is written as a pair, so the quantity is read back from the pocket to keep it
        // while the item changes. The quantity handler below does the reverse. Capturing k by
        // value ties each handler to its own row.
        connect(item, &QComboBox::currentIndexChanged, this, [this, k] {
            bag::SetPocketSlot(
                pocket_, k, {names::PickedByte(items_[k]), bag::PocketSlot(pocket_, k).Quantity});
            ShowPocketHints();
        });
        connect(quantity, &QSpinBox::valueChanged, this, [this, k](int value) {
            bag::SetPocketSlot(
                pocket_, k, {bag::PocketSlot(pocket_, k).Item, static_cast<std::uint8_t>(value)});
            ShowPocketHints();
        });
    }
    grid->setColumnStretch(1, 1);
    // Row number capacity is one past the last slot row; its stretch takes the spare height, so a
    // few visible rows stay together at the top.
    if (names.Scroll) {
        grid->setRowStretch(static_cast<int>(capacity), 1);
        layout->addWidget(Scrolling(rows, names.Count + QStringLiteral("Scroll")), 1);
    } else {
        layout->addWidget(rows);
        layout->addStretch();
    }
    hints_ = MakeHints(this, names.Hints);
    layout->addWidget(hints_);

    connect(count_, &QSpinBox::valueChanged, this, [this](int value) {
        bag::SetPocketCount(pocket_, static_cast<std::uint8_t>(value));
        ShowCountedRows();
        ShowPocketHints();
    });
    // Comes last because it uses the row vectors, the count box and the hints label, which must
    // all exist by now.
    ShowPocket();
}

void PocketEditor::ShowPocket() {
    Fill(count_, static_cast<int>(bag::ReadPocket(pocket_).Count));
    for (std::size_t k = 0; k < items_.size(); ++k) {
        const ItemSlot slot = bag::PocketSlot(pocket_, k);
        names::ShowByte(items_[k], slot.Item);
        Fill(quantities_[k], slot.Quantity);
    }
    ShowCountedRows();
    ShowPocketHints();
}

// Takes the count from the bytes, not from the spin box, so the handler must store it first. With
// a count of 3, rows 0 to 2 show and the rest hide.
void PocketEditor::ShowCountedRows() {
    const std::size_t count = bag::ReadPocket(pocket_).Count;
    for (std::size_t k = 0; k < items_.size(); ++k) {
        captions_[k]->setVisible(k < count);
        items_[k]->setVisible(k < count);
        quantities_[k]->setVisible(k < count);
    }
}

// The hints of the pocket as the core words them (state/baghints.h).
void PocketEditor::ShowPocketHints() {
    ShowHints(hints_, PocketHints(pocket_, balls_, [](std::uint8_t item) {
                  return RowText(names::Items, item).toStdString();
              }));
}

} // namespace velmora
