/*
 * Lets the player compose a new party member and shows, beside the choices, the member the game
 * would make of them. The controls themselves hold the choices. Member() reads them afresh on each
 * call and has rules::NewMember build the record, so the preview and the DV boxes come from the
 * same result. The random DVs are the exception: they are kept in drawn_ until the next draw.
 * Signals from the choices end in Refresh, some by way of ShowSpecies or ShowDvChoice, which first
 * bring dependent boxes up to date. Place() tells separately where the member goes.
 */
#include "ui/windows/newmemberdialog.h"

#include "codecs/basedata.h"
#include "codecs/gamerules.h"
#include "state/layout.h"
#include "state/newmember.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"
#include "ui/widgets/nametext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace velmora {

namespace {

constexpr int DefaultLevel = 5;
// Caption k stands beside entry k of rules::StatList in the preview, so the two orders must stay
// the same.
constexpr std::array<const char*, 6> StatCaptions = {
    "HP:", "Attack:", "Defense:", "Speed:", "Sp. Atk:", "Sp. Def:"};
// The order Attack, Defense, Speed, Special is shared by the captions, by dvBoxes_, and by the
// lists that ShowDvChoice and Member() write out by hand; change one and the others must follow.
constexpr std::array<const char*, 4> DvNames = {"spnAtkDV", "spnDefDV", "spnSpdDV", "spnSpcDV"};
constexpr std::array<const char*, 4> DvCaptions = {"Atk", "Def", "Spd", "Spc"};

// A nickname box shows at most 10 characters; the species' name is shorter.
QString SpeciesSpelling(std::uint8_t species) {
    return ShownName(rules::SpeciesNameBytes(species), layout::NicknameLength);
}

// The rows of the species list that the text typed finds (names::FindsSpecies),
// for the species box's completer; a row shows the game's spelling beside
// it where that says more ("29-Nidoran (NIDORAN♀)").
class FoundSpecies : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The filter runs again on the whole source list for each edit, so deleting a letter brings
    // rows back as well.
    void Find(const QString& typed) {
        typed_ = typed;
        invalidateFilter();
    }

    // Only the display text is replaced. Other roles pass through, among them the edit role that
    // QCompleter completes with by default, so a picked row puts the list's own text in the box,
    // without the added spelling.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.isValid()) {
            // The row here counts filtered rows and must be mapped back first: if species 25 is
            // the only one found, it is row 0 here but row 24 in the source.
            return names::RowWithSpelling(SpeciesOfRow(mapToSource(index).row()));
        }
        return QSortFilterProxyModel::data(index, role);
    }

  protected:
    // Qt passes the source row here, so unlike in data() no mapping is needed.
    bool filterAcceptsRow(int row, const QModelIndex& /*parent*/) const override {
        return names::FindsSpecies(typed_, SpeciesOfRow(row));
    }

  private:
    // Holds because BuildControls adds the species in number order without gaps: row 0 is species
    // 1 and row 250 is species 251, which still fits the byte.
    static std::uint8_t SpeciesOfRow(int row) { return static_cast<std::uint8_t>(row + 1); }
    QString typed_;
};

} // namespace

// The order matters: the controls come first, then the list of places, which depends on the party,
// then the first draw of DVs, and last the calls that show a member made from all of these.
NewMemberDialog::NewMemberDialog(const StateRecords& records, const MemberPlace& place,
                                 QWidget* parent)
    : QDialog(parent), records_(records) {
    setObjectName(QStringLiteral("frmNewMember"));
    // This must come before BuildControls, which hands the window's font on to the completer's
    // popup.
    if (parent != nullptr) {
        setFont(parent->font()); // a window does not take its parent's font
    }
    setWindowTitle(tr("New Member"));
    setModal(true);
    BuildControls();

    // Where it goes: after the last member while there is room, or in place
    // of any member.
    const std::size_t count = PartyCountOf(records_);
    // Each entry carries its place as one number: the index itself for adding, -1 - index for
    // replacing. With three members, adding carries 3 and the replacements carry -1, -2 and -3.
    // The extra -1 keeps replacing index 0 apart from adding at index 0 in an empty party. A full
    // party gets no entry for adding.
    if (count < layout::PartySize) {
        cboPlace_->addItem(tr("Add as #%1, after the last member").arg(count + 1),
                           QVariant::fromValue(static_cast<int>(count)));
    }
    for (std::size_t k = 0; k < count; ++k) {
        const QString name = ShownName(records_.PartyNicknames[k], layout::NicknameLength);
        cboPlace_->addItem(tr("Replace #%1 (%2)").arg(k + 1).arg(name),
                           QVariant::fromValue(-1 - static_cast<int>(k)));
    }
    const int wanted =
        place.Replace ? -1 - static_cast<int>(place.Index) : static_cast<int>(place.Index);
    // findData gives -1 when no entry carries the wanted place, for example adding to a full
    // party; the first entry is chosen then.
    cboPlace_->setCurrentIndex(std::max(0, cboPlace_->findData(wanted)));

    // The DV list starts at Random, so Member() needs a draw before the calls below show its
    // result.
    DrawDvs();
    // A combo box makes its first added row current by itself, so this may change nothing and send
    // no signal; ShowSpecies is therefore called directly.
    cboSpecies_->setCurrentIndex(0);
    ShowSpecies();
    ShowDvChoice();
    // Typing in the species box replaces the species shown.
    cboSpecies_->setFocus();
    cboSpecies_->lineEdit()->selectAll();
    resize(FittedWindowSize(this, sizeHint()));
}

// The child widgets are deleted by the base class's destructor, after this class's own members are
// gone, so a late editingFinished must no longer reach TakeTypedSpecies.
NewMemberDialog::~NewMemberDialog() {
    // The species box loses the focus as the window goes, which ends its
    // editing: not a choice to take any more.
    cboSpecies_->lineEdit()->disconnect(this);
}

void NewMemberDialog::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    // What the player chooses.
    auto* choices = new QGroupBox(tr("The member"), this);
    choices->setObjectName(QStringLiteral("grpChoices"));
    // A row's caption is made by the form, with its box as the buddy that its
    // mnemonic reaches.
    auto* form = new QFormLayout(choices);
    columns->addWidget(choices);

    cboSpecies_ = new QComboBox(choices);
    cboSpecies_->setObjectName(QStringLiteral("cboSpecies"));
    // The line edit exists only from here on; the completer, the placeholder and the connections
    // to lineEdit() all depend on it.
    cboSpecies_->setEditable(true);
    // Without this, Enter would add the typed text as a new row, and a row would no longer stand
    // for the species numbered one higher.
    cboSpecies_->setInsertPolicy(QComboBox::NoInsert);
    cboSpecies_->setMaxVisibleItems(15);
    for (int s = 1; s <= static_cast<int>(rules::SpeciesCount); ++s) {
        const auto species = static_cast<std::uint8_t>(s);
        cboSpecies_->addItem(RowText(names::Species, species));
        // The list's row keeps its text; the game's spelling tells the two
        // Nidoran rows apart.
        cboSpecies_->setItemData(s - 1, names::GameSpelling(species), Qt::ToolTipRole);
    }
    // Typing finds the rows that hold the text anywhere, by the list's names
    // or the game's: "pika", "25", "eevee", "nidoran f".
    auto* found = new FoundSpecies(cboSpecies_);
    // The source is the combo box's own model, so a row picked in the popup can be traced back to
    // a row of the box.
    found->setSourceModel(cboSpecies_->model());
    auto* completer = new QCompleter(found, cboSpecies_);
    // The completer must not filter a second time: by itself it matches only the start of a row,
    // and "pika" would never find a row that starts with a number.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(15);
    cboSpecies_->setCompleter(completer);
    // The rows are filtered before the completer shows them.
    connect(cboSpecies_->lineEdit(), &QLineEdit::textEdited, found, &FoundSpecies::Find);
    completer->popup()->setFont(font()); // the window's font, which a popup does not take
    cboSpecies_->lineEdit()->setPlaceholderText(tr("a name or a number"));
    cboSpecies_->setToolTip(tr("Type part of a name or a number to find a species, then pick it."));
    form->addRow(tr("&Species:"), cboSpecies_);
    lblSpeciesHint_ = MakeHints(choices, QStringLiteral("lblSpeciesHint"));
    form->addRow(QString(), lblSpeciesHint_);

    spnLevel_ = new QSpinBox(choices);
    spnLevel_->setObjectName(QStringLiteral("spnLevel"));
    spnLevel_->setRange(rules::LevelMinimum, rules::LevelMaximum);
    spnLevel_->setValue(DefaultLevel);
    form->addRow(tr("&Level:"), spnLevel_);

    txtNickname_ = MakeNameBox(choices, QStringLiteral("txtNickname"),
                               static_cast<int>(layout::NicknameLength));
    txtNickname_->setToolTip(
        tr("In the game's characters, up to 10; empty gives the species' name."));
    form->addRow(tr("&Nickname:"), txtNickname_);

    cboHeldItem_ = new QComboBox(choices);
    cboHeldItem_->setObjectName(QStringLiteral("cboHeldItem"));
    names::FillNameList(cboHeldItem_, names::Items);
    cboHeldItem_->setCurrentIndex(0);
    cboHeldItem_->setMaxVisibleItems(15);
    form->addRow(tr("Held &item:"), cboHeldItem_);

    cboDvs_ = new QComboBox(choices);
    cboDvs_->setObjectName(QStringLiteral("cboDvs"));
    // The position in this list is cast straight to DvChoice, so the entries must keep the order
    // of that enumeration.
    cboDvs_->addItems({tr("Random"), tr("All 15"), tr("Shiny"), tr("Typed in")});
    form->addRow(tr("&DVs:"), cboDvs_);
    auto* dvRow = new QHBoxLayout;
    for (std::size_t k = 0; k < dvBoxes_.size(); ++k) {
        dvBoxes_[k] = new QSpinBox(choices);
        dvBoxes_[k]->setObjectName(QString::fromLatin1(DvNames[k]));
        dvBoxes_[k]->setRange(0, layout::mon::DvMaximum);
        dvBoxes_[k]->setToolTip(QString::fromLatin1(DvCaptions[k]) + tr(" DV"));
        auto* caption = new QLabel(QString::fromLatin1(DvCaptions[k]), choices);
        caption->setBuddy(dvBoxes_[k]);
        dvRow->addWidget(caption);
        dvRow->addWidget(dvBoxes_[k]);
        connect(dvBoxes_[k], &QSpinBox::valueChanged, this, &NewMemberDialog::Refresh);
    }
    dvRow->addStretch(1);
    form->addRow(QString(), dvRow);
    btnDrawDvs_ = new QPushButton(tr("Draw &Again"), choices);
    btnDrawDvs_->setObjectName(QStringLiteral("btnDrawDvs"));
    btnDrawDvs_->setToolTip(tr("Draws four new random DVs."));
    form->addRow(QString(), btnDrawDvs_);

    cboPlace_ = new QComboBox(choices);
    cboPlace_->setObjectName(QStringLiteral("cboPlace"));
    form->addRow(tr("&Place:"), cboPlace_);

    // The member the game makes of the choices.
    auto* preview = new QGroupBox(tr("As the game makes it"), this);
    preview->setObjectName(QStringLiteral("grpPreview"));
    auto* grid = new QGridLayout(preview);
    columns->addWidget(preview);
    for (std::size_t k = 0; k < stats_.size(); ++k) {
        const int row = static_cast<int>(k);
        grid->addWidget(new QLabel(QString::fromLatin1(StatCaptions[k]), preview), row, 0);
        stats_[k] = new QLabel(preview);
        stats_[k]->setObjectName(Indexed("lblNewStat", row));
        grid->addWidget(stats_[k], row, 1);
    }
    for (std::size_t k = 0; k < moves_.size(); ++k) {
        // The moves continue below the stats: with six stats, move 1 stands on row 6. The object
        // names still count from 0.
        const int row = static_cast<int>(stats_.size() + k);
        grid->addWidget(new QLabel(tr("Move %1:").arg(k + 1), preview), row, 0);
        moves_[k] = new QLabel(preview);
        moves_[k]->setObjectName(Indexed("lblNewMove", static_cast<int>(k)));
        grid->addWidget(moves_[k], row, 1);
    }
    lblTraits_ = new QLabel(preview);
    lblTraits_->setObjectName(QStringLiteral("lblNewTraits"));
    grid->addWidget(lblTraits_, static_cast<int>(stats_.size() + moves_.size()), 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // An empty row after the last one takes the spare height, which keeps the rows above together
    // at the top.
    grid->setRowStretch(grid->rowCount(), 1);

    outer->addWidget(MakeOkCancel(this));

    // These connections come after the lists are filled. Made earlier, the first species added
    // would call ShowSpecies before the nickname box exists.
    connect(cboSpecies_, &QComboBox::currentIndexChanged, this, &NewMemberDialog::ShowSpecies);
    connect(cboSpecies_->lineEdit(), &QLineEdit::editingFinished, this,
            &NewMemberDialog::TakeTypedSpecies);
    connect(spnLevel_, &QSpinBox::valueChanged, this, &NewMemberDialog::Refresh);
    connect(txtNickname_, &QLineEdit::textChanged, this, &NewMemberDialog::Refresh);
    connect(cboHeldItem_, &QComboBox::currentIndexChanged, this, &NewMemberDialog::Refresh);
    connect(cboDvs_, &QComboBox::currentIndexChanged, this, &NewMemberDialog::ShowDvChoice);
    // DrawDvs changes only drawn_; ShowDvChoice then brings the new values into the boxes and the
    // preview.
    connect(btnDrawDvs_, &QPushButton::clicked, this, [this] {
        DrawDvs();
        ShowDvChoice();
    });
    connect(cboPlace_, &QComboBox::currentIndexChanged, this, &NewMemberDialog::Refresh);
}

// Row 24 gives species 25. With no current row the index is -1, which is raised to 0 and gives
// species 1.
std::uint8_t NewMemberDialog::Species() const {
    return static_cast<std::uint8_t>(std::max(0, cboSpecies_->currentIndex()) + 1);
}

// Runs when Enter is pressed or the box loses the focus. Text that names exactly one species
// changes the choice; for none or several, a hint says why the species stays. Either way the box
// ends up showing the current row again, so unfinished text never remains.
void NewMemberDialog::TakeTypedSpecies() {
    const QString typed = cboSpecies_->currentText().trimmed();
    const QString shown = cboSpecies_->itemText(cboSpecies_->currentIndex());
    // Empty text, or the current row's own text in any case, asks for no change and leaves an
    // earlier hint standing.
    if (!typed.isEmpty() && typed.compare(shown, Qt::CaseInsensitive) != 0) {
        const std::vector<std::uint8_t> named = names::SpeciesNamed(typed);
        if (named.size() == 1) {
            // Cleared here as well because ShowSpecies may not follow: with species 25 current,
            // typing "25" differs from the row's text but sets the same index, which sends no
            // signal.
            ShowSpeciesHint({});
            cboSpecies_->setCurrentIndex(named.front() - 1); // ShowSpecies follows
        } else {
            ShowSpeciesHint(NotTaken(typed, named));
        }
    }
    // The text always names the species taken.
    cboSpecies_->setEditText(cboSpecies_->itemText(cboSpecies_->currentIndex()));
}

void NewMemberDialog::ShowSpeciesHint(const QString& hint) {
    // Must be read before ShowHints changes the label. isVisibleTo answers for the label within
    // the window, even while the window itself is not on screen.
    const bool shown = lblSpeciesHint_->isVisibleTo(this);
    ShowHints(lblSpeciesHint_, hint.isEmpty() ? QStringList{} : QStringList{hint});
    // There is nothing to fit before the window is shown, as during construction, or when no hint
    // was there and none comes. A hint that goes away does pass, so the window gives its height
    // back.
    if (!isVisible() || (!shown && hint.isEmpty())) {
        return;
    }
    // The hint wraps at the width of its column: the window takes the
    // height it needs at its width.
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    resize(FittedWindowSize(this, QSize(width(), needed)));
}

QString NewMemberDialog::NotTaken(const QString& typed,
                                  const std::vector<std::uint8_t>& named) const {
    const QString kept = cboSpecies_->itemText(cboSpecies_->currentIndex());
    // The caller rules out exactly one match, which leaves three cases: none, more than three, and
    // two or three, which are few enough to be listed by name.
    if (named.empty()) {
        return tr("No species is called \u201c%1\u201d: the species stays %2.").arg(typed, kept);
    }
    constexpr std::size_t Listed = 3;
    if (named.size() > Listed) {
        return tr("\u201c%1\u201d fits %2 species: the species stays %3. Type more of a name, "
                  "or pick one from the list.")
            .arg(typed)
            .arg(named.size())
            .arg(kept);
    }
    QStringList rows;
    for (const std::uint8_t species : named) {
        rows << names::RowWithSpelling(species);
    }
    return tr("\u201c%1\u201d could be %2: the species stays %3. Pick one from the list.")
        .arg(typed, rows.join(tr(" or ")), kept);
}

void NewMemberDialog::ShowSpecies() {
    ShowSpeciesHint({}); // a species was taken
    // The nickname follows the species until the player types one.
    const QString spelling = SpeciesSpelling(Species());
    // Seen once the player has emptied the box, and true to the result: Member() then sets no
    // nickname, and the member gets the species' name.
    txtNickname_->setPlaceholderText(spelling);
    // Typing sets the modified flag, so a name the player typed, or cleared, outlives a change of
    // species. Member() tests the same flag.
    if (!txtNickname_->isModified()) {
        ShowName(txtNickname_, rules::SpeciesNameBytes(Species()), layout::NicknameLength);
    }
    Refresh();
}

// The draw is kept until the next one, so switching to All 15 and back to Random brings the same
// DVs again. Callers must update the display themselves.
void NewMemberDialog::DrawDvs() {
    QRandomGenerator* random = QRandomGenerator::global();
    // bounded() excludes its upper limit, so one is added to make DvMaximum itself possible.
    const int top = layout::mon::DvMaximum + 1;
    drawn_ = {random->bounded(top), random->bounded(top), random->bounded(top),
              random->bounded(top)};
}

// Makes the four boxes fit the chosen way of setting DVs: open for editing when typed in,
// otherwise read-only displays of what the member gets. It also has to run after each new draw.
void NewMemberDialog::ShowDvChoice() {
    const auto choice = static_cast<DvChoice>(cboDvs_->currentIndex());
    const bool typed = choice == DvChoice::Typed;
    for (QSpinBox* box : dvBoxes_) {
        box->setReadOnly(!typed);
        box->setButtonSymbols(typed ? QSpinBox::UpDownArrows : QSpinBox::NoButtons);
    }
    // Only these two choices use drawn_, so a new draw would change nothing under the others.
    btnDrawDvs_->setEnabled(choice == DvChoice::Random || choice == DvChoice::Shiny);
    // The values are read back from the finished member and not from drawn_, since a shiny member
    // need not keep the DVs as drawn.
    if (!typed) {
        // The boxes show the DVs the member gets; typing starts from them.
        const rules::Dvs dvs = Member().Mon.Dvs();
        const std::array<int, 4> values = {dvs.Attack, dvs.Defense, dvs.Speed, dvs.Special};
        for (std::size_t k = 0; k < dvBoxes_.size(); ++k) {
            Fill(dvBoxes_[k], values[k]);
        }
    }
    Refresh();
}

// Nothing is cached: each call builds the record from the controls as they stand, so it can be
// called at any time after BuildControls, and a caller gets what the preview shows.
MemberRecord NewMemberDialog::Member() const {
    rules::NewMemberChoices choices;
    switch (static_cast<DvChoice>(cboDvs_->currentIndex())) {
    case DvChoice::Random:
        choices.Dvs = drawn_;
        break;
    case DvChoice::All15:
        choices.Dvs = {15, 15, 15, 15};
        break;
    case DvChoice::Shiny:
        choices.Dvs = drawn_;
        choices.Shiny = true;
        break;
    case DvChoice::Typed:
        choices.Dvs = {dvBoxes_[0]->value(), dvBoxes_[1]->value(), dvBoxes_[2]->value(),
                       dvBoxes_[3]->value()};
        break;
    }
    choices.HeldItem = names::PickedByte(cboHeldItem_);
    // An untouched box keeps the game's own spelling; an empty one too.
    if (txtNickname_->isModified() && !txtNickname_->text().isEmpty()) {
        // Reached only for a name the player typed; otherwise Nickname stays unset and NewMember
        // supplies the name.
        choices.Nickname = EncodedName<layout::NicknameWidth>(txtNickname_->text());
    }
    // The species list holds 1..251 and the level box 1..100: always a member.
    return *rules::NewMember(Species(), spnLevel_->value(), choices, PlayerOf(records_));
}

// Undoes the numbering made in the constructor: -2 gives -1 - (-2) = 1, replacing the second
// member, while 3 means adding at index 3. The list always has an entry, since a party without
// room has members to replace.
MemberPlace NewMemberDialog::Place() const {
    const int data = cboPlace_->currentData().toInt();
    return data < 0 ? MemberPlace{static_cast<std::size_t>(-1 - data), true}
                    : MemberPlace{static_cast<std::size_t>(data), false};
}

// Writes only to labels, which send no change signals to this window, so any control's signal can
// lead here without starting a loop.
void NewMemberDialog::Refresh() {
    const MemberRecord member = Member();
    const PartyMon& mon = member.Mon;
    const std::array<int, 6> stats = rules::StatList(mon.Stats());
    for (std::size_t k = 0; k < stats_.size(); ++k) {
        stats_[k]->setText(QString::number(stats[k]));
    }
    for (std::size_t k = 0; k < moves_.size(); ++k) {
        // Move 0 is an empty slot, as a low-level member may have, and is shown as a dash without
        // PP.
        const std::uint8_t move = mon.Move(k);
        moves_[k]->setText(
            move == 0 ? QStringLiteral("\u2014")
                      : tr("%1 (%2 PP)").arg(ListName(names::Moves, move)).arg(mon.CurrentPp(k)));
    }
    // The HP DV has no box of its own because it follows from these four.
    const rules::Dvs dvs = mon.Dvs();
    // The gender depends on the species' ratio as well as on the DVs; without species data its
    // text is left empty.
    const std::optional<rules::SpeciesData> species = rules::FindSpecies(mon.Species());
    lblTraits_->setText(
        tr("%1, %2; HP DV %3; experience %4")
            .arg(species ? GenderName(rules::GenderOf(dvs, species->GenderRatio)).toLower()
                         : QString(),
                 rules::IsShiny(dvs) ? QStringLiteral("shiny") : tr("not shiny"))
            .arg(rules::HpDv(dvs))
            .arg(mon.Experience()));
}

} // namespace velmora
