// The states loaded last, most recent first, kept in the settings
// (QSettings: ~/.config/Velmora/Velmora.conf, or under $XDG_CONFIG_HOME).
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class RecentFiles {
  public:
    static constexpr int Kept = 8;

    QStringList Paths() const;
    // path goes to the front; a path already listed moves there.
    void Add(const QString& path);
    void Clear();
};

} // namespace velmora
