// MergeEdits: the fields the player changed go onto other records, whole (a
// party member with its roster entry, OT name and nickname), and everything
// else stays as those records hold it; and whether the player changed the
// party's order, which a merge cannot follow.
#include "state/layout.h"
#include "state/merge.h"
#include "state/party.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace velmora;
namespace L = velmora::layout;
namespace M = velmora::layout::mon;

namespace {

using Change = std::function<void(StateRecords&)>;

// Records with every byte different from its neighbours, so that a field
// taken from the wrong side shows.
StateRecords Sample(std::uint8_t seed) {
    StateRecords r;
    std::uint8_t next = seed;
    const auto fill = [&next](auto& bytes) {
        for (auto& b : bytes) {
            b = next;
            next = static_cast<std::uint8_t>(next * 5 + 1);
        }
    };
    for (PartyMon& mon : r.Party) {
        fill(mon.Bytes);
    }
    for (auto& name : r.PartyNicknames) {
        fill(name);
    }
    for (auto& name : r.OtNames) {
        fill(name);
    }
    fill(r.PartySpecies.Entries);
    fill(r.KeyItems.Entries);
    fill(r.PlayerName);
    fill(r.RivalName);
    fill(r.Badges);
    fill(r.TmHm);
    fill(r.Balls);
    fill(r.PcItems);
    PokedexFlags dex;
    fill(dex.Caught);
    fill(dex.Seen);
    r.Pokedex = dex;
    for (auto& name : r.BoxNames) {
        fill(name);
    }
    UnownLetters unown{};
    fill(unown);
    r.Unown = unown;
    r.DayCareBlock.emplace();
    fill(*r.DayCareBlock);
    r.BeastBlock.emplace();
    fill(*r.BeastBlock);
    for (ItemSlot& slot : r.PackItems.Slots) {
        slot = {next, static_cast<std::uint8_t>(next + 1)};
        next = static_cast<std::uint8_t>(next + 7);
    }
    r.PartyCount = 3;
    r.PackCount = 5;
    r.KeyCount = 2;
    r.PlayerId = 12345;
    r.Money = 999999;
    r.PlayTime = {10, 20};
    r.Coins = 300;
    r.Options = 0x41;
    r.MomSavings = 2300;
    r.MomMode = 1;
    return r;
}

} // namespace

class TestMerge : public QObject {
    Q_OBJECT

    struct Row {
        Change player; // what the player changed since the load
        Change disk;   // what changed in the file since
        Change result; // from the file's records: what the merge must give
    };
    std::vector<Row> rows_;
    std::vector<Change> orders_;

    void add(const char* name, Change player, Change disk, Change result) {
        QTest::newRow(name) << int(rows_.size());
        rows_.push_back({std::move(player), std::move(disk), std::move(result)});
    }

  private slots:
    void merge_data() {
        QTest::addColumn<int>("row");
        const Change none = [](StateRecords&) {};
        add("nothing changed", none, none, none);
        // Every part of the records is some row's field: all of it changed,
        // all of it is taken.
        add(
            "everything changed", [](StateRecords& r) { r = Sample(9); }, none,
            [](StateRecords& r) { r = Sample(9); });
        add(
            "money by the player", [](StateRecords& r) { r.Money = 5; }, none,
            [](StateRecords& r) { r.Money = 5; });
        add(
            "the player's money, the file's time", [](StateRecords& r) { r.Money = 5; },
            [](StateRecords& r) { r.PlayTime.Hours = 11; }, [](StateRecords& r) { r.Money = 5; });
        add(
            "the same field on both sides: the player's wins",
            [](StateRecords& r) { r.PlayTime.Minutes = 1; },
            [](StateRecords& r) { r.PlayTime.Minutes = 2; },
            [](StateRecords& r) { r.PlayTime.Minutes = 1; });
        add(
            "hours and minutes apart", [](StateRecords& r) { r.PlayTime.Hours = 1; },
            [](StateRecords& r) { r.PlayTime.Minutes = 2; },
            [](StateRecords& r) { r.PlayTime.Hours = 1; });
        add(
            "experience goes whole", [](StateRecords& r) { r.Party[1].SetExperience(0x0102FF); },
            [](StateRecords& r) { r.Party[1].SetByte(M::ExperienceHigh, 0x77); },
            [](StateRecords& r) { r.Party[1].SetExperience(0x0102FF); });
        // A member goes whole: no field of the file's member is grafted onto
        // the player's.
        add(
            "a member the player changed goes whole",
            [](StateRecords& r) { r.Party[2].SetWord(M::Attack, 999); },
            [](StateRecords& r) {
                r.Party[2].SetWord(M::Hp, 1);
                r.Party[2].SetByte(M::Level, 9);
                r.Party[3].SetByte(M::Level, 9);
            },
            [](StateRecords& r) {
                r.Party[2] = Sample(7).Party[2];
                r.Party[2].SetWord(M::Attack, 999);
            });
        add(
            "with its roster entry, OT name and nickname",
            [](StateRecords& r) { r.PartyNicknames[1].fill(0x50); },
            [](StateRecords& r) {
                r.PartySpecies.Entries[1] = 9;
                r.OtNames[1].fill(0x81);
                r.Party[1].SetByte(M::Level, 9);
            },
            [](StateRecords& r) {
                r.PartySpecies.Entries[1] = Sample(7).PartySpecies.Entries[1];
                r.OtNames[1] = Sample(7).OtNames[1];
                r.Party[1] = Sample(7).Party[1];
                r.PartyNicknames[1].fill(0x50);
            });
        // Only the two low bytes changed: the player's high byte (as loaded)
        // goes with them, not the file's; byte by byte would graft it.
        add(
            "experience by its low bytes goes whole",
            [](StateRecords& r) {
                r.Party[1].SetExperience((r.Party[1].Experience() & 0xFF0000) |
                                         (~r.Party[1].Experience() & 0xFFFF));
            },
            [](StateRecords& r) { r.Party[1].SetByte(M::ExperienceHigh, 0x77); },
            [](StateRecords& r) {
                const PartyMon loaded = Sample(7).Party[1];
                r.Party[1].SetExperience((loaded.Experience() & 0xFF0000) |
                                         (~loaded.Experience() & 0xFFFF));
            });
        add(
            "a word by its low byte", [](StateRecords& r) { r.Party[0].SetByte(M::Dvs + 1, 0xAA); },
            [](StateRecords& r) { r.Party[0].SetByte(M::Dvs, 0x11); },
            [](StateRecords& r) { // the player's word whole, its high byte as loaded
                r.Party[0].SetByte(M::Dvs, Sample(7).Party[0].Byte(M::Dvs));
                r.Party[0].SetByte(M::Dvs + 1, 0xAA);
            });
        add(
            "one roster entry and nickname",
            [](StateRecords& r) {
                r.PartySpecies.Entries[4] = 25;
                r.PartyNicknames[1].fill(0x50);
            },
            [](StateRecords& r) { r.PartySpecies.Entries[3] = 1; },
            [](StateRecords& r) {
                r.PartySpecies.Entries[4] = 25;
                r.PartyNicknames[1].fill(0x50);
            });
        add(
            "counts", [](StateRecords& r) { r.PackCount = 2; },
            [](StateRecords& r) {
                r.PackCount = 6;
                r.KeyCount = 3;
            },
            [](StateRecords& r) { r.PackCount = 2; });
        add(
            "a pack slot whole", [](StateRecords& r) { r.PackItems.Slots[3].Quantity = 1; },
            [](StateRecords& r) { r.PackItems.Slots[3].Item = 4; },
            [](StateRecords& r) {
                r.PackItems.Slots[3] = {Sample(7).PackItems.Slots[3].Item, 1};
            });
        add(
            "badge bits apart", [](StateRecords& r) { r.Badges[0] ^= 0x01; },
            [](StateRecords& r) { r.Badges[0] ^= 0x80; },
            [](StateRecords& r) { r.Badges[0] ^= 0x01; });
        add(
            "a pocket whole", [](StateRecords& r) { r.Balls[1] = 2; },
            [](StateRecords& r) { r.Balls[3] = 4; },
            [](StateRecords& r) {
                r.Balls = Sample(7).Balls;
                r.Balls[1] = 2;
            });
        add(
            "Pokédex bits apart", [](StateRecords& r) { r.Pokedex->Seen[5] ^= 0x10; },
            [](StateRecords& r) { r.Pokedex->Seen[5] ^= 0x01; },
            [](StateRecords& r) { r.Pokedex->Seen[5] ^= 0x10; });
        add(
            "a file without a Pokédex stays without",
            [](StateRecords& r) { r.Pokedex->Caught[0] ^= 1; },
            [](StateRecords& r) { r.Pokedex.reset(); }, none);
        // A parent and a beast each whole, the flags bit by bit. Parent 1's
        // 32 bytes begin at 1 + 22 in the block: its experience at 31, its
        // happiness at 50.
        add(
            "the day-care and the beasts",
            [](StateRecords& r) {
                (*r.DayCareBlock)[0] ^= 0x40; // the egg is ready
                (*r.DayCareBlock)[50] = 0x11; // parent 1's happiness
                (*r.BeastBlock)[7 + 1] = 60;  // Entei's level
            },
            [](StateRecords& r) {
                (*r.DayCareBlock)[0] ^= 0x01; // parent 1 gone
                (*r.DayCareBlock)[31] = 0x22; // parent 1's experience
                (*r.BeastBlock)[7 + 4] = 9;   // Entei's HP
                (*r.BeastBlock)[14] = 0;      // Suicune caught
            },
            [](StateRecords& r) { // parent 1 and Entei as the player left them
                const StateRecords loaded = Sample(7);
                std::copy_n(loaded.DayCareBlock->begin() + 1, 54, r.DayCareBlock->begin() + 1);
                std::copy_n(loaded.BeastBlock->begin() + 7, 7, r.BeastBlock->begin() + 7);
                (*r.DayCareBlock)[0] ^= 0x40;
                (*r.DayCareBlock)[50] = 0x11;
                (*r.BeastBlock)[7 + 1] = 60;
            });
        add(
            "a file without the day-care stays without",
            [](StateRecords& r) { (*r.DayCareBlock)[5] ^= 1; },
            [](StateRecords& r) { r.DayCareBlock.reset(); }, none);
        add(
            "the rest of the trainer",
            [](StateRecords& r) {
                r.BoxNames[3].fill(0x80);
                r.Options = 0x03;
                r.Unown->at(2) = 9;
            },
            [](StateRecords& r) {
                r.MomSavings = 9999;
                r.BoxNames[4].fill(0x81);
                r.Unown->at(3) = 7;
            },
            [](StateRecords& r) {
                r.BoxNames[3].fill(0x80);
                r.Options = 0x03;
                r.Unown->at(2) = 9;
            });
        add(
            "names, ID, coins, a machine, an original trainer",
            [](StateRecords& r) {
                r.PlayerName.fill(0x80);
                r.PlayerId = 1;
                r.Coins = 9999;
                r.TmHm[56] = 1;
                r.OtNames[5].fill(0x81);
            },
            [](StateRecords& r) {
                r.RivalName.fill(0x82);
                r.TmHm[55] = 2;
                r.OtNames[4].fill(0x83);
            },
            [](StateRecords& r) {
                r.PlayerName.fill(0x80);
                r.PlayerId = 1;
                r.Coins = 9999;
                r.TmHm[56] = 1;
                r.OtNames[5].fill(0x81);
            });
    }

    void merge() {
        QFETCH(int, row);
        const Row& r = rows_[static_cast<std::size_t>(row)];
        const StateRecords base = Sample(7); // as loaded
        StateRecords edited = base;
        r.player(edited);
        StateRecords onDisk = base;
        r.disk(onDisk);
        StateRecords expected = onDisk;
        r.result(expected);
        QVERIFY(MergeEdits(base, edited, onDisk) == expected);
    }

    // Whether the player inserted, moved or removed members: then a merge
    // cannot put them onto the file's party slot by slot. Edits of a member
    // in its place, a roster pick or a member replaced by a new one are not.
    void partyOrderChanged_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("changed");
        const auto row = [this](const char* name, Change change, bool changed) {
            QTest::newRow(name) << int(orders_.size()) << changed;
            orders_.push_back(std::move(change));
        };
        row(
            "nothing", [](StateRecords&) {}, false);
        row(
            "a member's level", [](StateRecords& r) { r.Party[1].SetLevel(50); }, false);
        row(
            "a member's DVs and trainer",
            [](StateRecords& r) {
                r.Party[0].SetDvs({15, 15, 15, 15});
                r.OtNames[0].fill(0x80);
            },
            false);
        row(
            "a nickname and a roster pick",
            [](StateRecords& r) {
                r.PartyNicknames[2].fill(0x50);
                r.PartySpecies.Entries[2] = 25;
            },
            false);
        row(
            "a member replaced by another",
            [](StateRecords& r) { ReplaceMember(r, 1, MemberAt(Sample(9), 0)); }, false);
        row(
            "the count", [](StateRecords& r) { r.PartyCount = 4; }, true);
        row(
            "a member inserted",
            [](StateRecords& r) { InsertMember(r, 0, MemberAt(Sample(9), 0)); }, true);
        row(
            "a member removed", [](StateRecords& r) { RemoveMember(r, 1); }, true);
        row(
            "a member moved", [](StateRecords& r) { MoveMember(r, 0, 2); }, true);
        row(
            "two swapped", [](StateRecords& r) { SwapMembers(r, 0, 1); }, true);
        row(
            "a member moved, then edited",
            [](StateRecords& r) {
                MoveMember(r, 0, 2);
                r.Party[2].SetLevel(50);
            },
            true);
    }
    void partyOrderChanged() {
        QFETCH(int, row);
        const StateRecords base = Sample(7);
        StateRecords edited = base;
        orders_[static_cast<std::size_t>(row)](edited);
        QTEST(PartyOrderChanged(base, edited), "changed");
    }

    // Undo is a merge the other way: the fields an edit changed go back, and
    // what changed elsewhere since stays.
    void undoIsAMergeBack() {
        const StateRecords before = Sample(9);
        StateRecords after = before;
        after.Money = 1;
        after.Party[3].SetWord(M::Speed, 77);
        StateRecords later = after;
        later.PlayTime.Hours = 42; // another edit made later, not undone
        StateRecords expected = before;
        expected.PlayTime.Hours = 42;
        QVERIFY(MergeEdits(after, before, later) == expected);
        QVERIFY(MergeEdits(before, after, expected) == later);
    }
};

QTEST_APPLESS_MAIN(TestMerge)
#include "tst_merge.moc"
