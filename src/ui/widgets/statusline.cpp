#include "ui/widgets/statusline.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSizePolicy>
#include <QStyle>

namespace velmora {

// A label whose text, when longer than the room it has, is cut in its middle,
// where a path says least. Its length never widens the window.
class ElidedLabel : public QLabel {
  public:
    ElidedLabel(const QString& name, QWidget* parent) : QLabel(parent) {
        setObjectName(name);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void SetWhole(const QString& text) {
        whole_ = text;
        Elide();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Elide();
    }

  private:
    void Elide() {
        const int room = contentsRect().width();
        setText(room > 0 ? fontMetrics().elidedText(whole_, Qt::ElideMiddle, room) : whole_);
    }
    QString whole_;
};

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("staStatus"));
    setSizeGripEnabled(false); // the window has a fixed size
    lblStatusFile_ = new ElidedLabel(QStringLiteral("lblStatusFile"), this);
    lblStatusEdited_ = new QLabel(this);
    lblStatusEdited_->setObjectName(QStringLiteral("lblStatusEdited"));
    addWidget(lblStatusFile_, 1);
    addPermanentWidget(lblStatusEdited_);
    ShowText();
}

void StatusLine::ShowFile(const QString& path) {
    path_ = QDir::toNativeSeparators(path);
    saved_.clear();
    ShowText();
}

void StatusLine::ShowEdited(bool edited) {
    lblStatusEdited_->setText(edited ? tr("Unsaved edits") : QString());
    if (edited && !saved_.isEmpty()) {
        saved_.clear(); // the note spoke of the state before this edit
        ShowText();
    }
}

void StatusLine::ShowSaved(const QTime& at, const QString& backup, const QString& earlier) {
    const QString time = at.toString(QStringLiteral("HH:mm:ss"));
    if (!backup.isEmpty()) {
        saved_ = tr("Saved %1 \u2014 backup: %2").arg(time, QDir::toNativeSeparators(backup));
    } else if (!earlier.isEmpty()) {
        saved_ = tr("Saved %1 \u2014 backup: none new; the file as opened is in %2")
                     .arg(time, QDir::toNativeSeparators(earlier));
    } else {
        saved_ = tr("Saved %1 \u2014 backup: none, a new file").arg(time);
    }
    ShowText();
}

QString StatusLine::FileText() const {
    return saved_.isEmpty() ? path_ : saved_;
}

// The file's path, or the save note; the tool tip holds both.
void StatusLine::ShowText() {
    lblStatusFile_->SetWhole(FileText());
    lblStatusFile_->setToolTip(saved_.isEmpty() ? path_ : path_ + u'\n' + saved_);
}

NoticeBar::NoticeBar(int width, QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(QStringLiteral("pic") + name);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(width);
    lblNoticeIcon_ = new QLabel(this);
    lblNoticeIcon_->setObjectName(QStringLiteral("lbl") + name + QStringLiteral("Icon"));
    lblNoticeIcon_->setAlignment(Qt::AlignTop);
    lblNotice_ = new QLabel(this);
    lblNotice_->setObjectName(QStringLiteral("lbl") + name);
    lblNotice_->setWordWrap(true);
    lblNotice_->setTextFormat(Qt::PlainText);
    lblNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(lblNoticeIcon_);
    row->addWidget(lblNotice_, 1);
    setVisible(false);
}

void NoticeBar::Show(const QString& text) {
    lblNotice_->setText(text);
    if (!text.isEmpty()) {
        // Only for a notice shown: the icon theme's first lookup is slow.
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        lblNoticeIcon_->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    }
    setVisible(!text.isEmpty());
    FitHeight();
}

QString NoticeBar::Text() const {
    return isHidden() ? QString() : lblNotice_->text();
}

void NoticeBar::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitHeight();
    }
}

// The bar's width is fixed; its height is what the wrapped text needs there.
void NoticeBar::FitHeight() {
    const int height = heightForWidth(width());
    setFixedHeight(height > 0 ? height : sizeHint().height());
}

} // namespace velmora
