// How a save reaches the disk: a new file beside the state, renamed over it.
// A failure at any step leaves the state byte for byte as it was and no new
// file behind; a folder that takes no new file gets the write in place; links,
// permissions and owners are kept; sparse files stay sparse; Save As writes
// the state as loaded, with the edits, into a new file.
#include "state/layout.h"
#include "state/statefile.h"
#include "support/failingcalls.h"
#include "support/statefixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
namespace L = velmora::layout;
using fixture::Bytes;
using fixture::Call;
using Failures = std::vector<fixture::Failure>;

Q_DECLARE_METATYPE(Failures)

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
        options.PokeDex = true; // the only write beyond the end of this file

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
        QVERIFY(decoded.Snapshot == loaded.Snapshot);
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
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
