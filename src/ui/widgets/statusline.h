// The editor window's status bar: the loaded file's full path, a mark while
// there are unsaved edits and what the last save did; and the notice bar
// above it, for a notice that stays until it is cleared or another state
// loads.
#pragma once

#include <QFrame>
#include <QStatusBar>
#include <QString>
#include <QTime>

class QLabel;

namespace velmora {

class ElidedLabel;

class StatusLine : public QStatusBar {
    Q_OBJECT

  public:
    explicit StatusLine(QWidget* parent);

    // A state was loaded from path: the path shows, the save note goes.
    void ShowFile(const QString& path);
    // Whether there are edits a save would write.
    void ShowEdited(bool edited);
    // A save at `at`: "Saved 12:04:31 — backup: <path>". backup is the copy
    // that save made; when it made none, earlier is the copy made at the
    // first save since the file was opened; both are empty for a new file
    // (Save As). The note stays until the next edit or load.
    void ShowSaved(const QTime& at, const QString& backup, const QString& earlier);
    // The text the bar shows now, for the file and the save note.
    QString FileText() const;

  private:
    void ShowText();

    ElidedLabel* lblStatusFile_ = nullptr;
    QLabel* lblStatusEdited_ = nullptr;
    QString path_;
    QString saved_; // the save note, until the next edit or load
};

// A notice under the window's controls, above the status bar: a warning
// sign and the whole text, wrapped over as many lines as it needs at the
// width it is given. Hidden while there is no notice; the window grows by its
// height while it shows. Named "pic" + name, its text "lbl" + name.
class NoticeBar : public QFrame {
    Q_OBJECT

  public:
    NoticeBar(int width, QWidget* parent, const QString& name = QStringLiteral("Notice"));
    // Shows text; the empty text hides the bar.
    void Show(const QString& text);
    QString Text() const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FitHeight();

    QLabel* lblNoticeIcon_ = nullptr;
    QLabel* lblNotice_ = nullptr;
};

} // namespace velmora
