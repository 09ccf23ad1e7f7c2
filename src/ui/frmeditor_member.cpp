// The member panel: every field of the party member of the selected tab.
#include "codecs/codecs.h"
#include "codecs/numbers.h"
#include "ui/editrules.h"
#include "ui/frmeditor.h"
#include "ui/names/namelists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

#include <span>

namespace velmora {

namespace mon = layout::mon;

namespace {

PartyMon& MemberOf(StateRecords& records, int member) {
    return records.Party[static_cast<std::size_t>(member - 1)];
}

// The move slot n (1..4) as an offset into the move and PP fields.
std::size_t MoveIndex(const QScrollBar* selector) {
    return static_cast<std::size_t>(selector->value() - 1);
}

std::uint32_t ExperienceOf(const PartyMon& member) {
    return ReadExperience(
        member.Byte(mon::ExperienceHigh),
        std::span<const std::uint8_t, 2>(member.Bytes.data() + mon::ExperienceLow, 2));
}

// HP and the five stats show their word read in two's complement.
QString SignedText(const PartyMon& member, std::size_t offset) {
    return QString::number(static_cast<std::int16_t>(member.Word(offset)));
}

// The rule of HP and the stats: guard the box, round its number and store it
// as a 16-bit word, high byte first. The guard keeps it within 0..999.
void StoreWordRule(PartyMon& member, QLineEdit* box, std::int32_t maximum, std::size_t offset) {
    member.SetWord(offset, static_cast<std::uint16_t>(GuardedWhole(box, maximum)));
}

} // namespace

void frmEditor::tbsOptions_Click() {
    if (!IsLoaded()) {
        return; // before the first load a member tab only changes the selected tab
    }
    CurrentMember = tbsOptions->currentIndex() + 1;
    const PartyMon& member = MemberOf(records, CurrentMember);
    // Fills: none of these runs an edit rule.
    names::ShowByte(cboSprite, member.Byte(mon::Species));
    names::ShowByte(cboItem, member.Byte(mon::HeldItem));
    SetSelector(vsMove, 1); // move 1 and its PP, also when the slot already was 1
    txtID->setText(QString::number(UnsignedWord(member.Word(mon::TrainerId))));
    chkAilments->setChecked(member.Byte(mon::Status) == 0);
    txtLevel->setText(QString::number(member.Byte(mon::Level)));
    txtHPL->setText(SignedText(member, mon::Hp));
    txtHPR->setText(SignedText(member, mon::MaxHp));
    txtExp->setText(QString::number(ExperienceOf(member)));
    txtAttack->setText(SignedText(member, mon::Attack));
    txtDefense->setText(SignedText(member, mon::Defense));
    txtSpeed->setText(SignedText(member, mon::Speed));
    txtSAtk->setText(SignedText(member, mon::SpecialAttack));
    txtSDef->setText(SignedText(member, mon::SpecialDefense));
}

void frmEditor::vsMove_Change() {
    const std::size_t n = MoveIndex(vsMove);
    const PartyMon& member = MemberOf(records, CurrentMember);
    lblMovePos->setText(QStringLiteral("Move #%1:").arg(vsMove->value()));
    names::ShowByte(cboMove, member.Byte(mon::Moves + n));
    txtPPLeft->setText(QString::number(member.Byte(mon::Pp + n)));
}

void frmEditor::cboSprite_Click() {
    MemberOf(records, CurrentMember).SetByte(mon::Species, names::PickedByte(cboSprite));
}

void frmEditor::cboItem_Click() {
    MemberOf(records, CurrentMember).SetByte(mon::HeldItem, names::PickedByte(cboItem));
}

void frmEditor::cboMove_Click() {
    MemberOf(records, CurrentMember)
        .SetByte(mon::Moves + MoveIndex(vsMove), names::PickedByte(cboMove));
}

// The numeric boxes: guard, read, round, and store into the member at once.
// The guard keeps every number within its field, so the casts cannot wrap.

void frmEditor::txtPPLeft_Change() {
    const auto pp = GuardedWhole(txtPPLeft, MaximumOf("txtPPLeft"));
    MemberOf(records, CurrentMember)
        .SetByte(mon::Pp + MoveIndex(vsMove), static_cast<std::uint8_t>(pp));
}

void frmEditor::txtLevel_Change() {
    const auto level = GuardedWhole(txtLevel, MaximumOf("txtLevel"));
    MemberOf(records, CurrentMember).SetByte(mon::Level, static_cast<std::uint8_t>(level));
}

void frmEditor::txtHPL_Change() {
    StoreWordRule(MemberOf(records, CurrentMember), txtHPL, MaximumOf("txtHPL"), mon::Hp);
}

void frmEditor::txtHPR_Change() {
    StoreWordRule(MemberOf(records, CurrentMember), txtHPR, MaximumOf("txtHPR"), mon::MaxHp);
}

void frmEditor::txtExp_Change() {
    const auto experience = GuardedWhole(txtExp, MaximumOf("txtExp"));
    StoreExperience(records, static_cast<std::uint32_t>(experience), CurrentMember);
}

void frmEditor::txtAttack_Change() {
    StoreWordRule(MemberOf(records, CurrentMember), txtAttack, MaximumOf("txtAttack"), mon::Attack);
}

void frmEditor::txtDefense_Change() {
    StoreWordRule(MemberOf(records, CurrentMember), txtDefense, MaximumOf("txtDefense"),
                  mon::Defense);
}

void frmEditor::txtSpeed_Change() {
    StoreWordRule(MemberOf(records, CurrentMember), txtSpeed, MaximumOf("txtSpeed"), mon::Speed);
}

void frmEditor::txtSAtk_Change() {
    StoreWordRule(MemberOf(records, CurrentMember), txtSAtk, MaximumOf("txtSAtk"),
                  mon::SpecialAttack);
}

void frmEditor::txtSDef_Change() {
    StoreWordRule(MemberOf(records, CurrentMember), txtSDef, MaximumOf("txtSDef"),
                  mon::SpecialDefense);
}

void frmEditor::txtID_Change() {
    const auto id = GuardedWhole(txtID, MaximumOf("txtID"));
    MemberOf(records, CurrentMember).SetWord(mon::TrainerId, WordFromLong(id));
}

// Checked means no ailment (0); unchecking stores 1 whatever the byte held.
void frmEditor::chkAilments_Click() {
    MemberOf(records, CurrentMember).SetByte(mon::Status, chkAilments->isChecked() ? 0 : 1);
}

} // namespace velmora
