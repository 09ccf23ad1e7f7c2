// The field table: each row's bytes read and written at its place, the rows
// apart from each other, each row's range and the load's clamps, a party
// member's fields, the values by key, and what the rows say about two
// records (the changes the views are told of, the names that show alike).
#include "codecs/codecs.h"
#include "state/fields.h"
#include "state/statefile.h"
#include "support/statefixture.h"

#include <QtTest>

#include <functional>
#include <map>
#include <vector>

using namespace velmora;
namespace L = velmora::layout;
using fixture::Bytes;
using Changes = std::vector<RecordChange>;
using Change = std::function<void(StateRecords&)>;

// QVariant has to know these types before addColumn and QFETCH can carry them through a data
// table, so the declarations come before the test class. They stand at global scope because the
// macro specialises a template of Qt's own.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Changes)
Q_DECLARE_METATYPE(Change)

namespace {

// A state whose lists are full (party 6, pack 20, keys 13), so that no entry
// stands past its count, long enough to hold the Pokédex and the Unown
// letters.
Bytes FullLists() {
    Bytes bytes = fixture::SaneState(17);
    // These counts equal the maxima that ranges_data expects for the three lists, so the last
    // entries tested below (roster 5, pack 19, keys 12) all lie within their count.
    bytes.at(L::PartyCountOffset) = 6;
    bytes.at(L::PackCountOffset) = 20;
    bytes.at(L::KeyCountOffset) = 13;
    return bytes;
}

Bytes Name(const std::u32string& text, std::size_t width) {
    // The encoded text has to come out at exactly the given width, since rowBytes compares its
    // size with the row's width before it uses it.
    const std::string encoded = EncodeGameText(text, width);
    return Bytes(encoded.begin(), encoded.end());
}

Bytes Run(std::size_t width, std::uint8_t first) {
    Bytes bytes(width);
    for (std::size_t i = 0; i < width; ++i) {
        // The cast lets the value wrap past 0xFF: Run(54, 0x30) ends on 48 + 7 * 53 = 419, stored
        // as 0xA3. As 7 is odd, no value repeats within 256 bytes, so a read that is off by one
        // byte, or that swaps two, cannot match by chance.
        bytes[i] = static_cast<std::uint8_t>(first + 7 * i);
    }
    return bytes;
}

// A pocket of two slots as a save writes it: count, slots, the end byte.
Bytes Pocket(std::size_t width) {
    Bytes bytes(width, 0x00);
    // Two slots, (1, 5) and (2, 6), then the end byte at index 5; the rest stays zero. The widths
    // used below leave room for a count, whole two-byte slots and an end byte: 26 = 1 + 2 * 12 + 1
    // and 102 = 1 + 2 * 50 + 1.
    fixture::Put(bytes, 0, {2, 1, 5, 2, 6, 0xFF});
    return bytes;
}

// Element k of a row as the file holds it: its bytes, or its number high
// byte first.
Bytes Held(const StateRecords& records, const Field& row, std::size_t k) {
    // A row without Get is held as bytes. A row with Get is a single number, so k plays no part in
    // the branch below; rowsAreHeldOneWay checks that such a row has a count of 1.
    if (row.Get == nullptr) {
        const std::span<const std::uint8_t> bytes = BytesOf(records, row, k);
        return Bytes(bytes.begin(), bytes.end());
    }
    Bytes bytes(row.Width);
    std::uint32_t value = row.Get(records);
    // Fills from the last byte back, taking the lowest eight bits each time: 999 in two bytes
    // gives 0xE7 at index 1, then 0x03 at index 0. The test happens before the decrement, so the
    // unsigned index never goes below zero inside the body.
    for (std::size_t i = row.Width; i-- > 0; value >>= 8) {
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return bytes;
}

// The reverse of Held. It writes straight into the record without the range check of SetValueText,
// which lets ranges() plant a value above the maximum. The bytes must be no more than the row's
// width, as the copy does not check it.
void Hold(StateRecords& records, const Field& row, std::size_t k, const Bytes& bytes) {
    if (row.Get == nullptr) {
        std::copy(bytes.begin(), bytes.end(), row.Held(records, k).begin());
        return;
    }
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) {
        // Builds the number high byte first: {0x01, 0x23, 0x45} becomes 0x012345, which is 74565.
        value = value << 8 | byte;
    }
    row.Set(records, value);
}

// A load that gives no records yields default ones here, and its reason is dropped. When a test
// meets unexpected default values, check first whether the load itself succeeded.
StateRecords Loaded(const Bytes& bytes) {
    const LoadResult result = LoadStateFromBytes(bytes, "state");
    return result.Records.value_or(StateRecords{});
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, once per row. The class has no fields: tests that need records build their own, so
// no test depends on another having run.
class TestFields : public QObject {
    Q_OBJECT

  private slots:
    // One row per field: its place, and bytes a load reads there and a save
    // writes back there, alone (but for a count, whose list follows it).
    void rowBytes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<bool>("alone");
        // The offsets in the calls below are written out as numbers instead of taken from the
        // table, so a row that moves in the table fails here. The index is part of the tag because
        // one key may appear with several elements.
        const auto row = [](const char* key, int index, int offset, const Bytes& bytes,
                            bool alone = true) {
            QTest::addRow("%s %d", key, index) << key << index << offset << bytes << alone;
        };
        row("player.name", 0, 0x32C3, Name(U"ANN", 8));
        row("rival.name", 0, 0x32D9, Name(U"KEN", 8));
        // A count is given a value within its maximum (4 of 6 here), because counts are clamped on
        // load and on save and a larger one would not come back as written.
        row("party.count", 0, 0x3B42, {4}, false);
        row("party.roster", 0, 0x3B43, {25});
        row("party.roster", 5, 0x3B48, {251});
        row("pack.count", 0, 0x36D7, {7}, false);
        row("pack.item", 0, 0x36D8, {1});
        // Items and quantities take turns, so an element is two bytes from the next: 0x36D8 + 2 *
        // 19 = 0x36FE, with its quantity one byte later at 0x36FF.
        row("pack.item", 19, 0x36FE, {2});
        row("pack.quantity", 0, 0x36D9, {99});
        row("pack.quantity", 19, 0x36FF, {1});
        row("keys.count", 0, 0x3701, {4}, false);
        row("keys.item", 0, 0x3702, {7});
        row("keys.item", 12, 0x370E, {9});
        row("party.ot_name", 0, 0x3C6A, Name(U"ANN", 11));
        row("party.ot_name", 5, 0x3CA1, Name(U"BOB", 11));
        row("bag.coins", 0, 0x369A, {0x27, 0x0F});
        row("bag.badges", 0, 0x369C, {0x81, 0x42});
        row("bag.tm_hm", 0, 0x369E, {99});
        row("bag.tm_hm", 56, 0x36D6, {1});
        row("bag.balls", 0, 0x371C, Pocket(26));
        row("bag.pc_items", 0, 0x3736, Pocket(102));
        row("bag.pokedex.caught", 0, 0x3D04, Run(32, 0x11));
        row("bag.pokedex.seen", 0, 0x3D24, Run(32, 0x22));
        row("trainer.options", 0, 0x32B9, {0xC3});
        // 0x0F423F is 999999, the most this row may hold. A save clamps it, so a larger value
        // would not be written back unchanged.
        row("mom.savings", 0, 0x3696, {0x0F, 0x42, 0x3F});
        row("mom.mode", 0, 0x3699, {0x81});
        row("box.name", 0, 0x39DF, Name(U"FIRST", 9));
        // The last of 14 names, nine bytes each: 0x39DF + 13 * 9 = 0x3A54.
        row("box.name", 13, 0x3A54, Name(U"LAST", 9));
        row("unown", 0, 0x3D44, {26});
        row("unown", 25, 0x3D5D, {1});
        row("daycare.man", 0, 0x3D60, {0xE1});
        row("daycare.parent", 0, 0x3D61, Run(54, 0x10));
        // The step between the two parents is 57 bytes, not the width of 54: the three single
        // bytes from 0x3D97 to 0x3D99 lie between them. An offset worked out from the width alone
        // would land on daycare.lady.
        row("daycare.parent", 1, 0x3D9A, Run(54, 0x20));
        row("daycare.lady", 0, 0x3D97, {0x81});
        row("daycare.steps", 0, 0x3D98, {200});
        row("daycare.mother", 0, 0x3D99, {1});
        row("daycare.egg", 0, 0x3DD0, Run(54, 0x30));
        row("beasts.beast", 0, 0x3E3A, {243, 40, 24, 3, 0, 0xAA, 0xAA});
        row("beasts.beast", 2, 0x3E48, {245, 55, 1, 12, 90, 0x12, 0x34});
        row("battle.mode", 0, 0x3236, {2});
        row("box.current", 0, 0x39DC, {7});
        row("player.id", 0, 0x32C1, {0xA0, 0x00});
        row("money", 0, 0x3693, {0x01, 0x23, 0x45});
        row("party.member", 0, 0x3B4A, Run(48, 0x33));
        // 0x3B4A + 5 * 48 = 0x3C3A. This member ends at 0x3C6A, where the first party.ot_name
        // begins.
        row("party.member", 5, 0x3C3A, Run(48, 0x44));
        row("play.hours", 0, 0x330B, {0x03, 0xE7});
        row("play.minutes", 0, 0x330D, {59});
        row("party.nickname", 0, 0x3CAC, Name(U"SPARKY", 11));
        row("party.nickname", 5, 0x3CE3, Name(U"Bo", 11));
    }
    // Checks one element in both directions: bytes planted in a file must show up in the loaded
    // records, and bytes planted in the records must show up in the saved file.
    void rowBytes() {
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(int, offset);
        QFETCH(Bytes, bytes);
        QFETCH(bool, alone);
        const Field* row = FindRow(key.toStdString());
        QVERIFY(row != nullptr);
        const auto k = static_cast<std::size_t>(index);
        QCOMPARE(int(OffsetOf(*row, k)), offset);
        // This check must stay ahead of the copies below, which trust the length of the bytes;
        // QCOMPARE leaves the test when it fails.
        QCOMPARE(bytes.size(), row->Width);

        // A load reads them from their place.
        const Bytes file = FullLists();
        Bytes holding = file;
        std::copy(bytes.begin(), bytes.end(), holding.begin() + offset);
        QCOMPARE(Held(Loaded(holding), *row, k), bytes);

        // A save writes them there (a row written only when edited, marked),
        // and nothing else than a save without them; a row never written, never.
        StateRecords records = Loaded(file);
        SaveOptions options;
        // The mark is set before both saves, so the two differ only by the held bytes and not by
        // what the mark itself makes a save write.
        options.Edited.Mark(*row, k);
        Bytes plain = file;
        // This save has to come before Hold changes the records in place. Comparing with its
        // result, instead of with the file, leaves out whatever a save rewrites even when no value
        // was changed.
        SaveStateToBytes(plain, records, options);
        Hold(records, *row, k, bytes);
        Bytes edited = file;
        SaveStateToBytes(edited, records, options);
        const Bytes written(edited.begin() + offset, edited.begin() + offset + long(bytes.size()));
        QCOMPARE(written,
                 row->Save == FieldSave::Never
                     ? Bytes(file.begin() + offset, file.begin() + offset + long(bytes.size()))
                     : bytes);
        // With alone false the loop does not run at all, so for the counts only the bytes at their
        // own place are checked.
        for (std::size_t i = 0; alone && i < edited.size(); ++i) {
            const bool inside = i >= std::size_t(offset) && i < offset + bytes.size();
            QVERIFY2(inside || edited[i] == plain[i], qPrintable(QString::number(i, 16)));
        }
    }

    // No byte belongs to two rows; the rows of a block cover it without a gap.
    void rowsLieApart() {
        // Maps each byte's offset in the file to the key of the row that claimed it. The first
        // loop fills it and the second reads it to look for gaps.
        std::map<std::size_t, std::string_view> owner;
        for (const Field& row : Fields) {
            for (std::size_t k = 0; k < row.Count; ++k) {
                for (std::size_t i = OffsetOf(row, k); i < OffsetOf(row, k) + row.Width; ++i) {
                    // emplace does not replace an entry, so its second is false as soon as a byte
                    // is claimed twice, be it by two rows or by two elements of the same row.
                    QVERIFY2(owner.emplace(i, row.Key).second,
                             qPrintable(QString("0x%1 in %2 and %3")
                                            .arg(i, 0, 16)
                                            .arg(QString::fromUtf8(owner[i]))
                                            .arg(QString::fromUtf8(row.Key))));
                }
            }
        }
        for (const Field& first : Fields) {
            // A joined row belongs to a block that another row begins, and is checked along with
            // that row.
            if (first.Joined) {
                continue;
            }
            const std::span<const Field> block = BlockAt(first);
            std::size_t end = first.Offset;
            for (const Field& row : block) {
                // The largest end counts, not that of the last row, because a row with several
                // elements can reach beyond rows that start after it: daycare.parent ends at
                // 0x3DD0, while daycare.mother ends at 0x3D9A.
                end = std::max(end, EndOf(row));
            }
            for (std::size_t i = first.Offset; i < end; ++i) {
                const auto at = owner.find(i);
                // Having an owner is not enough: it must be a row of this same block, so a row
                // from elsewhere that sits in the gap fails too.
                QVERIFY2(at != owner.end() &&
                             std::any_of(block.begin(), block.end(),
                                         [&](const Field& r) { return r.Key == at->second; }),
                         qPrintable(QString("a gap at 0x%1").arg(i, 0, 16)));
            }
        }
    }

    // Each row is held one way: as bytes of its width (every element), or as
    // a number of at most four bytes; a block past the read can be made.
    void rowsAreHeldOneWay() {
        StateRecords records;
        // These blocks are optional. They are created first because the loop below asks Held for a
        // span into each of them.
        records.Pokedex.emplace();
        records.Unown.emplace();
        records.DayCareBlock.emplace();
        records.BeastBlock.emplace();
        for (const Field& row : Fields) {
            const std::string name(row.Key);
            const char* key = name.c_str();
            // Exactly one of the two ways must be there: Held alone, or Get together with Set. The
            // helpers Held and Hold above choose their branch by Get alone and rely on this.
            QVERIFY2((row.Held != nullptr) != (row.Get != nullptr && row.Set != nullptr), key);
            QVERIFY2(row.Get == nullptr ||
                         (row.Kind == FieldKind::Number && row.Count == 1 && row.Width <= 4),
                     key);
            for (std::size_t k = 0; row.Held != nullptr && k < row.Count; ++k) {
                QVERIFY2(row.Held(records, k).size() == row.Width, key);
            }
            // Make and the offset must agree both ways: a row from ReadEnd on has a Make, and a
            // row before it has none.
            QVERIFY2((row.Make != nullptr) == (row.Offset >= L::ReadEnd), key);
            // The maximum must fit in the row's bytes: 999999 is below 2^24 for the three bytes of
            // money. The shift is done in 64 bits so that a width of 4 does not overflow.
            QVERIFY2(row.Kind != FieldKind::Number ||
                         row.Maximum < (std::int64_t{1} << (8 * row.Width)),
                     key);
        }
        // Fresh records lack the optional blocks, so Holds must deny their rows, while rows of the
        // fixed part are held from the start.
        StateRecords none;
        QVERIFY(!Holds(none, Row("bag.pokedex.seen")) && !Holds(none, Row("unown")));
        QVERIFY(!Holds(none, Row("daycare.egg")) && !Holds(none, Row("beasts.beast")));
        QVERIFY(Holds(none, Row("money")) && Holds(none, Row("party.member")));
    }

    // What an edit may give each field, and what a load keeps within it.
    void ranges_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<bool>("loadClamped");
        QTest::addColumn<bool>("saveClamped");
        const auto row = [](const char* key, qint64 minimum, qint64 maximum, bool load = false,
                            bool save = false) {
            QTest::newRow(key) << key << minimum << maximum << load << save;
        };
        row("money", 0, 999999, true);
        row("player.id", 0, 65535);
        row("play.hours", 0, 999); // the game counts to 999; a stored value above stays
        row("play.minutes", 0, 59);
        row("party.count", 1, 6, true, true); // a loaded 0 stays: not below its maximum
        row("pack.count", 0, 20, true, true);
        row("keys.count", 0, 13, true, true);
        row("pack.quantity", 0, 99);
        row("bag.coins", 0, 9999);
        row("bag.tm_hm", 0, 99);
        row("mom.savings", 0, 999999, false, true); // an unedited value above stays
        row("unown", 0, 26);
        row("box.current", 0, 13);
        // Names: their length in characters.
        row("player.name", 0, 7);
        row("rival.name", 0, 7);
        // The limit is 7 although the row is 11 bytes wide. For the other names here the limit is
        // the width less one, as with 8 and 7 for player.name.
        row("party.ot_name", 0, 7);
        row("party.nickname", 0, 10);
        row("box.name", 0, 8);
    }
    // Compares the row's limits with the expected ones, then tries them out: the maximum is
    // accepted, one step outside is refused, and a value planted above the maximum goes through
    // NormalizeLoaded.
    void ranges() {
        QFETCH(QString, key);
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        QFETCH(bool, loadClamped);
        QFETCH(bool, saveClamped);
        const Field& row = *FindRow(key.toStdString());
        QCOMPARE(qint64(row.Minimum), minimum);
        QCOMPARE(qint64(row.Maximum), maximum);
        QCOMPARE(row.LoadClamped, loadClamped);
        QCOMPARE(row.SaveClamped, saveClamped);

        StateRecords records = Loaded(FullLists());
        if (row.Kind == FieldKind::Name) {
            // SetValueText returns an empty string when it accepts the text and a message when it
            // refuses it. For a name the maximum is a length, so it is tried with that many
            // letters and then with one more.
            QVERIFY(SetValueText(records, row, 0, std::string(std::size_t(maximum), 'A')).empty());
            QCOMPARE(ValueText(records, row, 0), std::string(std::size_t(maximum), 'A'));
            QVERIFY(
                !SetValueText(records, row, 0, std::string(std::size_t(maximum) + 1, 'A')).empty());
            return;
        }
        QVERIFY(SetValueText(records, row, 0, std::to_string(maximum)).empty());
        QCOMPARE(ValueText(records, row, 0), std::to_string(maximum));
        // Taken after the maximum is set, so the comparison below shows that neither refused value
        // changed anything in the records.
        const StateRecords before = records;
        QVERIFY(!SetValueText(records, row, 0, std::to_string(maximum + 1)).empty());
        QVERIFY(!SetValueText(records, row, 0, std::to_string(minimum - 1)).empty());
        QVERIFY(records == before);

        // A load lowers a larger value to the maximum only where the row says so.
        if (maximum + 1 < (qint64(1) << (8 * row.Width))) {
            // Planted with Hold because SetValueText would refuse it. Afterwards money goes from
            // 1000000 back to 999999, while bag.coins stays at 10000, since its row is not clamped
            // on load.
            Hold(records, row, 0, [&] {
                Bytes bytes(row.Width);
                std::uint64_t value = std::uint64_t(maximum + 1);
                for (std::size_t i = row.Width; i-- > 0; value >>= 8) {
                    bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
                }
                return bytes;
            }());
            QCOMPARE(qint64(NumberOf(NormalizeLoaded(records), row)),
                     loadClamped ? maximum : maximum + 1);
        }
    }

    // A loaded party count of 0 (a state from before the first Pokémon) is
    // not below anything a load keeps: it stays 0, and so does every value
    // within its range.
    void normalizeKeepsSoundValues() {
        StateRecords records = Loaded(FullLists());
        records.PartyCount = 0;
        records.PackCount = 0;
        // The time, the quantity and the savings are all above what an edit may give (999, 59, 99
        // and 999999), yet must come through unchanged: their rows are not clamped on load.
        records.PlayTime = {1500, 75};
        records.PackItems.Slots[0].Quantity = 150;
        records.MomSavings = 1000000;
        QVERIFY(NormalizeLoaded(records) == records);
        records.Money = 0xFFFFFF;
        records.KeyCount = 25;
        // Copied from the records as they now stand, with the time, quantity and savings still too
        // large, so the comparison shows that only the two clamped values move: 16777215 to 999999
        // and 25 to 13.
        StateRecords expected = records;
        expected.Money = 999999;
        expected.KeyCount = 13;
        QVERIFY(NormalizeLoaded(records) == expected);
    }

    // Values by key as text, and back.
    void valueText_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << "money" << 0 << "74565";
        QTest::newRow("hours") << "play.hours" << 0 << "999";
        QTest::newRow("a roster entry") << "party.roster" << 2 << "152";
        QTest::newRow("the player's name") << "player.name" << 0 << "Ann";
        QTest::newRow("a nickname with a space") << "party.nickname" << 3 << "MR MIME";
        // A row of raw bytes is shown as hexadecimal pairs with a space between them.
        QTest::newRow("the badges") << "bag.badges" << 0 << "81 42";
    }
    void valueText() {
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(QString, text);
        const Field& row = *FindRow(key.toStdString());
        StateRecords records = Loaded(FullLists());
        const std::string value = text.toStdString();
        QCOMPARE(SetValueText(records, row, std::size_t(index), value), std::string());
        QCOMPARE(ValueText(records, row, std::size_t(index)), value);
        // Set again to what it shows, nothing changes.
        const StateRecords before = records;
        // The whole records are compared, not just the text, so a changed byte that the text does
        // not show would fail as well.
        QVERIFY(SetValueText(records, row, std::size_t(index), value).empty());
        QVERIFY(records == before);
    }

    void valueTextRefuses_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("not a number") << "money" << 0 << "12a";
        // The roster has six entries, so 5 is the last valid index. The text itself is a valid
        // number, which leaves the index as the only ground for refusal.
        QTest::newRow("a seventh roster entry") << "party.roster" << 6 << "1";
        QTest::newRow("a character the game lacks") << "player.name" << 0 << "A@";
        QTest::newRow("bytes short of the width") << "bag.badges" << 0 << "81";
        QTest::newRow("not hexadecimal") << "bag.badges" << 0 << "81 4G";
    }
    // A refusal must do two things: return a message and leave the records exactly as they were,
    // with no part of the text stored.
    void valueTextRefuses() {
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(QString, text);
        StateRecords records = Loaded(FullLists());
        const StateRecords before = records;
        QVERIFY(!SetValueText(records, *FindRow(key.toStdString()), std::size_t(index),
                              text.toStdString())
                     .empty());
        QVERIFY(records == before);
    }

    // A party member's fields: place, width, count, the box's limit and the
    // name of the undo step; they lie apart inside the 48 bytes.
    void memberFields_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("title");
        const auto row = [](const char* key, int offset, int width, int count, int maximum,
                            const char* title) {
            QTest::newRow(key) << key << offset << width << count << maximum << title;
        };
        row("species", 0, 1, 1, 255, "Species");
        row("item", 1, 1, 1, 255, "Held Item");
        row("moves", 2, 1, 4, 255, "Move");
        row("trainer_id", 6, 2, 1, 65535, "Trainer ID");
        row("experience", 8, 3, 1, 999999, "Experience");
        // Five values of two bytes fill 11 to 20, so dvs follows at 21. Unlike the blocks of the
        // main table, a member may have gaps: none of these rows covers bytes 29, 30 and 33.
        row("stat_exp", 11, 2, 5, 65535, "Stat Experience");
        row("dvs", 21, 2, 1, 65535, "DVs");
        row("pp", 23, 1, 4, 35, "PP");
        row("happiness", 27, 1, 1, 255, "Happiness");
        row("pokerus", 28, 1, 1, 255, "Pok\u00e9rus");
        row("level", 31, 1, 1, 255, "Level");
        row("status", 32, 1, 1, 255, "Ailments");
        row("hp", 34, 2, 1, 999, "HP");
        row("max_hp", 36, 2, 1, 999, "Max HP");
        row("attack", 38, 2, 1, 999, "Attack");
        row("defense", 40, 2, 1, 999, "Defense");
        row("speed", 42, 2, 1, 999, "Speed");
        row("special_attack", 44, 2, 1, 999, "Special Attack");
        row("special_defense", 46, 2, 1, 999, "Special Defense");
    }
    void memberFields() {
        QFETCH(QString, key);
        const auto found = std::find_if(L::mon::Fields.begin(), L::mon::Fields.end(),
                                        [&](const auto& f) { return f.Key == key.toStdString(); });
        QVERIFY(found != L::mon::Fields.end());
        // QTEST fetches the named column itself and compares it, which is why only the key is
        // fetched above.
        QTEST(int(found->Offset), "offset");
        QTEST(int(found->Width), "width");
        QTEST(int(found->Count), "count");
        QTEST(int(found->Maximum), "maximum");
        QTEST(QString::fromUtf8(found->Title), "title");
        QVERIFY(found->Maximum < (std::int64_t{1} << (8 * found->Width)));
        for (const auto& other : L::mon::Fields) {
            const std::size_t end = found->Offset + found->Width * found->Count;
            const std::size_t otherEnd = other.Offset + other.Width * other.Count;
            // A field is told from the others by its address, so the loop must take references; a
            // copy would never equal the found entry and would seem to overlap it. Two fields are
            // apart when one ends at or before the start of the other.
            QVERIFY(&other == &*found || end <= other.Offset || otherEnd <= found->Offset);
        }
        QVERIFY(found->Offset + found->Width * found->Count <= L::PartyMonWidth);
        // Looks up the first byte of the last element, such as 11 + 2 * 4 = 19 for stat_exp, so
        // FieldAt must know the whole run of elements and not just its start. It must return the
        // table's own entry, as pointers are compared.
        QCOMPARE(L::mon::FieldAt(found->Offset + found->Width * (found->Count - 1)), &*found);
    }

    // Where two records differ, as the views are told: by area, a count
    // before its slots, each area and slot once; a member with the move slot
    // whose move or PP changed.
    void differences_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Changes>("changes");
        using A = RecordChange::Area;
        const auto row = [](const char* name, Change change, Changes changes) {
            QTest::newRow(name) << change << changes;
        };
        row("nothing", [](StateRecords&) {}, {});
        // Setting a fixed amount works only while the fixture holds a different one. The rows that
        // use ^= 1 flip a bit and so differ whatever the fixture holds.
        row("money", [](StateRecords& r) { r.Money = 1; }, {{A::Trainer}});
        row("the time and a name, once",
            [](StateRecords& r) {
                r.PlayTime.Minutes ^= 1;
                r.RivalName[0] ^= 1;
            },
            {{A::Trainer}});
        // The entry is changed before the count, yet the count is expected first: the order comes
        // from the comparison, not from the edits. An index of -1 stands for the count itself.
        row("the count before its entry",
            [](StateRecords& r) {
                r.PartySpecies.Entries[4] ^= 1;
                r.PartyCount = 2;
            },
            {{A::Roster, -1}, {A::Roster, 4}});
        row("a slot's item and quantity, once",
            [](StateRecords& r) {
                r.PackItems.Slots[3].Item ^= 1;
                r.PackItems.Slots[3].Quantity ^= 1;
            },
            {{A::Pack, 3}});
        // The third number is the move slot, here the fourth move. A change to a member that
        // touches no move has -1 there, as in the next row.
        row("a member with its move", [](StateRecords& r) { r.Party[2].SetCurrentPp(3, 1); },
            {{A::Member, 2, 3}});
        row("a member's level", [](StateRecords& r) { r.Party[1].SetLevel(77); },
            {{A::Member, 1, -1}});
        row("only an original trainer's name", [](StateRecords& r) { r.OtNames[4][0] ^= 1; },
            {{A::OtName, 4}});
        row("the bag and the rest of the trainer, once",
            [](StateRecords& r) {
                r.Coins ^= 1;
                r.Pokedex->Seen[3] ^= 1;
                r.BoxNames[13][0] ^= 1;
            },
            {{A::Bag}});
        // A block that is present in one record and absent in the other counts as a difference,
        // even though there are no bytes to compare it with.
        row("a block that one lacks", [](StateRecords& r) { r.Unown.reset(); }, {{A::Bag}});
        // The first and last bytes of both blocks are touched, 0 and 165 in one and 0 and 20 in
        // the other (three beasts of seven bytes), so a comparison that stops short would still
        // have to find the first byte only once per area.
        row("the day-care, once, and the beasts, once",
            [](StateRecords& r) {
                (*r.BeastBlock)[20] ^= 1;
                (*r.DayCareBlock)[0] ^= 1;
                (*r.DayCareBlock)[165] ^= 1;
                (*r.BeastBlock)[0] ^= 1;
            },
            {{A::DayCare}, {A::Beasts}});
        row("in the order of the areas",
            [](StateRecords& r) {
                r.KeyItems.Entries[0] ^= 1;
                r.PartyNicknames[5][0] ^= 1;
                r.Money ^= 1;
                r.MomMode ^= 1;
            },
            {{A::Trainer}, {A::Nickname, 5}, {A::Keys, 0}, {A::Bag}});
    }
    // Both sides start from the same loaded records, so the change is the only difference. Run the
    // other way round, the comparison must find the same number of changes, which also covers a
    // block missing from the older side.
    void differences() {
        QFETCH(Change, change);
        QFETCH(Changes, changes);
        const StateRecords before = Loaded(FullLists());
        StateRecords after = before;
        change(after);
        QVERIFY(Differences(before, after) == changes);
        QCOMPARE(Differences(after, before).size(), changes.size());
    }

    // A name shows alike when the bytes before its first terminator (or 0x00)
    // are the same, up to the box's limit; what follows them does not count.
    void sameShownName_data() {
        QTest::addColumn<Bytes>("a");
        QTest::addColumn<Bytes>("b");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("same");
        QTest::newRow("bytes after the terminator")
            << Bytes{0x80, 0x50, 0x12, 0x34} << Bytes{0x80, 0x50, 0x50, 0x50} << 3 << true;
        // The two names end on different bytes, 0x00 and 0x50, at the same index, so both show the
        // single letter 0x80.
        QTest::newRow("0x00 ends a name")
            << Bytes{0x80, 0x00, 0x81} << Bytes{0x80, 0x50, 0x82} << 2 << true;
        // Neither name has a terminator, so the limit of 2 alone keeps the differing third byte
        // out of the comparison.
        QTest::newRow("past the limit")
            << Bytes{0x80, 0x81, 0x82} << Bytes{0x80, 0x81, 0x83} << 2 << true;
        QTest::newRow("a letter differs")
            << Bytes{0x80, 0x81, 0x50} << Bytes{0x80, 0x82, 0x50} << 2 << false;
        // One name ends at index 1 where the other goes on with a letter: an equal beginning is
        // not enough, the names must also end together.
        QTest::newRow("one is longer")
            << Bytes{0x80, 0x50, 0x50} << Bytes{0x80, 0x81, 0x50} << 2 << false;
    }
    // Tried both ways round, because the result must not depend on which name is the shorter or
    // which byte ends it.
    void sameShownName() {
        QFETCH(Bytes, a);
        QFETCH(Bytes, b);
        QFETCH(int, limit);
        QTEST(SameShownName(a, b, std::size_t(limit)), "same");
        QTEST(SameShownName(b, a, std::size_t(limit)), "same");
    }
};

// The tests run without an application object, so nothing in them may need an event loop. The moc
// include after it is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_APPLESS_MAIN(TestFields)
#include "tst_fields.moc"
