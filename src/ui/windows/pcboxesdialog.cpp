/*
 * A modal window that edits the PC boxes, and the party where members pass between the two, on
 * copies it holds itself. TakeFromModel fills records_ and image_ from the model, the commands
 * change those copies and then redraw from them, and accept hands both back in one edit, so Cancel
 * simply drops them. The widgets hold no data of their own: the current rows of the two lists name
 * a slot, and SelectedMember reads the member there from image_. image_ is empty when the model
 * has no boxes, so code that reads a box has to be sure of it first. Opening a .sav is the
 * exception: it changes the model at once, and the copies are then taken anew.
 */
#include "ui/windows/pcboxesdialog.h"

#include "state/boxconversions.h"
#include "state/cartridgefile.h"
#include "state/layout.h"
#include "state/party.h"
#include "ui/commands/partyactions.h"
#include "ui/model/statemodel.h"
#include "ui/names/namelists.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"
#include "ui/widgets/nametext.h"
#include "ui/windows/memberdetails.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int SlotColumns = 3; // species, level, nickname
// A member dragged from a slot: "box slot", numbers from 0.
constexpr const char* SlotMimeType = "application/x-velmora-box-slot";

// Only the digits are put in upper case, so the prefix keeps its small x: 6699 gives 0x1A2B.
QString Hex(std::size_t value) {
    return QStringLiteral("0x") + QString::number(static_cast<qulonglong>(value), 16).toUpper();
}

// A function and not a constant, so that the text is looked up in the translation in force when a
// file dialog opens.
QString MemberFilter() {
    return PcBoxesDialog::tr("Gen 2 members (*.pk2)");
}
QString AllFilter() {
    return PcBoxesDialog::tr("All files (*)");
}

} // namespace

// The controls have to exist before TakeFromModel, which writes into them. The file dialogs start
// in the folder of the model's own file until another file is chosen.
PcBoxesDialog::PcBoxesDialog(StateModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("frmPcBoxes"));
    if (parent != nullptr) {
        setFont(parent->font()); // Qt does not hand a parent's font to a window
    }
    setWindowTitle(tr("PC Boxes"));
    setModal(true);
    folder_ = QFileInfo(FromPath(model_.Path())).absolutePath();
    BuildControls();
    TakeFromModel();
}

// The entry stays usable once a state has been loaded. The model is captured by reference and has
// to outlive the action; the connection that opens the window ends with `window`, its context
// object. The dialog lives on the stack, so its copies are gone when exec returns, whichever
// button closed it.
QAction* PcBoxesDialog::AddMenuEntry(QMenu* menu, StateModel& model, QWidget* window) {
    QAction* action =
        MakeAction(menu, "mnuEditBoxes", tr("&PC Boxes\u2026"), QKeySequence(Qt::CTRL | Qt::Key_K));
    menu->addAction(action);
    action->setEnabled(model.IsLoaded()); // on from the first load
    connect(&model, &StateModel::Loaded, action, [action] { action->setEnabled(true); });
    connect(action, &QAction::triggered, window, [&model, window] {
        if (model.IsLoaded()) {
            PcBoxesDialog boxes(model, window);
            boxes.exec(); // OK is one edit
        }
    });
    return action;
}

// Builds the widgets only; their contents come from TakeFromModel. Both lists have to be made
// before the event filters are installed, since DragEvent asks for the viewports of both on any
// event it is given.
void PcBoxesDialog::BuildControls() {
    auto* outer = new QVBoxLayout(this);

    // Where the boxes come from, and what to know about it.
    auto* source = new QHBoxLayout;
    auto* caption = new QLabel(tr("Boxes:"), this);
    lblSource_ = new QLabel(this);
    lblSource_->setObjectName(QStringLiteral("lblSource"));
    lblSource_->setWordWrap(true);
    lblSource_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnOpenSav_ = new QPushButton(tr("&Open .sav\u2026"), this);
    btnOpenSav_->setObjectName(QStringLiteral("btnOpenSav"));
    source->addWidget(caption, 0, Qt::AlignTop);
    source->addWidget(lblSource_, 1);
    source->addWidget(btnOpenSav_, 0, Qt::AlignTop);
    outer->addLayout(source);
    lblSavNote_ = new QLabel(this);
    lblSavNote_->setObjectName(QStringLiteral("lblSavNote"));
    lblSavNote_->setWordWrap(true);
    lblIdNote_ = new QLabel(this);
    lblIdNote_->setObjectName(QStringLiteral("lblIdNote"));
    lblIdNote_->setWordWrap(true);
    outer->addWidget(lblSavNote_);
    outer->addWidget(lblIdNote_);
    connect(btnOpenSav_, &QPushButton::clicked, this, &PcBoxesDialog::OpenSav);

    // The boxes, the slots of the one selected, and the commands.
    auto* middle = new QHBoxLayout;
    outer->addLayout(middle, 1);
    auto* boxColumn = new QVBoxLayout;
    auto* boxCaption = new QLabel(tr("B&ox:"), this);
    lstBoxes_ = new QListWidget(this);
    lstBoxes_->setObjectName(QStringLiteral("lstBoxes"));
    boxCaption->setBuddy(lstBoxes_);
    // As wide as the longest caption a box can have; the slots take the rest.
    lstBoxes_->setFixedWidth(
        lstBoxes_->fontMetrics().horizontalAdvance(tr("WWWWWWWW (20/20) \u2014 in use")) +
        2 * lstBoxes_->frameWidth() + lstBoxes_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
        8);
    boxColumn->addWidget(boxCaption);
    boxColumn->addWidget(lstBoxes_, 1);
    middle->addLayout(boxColumn);

    auto* slotColumn = new QVBoxLayout;
    auto* slotCaption = new QLabel(tr("&Members:"), this);
    // The table has a row for each place a box can have, filled or not, so a row number is also
    // the index of a slot and nothing has to be converted between them.
    tblSlots_ = new QTableWidget(static_cast<int>(cart::BoxCapacity), SlotColumns, this);
    tblSlots_->setObjectName(QStringLiteral("tblSlots"));
    slotCaption->setBuddy(tblSlots_);
    tblSlots_->setHorizontalHeaderLabels({tr("Species"), tr("Level"), tr("Nickname")});
    tblSlots_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblSlots_->setSelectionMode(QAbstractItemView::SingleSelection);
    tblSlots_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells.
    tblSlots_->setTabKeyNavigation(false);
    tblSlots_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblSlots_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tblSlots_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tblSlots_->verticalHeader()->setDefaultSectionSize(tblSlots_->fontMetrics().height() + 4);
    slotColumn->addWidget(slotCaption);
    slotColumn->addWidget(tblSlots_, 1);
    middle->addLayout(slotColumn, 1);

    auto* commands = new QVBoxLayout;
    const auto button = [this, commands](const char* name, const QString& text,
                                         void (PcBoxesDialog::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and one with the
        // keyboard would then take Return away from OK.
        b->setAutoDefault(false);
        commands->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    btnDetails_ = button("btnDetails", tr("&Details\u2026"), &PcBoxesDialog::ShowDetails);
    btnMove_ = button("btnMove", tr("Mo&ve\u2026"), &PcBoxesDialog::MoveMember);
    btnTake_ = button("btnTake", tr("&Take into Party"), &PcBoxesDialog::TakeIntoParty);
    btnPutIn_ = button("btnPutIn", tr("&Put in from Party\u2026"), &PcBoxesDialog::PutInFromParty);
    btnCopy_ = button("btnCopy", tr("&Copy"), &PcBoxesDialog::CopyMember);
    btnPaste_ = button("btnPaste", tr("P&aste"), &PcBoxesDialog::PasteMember);
    btnExport_ = button("btnExport", tr("E&xport .pk2\u2026"), &PcBoxesDialog::ExportMember);
    btnImport_ = button("btnImport", tr("&Import .pk2\u2026"), &PcBoxesDialog::ImportMember);
    btnRelease_ = button("btnRelease", tr("&Release\u2026"), &PcBoxesDialog::ReleaseMember);
    commands->addStretch(1);
    middle->addLayout(commands);

    // The keys of the commands while the slots have the keyboard (the
    // table's own Copy would copy a cell's text); Return or a double click
    // on a member opens its details.
    tblSlots_->installEventFilter(this);
    // A member dragged onto a slot, or onto a box (after its last member).
    for (QWidget* view : {tblSlots_->viewport(), lstBoxes_->viewport()}) {
        // Mouse and drag events of an item view arrive at its viewport, while key presses arrive
        // at the view itself; hence the filter on the table above and on both viewports here.
        view->setAcceptDrops(true);
        view->installEventFilter(this);
    }
    connect(tblSlots_, &QTableWidget::cellDoubleClicked, this, &PcBoxesDialog::ShowDetails);
    // ShowSlots fills the table with its signals blocked, so the currentCellChanged connection
    // below does not run for it and the buttons have to be refreshed by hand.
    connect(lstBoxes_, &QListWidget::currentRowChanged, this, [this] {
        ShowSlots();
        RefreshButtons();
    });
    connect(tblSlots_, &QTableWidget::currentCellChanged, this, &PcBoxesDialog::RefreshButtons);

    QDialogButtonBox* buttons = MakeOkCancel(this);
    btnOK_ = buttons->button(QDialogButtonBox::Ok);
    btnCancel_ = buttons->button(QDialogButtonBox::Cancel);
    outer->addWidget(buttons);
    setTabOrder(btnOpenSav_, lstBoxes_);
    setTabOrder(lstBoxes_, tblSlots_);
    setTabOrder(tblSlots_, btnDetails_);
    resize(FittedWindowSize(this, QSize(720, 500)));
}

// The slot a drop at `at` would go to, or none without boxes or when the point is below the last
// box in the list. The index may equal the member count, meaning the place after the last member:
// a drop on a box that holds 5 gives index 5.
std::optional<BoxSlot> PcBoxesDialog::DropTarget(QObject* view, const QPoint& at) const {
    if (!image_) {
        return std::nullopt;
    }
    if (view == lstBoxes_->viewport()) {
        const int row = lstBoxes_->indexAt(at).row();
        if (row < 0) {
            return std::nullopt;
        }
        const auto box = static_cast<std::size_t>(row);
        return BoxSlot{box, cart::ReadBox(*image_, box).Count};
    }
    // The table shows the selected box, so a drop on it is a drop into that box. With 5 members,
    // row 2 gives index 2, while row 12, or a point below the rows (row -1), gives 5.
    const std::size_t box = Selected().Box;
    const std::size_t count = cart::ReadBox(*image_, box).Count;
    const int row = tblSlots_->indexAt(at).row();
    // Past the last member: after it (within its own box, the last place).
    const std::size_t slot = row < 0 ? count : std::min(static_cast<std::size_t>(row), count);
    return BoxSlot{box, slot};
}

// Runs the whole drag for both viewports: a press remembers where it began, a move far enough
// starts the drag, and a drop ends in MoveTo. True means the event is used up; false lets the view
// handle it as usual.
bool PcBoxesDialog::DragEvent(QObject* watched, QEvent* event) {
    const bool table = watched == tblSlots_->viewport();
    if (!table && watched != lstBoxes_->viewport()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Only a left press on the table can begin a drag; a press on the box list or with another
        // button forgets the earlier point. The press is passed on, so the table still selects the
        // row under it, and that row is what the move below drags.
        dragFrom_ = table && press->button() == Qt::LeftButton
                        ? std::optional<QPoint>(press->position().toPoint())
                        : std::nullopt;
        return false;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Until the pointer has gone the platform's drag distance from the press, a move stays an
        // ordinary one, so a slightly shaky click drags nothing. A press on an empty slot has no
        // member selected and starts no drag either.
        if (!table || !dragFrom_ || !(move->buttons() & Qt::LeftButton) ||
            (move->position().toPoint() - *dragFrom_).manhattanLength() <
                QApplication::startDragDistance() ||
            !SelectedMember()) {
            return false;
        }
        // Cleared before exec, which returns only when the drag is over, so that later moves
        // cannot start a second drag from the same press.
        dragFrom_.reset();
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        const BoxSlot from = Selected();
        data->setData(QString::fromLatin1(SlotMimeType),
                      QByteArray::number(static_cast<qulonglong>(from.Box)) + ' ' +
                          QByteArray::number(static_cast<qulonglong>(from.Index)));
        // The drag owns the data from here on, and Qt deletes the drag itself after exec, so
        // neither is deleted here.
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter and move events both derive from QDropEvent, so one cast serves the two.
        auto* over = static_cast<QDropEvent*>(event);
        if (over->mimeData()->hasFormat(QString::fromLatin1(SlotMimeType)) &&
            DropTarget(watched, over->position().toPoint())) {
            over->setDropAction(Qt::MoveAction);
            over->accept();
        } else {
            over->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Data without this format comes back empty, and splitting it gives a single empty part,
        // which the size test below turns away.
        const QList<QByteArray> parts =
            drop->mimeData()->data(QString::fromLatin1(SlotMimeType)).split(' ');
        const std::optional<BoxSlot> to = DropTarget(watched, drop->position().toPoint());
        if (parts.size() != 2 || !to) {
            drop->ignore();
            return true;
        }
        const BoxSlot from{parts[0].toULongLong(), parts[1].toULongLong()};
        // The numbers were read from the drag's text, so they are held to the box count and the
        // capacity before they serve as indexes.
        if (from.Box >= cart::BoxCount || from.Index >= cart::BoxCapacity) {
            drop->ignore();
            return true;
        }
        BoxSlot target = *to;
        // Within its own box, the place after the last member is the last one.
        if (target.Box == from.Box && target.Index >= cart::ReadBox(*image_, from.Box).Count) {
            target.Index = cart::ReadBox(*image_, from.Box).Count - 1;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        // MoveTo moves whatever is selected, so the dragged member has to be selected first. If
        // that slot holds no member, MoveTo does nothing.
        Select(from);
        // Dropping a member where it already stands is no move and shows no message. In a box of
        // 5, dropping the last member (index 4) on its own box gives target 5, brought back to 4
        // above, and ends here quietly.
        if (target != from) {
            MoveTo(target);
        }
        return true;
    }
    default:
        return false;
    }
}

// Drag events are tried first, then the keys of the table. Keys pressed elsewhere in the window,
// and those not listed here, go on to their usual handling.
bool PcBoxesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (DragEvent(watched, event)) {
        return true;
    }
    if (watched == tblSlots_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            CopyMember();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            PasteMember();
            return true;
        }
        // The Enter key of the number pad carries KeypadModifier, so that one is let through as
        // well. With Shift, Ctrl or Alt held, Delete and Return are left to the table.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
            case Qt::Key_Delete:
                ReleaseMember();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Not OK, the default button: the member's details.
                ShowDetails();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces both copies with the model's present state, dropping whatever was changed in this
// window. It runs when the window opens and again after a .sav has been opened.
void PcBoxesDialog::TakeFromModel() {
    records_ = model_.Records();
    image_.reset();
    if (model_.Boxes() != nullptr) {
        image_ = *model_.Boxes();
    }
    ShowSource();
    ShowBoxes();
    // The list has to be filled before a box can be selected in it. Without boxes Select is not
    // reached, and the RefreshButtons below is what turns the commands off.
    if (image_) {
        Select({cart::BoxInUse(*image_), 0});
    }
    RefreshButtons();
}

// Tells where the boxes come from, or why there are none, and shows or hides the two warnings to
// match. It reads the model's hold and not image_, so it has to follow a change of cartridge.
void PcBoxesDialog::ShowSource() {
    const CartridgeHold& hold = model_.Cartridge();
    QString text;
    switch (hold.Source) {
    case CartridgeHold::From::State:
        text = tr("in this state (offset %1)").arg(Hex(hold.Offset));
        break;
    case CartridgeHold::From::Sav:
        text = tr("from %1").arg(QFileInfo(FromPath(hold.SavPath)).fileName());
        lblSource_->setToolTip(QDir::toNativeSeparators(FromPath(hold.SavPath)));
        break;
    case CartridgeHold::From::None:
        // The order of the tests matters: several copies are reported first, then a search that
        // was not made, and only what remains is told as a search that found nothing.
        if (hold.Copies > 1) {
            text = tr("this state holds %1 copies of the cartridge's memory, and which one the "
                      "emulator uses cannot be told; open the game's .sav to edit the boxes")
                       .arg(hold.Copies);
        } else if (!hold.Searched) {
            text = tr("this state is too large to be searched for the cartridge's memory; open "
                      "the game's .sav to edit the boxes");
        } else {
            text = tr("this state holds no copy of the cartridge's memory; open the game's .sav "
                      "to edit the boxes");
        }
        break;
    }
    lblSource_->setText(text);
    // A state's own copy is the one to edit; a ".sav" is opened otherwise.
    btnOpenSav_->setVisible(hold.Source != CartridgeHold::From::State);
    lblSavNote_->setText(
        tr("A .sav edited while its emulator runs is overwritten when the emulator quits: quit "
           "the emulator before you save."));
    lblSavNote_->setVisible(hold.Source != CartridgeHold::From::State);
    // Both numbers are shown as 16-bit IDs. The state's field is wider, so its upper bits are
    // masked off: 0x1B2C3 is shown as 45763, from 0xB2C3. OpenSavFile passes ReadSavFile the ID
    // cut the same way.
    if (hold.Source == CartridgeHold::From::Sav && hold.IdDiffers) {
        lblIdNote_->setText(
            tr("The .sav's player ID (%1) is not this state's (%2). The game's next save asks "
               "whether to overwrite the earlier save, and saving over it erases the boxes.")
                .arg(cart::SavedPlayerId(hold.AsRead))
                .arg(records_.PlayerId & 0xFFFF));
        lblIdNote_->setVisible(true);
    } else {
        lblIdNote_->setVisible(false);
    }
}

// Needs image_ to hold boxes. The name comes from records_ and the count from image_, so the
// caption joins both copies. A blank name falls back to the number counted from 1: the box at
// index 2 with 7 members reads "Box 3 (7/20)".
QString PcBoxesDialog::BoxCaption(std::size_t box) const {
    QString name = ShownName(records_.BoxNames.at(box), layout::BoxNameLength).trimmed();
    if (name.isEmpty()) {
        name = tr("Box %1").arg(box + 1);
    }
    const Box contents = cart::ReadBox(*image_, box);
    QString text = tr("%1 (%2/%3)").arg(name).arg(contents.Count).arg(cart::BoxCapacity);
    if (box == cart::BoxInUse(*image_)) {
        text += tr(" \u2014 in use");
    }
    return text;
}

// Refills the list from the copies and keeps the current row; on the first fill there is none (-1)
// and the first box is taken. With the signals blocked the slots are redrawn by the call at the
// end, but the buttons are not: a caller whose change can empty the selected slot has to follow
// with RefreshButtons or Select.
void PcBoxesDialog::ShowBoxes() {
    const int row = lstBoxes_->currentRow();
    const QSignalBlocker quiet(lstBoxes_); // a fill runs no selection change
    lstBoxes_->clear();
    if (image_) {
        for (std::size_t n = 0; n < cart::BoxCount; ++n) {
            // Given the list as its parent, the item is added to it at once and owned by it.
            auto* item = new QListWidgetItem(BoxCaption(n), lstBoxes_);
            QFont font = item->font();
            font.setBold(n == cart::BoxInUse(*image_));
            item->setFont(font);
        }
        lstBoxes_->setCurrentRow(row < 0 ? 0 : row);
    }
    lstBoxes_->setEnabled(image_.has_value());
    tblSlots_->setEnabled(image_.has_value());
    ShowSlots();
}

// Redraws the table for the current box. The current row is kept by number, not by member, so
// after a removal or a change of box it may stand on another member or on an empty slot.
void PcBoxesDialog::ShowSlots() {
    const QSignalBlocker quiet(tblSlots_);
    const int row = tblSlots_->currentRow();
    tblSlots_->clearContents();
    if (!image_ || lstBoxes_->currentRow() < 0) {
        return;
    }
    const Box box = cart::ReadBox(*image_, static_cast<std::size_t>(lstBoxes_->currentRow()));
    for (std::size_t k = 0; k < cart::BoxCapacity; ++k) {
        const int r = static_cast<int>(k);
        // Rows past the last member get a text in the first column only; clearContents has already
        // emptied the other two.
        if (k >= box.Count) {
            auto* empty = new QTableWidgetItem(tr("(empty)"));
            empty->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            tblSlots_->setItem(r, 0, empty);
            continue;
        }
        // An egg is listed as one but still names the species inside it, so that two eggs can be
        // told apart.
        const BoxMember member = cart::MemberOf(box, k);
        const QString species =
            member.Egg ? tr("Egg (%1)").arg(ListName(names::Species, member.Mon.Species()))
                       : ListName(names::Species, member.Mon.Species());
        tblSlots_->setItem(r, 0, new QTableWidgetItem(species));
        auto* level = new QTableWidgetItem(QString::number(member.Mon.Level()));
        level->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tblSlots_->setItem(r, 1, level);
        tblSlots_->setItem(
            r, 2, new QTableWidgetItem(ShownName(member.Mon.Nickname, layout::NicknameLength)));
    }
    tblSlots_->setCurrentCell(row < 0 ? 0 : row, 0);
}

// Commands on a member need one in the selected slot, while those that add one need only boxes. A
// full box does not turn the adding commands off; they are refused with a message when tried.
void PcBoxesDialog::RefreshButtons() {
    const bool held = image_.has_value();
    const bool member = SelectedMember().has_value();
    for (QPushButton* b : {btnDetails_, btnMove_, btnTake_, btnCopy_, btnExport_, btnRelease_}) {
        b->setEnabled(member);
    }
    for (QPushButton* b : {btnPutIn_, btnPaste_, btnImport_}) {
        b->setEnabled(held);
    }
}

// A list without a current row gives -1, taken as 0 here, so the result alone does not prove that
// a member stands there. Callers that need one ask SelectedMember first.
BoxSlot PcBoxesDialog::Selected() const {
    return {static_cast<std::size_t>(std::max(0, lstBoxes_->currentRow())),
            static_cast<std::size_t>(std::max(0, tblSlots_->currentRow()))};
}

// The box goes first, since changing it refills the table, and the slot is then set in the box now
// shown. The buttons are refreshed by hand because an unchanged row sends no signal, even when the
// contents of its slot are new.
void PcBoxesDialog::Select(BoxSlot slot) {
    lstBoxes_->setCurrentRow(static_cast<int>(slot.Box));
    tblSlots_->setCurrentCell(static_cast<int>(slot.Index), 0);
    RefreshButtons();
}

// None without boxes, without a current row, or on an empty slot, so callers use it as their test
// for all three. What it returns is a copy: changing it does not change the box.
std::optional<BoxMember> PcBoxesDialog::SelectedMember() const {
    if (!image_ || lstBoxes_->currentRow() < 0 || tblSlots_->currentRow() < 0) {
        return std::nullopt;
    }
    const BoxSlot at = Selected();
    const Box box = cart::ReadBox(*image_, at.Box);
    if (at.Index >= box.Count) {
        return std::nullopt;
    }
    return cart::MemberOf(box, at.Index);
}

void PcBoxesDialog::Refuse(const QString& what, const QString& why) {
    ShowError(this, what, why);
}

void PcBoxesDialog::ShowDetails() {
    const std::optional<BoxMember> member = SelectedMember();
    if (!member) {
        return;
    }
    const BoxSlot at = Selected();
    MemberDetailsDialog details(model_, *member,
                                tr("Box %1, slot %2").arg(at.Box + 1).arg(at.Index + 1), this);
    if (details.exec() != QDialog::Accepted) {
        return;
    }
    // The box is read as a copy, changed and written back whole. The species list is kept beside
    // the members, so both entries of the slot are set; setting one alone would leave the two
    // disagreeing.
    Box box = cart::ReadBox(*image_, at.Box);
    box.Members.at(at.Index) = details.BoxResult().Mon;
    box.Species.at(at.Index) = cart::SpeciesEntry(details.BoxResult());
    cart::WriteBox(*image_, at.Box, box);
    ShowBoxes();
}

// Asks for a box and a slot, both counted from 1 on screen, and leaves the move itself to MoveTo
// with the slot turned back into an index.
void PcBoxesDialog::MoveMember() {
    if (!SelectedMember()) {
        return;
    }
    const BoxSlot from = Selected();
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("dlgMoveMember"));
    ask.setWindowTitle(tr("Move"));
    auto* form = new QFormLayout(&ask);
    auto* boxes = new QComboBox(&ask);
    boxes->setObjectName(QStringLiteral("cmbMoveBox"));
    for (std::size_t n = 0; n < cart::BoxCount; ++n) {
        boxes->addItem(BoxCaption(n));
    }
    boxes->setCurrentIndex(static_cast<int>(from.Box));
    auto* slot = new QSpinBox(&ask);
    slot->setObjectName(QStringLiteral("spnMoveSlot"));
    // With 5 members in the box, a move within it offers slots 1 to 5, because the member leaves
    // its own place; a move into another box of 5 offers 1 to 6.
    const auto limit = [&] {
        const std::size_t target = static_cast<std::size_t>(boxes->currentIndex());
        const std::size_t count = cart::ReadBox(*image_, target).Count;
        // Within the box, up to its last member; into another, up to after its last.
        slot->setRange(1, static_cast<int>(target == from.Box ? count : count + 1));
    };
    // Called once by hand, since the box was chosen before the signal was connected and no change
    // will be reported for it.
    limit();
    slot->setValue(static_cast<int>(from.Index) + 1);
    connect(boxes, &QComboBox::currentIndexChanged, &ask, limit);
    form->addRow(tr("To &box:"), boxes);
    form->addRow(tr("At &slot:"), slot);
    form->addRow(MakeOkCancel(&ask));
    if (ask.exec() == QDialog::Accepted) {
        MoveTo({static_cast<std::size_t>(boxes->currentIndex()),
                static_cast<std::size_t>(slot->value() - 1)});
    }
}

// Moves the selected member to `to` for both the Move command and a drop; false when nothing is
// selected or the move is refused. The lists are redrawn before `to` is selected, so the selection
// follows the member into its new place.
bool PcBoxesDialog::MoveTo(BoxSlot to) {
    if (!SelectedMember()) {
        return false;
    }
    const BoxSlot from = Selected();
    if (!cart::MoveMember(*image_, from, to)) {
        Refuse(tr("The member was not moved."),
               to.Box == from.Box
                   ? tr("It stands there already, or the slot is past the last "
                        "member.")
                   : tr("Box %1 is full, or the slot is past its last member.").arg(to.Box + 1));
        return false;
    }
    ShowBoxes();
    Select(to);
    return true;
}

// Moves the selected member to the end of the party. A full party or a species the game does not
// have is refused before anything is changed.
void PcBoxesDialog::TakeIntoParty() {
    const std::optional<BoxMember> member = SelectedMember();
    if (!member) {
        return;
    }
    const QString what = tr("The member was not taken into the party.");
    if (records_.PartyCount >= layout::PartySize) {
        Refuse(what, tr("The party holds six members already."));
        return;
    }
    const std::optional<MemberRecord> out =
        TakeOutOfPcBox(member->Mon, cart::SpeciesEntry(*member));
    if (!out) {
        Refuse(what, tr("Its species (%1) is none of the game's 251.").arg(member->Mon.Species()));
        return;
    }
    // The member is inserted into a copy of the records first, and only when that worked is it
    // taken out of the box. The other way round, a failed insert would leave it in neither place.
    StateRecords records = records_;
    if (!InsertMember(records, records.PartyCount, *out) || !cart::TakeOut(*image_, Selected())) {
        Refuse(what, tr("The party holds six members already."));
        return;
    }
    records_ = records;
    ShowBoxes();
    RefreshButtons();
}

void PcBoxesDialog::PutInFromParty() {
    if (!image_) {
        return;
    }
    QStringList members;
    // The count is held to the party's size, so a larger number in the records does not lead the
    // loop past the last place.
    for (std::size_t k = 0; k < std::min<std::size_t>(records_.PartyCount, layout::PartySize);
         ++k) {
        const MemberRecord m = MemberAt(records_, k);
        // The leading number also keeps the lines distinct. The choice is found again by its text,
        // and two members alike in name, species and level would otherwise both lead to the first.
        members << tr("%1: %2 (%3), level %4")
                       .arg(k + 1)
                       .arg(ShownName(m.Nickname, layout::NicknameLength))
                       .arg(ListName(names::Species, m.Mon.Species()))
                       .arg(m.Mon.Level());
    }
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("dlgPutIn"));
    ask.setWindowTitle(tr("Put in from Party"));
    ask.setLabelText(tr("The party member to put into box %1:").arg(Selected().Box + 1));
    ask.setComboBoxItems(members);
    ask.setComboBoxEditable(false);
    if (ask.exec() == QDialog::Accepted) {
        // A text that is not in the list gives -1, which as an unsigned index is far past the
        // party, and PutInFrom then returns false.
        PutInFrom(static_cast<std::size_t>(members.indexOf(ask.textValue())));
    }
}

// Moves one party member to the place after the last one of the selected box, whichever slot is
// selected there. A bad index returns false without a message; the other refusals tell the player
// why.
bool PcBoxesDialog::PutInFrom(std::size_t partyIndex) {
    const QString what = tr("The member was not put in the box.");
    if (!image_ || partyIndex >= records_.PartyCount || partyIndex >= layout::PartySize) {
        return false;
    }
    if (records_.PartyCount <= 1) {
        Refuse(what, tr("The party's last member stays in the party."));
        return false;
    }
    const MemberRecord member = MemberAt(records_, partyIndex);
    const std::size_t box = Selected().Box;
    const std::size_t count = cart::ReadBox(*image_, box).Count;
    // Two things have to change together, so both are tried on copies and taken over only when
    // both worked. If the removal failed after the member was put in, it would otherwise stand in
    // the box and in the party.
    CartridgeImage image = *image_;
    StateRecords records = records_;
    // In the party, an egg is known by its roster entry and not by its species, so the flag for
    // the box is taken from there.
    const BoxMember boxed{ToPcBoxMon(member), member.Roster == layout::EggSpecies};
    if (!cart::PutIn(image, {box, count}, boxed) || !RemoveMember(records, partyIndex)) {
        Refuse(what, tr("Box %1 is full.").arg(box + 1));
        return false;
    }
    image_ = image;
    records_ = records;
    ShowBoxes();
    Select({box, count});
    return true;
}

// The selected member in the party's form, which Copy and Export both use; the box keeps its own.
// Nothing selected gives none without a message, and a species the game does not have gives none
// with one.
std::optional<MemberRecord> PcBoxesDialog::SelectedAsPartyMember() {
    const std::optional<BoxMember> member = SelectedMember();
    if (!member) {
        return std::nullopt;
    }
    std::optional<MemberRecord> out = TakeOutOfPcBox(member->Mon, cart::SpeciesEntry(*member));
    if (!out) {
        Refuse(tr("The member cannot leave the box."),
               tr("Its species (%1) is none of the game's 251.").arg(member->Mon.Species()));
    }
    return out;
}

// Puts a pasted or imported member after the last one of the selected box and selects it. It reads
// image_ unchecked, so both callers make sure of the boxes first. Only the boxes change here, so
// unlike PutInFrom it needs no trial copies.
bool PcBoxesDialog::PutInBox(const MemberRecord& member) {
    const std::size_t box = Selected().Box;
    const std::size_t count = cart::ReadBox(*image_, box).Count;
    const BoxMember boxed{ToPcBoxMon(member), member.Roster == layout::EggSpecies};
    if (!cart::PutIn(*image_, {box, count}, boxed)) {
        Refuse(tr("The member was not put in the box."), tr("Box %1 is full.").arg(box + 1));
        return false;
    }
    ShowBoxes();
    Select({box, count});
    return true;
}

void PcBoxesDialog::CopyMember() {
    if (const std::optional<MemberRecord> member = SelectedAsPartyMember()) {
        QApplication::clipboard()->setMimeData(MemberMimeData(*member)); // the clipboard owns it
    }
}

void PcBoxesDialog::PasteMember() {
    if (!image_) {
        return;
    }
    // The button does not follow the clipboard, so whatever lies there is read only now, and
    // content that gives no member ends in a message.
    const Pk2Result read = MemberFromMimeData(QApplication::clipboard()->mimeData());
    if (!read.Member) {
        Refuse(tr("The member was not pasted; the boxes are unchanged."),
               QString::fromStdString(read.Error));
        return;
    }
    PutInBox(*read.Member);
}

void PcBoxesDialog::ExportMember() {
    const std::optional<BoxMember> member = SelectedMember();
    if (!member) {
        return;
    }
    QFileDialog dialog(this, tr("Export Member"));
    SetUpFileDialog(dialog, QStringLiteral("dlgExportMember"), FileUse::Save,
                    {MemberFilter(), AllFilter()});
    dialog.setDefaultSuffix(QStringLiteral("pk2"));
    dialog.setDirectory(folder_);
    // A slash in a nickname would be taken for a folder in the suggested path, so "A/B" becomes
    // "A-B.pk2"; a blank nickname gives "member.pk2".
    QString name = ShownName(member->Mon.Nickname, layout::NicknameLength).trimmed();
    name.replace(u'/', u'-');
    dialog.selectFile((name.isEmpty() ? QStringLiteral("member") : name) + QStringLiteral(".pk2"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        ExportFile(dialog.selectedFiles().first());
    }
}

// Converts the selected member anew and writes it to `path`. The folder is remembered before the
// write, so the next file dialog opens there even if the write fails.
bool PcBoxesDialog::ExportFile(const QString& path) {
    const std::optional<MemberRecord> member = SelectedAsPartyMember();
    if (!member) {
        return false;
    }
    folder_ = QFileInfo(path).absolutePath();
    return WriteMemberFile(this, path, *member);
}

void PcBoxesDialog::ImportMember() {
    if (!image_) {
        return;
    }
    QFileDialog dialog(this, tr("Import Member"));
    SetUpFileDialog(dialog, QStringLiteral("dlgImportMember"), FileUse::Open,
                    {MemberFilter(), AllFilter()});
    dialog.setDirectory(folder_);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        ImportFile(dialog.selectedFiles().first());
    }
}

// Reads the file and hands the member to PutInBox; true only when it stands in the box. The folder
// is remembered even when the file holds no usable member.
bool PcBoxesDialog::ImportFile(const QString& path) {
    if (!image_) {
        return false;
    }
    folder_ = QFileInfo(path).absolutePath();
    const Pk2Result read = ReadMemberFile(ToPath(path));
    if (!read.Member) {
        Refuse(tr("The member was not imported; the boxes are unchanged."),
               QString::fromStdString(read.Error));
        return false;
    }
    return PutInBox(*read.Member);
}

void PcBoxesDialog::ReleaseMember() {
    const std::optional<BoxMember> member = SelectedMember();
    // The Delete key comes here without asking whether the button is enabled, so an empty slot has
    // to be turned away here.
    if (!member) {
        return;
    }
    QMessageBox question(
        QMessageBox::Question, windowTitle(),
        tr("Release %1?").arg(ShownName(member->Mon.Nickname, layout::NicknameLength)),
        QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("msgRelease"));
    question.setInformativeText(
        tr("It leaves the box. OK in this window and a save make it gone for good."));
    // Return or a second press of Delete on the way must not release a member, so the answer given
    // by Return is No.
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes) {
        return;
    }
    // This changes only the window's copy: Cancel in the main window still leaves the member where
    // it was in the model.
    cart::TakeOut(*image_, Selected());
    ShowBoxes();
    RefreshButtons();
}

void PcBoxesDialog::OpenSav() {
    QFileDialog dialog(this, tr("Open .sav"));
    SetUpFileDialog(dialog, QStringLiteral("dlgOpenSav"), FileUse::Open,
                    {tr("Game saves (*.sav)"), AllFilter()});
    dialog.setDirectory(folder_);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        OpenSavFile(dialog.selectedFiles().first());
    }
}

// Replaces the cartridge in the model at once, not on OK, so a later Cancel does not bring the
// earlier boxes back. The model is touched only after the file has been read without error.
bool PcBoxesDialog::OpenSavFile(const QString& path) {
    const QString what = tr("The .sav was not opened; the boxes are unchanged.");
    // Edits of the boxes shown would be lost with them.
    const bool edited = model_.BoxesModified() ||
                        (image_ && model_.Boxes() && *image_ != *model_.Boxes()) ||
                        records_ != model_.Records();
    // Three kinds of edits count: boxes changed in the model but not yet saved, boxes changed in
    // this window, and records changed in this window, such as a party that took a member.
    if (edited) {
        Refuse(what, tr("The boxes or the party have edits: press OK and save them, or Cancel, "
                        "before you open a .sav."));
        return false;
    }
    const SavRead read =
        ReadSavFile(ToPath(path), static_cast<std::uint16_t>(model_.Records().PlayerId & 0xFFFF));
    if (!read.Sav) {
        Refuse(what, QString::fromStdString(read.Error));
        return false;
    }
    // AsRead keeps the image as it came from the file, and ShowSource takes the saved player ID
    // from it.
    CartridgeHold hold;
    hold.Source = CartridgeHold::From::Sav;
    hold.SavPath = ToPath(path);
    hold.SavTail = read.Sav->Tail;
    hold.AsRead = read.Sav->Image;
    hold.IdDiffers = read.IdDiffers;
    model_.SetCartridge(hold, StateModel::History::Clear);
    folder_ = QFileInfo(path).absolutePath();
    // This has to follow SetCartridge, since it reads the boxes and their source back from the
    // model.
    TakeFromModel();
    return true;
}

// Party and boxes go back in a single edit, so undoing it cannot leave a member in both or in
// neither. Without boxes there is nothing to hand over, because the commands that change records_
// need image_ as well.
void PcBoxesDialog::accept() {
    if (image_) {
        model_.EditBoxes(tr("PC Boxes"), [this](StateRecords& records, CartridgeImage& image) {
            records = records_;
            image = *image_;
            return true;
        });
    }
    QDialog::accept();
}

} // namespace velmora
