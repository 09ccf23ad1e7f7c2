/*
 * Lays out a page of number boxes, name boxes and check boxes, and ties the number and name boxes
 * to rows of the field table. An edit goes from its box through a lambda into the model; the
 * model's Loaded and Changed signals bring the records back to the boxes. The constructor's bind
 * calls build the two lists, numbers_ and names_, which the later fills and refreshes walk, so a
 * box bound there needs no fill code of its own. The check boxes stay outside this loop: their
 * state is read only when Options() is called.
 */
#include "ui/pages/generalpage.h"

#include "state/trainer.h"
#include "ui/model/statemodel.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/nametext.h"
#include "ui/widgets/numberbox.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

namespace velmora {

namespace L = layout;

GeneralPage::GeneralPage(StateModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    resize(Px(PageWidth), Px(PageHeight));
    MakeLabel(this, Indexed("Label1", 12), tr("Time:"), {0, 0, 375, 210});
    txtHours_ = BindNumber(QStringLiteral("txtHours"), Row("play.hours"), {600, 0, 375, 255});
    txtMin_ = BindNumber(QStringLiteral("txtMin"), Row("play.minutes"), {1080, 0, 375, 255});
    MakeLabel(this, Indexed("Label1", 15), tr("Gold:"), {1800, 0, 375, 210});
    BindNumber(QStringLiteral("txtGold"), Row("money"), {2280, 0, 975, 255});
    MakeLabel(this, Indexed("Label1", 13), tr("Name:"), {0, 480, 450, 210});
    txtYourName_ =
        BindName(QStringLiteral("txtYourName"), Row("player.name"), {600, 480, 975, 255});
    MakeLabel(this, Indexed("Label1", 14), tr("ID #:"), {1800, 480, 315, 210});
    BindNumber(QStringLiteral("txtYourID"), Row("player.id"), {2160, 480, 1095, 255});
    // The ID's hint stands in the free row under the name and the ID.
    btnYourIDHint_ = new QToolButton(this);
    // The name and ID row starts at 480 and is 255 high, so it ends at 735, where this row begins.
    // 735 + 225 = 960 is the position of the line below, so a taller button would run into it.
    Place(btnYourIDHint_, QStringLiteral("btnYourIDHint"), {600, 735, 2775, 225});
    btnYourIDHint_->setAutoRaise(true);
    btnYourIDHint_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnYourIDHint_->setIconSize(QSize(12, 12));
    btnYourIDHint_->setFocusPolicy(Qt::StrongFocus);
    btnYourIDHint_->setVisible(false);
    // A click opens the tool tip at the button's lower left corner, so the full sentence can be
    // read without hovering, from the keyboard too.
    connect(btnYourIDHint_, &QToolButton::clicked, this, [this] {
        QToolTip::showText(btnYourIDHint_->mapToGlobal(QPoint(0, btnYourIDHint_->height())),
                           btnYourIDHint_->toolTip(), btnYourIDHint_);
    });
    MakeLine(this, 3, 960, PageWidth);
    chkBadges_ =
        MakeCheck(this, QStringLiteral("chkBadges"), tr("Have All Badges"), {0, 1200, 1575, 255});
    chkPkBalls_ = MakeCheck(this, QStringLiteral("chkPkBalls"), tr("Have All Pk. Balls"),
                            {1680, 1200, 1575, 255});
    chkTMHM_ =
        MakeCheck(this, QStringLiteral("chkTMHM"), tr("Have All TM/HM"), {0, 1560, 1575, 255});
    chkPokeGear_ = MakeCheck(this, QStringLiteral("chkPokeGear"), tr("Max Pok\u00e9 Gear"),
                             {1680, 1560, 1575, 255});
    MakeLine(this, 4, 2040, PageWidth);
    MakeLabel(this, Indexed("Label1", 16), tr("Rival:"), {0, 2280, 390, 210});
    txtRivalName_ =
        BindName(QStringLiteral("txtRivalName"), Row("rival.name"), {600, 2280, 975, 255});
    chkPokeDex_ = MakeCheck(this, QStringLiteral("chkPokeDex"), tr("Max Pok\u00e9dex"),
                            {1680, 2280, 1335, 255});
    MakeLine(this, 5, 2760, PageWidth);
    QLabel* info = MakeLabel(this, QStringLiteral("Label2"), tr("Ctrl+S writes the file."),
                             {720, 2880, 2520, 210});
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    info->setFont(courier);
    FitCaptions(this);

    connect(&model_, &StateModel::Loaded, this, &GeneralPage::FillLoaded);
    connect(&model_, &StateModel::Changed, this, [this](RecordChange change) {
        // Changes to other areas of the records touch nothing on this page.
        if (change.What == RecordChange::Area::Trainer) {
            ShowChanges();
        }
    });
}

// The list and the lambda both keep the address of the row, not a copy, so the row has to outlive
// the page. A temporary Field must not be passed here.
NumberBox* GeneralPage::BindNumber(const QString& name, const Field& row, Twips at) {
    NumberBox* box = MakeNumberBox(this, name, static_cast<std::int32_t>(row.Maximum), at);
    numbers_.push_back({box, &row});
    connect(box, &NumberBox::ValueEdited, this, [this, &row](std::int64_t value) {
        model_.SetNumber(row, 0, static_cast<std::uint32_t>(value), StateModel::Typing::Yes);
    });
    return box;
}

// The row's Maximum limits what the box accepts, while its Width sets the size of the encoded
// bytes. As in BindNumber, the row is held by address.
QLineEdit* GeneralPage::BindName(const QString& name, const Field& row, Twips at) {
    QLineEdit* box = MakeNameBox(this, name, static_cast<int>(row.Maximum), at);
    names_.push_back({box, &row});
    // Names reach the records as they are typed.
    connect(box, &QLineEdit::textChanged, this, [this, &row](const QString& text) {
        // QLineEdit emits textChanged for text set by code as well as for typing, so whatever
        // reaches this lambda is stored as an edit.
        model_.SetName(row, 0, EncodedName(text, row.Width), StateModel::Typing::Yes);
    });
    return box;
}

// A load only shows: the model took the records within their rules.
void GeneralPage::FillLoaded() {
    // This covers hours and minutes as well, since they were bound like the rest; ShowRecords then
    // fills them again and adds the names.
    for (const Bound<NumberBox>& number : numbers_) {
        number.Box->Fill(NumberOf(model_.Records(), *number.Row));
    }
    ShowRecords();
    ShowIdHint();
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

// Uses Show and RefreshName where a load uses Fill and ShowName, so that a box already standing
// for its stored value is not rewritten under the player's cursor. The hint is worked out last
// because the change may have been to the ID.
void GeneralPage::ShowChanges() {
    const StateRecords& records = model_.Records();
    for (const Bound<NumberBox>& number : numbers_) {
        number.Box->Show(NumberOf(records, *number.Row));
    }
    for (const Bound<QLineEdit>& name : names_) {
        RefreshName(name.Box, BytesOf(records, *name.Row),
                    static_cast<std::size_t>(name.Row->Maximum));
    }
    ShowIdHint();
}

// Compares the ID as loaded with the ID as it stands now, so setting the old ID again hides the
// button.
void GeneralPage::ShowIdHint() {
    const QString hint = QString::fromStdString(
        trainer::PlayerIdHint(model_.LoadedRecords().PlayerId, model_.Records().PlayerId));
    btnYourIDHint_->setVisible(!hint.isEmpty());
    if (hint.isEmpty()) {
        return;
    }
    if (btnYourIDHint_->icon().isNull()) {
        // Looked up when the hint first shows: the icon theme's first lookup is slow.
        btnYourIDHint_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    // The longest wording that fits; the tool tip holds the whole sentence.
    for (const QString& wording : {tr("New ID: the game may erase the PC boxes"),
                                   tr("New ID: PC boxes at risk"), tr("PC boxes at risk")}) {
        // The size hint counts the icon as well as the text, which is why the icon is set before
        // this loop. If no wording fits, the last and shortest one stays on the button.
        btnYourIDHint_->setText(wording);
        if (btnYourIDHint_->sizeHint().width() <= btnYourIDHint_->width()) {
            break;
        }
    }
    btnYourIDHint_->setToolTip(hint);
    // Assistive tools get the whole sentence, whichever shortened wording the button ended up
    // with.
    btnYourIDHint_->setAccessibleName(tr("The player's ID"));
    btnYourIDHint_->setAccessibleDescription(hint);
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
