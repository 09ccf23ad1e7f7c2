// Telling a Gold or Silver state from a Crystal state and from other bytes:
// states of each kind built here at each game's places, random bytes, and
// states that a save of edited records wrote.
#include "state/recognize.h"

#include "codecs/codecs.h"
#include "state/layout.h"
#include "state/statefile.h"
#include "support/statefixture.h"

#include <QtTest>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace velmora;
namespace fx = velmora::fixture;
namespace L = velmora::layout;

Q_DECLARE_METATYPE(fx::Bytes)
Q_DECLARE_METATYPE(velmora::StateKind)

namespace {

constexpr std::size_t StateSize = 0x8000; // room for Crystal's places too

// "GOLD" and three fillers: a name as the game ends it.
const fx::Bytes Gold = {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50};
// Seven characters and the end in the eighth byte.
const fx::Bytes SevenLetters = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x50};
// Eight characters: no end within the name.
const fx::Bytes NoEnd = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87};

// Random bytes in which neither game's places pass: counts above 6 and
// names without an end.
fx::Bytes Neither(std::uint32_t seed = 7) {
    fx::Bytes bytes = fx::RandomBytes(StateSize, seed);
    bytes[L::PartyCountOffset] = 200;
    bytes[crystal::PartyCountOffset] = 201;
    for (const std::size_t name : {L::PlayerNameOffset, crystal::PlayerNameOffset}) {
        std::copy(NoEnd.begin(), NoEnd.end(), bytes.begin() + std::ptrdiff_t(name));
    }
    return bytes;
}

// A party at `countAt`: the count, the roster's entries and the byte after
// the last one.
void PutParty(fx::Bytes& bytes, std::size_t countAt, const fx::Bytes& entries,
              std::uint8_t end = L::ListEnd) {
    bytes.at(countAt) = static_cast<std::uint8_t>(entries.size());
    std::copy(entries.begin(), entries.end(), bytes.begin() + std::ptrdiff_t(countAt + 1));
    bytes.at(countAt + 1 + entries.size()) = end;
}

void PutName(fx::Bytes& bytes, std::size_t at, const fx::Bytes& name) {
    std::copy(name.begin(), name.end(), bytes.begin() + std::ptrdiff_t(at));
}

// Neither() with a Gold/Silver party and name.
fx::Bytes GoldSilver(const fx::Bytes& entries, const fx::Bytes& name = Gold) {
    fx::Bytes bytes = Neither();
    PutParty(bytes, L::PartyCountOffset, entries);
    PutName(bytes, L::PlayerNameOffset, name);
    return bytes;
}

// Neither() with a Crystal party and name.
fx::Bytes Crystal(const fx::Bytes& entries, const fx::Bytes& name = Gold) {
    fx::Bytes bytes = Neither();
    PutParty(bytes, crystal::PartyCountOffset, entries);
    PutName(bytes, crystal::PlayerNameOffset, name);
    return bytes;
}

QStringList Texts(const std::vector<std::string>& reasons) {
    QStringList texts;
    for (const std::string& reason : reasons) {
        texts << QString::fromStdString(reason);
    }
    return texts;
}

} // namespace

class TestRecognize : public QObject {
    Q_OBJECT

  private slots:
    void kinds_data() {
        QTest::addColumn<fx::Bytes>("bytes");
        QTest::addColumn<StateKind>("kind");
        QTest::addColumn<QStringList>("reasons");
        const auto gs = StateKind::GoldSilver;
        const QString count200 = QStringLiteral("the party count is 200");
        const QString noName = QStringLiteral("the player's name has no end");
        const QString noRosterEnd = QStringLiteral("the roster has no end after its last entry");

        QTest::newRow("a party of three") << GoldSilver({152, 155, 158}) << gs << QStringList{};
        QTest::newRow("before the first Pok\u00e9mon") << GoldSilver({}) << gs << QStringList{};
        QTest::newRow("one member") << GoldSilver({25}) << gs << QStringList{};
        QTest::newRow("a full party, its end at 0x3B49")
            << GoldSilver({1, 2, 3, 4, 5, 6}) << gs << QStringList{};
        fx::Bytes battle = GoldSilver({152, 155});
        battle[L::BattleModeOffset] = L::BattleModeTrainer;
        QTest::newRow("taken in a battle") << battle << gs << QStringList{};
        QTest::newRow("a name of seven letters")
            << GoldSilver({25}, SevenLetters) << gs << QStringList{};
        // The game's softer rules are no part of it: an egg, a species 0 and
        // an entry 0xFF within the count.
        QTest::newRow("an egg, a 0 and a 0xFF in the roster")
            << GoldSilver({0xFD, 0, 0xFF}) << gs << QStringList{};
        fx::Bytes glitch = GoldSilver({25});
        glitch[L::PartyOffset + L::mon::Species] = 0;
        glitch[L::PartyOffset + L::mon::Level] = 0;
        QTest::newRow("a member of species 0 and level 0") << glitch << gs << QStringList{};
        fx::Bytes both = GoldSilver({25});
        PutParty(both, crystal::PartyCountOffset, {1, 2});
        PutName(both, crystal::PlayerNameOffset, Gold);
        QTest::newRow("Crystal's places pass too") << both << gs << QStringList{};

        QTest::newRow("a Crystal state")
            << Crystal({155, 158}) << StateKind::Crystal << QStringList{count200, noName};
        QTest::newRow("a Crystal state before the first Pok\u00e9mon")
            << Crystal({}) << StateKind::Crystal << QStringList{count200, noName};
        fx::Bytes crystalBattle = Crystal({1, 2, 3, 4, 5, 6}, SevenLetters);
        crystalBattle[L::BattleModeOffset] = L::BattleModeWild;
        QTest::newRow("a Crystal state with a full party, in a battle")
            << crystalBattle << StateKind::Crystal << QStringList{count200, noName};
        fx::Bytes gsName = Crystal({155});
        PutName(gsName, L::PlayerNameOffset, Gold);
        QTest::newRow("a Crystal state with a name at Gold's place")
            << gsName << StateKind::Crystal << QStringList{count200};

        const auto unknown = StateKind::Unknown;
        fx::Bytes count95 = GoldSilver({});
        count95[L::PartyCountOffset] = 95;
        QTest::newRow("a count of 95")
            << count95 << unknown << QStringList{QStringLiteral("the party count is 95")};
        fx::Bytes count7 = GoldSilver({});
        count7[L::PartyCountOffset] = 7;
        QTest::newRow("a count of 7")
            << count7 << unknown << QStringList{QStringLiteral("the party count is 7")};
        fx::Bytes noEnd = GoldSilver({});
        PutParty(noEnd, L::PartyCountOffset, {25, 26}, 27);
        QTest::newRow("a roster without its end") << noEnd << unknown << QStringList{noRosterEnd};
        fx::Bytes noFullEnd = GoldSilver({});
        PutParty(noFullEnd, L::PartyCountOffset, {1, 2, 3, 4, 5, 6}, 0);
        QTest::newRow("a full party without its end at 0x3B49")
            << noFullEnd << unknown << QStringList{noRosterEnd};
        fx::Bytes emptyNoEnd = GoldSilver({});
        emptyNoEnd[L::PartySpeciesOffset] = 0;
        QTest::newRow("a count of 0 without the end")
            << emptyNoEnd << unknown << QStringList{noRosterEnd};
        QTest::newRow("a name without its end")
            << GoldSilver({25}, NoEnd) << unknown << QStringList{noName};
        fx::Bytes ninth = GoldSilver({25}, NoEnd);
        ninth[L::PlayerNameOffset + 8] = 0x50;
        QTest::newRow("a name whose end is the ninth byte")
            << ninth << unknown << QStringList{noName};
        fx::Bytes nothing = Neither();
        PutParty(nothing, L::PartyCountOffset, {1}, 2);
        QTest::newRow("all three, and Crystal's fail")
            << nothing << unknown << QStringList{noRosterEnd, noName};
        fx::Bytes crystalNoName = Crystal({155}, NoEnd);
        QTest::newRow("Crystal's party without Crystal's name")
            << crystalNoName << unknown << QStringList{count200, noName};
        fx::Bytes shortCrystal = Crystal({155});
        shortCrystal.resize(crystal::PartyCountOffset + 2); // the roster's end is cut off
        QTest::newRow("too short for Crystal's roster")
            << shortCrystal << unknown << QStringList{count200, noName};
        QTest::newRow("a file that ends before both places")
            << fx::Bytes(0x3000, 0) << unknown
            << QStringList{QStringLiteral("the file ends before the party count"),
                           QStringLiteral("the file ends before the player's name")};
        fx::Bytes cut = GoldSilver({1, 2, 3, 4, 5, 6});
        cut.resize(L::PartySpeciesOffset + L::PartySize);
        QTest::newRow("a full party at the very end")
            << cut << unknown
            << QStringList{QStringLiteral("the file ends before the roster's end")};
        QTest::newRow("no bytes") << fx::Bytes{} << unknown
                                  << QStringList{
                                         QStringLiteral("the file ends before the party count"),
                                         QStringLiteral("the file ends before the player's name")};
    }
    void kinds() {
        QFETCH(fx::Bytes, bytes);
        const Recognition recognized = RecognizeState(bytes);
        QTEST(recognized.Kind, "kind");
        QTEST(Texts(recognized.Reasons), "reasons");
    }

    // Random bytes are never taken for a Gold or Silver state. Each passes
    // Gold and Silver's tests with odds of 7/256 (a count of 0 to 6) times
    // 1/256 (0xFF after its last entry) times 1 - (255/256)^8 (a 0x50 in
    // eight bytes), about 1 in 300,000; Crystal's tests the same. Among the
    // 2,000 files here (fixed seeds) a single pass had odds of about 1 in 150
    // (0.7 %), while a rule that let 1 in 500 random files through would
    // show here as a pass with odds of 50 to 1.
    void randomBytes() {
        constexpr int Files = 2000;
        std::mt19937 sizes(2026);
        std::uniform_int_distribution<std::size_t> size(L::MinimumStateSize, StateSize);
        for (int k = 0; k < Files; ++k) {
            const fx::Bytes bytes = fx::RandomBytes(size(sizes), std::uint32_t(1000 + k));
            const Recognition recognized = RecognizeState(bytes);
            QVERIFY2(recognized.Kind == StateKind::Unknown, qPrintable(QString::number(k)));
            QVERIFY(!recognized.Reasons.empty());
        }
    }

    // A state that a save wrote from a Gold or Silver state is one again,
    // whatever the count, the roster and the player's name were set to; in
    // particular a count raised to 6 over a roster whose byte after the sixth
    // entry was not 0xFF.
    void savedStateRecognized_data() {
        QTest::addColumn<fx::Bytes>("loaded");
        QTest::addColumn<int>("count"); // set before the save; -1 keeps it
        QTest::addColumn<fx::Bytes>("roster");
        QTest::addColumn<QString>("name"); // typed; empty keeps it
        fx::Bytes zeroAfter = GoldSilver({152, 155, 158});
        zeroAfter[L::PartySpeciesOffset + L::PartySize] = 0; // the game clears it at a new game
        QTest::newRow("a count raised to 6") << zeroAfter << 6 << fx::Bytes{} << QString();
        QTest::newRow("a count of 255") << zeroAfter << 255 << fx::Bytes{} << QString();
        QTest::newRow("a count of 0") << GoldSilver({}) << 0 << fx::Bytes{} << QString();
        QTest::newRow("a full party lowered to 2")
            << GoldSilver({1, 2, 3, 4, 5, 6}) << 2 << fx::Bytes{} << QString();
        QTest::newRow("roster entries of 0xFF, 0 and an egg")
            << zeroAfter << 6 << fx::Bytes{0xFF, 0, 0xFD, 0xFF, 0xFF, 0xFF} << QString();
        QTest::newRow("a name of seven letters")
            << GoldSilver({25}) << -1 << fx::Bytes{} << QStringLiteral("ABCDEFG");
        QTest::newRow("a name cut to seven")
            << GoldSilver({25}) << -1 << fx::Bytes{} << QStringLiteral("ABCDEFGHIJ");
    }
    void savedStateRecognized() {
        QFETCH(fx::Bytes, loaded);
        QFETCH(int, count);
        QFETCH(fx::Bytes, roster);
        QFETCH(QString, name);
        QCOMPARE(RecognizeState(loaded).Kind, StateKind::GoldSilver);
        const LoadResult load = LoadStateFromBytes(loaded, "state");
        QVERIFY(load.Records);
        StateRecords records = *load.Records;
        if (count >= 0) {
            records.PartyCount = std::uint8_t(count);
        }
        std::copy(roster.begin(), roster.end(), records.PartySpecies.Entries.begin());
        if (!name.isEmpty()) {
            // As a name box gives it: at most seven characters, then the end.
            const std::string typed = EncodeGameText(
                std::u32string_view(name.toStdU32String()).substr(0, L::NameLength), L::NameWidth);
            std::copy(typed.begin(), typed.end(), records.PlayerName.begin());
        }
        fx::Bytes saved = loaded;
        QVERIFY(SaveStateToBytes(saved, records, SaveOptions{}).Ok);
        const Recognition recognized = RecognizeState(saved);
        QVERIFY2(recognized.Kind == StateKind::GoldSilver,
                 qPrintable(Texts(recognized.Reasons).join(u"; ")));
    }

    void loadRecognizes_data() {
        QTest::addColumn<fx::Bytes>("bytes");
        QTest::addColumn<bool>("large");
        QTest::addColumn<StateKind>("kind");
        QTest::newRow("Gold/Silver") << GoldSilver({25}) << false << StateKind::GoldSilver;
        QTest::newRow("Crystal") << Crystal({25}) << false << StateKind::Crystal;
        QTest::newRow("neither") << Neither() << false << StateKind::Unknown;
        // Of a file too large to keep, a load reads only the start, which
        // must reach Crystal's roster end.
        QTest::newRow("large Crystal, full party")
            << Crystal({1, 2, 3, 4, 5, 6}) << true << StateKind::Crystal;
        QTest::newRow("large Gold/Silver") << GoldSilver({}) << true << StateKind::GoldSilver;
    }
    // A load of a file says what its bytes are, and takes every kind: what
    // to do with another game's state is the window's.
    void loadRecognizes() {
        QFETCH(fx::Bytes, bytes);
        QFETCH(bool, large);
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("state.gs0")).toStdString();
        fx::WriteFile(path, bytes);
        if (large) {
            std::filesystem::resize_file(path, KeptImageLimit + 1); // sparse
        }
        const LoadResult load = LoadState(path);
        QVERIFY2(load.Records, load.Error.c_str());
        QCOMPARE(load.Image.has_value(), !large);
        QTEST(load.Recognized.Kind, "kind");
        QCOMPARE(load.Recognized, RecognizeState(bytes));
    }
};

QTEST_APPLESS_MAIN(TestRecognize)
#include "tst_recognize.moc"
