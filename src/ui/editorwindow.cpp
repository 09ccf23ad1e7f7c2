#include "ui/editorwindow.h"

#include "state/statefile.h"
#include "ui/art/artwork.h"
#include "ui/bagdialog.h"
#include "ui/controls.h"
#include "ui/frmabout.h"
#include "ui/generalpage.h"
#include "ui/itemspage.h"
#include "ui/memberdetails.h"
#include "ui/memberpanel.h"
#include "ui/partypage.h"
#include "ui/statemodel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QLayout>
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
#include <QUrl>

namespace velmora {

namespace {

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
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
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

void ShowError(QWidget* parent, const QString& heading, const QString& detail) {
    QMessageBox::critical(parent, parent->windowTitle(), heading + QStringLiteral("\n\n") + detail);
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

    BuildMenu();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Px(ClientWidth), Px(ClientHeight));
    setCentralWidget(client);
    BuildTabStrips(client);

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
    mnuFileSave_ = AddAction(file, "mnuFileSave", QStringLiteral("&Save"), Qt::CTRL | Qt::Key_S);
    mnuFileSave_->setEnabled(false); // until the first load
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSep2"));
    QAction* exit = AddAction(file, "mnuFileExit", QStringLiteral("&Exit"));
    BuildEditMenu();
    QAction* about = menuBar()->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuFileAbout"));

    connect(load, &QAction::triggered, this, &EditorWindow::Load);
    connect(mnuFileSave_, &QAction::triggered, this, &EditorWindow::Save);
    connect(exit, &QAction::triggered, this,
            &QWidget::close); // no question: unsaved edits are lost
    connect(about, &QAction::triggered, this, &EditorWindow::About);
}

// The Edit menu, between File and About.
void EditorWindow::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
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
    for (int i = 0; i < 3; ++i) {
        auto* tab = new QWidget;
        tab->setObjectName(QStringLiteral("tbsOptionsA_tab_%1").arg(i + 1));
        tbsOptionsA_->addTab(tab, art::TabIcon(7), captions[static_cast<std::size_t>(i)]);
    }

    connect(tbsOptions_, &QTabWidget::currentChanged, this, &EditorWindow::ShowSelectedMember);
    connect(tbsOptions_->tabBar(), &QTabBar::tabBarDoubleClicked, this,
            &EditorWindow::OpenMemberTab);
    connect(tbsOptionsA_, &QTabWidget::currentChanged, this, &EditorWindow::ShowSelectedPage);
}

QFileDialog* EditorWindow::FileDialog() {
    // Built on first use, which keeps it out of the start-up time; it then
    // stays for the rest of the run and remembers its folder and file.
    if (OSdlg_ == nullptr) {
        OSdlg_ = new QFileDialog(this, QStringLiteral("Load"));
        OSdlg_->setObjectName(QStringLiteral("OSdlg"));
        OSdlg_->setOption(QFileDialog::DontUseNativeDialog);
        OSdlg_->setFileMode(QFileDialog::ExistingFile);
        OSdlg_->setAcceptMode(QFileDialog::AcceptOpen);
        OSdlg_->setNameFilter(QStringLiteral("HelloGB States (*.gs*)"));
        if (!dialogFolder_.isEmpty()) {
            OSdlg_->setDirectory(dialogFolder_);
        }
    }
    return OSdlg_;
}

void EditorWindow::SetDialogFolder(const std::string& path) {
    dialogFolder_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absolutePath();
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
    if (chosen.isEmpty() || chosen.first().isEmpty()) {
        return;
    }
    LoadFile(QFile::encodeName(chosen.first()).toStdString());
}

bool EditorWindow::LoadFile(const std::string& path) {
    if (!ReadIntoEditor(path)) {
        return false;
    }
    backupDue_ = true; // a file just opened is backed up before its first write
    SetDialogFolder(path);
    mnuFileSave_->setEnabled(true);
    mnuEditDetails_->setEnabled(true);
    mnuEditBag_->setEnabled(true);
    member_->setEnabled(true);
    for (QWidget* page : pages_) {
        page->setEnabled(true);
    }
    ShowSelectedMember();
    ShowSelectedPage();
    return true;
}

bool EditorWindow::ReadIntoEditor(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    LoadResult result;
    {
        BusyCursor busy;
        result = LoadState(path);
    }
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
    model_->Load(*result.Records, result.Snapshot, path);
    // The values that show in boxes, in load order; the count, money and ID
    // rules run on each.
    items_->FillLoaded();
    party_->FillLoaded();
    general_->FillLoaded();
    return true;
}

void EditorWindow::Save() {
    if (!model_->IsLoaded() || !ConfirmOverwriteIfChanged() || !BackUpBeforeWrite()) {
        return;
    }
    general_->CommitNames();
    party_->CommitNicknames();
    SaveOptions options = general_->Options();
    options.KeepFileKeyCount = model_->KeepFileKeyCount();
    options.WriteOtName = model_->OtNamesToWrite();
    options.Edited = model_->Edited();

    const std::string path = model_->Path();
    SaveResult result;
    {
        BusyCursor busy;
        result = SaveState(path, model_->Records(), options);
    }
    if (!result.Ok) {
        const QString heading =
            result.PartlyWritten
                ? QStringLiteral("The state was not saved, and the file may be partly written.")
                : QStringLiteral("The state was not saved; nothing was written to the file.");
        ShowError(this, heading, QString::fromStdString(result.Error));
        return;
    }
    member_->ShowMoveSlot(1);
    party_->ShowRosterSlot(1);
    items_->ShowPackSlot(1);
    // Read the file again so that records and fields show what it now holds;
    // the key item selector keeps its slot.
    if (ReadIntoEditor(path)) {
        ShowSelectedMember();
        ShowPageRecords(true);
    }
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
    question.setInformativeText(QString::fromStdString(path));
    QPushButton* overwrite =
        question.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload =
        question.addButton(QStringLiteral("Reload"), QMessageBox::DestructiveRole);
    QPushButton* cancel = question.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    question.setDefaultButton(cancel);
    question.setEscapeButton(cancel);
    question.exec();
    if (question.clickedButton() == overwrite) {
        backupDue_ = true; // keep what is on disk now before writing over it
        return true;
    }
    if (question.clickedButton() == reload) {
        LoadFile(path); // the edits are dropped
    }
    return false;
}

bool EditorWindow::BackUpBeforeWrite() {
    if (!backupDue_) {
        return true;
    }
    BackupResult backup;
    {
        BusyCursor busy;
        backup = backups_.Make(QFile::decodeName(QByteArray::fromStdString(model_->Path())));
    }
    if (!backup.Ok) {
        ShowError(this, QStringLiteral("The state was not saved; nothing was written to the file."),
                  backup.Error);
        return false;
    }
    backupDue_ = false;
    return true;
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (DroppedFile(drop->mimeData()).isEmpty()) {
            break; // not ours: text dropped on a box stays the box's
        }
        if (event->type() == QEvent::Drop) {
            dropEvent(drop);
        } else {
            drop->acceptProposedAction();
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
    LoadFile(QFile::encodeName(path).toStdString());
}

void EditorWindow::EditBag() {
    if (!model_->IsLoaded()) {
        return;
    }
    BagDialog dialog(*model_, this);
    dialog.exec();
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
    if (details.exec() == QDialog::Accepted) {
        member_->ShowMember(member);
    }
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
