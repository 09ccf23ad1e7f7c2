// How a save reaches the disk: a new file beside the state, renamed over it.
// A failure at any step leaves the state byte for byte as it was and no new
// file behind; a folder that takes no new file gets the write in place; links,
// permissions and owners are kept; sparse files stay sparse; Save As writes
// the state as loaded, with the edits, into a new file.
#include "state/layout.h"
#include "state/statefile.h"
#include "support/failingcalls.h"
#include "support/otheruser.h"
#include "support/statefixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

using namespace velmora;
namespace L = velmora::layout;
using fixture::Bytes;
using fixture::Call;
using Failures = std::vector<fixture::Failure>;

Q_DECLARE_METATYPE(Failures)
Q_DECLARE_METATYPE(velmora::fixture::Call)
Q_DECLARE_METATYPE(velmora::DiskCheck)

namespace {

// The names in a folder, sorted.
QStringList Names(const std::string& folder) {
    QStringList names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names << QString::fromStdString(entry.path().filename().string());
    }
    names.sort();
    return names;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// Edits that change bytes in several blocks, and an option that writes more.
StateRecords Edited(StateRecords r) {
    r.Money = 1234;
    r.PlayerName.fill(0x81);
    r.Party[1].Bytes[5] ^= 0x5A;
    return r;
}
SaveOptions SomeOptions() {
    SaveOptions o;
    o.Badges = true;
    o.PokeGear = true;
    return o;
}

// The bytes a save of records with options makes of before, and the ranges
// it writes: the save into memory, which tst_statefile holds to the disk's.
SaveResult SavedBytes(Bytes& bytes, const StateRecords& records, const SaveOptions& options) {
    return SaveStateToBytes(bytes, records, options);
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The file's bytes from 0 up to n.
Bytes Head(const std::string& path, std::size_t n) {
    Bytes bytes(n);
    const int fd = ::open(path.c_str(), O_RDONLY);
    const ssize_t got = ::pread(fd, bytes.data(), n, 0);
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

constexpr off_t TwoGiB = off_t{2} << 30;

// The attributes a save keeps: the user's and the access control list, by
// name, as the file holds them.
std::map<std::string, std::string> KeptAttributes(const std::string& path) {
    std::map<std::string, std::string> kept;
    std::string names(65536, '\0');
    const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
    for (std::size_t at = 0; n > 0 && at < static_cast<std::size_t>(n);) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.starts_with("user.") || name == "system.posix_acl_access") {
            std::string value(65536, '\0');
            const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
            value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
            kept[name] = value;
        }
    }
    return kept;
}

// An access control list as the kernel takes it: the owner rw, the user
// 4321 r, the group r, the mask rw, others nothing (ls shows 0660, the
// group's own right is r).
std::string NamedUserAcl() {
    std::string acl;
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k) {
            acl += static_cast<char>((value >> (8 * k)) & 0xFF);
        }
    };
    put(2, 4); // the version
    const std::uint32_t none = 0xFFFFFFFF;
    for (const auto& [tag, perm, id] :
         {std::tuple{0x01u, 6u, none}, std::tuple{0x02u, 4u, 4321u}, std::tuple{0x04u, 4u, none},
          std::tuple{0x10u, 6u, none}, std::tuple{0x20u, 0u, none}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return acl;
}

// Whether the system refuses to follow another user's link in a shared,
// sticky folder (fs.protected_symlinks, on by default in Debian).
bool LinksProtected() {
    std::ifstream in("/proc/sys/fs/protected_symlinks");
    int on = 0;
    return (in >> on) && on == 1;
}

// Makes the file's last write seconds ago.
void Age(const std::string& path, int seconds) {
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The names in a folder that a save makes for its new files beside name.
QStringList NewFilesIn(const std::string& folder, const std::string& name) {
    QStringList found;
    for (const QString& entry : Names(folder)) {
        if (fileio::IsNewFileName(entry.toStdString(), name)) {
            found << entry;
        }
    }
    return found;
}

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int serial_ = 0;

    // An empty folder of its own.
    std::string NewFolder() {
        const std::string folder = dir_.filePath(QString("f%1").arg(++serial_)).toStdString();
        std::filesystem::create_directory(folder);
        return folder;
    }
    // A state file, alone in a folder of its own.
    std::string WriteState(const Bytes& bytes) {
        const std::string path = NewFolder() + "/red.gs0";
        fixture::WriteFile(path, bytes);
        return path;
    }
    // A sparse state of 2 GiB: a plausible state in its first 16 KiB, then
    // nothing but a hole.
    std::string WriteSparseState(const Bytes& head) {
        const std::string path = NewFolder() + "/big.gs0";
        fixture::WriteFile(path, head);
        ::truncate(path.c_str(), TwoGiB);
        return path;
    }

    // The number of block writes of a save of SaneState with Edited records
    // and SomeOptions.
    int WritesOfASave() {
        const std::string path = WriteState(fixture::SaneState(60));
        const LoadResult loaded = LoadState(path);
        fixture::FailingCalls calls;
        SaveState(path, Edited(*loaded.Records), SomeOptions());
        return calls.Count(Call::Write);
    }

  private slots:
    // A save writes a new file and renames it over the state: the inode
    // changes, the bytes are those the blocks make of the file, and nothing
    // else is left in the folder.
    void saveReplacesTheFileWhole() {
        const Bytes before = fixture::SaneState(60, 40000);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records);
        const ino_t inode = StatOf(path).st_ino;
        const SaveResult r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expected = before;
        const SaveResult reference = SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
        QCOMPARE(fixture::ReadFile(path), expected);
        QVERIFY(r.Written == reference.Written);
        QVERIFY(StatOf(path).st_ino != inode);
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"red.gs0"});
    }

    // A failure at any step before the rename leaves the state byte for byte
    // as it was, with its inode and permissions, and removes the new file.
    void failureAtEachStepLeavesTheStateAlone_data() {
        QTest::addColumn<Failures>("failures");
        QTest::newRow("creating the new file: disk full") << Failures{{Call::Create, 1, ENOSPC}};
        QTest::newRow("creating the new file: quota") << Failures{{Call::Create, 1, EDQUOT}};
        QTest::newRow("copying the file's bytes") << Failures{{Call::Copy, 1, EIO}};
        QTest::newRow("copying by hand: a read")
            << Failures{{Call::Copy, 0, EXDEV}, {Call::Read, 1, EIO}};
        QTest::newRow("copying by hand: a write")
            << Failures{{Call::Copy, 0, EXDEV}, {Call::Write, 1, ENOSPC}};
        QTest::newRow("setting the length") << Failures{{Call::Truncate, 1, EFBIG}};
        const int writes = WritesOfASave();
        QVERIFY(writes > 10);
        for (int k = 1; k <= writes; ++k) {
            QTest::addRow("block write %d of %d", k, writes) << Failures{{Call::Write, k, ENOSPC}};
        }
        QTest::newRow("giving the owner") << Failures{{Call::Chown, 1, EIO}};
        QTest::newRow("giving the permissions") << Failures{{Call::Chmod, 1, EIO}};
        QTest::newRow("flushing the new file") << Failures{{Call::Sync, 1, EIO}};
        QTest::newRow("closing the new file") << Failures{{Call::Close, 1, EIO}};
        QTest::newRow("renaming it over the state") << Failures{{Call::Rename, 1, EIO}};
    }
    void failureAtEachStepLeavesTheStateAlone() {
        QFETCH(Failures, failures);
        const Bytes before = fixture::SaneState(60);
        const std::string path = WriteState(before);
        ::chmod(path.c_str(), 0640);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records);
        const struct stat was = StatOf(path);

        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = SaveState(path, Edited(*loaded.Records), SomeOptions());
            const fixture::Failure& last = failures.back();
            QVERIFY2(calls.Count(last.Step) >= std::max(last.Nth, 1), "the step was never reached");
        }
        QVERIFY(!r.Ok);
        QVERIFY(!r.PartlyWritten);
        QVERIFY2(Contains(r.Error, "Nothing was written.") && Contains(r.Error, path.c_str()),
                 r.Error.c_str());
        QVERIFY(r.Written.empty());
        QCOMPARE(fixture::ReadFile(path), before);
        const struct stat now = StatOf(path);
        QCOMPARE(now.st_ino, was.st_ino);
        QCOMPARE(now.st_mode, was.st_mode);
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"red.gs0"});
    }

    // After the rename only the flush of the folder can fail: the file holds
    // the new state, but the rename may not outlive a crash.
    void folderFlushFailsAfterTheRename() {
        const Bytes before = fixture::SaneState(62);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        SaveResult r;
        {
            fixture::FailingCalls calls({{Call::Sync, 2, EIO}});
            r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        }
        QVERIFY(!r.Ok);
        QVERIFY(r.PartlyWritten);
        QVERIFY2(Contains(r.Error, "folder to disk") && Contains(r.Error, "may be partly written"),
                 r.Error.c_str());
        Bytes expected = before;
        QVERIFY(SavedBytes(expected, Edited(*loaded.Records), SomeOptions()).Written == r.Written);
        QCOMPARE(fixture::ReadFile(path), expected);
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"red.gs0"});
    }

    // A file that may grow no further: the new file fails at the Pokédex, past
    // the old end, and the state is left alone. Written in place (the folder
    // takes no new file), the blocks before the Pokédex reach the file, which
    // the error says, and the ranges reported still cover every changed byte.
    void fileSizeLimit_data() {
        QTest::addColumn<Failures>("failures");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("new file") << Failures{} << false;
        QTest::newRow("in place") << Failures{{Call::Create, 1, EACCES}} << true;
    }
    void fileSizeLimit() {
        QFETCH(Failures, failures);
        QFETCH(bool, inPlace);
        const Bytes before = fixture::SaneState(51, L::MinimumStateSize);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records);
        StateRecords records = *loaded.Records;
        records.Money = 1234; // something to write that differs from the file
        SaveOptions options;
        options.FullPokedex = true; // the only write beyond the end of this file

        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = L::MinimumStateSize;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = SaveState(path, records, options);
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!r.Ok);
        QCOMPARE(r.PartlyWritten, inPlace);
        const Bytes after = fixture::ReadFile(path);
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"red.gs0"});
        if (!inPlace) {
            QVERIFY2(Contains(r.Error, "Nothing was written."), r.Error.c_str());
            QVERIFY(r.Written.empty());
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(Contains(r.Error, "written in place") &&
                     Contains(r.Error, "The file may be partly written."),
                 r.Error.c_str());
        QCOMPARE(after.size(), std::size_t(L::MinimumStateSize));
        QVERIFY(!r.Written.empty());
        QVERIFY(r.Written.back() == (ByteRange{L::PokedexOffset, L::PokedexWidth}));
        for (std::size_t i = 0; i < before.size(); ++i) {
            const bool inside =
                std::any_of(r.Written.begin(), r.Written.end(), [i](const ByteRange& w) {
                    return i >= w.Offset && i < w.Offset + w.Length;
                });
            QVERIFY2(inside || after[i] == before[i], qPrintable(QString::number(i, 16)));
        }
        QVERIFY(after != before); // the blocks before the Pokédex did reach the file
    }

    // A real full file system: a small tmpfs, filled up. Mounting needs the
    // right to, in a mount namespace of this process's own.
    void fullFileSystemLeavesTheStateAlone() {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            QSKIP("no right to mount a file system here; the injected ENOSPC rows stand in");
        }
        const std::string folder = NewFolder();
        if (::mount("velmora-test", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            QSKIP("no right to mount a tmpfs here; the injected ENOSPC rows stand in");
        }
        // Unmounted however the test ends.
        const std::unique_ptr<const std::string, void (*)(const std::string*)> mounted(
            &folder, [](const std::string* f) { ::umount2(f->c_str(), MNT_DETACH); });
        const std::string path = folder + "/red.gs0";
        const Bytes before = fixture::SaneState(63);
        fixture::WriteFile(path, before);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records);
        // Fill the rest.
        {
            const Bytes page(4096, 0xAA);
            const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            while (::write(fd, page.data(), page.size()) > 0) {
            }
            ::close(fd);
        }
        const SaveResult r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        QVERIFY(!r.Ok);
        QVERIFY(!r.PartlyWritten);
        QVERIFY2(Contains(r.Error, "No space left on device") &&
                     Contains(r.Error, "Nothing was written."),
                 r.Error.c_str());
        QCOMPARE(fixture::ReadFile(path), before);
        QCOMPARE(Names(folder), (QStringList{"filler", "red.gs0"}));
        // With room again, the save goes through.
        ::unlink((folder + "/filler").c_str());
        const SaveResult again = SaveState(path, Edited(*loaded.Records), SomeOptions());
        QVERIFY2(again.Ok, again.Error.c_str());
        QCOMPARE(Names(folder), QStringList{"red.gs0"});
    }

    // A folder that takes no new file, for a file that may be written: the
    // blocks go into the file in place (same inode), and the save succeeds.
    void folderTakesNoNewFile_data() {
        QTest::addColumn<Failures>("failures");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("creating refused") << Failures{{Call::Create, 1, EACCES}} << false;
        QTest::newRow("creating not permitted") << Failures{{Call::Create, 1, EPERM}} << false;
        QTest::newRow("renaming not permitted (a sticky folder)")
            << Failures{{Call::Rename, 1, EPERM}} << false;
        QTest::newRow("read-only folder") << Failures{} << true;
    }
    void folderTakesNoNewFile() {
        QFETCH(Failures, failures);
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder && ::geteuid() == 0) {
            QSKIP("root writes into every folder; the injected rows stand in");
        }
        const Bytes before = fixture::SaneState(64);
        const std::string path = WriteState(before);
        const std::string folder = fileio::FolderOf(path);
        const LoadResult loaded = LoadState(path);
        const ino_t inode = StatOf(path).st_ino;
        if (readOnlyFolder) {
            ::chmod(folder.c_str(), 0555);
        }
        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        }
        ::chmod(folder.c_str(), 0755);
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expected = before;
        QVERIFY(SavedBytes(expected, Edited(*loaded.Records), SomeOptions()).Written == r.Written);
        QCOMPARE(fixture::ReadFile(path), expected);
        QCOMPARE(StatOf(path).st_ino, inode);
        QCOMPARE(Names(folder), QStringList{"red.gs0"});
    }

    // A symbolic link stays a link to where it pointed; the file it leads to
    // is replaced by a new file made in that file's own folder.
    void symbolicLinkStaysALink_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("relative link from another folder") << "relative";
        QTest::newRow("absolute link") << "absolute";
        QTest::newRow("a link to a link") << "chain";
    }
    void symbolicLinkStaysALink() {
        QFETCH(QString, kind);
        const Bytes before = fixture::SaneState(65);
        const std::string path = WriteState(before);
        const std::string links = NewFolder();
        const std::string link = links + "/link.gs0";
        const std::string text =
            kind == "absolute"
                ? path
                : "../" + std::filesystem::path(fileio::FolderOf(path)).filename().string() +
                      "/red.gs0";
        QVERIFY(::symlink(text.c_str(), link.c_str()) == 0);
        std::string opened = link;
        if (kind == "chain") {
            opened = links + "/second.gs0";
            QVERIFY(::symlink("link.gs0", opened.c_str()) == 0);
        }
        const LoadResult loaded = LoadState(opened);
        QVERIFY2(loaded.Records, loaded.Error.c_str());
        SaveResult r;
        std::vector<std::string> created;
        {
            fixture::FailingCalls calls;
            r = SaveState(opened, Edited(*loaded.Records), SomeOptions());
            created = calls.Created();
        }
        QVERIFY2(r.Ok, r.Error.c_str());
        QVERIFY(S_ISLNK(StatOf(link).st_mode));
        QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(link).string()),
                 QString::fromStdString(text));
        Bytes expected = before;
        SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
        QCOMPARE(fixture::ReadFile(path), expected);
        QCOMPARE(created.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(std::filesystem::canonical(fileio::FolderOf(created[0]))),
                 QString::fromStdString(std::filesystem::canonical(fileio::FolderOf(path))));
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"red.gs0"});
        QCOMPARE(Names(links).size(), qsizetype(kind == "chain" ? 2 : 1));
    }

    // A link whose file is gone is refused; no file appears where it points.
    void danglingLinkIsRefused() {
        const std::string folder = NewFolder();
        const std::string link = folder + "/link.gs0";
        QVERIFY(::symlink("gone.gs0", link.c_str()) == 0);
        const SaveResult r = SaveState(link, StateRecords{}, SaveOptions{});
        QVERIFY(!r.Ok && !r.PartlyWritten);
        QVERIFY2(Contains(r.Error, "does not exist") && Contains(r.Error, "Nothing was written."),
                 r.Error.c_str());
        QCOMPARE(Names(folder), QStringList{"link.gs0"});
    }

    // The new file takes the old one's permissions and, where we may give
    // them, its owner and group.
    void permissionsAndOwnerKept_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<Failures>("failures");
        QTest::newRow("0640") << 0640 << false << Failures{};
        QTest::newRow("0600") << 0600 << false << Failures{};
        QTest::newRow("0666") << 0666 << false << Failures{};
        QTest::newRow("0604") << 0604 << false << Failures{};
        QTest::newRow("another owner and group") << 0664 << true << Failures{};
        QTest::newRow("owner not ours to give")
            << 0640 << false << Failures{{Call::Chown, 0, EPERM}};
        // Where the file system refuses them, the new file keeps its own: 0600.
        QTest::newRow("permissions refused by the file system")
            << 0640 << false << Failures{{Call::Chmod, 0, EPERM}};
    }
    void permissionsAndOwnerKept() {
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QFETCH(Failures, failures);
        if (otherOwner && ::geteuid() != 0) {
            QSKIP("only root gives a file to another owner");
        }
        const Bytes before = fixture::SaneState(66);
        const std::string path = WriteState(before);
        QVERIFY(::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0);
        if (otherOwner) {
            QVERIFY(::chown(path.c_str(), 4321, 8765) == 0);
        }
        const struct stat was = StatOf(path);
        const LoadResult loaded = LoadState(path);
        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        }
        QVERIFY2(r.Ok, r.Error.c_str());
        const struct stat now = StatOf(path);
        QVERIFY(now.st_ino != was.st_ino);
        const bool refused = !failures.empty() && failures[0].Step == Call::Chmod;
        QCOMPARE(now.st_mode & 07777, refused ? mode_t(0600) : mode_t(mode));
        QCOMPARE(now.st_uid, was.st_uid);
        QCOMPARE(now.st_gid, was.st_gid);
    }

    // A 2 GiB sparse state saves without filling the disk: only its data is
    // copied, its holes stay holes.
    void sparseStateStaysSparse() {
        const Bytes head = fixture::SaneState(67);
        const std::string path = WriteSparseState(head);
        const LoadResult loaded = LoadState(path);
        QVERIFY2(loaded.Records, loaded.Error.c_str());
        QVERIFY(!loaded.Image);
        QCOMPARE(loaded.Snapshot.Size, std::uint64_t(TwoGiB));
        QElapsedTimer timer;
        timer.start();
        const SaveResult r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        const qint64 ms = timer.elapsed();
        QVERIFY2(r.Ok, r.Error.c_str());
        const struct stat now = StatOf(path);
        QCOMPARE(now.st_size, TwoGiB);
        QVERIFY2(now.st_blocks * 512 < 1024 * 1024,
                 qPrintable(QString("%1 bytes on disk").arg(now.st_blocks * 512)));
        // The state as saved, then the hole, which reads as zeros.
        Bytes expected = head;
        SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
        expected.resize(head.size() + 4096, 0);
        QCOMPARE(Head(path, expected.size()), expected);
        qInfo("a 2 GiB sparse state saved in %lld ms", static_cast<long long>(ms));
    }

    // A load keeps the file's bytes up to 4 MiB, and none of a larger file.
    void loadKeepsTheBytesOfAStateOfUsualSize_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("shortest state") << qint64(L::MinimumStateSize) << true;
        QTest::newRow("64 KiB") << qint64(65536) << true;
        QTest::newRow("4 MiB") << qint64(KeptImageLimit) << true;
        QTest::newRow("4 MiB and a byte") << qint64(KeptImageLimit + 1) << false;
    }
    void loadKeepsTheBytesOfAStateOfUsualSize() {
        QFETCH(qint64, size);
        QFETCH(bool, kept);
        const std::string path = WriteState(fixture::SaneState(68));
        QVERIFY(::truncate(path.c_str(), size) == 0);
        const Bytes bytes = fixture::ReadFile(path);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records);
        QCOMPARE(loaded.Image.has_value(), kept);
        if (kept) {
            QVERIFY(*loaded.Image == bytes);
        }
        // Decoding the bytes gives the same records and snapshot.
        const LoadResult decoded = LoadStateFromBytes(bytes, path);
        QVERIFY(decoded.Records && *decoded.Records == *loaded.Records);
        QVERIFY(decoded.Snapshot.Size == loaded.Snapshot.Size &&
                decoded.Snapshot.Block == loaded.Snapshot.Block);
        QVERIFY(!decoded.Snapshot.File.Known() && loaded.Snapshot.File.Known());
    }

    // Bytes too short for a state are refused as a file of that length is.
    void shortBytesAreRefusedAsAShortFile() {
        const Bytes bytes = fixture::SaneState(74, L::MinimumStateSize - 1);
        const std::string path = WriteState(bytes);
        const LoadResult fromFile = LoadState(path);
        const LoadResult fromBytes = LoadStateFromBytes(bytes, path);
        QVERIFY(!fromFile.Records && !fromBytes.Records && !fromBytes.Image);
        QCOMPARE(QString::fromStdString(fromBytes.Error), QString::fromStdString(fromFile.Error));
        QVERIFY2(Contains(fromBytes.Error, "15597 bytes long"), fromBytes.Error.c_str());
    }

    // Save As from the bytes kept at load, after the loaded file was removed,
    // gives exactly the file that Save would have written into it; a new file
    // takes the loaded file's permissions, or 0644 less the umask when it is gone.
    void saveAsFromMemory_data() {
        QTest::addColumn<bool>("sourceRemoved");
        QTest::newRow("loaded file removed") << true;
        QTest::newRow("loaded file there, mode 0640") << false;
    }
    void saveAsFromMemory() {
        QFETCH(bool, sourceRemoved);
        const Bytes before = fixture::SaneState(69, 50000);
        const std::string path = WriteState(before);
        ::chmod(path.c_str(), 0640);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Image);
        const StateRecords records = Edited(*loaded.Records);

        const std::string twin = WriteState(before); // what Save writes
        const SaveResult saved = SaveState(twin, records, SomeOptions());
        QVERIFY(saved.Ok);
        // The emulator changes the file before it is removed: Save As still
        // writes the state as it was loaded.
        fixture::WriteFile(path, fixture::SaneState(70, 50000));
        if (sourceRemoved) {
            QVERIFY(::unlink(path.c_str()) == 0);
        }
        const std::string target = NewFolder() + "/copy.gs1";
        const SaveResult r =
            SaveStateAs(target, SaveBase{path, *loaded.Image}, records, SomeOptions());
        QVERIFY2(r.Ok, r.Error.c_str());
        QCOMPARE(fixture::ReadFile(target), fixture::ReadFile(twin));
        QVERIFY(r.Written == saved.Written);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(StatOf(target).st_mode & 0777, sourceRemoved ? (0644 & ~mask) : mode_t(0640));
        QCOMPARE(Names(fileio::FolderOf(target)), QStringList{"copy.gs1"});
    }

    // Without kept bytes, Save As copies the loaded file from disk: a 2 GiB
    // sparse one stays sparse, and the loaded file is not touched.
    void saveAsCopiesALargeFileFromDisk() {
        const Bytes head = fixture::SaneState(71);
        const std::string path = WriteSparseState(head);
        ::chmod(path.c_str(), 0600);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records && !loaded.Image);
        const std::string target = NewFolder() + "/copy.gs0";
        const SaveResult r =
            SaveStateAs(target, SaveBase{path, {}}, Edited(*loaded.Records), SomeOptions());
        QVERIFY2(r.Ok, r.Error.c_str());
        const struct stat made = StatOf(target);
        QCOMPARE(made.st_size, TwoGiB);
        QVERIFY2(made.st_blocks * 512 < 1024 * 1024,
                 qPrintable(QString("%1 bytes on disk").arg(made.st_blocks * 512)));
        QCOMPARE(made.st_mode & 0777, mode_t(0600));
        Bytes expected = head;
        SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
        QCOMPARE(Head(target, head.size()), expected);
        QCOMPARE(Head(path, head.size()), head);
    }

    // A target that is there is replaced and keeps its permissions; through
    // a link, the file it leads to is.
    void saveAsReplacesAnExistingFile_data() {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("a file") << false;
        QTest::newRow("a link to a file") << true;
    }
    void saveAsReplacesAnExistingFile() {
        QFETCH(bool, throughLink);
        const Bytes before = fixture::SaneState(72);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        const std::string existing = WriteState(fixture::RandomBytes(100, 9));
        ::chmod(existing.c_str(), 0604);
        std::string target = existing;
        if (throughLink) {
            target = NewFolder() + "/link.gs0";
            QVERIFY(::symlink(existing.c_str(), target.c_str()) == 0);
        }
        const SaveResult r = SaveStateAs(target, SaveBase{path, *loaded.Image},
                                         Edited(*loaded.Records), SomeOptions());
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expected = before;
        SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
        QCOMPARE(fixture::ReadFile(existing), expected);
        QCOMPARE(StatOf(existing).st_mode & 07777, mode_t(0604));
        QCOMPARE(S_ISLNK(StatOf(target).st_mode), throughLink);
    }

    void saveAsRefuses_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("loaded file gone, no bytes kept")
            << "gone"
            << "is gone, and a state of its size is not kept in memory";
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        QTest::newRow("no folder to put it in") << "nofolder"
                                                << "could not create a new file";
        QTest::newRow("no target") << "none"
                                   << "no file was chosen";
        QTest::newRow("a link that leads nowhere") << "dangling"
                                                   << "symbolic link to a file that does not exist";
    }
    void saveAsRefuses() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const Bytes before = fixture::SaneState(73);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        const std::string folder = NewFolder();
        std::string target = folder + "/copy.gs0";
        SaveBase base{path, *loaded.Image};
        if (kind == "gone") {
            base.Image = {};
            QVERIFY(::unlink(path.c_str()) == 0);
        } else if (kind == "folder") {
            QVERIFY(::mkdir(target.c_str(), 0755) == 0);
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(target.c_str(), 0600) == 0);
        } else if (kind == "nofolder") {
            target = folder + "/missing/copy.gs0";
        } else if (kind == "none") {
            target.clear();
        } else if (kind == "dangling") {
            QVERIFY(::symlink("gone.gs0", target.c_str()) == 0);
        }
        const QStringList there = Names(folder);
        const SaveResult r = SaveStateAs(target, base, *loaded.Records, SaveOptions{});
        QVERIFY(!r.Ok && !r.PartlyWritten && r.Written.empty());
        const QString error = QString::fromStdString(r.Error);
        QVERIFY2(error.contains(reason) && error.contains(QString::fromStdString(target)) &&
                     error.contains("Nothing was written."),
                 r.Error.c_str());
        QCOMPARE(Names(folder), there);
    }

    // The new file never allows more than the old one did: the set-id bits
    // come back only with the owner, the group's rights only with the group.
    // A program that another user planted as a state does not become one
    // that runs as the player.
    void neverWidensPermissions_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner"); // the file is another user's
        QTest::addColumn<Failures>("failures");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("ownerKept");
        QTest::addColumn<bool>("groupKept");
        QTest::newRow("our own file with its set-id bits")
            << false << 06750 << false << Failures{} << 06750 << true << true;
        QTest::newRow("the owner given back, set-id bits and all")
            << false << 06755 << true << Failures{} << 06755 << true << true;
        QTest::newRow("neither owner nor group ours to give")
            << false << 06777 << true << Failures{{Call::Chown, 0, EPERM}} << 0707 << false
            << false;
        QTest::newRow("the group alone ours to give")
            << false << 06775 << true << Failures{{Call::Chown, 1, EPERM}} << 0775 << false << true;
        QTest::newRow("a sticky bit without the owner")
            << false << 01777 << true << Failures{{Call::Chown, 0, EPERM}} << 0707 << false
            << false;
        QTest::newRow("Save As over another user's file")
            << true << 06777 << true << Failures{{Call::Chown, 0, EPERM}} << 0707 << false << false;
    }
    void neverWidensPermissions() {
        QFETCH(bool, saveAs);
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QFETCH(Failures, failures);
        QFETCH(int, expected);
        QFETCH(bool, ownerKept);
        QFETCH(bool, groupKept);
        if (otherOwner && !fixture::CanActAsOthers()) {
            QSKIP("only root gives a file to another user");
        }
        const Bytes before = fixture::SaneState(80);
        const std::string loadedPath = WriteState(before);
        const std::string path = saveAs ? WriteState(fixture::RandomBytes(32768, 3)) : loadedPath;
        if (otherOwner) {
            QVERIFY(::chown(path.c_str(), fixture::OtherUid, fixture::OtherGid) == 0);
        }
        QVERIFY(::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0);
        const struct stat was = StatOf(path);
        const LoadResult loaded = LoadState(loadedPath);
        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = saveAs ? SaveStateAs(path, SaveBase{loadedPath, *loaded.Image},
                                     Edited(*loaded.Records), SomeOptions())
                       : SaveState(path, Edited(*loaded.Records), SomeOptions());
        }
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expectedBytes = before;
        SavedBytes(expectedBytes, Edited(*loaded.Records), SomeOptions());
        QCOMPARE(fixture::ReadFile(path), expectedBytes);
        const struct stat now = StatOf(path);
        QVERIFY(now.st_ino != was.st_ino);
        QCOMPARE(int(now.st_mode & 07777), expected);
        QCOMPARE(now.st_uid == was.st_uid, ownerKept);
        QCOMPARE(now.st_gid == was.st_gid, groupKept);
    }

    // The real thing: in a folder that every user may write (no sticky bit),
    // another user plants a program with set-id bits as a state; the player
    // loads and saves it. It becomes the player's, and runs as no one else.
    void plantedProgramGetsNoSetIdBits() {
        if (!fixture::CanActAsOthers()) {
            QSKIP("needs root, to play two users");
        }
        const std::string folder = NewFolder();
        QVERIFY(::chmod(dir_.path().toLocal8Bit().constData(), 0711) == 0);
        QVERIFY(::chmod(folder.c_str(), 0777) == 0);
        const std::string path = folder + "/red.gs0";
        fixture::WriteFile(path, fixture::SaneState(81, 32768));
        QVERIFY(::chown(path.c_str(), fixture::OtherUid, fixture::OtherGid) == 0);
        QVERIFY(::chmod(path.c_str(), 06777) == 0);
        const fixture::ChildResult saved = fixture::InChild(
            [&path](std::string& said) {
                const LoadResult loaded = LoadState(path);
                if (!loaded.Records) {
                    said = loaded.Error;
                    return 1;
                }
                const SaveResult r = SaveState(path, Edited(*loaded.Records), SomeOptions());
                said = r.Error;
                return r.Ok ? 0 : 2;
            },
            fixture::PlayerUid, fixture::PlayerGid);
        QVERIFY2(saved.Status == 0, saved.Said.c_str());
        const struct stat now = StatOf(path);
        QCOMPARE(now.st_uid, fixture::PlayerUid);
        QCOMPARE(int(now.st_mode & 07777), 0707);
    }

    // The access control list and the user's attributes go with the state
    // to its new file; where the new file cannot take them, the state is
    // written in place and keeps them.
    void attributesKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Failures>("failures");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("a user attribute") << "user" << Failures{} << false;
        QTest::newRow("an access control list") << "acl" << Failures{} << false;
        QTest::newRow("both") << "both" << Failures{} << false;
        QTest::newRow("the new file takes no attribute")
            << "both" << Failures{{Call::SetAttribute, 0, ENOTSUP}} << true;
        QTest::newRow("the attributes cannot be listed")
            << "user" << Failures{{Call::ListAttributes, 0, EIO}} << true;
        QTest::newRow("an attribute of a kind we do not copy") << "trusted" << Failures{} << true;
    }
    void attributesKept() {
        QFETCH(QString, kind);
        QFETCH(Failures, failures);
        QFETCH(bool, inPlace);
        const Bytes before = fixture::SaneState(82);
        const std::string path = WriteState(before);
        QVERIFY(::chmod(path.c_str(), 0640) == 0);
        if (kind == "user" || kind == "both") {
            if (::setxattr(path.c_str(), "user.velmora.note", "kept", 4, 0) != 0) {
                QSKIP("this file system keeps no user attributes");
            }
        }
        if (kind == "acl" || kind == "both") {
            const std::string acl = NamedUserAcl();
            if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) !=
                0) {
                QSKIP("this file system keeps no access control lists");
            }
        }
        if (kind == "trusted" && ::setxattr(path.c_str(), "trusted.velmora", "x", 1, 0) != 0) {
            QSKIP("only root sets a trusted attribute");
        }
        const struct stat was = StatOf(path);
        const auto attributes = KeptAttributes(path);
        const LoadResult loaded = LoadState(path);
        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        }
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expected = before;
        QVERIFY(SavedBytes(expected, Edited(*loaded.Records), SomeOptions()).Written == r.Written);
        QCOMPARE(fixture::ReadFile(path), expected);
        const struct stat now = StatOf(path);
        QCOMPARE(now.st_ino == was.st_ino, inPlace);
        QCOMPARE(now.st_mode, was.st_mode); // with a list, the mask shows as the group's
        QVERIFY(KeptAttributes(path) == attributes);
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"red.gs0"});
    }

    // Where no new file can take the state's place as it is, the state is
    // written in place: a file with two names (a new file would part them),
    // one mounted on its own name, one whose name lies on another file system.
    void writtenInPlace_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Failures>("failures");
        QTest::newRow("a file with two names") << "link" << Failures{};
        QTest::newRow("renaming: busy") << "" << Failures{{Call::Rename, 1, EBUSY}};
        QTest::newRow("renaming: another file system") << "" << Failures{{Call::Rename, 1, EXDEV}};
    }
    void writtenInPlace() {
        QFETCH(QString, kind);
        QFETCH(Failures, failures);
        const Bytes before = fixture::SaneState(83);
        const std::string path = WriteState(before);
        const std::string folder = fileio::FolderOf(path);
        if (kind == "link") {
            QVERIFY(::link(path.c_str(), (folder + "/second.gs0").c_str()) == 0);
        }
        const ino_t inode = StatOf(path).st_ino;
        const LoadResult loaded = LoadState(path);
        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        }
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expected = before;
        QVERIFY(SavedBytes(expected, Edited(*loaded.Records), SomeOptions()).Written == r.Written);
        QCOMPARE(fixture::ReadFile(path), expected);
        QCOMPARE(StatOf(path).st_ino, inode);
        if (kind == "link") {
            QCOMPARE(fixture::ReadFile(folder + "/second.gs0"), expected);
            QCOMPARE(StatOf(path).st_nlink, nlink_t(2));
        }
        QCOMPARE(Names(folder).size(), qsizetype(kind == "link" ? 2 : 1));
    }

    // A state mounted on its own name (a bind mount of a single file) can be
    // replaced by no file: it is written in place and saves.
    void bindMountedStateSaves() {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            QSKIP("no right to mount here; the injected EBUSY row stands in");
        }
        const Bytes before = fixture::SaneState(84);
        const std::string source = WriteState(before);
        const std::string folder = NewFolder();
        const std::string path = folder + "/red.gs0";
        fixture::WriteFile(path, {});
        QVERIFY(::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0);
        const std::unique_ptr<const std::string, void (*)(const std::string*)> mounted(
            &path, [](const std::string* p) { ::umount2(p->c_str(), MNT_DETACH); });
        const LoadResult loaded = LoadState(path);
        QVERIFY2(loaded.Records, loaded.Error.c_str());
        const SaveResult r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expected = before;
        SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
        QCOMPARE(fixture::ReadFile(path), expected);
        QCOMPARE(fixture::ReadFile(source), expected);
        QCOMPARE(Names(folder), QStringList{"red.gs0"});
    }

    // Save As writes a file with two names whole, in place: every byte of
    // the old content goes, under both names.
    void saveAsIntoAFileWithTwoNames() {
        const Bytes before = fixture::SaneState(85);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        const std::string target = WriteState(fixture::RandomBytes(100000, 4));
        const std::string second = fileio::FolderOf(target) + "/second.gs0";
        QVERIFY(::link(target.c_str(), second.c_str()) == 0);
        const SaveResult r = SaveStateAs(target, SaveBase{path, *loaded.Image},
                                         Edited(*loaded.Records), SomeOptions());
        QVERIFY2(r.Ok, r.Error.c_str());
        Bytes expected = before;
        SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
        QCOMPARE(fixture::ReadFile(target), expected);
        QCOMPARE(fixture::ReadFile(second), expected);
    }

    // The kernel follows links, so the system's protection holds: a link
    // that another user made in a shared, sticky folder leads no save, load
    // or check of ours into our own file. Our own link there still works.
    void anotherUsersLinkIsNotFollowed_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("ours"); // the link is the player's own
        for (const char* what : {"save", "save as", "small file", "load", "compare"}) {
            QTest::addRow("%s through another user's link", what) << what << false;
        }
        QTest::newRow("save through our own link") << "save" << true;
    }
    void anotherUsersLinkIsNotFollowed() {
        QFETCH(QString, what);
        QFETCH(bool, ours);
        if (!ours && !fixture::CanActAsOthers()) {
            QSKIP("needs root, to make a link of another user");
        }
        if (!LinksProtected()) {
            QSKIP("this system follows every link (fs.protected_symlinks is off)");
        }
        const Bytes before = fixture::SaneState(86);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        const std::string shared = NewFolder();
        QVERIFY(::chmod(shared.c_str(), 01777) == 0);
        const std::string link = shared + "/red.gs0";
        QVERIFY(::symlink(path.c_str(), link.c_str()) == 0);
        if (!ours) {
            QVERIFY(::lchown(link.c_str(), fixture::OtherUid, fixture::OtherGid) == 0);
        }
        std::string error;
        bool done = false;
        if (what == "save") {
            const SaveResult r = SaveState(link, Edited(*loaded.Records), SomeOptions());
            done = r.Ok;
            error = r.Error;
        } else if (what == "save as") {
            const SaveResult r = SaveStateAs(link, SaveBase{path, *loaded.Image},
                                             Edited(*loaded.Records), SomeOptions());
            done = r.Ok;
            error = r.Error;
        } else if (what == "small file") {
            const Bytes member(73, 1);
            const fileio::WholeWrite w = fileio::WriteSmallFile(link, member);
            done = w.Ok;
            error = w.Reason;
        } else if (what == "load") {
            const LoadResult again = LoadState(link);
            done = again.Records.has_value();
            error = again.Error;
        } else {
            const DiskReport report = CompareWithDisk(link, loaded.Snapshot);
            QCOMPARE(report.Status, DiskCheck::Unreadable);
            error = report.Message;
        }
        QCOMPARE(done, ours);
        QVERIFY(S_ISLNK(StatOf(link).st_mode));
        if (ours) {
            Bytes expected = before;
            SavedBytes(expected, Edited(*loaded.Records), SomeOptions());
            QCOMPARE(fixture::ReadFile(path), expected);
            return;
        }
        QVERIFY2(Contains(error, "another user made"), error.c_str());
        QCOMPARE(fixture::ReadFile(path), before);
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"red.gs0"});
    }

    // Just before the rename the state's name must still lead to the file
    // opened; otherwise nothing is written, and what took the name is left
    // alone. A new name of Save As must still be free.
    void nameTakenMeanwhile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("another file put in its place") << "swap"
                                                       << "another file took its name";
        QTest::newRow("a link put in its place") << "link"
                                                 << "another file took its name";
        QTest::newRow("the state moved away") << "move"
                                              << "moved or removed";
        QTest::newRow("Save As: a file appeared at the new name") << "appear"
                                                                  << "appeared";
    }
    void nameTakenMeanwhile() {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        const Bytes before = fixture::SaneState(87);
        const std::string path = WriteState(before);
        const std::string folder = fileio::FolderOf(path);
        const std::string moved = folder + "/moved.gs0";
        const std::string target = folder + "/copy.gs0";
        const Bytes other = fixture::SaneState(88);
        const LoadResult loaded = LoadState(path);
        // Just as the new file is flushed, before the rename.
        const auto meddle = [&] {
            if (kind == "appear") {
                fixture::WriteFile(target, other);
                return;
            }
            ::rename(path.c_str(), moved.c_str());
            if (kind == "swap") {
                fixture::WriteFile(path, other);
            } else if (kind == "link") {
                ::symlink("moved.gs0", path.c_str());
            }
        };
        SaveResult r;
        {
            fixture::FailingCalls calls({}, {{Call::Sync, 1, meddle}});
            r = kind == "appear" ? SaveStateAs(target, SaveBase{path, *loaded.Image},
                                               Edited(*loaded.Records), SomeOptions())
                                 : SaveState(path, Edited(*loaded.Records), SomeOptions());
        }
        QVERIFY(!r.Ok && !r.PartlyWritten && r.Written.empty());
        QVERIFY2(Contains(r.Error, says.toUtf8().constData()) &&
                     Contains(r.Error, "Nothing was written."),
                 r.Error.c_str());
        if (kind == "appear") {
            QCOMPARE(fixture::ReadFile(target), other);
            QCOMPARE(fixture::ReadFile(path), before);
            QCOMPARE(Names(folder), (QStringList{"copy.gs0", "red.gs0"}));
            return;
        }
        QCOMPARE(fixture::ReadFile(moved), before);
        if (kind == "swap") {
            QCOMPARE(fixture::ReadFile(path), other);
        }
        QCOMPARE(Names(folder).size(), qsizetype(kind == "move" ? 1 : 2));
    }

    // Save As onto another name of the loaded file is refused: Save writes
    // there, with its check of what changed on disk.
    void saveAsOntoTheLoadedFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("the same path") << "same";
        QTest::newRow("a symbolic link to it") << "symlink";
        QTest::newRow("a second name (hard link)") << "hardlink";
        QTest::newRow("through a linked folder") << "folder";
    }
    void saveAsOntoTheLoadedFile() {
        QFETCH(QString, kind);
        const Bytes before = fixture::SaneState(89);
        const std::string path = WriteState(before);
        const std::string folder = fileio::FolderOf(path);
        const LoadResult loaded = LoadState(path);
        std::string target = path;
        if (kind == "symlink") {
            target = folder + "/link.gs0";
            QVERIFY(::symlink("red.gs0", target.c_str()) == 0);
        } else if (kind == "hardlink") {
            target = folder + "/second.gs0";
            QVERIFY(::link(path.c_str(), target.c_str()) == 0);
        } else if (kind == "folder") {
            const std::string linked = NewFolder() + "/there";
            QVERIFY(::symlink(folder.c_str(), linked.c_str()) == 0);
            target = linked + "/red.gs0";
        }
        const QStringList there = Names(folder);
        const SaveResult r = SaveStateAs(target, SaveBase{path, *loaded.Image},
                                         Edited(*loaded.Records), SomeOptions());
        QVERIFY(!r.Ok && !r.PartlyWritten);
        QVERIFY2(Contains(r.Error, "under another name; Save writes there") &&
                     Contains(r.Error, "Nothing was written."),
                 r.Error.c_str());
        QCOMPARE(fixture::ReadFile(path), before);
        QCOMPARE(Names(folder), there);
    }

    // At each save, what a save that never ended left beside the state goes:
    // our own new files of this state, regular and ours, last written over a
    // minute ago. Anything else stays.
    void leftoversRemoved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, folder, link, other user's
        QTest::addColumn<int>("age");      // seconds since the last write
        QTest::addColumn<bool>("removed");
        QTest::newRow("ours, two minutes old") << ".red.gs0.k3x9qa.velmora"
                                               << "file" << 120 << true;
        QTest::newRow("ours, a day old") << ".red.gs0.000000.velmora"
                                         << "file" << 86400 << true;
        QTest::newRow("ours, ten seconds old") << ".red.gs0.k3x9qa.velmora"
                                               << "file" << 10 << false;
        QTest::newRow("another state's") << ".blue.gs0.k3x9qa.velmora"
                                         << "file" << 120 << false;
        QTest::newRow("capitals: not our pattern") << ".red.gs0.K3X9QA.velmora"
                                                   << "file" << 120 << false;
        QTest::newRow("a longer tag") << ".red.gs0.k3x9qab.velmora"
                                      << "file" << 120 << false;
        QTest::newRow("a name that goes on") << ".red.gs0.k3x9qa.velmora.keep"
                                             << "file" << 120 << false;
        QTest::newRow("a folder of our pattern") << ".red.gs0.k3x9qa.velmora"
                                                 << "folder" << 120 << false;
        QTest::newRow("a link of our pattern") << ".red.gs0.k3x9qa.velmora"
                                               << "link" << 120 << false;
        QTest::newRow("another user's") << ".red.gs0.k3x9qa.velmora"
                                        << "other" << 120 << false;
    }
    void leftoversRemoved() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, age);
        QFETCH(bool, removed);
        if (kind == "other" && !fixture::CanActAsOthers()) {
            QSKIP("only root gives a file to another user");
        }
        const std::string path = WriteState(fixture::SaneState(90));
        const std::string left = fileio::FolderOf(path) + "/" + name.toStdString();
        if (kind == "folder") {
            QVERIFY(::mkdir(left.c_str(), 0700) == 0);
        } else if (kind == "link") {
            QVERIFY(::symlink("red.gs0", left.c_str()) == 0);
        } else {
            fixture::WriteFile(left, {1, 2, 3});
            if (kind == "other") {
                QVERIFY(::chown(left.c_str(), fixture::OtherUid, fixture::OtherGid) == 0);
            }
        }
        Age(left, age);
        const LoadResult loaded = LoadState(path);
        const SaveResult r = SaveState(path, Edited(*loaded.Records), SomeOptions());
        QVERIFY2(r.Ok, r.Error.c_str());
        struct stat info {};
        QCOMPARE(::lstat(left.c_str(), &info) != 0, removed);
    }

    // A save killed at any step leaves the state whole and its new file
    // behind; the next save, a minute later, takes the new file away.
    void killedSaveLeavesTheStateWhole_data() {
        QTest::addColumn<Call>("step");
        QTest::newRow("while copying") << Call::Copy;
        QTest::newRow("while writing the blocks") << Call::Write;
        QTest::newRow("at the flush") << Call::Sync;
        QTest::newRow("just before the rename") << Call::Rename;
    }
    void killedSaveLeavesTheStateWhole() {
        QFETCH(Call, step);
        const Bytes before = fixture::SaneState(91);
        const std::string path = WriteState(before);
        const std::string folder = fileio::FolderOf(path);
        const LoadResult loaded = LoadState(path);
        const fixture::ChildResult child = fixture::InChild([&](std::string&) {
            fixture::FailingCalls calls({}, {{step, 1, [] { ::raise(SIGKILL); }}});
            SaveState(path, Edited(*loaded.Records), SomeOptions());
            return 0;
        });
        QCOMPARE(child.Signal, SIGKILL);
        QCOMPARE(fixture::ReadFile(path), before);
        const QStringList left = NewFilesIn(folder, "red.gs0");
        QCOMPARE(left.size(), qsizetype(1));

        const SaveResult soon = SaveState(path, Edited(*loaded.Records), SomeOptions());
        QVERIFY2(soon.Ok, soon.Error.c_str());
        QCOMPARE(NewFilesIn(folder, "red.gs0"), left); // it may be another save's, under way
        Age(folder + "/" + left.first().toStdString(), 61);
        const SaveResult later = SaveState(path, Edited(*loaded.Records), SomeOptions());
        QVERIFY2(later.Ok, later.Error.c_str());
        QCOMPARE(Names(folder), QStringList{"red.gs0"});
    }

    // A name as long as a name may be saves: the new file's own name is cut.
    void longNameSaves_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("200 bytes") << 200;
        QTest::newRow("236 bytes") << 236;
        QTest::newRow("255 bytes") << 255;
    }
    void longNameSaves() {
        QFETCH(int, length);
        const std::string name = std::string(std::size_t(length) - 4, 'r') + ".gs0";
        const std::string folder = NewFolder();
        const std::string path = folder + "/" + name;
        const Bytes before = fixture::SaneState(92);
        fixture::WriteFile(path, before);
        const LoadResult loaded = LoadState(path);
        QVERIFY2(loaded.Records, loaded.Error.c_str());
        std::vector<std::string> created;
        SaveResult r;
        {
            fixture::FailingCalls calls;
            r = SaveState(path, Edited(*loaded.Records), SomeOptions());
            created = calls.Created();
        }
        QVERIFY2(r.Ok, r.Error.c_str());
        QCOMPARE(StatOf(path).st_size, off_t(before.size()));
        QCOMPARE(created.size(), std::size_t(1));
        QVERIFY(fileio::NameOf(created[0]).size() <= NAME_MAX);
        QCOMPARE(Names(folder), QStringList{QString::fromStdString(name)});
    }

    // What became of the loaded file: the same, changed, another file in its
    // place, or nothing we can read; each but the first in words that name it.
    void compareWithDiskTellsWhatBecameOfTheFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<DiskCheck>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("untouched") << "none" << DiskCheck::Same << "";
        QTest::newRow("written over in place")
            << "write" << DiskCheck::Changed << "changed on disk";
        QTest::newRow("another file in its place, same bytes")
            << "replace" << DiskCheck::Replaced << "no longer the file that was loaded";
        QTest::newRow("moved behind a link of ours") << "link" << DiskCheck::Same << "";
        QTest::newRow("removed") << "remove" << DiskCheck::Unreadable << "does not exist";
        QTest::newRow("a FIFO in its place")
            << "fifo" << DiskCheck::Unreadable << "not a regular file";
        QTest::newRow("a folder in its place")
            << "folder" << DiskCheck::Unreadable << "not a regular file";
    }
    void compareWithDiskTellsWhatBecameOfTheFile() {
        QFETCH(QString, kind);
        QFETCH(DiskCheck, status);
        QFETCH(QString, says);
        const Bytes before = fixture::SaneState(93);
        const std::string path = WriteState(before);
        const std::string moved = fileio::FolderOf(path) + "/moved.gs0";
        const LoadResult loaded = LoadState(path);
        Bytes changed = before;
        changed.at(L::MoneyOffset) ^= 1;
        if (kind == "write") {
            fixture::WriteFile(path, changed);
        } else if (kind == "replace") {
            fixture::WriteFile(moved, before);
            QVERIFY(::rename(moved.c_str(), path.c_str()) == 0);
        } else if (kind == "link") {
            QVERIFY(::rename(path.c_str(), moved.c_str()) == 0);
            QVERIFY(::symlink("moved.gs0", path.c_str()) == 0);
        } else if (kind != "none") {
            QVERIFY(::unlink(path.c_str()) == 0);
            if (kind == "fifo") {
                QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
            } else if (kind == "folder") {
                QVERIFY(::mkdir(path.c_str(), 0700) == 0);
            }
        }
        const DiskReport report = CompareWithDisk(path, loaded.Snapshot);
        QCOMPARE(report.Status, status);
        if (status == DiskCheck::Same) {
            QVERIFY(report.Message.empty());
        } else {
            QVERIFY2(Contains(report.Message, says.toUtf8().constData()) &&
                         Contains(report.Message, path.c_str()),
                     report.Message.c_str());
        }
    }

    // Two paths name one file when they lead to one device and inode.
    void sameFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same path") << "same" << true;
        QTest::newRow("a symbolic link") << "symlink" << true;
        QTest::newRow("a second name") << "hardlink" << true;
        QTest::newRow("a relative path") << "relative" << true;
        QTest::newRow("a copy") << "copy" << false;
        QTest::newRow("a missing file") << "missing" << false;
    }
    void sameFile() {
        QFETCH(QString, kind);
        QFETCH(bool, same);
        const std::string path = WriteState(fixture::SaneState(94));
        const std::string folder = fileio::FolderOf(path);
        std::string other = path;
        if (kind == "symlink" || kind == "hardlink" || kind == "copy") {
            other = folder + "/other.gs0";
        }
        if (kind == "symlink") {
            QVERIFY(::symlink("red.gs0", other.c_str()) == 0);
        } else if (kind == "hardlink") {
            QVERIFY(::link(path.c_str(), other.c_str()) == 0);
        } else if (kind == "copy") {
            fixture::WriteFile(other, fixture::ReadFile(path));
        } else if (kind == "relative") {
            other = std::filesystem::relative(path).string();
        } else if (kind == "missing") {
            other = folder + "/missing.gs0";
        }
        QCOMPARE(fileio::SameFile(path, other), same);
    }

    // A small file (a member's) is written whole by the same way as a state:
    // a new file that takes the old one's place and keeps its permissions, or
    // in place for a file with two names; a link stays a link; a FIFO, a
    // folder and a link that leads nowhere are refused without waiting.
    void smallFileWrittenWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty when written
        QTest::newRow("a new file") << "new"
                                    << "";
        QTest::newRow("over a file, mode 0640") << "existing"
                                                << "";
        QTest::newRow("through our own link") << "link"
                                              << "";
        QTest::newRow("a file with two names, longer") << "twonames"
                                                       << "";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "it is a folder";
        QTest::newRow("a link that leads nowhere") << "dangling"
                                                   << "does not exist";
        QTest::newRow("no folder") << "nofolder"
                                   << "could not create a new file";
    }
    void smallFileWrittenWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        const std::string folder = NewFolder();
        const std::string path = folder + "/member.pk2";
        const std::string file = folder + "/file.pk2";
        std::string target = path;
        if (kind == "existing") {
            fixture::WriteFile(path, Bytes(200, 7));
            QVERIFY(::chmod(path.c_str(), 0640) == 0);
        } else if (kind == "link") {
            fixture::WriteFile(file, Bytes(200, 7));
            QVERIFY(::symlink("file.pk2", path.c_str()) == 0);
        } else if (kind == "twonames") {
            fixture::WriteFile(path, Bytes(200, 7));
            QVERIFY(::link(path.c_str(), file.c_str()) == 0);
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
        } else if (kind == "folder") {
            QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        } else if (kind == "dangling") {
            QVERIFY(::symlink("gone.pk2", path.c_str()) == 0);
        } else if (kind == "nofolder") {
            target = folder + "/missing/member.pk2";
        }
        const QStringList there = Names(folder);
        const struct stat was = StatOf(path);
        const Bytes member = fixture::RandomBytes(73, 5);
        const fileio::WholeWrite w = fileio::WriteSmallFile(target, member);
        if (!refusal.isEmpty()) {
            QVERIFY(!w.Ok && !w.PartlyWritten);
            QVERIFY2(Contains(w.Reason, refusal.toUtf8().constData()), w.Reason.c_str());
            QCOMPARE(Names(folder), there);
            return;
        }
        QVERIFY2(w.Ok, w.Reason.c_str());
        QCOMPARE(fixture::ReadFile(path), member);
        const struct stat now = StatOf(path);
        if (kind == "new") {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            QCOMPARE(now.st_mode & 07777, 0666 & ~mask);
        } else if (kind == "existing") {
            QVERIFY(now.st_ino != was.st_ino);
            QCOMPARE(now.st_mode & 07777, mode_t(0640));
        } else if (kind == "link") {
            QVERIFY(S_ISLNK(now.st_mode));
            QCOMPARE(fixture::ReadFile(file), member);
        } else if (kind == "twonames") {
            QCOMPARE(now.st_ino, was.st_ino);
            QCOMPARE(fixture::ReadFile(file), member);
        }
        QCOMPARE(Names(folder), there.isEmpty() ? QStringList{"member.pk2"} : there);
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
