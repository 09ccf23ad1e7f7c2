#include "ui/widgets/controls.h"

#include "ui/widgets/numberbox.h"
#include "ui/widgets/slotselector.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPicture>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextDocument>

#include <algorithm>

namespace velmora {

namespace {
constexpr int LineHeightPx = 2; // a line's height is not given; 2 px shows its sunken edge
} // namespace

QString Indexed(const char* group, int k) {
    return QString::fromLatin1(group) + u'_' + QString::number(k);
}

QAction* MakeAction(QObject* owner, const char* name, const QString& text,
                    const QKeySequence& keys) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

void Place(QWidget* w, const QString& name, Twips at) {
    w->setObjectName(name);
    w->setGeometry(Px(at.Left), Px(at.Top), Px(at.Width), Px(at.Height));
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, Twips at) {
    auto* label = new QLabel(text, parent);
    Place(label, name, at);
    return label;
}

NumberBox* MakeNumberBox(QWidget* parent, const QString& name, int maximum, Twips at) {
    auto* box = new NumberBox(maximum, parent);
    Place(box, name, at);
    return box;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text, Twips at) {
    auto* check = new QCheckBox(text, parent);
    Place(check, name, at);
    return check;
}

QComboBox* MakeList(QWidget* parent, const QString& name, const names::NameList& list, Twips at) {
    auto* combo = new QComboBox(parent);
    Place(combo, name, at);
    names::FillNameList(combo, list);
    combo->setCurrentIndex(-1); // no row selected until a state is shown
    return combo;
}

SlotSelector* MakeSelector(QWidget* parent, const QString& name, int last, int left, int top) {
    auto* selector = new SlotSelector(last, parent);
    Place(selector, name, {left, top, 135, 330});
    return selector;
}

namespace {

// The caption a label or check box shows.
QString Caption(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    return qobject_cast<const QCheckBox*>(control)->text();
}

void SetCaption(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else {
        qobject_cast<QCheckBox*>(control)->setText(text);
    }
}

// Whether control is a label that would show text (not empty) as plain text, neither
// selectable nor taking the focus (so not in a text document), with no frame,
// indent, margin or least width: its size hint is then the text's width as
// the font lays it out.
bool IsPlainLabel(const QWidget* control, const QString& text) {
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label == nullptr || text.isEmpty()) {
        return false; // an empty label's hint is the width of an average character
    }
    const bool plain = label->textFormat() == Qt::PlainText ||
                       (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    const Qt::TextInteractionFlags selectable =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return plain && (label->textInteractionFlags() & selectable) == 0 &&
           label->focusPolicy() == Qt::NoFocus && !label->wordWrap() && label->frameWidth() == 0 &&
           label->indent() <= 0 && label->margin() == 0 && label->minimumWidth() == 0 &&
           label->contentsMargins().isNull() && label->buddy() == nullptr &&
           label->pixmap().isNull() && label->picture().isNull();
}

} // namespace

int CaptionWidth(QWidget* control, const QString& text) {
    control->ensurePolished(); // the font the control measures with
    if (IsPlainLabel(control, text)) {
        // As the label lays out its text: on one line from the left.
        return control->fontMetrics()
            .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text)
            .width();
    }
    const QString shown = Caption(control);
    if (text == shown) {
        return control->sizeHint().width();
    }
    SetCaption(control, text);
    const int width = control->sizeHint().width();
    SetCaption(control, shown);
    return width;
}

namespace {

// Where the free space right of control ends: the left edge of the nearest
// sibling that shares its rows, or the edge of the panel.
int FreeRightEdge(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    const QRect at = control->geometry();
    int edge = parent->width();
    for (const QObject* object : parent->children()) {
        const auto* other = qobject_cast<const QWidget*>(object);
        if (other == nullptr || other == control || other->isWindow()) {
            continue;
        }
        const QRect g = other->geometry();
        const bool sharesRows = g.top() < at.bottom() + 1 && at.top() < g.bottom() + 1;
        if (sharesRows && g.left() >= at.right() + 1) {
            edge = std::min(edge, g.left());
        }
    }
    return edge;
}

} // namespace

void FitCaptions(QWidget* panel, const QHash<QWidget*, QStringList>& variants) {
    QList<QWidget*> controls;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        controls.append(label);
    }
    for (QCheckBox* check : panel->findChildren<QCheckBox*>()) {
        controls.append(check);
    }
    for (QWidget* control : controls) {
        int needed = 0;
        for (const QString& caption : variants.value(control, {Caption(control)})) {
            needed = std::max(needed, CaptionWidth(control, caption));
        }
        if (needed > control->width()) {
            const int room = FreeRightEdge(control) - control->x();
            control->resize(std::min(needed, std::max(room, control->width())), control->height());
        }
    }
}

QSize FittedWindowSize(const QWidget* window, QSize wanted) {
    // Room left for a frame and a title bar, which a window manager draws
    // around the window only once it is shown.
    const QSize frame(16, 48);
    QSize room = QSize(960, 540) - frame;
    if (const QScreen* screen = window->screen()) {
        room = room.boundedTo(screen->availableGeometry().size() - frame);
    }
    return wanted.boundedTo(room);
}

void ShowError(QWidget* parent, const QString& heading, const QString& detail) {
    QMessageBox::critical(parent, parent->windowTitle(), heading + QStringLiteral("\n\n") + detail);
}

void Fill(QLineEdit* box, const QString& text) {
    const QSignalBlocker quiet(box);
    box->setText(text);
}

void Fill(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void Fill(QSpinBox* box, int value) {
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

QStringList SlotCaptions(const QString& pattern, int last) {
    QStringList captions;
    for (int n = 1; n <= last; ++n) {
        captions.append(pattern.arg(n));
    }
    return captions;
}

QFrame* MakeLine(QWidget* parent, int k, int top, int panelWidth) {
    auto* line = new QFrame(parent);
    line->setObjectName(Indexed("Line1", k));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, Px(top), Px(panelWidth), LineHeightPx);
    return line;
}

} // namespace velmora
