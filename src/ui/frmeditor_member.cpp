// The member panel: every field of the party member of the selected tab.
#include "ui/frmeditor.h"

namespace velmora {

void frmEditor::tbsOptions_Click() {}
void frmEditor::vsMove_Change() {}
void frmEditor::cboSprite_Click() {}
void frmEditor::cboItem_Click() {}
void frmEditor::cboMove_Click() {}
void frmEditor::txtPPLeft_Change() {}
void frmEditor::txtLevel_Change() {}
void frmEditor::txtHPL_Change() {}
void frmEditor::txtHPR_Change() {}
void frmEditor::txtExp_Change() {}
void frmEditor::txtAttack_Change() {}
void frmEditor::txtDefense_Change() {}
void frmEditor::txtSpeed_Change() {}
void frmEditor::txtSAtk_Change() {}
void frmEditor::txtSDef_Change() {}
void frmEditor::txtID_Change() {}
void frmEditor::chkAilments_Click() {}

} // namespace velmora
