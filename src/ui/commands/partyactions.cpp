/*
 * Brings party members into and out of a loaded state, as new ones, over the clipboard or as .pk2
 * files, and moves or removes them within the party. An action works on one tab: the one whose
 * context menu is open, or else the current one. Paste and import hand what they read to Take and
 * then Put, while copy and export encode the record. The party is changed inside StateModel::Edit,
 * and on success the tab of the slot concerned is selected. Refresh keeps the entries in step with
 * model, tabs and clipboard.
 */
#include "ui/commands/partyactions.h"

#include "state/fileio.h"
#include "state/pk2.h"
#include "ui/model/statemodel.h"
#include "ui/names/namelists.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"
#include "ui/widgets/nametext.h"
#include "ui/windows/newmemberdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace velmora {

namespace {

const QString MemberFilter = PartyActions::tr("Gen 2 members (*.pk2)");
// How long the status bar says that a member came in box form.
constexpr int BoxFormNoticeTime = 15000; // ms
const QString AllFilter = PartyActions::tr("All files (*)");

QAction* AddAction(QObject* parent, const char* name, const QString& text, QKeySequence keys) {
    QAction* action = MakeAction(parent, name, text, keys);
    action->setEnabled(false); // until a load
    return action;
}

// "#4", as a member tab names a slot.
QString SlotName(std::size_t index) {
    // Slots count from 0 in the code and from 1 on screen: index 3 gives "#4".
    return QStringLiteral("#%1").arg(index + 1);
}

// Where a member goes, as a menu entry says it: "adds #4", "replaces #2".
QString PlaceWords(const MemberPlace& place) {
    return (place.Replace ? PartyActions::tr("replaces ") : PartyActions::tr("adds ")) +
           SlotName(place.Index);
}

} // namespace

QString MemberSummary(const MemberRecord& member) {
    const PartyMon& mon = member.Mon;
    QStringList moves;
    // A move of 0 is an empty slot and is left out: moves 33, 0, 45, 0 give two names, in slot
    // order.
    for (std::size_t k = 0; k < layout::mon::MoveSlots; ++k) {
        if (mon.Move(k) != 0) {
            moves << ListName(names::Moves, mon.Move(k));
        }
    }
    QString text = PartyActions::tr("%1, level %2, %3 (%4)")
                       .arg(ShownName(member.Nickname, layout::NicknameLength))
                       .arg(mon.Level())
                       .arg(ListName(names::Species, mon.Species()))
                       .arg(mon.Species());
    // The egg mark sits in the roster entry, not in Mon, so an egg is still described by the
    // species it holds and the mark is added after it.
    if (member.Roster == layout::EggSpecies) {
        text += PartyActions::tr(", an egg");
    }
    if (!moves.isEmpty()) {
        text += QStringLiteral(" \u2014 ") + moves.join(QStringLiteral(", "));
    }
    return text;
}

// Encodes the member and writes it to path. A failure ends in one error box on window, put
// together from what the write reports, and false; success shows nothing.
bool WriteMemberFile(QWidget* window, const QString& path, const MemberRecord& member) {
    const Pk2Bytes bytes = EncodePk2(member);
    // A new file takes the place of the old one as a save's does: never that
    // of a folder, a FIFO or a device, nor through another user's link.
    const fileio::WholeWrite written = fileio::WriteSmallFile(ToPath(path), bytes);
    if (!written.Ok) {
        QString why = QString::fromStdString(written.Reason);
        // Placed is tested first: here the new file already stands at path although the write
        // failed, and the player has to know that the old one is gone. PartlyWritten is looked at
        // separately below, so its warning can join either wording.
        if (written.Placed) {
            why = PartyActions::tr("the new file took its place, but %1").arg(why);
        } else if (written.InPlace) {
            why += PartyActions::tr(" (%1, so the file was written in place)")
                       .arg(QString::fromStdString(written.InPlaceWhy));
        }
        ShowError(window, PartyActions::tr("The member was not exported."),
                  written.PartlyWritten
                      ? PartyActions::tr("Cannot write \"%1\": %2. The file may be partly written.")
                            .arg(path, why)
                      : PartyActions::tr("Cannot write \"%1\": %2.").arg(path, why));
        return false;
    }
    return true;
}

// Offers the member twice: as .pk2 bytes under its own type, which MemberFromMimeData reads back,
// and as the one-line summary for programs that take only text. The caller owns the result.
QMimeData* MemberMimeData(const MemberRecord& member) {
    const Pk2Bytes bytes = EncodePk2(member);
    auto data = std::make_unique<QMimeData>();
    // This QByteArray constructor copies the bytes, so the local array may go when the function
    // returns.
    data->setData(QString::fromLatin1(MemberMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
    data->setText(MemberSummary(member));
    return data.release();
}

// Asks only for the type and does not fetch or check the data; true is no promise that the member
// decodes. Null counts as no member, so callers may pass the clipboard's pointer as it comes.
bool OffersMember(const QMimeData* data) {
    return data != nullptr && data->hasFormat(QString::fromLatin1(MemberMimeType));
}

// A missing member is reported like a failed decode, through Error, so Take needs just one path
// for refusals.
Pk2Result MemberFromMimeData(const QMimeData* data) {
    if (!OffersMember(data)) {
        Pk2Result none;
        none.Error = PartyActions::tr("The clipboard holds no member.").toStdString();
        return none;
    }
    // Kept in a local because the span below only points into it; the bytes must live until the
    // decoder returns.
    const QByteArray bytes = data->data(QString::fromLatin1(MemberMimeType));
    return DecodeClipboardMember(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())));
}

// For callers that need the member but not the reason why there is none: Error is dropped.
std::optional<MemberRecord> MemberOfMimeData(const QMimeData* data) {
    return MemberFromMimeData(data).Member;
}

// The window becomes the QObject parent and so deletes this object; model and members are only
// borrowed and must outlive its use.
PartyActions::PartyActions(StateModel& model, QTabWidget* members, QWidget* window)
    : QObject(window), model_(model), members_(members), window_(window) {
    // None of these keys is a text box's own (Ctrl+C, Ctrl+V and the rest).
    mnuPartyNew_ = AddAction(this, "mnuPartyNew", tr("&New Member\u2026"), Qt::CTRL | Qt::Key_N);
    mnuPartyCopy_ =
        AddAction(this, "mnuPartyCopy", tr("&Copy Member"), Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    mnuPartyPaste_ =
        AddAction(this, "mnuPartyPaste", tr("&Paste Member"), Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    mnuPartyImport_ =
        AddAction(this, "mnuPartyImport", tr("&Import Member\u2026"), Qt::CTRL | Qt::Key_I);
    mnuPartyExport_ = AddAction(this, "mnuPartyExport", tr("&Export Member\u2026"),
                                Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    mnuPartyMoveLeft_ = AddAction(this, "mnuPartyMoveLeft", tr("Move &Left"),
                                  Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp);
    mnuPartyMoveRight_ = AddAction(this, "mnuPartyMoveRight", tr("Move &Right"),
                                   Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown);
    mnuPartyRemove_ = AddAction(this, "mnuPartyRemove", tr("Re&move Member"),
                                Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);

    // triggered sends a bool, which does not fit the optional place NewMember takes. The lambda
    // drops it, so the place is left open and IncomingPlace decides.
    connect(mnuPartyNew_, &QAction::triggered, this, [this] { NewMember(); });
    connect(mnuPartyCopy_, &QAction::triggered, this, &PartyActions::CopyMember);
    connect(mnuPartyPaste_, &QAction::triggered, this, &PartyActions::PasteMember);
    connect(mnuPartyImport_, &QAction::triggered, this, &PartyActions::ImportMember);
    connect(mnuPartyExport_, &QAction::triggered, this, &PartyActions::ExportMember);
    connect(mnuPartyMoveLeft_, &QAction::triggered, this, &PartyActions::MoveLeft);
    connect(mnuPartyMoveRight_, &QAction::triggered, this, &PartyActions::MoveRight);
    connect(mnuPartyRemove_, &QAction::triggered, this, &PartyActions::RemoveMember);

    // At a load and when the clipboard changes, only the types it offers are
    // looked at: fetching the data would wait for the program that holds it,
    // and take whatever it sends. Paste fetches the member and checks it.
    const auto readClipboard = [this] {
        // The answer is kept because Refresh also runs at edits and tab changes, where the
        // clipboard need not be asked again.
        clipboardOffersMember_ = OffersMember(QApplication::clipboard()->mimeData());
        Refresh();
    };
    // A member copied before the program started raises no dataChanged; the look at each load
    // finds it.
    connect(&model_, &StateModel::Loaded, this, readClipboard);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, readClipboard);
    connect(&model_, &StateModel::Changed, this, &PartyActions::Refresh);
    connect(members_, &QTabWidget::currentChanged, this, &PartyActions::Refresh);
}

// QMenu does not take ownership of actions added this way. The same objects can therefore stand in
// several menus, and outlive the short-lived one of ShowTabMenu.
void PartyActions::AddTo(QMenu* menu) const {
    menu->addAction(mnuPartyNew_);
    menu->addSeparator();
    menu->addAction(mnuPartyCopy_);
    menu->addAction(mnuPartyPaste_);
    menu->addSeparator();
    menu->addAction(mnuPartyImport_);
    menu->addAction(mnuPartyExport_);
    menu->addSeparator();
    menu->addAction(mnuPartyMoveLeft_);
    menu->addAction(mnuPartyMoveRight_);
    menu->addSeparator();
    menu->addAction(mnuPartyRemove_);
}

// Opens the party menu for a tab that need not be the current one. A tab outside the range, such
// as -1 for a click beside the tabs, opens nothing.
void PartyActions::ShowTabMenu(int tab, const QPoint& at) {
    if (tab < 0 || tab >= members_->count()) {
        return;
    }
    QMenu menu(members_);
    menu.setObjectName(QStringLiteral("mnuPartyTab"));
    AddTo(&menu);
    // Set before Refresh, so that the entries describe the clicked tab, and kept through exec: a
    // chosen action is triggered before exec returns, and its handler asks Target for the tab.
    tabTarget_ = tab;
    tabMenu_ = &menu;
    Refresh();
    menu.exec(at);
    // The menu lives on this stack frame, so the pointer to it must be cleared before returning.
    tabMenu_ = nullptr;
    tabTarget_ = -1;
    // The actions are shared with other menus and the shortcuts, so they have to go back to
    // describing the current tab.
    Refresh();
}

// The tab with the open context menu wins over the current one: with tab 0 current and the menu
// open on tab 2, this is 2. currentIndex is -1 when there are no tabs, which becomes 0. The result
// may lie past the last member; TargetMember checks that.
std::size_t PartyActions::Target() const {
    return static_cast<std::size_t>(
        std::max(0, tabTarget_ >= 0 ? tabTarget_ : members_->currentIndex()));
}

// Nothing when no state is loaded or the tab is one past the party: with 3 members, tabs 0 to 2
// give a member and tab 3 does not.
std::optional<std::size_t> PartyActions::TargetMember() const {
    const std::size_t target = Target();
    if (!model_.IsLoaded() || target >= PartyCountOf(model_.Records())) {
        return std::nullopt;
    }
    return target;
}

// Needs a loaded state; each caller here checks that first.
MemberPlace PartyActions::IncomingPlace() const {
    return PlaceAfterLast(model_.Records(), Target());
}

void PartyActions::Refresh() {
    const bool loaded = model_.IsLoaded();
    // Without a state the count is 0, so member is false below for whatever tab is chosen.
    const std::size_t count = loaded ? PartyCountOf(model_.Records()) : 0;
    const std::size_t target = Target();
    const bool member = target < count; // the tab acted on holds a member of the party
    const bool pastable = loaded && clipboardOffersMember_;
    mnuPartyNew_->setEnabled(loaded);
    mnuPartyCopy_->setEnabled(member);
    mnuPartyPaste_->setEnabled(pastable);
    mnuPartyImport_->setEnabled(loaded);
    mnuPartyExport_->setEnabled(member);
    // With 3 members and tab 2 chosen, Move Left is on and Move Right is off (2 + 1 is not below
    // 3). Remove needs a second member, so the menu cannot empty the party.
    mnuPartyMoveLeft_->setEnabled(member && target > 0);
    mnuPartyMoveRight_->setEnabled(member && target + 1 < count);
    mnuPartyRemove_->setEnabled(member && count > 1);
    // Where a member that comes in goes, in the entries that bring one.
    const QString where =
        loaded ? QStringLiteral(" (%1)").arg(PlaceWords(IncomingPlace())) : QString();
    // Built from the bare text each time, since adding to the current text would pile up places.
    // The result reads like "Paste Member (adds #4)"; for Import the ellipsis goes after the
    // place.
    mnuPartyPaste_->setText(tr("&Paste Member") + where);
    mnuPartyImport_->setText(tr("&Import Member") + where + QStringLiteral("\u2026"));
}

// The one way a member enters the party, whether new, pasted or imported. The tab is switched only
// after the edit, and only if PutMember accepted the member; otherwise the player stays where they
// were.
bool PartyActions::Put(const QString& step, const MemberRecord& member, const MemberPlace& place) {
    bool put = false;
    model_.Edit(step, [&](StateRecords& records) { put = PutMember(records, place, member); });
    if (put) {
        members_->setCurrentIndex(static_cast<int>(place.Index));
    }
    return put;
}

// Second half of paste and import. A member that could not be read gives an error box with refused
// as its headline and the reader's reason below, before the model is touched.
bool PartyActions::Take(const QString& step, const Pk2Result& read, const MemberPlace& place,
                        const QString& refused) {
    if (!read.Member) {
        ShowError(window_, refused, QString::fromStdString(read.Error));
        return false;
    }
    if (!Put(step, *read.Member, place)) {
        return false;
    }
    // The notice needs a status bar; with a window that is not a QMainWindow the cast gives null
    // and the notice is skipped, but the member is still taken.
    auto* main = qobject_cast<QMainWindow*>(window_);
    if (read.TakenOutOfBox && main != nullptr) {
        main->statusBar()->showMessage(
            tr("Member %1 was taken out of box form: stats computed, HP full, no status.")
                .arg(SlotName(place.Index)),
            BoxFormNoticeTime);
    }
    return true;
}

void PartyActions::NewMember(std::optional<MemberPlace> place) {
    if (!model_.IsLoaded()) {
        return;
    }
    // The given place is only the dialog's starting point: what is used on Accept is the place the
    // dialog returns.
    NewMemberDialog dialog(model_.Records(), place.value_or(IncomingPlace()), window_);
    if (dialog.exec() == QDialog::Accepted) {
        Put(tr("New Member"), dialog.Member(), dialog.Place());
    }
}

void PartyActions::CopyMember() {
    const std::optional<std::size_t> target = TargetMember();
    if (!target) {
        return;
    }
    // The clipboard owns the data.
    QApplication::clipboard()->setMimeData(MemberMimeData(MemberAt(model_.Records(), *target)));
}

void PartyActions::PasteMember() {
    if (!model_.IsLoaded()) {
        return;
    }
    Take(tr("Paste Member"), MemberFromMimeData(QApplication::clipboard()->mimeData()),
         IncomingPlace(), tr("The member was not pasted; the party is unchanged."));
}

// Import and export share folder_, so each starts where the other last went. Until one of them has
// been used, it is the folder of the loaded state.
QString PartyActions::StartFolder() const {
    return folder_.isEmpty() ? QFileInfo(FromPath(model_.Path())).absolutePath() : folder_;
}

void PartyActions::ImportMember() {
    if (!model_.IsLoaded()) {
        return;
    }
    // Settled before the dialog opens, so the member goes where the menu entry said it would.
    const MemberPlace place = IncomingPlace();
    QFileDialog dialog(window_, tr("Import Member"));
    SetUpFileDialog(dialog, QStringLiteral("dlgImportMember"), FileUse::Open,
                    {MemberFilter, AllFilter});
    dialog.setDirectory(StartFolder());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        ImportFile(dialog.selectedFiles().first(), place);
    }
}

bool PartyActions::ImportFile(const QString& path, const MemberPlace& place) {
    if (!model_.IsLoaded()) {
        return false;
    }
    // Remembered before the file is read, so even a refused file leaves the next dialog in its
    // folder.
    folder_ = QFileInfo(path).absolutePath();
    return Take(tr("Import Member"), ReadMemberFile(ToPath(path)), place,
                tr("The member was not imported; the party is unchanged."));
}

void PartyActions::ExportMember() {
    const std::optional<std::size_t> target = TargetMember();
    if (!target) {
        return;
    }
    QFileDialog dialog(window_, tr("Export Member"));
    SetUpFileDialog(dialog, QStringLiteral("dlgExportMember"), FileUse::Save,
                    {MemberFilter, AllFilter});
    // Added by the dialog when the player types a name without a suffix.
    dialog.setDefaultSuffix(QStringLiteral("pk2"));
    dialog.setDirectory(StartFolder());
    // The nickname names the file; a slash is a character of the game's font.
    QString name =
        ShownName(model_.Records().PartyNicknames[*target], layout::NicknameLength).trimmed();
    // In a file name a slash would separate folders: "A/B" becomes "A-B.pk2". A nickname that is
    // blank after trimming becomes "member.pk2".
    name.replace(u'/', u'-');
    dialog.selectFile((name.isEmpty() ? QStringLiteral("member") : name) + QStringLiteral(".pk2"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        ExportFile(dialog.selectedFiles().first());
    }
}

bool PartyActions::ExportFile(const QString& path) {
    const std::optional<std::size_t> target = TargetMember();
    if (!target) {
        return false;
    }
    folder_ = QFileInfo(path).absolutePath();
    return WriteMemberFile(window_, path, MemberAt(model_.Records(), *target));
}

// Swaps nothing and makes no edit when the target is not a member or the step leads out of the
// party, so callers need no check of their own.
void PartyActions::MoveBy(int step) {
    const std::size_t from = Target();
    const std::size_t count = model_.IsLoaded() ? PartyCountOf(model_.Records()) : 0;
    // Signed, so that a step left from slot 0 gives -1 and is caught by the test for to < 0
    // instead of wrapping round.
    const auto to = static_cast<std::ptrdiff_t>(from) + step;
    if (from >= count || to < 0 || static_cast<std::size_t>(to) >= count) {
        return;
    }
    bool moved = false;
    model_.Edit(step < 0 ? tr("Move Member Left") : tr("Move Member Right"),
                [&](StateRecords& records) {
                    moved = MoveMember(records, from, static_cast<std::size_t>(to));
                });
    if (moved) {
        members_->setCurrentIndex(static_cast<int>(to)); // the tab follows the member
    }
}

void PartyActions::MoveLeft() {
    MoveBy(-1);
}

void PartyActions::MoveRight() {
    MoveBy(1);
}

void PartyActions::RemoveMember() {
    const std::size_t target = Target();
    bool removed = false;
    // The lambda names velmora::RemoveMember in full because inside this class the plain name
    // means this method.
    model_.Edit(tr("Remove Member"),
                [&](StateRecords& records) { removed = velmora::RemoveMember(records, target); });
    // The count is read after the edit: removing slot 2 of 3 leaves 2 members, and min(2, 1)
    // selects tab 1; removing slot 0 stays on tab 0, now the next member.
    if (removed) {
        // The same place, or the new last member.
        members_->setCurrentIndex(
            static_cast<int>(std::min(target, PartyCountOf(model_.Records()) - 1)));
    }
}

} // namespace velmora
