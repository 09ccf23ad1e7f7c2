// Backups of a state file: where they go, what they hold, who may read them,
// and which are kept.
#include "shared/backups.h"

#include "state/fileio.h"
#include "support/failingcalls.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using fixture::Call;
using Failures = std::vector<fixture::Failure>;

Q_DECLARE_METATYPE(Failures)

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime Noon(QDate(2026, 12, 16), QTime(12, 0, 0));

mode_t ModeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// The process's peak memory so far, in KiB.
long PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The names in a folder, hidden ones too.
QStringList NamesIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class BackupsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        state_ = dir_->filePath(QStringLiteral("red.gs0"));
        WriteBytes(state_, QByteArray("state bytes \0\xff", 14));
    }

    // The copy holds the file as it is, in a folder named by the first 12 hex
    // digits of the SHA-256 of the file's absolute path.
    void copiesTheFile() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const BackupResult made = backups.Make(state_, Noon);
        QVERIFY2(made.Ok, qPrintable(made.Error));
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(QFile::encodeName(QFileInfo(state_).absoluteFilePath()),
                                     QCryptographicHash::Sha256)
                .toHex()
                .left(12));
        QCOMPARE(made.Path, dir_->filePath(QStringLiteral("backups/") + digest +
                                           QStringLiteral("/red.gs0.20261216-120000.1.bak")));
        QCOMPARE(ReadBytes(made.Path), ReadBytes(state_));
        QCOMPARE(backups.FolderFor(state_), QFileInfo(made.Path).absolutePath());
        QCOMPARE(NamesIn(backups.FolderFor(state_)),
                 QStringList{QStringLiteral("red.gs0.20261216-120000.1.bak")});
    }

    // A relative path names the same file, so the same folder.
    void relativePathSameFolder() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_->path()));
        const QString relative = backups.FolderFor(QStringLiteral("red.gs0"));
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(relative, backups.FolderFor(state_));
    }

    // Each copy takes the next number: copies in one second, and copies
    // stamped by a clock that was set back, stay in the order they were made.
    void sequenceOrdersTheCopies() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const QStringList names = {backups.Make(state_, Noon).Path, backups.Make(state_, Noon).Path,
                                   backups.Make(state_, Noon.addDays(-400)).Path};
        QCOMPARE(QFileInfo(names[0]).fileName(), QStringLiteral("red.gs0.20261216-120000.1.bak"));
        QCOMPARE(QFileInfo(names[1]).fileName(), QStringLiteral("red.gs0.20261216-120000.2.bak"));
        QCOMPARE(QFileInfo(names[2]).fileName(), QStringLiteral("red.gs0.20251111-120000.3.bak"));
    }

    // The newest 20 copies of a file stay; other files in the folder, the
    // copies of another file among them, are never touched. Copies named
    // before copies had a number are older than every numbered one.
    void keepsTheNewestTwenty() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const QDir folder(backups.FolderFor(state_));
        QVERIFY(QDir().mkpath(folder.path()));
        const QStringList others = {QStringLiteral("red.gs1.20200101-000000.bak"),
                                    QStringLiteral("red.gs0.20200101-000000.bak.keep"),
                                    QStringLiteral("red.gs0.20200101-000000.x.bak"),
                                    QStringLiteral("notes.txt")};
        for (const QString& other : others) {
            WriteBytes(folder.filePath(other), "x");
        }
        // An older version's copies, one stamped by a clock set ahead.
        const QStringList unnumbered = {QStringLiteral("red.gs0.20261216-115900.bak"),
                                        QStringLiteral("red.gs0.20261216-115900-2.bak"),
                                        QStringLiteral("red.gs0.20301231-235959.bak")};
        for (const QString& old : unnumbered) {
            WriteBytes(folder.filePath(old), "old");
        }
        for (int k = 0; k < 18; ++k) {
            QVERIFY(backups.Make(state_, Noon.addSecs(60 * k)).Ok);
        }
        const auto copiesThere = [&] {
            QStringList copies =
                folder.entryList({QStringLiteral("red.gs0.*.bak")}, QDir::Files, QDir::Name);
            copies.removeAll(others[2]);
            return copies;
        };
        QCOMPARE(copiesThere().size(), Backups::Kept);
        QVERIFY(!folder.exists(unnumbered[0]));
        QVERIFY(folder.exists(unnumbered[1]) && folder.exists(unnumbered[2]));
        // Two more: the unnumbered copies go, oldest first, before any numbered one.
        QVERIFY(backups.Make(state_, Noon).Ok);
        QVERIFY(backups.Make(state_, Noon).Ok);
        const QStringList copies = copiesThere();
        QCOMPARE(copies.size(), Backups::Kept);
        for (const QString& copy : copies) {
            QVERIFY2(!unnumbered.contains(copy), qPrintable(copy));
        }
        QVERIFY(copies.contains(QStringLiteral("red.gs0.20261216-120000.1.bak")));
        QVERIFY(copies.contains(QStringLiteral("red.gs0.20261216-120000.20.bak")));
        for (const QString& other : others) {
            QVERIFY2(folder.exists(other), qPrintable(other));
        }
    }

    // A clock set back (or an hour that comes twice) never makes the copy
    // just made the oldest: the oldest by number goes.
    void clockSetBackKeepsTheNewCopy() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        for (int k = 0; k < Backups::Kept; ++k) {
            QVERIFY(backups.Make(state_, Noon.addYears(4).addSecs(k)).Ok);
        }
        const BackupResult made = backups.Make(state_, Noon);
        QVERIFY2(made.Ok, qPrintable(made.Error));
        QCOMPARE(QFileInfo(made.Path).fileName(), QStringLiteral("red.gs0.20261216-120000.21.bak"));
        QVERIFY(QFileInfo::exists(made.Path));
        const QDir folder(backups.FolderFor(state_));
        QCOMPARE(folder.entryList({QStringLiteral("red.gs0.*.bak")}, QDir::Files).size(),
                 Backups::Kept);
        QVERIFY(!folder.exists(QStringLiteral("red.gs0.20301216-120000.1.bak")));
        QVERIFY(folder.exists(QStringLiteral("red.gs0.20301216-120001.2.bak")));
    }

    // The folders are open to their owner alone, also one an older version
    // left open; a copy allows no more than the state, and 0600 at most.
    void whoMayReadTheCopies_data() {
        QTest::addColumn<int>("stateMode");
        QTest::addColumn<int>("copyMode");
        QTest::newRow("0644") << 0644 << 0600;
        QTest::newRow("0600") << 0600 << 0600;
        QTest::newRow("0664") << 0664 << 0600;
        QTest::newRow("0440") << 0440 << 0400;
        QTest::newRow("0400") << 0400 << 0400;
    }
    void whoMayReadTheCopies() {
        QFETCH(int, stateMode);
        QFETCH(int, copyMode);
        const QString root = dir_->filePath(QStringLiteral("data/backups"));
        Backups backups(root);
        // A folder an older version made, open to everyone.
        QVERIFY(QDir().mkpath(backups.FolderFor(state_)));
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(backups.FolderFor(state_)).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(state_).constData(), mode_t(stateMode)) == 0);
        const BackupResult made = backups.Make(state_, Noon);
        QVERIFY2(made.Ok, qPrintable(made.Error));
        QCOMPARE(int(ModeOf(made.Path)), copyMode);
        QCOMPARE(int(ModeOf(root)), 0700);
        QCOMPARE(int(ModeOf(backups.FolderFor(state_))), 0700);

        // Folders made anew are the owner's alone from the start.
        const QString fresh = dir_->filePath(QStringLiteral("fresh/backups"));
        QVERIFY(Backups(fresh).Make(state_, Noon).Ok);
        QCOMPARE(int(ModeOf(fresh)), 0700);
        QCOMPARE(int(ModeOf(dir_->filePath(QStringLiteral("fresh")))), 0700);
        QCOMPARE(int(ModeOf(Backups(fresh).FolderFor(state_))), 0700);
    }

    // A 64 GiB sparse state is copied as it is read, holes kept: the copy
    // takes no room, and the copying no memory to speak of.
    void largeSparseStateStreams() {
        const QString big = dir_->filePath(QStringLiteral("big.gs0"));
        WriteBytes(big, QByteArray(16384, 'S'));
        constexpr off_t size = off_t{64} << 30;
        QVERIFY(::truncate(QFile::encodeName(big).constData(), size) == 0);
        {
            fileio::FileHandle file(::open(QFile::encodeName(big).constData(), O_RDONLY));
            if (::lseek(file.get(), 0, SEEK_HOLE) >= size) {
                QSKIP("this file system shows no holes; the copy would fill the disk");
            }
        }
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const long before = PeakMemory();
        QElapsedTimer timer;
        timer.start();
        const BackupResult made = backups.Make(big, Noon);
        const qint64 ms = timer.elapsed();
        QVERIFY2(made.Ok, qPrintable(made.Error));
        const long grown = PeakMemory() - before;
        struct stat copy {};
        QCOMPARE(::stat(QFile::encodeName(made.Path).constData(), &copy), 0);
        QCOMPARE(copy.st_size, size);
        QVERIFY2(copy.st_blocks * 512 < 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes on disk").arg(copy.st_blocks * 512)));
        QVERIFY2(grown < 32 * 1024,
                 qPrintable(QStringLiteral("peak memory grew %1 KiB").arg(grown)));
        QFile copied(made.Path);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.read(16385), QByteArray(16384, 'S') + QByteArray(1, '\0'));
        qInfo("a 64 GiB sparse state backed up in %lld ms, peak memory +%ld KiB",
              static_cast<long long>(ms), grown);
    }

    // A copy's name stays a name, however long the state's: a name too long
    // to take the stamp and the number keeps its start and takes a hash of
    // the whole. Such copies are numbered and kept as any.
    void longNamesStayNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole"); // the copy's name holds the whole name
        QTest::newRow("200 bytes") << QString(196, u'r') + QStringLiteral(".gs0") << true;
        QTest::newRow("214 bytes") << QString(210, u'r') + QStringLiteral(".gs0") << true;
        QTest::newRow("215 bytes") << QString(211, u'r') + QStringLiteral(".gs0") << false;
        QTest::newRow("236 bytes") << QString(232, u'r') + QStringLiteral(".gs0") << false;
        QTest::newRow("255 bytes") << QString(251, u'r') + QStringLiteral(".gs0") << false;
        QTest::newRow("255 bytes of two-byte letters")
            << QString(125, QChar(0xE9)) + QStringLiteral("r.gs0") << false;
    }
    void longNamesStayNames() {
        QFETCH(QString, name);
        QFETCH(bool, whole);
        const QString state = dir_->filePath(name);
        WriteBytes(state, "long");
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const QString first = QFileInfo(backups.Make(state, Noon).Path).fileName();
        const BackupResult second = backups.Make(state, Noon);
        QVERIFY2(second.Ok, qPrintable(second.Error));
        for (const QString& made : {first, QFileInfo(second.Path).fileName()}) {
            QVERIFY2(QFile::encodeName(made).size() <= qsizetype(Backups::NameMax),
                     qPrintable(made));
            QCOMPARE(made.startsWith(name + u'.'), whole);
            // Text still: a long name is cut before a character.
            QVERIFY(!made.contains(QChar::ReplacementCharacter));
        }
        QVERIFY(first.endsWith(QStringLiteral(".20261216-120000.1.bak")));
        QVERIFY(second.Path.endsWith(QStringLiteral(".20261216-120000.2.bak")));
        QCOMPARE(ReadBytes(second.Path), QByteArray("long"));
        QCOMPARE(NamesIn(backups.FolderFor(state)).size(), 2);
    }

    // A state whose name is no text (not UTF-8) is copied from the file of
    // that very name, and its copies carry the name's bytes.
    void nameOfBytes() {
        const std::string name = "r\xff\xfe"
                                 "d.gs0";
        const std::string state = QFile::encodeName(dir_->path()).toStdString() + "/" + name;
        {
            std::ofstream out(state, std::ios::binary);
            out << "bytes";
        }
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const BackupResult made = backups.Make(state, Noon);
        QVERIFY2(made.Ok, qPrintable(made.Error));
        const std::vector<std::string> names = [&] {
            fixture::FailingCalls none;
            fileio::FileHandle folder(fileio::OpenFolder(
                AT_FDCWD, QFile::encodeName(backups.FolderFor(state)).constData()));
            return fileio::NamesIn(folder.get());
        }();
        // Qt cannot remove what it cannot name.
        const std::string folder = QFile::encodeName(backups.FolderFor(state)).toStdString();
        for (const std::string& made : names) {
            ::unlink((folder + "/" + made).c_str());
        }
        ::unlink(state.c_str());
        QCOMPARE(names.size(), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(names[0]),
                 QByteArray::fromStdString(name + ".20261216-120000.1.bak"));
    }

    // A copy that fails at any step leaves no copy, and no part of one,
    // behind.
    void failedCopyLeavesNothing_data() {
        QTest::addColumn<Failures>("failures");
        QTest::newRow("creating the copy") << Failures{{Call::Create, 1, ENOSPC}};
        QTest::newRow("copying") << Failures{{Call::Copy, 1, EIO}};
        QTest::newRow("copying by hand")
            << Failures{{Call::Copy, 0, EXDEV}, {Call::Write, 1, ENOSPC}};
        QTest::newRow("setting the length") << Failures{{Call::Truncate, 1, EFBIG}};
        QTest::newRow("flushing the copy") << Failures{{Call::Sync, 1, EIO}};
        QTest::newRow("naming the copy") << Failures{{Call::Rename, 1, EIO}};
    }
    void failedCopyLeavesNothing() {
        QFETCH(Failures, failures);
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        BackupResult made;
        {
            fixture::FailingCalls calls(failures);
            made = backups.Make(state_, Noon);
        }
        QVERIFY(!made.Ok);
        QVERIFY2(made.Error.contains(state_) && made.Error.contains(backups.FolderFor(state_)),
                 qPrintable(made.Error));
        QCOMPARE(NamesIn(backups.FolderFor(state_)), QStringList{});
    }

    // How a copy's name reads: its number, or, without one, its stamp and
    // clash number; any other name is no copy of this state.
    void readsCopyNames_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<qint64>("sequence"); // -1 for none
        QTest::addColumn<int>("clash");
        QTest::newRow("numbered") << "red.gs0.20261216-120000.7.bak" << true << qint64(7) << 1;
        QTest::newRow("unnumbered") << "red.gs0.20261216-120000.bak" << true << qint64(-1) << 1;
        QTest::newRow("a clash") << "red.gs0.20261216-120000-3.bak" << true << qint64(-1) << 3;
        QTest::newRow("another state")
            << "red.gs1.20261216-120000.7.bak" << false << qint64(-1) << 1;
        QTest::newRow("no number after the dot")
            << "red.gs0.20261216-120000..bak" << false << qint64(-1) << 1;
        QTest::newRow("a bad stamp") << "red.gs0.2026121-1200000.7.bak" << false << qint64(-1) << 1;
        QTest::newRow("a name that goes on")
            << "red.gs0.20261216-120000.7.bak.keep" << false << qint64(-1) << 1;
        QTest::newRow("our new file") << ".red.gs0.k3x9qa.velmora" << false << qint64(-1) << 1;
    }
    void readsCopyNames() {
        QFETCH(QString, entry);
        QFETCH(bool, copy);
        QFETCH(qint64, sequence);
        QFETCH(int, clash);
        const std::optional<BackupName> read = ReadBackupName(entry.toStdString(), "red.gs0");
        QCOMPARE(read.has_value(), copy);
        if (copy) {
            QCOMPARE(read->Sequence ? qint64(*read->Sequence) : qint64(-1), sequence);
            QCOMPARE(read->Clash, clash);
            QCOMPARE(QString::fromStdString(read->Stamp), QStringLiteral("20261216-120000"));
        }
    }

    void sameNameTwoFolders() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("other")));
        const QString twin = dir_->filePath(QStringLiteral("other/red.gs0"));
        WriteBytes(twin, "the other one");
        const BackupResult first = backups.Make(state_, Noon);
        const BackupResult second = backups.Make(twin, Noon);
        QVERIFY(first.Ok && second.Ok);
        QVERIFY(QFileInfo(first.Path).absolutePath() != QFileInfo(second.Path).absolutePath());
        QCOMPARE(QFileInfo(second.Path).fileName(),
                 QStringLiteral("red.gs0.20261216-120000.1.bak"));
        QCOMPARE(ReadBytes(first.Path), ReadBytes(state_));
        QCOMPARE(ReadBytes(second.Path), QByteArray("the other one"));
    }

    void failures_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("state"); // what is at the state's name
        QTest::addColumn<QString>("why");
        QTest::newRow("a file where the backups folder should be") << "backups"
                                                                   << "file"
                                                                   << "cannot be created";
        QTest::newRow("the state file is gone") << ""
                                                << "gone"
                                                << "does not exist";
        QTest::newRow("a FIFO in the state's place") << ""
                                                     << "fifo"
                                                     << "not a regular file";
        QTest::newRow("a folder in the state's place") << ""
                                                       << "folder"
                                                       << "not a regular file";
    }

    // No copy, and the error says why and where. A FIFO never makes the copy
    // wait for a writer.
    void failures() {
        QFETCH(QString, blocked);
        QFETCH(QString, state);
        QFETCH(QString, why);
        const QString root = dir_->filePath(QStringLiteral("backups"));
        if (!blocked.isEmpty()) {
            WriteBytes(dir_->filePath(blocked), "in the way");
        }
        if (state != u"file") {
            QVERIFY(QFile::remove(state_));
        }
        if (state == u"fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(state_).constData(), 0600) == 0);
        } else if (state == u"folder") {
            QVERIFY(QDir().mkdir(state_));
        }
        Backups backups(root);
        ::alarm(60); // a copy that waits for ever ends the test
        const BackupResult made = backups.Make(state_, Noon);
        ::alarm(0);
        QVERIFY(!made.Ok);
        QVERIFY(made.Path.isEmpty());
        QVERIFY2(made.Error.contains(state_) && made.Error.contains(why), qPrintable(made.Error));
        QVERIFY2(made.Error.contains(backups.FolderFor(state_)), qPrintable(made.Error));
        QVERIFY(!QFileInfo::exists(backups.FolderFor(state_)) ||
                NamesIn(backups.FolderFor(state_)).isEmpty());
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString state_;
};

QTEST_GUILESS_MAIN(BackupsTest)
#include "tst_backups.moc"
