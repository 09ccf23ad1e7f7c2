// One member as a 73-byte ".pk2" file: count, roster entry, 0xFF, the 48-byte
// member, the OT name and the nickname; and the refusal of any other size.
#include "state/party.h"
#include "state/pk2.h"

#include <QtTest>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace velmora;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file written by hand: count 1, an egg's roster entry, 0xFF, member byte i
// = 0x40 + i (its species byte is the egg's real species, 0x40), an OT name
// of 0x81 bytes, a nickname of 0x91 bytes; each name ends in 0x50.
Bytes EggFile() {
    Bytes file = {1, 0xFD, 0xFF};
    for (int i = 0; i < 48; ++i) {
        file.push_back(static_cast<std::uint8_t>(0x40 + i));
    }
    for (std::uint8_t fill : {0x81, 0x91}) {
        for (int i = 0; i < 10; ++i) {
            file.push_back(fill);
        }
        file.push_back(0x50);
    }
    return file;
}

} // namespace

Q_DECLARE_METATYPE(Bytes)

class TestPk2 : public QObject {
    Q_OBJECT

  private slots:
    // Each block lands at its place; the egg keeps 0xFD as its roster entry
    // and its real species in the member.
    void decodesItsBlocks() {
        const Bytes file = EggFile();
        QCOMPARE(file.size(), std::size_t{73});
        const Pk2Result read = DecodePk2(file, "egg.pk2");
        QVERIFY2(read.Member, read.Error.c_str());
        QVERIFY(read.Error.empty());
        QCOMPARE(int(read.Member->Roster), 0xFD);
        QCOMPARE(int(read.Member->Mon.Species()), 0x40);
        QCOMPARE(int(read.Member->Mon.Bytes[47]), 0x40 + 47);
        QCOMPARE(int(read.Member->OtName[0]), 0x81);
        QCOMPARE(int(read.Member->OtName[10]), 0x50);
        QCOMPARE(int(read.Member->Nickname[9]), 0x91);
        QCOMPARE(int(read.Member->Nickname[10]), 0x50);
        // Written back, the same 73 bytes.
        const Pk2Bytes written = EncodePk2(*read.Member);
        QCOMPARE(Bytes(written.begin(), written.end()), file);
    }

    // A member taken out of one party and put into another through the file
    // is the same member.
    void roundTripBetweenParties() {
        StateRecords from;
        from.PartyCount = 2;
        MemberRecord member;
        member.Roster = 248;
        for (std::size_t i = 0; i < member.Mon.Bytes.size(); ++i) {
            member.Mon.Bytes[i] = static_cast<std::uint8_t>(255 - i);
        }
        member.OtName.fill(0x86);
        member.Nickname.fill(0x93);
        QVERIFY(ReplaceMember(from, 1, member));

        const Pk2Bytes file = EncodePk2(MemberAt(from, 1));
        QCOMPARE(int(file[0]), 1);
        QCOMPARE(int(file[1]), 248);
        QCOMPARE(int(file[2]), 0xFF);
        const Pk2Result read = DecodePk2(file, "tyranitar.pk2");
        QVERIFY(read.Member);
        StateRecords into;
        into.PartyCount = 1;
        QVERIFY(InsertMember(into, 1, *read.Member));
        QCOMPARE(MemberAt(into, 1), member);
    }

    // Any size but 73 is refused with the file's name, its size and why; a
    // Japanese game's 63-byte file is named as such.
    void refusesOtherSizes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("error");
        const QString wrong = QStringLiteral("a member file holds exactly 73 bytes.");
        QTest::newRow("empty") << 0 << QStringLiteral("Cannot read \"m.pk2\" (0 bytes): ") + wrong;
        QTest::newRow("one byte") << 1
                                  << QStringLiteral("Cannot read \"m.pk2\" (1 byte): ") + wrong;
        QTest::newRow("Japanese") << 63
                                  << QStringLiteral(
                                         "Cannot read \"m.pk2\" (63 bytes): a member from a "
                                         "Japanese game, whose names use another character set.");
        QTest::newRow("one short")
            << 72 << QStringLiteral("Cannot read \"m.pk2\" (72 bytes): ") + wrong;
        QTest::newRow("one over") << 74
                                  << QStringLiteral("Cannot read \"m.pk2\" (74 bytes): ") + wrong;
        QTest::newRow("a party's worth")
            << 146 << QStringLiteral("Cannot read \"m.pk2\" (146 bytes): ") + wrong;
    }
    void refusesOtherSizes() {
        QFETCH(int, size);
        Bytes file = EggFile();
        file.resize(std::size_t(size), 0x50);
        const Pk2Result read = DecodePk2(file, "m.pk2");
        QVERIFY(!read.Member);
        QTEST(QString::fromStdString(read.Error), "error");
    }

    // A file on disk: read when it is a regular file of 73 bytes; anything
    // else refused with its path and why, a FIFO at once, without waiting
    // for a writer.
    void readsAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // after "Cannot read \"<path>\""
        QTest::newRow("a member") << "file 73"
                                  << "";
        QTest::newRow("a byte too many") << "file 74"
                                         << " (74 bytes): a member file holds exactly 73 bytes.";
        QTest::newRow("empty") << "file 0"
                               << " (0 bytes): a member file holds exactly 73 bytes.";
        QTest::newRow("missing") << "none"
                                 << ": the file does not exist.";
        QTest::newRow("a folder") << "folder"
                                  << ": it is not a regular file.";
        QTest::newRow("a FIFO") << "fifo"
                                << ": it is not a regular file.";
    }
    void readsAFile() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("m.pk2")).toStdString();
        Bytes file = EggFile();
        if (kind.startsWith(u"file")) {
            file.resize(kind.section(u' ', 1).toULong(), 0x50);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(QString::fromStdString(path)));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
        }
        const Pk2Result read = ReadMemberFile(path);
        if (error.isEmpty()) {
            QVERIFY2(read.Member, read.Error.c_str());
            const Pk2Bytes again = EncodePk2(*read.Member);
            QCOMPARE(Bytes(again.begin(), again.end()), file);
        } else {
            QVERIFY(!read.Member);
            QCOMPARE(QString::fromStdString(read.Error),
                     QStringLiteral("Cannot read \"%1\"").arg(QString::fromStdString(path)) +
                         error);
        }
    }
};

QTEST_APPLESS_MAIN(TestPk2)
#include "tst_pk2.moc"
