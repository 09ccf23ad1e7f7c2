// Backups of a state file: where they go, what they hold, and which are kept.
#include "ui/commands/backups.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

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
                                           QStringLiteral("/red.gs0.20261216-120000.bak")));
        QCOMPARE(ReadBytes(made.Path), ReadBytes(state_));
        QCOMPARE(backups.FolderFor(state_), QFileInfo(made.Path).absolutePath());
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

    void clashesAreNumbered() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const QStringList names = {backups.Make(state_, Noon).Path, backups.Make(state_, Noon).Path,
                                   backups.Make(state_, Noon).Path};
        QCOMPARE(QFileInfo(names[0]).fileName(), QStringLiteral("red.gs0.20261216-120000.bak"));
        QCOMPARE(QFileInfo(names[1]).fileName(), QStringLiteral("red.gs0.20261216-120000-2.bak"));
        QCOMPARE(QFileInfo(names[2]).fileName(), QStringLiteral("red.gs0.20261216-120000-3.bak"));
    }

    // The newest 20 copies of a file stay; other files in the folder, the
    // copies of another file among them, are never touched.
    void keepsTheNewestTwenty() {
        Backups backups(dir_->filePath(QStringLiteral("backups")));
        const QDir folder(backups.FolderFor(state_));
        QVERIFY(QDir().mkpath(folder.path()));
        const QStringList others = {QStringLiteral("red.gs1.20200101-000000.bak"),
                                    QStringLiteral("red.gs0.20200101-000000.bak.keep"),
                                    QStringLiteral("notes.txt")};
        for (const QString& other : others) {
            WriteBytes(folder.filePath(other), "x");
        }
        for (int k = 0; k < 22; ++k) {
            QVERIFY(backups.Make(state_, Noon.addSecs(60 * k)).Ok);
        }
        // Two more in the last second: numbered copies are newer than the plain one.
        QVERIFY(backups.Make(state_, Noon.addSecs(60 * 21)).Ok);
        QVERIFY(backups.Make(state_, Noon.addSecs(60 * 21)).Ok);

        const QStringList copies =
            folder.entryList({QStringLiteral("red.gs0.*.bak")}, QDir::Files, QDir::Name);
        QCOMPARE(copies.size(), Backups::Kept);
        QVERIFY(!copies.contains(QStringLiteral("red.gs0.20261216-120300.bak")));
        QVERIFY(copies.contains(QStringLiteral("red.gs0.20261216-120400.bak")));
        QVERIFY(copies.contains(QStringLiteral("red.gs0.20261216-122100-3.bak")));
        for (const QString& other : others) {
            QVERIFY2(folder.exists(other), qPrintable(other));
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
        QCOMPARE(QFileInfo(second.Path).fileName(), QStringLiteral("red.gs0.20261216-120000.bak"));
        QCOMPARE(ReadBytes(first.Path), ReadBytes(state_));
        QCOMPARE(ReadBytes(second.Path), QByteArray("the other one"));
    }

    void failures_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("missingState");
        QTest::newRow("a file where the backups folder should be") << "backups" << false;
        QTest::newRow("the state file is gone") << "" << true;
    }

    // No copy, and the error says why and where.
    void failures() {
        QFETCH(QString, blocked);
        QFETCH(bool, missingState);
        const QString root = dir_->filePath(QStringLiteral("backups"));
        if (!blocked.isEmpty()) {
            WriteBytes(dir_->filePath(blocked), "in the way");
        }
        if (missingState) {
            QVERIFY(QFile::remove(state_));
        }
        Backups backups(root);
        const BackupResult made = backups.Make(state_, Noon);
        QVERIFY(!made.Ok);
        QVERIFY(made.Path.isEmpty());
        QVERIFY2(made.Error.contains(state_), qPrintable(made.Error));
        QVERIFY2(made.Error.contains(backups.FolderFor(state_)), qPrintable(made.Error));
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString state_;
};

QTEST_GUILESS_MAIN(BackupsTest)
#include "tst_backups.moc"
