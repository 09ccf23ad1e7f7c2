#include "ui/statusline.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QSizePolicy>

namespace velmora {

// A label whose text, when longer than the room it has, is cut in its middle;
// the whole text is its tool tip. Its length never widens the window.
class ElidedLabel : public QLabel {
  public:
    ElidedLabel(const QString& name, Qt::TextElideMode mode, QWidget* parent)
        : QLabel(parent), mode_(mode) {
        setObjectName(name);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void SetWhole(const QString& text) {
        whole_ = text;
        Elide();
    }
    const QString& Whole() const { return whole_; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Elide();
    }

  private:
    void Elide() {
        const int room = contentsRect().width();
        setText(room > 0 ? fontMetrics().elidedText(whole_, mode_, room) : whole_);
    }
    Qt::TextElideMode mode_;
    QString whole_;
};

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("staStatus"));
    setSizeGripEnabled(false); // the window has a fixed size
    // A path is cut in its middle, a notice at its end: its start says what
    // it is about.
    lblStatusFile_ = new ElidedLabel(QStringLiteral("lblStatusFile"), Qt::ElideMiddle, this);
    lblStatusNotice_ = new ElidedLabel(QStringLiteral("lblStatusNotice"), Qt::ElideRight, this);
    lblStatusNotice_->setVisible(false);
    lblStatusEdited_ = new QLabel(this);
    lblStatusEdited_->setObjectName(QStringLiteral("lblStatusEdited"));
    // A notice, while there is one, takes two thirds of the room.
    addWidget(lblStatusFile_, 1);
    addWidget(lblStatusNotice_, 2);
    addPermanentWidget(lblStatusEdited_);
    ShowText();
}

void StatusLine::ShowFile(const QString& path) {
    path_ = QDir::toNativeSeparators(path);
    saved_.clear();
    ClearNotice();
    ShowText();
}

void StatusLine::ShowEdited(bool edited) {
    lblStatusEdited_->setText(edited ? QStringLiteral("Unsaved edits") : QString());
    if (edited && !saved_.isEmpty()) {
        saved_.clear(); // the note spoke of the state before this edit
        ShowText();
    }
}

void StatusLine::ShowSaved(const QTime& at, const QString& backup, const QString& earlier) {
    const QString time = at.toString(QStringLiteral("HH:mm:ss"));
    if (!backup.isEmpty()) {
        saved_ = QStringLiteral("Saved %1 \u2014 backup: %2")
                     .arg(time, QDir::toNativeSeparators(backup));
    } else if (!earlier.isEmpty()) {
        saved_ = QStringLiteral("Saved %1 \u2014 backup: none new; the file as opened is in %2")
                     .arg(time, QDir::toNativeSeparators(earlier));
    } else {
        saved_ = QStringLiteral("Saved %1 \u2014 backup: none, a new file").arg(time);
    }
    ShowText();
}

void StatusLine::ShowNotice(const QString& text) {
    lblStatusNotice_->SetWhole(text);
    lblStatusNotice_->setToolTip(text);
    lblStatusNotice_->setVisible(!text.isEmpty());
}

void StatusLine::ClearNotice() {
    ShowNotice({});
}

QString StatusLine::FileText() const {
    return saved_.isEmpty() ? path_ : saved_;
}

// The file's path, or the save note; the tool tip holds both.
void StatusLine::ShowText() {
    lblStatusFile_->SetWhole(FileText());
    lblStatusFile_->setToolTip(saved_.isEmpty() ? path_ : path_ + u'\n' + saved_);
}

} // namespace velmora
