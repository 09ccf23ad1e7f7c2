// Loading and saving state files: values read, bytes written, bytes left
// alone, and the refusals.
#include "state/layout.h"
#include "state/statefile.h"
#include "support/statefixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
namespace L = velmora::layout;
using fixture::Bytes;

Q_DECLARE_METATYPE(Bytes)

namespace {

// Field texts that write back what a load of `state` shows.
SaveFields FieldsOf(const LoadedState& state) {
    SaveFields f;
    f.YourName = state.PlayerName;
    f.RivalName = state.RivalName;
    f.Nicknames = state.Nicknames;
    f.NoPoke = std::to_string(std::clamp<int>(state.PartyCount, 1, 6));
    f.PackItems = std::to_string(std::min<int>(state.PackCount, 20));
    f.KeyItems = std::to_string(std::min<int>(state.KeyCount, 13));
    f.YourID = std::to_string(state.PlayerId);
    f.Gold = std::to_string(std::min<std::uint32_t>(state.Money, 999999));
    return f;
}

struct Range {
    std::size_t begin;
    std::size_t end; // one past the last byte
};

bool Inside(const std::vector<Range>& ranges, std::size_t offset) {
    for (const auto& r : ranges) {
        if (offset >= r.begin && offset < r.end) {
            return true;
        }
    }
    return false;
}

// The bytes a save may touch, listed by hand from the file layout.
std::vector<Range> WrittenRanges(const SaveFields& f) {
    std::vector<Range> r = {
        {0x32C1, 0x32C3}, // player ID
        {0x32C3, 0x32CB}, // player name
        {0x32D9, 0x32E1}, // rival name
        {0x330C, 0x330E}, // play time
        {0x3693, 0x3696}, // money
        {0x36D7, 0x3701}, // pack count, slots, end byte
        {0x3702, 0x370F}, // key entries
        {0x3B42, 0x3B49}, // party count and species
        {0x3B4A, 0x3C6A}, // party
        {0x3CAC, 0x3CEE}, // nicknames
    };
    if (!f.KeepFileKeyCount) {
        r.push_back({0x3701, 0x3702});
        r.push_back({0x3702, 0x3710});
    }
    if (f.Options.Badges) {
        r.push_back({0x369C, 0x369D});
    }
    if (f.Options.TmHm) {
        r.push_back({0x369E, 0x36D7});
    }
    if (f.Options.PkBalls) {
        r.push_back({0x371C, 0x3736});
    }
    if (f.Options.PokeGear) {
        r.push_back({0x379C, 0x379D});
    }
    if (f.Options.PokeDex) {
        r.push_back({0x3D04, 0x3D44});
    }
    return r;
}

} // namespace

class TestStateFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int serial_ = 0;

    std::string NewPath() {
        return dir_.filePath(QString("state%1.gs0").arg(++serial_)).toStdString();
    }
    std::string WriteState(const Bytes& bytes) {
        const std::string path = NewPath();
        fixture::WriteFile(path, bytes);
        return path;
    }
    // Loads `bytes`, saves with `edit` applied to the fields, returns the file.
    template <typename Edit> Bytes SaveWith(const Bytes& bytes, Edit edit) {
        const std::string path = WriteState(bytes);
        LoadResult loaded = LoadState(path);
        if (!loaded.State) {
            qWarning("%s", loaded.Error.c_str());
            return {};
        }
        SaveFields fields = FieldsOf(*loaded.State);
        StateRecords records = loaded.State->Records;
        edit(fields, records);
        const SaveResult saved = SaveState(path, records, fields);
        if (!saved.Ok) {
            qWarning("%s", saved.Error.c_str());
            return {};
        }
        return fixture::ReadFile(path);
    }

  private slots:
    void loadReadsEveryBlock() {
        Bytes bytes = fixture::SaneState(7);
        fixture::Put(bytes, L::PlayTimeOffset, {150, 42});
        fixture::Put(bytes, L::PartySpeciesOffset, {0x98, 0x9B, 0x9E, 1, 2, 3});
        fixture::Put(bytes, L::NicknamesOffset, {0x80, 0xA1, 0x7F, 0x50, 0x81});
        const std::string path = WriteState(bytes);

        const LoadResult result = LoadState(path);
        QVERIFY2(result.State, result.Error.c_str());
        const LoadedState& s = *result.State;
        QCOMPARE(s.Money, 999999u);
        QCOMPARE(s.PlayerId, 12345);
        QCOMPARE(s.PartyCount, 3);
        QCOMPARE(s.PackCount, 5);
        QCOMPARE(s.KeyCount, 2);
        QCOMPARE(s.PlayerName, std::string("GOLD"));
        QCOMPARE(s.RivalName, std::string("KEN"));
        QCOMPARE(s.Nicknames[0], std::string("Ab\x7F"));
        QCOMPARE(s.Records.PlayTime.Hours, 150);
        QCOMPARE(s.Records.PlayTime.Minutes, 42);
        QCOMPARE(s.Records.PartySpecies.Entries[2], 0x9E);
        for (std::size_t m = 0; m < 6; ++m) {
            QVERIFY(std::equal(s.Records.Party[m].Bytes.begin(), s.Records.Party[m].Bytes.end(),
                               bytes.begin() + L::PartyOffset + 48 * m));
            QVERIFY(std::equal(s.Records.PartyNicknames[m].begin(),
                               s.Records.PartyNicknames[m].end(),
                               bytes.begin() + L::NicknamesOffset + 11 * m));
        }
        for (std::size_t k = 0; k < 20; ++k) {
            QCOMPARE(s.Records.PackItems.Slots[k].Item, bytes[L::PackSlotsOffset + 2 * k]);
            QCOMPARE(s.Records.PackItems.Slots[k].Quantity, bytes[L::PackSlotsOffset + 2 * k + 1]);
        }
        for (std::size_t k = 0; k < 13; ++k) {
            QCOMPARE(s.Records.KeyItems.Entries[k], bytes[L::KeyEntriesOffset + k]);
        }
        // Loading twice gives the same result; the file is not changed by loading.
        const LoadResult again = LoadState(path);
        QVERIFY(again.State && again.State->Records == s.Records);
        QCOMPARE(fixture::ReadFile(path), bytes);
    }

    void loadNumbers_data() {
        QTest::addColumn<Bytes>("money");
        QTest::addColumn<Bytes>("id");
        QTest::addColumn<uint>("expectMoney");
        QTest::addColumn<uint>("expectId");
        QTest::newRow("max shown values")
            << Bytes{0x0F, 0x42, 0x3F} << Bytes{0xFF, 0xFE} << 999999u << 65534u;
        QTest::newRow("all ones") << Bytes{0xFF, 0xFF, 0xFF} << Bytes{0xFF, 0xFF} << 16777215u
                                  << 65535u;
        QTest::newRow("high byte only")
            << Bytes{0x01, 0x00, 0x00} << Bytes{0xA0, 0x00} << 65536u << 40960u;
        QTest::newRow("zero") << Bytes{0, 0, 0} << Bytes{0, 0} << 0u << 0u;
    }
    void loadNumbers() {
        QFETCH(Bytes, money);
        QFETCH(Bytes, id);
        Bytes bytes = fixture::SaneState(3);
        std::copy(money.begin(), money.end(), bytes.begin() + L::MoneyOffset);
        std::copy(id.begin(), id.end(), bytes.begin() + L::PlayerIdOffset);
        const LoadResult r = LoadState(WriteState(bytes));
        QVERIFY(r.State);
        QTEST(uint(r.State->Money), "expectMoney");
        QTEST(uint(r.State->PlayerId), "expectId");
    }

    void loadDecodesNames_data() {
        QTest::addColumn<Bytes>("field");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("all terminators") << Bytes(11, 0x50) << QByteArray();
        QTest::newRow("stops at 0x00")
            << Bytes{0x80, 0x00, 0x81, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}
            << QByteArray("A");
        QTest::newRow("full, no terminator")
            << Bytes{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A}
            << QByteArray("ABCDEFGHIJK");
        QTest::newRow("high codes kept")
            << Bytes{0xBA, 0xFF, 0x9A, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}
            << QByteArray("\xBA\xFF\x9A");
    }
    void loadDecodesNames() {
        QFETCH(Bytes, field);
        QFETCH(QByteArray, shown);
        Bytes bytes = fixture::SaneState(4);
        std::copy(field.begin(), field.end(), bytes.begin() + L::NicknamesOffset + 11 * 5);
        const LoadResult r = LoadState(WriteState(bytes));
        QVERIFY(r.State);
        QCOMPARE(QByteArray::fromStdString(r.State->Nicknames[5]), shown);
    }

    void loadRefuses_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "does not exist";
        QTest::newRow("directory") << "directory"
                                   << "not a regular file";
        QTest::newRow("fifo") << "fifo"
                              << "not a regular file";
        QTest::newRow("one byte short")
            << "short"
            << "15597 bytes long, but a complete state needs at least 15598";
        QTest::newRow("empty file") << "empty"
                                    << "0 bytes long";
        QTest::newRow("no permission") << "unreadable"
                                       << "permission denied";
    }
    void loadRefuses() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        std::string path = NewPath();
        if (kind == "directory") {
            QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(path.c_str(), 0600) == 0); // must not block the load
        } else if (kind == "short") {
            fixture::WriteFile(path, fixture::SaneState(1, L::MinimumStateSize - 1));
        } else if (kind == "empty") {
            fixture::WriteFile(path, {});
        } else if (kind == "unreadable") {
            if (::geteuid() == 0) {
                QSKIP("root reads every file");
            }
            fixture::WriteFile(path, fixture::SaneState(1));
            ::chmod(path.c_str(), 0);
        }
        const LoadResult r = LoadState(path);
        QVERIFY(!r.State);
        QVERIFY2(QString::fromStdString(r.Error).contains(QString::fromStdString(path)),
                 r.Error.c_str());
        QVERIFY2(QString::fromStdString(r.Error).contains(reason), r.Error.c_str());
    }

    void exactMinimumSizeLoadsAndSaves_data() {
        QTest::addColumn<bool>("pokedex");
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("no pokedex") << false << qsizetype(15598);
        QTest::newRow("pokedex grows the file") << true << qsizetype(15684);
    }
    void exactMinimumSizeLoadsAndSaves() {
        QFETCH(bool, pokedex);
        const Bytes before = fixture::SaneState(5, L::MinimumStateSize);
        const Bytes after =
            SaveWith(before, [&](SaveFields& f, StateRecords&) { f.Options.PokeDex = pokedex; });
        QTEST(qsizetype(after.size()), "size");
        SaveFields used;
        used.Options.PokeDex = pokedex;
        const auto ranges = WrittenRanges(used);
        for (std::size_t i = 0; i < before.size(); ++i) {
            QVERIFY(Inside(ranges, i) || before[i] == after[i]);
        }
        if (pokedex) {
            // The gap between the last nickname and the Pokédex reads as zeros.
            for (std::size_t i = L::ReadEnd; i < L::PokedexOffset; ++i) {
                QCOMPARE(after[i], 0);
            }
            for (std::size_t i = L::PokedexOffset; i < after.size(); ++i) {
                QCOMPARE(after[i], 0xFF);
            }
        }
    }

    void savePatterns_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<Bytes>("expected");
        QTest::newRow("species list of three")
            << "party"
            << "3" << 0x3B42 << Bytes{3, 0x98, 0x9B, 0x9E, 0xFF, 0xFF, 0xFF, 0xEE};
        QTest::newRow("full party keeps 0x3B49")
            << "party"
            << "6" << 0x3B42 << Bytes{6, 0x98, 0x9B, 0x9E, 0x01, 0x02, 0x03, 0xEE};
        QTest::newRow("half party count rounds to even")
            << "party"
            << "2.5" << 0x3B42 << Bytes{2, 0x98, 0x9B, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE};
        QTest::newRow("pack empty") << "pack"
                                    << "0" << 0x36D7 << Bytes{0, 0xFF, 0x01};
        QTest::newRow("pack full") << "pack"
                                   << "20" << 0x36FE << Bytes{0x26, 0x27, 0xFF};
        QTest::newRow("key empty") << "key"
                                   << "0" << 0x3701 << Bytes{0, 0xFF, 0x31};
        QTest::newRow("key full") << "key"
                                  << "13" << 0x3701
                                  << Bytes{13,   0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
                                           0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0xFF};
        QTest::newRow("money max") << "gold"
                                   << "999999" << 0x3693 << Bytes{0x0F, 0x42, 0x3F};
        QTest::newRow("money zero") << "gold"
                                    << "0" << 0x3693 << Bytes{0, 0, 0};
        QTest::newRow("money leading digits") << "gold"
                                              << "65536abc" << 0x3693 << Bytes{1, 0, 0};
        QTest::newRow("id 65534") << "id"
                                  << "65534" << 0x32C1 << Bytes{0xFF, 0xFE};
        QTest::newRow("id above 65535") << "id"
                                        << "70000" << 0x32C1 << Bytes{0xFF, 0xFF};
        QTest::newRow("empty player name") << "name"
                                           << "" << 0x32C3 << Bytes(8, 0x50);
        QTest::newRow("name with space ends there")
            << "name"
            << "AB CD" << 0x32C3 << Bytes{0x80, 0x81, 0x50, 0x82, 0x83, 0x50, 0x50, 0x50};
        QTest::newRow("long name cut to 8")
            << "name"
            << "Goldilocks" << 0x32C3 << Bytes{0x86, 0xAE, 0xAB, 0xA3, 0xA8, 0xAB, 0xAE, 0xA2};
    }
    void savePatterns() {
        QFETCH(QString, what);
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(Bytes, expected);
        Bytes bytes = fixture::SaneState(11);
        fixture::Put(bytes, L::PartySpeciesOffset, {0x98, 0x9B, 0x9E, 1, 2, 3, 0xEE});
        for (std::size_t i = 0; i < 40; ++i) {
            bytes[L::PackSlotsOffset + i] = static_cast<std::uint8_t>(i);
        }
        bytes[L::PackSlotsOffset + 40] = 0xEE;
        for (std::size_t i = 0; i < 13; ++i) {
            bytes[L::KeyEntriesOffset + i] = static_cast<std::uint8_t>(0x30 + i);
        }
        bytes[L::KeyEntriesOffset + 13] = 0xEE;
        const std::string t = text.toStdString();
        const Bytes after = SaveWith(bytes, [&](SaveFields& f, StateRecords&) {
            if (what == "party")
                f.NoPoke = t;
            if (what == "pack")
                f.PackItems = t;
            if (what == "key")
                f.KeyItems = t;
            if (what == "gold")
                f.Gold = t;
            if (what == "id")
                f.YourID = t;
            if (what == "name")
                f.YourName = t;
        });
        QVERIFY(!after.empty());
        QCOMPARE(Bytes(after.begin() + offset,
                       after.begin() + offset + static_cast<long>(expected.size())),
                 expected);
    }

    void saveOptions_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("offset");
        QTest::addColumn<Bytes>("expected");
        QTest::newRow("badges") << 0 << 0x369C << Bytes{0xFF};
        QTest::newRow("tm/hm") << 1 << 0x369E << Bytes(57, 99);
        QTest::newRow("pokedex") << 2 << 0x3D04 << Bytes(64, 0xFF);
        QTest::newRow("pokegear") << 3 << 0x379C << Bytes{0xFF};
        QTest::newRow("balls") << 4 << 0x371C
                               << Bytes{0x0C, 0x01, 0x63, 0x02, 0x63, 0x04, 0x63, 0x05, 0x63,
                                        0x9D, 0x63, 0x9F, 0x63, 0xA0, 0x63, 0xA1, 0x63, 0xA3,
                                        0x63, 0xA4, 0x63, 0xA5, 0x63, 0xA6, 0x63, 0xFF};
    }
    void saveOptions() {
        QFETCH(int, option);
        QFETCH(int, offset);
        QFETCH(Bytes, expected);
        const Bytes before = fixture::SaneState(21);
        SaveFields used;
        const Bytes after = SaveWith(before, [&](SaveFields& f, StateRecords&) {
            bool* flags[] = {&f.Options.Badges, &f.Options.TmHm, &f.Options.PokeDex,
                             &f.Options.PokeGear, &f.Options.PkBalls};
            *flags[option] = true;
            used = f;
        });
        QCOMPARE(Bytes(after.begin() + offset,
                       after.begin() + offset + static_cast<long>(expected.size())),
                 expected);
        // Nothing else outside the written ranges moved: the other options stayed off.
        const auto ranges = WrittenRanges(used);
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (!Inside(ranges, i) && before[i] != after[i]) {
                QFAIL(qPrintable(QString("byte 0x%1 changed").arg(i, 0, 16)));
            }
        }
    }

    void saveEncodesRecordsAndSavingTwiceIsStable() {
        const Bytes before = fixture::SaneState(31);
        const std::string path = WriteState(before);
        LoadResult loaded = LoadState(path);
        QVERIFY(loaded.State);
        StateRecords records = loaded.State->Records;
        SaveFields fields = FieldsOf(*loaded.State);
        fields.Nicknames[1] = "Sparky";
        QVERIFY(SaveState(path, records, fields).Ok);
        // The encoded names are now in the records.
        const std::array<std::uint8_t, 11> sparky = {0x92, 0xAF, 0xA0, 0xB1, 0xAA, 0xB8,
                                                     0x50, 0x50, 0x50, 0x50, 0x50};
        QCOMPARE(records.PartyNicknames[1], sparky);
        const Bytes first = fixture::ReadFile(path);
        const LoadResult reloaded = LoadState(path);
        QVERIFY(reloaded.State);
        QCOMPARE(reloaded.State->Nicknames[1], std::string("Sparky"));
        StateRecords again = reloaded.State->Records;
        QVERIFY(SaveState(path, again, FieldsOf(*reloaded.State)).Ok);
        QCOMPARE(fixture::ReadFile(path), first);
    }

    void longKeyPocketSurvivesUnlessCountChanged_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("countByte");
        QTest::addColumn<int>("byteAfter13th");
        QTest::newRow("count untouched keeps items 14 and up") << true << 20 << 0x4D;
        QTest::newRow("count changed writes 13 and the end byte") << false << 13 << 0xFF;
    }
    void longKeyPocketSurvivesUnlessCountChanged() {
        QFETCH(bool, keep);
        Bytes before = fixture::SaneState(41);
        before[L::KeyCountOffset] = 20;
        for (std::size_t i = 0; i < 25; ++i) {
            before[L::KeyEntriesOffset + i] = static_cast<std::uint8_t>(0x40 + i);
        }
        const Bytes after = SaveWith(before, [&](SaveFields& f, StateRecords& r) {
            f.KeepFileKeyCount = keep;
            r.KeyItems.Entries[0] = 7; // an edit of a kept entry is still written
        });
        QTEST(int(after[L::KeyCountOffset]), "countByte");
        QCOMPARE(after[L::KeyEntriesOffset], 7);
        QTEST(int(after[L::KeyEntriesOffset + 13]), "byteAfter13th");
        QVERIFY(std::equal(before.begin() + L::KeyEntriesOffset + 14,
                           before.begin() + L::KeyEntriesOffset + 25,
                           after.begin() + L::KeyEntriesOffset + 14));
    }

    // For random files and random edits, no byte outside the written ranges changes,
    // and a reload gives back exactly the edited records.
    void randomEditsTouchOnlyTheLayout() {
        std::mt19937 gen(2026);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> coin(0, 1);
        for (int round = 0; round < 40; ++round) {
            const std::size_t size = 15598 + static_cast<std::size_t>(byte(gen)) * 97;
            Bytes before = fixture::RandomBytes(size, static_cast<std::uint32_t>(round));
            const std::string path = WriteState(before);
            LoadResult loaded = LoadState(path);
            QVERIFY(loaded.State);
            StateRecords records = loaded.State->Records;
            for (auto& mon : records.Party) {
                mon.Bytes[static_cast<std::size_t>(byte(gen)) % 48] =
                    static_cast<std::uint8_t>(byte(gen));
            }
            records.PackItems.Slots[static_cast<std::size_t>(byte(gen)) % 20].Quantity =
                static_cast<std::uint8_t>(byte(gen));
            records.KeyItems.Entries[static_cast<std::size_t>(byte(gen)) % 13] =
                static_cast<std::uint8_t>(byte(gen));
            records.PlayTime.Minutes = static_cast<std::uint8_t>(byte(gen));
            SaveFields f = FieldsOf(*loaded.State);
            f.NoPoke = std::to_string(1 + byte(gen) % 6);
            f.PackItems = std::to_string(byte(gen) % 21);
            f.KeyItems = std::to_string(byte(gen) % 14);
            f.Gold = std::to_string(byte(gen) * 3000);
            f.YourID = std::to_string(byte(gen) * 250);
            f.KeepFileKeyCount = coin(gen);
            f.Options = {bool(coin(gen)), bool(coin(gen)), bool(coin(gen)), bool(coin(gen)),
                         bool(coin(gen))};
            StateRecords written = records;
            QVERIFY(SaveState(path, written, f).Ok);

            const Bytes after = fixture::ReadFile(path);
            QCOMPARE(after.size(), std::max<std::size_t>(size, f.Options.PokeDex ? 0x3D44 : 0));
            const auto ranges = WrittenRanges(f);
            for (std::size_t i = 0; i < size; ++i) {
                if (!Inside(ranges, i) && before[i] != after[i]) {
                    QFAIL(qPrintable(
                        QString("round %1: byte 0x%2 changed").arg(round).arg(i, 0, 16)));
                }
            }
            const LoadResult back = LoadState(path);
            QVERIFY(back.State);
            QVERIFY(back.State->Records.Party == records.Party);
            QVERIFY(back.State->Records.PlayTime == records.PlayTime);
            // The key end byte lands on the entry after the count.
            KeyItemList keys = written.KeyItems;
            const int k = std::stoi(f.KeyItems);
            if (!f.KeepFileKeyCount && k < 13) {
                keys.Entries[static_cast<std::size_t>(k)] = 0xFF;
            }
            QCOMPARE(back.State->Records.KeyItems, keys);
            QCOMPARE(back.State->Money, std::uint32_t(std::stoul(f.Gold)));
            QCOMPARE(back.State->PlayerId, std::uint16_t(std::stoul(f.YourID)));
        }
    }

    void saveRefuses_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("vanished") << "vanished"
                                  << "does not exist";
        QTest::newRow("directory") << "directory"
                                   << "not a regular file";
        QTest::newRow("fifo") << "fifo"
                              << "not a regular file";
    }
    void saveRefuses() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const std::string path = NewPath();
        if (kind == "directory") {
            QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
        }
        StateRecords records;
        const SaveResult r = SaveState(path, records, SaveFields{});
        QVERIFY(!r.Ok);
        QVERIFY(!r.PartlyWritten);
        const QString error = QString::fromStdString(r.Error);
        QVERIFY2(error.contains(QString::fromStdString(path)) && error.contains(reason) &&
                     error.contains("Nothing was written"),
                 r.Error.c_str());
        if (kind == "vanished") {
            QVERIFY2(::access(path.c_str(), F_OK) != 0, "a save must never create a file");
        }
        QCOMPARE(records, StateRecords{}); // the names were not encoded into the records
    }

    // A write that fails after earlier ones succeeded is reported as partial.
    void failedWriteAfterTheFirstByteIsPartial() {
        const Bytes before = fixture::SaneState(51, L::MinimumStateSize);
        const std::string path = WriteState(before);
        LoadResult loaded = LoadState(path);
        QVERIFY(loaded.State);
        SaveFields f = FieldsOf(*loaded.State);
        f.Options.PokeDex = true; // the only write beyond the end of this file

        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = L::MinimumStateSize;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
        StateRecords records = loaded.State->Records;
        const SaveResult r = SaveState(path, records, f);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!r.Ok);
        QVERIFY(r.PartlyWritten);
        QVERIFY2(QString::fromStdString(r.Error).contains("may be partly written"),
                 r.Error.c_str());
        QCOMPARE(fixture::ReadFile(path).size(), std::size_t(L::MinimumStateSize));
    }
};

QTEST_GUILESS_MAIN(TestStateFile)
#include "tst_statefile.moc"
