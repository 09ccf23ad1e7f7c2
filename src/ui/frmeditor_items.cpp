// The Items page: the pack and the key pocket.
#include "ui/frmeditor.h"

namespace velmora {

void frmEditor::txtPackItems_Change() {}
void frmEditor::txtKeyItems_Change() {}
void frmEditor::vsPackItem_Change() {}
void frmEditor::vsKeyItem_Change() {}
void frmEditor::cboPackItem_Click() {}
void frmEditor::cboKeyItem_Click() {}
void frmEditor::txtAmount_Change() {}

} // namespace velmora
