/*
 * Edits one member on a working copy, mon_, taken from the model's party or from a box-form member
 * handed in. The controls are built and filled from the copy without running their handlers; from
 * then on an edit in a box or by a button changes mon_ and has Refresh derive the labels and hints
 * again. The original trainer's name is the exception: it stays in its text box, and OtNameAsTyped
 * turns it into bytes for the hints and for OK. The model or the box result is written in accept,
 * so leaving by Cancel just drops the copy.
 */
#include "ui/windows/memberdetails.h"

#include "codecs/basedata.h"
#include "codecs/codecs.h"
#include "codecs/gamerules.h"
#include "state/layout.h"
#include "state/memberhints.h"
#include "state/newmember.h"
#include "state/party.h"
#include "ui/model/statemodel.h"
#include "ui/names/namelists.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"
#include "ui/widgets/nametext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace mon = layout::mon;

namespace {

// Stands in a label whose value cannot be worked out because the species or the move has no entry
// in the rule tables.
const QString NoValue = QStringLiteral("\u2014");

// Max HP and the five stats, as the window lists them.
constexpr std::array<const char*, 6> StatCaptions = {"HP",    "Attack",  "Defense",
                                                     "Speed", "Sp. Atk", "Sp. Def"};
// The label of each kind of hint, in the order of HintKind.
constexpr std::array<const char*, 10> HintNames = {
    "lblHintBattle", "lblRosterHint", "lblHintSpecies", "lblHintLevel",  "lblHintExp",
    "lblHintStats",  "lblHintHp",     "lblHintPp",      "lblHintGender", "lblHintOt"};
// The names are indexed by kind, so the last kind must be number 9 for ten names. A kind added at
// the end without a name stops the build here; a wrong order of names would not be noticed.
static_assert(static_cast<std::size_t>(HintKind::OriginalTrainer) + 1 == HintNames.size());
// Attack, Defense, Speed, Special: FillControls and StoreDvs count on this order. The stat
// experience names below start with HP, so DV box k belongs to stat experience box k + 1.
constexpr std::array<const char*, 4> DvNames = {"spnAtkDV", "spnDefDV", "spnSpdDV", "spnSpcDV"};
constexpr std::array<const char*, 5> StatExpNames = {
    "spnHpStatExp", "spnAtkStatExp", "spnDefStatExp", "spnSpdStatExp", "spnSpcStatExp"};

QLabel* MakeText(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A hint starts hidden and RefreshHints shows it when it has a text. Because it wraps, its height
// depends on its width, which is why FitHints exists.
QLabel* MakeHint(QWidget* parent, const char* name) {
    QLabel* hint = MakeText(parent, QString::fromLatin1(name));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setVisible(false);
    return hint;
}

// Empty for a species byte without data. Callers then show NoValue or switch off what needs base
// stats, gender ratio or growth rate.
std::optional<rules::SpeciesData> SpeciesOf(const PartyMon& m) {
    return rules::FindSpecies(m.Species());
}

// A species byte as the hints name it: its row of the species list ("25-Pikachu").
std::string SpeciesRow(std::uint8_t species) {
    return std::string(names::Species[species]);
}

} // namespace

// member counts from 1 and index_ from 0, so Member #1 is index 0. mon_ is read through index_,
// which therefore has to be declared before it in the class. The party is copied here, so later
// changes to mon_ leave the model alone.
MemberDetailsDialog::MemberDetailsDialog(StateModel& model, int member, QWidget* parent)
    : QDialog(parent), model_(model), index_(static_cast<std::size_t>(member - 1)),
      mon_(model.Records().Party.at(index_)) {
    setWindowTitle(tr("Member #%1").arg(member));
    Init();
}

// The member is kept twice: boxAsGiven_ stays untouched as the loaded state that names and hints
// compare with, and boxResult_ takes the edit in accept. No index_ is passed here, so each use of
// it elsewhere sits behind a test of IsBoxForm.
MemberDetailsDialog::MemberDetailsDialog(StateModel& model, const BoxMember& member,
                                         const QString& title, QWidget* parent)
    : QDialog(parent), model_(model), boxAsGiven_(member), boxResult_(member) {
    // The box form is the front part of the party form, so its bytes fill the start of mon_, and
    // the status, HP and stats after them get no value from the box. accept copies the same number
    // of bytes back.
    std::copy(member.Mon.Bytes.begin(), member.Mon.Bytes.end(), mon_.Bytes.begin());
    setWindowTitle(title);
    Init();
}

void MemberDetailsDialog::Init() {
    setObjectName(QStringLiteral("frmMemberDetails"));
    // The editor window's font: Qt does not hand a parent's font to a window.
    if (parentWidget() != nullptr) {
        setFont(parentWidget()->font());
    }
    setModal(true);
    // Comes before the other steps, which write to the controls made here or chain them for Tab.
    BuildControls();
    // The name box shows the name once; later fills leave the player's typing alone.
    ShowName(txtOtName_,
             IsBoxForm() ? boxAsGiven_->Mon.OtName : model_.Records().OtNames.at(index_),
             layout::OtNameLength);
    FillControls();
    SetTabOrder();
}

// Builds both forms of the window alike and hides what a box lacks near the end. The handlers are
// connected before any value is in place, which works because the later fills do not set them off.
void MemberDetailsDialog::BuildControls() {
    // Everything but OK and Cancel scrolls when the window is too small for it.
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrDetails"));
    // Lets the scroll area give body_ its own width. The wrapped hints then follow the window, and
    // each such resize reaches FitHints through the filter installed below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes through the controls, which scroll into view
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("details"));
    scroll->setWidget(body_);
    outer->addWidget(scroll, 1);
    body_->installEventFilter(this);
    auto* top = new QVBoxLayout(body_);
    top->setContentsMargins(0, 0, 0, 0);
    QWidget* const self = body_;
    lblSpecies_ = MakeText(self, QStringLiteral("lblSpecies"));
    top->addWidget(lblSpecies_);
    // Hints: one line each, shown only when it holds. The battle and the
    // roster come first, under the species; the others below everything.
    for (std::size_t k = 0; k < hints_.size(); ++k) {
        // All hints are made in one go, indexed by HintKind, though they are laid out in two
        // places: two here and the rest after the columns.
        hints_[k] = MakeHint(self, HintNames[k]);
    }
    top->addWidget(hints_[static_cast<std::size_t>(HintKind::Battle)]);
    top->addWidget(hints_[static_cast<std::size_t>(HintKind::Roster)]);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    // Stats: a row per stat with its DV, its stat experience, the stored value
    // and the game's. Special Attack and Special Defense share the Special DV
    // and stat experience.
    auto* stats = new QGroupBox(tr("Stats"), this);
    stats->setObjectName(QStringLiteral("grpStats"));
    auto* grid = new QGridLayout(stats);
    const std::array<QString, 4> headers = {tr("DV"), tr("Stat exp."), tr("Stored"), tr("Game")};
    for (std::size_t c = 0; c < headers.size(); ++c) {
        auto* header = new QLabel(headers[c], stats);
        grid->addWidget(header, 0, static_cast<int>(c) + 1);
        if (c == 2) {
            // Kept so that the box form can hide the header together with its column.
            lblStoredHeader_ = header;
        }
    }
    for (std::size_t r = 0; r < StatCaptions.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        grid->addWidget(new QLabel(QString::fromLatin1(StatCaptions[r]), stats), row, 0);
        // The grid has captions in column 0, then DV, stat experience, stored value and game value
        // in 1 to 4. Row 0 holds the headers, so stat r stands in row r + 1.
        storedStats_[r] = MakeText(stats, Indexed("lblStoredStat", static_cast<int>(r)));
        gameStats_[r] = MakeText(stats, Indexed("lblGameStat", static_cast<int>(r)));
        grid->addWidget(storedStats_[r], row, 3, Qt::AlignRight);
        grid->addWidget(gameStats_[r], row, 4, Qt::AlignRight);
    }
    // A label and not a box, because this DV follows from the other four and cannot be set by
    // itself.
    lblHpDV_ = MakeText(stats, QStringLiteral("lblHpDV"));
    lblHpDV_->setToolTip(tr("The HP DV is made of the lowest bit of each other DV."));
    grid->addWidget(lblHpDV_, 1, 1, Qt::AlignCenter);
    for (std::size_t k = 0; k < dvBoxes_.size(); ++k) {
        // Boxes 0 to 3 go to rows 2 to 5, below the HP row. Special starts in row 5 and spans two,
        // so it covers rows 5 and 6.
        dvBoxes_[k] = MakeSpin(stats, QString::fromLatin1(DvNames[k]), mon::DvMaximum);
        // Special fills the rows of Special Attack and Special Defense.
        grid->addWidget(dvBoxes_[k], static_cast<int>(k) + 2, 1, k == 3 ? 2 : 1, 1);
        connect(dvBoxes_[k], &QSpinBox::valueChanged, this, &MemberDetailsDialog::StoreDvs);
    }
    for (std::size_t k = 0; k < statExpBoxes_.size(); ++k) {
        statExpBoxes_[k] =
            MakeSpin(stats, QString::fromLatin1(StatExpNames[k]), mon::StatExperienceMaximum);
        // HP has stat experience of its own, so these boxes start one row higher than the DVs: 0
        // to 4 go to rows 1 to 5, and the last spans rows 5 and 6.
        grid->addWidget(statExpBoxes_[k], static_cast<int>(k) + 1, 2, k == 4 ? 2 : 1, 1);
        // k is captured by value: the loop variable is gone by the time the signal arrives.
        connect(statExpBoxes_[k], &QSpinBox::valueChanged, this,
                [this, k](int value) { StoreStatExperience(k, value); });
    }
    // The caption spans the first three columns so that the HP value lines up under the stored
    // stats in column 3.
    lblHpCaption_ = new QLabel(tr("Current HP"), stats);
    grid->addWidget(lblHpCaption_, 7, 0, 1, 3);
    lblHp_ = MakeText(stats, QStringLiteral("lblHp"));
    grid->addWidget(lblHp_, 7, 3, Qt::AlignRight);
    btnRecalcStats_ = new QPushButton(tr("&Recalculate Stats"), stats);
    btnRecalcStats_->setObjectName(QStringLiteral("btnRecalcStats"));
    btnRecalcStats_->setToolTip(
        tr("Sets max HP and the five stats by the game's formula; current HP stays unless it is "
           "above the new max HP."));
    grid->addWidget(btnRecalcStats_, 8, 0, 1, 5);
    connect(btnRecalcStats_, &QPushButton::clicked, this, &MemberDetailsDialog::RecalculateStats);
    // Adding the group to a layout of body_ makes body_ its parent in place of the window, so it
    // scrolls with the rest. The same goes for the groups below.
    left->addWidget(stats);

    // What the DVs decide.
    auto* traits = new QGroupBox(tr("What the DVs decide"), this);
    traits->setObjectName(QStringLiteral("grpTraits"));
    auto* traitForm = new QFormLayout(traits);
    lblShiny_ = MakeText(traits, QStringLiteral("lblShiny"));
    lblGender_ = MakeText(traits, QStringLiteral("lblGender"));
    // Made by hand so that FillControls can hide the caption along with the letter; a row added
    // with a plain text would give no pointer to its label.
    lblUnownCaption_ = new QLabel(tr("Unown's letter:"), traits);
    lblUnown_ = MakeText(traits, QStringLiteral("lblUnown"));
    lblHiddenPower_ = MakeText(traits, QStringLiteral("lblHiddenPower"));
    traitForm->addRow(tr("Shiny:"), lblShiny_);
    traitForm->addRow(tr("Gender:"), lblGender_);
    traitForm->addRow(lblUnownCaption_, lblUnown_);
    traitForm->addRow(tr("Hidden Power:"), lblHiddenPower_);
    btnMakeShiny_ = new QPushButton(tr("Make &Shiny"), traits);
    btnMakeShiny_->setObjectName(QStringLiteral("btnMakeShiny"));
    btnMakeShiny_->setToolTip(
        tr("Sets Defense, Speed and Special to 10 and Attack to the nearest shiny "
           "value that keeps the gender."));
    traitForm->addRow(btnMakeShiny_);
    connect(btnMakeShiny_, &QPushButton::clicked, this, &MemberDetailsDialog::MakeShiny);
    left->addWidget(traits);

    // Level and experience.
    auto* level = new QGroupBox(tr("Level and experience"), this);
    level->setObjectName(QStringLiteral("grpLevel"));
    auto* levelForm = new QFormLayout(level);
    // Level and experience are shown, not typed, here. The button below is this window's one way
    // to change the experience, and none of its controls changes the level.
    lblLevel_ = MakeText(level, QStringLiteral("lblLevel"));
    lblExp_ = MakeText(level, QStringLiteral("lblExp"));
    lblExpLevel_ = MakeText(level, QStringLiteral("lblExpLevel"));
    levelForm->addRow(tr("Level:"), lblLevel_);
    levelForm->addRow(tr("Experience:"), lblExp_);
    levelForm->addRow(tr("Level of the experience:"), lblExpLevel_);
    btnExpForLevel_ = new QPushButton(tr("E&xperience for Level"), level);
    btnExpForLevel_->setObjectName(QStringLiteral("btnExpForLevel"));
    btnExpForLevel_->setToolTip(
        tr("Sets the experience to the least that the level (1 to 100) needs by the species' "
           "growth rate."));
    levelForm->addRow(btnExpForLevel_);
    connect(btnExpForLevel_, &QPushButton::clicked, this, &MemberDetailsDialog::ExperienceForLevel);
    left->addWidget(level);
    // Takes up the spare height when the right column is taller, so the groups stay at the top.
    left->addStretch(1);

    // Moves: name, current PP, PP Ups and the resulting max PP.
    auto* moves = new QGroupBox(tr("Moves"), this);
    moves->setObjectName(QStringLiteral("grpMoves"));
    auto* moveGrid = new QGridLayout(moves);
    const std::array<const char*, 4> moveHeaders = {"Move", "PP", "PP Ups", "Max PP"};
    for (std::size_t c = 0; c < moveHeaders.size(); ++c) {
        moveGrid->addWidget(new QLabel(QString::fromLatin1(moveHeaders[c]), moves), 0,
                            static_cast<int>(c));
    }
    for (std::size_t k = 0; k < mon::MoveSlots; ++k) {
        const int row = static_cast<int>(k) + 1;
        const int n = static_cast<int>(k);
        moveNames_[k] = MakeText(moves, Indexed("lblMoveName", n));
        ppBoxes_[k] = MakeSpin(moves, Indexed("spnPP", n), mon::CurrentPpMaximum);
        ppUpBoxes_[k] = MakeSpin(moves, Indexed("spnPPUps", n), mon::PpUpsMaximum);
        maxPps_[k] = MakeText(moves, Indexed("lblMaxPP", n));
        moveGrid->addWidget(moveNames_[k], row, 0);
        moveGrid->addWidget(ppBoxes_[k], row, 1);
        moveGrid->addWidget(ppUpBoxes_[k], row, 2);
        moveGrid->addWidget(maxPps_[k], row, 3, Qt::AlignRight);
        // Both boxes of a move run the same handler, since current PP and PP Ups share one byte
        // and are written together.
        connect(ppBoxes_[k], &QSpinBox::valueChanged, this, [this, k] { StorePp(k); });
        connect(ppUpBoxes_[k], &QSpinBox::valueChanged, this, [this, k] { StorePp(k); });
    }
    auto* ppNote = MakeText(moves, QStringLiteral("lblPPNote"),
                            tr("The member panel's PP box stores the whole PP byte,\n"
                               "so a PP typed there sets the PP Ups back to 0."));
    // Row 5 is the first below the header and the four moves; more move slots would have to push
    // it down.
    moveGrid->addWidget(ppNote, 5, 0, 1, 4);
    moveGrid->setColumnStretch(0, 1);
    right->addWidget(moves);

    // Happiness and Pokerus.
    auto* condition = new QGroupBox(tr("Happiness and Pok\u00e9rus"), this);
    condition->setObjectName(QStringLiteral("grpCondition"));
    auto* conditionForm = new QFormLayout(condition);
    // Keeps the spin boxes at their own width on platforms whose forms stretch the fields.
    conditionForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    lblHappiness_ = MakeText(condition, QStringLiteral("lblHappiness"));
    spnHappiness_ = MakeSpin(condition, QStringLiteral("spnHappiness"), mon::HappinessMaximum);
    // Needed for the shortcut in the caption to reach the box: a form row sets the buddy itself
    // when given a text, but not when given a label. The label is made by hand because
    // FillControls changes its text for an egg.
    lblHappiness_->setBuddy(spnHappiness_);
    conditionForm->addRow(lblHappiness_, spnHappiness_);
    spnPkrsStrain_ =
        MakeSpin(condition, QStringLiteral("spnPkrsStrain"), mon::PokerusNibbleMaximum);
    spnPkrsDays_ = MakeSpin(condition, QStringLiteral("spnPkrsDays"), mon::PokerusNibbleMaximum);
    lblPokerus_ = MakeText(condition, QStringLiteral("lblPokerus"));
    conditionForm->addRow(tr("Pok\u00e9rus strain:"), spnPkrsStrain_);
    conditionForm->addRow(tr("Pok\u00e9rus days:"), spnPkrsDays_);
    conditionForm->addRow(tr("Pok\u00e9rus:"), lblPokerus_);
    // This byte shares nothing with another control, so it is stored right here. For an egg the
    // same byte holds the egg cycles.
    connect(spnHappiness_, &QSpinBox::valueChanged, this, [this](int value) {
        mon_.SetHappiness(static_cast<std::uint8_t>(value));
        Refresh();
    });
    connect(spnPkrsStrain_, &QSpinBox::valueChanged, this, &MemberDetailsDialog::StorePokerus);
    connect(spnPkrsDays_, &QSpinBox::valueChanged, this, &MemberDetailsDialog::StorePokerus);
    right->addWidget(condition);

    // Status.
    auto* status = new QGroupBox(tr("Status"), this);
    grpStatus_ = status;
    status->setObjectName(QStringLiteral("grpStatus"));
    auto* statusGrid = new QGridLayout(status);
    spnSleep_ = MakeSpin(status, QStringLiteral("spnSleep"), mon::SleepMaximum);
    statusGrid->addWidget(new QLabel(tr("Turns of sleep:"), status), 0, 0);
    statusGrid->addWidget(spnSleep_, 0, 1, Qt::AlignLeft);
    const auto check = [status](const char* name, const char* text) {
        auto* box = new QCheckBox(QString::fromLatin1(text), status);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    chkPoison_ = check("chkPoison", "Poisoned");
    chkBurn_ = check("chkBurn", "Burned");
    chkFreeze_ = check("chkFreeze", "Frozen");
    chkParalysis_ = check("chkParalysis", "Paralysed");
    statusGrid->addWidget(chkPoison_, 1, 0);
    statusGrid->addWidget(chkBurn_, 1, 1);
    statusGrid->addWidget(chkFreeze_, 2, 0);
    statusGrid->addWidget(chkParalysis_, 2, 1);
    connect(spnSleep_, &QSpinBox::valueChanged, this, &MemberDetailsDialog::StoreStatus);
    // Sleep and the four conditions make up one status value, so each of these controls runs
    // StoreStatus, which reads them all.
    for (QCheckBox* box : {chkPoison_, chkBurn_, chkFreeze_, chkParalysis_}) {
        connect(box, &QCheckBox::toggled, this, &MemberDetailsDialog::StoreStatus);
    }
    right->addWidget(status);

    // The original trainer.
    auto* trainer = new QGroupBox(tr("Original trainer"), this);
    trainer->setObjectName(QStringLiteral("grpOt"));
    auto* trainerForm = new QFormLayout(trainer);
    txtOtName_ =
        MakeNameBox(trainer, QStringLiteral("txtOtName"), static_cast<int>(layout::OtNameLength));
    trainerForm->addRow(tr("&Name:"), txtOtName_);
    lblOtId_ = MakeText(trainer, QStringLiteral("lblOtId"));
    trainerForm->addRow(tr("ID:"), lblOtId_);
    // Typing changes no part of mon_; it just brings the hints up to date. The text is read again
    // in accept.
    connect(txtOtName_, &QLineEdit::textChanged, this, &MemberDetailsDialog::RefreshHints);
    right->addWidget(trainer);
    right->addStretch(1);

    // Continues from Species to the end, so Battle and Roster must stay before Species in
    // HintKind. A kind moved across that line would be laid out twice or not at all.
    for (std::size_t k = static_cast<std::size_t>(HintKind::Species); k < hints_.size(); ++k) {
        top->addWidget(hints_[k]);
    }
    top->addStretch(1); // room to spare goes below everything

    // Must run before the sizes below are taken: hidden controls do not count in a size hint, so
    // the box form gets a smaller window.
    if (IsBoxForm()) {
        HideWhatABoxLacks();
    }

    QDialogButtonBox* buttons = MakeOkCancel(this);
    btnOK_ = buttons->button(QDialogButtonBox::Ok);
    btnCancel_ = buttons->button(QDialogButtonBox::Cancel);
    outer->addWidget(buttons);
    // As large as the content wants, within a 960 x 540 screen; the content
    // is as wide as it needs, and scrolls up and down.
    const int scrollBar = scroll->verticalScrollBar()->sizeHint().width();
    // The sideways scroll bar is off, so the width of the vertical one is reserved; without it
    // that bar would cover the right edge of the content when it appears.
    scroll->setMinimumWidth(body_->sizeHint().width() + scrollBar);
    const QMargins margins = outer->contentsMargins();
    resize(FittedWindowSize(
        this, QSize(body_->sizeHint().width() + scrollBar + margins.left() + margins.right(),
                    body_->sizeHint().height() + buttons->sizeHint().height() + outer->spacing() +
                        margins.top() + margins.bottom())));
}

// Hides controls that exist in both forms, so that FillControls, Refresh and SetTabOrder can use
// them without asking which form is open.
void MemberDetailsDialog::HideWhatABoxLacks() {
    // A box keeps no status, current HP or stats: the game works them out
    // when it takes the member out, which the "Game" column shows.
    lblStoredHeader_->setVisible(false);
    for (QLabel* stored : storedStats_) {
        stored->setVisible(false);
    }
    lblHpCaption_->setVisible(false);
    lblHp_->setVisible(false);
    btnRecalcStats_->setVisible(false);
    grpStatus_->setVisible(false);
    // The note has no field, so it is found by its object name; renaming it in BuildControls would
    // leave it showing here.
    if (auto* note = findChild<QLabel*>(QStringLiteral("lblPPNote"))) {
        note->setVisible(false);
    }
}

void MemberDetailsDialog::SetTabOrder() {
    // Reading order: the stats table row by row, the left column's buttons,
    // then the right column from the moves down, then OK and Cancel.
    std::vector<QWidget*> order = {statExpBoxes_[0]};
    // Gives HP experience, Attack DV, Attack experience, Defense DV and so on to Special
    // experience. This needs exactly one more stat experience box than DV boxes.
    for (std::size_t k = 0; k < dvBoxes_.size(); ++k) {
        order.push_back(dvBoxes_[k]);
        order.push_back(statExpBoxes_[k + 1]);
    }
    order.insert(order.end(), {btnRecalcStats_, btnMakeShiny_, btnExpForLevel_});
    for (std::size_t k = 0; k < ppBoxes_.size(); ++k) {
        order.push_back(ppBoxes_[k]);
        order.push_back(ppUpBoxes_[k]);
    }
    order.insert(order.end(),
                 {spnHappiness_, spnPkrsStrain_, spnPkrsDays_, spnSleep_, chkPoison_, chkBurn_,
                  chkFreeze_, chkParalysis_, txtOtName_, btnOK_, btnCancel_});
    // The pairs are linked from front to back, because setTabOrder places the second control right
    // after the first and a later call may move it again. Controls hidden in the box form can stay
    // in the chain, as Tab passes over them.
    for (std::size_t k = 1; k < order.size(); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
    order.front()->setFocus();
}

// Copies mon_ into the boxes, at the start and again when MakeShiny has changed DVs behind them.
// The name box is left out, so a name being typed survives.
void MemberDetailsDialog::FillControls() {
    const std::uint8_t species = mon_.Species();
    // For an egg this entry holds the egg value while the member's own species byte names what is
    // inside. The caption of the happiness box goes by the entry, the species line and Unown's
    // letter by the byte.
    const std::uint8_t roster = IsBoxForm() ? cart::SpeciesEntry(*boxAsGiven_)
                                            : model_.Records().PartySpecies.Entries.at(index_);
    lblSpecies_->setText(tr("Species: ") + RowText(names::Species, species));
    lblHappiness_->setText(roster == layout::EggSpecies ? tr("&Egg cycles:") : tr("&Happiness:"));
    // 201 is Unown's number, the one species whose DVs pick a letter.
    const bool unown = species == 201;
    lblUnownCaption_->setVisible(unown);
    lblUnown_->setVisible(unown);

    const rules::Dvs dvs = mon_.Dvs();
    const std::array<int, 4> dvValues = {dvs.Attack, dvs.Defense, dvs.Speed, dvs.Special};
    // Fills: none of these runs an edit of the copy.
    for (std::size_t k = 0; k < dvBoxes_.size(); ++k) {
        Fill(dvBoxes_[k], dvValues[k]);
    }
    const rules::StatExperience statExp = mon_.StatExperience();
    for (std::size_t k = 0; k < statExpBoxes_.size(); ++k) {
        Fill(statExpBoxes_[k], statExp[k]);
    }
    for (std::size_t k = 0; k < ppBoxes_.size(); ++k) {
        // Here a handler running during the fill would lose data: StorePp reads both boxes, so
        // filling PP first would store the PP Ups box's old value into mon_ before the next line
        // reads it. Pokérus strain and days depend on this in the same way.
        Fill(ppBoxes_[k], mon_.CurrentPp(k));
        Fill(ppUpBoxes_[k], mon_.PpUps(k));
    }
    Fill(spnHappiness_, mon_.Happiness());
    Fill(spnPkrsStrain_, mon_.PokerusStrain());
    Fill(spnPkrsDays_, mon_.PokerusDays());
    const MemberStatus status = mon_.Status();
    Fill(spnSleep_, status.SleepTurns);
    Fill(chkPoison_, status.Poison);
    Fill(chkBurn_, status.Burn);
    Fill(chkFreeze_, status.Freeze);
    Fill(chkParalysis_, status.Paralysis);
    lblOtId_->setText(
        IsBoxForm() ? QString::number(UnsignedWord(mon_.TrainerId()))
                    : tr("%1 (edited in the member panel)").arg(UnsignedWord(mon_.TrainerId())));
    // The fills set off no handler, so the derived labels and hints are brought up to date once,
    // here.
    Refresh();
}

// Works from mon_ and never from the boxes, so a handler has to store its value before calling
// this. It writes labels and button states but no box, so it cannot start another edit.
void MemberDetailsDialog::Refresh() {
    const auto species = SpeciesOf(mon_);
    const rules::Dvs dvs = mon_.Dvs();
    const int level = mon_.Level();

    // Built from the lowest bits, so four even DVs such as 10, 10, 10, 10 give 0 and four times 15
    // gives 15.
    lblHpDV_->setText(QString::number(rules::HpDv(dvs)));
    lblShiny_->setText(rules::IsShiny(dvs) ? tr("Yes") : tr("No"));
    lblGender_->setText(species ? GenderName(rules::GenderOf(dvs, species->GenderRatio)) : NoValue);
    // The letter number starts at 1, so 1 gives A and 26 gives Z. It is worked out for any
    // species, as the row is hidden for others than Unown.
    lblUnown_->setText(QChar(u'A' + rules::UnownLetter(dvs) - 1));
    const rules::HiddenPower power = rules::HiddenPowerOf(dvs);
    const std::string_view type = rules::HiddenPowerTypeName(power.Type);
    lblHiddenPower_->setText(
        tr("%1, power %2")
            .arg(QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())))
            .arg(power.Power));

    // Stays empty without species data; the Game column then shows NoValue and no stored value
    // turns bold.
    std::optional<std::array<int, 6>> game;
    if (species) {
        game =
            rules::StatList(rules::ComputeStats(species->Base, dvs, mon_.StatExperience(), level));
    }
    const std::array<int, 6> stored = rules::StatList(mon_.Stats());
    for (std::size_t k = 0; k < stored.size(); ++k) {
        storedStats_[k]->setText(QString::number(stored[k]));
        gameStats_[k]->setText(game ? QString::number((*game)[k]) : NoValue);
        // A stored value that the game would not compute stands out.
        QFont font = storedStats_[k]->font();
        // Set both ways on each pass, so a value loses its bold face once an edit or the
        // recalculation makes the two agree.
        font.setBold(game && (*game)[k] != stored[k]);
        storedStats_[k]->setFont(font);
    }
    lblHp_->setText(QString::number(mon_.Hp()));

    lblLevel_->setText(QString::number(level));
    lblExp_->setText(QString::number(mon_.Experience()));
    // The level that the experience alone stands for. It can differ from the level shown above it,
    // which is a separate stored value.
    lblExpLevel_->setText(
        species ? QString::number(rules::LevelForExperience(species->Growth, mon_.Experience()))
                : NoValue);
    btnRecalcStats_->setEnabled(species.has_value());
    // A level byte can hold values outside 1 to 100, such as 0 or 255, for which there is no
    // experience to set; the button is then off, as it is without a growth rate.
    btnExpForLevel_->setEnabled(species && level >= rules::LevelMinimum &&
                                level <= rules::LevelMaximum);

    for (std::size_t k = 0; k < moveNames_.size(); ++k) {
        const std::uint8_t move = mon_.Move(k);
        moveNames_[k]->setText(RowText(names::Moves, move));
        // A move without a base PP, such as an empty slot, shows NoValue as its maximum.
        const std::optional<int> base = rules::BasePp(move);
        maxPps_[k]->setText(base ? QString::number(rules::MaxPp(*base, mon_.PpUps(k))) : NoValue);
    }

    switch (mon_.PokerusState()) {
    case PartyMon::Pokerus::Infected:
        lblPokerus_->setText(tr("Infected"));
        break;
    case PartyMon::Pokerus::Cured:
        lblPokerus_->setText(tr("Cured"));
        break;
    case PartyMon::Pokerus::None:
        lblPokerus_->setText(tr("None"));
        break;
    }
    // Comes last and takes the hints from the same mon_ that the labels now show.
    RefreshHints();
}

// Gives the name's bytes by three cases: an untouched box returns the current bytes without
// encoding them again, a text equal to the loaded name returns the loaded bytes, and any other
// text is encoded.
GameNickname MemberDetailsDialog::OtNameAsTyped() const {
    // A name typed as it was loaded keeps the loaded bytes.
    const GameNickname& stored =
        IsBoxForm() ? boxAsGiven_->Mon.OtName : model_.Records().OtNames.at(index_);
    // Qt sets this flag when the user types and clears it when code sets the text, so showing the
    // name does not count as an edit.
    if (!txtOtName_->isModified()) {
        return stored;
    }
    // The name as loaded can differ from the current one. If it was AAA at the load and an earlier
    // edit made it BBB, typing AAA again brings back the bytes of the load. In box form both are
    // the member as given.
    const GameNickname& loaded =
        IsBoxForm() ? boxAsGiven_->Mon.OtName : model_.LoadedRecords().OtNames.at(index_);
    return KeptName(EncodedName<layout::OtNameWidth>(txtOtName_->text()), loaded,
                    layout::OtNameLength);
}

// The member as OK would leave it. It starts from a whole record for the parts this window does
// not edit, such as the nickname and the roster entry, then puts the working copy and the typed
// name over them.
MemberRecord MemberDetailsDialog::ShownRecord() const {
    MemberRecord shown = IsBoxForm() ? LoadedRecord() : MemberAt(model_.Records(), index_);
    shown.Mon = mon_;
    shown.OtName = OtNameAsTyped();
    return shown;
}

// The state that the hints compare with: for the party the model's record from the load, not the
// current one, and for a box the member handed in.
MemberRecord MemberDetailsDialog::LoadedRecord() const {
    if (!IsBoxForm()) {
        return MemberAt(model_.LoadedRecords(), index_);
    }
    // Widens the box form as the constructor does, so the bytes past its end are not the member's
    // and must not be judged.
    MemberRecord loaded;
    loaded.Roster = cart::SpeciesEntry(*boxAsGiven_);
    std::copy(boxAsGiven_->Mon.Bytes.begin(), boxAsGiven_->Mon.Bytes.end(),
              loaded.Mon.Bytes.begin());
    loaded.OtName = boxAsGiven_->Mon.OtName;
    loaded.Nickname = boxAsGiven_->Mon.Nickname;
    return loaded;
}

// Asks for the hints afresh each time and spreads them over the fixed labels by kind. A kind that
// is not returned keeps an empty text and its label is hidden, so a hint goes away once its cause
// is gone.
void MemberDetailsDialog::RefreshHints() {
    const StateRecords& records = model_.Records();
    // A box member is in no battle and keeps no stats or HP.
    const HintContext context{ShownRecord(), LoadedRecord(), PlayerOf(records), shinyChangedGender_,
                              IsBoxForm() ? std::uint8_t{0} : records.BattleMode};
    std::array<QString, HintNames.size()> texts;
    for (const MemberHint& hint : MemberHints(context, SpeciesRow)) {
        // In box form the stats and HP in mon_ were never given by the box, so hints about them
        // would speak of values the member does not have.
        if (IsBoxForm() && (hint.Kind == HintKind::Stats || hint.Kind == HintKind::Hp)) {
            continue;
        }
        // One label per kind: a second hint of the same kind would replace the first.
        texts[static_cast<std::size_t>(hint.Kind)] = QString::fromStdString(hint.Text);
    }
    for (std::size_t k = 0; k < hints_.size(); ++k) {
        hints_[k]->setText(texts[k]);
        hints_[k]->setVisible(!texts[k].isEmpty());
    }
    if (isVisible()) {
        FitHints(); // before the window shows, its first resize fits them
    }
}

// Gives each shown hint the height that its wrapped text needs at the present width. Without this
// minimum the layout could squeeze a hint of several lines and cut off its text.
void MemberDetailsDialog::FitHints() {
    const QMargins margins = body_->layout()->contentsMargins();
    const int width = body_->contentsRect().width() - margins.left() - margins.right();
    for (QLabel* hint : hints_) {
        // isHidden is true just for a label hidden by itself, while isVisible would also be false
        // for all of them until the window is open. A hidden hint, or a width not yet known, gives
        // 0, which clears an earlier minimum.
        hint->setMinimumHeight(hint->isHidden() || width <= 0 ? 0 : hint->heightForWidth(width));
    }
}

// The event is passed on, so body_ still handles its own resize. The new minimum heights may
// resize body_ again, but at the same width they come out the same, so this settles.
bool MemberDetailsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) {
        FitHints();
    }
    return QDialog::eventFilter(watched, event);
}

// Writes all four DVs from the boxes, whichever one changed. A DV set by hand ends the notice that
// Make Shiny changed the gender, so its flag is cleared before the hints are drawn.
void MemberDetailsDialog::StoreDvs() {
    mon_.SetDvs(
        {dvBoxes_[0]->value(), dvBoxes_[1]->value(), dvBoxes_[2]->value(), dvBoxes_[3]->value()});
    shinyChangedGender_ = false;
    Refresh();
}

// The five values are read and written as a set, so the other four pass through unchanged. The
// box's maximum has to fit the 16 bits of the cast.
void MemberDetailsDialog::StoreStatExperience(std::size_t k, int value) {
    rules::StatExperience statExp = mon_.StatExperience();
    statExp[k] = static_cast<std::uint16_t>(value);
    mon_.SetStatExperience(statExp);
    Refresh();
}

// Stores both parts of the PP byte although one box changed; the other box already shows what mon_
// holds, so its part stays the same.
void MemberDetailsDialog::StorePp(std::size_t k) {
    mon_.SetCurrentPp(k, ppBoxes_[k]->value());
    mon_.SetPpUps(k, ppUpBoxes_[k]->value());
    Refresh();
}

// Strain and days are the two halves of one byte and are stored together. Refresh then works out
// whether that means infected, cured or none.
void MemberDetailsDialog::StorePokerus() {
    mon_.SetPokerus(spnPkrsStrain_->value(), spnPkrsDays_->value());
    Refresh();
}

void MemberDetailsDialog::StoreStatus() {
    // SetStatus keeps bit 7, which is not the editor's.
    mon_.SetStatus({spnSleep_->value(), chkPoison_->isChecked(), chkBurn_->isChecked(),
                    chkFreeze_->isChecked(), chkParalysis_->isChecked()});
    Refresh();
}

void MemberDetailsDialog::MakeShiny() {
    const auto species = SpeciesOf(mon_);
    const rules::Dvs before = mon_.Dvs();
    // Without species data there is no ratio, so the DVs are made shiny with no gender to keep and
    // the flag below stays false.
    const std::optional<std::uint8_t> ratio =
        species ? std::optional<std::uint8_t>(species->GenderRatio) : std::nullopt;
    const rules::Dvs after = rules::MakeShiny(before, ratio);
    mon_.SetDvs(after);
    // The DVs changed in mon_ and not through the boxes, so the boxes are filled again; Refresh
    // alone would leave the old numbers in them.
    FillControls();
    // Some genders cannot be kept. Where one in eight is female, the females have Attack 0 or 1,
    // but the lowest shiny Attack is 2, so such a female turns male and the flag makes the hint
    // say so.
    shinyChangedGender_ =
        ratio && rules::GenderOf(before, *ratio) != rules::GenderOf(after, *ratio);
    // FillControls has already drawn the hints, but with the old flag, so they are drawn once
    // more.
    RefreshHints();
}

// Works on mon_ in place. Stats and HP appear in labels alone, so Refresh is enough and no box
// needs filling; on false the window stays as it is.
void MemberDetailsDialog::RecalculateStats() {
    if (rules::RecalculateStats(mon_)) {
        Refresh();
    }
}

// The same pattern as above: the experience is a label, which Refresh rewrites together with the
// level it stands for.
void MemberDetailsDialog::ExperienceForLevel() {
    if (rules::SetExperienceForLevel(mon_)) {
        Refresh();
    }
}

void MemberDetailsDialog::accept() {
    // One edit: the member, and its original trainer's name when its text
    // was typed (a name typed as it was loaded keeps the loaded bytes).
    const GameNickname name = OtNameAsTyped();
    if (IsBoxForm()) {
        // Takes back just the front part that a box keeps and drops the rest of mon_. The nickname
        // and whatever else boxResult_ holds stay as given, and the model is not touched.
        std::copy_n(mon_.Bytes.begin(), boxResult_.Mon.Bytes.size(), boxResult_.Mon.Bytes.begin());
        boxResult_.Mon.OtName = name;
        QDialog::accept();
        return;
    }
    // Member and name go into one Edit, so a single undo takes both back. The name was worked out
    // beforehand because OtNameAsTyped reads the model's records, which are being changed inside
    // this call.
    model_.Edit(tr("Member Details"), [&](StateRecords& records) {
        records.Party.at(index_) = mon_;
        records.OtNames.at(index_) = name;
    });
    QDialog::accept();
}

} // namespace velmora
