/*
 * Keeps a short list of paths in the user's settings with no copy in memory: Add reads the stored
 * list, changes it and writes it back whole.
 */
#include "ui/commands/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace velmora {

namespace {

const QString Key = QStringLiteral("recentStates");

QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"),
                     QStringLiteral("Velmora"));
}

} // namespace

QStringList RecentFiles::Paths() const {
    QStringList paths = Settings().value(Key).toStringList();
    paths.removeAll(QString());
    return paths.mid(0, Kept);
}

void RecentFiles::Add(const QString& path) {
    // Made absolute first, so a relative spelling matches the entry already listed.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = Paths();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    Settings().setValue(Key, paths.mid(0, Kept));
}

void RecentFiles::Clear() {
    Settings().remove(Key);
}

} // namespace velmora
