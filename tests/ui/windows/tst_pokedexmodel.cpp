// The Pokédex tab's model and filter: a tick of "caught" also marks the
// species seen, clearing "seen" also clears "caught", each tick changes only
// its species' bits, a file without a Pokédex takes no tick, and the filter
// finds a species by its number or by any part of its name.
#include "state/bag.h"
#include "ui/windows/pokedexmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace velmora;

namespace {

// The marks of one species: seen, caught.
struct Marks {
    bool Seen;
    bool Caught;
};

// Starts from zeroed flags, so the result holds these two marks and nothing else. Comparing a
// whole PokedexFlags with it therefore also catches a stray bit of another species.
PokedexFlags WithMarks(int species, Marks marks) {
    PokedexFlags flags{};
    bag::SetPokedexBit(flags.Seen, species, marks.Seen);
    bag::SetPokedexBit(flags.Caught, species, marks.Caught);
    return flags;
}

} // namespace

// Qt Test pairs the slots by name: ticks_data, markAll_data and filter_data fill the tables that
// ticks, markAll and filter run through, once per row, while refusals runs once. Each run builds
// its own flags and models, so no test depends on another. Q_OBJECT in a .cpp file needs the moc
// output included at the end.
class PokedexModelTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives the marks before, the box ticked or cleared, and the marks expected after. In
    // "caught marks seen", a tick of Caught turns false, false into true, true.
    void ticks_data() {
        QTest::addColumn<bool>("seen");
        QTest::addColumn<bool>("caught");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("seenAfter");
        QTest::addColumn<bool>("caughtAfter");
        // Held as int because the "column" column is declared as int, and Qt Test wants the
        // streamed type to match the declared one.
        const int seen = PokedexModel::Seen;
        const int caught = PokedexModel::Caught;
        QTest::newRow("caught marks seen") << false << false << caught << true << true << true;
        QTest::newRow("caught of a seen one") << true << false << caught << true << true << true;
        QTest::newRow("uncaught stays seen") << true << true << caught << false << true << false;
        QTest::newRow("seen alone") << false << false << seen << true << true << false;
        QTest::newRow("unseen clears caught") << true << true << seen << false << false << false;
        QTest::newRow("unseen of a seen one") << true << false << seen << false << false << false;
        // A file may hold caught without seen: ticking seen keeps caught.
        QTest::newRow("seen keeps a stored caught")
            << false << true << seen << true << true << true;
    }
    void ticks() {
        QFETCH(bool, seen);
        QFETCH(bool, caught);
        QFETCH(int, column);
        QFETCH(bool, on);
        QFETCH(bool, seenAfter);
        QFETCH(bool, caughtAfter);
        // The first and last species catch an index off by one at either end. Flags and model are
        // new in each round, so the counts below start from nothing.
        for (const int species : {1, 25, 251}) {
            PokedexFlags flags = WithMarks(species, {seen, caught});
            PokedexModel model(&flags, nullptr);
            // The spy records only what is emitted after it is made, so it must exist before
            // setData.
            QSignalSpy changed(&model, &PokedexModel::dataChanged);
            // Rows count from 0 and species from 1: species 25 is row 24.
            const QModelIndex box = model.index(species - 1, column);
            QVERIFY(model.flags(box).testFlag(Qt::ItemIsUserCheckable));
            QVERIFY(model.setData(box, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
            const PokedexFlags expected = WithMarks(species, {seenAfter, caughtAfter});
            // The message names the species, since the row's title is the same for all three.
            QVERIFY2(flags == expected, qPrintable(QString::number(species)));
            const auto shown = [&](int c) {
                return model.data(model.index(species - 1, c), Qt::CheckStateRole).toInt() ==
                       Qt::Checked;
            };
            QCOMPARE(shown(PokedexModel::Seen), seenAfter);
            QCOMPARE(shown(PokedexModel::Caught), caughtAfter);
            // One signal per tick, even where the tick changes both marks.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(model.Count(PokedexModel::Seen), seenAfter ? 1 : 0);
        }
    }

    // Only the two boxes take a tick, only by their check state, and a file
    // without a Pokédex shows every box clear and takes none.
    void refusals() {
        PokedexFlags flags{};
        PokedexModel model(&flags, nullptr);
        for (const int column : {int(PokedexModel::Number), int(PokedexModel::Name)}) {
            const QModelIndex cell = model.index(24, column);
            QVERIFY(!model.flags(cell).testFlag(Qt::ItemIsUserCheckable));
            QVERIFY(!model.setData(cell, Qt::Checked, Qt::CheckStateRole));
        }
        // The box itself would take a tick; here the role alone must make the model refuse.
        QVERIFY(!model.setData(model.index(24, PokedexModel::Seen), true, Qt::EditRole));
        QVERIFY(flags == PokedexFlags{});

        // Without flags the model still lists all the species, and MarkAll must do nothing rather
        // than write through the null pointer.
        PokedexModel none(nullptr, nullptr);
        QCOMPARE(none.rowCount(), 251);
        const QModelIndex box = none.index(24, PokedexModel::Caught);
        QVERIFY(!none.flags(box).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!none.setData(box, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(none.data(box, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        none.MarkAll(PokedexModel::Mark::AllCaught);
        QCOMPARE(none.Count(PokedexModel::Caught), 0);
    }

    // The buttons' marks: species 1..251 only, the bits after them stay.
    void markAll_data() {
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("seen");
        QTest::addColumn<int>("caught");
        // The 1 is species 7, which markAll marks as caught beforehand: marking all as seen must
        // leave caught marks as they were.
        QTest::newRow("all seen") << int(PokedexModel::Mark::AllSeen) << 251 << 1;
        QTest::newRow("all caught") << int(PokedexModel::Mark::AllCaught) << 251 << 251;
        QTest::newRow("clear all") << int(PokedexModel::Mark::ClearAll) << 0 << 0;
    }
    void markAll() {
        QFETCH(int, mark);
        QFETCH(int, seen);
        QFETCH(int, caught);
        PokedexFlags flags = WithMarks(7, {true, true});
        // Byte 31 starts at bit 248, so species 249 to 251 take its bits 0 to 2 and 0xF8 covers
        // bits 3 to 7. Setting them also shows that Count leaves them out: after "clear all" it
        // must give 0 although they are still set.
        flags.Seen[31] |= 0xF8; // the five bits after species 251
        flags.Caught[31] |= 0xF8;
        PokedexModel model(&flags, nullptr);
        model.MarkAll(static_cast<PokedexModel::Mark>(mark));
        QCOMPARE(model.Count(PokedexModel::Seen), seen);
        QCOMPARE(model.Count(PokedexModel::Caught), caught);
        QCOMPARE(flags.Seen[31] & 0xF8, 0xF8);
        QCOMPARE(flags.Caught[31] & 0xF8, 0xF8);
    }

    void filter_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QList<int>>("species");
        QTest::newRow("a name, any case") << "pIkA" << QList<int>{25};
        QTest::newRow("part of names") << "nidoran" << QList<int>{29, 32};
        QTest::newRow("inside a name") << "bat" << QList<int>{41, 42, 169};
        // Digits are not matched as part of a number, or 125, 225, 250 and 251 would be found too.
        QTest::newRow("a number is the whole number") << "25" << QList<int>{25};
        // The blanks around the number must not matter.
        QTest::newRow("the last number") << " 251 " << QList<int>{251};
        QTest::newRow("a number no species has") << "252" << QList<int>{};
        QTest::newRow("the game's spelling") << "MR.M" << QList<int>{122};
        // The sign alone tells the two Nidoran apart: 29 has it in its name, 32 does not.
        QTest::newRow("game text") << QStringLiteral("\u2640") << QList<int>{29};
        QTest::newRow("nothing") << "zzz" << QList<int>{};
    }
    void filter() {
        QFETCH(QString, find);
        QFETCH(QList<int>, species);
        PokedexFlags flags{};
        PokedexModel model(&flags, nullptr);
        PokedexFilter filter;
        filter.setSourceModel(&model);
        filter.SetFind(find);
        // The numbers are collected in row order, so the comparison checks the order of the
        // species as well as which ones are shown.
        QList<int> shown;
        for (int r = 0; r < filter.rowCount(); ++r) {
            shown << filter.index(r, PokedexModel::Number).data().toInt();
        }
        QCOMPARE(shown, species);
        // A tick through the filter reaches the species shown.
        if (!species.isEmpty()) {
            // Row 0 of the filter is seldom row 0 of the model: for "bat" it is species 41, the
            // model's row 40. Reading the bits from the flags shows that the tick was mapped to
            // that species.
            QVERIFY(filter.setData(filter.index(0, PokedexModel::Caught), Qt::Checked,
                                   Qt::CheckStateRole));
            QVERIFY(bag::PokedexBit(flags.Caught, species[0]));
            QVERIFY(bag::PokedexBit(flags.Seen, species[0]));
        }
        // An empty text must bring back every row on a filter that has already been narrowed.
        filter.SetFind(QString());
        QCOMPARE(filter.rowCount(), 251);
    }
};

QTEST_MAIN(PokedexModelTest)
#include "tst_pokedexmodel.moc"
