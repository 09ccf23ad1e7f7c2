#include "ui/pages/partypage.h"

#include "state/party.h"
#include "ui/model/statemodel.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/nametext.h"
#include "ui/widgets/numberbox.h"
#include "ui/widgets/slotselector.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace velmora {

namespace L = layout;

namespace {

const QString PokeCaption = PartyPage::tr("Pok\u00e9 #%1:");

// A nickname box beyond the party count looks inactive and takes no typing:
// its background is the theme's button colour. Its text stays, and saving
// still writes it.
void SetNicknameEditable(QLineEdit* box, bool editable) {
    box->setReadOnly(!editable);
    if (editable) {
        box->setPalette(QPalette()); // the theme's own colours again
        return;
    }
    const QPalette theme = QApplication::palette(box);
    QPalette locked = theme;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        locked.setColor(group, QPalette::Base, theme.color(group, QPalette::Button));
    }
    box->setPalette(locked);
}

// "#4", "#4, #5", "#4 and #5": the slots as the hint names them.
QString SlotList(const std::vector<std::size_t>& indexes, const QString& last) {
    QString text;
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        text += (k == 0                    ? QString()
                 : k + 1 == indexes.size() ? last
                                           : QStringLiteral(", ")) +
                QStringLiteral("#%1").arg(indexes[k] + 1);
    }
    return text;
}

} // namespace

PartyPage::PartyPage(StateModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    resize(Px(PageWidth), Px(PageHeight));
    MakeLabel(this, Indexed("Label1", 17), tr("# of Pok\u00e9mon in Party:"), {0, 0, 1605, 210});
    txtNoPoke_ =
        MakeNumberBox(this, QStringLiteral("txtNoPoke"), L::PartyCountMaximum, {1680, 0, 375, 255});
    lblPokeType_ =
        MakeLabel(this, QStringLiteral("lblPokeType"), PokeCaption.arg(1), {0, 360, 615, 210});
    cboPokemon_ =
        MakeList(this, QStringLiteral("cboPokemon"), names::Species, {720, 360, 2295, 330});
    vsPoke_ = MakeSelector(this, QStringLiteral("vsPoke"), L::PartyCountMaximum, 3000, 360);
    MakeLine(this, 7, 840, PageWidth);
    for (int k = 0; k < static_cast<int>(txtPokeName_.size()); ++k) {
        const int top = 1080 + 360 * k;
        MakeLabel(this, Indexed("Label1", 19 + k), tr("#%1 Name:").arg(k + 1), {0, top, 675, 210});
        txtPokeName_[static_cast<std::size_t>(k)] =
            MakeNameBox(this, Indexed("txtPokeName", k), L::NicknameLength, {840, top, 2295, 255});
    }

    // The hint stands in the free space right of the count.
    btnEmptySlots_ = new QToolButton(this);
    Place(btnEmptySlots_, QStringLiteral("btnEmptySlots"), {2160, 0, 1215, 255});
    btnEmptySlots_->setAutoRaise(true);
    btnEmptySlots_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnEmptySlots_->setIconSize(QSize(12, 12));
    btnEmptySlots_->setFocusPolicy(Qt::StrongFocus);
    btnEmptySlots_->setVisible(false);

    FitCaptions(this, {{lblPokeType_, SlotCaptions(PokeCaption, L::PartyCountMaximum)}});

    connect(txtNoPoke_, &NumberBox::ValueEdited, this, &PartyPage::ApplyPartyCount);
    connect(vsPoke_, &SlotSelector::SlotPicked, this, &PartyPage::RefreshRosterSlot);
    connect(cboPokemon_, &QComboBox::currentIndexChanged, this, &PartyPage::PickSpecies);
    for (std::size_t k = 0; k < txtPokeName_.size(); ++k) {
        // Nicknames reach the records as they are typed.
        connect(txtPokeName_[k], &QLineEdit::textChanged, this, [this, k](const QString& text) {
            model_.SetName(Row("party.nickname"), k, EncodedName(text, L::NicknameWidth),
                           StateModel::Typing::Yes);
        });
    }
    connect(btnEmptySlots_, &QToolButton::clicked, this, [this] {
        const std::vector<std::size_t> empty = SlotsWithoutMember(model_.Records());
        if (!empty.empty()) {
            emit NewMemberWanted(static_cast<int>(empty.front()));
        }
    });
    connect(&model_, &StateModel::Loaded, this, &PartyPage::FillLoaded);
    connect(&model_, &StateModel::Changed, this, &PartyPage::ShowChange);
    connect(&model_, &StateModel::Revisited, this, &PartyPage::Revisit);
}

// A load only shows: the model took the count within its rules (a count of
// 0, a state from before the first Pokémon, stays 0).
void PartyPage::FillLoaded() {
    const StateRecords& records = model_.Records();
    for (std::size_t k = 0; k < txtPokeName_.size(); ++k) {
        ShowName(txtPokeName_[k], records.PartyNicknames[k], L::NicknameLength);
    }
    txtNoPoke_->Fill(records.PartyCount);
    ShowPartyCount(records.PartyCount);
    ShowRosterSlot(1);
    ShowEmptySlots();
}

void PartyPage::ShowChange(RecordChange change) {
    const StateRecords& records = model_.Records();
    if (change.What == RecordChange::Area::Roster || change.What == RecordChange::Area::Member) {
        ShowEmptySlots();
    }
    if (change.What == RecordChange::Area::Nickname) {
        const auto k = static_cast<std::size_t>(change.Index);
        RefreshName(txtPokeName_[k], records.PartyNicknames[k], L::NicknameLength);
    } else if (change.What == RecordChange::Area::Roster && change.Index < 0) {
        if (txtNoPoke_->Count(0, L::PartyCountMaximum) != records.PartyCount) {
            txtNoPoke_->Fill(records.PartyCount);
        }
        ShowPartyCount(records.PartyCount);
    } else if (change.What == RecordChange::Area::Roster && change.Index + 1 == vsPoke_->Slot()) {
        RefreshRosterSlot();
    }
}

void PartyPage::Revisit(RecordChange change) {
    if (change.What == RecordChange::Area::Roster && change.Index >= 0 &&
        change.Index < vsPoke_->maximum()) {
        ShowRosterSlot(change.Index + 1);
    }
}

void PartyPage::ShowRecords() {
    ShowRosterSlot(1);
}

void PartyPage::ShowRosterSlot(int n) {
    vsPoke_->SetSlot(n);
    RefreshRosterSlot();
}

// The player's count, already guarded: a count that is not above 0 becomes
// 1. A fractional count maps through CountFromText, as the count stored is
// read.
void PartyPage::ApplyPartyCount() {
    if (!(txtNoPoke_->Number() > 0)) {
        txtNoPoke_->FillText(QStringLiteral("1"));
    }
    const int count = txtNoPoke_->Count(L::PartyCountMinimum, L::PartyCountMaximum);
    model_.SetNumber(Row("party.count"), 0, static_cast<std::uint32_t>(count),
                     StateModel::Typing::Yes);
    ShowPartyCount(count);
}

// An empty party (count 0) keeps the selector on slot 1 and locks every
// nickname box.
void PartyPage::ShowPartyCount(int count) {
    if (vsPoke_->SetLastSlot(std::max(count, 1))) {
        RefreshRosterSlot(); // the slot stood above the count
    }
    editableNicknames_ = count;
    ShowNicknameLocks();
}

void PartyPage::ShowNicknameLocks() {
    for (std::size_t k = 0; k < txtPokeName_.size(); ++k) {
        SetNicknameEditable(txtPokeName_[k], static_cast<int>(k) < editableNicknames_);
    }
}

void PartyPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ShowNicknameLocks(); // the locked boxes follow a new theme
    }
}

void PartyPage::RefreshRosterSlot() {
    const int n = vsPoke_->Slot();
    lblPokeType_->setText(PokeCaption.arg(n));
    names::ShowByte(cboPokemon_,
                    model_.Records().PartySpecies.Entries[static_cast<std::size_t>(n - 1)]);
}

// The roster entry only; the member's own species byte is a different field.
void PartyPage::PickSpecies() {
    model_.SetNumber(Row("party.roster"), static_cast<std::size_t>(vsPoke_->Slot() - 1),
                     names::PickedByte(cboPokemon_), StateModel::Typing::Yes);
}

void PartyPage::ShowEmptySlots() {
    const std::vector<std::size_t> empty = SlotsWithoutMember(model_.Records());
    btnEmptySlots_->setVisible(!empty.empty());
    if (empty.empty()) {
        return;
    }
    if (btnEmptySlots_->icon().isNull()) {
        // Looked up when the hint first shows: the style's warning icon comes
        // from the icon theme, whose first lookup is a slow part of the start.
        btnEmptySlots_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    const QString named = SlotList(empty, tr(" and "));
    const QString explained =
        tr("The party count takes in %1, but %2 no member the game can show: the "
           "roster ends there or lists no species, or the member's species is 0 or "
           "above 251. Click to make a new member for #%3 (Party > New Member), or "
           "lower the count.")
            .arg(named, empty.size() == 1 ? tr("it holds") : tr("they hold"))
            .arg(empty.front() + 1);
    btnEmptySlots_->setToolTip(explained);
    btnEmptySlots_->setAccessibleName(tr("Empty slots"));
    btnEmptySlots_->setAccessibleDescription(explained);
    // The longest wording that fits: "#4, #5 empty", "#4 +2 empty", "3 empty".
    const QStringList wordings = {SlotList(empty, QStringLiteral(", ")) + tr(" empty"),
                                  tr("#%1 +%2 empty").arg(empty.front() + 1).arg(empty.size() - 1),
                                  tr("%1 empty").arg(empty.size())};
    for (const QString& wording : wordings) {
        btnEmptySlots_->setText(wording);
        if (btnEmptySlots_->sizeHint().width() <= btnEmptySlots_->width()) {
            break;
        }
    }
}

} // namespace velmora
