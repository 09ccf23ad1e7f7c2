// The General page: play time, money, the player's ID and both names.
#include "codecs/codecs.h"
#include "codecs/numbers.h"
#include "ui/codepage.h"
#include "ui/editrules.h"
#include "ui/frmeditor.h"

#include <QLineEdit>

namespace velmora {

namespace {

constexpr std::int32_t HoursMaximum = MaximumOf("txtHours");
constexpr std::int32_t MinutesMaximum = MaximumOf("txtMin");
constexpr std::int32_t GoldMaximum = MaximumOf("txtGold");
constexpr std::int32_t YourIdMaximum = MaximumOf("txtYourID");

// What a name box shows of a stored name: the characters before its first NUL.
QString ShownName(const GameName& name) {
    return FromCodePage(TextBeforeNul(DecodeGameText(name)));
}

} // namespace

// A fill: the time boxes run their rules only on the player's edits, so
// showing a stored byte (even one above 99) leaves it as it is.
void frmEditor::RefreshGeneralPage() {
    txtHours->setText(QString::number(records.PlayTime.Hours));
    txtMin->setText(QString::number(records.PlayTime.Minutes));
    txtYourName->setText(ShownName(records.PlayerName));
    txtRivalName->setText(ShownName(records.RivalName));
}

void frmEditor::txtHours_Change() {
    records.PlayTime.Hours = static_cast<std::uint8_t>(GuardedWhole(txtHours, HoursMaximum));
}

void frmEditor::txtMin_Change() {
    records.PlayTime.Minutes = static_cast<std::uint8_t>(GuardedWhole(txtMin, MinutesMaximum));
}

// Money and the ID live in their boxes until saving reads them.
void frmEditor::txtGold_Change() {
    GuardBox(txtGold, GoldMaximum);
}

void frmEditor::txtYourID_Change() {
    GuardBox(txtYourID, YourIdMaximum);
}

} // namespace velmora
