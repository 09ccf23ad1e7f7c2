#include "shared/backups.h"

#include "state/fileio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <utility>
#include <vector>

namespace velmora {

namespace {

constexpr int FolderDigits = 12;
constexpr int NameHashDigits = 12;
constexpr char StampFormat[] = "yyyyMMdd-HHmmss";
constexpr std::size_t StampLength = 15;
// What follows the stem in a copy's name at most: ".", the stamp, ".", a
// sequence of up to 20 digits, ".bak".
constexpr std::size_t NameTail = 1 + StampLength + 1 + 20 + 4;

bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The absolute path of a state, as bytes. A path that is text in the
// system's encoding goes the way Qt makes it absolute; another is made
// absolute as it stands.
QByteArray AbsolutePath(const std::string& statePath) {
    const QByteArray raw = QByteArray::fromStdString(statePath);
    const QString text = QFile::decodeName(raw);
    if (QFile::encodeName(text) == raw) {
        return QFile::encodeName(QFileInfo(text).absoluteFilePath());
    }
    return raw.startsWith('/') ? raw : QFile::encodeName(QDir::currentPath()) + '/' + raw;
}

// Makes the folder and those above it that are missing, each open to its
// owner alone.
bool MakeFolders(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return true;
    }
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !MakeFolders(parent)) {
        return false;
    }
    return QDir().mkdir(path,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
           QFileInfo(path).isDir();
}

// Closes a folder of ours to others: the backups' folders of an older
// version were open to everyone.
void CloseToOthers(const QString& folder) {
    const QFileDevice::Permissions own =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if ((QFile::permissions(folder) & ~own) != 0) {
        QFile::setPermissions(folder, QFile::permissions(folder) & own);
    }
}

struct Copy {
    std::string Name;
    BackupName Read;
};

// The copies of the state with this stem in the folder, newest first.
std::vector<Copy> CopiesIn(int folder, const std::string& stem) {
    std::vector<Copy> copies;
    for (const std::string& entry : fileio::NamesIn(folder)) {
        if (const std::optional<BackupName> read = ReadBackupName(entry, stem)) {
            copies.push_back({entry, *read});
        }
    }
    std::sort(copies.begin(), copies.end(),
              [](const Copy& a, const Copy& b) { return a.Read.NewerThan(b.Read); });
    return copies;
}

} // namespace

bool BackupName::NewerThan(const BackupName& other) const {
    if (Sequence.has_value() != other.Sequence.has_value()) {
        return Sequence.has_value();
    }
    if (Sequence) {
        return *Sequence > *other.Sequence;
    }
    return Stamp != other.Stamp ? Stamp > other.Stamp : Clash > other.Clash;
}

std::optional<BackupName> ReadBackupName(const std::string& entry, const std::string& stem) {
    const std::string head = stem + ".";
    const std::string end = ".bak";
    if (entry.size() < head.size() + StampLength + end.size() || !entry.starts_with(head) ||
        !entry.ends_with(end)) {
        return std::nullopt;
    }
    const std::string middle = entry.substr(head.size(), entry.size() - head.size() - end.size());
    BackupName name;
    name.Stamp = middle.substr(0, StampLength);
    if (!AllDigits(name.Stamp.substr(0, 8)) || name.Stamp[8] != '-' ||
        !AllDigits(name.Stamp.substr(9))) {
        return std::nullopt;
    }
    const std::string rest = middle.substr(StampLength);
    if (rest.empty()) {
        return name;
    }
    const std::string number = rest.substr(1);
    if (!AllDigits(number) || number.size() > 19) {
        return std::nullopt;
    }
    if (rest[0] == '.') {
        name.Sequence = std::stoull(number);
    } else if (rest[0] == '-' && number.size() <= 9) {
        name.Clash = std::stoi(number);
    } else {
        return std::nullopt;
    }
    return name;
}

Backups::Backups(QString root) : root_(std::move(root)) {}

QString Backups::Root() const {
    if (!root_.isEmpty()) {
        return root_;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/backups");
}

QString Backups::FolderFor(const std::string& statePath) const {
    const QByteArray digest =
        QCryptographicHash::hash(AbsolutePath(statePath), QCryptographicHash::Sha256).toHex();
    return Root() + u'/' + QString::fromLatin1(digest.left(FolderDigits));
}

QString Backups::FolderFor(const QString& statePath) const {
    return FolderFor(QFile::encodeName(statePath).toStdString());
}

std::string Backups::Stem(const std::string& stateName) {
    if (stateName.size() + NameTail <= NameMax) {
        return stateName;
    }
    // The start of the name, cut before a character, then "~" and the hash.
    std::size_t keep = NameMax - NameTail - 1 - NameHashDigits;
    while (keep > 0 && (static_cast<unsigned char>(stateName[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(stateName), QCryptographicHash::Sha256)
            .toHex()
            .left(NameHashDigits);
    return stateName.substr(0, keep) + "~" + hash.toStdString();
}

BackupResult Backups::Make(const QString& statePath, const QDateTime& now) {
    return Make(QFile::encodeName(statePath).toStdString(), now);
}

BackupResult Backups::Make(const std::string& statePath, const QDateTime& now) {
    BackupResult result;
    const QString folderPath = FolderFor(statePath);
    const auto fail = [&](const QString& why) {
        result.Error =
            tr("Cannot back up \"%1\" into \"%2\": %3.")
                .arg(QFile::decodeName(QByteArray::fromStdString(statePath)), folderPath, why);
        return result;
    };
    const auto failWith = [&](const std::string& why) { return fail(QString::fromStdString(why)); };

    // The state as it is, opened as a load opens it: a FIFO or a device
    // never makes us wait.
    std::string reason;
    struct stat info {};
    fileio::FileHandle source(fileio::OpenRegular(statePath, O_RDONLY, reason, info));
    if (source.get() < 0) {
        return failWith(reason);
    }

    if (!MakeFolders(folderPath)) {
        return fail(tr("the folder cannot be created"));
    }
    CloseToOthers(Root());
    CloseToOthers(folderPath);
    const QByteArray folderBytes = QFile::encodeName(folderPath);
    fileio::FileHandle folder(fileio::OpenFolder(AT_FDCWD, folderBytes.constData()));
    if (folder.get() < 0) {
        return failWith(fileio::ErrorText("the folder cannot be opened", errno));
    }

    const std::string stem = Stem(fileio::NameOf(statePath));
    fileio::RemoveLeftovers(folder.get(), stem);
    std::vector<Copy> copies = CopiesIn(folder.get(), stem);
    std::uint64_t sequence = 1;
    for (const Copy& copy : copies) {
        sequence = std::max(sequence, copy.Read.Sequence.value_or(0) + 1);
    }

    // Streamed into a new file, holes kept, then renamed into place: never
    // the whole state in memory, and never half a copy under a copy's name.
    // It allows no more than the state: 0600 at most.
    fileio::NewFile copy(folder.get(), stem);
    if (const int error = copy.Create(info.st_mode & 0600)) {
        return failWith(fileio::ErrorText("could not create the copy", error));
    }
    if (reason =
            fileio::CopyFile(source.get(), copy.fd(), static_cast<std::uint64_t>(info.st_size));
        !reason.empty()) {
        return failWith(reason);
    }
    if (reason = copy.Finish(); !reason.empty()) {
        return failWith(reason);
    }
    const std::string stamp = now.toString(QString::fromLatin1(StampFormat)).toStdString();
    std::string name;
    for (;;) {
        name = stem + "." + stamp + "." + std::to_string(sequence) + ".bak";
        const int error = copy.Place(name, false);
        if (error == 0) {
            break;
        }
        if (error != EEXIST) {
            return failWith(fileio::ErrorText("could not name the copy", error));
        }
        ++sequence; // another editor made one meanwhile
    }
    if (reason = fileio::SyncFolder(folder.get()); !reason.empty()) {
        return failWith(reason);
    }
    result.Ok = true;
    result.Path = folderPath + u'/' + QFile::decodeName(QByteArray::fromStdString(name));

    // Keep the newest copies of this file; anything else in the folder stays.
    copies = CopiesIn(folder.get(), stem);
    for (std::size_t k = Kept; k < copies.size(); ++k) {
        if (copies[k].Name != name) {
            fileio::Calls().Unlink(folder.get(), copies[k].Name.c_str(), 0);
        }
    }
    return result;
}

} // namespace velmora
