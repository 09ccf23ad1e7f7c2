// Inserting, removing, moving, swapping and replacing members keeps each
// member's four blocks together (roster entry, 48 bytes, original trainer's
// name, nickname), sets the count and ends the roster after the last member.
#include "state/party.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <vector>

using namespace velmora;

namespace {

using Roster = std::vector<int>;
constexpr int Egg = 0xFD;
constexpr int End = 0xFF;

// Member j (0..5) is "ABCDEF"[j]: roster entry 1 + j, but C is an egg; every
// byte of its member is 0xA0 + j, of its OT name 0xB0 + j, of its nickname
// 0xC0 + j. N is the member put in.
MemberRecord Original(int j) {
    MemberRecord m;
    m.Roster = static_cast<std::uint8_t>(j == 2 ? Egg : 1 + j);
    m.Mon.Bytes.fill(static_cast<std::uint8_t>(0xA0 + j));
    m.OtName.fill(static_cast<std::uint8_t>(0xB0 + j));
    m.Nickname.fill(static_cast<std::uint8_t>(0xC0 + j));
    return m;
}

MemberRecord NewOne() {
    MemberRecord m;
    m.Roster = 25;
    m.Mon.Bytes.fill(0x19);
    m.OtName.fill(0x29);
    m.Nickname.fill(0x39);
    return m;
}

StateRecords Party(int count) {
    StateRecords records;
    for (int j = 0; j < 6; ++j) {
        const MemberRecord m = Original(j);
        records.PartySpecies.Entries[std::size_t(j)] = m.Roster;
        records.Party[std::size_t(j)] = m.Mon;
        records.OtNames[std::size_t(j)] = m.OtName;
        records.PartyNicknames[std::size_t(j)] = m.Nickname;
    }
    records.PartyCount = static_cast<std::uint8_t>(count);
    return records;
}

// Which member's member bytes, OT name and nickname each slot holds: its
// letter, or '?' when the three are not of one member.
QString Slots(const StateRecords& records) {
    QString held;
    for (std::size_t k = 0; k < 6; ++k) {
        QChar letter = u'?';
        for (int j = 0; j < 7; ++j) {
            const MemberRecord m = j < 6 ? Original(j) : NewOne();
            if (records.Party[k] == m.Mon && records.OtNames[k] == m.OtName &&
                records.PartyNicknames[k] == m.Nickname) {
                letter = j < 6 ? QChar(u'A' + j) : QChar(u'N');
            }
        }
        held += letter;
    }
    return held;
}

Roster RosterOf(const StateRecords& records) {
    return Roster(records.PartySpecies.Entries.begin(), records.PartySpecies.Entries.end());
}

} // namespace

Q_DECLARE_METATYPE(Roster)

class TestParty : public QObject {
    Q_OBJECT

  private slots:
    void operations_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("held");
        QTest::addColumn<Roster>("roster");
        QTest::addColumn<int>("newCount");
        const Roster unchanged = {1, 2, Egg, 4, 5, 6};

        // Insert: the members from the place on move one on, with their blocks.
        QTest::newRow("insert first")
            << 4 << "insert" << 0 << 0 << true << "NABCDF" << Roster{25, 1, 2, Egg, 4, End} << 5;
        QTest::newRow("insert before the egg")
            << 4 << "insert" << 2 << 0 << true << "ABNCDF" << Roster{1, 2, 25, Egg, 4, End} << 5;
        QTest::newRow("insert after the last")
            << 4 << "insert" << 4 << 0 << true << "ABCDNF" << Roster{1, 2, Egg, 4, 25, End} << 5;
        QTest::newRow("insert the sixth")
            << 5 << "insert" << 5 << 0 << true << "ABCDEN" << Roster{1, 2, Egg, 4, 5, 25} << 6;
        QTest::newRow("insert past the count")
            << 4 << "insert" << 5 << 0 << false << "ABCDEF" << unchanged << 4;
        QTest::newRow("insert into a full party")
            << 6 << "insert" << 6 << 0 << false << "ABCDEF" << unchanged << 6;
        // A count of 0 (before the first Pokémon) holds no member: the first
        // one comes in as member 1.
        QTest::newRow("insert with count 0")
            << 0 << "insert" << 0 << 0 << true << "NBCDEF" << Roster{25, End, Egg, 4, 5, 6} << 1;
        QTest::newRow("insert past a count of 0")
            << 0 << "insert" << 1 << 0 << false << "ABCDEF" << unchanged << 0;

        // Remove: the members after it move one back; the slot after the new
        // last member keeps the old last member's bytes, as the game leaves them.
        QTest::newRow("remove first")
            << 4 << "remove" << 0 << 0 << true << "BCDDEF" << Roster{2, Egg, 4, End, 5, 6} << 3;
        QTest::newRow("remove the egg")
            << 4 << "remove" << 2 << 0 << true << "ABDDEF" << Roster{1, 2, 4, End, 5, 6} << 3;
        QTest::newRow("remove the last")
            << 4 << "remove" << 3 << 0 << true << "ABCDEF" << Roster{1, 2, Egg, End, 5, 6} << 3;
        QTest::newRow("remove from six")
            << 6 << "remove" << 1 << 0 << true << "ACDEFF" << Roster{1, Egg, 4, 5, 6, End} << 5;
        QTest::newRow("remove the only member")
            << 1 << "remove" << 0 << 0 << false << "ABCDEF" << unchanged << 1;
        QTest::newRow("remove past the count")
            << 4 << "remove" << 4 << 0 << false << "ABCDEF" << unchanged << 4;

        // Move: the members between move one place; the count stays.
        QTest::newRow("move first to last")
            << 4 << "move" << 0 << 3 << true << "BCDAEF" << Roster{2, Egg, 4, 1, 5, 6} << 4;
        QTest::newRow("move last to first")
            << 4 << "move" << 3 << 0 << true << "DABCEF" << Roster{4, 1, 2, Egg, 5, 6} << 4;
        QTest::newRow("move the egg left")
            << 4 << "move" << 2 << 1 << true << "ACBDEF" << Roster{1, Egg, 2, 4, 5, 6} << 4;
        QTest::newRow("move to its own place")
            << 4 << "move" << 2 << 2 << false << "ABCDEF" << unchanged << 4;
        QTest::newRow("move past the count")
            << 4 << "move" << 1 << 4 << false << "ABCDEF" << unchanged << 4;

        QTest::newRow("swap with the egg")
            << 4 << "swap" << 0 << 2 << true << "CBADEF" << Roster{Egg, 2, 1, 4, 5, 6} << 4;
        QTest::newRow("swap with itself")
            << 4 << "swap" << 1 << 1 << false << "ABCDEF" << unchanged << 4;
        QTest::newRow("swap past the count")
            << 4 << "swap" << 0 << 5 << false << "ABCDEF" << unchanged << 4;

        QTest::newRow("replace the egg")
            << 4 << "replace" << 2 << 0 << true << "ABNDEF" << Roster{1, 2, 25, 4, 5, 6} << 4;
        QTest::newRow("replace past the count")
            << 4 << "replace" << 4 << 0 << false << "ABCDEF" << unchanged << 4;
    }
    void operations() {
        QFETCH(int, count);
        QFETCH(QString, op);
        QFETCH(int, a);
        QFETCH(int, b);
        StateRecords records = Party(count);
        const StateRecords before = records;
        const auto x = std::size_t(a);
        const auto y = std::size_t(b);
        bool done = false;
        if (op == u"insert") {
            done = InsertMember(records, x, NewOne());
        } else if (op == u"remove") {
            done = RemoveMember(records, x);
        } else if (op == u"move") {
            done = MoveMember(records, x, y);
        } else if (op == u"swap") {
            done = SwapMembers(records, x, y);
        } else {
            done = ReplaceMember(records, x, NewOne());
        }
        QTEST(done, "done");
        QTEST(Slots(records), "held");
        QTEST(RosterOf(records), "roster");
        QTEST(int(records.PartyCount), "newCount");
        if (!done) {
            QVERIFY(records == before);
        }
        // Nothing else in the records moves.
        records.Party = before.Party;
        records.PartySpecies = before.PartySpecies;
        records.OtNames = before.OtNames;
        records.PartyNicknames = before.PartyNicknames;
        records.PartyCount = before.PartyCount;
        QVERIFY(records == before);
    }

    // A member read from the records carries its four blocks.
    void memberAt() {
        const StateRecords records = Party(3);
        QCOMPARE(MemberAt(records, 2), Original(2));
        QCOMPARE(MemberAt(records, 5), Original(5));
        QCOMPARE(PartyCountOf(Party(0)), std::size_t{0}); // before the first Pokémon
        QCOMPARE(PartyCountOf(Party(9)), std::size_t{6});
    }

    // Where a member that comes in goes: after the last member while there
    // is room, else over the one selected; dropped on a tab, over that
    // member, or after the last when the tab is past the count.
    void places_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("afterLast");
        QTest::addColumn<QString>("onTab");
        QTest::addColumn<QString>("put"); // the members after PutMember(onTab)
        QTest::newRow("room, a member's tab") << 3 << 1 << "add 3"
                                              << "replace 1"
                                              << "ANCDEF";
        QTest::newRow("room, a tab past the count") << 3 << 4 << "add 3"
                                                    << "add 3"
                                                    << "ABCNEF";
        QTest::newRow("five, the last tab") << 5 << 5 << "add 5"
                                            << "add 5"
                                            << "ABCDEN";
        QTest::newRow("full, the first tab") << 6 << 0 << "replace 0"
                                             << "replace 0"
                                             << "NBCDEF";
        QTest::newRow("full, the egg's tab") << 6 << 2 << "replace 2"
                                             << "replace 2"
                                             << "ABNDEF";
        QTest::newRow("count 0 holds no member") << 0 << 3 << "add 0"
                                                 << "add 0"
                                                 << "NBCDEF";
        QTest::newRow("count 9 is six") << 9 << 4 << "replace 4"
                                        << "replace 4"
                                        << "ABCDNF";
    }
    void places() {
        QFETCH(int, count);
        QFETCH(int, tab);
        const auto text = [](const MemberPlace& p) {
            return QStringLiteral("%1 %2").arg(p.Replace ? "replace" : "add").arg(p.Index);
        };
        StateRecords records = Party(count);
        QTEST(text(PlaceAfterLast(records, std::size_t(tab))), "afterLast");
        const MemberPlace onTab = PlaceOnTab(records, std::size_t(tab));
        QTEST(text(onTab), "onTab");
        QVERIFY(PutMember(records, onTab, NewOne()));
        QTEST(Slots(records), "put");
        QVERIFY(!PutMember(records, {6, true}, NewOne()));
    }

    // A slot holds a member unless its roster entry ends the list or is 0,
    // or its species byte is 0 or above 251; an egg is a member.
    void slotsWithoutMember_data() {
        QTest::addColumn<int>("roster");
        QTest::addColumn<int>("species");
        QTest::addColumn<bool>("holds");
        QTest::newRow("Pikachu") << 25 << 25 << true;
        QTest::newRow("Celebi") << 251 << 251 << true;
        QTest::newRow("an egg") << Egg << 152 << true;
        QTest::newRow("roster and species differ") << 26 << 25 << true;
        QTest::newRow("the end of the list") << End << 25 << false;
        QTest::newRow("roster 0") << 0 << 25 << false;
        QTest::newRow("species 0") << 25 << 0 << false;
        QTest::newRow("species 252") << 25 << 252 << false;
        QTest::newRow("species 255") << End << 255 << false;
    }
    void slotsWithoutMember() {
        QFETCH(int, roster);
        QFETCH(int, species);
        QFETCH(bool, holds);
        StateRecords records = Party(5);
        for (std::size_t k = 0; k < 6; ++k) {
            records.Party[k].SetSpecies(static_cast<std::uint8_t>(1 + k));
        }
        // Slot 4 (index 3) is the one tried; slot 6 is past the count and
        // never listed, whatever it holds.
        records.PartySpecies.Entries[3] = static_cast<std::uint8_t>(roster);
        records.Party[3].SetSpecies(static_cast<std::uint8_t>(species));
        records.PartySpecies.Entries[5] = End;
        QCOMPARE(HoldsMember(records, 3), holds);
        QCOMPARE(SlotsWithoutMember(records),
                 holds ? std::vector<std::size_t>{} : std::vector<std::size_t>{3});
    }
};

QTEST_APPLESS_MAIN(TestParty)
#include "tst_party.moc"
