// The window's commands: Load, Save, Exit, About and the page switch.
#include "ui/frmeditor.h"

#include "state/statefile.h"
#include "ui/codepage.h"
#include "ui/frmabout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace velmora {

namespace {

// Page panels stand at one of two lefts: over the page tab strip's body, or
// far outside the window.
constexpr int ShownPageLeft = 5760 / 15;
constexpr int HiddenPageLeft = -20000 / 15;

// The busy pointer for as long as a file is read or written.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString DecimalText(unsigned value) {
    return QString::number(value);
}

} // namespace

void frmEditor::ConnectCommands() {
    connect(mnuFileLoad, &QAction::triggered, this, [this] { mnuFileLoad_Click(); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
    connect(mnuFileAbout, &QAction::triggered, this, [this] { mnuFileAbout_Click(); });
    connect(tbsOptions, &QTabWidget::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(tbsOptionsA, &QTabWidget::currentChanged, this, [this] { tbsOptionsA_Click(); });
}

bool frmEditor::IsLoaded() const {
    return mnuFileSave->isEnabled();
}

void frmEditor::SetSelector(QScrollBar* selector, int value) {
    if (selector->value() != value) {
        selector->setValue(value); // its refresh runs through valueChanged
        return;
    }
    // Already there: run the refresh directly, as setting it would have.
    auto* editor = qobject_cast<frmEditor*>(selector->window());
    if (editor == nullptr) {
        return;
    }
    if (selector == editor->vsPoke) {
        editor->vsPoke_Change();
    } else if (selector == editor->vsMove) {
        editor->vsMove_Change();
    } else if (selector == editor->vsPackItem) {
        editor->vsPackItem_Change();
    } else if (selector == editor->vsKeyItem) {
        editor->vsKeyItem_Change();
    }
}

QFileDialog* frmEditor::FileDialog() {
    // Built on first use, which keeps it out of the start-up time; it then
    // stays for the rest of the run and remembers its folder and file.
    if (OSdlg == nullptr) {
        OSdlg = new QFileDialog(this, QStringLiteral("Load"));
        OSdlg->setObjectName(QStringLiteral("OSdlg"));
        OSdlg->setOption(QFileDialog::DontUseNativeDialog);
        OSdlg->setFileMode(QFileDialog::ExistingFile);
        OSdlg->setAcceptMode(QFileDialog::AcceptOpen);
        OSdlg->setNameFilter(QStringLiteral("HelloGB States (*.gs*)"));
    }
    return OSdlg;
}

void frmEditor::mnuFileLoad_Click() {
    const int answer = FileDialog()->exec();
    // The file name box's completion list can outlive the dialog when Return
    // was pressed while it was open; it would keep the keyboard to itself.
    for (QCompleter* completer : OSdlg->findChildren<QCompleter*>()) {
        completer->popup()->hide();
    }
    if (answer != QDialog::Accepted) {
        return; // cancelled: nothing changes
    }
    const QStringList chosen = OSdlg->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) {
        return;
    }
    LoadFile(QFile::encodeName(chosen.first()).toStdString());
}

bool frmEditor::LoadFile(const std::string& path) {
    if (!ReadIntoEditor(path)) {
        return false;
    }
    loadedPath = path;
    mnuFileSave->setEnabled(true);
    picOptions->setEnabled(true);
    for (QWidget* page : picOptionsA) {
        page->setEnabled(true);
    }
    tbsOptions_Click();
    tbsOptionsA_Click();
    return true;
}

bool frmEditor::ReadIntoEditor(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    LoadResult result;
    {
        BusyCursor busy;
        result = LoadState(path);
    }
    if (!result.State) {
        // The refused file is not taken: records, fields and the save target stay.
        const QString heading =
            IsLoaded() ? QStringLiteral("The state was not loaded. The editor keeps the state it "
                                        "showed, and Save still writes to the file loaded before.")
                       : QStringLiteral("The state was not loaded.");
        QMessageBox::critical(this, windowTitle(),
                              heading + QStringLiteral("\n\n") +
                                  QString::fromStdString(result.Error));
        return false;
    }
    ApplyLoadedState(*result.State);
    return true;
}

void frmEditor::ApplyLoadedState(const LoadedState& state) {
    records = state.Records;
    // The count, money and ID boxes run their rules on every setting of their text.
    txtPackItems->setText(DecimalText(state.PackCount));
    txtKeyItems->setText(DecimalText(state.KeyCount));
    for (std::size_t k = 0; k < txtPokeName.size(); ++k) {
        const QSignalBlocker blocker(txtPokeName[k]);
        txtPokeName[k]->setText(FromCodePage(state.Nicknames[k]));
    }
    txtGold->setText(DecimalText(state.Money));
    txtNoPoke->setText(DecimalText(state.PartyCount));
    txtYourID->setText(DecimalText(state.PlayerId));
    // Saving reads both names from their boxes, so they take the loaded names
    // now, whichever page is shown.
    {
        const QSignalBlocker blocker(txtYourName);
        txtYourName->setText(FromCodePage(state.PlayerName));
    }
    {
        const QSignalBlocker blocker(txtRivalName);
        txtRivalName->setText(FromCodePage(state.RivalName));
    }
    loadedKeyCount = state.KeyCount;
    keyCountEdited = false;
}

void frmEditor::mnuFileSave_Click() {
    if (!IsLoaded()) {
        return;
    }
    SaveFields fields;
    fields.YourName = ToCodePage(txtYourName->text());
    fields.RivalName = ToCodePage(txtRivalName->text());
    for (std::size_t k = 0; k < txtPokeName.size(); ++k) {
        fields.Nicknames[k] = ToCodePage(txtPokeName[k]->text());
    }
    fields.NoPoke = ToCodePage(txtNoPoke->text());
    fields.PackItems = ToCodePage(txtPackItems->text());
    fields.KeyItems = ToCodePage(txtKeyItems->text());
    fields.YourID = ToCodePage(txtYourID->text());
    fields.Gold = ToCodePage(txtGold->text());
    fields.Options.Badges = chkBadges->isChecked();
    fields.Options.TmHm = chkTMHM->isChecked();
    fields.Options.PokeDex = chkPokeDex->isChecked();
    fields.Options.PokeGear = chkPokeGear->isChecked();
    fields.Options.PkBalls = chkPkBalls->isChecked();
    fields.KeepFileKeyCount = loadedKeyCount > 13 && !keyCountEdited;

    SaveResult result;
    {
        BusyCursor busy;
        result = SaveState(loadedPath, records, fields);
    }
    if (!result.Ok) {
        const QString heading =
            result.PartlyWritten
                ? QStringLiteral("The state was not saved, and the file may be partly written.")
                : QStringLiteral("The state was not saved; nothing was written to the file.");
        QMessageBox::critical(this, windowTitle(),
                              heading + QStringLiteral("\n\n") +
                                  QString::fromStdString(result.Error));
        return;
    }
    SetSelector(vsMove, 1);
    SetSelector(vsPoke, 1);
    SetSelector(vsPackItem, 1);
    // Read the file again so that records and fields show what it now holds;
    // the key item selector keeps its slot.
    if (ReadIntoEditor(loadedPath)) {
        tbsOptions_Click();
        RefreshShownPage(true);
    }
}

void frmEditor::mnuFileExit_Click() {
    close();
}

void frmEditor::mnuFileAbout_Click() {
    frmAbout about(this);
    about.exec();
}

void frmEditor::tbsOptionsA_Click() {
    for (QWidget* page : picOptionsA) {
        page->move(HiddenPageLeft, page->y());
        page->hide(); // out of reach: no focus, no clicks
    }
    const int i = tbsOptionsA->currentIndex() + 1;
    if (i < 1 || i > static_cast<int>(picOptionsA.size())) {
        return;
    }
    QWidget* shown = picOptionsA[static_cast<std::size_t>(i - 1)];
    shown->move(ShownPageLeft, shown->y());
    shown->show();
    shown->raise();
    if (!IsLoaded()) {
        return; // before a load only the visible page changes
    }
    RefreshShownPage(false);
}

void frmEditor::RefreshShownPage(bool keepKeySlot) {
    switch (tbsOptionsA->currentIndex()) {
    case 0:
        RefreshGeneralPage();
        break;
    case 1:
        SetSelector(vsPoke, 1);
        break;
    case 2:
        SetSelector(vsPackItem, 1);
        SetSelector(vsKeyItem, keepKeySlot ? vsKeyItem->value() : 1);
        break;
    default:
        break;
    }
}

} // namespace velmora
