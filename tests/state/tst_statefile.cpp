// Loading and saving state files: values read, bytes written, the ranges a
// save reports, bytes left alone, and the refusals.
#include "codecs/codecs.h"
#include "state/bag.h"
#include "state/layout.h"
#include "state/statefile.h"
#include "support/statefixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
namespace L = velmora::layout;
using fixture::Bytes;
using Ranges = std::vector<ByteRange>;

// Drives LoadState and SaveState against real files in a temporary directory and checks bytes,
// reported ranges and error texts. A typical case builds an image with the fixture helpers and
// passes it to SaveWith, which writes it, loads it, applies an edit to the records and saves them
// back to the same path; the test then compares the resulting file. OptionsOf turns the bit sets
// of table rows into save options, WrittenAround spells out the expected ranges, and
// ReloadAfterSave models what the next load must give. Bytes and Ranges are registered as
// metatypes so that they can be columns of Qt's test tables.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Ranges)

namespace {

// The save options as a set of bits, for table rows.
enum OptionBit {
    // The bits up to 32 stand for the plain flags of SaveOptions, the single bits from 64 on for
    // marks in SaveOptions::Edited. A row can ask for both on one block: Badges | EditBadges
    // writes the two edited badge bytes and then ticks the first to 0xFF.
    Badges = 1,
    TmHm = 2,
    FullPokedex = 4,
    PokeGear = 8,
    AllBalls = 16,
    KeepKeyCount = 32,
    // The blocks the bag window marks as edited.
    EditCoins = 64,
    EditBadges = 128,
    EditTmHm = 256,
    EditBalls = 512,
    EditPcItems = 1024,
    EditPokedex = 2048,
    OtName3 = 4096, // the original trainer's name of member 3
    // Covers six blocks, from the coins at 0x369A to the Pokédex at 0x3D04. The original trainer's
    // name and the blocks of EditRest are left out, so a row that wants them has to add their
    // bits.
    EditAll = EditCoins | EditBadges | EditTmHm | EditBalls | EditPcItems | EditPokedex,
    // The rest of the trainer's blocks marked as edited.
    EditOptions = 1 << 13,
    EditMomSavings = 1 << 14,
    EditMomMode = 1 << 15,
    EditBoxNames = 1 << 16,
    EditUnown = 1 << 17,
    // Five blocks, and five ranges when the file is long enough to hold the Unown letters; a
    // shorter file gives four.
    EditRest = EditOptions | EditMomSavings | EditMomMode | EditBoxNames | EditUnown,
};

// Expands one table value into save options. The six flags are assigned from their bits directly,
// while block marks are found by the name of their layout row, so these names must follow the
// layout table. OptionsOf(EditCoins | Badges), the value 65, ticks the badges and marks the coins
// row.
SaveOptions OptionsOf(int bits) {
    SaveOptions o;
    o.Badges = bits & Badges;
    o.TmHm = bits & TmHm;
    o.FullPokedex = bits & FullPokedex;
    o.PokeGear = bits & PokeGear;
    o.AllBalls = bits & AllBalls;
    o.KeepFileKeyCount = bits & KeepKeyCount;
    // Holding addresses relies on Row returning references to layout entries that live on after
    // the call. The one row bag.pokedex.caught stands for both halves of the Pokédex: the tests
    // expect its mark to write all 64 bytes from 0x3D04.
    const std::pair<int, const Field*> marks[] = {
        {EditCoins, &Row("bag.coins")},
        {EditBadges, &Row("bag.badges")},
        {EditTmHm, &Row("bag.tm_hm")},
        {EditBalls, &Row("bag.balls")},
        {EditPcItems, &Row("bag.pc_items")},
        {EditPokedex, &Row("bag.pokedex.caught")},
        {EditOptions, &Row("trainer.options")},
        {EditMomSavings, &Row("mom.savings")},
        {EditMomMode, &Row("mom.mode")},
        {EditBoxNames, &Row("box.name")},
        {EditUnown, &Row("unown")},
    };
    for (const auto& [bit, row] : marks) {
        if (bits & bit) {
            o.Edited.Mark(*row);
        }
    }
    // The second argument of Mark is the member counted from zero, so 2 means the third member,
    // whose name lies at 0x3C6A + 2 * 11 = 0x3C80.
    if (bits & OtName3) {
        o.Edited.Mark(Row("party.ot_name"), 2);
    }
    return o;
}

// Gives text such as "0x32c3+8 0x32d9+8". Comparing two of these strings with QCOMPARE checks
// offsets, lengths and order at once, and a failure prints both lists in a form that can be read
// against the layout.
QString Describe(const Ranges& ranges) {
    QStringList parts;
    for (const ByteRange& r : ranges) {
        parts << QString("0x%1+%2").arg(r.Offset, 0, 16).arg(r.Length);
    }
    return parts.join(' ');
}

// What a save of fixture::SaneState (pack of 5, 2 key items) reports when
// `middle` lies between the lists and the save options.
Ranges WrittenAround(const Ranges& middle) {
    // First the two names, then the party count with its six species, the pack and the key pocket.
    // Among the one-byte ranges 0x3701 is the key count; the other two are end marks. The pack's
    // slots start at 0x36D8, so 5 items put the mark at 0x36D8 + 2 * 5 = 0x36E2, and 2 key items
    // put theirs at 0x3702 + 2 = 0x3704. With other counts these places move and this helper does
    // not fit.
    Ranges out = {{0x32C3, 8}, {0x32D9, 8}, {0x3B42, 7},  {0x36D7, 41},
                  {0x36E2, 1}, {0x3701, 1}, {0x3702, 13}, {0x3704, 1}};
    out.insert(out.end(), middle.begin(), middle.end());
    // ID, money, the six party members of 48 bytes, the play time and the six nicknames of 11
    // bytes. The last range ends at 0x3CAC + 66 = 0x3CEE = 15598, which is also the length of the
    // shortest state.
    const Ranges tail = {{0x32C1, 2}, {0x3693, 3}, {0x3B4A, 288}, {0x330B, 3}, {0x3CAC, 66}};
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// The end of a range is exclusive: {0x36E2, 1} covers 0x36E2 and not 0x36E3. Ranges may overlap,
// as the end mark of the key pocket does with its entries, because one match is enough.
bool Inside(const Ranges& ranges, std::size_t offset) {
    return std::any_of(ranges.begin(), ranges.end(), [offset](const ByteRange& r) {
        return offset >= r.Offset && offset < r.Offset + r.Length;
    });
}

// The first byte of `before` that changed outside `written`; empty when none did.
QString ChangedOutside(const Bytes& before, const Bytes& after, const Ranges& written) {
    // Checking the length first keeps after[i] within bounds in the loop. Bytes beyond the old
    // length are not looked at, so a test in which the file grows has to check the new tail
    // itself.
    if (after.size() < before.size()) {
        return QString("the file shrank from %1 to %2 bytes").arg(before.size()).arg(after.size());
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A byte inside a reported range passes whatever it holds now. Whether its value is right
        // is for the calling test to compare.
        if (before[i] != after[i] && !Inside(written, i)) {
            return QString("byte 0x%1 changed outside the written ranges %2")
                .arg(i, 0, 16)
                .arg(Describe(written));
        }
    }
    return {};
}

// A pocket as a save writes it: its count within its slots, and 0xFF in the
// item place after the counted slots.
template <std::size_t Width>
std::array<std::uint8_t, Width> Ended(std::array<std::uint8_t, Width> p) {
    // Width is one count byte, two bytes per slot and one end byte, so 26 bytes give 12 slots and
    // 102 give 50. The count is limited before it is used as an index, which keeps the mark inside
    // the array: 255 in a pocket of 26 becomes 12 and the mark goes to p[25]. A count of 2 puts it
    // in p[5] and leaves that slot's quantity as it was.
    const std::size_t count = std::min<std::size_t>(p[0], (Width - 2) / 2);
    p[0] = static_cast<std::uint8_t>(count);
    p[1 + 2 * count] = 0xFF;
    return p;
}

// The balls pocket that "Have All Pk. Balls" writes: the Park Ball (0xB1)
// ninth.
const Bytes AllBallsPattern = {0x0C, 0x01, 0x63, 0x02, 0x63, 0x04, 0x63, 0x05, 0x63,
                               0x9D, 0x63, 0x9F, 0x63, 0xA0, 0x63, 0xA1, 0x63, 0xB1,
                               0x63, 0xA4, 0x63, 0xA5, 0x63, 0xA6, 0x63, 0xFF};

// What "Max Pokedex" writes into each half: species 1..251, and not the five
// bits after them (the game would count 256 flags as 0).
Bytes FullPokedexHalf() {
    // 32 bytes are 256 bits. The first 31 bytes cover species 1 to 248, and 0x07 sets the three
    // bits for 249, 250 and 251.
    Bytes half(32, 0xFF);
    half.back() = 0x07;
    return half;
}
// The caught half comes first and the seen half after it, as the 64 bytes lie in the file from
// 0x3D04 and 0x3D24.
Bytes FullPokedexBytes() {
    Bytes both = FullPokedexHalf();
    const Bytes seen = FullPokedexHalf();
    both.insert(both.end(), seen.begin(), seen.end());
    return both;
}

// What a reload gives after `saved` was written: the counts within their lists,
// the end bytes of the lists over the entry after the count, the ID and the
// money within their two and three bytes. With the file's key count kept, the count byte stays as
// the file had it (fileKeyCount) and no key end byte is written.
StateRecords ReloadAfterSave(const StateRecords& saved, const SaveOptions& options,
                             std::uint8_t fileKeyCount) {
    // Starts from the records that were given to the save and applies the changes that writing
    // makes; a part without a step below is expected back as it was. The caller must leave
    // unmarked blocks equal to the file or correct them afterwards, because an edit without its
    // mark would survive in this model but not on disk.
    StateRecords r = saved;
    const int party = std::min<int>(saved.PartyCount, 6);
    r.PartyCount = static_cast<std::uint8_t>(party);
    // With three members, entries 3, 4 and 5 become 0xFF. With six the loop does nothing: the end
    // byte then goes to 0x3B49, behind the six entries that the records hold.
    for (std::size_t i = static_cast<std::size_t>(party); i < 6; ++i) {
        r.PartySpecies.Entries[i] = 0xFF;
    }
    const int pack = std::min<int>(saved.PackCount, 20);
    r.PackCount = static_cast<std::uint8_t>(pack);
    // The end mark of a full pack goes into the byte behind its 20 slots, which is not part of the
    // records. A shorter pack shows the mark in the item place of the first slot that is not
    // counted, and that slot's quantity stays.
    if (pack < 20) {
        r.PackItems.Slots[static_cast<std::size_t>(pack)].Item = 0xFF;
    }
    // Just the count and the end byte depend on this option. The 13 entries are written either
    // way, so edits of them are expected back in both branches.
    if (options.KeepFileKeyCount) {
        r.KeyCount = fileKeyCount;
    } else {
        const int keys = std::min<int>(saved.KeyCount, 13);
        r.KeyCount = static_cast<std::uint8_t>(keys);
        if (keys < 13) {
            r.KeyItems.Entries[static_cast<std::size_t>(keys)] = 0xFF;
        }
    }
    // Values too large for their field come back as its maximum: an ID of 70000 reloads as 65535
    // and not as the low bytes, which would be 4464.
    r.PlayerId = std::min<std::uint32_t>(saved.PlayerId, 0xFFFF);
    r.Money = std::min<std::uint32_t>(saved.Money, 0xFFFFFF);
    // The bag's blocks: edited ones as written (saved holds the file's bytes
    // for the others), then the ticked patterns over them.
    if (options.Edited.Has(Row("bag.coins"))) {
        r.Coins = std::min<std::uint32_t>(saved.Coins, 0xFFFF);
    }
    if (options.Edited.Has(Row("bag.balls"))) {
        r.Balls = Ended(saved.Balls);
    }
    if (options.Edited.Has(Row("bag.pc_items"))) {
        r.PcItems = Ended(saved.PcItems);
    }
    if (options.Edited.Has(Row("mom.savings"))) {
        // The limit is lower than the field's width. Three bytes could hold 16777215, yet an
        // edited 1000000 comes back as 999999. Without the mark no limit applies and the stored
        // value stays.
        r.MomSavings = std::min<std::uint32_t>(saved.MomSavings, 999999);
    }
    // The tick sets the first badge byte alone. The second keeps what the file had or what a
    // marked edit put there, so this step has to follow the edits.
    if (options.Badges) {
        r.Badges[0] = 0xFF;
    }
    if (options.TmHm) {
        r.TmHm.fill(99);
    }
    // The pattern has the pocket's full 26 bytes, count and end byte included, so it replaces
    // whatever an edit left and Ended is not needed after it.
    if (options.AllBalls) {
        std::copy(AllBallsPattern.begin(), AllBallsPattern.end(), r.Balls.begin());
    }
    if (options.FullPokedex) {
        // A file that ends before 0x3D44 loads no Pokédex, but this option makes the save extend
        // the file to that offset. The reload then has one where the saved records had none, which
        // is why it is created here and not merely changed.
        PokedexFlags& dex = r.Pokedex.emplace();
        const Bytes half = FullPokedexHalf();
        std::copy(half.begin(), half.end(), dex.Caught.begin());
        std::copy(half.begin(), half.end(), dex.Seen.begin());
    }
    return r;
}

// The parts in which two records differ; empty when they are equal.
QString DifferingParts(const StateRecords& got, const StateRecords& want) {
    // Collects the names of the parts that differ, so that a failure says "Money, Coins" and not
    // just that two large records are unequal.
    QStringList parts;
    const auto check = [&parts](bool same, const char* name) {
        if (!same) {
            parts << name;
        }
    };
    check(got.Party == want.Party, "Party");
    check(got.PartyCount == want.PartyCount, "PartyCount");
    check(got.PartySpecies == want.PartySpecies, "PartySpecies");
    check(got.PartyNicknames == want.PartyNicknames, "PartyNicknames");
    check(got.PackCount == want.PackCount, "PackCount");
    check(got.PackItems == want.PackItems, "PackItems");
    check(got.KeyCount == want.KeyCount, "KeyCount");
    check(got.KeyItems == want.KeyItems, "KeyItems");
    check(got.PlayerName == want.PlayerName, "PlayerName");
    check(got.RivalName == want.RivalName, "RivalName");
    check(got.PlayerId == want.PlayerId, "PlayerId");
    check(got.Money == want.Money, "Money");
    check(got.PlayTime == want.PlayTime, "PlayTime");
    check(got.OtNames == want.OtNames, "OtNames");
    check(got.Coins == want.Coins, "Coins");
    check(got.Badges == want.Badges, "Badges");
    check(got.TmHm == want.TmHm, "TmHm");
    check(got.Balls == want.Balls, "Balls");
    check(got.PcItems == want.PcItems, "PcItems");
    check(got.Pokedex == want.Pokedex, "Pokedex");
    check(got.BattleMode == want.BattleMode, "BattleMode");
    check(got.CurrentBox == want.CurrentBox, "CurrentBox");
    check(got.Options == want.Options, "Options");
    check(got.MomSavings == want.MomSavings, "MomSavings");
    check(got.MomMode == want.MomMode, "MomMode");
    check(got.BoxNames == want.BoxNames, "BoxNames");
    check(got.Unown == want.Unown, "Unown");
    // Catches a difference that the list above has no check for, such as one in the day-care or
    // beast block. A new member of StateRecords is covered in the same way as long as its
    // comparison operator includes it.
    if (parts.isEmpty() && !(got == want)) {
        parts << "(a part not listed here)";
    }
    return parts.join(", ");
}

// Decodes stored name bytes and cuts the text at its end, so {0x86, 0x8E, 0x50, 0x83, ...} gives
// "GO". The bytes behind the end are lost here, and tests that care about them compare the raw
// field as well.
QString Shown(std::span<const std::uint8_t> field) {
    return QString::fromStdU32String(TextBeforeNul(DecodeGameText(field)));
}

// A state whose lists hold recognisable bytes: species 0x98 0x9B 0x9E 1 2 3,
// pack bytes 0..39, key ids 0x30..0x3C, and 0xEE after each list.
Bytes StateWithLists() {
    // 0xEE appears in none of the three lists and differs from 0xFF, so a test can tell whether a
    // save put an end byte directly behind a full list or left that place alone. The three places
    // are 0x3B49, 0x3700 and 0x370F.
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
    return bytes;
}

// The box names a state of TrainerState holds: box 1 a name of 8 characters
// (ABCDEFGH), box k > 1 the one letter k - 1 (B, C, ...), then 0x50.
Bytes TrainerBoxNames() {
    // 14 names of 9 bytes make up the 126. Since the block starts as all 0x50, each name is
    // terminated without further work; the name of eight letters leaves its ninth byte as the
    // terminator.
    Bytes names(L::BoxNamesWidth, 0x50);
    for (std::size_t c = 0; c < 8; ++c) {
        names[c] = static_cast<std::uint8_t>(0x80 + c);
    }
    // Code 0x80 is the letter A, so index 1, the second box, gets 0x81 for B and index 13 gets
    // 0x8D for N.
    for (std::size_t box = 1; box < L::BoxCount; ++box) {
        names[box * L::BoxNameWidth] = static_cast<std::uint8_t>(0x80 + box);
    }
    return names;
}

// A state of `size` bytes whose trainer blocks hold chosen values: taken in a
// trainer battle, options 0xFD (slow, scene off, Set, bits 3-5 set), Mom's
// savings 1000000 (above what an edit allows) in mode 0x81, current box 7,
// the box names above, and the Unown letters C A B with C repeated (a damaged
// list) when the file reaches them.
Bytes TrainerState(std::uint32_t seed, std::size_t size = 16384) {
    Bytes bytes = fixture::SaneState(seed, size);
    bytes[L::BattleModeOffset] = L::BattleModeTrainer;
    bytes[L::OptionsOffset] = 0xFD;
    // One call sets two fields that lie next to each other: 0x0F4240 is 1000000, and the fourth
    // byte, 0x81, is the mode.
    fixture::Put(bytes, L::MomSavingsOffset, {0x0F, 0x42, 0x40, 0x81});
    bytes[L::CurrentBoxOffset] = 7;
    const Bytes names = TrainerBoxNames();
    std::copy(names.begin(), names.end(), bytes.begin() + L::BoxNamesOffset);
    // The letters are placed only when the whole list of 26 bytes fits, so a shorter image is not
    // written past its end. The list is cleared first because bytes left over from SaneState could
    // otherwise read as further letters.
    if (size >= L::UnownEnd) {
        std::fill_n(bytes.begin() + L::UnownOffset, L::UnownWidth, 0);
        fixture::Put(bytes, L::UnownOffset, {3, 1, 3, 2});
    }
    return bytes;
}

// A state that a save without edits writes back byte for byte: the trainer
// blocks of TrainerState, and lists whose counts and end bytes agree (party
// of 3, pack of 5, 2 key items).
Bytes SteadyState(std::uint32_t seed, std::size_t size) {
    Bytes bytes = TrainerState(seed, size);
    // A save puts 0xFF behind the counted entries, so these places are set beforehand: species 4
    // to 6, byte 2 * 5 = 10 of the pack's slots and key entry 2. Were they left as SaneState made
    // them, the first save could change them and a comparison of whole files would fail.
    fixture::Put(bytes, L::PartySpeciesOffset + 3, {0xFF, 0xFF, 0xFF});
    bytes[L::PackSlotsOffset + 2 * 5] = 0xFF;
    bytes[L::KeyEntriesOffset + 2] = 0xFF;
    return bytes;
}

} // namespace

// Qt runs the private slots as tests. A slot ending in _data fills the table for the test of the
// same name, which then runs once per row and reads its columns with QFETCH. The tests share just
// the temporary directory and the running number; each builds its own image, so they do not depend
// on the order in which they run.
class TestStateFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Counts across all tests and rows, so no path is handed out twice and a row cannot come upon
    // a file, folder or FIFO that an earlier one left.
    int serial_ = 0;

    // Makes a name and creates nothing. The kinds "missing" and "vanished" of MakeRefused rely on
    // that.
    std::string NewPath() {
        return dir_.filePath(QString("state%1.gs0").arg(++serial_)).toStdString();
    }
    std::string WriteState(const Bytes& bytes) {
        const std::string path = NewPath();
        fixture::WriteFile(path, bytes);
        return path;
    }

    struct Saved {
        SaveResult Result;
        Bytes File; // empty when the load or the save failed
    };
    // Loads `bytes`, applies `edit` to the records, saves with `options` and
    // returns the result and the file.
    template <typename Edit>
    Saved SaveWith(const Bytes& bytes, const SaveOptions& options, Edit edit) {
        // Load and save use the same path because a save changes parts of an existing file. What
        // it does not write is left from this first copy, and that is what ChangedOutside can then
        // compare.
        const std::string path = WriteState(bytes);
        const LoadResult loaded = LoadState(path);
        // Reports the reason in the test log, since the check that fails later in the caller would
        // not show it. File stays empty here, so callers test it or Result.Ok before they take
        // bytes from it.
        if (!loaded.Records) {
            qWarning("%s", loaded.Error.c_str());
            return {};
        }
        // The load result is const, so the edit works on a copy. A QVERIFY or QCOMPARE that fails
        // inside the callback returns from the callback alone: the test is marked as failed, but
        // the save still runs with the edits made so far.
        StateRecords records = *loaded.Records;
        edit(records);
        Saved saved{SaveState(path, records, options), {}};
        if (!saved.Result.Ok) {
            qWarning("%s", saved.Result.Error.c_str());
            return saved;
        }
        saved.File = fixture::ReadFile(path);
        return saved;
    }

    // A path that a load or a save must refuse, of the kind named: missing
    // ("missing", "vanished"), a folder, a FIFO, a file one byte too short,
    // an empty file, one that may not be read, or no path at all. False when
    // it could not be made.
    bool MakeRefused(const QString& kind, std::string& path) {
        // The kinds "missing" and "vanished" match no branch below. They return true with a fresh
        // path at which nothing exists.
        path = NewPath();
        if (kind == "directory") {
            return ::mkdir(path.c_str(), 0700) == 0;
        }
        if (kind == "fifo") {
            return ::mkfifo(path.c_str(), 0600) == 0; // must not block the load
        }
        if (kind == "short") {
            fixture::WriteFile(path, fixture::SaneState(1, L::MinimumStateSize - 1));
        } else if (kind == "empty") {
            fixture::WriteFile(path, {});
        } else if (kind == "unreadable") {
            fixture::WriteFile(path, fixture::SaneState(1));
            // Mode 0 stops an ordinary user from reading the file but not root, so the caller
            // skips this kind when it runs as root.
            return ::chmod(path.c_str(), 0) == 0;
        } else if (kind == "nopath") {
            path.clear();
        }
        return true;
    }

  private slots:
    // Checks the blocks twice over: by decoded value where the value is known, and byte for byte
    // against the image. Money, ID, counts and the two names are those that SaneState puts in; the
    // play time, species and first nickname are set here.
    void loadReadsEveryBlock() {
        Bytes bytes = fixture::SaneState(7);
        fixture::Put(bytes, L::PlayTimeOffset, {0x01, 0x2C, 42}); // 300 hours, 42 minutes
        fixture::Put(bytes, L::PartySpeciesOffset, {0x98, 0x9B, 0x9E, 1, 2, 3});
        // 0x80 is A, 0xA1 is b, 0x7F is a space and 0x50 ends the name. The space therefore
        // belongs to the shown text "Ab ", and the 0x81 behind the end does not.
        fixture::Put(bytes, L::NicknamesOffset, {0x80, 0xA1, 0x7F, 0x50, 0x81});
        const std::string path = WriteState(bytes);

        const LoadResult result = LoadState(path);
        QVERIFY2(result.Records, result.Error.c_str());
        QVERIFY(result.Error.empty());
        const StateRecords& r = *result.Records;
        QCOMPARE(r.Money, 999999u);
        QCOMPARE(r.PlayerId, 12345u);
        QCOMPARE(r.PartyCount, 3);
        QCOMPARE(r.PackCount, 5);
        QCOMPARE(r.KeyCount, 2);
        QCOMPARE(Shown(r.PlayerName), QStringLiteral("GOLD"));
        QCOMPARE(Shown(r.RivalName), QStringLiteral("KEN"));
        QVERIFY(std::equal(r.PlayerName.begin(), r.PlayerName.end(),
                           bytes.begin() + L::PlayerNameOffset));
        QVERIFY(
            std::equal(r.RivalName.begin(), r.RivalName.end(), bytes.begin() + L::RivalNameOffset));
        QCOMPARE(Shown(r.PartyNicknames[0]), QStringLiteral("Ab "));
        QCOMPARE(r.PlayTime.Hours, 300);
        QCOMPARE(r.PlayTime.Minutes, 42);
        QCOMPARE(r.PartySpecies.Entries, (std::array<std::uint8_t, 6>{0x98, 0x9B, 0x9E, 1, 2, 3}));
        // The sizes 48 and 11 and the offset 0x3C6A are written as numbers, so a changed width or
        // offset in the layout shows up as a mismatch instead of shifting both sides of the
        // comparison together.
        for (std::size_t m = 0; m < 6; ++m) {
            QVERIFY(std::equal(r.Party[m].Bytes.begin(), r.Party[m].Bytes.end(),
                               bytes.begin() + L::PartyOffset + 48 * m));
            QVERIFY(std::equal(r.PartyNicknames[m].begin(), r.PartyNicknames[m].end(),
                               bytes.begin() + L::NicknamesOffset + 11 * m));
            QVERIFY(std::equal(r.OtNames[m].begin(), r.OtNames[m].end(),
                               bytes.begin() + 0x3C6A + 11 * m));
        }
        // All 20 slots are compared although the pack counts 5. The slots behind the count are
        // loaded too, because a save writes the whole list back.
        for (std::size_t k = 0; k < 20; ++k) {
            QCOMPARE(r.PackItems.Slots[k].Item, bytes[L::PackSlotsOffset + 2 * k]);
            QCOMPARE(r.PackItems.Slots[k].Quantity, bytes[L::PackSlotsOffset + 2 * k + 1]);
        }
        for (std::size_t k = 0; k < 13; ++k) {
            QCOMPARE(r.KeyItems.Entries[k], bytes[L::KeyEntriesOffset + k]);
        }
        // Loading twice gives the same result; the file is not changed by loading.
        const LoadResult again = LoadState(path);
        QVERIFY(again.Records && *again.Records == r);
        QCOMPARE(fixture::ReadFile(path), bytes);
    }

    // Money and ID are read big-endian; the counts are held as the file has
    // them, also beyond what their lists hold.
    void loadNumbers_data() {
        QTest::addColumn<Bytes>("money");
        QTest::addColumn<Bytes>("id");
        QTest::addColumn<Bytes>("counts"); // party, pack, key
        QTest::addColumn<uint>("expectMoney");
        QTest::addColumn<uint>("expectId");
        QTest::newRow("max shown values") << Bytes{0x0F, 0x42, 0x3F} << Bytes{0xFF, 0xFE}
                                          << Bytes{6, 20, 13} << 999999u << 65534u;
        // Loading applies no limit: 0xFFFFFF is read as 16777215, and the counts of 255 stay as
        // they are. Limits come in when a save writes.
        QTest::newRow("all ones") << Bytes{0xFF, 0xFF, 0xFF} << Bytes{0xFF, 0xFF}
                                  << Bytes{255, 255, 255} << 16777215u << 65535u;
        // 0x010000 is 65536 and 0xA000 is 40960; read low byte first they would be 1 and 160. The
        // counts 7, 21 and 14 are each one more than their list holds.
        QTest::newRow("high byte only")
            << Bytes{0x01, 0x00, 0x00} << Bytes{0xA0, 0x00} << Bytes{7, 21, 14} << 65536u << 40960u;
        QTest::newRow("byte order") << Bytes{0x01, 0x02, 0x03} << Bytes{0x01, 0x02}
                                    << Bytes{1, 2, 3} << 0x010203u << 0x0102u;
        QTest::newRow("zero") << Bytes{0, 0, 0} << Bytes{0, 0} << Bytes{0, 0, 0} << 0u << 0u;
    }
    void loadNumbers() {
        QFETCH(Bytes, money);
        QFETCH(Bytes, id);
        QFETCH(Bytes, counts);
        Bytes bytes = fixture::SaneState(3);
        std::copy(money.begin(), money.end(), bytes.begin() + L::MoneyOffset);
        std::copy(id.begin(), id.end(), bytes.begin() + L::PlayerIdOffset);
        bytes[L::PartyCountOffset] = counts[0];
        bytes[L::PackCountOffset] = counts[1];
        bytes[L::KeyCountOffset] = counts[2];
        const LoadResult r = LoadState(WriteState(bytes));
        QVERIFY2(r.Records, r.Error.c_str());
        QTEST(uint(r.Records->Money), "expectMoney");
        QTEST(uint(r.Records->PlayerId), "expectId");
        QCOMPARE(r.Records->PartyCount, counts[0]);
        QCOMPARE(r.Records->PackCount, counts[1]);
        QCOMPARE(r.Records->KeyCount, counts[2]);
    }

    // Names are held as their file bytes, also the bytes after the first
    // terminator that the box never shows, and an unedited name goes back
    // byte for byte.
    void namesKeepTheirBytes_data() {
        QTest::addColumn<int>("offset");
        // A field must have the full stored width, 11 bytes for a nickname and 8 for the player's
        // or rival's name, since the test compares it with the whole field held in the records.
        QTest::addColumn<Bytes>("field");
        QTest::addColumn<QString>("shown");
        const int player = int(L::PlayerNameOffset);
        const int rival = int(L::RivalNameOffset);
        const int nick6 = int(L::NicknamesOffset + 5 * L::NicknameWidth);
        QTest::newRow("nickname of all terminators") << nick6 << Bytes(11, 0x50) << QString();
        QTest::newRow("nickname: bytes after 0x00 kept")
            << nick6 << Bytes{0x80, 0x00, 0x81, 0x50, 0x12, 0x34, 0x50, 0x50, 0x50, 0x50, 0x99}
            << QStringLiteral("A");
        QTest::newRow("nickname, full, no terminator")
            << nick6 << Bytes{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A}
            << QStringLiteral("ABCDEFGHIJK");
        QTest::newRow("nickname: high codes kept")
            << nick6 << Bytes{0xBA, 0xFF, 0x9A, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}
            << QStringLiteral("\u00BA9(");
        QTest::newRow("player name: bytes after the terminator kept")
            << player << Bytes{0x86, 0x8E, 0x50, 0x83, 0x00, 0xFF, 0x7F, 0x80}
            << QStringLiteral("GO");
        // 0x00 ends the text just as 0x50 does, so a name starting with it is shown as empty
        // although the letters K, E and N follow. Those bytes have to survive all the same.
        QTest::newRow("rival name: 0x00 first")
            << rival << Bytes{0x00, 0x8A, 0x84, 0x8D, 0x50, 0x50, 0x50, 0x50} << QString();
    }
    void namesKeepTheirBytes() {
        QFETCH(int, offset);
        QFETCH(Bytes, field);
        QFETCH(QString, shown);
        Bytes bytes = fixture::SaneState(4);
        std::copy(field.begin(), field.end(), bytes.begin() + offset);
        const std::string path = WriteState(bytes);
        const LoadResult r = LoadState(path);
        QVERIFY2(r.Records, r.Error.c_str());
        // Finds the field by the offset the row gave. An offset that is neither of the two names
        // counts as the sixth nickname, so a row for another member would need a further case. The
        // returned span points into the records and is valid only while they live.
        const auto pick = [offset](const StateRecords& records) -> std::span<const std::uint8_t> {
            if (offset == int(L::PlayerNameOffset)) {
                return records.PlayerName;
            }
            if (offset == int(L::RivalNameOffset)) {
                return records.RivalName;
            }
            return records.PartyNicknames[5];
        };
        const std::span<const std::uint8_t> held = pick(*r.Records);
        QCOMPARE(Bytes(held.begin(), held.end()), field);
        QCOMPARE(Shown(held), shown);

        // No mark is set. The two names and the nicknames are written on each save, so keeping
        // their odd bytes depends on the records holding them unchanged.
        QVERIFY(SaveState(path, *r.Records, SaveOptions{}).Ok);
        const Bytes after = fixture::ReadFile(path);
        QCOMPARE(Bytes(after.begin() + offset, after.begin() + offset + long(field.size())), field);
    }

    // The bag's blocks load as their file bytes, the coins high byte first;
    // the Pokédex only from a file that reaches its end at 0x3D44.
    void loadReadsBagBlocks_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("pokedex");
        QTest::newRow("shortest state") << qsizetype(15598) << false;
        // The Pokédex takes 0x3D04 to 0x3D43. A file of 0x3D43 bytes lacks its last seen byte, and
        // a partial Pokédex must load as none.
        QTest::newRow("one byte short of the Pokedex") << qsizetype(0x3D43) << false;
        QTest::newRow("ends with the Pokedex") << qsizetype(0x3D44) << true;
        QTest::newRow("16 KiB") << qsizetype(16384) << true;
    }
    void loadReadsBagBlocks() {
        QFETCH(qsizetype, size);
        QFETCH(bool, pokedex);
        Bytes bytes = fixture::SaneState(8, static_cast<std::size_t>(size));
        // Four neighbouring bytes: the coins at 0x369A and 0x369B, where 0x1234 is 4660, and the
        // two badge bytes from 0x369C.
        fixture::Put(bytes, 0x369A, {0x12, 0x34, 0x81, 0x42}); // coins 4660, badges
        const LoadResult r = LoadState(WriteState(bytes));
        QVERIFY2(r.Records, r.Error.c_str());
        const StateRecords& got = *r.Records;
        QCOMPARE(got.Coins, 0x1234u);
        QCOMPARE(got.Badges, (BadgeBytes{0x81, 0x42}));
        QVERIFY(std::equal(got.TmHm.begin(), got.TmHm.end(), bytes.begin() + 0x369E));
        QVERIFY(std::equal(got.Balls.begin(), got.Balls.end(), bytes.begin() + 0x371C));
        // std::equal with three iterators compares as many bytes as the record holds, so an array
        // that is too short would still pass. Hence the separate size check: 26 is a count, 12
        // slots of two bytes and an end byte, and the 102 of the PC items is the same with 50
        // slots.
        QCOMPARE(got.Balls.size(), std::size_t(26));
        QVERIFY(std::equal(got.PcItems.begin(), got.PcItems.end(), bytes.begin() + 0x3736));
        QCOMPARE(got.PcItems.size(), std::size_t(102));
        QCOMPARE(got.Pokedex.has_value(), pokedex);
        if (pokedex) {
            QVERIFY(std::equal(got.Pokedex->Caught.begin(), got.Pokedex->Caught.end(),
                               bytes.begin() + 0x3D04));
            QVERIFY(std::equal(got.Pokedex->Seen.begin(), got.Pokedex->Seen.end(),
                               bytes.begin() + 0x3D24));
        }
    }

    // The rest of the trainer loads as its file bytes, Mom's savings high
    // byte first and as stored (above 999999 too); the Unown letters only from
    // a file that reaches their end at 0x3D5E.
    void loadReadsTrainerBlocks_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("unown");
        QTest::newRow("shortest state") << qsizetype(15598) << false;
        QTest::newRow("ends with the Pokedex") << qsizetype(0x3D44) << false;
        // The 26 letters lie at 0x3D44 to 0x3D5D, so a file of 0x3D5D bytes has 25 of them and
        // must load as having none.
        QTest::newRow("one byte short of the letters") << qsizetype(0x3D5D) << false;
        QTest::newRow("ends with the letters") << qsizetype(0x3D5E) << true;
        QTest::newRow("16 KiB") << qsizetype(16384) << true;
    }
    void loadReadsTrainerBlocks() {
        QFETCH(qsizetype, size);
        QFETCH(bool, unown);
        const Bytes bytes = TrainerState(9, static_cast<std::size_t>(size));
        const LoadResult r = LoadState(WriteState(bytes));
        QVERIFY2(r.Records, r.Error.c_str());
        const StateRecords& got = *r.Records;
        QCOMPARE(got.BattleMode, L::BattleModeTrainer);
        QCOMPARE(got.Options, 0xFD);
        QCOMPARE(got.MomSavings, 1000000u);
        QCOMPARE(got.MomMode, 0x81);
        QCOMPARE(got.CurrentBox, 7);
        const Bytes names = TrainerBoxNames();
        for (std::size_t box = 0; box < L::BoxCount; ++box) {
            const auto from = names.begin() + long(box * L::BoxNameWidth);
            QCOMPARE(Bytes(got.BoxNames[box].begin(), got.BoxNames[box].end()),
                     Bytes(from, from + long(L::BoxNameWidth)));
        }
        QCOMPARE(got.Unown.has_value(), unown);
        if (unown) {
            QCOMPARE(*got.Unown, (UnownLetters{3, 1, 3, 2}));
        }
        // The block read, kept to tell a change on disk, begins at the battle mode.
        QCOMPARE(r.Snapshot.Block.front(), L::BattleModeTrainer);
        // From 0x3236 to 15598 are 2744 bytes. The Pokédex, the letters and what else follows the
        // nicknames are not part of the snapshot, even when the file has them.
        QCOMPARE(r.Snapshot.Block.size(), std::size_t(15598 - 0x3236));
    }

    // The changed-on-disk check compares the size and every byte of the block
    // read, from the battle mode to the last nickname.
    void compareWithDisk_data() {
        QTest::addColumn<int>("offset"); // the byte changed on disk; -1 grows the file
        QTest::addColumn<bool>("changed");
        // The rows pin down both ends of the block: the battle mode counts and the byte before it
        // does not, ReadEnd - 1 counts and ReadEnd does not. A change of the Pokédex on disk
        // therefore goes unnoticed unless the size changes as well.
        QTest::newRow("battle mode") << int(L::BattleModeOffset) << true;
        QTest::newRow("the byte before it") << int(L::BattleModeOffset - 1) << false;
        QTest::newRow("options") << int(L::OptionsOffset) << true;
        QTest::newRow("Mom's savings") << int(L::MomSavingsOffset + 2) << true;
        QTest::newRow("last box name byte") << int(L::BoxNamesOffset + 125) << true;
        QTest::newRow("last nickname byte") << int(L::ReadEnd - 1) << true;
        QTest::newRow("after the block") << int(L::ReadEnd) << false;
        QTest::newRow("one byte longer") << -1 << true;
    }
    void compareWithDisk() {
        QFETCH(int, offset);
        QFETCH(bool, changed);
        Bytes bytes = TrainerState(10);
        const std::string path = WriteState(bytes);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records);
        // The untouched file must compare as the same first. Otherwise a check that reports a
        // change for anything would pass the rows that expect one.
        QCOMPARE(CompareWithDisk(path, loaded.Snapshot).Status, DiskCheck::Same);
        if (offset < 0) {
            bytes.push_back(0);
        } else {
            // XOR with a value other than zero changes the byte whatever it held. Using at() makes
            // a row with an offset beyond the image throw instead of writing outside it.
            bytes.at(static_cast<std::size_t>(offset)) ^= 0x5A;
        }
        fixture::WriteFile(path, bytes);
        QCOMPARE(CompareWithDisk(path, loaded.Snapshot).Status,
                 changed ? DiskCheck::Changed : DiskCheck::Same);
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
        // 15598 is 0x3CEE, where the nicknames end. The message has to give both the length found
        // and the length needed.
        QTest::newRow("one byte short")
            << "short"
            << "15597 bytes long, but a complete state needs at least 15598";
        QTest::newRow("empty file") << "empty"
                                    << "0 bytes long";
        QTest::newRow("no permission") << "unreadable"
                                       << "permission denied";
        QTest::newRow("no path") << "nopath"
                                 << "no file was chosen";
    }
    void loadRefuses() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        if (kind == "unreadable" && ::geteuid() == 0) {
            QSKIP("root reads every file");
        }
        std::string path;
        QVERIFY(MakeRefused(kind, path));
        const LoadResult r = LoadState(path);
        QVERIFY(!r.Records);
        // The message must name the path. For the row without a path this holds for any text,
        // because the empty string is contained in every string; there the reason checked next is
        // what counts.
        QVERIFY2(QString::fromStdString(r.Error).contains(QString::fromStdString(path)),
                 r.Error.c_str());
        QVERIFY2(QString::fromStdString(r.Error).contains(reason), r.Error.c_str());
    }

    void exactMinimumSizeLoadsAndSaves_data() {
        QTest::addColumn<bool>("pokedex");
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("no pokedex") << false << qsizetype(15598);
        // 15684 is 0x3D44, the end of the Pokédex: the save extends the file by 86 bytes, a gap of
        // 22 and then the 64 flags.
        QTest::newRow("pokedex grows the file") << true << qsizetype(15684);
    }
    void exactMinimumSizeLoadsAndSaves() {
        QFETCH(bool, pokedex);
        const Bytes before = fixture::SaneState(5, L::MinimumStateSize);
        SaveOptions options;
        options.FullPokedex = pokedex;
        const Saved saved = SaveWith(before, options, [](StateRecords&) {});
        QVERIFY(saved.Result.Ok);
        const Bytes& after = saved.File;
        QTEST(qsizetype(after.size()), "size");
        const QString changed = ChangedOutside(before, after, saved.Result.Written);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        // The whole new tail is checked here because ChangedOutside stops at the old length. It
        // begins with the 22 bytes from 0x3CEE to 0x3D03, which belong to no block that was
        // written.
        if (pokedex) {
            // The gap between the last nickname and the Pokédex reads as zeros.
            for (std::size_t i = L::ReadEnd; i < L::PokedexOffset; ++i) {
                QCOMPARE(after[i], 0);
            }
            QCOMPARE(Bytes(after.begin() + L::PokedexOffset, after.end()), FullPokedexBytes());
        }
    }

    // A count is written within its list; the entries after it are cut off by
    // 0xFF (the species list) or one end byte (pack and key pocket).
    void saveLists_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("count");      // as held in the records
        QTest::addColumn<int>("savedCount"); // the count byte after the save
        QTest::addColumn<int>("offset");
        QTest::addColumn<Bytes>("expected");
        // The last byte, 0xEE, stands at 0x3B49, behind the sixth species. A party of fewer than
        // six fills its own list with 0xFF and must leave that byte alone.
        const Bytes threeSpecies = {3, 0x98, 0x9B, 0x9E, 0xFF, 0xFF, 0xFF, 0xEE};
        const Bytes oneSpecies = {1, 0x98, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE};
        // A full party's roster ends at 0x3B49, which the file held as 0xEE.
        const Bytes sixSpecies = {6, 0x98, 0x9B, 0x9E, 0x01, 0x02, 0x03, 0xFF};
        QTest::newRow("species list of three") << "party" << 3 << 3 << 0x3B42 << threeSpecies;
        QTest::newRow("one member") << "party" << 1 << 1 << 0x3B42 << oneSpecies;
        QTest::newRow("full party ends at 0x3B49") << "party" << 6 << 6 << 0x3B42 << sixSpecies;
        const Bytes noSpecies = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE};
        QTest::newRow("party of 0 stays 0") << "party" << 0 << 0 << 0x3B42 << noSpecies;
        QTest::newRow("party of 7 saved as 6") << "party" << 7 << 6 << 0x3B42 << sixSpecies;
        QTest::newRow("party of 255 saved as 6") << "party" << 255 << 6 << 0x3B42 << sixSpecies;

        // 0x36FE is the last of the 20 slots, with the bytes 38 and 39. The end byte goes behind
        // it at 0x3700, directly before the key count at 0x3701, so writing it one place further
        // would damage the count.
        const Bytes packFullEnd = {0x26, 0x27, 0xFF};
        // The end byte replaces the item of the first slot only. Its quantity 0x01 and the next
        // item 0x02 stay in the file behind the end.
        QTest::newRow("pack empty") << "pack" << 0 << 0 << 0x36D7 << Bytes{0, 0xFF, 0x01, 0x02};
        QTest::newRow("pack of one")
            << "pack" << 1 << 1 << 0x36D7 << Bytes{1, 0x00, 0x01, 0xFF, 0x03};
        QTest::newRow("pack full") << "pack" << 20 << 20 << 0x36FE << packFullEnd;
        QTest::newRow("pack of 21 saved as 20") << "pack" << 21 << 20 << 0x36FE << packFullEnd;
        QTest::newRow("pack of 255 saved as 20") << "pack" << 255 << 20 << 0x36FE << packFullEnd;

        // The 13 entries run from 0x3702 to 0x370E and the end byte lands at 0x370F, where the
        // image held 0xEE.
        const Bytes keysFull = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
                                0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0xFF};
        QTest::newRow("key empty") << "key" << 0 << 0 << 0x3702 << Bytes{0xFF, 0x31};
        QTest::newRow("key of two") << "key" << 2 << 2 << 0x3702 << Bytes{0x30, 0x31, 0xFF, 0x33};
        QTest::newRow("key full") << "key" << 13 << 13 << 0x3702 << keysFull;
        QTest::newRow("key of 14 saved as 13") << "key" << 14 << 13 << 0x3702 << keysFull;
        QTest::newRow("key of 255 saved as 13") << "key" << 255 << 13 << 0x3702 << keysFull;
    }
    void saveLists() {
        QFETCH(QString, list);
        QFETCH(int, count);
        QFETCH(int, savedCount);
        QFETCH(int, offset);
        QFETCH(Bytes, expected);
        // Just the list named by the row gets a new count; the other two keep what SaneState gave
        // them. The counts in the table are at most 255, so the cast loses nothing.
        const auto held = static_cast<std::uint8_t>(count);
        const Saved saved = SaveWith(StateWithLists(), SaveOptions{}, [&](StateRecords& r) {
            if (list == "party")
                r.PartyCount = held;
            if (list == "pack")
                r.PackCount = held;
            if (list == "key")
                r.KeyCount = held;
        });
        QVERIFY(!saved.File.empty());
        const std::size_t countAt = list == "party"  ? L::PartyCountOffset
                                    : list == "pack" ? L::PackCountOffset
                                                     : L::KeyCountOffset;
        // Checked apart from the other bytes, because the key rows and the rows for a full pack
        // begin their expected bytes behind the count.
        QCOMPARE(int(saved.File[countAt]), savedCount);
        QCOMPARE(
            Bytes(saved.File.begin() + offset, saved.File.begin() + offset + long(expected.size())),
            expected);
    }

    // Money and ID are written big-endian; a value above what its bytes hold
    // is written as all ones (0xFFFFFF, 0xFFFF), not cut to its low bytes.
    void saveNumbers_data() {
        QTest::addColumn<uint>("money");
        QTest::addColumn<uint>("id");
        QTest::addColumn<Bytes>("moneyBytes");
        QTest::addColumn<Bytes>("idBytes");
        QTest::newRow("largest shown")
            << 999999u << 65534u << Bytes{0x0F, 0x42, 0x3F} << Bytes{0xFF, 0xFE};
        QTest::newRow("zero") << 0u << 0u << Bytes{0, 0, 0} << Bytes{0, 0};
        QTest::newRow("byte order") << 0x010203u << 0x0102u << Bytes{1, 2, 3} << Bytes{1, 2};
        QTest::newRow("money at the 24-bit limit")
            << 0xFFFFFFu << 65535u << Bytes{0xFF, 0xFF, 0xFF} << Bytes{0xFF, 0xFF};
        // The low three bytes of 0x1000000 are all zero, so cutting the value to its field would
        // save a player with too much money as having none.
        QTest::newRow("money of 2^24 written as 0xFFFFFF")
            << 0x1000000u << 1u << Bytes{0xFF, 0xFF, 0xFF} << Bytes{0, 1};
        QTest::newRow("money of 0xFFFFFFFF written as 0xFFFFFF")
            << 0xFFFFFFFFu << 256u << Bytes{0xFF, 0xFF, 0xFF} << Bytes{1, 0};
        QTest::newRow("ID of 65536 written as 0xFFFF")
            << 1u << 65536u << Bytes{0, 0, 1} << Bytes{0xFF, 0xFF};
        // Cut to two bytes, 70000 would become 4464, an ordinary-looking ID. Writing 0xFFFF makes
        // the loss visible at the edge of the range.
        QTest::newRow("ID of 70000 written as 0xFFFF")
            << 2u << 70000u << Bytes{0, 0, 2} << Bytes{0xFF, 0xFF};
        QTest::newRow("ID of 0xFFFFFFFF written as 0xFFFF")
            << 3u << 0xFFFFFFFFu << Bytes{0, 0, 3} << Bytes{0xFF, 0xFF};
    }
    void saveNumbers() {
        QFETCH(uint, money);
        QFETCH(uint, id);
        QFETCH(Bytes, moneyBytes);
        QFETCH(Bytes, idBytes);
        const Saved saved = SaveWith(fixture::SaneState(12), SaveOptions{}, [&](StateRecords& r) {
            r.Money = money;
            r.PlayerId = id;
        });
        QVERIFY(!saved.File.empty());
        const auto at = saved.File.begin();
        QCOMPARE(Bytes(at + L::MoneyOffset, at + L::MoneyOffset + 3), moneyBytes);
        QCOMPARE(Bytes(at + L::PlayerIdOffset, at + L::PlayerIdOffset + 2), idBytes);
    }

    // The hours are a big-endian word at 0x330B, the minutes the byte after:
    // loaded and saved whole.
    void playTimeBothWays_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<uint>("hours");
        QTest::addColumn<uint>("minutes");
        QTest::newRow("300 hours") << Bytes{0x01, 0x2C, 42} << 300u << 42u;
        QTest::newRow("50 hours") << Bytes{0x00, 0x32, 7} << 50u << 7u;
        QTest::newRow("999 hours, the game's most") << Bytes{0x03, 0xE7, 59} << 999u << 59u;
        QTest::newRow("every bit") << Bytes{0xFF, 0xFF, 0xFF} << 65535u << 255u;
    }
    void playTimeBothWays() {
        QFETCH(Bytes, bytes);
        QFETCH(uint, hours);
        QFETCH(uint, minutes);
        Bytes state = fixture::SaneState(13);
        std::copy(bytes.begin(), bytes.end(), state.begin() + 0x330B);
        const LoadResult loaded = LoadState(WriteState(state));
        QVERIFY(loaded.Records);
        QCOMPARE(uint(loaded.Records->PlayTime.Hours), hours);
        QCOMPARE(uint(loaded.Records->PlayTime.Minutes), minutes);

        // Saving starts from another image than the load above, so the bytes expected at 0x330B
        // have to come from the records and not from the file that was loaded.
        const Saved saved = SaveWith(fixture::SaneState(14), SaveOptions{}, [&](StateRecords& r) {
            r.PlayTime = {static_cast<std::uint16_t>(hours), static_cast<std::uint8_t>(minutes)};
        });
        QVERIFY(!saved.File.empty());
        QCOMPARE(Bytes(saved.File.begin() + 0x330B, saved.File.begin() + 0x330E), bytes);
    }

    void saveOptions_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("offset");
        QTest::addColumn<Bytes>("expected");
        // One byte, although the file has two for badges: 0x369D is not part of the option and
        // must stay.
        QTest::newRow("badges") << int(Badges) << 0x369C << Bytes{0xFF};
        // 57 bytes of 99 fill 0x369E to 0x36D6. The pack's count follows at 0x36D7, so one byte
        // too many would change the pack.
        QTest::newRow("tm/hm") << int(TmHm) << 0x369E << Bytes(57, 99);
        QTest::newRow("pokedex") << int(FullPokedex) << 0x3D04 << FullPokedexBytes();
        QTest::newRow("pokegear") << int(PokeGear) << 0x379C << Bytes{0xFF};
        // A count of 12, twelve pairs of a ball and the quantity 0x63 = 99, and the end byte.
        // These 26 bytes reach to 0x3735; the PC items start right after at 0x3736.
        QTest::newRow("balls") << int(AllBalls) << 0x371C
                               << Bytes{0x0C, 0x01, 0x63, 0x02, 0x63, 0x04, 0x63, 0x05, 0x63,
                                        0x9D, 0x63, 0x9F, 0x63, 0xA0, 0x63, 0xA1, 0x63, 0xB1,
                                        0x63, 0xA4, 0x63, 0xA5, 0x63, 0xA6, 0x63, 0xFF};
    }
    void saveOptions() {
        QFETCH(int, option);
        QFETCH(int, offset);
        QFETCH(Bytes, expected);
        const Bytes before = fixture::SaneState(21);
        const Saved saved = SaveWith(before, OptionsOf(option), [](StateRecords&) {});
        QVERIFY(!saved.File.empty());
        QCOMPARE(
            Bytes(saved.File.begin() + offset, saved.File.begin() + offset + long(expected.size())),
            expected);
        // Nothing else outside the written ranges moved: the other options stayed off.
        const QString changed = ChangedOutside(before, saved.File, saved.Result.Written);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // An edited block is written as the records hold it, a pocket with its
    // count within its slots and its end byte after the counted ones. Each
    // edit alone adds its one range between the lists and the numbers.
    void saveEditedBlocks_data() {
        QTest::addColumn<int>("edit");
        // One number feeds several fields in the test body: the coins, both badge bytes, the
        // pocket counts, the options, Mom's savings and her mode. The mark in `edit` decides which
        // of them reaches the file, and rows whose contents are fixed pass 0.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<Bytes>("expected");
        QTest::addColumn<int>("endAt"); // where 0xFF must stand, or -1
        QTest::addColumn<Ranges>("range");
        const Ranges coins = {{0x369A, 2}};
        QTest::newRow("coins 1234")
            << int(EditCoins) << 1234 << 0x369A << Bytes{0x04, 0xD2} << -1 << coins;
        QTest::newRow("coins of 70000 written as 0xFFFF")
            << int(EditCoins) << 70000 << 0x369A << Bytes{0xFF, 0xFF} << -1 << coins;
        // The test body splits the number low byte first, so 0x4281 gives 0x81 for the first badge
        // byte and 0x42 for the second.
        QTest::newRow("badges, Johto and Kanto") << int(EditBadges) << 0x4281 << 0x369C
                                                 << Bytes{0x81, 0x42} << -1 << Ranges{{0x369C, 2}};
        Bytes machines(57);
        std::iota(machines.begin(), machines.end(), 0);
        QTest::newRow("TM/HM quantities 0..56")
            << int(EditTmHm) << 0 << 0x369E << machines << -1 << Ranges{{0x369E, 57}};
        const Ranges balls = {{0x371C, 26}};
        // The pairs 1, 10 and 2, 11 are what fillPocket puts into the first two slots. The end
        // byte follows them at 0x371C + 1 + 2 * 2 = 0x3721.
        QTest::newRow("balls: two")
            << int(EditBalls) << 2 << 0x371C << Bytes{2, 1, 10, 2, 11} << 0x3721 << balls;
        QTest::newRow("balls: none")
            << int(EditBalls) << 0 << 0x371C << Bytes{0} << 0x371D << balls;
        QTest::newRow("balls: full")
            << int(EditBalls) << 12 << 0x371C << Bytes{12, 1, 10} << 0x3735 << balls;
        // The count is limited to the 12 slots, which puts the end byte at 0x371C + 25 = 0x3735,
        // the last byte of the pocket. With 13 left as it is, the mark would fall on 0x3737,
        // inside the PC items.
        QTest::newRow("balls: count 13 written as 12")
            << int(EditBalls) << 13 << 0x371C << Bytes{12, 1, 10} << 0x3735 << balls;
        const Ranges pc = {{0x3736, 102}};
        QTest::newRow("PC items: one")
            << int(EditPcItems) << 1 << 0x3736 << Bytes{1, 1, 10} << 0x3739 << pc;
        QTest::newRow("PC items: full")
            << int(EditPcItems) << 50 << 0x3736 << Bytes{50, 1, 10} << 0x379B << pc;
        QTest::newRow("PC items: count 255 written as 50")
            << int(EditPcItems) << 255 << 0x3736 << Bytes{50, 1, 10} << 0x379B << pc;
        // Species n is bit n - 1 of its half. Species 251 is bit 250, which is bit 2 of byte 31
        // and so 0x04; the seen half starts at index 32, giving 32 + 31 = 63. The result also
        // shows that the one mark covers both halves.
        Bytes dex(64, 0);
        dex[0] = 0x01;  // Bulbasaur caught
        dex[63] = 0x04; // Celebi seen
        QTest::newRow("Pokedex") << int(EditPokedex) << 0 << 0x3D04 << dex << -1
                                 << Ranges{{0x3D04, 64}};
        QTest::newRow("options 0x3D, as held")
            << int(EditOptions) << 0x3D << 0x32B9 << Bytes{0x3D} << -1 << Ranges{{0x32B9, 1}};
        const Ranges mom = {{0x3696, 3}};
        QTest::newRow("Mom's savings 123456")
            << int(EditMomSavings) << 123456 << 0x3696 << Bytes{0x01, 0xE2, 0x40} << -1 << mom;
        QTest::newRow("Mom's savings 999999")
            << int(EditMomSavings) << 999999 << 0x3696 << Bytes{0x0F, 0x42, 0x3F} << -1 << mom;
        QTest::newRow("Mom's savings edited to 1000000 written as 999999")
            << int(EditMomSavings) << 1000000 << 0x3696 << Bytes{0x0F, 0x42, 0x3F} << -1 << mom;
        QTest::newRow("Mom's savings 0")
            << int(EditMomSavings) << 0 << 0x3696 << Bytes{0, 0, 0} << -1 << mom;
        QTest::newRow("Mom's mode 0x81")
            << int(EditMomMode) << 0x81 << 0x3699 << Bytes{0x81} << -1 << Ranges{{0x3699, 1}};
        QTest::newRow("box names, the first of 8 characters")
            << int(EditBoxNames) << 0 << 0x39DF << TrainerBoxNames() << -1 << Ranges{{0x39DF, 126}};
        Bytes letters(26, 0);
        // Letters are stored as 1 for A to 26 for Z, and the 23 unused places stay 0.
        fixture::Put(letters, 0, {26, 1, 13});
        QTest::newRow("Unown letters Z A M")
            << int(EditUnown) << 0 << 0x3D44 << letters << -1 << Ranges{{0x3D44, 26}};
    }
    void saveEditedBlocks() {
        QFETCH(int, edit);
        QFETCH(int, value);
        QFETCH(int, offset);
        QFETCH(Bytes, expected);
        QFETCH(int, endAt);
        QFETCH(Ranges, range);
        const Bytes before = fixture::SaneState(22);
        // Fills all slots, also those behind the count, with item k + 1 and quantity k + 10. The
        // last byte of the pocket is left as loaded, since putting 0xFF there, or earlier for a
        // smaller count, is up to the save.
        const auto fillPocket = [value](auto& pocket) {
            pocket[0] = static_cast<std::uint8_t>(value);
            for (std::size_t k = 0; k < (pocket.size() - 2) / 2; ++k) {
                pocket[1 + 2 * k] = static_cast<std::uint8_t>(1 + k);
                pocket[2 + 2 * k] = static_cast<std::uint8_t>(10 + k);
            }
        };
        const Saved saved = SaveWith(before, OptionsOf(edit), [&](StateRecords& r) {
            r.Coins = static_cast<std::uint32_t>(value);
            r.Badges = {static_cast<std::uint8_t>(value & 0xFF),
                        static_cast<std::uint8_t>(value >> 8 & 0xFF)};
            std::iota(r.TmHm.begin(), r.TmHm.end(), std::uint8_t{0});
            fillPocket(r.Balls);
            fillPocket(r.PcItems);
            // Ends the callback if the image has no Pokédex, before the lines below access one
            // that is not there. The same holds for the Unown letters further down.
            QVERIFY(r.Pokedex);
            r.Pokedex = PokedexFlags{};
            bag::SetPokedexBit(r.Pokedex->Caught, 1, true);
            bag::SetPokedexBit(r.Pokedex->Seen, 251, true);
            r.Options = static_cast<std::uint8_t>(value);
            r.MomSavings = static_cast<std::uint32_t>(value);
            r.MomMode = static_cast<std::uint8_t>(value);
            const Bytes names = TrainerBoxNames();
            for (std::size_t box = 0; box < L::BoxCount; ++box) {
                const auto from = names.begin() + long(box * L::BoxNameWidth);
                std::copy(from, from + long(L::BoxNameWidth), r.BoxNames[box].begin());
            }
            QVERIFY(r.Unown);
            r.Unown = UnownLetters{26, 1, 13};
        });
        QVERIFY(saved.Result.Ok);
        const auto at = saved.File.begin() + offset;
        QCOMPARE(Bytes(at, at + long(expected.size())), expected);
        // Rows for pockets list no more than the first bytes of the block, so the end byte is
        // checked on its own. Blocks without one give -1.
        if (endAt >= 0) {
            QCOMPARE(int(saved.File[static_cast<std::size_t>(endAt)]), 0xFF);
        }
        // Only this block among the bag's was written (the records held edits of all).
        QCOMPARE(Describe(saved.Result.Written), Describe(WrittenAround(range)));
        const QString changed = ChangedOutside(before, saved.File, saved.Result.Written);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // Edits in the records of the bag's blocks are not written without their
    // marks: the file is the one a save without them writes.
    void bagEditsWithoutTheirMarksAreNotWritten() {
        // Both saves start from the same image, so a difference in the file or in the ranges can
        // only come from an edit that got through without its mark.
        const Bytes before = fixture::SaneState(23);
        const Saved plain = SaveWith(before, SaveOptions{}, [](StateRecords&) {});
        const Saved edited = SaveWith(before, SaveOptions{}, [](StateRecords& r) {
            r.Coins = 4321;
            r.Badges = {0x0F, 0xF0};
            r.TmHm.fill(7);
            r.Balls.fill(1);
            r.PcItems.fill(2);
            r.Pokedex->Seen.fill(0);
            r.Options = 0x11;
            r.MomSavings = 42;
            r.MomMode = 0x7E;
            r.BoxNames[3].fill(0x81);
            r.Unown->fill(9);
            r.BattleMode = 2;
            r.CurrentBox = 12;
        });
        QVERIFY(plain.Result.Ok && edited.Result.Ok);
        QCOMPARE(edited.File, plain.File);
        QCOMPARE(Describe(edited.Result.Written), Describe(plain.Result.Written));
    }

    // Edits come before the ticked patterns: a pattern wins where both write,
    // and the edit stands where only it writes (the Kanto badges, the PC).
    void tickedOptionsWinOverEdits() {
        // Four of the six edited blocks are ticked as well. The coins and the PC items have no
        // option of their own and must show the edit.
        const Bytes before = fixture::SaneState(24);
        const Saved saved =
            SaveWith(before, OptionsOf(EditAll | Badges | TmHm | AllBalls | FullPokedex),
                     [](StateRecords& r) {
                         r.Coins = 777;
                         r.Badges = {0x01, 0x42};
                         r.TmHm.fill(3);
                         // The places not listed become 0, so the edit sets the whole pocket. None
                         // of it may remain, because the pattern covers all 26 bytes.
                         r.Balls = {1, 1, 1, 0xFF};
                         r.PcItems = {1, 20, 5, 0xFF};
                         r.Pokedex->Caught.fill(0);
                         r.Pokedex->Seen.fill(0);
                     });
        QVERIFY(saved.Result.Ok);
        const auto at = [&](std::size_t offset, std::size_t n) {
            return Bytes(saved.File.begin() + long(offset), saved.File.begin() + long(offset + n));
        };
        // 777 is 0x0309, stored high byte first.
        QCOMPARE(at(0x369A, 2), (Bytes{0x03, 0x09}));
        // The edit writes two bytes and the tick then one: 0x01 turns into 0xFF while 0x42 stands.
        // In the reverse order the first byte would end as 0x01.
        QCOMPARE(at(0x369C, 2), (Bytes{0xFF, 0x42}));
        QCOMPARE(at(0x369E, 57), Bytes(57, 99));
        QCOMPARE(at(0x371C, 26), AllBallsPattern);
        QCOMPARE(at(0x3736, 4), (Bytes{1, 20, 5, 0xFF}));
        QCOMPARE(at(0x3D04, 64), FullPokedexBytes());
    }

    // A file that ends before the Pokédex holds none to edit: the mark writes
    // nothing there and the file keeps its size.
    void pokedexMarkOnAShortFileWritesNothing() {
        const Bytes before = fixture::SaneState(25, L::MinimumStateSize);
        const Saved saved = SaveWith(before, OptionsOf(EditAll), [](StateRecords& r) {
            QVERIFY(!r.Pokedex);
            r.Coins = 5;
        });
        QVERIFY(saved.Result.Ok);
        QCOMPARE(saved.File.size(), std::size_t(L::MinimumStateSize));
        // Six marks but five ranges: the one for the Pokédex adds nothing, and the other blocks,
        // which lie within the shortest state, are written as usual.
        QCOMPARE(Describe(saved.Result.Written),
                 Describe(WrittenAround(
                     {{0x369A, 2}, {0x369C, 2}, {0x369E, 57}, {0x371C, 26}, {0x3736, 102}})));
        // The coins take 0x369A and 0x369B with the high byte first, so 5 shows up in the second
        // byte.
        QCOMPARE(int(saved.File[0x369B]), 5);
    }

    // The battle mode and the current box are only shown: no mark and no
    // option writes them, whatever the records hold.
    void battleModeAndCurrentBoxAreNeverWritten() {
        const Bytes before = TrainerState(26);
        const Saved saved =
            SaveWith(before, OptionsOf(EditAll | EditRest | Badges | TmHm | FullPokedex | AllBalls),
                     [](StateRecords& r) {
                         r.BattleMode = 0;
                         r.CurrentBox = 0;
                         r.MomSavings = 1;
                     });
        QVERIFY(saved.Result.Ok);
        QCOMPARE(int(saved.File[L::BattleModeOffset]), int(L::BattleModeTrainer));
        QCOMPARE(int(saved.File[L::CurrentBoxOffset]), 7);
        // The ranges are checked as well as the values, because a save that wrote the old value
        // back would pass the two comparisons above and still report a write it must not make.
        QVERIFY(!Inside(saved.Result.Written, L::BattleModeOffset));
        QVERIFY(!Inside(saved.Result.Written, L::CurrentBoxOffset));
        QCOMPARE(int(saved.File[L::MomSavingsOffset + 2]), 1); // the marks did write
    }

    // Mom's savings above what an edit allows stay as stored until edited,
    // also when her mode, the byte after them, is written.
    void momSavingsAboveTheMaximumKeptUnlessEdited_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<Bytes>("savings");
        QTest::newRow("mode edited") << int(EditMomMode) << Bytes{0xFF, 0xFF, 0xFF};
        QTest::newRow("nothing edited") << 0 << Bytes{0xFF, 0xFF, 0xFF};
        // The mark alone brings in the limit: the callback does not touch the savings, yet the
        // loaded 16777215 goes out as 999999, which is 0x0F423F.
        QTest::newRow("savings edited, value as loaded")
            << int(EditMomSavings) << Bytes{0x0F, 0x42, 0x3F};
    }
    void momSavingsAboveTheMaximumKeptUnlessEdited() {
        QFETCH(int, edit);
        QFETCH(Bytes, savings);
        Bytes before = TrainerState(27);
        // Three savings bytes of all ones and the mode 0x00 directly behind them, so a save that
        // treated the four bytes as one block would show up when just the mode is marked.
        fixture::Put(before, L::MomSavingsOffset, {0xFF, 0xFF, 0xFF, 0x00});
        const Saved saved = SaveWith(before, OptionsOf(edit), [](StateRecords& r) {
            QCOMPARE(r.MomSavings, 16777215u);
            // Set for all rows. Where the mode is not marked, the 0x00 expected on disk shows that
            // this edit stayed in the records.
            r.MomMode = 0x01;
        });
        QVERIFY(saved.Result.Ok);
        const auto at = saved.File.begin() + L::MomSavingsOffset;
        QCOMPARE(Bytes(at, at + 3), savings);
        QCOMPARE(int(saved.File[L::MomModeOffset]), edit == EditMomMode ? 0x01 : 0x00);
    }

    // A file that ends before the Unown letters has none to edit: the mark
    // writes nothing there and the file keeps its size; the other blocks of
    // the rest of the trainer lie inside every state and are written.
    void unownMarkOnAShortFileWritesNothing_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("shortest state") << qsizetype(15598);
        QTest::newRow("ends with the Pokedex") << qsizetype(0x3D44);
        // 25 of the 26 letters are in this file. They are not loaded as a list, and ChangedOutside
        // below makes sure that they stay as they were.
        QTest::newRow("one byte short of the letters") << qsizetype(0x3D5D);
    }
    void unownMarkOnAShortFileWritesNothing() {
        QFETCH(qsizetype, size);
        const Bytes before = TrainerState(28, static_cast<std::size_t>(size));
        const Saved saved = SaveWith(before, OptionsOf(EditRest), [](StateRecords& r) {
            QVERIFY(!r.Unown);
            r.Options = 0x01;
        });
        QVERIFY(saved.Result.Ok);
        QCOMPARE(qsizetype(saved.File.size()), size);
        // Five marks and four ranges: options, Mom's savings, her mode and the box names. The last
        // of them ends at 0x39DF + 126 = 0x3A5D, well inside the shortest state.
        QCOMPARE(Describe(saved.Result.Written),
                 Describe(WrittenAround({{0x32B9, 1}, {0x3696, 3}, {0x3699, 1}, {0x39DF, 126}})));
        QCOMPARE(int(saved.File[L::OptionsOffset]), 0x01);
        const QString changed = ChangedOutside(before, saved.File, saved.Result.Written);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // The day-care (to 0x3E06) and the roaming beasts (to 0x3E4F) load only
    // from a file that reaches their end. Edited through the records as the
    // window edits them, a save writes the day-care's 166 bytes and the
    // beasts' 21 when the file holds them, and nothing of a block it lacks:
    // the file keeps its size.
    void dayCareAndBeastsBlocks_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("dayCare");
        QTest::addColumn<bool>("beasts");
        QTest::newRow("ends with the letters") << qsizetype(0x3D5E) << false << false;
        // The day-care ends at 0x3D60 + 166 = 0x3E06, so this file lacks its last byte. For the
        // beasts the limit is 0x3E3A + 21 = 0x3E4F in the same way.
        QTest::newRow("one byte short of the day-care") << qsizetype(0x3E05) << false << false;
        QTest::newRow("ends with the day-care") << qsizetype(0x3E06) << true << false;
        QTest::newRow("one byte short of the beasts") << qsizetype(0x3E4E) << true << false;
        QTest::newRow("ends with the beasts") << qsizetype(0x3E4F) << true << true;
        QTest::newRow("16 KiB") << qsizetype(16384) << true << true;
    }
    void dayCareAndBeastsBlocks() {
        QFETCH(qsizetype, size);
        QFETCH(bool, dayCare);
        QFETCH(bool, beasts);
        // Whole files are compared below, so the image must be one whose end bytes are already in
        // place; otherwise the list writing alone would change it.
        const Bytes before = SteadyState(31, static_cast<std::size_t>(size));
        const LoadResult r = LoadState(WriteState(before));
        QVERIFY2(r.Records, r.Error.c_str());
        QCOMPARE(r.Records->DayCareBlock.has_value(), dayCare);
        QCOMPARE(r.Records->BeastBlock.has_value(), beasts);
        if (dayCare) {
            QVERIFY(std::equal(r.Records->DayCareBlock->begin(), r.Records->DayCareBlock->end(),
                               before.begin() + 0x3D60));
        }
        if (beasts) {
            QVERIFY(std::equal(r.Records->BeastBlock->begin(), r.Records->BeastBlock->end(),
                               before.begin() + 0x3E3A));
        }
        const Saved saved = SaveWith(before, SaveOptions{}, [](StateRecords&) {});
        QCOMPARE(saved.File, before);
        StateRecords edited = *r.Records;
        // Changes index 56 of the block, which is 0x3D98 in the file. XOR makes sure that the byte
        // really differs, since the marks are worked out from a difference between the records.
        if (edited.DayCareBlock) {
            (*edited.DayCareBlock)[0x3D98 - 0x3D60] ^= 0x5A; // the steps to the egg
        }
        // 21 bytes for three beasts make 7 each, so index 7 + 1 is the second byte of the second
        // beast, at 0x3E3A + 8 = 0x3E42.
        if (edited.BeastBlock) {
            (*edited.BeastBlock)[7 + 1] = 55; // Entei's level
        }
        SaveOptions options;
        // The marks come from comparing the loaded records with the edited ones and are not set by
        // hand, so this also tests that one changed byte is enough to mark its block and that the
        // other blocks stay unmarked.
        options.Edited = EditedSince(*r.Records, edited);
        // Puts the edited records in place of those SaveWith has just loaded. That is sound
        // because both were loaded from the same bytes.
        const Saved written = SaveWith(before, options, [&](StateRecords& rec) { rec = edited; });
        QVERIFY(written.Result.Ok);
        QCOMPARE(qsizetype(written.File.size()), size);
        Ranges blocks;
        if (dayCare) {
            blocks.push_back({0x3D60, 166});
        }
        if (beasts) {
            blocks.push_back({0x3E3A, 21});
        }
        // A block is written and reported whole: one changed byte still gives 166 bytes for the
        // day-care or 21 for the beasts.
        QCOMPARE(Describe(written.Result.Written), Describe(WrittenAround(blocks)));
        Bytes want = before;
        if (dayCare) {
            want[0x3D98] ^= 0x5A;
        }
        if (beasts) {
            want[0x3E42] = 55;
        }
        QCOMPARE(written.File, want);
    }

    // A save with nothing edited gives back the file byte for byte, with the
    // rest of the trainer's blocks as odd as a file may hold them (a battle,
    // savings above 999999, foreign option bits, a damaged Unown list).
    void uneditedSaveIsByteIdentical_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("shortest state") << qsizetype(15598);
        QTest::newRow("16 KiB") << qsizetype(16384);
    }
    void uneditedSaveIsByteIdentical() {
        QFETCH(qsizetype, size);
        const Bytes before = SteadyState(29, static_cast<std::size_t>(size));
        const Saved saved = SaveWith(before, SaveOptions{}, [](StateRecords&) {});
        QVERIFY(saved.Result.Ok);
        QCOMPARE(saved.File, before);
        // The usual ranges are reported even though nothing changed: names, lists, numbers, party
        // and nicknames are written on each save, here with the bytes that were already there.
        QCOMPARE(Describe(saved.Result.Written), Describe(WrittenAround({})));
    }

    // The ranges a save reports are exactly the blocks it writes, in the order
    // it writes them, listed here by hand from the file layout.
    void saveReportsWrittenRanges_data() {
        QTest::addColumn<int>("packCount");
        QTest::addColumn<int>("keyCount");
        QTest::addColumn<int>("options");
        QTest::addColumn<Ranges>("expected");
        // Written out once more instead of using WrittenAround, because the end marks between the
        // head and the tail move with the counts of each row.
        const Ranges head = {{0x32C3, 8}, {0x32D9, 8}, {0x3B42, 7}, {0x36D7, 41}};
        const Ranges tail = {{0x32C1, 2}, {0x3693, 3}, {0x3B4A, 288}, {0x330B, 3}, {0x3CAC, 66}};
        const auto join = [](std::initializer_list<Ranges> parts) {
            Ranges out;
            for (const Ranges& p : parts) {
                out.insert(out.end(), p.begin(), p.end());
            }
            return out;
        };
        QTest::newRow("pack of 5, 2 keys")
            << 5 << 2 << 0
            << join({head, {{0x36E2, 1}, {0x3701, 1}, {0x3702, 13}, {0x3704, 1}}, tail});
        // With no entries the marks fall on the first places, 0x36D8 and 0x3702. The second lies
        // inside the 13 entries reported just before it, so the mark has to be written after them
        // or they would cover it.
        QTest::newRow("empty lists")
            << 0 << 0 << 0
            << join({head, {{0x36D8, 1}, {0x3701, 1}, {0x3702, 13}, {0x3702, 1}}, tail});
        // The marks stand behind the last places: 0x36D8 + 2 * 20 = 0x3700 and 0x3702 + 13 =
        // 0x370F. The counts 255 and 200 lead to the same ranges because they are limited to 20
        // and 13 first.
        const Ranges fullLists = {{0x3700, 1}, {0x3701, 1}, {0x3702, 13}, {0x370F, 1}};
        QTest::newRow("full lists") << 20 << 13 << 0 << join({head, fullLists, tail});
        QTest::newRow("counts above the lists") << 255 << 200 << 0 << join({head, fullLists, tail});
        // Neither the key count at 0x3701 nor a key end mark is reported, so the 20 in the records
        // goes nowhere. The 13 entries are written all the same.
        QTest::newRow("file key count kept")
            << 5 << 20 << int(KeepKeyCount) << join({head, {{0x36E2, 1}, {0x3702, 13}}, tail});
        // The badges take one byte here and two in the list of edited blocks, since the option
        // sets just the first. The file grows by none of these, as the image already holds the
        // Pokédex.
        const Ranges options = {{0x369C, 1}, {0x369E, 57}, {0x3D04, 64}, {0x379C, 1}, {0x371C, 26}};
        QTest::newRow("every option")
            << 5 << 2 << int(Badges | TmHm | FullPokedex | PokeGear | AllBalls)
            << join({head, {{0x36E2, 1}, {0x3701, 1}, {0x3702, 13}, {0x3704, 1}}, options, tail});
        // The third member's name at 0x3C80 comes before the ticked badges: edited blocks are
        // written first, then the options.
        QTest::newRow("an edited original trainer's name") << 5 << 2 << int(OtName3 | Badges)
                                                           << join({head,
                                                                    {{0x36E2, 1},
                                                                     {0x3701, 1},
                                                                     {0x3702, 13},
                                                                     {0x3704, 1},
                                                                     {0x3C80, 11},
                                                                     {0x369C, 1}},
                                                                    tail});
        const Ranges edited = {{0x369A, 2},  {0x369C, 2},   {0x369E, 57},
                               {0x371C, 26}, {0x3736, 102}, {0x3D04, 64}};
        QTest::newRow("every edited block")
            << 5 << 2 << int(EditAll)
            << join({head, {{0x36E2, 1}, {0x3701, 1}, {0x3702, 13}, {0x3704, 1}}, edited, tail});
        const Ranges rest = {{0x32B9, 1}, {0x3696, 3}, {0x3699, 1}, {0x39DF, 126}, {0x3D44, 26}};
        QTest::newRow("every block of the rest of the trainer")
            << 5 << 2 << int(EditRest)
            << join({head, {{0x36E2, 1}, {0x3701, 1}, {0x3702, 13}, {0x3704, 1}}, rest, tail});
        // Blocks that are both edited and ticked appear twice, once in each group. Ranges are not
        // merged, so whoever reads the list must expect overlaps.
        QTest::newRow("every edited block, then every option")
            << 5 << 2 << int(EditAll | Badges | TmHm | FullPokedex | PokeGear | AllBalls)
            << join({head,
                     {{0x36E2, 1}, {0x3701, 1}, {0x3702, 13}, {0x3704, 1}},
                     edited,
                     options,
                     tail});
    }
    void saveReportsWrittenRanges() {
        QFETCH(int, packCount);
        QFETCH(int, keyCount);
        QFETCH(int, options);
        QFETCH(Ranges, expected);
        const Bytes before = fixture::SaneState(22);
        const Saved saved = SaveWith(before, OptionsOf(options), [&](StateRecords& r) {
            r.PackCount = static_cast<std::uint8_t>(packCount);
            r.KeyCount = static_cast<std::uint8_t>(keyCount);
        });
        QVERIFY(saved.Result.Ok);
        QCOMPARE(Describe(saved.Result.Written), Describe(expected));
        const QString changed = ChangedOutside(before, saved.File, saved.Result.Written);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // An original trainer's name goes to the file only when the options mark
    // it; then exactly its 11 bytes change.
    void otNameWrittenOnlyWhenMarked_data() {
        QTest::addColumn<bool>("marked");
        QTest::newRow("marked") << true;
        QTest::newRow("not marked") << false;
    }
    void otNameWrittenOnlyWhenMarked() {
        QFETCH(bool, marked);
        const Bytes before = fixture::SaneState(23);
        SaveOptions options;
        if (marked) {
            // Index 4 is the fifth member, whose name starts at 0x3C6A + 4 * 11 = 0x3C96.
            options.Edited.Mark(Row("party.ot_name"), 4);
        }
        // The width makes the encoded text fill the field: three letters and then 0x50 up to 11
        // bytes, as the expected bytes below spell out. Copying it therefore replaces a whole name
        // and leaves no old bytes behind.
        const std::string ann = EncodeGameText(U"Ann", L::OtNameWidth);
        const Saved saved = SaveWith(before, options, [&](StateRecords& r) {
            // All six names are changed in the records while at most one is marked, so the
            // comparison of the 66 bytes also shows that the other names were not carried along.
            for (auto& name : r.OtNames) {
                std::copy(ann.begin(), ann.end(), name.begin());
            }
        });
        QVERIFY(!saved.File.empty());
        Bytes expected = before;
        if (marked) {
            fixture::Put(expected, 0x3C6A + 4 * 11,
                         {0x80, 0xAD, 0xAD, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50});
        }
        const auto otBlock = [](const Bytes& b) {
            return Bytes(b.begin() + 0x3C6A, b.begin() + 0x3C6A + 66);
        };
        QCOMPARE(otBlock(saved.File), otBlock(expected));
        const QString changed = ChangedOutside(before, saved.File, saved.Result.Written);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // A name edited as the window does it (encoded into the records) is written;
    // saving what was reloaded writes the same file again.
    void savingTwiceIsStable() {
        const Bytes before = fixture::SaneState(31);
        const std::string path = WriteState(before);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Records);
        StateRecords records = *loaded.Records;
        const std::string sparky = EncodeGameText(U"Sparky", L::NicknameWidth);
        std::copy(sparky.begin(), sparky.end(), records.PartyNicknames[1].begin());
        // The nickname needs no mark, unlike an original trainer's name: the nicknames belong to
        // the blocks that a save writes without being asked.
        QVERIFY(SaveState(path, records, SaveOptions{}).Ok);
        // The comparison starts from this file and not from the original, because the first save
        // may put in end bytes that the image did not have. From here on a further save has
        // nothing left to change.
        const Bytes first = fixture::ReadFile(path);

        const LoadResult reloaded = LoadState(path);
        QVERIFY(reloaded.Records);
        QCOMPARE(Shown(reloaded.Records->PartyNicknames[1]), QStringLiteral("Sparky"));
        // The 0 for the file's key count is not used: the default options write the count from the
        // records.
        const QString differences =
            DifferingParts(*reloaded.Records, ReloadAfterSave(records, SaveOptions{}, 0));
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        QVERIFY(SaveState(path, *reloaded.Records, SaveOptions{}).Ok);
        QCOMPARE(fixture::ReadFile(path), first);
    }

    void longKeyPocketSurvivesUnlessCountChanged_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("countByte");
        QTest::addColumn<int>("byteAfter13th");
        // 0x4D is 0x40 + 13, the 14th byte as the image has it. It lies behind the entries that
        // the records hold, so keeping it means not writing there.
        QTest::newRow("count untouched keeps items 14 and up") << true << 20 << 0x4D;
        QTest::newRow("count changed writes 13 and the end byte") << false << 13 << 0xFF;
    }
    void longKeyPocketSurvivesUnlessCountChanged() {
        QFETCH(bool, keep);
        Bytes before = fixture::SaneState(41);
        before[L::KeyCountOffset] = 20;
        // 25 bytes are more than the 13 entries that are loaded and more than the count of 20, so
        // the check at the end also reaches bytes beyond both.
        for (std::size_t i = 0; i < 25; ++i) {
            before[L::KeyEntriesOffset + i] = static_cast<std::uint8_t>(0x40 + i);
        }
        SaveOptions options;
        options.KeepFileKeyCount = keep;
        const Saved saved = SaveWith(before, options, [](StateRecords& r) {
            r.KeyItems.Entries[0] = 7; // an edit of a kept entry is still written
        });
        const Bytes& after = saved.File;
        QVERIFY(!after.empty());
        QTEST(int(after[L::KeyCountOffset]), "countByte");
        QCOMPARE(after[L::KeyEntriesOffset], 7);
        QTEST(int(after[L::KeyEntriesOffset + 13]), "byteAfter13th");
        // From the 15th byte on nothing may change in either row. The 14th is left out because
        // that is where the end byte goes when the count is written.
        QVERIFY(std::equal(before.begin() + L::KeyEntriesOffset + 14,
                           before.begin() + L::KeyEntriesOffset + 25,
                           after.begin() + L::KeyEntriesOffset + 14));
    }

    // For random files and random edits, also of counts, ID and money beyond
    // what the file holds: no byte outside the reported ranges changes, and a reload
    // gives back the edited records as saved.
    void randomEditsTouchOnlyTheLayout() {
        // A fixed seed repeats the same rounds on each run with the same standard library, so the
        // round number printed on a failure is enough to find the case again. An added or removed
        // draw changes all that follow.
        std::mt19937 gen(2026);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> coin(0, 1);
        const auto randomByte = [&] { return static_cast<std::uint8_t>(byte(gen)); };
        // Picks an index below n from one random byte. That reaches all indexes as long as n is at
        // most 256; the largest used here is 102.
        const auto below = [&](std::size_t n) { return static_cast<std::size_t>(byte(gen)) % n; };
        for (int round = 0; round < 40; ++round) {
            // Sizes run from 15598 to 15598 + 255 * 97 = 40333, so a round can draw a file that
            // lacks the blocks behind the nicknames or one well above 16 KiB.
            const std::size_t size = 15598 + static_cast<std::size_t>(byte(gen)) * 97;
            // Since all bytes are random, counts, end bytes and text need not agree with one
            // another. Loading has to accept such a file as it is, because the length is all it
            // can rely on.
            const Bytes before = fixture::RandomBytes(size, static_cast<std::uint32_t>(round));
            const std::string path = WriteState(before);
            const LoadResult loaded = LoadState(path);
            QVERIFY(loaded.Records);
            StateRecords records = *loaded.Records;
            for (auto& mon : records.Party) {
                mon.Bytes[below(48)] = randomByte();
            }
            records.PartySpecies.Entries[below(6)] = randomByte();
            records.PartyNicknames[below(6)][below(11)] = randomByte();
            records.OtNames[below(6)][below(11)] = randomByte();
            records.PlayerName[below(8)] = randomByte();
            records.RivalName[below(8)] = randomByte();
            records.PackItems.Slots[below(20)].Quantity = randomByte();
            records.KeyItems.Entries[below(13)] = randomByte();
            // The cast keeps the low 16 bits, so hours above 999 occur and must come back
            // unchanged; no limit applies to the play time.
            records.PlayTime.Hours = static_cast<std::uint16_t>(gen());
            records.PlayTime.Minutes = randomByte();
            records.PartyCount = randomByte();
            records.PackCount = randomByte();
            records.KeyCount = randomByte();
            // ID and money: half the time beyond what their bytes hold.
            records.PlayerId = static_cast<std::uint32_t>(coin(gen) ? gen() : gen() % 0x10000);
            records.Money = static_cast<std::uint32_t>(coin(gen) ? gen() : gen() % 0x1000000);
            SaveOptions options;
            options.Badges = coin(gen);
            options.TmHm = coin(gen);
            options.FullPokedex = coin(gen);
            options.PokeGear = coin(gen);
            options.AllBalls = coin(gen);
            options.KeepFileKeyCount = coin(gen);
            for (std::size_t m = 0; m < 6; ++m) {
                // The name was edited above whether or not its mark is set here. The expectation
                // for unmarked members is put right after the reload.
                if (coin(gen)) {
                    options.Edited.Mark(Row("party.ot_name"), m);
                }
            }
            // The bag's blocks: some edited and marked, the others as loaded.
            if (coin(gen)) {
                // Twice the range of the field, so about half the draws must be limited to 0xFFFF.
                // The edit and its mark stay together here and in the blocks below, because
                // ReloadAfterSave takes an unmarked block from the records as it stands and would
                // wrongly expect an unmarked edit back.
                records.Coins = static_cast<std::uint32_t>(gen() % 0x20000);
                options.Edited.Mark(Row("bag.coins"));
            }
            if (coin(gen)) {
                records.Badges[below(2)] = randomByte();
                options.Edited.Mark(Row("bag.badges"));
            }
            if (coin(gen)) {
                records.TmHm[below(57)] = randomByte();
                options.Edited.Mark(Row("bag.tm_hm"));
            }
            if (coin(gen)) {
                // Can also hit the count at index 0 or the last byte, so a pocket with a count
                // beyond its 12 slots or without an end byte reaches the save. Ended gives what
                // must come out.
                records.Balls[below(26)] = randomByte();
                options.Edited.Mark(Row("bag.balls"));
            }
            if (coin(gen)) {
                records.PcItems[below(102)] = randomByte();
                options.Edited.Mark(Row("bag.pc_items"));
            }
            if (coin(gen) && records.Pokedex) {
                // Changes a seen byte but marks the row of the caught half, since that one mark
                // stands for all 64 bytes.
                records.Pokedex->Seen[below(32)] = randomByte();
                options.Edited.Mark(Row("bag.pokedex.caught"));
            }
            // The rest of the trainer: the same, Mom's savings also beyond
            // what an edit allows; the battle mode and the current box edited
            // in the records but never written.
            if (coin(gen)) {
                records.Options = randomByte();
                options.Edited.Mark(Row("trainer.options"));
            }
            if (coin(gen)) {
                // The range reaches past 0xFFFFFF, so some values would not even fit the three
                // bytes. Anything above 999999 is expected back as 999999.
                records.MomSavings = static_cast<std::uint32_t>(gen() % 0x1100000);
                options.Edited.Mark(Row("mom.savings"));
            }
            if (coin(gen)) {
                records.MomMode = randomByte();
                options.Edited.Mark(Row("mom.mode"));
            }
            if (coin(gen)) {
                records.BoxNames[below(14)][below(9)] = randomByte();
                options.Edited.Mark(Row("box.name"));
            }
            if (coin(gen)) {
                if (records.Unown) {
                    (*records.Unown)[below(26)] = randomByte();
                }
                // Set even when the file has no letters. The mark must then write nothing, and the
                // size check below would show a file that grew because of it.
                options.Edited.Mark(Row("unown"));
            }
            records.BattleMode = randomByte();
            records.CurrentBox = randomByte();

            const SaveResult saved = SaveState(path, records, options);
            QVERIFY2(saved.Ok, saved.Error.c_str());
            const Bytes after = fixture::ReadFile(path);
            // The save into memory (the fuzzer's) makes the same bytes and
            // reports the same ranges.
            Bytes inMemory = before;
            // Works on a copy of the original bytes and changes it in place, so inMemory can be
            // compared with the file right after. Both ways of saving have to stay in step, in the
            // bytes and in the order of the ranges.
            QVERIFY(SaveStateToBytes(inMemory, records, options).Written == saved.Written);
            QVERIFY2(inMemory == after, qPrintable(QString("round %1").arg(round)));
            // Ticking the Pokédex is the one way for a file to grow here, and then to 0x3D44 =
            // 15684. The next size after 15598 is already 15695, so this can happen with the
            // smallest size alone.
            QCOMPARE(after.size(), std::max<std::size_t>(size, options.FullPokedex ? 0x3D44 : 0));
            const QString changed = ChangedOutside(before, after, saved.Written);
            QVERIFY2(changed.isEmpty(),
                     qPrintable(QString("round %1: %2").arg(round).arg(changed)));

            const LoadResult back = LoadState(path);
            QVERIFY(back.Records);
            // Decoding the bytes from memory must give the same records as reading the file, so
            // the two ways of loading cannot drift apart.
            const LoadResult decoded = LoadStateFromBytes(after, path);
            QVERIFY(decoded.Records && *decoded.Records == *back.Records);
            // The key count as it stood before the save is needed for rounds that keep it. In a
            // random file it can be far above 13, and it must come back just like that.
            StateRecords expected = ReloadAfterSave(records, options, before[L::KeyCountOffset]);
            // Both fields were overwritten with random values in the records. The expected ones
            // are those of the first load, since a save leaves these bytes alone.
            expected.BattleMode = loaded.Records->BattleMode;
            expected.CurrentBox = loaded.Records->CurrentBox;
            // An original trainer's name not marked keeps the file's bytes.
            for (std::size_t m = 0; m < 6; ++m) {
                // The model expects the names from the records, so for unmarked members the random
                // edit is replaced by what the file held.
                if (!options.Edited.Has(Row("party.ot_name"), m)) {
                    expected.OtNames[m] = loaded.Records->OtNames[m];
                }
            }
            const QString differences = DifferingParts(*back.Records, expected);
            QVERIFY2(differences.isEmpty(),
                     qPrintable(QString("round %1 reloads other %2").arg(round).arg(differences)));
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
        // The wording differs from that of a load without a path, which says that no file was
        // chosen.
        QTest::newRow("no path") << "nopath"
                                 << "no file is loaded";
    }
    void saveRefuses() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        std::string path;
        QVERIFY(MakeRefused(kind, path));
        // Empty records and default options are enough, because the refusal has to come before
        // their contents matter.
        const SaveResult r = SaveState(path, StateRecords{}, SaveOptions{});
        QVERIFY(!r.Ok);
        QVERIFY(!r.PartlyWritten);
        // The empty list must agree with PartlyWritten and with the sentence "Nothing was written"
        // in the message, so a caller can rely on any of the three.
        QVERIFY2(r.Written.empty(), qPrintable(Describe(r.Written)));
        const QString error = QString::fromStdString(r.Error);
        QVERIFY2(error.contains(QString::fromStdString(path)) && error.contains(reason) &&
                     error.contains("Nothing was written"),
                 r.Error.c_str());
        // F_OK asks whether the path exists and nothing more, so a result of 0 would mean that the
        // save had made a file there.
        if (kind == "vanished") {
            QVERIFY2(::access(path.c_str(), F_OK) != 0, "a save must never create a file");
        }
    }
};

// Starts the tests with a QCoreApplication, so they run without a display. The moc output is
// included afterwards because the class with Q_OBJECT is declared in this source file and not in a
// header; without it the meta-object code would be missing when linking.
QTEST_GUILESS_MAIN(TestStateFile)
#include "tst_statefile.moc"
