// The Items page: the pack and the key pocket.
#include "codecs/numbers.h"
#include "ui/editrules.h"
#include "ui/frmeditor.h"
#include "ui/names/namelists.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace velmora {

namespace {

constexpr std::int32_t PackCountMaximum = MaximumOf("txtPackItems");
constexpr std::int32_t KeyCountMaximum = MaximumOf("txtKeyItems");
static_assert(PackCountMaximum == layout::PackSlotCount);
static_assert(KeyCountMaximum == layout::KeyEntryCount);

// The count rule of a pocket. A fractional count maps through CountFromText,
// as saving reads it. An empty pocket disables its list and selector; the
// selector cannot go below its minimum of 1, so it stands on slot 1.
void ApplyPocketCount(QLineEdit* field, std::int32_t maximum, QComboBox* list,
                      QScrollBar* selector) {
    GuardBox(field, maximum);
    const int count = CountFromText(BoxCodes(field), 0, maximum);
    list->setEnabled(count >= 1);
    selector->setEnabled(count >= 1);
    selector->setMaximum(std::max(count, 1)); // a slot above it moves down and refreshes
}

QString SlotCaption(const QScrollBar* selector) {
    return QStringLiteral("Item #%1:").arg(selector->value());
}

std::size_t SlotIndex(const QScrollBar* selector) {
    return static_cast<std::size_t>(selector->value() - 1);
}

// The key selector spans 1..20 until the first load sets its maximum to the
// key count; only 13 entries exist.
bool IsKeySlot(const QScrollBar* selector) {
    return selector->value() >= 1 && selector->value() <= KeyCountMaximum;
}

} // namespace

void frmEditor::txtPackItems_Change() {
    ApplyPocketCount(txtPackItems, PackCountMaximum, cboPackItem, vsPackItem);
}

void frmEditor::txtKeyItems_Change() {
    ApplyPocketCount(txtKeyItems, KeyCountMaximum, cboKeyItem, vsKeyItem);
}

void frmEditor::vsPackItem_Change() {
    const ItemSlot& slot = records.PackItems.Slots[SlotIndex(vsPackItem)];
    lblItem->setText(SlotCaption(vsPackItem));
    names::ShowByte(cboPackItem, slot.Item);
    txtAmount->setText(QString::number(slot.Quantity)); // a fill: no rule runs
}

void frmEditor::vsKeyItem_Change() {
    lblKeyItem->setText(SlotCaption(vsKeyItem));
    if (IsKeySlot(vsKeyItem)) {
        names::ShowByte(cboKeyItem, records.KeyItems.Entries[SlotIndex(vsKeyItem)]);
    }
}

void frmEditor::cboPackItem_Click() {
    records.PackItems.Slots[SlotIndex(vsPackItem)].Item = names::PickedByte(cboPackItem);
}

void frmEditor::cboKeyItem_Click() {
    if (IsKeySlot(vsKeyItem)) {
        records.KeyItems.Entries[SlotIndex(vsKeyItem)] = names::PickedByte(cboKeyItem);
    }
}

void frmEditor::txtAmount_Change() {
    const auto quantity = GuardedWhole(txtAmount, MaximumOf("txtAmount"));
    records.PackItems.Slots[SlotIndex(vsPackItem)].Quantity = static_cast<std::uint8_t>(quantity);
}

} // namespace velmora
