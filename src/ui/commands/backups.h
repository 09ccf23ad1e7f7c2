// Copies of a state file kept before Velmora first writes into it: one
// folder per state file (named by the SHA-256 of its absolute path), the
// newest 20 copies in each.
#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

struct BackupResult {
    bool Ok = false;
    QString Path;  // the copy made
    QString Error; // why none was made, naming the folder
};

class Backups {
  public:
    static constexpr int Kept = 20;

    // root: the folder that holds one folder per state file. By default
    // <AppDataLocation>/backups, looked up when a backup is made.
    explicit Backups(QString root = {});

    // The folder that holds the copies of the state file at path.
    QString FolderFor(const QString& statePath) const;

    // Copies the state file as it is on disk to
    // <folder>/<file name>.<yyyyMMdd-HHmmss>.bak ("-2", "-3" … on a clash),
    // on disk before this returns, then deletes all but the newest Kept
    // copies of that file.
    BackupResult Make(const QString& statePath,
                      const QDateTime& now = QDateTime::currentDateTime());

    // The folder that holds one folder per state file.
    QString Root() const;

  private:
    QString root_;
};

} // namespace velmora
