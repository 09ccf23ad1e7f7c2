// Wiring of the edit rules to their controls.
#include "ui/frmeditor.h"

namespace velmora {

void frmEditor::ConnectEditRules() {}

} // namespace velmora
