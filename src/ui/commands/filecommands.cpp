#include "ui/commands/filecommands.h"

#include "state/cartridgefile.h"
#include "state/merge.h"
#include "state/party.h"
#include "state/recognize.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <system_error>
#include <utility>

namespace velmora {

namespace {

// What the file dialogs for states offer.
QStringList StateFilters() {
    return {FileCommands::tr("HelloGB States (*.gs*)"), FileCommands::tr("All files (*)")};
}

const QString NothingWritten =
    FileCommands::tr("The state was not saved; nothing was written to the file.");

// The busy pointer for as long as a file is read or written.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Where the boxes of a state just read come from: its one complete copy of
// the cartridge's memory, proved by the search; none when it holds no copy,
// more than one, or its bytes were not kept to search.
CartridgeHold FindHold(const LoadResult& result) {
    CartridgeHold hold;
    if (!result.Image) {
        return hold;
    }
    const std::vector<std::uint8_t>& bytes = *result.Image;
    const CartridgeSearch search = FindCartridge(bytes);
    hold.Searched = true;
    hold.Copies = search.FoundCount;
    if (const std::optional<std::size_t> at = search.Offset()) {
        hold.Source = CartridgeHold::From::State;
        hold.Offset = *at;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(*at), cart::ImageSize,
                    hold.AsRead.begin());
    }
    return hold;
}

} // namespace

FileCommands::FileCommands(StateModel& model, std::function<SaveOptions()> options, QWidget* window)
    : QObject(window), model_(model), options_(std::move(options)), window_(window),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    mnuFileLoad_ = MakeAction(this, "mnuFileLoad", tr("&Load"));
    mnuFileLoad_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_O)});
    mnuFileSave_ = MakeAction(this, "mnuFileSave", tr("&Save"), Qt::CTRL | Qt::Key_S);
    mnuFileSaveAs_ =
        MakeAction(this, "mnuFileSaveAs", tr("Save &As\u2026"), Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    mnuFileBackups_ = MakeAction(this, "mnuFileBackups", tr("Show &Backups"));
    // Save and Save As wait for the first load.
    mnuFileSave_->setEnabled(false);
    mnuFileSaveAs_->setEnabled(false);
    connect(&model_, &StateModel::Loaded, this, [this] {
        mnuFileSave_->setEnabled(true);
        mnuFileSaveAs_->setEnabled(true);
    });

    connect(mnuFileLoad_, &QAction::triggered, this, &FileCommands::Load);
    connect(mnuFileSave_, &QAction::triggered, this, &FileCommands::Save);
    connect(mnuFileSaveAs_, &QAction::triggered, this, &FileCommands::SaveAsCommand);
    connect(mnuFileBackups_, &QAction::triggered, this, &FileCommands::ShowBackups);
}

void FileCommands::AddTo(QMenu* file) {
    file->addAction(mnuFileLoad_);
    mnuFileRecent_ = file->addMenu(tr("Open &Recent"));
    mnuFileRecent_->setObjectName(QStringLiteral("mnuFileRecent"));
    // Filled from the settings each time it opens, so the start reads none.
    connect(mnuFileRecent_, &QMenu::aboutToShow, this, &FileCommands::ShowRecentMenu);
    file->addAction(mnuFileSave_);
    file->addAction(mnuFileSaveAs_);
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSep2"));
    file->addAction(mnuFileBackups_);
}

void FileCommands::ShowRecentMenu() {
    mnuFileRecent_->clear();
    const QStringList paths = recent_.Paths();
    for (qsizetype k = 0; k < paths.size(); ++k) {
        const QString& path = paths[k];
        QString text = QDir::toNativeSeparators(path);
        text.replace(u'&', QStringLiteral("&&"));
        QAction* entry = mnuFileRecent_->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(text));
        entry->setObjectName(Indexed("mnuFileRecentState", static_cast<int>(k)));
        entry->setEnabled(QFileInfo(path).isFile()); // a missing file cannot be opened
        connect(entry, &QAction::triggered, this, [this, path] { Open(path); });
    }
    mnuFileRecent_->addSeparator();
    QAction* clear = mnuFileRecent_->addAction(tr("&Clear Menu"));
    clear->setObjectName(QStringLiteral("mnuFileRecentClear"));
    clear->setEnabled(!paths.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        recent_.Clear();
        ShowRecentMenu();
    });
}

QFileDialog* FileCommands::FileDialog() {
    // Built on first use, which keeps it out of the start-up time; it then
    // stays for the rest of the run and remembers its folder and file.
    if (OSdlg_ == nullptr) {
        OSdlg_ = new QFileDialog(window_, tr("Load"));
        SetUpFileDialog(*OSdlg_, QStringLiteral("OSdlg"), FileUse::Open, StateFilters());
        if (!dialogFolder_.isEmpty()) {
            OSdlg_->setDirectory(dialogFolder_);
        }
    }
    return OSdlg_;
}

void FileCommands::Load() {
    QFileDialog* dialog = FileDialog();
    const int answer = dialog->exec();
    // The file name box's completion list can outlive the dialog when Return
    // was pressed while it was open; it would keep the keyboard to itself.
    for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
        completer->popup()->hide();
    }
    if (answer != QDialog::Accepted) {
        return; // cancelled: nothing changes
    }
    const QStringList chosen = dialog->selectedFiles();
    if (!chosen.isEmpty() && !chosen.first().isEmpty()) {
        Open(chosen.first());
    }
}

void FileCommands::Open(const QString& path) {
    if (MayDropEdits()) {
        LoadFile(ToPath(path));
    }
}

bool FileCommands::LoadFile(const std::string& path) {
    if (!Read(path, StateModel::History::Clear)) {
        return false;
    }
    Opened(path);
    return true;
}

void FileCommands::Opened(const std::string& path) {
    backupDue_ = true; // a file just opened is backed up before its first write
    lastBackup_.clear();
    dialogFolder_ = QFileInfo(FromPath(path)).absolutePath();
    if (OSdlg_ != nullptr) {
        OSdlg_->setDirectory(dialogFolder_);
    }
    recent_.Add(FromPath(path));
}

bool FileCommands::Read(const std::string& path, StateModel::History history) {
    if (path.empty()) {
        return false;
    }
    LoadResult result;
    {
        BusyCursor busy;
        result = LoadState(path);
    }
    return Take(path, result, history);
}

bool FileCommands::Take(const std::string& path, const LoadResult& result,
                        StateModel::History history) {
    std::string error = result.Error;
    if (result.Records && result.Recognized.Kind == StateKind::Crystal) {
        // Crystal keeps its data elsewhere: every block would land on other data.
        error = tr("%1 is a Pok\u00e9mon Crystal state; Velmora edits Gold and Silver states, "
                   "and saving would damage it. Nothing was loaded.")
                    .arg(QDir::toNativeSeparators(FromPath(path)))
                    .toStdString();
    }
    if (!result.Records || !error.empty()) {
        // The refused file is not taken: records, fields and the save target stay.
        const QString heading = model_.IsLoaded()
                                    ? tr("The state was not loaded. The editor keeps the state it "
                                         "showed, and Save still writes to the file loaded before.")
                                    : tr("The state was not loaded.");
        ShowError(window_, heading, QString::fromStdString(error));
        return false;
    }
    // A state of neither game loads, with a notice, and its first write asks.
    QStringList reasons;
    for (const std::string& reason : result.Recognized.Reasons) {
        reasons.append(QString::fromStdString(reason));
    }
    unknownReasons_ = reasons.join(QStringLiteral("; "));
    unknownNotice_ =
        reasons.isEmpty()
            ? QString()
            : tr("%1 does not look like a Gold or Silver state: %2. It is shown as one; check "
                 "what the pages show, since a save writes where Gold and Silver keep their "
                 "data.")
                  .arg(QFileInfo(FromPath(path)).fileName(), unknownReasons_);
    if (history == StateModel::History::Clear) {
        askUnknown_ = !reasons.isEmpty(); // once per load; not again at a save's reload
    }
    // The views fill themselves; the count, money and ID rules run on each.
    model_.KeepImage(result.Image);
    CartridgeHold hold = FindHold(result);
    // A ".sav" opened beside the state stays through the reload after a save.
    if (history == StateModel::History::Keep && hold.Source == CartridgeHold::From::None &&
        model_.Cartridge().Source == CartridgeHold::From::Sav) {
        hold = model_.Cartridge();
    }
    model_.SetCartridge(hold, history);
    model_.Load(*result.Records, result.Snapshot, path, history);
    return true;
}

bool FileCommands::MayDropEdits() {
    if (!model_.IsModified()) {
        return true;
    }
    const QString name = QFileInfo(FromPath(model_.Path())).fileName();
    QMessageBox question(QMessageBox::Warning, window_->windowTitle(),
                         tr("Save changes to %1?").arg(name), QMessageBox::NoButton, window_);
    question.setObjectName(QStringLiteral("msgSaveChanges"));
    question.setInformativeText(
        tr("The edits made since the last load or save are lost unless you save "
           "them."));
    QPushButton* save = question.addButton(tr("&Save"), QMessageBox::AcceptRole);
    QPushButton* discard = question.addButton(tr("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question.addButton(tr("Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    if (question.clickedButton() == save) {
        return Save();
    }
    return question.clickedButton() == discard;
}

bool FileCommands::Save() {
    if (!model_.IsLoaded() || !MayWriteLoadedFile() || !MayWriteUnknown()) {
        return false;
    }
    const bool firstWrite = backupDue_;
    if (!BackUpBeforeWrite()) {
        return false;
    }
    // The boxes of a ".sav" go first: a refusal there leaves both files as they were.
    if (!SaveSav()) {
        return false;
    }
    const std::string path = model_.Path();
    const CartridgeHold& hold = model_.Cartridge();
    SaveResult result;
    {
        BusyCursor busy;
        result = hold.Source == CartridgeHold::From::State && model_.BoxesModified()
                     ? SaveStateWithCartridge(path, model_.Records(), CurrentSaveOptions(),
                                              hold.Offset, hold.AsRead, *model_.Boxes())
                     : SaveState(path, model_.Records(), CurrentSaveOptions());
    }
    if (!result.Ok) {
        ShowSaveError(result);
        return false;
    }
    model_.MarkSaved();
    // Read the file again so that the records and the views show what it now
    // holds; the edits before the save can still be undone.
    Read(path, StateModel::History::Keep);
    emit Saved(firstWrite ? lastBackup_ : QString(), lastBackup_);
    return true;
}

bool FileCommands::SaveSav() {
    const CartridgeHold& hold = model_.Cartridge();
    if (hold.Source != CartridgeHold::From::Sav || !model_.BoxesModified()) {
        return true;
    }
    const std::string path = hold.SavPath;
    const QString shown = QDir::toNativeSeparators(FromPath(path));
    // Changed on disk since it was read (the game or an emulator wrote it):
    // the player chooses, as for a state.
    const SavRead now =
        ReadSavFile(path, static_cast<std::uint16_t>(model_.Records().PlayerId & 0xFFFF));
    const bool same = now.Sav && now.Sav->Image == hold.AsRead && now.Sav->Tail == hold.SavTail;
    if (!same && !MayWriteChangedSav(path, now)) {
        return false;
    }
    if (savBackedUp_ != path) {
        if (!BackUp(path)) {
            return false;
        }
        savBackedUp_ = path;
    }
    const CartridgeHold& current = model_.Cartridge(); // a merge took the file as it is now
    SaveResult result;
    {
        BusyCursor busy;
        result = SaveSavFile(path, SavFile{current.AsRead, current.SavTail}, *model_.Boxes());
    }
    if (!result.Ok) {
        ShowError(
            window_,
            tr("The boxes were not saved to %1, and the state was not saved either.").arg(shown),
            QString::fromStdString(result.Error));
        return false;
    }
    model_.MarkSavWritten();
    return true;
}

bool FileCommands::MayWriteChangedSav(const std::string& path, const SavRead& now) {
    const QString shown = QDir::toNativeSeparators(FromPath(path));
    if (!now.Sav) {
        ShowError(window_, NothingWritten,
                  tr("%1 changed on disk since it was read, and cannot be read now.").arg(shown) +
                      u' ' + QString::fromStdString(now.Error));
        return false;
    }
    QMessageBox question(QMessageBox::Warning, window_->windowTitle(),
                         tr("The .sav changed on disk since it was read."), QMessageBox::NoButton,
                         window_);
    question.setObjectName(QStringLiteral("msgSavChangedOnDisk"));
    question.setInformativeText(
        shown + QStringLiteral("\n\n") +
        tr("Merge: read the .sav as it is now, put each box you edited onto it, and save.\n"
           "Overwrite: save the boxes shown over it (it is backed up first).\n"
           "Reload: drop your edits of the boxes and read the .sav as it is now.\n"
           "Cancel: save nothing; your edits stay."));
    QPushButton* merge = question.addButton(tr("&Merge"), QMessageBox::AcceptRole);
    QPushButton* overwrite = question.addButton(tr("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload = question.addButton(tr("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question.addButton(tr("&Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(merge);
    question.setEscapeButton(cancel);
    question.exec();
    CartridgeHold hold = model_.Cartridge();
    const CartridgeImage base = hold.AsRead;
    const CartridgeImage edited = *model_.Boxes();
    hold.AsRead = now.Sav->Image;
    hold.SavTail = now.Sav->Tail;
    hold.IdDiffers = now.IdDiffers;
    if (question.clickedButton() == merge) {
        model_.SetCartridge(hold, StateModel::History::Clear);
        model_.MergeBoxes(base, edited);
        savBackedUp_.clear(); // keep what is on disk now before writing over it
        return true;
    }
    if (question.clickedButton() == overwrite) {
        // The file as it is now is what the edited image is written over.
        model_.SetCartridge(hold, StateModel::History::Clear);
        model_.EditBoxes(tr("Overwrite"), [&](StateRecords&, CartridgeImage& image) {
            image = edited;
            return true;
        });
        savBackedUp_.clear();
        return true;
    }
    if (question.clickedButton() == reload) {
        model_.SetCartridge(hold, StateModel::History::Clear);
    }
    return false;
}

SaveOptions FileCommands::CurrentSaveOptions() const {
    SaveOptions options = options_();
    options.KeepFileKeyCount = model_.KeepFileKeyCount();
    options.Edited = model_.Edited();
    return options;
}

void FileCommands::ShowSaveError(const SaveResult& result) {
    const QString heading = result.PartlyWritten
                                ? tr("The state was not saved, and the file may be partly written.")
                                : NothingWritten;
    ShowError(window_, heading, QString::fromStdString(result.Error));
}

void FileCommands::SaveAsCommand() {
    QFileDialog dialog(window_, tr("Save As"));
    SetUpFileDialog(dialog, QStringLiteral("dlgSaveAs"), FileUse::Save, StateFilters());
    const QFileInfo loaded(FromPath(model_.Path()));
    dialog.setDirectory(loaded.absolutePath());
    dialog.selectFile(loaded.fileName());
    dialog.setDefaultSuffix(QStringLiteral("gs0")); // for a name without an extension
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    SaveAs(ToPath(dialog.selectedFiles().first()));
}

bool FileCommands::SaveAs(const std::string& target) {
    if (!model_.IsLoaded() || target.empty()) {
        return false;
    }
    // The loaded file under any of its names (the same file on disk, however
    // it is reached) is saved as Save saves it, with its checks.
    std::error_code unknown;
    if (std::filesystem::equivalent(target, model_.Path(), unknown)) {
        return Save();
    }
    if (!MayWriteUnknown()) {
        return false;
    }
    // The boxes of a ".sav" go where they came from, first.
    if (!SaveSav()) {
        return false;
    }
    // A file that Save As replaces is backed up first, like the loaded file
    // before its first write.
    QString backup;
    if (std::filesystem::is_regular_file(target, unknown)) {
        const std::optional<QString> copy = BackUp(target);
        if (!copy) {
            return false;
        }
        backup = *copy;
    }
    SaveResult result;
    {
        BusyCursor busy;
        result = SaveStateAs(target, SaveBase{model_.Path(), model_.Image()}, model_.Records(),
                             CurrentSaveOptions());
    }
    if (!result.Ok) {
        ShowSaveError(result);
        return false;
    }
    // The state's copy of the cartridge's memory came along as read; its
    // edited boxes go into the new file at the same place.
    const CartridgeHold hold = model_.Cartridge();
    if (hold.Source == CartridgeHold::From::State && model_.BoxesModified()) {
        SaveResult boxes;
        {
            BusyCursor busy;
            boxes = SaveCartridgeInState(target, hold.Offset, hold.AsRead, *model_.Boxes());
        }
        if (!boxes.Ok) {
            // The edits stay in the editor, which still saves to the loaded file.
            ShowError(window_,
                      tr("The state was saved to %1, but without the edits of the boxes, which "
                         "the editor keeps.")
                          .arg(QDir::toNativeSeparators(FromPath(target))),
                      QString::fromStdString(boxes.Error));
            return false;
        }
    }
    // The new file is the state from now on: Save writes there.
    if (LoadFile(target)) {
        askUnknown_ = false; // the player answered for these bytes
        // A ".sav" opened beside the state stays beside the new one.
        if (hold.Source == CartridgeHold::From::Sav &&
            model_.Cartridge().Source == CartridgeHold::From::None) {
            model_.SetCartridge(hold, StateModel::History::Clear);
        }
        emit Saved(backup, {});
    }
    return true;
}

bool FileCommands::MayWriteLoadedFile() {
    const std::string path = model_.Path();
    const QString shown = QDir::toNativeSeparators(FromPath(path));
    const DiskCheck check = CompareWithDisk(path, model_.Snapshot()).Status;
    if (check == DiskCheck::Same) {
        return true;
    }
    if (check == DiskCheck::Unreadable) {
        // Without reading it we cannot tell what a save would write over.
        const QFileInfo file(FromPath(path));
        const QString why =
            file.exists() || file.isSymLink()
                ? tr("%1 cannot be read now, so it cannot be checked for changes made since it "
                     "was loaded.")
                      .arg(shown)
                : tr("%1 is gone: it was removed or moved since it was loaded.").arg(shown);
        ShowError(window_, NothingWritten,
                  why + u' ' + tr("Save As\u2026 writes your edits to a new file."));
        return false;
    }
    // Merge puts the edits on slot by slot, a member whole; after members
    // were put in, moved or taken out, a member would land on another's place.
    const bool mayMerge = !PartyOrderChanged(model_.LoadedRecords(), model_.Records());
    QMessageBox question(QMessageBox::Warning, window_->windowTitle(),
                         tr("The file changed on disk since it was loaded."), QMessageBox::NoButton,
                         window_);
    question.setObjectName(QStringLiteral("msgChangedOnDisk"));
    const QString answers =
        QStringLiteral("Overwrite: save the state shown over it (it is backed up first).\n"
                       "Reload: drop your edits and load the file as it is now.\n"
                       "Cancel: save nothing; your edits stay.");
    QPushButton* merge = nullptr;
    if (mayMerge) {
        question.setInformativeText(
            tr("%1\n\n"
               "Merge: load the file as it is now, put your edits onto it, and save.\n")
                .arg(shown) +
            answers);
        merge = question.addButton(tr("&Merge"), QMessageBox::AcceptRole);
    } else {
        question.setInformativeText(
            shown + QStringLiteral("\n\n") +
            tr("Your edits change which party members stand where (a member put in, moved or "
               "taken out, the count, or a member's species, DVs, trainer ID or original "
               "trainer), so they cannot be merged into the file as it is now: a member's "
               "fields could land on another member.") +
            QStringLiteral("\n\n") + answers);
    }
    QPushButton* overwrite = question.addButton(tr("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload = question.addButton(tr("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question.addButton(tr("&Cancel"), QMessageBox::RejectRole);
    // Without Merge, no answer that drops either side's play is the default.
    question.setDefaultButton(mayMerge ? merge : cancel);
    question.setEscapeButton(cancel);
    question.exec();
    if (merge != nullptr && question.clickedButton() == merge) {
        return MergeWithDisk();
    }
    if (question.clickedButton() == overwrite) {
        backupDue_ = true; // keep what is on disk now before writing over it
        return true;
    }
    if (question.clickedButton() == reload) {
        LoadFile(path); // the edits are dropped
    }
    return false;
}

bool FileCommands::MayWriteUnknown() {
    if (!askUnknown_) {
        return true;
    }
    QMessageBox question(QMessageBox::Warning, window_->windowTitle(),
                         tr("This file does not look like a Gold or Silver state: %1. Save anyway?")
                             .arg(unknownReasons_),
                         QMessageBox::NoButton, window_);
    question.setObjectName(QStringLiteral("msgUnknownState"));
    question.setInformativeText(
        QDir::toNativeSeparators(FromPath(model_.Path())) + QStringLiteral("\n\n") +
        tr("A save writes the edits where Gold and Silver keep their data; in a file of another "
           "kind they land on other data. Cancel writes nothing."));
    QPushButton* save = question.addButton(tr("&Save Anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = question.addButton(tr("Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    if (question.clickedButton() != save) {
        return false;
    }
    askUnknown_ = false; // asked once per load
    return true;
}

bool FileCommands::MergeWithDisk() {
    const std::string path = model_.Path();
    LoadResult now;
    {
        BusyCursor busy;
        now = LoadState(path);
    }
    const StateRecords base = model_.LoadedRecords();
    const StateRecords edited = model_.Records();
    const bool keyCountEdited = model_.KeyCountEdited();
    // The boxes of a copy in the state merge box by box into the copy the
    // file holds now; with none there, nothing is merged and nothing written.
    const CartridgeHold before = model_.Cartridge();
    std::optional<CartridgeImage> editedBoxes;
    if (before.Source == CartridgeHold::From::State && model_.BoxesModified()) {
        editedBoxes = *model_.Boxes();
        if (now.Records && FindHold(now).Source != CartridgeHold::From::State) {
            ShowError(window_, NothingWritten,
                      tr("%1 no longer holds one proven copy of the cartridge's memory, so your "
                         "edits of the boxes cannot be merged into it.")
                          .arg(QDir::toNativeSeparators(FromPath(path))));
            return false;
        }
    }
    const std::optional<CartridgeHold> sav =
        before.Source == CartridgeHold::From::Sav ? std::optional(before) : std::nullopt;
    const std::optional<CartridgeImage> savBoxes =
        sav ? std::optional(*model_.Boxes()) : std::nullopt;
    if (!Take(path, now, StateModel::History::Clear)) {
        return false; // the file cannot be read: the state shown stays, nothing is written
    }
    Opened(path);
    model_.Merge(base, edited, keyCountEdited);
    if (editedBoxes) {
        model_.MergeBoxes(before.AsRead, *editedBoxes);
    }
    if (sav) {
        // The ".sav" beside the state is no part of the state's file: it
        // stays, with its edits.
        model_.SetCartridge(*sav, StateModel::History::Clear);
        model_.EditBoxes(tr("Merge"), [&](StateRecords&, CartridgeImage& image) {
            image = *savBoxes;
            return true;
        });
    }
    return true;
}

bool FileCommands::BackUpBeforeWrite() {
    if (!backupDue_) {
        return true;
    }
    const std::optional<QString> backup = BackUp(model_.Path());
    if (!backup) {
        return false;
    }
    backupDue_ = false;
    lastBackup_ = *backup;
    return true;
}

std::optional<QString> FileCommands::BackUp(const std::string& path) {
    BackupResult backup;
    {
        BusyCursor busy;
        backup = backups_.Make(path);
    }
    if (!backup.Ok) {
        ShowError(window_, NothingWritten, backup.Error);
        return std::nullopt;
    }
    return backup.Path;
}

void FileCommands::ShowBackups() {
    QString folder = backups_.Root();
    if (model_.IsLoaded() && QFileInfo(backups_.FolderFor(model_.Path())).isDir()) {
        folder = backups_.FolderFor(model_.Path());
    }
    QDir().mkpath(folder);
    if (openUrl_(QUrl::fromLocalFile(folder))) {
        return;
    }
    // No file manager took it: the path, to be copied or typed elsewhere.
    QMessageBox where(QMessageBox::Information, window_->windowTitle(),
                      tr("No file manager opened the folder of backups. It is:"), QMessageBox::Ok,
                      window_);
    where.setObjectName(QStringLiteral("msgBackupsFolder"));
    where.setInformativeText(QDir::toNativeSeparators(folder));
    where.setTextInteractionFlags(Qt::TextSelectableByMouse);
    where.exec();
}

void FileCommands::SetUrlOpener(UrlOpener opener) {
    openUrl_ = std::move(opener);
}

} // namespace velmora
