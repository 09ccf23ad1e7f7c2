#include "ui/pages/generalpage.h"

#include "ui/model/statemodel.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/nametext.h"
#include "ui/widgets/numberbox.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

namespace L = layout;

GeneralPage::GeneralPage(StateModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    resize(Px(PageWidth), Px(PageHeight));
    MakeLabel(this, Indexed("Label1", 12), QStringLiteral("Time:"), {0, 0, 375, 210});
    txtHours_ =
        MakeNumberBox(this, QStringLiteral("txtHours"), L::HoursMaximum, {600, 0, 375, 255});
    txtMin_ = MakeNumberBox(this, QStringLiteral("txtMin"), L::MinutesMaximum, {1080, 0, 375, 255});
    MakeLabel(this, Indexed("Label1", 15), QStringLiteral("Gold:"), {1800, 0, 375, 210});
    auto* txtGold =
        MakeNumberBox(this, QStringLiteral("txtGold"), L::MoneyMaximum, {2280, 0, 975, 255});
    MakeLabel(this, Indexed("Label1", 13), QStringLiteral("Name:"), {0, 480, 450, 210});
    txtYourName_ =
        MakeNameBox(this, QStringLiteral("txtYourName"), L::NameLength, {600, 480, 975, 255});
    MakeLabel(this, Indexed("Label1", 14), QStringLiteral("ID #:"), {1800, 480, 315, 210});
    auto* txtYourID = MakeNumberBox(this, QStringLiteral("txtYourID"), L::PlayerIdMaximum,
                                    {2160, 480, 1095, 255});
    MakeLine(this, 3, 960, PageWidth);
    chkBadges_ = MakeCheck(this, QStringLiteral("chkBadges"), QStringLiteral("Have All Badges"),
                           {0, 1200, 1575, 255});
    chkPkBalls_ = MakeCheck(this, QStringLiteral("chkPkBalls"),
                            QStringLiteral("Have All Pk. Balls"), {1680, 1200, 1575, 255});
    chkTMHM_ = MakeCheck(this, QStringLiteral("chkTMHM"), QStringLiteral("Have All TM/HM"),
                         {0, 1560, 1575, 255});
    chkPokeGear_ = MakeCheck(this, QStringLiteral("chkPokeGear"),
                             QStringLiteral("Max Pok\u00e9 Gear"), {1680, 1560, 1575, 255});
    MakeLine(this, 4, 2040, PageWidth);
    MakeLabel(this, Indexed("Label1", 16), QStringLiteral("Rival:"), {0, 2280, 390, 210});
    txtRivalName_ =
        MakeNameBox(this, QStringLiteral("txtRivalName"), L::NameLength, {600, 2280, 975, 255});
    chkPokeDex_ = MakeCheck(this, QStringLiteral("chkPokeDex"), QStringLiteral("Max Pok\u00e9dex"),
                            {1680, 2280, 1335, 255});
    MakeLine(this, 5, 2760, PageWidth);
    QLabel* info = MakeLabel(this, QStringLiteral("Label2"),
                             QStringLiteral("Ctrl+S writes the file."), {720, 2880, 2520, 210});
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    info->setFont(courier);
    FitCaptions(this);

    using Typing = StateModel::Typing;
    connect(txtHours_, &NumberBox::ValueEdited, this, [this](std::int64_t hours) {
        model_.SetHours(static_cast<std::uint16_t>(hours), Typing::Yes);
    });
    connect(txtMin_, &NumberBox::ValueEdited, this, [this](std::int64_t minutes) {
        model_.SetMinutes(static_cast<std::uint8_t>(minutes), Typing::Yes);
    });
    BindLoadedNumber(txtGold, &StateRecords::Money);
    BindLoadedNumber(txtYourID, &StateRecords::PlayerId);
    // Names reach the records as they are typed.
    connect(txtYourName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.SetPlayerName(EncodedName<L::NameWidth>(text), Typing::Yes);
    });
    connect(txtRivalName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.SetRivalName(EncodedName<L::NameWidth>(text), Typing::Yes);
    });

    connect(&model_, &StateModel::Loaded, this, &GeneralPage::FillLoaded);
    connect(&model_, &StateModel::Changed, this, [this](RecordChange change) {
        if (change.What == RecordChange::Area::Trainer) {
            ShowChanges();
        }
    });
}

void GeneralPage::BindLoadedNumber(NumberBox* box, std::uint32_t StateRecords::*field) {
    connect(box, &NumberBox::ValueEdited, this, [this, field](std::int64_t value) {
        model_.SetNumber(field, static_cast<std::uint32_t>(value), StateModel::Typing::Yes);
    });
    loadedFills_.push_back([this, box, field] {
        box->Fill(model_.Records().*field);
        model_.SetNumber(field, static_cast<std::uint32_t>(box->Guard()));
    });
    // The records hold only what the guard leaves, so showing them runs the
    // rule without a change.
    shows_.push_back([this, box, field] {
        box->Show(model_.Records().*field);
        box->Guard();
    });
}

void GeneralPage::FillLoaded() {
    for (const auto& fill : loadedFills_) {
        fill();
    }
    ShowRecords();
}

// A fill: the time boxes run their rules only on the player's edits, so
// showing a stored number (even hours above 999) leaves it as it is.
void GeneralPage::ShowRecords() {
    const StateRecords& records = model_.Records();
    txtHours_->Fill(records.PlayTime.Hours);
    txtMin_->Fill(records.PlayTime.Minutes);
    ShowName(txtYourName_, records.PlayerName, L::NameLength);
    ShowName(txtRivalName_, records.RivalName, L::NameLength);
}

void GeneralPage::ShowChanges() {
    const StateRecords& records = model_.Records();
    txtHours_->Show(records.PlayTime.Hours);
    txtMin_->Show(records.PlayTime.Minutes);
    for (const auto& show : shows_) {
        show();
    }
    RefreshName(txtYourName_, records.PlayerName, L::NameLength);
    RefreshName(txtRivalName_, records.RivalName, L::NameLength);
}

SaveOptions GeneralPage::Options() const {
    SaveOptions options;
    options.Badges = chkBadges_->isChecked();
    options.TmHm = chkTMHM_->isChecked();
    options.PokeDex = chkPokeDex_->isChecked();
    options.PokeGear = chkPokeGear_->isChecked();
    options.PkBalls = chkPkBalls_->isChecked();
    return options;
}

} // namespace velmora
