// The General page: play time, money, the player's ID and both names.
#include "ui/frmeditor.h"

namespace velmora {

void frmEditor::RefreshGeneralPage() {}
void frmEditor::txtHours_Change() {}
void frmEditor::txtMin_Change() {}
void frmEditor::txtGold_Change() {}
void frmEditor::txtYourID_Change() {}

} // namespace velmora
