// Wiring of the edit rules to their controls, and the guard step that every
// numeric box shares.
#include "codecs/numbers.h"
#include "ui/codepage.h"
#include "ui/editrules.h"
#include "ui/frmeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <utility>

namespace velmora {

std::string BoxCodes(const QLineEdit* box) {
    return ToCodePage(box->text());
}

void GuardBox(QLineEdit* box, std::int32_t maximum) {
    if (const auto rewritten = ClampFieldText(BoxCodes(box), maximum)) {
        box->setText(FromCodePage(*rewritten));
    }
}

std::int64_t GuardedWhole(QLineEdit* box, std::int32_t maximum) {
    GuardBox(box, maximum);
    return RoundHalfEven(ReadNumber(BoxCodes(box)));
}

void frmEditor::ConnectEditRules() {
    // The counts, the player's ID and the money live only in their text: their
    // rules run on every setting, by the player or by loading.
    connect(txtNoPoke, &QLineEdit::textChanged, this, &frmEditor::txtNoPoke_Change);
    connect(txtPackItems, &QLineEdit::textChanged, this, &frmEditor::txtPackItems_Change);
    connect(txtKeyItems, &QLineEdit::textChanged, this, &frmEditor::txtKeyItems_Change);
    connect(txtYourID, &QLineEdit::textChanged, this, &frmEditor::txtYourID_Change);
    connect(txtGold, &QLineEdit::textChanged, this, &frmEditor::txtGold_Change);
    // Saving keeps key items past the 13th unless the player changed the count.
    connect(txtKeyItems, &QLineEdit::textEdited, this, [this] { keyCountEdited = true; });

    // Boxes that show a record run their rule only on the player's edits, so
    // that showing a value never stores it.
    const std::pair<QLineEdit*, void (frmEditor::*)()> edited[] = {
        {txtHours, &frmEditor::txtHours_Change},     {txtMin, &frmEditor::txtMin_Change},
        {txtPPLeft, &frmEditor::txtPPLeft_Change},   {txtLevel, &frmEditor::txtLevel_Change},
        {txtHPL, &frmEditor::txtHPL_Change},         {txtHPR, &frmEditor::txtHPR_Change},
        {txtExp, &frmEditor::txtExp_Change},         {txtAttack, &frmEditor::txtAttack_Change},
        {txtDefense, &frmEditor::txtDefense_Change}, {txtSpeed, &frmEditor::txtSpeed_Change},
        {txtSAtk, &frmEditor::txtSAtk_Change},       {txtSDef, &frmEditor::txtSDef_Change},
        {txtID, &frmEditor::txtID_Change},           {txtAmount, &frmEditor::txtAmount_Change},
    };
    for (const auto& [box, rule] : edited) {
        connect(box, &QLineEdit::textEdited, this, rule);
    }

    // Picks by the player; showing a stored byte selects its row without a signal.
    const std::pair<QComboBox*, void (frmEditor::*)()> picked[] = {
        {cboPokemon, &frmEditor::cboPokemon_Click},   {cboSprite, &frmEditor::cboSprite_Click},
        {cboItem, &frmEditor::cboItem_Click},         {cboMove, &frmEditor::cboMove_Click},
        {cboPackItem, &frmEditor::cboPackItem_Click}, {cboKeyItem, &frmEditor::cboKeyItem_Click},
    };
    for (const auto& [combo, rule] : picked) {
        connect(combo, &QComboBox::activated, this, rule);
    }

    connect(chkAilments, &QCheckBox::clicked, this, &frmEditor::chkAilments_Click);

    // A selector's refresh runs whenever its position changes; SetSelector runs
    // it also when the position stays.
    connect(vsPoke, &QScrollBar::valueChanged, this, &frmEditor::vsPoke_Change);
    connect(vsMove, &QScrollBar::valueChanged, this, &frmEditor::vsMove_Change);
    connect(vsPackItem, &QScrollBar::valueChanged, this, &frmEditor::vsPackItem_Change);
    connect(vsKeyItem, &QScrollBar::valueChanged, this, &frmEditor::vsKeyItem_Change);
}

} // namespace velmora
