// One member as a 73-byte ".pk2" file: count, roster entry, 0xFF, the 48-byte
// member, the OT name and the nickname; and the refusal of any other size.
#include "codecs/gamerules.h"
#include "state/boxconversions.h"
#include "state/newmember.h"
#include "state/party.h"
#include "state/pk2.h"

#include <QtTest>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace velmora;
namespace L = velmora::layout;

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

// A file's offset of byte `offset` of its member.
constexpr int InMember(std::size_t offset) {
    return int(pk2::Member + offset);
}

// Pikachu at level 50 with all DVs 15 and 10000 stat experience in each
// stat: S = 100, so each core is base + 27 (stats by hand from the formula).
MemberRecord Pikachu50() {
    const Trainer player = {12345, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}};
    MemberRecord member = *rules::NewMember(25, 50, {{15, 15, 15, 15}, false, 0, {}}, player);
    member.Mon.SetStatExperience({10000, 10000, 10000, 10000, 10000});
    member.Mon.SetStats({122, 87, 62, 122, 82, 72});
    member.Mon.SetHp(122);
    return member;
}

// The member with its status, HP and stats zeroed, as a box keeps it.
MemberRecord InBoxForm(MemberRecord member) {
    member.Mon.SetByte(L::mon::Status, 0);
    member.Mon.SetHp(0);
    member.Mon.SetStats({});
    return member;
}

Bytes AsFile(const MemberRecord& member) {
    const Pk2Bytes bytes = EncodePk2(member);
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(velmora::MemberRecord)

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
        member.Mon.SetSpecies(248);
        member.Mon.SetLevel(55);
        member.OtName.fill(0x86);
        member.OtName[7] = 0x50;
        member.Nickname.fill(0x93);
        member.Nickname[10] = 0x50;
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

    // A member breaks the first rule that it breaks, named in the error with
    // the file; nothing is taken. The ends of each range are sound.
    void checksTheRules_data() {
        QTest::addColumn<QList<int>>("changes"); // file offset, byte, offset, byte...
        QTest::addColumn<QString>("rule");       // empty: taken
        const int species = InMember(L::mon::Species);
        const int level = InMember(L::mon::Level);
        const int otEnd = int(pk2::OtName + 10);
        const int nickEnd = int(pk2::Nickname + 10);
        QTest::newRow("a sound egg") << QList<int>{} << "";
        QTest::newRow("a sound member") << QList<int>{1, 0x40} << "";
        QTest::newRow("level 1") << QList<int>{level, 1} << "";
        QTest::newRow("level 100") << QList<int>{level, 100} << "";
        QTest::newRow("species 1") << QList<int>{1, 1, species, 1} << "";
        QTest::newRow("species 251") << QList<int>{1, 251, species, 251} << "";
        QTest::newRow("names that end at once")
            << QList<int>{int(pk2::OtName), 0x50, int(pk2::Nickname), 0x50} << "";

        QTest::newRow("a count of 0") << QList<int>{0, 0} << "its count byte is 0, not 1";
        QTest::newRow("a count of 159") << QList<int>{0, 159} << "its count byte is 159, not 1";
        QTest::newRow("a count of 2") << QList<int>{0, 2} << "its count byte is 2, not 1";
        QTest::newRow("no end after the roster entry")
            << QList<int>{2, 0x12}
            << "the byte after its roster entry is 0x12, not the roster's end (0xFF)";
        QTest::newRow("the roster lists another species")
            << QList<int>{1, 26, species, 25}
            << "its roster entry (26) is neither its species (25) nor an egg (253)";
        QTest::newRow("the roster's end as the entry")
            << QList<int>{1, 0xFF}
            << "its roster entry (255) is neither its species (64) nor an "
               "egg (253)";
        QTest::newRow("species 0, listed as 0")
            << QList<int>{1, 0, species, 0} << "its species (0) is none of the game's 251";
        QTest::newRow("an egg of species 0")
            << QList<int>{species, 0} << "its species (0) is none of the game's 251";
        QTest::newRow("species 252, listed as 252")
            << QList<int>{1, 252, species, 252} << "its species (252) is none of the game's 251";
        QTest::newRow("level 0") << QList<int>{level, 0} << "its level is 0, not 1 to 100";
        QTest::newRow("level 101") << QList<int>{level, 101} << "its level is 101, not 1 to 100";
        QTest::newRow("level 255") << QList<int>{level, 255} << "its level is 255, not 1 to 100";
        QTest::newRow("an original trainer's name without its end")
            << QList<int>{otEnd, 0x81}
            << "its original trainer's name has no end (0x50) within its 11 bytes";
        QTest::newRow("a nickname without its end")
            << QList<int>{nickEnd, 0x91} << "its nickname has no end (0x50) within its 11 bytes";
        QTest::newRow("three broken: the first")
            << QList<int>{nickEnd, 0x91, level, 0, 0, 2} << "its count byte is 2, not 1";
        QTest::newRow("level and nickname broken: the level")
            << QList<int>{nickEnd, 0x91, level, 0} << "its level is 0, not 1 to 100";
    }
    void checksTheRules() {
        QFETCH(QList<int>, changes);
        QFETCH(QString, rule);
        Bytes file = EggFile();
        for (qsizetype k = 0; k + 1 < changes.size(); k += 2) {
            file.at(std::size_t(changes[k])) = std::uint8_t(changes[k + 1]);
        }
        Pk2Bytes bytes{};
        std::copy(file.begin(), file.end(), bytes.begin());
        QCOMPARE(QString::fromStdString(BrokenMemberRule(bytes)), rule);

        const Pk2Result read = DecodePk2(file, "m.pk2");
        if (rule.isEmpty()) {
            QVERIFY2(read.Member, read.Error.c_str());
            QCOMPARE(AsFile(*read.Member), file);
        } else {
            QVERIFY(!read.Member);
            QCOMPARE(QString::fromStdString(read.Error),
                     QStringLiteral("Cannot read \"m.pk2\": %1.").arg(rule));
            const Pk2Result pasted = DecodeClipboardMember(file);
            QVERIFY(!pasted.Member);
            QCOMPARE(QString::fromStdString(pasted.Error),
                     QStringLiteral("Cannot paste the member on the clipboard: %1.").arg(rule));
        }
    }

    // The clipboard's bytes are refused for their size as a file's are, the
    // clipboard named.
    void clipboardSizes() {
        const Pk2Result japanese = DecodeClipboardMember(Bytes(63, 0x50));
        QCOMPARE(QString::fromStdString(japanese.Error),
                 QStringLiteral("Cannot paste the member on the clipboard (63 bytes): a member "
                                "from a Japanese game, whose names use another character set."));
        const Pk2Result empty = DecodeClipboardMember(Bytes{});
        QCOMPARE(QString::fromStdString(empty.Error),
                 QStringLiteral("Cannot paste the member on the clipboard (0 bytes): a member "
                                "file holds exactly 73 bytes."));
    }

    // A member in box form (status, HP and every stat zero) is taken out as
    // the game takes one out of a box: the stats by the formula, HP full, no
    // status, every other byte as it came. A member with any of those set
    // is taken as it stands.
    void takesOutOfBoxForm_data() {
        QTest::addColumn<MemberRecord>("given");
        QTest::addColumn<MemberRecord>("taken");
        QTest::addColumn<bool>("fromBox");
        const MemberRecord pikachu = Pikachu50();
        QTest::newRow("Pikachu 50, stat experience 10000") << InBoxForm(pikachu) << pikachu << true;
        MemberRecord egg = InBoxForm(pikachu);
        egg.Roster = L::EggSpecies;
        MemberRecord hatched = pikachu;
        hatched.Roster = L::EggSpecies;
        hatched.Mon.SetHp(0); // an egg comes out of a box with no HP
        QTest::newRow("an egg") << egg << hatched << true;
        const Trainer player = {1, {0x80, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}};
        const MemberRecord tyranitar =
            *rules::NewMember(248, 100, {{0, 0, 0, 0}, false, 0, {}}, player);
        QTest::newRow("Tyranitar 100, DVs 0") << InBoxForm(tyranitar) << tyranitar << true;

        MemberRecord fainted = pikachu;
        fainted.Mon.SetHp(0);
        QTest::newRow("fainted: HP 0, its stats kept") << fainted << fainted << false;
        MemberRecord poisoned = InBoxForm(pikachu);
        poisoned.Mon.SetStatus({0, true, false, false, false});
        QTest::newRow("no stats but a status") << poisoned << poisoned << false;
        MemberRecord oneStat = InBoxForm(pikachu);
        oneStat.Mon.SetStats({0, 0, 0, 0, 0, 1});
        QTest::newRow("one stat set") << oneStat << oneStat << false;
    }
    void takesOutOfBoxForm() {
        QFETCH(MemberRecord, given);
        QFETCH(MemberRecord, taken);
        QFETCH(bool, fromBox);
        QCOMPARE(IsInBoxForm(given.Mon), fromBox);
        const Pk2Bytes file = EncodePk2(given);
        const Pk2Result read = DecodePk2(file, "box.pk2");
        QVERIFY2(read.Member, read.Error.c_str());
        QCOMPARE(read.TakenOutOfBox, fromBox);
        QCOMPARE(AsFile(*read.Member), AsFile(taken));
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
        QTest::newRow("a member of level 0") << "level 0"
                                             << ": its level is 0, not 1 to 100.";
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
        } else if (kind == u"level 0") {
            file.at(pk2::Member + L::mon::Level) = 0;
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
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
