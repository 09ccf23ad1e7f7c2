#include "ui/windows/editorwindow.h"

#include "state/party.h"
#include "state/statefile.h"
#include "state/trainer.h"
#include "ui/art/artwork.h"
#include "ui/commands/partyactions.h"
#include "ui/model/statemodel.h"
#include "ui/pages/generalpage.h"
#include "ui/pages/itemspage.h"
#include "ui/pages/memberpanel.h"
#include "ui/pages/partypage.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/dialogparts.h"
#include "ui/widgets/statusline.h"
#include "ui/windows/bagdialog.h"
#include "ui/windows/frmabout.h"
#include "ui/windows/memberdetails.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {

namespace {

// What the file dialogs for states offer.
QStringList StateFilters() {
    return {QStringLiteral("HelloGB States (*.gs*)"), QStringLiteral("All files (*)")};
}

constexpr int ClientWidth = 9420;
constexpr int ClientHeight = 3975;
// A page stands at one of two lefts: over the page tab strip's body, or far
// outside the window.
constexpr int ShownPageLeft = 5760;
constexpr int HiddenPageLeft = -20000;
constexpr int PageTop = 600;

// The busy pointer for as long as a file is read or written.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QAction* AddAction(QMenu* menu, const char* name, const QString& text, QKeySequence shortcut = {}) {
    QAction* action = MakeAction(menu, name, text, shortcut);
    menu->addAction(action);
    return action;
}

// The local file that a drop carries: the first of its URLs, when that is a
// local file. Anything else is not taken.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) {
        return {};
    }
    const QUrl first = data->urls().first();
    if (!first.isLocalFile()) {
        return {};
    }
    const QString path = first.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

// A member file (".pk2") rather than a state.
bool IsMemberFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("pk2"), Qt::CaseInsensitive) == 0;
}

// The keys of the editor's undo and redo.
bool IsUndoKey(const QKeyEvent* key) {
    const QKeyCombination pressed = key->keyCombination();
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           pressed == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
           pressed == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

// A panel over the body of a tab strip, disabled until the first load.
void PlacePanel(QWidget* panel, const QString& name, Twips at) {
    Place(panel, name, at);
    panel->setEnabled(false);
}

} // namespace

EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent), model_(new StateModel(this)) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Velmora v1.0"));
    setWindowIcon(art::ProgramIcon());
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    BuildMenu();
    // The client area with every control, and the notice bar under it.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* client = new QWidget(central);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Px(ClientWidth), Px(ClientHeight));
    column->addWidget(client);
    notice_ = new NoticeBar(Px(ClientWidth), central);
    column->addWidget(notice_);
    setCentralWidget(central);
    BuildTabStrips(client);
    partyActions_ = new PartyActions(*model_, tbsOptions_, this);
    partyActions_->AddTo(mnuParty_);

    member_ = new MemberPanel(*model_, client);
    PlacePanel(member_, QStringLiteral("picOptions"), {240, 600, PanelWidth, PanelHeight});
    general_ = new GeneralPage(*model_, client);
    party_ = new PartyPage(*model_, client);
    items_ = new ItemsPage(*model_, client);
    pages_ = {general_, party_, items_};
    for (int k = 0; k < 3; ++k) {
        PlacePanel(pages_[k], Indexed("picOptionsA", k),
                   {k == 0 ? ShownPageLeft : HiddenPageLeft, PageTop, PageWidth, PageHeight});
        pages_[k]->setVisible(k == 0);
    }
    // The panels lie over the bodies of the tab strips.
    member_->raise();
    for (QWidget* page : pages_) {
        page->raise();
    }
    status_ = new StatusLine(this);
    setStatusBar(status_);
    connect(model_, &StateModel::Changed, this, &EditorWindow::ShowEdited);
    connect(model_, &StateModel::Revisited, this, &EditorWindow::Revisit);
    connect(party_, &PartyPage::NewMemberWanted, partyActions_, [this](int index) {
        partyActions_->NewMember(MemberPlace{std::size_t(index), true});
    });
    // Typing in a box after the focus left it is a new undo step.
    connect(qApp, &QApplication::focusChanged, model_, &StateModel::EndTyping);

    // Drops of a file on any control reach the window.
    setAcceptDrops(true);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }

    BuildKeyboard();

    // The window: fixed size, no maximize button, centred.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    }
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::BuildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* load = AddAction(file, "mnuFileLoad", QStringLiteral("&Load"), Qt::CTRL | Qt::Key_L);
    load->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_O)});
    mnuFileRecent_ = file->addMenu(QStringLiteral("Open &Recent"));
    mnuFileRecent_->setObjectName(QStringLiteral("mnuFileRecent"));
    // Filled from the settings each time it opens, so the start reads none.
    connect(mnuFileRecent_, &QMenu::aboutToShow, this, &EditorWindow::ShowRecentMenu);
    mnuFileSave_ = AddAction(file, "mnuFileSave", QStringLiteral("&Save"), Qt::CTRL | Qt::Key_S);
    mnuFileSave_->setEnabled(false); // until the first load
    mnuFileSaveAs_ = AddAction(file, "mnuFileSaveAs", QStringLiteral("Save &As\u2026"),
                               Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    mnuFileSaveAs_->setEnabled(false);
    connect(mnuFileSaveAs_, &QAction::triggered, this, &EditorWindow::SaveAsCommand);
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSep2"));
    QAction* backups = AddAction(file, "mnuFileBackups", QStringLiteral("Show &Backups"));
    file->addSeparator();
    QAction* exit = AddAction(file, "mnuFileExit", QStringLiteral("&Exit"));
    BuildEditMenu();
    // The Party menu, between Edit and About; its entries come with the
    // member tabs (PartyActions).
    mnuParty_ = menuBar()->addMenu(QStringLiteral("&Party"));
    mnuParty_->setObjectName(QStringLiteral("mnuParty"));
    QAction* about = menuBar()->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuFileAbout"));

    connect(load, &QAction::triggered, this, &EditorWindow::Load);
    connect(mnuFileSave_, &QAction::triggered, this, &EditorWindow::Save);
    connect(backups, &QAction::triggered, this, &EditorWindow::ShowBackups);
    connect(exit, &QAction::triggered, this, &QWidget::close); // asks first when there are edits
    connect(about, &QAction::triggered, this, &EditorWindow::About);
}

void EditorWindow::ShowRecentMenu() {
    mnuFileRecent_->clear();
    const QStringList paths = recent_.Paths();
    for (qsizetype k = 0; k < paths.size(); ++k) {
        const QString& path = paths[k];
        QString text = QDir::toNativeSeparators(path);
        text.replace(u'&', QStringLiteral("&&"));
        QAction* entry = mnuFileRecent_->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(text));
        entry->setObjectName(Indexed("mnuFileRecentState", static_cast<int>(k)));
        entry->setEnabled(QFileInfo(path).isFile()); // a missing file cannot be opened
        connect(entry, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    mnuFileRecent_->addSeparator();
    QAction* clear = mnuFileRecent_->addAction(QStringLiteral("&Clear Menu"));
    clear->setObjectName(QStringLiteral("mnuFileRecentClear"));
    clear->setEnabled(!paths.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        recent_.Clear();
        ShowRecentMenu();
    });
}

void EditorWindow::OpenRecent(const QString& path) {
    if (MayDropEdits()) {
        LoadFile(ToPath(path));
    }
}

// The Edit menu, between File and About.
void EditorWindow::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // "Undo Money", "Redo Member Details": the name of the step.
    QAction* undo = model_->UndoStack()->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("mnuEditUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = model_->UndoStack()->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("mnuEditRedo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    mnuEditDetails_ = AddAction(edit, "mnuEditDetails", QStringLiteral("&Member Details\u2026"),
                                Qt::CTRL | Qt::Key_D);
    mnuEditDetails_->setEnabled(false); // until the first load
    connect(mnuEditDetails_, &QAction::triggered, this, &EditorWindow::MemberDetails);
    mnuEditBag_ = AddAction(edit, "mnuEditBag", QStringLiteral("&Bag and Pok\u00e9dex\u2026"),
                            Qt::CTRL | Qt::Key_B);
    mnuEditBag_->setEnabled(false); // until the first load
    connect(mnuEditBag_, &QAction::triggered, this, &EditorWindow::EditBag);
}

namespace {

// The controls of a panel that Tab reaches, in reading order: by rows from
// the top, then from the left.
QList<QWidget*> InReadingOrder(QWidget* panel, QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) != 0) {
            controls.append(w);
        }
    }
    std::stable_sort(controls.begin(), controls.end(), [window](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(window, QPoint(0, 0));
        const QPoint pb = b->mapTo(window, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return controls;
}

// Selects the next (step 1) or previous (step -1) tab, round the strip.
void StepTab(QTabWidget* tabs, int step) {
    const int count = tabs->count();
    tabs->setCurrentIndex((tabs->currentIndex() + step + count) % count);
}

} // namespace

void EditorWindow::BuildKeyboard() {
    // Tab reads the window as a page is read: the member tabs and the member
    // panel on the left first, then the page tabs and the page shown.
    // A tab widget hands its focus to its tab bar; both take their place.
    QList<QWidget*> chain = {tbsOptions_, tbsOptions_->tabBar()};
    chain += InReadingOrder(member_, this);
    chain += {tbsOptionsA_, tbsOptionsA_->tabBar()};
    for (QWidget* page : pages_) {
        chain += InReadingOrder(page, this); // Tab skips the hidden pages
    }
    for (qsizetype k = 0; k + 1 < chain.size(); ++k) {
        setTabOrder(chain[k], chain[k + 1]);
    }
    setTabOrder(chain.last(), chain.first()); // and round again
    tbsOptions_->tabBar()->setFocus();

    // Window-wide steps through the pages and the members.
    const auto shortcut = [this](const QKeySequence& keys, auto step) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, step);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { StepTab(tbsOptionsA_, 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             [this] { StepTab(tbsOptionsA_, -1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
             [this] { StepTab(tbsOptionsA_, -1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { StepTab(tbsOptions_, 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { StepTab(tbsOptions_, -1); });
}

void EditorWindow::BuildTabStrips(QWidget* client) {
    tbsOptions_ = new QTabWidget(client);
    Place(tbsOptions_, QStringLiteral("tbsOptions"), {120, 120, 5295, 3735});
    tbsOptions_->setIconSize(QSize(16, 16));
    for (int n = 1; n <= 6; ++n) {
        auto* tab = new QWidget;
        tab->setObjectName(QStringLiteral("tbsOptions_tab_%1").arg(n));
        tbsOptions_->addTab(tab, art::TabIcon(n), QStringLiteral("#%1").arg(n));
    }

    tbsOptionsA_ = new QTabWidget(client);
    Place(tbsOptionsA_, QStringLiteral("tbsOptionsA"), {5640, 120, 3615, 3735});
    tbsOptionsA_->setIconSize(QSize(16, 16));
    const std::array<QString, 3> captions = {QStringLiteral("General"), QStringLiteral("Party"),
                                             QStringLiteral("Items")};
    const QIcon ball = art::TabIcon(7); // drawn once for the three page tabs
    for (int i = 0; i < 3; ++i) {
        auto* tab = new QWidget;
        tab->setObjectName(QStringLiteral("tbsOptionsA_tab_%1").arg(i + 1));
        tbsOptionsA_->addTab(tab, ball, captions[static_cast<std::size_t>(i)]);
    }

    connect(tbsOptions_, &QTabWidget::currentChanged, this, &EditorWindow::ShowSelectedMember);
    connect(tbsOptions_->tabBar(), &QTabBar::tabBarDoubleClicked, this,
            &EditorWindow::OpenMemberTab);
    // The Party menu on the member tab under the pointer.
    QTabBar* memberBar = tbsOptions_->tabBar();
    memberBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memberBar, &QTabBar::customContextMenuRequested, this, [this, memberBar](QPoint at) {
        partyActions_->ShowTabMenu(memberBar->tabAt(at), memberBar->mapToGlobal(at));
    });
    connect(tbsOptionsA_, &QTabWidget::currentChanged, this, &EditorWindow::ShowSelectedPage);
}

QFileDialog* EditorWindow::FileDialog() {
    // Built on first use, which keeps it out of the start-up time; it then
    // stays for the rest of the run and remembers its folder and file.
    if (OSdlg_ == nullptr) {
        OSdlg_ = new QFileDialog(this, QStringLiteral("Load"));
        SetUpFileDialog(*OSdlg_, QStringLiteral("OSdlg"), FileUse::Open, StateFilters());
        if (!dialogFolder_.isEmpty()) {
            OSdlg_->setDirectory(dialogFolder_);
        }
    }
    return OSdlg_;
}

void EditorWindow::SetDialogFolder(const std::string& path) {
    dialogFolder_ = QFileInfo(FromPath(path)).absolutePath();
    if (OSdlg_ != nullptr) {
        OSdlg_->setDirectory(dialogFolder_);
    }
}

void EditorWindow::Load() {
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
    if (chosen.isEmpty() || chosen.first().isEmpty() || !MayDropEdits()) {
        return;
    }
    LoadFile(ToPath(chosen.first()));
}

bool EditorWindow::LoadFile(const std::string& path) {
    if (!ReadIntoEditor(path)) {
        return false;
    }
    ShowLoaded(path);
    return true;
}

void EditorWindow::ShowLoaded(const std::string& path) {
    backupDue_ = true; // a file just opened is backed up before its first write
    lastBackup_.clear();
    SetDialogFolder(path);
    recent_.Add(FromPath(path));
    status_->ShowFile(QFileInfo(FromPath(path)).absoluteFilePath());
    ShowBattleNotice();
    mnuFileSave_->setEnabled(true);
    mnuFileSaveAs_->setEnabled(true);
    mnuEditDetails_->setEnabled(true);
    mnuEditBag_->setEnabled(true);
    member_->setEnabled(true);
    for (QWidget* page : pages_) {
        page->setEnabled(true);
    }
    ShowSelectedMember();
    ShowSelectedPage();
    ShowEdited();
}

bool EditorWindow::ReadIntoEditor(const std::string& path, StateModel::History history) {
    if (path.empty()) {
        return false;
    }
    LoadResult result;
    {
        BusyCursor busy;
        result = LoadState(path);
    }
    return TakeLoad(path, result, history);
}

bool EditorWindow::TakeLoad(const std::string& path, const LoadResult& result,
                            StateModel::History history) {
    if (!result.Records) {
        // The refused file is not taken: records, fields and the save target stay.
        const QString heading =
            model_->IsLoaded()
                ? QStringLiteral("The state was not loaded. The editor keeps the state it "
                                 "showed, and Save still writes to the file loaded before.")
                : QStringLiteral("The state was not loaded.");
        ShowError(this, heading, QString::fromStdString(result.Error));
        return false;
    }
    // The model takes the records within their rules; the pages show them.
    model_->KeepImage(result.Image);
    model_->Load(*result.Records, result.Snapshot, path, history);
    return true;
}

bool EditorWindow::MayDropEdits() {
    if (!model_->IsModified()) {
        return true;
    }
    const QString name = QFileInfo(FromPath(model_->Path())).fileName();
    QMessageBox question(QMessageBox::Warning, windowTitle(),
                         QStringLiteral("Save changes to %1?").arg(name), QMessageBox::NoButton,
                         this);
    question.setObjectName(QStringLiteral("msgSaveChanges"));
    question.setInformativeText(
        QStringLiteral("The edits made since the last load or save are lost unless you save "
                       "them."));
    QPushButton* save = question.addButton(QStringLiteral("&Save"), QMessageBox::AcceptRole);
    QPushButton* discard =
        question.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    if (question.clickedButton() == save) {
        return Save();
    }
    return question.clickedButton() == discard;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (MayDropEdits()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool EditorWindow::Save() {
    if (!model_->IsLoaded() || !ConfirmOverwriteIfChanged()) {
        return false;
    }
    const bool firstWrite = backupDue_;
    if (!BackUpBeforeWrite()) {
        return false;
    }
    const std::string path = model_->Path();
    SaveResult result;
    {
        BusyCursor busy;
        result = SaveState(path, model_->Records(), CurrentSaveOptions());
    }
    if (!result.Ok) {
        ShowSaveError(result);
        return false;
    }
    model_->MarkSaved();
    member_->ShowMoveSlot(1);
    party_->ShowRosterSlot(1);
    items_->ShowPackSlot(1);
    // Read the file again so that records and fields show what it now holds;
    // the key item selector keeps its slot. The edits before the save can
    // still be undone.
    if (ReadIntoEditor(path, StateModel::History::Keep)) {
        ShowSelectedMember();
        ShowPageRecords(true);
        ShowBattleNotice();
    }
    status_->ShowSaved(QTime::currentTime(), firstWrite ? lastBackup_ : QString(), lastBackup_);
    ShowEdited();
    return true;
}

SaveOptions EditorWindow::CurrentSaveOptions() const {
    SaveOptions options = general_->Options();
    options.KeepFileKeyCount = model_->KeepFileKeyCount();
    options.Edited = model_->Edited();
    return options;
}

void EditorWindow::ShowSaveError(const SaveResult& result) {
    const QString heading =
        result.PartlyWritten
            ? QStringLiteral("The state was not saved, and the file may be partly written.")
            : QStringLiteral("The state was not saved; nothing was written to the file.");
    ShowError(this, heading, QString::fromStdString(result.Error));
}

void EditorWindow::SaveAsCommand() {
    QFileDialog dialog(this, QStringLiteral("Save As"));
    SetUpFileDialog(dialog, QStringLiteral("dlgSaveAs"), FileUse::Save, StateFilters());
    const QFileInfo loaded(FromPath(model_->Path()));
    dialog.setDirectory(loaded.absolutePath());
    dialog.selectFile(loaded.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    SaveAs(ToPath(dialog.selectedFiles().first()));
}

bool EditorWindow::SaveAs(const std::string& target) {
    if (!model_->IsLoaded() || target.empty()) {
        return false;
    }
    const QFileInfo to(FromPath(target));
    if (to.absoluteFilePath() == QFileInfo(FromPath(model_->Path())).absoluteFilePath()) {
        return Save(); // the loaded file itself
    }
    // A file that Save As replaces is backed up first, like the loaded file
    // before its first write.
    QString backup;
    if (to.isFile()) {
        BackupResult copy;
        {
            BusyCursor busy;
            copy = backups_.Make(to.absoluteFilePath());
        }
        if (!copy.Ok) {
            ShowError(this,
                      QStringLiteral("The state was not saved; nothing was written to the file."),
                      copy.Error);
            return false;
        }
        backup = copy.Path;
    }
    SaveResult result;
    {
        BusyCursor busy;
        result = SaveStateAs(target, SaveBase{model_->Path(), model_->Image()}, model_->Records(),
                             CurrentSaveOptions());
    }
    if (!result.Ok) {
        ShowSaveError(result);
        return false;
    }
    // The new file is the state from now on: Save writes there.
    if (LoadFile(target)) {
        status_->ShowSaved(QTime::currentTime(), backup, {});
    }
    return true;
}

bool EditorWindow::ConfirmOverwriteIfChanged() {
    const std::string path = model_->Path();
    // A file that cannot be read now is left to the save, which says why it
    // cannot write it.
    if (CompareWithDisk(path, model_->Snapshot()) != DiskCheck::Changed) {
        return true;
    }
    QMessageBox question(QMessageBox::Warning, windowTitle(),
                         QStringLiteral("The file changed on disk since it was loaded."),
                         QMessageBox::NoButton, this);
    question.setObjectName(QStringLiteral("msgChangedOnDisk"));
    question.setInformativeText(
        QStringLiteral("%1\n\n"
                       "Merge: load the file as it is now, put your edits onto it, and save.\n"
                       "Overwrite: save the state shown over it (it is backed up first).\n"
                       "Reload: drop your edits and load the file as it is now.\n"
                       "Cancel: save nothing; your edits stay.")
            .arg(QDir::toNativeSeparators(FromPath(path))));
    QPushButton* merge = question.addButton(QStringLiteral("&Merge"), QMessageBox::AcceptRole);
    QPushButton* overwrite =
        question.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload =
        question.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(merge);
    question.setEscapeButton(cancel);
    question.exec();
    if (question.clickedButton() == merge) {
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

bool EditorWindow::MergeWithDisk() {
    const std::string path = model_->Path();
    LoadResult now;
    {
        BusyCursor busy;
        now = LoadState(path);
    }
    const StateRecords base = model_->LoadedRecords();
    const StateRecords edited = model_->Records();
    const bool keyCountEdited = model_->KeyCountEdited();
    if (!TakeLoad(path, now, StateModel::History::Clear)) {
        return false; // the file cannot be read: the state shown stays, nothing is written
    }
    ShowLoaded(path);
    model_->Merge(base, edited, keyCountEdited);
    return true;
}

bool EditorWindow::BackUpBeforeWrite() {
    if (!backupDue_) {
        return true;
    }
    BackupResult backup;
    {
        BusyCursor busy;
        backup = backups_.Make(FromPath(model_->Path()));
    }
    if (!backup.Ok) {
        ShowError(this, QStringLiteral("The state was not saved; nothing was written to the file."),
                  backup.Error);
        return false;
    }
    backupDue_ = false;
    lastBackup_ = backup.Path;
    return true;
}

void EditorWindow::ShowBackups() {
    QString folder = backups_.Root();
    if (model_->IsLoaded() && QFileInfo(backups_.FolderFor(FromPath(model_->Path()))).isDir()) {
        folder = backups_.FolderFor(FromPath(model_->Path()));
    }
    QDir().mkpath(folder);
    openUrl_(QUrl::fromLocalFile(folder));
}

void EditorWindow::SetUrlOpener(UrlOpener opener) {
    openUrl_ = std::move(opener);
}

void EditorWindow::ShowNotice(const QString& text) {
    notice_->Show(text);
}

void EditorWindow::ClearNotice() {
    notice_->Show({});
}

void EditorWindow::ShowBattleNotice() {
    // The battle mode byte is shown only: nothing writes it.
    const std::string notice = trainer::BattleNotice(model_->Records().BattleMode);
    if (notice.empty()) {
        ClearNotice();
    } else {
        ShowNotice(QString::fromStdString(notice));
    }
}

void EditorWindow::ShowEdited() {
    status_->ShowEdited(model_->IsModified());
}

void EditorWindow::Revisit(const RecordChange& change) {
    using Area = RecordChange::Area;
    if (change.What != Area::Member && change.What != Area::OtName) {
        return;
    }
    tbsOptions_->setCurrentIndex(change.Index); // the member fill runs when the tab changes
    if (change.Move >= 0) {
        member_->ShowMoveSlot(change.Move + 1);
    }
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // A text box would take the undo keys for its own undo; the editor's
        // undo steps over its typing instead.
        if (qobject_cast<QLineEdit*>(watched) != nullptr &&
            IsUndoKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedFile(drop->mimeData());
        if (path.isEmpty()) {
            break; // not ours: text dropped on a box stays the box's
        }
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop) {
            TakeDrop(path, MemberTabAt(qobject_cast<QWidget*>(watched), drop->position()));
        }
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void EditorWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void EditorWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    TakeDrop(path, MemberTabAt(this, event->position()));
}

int EditorWindow::MemberTabAt(const QWidget* over, const QPointF& at) const {
    const QTabBar* bar = tbsOptions_->tabBar();
    if (over == nullptr) {
        return -1;
    }
    const QPoint point = bar->mapFromGlobal(over->mapToGlobal(at.toPoint()));
    return bar->rect().contains(point) ? bar->tabAt(point) : -1;
}

void EditorWindow::TakeDrop(const QString& path, int memberTab) {
    if (!IsMemberFile(path)) {
        if (MayDropEdits()) {
            LoadFile(ToPath(path));
        }
        return;
    }
    if (!model_->IsLoaded()) {
        ShowError(this, QStringLiteral("The member was not imported."),
                  QStringLiteral("A member goes into the party of a state: load a state first."));
        return;
    }
    // On a member tab: that member's place, or after the last member for a
    // tab past the count; elsewhere where Import Member puts it.
    partyActions_->ImportFile(
        path, memberTab >= 0 ? PlaceOnTab(model_->Records(), static_cast<std::size_t>(memberTab))
                             : partyActions_->IncomingPlace());
}

void EditorWindow::EditBag() {
    if (!model_->IsLoaded()) {
        return;
    }
    BagDialog dialog(*model_, this);
    dialog.exec(); // OK is one edit, which the views show
}

void EditorWindow::About() {
    frmAbout about(this);
    about.exec();
}

void EditorWindow::MemberDetails() {
    if (!model_->IsLoaded()) {
        return;
    }
    const int member = tbsOptions_->currentIndex() + 1;
    MemberDetailsDialog details(*model_, member, this);
    details.exec(); // OK is one edit, which the views show
}

void EditorWindow::OpenMemberTab(int index) {
    if (!model_->IsLoaded() || index < 0) {
        return; // before the first load a double-click only selects the tab
    }
    tbsOptions_->setCurrentIndex(index);
    MemberDetails();
}

void EditorWindow::ShowSelectedMember() {
    if (!model_->IsLoaded()) {
        return; // before the first load a member tab only changes the selected tab
    }
    member_->ShowMember(tbsOptions_->currentIndex() + 1);
}

void EditorWindow::ShowSelectedPage() {
    const int shown = tbsOptionsA_->currentIndex();
    for (int k = 0; k < static_cast<int>(pages_.size()); ++k) {
        QWidget* page = pages_[static_cast<std::size_t>(k)];
        page->move(Px(k == shown ? ShownPageLeft : HiddenPageLeft), page->y());
        page->setVisible(k == shown); // a hidden page takes no focus and no clicks
    }
    if (shown >= 0) {
        pages_[static_cast<std::size_t>(shown)]->raise();
    }
    if (model_->IsLoaded()) {
        ShowPageRecords(false);
    }
}

void EditorWindow::ShowPageRecords(bool keepKeySlot) {
    switch (tbsOptionsA_->currentIndex()) {
    case 0:
        general_->ShowRecords();
        break;
    case 1:
        party_->ShowRecords();
        break;
    case 2:
        items_->ShowRecords(keepKeySlot);
        break;
    default:
        break;
    }
}

} // namespace velmora
