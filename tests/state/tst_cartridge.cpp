// The cartridge's memory: the save the generator makes passes every check of
// the game; the checksums follow an edit of the bytes they cover and only
// then; a box decodes and encodes every byte; putting in, taking out and
// moving keep each list packed as the game keeps it; the box in use is read
// from its live copy and written to both; and the search of a state's bytes
// finds exactly one complete image or none.
#include "codecs/basedata.h"
#include "state/cartridge.h"
#include "state/cartridgefile.h"
#include "state/newmember.h"
#include "support/cartridgegen.h"
#include "support/statefixture.h"

#include <QtTest>

#include <algorithm>
#include <set>

using namespace velmora;
using fixture::Bytes;
using fixture::MemberPlan;

namespace {

using Edits = QList<QPair<int, int>>; // offset, new byte
using Ints = QList<int>;

// The states here: random bytes of seed 3, with the player ID 12345, GOLD.
constexpr std::uint32_t StateSeed = 3;
fixture::PlayerBytes Player() {
    return fixture::PlayerOfState(fixture::SaneState(StateSeed));
}

// A save with members in three boxes, box 3 (number 2) in use.
fixture::CartridgePlan SomePlan() {
    fixture::CartridgePlan plan;
    plan.Player = Player();
    plan.Party = {{155, 14}, {16, 7}};
    plan.Boxes[0] = {{25, 12}, {172, 5, true}, {1, 30}};
    plan.Boxes[2] = {{152, 9}, {7, 22}};
    plan.Boxes[13] = {{249, 45}};
    plan.CurrentBox = 2;
    plan.Fill = true;
    plan.Seed = 5;
    return plan;
}

// A member marked by its species byte and a fill of every other byte.
BoxMon Marked(int species) {
    BoxMon mon;
    mon.Bytes.fill(static_cast<std::uint8_t>(species));
    mon.OtName.fill(static_cast<std::uint8_t>(species ^ 0x55));
    mon.Nickname.fill(static_cast<std::uint8_t>(species ^ 0xAA));
    return mon;
}

// A box of `count` members of species 10, 11, ...; the slots past the count
// hold stale members of species 100 + slot, and the list past its end byte
// stale entries 0xE0 + place.
Box Lettered(int count) {
    Box box;
    box.Count = static_cast<std::uint8_t>(count);
    for (int k = 0; k < 21; ++k) {
        box.Species[k] = static_cast<std::uint8_t>(k < count ? 10 + k : 0xE0 + k);
    }
    box.Species[count] = layout::ListEnd;
    for (int k = 0; k < 20; ++k) {
        box.Members[k] = Marked(k < count ? 10 + k : 100 + k);
    }
    return box;
}

Ints SpeciesOf(const Box& box) {
    return Ints(box.Species.begin(), box.Species.end());
}
Ints SlotsOf(const Box& box) {
    Ints marks;
    for (const BoxMon& mon : box.Members) {
        marks << mon.Bytes[0];
    }
    return marks;
}
// first, first + 1, ..., last
Ints Run(int first, int last) {
    Ints run;
    for (int v = first; v <= last; ++v) {
        run << v;
    }
    return run;
}
// The stale list entries from place `from` to the end.
Ints StaleFrom(int from) {
    Ints run;
    for (int k = from; k < 21; ++k) {
        run << 0xE0 + k;
    }
    return run;
}

std::set<std::size_t> BytesOf(const std::vector<ByteRange>& ranges) {
    std::set<std::size_t> bytes;
    for (const ByteRange& r : ranges) {
        for (std::size_t i = 0; i < r.Length; ++i) {
            bytes.insert(r.Offset + i);
        }
    }
    return bytes;
}

// A state of `size` random bytes with the player of Player() and `image` at
// `offset`. Where the image covers the state's player, its bytes there (the
// hall of fame, which nothing checks) take the player, as a state's would.
Bytes StateWith(std::size_t size, std::size_t offset, CartridgeImage image) {
    Bytes state = fixture::SaneState(StateSeed, size);
    const fixture::PlayerBytes player = fixture::PlayerOfState(state);
    for (std::size_t i = 0; i < player.size(); ++i) {
        const std::size_t at = layout::PlayerIdOffset + i;
        if (at >= offset && at < offset + image.size()) {
            image[at - offset] = player[i];
        }
    }
    fixture::EmbedCartridge(state, offset, image);
    return state;
}

} // namespace

Q_DECLARE_METATYPE(Edits)

class TestCartridge : public QObject {
    Q_OBJECT

  private slots:
    // The generator's save passes every check the game makes, in both
    // copies; its members are made as the game makes them.
    void generatorMakesAWholeSave() {
        const fixture::CartridgePlan plan = SomePlan();
        const CartridgeImage image = fixture::MakeCartridge(plan);
        QCOMPARE(cart::Examine(image, std::span<const std::uint8_t, 13>(plan.Player)),
                 cart::Verdict{});
        QCOMPARE(int(image[0x2008]), 0x63);
        QCOMPARE(int(image[0x2D6B]), 0x7F);
        QCOMPARE(int(image[0x7E38]), 0x63);
        QCOMPARE(int(image[0x7E6F]), 0x7F);
        QCOMPARE(cart::BackupChecksum(image), cart::StoredBackupChecksum(image));
        for (const cart::BackupPiece& piece : cart::BackupPieces) {
            QVERIFY(std::equal(image.begin() + piece.Primary,
                               image.begin() + piece.Primary + piece.Width,
                               image.begin() + piece.Backup));
        }
        QCOMPARE(cart::SavedPlayerId(image), std::uint16_t{12345});
        QCOMPARE(cart::BoxInUse(image), std::size_t{2});
        QCOMPARE(Ints(image.begin() + 0x288A, image.begin() + 0x288E), (Ints{2, 155, 16, 0xFF}));

        // Box 1: a Pikachu of level 12 as the game makes one, then an egg.
        const Box box = cart::ReadBox(image, 0);
        QCOMPARE(int(box.Count), 3);
        QCOMPARE(Ints(box.Species.begin(), box.Species.begin() + 4), (Ints{25, 0xFD, 1, 0xFF}));
        const BoxMon& pikachu = box.Members[0];
        QCOMPARE(int(pikachu.Bytes[layout::mon::Species]), 25);
        QCOMPARE(int(pikachu.Bytes[layout::mon::Level]), 12);
        const std::uint32_t experience =
            pikachu.Bytes[8] << 16 | pikachu.Bytes[9] << 8 | pikachu.Bytes[10];
        QCOMPARE(experience, rules::ExperienceForLevel(rules::FindSpecies(25)->Growth, 12));
        const std::array<std::uint8_t, 4> moves = rules::StartingMoves(25, 12);
        QVERIFY(std::equal(moves.begin(), moves.end(), pikachu.Bytes.begin() + 2));
        QCOMPARE(int(pikachu.Bytes[6] << 8 | pikachu.Bytes[7]), 12345);
        QCOMPARE(Ints(pikachu.OtName.begin(), pikachu.OtName.end()),
                 (Ints{0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50}));
        const auto name = rules::SpeciesNameBytes(25);
        QVERIFY(std::equal(name.begin(), name.end(), pikachu.Nickname.begin()));
        QCOMPARE(int(pikachu.Nickname[name.size()]), 0x50);
        const BoxMon& egg = box.Members[1];
        QCOMPARE(int(egg.Bytes[0]), 172);
        QCOMPARE(Ints(egg.Nickname.begin(), egg.Nickname.begin() + 4),
                 (Ints{0x84, 0x86, 0x86, 0x50}));
        QVERIFY(cart::MemberOf(box, 1).Egg);
        QVERIFY(!cart::MemberOf(box, 0).Egg);
    }

    // Each check in the order the search makes them, one flaw at a time.
    void examineNamesTheFirstFlaw_data() {
        QTest::addColumn<Edits>("edits"); // a new byte, or -1 for every bit flipped
        QTest::addColumn<int>("flaw");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("words");
        const auto row = [](const char* name, Edits e, cart::Flaw f, int list, const char* w) {
            QTest::newRow(name) << e << int(f) << list << QString(w);
        };
        row("whole", {}, cart::Flaw::None, 0, "it holds a complete save of the game");
        row("first check value", {{0x2008, 0x62}}, cart::Flaw::CheckValues, 0,
            "it holds no save of the game (the check values at 0x2008 and 0x2D6B are not 0x63 "
            "and 0x7F)");
        row("second check value", {{0x2D6B, 0x00}}, cart::Flaw::CheckValues, 0, nullptr);
        row("player's ID", {{0x200A, -1}}, cart::Flaw::PlayerDiffers, 0,
            "it holds the save of another player (its ID and name are not the state's)");
        row("player's name, 11th byte", {{0x2015, -1}}, cart::Flaw::PlayerDiffers, 0, nullptr);
        row("party count 7", {{0x288A, 7}}, cart::Flaw::ListHeader, -1,
            "the list of the party is damaged");
        row("party end byte", {{0x288D, 0x00}}, cart::Flaw::ListHeader, -1, nullptr);
        row("box 6 count 21", {{0x4000 + 5 * 0x450, 21}}, cart::Flaw::ListHeader, 5,
            "the list of box 6 is damaged");
        row("box 14 end byte", {{0x6000 + 6 * 0x450 + 3, 0x19}}, cart::Flaw::ListHeader, 13,
            nullptr);
        row("box in use end byte", {{0x2D6C + 1 + 2, 0x00}}, cart::Flaw::ListHeader, 14,
            "the list of the box in use is damaged");
        row("checksum's data", {{0x2500, -1}}, cart::Flaw::Checksum, 0,
            "the checksum at 0x2D69 does not match the save's data");
        row("checksum's high byte", {{0x2D6A, -1}}, cart::Flaw::Checksum, 0, nullptr);
        // The backup copy is no part of the checks: the game falls back on it.
        row("backup's check value", {{0x7E38, 0}}, cart::Flaw::None, 0, nullptr);
        // Nor are the boxes' members.
        row("a member's byte", {{0x4016, -1}}, cart::Flaw::None, 0, nullptr);
    }
    void examineNamesTheFirstFlaw() {
        QFETCH(Edits, edits);
        QFETCH(int, flaw);
        QFETCH(int, list);
        QFETCH(QString, words);
        fixture::CartridgePlan plan = SomePlan();
        plan.Boxes[13] = {{249, 45}, {250, 45}}; // box 14's end byte at 2
        CartridgeImage image = fixture::MakeCartridge(plan);
        for (const auto& [offset, value] : edits) {
            image[offset] = static_cast<std::uint8_t>(value < 0 ? image[offset] ^ 0xFF : value);
        }
        const cart::Verdict verdict =
            cart::Examine(image, std::span<const std::uint8_t, 13>(plan.Player));
        QCOMPARE(int(verdict.What), flaw);
        if (verdict.What == cart::Flaw::ListHeader) {
            QCOMPARE(verdict.List, list);
        }
        if (!words.isNull()) {
            QCOMPARE(QString::fromStdString(cart::Describe(verdict)), words);
        }
    }

    // A save writes the runs of bytes the edit changed, and a checksum only
    // when a byte it covers changed: the save's for 0x2009..0x2D68, the
    // backup's for its five pieces (the fifth, the map, lies at 0x7E39);
    // never for the boxes.
    void rangesAndChecksums_data() {
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<bool>("backup");
        QTest::newRow("a stored box's member") << Edits{{0x4016, 0x01}} << false << false;
        QTest::newRow("the box in use") << Edits{{0x2D6C + 0x300, 0x01}} << false << false;
        QTest::newRow("the last stored box's last byte")
            << Edits{{0x6000 + 6 * 0x450 + 0x44D, 0x01}} << false << false;
        QTest::newRow("two runs in two boxes")
            << Edits{{0x4100, 1}, {0x4101, 2}, {0x6200, 3}} << false << false;
        QTest::newRow("the hall of fame") << Edits{{0x3300, 0x01}} << false << false;
        QTest::newRow("the save's first byte") << Edits{{0x2009, 0x01}} << true << false;
        QTest::newRow("the save's last byte") << Edits{{0x2D68, 0x01}} << true << false;
        QTest::newRow("a party member's level") << Edits{{0x2892 + 31, 0x01}} << true << false;
        QTest::newRow("the backup's first piece") << Edits{{0x15C7, 0x01}} << false << true;
        QTest::newRow("the backup's map piece") << Edits{{0x7E39 + 0x33, 0x01}} << false << true;
        QTest::newRow("the backup's second piece, last byte")
            << Edits{{0x3D96 + 0x1A9, 0x01}} << false << true;
        QTest::newRow("a box and the save")
            << Edits{{0x4016, 0x01}, {0x2500, 0x01}} << true << false;
    }
    void rangesAndChecksums() {
        QFETCH(Edits, edits);
        QFETCH(bool, primary);
        QFETCH(bool, backup);
        const CartridgeImage asRead = fixture::MakeCartridge(SomePlan());
        CartridgeImage edited = asRead;
        std::set<std::size_t> changed;
        for (const auto& [offset, value] : edits) {
            edited[offset] = static_cast<std::uint8_t>(asRead[offset] ^ value);
            changed.insert(offset);
        }
        const std::vector<ByteRange> ranges = cart::RangesToWrite(asRead, edited);

        QVERIFY(cart::ChecksumHolds(edited));
        QCOMPARE(cart::BackupChecksum(edited), cart::StoredBackupChecksum(edited));
        QCOMPARE(cart::StoredChecksum(edited) != cart::StoredChecksum(asRead), primary);
        QCOMPARE(cart::StoredBackupChecksum(edited) != cart::StoredBackupChecksum(asRead), backup);
        // Exactly the bytes edited and those of a sum that changed.
        for (std::size_t sum : {cart::ChecksumOffset, cart::BackupChecksumOffset}) {
            for (std::size_t i = sum; i < sum + 2; ++i) {
                if (asRead[i] != edited[i]) {
                    changed.insert(i);
                }
            }
        }
        QCOMPARE(BytesOf(ranges), changed);
        // Each range is a whole run: the bytes around it are unchanged.
        for (const ByteRange& r : ranges) {
            QVERIFY(r.Length > 0);
            QVERIFY(r.Offset == 0 || asRead[r.Offset - 1] == edited[r.Offset - 1]);
            const std::size_t end = r.Offset + r.Length;
            QVERIFY(end == asRead.size() || asRead[end] == edited[end]);
        }
        QVERIFY(std::is_sorted(
            ranges.begin(), ranges.end(),
            [](const ByteRange& a, const ByteRange& b) { return a.Offset < b.Offset; }));
    }

    // Two edits of covered bytes that leave the sum as it was write no sum;
    // an image as read writes nothing.
    void unchangedSumsAreNotWritten() {
        const CartridgeImage asRead = fixture::MakeCartridge(SomePlan());
        CartridgeImage same = asRead;
        QVERIFY(cart::RangesToWrite(asRead, same).empty());
        CartridgeImage edited = asRead;
        edited[0x2500] = static_cast<std::uint8_t>(edited[0x2500] + 1);
        edited[0x2600] = static_cast<std::uint8_t>(edited[0x2600] - 1);
        QCOMPARE(cart::RangesToWrite(asRead, edited),
                 (std::vector<ByteRange>{{0x2500, 1}, {0x2600, 1}}));

        // A backup whose sum was already wrong stays so: an edit of the
        // boxes or of the save does not touch it.
        CartridgeImage damaged = asRead;
        damaged[cart::BackupChecksumOffset] ^= 0x10;
        CartridgeImage boxEdit = damaged;
        boxEdit[0x4020] ^= 0x01;
        QCOMPARE(cart::RangesToWrite(damaged, boxEdit), (std::vector<ByteRange>{{0x4020, 1}}));
        CartridgeImage saveEdit = damaged;
        saveEdit[0x2100] ^= 0x01;
        const std::vector<ByteRange> ranges = cart::RangesToWrite(damaged, saveEdit);
        QCOMPARE(ranges.front(), (ByteRange{0x2100, 1}));
        QCOMPARE(ranges.back().Offset, cart::ChecksumOffset);
        QCOMPARE(saveEdit[cart::BackupChecksumOffset], damaged[cart::BackupChecksumOffset]);
    }

    // A box's 0x44E bytes come back as they were, each field from its place.
    void boxKeepsEveryByte() {
        const Bytes random = fixture::RandomBytes(cart::box::Width, 17);
        const Box box = cart::DecodeBox(std::span<const std::uint8_t, 0x44E>(random.data(), 0x44E));
        QCOMPARE(int(box.Count), int(random[0]));
        QCOMPARE(int(box.Species[20]), int(random[21]));
        QCOMPARE(int(box.Members[3].Bytes[31]), int(random[0x16 + 3 * 32 + 31]));
        QCOMPARE(int(box.Members[19].OtName[10]), int(random[0x296 + 19 * 11 + 10]));
        QCOMPARE(int(box.Members[0].Nickname[0]), int(random[0x372]));
        QCOMPARE(int(box.Members[19].Nickname[10]), int(random[0x44D]));
        const BoxBytes again = cart::EncodeBox(box);
        QCOMPARE(Bytes(again.begin(), again.end()), random);
    }

    // Put in, take out and move, as the game keeps the lists: the members
    // packed from slot 1, the species list with its end byte after the last.
    // A member taken out leaves the byte after the new end as the old end
    // byte, and the slots after it move up to the 20th, which keeps its bytes.
    void boxOperations_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("newCount");
        QTest::addColumn<Ints>("species");
        QTest::addColumn<Ints>("marks");
        const Ints stale5 = Run(105, 119);
        QTest::newRow("put in after the last (a deposit)")
            << 5 << "put" << 5 << 50 << true << 6 << Run(10, 14) + Ints{50, 0xFF} + StaleFrom(7)
            << Run(10, 14) + Ints{50} + Run(106, 119);
        QTest::newRow("put in first (a catch)")
            << 5 << "put" << 0 << 50 << true << 6
            << Ints{50} + Run(10, 14) + Ints{0xFF} + StaleFrom(7)
            << Ints{50} + Run(10, 14) + Run(106, 119);
        QTest::newRow("put in at slot 3") << 5 << "put" << 2 << 50 << true << 6
                                          << Ints{10, 11, 50, 12, 13, 14, 0xFF} + StaleFrom(7)
                                          << Ints{10, 11, 50, 12, 13, 14} + Run(106, 119);
        QTest::newRow("put in an empty box")
            << 0 << "put" << 0 << 50 << true << 1 << Ints{50, 0xFF} + StaleFrom(2)
            << Ints{50} + Run(101, 119);
        QTest::newRow("put in the 20th") << 19 << "put" << 19 << 50 << true << 20
                                         << Run(10, 28) + Ints{50, 0xFF} << Run(10, 28) + Ints{50};
        QTest::newRow("put in a full box")
            << 20 << "put" << 0 << 50 << false << 20 << Run(10, 29) + Ints{0xFF} << Run(10, 29);
        QTest::newRow("put in past the count")
            << 5 << "put" << 6 << 50 << false << 5 << Run(10, 14) + Ints{0xFF} + StaleFrom(6)
            << Run(10, 14) + stale5;
        QTest::newRow("take out the first")
            << 5 << "take" << 0 << 0 << true << 4 << Run(11, 14) + Ints{0xFF, 0xFF} + StaleFrom(6)
            << Run(11, 14) + Run(105, 119) + Ints{119};
        QTest::newRow("take out the last")
            << 5 << "take" << 4 << 0 << true << 4 << Run(10, 13) + Ints{0xFF, 0xFF} + StaleFrom(6)
            << Run(10, 13) + Run(105, 119) + Ints{119};
        QTest::newRow("take out the only one")
            << 1 << "take" << 0 << 0 << true << 0 << Ints{0xFF, 0xFF} + StaleFrom(2)
            << Run(101, 119) + Ints{119};
        QTest::newRow("take out the 1st of a full box")
            << 20 << "take" << 0 << 0 << true << 19 << Run(11, 29) + Ints{0xFF, 0xFF}
            << Run(11, 29) + Ints{29};
        // The 20th slot is not shifted into: the game marks its OT name.
        QTest::newRow("take out the 20th of a full box")
            << 20 << "take" << 19 << 0 << true << 19 << Run(10, 28) + Ints{0xFF, 0xFF}
            << Run(10, 29);
        QTest::newRow("take out past the count")
            << 5 << "take" << 5 << 0 << false << 5 << Run(10, 14) + Ints{0xFF} + StaleFrom(6)
            << Run(10, 14) + stale5;
        QTest::newRow("move the first after the fourth")
            << 5 << "move" << 0 << 3 << true << 5 << Ints{11, 12, 13, 10, 14, 0xFF} + StaleFrom(6)
            << Ints{11, 12, 13, 10, 14} + stale5;
        QTest::newRow("move the last to the second")
            << 5 << "move" << 4 << 1 << true << 5 << Ints{10, 14, 11, 12, 13, 0xFF} + StaleFrom(6)
            << Ints{10, 14, 11, 12, 13} + stale5;
        QTest::newRow("move onto itself")
            << 5 << "move" << 2 << 2 << false << 5 << Run(10, 14) + Ints{0xFF} + StaleFrom(6)
            << Run(10, 14) + stale5;
        QTest::newRow("move past the count")
            << 5 << "move" << 1 << 5 << false << 5 << Run(10, 14) + Ints{0xFF} + StaleFrom(6)
            << Run(10, 14) + stale5;
    }
    void boxOperations() {
        QFETCH(int, count);
        QFETCH(QString, op);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, done);
        QFETCH(int, newCount);
        Box box = Lettered(count);
        const Box before = box;
        bool did = false;
        if (op == "put") {
            did = cart::PutIn(box, std::size_t(a), {Marked(b), false});
        } else if (op == "take") {
            const std::optional<BoxMember> taken = cart::TakeOut(box, std::size_t(a));
            did = taken.has_value();
            if (taken) {
                QCOMPARE(taken->Mon, before.Members[a]);
            }
        } else {
            did = cart::MoveWithin(box, std::size_t(a), std::size_t(b));
        }
        QCOMPARE(did, done);
        if (!done) {
            QCOMPARE(box, before);
        }
        QCOMPARE(int(box.Count), newCount);
        QTEST(SpeciesOf(box), "species");
        QTEST(SlotsOf(box), "marks");
        // A member keeps its names with it; the 20th slot's OT name is
        // marked when the 20th member is taken out.
        for (int k = 0; k < 20; ++k) {
            const BoxMon& mon = box.Members[k];
            const bool marked = op == "take" && done && a == 19 && k == 19;
            QCOMPARE(int(mon.OtName[0]), marked ? 0xFF : (mon.Bytes[0] ^ 0x55));
            QCOMPARE(int(mon.OtName[1]), mon.Bytes[0] ^ 0x55);
            QCOMPARE(int(mon.Nickname[10]), mon.Bytes[0] ^ 0xAA);
        }
    }

    // An egg keeps 0xFD in the list wherever it goes; any other member its
    // species; the list always names the members' species.
    void eggsAndSpeciesGoWithTheMember() {
        Box source = Lettered(3);
        source.Species[1] = layout::EggSpecies;
        Box target = Lettered(2);
        QVERIFY(cart::MoveBetween(source, 1, target, 0));
        QCOMPARE(SpeciesOf(source).mid(0, 4), (Ints{10, 12, 0xFF, 0xFF}));
        QCOMPARE(SpeciesOf(target).mid(0, 4), (Ints{0xFD, 10, 11, 0xFF}));
        QVERIFY(cart::MemberOf(target, 0).Egg);
        QCOMPARE(int(target.Members[0].Bytes[0]), 11);
        // A member whose list entry was wrong gets its species back.
        Box odd = Lettered(2);
        odd.Species[0] = 77;
        QVERIFY(cart::MoveBetween(odd, 0, target, 3));
        QCOMPARE(SpeciesOf(target).mid(0, 5), (Ints{0xFD, 10, 11, 10, 0xFF}));
        // Into a full box: refused, both boxes as they were.
        Box full = Lettered(20);
        const Box fullBefore = full;
        const Box targetBefore = target;
        QVERIFY(!cart::MoveBetween(target, 0, full, 0));
        QCOMPARE(full, fullBefore);
        QCOMPARE(target, targetBefore);
        QVERIFY(!cart::MoveBetween(target, 0, target, 1));
    }

    // The box in use is read from its live copy, which may differ from its
    // stale stored copy, and written to both; the others to their place. A
    // number above 13 is box 1, as the game takes it.
    void boxInUseLivesInTwoPlaces() {
        fixture::CartridgePlan plan = SomePlan();
        plan.LiveBox = {{152, 9}, {7, 22}, {60, 16}}; // deposited since the last save
        const CartridgeImage asRead = fixture::MakeCartridge(plan);
        QCOMPARE(int(cart::ReadBox(asRead, 2).Count), 3);
        QCOMPARE(int(asRead[cart::StoredBoxOffset(2)]), 2);
        QCOMPARE(int(cart::ReadBox(asRead, 0).Count), 3);

        CartridgeImage edited = asRead;
        const BoxMember member = fixture::MakeBoxMember({133, 20}, plan.Player, 9);
        QVERIFY(cart::PutIn(edited, {2, 1}, member));
        const Box live = cart::ReadBox(edited, 2);
        QCOMPARE(int(live.Count), 4);
        QCOMPARE(Ints(live.Species.begin(), live.Species.begin() + 5),
                 (Ints{152, 133, 7, 60, 0xFF}));
        const auto at = [&](std::size_t offset) {
            return Bytes(edited.begin() + offset, edited.begin() + offset + cart::box::Width);
        };
        QCOMPARE(at(cart::LiveBoxOffset), at(cart::StoredBoxOffset(2)));
        // Only the two copies of that box change; no sum does.
        const std::vector<ByteRange> ranges = cart::RangesToWrite(asRead, edited);
        for (const ByteRange& r : ranges) {
            const bool inLive = r.Offset >= cart::LiveBoxOffset &&
                                r.Offset + r.Length <= cart::LiveBoxOffset + cart::box::Width;
            const std::size_t stored = cart::StoredBoxOffset(2);
            const bool inStored =
                r.Offset >= stored && r.Offset + r.Length <= stored + cart::box::Width;
            QVERIFY2(inLive || inStored, qPrintable(QString::number(r.Offset, 16)));
        }
        QCOMPARE(cart::StoredChecksum(edited), cart::StoredChecksum(asRead));

        // Moving a member from the box in use to box 14 writes three places.
        CartridgeImage moved = edited;
        QVERIFY(cart::MoveMember(moved, {2, 0}, {13, 1}));
        const Box fourteen = cart::ReadBox(moved, 13);
        QCOMPARE(Ints(fourteen.Species.begin(), fourteen.Species.begin() + 3),
                 (Ints{249, 152, 0xFF}));
        QCOMPARE(int(cart::ReadBox(moved, 2).Count), 3);
        QVERIFY(std::equal(moved.begin() + cart::LiveBoxOffset,
                           moved.begin() + cart::LiveBoxOffset + cart::box::Width,
                           moved.begin() + cart::StoredBoxOffset(2)));

        // A box number the game does not have counts as box 1.
        CartridgeImage odd = asRead;
        odd[cart::CurrentBoxOffset] = 14;
        QCOMPARE(cart::BoxInUse(odd), std::size_t{0});
        QVERIFY(!cart::PutIn(odd, {14, 0}, member));
        QVERIFY(!cart::TakeOut(odd, {0, 3}));
    }

    // The search finds one complete image wherever it lies, also at the very
    // start and at the very end, and says where.
    void searchFindsTheImage_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("offset");
        QTest::newRow("at 0") << 0x30000 << 0;
        QTest::newRow("after the work RAM") << 0x30000 << 0x4000;
        QTest::newRow("at an odd offset") << 0x30000 << 0x12345;
        QTest::newRow("one byte short of the end") << 0x30000 << 0x30000 - 0x8001;
        QTest::newRow("at the end") << 0x30000 << 0x30000 - 0x8000;
        QTest::newRow("filling the file") << 0x8000 << 0;
    }
    void searchFindsTheImage() {
        QFETCH(int, size);
        QFETCH(int, offset);
        const Bytes state =
            StateWith(std::size_t(size), std::size_t(offset), fixture::MakeCartridge(SomePlan()));
        const CartridgeSearch search = FindCartridge(state);
        QCOMPARE(search.FoundCount, std::size_t{1});
        QCOMPARE(search.Offset(), std::optional<std::size_t>(std::size_t(offset)));
        QCOMPARE(search.Found, std::vector<std::size_t>{std::size_t(offset)});
    }

    // Bytes that hold no image find none: noise, a fill, an image with one
    // flaw, the state's own work RAM; two images are named and neither used.
    void searchFindsNoneOrTwo_data() {
        QTest::addColumn<Bytes>("state");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("rejectedAt");
        QTest::addColumn<int>("why");
        const CartridgeImage image = fixture::MakeCartridge(SomePlan());
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            QTest::addRow("random bytes %u", seed)
                << fixture::RandomBytes(0x100000, seed) << 0 << -1 << 0;
        }
        for (int fill : {0x00, 0xFF, 0x63, 0x7F}) {
            QTest::addRow("0x%02X fill", fill)
                << Bytes(0x40000, std::uint8_t(fill)) << 0 << -1 << 0;
        }
        QTest::newRow("shorter than an image")
            << fixture::SaneState(StateSeed, 0x7FFF) << 0 << -1 << 0;
        CartridgeImage broken = image;
        broken[0x2400] ^= 0x01;
        QTest::newRow("a broken checksum")
            << StateWith(0x30000, 0x10000, broken) << 0 << 0x10000 << int(cart::Flaw::Checksum);
        CartridgeImage stranger = image;
        stranger[0x200A] ^= 0x01;
        cart::SetChecksums(stranger);
        QTest::newRow("another player's ID") << StateWith(0x30000, 0x10000, stranger) << 0
                                             << 0x10000 << int(cart::Flaw::PlayerDiffers);
        CartridgeImage rename = image;
        rename[0x200B] = 0x80;
        cart::SetChecksums(rename);
        QTest::newRow("another player's name")
            << StateWith(0x30000, 0x9000, rename) << 0 << 0x9000 << int(cart::Flaw::PlayerDiffers);
        CartridgeImage damaged = image;
        damaged[cart::StoredBoxOffset(9)] = 21;
        QTest::newRow("a box's count above 20")
            << StateWith(0x30000, 0x10000, damaged) << 0 << 0x10000 << int(cart::Flaw::ListHeader);
        QTest::newRow("the live work RAM's place")
            << StateWith(0x30000, cart::StateDelta, image) << 0 << -1 << 0;
        Bytes two = StateWith(0x30000, 0x8000, image);
        fixture::EmbedCartridge(two, 0x20000, image);
        QTest::newRow("two copies") << two << 2 << -1 << 0;
    }
    void searchFindsNoneOrTwo() {
        QFETCH(Bytes, state);
        QFETCH(int, found);
        QFETCH(int, rejectedAt);
        QFETCH(int, why);
        const CartridgeSearch search = FindCartridge(state);
        QCOMPARE(search.FoundCount, std::size_t(found));
        QVERIFY(!search.Offset());
        // Random bytes may hold a few places with both check values; the
        // image's place is among the places rejected, for its flaw.
        const auto rejected =
            std::find_if(search.Rejected.begin(), search.Rejected.end(),
                         [&](const auto& r) { return r.Offset == std::size_t(rejectedAt); });
        if (rejectedAt >= 0) {
            QVERIFY(rejected != search.Rejected.end());
            QCOMPARE(int(rejected->Why.What), why);
        } else {
            QVERIFY(rejected == search.Rejected.end());
        }
        if (found == 2) {
            QCOMPARE(search.Found, (std::vector<std::size_t>{0x8000, 0x20000}));
        }
    }

    // Many places that pass every cheap check (a file made of copies of
    // one image whose checksums were broken) still end the search, and
    // every one is looked at.
    void searchSurvivesManyCandidates() {
        const fixture::PlayerBytes player = Player();
        CartridgeImage broken = fixture::MakeCartridge(SomePlan());
        // The state's player, where a copy at 0 puts it.
        std::copy(player.begin(), player.end(), broken.begin() + layout::PlayerIdOffset);
        broken[cart::ChecksumOffset] ^= 0xFF;
        Bytes state;
        for (std::size_t k = 0; k < 48; ++k) {
            fixture::EmbedCartridge(state, k * 0x8000, broken);
        }
        const std::size_t whole = 0x100055;
        fixture::EmbedCartridge(state, whole, fixture::MakeCartridge(SomePlan()));
        const CartridgeSearch search = FindCartridge(state);
        QCOMPARE(search.FoundCount, std::size_t{1});
        QCOMPARE(search.Offset(), std::optional<std::size_t>(whole));
        QCOMPARE(search.Rejected.size(), CartridgeSearch::Kept);
        for (const CartridgeSearch::Rejection& r : search.Rejected) {
            QCOMPARE(int(r.Why.What), int(cart::Flaw::Checksum));
        }
    }
};

QTEST_GUILESS_MAIN(TestCartridge)
#include "tst_cartridge.moc"
