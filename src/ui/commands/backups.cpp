/*
 * Copies a state file into a folder derived from its path, then prunes the older copies there.
 * Pruning starts only once the new copy is committed, so a failed backup deletes nothing. CopiesOf
 * parses the names that Make builds, so the two formats must change together.
 */
#include "ui/commands/backups.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// Changing this moves every state file to a new folder, and copies in the old one are no longer
// pruned.
constexpr int FolderDigits = 12;

// A copy of file name `name`: its time stamp and clash number (1 for none).
struct Copy {
    QString FileName;
    QString Stamp;
    int Number = 1;
};

QList<Copy> CopiesOf(const QDir& folder, const QString& name) {
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(name) +
                                     QStringLiteral("\\.(\\d{8}-\\d{6})(?:-(\\d+))?\\.bak$"));
    QList<Copy> copies;
    // Hidden entries count because a state name that starts with a dot gives copies that do too.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(entry);
        if (match.hasMatch()) {
            const QString number = match.captured(2);
            copies.append({entry, match.captured(1), number.isEmpty() ? 1 : number.toInt()});
        }
    }
    return copies;
}

} // namespace

Backups::Backups(QString root) : root_(std::move(root)) {}

QString Backups::Root() const {
    if (!root_.isEmpty()) {
        return root_;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/backups");
}

QString Backups::FolderFor(const QString& statePath) const {
    // Symbolic links are not resolved, so a file reached through a link has a separate folder.
    const QByteArray absolute = QFile::encodeName(QFileInfo(statePath).absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(absolute, QCryptographicHash::Sha256).toHex();
    return Root() + u'/' + QString::fromLatin1(digest.left(FolderDigits));
}

BackupResult Backups::Make(const QString& statePath, const QDateTime& now) {
    BackupResult result;
    const QString folderPath = FolderFor(statePath);
    const auto fail = [&](const QString& why) {
        result.Error = QStringLiteral("Cannot back up \"%1\" into \"%2\": %3.")
                           .arg(statePath, folderPath, why);
        return result;
    };

    QFile state(statePath);
    if (!state.open(QIODevice::ReadOnly)) {
        return fail(state.errorString());
    }
    const QByteArray bytes = state.readAll();
    // readAll returns what it got before an error, so without this check a truncated copy could
    // pass as good.
    if (state.error() != QFileDevice::NoError) {
        return fail(state.errorString());
    }
    state.close();

    QDir folder(folderPath);
    if (!QDir().mkpath(folderPath) || !QFileInfo(folderPath).isDir()) {
        return fail(QStringLiteral("the folder cannot be created"));
    }
    const QString name = QFileInfo(statePath).fileName();
    const QString stem = name + u'.' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = folder.filePath(stem + QStringLiteral(".bak"));
    // A second backup within the same second gets "-2" instead of replacing the first.
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = folder.filePath(stem + u'-' + QString::number(n) + QStringLiteral(".bak"));
    }

    QSaveFile copy(target);
    // The target name appears only at commit; a failure before that leaves no partial copy under
    // it.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        return fail(copy.errorString());
    }
    result.Ok = true;
    result.Path = target;

    // Keep the newest copies of this file; anything else in the folder stays.
    QList<Copy> copies = CopiesOf(folder, name);
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        // Stamps have a fixed width, so text order is time order. Clash numbers compare as
        // integers, which ranks "-10" newer than "-2".
        return a.Stamp != b.Stamp ? a.Stamp > b.Stamp : a.Number > b.Number;
    });
    // With 21 copies only index 20, the oldest, goes. A failed removal does not fail the backup;
    // the next call tries again.
    for (qsizetype k = Kept; k < copies.size(); ++k) {
        folder.remove(copies[k].FileName);
    }
    return result;
}

} // namespace velmora
