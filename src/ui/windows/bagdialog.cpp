/*
 * Builds a tabbed, modal editor over copy_, the dialog's own copy of the model's records, taken
 * when it opens. The tabs fill their widgets from copy_, and the handlers here write edits back
 * into copy_ and refresh the hints that depend on them. The model itself is changed only in
 * accept(), as one edit, so closing the window any other way leaves it as it was. Where a stored
 * value has no exact counterpart in a widget, the code takes care that merely opening the window
 * does not alter it.
 */
#include "ui/windows/bagdialog.h"

#include "state/bag.h"
#include "state/baghints.h"
#include "state/trainer.h"
#include "ui/model/statemodel.h"
#include "ui/names/namelists.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"
#include "ui/widgets/nametext.h"
#include "ui/windows/pocketeditor.h"
#include "ui/windows/pokedexmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace L = layout;

namespace {

// Badge k is bit k of the Johto byte, then bit k - 8 of the Kanto byte.
constexpr std::array<const char*, L::BadgeCount> BadgeNames = {
    "Zephyr",  "Hive",    "Plain",   "Fog",     "Mineral", "Storm", "Glacier", "Rising",
    "Boulder", "Cascade", "Thunder", "Rainbow", "Soul",    "Marsh", "Volcano", "Earth"};

// "TM01 Dynamic Punch" from the item list's row "TM 1-Dynamic Punch".
QString MachineCaption(std::size_t index) {
    // The row needs a space, then a number, then a hyphen. For "TM 1-Dynamic Punch", space is 2
    // and hyphen is 4, so kind is "TM", number is 1, padded to "01", and the name starts at 5. The
    // hyphen is sought from the space on and the first one ends the number, so a hyphen within the
    // move's name stays.
    const QString name = ListName(names::Items, bag::MachineItem(index));
    const qsizetype space = name.indexOf(u' ');
    const qsizetype hyphen = name.indexOf(u'-', space);
    const QString kind = name.left(space);
    const int number = name.mid(space + 1, hyphen - space - 1).toInt();
    return kind + QStringLiteral("%1 ").arg(number, 2, 10, QChar(u'0')) + name.mid(hyphen + 1);
}

// A pick-only list of captions, the row `shown` picked without a signal.
QComboBox* MakePick(QWidget* parent, const QString& name, const QStringList& rows, int shown) {
    // addItems() and setCurrentIndex() do emit currentIndexChanged, but the caller connects its
    // slot only after this returns, so picking the first row never counts as an edit.
    auto* pick = new QComboBox(parent);
    pick->setObjectName(name);
    pick->addItems(rows);
    pick->setCurrentIndex(shown);
    return pick;
}

// The rows of the text speed list, in the order of trainer::TextSpeed; a
// stored delay that is none of the three gets a row of its own.
QStringList TextSpeedRows(std::uint8_t options) {
    // A row's index has to equal its TextSpeed value: BuildOptionsGroup() turns the speed into an
    // index and OptionsEdited() turns the index back. The extra row comes last, so it does not
    // shift the three others. It stays in the list while the window is open, so the user can
    // return to it after trying another speed.
    QStringList rows = {BagDialog::tr("Fast"), BagDialog::tr("Mid"), BagDialog::tr("Slow")};
    if (trainer::ReadOptions(options).Speed == trainer::TextSpeed::Other) {
        rows << BagDialog::tr("Other (delay %1)").arg(trainer::TextDelay(options));
    }
    return rows;
}

// The current box as the game counts the boxes, from 1.
QString CurrentBoxText(std::uint8_t box) {
    // The byte counts from 0, so 0 gives "Box 1". A value above CurrentBoxMaximum names no box and
    // is shown as the raw number together with the valid range.
    return box <= L::CurrentBoxMaximum
               ? BagDialog::tr("Box %1").arg(box + 1)
               : BagDialog::tr("None (the byte holds %1; 0 to %2 stand for Box 1 to Box %3)")
                     .arg(box)
                     .arg(L::CurrentBoxMaximum)
                     .arg(L::BoxCount);
}

} // namespace

// model_ is held by reference and must outlive the dialog. copy_ is set before the body runs
// because the tab builders read it. The window is sized last, since sizeHint() takes in the tabs
// and the buttons; expandedTo() takes the larger value for each side, so the size in characters is
// a lower bound.
BagDialog::BagDialog(StateModel& model, QWidget* parent)
    : QDialog(parent), model_(model), copy_(model.Records()) {
    setObjectName(QStringLiteral("frmBag"));
    setWindowTitle(tr("Bag and Pok\u00e9dex"));
    setModal(true);
    // The font (and palette) of the editor window.
    setAttribute(Qt::WA_WindowPropagation);
    auto* layout = new QVBoxLayout(this);
    auto* tbsBag = new QTabWidget(this);
    tbsBag->setObjectName(QStringLiteral("tbsBag"));
    // A tab taller than the window scrolls: OK and Cancel stay in sight.
    const auto scrolled = [](QWidget* tab) {
        QScrollArea* area = Scrolling(tab, tab->objectName() + QStringLiteral("Scroll"));
        // Leaves room for the vertical scroll bar beside the tab; otherwise the bar would take its
        // width from the content.
        area->setMinimumWidth(tab->minimumSizeHint().width() +
                              area->verticalScrollBar()->sizeHint().width());
        return area;
    };
    tbsBag->addTab(scrolled(BuildBallsTab()), tr("Balls"));
    tbsBag->addTab(scrolled(BuildTmHmTab()), tr("TMs and HMs"));
    tbsBag->addTab(scrolled(BuildPcItemsTab()), tr("PC items"));
    tbsBag->addTab(scrolled(BuildTrainerTab()), tr("Trainer"));
    tbsBag->addTab(BuildPokedexTab(), tr("Pok\u00e9dex")); // its table scrolls
    tbsBag->addTab(scrolled(BuildBoxesTab()), tr("PC Boxes"));
    layout->addWidget(tbsBag, 1);

    layout->addWidget(MakeOkCancel(this));

    // Room for about 16 rows of a list, within a 960 x 540 screen.
    resize(FittedWindowSize(this, sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 70,
                                                              fontMetrics().height() * 40))));
}

// The copying has to happen before QDialog::accept(), which hides the window and ends its modal
// run with the accepted result.
void BagDialog::accept() {
    // One edit of the window's blocks, the rows a save writes only when
    // edited (the Pokédex and the Unown letters only when the file holds
    // them); a save writes those that differ from the load.
    model_.Edit(tr("Bag and Pok\u00e9dex"), [this](StateRecords& records) {
        // Only fields marked WhenEdited are taken from copy_. The rest of the records keep the
        // values the model has, although copy_ holds them too.
        CopyFields(copy_, records,
                   [](const Field& row) { return row.Save == FieldSave::WhenEdited; });
    });
    QDialog::accept();
}

// The editor works on the balls block of copy_; Names gives it the object names and the caption.
// It starts without a parent and gets one when the constructor puts it into the tab widget.
QWidget* BagDialog::BuildBallsTab() {
    PocketEditor::Names names;
    names.Count = QStringLiteral("spnBallCount");
    names.Item = QStringLiteral("cboBall");
    names.Quantity = QStringLiteral("spnBallQuantity");
    names.Slot = QStringLiteral("lblBallSlot");
    names.Hints = QStringLiteral("lblBallHints");
    names.CountCaption = tr("&Balls in the pocket:");
    names.Balls = true;
    auto* balls = new PocketEditor(copy_.Balls, names, nullptr);
    balls->setObjectName(QStringLiteral("tabBalls"));
    return balls;
}

// Built like the balls tab but on the PC's block, and with Scroll set in place of Balls, so the
// two pages differ only in their data, names and that one switch.
QWidget* BagDialog::BuildPcItemsTab() {
    PocketEditor::Names names;
    names.Count = QStringLiteral("spnPcItemCount");
    names.Item = QStringLiteral("cboPcItem");
    names.Quantity = QStringLiteral("spnPcItemQuantity");
    names.Slot = QStringLiteral("lblPcItemSlot");
    names.Hints = QStringLiteral("lblPcItemHints");
    names.CountCaption = tr("&Items in the PC:");
    names.Scroll = true;
    auto* pcItems = new PocketEditor(copy_.PcItems, names, nullptr);
    pcItems->setObjectName(QStringLiteral("tabPcItems"));
    return pcItems;
}

QWidget* BagDialog::BuildTmHmTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabTmHm"));
    auto* layout = new QVBoxLayout(tab);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tmHmMachines"));
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    constexpr int Rows = 19; // three columns of 19
    for (std::size_t k = 0; k < L::TmHmCount; ++k) {
        // Each machine takes two grid columns, caption then spin box, and the list reads
        // downwards. For k = 20 the row is 1 and the column 2, so its spin box goes in column 3.
        const int row = static_cast<int>(k) % Rows;
        const int column = static_cast<int>(k) / Rows * 2;
        auto* caption = new QLabel(MachineCaption(k), content);
        caption->setObjectName(Indexed("lblTmHm", static_cast<int>(k)));
        QSpinBox* spin =
            MakeSpin(content, Indexed("spnTmHm", static_cast<int>(k)), L::TmHmQuantityMaximum);
        caption->setBuddy(spin);
        Fill(spin, copy_.TmHm[k]);
        grid->addWidget(caption, row, column);
        grid->addWidget(spin, row, column + 1);
        // k is captured by value, so each spin box keeps its own index after the loop has moved
        // on. The cast relies on TmHmQuantityMaximum fitting in a byte.
        connect(spin, &QSpinBox::valueChanged, this, [this, k](int value) {
            copy_.TmHm[k] = static_cast<std::uint8_t>(value);
            ShowTmHmHints();
        });
    }
    grid->setColumnMinimumWidth(2, fontMetrics().averageCharWidth() * 2);
    grid->setColumnMinimumWidth(4, fontMetrics().averageCharWidth() * 2);
    // Row 19 lies below the last machine and is empty; it takes the spare height, so the rows
    // above stay close together.
    grid->setRowStretch(Rows, 1);
    layout->addWidget(Scrolling(content, QStringLiteral("tmHmScroll")), 1);
    lblTmHmHints_ = MakeHints(tab, QStringLiteral("lblTmHmHints"));
    layout->addWidget(lblTmHmHints_);
    // The first hints come from the stored quantities, and the label must exist by now because
    // ShowTmHmHints() writes to it.
    ShowTmHmHints();
    return tab;
}

void BagDialog::ShowTmHmHints() {
    ShowHints(lblTmHmHints_, TmHmHints(copy_.TmHm));
}

// The coins and savings handlers end in ShowTrainerHints(), which uses lblTrainerHints_. That
// label is created near the end, to stand below the groups, so no handler may fire while the tab
// is being built; filling the fields before connecting them ensures this.
QWidget* BagDialog::BuildTrainerTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabTrainer"));
    auto* layout = new QVBoxLayout(tab);
    auto* coinsRow = new QHBoxLayout;
    auto* coinsCaption = new QLabel(tr("&Coins:"), tab);
    auto* spnCoins = MakeSpin(tab, QStringLiteral("spnCoins"), L::CoinsMaximum);
    coinsCaption->setBuddy(spnCoins);
    // Filled before the connect below, so showing the coins cannot write them back, even if the
    // box has to clamp the stored value to its range.
    Fill(spnCoins, static_cast<int>(copy_.Coins));
    coinsRow->addWidget(coinsCaption);
    coinsRow->addWidget(spnCoins);
    coinsRow->addStretch();
    layout->addLayout(coinsRow);
    connect(spnCoins, &QSpinBox::valueChanged, this, [this](int value) {
        copy_.Coins = static_cast<std::uint32_t>(value);
        ShowTrainerHints();
    });

    const std::array<QString, 2> regions = {tr("Johto Badges"), tr("Kanto Badges")};
    auto* badges = new QHBoxLayout;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        auto* group = new QGroupBox(regions[r], tab);
        group->setObjectName(Indexed("grpBadges", static_cast<int>(r)));
        auto* grid = new QGridLayout(group);
        for (std::size_t b = 0; b < 8; ++b) {
            // The number runs on across both regions: r = 1 and b = 4 give badge 12, "Soul", which
            // is bit 4 of the Kanto byte and stands in row 0 of the second column.
            const std::size_t badge = r * 8 + b;
            auto* check = new QCheckBox(QString::fromLatin1(BadgeNames[badge]), group);
            check->setObjectName(Indexed("chkBadge", static_cast<int>(badge)));
            Fill(check, bag::HasBadge(copy_.Badges, badge));
            // Two columns, read down: bits 0-3, then 4-7.
            grid->addWidget(check, static_cast<int>(b % 4), static_cast<int>(b / 4));
            connect(check, &QCheckBox::toggled, this,
                    [this, badge](bool on) { bag::SetBadge(copy_.Badges, badge, on); });
        }
        badges->addWidget(group);
    }
    layout->addLayout(badges);
    auto* more = new QHBoxLayout;
    more->addWidget(BuildMomGroup(tab));
    more->addWidget(BuildOptionsGroup(tab));
    layout->addLayout(more);
    layout->addStretch();
    lblTrainerHints_ = MakeHints(tab, QStringLiteral("lblTrainerHints"));
    layout->addWidget(lblTrainerHints_);
    ShowTrainerHints();
    return tab;
}

QWidget* BagDialog::BuildMomGroup(QWidget* tab) {
    auto* group = new QGroupBox(tr("Mom"), tab);
    group->setObjectName(QStringLiteral("grpMom"));
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // A stored value above 999999 shows as it is; the first change brings
    // the box's range down to 0..999999.
    spnMomSavings_ =
        MakeSpin(group, QStringLiteral("spnMomSavings"),
                 std::max(L::MomSavingsMaximum, static_cast<std::int32_t>(copy_.MomSavings)));
    Fill(spnMomSavings_, static_cast<int>(copy_.MomSavings));
    form->addRow(tr("Sa&vings:"), spnMomSavings_);
    // The two check boxes are views of one byte. It is decoded once here and rebuilt in
    // modeEdited, so until one of them is toggled copy_.MomMode keeps the stored value.
    const trainer::MomMode mode = trainer::ReadMomMode(copy_.MomMode);
    chkMomSaving_ = new QCheckBox(tr("&Saving money"), group);
    chkMomSaving_->setObjectName(QStringLiteral("chkMomSaving"));
    chkMomSaving_->setToolTip(tr("Mom puts part of the prize money aside."));
    Fill(chkMomSaving_, mode.Saving);
    chkMomArrangement_ = new QCheckBox(tr("A&rrangement active"), group);
    chkMomArrangement_->setObjectName(QStringLiteral("chkMomArrangement"));
    chkMomArrangement_->setToolTip(
        tr("The saving arrangement with Mom is in force (bit 7 of her mode)."));
    Fill(chkMomArrangement_, mode.Arrangement);
    form->addRow(chkMomSaving_);
    form->addRow(chkMomArrangement_);

    connect(spnMomSavings_, &QSpinBox::valueChanged, this, &BagDialog::MomSavingsEdited);
    // Reads both boxes whichever was toggled, so one handler serves both and the byte never mixes
    // a new state with an old one.
    const auto modeEdited = [this] {
        copy_.MomMode = trainer::WriteMomMode(
            copy_.MomMode, {chkMomSaving_->isChecked(), chkMomArrangement_->isChecked()});
    };
    connect(chkMomSaving_, &QCheckBox::toggled, this, modeEdited);
    connect(chkMomArrangement_, &QCheckBox::toggled, this, modeEdited);
    return group;
}

// Say 1200000 is stored and the user steps down to 1199999. The maximum is still the widened one,
// so it drops to 999999 and the box clamps itself to that. value still holds 1199999, which is why
// it is limited again before it goes into copy_; both then agree on 999999.
void BagDialog::MomSavingsEdited(int value) {
    if (spnMomSavings_->maximum() > L::MomSavingsMaximum) {
        // Lowering the maximum can change the value and emit valueChanged, which would enter this
        // method a second time from within itself.
        const QSignalBlocker quiet(spnMomSavings_);
        spnMomSavings_->setMaximum(L::MomSavingsMaximum);
    }
    copy_.MomSavings = static_cast<std::uint32_t>(std::min(value, L::MomSavingsMaximum));
    ShowTrainerHints();
}

// The lists carry no data of their own: meaning lies in the row number alone. Scene "On" is row 0
// and style "Set" is row 1, and OptionsEdited() reads them by the same numbers, so a change to the
// order of the rows must be made in both methods.
QWidget* BagDialog::BuildOptionsGroup(QWidget* tab) {
    auto* group = new QGroupBox(QStringLiteral("Options"), tab);
    group->setObjectName(QStringLiteral("grpOptions"));
    auto* form = new QFormLayout(group);
    const trainer::GameOptions options = trainer::ReadOptions(copy_.Options);
    cboTextSpeed_ = MakePick(group, QStringLiteral("cboTextSpeed"), TextSpeedRows(copy_.Options),
                             static_cast<int>(options.Speed));
    cboBattleScene_ = MakePick(group, QStringLiteral("cboBattleScene"), {tr("On"), tr("Off")},
                               options.BattleScene ? 0 : 1);
    cboBattleStyle_ = MakePick(group, QStringLiteral("cboBattleStyle"), {tr("Shift"), tr("Set")},
                               options.BattleStyleSet ? 1 : 0);
    form->addRow(tr("&Text speed:"), cboTextSpeed_);
    form->addRow(tr("Battle sc&ene:"), cboBattleScene_);
    form->addRow(tr("Battle st&yle:"), cboBattleStyle_);
    // Connected only after all three lists exist and show their rows, because OptionsEdited()
    // reads all of them whichever one changed.
    for (QComboBox* pick : {cboTextSpeed_, cboBattleScene_, cboBattleStyle_}) {
        connect(pick, &QComboBox::currentIndexChanged, this, &BagDialog::OptionsEdited);
    }
    return group;
}

// The base byte is the model's, not the one in copy_. After "Fast" is picked copy_.Options no
// longer holds the odd delay, so going back to "Other" could not restore it from there; the
// model's byte stays as it was until accept().
void BagDialog::OptionsEdited() {
    trainer::GameOptions set;
    set.Speed = static_cast<trainer::TextSpeed>(cboTextSpeed_->currentIndex());
    set.BattleScene = cboBattleScene_->currentIndex() == 0;
    set.BattleStyleSet = cboBattleStyle_->currentIndex() == 1;
    // From the byte as the window opened: "Other" gives back its delay.
    copy_.Options = trainer::WriteOptions(model_.Records().Options, set);
}

// Depends on the coins and the savings only, so the handlers of those two call it while those of
// the badges, Mom's mode and the options do not.
void BagDialog::ShowTrainerHints() {
    ShowHints(lblTrainerHints_, TrainerHints(copy_.Coins, copy_.MomSavings));
}

QWidget* BagDialog::BuildBoxesTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabBoxes"));
    auto* layout = new QVBoxLayout(tab);
    auto* note =
        new QLabel(tr("The Pok\u00e9mon in the PC boxes are not in a state's work RAM: the "
                      "cartridge's RAM holds them, so they cannot be edited here. The state "
                      "holds the boxes' names and which box is open."),
                   tab);
    note->setObjectName(QStringLiteral("lblBoxesNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* currentRow = new QHBoxLayout;
    auto* currentCaption = new QLabel(tr("C&urrent box:"), tab);
    // Shown once and connected to nothing: the field is read-only, so copy_.CurrentBox is not
    // changed from this tab.
    auto* txtCurrentBox = new QLineEdit(CurrentBoxText(copy_.CurrentBox), tab);
    txtCurrentBox->setObjectName(QStringLiteral("txtCurrentBox"));
    txtCurrentBox->setReadOnly(true);
    txtCurrentBox->setToolTip(
        tr("The box the game has open, counted from 1 as the game names the boxes. "
           "It cannot be changed here: the cartridge's active box must match it."));
    currentCaption->setBuddy(txtCurrentBox);
    currentCaption->setToolTip(txtCurrentBox->toolTip());
    // As wide as its text: the number is no field to type in.
    txtCurrentBox->setMinimumWidth(txtCurrentBox->fontMetrics().horizontalAdvance(
        txtCurrentBox->text() + QStringLiteral("MM")));
    currentRow->addWidget(currentCaption);
    currentRow->addWidget(txtCurrentBox);
    currentRow->addStretch();
    layout->addLayout(currentRow);

    auto* names = new QGroupBox(tr("Box names"), tab);
    names->setObjectName(QStringLiteral("grpBoxNames"));
    auto* grid = new QGridLayout(names);
    // The first name of the second column has index Rows and lands in row 0, column 2. This needs
    // an even BoxCount; with an odd one the last name would start a third pair of columns.
    constexpr int Rows = static_cast<int>(L::BoxCount) / 2; // two columns, read down
    for (std::size_t k = 0; k < L::BoxCount; ++k) {
        const int index = static_cast<int>(k);
        const int column = index / Rows * 2;
        auto* caption = new QLabel(tr("Box %1:").arg(k + 1), names);
        caption->setObjectName(Indexed("lblBoxName", index));
        QLineEdit* box =
            MakeNameBox(names, Indexed("txtBoxName", index), static_cast<int>(L::BoxNameLength));
        // Put in before textChanged is connected, so BoxNameEdited() runs only for changes made
        // after the name is first shown.
        ShowName(box, copy_.BoxNames[k], L::BoxNameLength);
        caption->setBuddy(box);
        grid->addWidget(caption, index % Rows, column);
        grid->addWidget(box, index % Rows, column + 1);
        connect(box, &QLineEdit::textChanged, this,
                [this, k](const QString& text) { BoxNameEdited(k, text); });
    }
    grid->setColumnMinimumWidth(2, fontMetrics().averageCharWidth() * 2);
    grid->setColumnStretch(4, 1); // the name boxes as wide as a name of 8
    layout->addWidget(names);
    layout->addStretch();
    return tab;
}

// Runs at each change of the text and encodes the whole name anew. EndBoxName() comes before the
// comparisons, so they see the name in its finished form. The inner KeptName() compares with the
// load, the outer one with the state at opening; the outer is applied last and so decides when
// both match. Typing a letter and deleting it again therefore brings back the original bytes.
void BagDialog::BoxNameEdited(std::size_t box, const QString& text) {
    BoxName typed = EncodedName<L::BoxNameWidth>(text);
    trainer::EndBoxName(typed);
    // The text the window opened with, or the one of the load, keeps its
    // bytes: an unedited name goes back byte for byte.
    copy_.BoxNames[box] =
        KeptName(KeptName(typed, model_.LoadedRecords().BoxNames[box], L::BoxNameLength),
                 model_.Records().BoxNames[box], L::BoxNameLength);
}

// The Pokédex is optional in the records. Without it the tab is still built in full, with a note
// on top and its controls disabled, so the later code need not check for missing widgets.
QWidget* BagDialog::BuildPokedexTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabPokedex"));
    auto* layout = new QVBoxLayout(tab);
    const bool available = copy_.Pokedex.has_value();
    auto* lblDexUnavailable =
        new QLabel(tr("This file ends before the Pok\u00e9dex, so it cannot be edited here."), tab);
    lblDexUnavailable->setObjectName(QStringLiteral("lblDexUnavailable"));
    lblDexUnavailable->setWordWrap(true);
    lblDexUnavailable->setVisible(!available);
    layout->addWidget(lblDexUnavailable);

    auto* filterRow = new QHBoxLayout;
    auto* filterCaption = new QLabel(tr("&Find:"), tab);
    auto* txtDexFilter = new QLineEdit(tab);
    txtDexFilter->setObjectName(QStringLiteral("txtDexFilter"));
    txtDexFilter->setPlaceholderText(tr("Name or number"));
    txtDexFilter->setClearButtonEnabled(true);
    filterCaption->setBuddy(txtDexFilter);
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(txtDexFilter, 1);
    layout->addLayout(filterRow);

    // The model gets a pointer to the Pokédex inside copy_, or null when there is none. The
    // optional must therefore not be emptied or replaced while dex_ is in use.
    dex_ = new PokedexModel(available ? &*copy_.Pokedex : nullptr, this);
    auto* dexFilter = new PokedexFilter(this);
    dexFilter->setSourceModel(dex_);
    auto* tblDex = new QTableView(tab);
    tblDex->setObjectName(QStringLiteral("tblDex"));
    // The table shows the filter, which sits on top of dex_. Find text goes to the filter, while
    // totals and the mark buttons go to dex_ directly.
    tblDex->setModel(dexFilter);
    tblDex->verticalHeader()->setVisible(false);
    tblDex->setSelectionMode(QAbstractItemView::SingleSelection);
    tblDex->setSelectionBehavior(QAbstractItemView::SelectItems);
    tblDex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblDex->setTabKeyNavigation(false); // Tab leaves the table; the arrows move inside
    tblDex->setAlternatingRowColors(true);
    tblDex->setWordWrap(false);
    tblDex->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblDex->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Fits the columns to their contents first; the Name column then gives up its measured width
    // and takes whatever space the others leave.
    tblDex->resizeColumnsToContents();
    tblDex->horizontalHeader()->setSectionResizeMode(PokedexModel::Name, QHeaderView::Stretch);
    // The table and its buttons on the left, the Unown letters beside them.
    auto* columns = new QHBoxLayout;
    auto* species = new QVBoxLayout;
    species->addWidget(tblDex, 1);

    auto* buttonRow = new QHBoxLayout;
    auto* btnDexAllSeen = new QPushButton(tr("All &Seen"), tab);
    btnDexAllSeen->setObjectName(QStringLiteral("btnDexAllSeen"));
    auto* btnDexAllCaught = new QPushButton(tr("All C&aught"), tab);
    btnDexAllCaught->setObjectName(QStringLiteral("btnDexAllCaught"));
    auto* btnDexClearAll = new QPushButton(tr("C&lear All"), tab);
    btnDexClearAll->setObjectName(QStringLiteral("btnDexClearAll"));
    for (QPushButton* button : {btnDexAllSeen, btnDexAllCaught, btnDexClearAll}) {
        button->setAutoDefault(false); // Return stays with OK
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();
    lblDexTotals_ = new QLabel(tab);
    lblDexTotals_->setObjectName(QStringLiteral("lblDexTotals"));
    buttonRow->addWidget(lblDexTotals_);
    species->addLayout(buttonRow);
    columns->addLayout(species, 1);
    auto* unown = new QVBoxLayout;
    unown->addWidget(BuildUnownGroup(tab));
    unown->addStretch();
    columns->addLayout(unown);
    layout->addLayout(columns, 1);

    for (QWidget* w : std::initializer_list<QWidget*>{txtDexFilter, tblDex, btnDexAllSeen,
                                                      btnDexAllCaught, btnDexClearAll}) {
        w->setEnabled(available);
    }
    // With no Pokédex the totals label stays empty rather than showing counts for data that is not
    // there.
    if (available) {
        ShowDexTotals();
    }

    // Any change the model reports refreshes the totals, so the code that makes a mark does not
    // have to call ShowDexTotals() itself.
    connect(dex_, &PokedexModel::dataChanged, this, &BagDialog::ShowDexTotals);
    connect(txtDexFilter, &QLineEdit::textChanged, dexFilter, &PokedexFilter::SetFind);
    // Makes one click handler for each button, with its mark captured by value. The call goes to
    // the unfiltered model, so it is not limited to the rows that the find text leaves visible.
    const auto markAll = [this](PokedexModel::Mark mark) {
        return [this, mark] { dex_->MarkAll(mark); };
    };
    connect(btnDexAllSeen, &QPushButton::clicked, this, markAll(PokedexModel::Mark::AllSeen));
    connect(btnDexAllCaught, &QPushButton::clicked, this, markAll(PokedexModel::Mark::AllCaught));
    connect(btnDexClearAll, &QPushButton::clicked, this, markAll(PokedexModel::Mark::ClearAll));
    return tab;
}

// Counts in dex_ and not in the filter, so typing in the find box leaves the totals unchanged.
void BagDialog::ShowDexTotals() {
    lblDexTotals_->setText(tr("Seen: %1   Caught: %2")
                               .arg(dex_->Count(PokedexModel::Seen))
                               .arg(dex_->Count(PokedexModel::Caught)));
}

QWidget* BagDialog::BuildUnownGroup(QWidget* tab) {
    auto* group = new QGroupBox(tr("Unown letters caught"), tab);
    group->setObjectName(QStringLiteral("grpUnown"));
    auto* layout = new QVBoxLayout(group);
    const bool available = copy_.Unown.has_value();
    auto* lblUnownUnavailable =
        new QLabel(tr("This file ends before the list of Unown letters, so it cannot be edited "
                      "here."),
                   group);
    lblUnownUnavailable->setObjectName(QStringLiteral("lblUnownUnavailable"));
    lblUnownUnavailable->setWordWrap(true);
    lblUnownUnavailable->setVisible(!available);
    layout->addWidget(lblUnownUnavailable);

    auto* grid = new QGridLayout;
    constexpr int PerRow = 4;
    // k counts from 0 but the list numbers the letters from 1, hence k + 1 in the calls. For k = 5
    // the caption is "F", the letter number 6, and the place row 1, column 1.
    for (int k = 0; k < L::UnownLetterCount; ++k) {
        auto* check = new QCheckBox(QString(QChar(u'A' + k)), group);
        check->setObjectName(Indexed("chkUnown", k));
        check->setEnabled(available);
        grid->addWidget(check, k / PerRow, k % PerRow);
        chkUnown_[static_cast<std::size_t>(k)] = check;
        connect(check, &QCheckBox::toggled, this, [this, k](bool caught) {
            // The boxes are disabled when there is no list, but a disabled box can still be
            // toggled by code; the optional must not be dereferenced then.
            if (!copy_.Unown) {
                return;
            }
            trainer::SetUnownLetter(*copy_.Unown, k + 1, caught);
            ShowUnown();
        });
    }
    layout->addLayout(grid);
    lblUnownOrder_ = new QLabel(group);
    lblUnownOrder_->setObjectName(QStringLiteral("lblUnownOrder"));
    lblUnownOrder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblUnownOrder_->setVisible(available);
    layout->addWidget(lblUnownOrder_);
    lblUnownHints_ = MakeHints(group, QStringLiteral("lblUnownHints"));
    layout->addWidget(lblUnownHints_);
    // Comes last because ShowUnown() uses the check boxes stored in chkUnown_ as well as both
    // labels. This call also gives the boxes their first state.
    ShowUnown();
    return group;
}

// Redraws the whole group from the list after each toggle, the clicked box included, so boxes,
// order and hints show what the list holds and not merely what was clicked. Without a list only
// the hints are cleared; the order label was hidden when the group was built.
void BagDialog::ShowUnown() {
    if (!copy_.Unown) {
        ShowHints(lblUnownHints_, QStringList());
        return;
    }
    const UnownLetters& list = *copy_.Unown;
    for (int k = 0; k < L::UnownLetterCount; ++k) {
        Fill(chkUnown_[static_cast<std::size_t>(k)], trainer::HasUnownLetter(list, k + 1));
    }
    const QString order = QString::fromStdString(trainer::UnownOrderText(list));
    lblUnownOrder_->setText(
        tr("Order caught: %1").arg(order.isEmpty() ? QStringLiteral("none") : order));
    ShowHints(lblUnownHints_, UnownHints(list));
}

} // namespace velmora
