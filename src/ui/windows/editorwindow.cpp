#include "ui/windows/editorwindow.h"

#include "state/party.h"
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
#include "ui/windows/aboutdialog.h"
#include "ui/windows/bagdialog.h"
#include "ui/windows/daycaredialog.h"
#include "ui/windows/memberdetails.h"
#include "ui/windows/pcboxesdialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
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

constexpr int ClientWidth = 9420;
constexpr int ClientHeight = 3975;
// The pages stand over the page tab strip's body, one shown at a time.
constexpr int PageLeft = 5760;
constexpr int PageTop = 600;

QAction* AddAction(QMenu* menu, const char* name, const QString& text, QKeySequence shortcut = {}) {
    QAction* action = MakeAction(menu, name, text, shortcut);
    menu->addAction(action);
    return action;
}

// The local file that a drop carries: the first of its URLs, when that is a
// local file. Anything else is not taken.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty() ||
        !data->urls().first().isLocalFile()) {
        return {};
    }
    const QString path = data->urls().first().toLocalFile();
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
    setWindowTitle(tr("Velmora v1.0"));
    setWindowIcon(art::ProgramIcon());
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    files_ = new FileCommands(
        *model_, [this] { return general_->Options(); }, this);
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
    unknownNotice_ = new NoticeBar(Px(ClientWidth), central, QStringLiteral("UnknownState"));
    column->addWidget(unknownNotice_);
    notice_ = new NoticeBar(Px(ClientWidth), central);
    column->addWidget(notice_);
    setCentralWidget(central);
    BuildTabStrips(client);
    partyActions_ = new PartyActions(*model_, tbsOptions_, this);
    partyActions_->AddTo(mnuParty_);

    // The panels lie over the bodies of the tab strips, made after them.
    member_ = new MemberPanel(*model_, tbsOptions_, client);
    PlacePanel(member_, QStringLiteral("picOptions"), {240, 600, PanelWidth, PanelHeight});
    general_ = new GeneralPage(*model_, client);
    party_ = new PartyPage(*model_, client);
    items_ = new ItemsPage(*model_, client);
    pages_ = {general_, party_, items_};
    for (int k = 0; k < 3; ++k) {
        PlacePanel(pages_[k], Indexed("picOptionsA", k),
                   {PageLeft, PageTop, PageWidth, PageHeight});
        pages_[k]->setVisible(k == 0);
    }
    status_ = new StatusLine(this);
    setStatusBar(status_);
    connect(model_, &StateModel::Loaded, this, &EditorWindow::ShowLoaded);
    connect(model_, &StateModel::Changed, this, &EditorWindow::ShowEdited);
    connect(files_, &FileCommands::Saved, this,
            [this](const QString& backup, const QString& earlier) {
                status_->ShowSaved(QTime::currentTime(), backup, earlier);
                ShowEdited();
            });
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
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    files_->AddTo(file);
    file->addSeparator();
    QAction* exit = AddAction(file, "mnuFileExit", tr("&Exit"));
    BuildEditMenu();
    // The Party menu, between Edit and About; its entries come with the
    // member tabs (PartyActions).
    mnuParty_ = menuBar()->addMenu(tr("&Party"));
    mnuParty_->setObjectName(QStringLiteral("mnuParty"));
    QAction* about = menuBar()->addAction(tr("&About"));
    about->setObjectName(QStringLiteral("mnuFileAbout"));

    connect(exit, &QAction::triggered, this, &QWidget::close); // asks first when there are edits
    connect(about, &QAction::triggered, this, &EditorWindow::About);
}

// The Edit menu, between File and About.
void EditorWindow::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // "Undo Money", "Redo Member Details": the name of the step.
    QAction* undo = model_->UndoStack()->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("mnuEditUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = model_->UndoStack()->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("mnuEditRedo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    mnuEditDetails_ =
        AddAction(edit, "mnuEditDetails", tr("&Member Details\u2026"), Qt::CTRL | Qt::Key_D);
    mnuEditDetails_->setEnabled(false); // until the first load
    connect(mnuEditDetails_, &QAction::triggered, this, &EditorWindow::MemberDetails);
    mnuEditBag_ =
        AddAction(edit, "mnuEditBag", tr("&Bag and Pok\u00e9dex\u2026"), Qt::CTRL | Qt::Key_B);
    mnuEditBag_->setEnabled(false); // until the first load
    connect(mnuEditBag_, &QAction::triggered, this, &EditorWindow::EditBag);
    DayCareDialog::AddMenuEntry(edit, *model_, this);
    PcBoxesDialog::AddMenuEntry(edit, *model_, this);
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
    const std::array<QString, 3> captions = {tr("General"), tr("Party"), tr("Items")};
    const QIcon ball = art::TabIcon(7); // drawn once for the three page tabs
    for (int i = 0; i < 3; ++i) {
        auto* tab = new QWidget;
        tab->setObjectName(QStringLiteral("tbsOptionsA_tab_%1").arg(i + 1));
        tbsOptionsA_->addTab(tab, ball, captions[static_cast<std::size_t>(i)]);
    }

    // A double-click on a member tab opens its details; before the first
    // load it only selects the tab.
    connect(tbsOptions_->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        if (model_->IsLoaded() && index >= 0) {
            tbsOptions_->setCurrentIndex(index);
            MemberDetails();
        }
    });
    // The Party menu on the member tab under the pointer.
    QTabBar* memberBar = tbsOptions_->tabBar();
    memberBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memberBar, &QTabBar::customContextMenuRequested, this, [this, memberBar](QPoint at) {
        partyActions_->ShowTabMenu(memberBar->tabAt(at), memberBar->mapToGlobal(at));
    });
    connect(tbsOptionsA_, &QTabWidget::currentChanged, this, &EditorWindow::ShowSelectedPage);
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    event->setAccepted(files_->MayDropEdits());
}

void EditorWindow::ShowLoaded() {
    status_->ShowFile(QFileInfo(FromPath(model_->Path())).absoluteFilePath());
    // The battle mode byte is shown only: nothing writes it.
    ShowNotice(QString::fromStdString(trainer::BattleNotice(model_->Records().BattleMode)));
    unknownNotice_->Show(files_->UnknownNotice()); // a state of neither game
    mnuEditDetails_->setEnabled(true);
    mnuEditBag_->setEnabled(true);
    member_->setEnabled(true);
    for (QWidget* page : pages_) {
        page->setEnabled(true);
    }
    ShowEdited();
}

void EditorWindow::ShowNotice(const QString& text) {
    notice_->Show(text);
}

void EditorWindow::ShowEdited() {
    status_->ShowEdited(model_->IsModified());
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
    case QEvent::Drop:
        // Text dropped on a box stays the box's.
        if (TakeDrop(qobject_cast<QWidget*>(watched), static_cast<QDropEvent*>(event))) {
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
    TakeDrop(this, event);
}

void EditorWindow::dragMoveEvent(QDragMoveEvent* event) {
    TakeDrop(this, event);
}

void EditorWindow::dropEvent(QDropEvent* event) {
    TakeDrop(this, event);
}

bool EditorWindow::TakeDrop(const QWidget* over, QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) {
        return false;
    }
    event->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        TakeDrop(path, MemberTabAt(over, event->position()));
    }
    return true;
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
        files_->Open(path);
        return;
    }
    if (!model_->IsLoaded()) {
        ShowError(this, tr("The member was not imported."),
                  tr("A member goes into the party of a state: load a state first."));
        return;
    }
    // On a member tab: that member's place, or after the last member for a
    // tab past the count; elsewhere where Import Member puts it.
    partyActions_->ImportFile(
        path, memberTab >= 0 ? PlaceOnTab(model_->Records(), static_cast<std::size_t>(memberTab))
                             : partyActions_->IncomingPlace());
}

void EditorWindow::EditBag() {
    if (model_->IsLoaded()) {
        BagDialog dialog(*model_, this);
        dialog.exec(); // OK is one edit, which the views show
    }
}

void EditorWindow::About() {
    AboutDialog about(this);
    about.exec();
}

void EditorWindow::MemberDetails() {
    if (model_->IsLoaded()) {
        MemberDetailsDialog details(*model_, tbsOptions_->currentIndex() + 1, this);
        details.exec(); // OK is one edit, which the views show
    }
}

void EditorWindow::ShowSelectedPage() {
    const int shown = tbsOptionsA_->currentIndex();
    for (int k = 0; k < static_cast<int>(pages_.size()); ++k) {
        pages_[static_cast<std::size_t>(k)]->setVisible(k == shown);
    }
    if (!model_->IsLoaded()) {
        return; // before the first load the page switch only shows the page
    }
    // Entering a page shows it afresh from the records.
    if (shown == 0) {
        general_->ShowRecords();
    } else if (shown == 1) {
        party_->ShowRecords();
    } else if (shown == 2) {
        items_->ShowRecords();
    }
}

} // namespace velmora
