/*
 * Shows the bag, badges, coins and Pokédex of a loaded state in a modal window and edits them in a
 * private copy, copy_. The tabs are built from that copy; from then on each control's handler
 * writes its own change into it, and the hints are worked out again from the stored bytes rather
 * than from the controls. Nothing here touches the model until accept() hands the edited blocks
 * over in one step. Values too large for a box are shown at the box's maximum but stay as they are
 * in the copy until that box is changed, so filling a control must not fire its handler.
 */
#include "ui/bagdialog.h"

#include "codecs/basedata.h"
#include "state/bag.h"
#include "ui/controls.h"
#include "ui/names/namelists.h"
#include "ui/nametext.h"
#include "ui/statemodel.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <string_view>

namespace velmora {

namespace L = layout;

namespace {

// Badge k is bit k of the Johto byte, then bit k - 8 of the Kanto byte.
constexpr std::array<const char*, L::BadgeCount> BadgeNames = {
    "Zephyr",  "Hive",    "Plain",   "Fog",     "Mineral", "Storm", "Glacier", "Rising",
    "Boulder", "Cascade", "Thunder", "Rainbow", "Soul",    "Marsh", "Volcano", "Earth"};

// Pokédex table columns.
enum DexColumn { DexNumber = 0, DexName = 1, DexSeen = 2, DexCaught = 3 };

// The view is converted with its explicit length, so the row need not end in a null character.
QString RowText(const names::NameList& list, std::uint8_t id) {
    const std::string_view row = list[id];
    return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
}

// The text after "<id>-" of a name list row: "191-TM 1-Dynamic Punch" gives
// "TM 1-Dynamic Punch".
QString NameOfRow(const names::NameList& list, std::uint8_t id) {
    // Cuts at the first hyphen only, so later ones stay in the name. In a row without a hyphen
    // indexOf gives -1, and mid(0) returns the whole row.
    const QString row = RowText(list, id);
    return row.mid(row.indexOf(u'-') + 1);
}

// "TM01 Dynamic Punch" from the item list's row "TM 1-Dynamic Punch".
QString MachineCaption(std::size_t index) {
    // For "TM 1-Dynamic Punch" the space is at 2 and the hyphen at 4, so the number is the one
    // character from 3, "1", padded to "01". The hyphen is searched for from the space on. The
    // code relies on this row shape and has no fallback for another.
    const QString name = NameOfRow(names::Items, bag::MachineItem(index));
    const qsizetype space = name.indexOf(u' ');
    const qsizetype hyphen = name.indexOf(u'-', space);
    const QString kind = name.left(space);
    const int number = name.mid(space + 1, hyphen - space - 1).toInt();
    return kind + QStringLiteral("%1 ").arg(number, 2, 10, QChar(u'0')) + name.mid(hyphen + 1);
}

// The range is set here, before any value, because a spin box forces a value into the range it has
// at that moment.
QSpinBox* MakeSpin(QWidget* parent, const QString& name, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

// Shows a stored byte or number in a box of 0..maximum without a signal; a
// value above the box's range shows as its maximum (a hint says so).
void ShowValue(QSpinBox* spin, int value) {
    // A stored 120 in a box of 0 to 99 shows as 99. As no signal is sent, no handler runs and the
    // stored byte stays 120.
    Fill(spin, std::min(value, spin->maximum()));
}

QLabel* MakeHints(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// An empty list hides the label, so that it takes no room in the tab's layout.
void ShowHints(QLabel* label, const QStringList& hints) {
    label->setText(hints.join(u'\n'));
    label->setVisible(!hints.isEmpty());
}

// A scroll area over content that is taller than the window, as wide as the
// content; Tab moves through its controls and scrolls them into view.
QScrollArea* Scrolling(QWidget* content, const QString& name) {
    // The area takes ownership of the content. It has no parent itself yet; the layout it is added
    // to gives it one.
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false); // the tab's own background
    content->setAutoFillBackground(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar switched off, a narrower area would cut off the right edge of the
    // content with no way to reach it. The width of the vertical bar is added because that bar
    // takes its room from the viewport.
    area->setMinimumWidth(content->sizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width());
    return area;
}

// A count of 0 has no slot to stand after, hence the separate wording; a count of 3 gives "after
// slot 3".
QString EndPlace(std::size_t count) {
    return count == 0 ? QStringLiteral("before slot 1")
                      : QStringLiteral("after slot %1").arg(count);
}

} // namespace

// One pocket of item and quantity pairs: its count, a row per counted slot,
// and the hints. It edits the pocket's bytes in the window's copy; a slot
// that the count takes in again shows what it still holds.
class PocketEditor : public QWidget {
  public:
    // The object names and switches by which two pockets share this one class. Item, Quantity and
    // Slot are stems to which Indexed adds the slot's number, counted from 0, while the captions
    // count from 1.
    struct Names {
        QString Count;    // the count box
        QString Item;     // the item lists, Item_k
        QString Quantity; // the quantity boxes, Quantity_k
        QString Slot;     // the slot captions, Slot_k
        QString Hints;
        QString CountCaption;
        bool Balls = false; // hint at ids that are not balls
        bool Scroll = false;
    };

    // itemRows: the 256 rows of the item list, shared by every slot's list.
    PocketEditor(std::span<std::uint8_t> pocket, const Names& names, QAbstractItemModel* itemRows,
                 QWidget* parent)
        : QWidget(parent), pocket_(pocket), balls_(names.Balls) {
        // The capacity follows from the pocket's bytes and sets both the count box's maximum and
        // the number of rows. Rows are made for the full capacity at once; a change of the count
        // only shows or hides them.
        const std::size_t capacity = bag::PocketCapacity(pocket_);
        auto* layout = new QVBoxLayout(this);
        auto* countRow = new QHBoxLayout;
        auto* countCaption = new QLabel(names.CountCaption, this);
        count_ = MakeSpin(this, names.Count, static_cast<int>(capacity));
        countCaption->setBuddy(count_);
        countRow->addWidget(countCaption);
        countRow->addWidget(count_);
        countRow->addStretch();
        layout->addLayout(countRow);

        // Made without a parent, since it ends up either in the scroll area or directly in this
        // editor's layout, and each of them adopts it.
        auto* rows = new QWidget;
        rows->setObjectName(names.Count + QStringLiteral("Slots"));
        auto* grid = new QGridLayout(rows);
        grid->setContentsMargins(0, 0, 0, 0);
        for (std::size_t k = 0; k < capacity; ++k) {
            const int row = static_cast<int>(k);
            auto* caption = new QLabel(QStringLiteral("Slot %1").arg(k + 1), rows);
            caption->setObjectName(Indexed(qPrintable(names.Slot), row));
            auto* item = new QComboBox(rows);
            item->setObjectName(Indexed(qPrintable(names.Item), row));
            // The combo box uses the shared model without owning it. The model belongs to the
            // dialog and must outlive these lists. It is set before the handler is connected, so a
            // row selected by setting it writes nothing into the pocket.
            item->setModel(itemRows);
            item->setMaxVisibleItems(16);
            // Sized for a long row without measuring all 256 of each list.
            item->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            item->setMinimumContentsLength(24);
            auto* quantity =
                MakeSpin(rows, Indexed(qPrintable(names.Quantity), row), L::QuantityMaximum);
            caption->setBuddy(item);
            captions_.push_back(caption);
            grid->addWidget(caption, row, 0);
            grid->addWidget(item, row, 1);
            grid->addWidget(quantity, row, 2);
            items_.push_back(item);
            quantities_.push_back(quantity);
            // The quantity is read back from the pocket, not from its box: with a stored 120 shown
            // as 99, picking another item must leave the 120 alone.
            connect(item, &QComboBox::currentIndexChanged, this, [this, k] {
                bag::SetPocketSlot(
                    pocket_, k,
                    {names::PickedByte(items_[k]), bag::PocketSlot(pocket_, k).Quantity});
                ShowHints();
            });
            // The counterpart of the item handler: the slot's item byte is passed through
            // unchanged. The cast loses nothing, because the box cannot go above QuantityMaximum.
            connect(quantity, &QSpinBox::valueChanged, this, [this, k](int value) {
                bag::SetPocketSlot(
                    pocket_, k,
                    {bag::PocketSlot(pocket_, k).Item, static_cast<std::uint8_t>(value)});
                ShowHints();
            });
        }
        grid->setColumnStretch(1, 1);
        if (names.Scroll) {
            // The stretch goes to the empty row after the last slot, so that a short list stays at
            // the top instead of spreading over the height.
            grid->setRowStretch(static_cast<int>(capacity), 1);
            layout->addWidget(Scrolling(rows, names.Count + QStringLiteral("Scroll")), 1);
        } else {
            layout->addWidget(rows);
            layout->addStretch();
        }
        hints_ = MakeHints(this, names.Hints);
        layout->addWidget(hints_);

        // The rows are brought in line with the new count before the hints, which look at counted
        // slots only: lowering the count also drops the hints of the slots that leave.
        connect(count_, &QSpinBox::valueChanged, this, [this](int value) {
            bag::SetPocketCount(pocket_, static_cast<std::uint8_t>(value));
            ShowCountedRows();
            ShowHints();
        });
        // Comes last because it needs the count box, the rows and the hint label to exist.
        ShowPocket();
    }

  private:
    // Fills the rows beyond the count as well, while they are hidden. Raising the count later
    // therefore only has to make a row visible to show what its slot holds.
    void ShowPocket() {
        ShowValue(count_, static_cast<int>(bag::ReadPocket(pocket_).Count));
        for (std::size_t k = 0; k < items_.size(); ++k) {
            const ItemSlot slot = bag::PocketSlot(pocket_, k);
            names::ShowByte(items_[k], slot.Item);
            ShowValue(quantities_[k], slot.Quantity);
        }
        ShowCountedRows();
        ShowHints();
    }

    // The rows of the counted slots; the others are out of sight.
    void ShowCountedRows() {
        // Uses the count from the reading, not the raw count byte, which may be larger than the
        // number of rows.
        const std::size_t count = bag::ReadPocket(pocket_).Count;
        for (std::size_t k = 0; k < items_.size(); ++k) {
            captions_[k]->setVisible(k < count);
            items_[k]->setVisible(k < count);
            quantities_[k]->setVisible(k < count);
        }
    }

    // What is odd about the pocket as it stands: a count beyond the pocket, an
    // end byte elsewhere than after the counted slots, and in the counted
    // slots a quantity of 0 or above 99, or (balls) an id that is no ball.
    void ShowHints() {
        // The pocket is read afresh on each call, so that the hints describe the bytes after the
        // latest edit. Out-of-range values can be noticed only here, since the boxes already show
        // them reduced.
        const bag::PocketReading reading = bag::ReadPocket(pocket_);
        const std::size_t capacity = bag::PocketCapacity(pocket_);
        QStringList hints;
        // With a count byte of 20 in a pocket of 12 slots, the hint names 20 as stored and 12 as
        // held and shown.
        if (reading.StoredCount > capacity) {
            hints << QStringLiteral("The count byte says %1, but the pocket holds %2 slots; "
                                    "%2 are shown.")
                         .arg(reading.StoredCount)
                         .arg(capacity);
        }
        // EndAfter is an optional, and an empty one equals no number, so this one test catches
        // both a missing end byte and a misplaced one. With the end byte after slot 3 and a count
        // of 5, the hint says that it stands after slot 3 and that saving a change puts it after
        // slot 5.
        if (reading.EndAfter != reading.Count) {
            const QString where = reading.EndAfter
                                      ? QStringLiteral("The end byte (255) stands %1")
                                            .arg(EndPlace(*reading.EndAfter))
                                      : QStringLiteral("No end byte (255) follows the slots");
            hints << where + QStringLiteral(", but the count is %1; saving a change here puts "
                                            "it %2.")
                                 .arg(reading.Count)
                                 .arg(EndPlace(reading.Count));
        }
        // Slots past the count are skipped: they may hold leftovers that are no concern of the
        // pocket as it stands. One slot can give two hints, one for its item and one for its
        // quantity.
        for (std::size_t k = 0; k < reading.Count; ++k) {
            const ItemSlot slot = bag::PocketSlot(pocket_, k);
            if (balls_ && !bag::IsBall(slot.Item)) {
                hints << QStringLiteral("Slot %1: %2 is not a ball.")
                             .arg(k + 1)
                             .arg(RowText(names::Items, slot.Item));
            }
            if (slot.Quantity == 0) {
                hints << QStringLiteral("Slot %1: the quantity is 0.").arg(k + 1);
            } else if (slot.Quantity > L::QuantityMaximum) {
                // The marker %3 stands twice in the text, and the one argument for it fills both
                // places.
                hints << QStringLiteral("Slot %1: the file holds a quantity of %2, above %3 "
                                        "(shown as %3).")
                             .arg(k + 1)
                             .arg(slot.Quantity)
                             .arg(L::QuantityMaximum);
            }
        }
        // The qualified name is needed: inside the class, plain ShowHints means this member, which
        // hides the free function of that name.
        velmora::ShowHints(hints_, hints);
    }

    // A view into the dialog's copy_, not a copy of its own. Each write through it changes the
    // dialog's records at once, and it is valid only while those records exist.
    std::span<std::uint8_t> pocket_;
    bool balls_;
    QSpinBox* count_ = nullptr;
    std::vector<QLabel*> captions_;
    std::vector<QComboBox*> items_;
    std::vector<QSpinBox*> quantities_;
    QLabel* hints_ = nullptr;
};

// The order matters here. copy_ is filled before the body runs, so the tabs can read it and take
// spans into it, and itemRows_ is made before the tabs because the two pocket editors receive it
// when they are built.
BagDialog::BagDialog(StateModel& model, QWidget* parent)
    : QDialog(parent), model_(model), copy_(model.Records()) {
    setObjectName(QStringLiteral("frmBag"));
    setWindowTitle(QStringLiteral("Bag and Pok\u00e9dex"));
    setModal(true);
    // The font (and palette) of the editor window.
    setAttribute(Qt::WA_WindowPropagation);
    // The item list's 256 rows, made once for the 62 slot lists (filling
    // each list on its own makes the window slow to open).
    QStringList rows;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int id = 0; id < 256; ++id) {
        rows << RowText(names::Items, static_cast<std::uint8_t>(id));
    }
    itemRows_ = new QStringListModel(rows, this);

    auto* layout = new QVBoxLayout(this);
    tbsBag_ = new QTabWidget(this);
    tbsBag_->setObjectName(QStringLiteral("tbsBag"));
    // A tab taller than the window scrolls: OK and Cancel stay in sight.
    const auto scrolled = [](QWidget* tab) {
        // The tab arrives without a parent and is owned by the area from setWidget on; the area in
        // turn goes to the tab widget. Its object name is derived from the tab's, so the tab must
        // be named before this call.
        auto* area = new QScrollArea;
        area->setObjectName(tab->objectName() + QStringLiteral("Scroll"));
        area->setWidget(tab);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->viewport()->setAutoFillBackground(false); // the tab's own background
        tab->setAutoFillBackground(false);
        // Measured by the tab's minimum size, not its preferred one as in Scrolling(): the tab may
        // be squeezed down to what its layout allows, but no further, since there is no horizontal
        // bar.
        area->setMinimumWidth(tab->minimumSizeHint().width() +
                              area->verticalScrollBar()->sizeHint().width());
        return area;
    };
    tbsBag_->addTab(scrolled(BuildBallsTab()), QStringLiteral("Balls"));
    tbsBag_->addTab(scrolled(BuildTmHmTab()), QStringLiteral("TMs and HMs"));
    tbsBag_->addTab(scrolled(BuildPcItemsTab()), QStringLiteral("PC items"));
    tbsBag_->addTab(scrolled(BuildTrainerTab()), QStringLiteral("Trainer"));
    tbsBag_->addTab(BuildPokedexTab(), QStringLiteral("Pok\u00e9dex")); // its table scrolls
    layout->addWidget(tbsBag_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("cmdButtons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Return presses OK from most controls; the Pokédex buttons give up their automatic default so
    // as not to take this over.
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &BagDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BagDialog::reject);

    // Room for about 16 rows of a list, within a 960 x 540 screen.
    resize(FittedWindowSize(this, sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 70,
                                                              fontMetrics().height() * 40))));
}

// Left to Qt, the child widgets would be deleted only after the members, copy_ among them, and the
// row model before the tabs, as it was made first. Deleting the tabs here means that no list
// outlives its model and no pocket editor outlives the bytes its span points into.
BagDialog::~BagDialog() {
    delete tbsBag_; // the slot lists go before the rows they share
}

// Overrides the dialog's own accept, to which the OK button is connected. Handing the changes over
// in a single Edit call keeps them together under one caption.
void BagDialog::accept() {
    // One edit of the window's blocks; a save writes those that differ from
    // the load. The Pokédex only when the file holds one.
    model_.Edit(QStringLiteral("Bag and Pok\u00e9dex"), [this](StateRecords& records) {
        // The blocks are copied one by one, not the whole record set, so that the parts of the
        // records this window does not show are left to the model.
        records.Coins = copy_.Coins;
        records.Badges = copy_.Badges;
        records.TmHm = copy_.TmHm;
        records.Balls = copy_.Balls;
        records.PcItems = copy_.PcItems;
        // Both sides must hold a Pokédex. A state without one must not gain one through this
        // window, and an empty copy must not wipe out one that is there.
        if (records.Pokedex && copy_.Pokedex) {
            records.Pokedex = copy_.Pokedex;
        }
    });
    // Closes the window with the result "accepted". It comes after the edit, so that a caller who
    // sees this result finds the model already changed.
    QDialog::accept();
}

QWidget* BagDialog::BuildBallsTab() {
    PocketEditor::Names names;
    names.Count = QStringLiteral("spnBallCount");
    names.Item = QStringLiteral("cboBall");
    names.Quantity = QStringLiteral("spnBallQuantity");
    names.Slot = QStringLiteral("lblBallSlot");
    names.Hints = QStringLiteral("lblBallHints");
    names.CountCaption = QStringLiteral("&Balls in the pocket:");
    names.Balls = true;
    // The editor gets the copy's own bytes to work on, so nothing has to be collected from it when
    // OK is pressed. It has no parent until the scroll area takes it.
    balls_ = new PocketEditor(copy_.Balls, names, itemRows_, nullptr);
    balls_->setObjectName(QStringLiteral("tabBalls"));
    return balls_;
}

QWidget* BagDialog::BuildPcItemsTab() {
    PocketEditor::Names names;
    names.Count = QStringLiteral("spnPcItemCount");
    names.Item = QStringLiteral("cboPcItem");
    names.Quantity = QStringLiteral("spnPcItemQuantity");
    names.Slot = QStringLiteral("lblPcItemSlot");
    names.Hints = QStringLiteral("lblPcItemHints");
    names.CountCaption = QStringLiteral("&Items in the PC:");
    // Only the slot rows go into an inner scroll area; the count box above and the hints below
    // them stay outside it.
    names.Scroll = true;
    pcItems_ = new PocketEditor(copy_.PcItems, names, itemRows_, nullptr);
    pcItems_->setObjectName(QStringLiteral("tabPcItems"));
    return pcItems_;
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
        // Fills each column downwards before starting the next. Every column of machines takes two
        // grid columns, the caption and the box: k = 40 gives row 40 % 19 = 2 and column 40 / 19 *
        // 2 = 4, with its box in column 5.
        const int row = static_cast<int>(k) % Rows;
        const int column = static_cast<int>(k) / Rows * 2;
        auto* caption = new QLabel(MachineCaption(k), content);
        caption->setObjectName(Indexed("lblTmHm", static_cast<int>(k)));
        QSpinBox* spin =
            MakeSpin(content, Indexed("spnTmHm", static_cast<int>(k)), L::TmHmQuantityMaximum);
        caption->setBuddy(spin);
        ShowValue(spin, copy_.TmHm[k]);
        grid->addWidget(caption, row, column);
        grid->addWidget(spin, row, column + 1);
        spnTmHm_[k] = spin;
        // Writes only the machine whose box changed, so a too large number stored for another one
        // is kept. The index k is captured by value, since the loop variable is gone by the time
        // the handler runs.
        connect(spin, &QSpinBox::valueChanged, this, [this, k](int value) {
            copy_.TmHm[k] = static_cast<std::uint8_t>(value);
            ShowTmHmHints();
        });
    }
    grid->setColumnMinimumWidth(2, fontMetrics().averageCharWidth() * 2);
    grid->setColumnMinimumWidth(4, fontMetrics().averageCharWidth() * 2);
    // Row 19 is the first one below the machines and takes up the spare height.
    grid->setRowStretch(Rows, 1);
    layout->addWidget(Scrolling(content, QStringLiteral("tmHmScroll")), 1);
    lblTmHmHints_ = MakeHints(tab, QStringLiteral("lblTmHmHints"));
    layout->addWidget(lblTmHmHints_);
    // The first call has to wait for the label made just above. The boxes were filled earlier,
    // when there was no label yet, which works only because ShowValue sends no signal.
    ShowTmHmHints();
    return tab;
}

void BagDialog::ShowTmHmHints() {
    QStringList hints;
    for (std::size_t k = 0; k < L::TmHmCount; ++k) {
        // Tests the stored byte, because the box never shows more than the maximum. The hint goes
        // away once the box is changed, as the new value is within the range.
        if (copy_.TmHm[k] > L::TmHmQuantityMaximum) {
            // The first four characters of the caption are the machine's short name: "TM01" from
            // "TM01 Dynamic Punch".
            hints << QStringLiteral("%1: the file holds %2, above %3 (shown as %3).")
                         .arg(MachineCaption(k).left(4))
                         .arg(copy_.TmHm[k])
                         .arg(L::TmHmQuantityMaximum);
        }
    }
    ShowHints(lblTmHmHints_, hints);
}

QWidget* BagDialog::BuildTrainerTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabTrainer"));
    auto* layout = new QVBoxLayout(tab);
    auto* coinsRow = new QHBoxLayout;
    auto* coinsCaption = new QLabel(QStringLiteral("&Coins:"), tab);
    spnCoins_ = MakeSpin(tab, QStringLiteral("spnCoins"), L::CoinsMaximum);
    coinsCaption->setBuddy(spnCoins_);
    ShowValue(spnCoins_, static_cast<int>(copy_.Coins));
    coinsRow->addWidget(coinsCaption);
    coinsRow->addWidget(spnCoins_);
    coinsRow->addStretch();
    layout->addLayout(coinsRow);
    // The first change of the box replaces a stored number above the maximum, and the hint about
    // it disappears with the same call.
    connect(spnCoins_, &QSpinBox::valueChanged, this, [this](int value) {
        copy_.Coins = static_cast<std::uint32_t>(value);
        ShowTrainerHints();
    });

    const std::array<QString, 2> regions = {QStringLiteral("Johto Badges"),
                                            QStringLiteral("Kanto Badges")};
    for (std::size_t r = 0; r < regions.size(); ++r) {
        auto* group = new QGroupBox(regions[r], tab);
        group->setObjectName(Indexed("grpBadges", static_cast<int>(r)));
        auto* grid = new QGridLayout(group);
        for (std::size_t b = 0; b < 8; ++b) {
            // Eight badges to a region: the third Kanto box has r = 1 and b = 2, so it is badge
            // 10, "Thunder".
            const std::size_t badge = r * 8 + b;
            auto* check = new QCheckBox(QString::fromLatin1(BadgeNames[badge]), group);
            check->setObjectName(Indexed("chkBadge", static_cast<int>(badge)));
            // Ticked from the copy before the handler is connected, so building the tab sets no
            // badge bits.
            Fill(check, bag::HasBadge(copy_.Badges, badge));
            // Two columns, read down: bits 0-3, then 4-7.
            grid->addWidget(check, static_cast<int>(b % 4), static_cast<int>(b / 4));
            chkBadge_[badge] = check;
            connect(check, &QCheckBox::toggled, this,
                    [this, badge](bool on) { bag::SetBadge(copy_.Badges, badge, on); });
        }
        layout->addWidget(group);
    }
    layout->addStretch();
    lblTrainerHints_ = MakeHints(tab, QStringLiteral("lblTrainerHints"));
    layout->addWidget(lblTrainerHints_);
    ShowTrainerHints();
    return tab;
}

void BagDialog::ShowTrainerHints() {
    QStringList hints;
    // The maximum is cast to the unsigned type of the coins, so that both sides of the comparison
    // have the same type.
    if (copy_.Coins > static_cast<std::uint32_t>(L::CoinsMaximum)) {
        hints << QStringLiteral("The file holds %1 coins, above %2 (shown as %2).")
                     .arg(copy_.Coins)
                     .arg(L::CoinsMaximum);
    }
    ShowHints(lblTrainerHints_, hints);
}

// Builds the whole tab even for a file without a Pokédex, then disables its controls and shows the
// notice instead. The handlers are connected last, after the table is filled, so that building it
// is not taken for the player's clicks.
QWidget* BagDialog::BuildPokedexTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabPokedex"));
    auto* layout = new QVBoxLayout(tab);
    lblDexUnavailable_ = new QLabel(
        QStringLiteral("This file ends before the Pok\u00e9dex, so it cannot be edited here."),
        tab);
    lblDexUnavailable_->setObjectName(QStringLiteral("lblDexUnavailable"));
    lblDexUnavailable_->setWordWrap(true);
    layout->addWidget(lblDexUnavailable_);

    auto* filterRow = new QHBoxLayout;
    auto* filterCaption = new QLabel(QStringLiteral("&Find:"), tab);
    txtDexFilter_ = new QLineEdit(tab);
    txtDexFilter_->setObjectName(QStringLiteral("txtDexFilter"));
    txtDexFilter_->setPlaceholderText(QStringLiteral("Name or number"));
    txtDexFilter_->setClearButtonEnabled(true);
    filterCaption->setBuddy(txtDexFilter_);
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(txtDexFilter_, 1);
    layout->addLayout(filterRow);

    // One row per species in number order: species s is in row s - 1. Filtering hides rows but
    // never moves them, so this relation holds and the other methods rely on it.
    tblDex_ = new QTableWidget(static_cast<int>(L::SpeciesCount), 4, tab);
    tblDex_->setObjectName(QStringLiteral("tblDex"));
    tblDex_->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Name"),
                                        QStringLiteral("Seen"), QStringLiteral("Caught")});
    tblDex_->verticalHeader()->setVisible(false);
    tblDex_->setSelectionMode(QAbstractItemView::SingleSelection);
    tblDex_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Keeps the texts from being edited; the boxes can still be ticked, as that depends on the
    // item's own flags.
    tblDex_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblDex_->setTabKeyNavigation(false); // Tab leaves the table; the arrows move inside
    tblDex_->setAlternatingRowColors(true);
    tblDex_->setWordWrap(false);
    // A fixed height for each row spares the view from measuring the rows one by one.
    tblDex_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblDex_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const bool available = copy_.Pokedex.has_value();
    for (int s = 1; s <= static_cast<int>(L::SpeciesCount); ++s) {
        const auto id = static_cast<std::uint8_t>(s);
        auto* number = new QTableWidgetItem(QString::number(s));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The name as the game spells it (NIDORAN♀, MR.MIME), in its own text.
        auto* name =
            new QTableWidgetItem(ShownName(rules::SpeciesNameBytes(id), rules::SpeciesNameLength));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tblDex_->setItem(s - 1, DexNumber, number);
        tblDex_->setItem(s - 1, DexName, name);
        for (const int column : {DexSeen, DexCaught}) {
            // Without a check state an item shows no box at all. The state is first set in
            // ShowDexChecks(), so for a file without a Pokédex these two columns stay empty.
            auto* box = new QTableWidgetItem;
            box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                          (available ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            tblDex_->setItem(s - 1, column, box);
        }
    }
    // The columns are sized once to their contents, headings included; after that the name column
    // alone takes the remaining width.
    tblDex_->resizeColumnsToContents();
    tblDex_->horizontalHeader()->setSectionResizeMode(DexName, QHeaderView::Stretch);
    layout->addWidget(tblDex_, 1);

    auto* buttonRow = new QHBoxLayout;
    cmdDexAllSeen_ = new QPushButton(QStringLiteral("All &Seen"), tab);
    cmdDexAllSeen_->setObjectName(QStringLiteral("cmdDexAllSeen"));
    cmdDexAllCaught_ = new QPushButton(QStringLiteral("All C&aught"), tab);
    cmdDexAllCaught_->setObjectName(QStringLiteral("cmdDexAllCaught"));
    cmdDexClearAll_ = new QPushButton(QStringLiteral("C&lear All"), tab);
    cmdDexClearAll_->setObjectName(QStringLiteral("cmdDexClearAll"));
    for (QPushButton* button : {cmdDexAllSeen_, cmdDexAllCaught_, cmdDexClearAll_}) {
        button->setAutoDefault(false); // Return stays with OK
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();
    lblDexTotals_ = new QLabel(tab);
    lblDexTotals_->setObjectName(QStringLiteral("lblDexTotals"));
    buttonRow->addWidget(lblDexTotals_);
    layout->addLayout(buttonRow);

    lblDexUnavailable_->setVisible(!available);
    for (QWidget* w : std::initializer_list<QWidget*>{txtDexFilter_, tblDex_, cmdDexAllSeen_,
                                                      cmdDexAllCaught_, cmdDexClearAll_}) {
        w->setEnabled(available);
    }
    // ShowDexChecks() reads the optional Pokédex without testing it, so it must not be called when
    // there is none.
    if (available) {
        ShowDexChecks();
    }

    // From here on a change of any cell reaches DexItemChanged, also one made by code, unless the
    // table's signals are blocked.
    connect(tblDex_, &QTableWidget::itemChanged, this, &BagDialog::DexItemChanged);
    connect(txtDexFilter_, &QLineEdit::textChanged, this, &BagDialog::FilterDex);
    connect(cmdDexAllSeen_, &QPushButton::clicked, this, [this] { MarkAllDex(DexMark::AllSeen); });
    connect(cmdDexAllCaught_, &QPushButton::clicked, this,
            [this] { MarkAllDex(DexMark::AllCaught); });
    connect(cmdDexClearAll_, &QPushButton::clicked, this,
            [this] { MarkAllDex(DexMark::ClearAll); });
    return tab;
}

// Brings the boxes in line with the flags, never the other way round. With signals on, setting a
// box would run DexItemChanged, whose pairing rule would alter the flags: a species stored as
// caught but not seen would be marked seen merely by being shown. The Pokédex must be present.
void BagDialog::ShowDexChecks() {
    const QSignalBlocker blocker(tblDex_);
    const PokedexFlags& flags = *copy_.Pokedex;
    for (int s = 1; s <= static_cast<int>(L::SpeciesCount); ++s) {
        const auto state = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
        tblDex_->item(s - 1, DexSeen)->setCheckState(state(bag::PokedexBit(flags.Seen, s)));
        tblDex_->item(s - 1, DexCaught)->setCheckState(state(bag::PokedexBit(flags.Caught, s)));
    }
    ShowDexTotals();
}

// A box the player ticked or cleared. Catching a species also marks it seen;
// clearing "seen" also clears "caught".
void BagDialog::DexItemChanged(QTableWidgetItem* item) {
    // The signal comes for changes in the number and name columns too; those carry no flag.
    if (!copy_.Pokedex || (item->column() != DexSeen && item->column() != DexCaught)) {
        return;
    }
    const int species = item->row() + 1;
    const bool on = item->checkState() == Qt::Checked;
    PokedexFlags& flags = *copy_.Pokedex;
    if (item->column() == DexCaught) {
        bag::SetPokedexBit(flags.Caught, species, on);
        if (on && !bag::PokedexBit(flags.Seen, species)) {
            // Ticking the other box calls this function again before setCheckState returns, and
            // that inner call sets the seen bit. It goes no deeper, because a box of "seen" acts
            // on "caught" only when it is cleared. Ticking "caught" in row 24 thus sets both bits
            // of species 25.
            tblDex_->item(item->row(), DexSeen)->setCheckState(Qt::Checked);
        }
    } else {
        bag::SetPokedexBit(flags.Seen, species, on);
        if (!on && bag::PokedexBit(flags.Caught, species)) {
            // The same in the other direction: the inner call clears the caught bit and ends
            // there, since clearing "caught" leaves "seen" alone.
            tblDex_->item(item->row(), DexCaught)->setCheckState(Qt::Unchecked);
        }
    }
    ShowDexTotals();
}

// Every species seen (caught as it was), every species caught (and so
// seen), or none seen or caught. The bits after species 251 stay.
void BagDialog::MarkAllDex(DexMark mark) {
    if (!copy_.Pokedex) {
        return;
    }
    PokedexFlags& flags = *copy_.Pokedex;
    for (int s = 1; s <= static_cast<int>(L::SpeciesCount); ++s) {
        // AllSeen and AllCaught both set the seen bit, and ClearAll clears it. The caught bit is
        // left alone for AllSeen, set for AllCaught and cleared for ClearAll. Rows hidden by the
        // filter are included, as the loop goes over the species and not over the visible rows.
        bag::SetPokedexBit(flags.Seen, s, mark != DexMark::ClearAll);
        if (mark != DexMark::AllSeen) {
            bag::SetPokedexBit(flags.Caught, s, mark == DexMark::AllCaught);
        }
    }
    // The flags are changed directly and the table is then redrawn from them with its signals
    // blocked, so the one-box handler does not run for each species.
    ShowDexChecks();
}

// Shows the species whose number is the text or whose name holds it.
void BagDialog::FilterDex(const QString& text) {
    // Spaces around the text do not count, and an empty text shows every row. A number must match
    // in full: "25" finds species 25 but not 125 or 250, and "025" finds none by number. A name
    // may hold the text anywhere, in capitals or not.
    const QString wanted = text.trimmed();
    for (int row = 0; row < tblDex_->rowCount(); ++row) {
        const bool shown =
            wanted.isEmpty() || tblDex_->item(row, DexNumber)->text() == wanted ||
            tblDex_->item(row, DexName)->text().contains(wanted, Qt::CaseInsensitive);
        tblDex_->setRowHidden(row, !shown);
    }
}

// Counts from the flags, so hidden rows are included and bits after the last species are not. The
// Pokédex must be present; each caller has made sure of that before the call.
void BagDialog::ShowDexTotals() {
    int seen = 0;
    int caught = 0;
    for (int s = 1; s <= static_cast<int>(L::SpeciesCount); ++s) {
        seen += bag::PokedexBit(copy_.Pokedex->Seen, s) ? 1 : 0;
        caught += bag::PokedexBit(copy_.Pokedex->Caught, s) ? 1 : 0;
    }
    lblDexTotals_->setText(QStringLiteral("Seen: %1   Caught: %2").arg(seen).arg(caught));
}

} // namespace velmora
