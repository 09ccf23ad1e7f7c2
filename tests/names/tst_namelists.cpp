// The four name lists: their rows letter for letter, and the conversions
// between a stored byte and a row of a drop-down list.
#include "ui/names/namelists.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QList>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace velmora::names;

namespace {

using Positions = QList<int>;
using RepeatedNames = QMap<QString, Positions>;

// Picks a list by exact, case-sensitive name, so "Items" and "KeyItems" cannot be confused. The
// result refers to the shared list itself, so the tests read the same rows that the window's
// functions are given. A list added to a data table also needs a branch here.
const NameList& ListNamed(const QString& name) {
    if (name == QLatin1String("Species")) {
        return Species;
    }
    if (name == QLatin1String("Moves")) {
        return Moves;
    }
    if (name == QLatin1String("Items")) {
        return Items;
    }
    if (name == QLatin1String("KeyItems")) {
        return KeyItems;
    }
    // qFatal ends the whole test program and does not return, which is why no value follows it. A
    // misspelt list name in a data table therefore stops the run instead of testing the wrong
    // list.
    qFatal("unknown list");
}

// The size is passed along because a string view need not end in a null byte. The bytes are read
// as UTF-8.
QString Text(std::string_view row) {
    return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
}

// The name of a row: everything after the first hyphen.
QString NameOf(std::string_view row) {
    // Only the first hyphen counts, so "28-Sand-Attack" gives "Sand-Attack". For a row without a
    // hyphen, find returns npos, and npos + 1 wraps to 0, so the whole row comes back as its name.
    return Text(row.substr(row.find('-') + 1));
}

// Gives a test one run per list, for checks that hold for all four alike. The column has to exist
// before the rows are added, and a test using it must fetch "list" as a QString.
void AddListColumnAndRows() {
    QTest::addColumn<QString>("list");
    for (const char* name : {"Species", "Moves", "Items", "KeyItems"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// The item list positions that the key item list writes differently.
const Positions KeyPositions = {2,   7,   54,  55,  58,  59,  61,  66,  68,  69,  71,
                                127, 128, 133, 134, 175, 178, 250, 251, 252, 253, 254};

// Positions of the item and key item lists that hold no item ("N/A").
const Positions NoItemPositions = {6,   25,  45,  50,  56,  70,  90,  100, 115, 116,
                                   120, 129, 135, 136, 137, 141, 142, 145, 147, 148,
                                   149, 153, 154, 155, 162, 171, 176, 179, 190};

} // namespace

// Qt Test calls each private slot as a test. Where a slot of the same name with _data exists, that
// one runs first and the test is then called once for each row it added; a slot without one, such
// as keyItemsDifferOnlyInKeyRows, runs once.
class NameListsTest : public QObject {
    Q_OBJECT

  private slots:
    void rowsNumberedInOrder_data() { AddListColumnAndRows(); }
    // Checks the rule the other tests lean on: the row at position p begins with the number p.
    void rowsNumberedInOrder() {
        QFETCH(QString, list);
        const NameList& rows = ListNamed(list);
        QComboBox combo;
        FillNameList(&combo, rows);
        QCOMPARE(combo.count(), 256);
        for (int p = 0; p < 256; ++p) {
            const QString row = combo.itemText(p);
            // The hyphen is part of the prefix, so a row "25-..." at position 2 fails instead of
            // passing on its first digit. The row is printed on failure.
            QVERIFY2(row.startsWith(QString::number(p) + QLatin1Char('-')), qPrintable(row));
            // The combo must show the list's text unchanged, not merely the right number.
            QCOMPARE(row, Text(rows[static_cast<std::size_t>(p)]));
        }
    }

    // Every row letter for letter: the digest of all rows joined by line feeds.
    void wholeList_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("sha256");
        // Any change to a row, even of one letter's case, needs a new digest here. The digests are
        // in lower case because toHex writes them so.
        QTest::newRow("Species")
            << "Species"
            << QByteArray("3f7233704fa86cc4d97eda622eea06748519ae0d674aec349082d18305b5d298");
        QTest::newRow("Moves")
            << "Moves"
            << QByteArray("a43bcf521f94fb42b8240309d0beb73a13858194c1a31aeca6bbb9f4eb7457f1");
        QTest::newRow("Items")
            << "Items"
            << QByteArray("c375babb5d8d314b7ebab6ccc9224233cba6b428279bd587c47f133d2670f30a");
        QTest::newRow("KeyItems")
            << "KeyItems"
            << QByteArray("df40c8b07e20b969a82a0311263b82b41335fbe1cd4db73dd614001130d961f9");
    }
    void wholeList() {
        QFETCH(QString, list);
        QFETCH(QByteArray, sha256);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Puts a line feed between rows but none before the first or after the last, so 256 rows
        // give 255 line feeds. A digest computed with a closing line feed would not match.
        bool first = true;
        for (std::string_view row : ListNamed(list)) {
            if (!first) {
                hash.addData(QByteArrayView("\n"));
            }
            // The stored bytes go into the hash directly, without passing through QString, so the
            // digest also fixes how a row is encoded.
            hash.addData(QByteArrayView(row.data(), static_cast<qsizetype>(row.size())));
            first = false;
        }
        QCOMPARE(hash.result().toHex(), sha256);
    }

    // Where wholeList only tells that a list changed, these rows show which text was expected.
    // Spellings such as "8-Wartorlte" and "153-Exposion" are the expected text as they stand, so
    // altering one in a list fails both tests.
    void exactRows_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("row");
        // Names each run after its list and position, for example "Species 7". The C strings are
        // turned into QString when streamed, which is what the two QString columns require.
        const auto add = [](const char* list, int position, const char* row) {
            QTest::addRow("%s %d", list, position) << list << position << row;
        };
        add("Species", 0, "0-Nothing");
        add("Species", 7, "7-Squirtle");
        add("Species", 8, "8-Wartorlte");
        add("Species", 60, "60-poliwag");
        add("Species", 83, "83-Farfetch'd");
        add("Species", 122, "122-Mr. Mime");
        add("Species", 152, "152-Chikorita");
        add("Species", 250, "250-Ho-oH");
        add("Species", 251, "251-Celebi");
        add("Moves", 28, "28-Sand-Attack");
        add("Moves", 41, "41-Twin Edle");
        add("Moves", 153, "153-Exposion");
        add("Moves", 252, "252-Beat Up");
        add("Items", 2, "2-Ultra Bal");
        add("Items", 7, "7-Bicycle");
        add("Items", 10, "10-Burn heal");
        add("Items", 68, "68-S.S.Aqua Ticket");
        add("Items", 191, "191-TM 1-Dynamic Punch");
        add("Items", 249, "249-HM 7-Waterfall");
        add("KeyItems", 2, "2-Ultra Ball");
        add("KeyItems", 133, "133-Basement key(K)");
        add("KeyItems", 255, "255-Nothing");
    }
    void exactRows() {
        QFETCH(QString, list);
        QFETCH(int, position);
        QFETCH(QString, row);
        QCOMPARE(Text(ListNamed(list)[static_cast<std::size_t>(position)]), row);
    }

    // All names that occur more than once, and where; every other name is unique.
    void repeatedNames_data() {
        // Positions are written in ascending order because repeatedNames collects them that way
        // and compares lists in order.
        QTest::addColumn<QString>("list");
        QTest::addColumn<RepeatedNames>("expected");
        QTest::newRow("Species") << "Species"
                                 << RepeatedNames{{"Nidoran", {29, 32}},
                                                  {"??????", {252, 253, 254, 255}}};
        QTest::newRow("Moves") << "Moves"
                               << RepeatedNames{{"Nothing", {0, 255}},
                                                {"???????", {248, 253, 254}}};
        // The two item lists share these repeats and differ only in the placeholder: seven
        // question marks in Items, six in KeyItems. Each gets its own copy, so inserting one
        // leaves the other alone.
        const RepeatedNames items{{"Nothing", {0, 255}},
                                  {"Max Ether", {21, 64}},
                                  {"TM 4-Rollout", {194, 195}},
                                  {"TM 28-Dig", {219, 220}},
                                  {"N/A", NoItemPositions}};
        RepeatedNames plain = items;
        plain.insert("???????", {250, 251, 252, 253, 254});
        RepeatedNames keys = items;
        keys.insert("??????", {250, 251, 252, 253, 254});
        QTest::newRow("Items") << "Items" << plain;
        QTest::newRow("KeyItems") << "KeyItems" << keys;
    }
    void repeatedNames() {
        QFETCH(QString, list);
        QFETCH(RepeatedNames, expected);
        RepeatedNames seen;
        const NameList& rows = ListNamed(list);
        for (int p = 0; p < 256; ++p) {
            // The first use of a name creates an empty list, to which the position is added.
            // "Nidoran" thus becomes {29} at row 29 and {29, 32} at row 32.
            seen[NameOf(rows[static_cast<std::size_t>(p)])].append(p);
        }
        RepeatedNames repeated;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            if (it.value().size() > 1) {
                repeated.insert(it.key(), it.value());
            }
        }
        // Whole maps are compared, so a repeat that is not expected fails just as a missing one
        // does.
        QCOMPARE(repeated, expected);
        // Fixes the size of the table itself. If a position were dropped from both the item list
        // and the table, the comparison above would still pass, but this would not.
        QCOMPARE(NoItemPositions.size(), 29);
    }

    // Rows named by question marks only: where they stand and how many marks.
    void placeholders_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<Positions>("positions");
        QTest::addColumn<int>("marks");
        QTest::newRow("Species") << "Species" << Positions{252, 253, 254, 255} << 6;
        QTest::newRow("Moves") << "Moves" << Positions{248, 253, 254} << 7;
        QTest::newRow("Items") << "Items" << Positions{250, 251, 252, 253, 254} << 7;
        QTest::newRow("KeyItems") << "KeyItems" << Positions{250, 251, 252, 253, 254} << 6;
    }
    void placeholders() {
        QFETCH(QString, list);
        QFETCH(Positions, positions);
        QFETCH(int, marks);
        const NameList& rows = ListNamed(list);
        Positions found;
        for (int p = 0; p < 256; ++p) {
            const QString name = NameOf(rows[static_cast<std::size_t>(p)]);
            // One question mark is enough to select a row, and the name must then consist of
            // exactly the expected number of them. A name mixing marks with letters fails here
            // rather than being passed over.
            if (name.contains(QLatin1Char('?'))) {
                found.append(p);
                QCOMPARE(name, QString(marks, QLatin1Char('?')));
            }
        }
        QCOMPARE(found, positions);
    }

    // The differences are of three kinds: a fuller spelling at 2, the suffix "(K)" on sixteen
    // rows, and one question mark fewer at 250 to 254. The positions are the same 22 as in
    // KeyPositions, so a change to one table calls for the same change in the other.
    void keyItemRows_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("itemRow");
        QTest::addColumn<QString>("keyRow");
        const auto add = [](int position, const char* itemRow, const char* keyRow) {
            QTest::addRow("%d", position) << position << itemRow << keyRow;
        };
        add(2, "2-Ultra Bal", "2-Ultra Ball");
        add(7, "7-Bicycle", "7-Bicycle(K)");
        add(54, "54-Coin Case", "54-Coin Case(K)");
        add(55, "55-Item Finder", "55-Item Finder(K)");
        add(58, "58-Old Rod", "58-Old Rod(K)");
        add(59, "59-Good Rod", "59-Good Rod(K)");
        add(61, "61-Super Rod", "61-Super Rod(K)");
        add(66, "66-Red Scale", "66-Red Scale(K)");
        add(68, "68-S.S.Aqua Ticket", "68-S.S.Aqua Ticket(K)");
        add(69, "69-Mystery Egg", "69-Mystery Egg(K)");
        add(71, "71-Silver Wing", "71-Silver Wing(K)");
        add(127, "127-Card Key", "127-Card Key(K)");
        add(128, "128-Machine Part", "128-Machine Part(K)");
        add(133, "133-Basement key", "133-Basement key(K)");
        add(134, "134-Pass", "134-Pass(K)");
        add(175, "175-Squirt Bottle", "175-Squirt Bottle(K)");
        add(178, "178-Rainbow Wing", "178-Rainbow Wing(K)");
        add(250, "250-???????", "250-??????");
        add(251, "251-???????", "251-??????");
        add(252, "252-???????", "252-??????");
        add(253, "253-???????", "253-??????");
        add(254, "254-???????", "254-??????");
    }
    void keyItemRows() {
        QFETCH(int, position);
        QFETCH(QString, itemRow);
        QFETCH(QString, keyRow);
        const auto p = static_cast<std::size_t>(position);
        QCOMPARE(Text(Items[p]), itemRow);
        QCOMPARE(Text(KeyItems[p]), keyRow);
    }

    // Complements keyItemRows: that test fixes the rows that differ, this one shows that the
    // remaining 234 are equal. Positions are gathered in ascending order, so KeyPositions must
    // stay sorted.
    void keyItemsDifferOnlyInKeyRows() {
        Positions differing;
        for (int p = 0; p < 256; ++p) {
            const auto i = static_cast<std::size_t>(p);
            if (Items[i] != KeyItems[i]) {
                differing.append(p);
            }
        }
        QCOMPARE(differing, KeyPositions);
    }

    void byteOfRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("byte");
        QTest::newRow("one digit") << "0-Nothing" << 0;
        QTest::newRow("key suffix") << "7-Bicycle(K)" << 7;
        // The three characters read are "12-", and the hyphen ends the number.
        QTest::newRow("two digits") << "12-Awakening" << 12;
        QTest::newRow("three digits") << "194-TM 4-Rollout" << 194;
        QTest::newRow("second copy") << "195-TM 4-Rollout" << 195;
        QTest::newRow("last row") << "255-Nothing" << 255;
        QTest::newRow("placeholder") << "253-???????" << 253;
        // Only the first three characters are read.
        QTest::newRow("fourth digit ignored") << "1234-x" << 123;
        // The characters read are "2-E", which must give 2 and not be taken as the start of a
        // number with an exponent.
        QTest::newRow("letter after hyphen") << "2-E5" << 2;
        // Text without a number gives 0, the same byte as "0-Nothing", so a caller cannot tell the
        // two apart from the result.
        QTest::newRow("no number") << "Nothing" << 0;
        QTest::newRow("empty") << "" << 0;
        // Rounded half to even.
        QTest::newRow("half down") << "2.5-x" << 2;
        // Together the two halves rule out other roundings: always rounding up would make 2.5 into
        // 3, and cutting off would make 3.5 into 3.
        QTest::newRow("half up") << "3.5-x" << 4;
    }
    void byteOfRow() {
        QFETCH(QString, row);
        QFETCH(int, byte);
        QCOMPARE(int(ByteOfRow(row.toStdString())), byte);
    }

    // Showing a byte selects the row at that position, and the pick reads the
    // same byte back, for every byte of every list.
    void showAndPickEveryByte_data() { AddListColumnAndRows(); }
    void showAndPickEveryByte() {
        QFETCH(QString, list);
        const NameList& rows = ListNamed(list);
        QComboBox combo;
        FillNameList(&combo, rows);
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            QCOMPARE(int(ByteOfRow(rows[byte])), b);
            ShowByte(&combo, byte);
            QCOMPARE(combo.currentIndex(), b);
            QCOMPARE(combo.currentText(), Text(rows[byte]));
            // PickedByte reads the row selected by ShowByte just before, so the order matters.
            // Items 194 and 195 carry the same name, and only the number in the row keeps their
            // bytes apart.
            QCOMPARE(int(PickedByte(&combo)), b);
        }
    }

    void showByteIsNotAPick_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("row");
        QTest::newRow("second TM 4") << "Items" << 195 << "195-TM 4-Rollout";
        QTest::newRow("second Nidoran") << "Species" << 32 << "32-Nidoran";
        QTest::newRow("item 2") << "Items" << 2 << "2-Ultra Bal";
        QTest::newRow("key item 2") << "KeyItems" << 2 << "2-Ultra Ball";
        QTest::newRow("last move") << "Moves" << 255 << "255-Nothing";
        QTest::newRow("first item") << "Items" << 0 << "0-Nothing";
    }
    void showByteIsNotAPick() {
        QFETCH(QString, list);
        QFETCH(int, byte);
        QFETCH(QString, row);
        QComboBox combo;
        FillNameList(&combo, ListNamed(list));
        // Starts half the list away, for example at row 67 for byte 195, so that ShowByte has to
        // change the row. Were the row already selected, no signal would be due and the test would
        // prove nothing.
        combo.setCurrentIndex((byte + 128) % 256);

        // The spies are attached after the starting row is set, so that change is not counted. The
        // first two signals report a user's choice; the other two are normally sent for changes
        // made by code as well, so ShowByte has to hold them back.
        QSignalSpy activated(&combo, &QComboBox::activated);
        QSignalSpy textActivated(&combo, &QComboBox::textActivated);
        QSignalSpy indexChanged(&combo, &QComboBox::currentIndexChanged);
        QSignalSpy textChanged(&combo, &QComboBox::currentTextChanged);
        ShowByte(&combo, static_cast<std::uint8_t>(byte));
        QCOMPARE(combo.currentText(), row);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(textActivated.count(), 0);
        QCOMPARE(indexChanged.count(), 0);
        QCOMPARE(textChanged.count(), 0);

        // The combo's signals work again afterwards.
        combo.setCurrentIndex((byte + 1) % 256);
        // The next row, wrapping from 255 to 0, differs from the one shown, which matters because
        // selecting the current row again sends no signal. A combo left with its signals blocked
        // would give 0 here.
        QCOMPARE(indexChanged.count(), 1);
    }

    void fillReplacesRowsPickOnly() {
        QComboBox combo;
        // Sets up the opposite of what is expected afterwards: an editable combo with a row of its
        // own.
        combo.setEditable(true);
        combo.addItem(QStringLiteral("typed"));
        // Attached after addItem, since the first row added to an empty combo becomes current and
        // sends this signal.
        QSignalSpy indexChanged(&combo, &QComboBox::currentIndexChanged);
        FillNameList(&combo, Moves);
        QVERIFY(!combo.isEditable());
        QCOMPARE(combo.count(), 256);
        QCOMPARE(combo.itemText(0), QStringLiteral("0-Nothing"));
        QCOMPARE(indexChanged.count(), 0);

        // Filling again leaves 256 rows, not 512.
        FillNameList(&combo, Species);
        QCOMPARE(combo.count(), 256);
        QCOMPARE(combo.itemText(255), QStringLiteral("255-??????"));
    }

    // The species that typed text names: a number; a row, a name or a game's
    // name in full; else every species whose row or game's name holds it.
    // Case, spaces and punctuation do not count; ♀ and ♂ read as
    // female and male.
    void speciesNamed_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("named");
        QTest::newRow("a number") << "25" << QList<int>{25};
        QTest::newRow("a number with spaces") << " 7 " << QList<int>{7};
        QTest::newRow("no species' number") << "252" << QList<int>{};
        QList<int> zeros; // the numbers with a 0: no game's name holds one
        for (int s = 1; s <= 251; ++s) {
            // The 43 numbers are 10 to 90 in tens (9), 100 to 109 (10), 110 to 190 in tens (9),
            // 200 to 209 (10) and 210 to 250 in tens (5). As 0 is no species' number, the text is
            // looked for inside the rows, whose numbers count too.
            if (QString::number(s).contains(u'0')) {
                zeros << s;
            }
        }
        QCOMPARE(zeros.size(), 43);
        QTest::newRow("0, in 43 rows") << "0" << zeros;
        QTest::newRow("a row") << "133-EEVE" << QList<int>{133};
        QTest::newRow("the list's name") << "eeve" << QList<int>{133};
        QTest::newRow("the game's name") << "Eevee" << QList<int>{133};
        // A full match shuts out partial ones; otherwise Mewtwo, 150, would be found as well.
        QTest::newRow("a name in full, part of another") << "mew" << QList<int>{151};
        QTest::newRow("two rows of one name") << "nidoran" << QList<int>{29, 32};
        QTest::newRow("♀") << "nidoran♀" << QList<int>{29};
        // With the sign read as "female", "nidoranf" is the beginning of one name only, so 29 is
        // found by the partial search.
        QTest::newRow("f") << "NIDORAN F" << QList<int>{29};
        QTest::newRow("male") << "nidoran male" << QList<int>{32};
        // "male" is also the end of "female", yet the sign alone must name only 32.
        QTest::newRow("♂ alone") << "♂" << QList<int>{32};
        QTest::newRow("punctuation left out") << "mr-mime" << QList<int>{122};
        QTest::newRow("an apostrophe typed") << "farfetch'd" << QList<int>{83};
        QTest::newRow("part of three") << "saur" << QList<int>{1, 2, 3};
        // The list writes "8-Wartorlte", so only the game's name can match.
        QTest::newRow("the game's spelling only") << "wartortle" << QList<int>{8};
        QTest::newRow("nothing") << "xyz" << QList<int>{};
        // Nothing is left once punctuation is dropped. Empty text is contained in every name, so
        // this case must give no species instead of all of them.
        QTest::newRow("only punctuation") << "-." << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void speciesNamed() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, named);
        const std::vector<std::uint8_t> got = SpeciesNamed(typed);
        QList<int> found;
        for (const std::uint8_t s : got) {
            found << s;
        }
        // Order counts in this comparison: SpeciesNamed has to return the species in ascending
        // order.
        QCOMPARE(found, named);
        for (const int s : named) {
            // FindsSpecies must agree with the list for each species expected; where none is
            // expected, the loop does nothing.
            QVERIFY(FindsSpecies(typed, std::uint8_t(s)));
        }
    }

    // A row with the game's spelling beside it where that says more than the
    // list's name in other letters.
    void rowWithSpelling_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<QString>("shown");
        // The list calls both 29 and 32 "Nidoran", so the sign in the game's name adds something
        // and is shown.
        QTest::newRow("Nidoran ♀") << 29 << "29-Nidoran (NIDORAN♀)";
        QTest::newRow("Nidoran ♂") << 32 << "32-Nidoran (NIDORAN♂)";
        QTest::newRow("Eevee") << 133 << "133-Eeve (EEVEE)";
        QTest::newRow("the same name") << 25 << "25-Pikachu";
        QTest::newRow("the same, the list in small letters") << 60 << "60-poliwag";
        QTest::newRow("the same but for the punctuation") << 122 << "122-Mr. Mime";
        // "Ho-oH" differs from the game's name only in the case of its letters, so nothing is
        // added.
        QTest::newRow("Ho-Oh") << 250 << "250-Ho-oH";
    }
    void rowWithSpelling() {
        QFETCH(int, species);
        // QTEST fetches the column "shown" itself and compares with it, so no QFETCH for it is
        // needed.
        QTEST(RowWithSpelling(std::uint8_t(species)), "shown");
    }
};

// Creates the QApplication that the QComboBox widgets need before they can be constructed.
QTEST_MAIN(NameListsTest)
#include "tst_namelists.moc"
