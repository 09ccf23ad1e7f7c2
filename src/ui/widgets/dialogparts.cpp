/*
 * Builds and fills the pieces that dialogs put together, keeping no state between calls. Each
 * widget made here gets the parent passed in and dies with it, except the scroll area, which
 * starts without a parent and needs a layout or owner to take it. Text from the name lists and the
 * core is read as UTF-8, while paths go through the file system's own encoding.
 */
#include "ui/widgets/dialogparts.h"

#include "ui/widgets/controls.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

#include <string_view>

namespace velmora {

QString RowText(const names::NameList& list, std::uint8_t id) {
    const std::string_view row = list[id];
    // The view carries its own length and need not end in a zero byte, so the size goes along with
    // the pointer.
    return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
}

QString ListName(const names::NameList& list, std::uint8_t id) {
    const QString row = RowText(list, id);
    // Only the first dash splits the row: in "5-Poke Ball" it is at 1, so mid(2) gives "Poke
    // Ball". Without a dash indexOf gives -1, and mid(0) returns the row whole.
    return row.mid(row.indexOf(u'-') + 1);
}

QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QSpinBox* MakeSpin(QWidget* parent, const QString& name, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

QLabel* MakeHints(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void ShowHints(QLabel* label, const QStringList& hints) {
    label->setText(hints.join(u'\n'));
    // A hidden label takes no room in a layout, so the space closes up when the list is empty.
    label->setVisible(!hints.isEmpty());
}

void ShowHints(QLabel* label, const std::vector<std::string>& hints) {
    QStringList texts;
    for (const std::string& hint : hints) {
        texts << QString::fromStdString(hint);
    }
    ShowHints(label, texts);
}

QScrollArea* Scrolling(QWidget* content, const QString& name) {
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false); // the tab's own background
    // setWidget turns the content's background fill on, so this has to come after that call.
    content->setAutoFillBackground(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar off, nothing could reach a cut-off right side, so the least width
    // covers the content plus the vertical bar. It is measured once, here: content must already
    // hold its controls.
    area->setMinimumWidth(content->sizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width());
    return area;
}

QDialogButtonBox* MakeOkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("btnsDialog"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QString GenderName(rules::Gender gender) {
    switch (gender) {
    case rules::Gender::Male:
        return QCoreApplication::translate("DialogParts", "Male");
    case rules::Gender::Female:
        return QCoreApplication::translate("DialogParts", "Female");
    case rules::Gender::Genderless:
        // Leaves the switch for the return below, which also answers for a value outside the
        // enumeration.
        break;
    }
    return QCoreApplication::translate("DialogParts", "Genderless");
}

void SetUpFileDialog(QFileDialog& dialog, const QString& name, FileUse use,
                     const QStringList& filters) {
    dialog.setObjectName(name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool opening = use == FileUse::Open;
    dialog.setAcceptMode(opening ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(opening ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
}

} // namespace velmora
