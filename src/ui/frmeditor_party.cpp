// The Party page: the party count, the roster selector and its species.
#include "codecs/numbers.h"
#include "ui/editrules.h"
#include "ui/frmeditor.h"
#include "ui/names/namelists.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>

namespace velmora {

namespace {

constexpr std::int32_t PartyCountMaximum = MaximumOf("txtNoPoke");

// A nickname box beyond the party count looks inactive and takes no typing;
// its text stays, and saving still writes it.
void SetNicknameEditable(QLineEdit* box, bool editable) {
    box->setReadOnly(!editable);
    QPalette palette = box->palette();
    const QPalette normal = QApplication::palette(box);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base,
                         editable ? normal.color(group, QPalette::Base)
                                  : palette.color(group, QPalette::Button));
    }
    box->setPalette(palette);
}

std::size_t RosterIndex(const QScrollBar* selector) {
    return static_cast<std::size_t>(selector->value() - 1);
}

} // namespace

// Runs on every setting of the count's text. A party holds 1..6 members; a
// fractional count maps through CountFromText, as saving reads it.
void frmEditor::txtNoPoke_Change() {
    GuardBox(txtNoPoke, PartyCountMaximum);
    if (!(ReadNumber(BoxCodes(txtNoPoke)) > 0)) {
        txtNoPoke->setText(QStringLiteral("1")); // runs this rule again first
    }
    const int count = CountFromText(BoxCodes(txtNoPoke), 1, PartyCountMaximum);
    vsPoke->setMaximum(count); // a slot above the count moves down and refreshes
    for (std::size_t k = 0; k < txtPokeName.size(); ++k) {
        SetNicknameEditable(txtPokeName[k], static_cast<int>(k) < count);
    }
}

void frmEditor::vsPoke_Change() {
    lblPokeType->setText(QStringLiteral("Poké #%1:").arg(vsPoke->value()));
    names::ShowByte(cboPokemon, records.PartySpecies.Entries[RosterIndex(vsPoke)]);
}

// The roster entry only; the member's own species byte is a different field.
void frmEditor::cboPokemon_Click() {
    records.PartySpecies.Entries[RosterIndex(vsPoke)] = names::PickedByte(cboPokemon);
}

} // namespace velmora
