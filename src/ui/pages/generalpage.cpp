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
    txtHours_ = BindNumber(QStringLiteral("txtHours"), Row("play.hours"), {600, 0, 375, 255});
    txtMin_ = BindNumber(QStringLiteral("txtMin"), Row("play.minutes"), {1080, 0, 375, 255});
    MakeLabel(this, Indexed("Label1", 15), QStringLiteral("Gold:"), {1800, 0, 375, 210});
    BindNumber(QStringLiteral("txtGold"), Row("money"), {2280, 0, 975, 255});
    MakeLabel(this, Indexed("Label1", 13), QStringLiteral("Name:"), {0, 480, 450, 210});
    txtYourName_ =
        BindName(QStringLiteral("txtYourName"), Row("player.name"), {600, 480, 975, 255});
    MakeLabel(this, Indexed("Label1", 14), QStringLiteral("ID #:"), {1800, 480, 315, 210});
    BindNumber(QStringLiteral("txtYourID"), Row("player.id"), {2160, 480, 1095, 255});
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
        BindName(QStringLiteral("txtRivalName"), Row("rival.name"), {600, 2280, 975, 255});
    chkPokeDex_ = MakeCheck(this, QStringLiteral("chkPokeDex"), QStringLiteral("Max Pok\u00e9dex"),
                            {1680, 2280, 1335, 255});
    MakeLine(this, 5, 2760, PageWidth);
    QLabel* info = MakeLabel(this, QStringLiteral("Label2"),
                             QStringLiteral("Ctrl+S writes the file."), {720, 2880, 2520, 210});
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    info->setFont(courier);
    FitCaptions(this);

    connect(&model_, &StateModel::Loaded, this, &GeneralPage::FillLoaded);
    connect(&model_, &StateModel::Changed, this, [this](RecordChange change) {
        if (change.What == RecordChange::Area::Trainer) {
            ShowChanges();
        }
    });
}

NumberBox* GeneralPage::BindNumber(const QString& name, const Field& row, Twips at) {
    NumberBox* box = MakeNumberBox(this, name, static_cast<std::int32_t>(row.Maximum), at);
    numbers_.push_back({box, &row});
    connect(box, &NumberBox::ValueEdited, this, [this, &row](std::int64_t value) {
        model_.SetNumber(row, 0, static_cast<std::uint32_t>(value), StateModel::Typing::Yes);
    });
    return box;
}

QLineEdit* GeneralPage::BindName(const QString& name, const Field& row, Twips at) {
    QLineEdit* box = MakeNameBox(this, name, static_cast<int>(row.Maximum), at);
    names_.push_back({box, &row});
    // Names reach the records as they are typed.
    connect(box, &QLineEdit::textChanged, this, [this, &row](const QString& text) {
        model_.SetName(row, 0, EncodedName(text, row.Width), StateModel::Typing::Yes);
    });
    return box;
}

// A load only shows: the model took the records within their rules.
void GeneralPage::FillLoaded() {
    for (const Bound<NumberBox>& number : numbers_) {
        number.Box->Fill(NumberOf(model_.Records(), *number.Row));
    }
    ShowRecords();
}

// A fill: the time boxes run their rules only on the player's edits, so
// showing a stored number (even hours above 999) leaves it as it is.
void GeneralPage::ShowRecords() {
    const StateRecords& records = model_.Records();
    txtHours_->Fill(records.PlayTime.Hours);
    txtMin_->Fill(records.PlayTime.Minutes);
    for (const Bound<QLineEdit>& name : names_) {
        ShowName(name.Box, BytesOf(records, *name.Row),
                 static_cast<std::size_t>(name.Row->Maximum));
    }
}

void GeneralPage::ShowChanges() {
    const StateRecords& records = model_.Records();
    for (const Bound<NumberBox>& number : numbers_) {
        number.Box->Show(NumberOf(records, *number.Row));
    }
    for (const Bound<QLineEdit>& name : names_) {
        RefreshName(name.Box, BytesOf(records, *name.Row),
                    static_cast<std::size_t>(name.Row->Maximum));
    }
}

SaveOptions GeneralPage::Options() const {
    SaveOptions options;
    options.Badges = chkBadges_->isChecked();
    options.TmHm = chkTMHM_->isChecked();
    options.FullPokedex = chkPokeDex_->isChecked();
    options.PokeGear = chkPokeGear_->isChecked();
    options.AllBalls = chkPkBalls_->isChecked();
    return options;
}

} // namespace velmora
