/*
 * Shows two pockets of items, each through a single list that a slot selector moves from slot to
 * slot. The selector is the page's only cursor: refreshes read the record it stands on, and picks
 * and quantities are stored there. Slots count from 1 on the page and from 0 in the records, so
 * slot n is index n - 1. A count decides how far its selector reaches, so the count is applied
 * before a slot is shown. Load, change and undo or redo each arrive by a signal of the model.
 */
#include "ui/pages/itemspage.h"

#include "ui/model/statemodel.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/numberbox.h"
#include "ui/widgets/slotselector.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace velmora {

namespace L = layout;

namespace {

// Until the first load sets it to the key count, the key selector spans 1..20.
constexpr int KeySelectorLastAtStart = 20;

const QString ItemCaption = ItemsPage::tr("Item #%1:");

// Puts the number in place of %1: slot 3 reads "Item #3:" in the untranslated text.
QString SlotCaption(int n) {
    return ItemCaption.arg(n);
}

// An empty pocket disables its list and selector; the selector cannot go below
// its first slot, so it stands on slot 1. Returns whether the slot moved.
bool ApplyPocketCount(int count, QComboBox* list, SlotSelector* selector) {
    list->setEnabled(count >= 1);
    selector->setEnabled(count >= 1);
    // A count of 0 still gives a last slot of 1, with both controls disabled. With slot 8 shown, a
    // count of 5 leaves no slot 8 to stand on, so the selector moves and the result tells the
    // caller to show the new slot.
    return selector->SetLastSlot(std::max(count, 1));
}

// The frame becomes the parent of its controls, so their positions count from the frame's corner
// and the same numbers serve both pockets. The first frame ends at 1335 and the second starts at
// 1560, which leaves a gap of 225.
QGroupBox* MakeFrame(QWidget* parent, int k, const QString& caption, int top) {
    auto* frame = new QGroupBox(caption, parent);
    Place(frame, Indexed("Frame1", k), {0, top, PageWidth, 1335});
    return frame;
}

} // namespace

ItemsPage::ItemsPage(StateModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    resize(Px(PageWidth), Px(PageHeight));
    QGroupBox* pack = MakeFrame(this, 0, tr("Pack Items"), 0);
    QGroupBox* keys = MakeFrame(this, 1, tr("Key Items"), 1560);

    lblItem_ = MakeLabel(pack, QStringLiteral("lblItem"), SlotCaption(1), {120, 360, 555, 210});
    cboPackItem_ =
        MakeList(pack, QStringLiteral("cboPackItem"), names::Items, {840, 360, 2055, 330});
    vsPackItem_ = MakeSelector(pack, QStringLiteral("vsPackItem"), L::PackSlotCount, 2880, 360);
    MakeLabel(pack, Indexed("Label3", 0), tr("# of Pack Items:"), {120, 840, 1140, 210});
    txtPackItems_ = MakeNumberBox(pack, QStringLiteral("txtPackItems"), L::PackCountMaximum,
                                  {1320, 840, 375, 255});
    MakeLabel(pack, Indexed("Label3", 1), tr("Amount:"), {1920, 840, 600, 210});
    txtAmount_ =
        MakeNumberBox(pack, QStringLiteral("txtAmount"), L::QuantityMaximum, {2640, 840, 375, 255});

    lblKeyItem_ =
        MakeLabel(keys, QStringLiteral("lblKeyItem"), SlotCaption(1), {120, 360, 555, 210});
    cboKeyItem_ =
        MakeList(keys, QStringLiteral("cboKeyItem"), names::KeyItems, {840, 360, 2055, 330});
    vsKeyItem_ = MakeSelector(keys, QStringLiteral("vsKeyItem"), KeySelectorLastAtStart, 2880, 360);
    MakeLabel(keys, Indexed("Label3", 3), tr("# of Key Items:"), {120, 840, 1080, 210});
    txtKeyItems_ = MakeNumberBox(keys, QStringLiteral("txtKeyItems"), L::KeyCountMaximum,
                                 {1320, 840, 375, 255});

    FitCaptions(pack, {{lblItem_, SlotCaptions(ItemCaption, L::PackSlotCount)}});
    // The key label is fitted for the starting span of 20 captions, which also covers the shorter
    // span after a load.
    FitCaptions(keys, {{lblKeyItem_, SlotCaptions(ItemCaption, KeySelectorLastAtStart)}});

    // ValueEdited carries the new value, but the two count methods take no argument and read their
    // box through Count instead.
    connect(txtPackItems_, &NumberBox::ValueEdited, this, &ItemsPage::ApplyPackCount);
    connect(txtKeyItems_, &NumberBox::ValueEdited, this, &ItemsPage::ApplyKeyCount);
    connect(txtAmount_, &NumberBox::ValueEdited, this, &ItemsPage::StoreQuantity);
    connect(vsPackItem_, &SlotSelector::SlotPicked, this, &ItemsPage::RefreshPackSlot);
    connect(vsKeyItem_, &SlotSelector::SlotPicked, this, &ItemsPage::RefreshKeySlot);
    // currentIndexChanged also fires when code changes the row. The refreshes therefore depend on
    // names::ShowByte selecting a row without a signal; otherwise showing a slot would store it as
    // a pick.
    connect(cboPackItem_, &QComboBox::currentIndexChanged, this, &ItemsPage::PickPackItem);
    connect(cboKeyItem_, &QComboBox::currentIndexChanged, this, &ItemsPage::PickKeyItem);
    connect(&model_, &StateModel::Loaded, this, &ItemsPage::FillLoaded);
    connect(&model_, &StateModel::Changed, this, &ItemsPage::ShowChange);
    connect(&model_, &StateModel::Revisited, this, &ItemsPage::Revisit);
}

// A load only shows: the model took the counts within their maxima.
void ItemsPage::FillLoaded(StateModel::History history) {
    const StateRecords& records = model_.Records();
    txtPackItems_->Fill(records.PackCount);
    // The result is not needed here, because both slots are shown afresh below whether or not the
    // selector moved. The spans are set first, so the key slot kept after a save is read within
    // the new count.
    ApplyPocketCount(records.PackCount, cboPackItem_, vsPackItem_);
    txtKeyItems_->Fill(records.KeyCount);
    ApplyPocketCount(records.KeyCount, cboKeyItem_, vsKeyItem_);
    ShowPackSlot(1);
    // The reload that ends a save leaves the key selector where it stands.
    ShowKeySlot(history == StateModel::History::Keep ? vsKeyItem_->Slot() : 1);
}

void ItemsPage::ShowChange(RecordChange change) {
    const StateRecords& records = model_.Records();
    using Area = RecordChange::Area;
    // A negative index stands for the pocket's count; otherwise it is the index of one slot. A
    // change to a slot that is not shown is passed over, since its record is read when the
    // selector gets there.
    if (change.What == Area::Pack && change.Index < 0) {
        // The text is compared by the count it reads as, so a box that already stands for the
        // stored count keeps the player's text.
        if (txtPackItems_->Count(0, L::PackCountMaximum) != records.PackCount) {
            txtPackItems_->Fill(records.PackCount);
        }
        if (ApplyPocketCount(records.PackCount, cboPackItem_, vsPackItem_)) {
            RefreshPackSlot();
        }
    } else if (change.What == Area::Pack && change.Index + 1 == vsPackItem_->Slot()) {
        const ItemSlot& slot = records.PackItems.Slots[static_cast<std::size_t>(change.Index)];
        names::ShowByte(cboPackItem_, slot.Item);
        // Show, not the Fill of RefreshPackSlot, because the change may come from typing in this
        // very box.
        txtAmount_->Show(slot.Quantity);
    } else if (change.What == Area::Keys && change.Index < 0) {
        if (txtKeyItems_->Count(0, L::KeyCountMaximum) != records.KeyCount) {
            txtKeyItems_->Fill(records.KeyCount);
        }
        if (ApplyPocketCount(records.KeyCount, cboKeyItem_, vsKeyItem_)) {
            RefreshKeySlot();
        }
    } else if (change.What == Area::Keys && change.Index + 1 == vsKeyItem_->Slot()) {
        RefreshKeySlot();
    }
}

void ItemsPage::Revisit(RecordChange change) {
    using Area = RecordChange::Area;
    // Only slots within the present span are visited: with a last slot of 5, index 4 goes to slot
    // 5 and index 5 is passed over. A change of the count has a negative index and leaves the
    // selector alone.
    if (change.What == Area::Pack && change.Index >= 0 && change.Index < vsPackItem_->maximum()) {
        ShowPackSlot(change.Index + 1);
    } else if (change.What == Area::Keys && change.Index >= 0 &&
               change.Index < vsKeyItem_->maximum()) {
        ShowKeySlot(change.Index + 1);
    }
}

void ItemsPage::ShowRecords() {
    ShowPackSlot(1);
    ShowKeySlot(1);
}

void ItemsPage::ShowPackSlot(int n) {
    vsPackItem_->SetSlot(n);
    // Called directly, so the slot is shown even when SetSlot had nothing to move.
    RefreshPackSlot();
}

void ItemsPage::ShowKeySlot(int n) {
    vsKeyItem_->SetSlot(n);
    RefreshKeySlot();
}

// The player's count, already guarded. A fractional count maps through the
// count reading, as the count stored is read.
void ItemsPage::ApplyPackCount() {
    // The model gets the count before the selector's span changes, so a refresh that follows reads
    // records that already hold it.
    const int count = txtPackItems_->Count(0, L::PackCountMaximum);
    model_.SetNumber(Row("pack.count"), 0, static_cast<std::uint32_t>(count),
                     StateModel::Typing::Yes);
    if (ApplyPocketCount(count, cboPackItem_, vsPackItem_)) {
        RefreshPackSlot();
    }
}

void ItemsPage::ApplyKeyCount() {
    const int count = txtKeyItems_->Count(0, L::KeyCountMaximum);
    // The key count has its own setter in the model, unlike the pack count, which goes through
    // SetNumber with its field row.
    model_.SetKeyCount(static_cast<std::uint8_t>(count), StateModel::Typing::Yes);
    if (ApplyPocketCount(count, cboKeyItem_, vsKeyItem_)) {
        RefreshKeySlot();
    }
}

void ItemsPage::RefreshPackSlot() {
    const int n = vsPackItem_->Slot();
    const ItemSlot& slot = model_.Records().PackItems.Slots[static_cast<std::size_t>(n - 1)];
    lblItem_->setText(SlotCaption(n));
    names::ShowByte(cboPackItem_, slot.Item);
    // Fill replaces whatever the box holds, since that text may belong to the slot shown before.
    txtAmount_->Fill(slot.Quantity);
}

// Slots above 13 exist only before the first load, when the selector still
// spans 1..20: they show their caption and nothing else.
void ItemsPage::RefreshKeySlot() {
    const int n = vsKeyItem_->Slot();
    lblKeyItem_->setText(SlotCaption(n));
    if (n <= L::KeyCountMaximum) {
        names::ShowByte(cboKeyItem_,
                        model_.Records().KeyItems.Entries[static_cast<std::size_t>(n - 1)]);
    }
}

void ItemsPage::PickPackItem() {
    // Only the item byte of the shown slot is stored; its quantity stays as it was.
    model_.SetNumber(Row("pack.item"), static_cast<std::size_t>(vsPackItem_->Slot() - 1),
                     names::PickedByte(cboPackItem_), StateModel::Typing::Yes);
}

void ItemsPage::PickKeyItem() {
    const int n = vsKeyItem_->Slot();
    // The same bound as in RefreshKeySlot: without it, a pick on slot 14 before the first load
    // would be sent to the model as index 13, past the pocket's 13 entries.
    if (n <= L::KeyCountMaximum) {
        model_.SetNumber(Row("keys.item"), static_cast<std::size_t>(n - 1),
                         names::PickedByte(cboKeyItem_), StateModel::Typing::Yes);
    }
}

void ItemsPage::StoreQuantity(std::int64_t quantity) {
    // The cast relies on the box's guard, as a negative number would wrap to a very large one.
    model_.SetNumber(Row("pack.quantity"), static_cast<std::size_t>(vsPackItem_->Slot() - 1),
                     static_cast<std::uint32_t>(quantity), StateModel::Typing::Yes);
}

} // namespace velmora
