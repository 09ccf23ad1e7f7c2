// The editor window's status bar: the loaded file's full path, a mark while
// there are unsaved edits, what the last save did, and a notice that stays
// until it is cleared or another state loads.
#pragma once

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

    // A state was loaded from path: the path shows, the notice and the save
    // note go.
    void ShowFile(const QString& path);
    // Whether there are edits a save would write.
    void ShowEdited(bool edited);
    // A save at `at`: "Saved 12:04:31 — backup: <path>". backup is the copy
    // that save made; when it made none, earlier is the copy made at the
    // first save since the file was opened; both are empty for a new file
    // (Save As). The note stays until the next edit or load.
    void ShowSaved(const QTime& at, const QString& backup, const QString& earlier);
    // A note that stays until ClearNotice or the next load.
    void ShowNotice(const QString& text);
    void ClearNotice();
    // The text the bar shows now, for the file and the save note.
    QString FileText() const;

  private:
    void ShowText();

    ElidedLabel* lblStatusFile_ = nullptr;
    ElidedLabel* lblStatusNotice_ = nullptr;
    QLabel* lblStatusEdited_ = nullptr;
    QString path_;
    QString saved_; // the save note, until the next edit or load
};

} // namespace velmora
