// The Party page: the party count, the roster selector and its species.
#include "ui/frmeditor.h"

namespace velmora {

void frmEditor::txtNoPoke_Change() {}
void frmEditor::vsPoke_Change() {}
void frmEditor::cboPokemon_Click() {}

} // namespace velmora
