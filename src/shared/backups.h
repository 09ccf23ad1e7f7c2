// Copies of a state file kept before Velmora first writes into it: one
// folder per state file (named by the SHA-256 of its absolute path), the
// newest 20 copies in each. The folders are open to their owner alone, and
// a copy allows no more than the state did.
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct BackupResult {
    bool Ok = false;
    QString Path;  // the copy made
    QString Error; // why none was made, naming the folder
};

// A copy's name, read: <stem>.<yyyyMMdd-HHmmss>.<sequence>.bak, or, as
// copies were named before they had a sequence, <stem>.<stamp>.bak and
// <stem>.<stamp>-<n>.bak for the nth copy of one second.
struct BackupName {
    std::optional<std::uint64_t> Sequence; // none for a copy named before sequences
    std::string Stamp;
    int Clash = 1; // of a copy without a sequence
    // Whether this copy was made after other: by the sequence, which no
    // clock can reorder; a copy without one is older than all that have one.
    bool NewerThan(const BackupName& other) const;
};
// entry read as a copy of the state whose copies' names start with stem.
std::optional<BackupName> ReadBackupName(const std::string& entry, const std::string& stem);

class Backups {
    Q_DECLARE_TR_FUNCTIONS(Backups)

  public:
    static constexpr int Kept = 20;
    // No name in a folder may be longer.
    static constexpr std::size_t NameMax = 255;

    // root: the folder that holds one folder per state file. By default
    // <AppDataLocation>/backups, looked up when a backup is made.
    explicit Backups(QString root = {});

    // The folder that holds the copies of the state file at path (as the
    // file system names it, in bytes; or as text).
    QString FolderFor(const std::string& statePath) const;
    QString FolderFor(const QString& statePath) const;

    // What the names of a state's copies start with: the state's name, or,
    // for a name too long to take the rest, its first bytes and a hash of
    // the whole, so that every copy's name stays a name.
    static std::string Stem(const std::string& stateName);

    // Copies the state file as it is on disk (a regular file only; a FIFO or
    // a device is refused at once) to <folder>/<stem>.<yyyyMMdd-HHmmss>.<n>.bak,
    // n one more than the last copy's, through a new file renamed into
    // place, on disk before this returns; then deletes all but the newest
    // Kept copies of that file, never the one just made.
    BackupResult Make(const std::string& statePath,
                      const QDateTime& now = QDateTime::currentDateTime());
    BackupResult Make(const QString& statePath,
                      const QDateTime& now = QDateTime::currentDateTime());

    // The folder that holds one folder per state file.
    QString Root() const;

  private:
    QString root_;
};

} // namespace velmora
