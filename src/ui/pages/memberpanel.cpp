/*
 * Edits one party member at a time: the tab widget outside the panel chooses the member, and the
 * move selector chooses which move and PP are shown. Edits go through the model with the member's
 * index, the field's row and, for moves and PP, the move's index. A new tab or a load refills the
 * whole panel and returns to move slot 1, while a change of the records only refreshes the boxes
 * and keeps the move slot. Undo and redo first select the tab and then the move slot.
 */
#include "ui/pages/memberpanel.h"

#include "codecs/codecs.h"
#include "ui/model/statemodel.h"
#include "ui/names/namelists.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/numberbox.h"
#include "ui/widgets/slotselector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace velmora {

namespace mon = layout::mon;

namespace {

const QString MoveCaption = MemberPanel::tr("Move #%1:");

} // namespace

MemberPanel::MemberPanel(StateModel& model, QTabWidget* members, QWidget* parent)
    : QWidget(parent), model_(model), members_(members) {
    resize(Px(PanelWidth), Px(PanelHeight));
    MakeLabel(this, Indexed("Label1", 0), tr("Sprite:"), {0, 120, 465, 210});
    cboSprite_ = MakeList(this, QStringLiteral("cboSprite"), names::Species, {600, 120, 1815, 330});
    MakeLabel(this, Indexed("Label1", 1), tr("Item:"), {2640, 120, 330, 210});
    cboItem_ = MakeList(this, QStringLiteral("cboItem"), names::Items, {3120, 120, 1815, 330});
    MakeLine(this, 0, 600, PanelWidth);
    lblMovePos_ =
        MakeLabel(this, QStringLiteral("lblMovePos"), MoveCaption.arg(1), {0, 840, 660, 210});
    cboMove_ = MakeList(this, QStringLiteral("cboMove"), names::Moves, {720, 840, 1695, 330});
    vsMove_ = MakeSelector(this, QStringLiteral("vsMove"), mon::MoveSlots, 2400, 840);
    MakeLabel(this, Indexed("Label1", 3), tr("PP:"), {2760, 840, 225, 210});
    txtPPLeft_ =
        MakeNumberBox(this, QStringLiteral("txtPPLeft"), mon::PpMaximum, {3120, 840, 375, 255});
    chkAilments_ =
        MakeCheck(this, QStringLiteral("chkAilments"), tr("No Almnts"), {3840, 840, 1095, 255});
    MakeLine(this, 1, 1320, PanelWidth);
    MakeLabel(this, Indexed("Label1", 4), tr("Level:"), {0, 1560, 435, 210});
    txtLevel_ = MakeNumberBox(this, QStringLiteral("txtLevel"), mon::LevelFieldMaximum,
                              {600, 1560, 495, 255});
    MakeLabel(this, Indexed("Label1", 5), tr("HP:"), {1440, 1560, 240, 210});
    auto* txtHPL =
        MakeNumberBox(this, QStringLiteral("txtHPL"), mon::StatMaximum, {1800, 1560, 495, 255});
    auto* txtHPR =
        MakeNumberBox(this, QStringLiteral("txtHPR"), mon::StatMaximum, {2400, 1560, 495, 255});
    MakeLabel(this, Indexed("Label1", 6), tr("Exp:"), {3240, 1560, 315, 210});
    txtExp_ = MakeNumberBox(this, QStringLiteral("txtExp"), mon::ExperienceMaximum,
                            {3600, 1560, 1335, 255});
    MakeLine(this, 2, 2040, PanelWidth);
    MakeLabel(this, Indexed("Label1", 7), tr("Attack:"), {0, 2280, 510, 210});
    auto* txtAttack =
        MakeNumberBox(this, QStringLiteral("txtAttack"), mon::StatMaximum, {600, 2280, 495, 255});
    MakeLabel(this, Indexed("Label1", 8), tr("Defense:"), {1560, 2280, 660, 210});
    auto* txtDefense =
        MakeNumberBox(this, QStringLiteral("txtDefense"), mon::StatMaximum, {2280, 2280, 495, 255});
    MakeLabel(this, Indexed("Label1", 9), tr("Speed:"), {3240, 2280, 510, 210});
    auto* txtSpeed =
        MakeNumberBox(this, QStringLiteral("txtSpeed"), mon::StatMaximum, {3840, 2280, 495, 255});
    MakeLabel(this, Indexed("Label1", 10), tr("S. Atk:"), {0, 2760, 480, 210});
    auto* txtSAtk =
        MakeNumberBox(this, QStringLiteral("txtSAtk"), mon::StatMaximum, {600, 2760, 495, 255});
    MakeLabel(this, Indexed("Label1", 11), tr("S. Def:"), {1560, 2760, 495, 210});
    auto* txtSDef =
        MakeNumberBox(this, QStringLiteral("txtSDef"), mon::StatMaximum, {2280, 2760, 495, 255});
    MakeLabel(this, Indexed("Label1", 2), tr("ID #:"), {3240, 2760, 315, 210});
    txtID_ = MakeNumberBox(this, QStringLiteral("txtID"), mon::TrainerIdMaximum,
                           {3840, 2760, 1095, 255});
    // Pairs each signed word with its field, so that one loop connects these boxes, another fills
    // them and a third refreshes them. The trainer ID is a word too but stays out, because it is
    // shown unsigned. A new signed stat needs its box and a row here.
    wordBoxes_ = {{{txtHPL, &mon::Row("hp")},
                   {txtHPR, &mon::Row("max_hp")},
                   {txtAttack, &mon::Row("attack")},
                   {txtDefense, &mon::Row("defense")},
                   {txtSpeed, &mon::Row("speed")},
                   {txtSAtk, &mon::Row("special_attack")},
                   {txtSDef, &mon::Row("special_defense")}}};

    FitCaptions(this, {{lblMovePos_, SlotCaptions(MoveCaption, mon::MoveSlots)}});

    // Picks by the player; showing a stored byte selects its row without a
    // signal. Stepping through a list with the arrows is one undo step.
    connect(cboSprite_, &QComboBox::currentIndexChanged, this,
            [this] { Store(mon::Row("species"), 0, names::PickedByte(cboSprite_)); });
    connect(cboItem_, &QComboBox::currentIndexChanged, this,
            [this] { Store(mon::Row("item"), 0, names::PickedByte(cboItem_)); });
    // MoveIndex() is called when the signal arrives, not when it is connected, so the pick goes to
    // the move slot selected at that time. The PP box works the same way.
    connect(cboMove_, &QComboBox::currentIndexChanged, this,
            [this] { Store(mon::Row("moves"), MoveIndex(), names::PickedByte(cboMove_)); });
    connect(vsMove_, &SlotSelector::SlotPicked, this, &MemberPanel::RefreshMoveSlot);

    // The numeric boxes store at once; the guard keeps every number within its
    // field.
    connect(txtPPLeft_, &NumberBox::ValueEdited, this,
            [this](std::int64_t pp) { Store(mon::Row("pp"), MoveIndex(), pp); });
    connect(txtLevel_, &NumberBox::ValueEdited, this,
            [this](std::int64_t level) { Store(mon::Row("level"), 0, level); });
    connect(txtExp_, &NumberBox::ValueEdited, this,
            [this](std::int64_t experience) { Store(mon::Row("experience"), 0, experience); });
    connect(txtID_, &NumberBox::ValueEdited, this,
            [this](std::int64_t id) { Store(mon::Row("trainer_id"), 0, id); });
    for (const WordBox& word : wordBoxes_) {
        // The field pointer is copied into the lambda, which therefore does not depend on the loop
        // variable.
        connect(word.Box, &NumberBox::ValueEdited, this,
                [this, field = word.Field](std::int64_t v) { Store(*field, 0, v); });
    }
    // Checked means no ailment (0); unchecking stores 1 whatever the byte held.
    connect(chkAilments_, &QCheckBox::toggled, this, [this](bool checked) {
        // A stored status of 4 shows as unchecked; ticking the box stores 0, and unticking it
        // again stores 1, not 4. This call leaves out the Typing argument that Store passes.
        model_.SetMemberNumber(MemberIndex(), mon::Row("status"), 0, checked ? 0 : 1);
    });

    // The signal's tab index is dropped; ShowSelectedMember asks the tab widget itself, so the
    // same method can serve Loaded as well.
    connect(members_, &QTabWidget::currentChanged, this, &MemberPanel::ShowSelectedMember);
    // Every load, the reload after a save too, shows the member from move slot 1.
    connect(&model_, &StateModel::Loaded, this, &MemberPanel::ShowSelectedMember);
    connect(&model_, &StateModel::Changed, this, [this](RecordChange change) {
        // Changes to other members are passed over, because their records are read when their tab
        // is selected. The change's index counts from 0 and currentMember_ from 1.
        if (change.What == RecordChange::Area::Member && change.Index + 1 == currentMember_) {
            ShowChanges();
        }
    });
    connect(&model_, &StateModel::Revisited, this, &MemberPanel::Revisit);
}

void MemberPanel::ShowSelectedMember() {
    if (!model_.IsLoaded()) {
        return; // before the first load a member tab only changes the selected tab
    }
    // Set before anything is shown, since it decides which later changes concern this panel: the
    // third tab has index 2 and gives 3, which matches a change with index 2.
    currentMember_ = members_->currentIndex() + 1;
    const PartyMon& member = model_.Records().Party[MemberIndex()];
    // Fills: none of these runs an edit rule.
    names::ShowByte(cboSprite_, member.Byte(mon::Species));
    names::ShowByte(cboItem_, member.Byte(mon::HeldItem));
    // Fills the move list and the PP box along with the caption, so neither appears in the lines
    // below.
    ShowMoveSlot(1);
    txtID_->Fill(UnsignedWord(member.Word(mon::TrainerId)));
    Fill(chkAilments_, member.Byte(mon::Status) == 0);
    txtLevel_->Fill(member.Byte(mon::Level));
    txtExp_->Fill(member.Experience());
    // HP and the five stats show their word read in two's complement.
    for (const WordBox& field : wordBoxes_) {
        // The cast gives the sign: a word of 0x7FFF shows as 32767 and 0xFFFF as -1.
        field.Box->Fill(static_cast<std::int16_t>(member.Word(field.Field->Offset)));
    }
}

// Goes through every box whichever field changed. Numbers use Show instead of Fill, so that text
// being typed is not replaced, and the move selector is not touched.
void MemberPanel::ShowChanges() {
    const PartyMon& member = model_.Records().Party[MemberIndex()];
    names::ShowByte(cboSprite_, member.Byte(mon::Species));
    names::ShowByte(cboItem_, member.Byte(mon::HeldItem));
    // The move slots lie one byte apart from mon::Moves on, so slot 3 is read at mon::Moves + 2;
    // PP follows the same pattern from mon::Pp.
    names::ShowByte(cboMove_, member.Byte(mon::Moves + MoveIndex()));
    txtPPLeft_->Show(member.Byte(mon::Pp + MoveIndex()));
    txtID_->Show(UnsignedWord(member.Word(mon::TrainerId)));
    // A check box has no half-typed text to protect, so it is filled here just as at a load.
    Fill(chkAilments_, member.Byte(mon::Status) == 0);
    txtLevel_->Show(member.Byte(mon::Level));
    txtExp_->Show(member.Experience());
    for (const WordBox& field : wordBoxes_) {
        field.Box->Show(static_cast<std::int16_t>(member.Word(field.Field->Offset)));
    }
}

void MemberPanel::Revisit(RecordChange change) {
    using Area = RecordChange::Area;
    // This panel shows no OtName field, but undoing such a change still brings up the tab of its
    // member.
    if (change.What != Area::Member && change.What != Area::OtName) {
        return;
    }
    // The tab has to come before the move slot, because the fill it sets off goes back to slot 1.
    // For index 2 and move 1, the third tab opens at slot 1 and the lines below then go to slot 2.
    // If the tab is already selected, no signal comes and the boxes stay as they are.
    members_->setCurrentIndex(change.Index); // the member fill runs when the tab changes
    // A negative move means that the change belongs to no move slot.
    if (change.Move >= 0) {
        ShowMoveSlot(change.Move + 1);
    }
}

void MemberPanel::ShowMoveSlot(int n) {
    vsMove_->SetSlot(n);
    RefreshMoveSlot();
}

// Runs on the player's pick of a slot and from ShowMoveSlot. PP is filled, not just refreshed,
// because the box may still hold the number of the slot shown before.
void MemberPanel::RefreshMoveSlot() {
    const PartyMon& member = model_.Records().Party[MemberIndex()];
    lblMovePos_->setText(MoveCaption.arg(vsMove_->Slot()));
    names::ShowByte(cboMove_, member.Byte(mon::Moves + MoveIndex()));
    txtPPLeft_->Fill(member.Byte(mon::Pp + MoveIndex()));
}

// The selector counts from 1 and the record from 0. The result serves both as the index given to
// Store and as the byte offset within the moves and the PP.
std::size_t MemberPanel::MoveIndex() const {
    return static_cast<std::size_t>(vsMove_->Slot() - 1);
}

// The common way into the model for the lists and number boxes; k picks one of a field's repeated
// values and is 0 for a field with a single one. The cast keeps the low bits of a negative value:
// -1 becomes 0xFFFFFFFF, whose low 16 bits are 0xFFFF, the word that the stat boxes show as -1.
void MemberPanel::Store(const layout::mon::MemberField& field, std::size_t k, std::int64_t value) {
    model_.SetMemberNumber(MemberIndex(), field, k, static_cast<std::uint32_t>(value),
                           StateModel::Typing::Yes);
}

} // namespace velmora
