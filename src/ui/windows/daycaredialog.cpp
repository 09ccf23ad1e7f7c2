/*
 * Edits the day-care (two parents and an egg) and the roaming beasts on a private copy of the
 * model's records. The constructor decodes the two blocks into dayCare_ and beasts_, builds the
 * widgets and fills them. Handlers change those decoded values, or the party in copy_, and then
 * call Store, which encodes both blocks back into copy_ and redraws from the decoded state. The
 * model sees nothing until accept passes copy_ to it as one edit. A block that the records lack
 * stays an empty optional, and its rows are disabled.
 */
#include "ui/windows/daycaredialog.h"

#include "codecs/basedata.h"
#include "state/boxconversions.h"
#include "state/daycarehints.h"
#include "state/fileio.h"
#include "state/party.h"
#include "state/pk2.h"
#include "ui/commands/partyactions.h"
#include "ui/model/statemodel.h"
#include "ui/names/namelists.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"
#include "ui/widgets/nametext.h"
#include "ui/windows/memberdetails.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace velmora {

namespace {

// Maps the index k used throughout the window to the place it stands for: 0 is the man, 1 the
// lady. The parent widget arrays, captions and object names follow this order, so reordering it
// would pair a row with the other parent.
constexpr std::array<DayCareSlot, 2> Slots = {DayCareSlot::Man, DayCareSlot::Lady};
// Kept untranslated on purpose: tr() looks the names up when a caption is made, while the raw
// English also forms object names such as "spnEggAttack". The order must match DvArray and DvsOf.
constexpr std::array<const char*, 4> DvNames = {
    QT_TRANSLATE_NOOP("velmora::DayCareDialog", "Attack"),
    QT_TRANSLATE_NOOP("velmora::DayCareDialog", "Defense"),
    QT_TRANSLATE_NOOP("velmora::DayCareDialog", "Speed"),
    QT_TRANSLATE_NOOP("velmora::DayCareDialog", "Special")};

QString BeastName(std::size_t k) {
    // The literals are only marked for translation here; the lookup runs on each call, so the
    // static array holds no text of a particular language.
    static const std::array<const char*, roaming::BeastCount> names = {
        QT_TRANSLATE_NOOP("velmora::DayCareDialog", "Raikou"),
        QT_TRANSLATE_NOOP("velmora::DayCareDialog", "Entei"),
        QT_TRANSLATE_NOOP("velmora::DayCareDialog", "Suicune")};
    return QCoreApplication::translate("velmora::DayCareDialog", names.at(k));
}

// Index 0 to 3 is Attack, Defense, Speed, Special, the order of the spin boxes. DvsOf is the
// inverse, so a change to one needs the same change to the other and to DvNames.
std::array<int, 4> DvArray(const rules::Dvs& dvs) {
    return {dvs.Attack, dvs.Defense, dvs.Speed, dvs.Special};
}

rules::Dvs DvsOf(const std::array<QSpinBox*, 4>& boxes) {
    return {boxes[0]->value(), boxes[1]->value(), boxes[2]->value(), boxes[3]->value()};
}

// Given to DayCareHints as the function that names a species byte, in std::string because the
// hints' texts are.
std::string SpeciesRow(std::uint8_t species) {
    return RowText(names::Species, species).toStdString();
}

// The local ".pk2" file a drag carries, or none.
QString DroppedMember(const QMimeData* data) {
    // Only the first URL of a drag is looked at, so of several files dropped together one at most
    // is imported. A web address fails isLocalFile and counts as no file.
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty() ||
        !data->urls().first().isLocalFile()) {
        return {};
    }
    const QString path = data->urls().first().toLocalFile();
    // The suffix is compared without regard to case, so "A.PK2" passes. The content is not read
    // until the drop.
    return path.endsWith(QStringLiteral(".pk2"), Qt::CaseInsensitive) ? path : QString();
}

// Packs a map into one int, so that a combo box row can carry it and findData can compare it.
// Group 3, number 5 gives 3 * 256 + 5 = 773; BeastMapPicked takes it apart again.
int MapData(rules::MapId map) {
    return map.Group << 8 | map.Number;
}

QString MapText(rules::MapId map) {
    // NoMap is the map value of a beast that does not roam, so it gets words of its own instead of
    // a map label.
    if (map == roaming::NoMap) {
        return QCoreApplication::translate("velmora::DayCareDialog", "No map (caught or beaten)");
    }
    return QString::fromStdString(MapLabel(map));
}

// "5 bytes", for the reason a block is missing.
QString MissingText(std::uint64_t size, std::size_t end, const QString& what) {
    return QCoreApplication::translate(
               "velmora::DayCareDialog",
               "The file is %1 bytes long and ends before %2, which would end at byte %3: there "
               "is none to edit.")
        .arg(size)
        .arg(what)
        .arg(end);
}

} // namespace

// The order matters: the blocks are decoded first, then the widgets are built, and only then do
// ShowDayCare and ShowBeasts fill them, since both write to widgets of every group they show.
DayCareDialog::DayCareDialog(StateModel& model, QWidget* parent)
    : QDialog(parent), model_(model), copy_(model.Records()) {
    setObjectName(QStringLiteral("dlgDayCare"));
    setWindowTitle(tr("Day-Care and Roaming Beasts"));
    setModal(true);
    setAttribute(Qt::WA_WindowPropagation);
    // Without the block dayCare_ stays empty. ShowDayCare and Store test for that; the egg's
    // handlers do not, and rely on their group being disabled further down.
    if (copy_.DayCareBlock) {
        dayCare_ = DecodeDayCare(*copy_.DayCareBlock);
    }
    if (copy_.BeastBlock) {
        beasts_ = DecodeBeasts(*copy_.BeastBlock);
    }

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("dayCareBody"));
    auto* column = new QVBoxLayout(body);
    lblBattle_ = MakeHints(body, QStringLiteral("lblDayCareBattle"));
    column->addWidget(lblBattle_);

    grpDayCare_ = new QGroupBox(tr("Day-Care"), body);
    grpDayCare_->setObjectName(QStringLiteral("grpDayCare"));
    auto* dayCareColumn = new QVBoxLayout(grpDayCare_);
    lblDayCareMissing_ = MakeHints(grpDayCare_, QStringLiteral("lblDayCareMissing"));
    dayCareColumn->addWidget(lblDayCareMissing_);
    auto* parents = new QHBoxLayout;
    for (std::size_t k = 0; k < Slots.size(); ++k) {
        parents->addWidget(BuildParent(k, grpDayCare_), 1);
    }
    dayCareColumn->addLayout(parents);
    dayCareColumn->addWidget(BuildEgg(grpDayCare_));
    lblDayCareHints_ = MakeHints(grpDayCare_, QStringLiteral("lblDayCareHints"));
    dayCareColumn->addWidget(lblDayCareHints_);
    column->addWidget(grpDayCare_);
    column->addWidget(BuildBeasts(body));
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    QScrollArea* scroll = Scrolling(body, QStringLiteral("dayCareScroll"));
    // As narrow as the content can be, so that the window fits a small screen.
    scroll->setMinimumWidth(body->minimumSizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
    layout->addWidget(scroll, 1);
    layout->addWidget(MakeOkCancel(this));

    // Filled once, here, and not by Store. An empty hint becomes an empty list rather than a list
    // with one blank line.
    const std::string battle = DayCareBattleHint(copy_.BattleMode);
    ShowHints(lblBattle_, battle.empty() ? std::vector<std::string>() : std::vector{battle});
    const std::uint64_t size = model_.Snapshot().Size;
    ShowHints(lblDayCareMissing_,
              dayCare_ ? QStringList()
                       : QStringList{MissingText(size, daycare::End, tr("the day-care"))});
    ShowHints(lblBeastsMissing_,
              beasts_ ? QStringList()
                      : QStringList{MissingText(size, roaming::End, tr("the roaming beasts"))});
    // The group stays enabled so that its reason can be read; its rows not.
    for (QWidget* w : grpDayCare_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->setEnabled(dayCare_.has_value() || w == lblDayCareMissing_);
    }
    for (QWidget* w : grpBeasts_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->setEnabled(beasts_.has_value() || w == lblBeastsMissing_);
    }
    ShowDayCare();
    ShowBeasts();
    // Asks for at least the body's own size plus 40 by 80 pixels for what surrounds it: a body of
    // 900 by 600 asks for 940 by 680, or the layout's hint where that is larger. FittedWindowSize
    // has the last word.
    resize(FittedWindowSize(this, sizeHint().expandedTo(QSize(body->sizeHint().width() + 40,
                                                              body->sizeHint().height() + 80))));
}

// Builds the row of one parent, k being an index into Slots. The widgets are kept in arrays under
// k, and each connection captures k by value, so both rows share the same handlers.
QWidget* DayCareDialog::BuildParent(std::size_t k, QWidget* parent) {
    const int i = static_cast<int>(k);
    auto* group = new QGroupBox(k == 0 ? tr("Parent 1 (with the day-care man)")
                                       : tr("Parent 2 (with the day-care lady)"),
                                parent);
    group->setObjectName(Indexed("grpParent", i));
    // Qt sends drag events only to a widget that accepts drops. The filter then lets the dialog
    // handle them in eventFilter, without a group box subclass.
    group->setAcceptDrops(true);
    group->installEventFilter(this);
    grpParent_[k] = group;
    auto* column = new QVBoxLayout(group);
    lblParent_[k] = new QLabel(group);
    lblParent_[k]->setObjectName(Indexed("lblParent", i));
    lblParent_[k]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblParent_[k]->setWordWrap(true);
    lblParentState_[k] = new QLabel(group);
    lblParentState_[k]->setObjectName(Indexed("lblParentState", i));
    lblParentState_[k]->setWordWrap(true);
    column->addWidget(lblParent_[k]);
    column->addWidget(lblParentState_[k]);

    const auto button = [group, i](const char* name, const QString& text) {
        auto* b = new QPushButton(text, group);
        b->setObjectName(Indexed(name, i));
        // A push button in a QDialog is an auto-default button unless told otherwise, and Enter in
        // a field could then press it instead of OK.
        b->setAutoDefault(false);
        return b;
    };
    btnPutIn_[k] = button("btnPutIn", tr("Put &In from the Party:"));
    cboPutIn_[k] = new QComboBox(group);
    cboPutIn_[k]->setObjectName(Indexed("cboPutIn", i));
    // The width follows the fixed minimum of 16 characters, not the longest entry. The list is
    // refilled at every redraw, and long nicknames would otherwise widen the window.
    cboPutIn_[k]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboPutIn_[k]->setMinimumContentsLength(16);
    auto* putIn = new QHBoxLayout;
    putIn->addWidget(btnPutIn_[k]);
    putIn->addWidget(cboPutIn_[k], 1);
    column->addLayout(putIn);

    btnTakeBack_[k] = button("btnTakeBack", tr("&Take Back into the Party"));
    btnDetails_[k] = button("btnParentDetails", tr("&Details\u2026"));
    btnClear_[k] = button("btnClearParent", tr("Clear"));
    auto* takeBack = new QHBoxLayout;
    takeBack->addWidget(btnTakeBack_[k]);
    takeBack->addWidget(btnDetails_[k]);
    takeBack->addStretch(1);
    takeBack->addWidget(btnClear_[k]);
    column->addLayout(takeBack);

    auto* files = new QHBoxLayout;
    btnCopy_[k] = button("btnCopyParent", tr("Copy"));
    QPushButton* paste = button("btnPasteParent", tr("Paste"));
    btnExport_[k] = button("btnExportParent", tr("Export\u2026"));
    btnExport_[k]->setToolTip(tr("Writes the parent into a .pk2 member file"));
    QPushButton* import = button("btnImportParent", tr("Import\u2026"));
    import->setToolTip(tr("Reads a .pk2 member file into this place; a .pk2 dropped on the "
                          "row does the same"));
    for (QPushButton* b : {btnCopy_[k], paste, btnExport_[k], import}) {
        files->addWidget(b);
    }
    files->addStretch(1);
    column->addLayout(files);
    lblParentNote_[k] = MakeHints(group, Indexed("lblParentNote", i));
    lblParentNote_[k]->hide();
    column->addWidget(lblParentNote_[k]);
    column->addStretch(1);

    connect(btnPutIn_[k], &QPushButton::clicked, this, [this, k] { PutIn(k); });
    connect(btnTakeBack_[k], &QPushButton::clicked, this, [this, k] { TakeBack(k); });
    connect(btnClear_[k], &QPushButton::clicked, this, [this, k] { Clear(k); });
    connect(btnDetails_[k], &QPushButton::clicked, this, [this, k] { Details(k); });
    connect(btnCopy_[k], &QPushButton::clicked, this, [this, k] { CopyParent(k); });
    connect(paste, &QPushButton::clicked, this, [this, k] { PasteParent(k); });
    // The file dialog only finds a path; the work is in ExportFile and ImportFile, which need no
    // dialog. ImportFile also serves files dropped on the row.
    connect(btnExport_[k], &QPushButton::clicked, this, [this, k] {
        QFileDialog dialog(this, tr("Export Parent"));
        SetUpFileDialog(dialog, QStringLiteral("dlgExportParent"), FileUse::Save,
                        {tr("Gen 2 members (*.pk2)"), tr("All files (*)")});
        // A name typed without a suffix gets one: "first" is written as "first.pk2".
        dialog.setDefaultSuffix(QStringLiteral("pk2"));
        // Starts in the folder of the loaded file, not in the program's working directory.
        dialog.setDirectory(QFileInfo(FromPath(model_.Path())).absolutePath());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            ExportFile(k, dialog.selectedFiles().first());
        }
    });
    connect(import, &QPushButton::clicked, this, [this, k] {
        QFileDialog dialog(this, tr("Import Parent"));
        SetUpFileDialog(dialog, QStringLiteral("dlgImportParent"), FileUse::Open,
                        {tr("Gen 2 members (*.pk2)"), tr("All files (*)")});
        dialog.setDirectory(QFileInfo(FromPath(model_.Path())).absolutePath());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            ImportFile(k, dialog.selectedFiles().first());
        }
    });
    return group;
}

// Builds the egg's controls. Their handlers use dayCare_ without a test, so they may run only
// while the block is there; the constructor disables the whole group when it is not.
QWidget* DayCareDialog::BuildEgg(QWidget* parent) {
    auto* group = new QGroupBox(tr("The egg"), parent);
    group->setObjectName(QStringLiteral("grpEgg"));
    auto* column = new QVBoxLayout(group);
    lblEgg_ = new QLabel(group);
    lblEgg_->setObjectName(QStringLiteral("lblEgg"));
    column->addWidget(lblEgg_);
    auto* first = new QHBoxLayout;
    auto* speciesCaption = new QLabel(tr("&Species:"), group);
    cboEggSpecies_ = new QComboBox(group);
    cboEggSpecies_->setObjectName(QStringLiteral("cboEggSpecies"));
    // Filled before currentIndexChanged is connected below. Connected earlier, filling the list
    // could call EggSpeciesPicked, which would write a species and redraw widgets that do not
    // exist yet.
    names::FillNameList(cboEggSpecies_, names::Species);
    speciesCaption->setBuddy(cboEggSpecies_);
    chkEggReady_ = new QCheckBox(tr("Egg &ready"), group);
    chkEggReady_->setObjectName(QStringLiteral("chkEggReady"));
    chkCompatible_ = new QCheckBox(tr("The two &get along"), group);
    chkCompatible_->setObjectName(QStringLiteral("chkCompatible"));
    first->addWidget(speciesCaption);
    first->addWidget(cboEggSpecies_);
    first->addSpacing(12);
    first->addWidget(chkEggReady_);
    first->addSpacing(12);
    first->addWidget(chkCompatible_);
    first->addStretch(1);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    for (std::size_t d = 0; d < spnEggDv_.size(); ++d) {
        auto* caption = new QLabel(tr(DvNames[d]) + QStringLiteral(":"), group);
        spnEggDv_[d] =
            MakeSpin(group, QStringLiteral("spnEgg") + QLatin1String(DvNames[d]), rules::DvMaximum);
        caption->setBuddy(spnEggDv_[d]);
        second->addWidget(caption);
        second->addWidget(spnEggDv_[d]);
        second->addSpacing(8);
        connect(spnEggDv_[d], &QSpinBox::valueChanged, this, &DayCareDialog::EggDvsEdited);
    }
    lblEggShiny_ = new QLabel(group);
    lblEggShiny_->setObjectName(QStringLiteral("lblEggShiny"));
    auto* shiny = new QPushButton(tr("Make &Shiny"), group);
    shiny->setObjectName(QStringLiteral("btnEggShiny"));
    shiny->setAutoDefault(false);
    second->addWidget(lblEggShiny_);
    second->addWidget(shiny);
    second->addStretch(1);
    column->addLayout(second);

    connect(cboEggSpecies_, &QComboBox::currentIndexChanged, this,
            &DayCareDialog::EggSpeciesPicked);
    connect(shiny, &QPushButton::clicked, this, &DayCareDialog::EggShiny);
    // Goes through Store like the other edits, because the egg's label, the hints and the box's
    // own enabled state depend on the flag.
    connect(chkEggReady_, &QCheckBox::toggled, this, [this](bool ready) {
        dayCare_->SetEggReady(ready);
        Store();
    });
    connect(chkCompatible_, &QCheckBox::toggled, this, [this](bool compatible) {
        dayCare_->SetCompatible(compatible);
        Store();
    });
    return group;
}

QWidget* DayCareDialog::BuildBeasts(QWidget* parent) {
    grpBeasts_ = new QGroupBox(tr("Roaming beasts"), parent);
    grpBeasts_->setObjectName(QStringLiteral("grpBeasts"));
    auto* column = new QVBoxLayout(grpBeasts_);
    lblBeastsMissing_ = MakeHints(grpBeasts_, QStringLiteral("lblBeastsMissing"));
    column->addWidget(lblBeastsMissing_);
    auto* table = new QWidget(grpBeasts_);
    table->setObjectName(QStringLiteral("beastTable"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    // The heads cover grid columns 1 to 9. The two empty ones stand over the shiny label and its
    // button in columns 7 and 8; the tick box in column 0 and the roll button in column 10 have
    // none.
    const QStringList heads = {tr("Level"), tr("HP"),  tr("Atk"), tr("Def"), tr("Spd"),
                               tr("Spc"),   QString(), QString(), tr("Map")};
    for (int c = 0; c < heads.size(); ++c) {
        grid->addWidget(new QLabel(heads[c], table), 0, c + 1);
    }
    for (std::size_t k = 0; k < roaming::BeastCount; ++k) {
        const int i = static_cast<int>(k);
        const int row = i + 1;
        chkBeastPresent_[k] = new QCheckBox(BeastName(k), table);
        chkBeastPresent_[k]->setObjectName(Indexed("chkBeastPresent", i));
        chkBeastPresent_[k]->setToolTip(tr("Roaming; untick for caught or beaten"));
        grid->addWidget(chkBeastPresent_[k], row, 0);
        // Level and HP are one byte each in RoamBeast. The limit of 255 is what keeps the casts in
        // BeastEdited from cutting a value off.
        spnBeastLevel_[k] = MakeSpin(table, Indexed("spnBeastLevel", i), 255);
        spnBeastHp_[k] = MakeSpin(table, Indexed("spnBeastHp", i), 255);
        grid->addWidget(spnBeastLevel_[k], row, 1);
        grid->addWidget(spnBeastHp_[k], row, 2);
        for (std::size_t d = 0; d < 4; ++d) {
            // The joined name is a temporary that lives until the end of this statement, so the
            // pointer from c_str() holds for the whole call to Indexed.
            spnBeastDv_[k][d] =
                MakeSpin(table, Indexed((std::string("spnBeast") + DvNames[d]).c_str(), i),
                         rules::DvMaximum);
            grid->addWidget(spnBeastDv_[k][d], row, 3 + static_cast<int>(d));
            connect(spnBeastDv_[k][d], &QSpinBox::valueChanged, this,
                    [this, k] { BeastEdited(k); });
        }
        lblBeastShiny_[k] = new QLabel(table);
        lblBeastShiny_[k]->setObjectName(Indexed("lblBeastShiny", i));
        grid->addWidget(lblBeastShiny_[k], row, 7);
        btnBeastShiny_[k] = new QPushButton(tr("Make Shiny"), table);
        btnBeastShiny_[k]->setObjectName(Indexed("btnBeastShiny", i));
        btnBeastShiny_[k]->setAutoDefault(false);
        grid->addWidget(btnBeastShiny_[k], row, 8);
        cboBeastMap_[k] = new QComboBox(table);
        cboBeastMap_[k]->setObjectName(Indexed("cboBeastMap", i));
        cboBeastMap_[k]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboBeastMap_[k]->setMinimumContentsLength(12);
        grid->addWidget(cboBeastMap_[k], row, 9);
        btnBeastRoll_[k] = new QPushButton(tr("Roll Anew"), table);
        btnBeastRoll_[k]->setObjectName(Indexed("btnBeastRoll", i));
        btnBeastRoll_[k]->setAutoDefault(false);
        btnBeastRoll_[k]->setToolTip(tr("HP 0: the game draws new DVs and gives full HP at the "
                                        "next encounter"));
        grid->addWidget(btnBeastRoll_[k], row, 10);

        connect(chkBeastPresent_[k], &QCheckBox::toggled, this,
                [this, k](bool present) { BeastPresent(k, present); });
        connect(spnBeastLevel_[k], &QSpinBox::valueChanged, this, [this, k] { BeastEdited(k); });
        connect(spnBeastHp_[k], &QSpinBox::valueChanged, this, [this, k] { BeastEdited(k); });
        connect(btnBeastShiny_[k], &QPushButton::clicked, this, [this, k] { BeastShiny(k); });
        connect(cboBeastMap_[k], &QComboBox::currentIndexChanged, this,
                [this, k] { BeastMapPicked(k); });
        connect(btnBeastRoll_[k], &QPushButton::clicked, this, [this, k] { BeastRoll(k); });
    }
    // The map column takes the spare width; the number boxes keep theirs.
    grid->setColumnStretch(9, 1);
    column->addWidget(table);
    lblBeastHints_ = MakeHints(grpBeasts_, QStringLiteral("lblBeastHints"));
    column->addWidget(lblBeastHints_);
    return grpBeasts_;
}

void DayCareDialog::accept() {
    // One edit: the party as put in and taken back, the day-care and the
    // beasts. The window is modal: the records are still those it copied.
    const StateRecords copy = copy_;
    model_.Edit(tr("Day-Care and Roaming Beasts"),
                [&copy](StateRecords& records) { records = copy; });
    QDialog::accept();
}

// The last step of a successful edit. dayCare_ and beasts_ are the source and the blocks in copy_
// are derived from them, so a change made directly to a block would be overwritten by the next
// call. Both blocks are encoded whichever was edited; a missing one stays missing. The redraw then
// brings labels, hints and enabled states into line.
void DayCareDialog::Store() {
    if (dayCare_) {
        copy_.DayCareBlock = EncodeDayCare(*dayCare_);
    }
    if (beasts_) {
        copy_.BeastBlock = EncodeBeasts(*beasts_);
    }
    ShowDayCare();
    ShowBeasts();
}

// Shows why an action on this parent was refused. Empty text gives an empty list, which is how a
// later success removes an old message.
void DayCareDialog::Note(std::size_t parent, const QString& text) {
    ShowHints(lblParentNote_.at(parent), text.isEmpty() ? QStringList() : QStringList{text});
}

// Redraws both parents, the egg and the hints from dayCare_ and the party in copy_, and changes
// neither. It runs after every Store, so no widget needs to be updated by a handler itself.
void DayCareDialog::ShowDayCare() {
    if (!dayCare_) {
        return;
    }
    const DayCare& d = *dayCare_;
    // Counted in the copy, so that a member just put in or taken back already shows in the lists.
    const std::size_t count = PartyCountOf(copy_);
    for (std::size_t k = 0; k < Slots.size(); ++k) {
        const BoxMon& mon = d.Parent(Slots[k]);
        // Empty for a species byte without base data. Such a parent is still described by its
        // stored level, but cannot be copied, exported or opened in the details.
        const std::optional<rules::SpeciesData> data = rules::FindSpecies(mon.Species());
        QString text;
        if (mon.Species() == 0) {
            text = tr("Empty");
        } else {
            text = tr("%1 \u2014 %2, level %3")
                       .arg(ShownName(mon.Nickname, layout::NicknameLength),
                            RowText(names::Species, mon.Species()))
                       .arg(mon.Level());
            if (data) {
                // The record keeps its stored level while its experience can stand for another
                // one. With level 20 stored and experience enough for 23, the text reads "level 20
                // (level 23 by its experience now)".
                const int now = rules::LevelForExperience(data->Growth, mon.Experience());
                if (now != mon.Level()) {
                    text += tr(" (level %1 by its experience now)").arg(now);
                }
            }
        }
        lblParent_[k]->setText(text);
        // HasParent, not the species, decides whether the place counts as taken. The two can
        // disagree, so the label above may name a record while this line calls the place empty.
        QString state = d.HasParent(Slots[k]) ? (k == 0 ? tr("Kept by the day-care man.")
                                                        : tr("Kept by the day-care lady."))
                                              : tr("The place is empty to the game.");
        if (d.HasParent(Slots[0]) && d.HasParent(Slots[1]) && d.Compatible()) {
            state += QStringLiteral(" ") + tr("The two get along.");
        }
        lblParentState_[k]->setText(state);
        btnCopy_[k]->setEnabled(data.has_value());
        btnDetails_[k]->setEnabled(data.has_value());
        btnExport_[k]->setEnabled(data.has_value());
        btnTakeBack_[k]->setEnabled(d.HasParent(Slots[k]));
        // Also enabled for a record left in a place that counts as empty, so that it can be wiped.
        // Taking back needs the place to be taken.
        btnClear_[k]->setEnabled(d.HasParent(Slots[k]) || mon.Species() != 0);
        btnPutIn_[k]->setEnabled(!d.HasParent(Slots[k]) && count > 0);
        cboPutIn_[k]->setEnabled(!d.HasParent(Slots[k]) && count > 0);
        const QSignalBlocker hold(cboPutIn_[k]);
        // Keeps the picked row over the refill. With row 5 picked of six members and one gone,
        // min(5, 4) picks row 4. An empty party gives -1, no row at all, which PutIn checks for.
        const int picked = std::max(0, cboPutIn_[k]->currentIndex());
        cboPutIn_[k]->clear();
        for (std::size_t m = 0; m < count; ++m) {
            const PartyMon& member = copy_.Party[m];
            cboPutIn_[k]->addItem(
                tr("#%1 %2 (%3, level %4)")
                    .arg(m + 1)
                    .arg(ShownName(copy_.PartyNicknames[m], layout::NicknameLength),
                         ListName(names::Species, member.Species()))
                    .arg(member.Level()));
        }
        cboPutIn_[k]->setCurrentIndex(std::min(picked, cboPutIn_[k]->count() - 1));
    }

    const std::uint8_t egg = d.Egg.Species();
    const bool known = rules::FindSpecies(egg).has_value();
    lblEgg_->setText(d.EggReady() ? tr("Egg ready: the day-care man has an egg of %1 to give.")
                                        .arg(RowText(names::Species, egg))
                                  : tr("No egg ready."));
    names::ShowByte(cboEggSpecies_, egg);
    const std::array<int, 4> dvs = DvArray(d.Egg.Dvs());
    for (std::size_t i = 0; i < dvs.size(); ++i) {
        Fill(spnEggDv_[i], dvs[i]);
    }
    lblEggShiny_->setText(rules::IsShiny(d.Egg.Dvs()) ? tr("Shiny") : tr("Not shiny"));
    Fill(chkEggReady_, d.EggReady());
    // An egg of an unknown species cannot be marked ready, but one that already is can still be
    // unticked.
    chkEggReady_->setEnabled(known || d.EggReady());
    Fill(chkCompatible_, d.Compatible());

    std::vector<std::string> hints;
    for (const DayCareHint& hint : DayCareHints(d, SpeciesRow)) {
        hints.push_back(hint.Text);
    }
    ShowHints(lblDayCareHints_, hints);
}

// Redraws the three rows from beasts_, and like ShowDayCare leaves the data as it is.
void DayCareDialog::ShowBeasts() {
    if (!beasts_) {
        return;
    }
    for (std::size_t k = 0; k < roaming::BeastCount; ++k) {
        const RoamBeast& beast = (*beasts_)[k];
        Fill(chkBeastPresent_[k], beast.Present());
        Fill(spnBeastLevel_[k], beast.Level);
        Fill(spnBeastHp_[k], beast.Hp);
        const std::array<int, 4> dvs = DvArray(beast.Dvs());
        for (std::size_t d = 0; d < 4; ++d) {
            Fill(spnBeastDv_[k][d], dvs[d]);
        }
        lblBeastShiny_[k]->setText(rules::IsShiny(beast.Dvs()) ? tr("Shiny") : tr("Not shiny"));
        // The 16 maps of the roaming table; a map off it stays, as a row of
        // its own, until another is picked.
        {
            // Filling the list changes its current row, and that signal leads to BeastMapPicked.
            // Unblocked, the first map added would become the current row and be written into the
            // beast, before its real map is looked up below.
            const QSignalBlocker hold(cboBeastMap_[k]);
            cboBeastMap_[k]->clear();
            for (const rules::MapId map : rules::RoamMaps()) {
                cboBeastMap_[k]->addItem(MapText(map), MapData(map));
            }
            int at = cboBeastMap_[k]->findData(MapData(beast.Map));
            if (at < 0) {
                cboBeastMap_[k]->addItem(MapText(beast.Map), MapData(beast.Map));
                at = cboBeastMap_[k]->count() - 1;
            }
            cboBeastMap_[k]->setCurrentIndex(at);
        }
        // The tick box is left out of this list: it must stay usable, as it is the way to bring a
        // beast back.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 spnBeastLevel_[k], spnBeastHp_[k], spnBeastDv_[k][0], spnBeastDv_[k][1],
                 spnBeastDv_[k][2], spnBeastDv_[k][3], btnBeastShiny_[k], cboBeastMap_[k],
                 btnBeastRoll_[k]}) {
            w->setEnabled(beast.Present());
        }
    }
    std::vector<std::string> hints;
    for (const BeastHint& hint : BeastHints(*beasts_)) {
        hints.push_back(hint.Text);
    }
    ShowHints(lblBeastHints_, hints);
}

// Moves a party member into the place. The rows of the list were filled in party order, so the row
// index is the party index. The refusal is asked for first, and the move, which works on both the
// party and dayCare_, runs only on None.
void DayCareDialog::PutIn(std::size_t parent) {
    const int index = cboPutIn_.at(parent)->currentIndex();
    if (!dayCare_ || index < 0) {
        return;
    }
    const DayCareRefusal refusal =
        PutInRefusal(copy_, *dayCare_, Slots[parent], static_cast<std::size_t>(index));
    if (refusal == DayCareRefusal::None) {
        PutInDayCare(copy_, *dayCare_, Slots[parent], static_cast<std::size_t>(index));
    }
    Note(parent, QString::fromStdString(RefusalText(refusal)));
    Store();
}

// The reverse of PutIn, with the same order: ask for a refusal, move only on None, then note and
// redraw. The party in copy_ and dayCare_ are handed over together, since the parent leaves one
// for the other.
void DayCareDialog::TakeBack(std::size_t parent) {
    if (!dayCare_) {
        return;
    }
    const DayCareRefusal refusal = TakeBackRefusal(copy_, *dayCare_, Slots[parent]);
    if (refusal == DayCareRefusal::None) {
        TakeBackParent(copy_, *dayCare_, Slots[parent]);
    }
    Note(parent, QString::fromStdString(RefusalText(refusal)));
    Store();
}

void DayCareDialog::Details(std::size_t parent) {
    if (!dayCare_) {
        return;
    }
    const BoxMember member{dayCare_->Parent(Slots[parent]), false};
    MemberDetailsDialog details(model_, member,
                                parent == 0 ? tr("Parent 1 (with the day-care man)")
                                            : tr("Parent 2 (with the day-care lady)"),
                                this);
    if (details.exec() == QDialog::Accepted) {
        // Written only when the details were closed with OK, and even then only into this window's
        // copy: Cancel here still drops it.
        dayCare_->Parent(Slots[parent]) = details.BoxResult().Mon;
        Store();
    }
}

void DayCareDialog::Clear(std::size_t parent) {
    if (dayCare_) {
        ClearParent(*dayCare_, Slots[parent]);
        Note(parent, {});
        Store();
    }
}

// Reads a member file into the place and returns whether it was taken. An unreadable file and a
// refused member each leave a note and return before Store, so the fields stay as they were.
// Shared by the Import button and by drops.
bool DayCareDialog::ImportFile(std::size_t parent, const QString& path) {
    if (!dayCare_) {
        return false;
    }
    const Pk2Result read = ReadMemberFile(ToPath(path));
    if (!read.Member) {
        Note(parent, QString::fromStdString(read.Error));
        return false;
    }
    // PlaceParent only says yes or no; PlaceRefusal is asked for the reason afterwards, for the
    // message.
    if (!PlaceParent(*dayCare_, Slots[parent], *read.Member)) {
        Note(parent,
             tr("\"%1\" was not imported: %2")
                 .arg(path, QString::fromStdString(RefusalText(PlaceRefusal(*read.Member)))));
        return false;
    }
    Note(parent, {});
    Store();
    return true;
}

// Writes the parent as it stands in the window, including edits not yet confirmed with OK.
bool DayCareDialog::ExportFile(std::size_t parent, const QString& path) {
    if (!dayCare_) {
        return false;
    }
    return WriteMemberFile(this, path, AsFileMember(dayCare_->Parent(Slots[parent])));
}

// Uses the same AsFileMember conversion as ExportFile, so the clipboard and a file carry the same
// record.
void DayCareDialog::CopyParent(std::size_t parent) {
    if (!dayCare_) {
        return;
    }
    const MemberRecord member = AsFileMember(dayCare_->Parent(Slots[parent]));
    QApplication::clipboard()->setMimeData(MemberMimeData(member)); // the clipboard owns it
}

// ImportFile with the clipboard as its source: the same PlaceParent check, and the same early
// return without Store on failure. The message has no path to name.
bool DayCareDialog::PasteParent(std::size_t parent) {
    if (!dayCare_) {
        return false;
    }
    const Pk2Result read = MemberFromMimeData(QApplication::clipboard()->mimeData());
    if (!read.Member) {
        Note(parent, QString::fromStdString(read.Error));
        return false;
    }
    if (!PlaceParent(*dayCare_, Slots[parent], *read.Member)) {
        Note(parent, QString::fromStdString(RefusalText(PlaceRefusal(*read.Member))));
        return false;
    }
    Note(parent, {});
    Store();
    return true;
}

void DayCareDialog::EggSpeciesPicked() {
    SetEggSpecies(*dayCare_, names::PickedByte(cboEggSpecies_));
    Store();
}

// One box changed, but all four are read. That works because every redraw fills all of them from
// the egg, so the other three hand back the values they were given.
void DayCareDialog::EggDvsEdited() {
    dayCare_->Egg.SetDvs(DvsOf(spnEggDv_));
    Store();
}

void DayCareDialog::EggShiny() {
    // In Gen 2 the gender follows from the Attack DV and the species' gender ratio, so the ratio
    // goes along with the DVs to be changed. A species without base data has none to give.
    const std::optional<rules::SpeciesData> data = rules::FindSpecies(dayCare_->Egg.Species());
    dayCare_->Egg.SetDvs(rules::MakeShiny(dayCare_->Egg.Dvs(),
                                          data ? std::optional(data->GenderRatio) : std::nullopt));
    Store();
}

// Shared by the level, HP and DV boxes of a row. It writes all six values back, which relies on
// ShowBeasts having filled each of them from this beast.
void DayCareDialog::BeastEdited(std::size_t k) {
    RoamBeast& beast = beasts_->at(k);
    beast.Level = static_cast<std::uint8_t>(spnBeastLevel_[k]->value());
    beast.Hp = static_cast<std::uint8_t>(spnBeastHp_[k]->value());
    beast.SetDvs(DvsOf(spnBeastDv_[k]));
    Store();
}

// SetRoaming also gets k, as the beast's record alone does not tell it which of the three it is.
// The redraw after Store then enables or disables the rest of the row.
void DayCareDialog::BeastPresent(std::size_t k, bool present) {
    if (present) {
        SetRoaming(beasts_->at(k), k);
    } else {
        SetGone(beasts_->at(k));
    }
    Store();
}

void DayCareDialog::BeastMapPicked(std::size_t k) {
    // Undoes MapData: 773 gives group 773 >> 8 = 3 and number 773 & 0xFF = 5. A list without a
    // current row would read as 0, group 0 and number 0, so this must not run while the list is
    // being refilled.
    const int data = cboBeastMap_[k]->currentData().toInt();
    beasts_->at(k).Map = {static_cast<std::uint8_t>(data >> 8),
                          static_cast<std::uint8_t>(data & 0xFF)};
    Store();
}

void DayCareDialog::BeastShiny(std::size_t k) {
    RoamBeast& beast = beasts_->at(k);
    beast.SetDvs(rules::MakeShiny(beast.Dvs(), std::nullopt)); // the three are genderless
    Store();
}

void DayCareDialog::BeastRoll(std::size_t k) {
    RollAnew(beasts_->at(k));
    Store();
}

// Handles .pk2 files dragged onto a parent's group. A drag is accepted only if there is a day-care
// to edit and DroppedMember finds a file; other events go on to QDialog.
bool DayCareDialog::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t k = 0; k < grpParent_.size(); ++k) {
        if (watched != grpParent_[k]) {
            continue;
        }
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
            // both. The move must be accepted as well as the enter, or the drop may be refused.
            auto* drag = static_cast<QDropEvent*>(event);
            if (dayCare_ && !DroppedMember(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = DroppedMember(drop->mimeData());
            if (!path.isEmpty()) {
                drop->acceptProposedAction();
                // The result is not needed here: ImportFile leaves its own note on the row, and
                // the drop counts as handled either way.
                ImportFile(k, path);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Adds the menu entry that opens the window. It is enabled from the first load on, and never
// disabled again here. The model is captured by reference and so must outlive the window that owns
// the connection.
QAction* DayCareDialog::AddMenuEntry(QMenu* menu, StateModel& model, QWidget* window) {
    QAction* action = MakeAction(menu, "mnuEditDayCare", tr("Day-&Care and Roaming Beasts\u2026"));
    action->setEnabled(model.IsLoaded());
    menu->addAction(action);
    QObject::connect(&model, &StateModel::Loaded, action, [action] { action->setEnabled(true); });
    QObject::connect(action, &QAction::triggered, window, [&model, window] {
        // Asked again when triggered, since the enabled state only records that a load took place.
        if (model.IsLoaded()) {
            DayCareDialog dialog(model, window);
            dialog.exec(); // OK is one edit, which the views show
        }
    });
    return action;
}

} // namespace velmora
