// The day-care: its bytes at the game's addresses, its flags, the game's two
// operations that move a member between the party and the day-care (and
// their refusals), and the hints the day-care window shows.
#include "state/boxconversions.h"
#include "state/daycare.h"
#include "state/daycarehints.h"
#include "state/newmember.h"
#include "state/pk2.h"

#include <QtTest>

#include <functional>
#include <string>
#include <vector>

using namespace velmora;

namespace {

using Bytes = std::vector<int>;
using Prepare = std::function<void(StateRecords&, DayCare&)>;
using Kinds = std::vector<std::pair<DayCareRow, DayCareHintKind>>;

// "GOLD", ID 12345.
const Trainer Player = {12345, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}};

MemberRecord Member(std::uint8_t species, int level) {
    return *rules::NewMember(species, level, {{10, 9, 8, 7}, false, 0, {}}, Player);
}

// A party of the given members, as the game keeps one.
StateRecords PartyOf(const std::vector<MemberRecord>& members) {
    StateRecords records;
    records.PartySpecies.Entries.fill(0xFF);
    for (std::size_t i = 0; i < members.size(); ++i) {
        records.PartySpecies.Entries[i] = members[i].Roster;
        records.Party[i] = members[i].Mon;
        records.OtNames[i] = members[i].OtName;
        records.PartyNicknames[i] = members[i].Nickname;
    }
    records.PartyCount = static_cast<std::uint8_t>(members.size());
    return records;
}

// Pikachu 10, Magikarp 20, Bulbasaur 15.
StateRecords Party3() {
    return PartyOf({Member(25, 10), Member(129, 20), Member(1, 15)});
}

// Parent 1 a Pikachu left at 10 that has grown to 12 (exp 1728), parent 2 a
// Magikarp left at 20, and an egg of Pichu; every flag bit set.
DayCare Full() {
    DayCare dayCare;
    dayCare.ManFlags = 0xFF;
    dayCare.Parent1 = ToBoxMon(Member(25, 10));
    dayCare.Parent1.SetExperience(1728);
    dayCare.LadyFlags = 0xFF;
    dayCare.StepsToEgg = 200;
    dayCare.MotherOrNonDitto = 1;
    dayCare.Parent2 = ToBoxMon(Member(129, 20));
    dayCare.Egg = ToBoxMon(Member(172, 5));
    return dayCare;
}

// An empty day-care: no flag set, nothing in the slots.
DayCare Empty() {
    return DayCare{};
}

std::string Name(std::uint8_t species) {
    return std::to_string(species) + "-Name";
}

} // namespace

Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(DayCareSlot)
Q_DECLARE_METATYPE(DayCareRefusal)
Q_DECLARE_METATYPE(Kinds)

class TestDayCare : public QObject {
    Q_OBJECT

  private slots:
    // The day-care lies at the game's work-RAM addresses less 0x9EE0:
    // wDayCareMan 0xDC40, wBreedMon1Nickname 0xDC41, wDayCareLady 0xDC77,
    // wStepsToEgg 0xDC78, wBreedMotherOrNonDitto 0xDC79, wBreedMon2Nickname
    // 0xDC7A, wEggMonNickname 0xDCB0; each member's OT name 11 bytes after
    // its nickname and its 32 bytes 22 after.
    void offsets() {
        QCOMPARE(daycare::ManOffset, std::size_t(0xDC40 - 0x9EE0));
        QCOMPARE(daycare::Parent1Offset, std::size_t(0xDC41 - 0x9EE0));
        QCOMPARE(daycare::LadyOffset, std::size_t(0xDC77 - 0x9EE0));
        QCOMPARE(daycare::StepsToEggOffset, std::size_t(0xDC78 - 0x9EE0));
        QCOMPARE(daycare::MotherOffset, std::size_t(0xDC79 - 0x9EE0));
        QCOMPARE(daycare::Parent2Offset, std::size_t(0xDC7A - 0x9EE0));
        QCOMPARE(daycare::EggOffset, std::size_t(0xDCB0 - 0x9EE0));
        QCOMPARE(daycare::End, std::size_t(0x3E06));
        QCOMPARE(daycare::Width, std::size_t(166));
    }

    // Each field comes from its bytes (nickname, OT name, then the member's
    // 32 bytes), and encoding gives back every byte.
    void decodeEncode() {
        DayCareBytes bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        const auto at = [&bytes](std::size_t fileOffset, std::size_t count) {
            const std::size_t i = fileOffset - 0x3D60;
            return Bytes(bytes.begin() + std::ptrdiff_t(i),
                         bytes.begin() + std::ptrdiff_t(i + count));
        };
        const DayCare dayCare = DecodeDayCare(bytes);
        QCOMPARE(int(dayCare.ManFlags), 3);
        QCOMPARE(Bytes(dayCare.Parent1.Nickname.begin(), dayCare.Parent1.Nickname.end()),
                 at(0x3D61, 11));
        QCOMPARE(Bytes(dayCare.Parent1.OtName.begin(), dayCare.Parent1.OtName.end()),
                 at(0x3D6C, 11));
        QCOMPARE(Bytes(dayCare.Parent1.Bytes.begin(), dayCare.Parent1.Bytes.end()), at(0x3D77, 32));
        QCOMPARE(int(dayCare.LadyFlags), at(0x3D97, 1)[0]);
        QCOMPARE(int(dayCare.StepsToEgg), at(0x3D98, 1)[0]);
        QCOMPARE(int(dayCare.MotherOrNonDitto), at(0x3D99, 1)[0]);
        QCOMPARE(Bytes(dayCare.Parent2.Nickname.begin(), dayCare.Parent2.Nickname.end()),
                 at(0x3D9A, 11));
        QCOMPARE(Bytes(dayCare.Parent2.OtName.begin(), dayCare.Parent2.OtName.end()),
                 at(0x3DA5, 11));
        QCOMPARE(Bytes(dayCare.Parent2.Bytes.begin(), dayCare.Parent2.Bytes.end()), at(0x3DB0, 32));
        QCOMPARE(Bytes(dayCare.Egg.Nickname.begin(), dayCare.Egg.Nickname.end()), at(0x3DD0, 11));
        QCOMPARE(Bytes(dayCare.Egg.OtName.begin(), dayCare.Egg.OtName.end()), at(0x3DDB, 11));
        QCOMPARE(Bytes(dayCare.Egg.Bytes.begin(), dayCare.Egg.Bytes.end()), at(0x3DE6, 32));
        QVERIFY(EncodeDayCare(dayCare) == bytes);
    }

    // Each flag's setter changes its own bit and keeps the others, from all
    // set and from all clear.
    void flags_data() {
        QTest::addColumn<std::function<void(DayCare&, bool)>>("set");
        QTest::addColumn<int>("man");
        QTest::addColumn<int>("lady");
        using Set = std::function<void(DayCare&, bool)>;
        QTest::newRow("parent 1") << Set([](DayCare& d, bool on) {
            d.SetHasParent(DayCareSlot::Man, on);
        }) << 0x01 << 0x00;
        QTest::newRow("parent 2") << Set([](DayCare& d, bool on) {
            d.SetHasParent(DayCareSlot::Lady, on);
        }) << 0x00 << 0x01;
        QTest::newRow("the two get along")
            << Set([](DayCare& d, bool on) { d.SetCompatible(on); }) << 0x20 << 0x00;
        QTest::newRow("egg ready")
            << Set([](DayCare& d, bool on) { d.SetEggReady(on); }) << 0x40 << 0x00;
        QTest::newRow("the man's greeting")
            << Set([](DayCare& d, bool on) { d.SetIntroSeen(DayCareSlot::Man, on); }) << 0x80
            << 0x00;
        QTest::newRow("the lady's greeting")
            << Set([](DayCare& d, bool on) { d.SetIntroSeen(DayCareSlot::Lady, on); }) << 0x00
            << 0x80;
    }
    void flags() {
        QFETCH(std::function<void(DayCare&, bool)>, set);
        QFETCH(int, man);
        QFETCH(int, lady);
        DayCare allSet;
        allSet.ManFlags = 0xFF;
        allSet.LadyFlags = 0xFF;
        set(allSet, false);
        QCOMPARE(int(allSet.ManFlags), 0xFF & ~man);
        QCOMPARE(int(allSet.LadyFlags), 0xFF & ~lady);
        DayCare clear;
        set(clear, true);
        QCOMPARE(int(clear.ManFlags), man);
        QCOMPARE(int(clear.LadyFlags), lady);
        // Each getter reads its bit.
        DayCare one;
        one.ManFlags = static_cast<std::uint8_t>(man);
        one.LadyFlags = static_cast<std::uint8_t>(lady);
        const int seen = int(one.HasParent(DayCareSlot::Man)) +
                         int(one.HasParent(DayCareSlot::Lady)) + int(one.Compatible()) +
                         int(one.EggReady()) + int(one.IntroSeen(DayCareSlot::Man)) +
                         int(one.IntroSeen(DayCareSlot::Lady));
        QCOMPARE(seen, 1);
    }

    // Taking a parent back: the member the game hands back goes after the
    // last one; the slot's flag and the man's mark that the two get along are
    // cleared; the slot keeps its bytes; the other parent, the egg, the egg's
    // flag, the steps, the mother byte and every other bit stay.
    void takeBack_data() {
        QTest::addColumn<DayCareSlot>("slot");
        QTest::addColumn<int>("man");
        QTest::addColumn<int>("lady");
        QTest::newRow("parent 1 from the man") << DayCareSlot::Man << 0xDE << 0xFF;
        QTest::newRow("parent 2 from the lady") << DayCareSlot::Lady << 0xDF << 0xFE;
    }
    void takeBack() {
        QFETCH(DayCareSlot, slot);
        StateRecords records = Party3();
        DayCare dayCare = Full();
        const DayCare before = dayCare;
        QCOMPARE(TakeBackRefusal(records, dayCare, slot), DayCareRefusal::None);
        QVERIFY(TakeBackParent(records, dayCare, slot));

        QCOMPARE(int(records.PartyCount), 4);
        const MemberRecord handedBack = *TakeOutOfDayCare(before.Parent(slot));
        QVERIFY(MemberAt(records, 3) == handedBack);
        QCOMPARE(int(records.PartySpecies.Entries[4]), 0xFF);
        QVERIFY(MemberAt(records, 0) == Member(25, 10));
        QVERIFY(MemberAt(records, 2) == Member(1, 15));

        DayCare expected = before;
        QTEST(int(dayCare.ManFlags), "man");
        QTEST(int(dayCare.LadyFlags), "lady");
        expected.ManFlags = dayCare.ManFlags;
        expected.LadyFlags = dayCare.LadyFlags;
        QVERIFY(dayCare == expected);

        // The one handed back from parent 1 grew from 10 to 12: level 12, its
        // experience the least of 12 (1728); it knew 84 45 39 86, and 98 (at
        // 11) shifts them and goes last.
        if (slot == DayCareSlot::Man) {
            QCOMPARE(int(handedBack.Mon.Level()), 12);
            QCOMPARE(handedBack.Mon.Experience(), 1728u);
            QCOMPARE(int(handedBack.Mon.Move(0)), 45);
            QCOMPARE(int(handedBack.Mon.Move(3)), 98);
        }
    }

    // When the day-care refuses to hand a parent back, nothing changes.
    void takeBackRefused_data() {
        QTest::addColumn<DayCareSlot>("slot");
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<DayCareRefusal>("refusal");
        QTest::newRow("the party holds six")
            << DayCareSlot::Man << Prepare([](StateRecords& r, DayCare&) {
                   r = PartyOf({Member(25, 5), Member(25, 6), Member(25, 7), Member(25, 8),
                                Member(25, 9), Member(25, 10)});
               })
            << DayCareRefusal::PartyFull;
        QTest::newRow("no parent with the lady, though her place holds one")
            << DayCareSlot::Lady
            << Prepare([](StateRecords&, DayCare& d) { d.SetHasParent(DayCareSlot::Lady, false); })
            << DayCareRefusal::NoParent;
        QTest::newRow("a flag for species 0")
            << DayCareSlot::Man
            << Prepare([](StateRecords&, DayCare& d) { d.Parent1.SetSpecies(0); })
            << DayCareRefusal::UnknownSpecies;
        QTest::newRow("a flag for species 252")
            << DayCareSlot::Lady
            << Prepare([](StateRecords&, DayCare& d) { d.Parent2.SetSpecies(252); })
            << DayCareRefusal::UnknownSpecies;
    }
    void takeBackRefused() {
        QFETCH(DayCareSlot, slot);
        QFETCH(Prepare, prepare);
        StateRecords records = Party3();
        DayCare dayCare = Full();
        prepare(records, dayCare);
        const StateRecords recordsBefore = records;
        const DayCare dayCareBefore = dayCare;
        QTEST(TakeBackRefusal(records, dayCare, slot), "refusal");
        QVERIFY(!TakeBackParent(records, dayCare, slot));
        QVERIFY(records == recordsBefore);
        QVERIFY(dayCare == dayCareBefore);
    }

    // Putting a member in: its first 32 bytes and names go into the slot, it
    // leaves the party, and the slot's flag and that person's greeting bit
    // are set; the man's mark that the two get along, the steps, the mother
    // byte, the egg and the other bits stay.
    void putIn_data() {
        QTest::addColumn<DayCareSlot>("slot");
        QTest::addColumn<int>("manBefore");
        QTest::addColumn<int>("ladyBefore");
        QTest::addColumn<int>("man");
        QTest::addColumn<int>("lady");
        QTest::newRow("to the man") << DayCareSlot::Man << 0x00 << 0x00 << 0x81 << 0x00;
        QTest::newRow("to the lady while the man keeps one")
            << DayCareSlot::Lady << 0x81 << 0x00 << 0x81 << 0x81;
        QTest::newRow("bits not the day-care's stay")
            << DayCareSlot::Man << 0x5E << 0x7E << 0xDF << 0x7E;
        QTest::newRow("the egg ready stays") << DayCareSlot::Lady << 0x41 << 0x80 << 0x41 << 0x81;
    }
    void putIn() {
        QFETCH(DayCareSlot, slot);
        QFETCH(int, manBefore);
        QFETCH(int, ladyBefore);
        StateRecords records = Party3();
        DayCare dayCare = Full();
        dayCare.ManFlags = static_cast<std::uint8_t>(manBefore);
        dayCare.LadyFlags = static_cast<std::uint8_t>(ladyBefore);
        const DayCare before = dayCare;
        const MemberRecord magikarp = MemberAt(records, 1);

        QCOMPARE(PutInRefusal(records, dayCare, slot, 1), DayCareRefusal::None);
        QVERIFY(PutInDayCare(records, dayCare, slot, 1));

        QCOMPARE(int(records.PartyCount), 2);
        QVERIFY(MemberAt(records, 0) == Member(25, 10));
        QVERIFY(MemberAt(records, 1) == Member(1, 15));
        QCOMPARE(int(records.PartySpecies.Entries[2]), 0xFF);

        QTEST(int(dayCare.ManFlags), "man");
        QTEST(int(dayCare.LadyFlags), "lady");
        DayCare expected = before;
        expected.ManFlags = dayCare.ManFlags;
        expected.LadyFlags = dayCare.LadyFlags;
        expected.Parent(slot) = ToBoxMon(magikarp);
        QVERIFY(dayCare == expected);
    }

    // When the day-care refuses a member, nothing changes.
    void putInRefused_data() {
        QTest::addColumn<DayCareSlot>("slot");
        QTest::addColumn<int>("index");
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<DayCareRefusal>("refusal");
        const Prepare none = [](StateRecords&, DayCare&) {};
        QTest::newRow("the man keeps one")
            << DayCareSlot::Man << 1
            << Prepare([](StateRecords&, DayCare& d) { d.ManFlags = 0x01; })
            << DayCareRefusal::SlotTaken;
        QTest::newRow("the lady keeps one")
            << DayCareSlot::Lady << 1
            << Prepare([](StateRecords&, DayCare& d) { d.LadyFlags = 0x81; })
            << DayCareRefusal::SlotTaken;
        QTest::newRow("no member there")
            << DayCareSlot::Man << 3 << none << DayCareRefusal::NoSuchMember;
        QTest::newRow("the only member")
            << DayCareSlot::Man << 0
            << Prepare([](StateRecords& r, DayCare&) { r = PartyOf({Member(25, 10)}); })
            << DayCareRefusal::OnlyMember;
        QTest::newRow("an egg") << DayCareSlot::Man << 1 << Prepare([](StateRecords& r, DayCare&) {
            r.PartySpecies.Entries[1] = 0xFD;
        }) << DayCareRefusal::Egg;
        QTest::newRow("the last one standing")
            << DayCareSlot::Man << 1 << Prepare([](StateRecords& r, DayCare&) {
                   r.Party[0].SetHp(0);
                   r.Party[2].SetHp(0);
               })
            << DayCareRefusal::LastHealthy;
        QTest::newRow("an egg does not stand")
            << DayCareSlot::Man << 1 << Prepare([](StateRecords& r, DayCare&) {
                   r.Party[0].SetHp(0);
                   r.PartySpecies.Entries[2] = 0xFD;
                   r.Party[2].SetHp(0);
               })
            << DayCareRefusal::LastHealthy;
        QTest::newRow("holding Flower Mail")
            << DayCareSlot::Lady << 1
            << Prepare([](StateRecords& r, DayCare&) { r.Party[1].SetHeldItem(0x9E); })
            << DayCareRefusal::HoldsMail;
        QTest::newRow("holding Mirage Mail")
            << DayCareSlot::Lady << 1
            << Prepare([](StateRecords& r, DayCare&) { r.Party[1].SetHeldItem(0xBD); })
            << DayCareRefusal::HoldsMail;
        QTest::newRow("species 0")
            << DayCareSlot::Man << 1
            << Prepare([](StateRecords& r, DayCare&) { r.Party[1].SetSpecies(0); })
            << DayCareRefusal::UnknownSpecies;
    }
    void putInRefused() {
        QFETCH(DayCareSlot, slot);
        QFETCH(int, index);
        QFETCH(Prepare, prepare);
        StateRecords records = Party3();
        DayCare dayCare = Empty();
        prepare(records, dayCare);
        const StateRecords recordsBefore = records;
        const DayCare dayCareBefore = dayCare;
        QTEST(PutInRefusal(records, dayCare, slot, std::size_t(index)), "refusal");
        QVERIFY(!PutInDayCare(records, dayCare, slot, std::size_t(index)));
        QVERIFY(records == recordsBefore);
        QVERIFY(dayCare == dayCareBefore);
    }

    // A fainted member may go while another stands; so may one holding an
    // item that is not mail.
    void putInAllowed_data() {
        QTest::addColumn<Prepare>("prepare");
        QTest::newRow("itself fainted")
            << Prepare([](StateRecords& r, DayCare&) { r.Party[1].SetHp(0); });
        QTest::newRow("one other standing")
            << Prepare([](StateRecords& r, DayCare&) { r.Party[0].SetHp(0); });
        QTest::newRow("holding item 0x9D")
            << Prepare([](StateRecords& r, DayCare&) { r.Party[1].SetHeldItem(0x9D); });
        QTest::newRow("holding item 0xBE")
            << Prepare([](StateRecords& r, DayCare&) { r.Party[1].SetHeldItem(0xBE); });
        QTest::newRow("holding item 0xB4")
            << Prepare([](StateRecords& r, DayCare&) { r.Party[1].SetHeldItem(0xB4); });
    }
    void putInAllowed() {
        QFETCH(Prepare, prepare);
        StateRecords records = Party3();
        DayCare dayCare = Empty();
        prepare(records, dayCare);
        QVERIFY(PutInDayCare(records, dayCare, DayCareSlot::Man, 1));
        QCOMPARE(int(records.PartyCount), 2);
    }

    // The ten kinds of mail: Flower Mail (0x9E), Surf Mail (0xB5) to Mirage
    // Mail (0xBD).
    void mail() {
        for (int item = 0; item < 256; ++item) {
            const bool mail = item == 0x9E || (item >= 0xB5 && item <= 0xBD);
            QCOMPARE(IsMail(static_cast<std::uint8_t>(item)), mail);
        }
    }

    // In and back out again: both parents in, the second back: the first
    // stays, and the two no longer get along.
    void inAndOut() {
        StateRecords records = Party3();
        DayCare dayCare = Empty();
        QVERIFY(PutInDayCare(records, dayCare, DayCareSlot::Man, 0));
        QVERIFY(PutInDayCare(records, dayCare, DayCareSlot::Lady, 0));
        QCOMPARE(int(records.PartyCount), 1);
        QCOMPARE(PutInRefusal(records, dayCare, DayCareSlot::Man, 0), DayCareRefusal::SlotTaken);
        dayCare.SetCompatible(true); // as the game would, for this pair
        QVERIFY(TakeBackParent(records, dayCare, DayCareSlot::Lady));
        QCOMPARE(int(records.PartyCount), 2);
        QVERIFY(MemberAt(records, 1) == Member(129, 20));
        QVERIFY(dayCare.HasParent(DayCareSlot::Man));
        QVERIFY(!dayCare.HasParent(DayCareSlot::Lady));
        QVERIFY(!dayCare.Compatible());
        QVERIFY(dayCare.Parent2 == ToBoxMon(Member(129, 20)));
        QCOMPARE(TakeBackRefusal(records, dayCare, DayCareSlot::Lady), DayCareRefusal::NoParent);
    }

    // A parent as a member file carries it in box form: decoded, the party
    // takes it out of that form at its stored level; the egg goes as an egg.
    // Placed back into a slot it gives the same bytes and sets the flags.
    void fileMember() {
        const DayCare dayCare = Full();
        const MemberRecord file = AsFileMember(dayCare.Parent1);
        QVERIFY(IsInBoxForm(file.Mon));
        QCOMPARE(int(file.Roster), 25);
        const Pk2Result read = DecodePk2(EncodePk2(file), "p.pk2");
        QVERIFY2(read.Member.has_value(), read.Error.c_str());
        QVERIFY(read.TakenOutOfBox);
        QCOMPARE(int(read.Member->Mon.Level()), 10);
        QVERIFY(read.Member->Mon.Hp() != 0);
        QCOMPARE(int(AsFileMember(dayCare.Egg, true).Roster), int(layout::EggSpecies));

        DayCare empty = Empty();
        QVERIFY(PlaceParent(empty, DayCareSlot::Lady, *read.Member));
        QVERIFY(empty.Parent2 == dayCare.Parent1);
        QCOMPARE(int(empty.LadyFlags), int(daycare::LadyHasParentBit | daycare::IntroSeenBit));
        QCOMPARE(int(empty.ManFlags), 0);
    }

    // An egg or an unknown species is not placed, and nothing changes.
    void placeRefused_data() {
        QTest::addColumn<int>("roster");
        QTest::addColumn<int>("species");
        QTest::addColumn<DayCareRefusal>("refusal");
        QTest::newRow("egg") << int(layout::EggSpecies) << 172 << DayCareRefusal::Egg;
        QTest::newRow("species 0") << 0 << 0 << DayCareRefusal::UnknownSpecies;
        QTest::newRow("species 252") << 252 << 252 << DayCareRefusal::UnknownSpecies;
        QTest::newRow("sound") << 25 << 25 << DayCareRefusal::None;
    }
    void placeRefused() {
        QFETCH(int, roster);
        QFETCH(int, species);
        QFETCH(DayCareRefusal, refusal);
        MemberRecord member = Member(25, 10);
        member.Roster = static_cast<std::uint8_t>(roster);
        member.Mon.SetSpecies(static_cast<std::uint8_t>(species));
        QCOMPARE(PlaceRefusal(member), refusal);
        DayCare dayCare = Full();
        dayCare.LadyFlags = 0;
        const DayCare before = dayCare;
        QCOMPARE(PlaceParent(dayCare, DayCareSlot::Lady, member), refusal == DayCareRefusal::None);
        QCOMPARE(dayCare == before, refusal != DayCareRefusal::None);
        QCOMPARE(RefusalText(refusal).empty(), refusal == DayCareRefusal::None);
    }

    // Clearing a slot: its bytes 0, its flag and the pair's mark off; the
    // other flag bits, the other parent and the egg stay.
    void clear() {
        DayCare dayCare = Full();
        ClearParent(dayCare, DayCareSlot::Man);
        QVERIFY(dayCare.Parent1 == BoxMon{});
        QCOMPARE(int(dayCare.ManFlags),
                 0xFF & ~(daycare::ManHasParentBit | daycare::CompatibleBit));
        QVERIFY(dayCare.Parent2 == Full().Parent2);
        QVERIFY(dayCare.Egg == Full().Egg);
        QCOMPARE(int(EncodeDayCare(dayCare)[1]), 0);
    }

    // The egg's species: one of the 251 keeps the man's egg flag, none clears
    // it; the rest of the egg stays.
    void eggSpecies_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<bool>("ready");
        QTest::newRow("Togepi") << 175 << true;
        QTest::newRow("none") << 0 << false;
        QTest::newRow("past 251") << 252 << false;
    }
    void eggSpecies() {
        QFETCH(int, species);
        QFETCH(bool, ready);
        DayCare dayCare = Full();
        SetEggSpecies(dayCare, static_cast<std::uint8_t>(species));
        QCOMPARE(int(dayCare.Egg.Species()), species);
        QCOMPARE(dayCare.EggReady(), ready);
        QCOMPARE(int(dayCare.ManFlags | daycare::EggReadyBit), 0xFF);
        BoxMon egg = Full().Egg;
        egg.SetSpecies(static_cast<std::uint8_t>(species));
        QVERIFY(dayCare.Egg == egg);
    }

    // A state taken in a battle: the battle notice and what a move of the
    // party's members does then; none outside a battle.
    void battleHint() {
        QVERIFY(DayCareBattleHint(0).empty());
        for (const std::uint8_t mode : {1, 2, 7}) {
            const std::string hint = DayCareBattleHint(mode);
            QVERIFY(hint.starts_with("This state was taken during a"));
            QVERIFY(hint.ends_with("stands in the active one's place."));
        }
    }

    // Which hints hold, and for each case the words of the first.
    void hints_data() {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<Kinds>("kinds");
        QTest::addColumn<QString>("text");
        using R = DayCareRow;
        using K = DayCareHintKind;
        const auto row = [](const char* name, Prepare prepare, Kinds kinds, const char* text) {
            QTest::newRow(name) << prepare << kinds << QString::fromUtf8(text);
        };
        row(
            "two parents getting along", [](StateRecords&, DayCare&) {}, {}, "");
        row(
            "an empty day-care", [](StateRecords&, DayCare& d) { d = DayCare{}; }, {}, "");
        row(
            "the man's flag without a parent",
            [](StateRecords&, DayCare& d) { d.Parent1.SetSpecies(0); },
            {{R::Parent1, K::FlagWithoutParent}},
            "The day-care man's flag says he keeps a Pok\u00e9mon, but parent 1's species is 0, "
            "none of the game's 251: it cannot be taken back.");
        row(
            "the lady's flag without a parent",
            [](StateRecords&, DayCare& d) { d.Parent2.SetSpecies(252); },
            {{R::Parent2, K::FlagWithoutParent}},
            "The day-care lady's flag says she keeps a Pok\u00e9mon, but parent 2's species is "
            "252, none of the game's 251: it cannot be taken back.");
        row(
            "a parent taken back leaves its bytes",
            [](StateRecords&, DayCare& d) {
                d.SetHasParent(DayCareSlot::Lady, false);
                d.SetCompatible(false);
            },
            {{R::Parent2, K::ParentWithoutFlag}},
            "Parent 2's place still holds 129-Name, but the day-care lady's flag says she keeps "
            "none: the game treats the place as empty (it leaves a Pok\u00e9mon's bytes there "
            "when it is taken back).");
        row(
            "an egg ready without an egg",
            [](StateRecords&, DayCare& d) {
                d.SetEggReady(true);
                d.Egg.SetSpecies(0);
            },
            {{R::Egg, K::EggReadyWithoutEgg}},
            "The day-care man says an egg is ready, but the egg's species is 0, none of the "
            "game's 251: the egg he would hand over is not a Pok\u00e9mon.");
        row(
            "getting along without a pair",
            [](StateRecords&, DayCare& d) {
                d.SetHasParent(DayCareSlot::Man, false);
                d.Parent1.SetSpecies(0);
            },
            {{R::Egg, K::CompatibleWithoutPair}},
            "The day-care man's mark that the two get along is set while the day-care does not "
            "keep two Pok\u00e9mon: the game keeps counting steps and may still say an egg is "
            "ready, made from the bytes left in the day-care.");
        row(
            "a pair that does not breed", [](StateRecords&, DayCare& d) { d.SetCompatible(false); },
            {{R::Egg, K::PairNotBreeding}},
            "Both parents are in the day-care, but the man's mark that the two get along is "
            "clear, so no egg will come. The game sets it only when it finds the two compatible "
            "as the second one is left in its day-care; this editor does not.");
        row(
            "a pair whose egg is ready",
            [](StateRecords&, DayCare& d) {
                d.SetCompatible(false);
                d.SetEggReady(true);
            },
            {}, "");
        row(
            "everything at once",
            [](StateRecords&, DayCare& d) {
                d.SetHasParent(DayCareSlot::Man, false);
                d.Parent2.SetSpecies(0);
                d.SetEggReady(true);
                d.Egg.SetSpecies(0);
            },
            {{R::Parent1, K::ParentWithoutFlag},
             {R::Parent2, K::FlagWithoutParent},
             {R::Egg, K::EggReadyWithoutEgg},
             {R::Egg, K::CompatibleWithoutPair}},
            "Parent 1's place still holds 25-Name, but the day-care man's flag says he keeps "
            "none: the game treats the place as empty (it leaves a Pok\u00e9mon's bytes there "
            "when it is taken back).");
    }
    void hints() {
        QFETCH(Prepare, prepare);
        QFETCH(Kinds, kinds);
        QFETCH(QString, text);
        StateRecords records;
        DayCare dayCare = Full();
        dayCare.ManFlags = 0xA1; // parent 1, the two get along, greeting heard
        dayCare.LadyFlags = 0x81;
        prepare(records, dayCare);
        const std::vector<DayCareHint> hints = DayCareHints(dayCare, Name);
        Kinds got;
        for (const DayCareHint& hint : hints) {
            got.emplace_back(hint.Row, hint.Kind);
        }
        QCOMPARE(got, kinds);
        QCOMPARE(hints.empty() ? QString() : QString::fromStdString(hints.front().Text), text);
    }
};

QTEST_APPLESS_MAIN(TestDayCare)
#include "tst_daycare.moc"
