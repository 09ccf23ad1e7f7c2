// Undo and redo through the window: each edit is one step named after it;
// undo shows the values back and takes the slot selectors to the slot it
// changed; redo and a save then write exactly the edit's bytes. Typing in one
// box is one step; the undo keys act also inside a text box; a save is not
// undone, and a load starts afresh.
#include "state/newmember.h"
#include "state/pk2.h"
#include "state/trainer.h"
#include "support/editorharness.h"
#include "support/modalwatch.h"
#include "ui/commands/partyactions.h"
#include "ui/widgets/nametext.h"
#include "ui/windows/bagdialog.h"
#include "ui/windows/memberdetails.h"
#include "ui/windows/newmemberdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <vector>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;
namespace M = velmora::layout::mon;

namespace {

using Act_ = std::function<void(EditorWindow&)>;
using Expect = std::function<void(fx::Bytes&)>;
using Check_ = std::function<void(EditorWindow&, const StateRecords& loaded)>;

// Found by object name on every call, so a test can ask for its enabled state, its text or trigger
// it at any moment without holding a pointer.
QAction* Undo(EditorWindow& w) {
    return Act(w, QStringLiteral("mnuEditUndo"));
}
QAction* Redo(EditorWindow& w) {
    return Act(w, QStringLiteral("mnuEditRedo"));
}
// Drops the mnemonic marks from a copy of the text, so "&Undo Money" compares equal to "Undo
// Money"; the action itself keeps its text.
QString Shown(const QAction* action) {
    return QString(action->text()).remove(u'&');
}
// Read-only access to the model's own stack: tests look at its count and clean state, but step
// through it with the menu actions, as a player would.
const QUndoStack& Stack(const EditorWindow& w) {
    return *w.Model().UndoStack();
}

// The four blocks of party member m (1..6) in a file: roster entry, 48
// bytes, original trainer's name, nickname.
struct Blocks {
    // Byte offset counted from the start of the file, not from the start of the party.
    std::size_t At;
    std::size_t Width;
};
// Members count from 1 here, while the tabs and the loaded records count from 0. Member 3 gives k
// = 2, so its roster entry is the third byte at PartySpeciesOffset and its record starts two
// PartyMonWidth further on. Passing 0 would wrap k to a huge value. PutPk2 relies on the order of
// the four entries, so change both together.
std::array<Blocks, 4> MemberBlocks(int m) {
    const auto k = static_cast<std::size_t>(m - 1);
    return {{{L::PartySpeciesOffset + k, 1},
             {L::PartyOffset + k * L::PartyMonWidth, L::PartyMonWidth},
             {L::OtNamesOffset + k * L::OtNameWidth, L::OtNameWidth},
             {L::NicknamesOffset + k * L::NicknameWidth, L::NicknameWidth}}};
}

// Member `from`'s four blocks in source copied over member `to`'s in b.
void CopyMember(const fx::Bytes& source, int from, fx::Bytes& b, int to) {
    // Source and target blocks are paired by index; the width is taken from the source side, which
    // is the same for each member.
    for (std::size_t i = 0; i < 4; ++i) {
        const Blocks f = MemberBlocks(from)[i];
        std::copy_n(source.begin() + static_cast<long>(f.At), f.Width,
                    b.begin() + static_cast<long>(MemberBlocks(to)[i].At));
    }
}
// Reads from a temporary copy of b, so the source bytes stay as they were while b is being
// written.
void CopyMember(fx::Bytes& b, int from, int to) {
    CopyMember(fx::Bytes(b), from, b, to);
}
// Needs the snapshot: after x is written over y, the old y exists only in before. All four blocks
// trade places, the roster entry included.
void SwapMembersOf(fx::Bytes& b, int x, int y) {
    const fx::Bytes before = b;
    CopyMember(before, x, b, y);
    CopyMember(before, y, b, x);
}

// A member's ".pk2" bytes put over member m's blocks.
void PutPk2(fx::Bytes& b, int m, const Pk2Bytes& file) {
    // Offsets inside the ".pk2" bytes, listed in the order MemberBlocks uses: roster entry,
    // record, trainer's name, nickname. The loop pairs them by index and takes each width from the
    // save's layout, so a block must be equally wide in both formats.
    const std::array<std::size_t, 4> from = {pk2::Roster, pk2::Member, pk2::OtName, pk2::Nickname};
    for (std::size_t i = 0; i < 4; ++i) {
        const Blocks to = MemberBlocks(m)[i];
        std::copy_n(file.begin() + static_cast<long>(from[i]), to.Width,
                    b.begin() + static_cast<long>(to.At));
    }
}

} // namespace

// Most edits are rows of one table: undoRedoSave_data fills it and undoRedoSave takes each row
// through edit, undo, redo and save. A new kind of edit therefore usually needs just one more add
// call. The remaining slots cover what a single edit cannot show: merging of typed text, shortcut
// keys, change signals, saving and loading.
class UndoTest : public QObject {
    Q_OBJECT

    struct Row {
        Act_ edit;       // the edit, made as the player makes it
        Expect bytes;    // what it changes in the file, once saved
        Act_ away;       // where the player goes before the undo
        // Runs between the undo and the redo, so it must not make an edit: a new step would
        // discard the one waiting to be redone. It gets the records as they were before the edit.
        Check_ restored; // what the window shows after the undo
    };
    // Holds the callables of each row; the QTest table carries only the index into this vector.
    std::vector<Row> rows_;

    // Registers one row in both places, the QTest table and rows_. The name labels the row in the
    // test output, while step is the text expected after "Undo " and "Redo ".
    void add(const char* name, const char* step, Act_ edit, Expect bytes, Act_ away,
             Check_ restored) {
        // The size is read before the push below, so it is the index the new row is about to get:
        // 0 for the first, 1 for the second. Swapping the two statements would shift each row by
        // one. The conversion from UTF-8 matters for step names with an accented letter.
        QTest::newRow(name) << int(rows_.size()) << QString::fromUtf8(step);
        rows_.push_back({std::move(edit), std::move(bytes), std::move(away), std::move(restored)});
    }

  private slots:
    // QTest pairs this with undoRedoSave by the _data suffix and calls it before the rows run. The
    // lambdas are only stored here; each one acts later, on the window of its own row.
    void undoRedoSave_data() {
        // Column names and types must match the QFETCH calls in undoRedoSave, and their order must
        // match the values streamed in add.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("step");
        // For rows whose undo is triggered from the place where the edit was made.
        const Act_ stay = [](EditorWindow&) {};
        const auto page = [](EditorWindow& w, Page p) {
            ClickTab(Tabs(w, QStringLiteral("tbsOptionsA")), p);
        };
        add(
            "money", "Money",
            [](EditorWindow& w) { Retype(Line(w, QStringLiteral("txtGold")), "65536"); },
            [](fx::Bytes& b) {
                // Three bytes, highest first: 65536 is 0x010000. The value is too large for two
                // bytes, so the top byte has to be written as well.
                fx::Put(b, L::MoneyOffset, {0x01, 0x00, 0x00});
            },
            stay,
            [](EditorWindow& w, const StateRecords&) {
                QCOMPARE(Line(w, QStringLiteral("txtGold"))->text(), QStringLiteral("999999"));
            });
        add(
            "player's name", "Player's Name",
            [](EditorWindow& w) { Retype(Line(w, QStringLiteral("txtYourName")), "Ann"); },
            [](fx::Bytes& b) {
                // All eight bytes of the name are expected: three for the letters typed, then 0x50
                // up to the end.
                fx::Put(b, L::PlayerNameOffset, {0x80, 0xAD, 0xAD, 0x50, 0x50, 0x50, 0x50, 0x50});
            },
            stay,
            [](EditorWindow& w, const StateRecords&) {
                QCOMPARE(Line(w, QStringLiteral("txtYourName"))->text(), QStringLiteral("GOLD"));
            });
        // Lowering the count from 3 to 2 also shortens the roster, and the undo must bring both
        // back: the scroll bar reaches 3 again and the third name box can be edited.
        add(
            "party count", "Party Count",
            [page](EditorWindow& w) {
                page(w, Party);
                Retype(Line(w, QStringLiteral("txtNoPoke")), "2");
            },
            [](fx::Bytes& b) {
                // Written from the count onwards: the new count 2, the two roster entries that
                // stay, and 0xFF in the place of the third.
                fx::Put(b, L::PartyCountOffset, {2, 152, 155, 0xFF});
            },
            stay,
            [](EditorWindow& w, const StateRecords&) {
                QCOMPARE(Line(w, QStringLiteral("txtNoPoke"))->text(), QStringLiteral("3"));
                QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->maximum(), 3);
                QVERIFY(!Line(w, Indexed("txtPokeName", 2))->isReadOnly());
            });
        // Changes only the roster byte, not the species in the member's own record. The scroll bar
        // counts from 1, so entry 2 is the byte at offset 1, and the row picked in the list is the
        // value stored. Going away to entry 1 makes the undo prove that it moves the selector back
        // to 2.
        add(
            "roster species", "Roster Species",
            [page](EditorWindow& w) {
                page(w, Party);
                StepTo(Bar(w, QStringLiteral("vsPoke")), 2);
                PickRow(Combo(w, QStringLiteral("cboPokemon")), 25);
            },
            [](fx::Bytes& b) { b.at(L::PartySpeciesOffset + 1) = 25; },
            [](EditorWindow& w) { StepTo(Bar(w, QStringLiteral("vsPoke")), 1); },
            [](EditorWindow& w, const StateRecords&) {
                QCOMPARE(Bar(w, QStringLiteral("vsPoke"))->value(), 2);
                QCOMPARE(Combo(w, QStringLiteral("cboPokemon"))->currentIndex(), 155);
            });
        add(
            "nickname", "Nickname",
            [page](EditorWindow& w) {
                page(w, Party);
                Retype(Line(w, Indexed("txtPokeName", 1)), "Bo");
            },
            [](fx::Bytes& b) {
                // The 11 steps over the first member's nickname. Only three bytes are listed, so
                // whatever followed them in the file must still be there after the save.
                fx::Put(b, L::NicknamesOffset + 11, {0x81, 0xAE, 0x50});
            },
            stay,
            [](EditorWindow& w, const StateRecords& loaded) {
                QCOMPARE(Line(w, Indexed("txtPokeName", 1))->text(),
                         ShownName(loaded.PartyNicknames[1], L::NicknameLength));
            });
        // Slot 3 starts two slot widths into the pack, and its first byte is the item. The
        // quantity beside it must stay as it was, since the whole file is compared.
        add(
            "pack item", "Pack Item",
            [page](EditorWindow& w) {
                page(w, Items);
                StepTo(Bar(w, QStringLiteral("vsPackItem")), 3);
                PickRow(Combo(w, QStringLiteral("cboPackItem")), 1);
            },
            [](fx::Bytes& b) { b.at(L::PackSlotsOffset + 2 * L::ItemSlotWidth) = 1; },
            [](EditorWindow& w) { StepTo(Bar(w, QStringLiteral("vsPackItem")), 1); },
            [](EditorWindow& w, const StateRecords& loaded) {
                QCOMPARE(Bar(w, QStringLiteral("vsPackItem"))->value(), 3);
                QCOMPARE(Combo(w, QStringLiteral("cboPackItem"))->currentIndex(),
                         int(loaded.PackItems.Slots[2].Item));
            });
        // No slot is chosen first, so the edit lands in slot 1, where the quantity is the second
        // byte.
        add(
            "amount", "Amount",
            [page](EditorWindow& w) {
                page(w, Items);
                Retype(Line(w, QStringLiteral("txtAmount")), "42");
            },
            [](fx::Bytes& b) { b.at(L::PackSlotsOffset + 1) = 42; }, stay,
            [](EditorWindow& w, const StateRecords& loaded) {
                QCOMPARE(Line(w, QStringLiteral("txtAmount"))->text(),
                         QString::number(loaded.PackItems.Slots[0].Quantity));
            });
        // A key item entry is a single byte with no quantity, so entry 2 lies just one byte after
        // the first.
        add(
            "key item", "Key Item",
            [page](EditorWindow& w) {
                page(w, Items);
                StepTo(Bar(w, QStringLiteral("vsKeyItem")), 2);
                PickRow(Combo(w, QStringLiteral("cboKeyItem")), 7);
            },
            [](fx::Bytes& b) { b.at(L::KeyEntriesOffset + 1) = 7; },
            [](EditorWindow& w) { StepTo(Bar(w, QStringLiteral("vsKeyItem")), 1); },
            [](EditorWindow& w, const StateRecords&) {
                QCOMPARE(Bar(w, QStringLiteral("vsKeyItem"))->value(), 2);
            });
        // Tab 1 is member 2, as tabs count from 0 and MemberOffset from 1. Only the level byte may
        // differ in the file: a stat recalculated along with it would fail the comparison.
        add(
            "a member's level", "Level",
            [](EditorWindow& w) {
                ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 1);
                Retype(Line(w, QStringLiteral("txtLevel")), "77");
            },
            [](fx::Bytes& b) { b.at(MemberOffset(2, M::Level)) = 77; },
            [](EditorWindow& w) { ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 3); },
            [](EditorWindow& w, const StateRecords& loaded) {
                QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->currentIndex(), 1);
                QCOMPARE(Line(w, QStringLiteral("txtLevel"))->text(),
                         QString::number(loaded.Party[1].Byte(M::Level)));
            });
        // Goes away in two ways, to another member and to another move slot, so the undo has to
        // restore both selectors. Move slot 3 is the byte at Moves + 2.
        add(
            "a move", "Move",
            [](EditorWindow& w) {
                StepTo(Bar(w, QStringLiteral("vsMove")), 3);
                PickRow(Combo(w, QStringLiteral("cboMove")), 33);
            },
            [](fx::Bytes& b) { b.at(MemberOffset(1, M::Moves + 2)) = 33; },
            [](EditorWindow& w) {
                ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 2);
                StepTo(Bar(w, QStringLiteral("vsMove")), 1);
            },
            [](EditorWindow& w, const StateRecords& loaded) {
                QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->currentIndex(), 0);
                QCOMPARE(Bar(w, QStringLiteral("vsMove"))->value(), 3);
                QCOMPARE(Combo(w, QStringLiteral("cboMove"))->currentIndex(),
                         int(loaded.Party[0].Byte(M::Moves + 2)));
            });
        // Ticking the box writes a status of 0, and the undo unticks it. Tab 4 is member 5, which
        // lies beyond the three members the party holds, so those slots can be edited too.
        add(
            "ailments", "Ailments",
            [](EditorWindow& w) {
                ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 4);
                Click(Check(w, QStringLiteral("chkAilments")));
            },
            [](fx::Bytes& b) { b.at(MemberOffset(5, M::Status)) = 0; }, stay,
            [](EditorWindow& w, const StateRecords&) {
                QVERIFY(!Check(w, QStringLiteral("chkAilments"))->isChecked());
            });
        add(
            "member details", "Member Details",
            [](EditorWindow& w) {
                ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 1);
                // Must exist before the action is triggered: trigger() returns only once the
                // dialog has closed, so the watch has to act from inside the dialog's event loop.
                ModalWatch<MemberDetailsDialog> details([](MemberDetailsDialog* d) {
                    TypeInto(Child<QSpinBox>(*d, QStringLiteral("spnHappiness")), 200);
                    d->accept();
                });
                Act(w, QStringLiteral("mnuEditDetails"))->trigger();
                // Without this, a dialog that never opened would go unnoticed here and show up
                // later as a missing step.
                QCOMPARE(details.seen(), 1);
            },
            [](fx::Bytes& b) { b.at(MemberOffset(2, M::Happiness)) = 200; },
            [](EditorWindow& w) { ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 0); },
            [](EditorWindow& w, const StateRecords&) {
                QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->currentIndex(), 1);
            });
        // The Party menu: each command one step; the undo selects the tab of
        // a member it changed. SteadyState holds three members.
        const auto members = [](EditorWindow& w) { return Tabs(w, QStringLiteral("tbsOptions")); };
        // Builds a check for the party count box. The count is captured by value because the
        // returned lambda outlives this call. The rest of the party needs no check here, as
        // undoRedoSave compares the complete records after the undo.
        const auto countShown = [](int count) {
            return [count](EditorWindow& w, const StateRecords&) {
                QCOMPARE(Line(w, QStringLiteral("txtNoPoke"))->text(), QString::number(count));
            };
        };
        // Appends a fourth member. Apart from the one list set here, the dialog is accepted with
        // its defaults, so a change of those defaults must be matched in the expected member
        // below.
        add(
            "new member", "New Member",
            [](EditorWindow& w) {
                ModalWatch<NewMemberDialog> dialog([](NewMemberDialog* d) {
                    Combo(*d, QStringLiteral("cboDvs"))->setCurrentIndex(1); // all 15
                    d->accept();
                });
                Act(w, QStringLiteral("mnuPartyNew"))->trigger();
                QCOMPARE(dialog.seen(), 1);
            },
            [](fx::Bytes& b) {
                // The new member must carry the player's own ID and name, so both are spelled out
                // here as the save file holds them.
                const Trainer player{12345, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}};
                const MemberRecord bulbasaur =
                    *rules::NewMember(1, 5, {{15, 15, 15, 15}, false, 0, {}}, player);
                // Only the count and the blocks of slot 4 change; the roster byte after the new
                // entry is expected to keep its value.
                b.at(L::PartyCountOffset) = 4;
                PutPk2(b, 4, EncodePk2(bulbasaur));
            },
            [members](EditorWindow& w) { ClickTab(members(w), 0); }, countShown(3));
        // A member that Paste and Import take: a sound one.
        static const Pk2Bytes traded = EncodePk2(
            *rules::NewMember(66, 20, {{1, 2, 3, 4}, false, 7, {}}, {4321, {0x81, 0x50}}));
        // Puts the bytes on the clipboard itself, so the row does not depend on a Copy command.
        // The traded member is static because these lambdas run after the data function has
        // returned.
        add(
            "paste member", "Paste Member",
            [](EditorWindow& w) {
                auto* data = new QMimeData;
                data->setData(QString::fromLatin1(MemberMimeType),
                              QByteArray(reinterpret_cast<const char*>(traded.data()),
                                         qsizetype(traded.size())));
                // The clipboard takes ownership of data, so it must not be deleted here.
                QApplication::clipboard()->setMimeData(data);
                Act(w, QStringLiteral("mnuPartyPaste"))->trigger();
            },
            [](fx::Bytes& b) {
                b.at(L::PartyCountOffset) = 4;
                PutPk2(b, 4, traded);
            },
            stay, countShown(3));
        add(
            "import member", "Import Member",
            [](EditorWindow& w) {
                // Static, so the directory and the file in it last beyond this call.
                static QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("m.pk2"));
                fx::WriteFile(path.toStdString(), fx::Bytes(traded.begin(), traded.end()));
                // Takes the path directly, so no file dialog has to be answered. The slot counts
                // from 0: the 1 here is member 2, whose four blocks are replaced while the party
                // count stays 3.
                QVERIFY(w.PartyCommands().ImportFile(path, {1, true}));
            },
            [](fx::Bytes& b) { PutPk2(b, 2, traded); },
            [members](EditorWindow& w) { ClickTab(members(w), 0); },
            [members](EditorWindow& w, const StateRecords& loaded) {
                QCOMPARE(members(w)->currentIndex(), 1);
                QCOMPARE(Combo(w, QStringLiteral("cboSprite"))->currentIndex(),
                         int(loaded.Party[1].Species()));
            });
        // Moving the member on tab 2 to the left trades members 3 and 2. The row leaves for tab 0
        // so that the undo has to select a tab again.
        add(
            "move member left", "Move Member Left",
            [members](EditorWindow& w) {
                ClickTab(members(w), 2);
                Act(w, QStringLiteral("mnuPartyMoveLeft"))->trigger();
            },
            [](fx::Bytes& b) { SwapMembersOf(b, 2, 3); },
            [members](EditorWindow& w) { ClickTab(members(w), 0); },
            [members](EditorWindow& w, const StateRecords&) {
                QCOMPARE(members(w)->currentIndex(), 2); // where the member was
            });
        // The editor opens on the first member, so no tab is clicked: members 1 and 2 trade places
        // and the count stays 3.
        add(
            "move member right", "Move Member Right",
            [](EditorWindow& w) { Act(w, QStringLiteral("mnuPartyMoveRight"))->trigger(); },
            [](fx::Bytes& b) { SwapMembersOf(b, 1, 2); }, stay, countShown(3));
        // Takes out the middle member, so that the one behind it has to close the gap.
        add(
            "remove member", "Remove Member",
            [members](EditorWindow& w) {
                ClickTab(members(w), 1);
                Act(w, QStringLiteral("mnuPartyRemove"))->trigger();
            },
            [](fx::Bytes& b) {
                // Member 3 moves to 2; slot 3 keeps its bytes, the roster ends there.
                CopyMember(b, 3, 2);
                b.at(L::PartyCountOffset) = 2;
                b.at(L::PartySpeciesOffset + 2) = 0xFF;
            },
            stay, countShown(3));
        add(
            "bag window", "Bag and Pok\u00e9dex",
            [](EditorWindow& w) {
                ModalWatch<BagDialog> bag([](BagDialog* d) {
                    // The coins box sits on the page with index 3, which is brought to the front
                    // before typing.
                    Tabs(*d, QStringLiteral("tbsBag"))->setCurrentIndex(3);
                    TypeInto(Child<QSpinBox>(*d, QStringLiteral("spnCoins")), 9999);
                    d->accept();
                });
                Act(w, QStringLiteral("mnuEditBag"))->trigger();
                QCOMPARE(bag.seen(), 1);
            },
            [](fx::Bytes& b) {
                // Two bytes, highest first: 9999 is 0x270F.
                fx::Put(b, L::CoinsOffset, {0x27, 0x0F});
            },
            stay,
            [](EditorWindow& w, const StateRecords& loaded) {
                // Checked in the model, as the bag window is closed by now. No field may still be
                // marked as edited after the undo.
                QCOMPARE(w.Model().Records().Coins, loaded.Coins);
                QCOMPARE(w.Model().Edited(), EditedFields{});
            });
        // Five edits on three pages of one window, accepted together: they must make one step, and
        // one undo must take all of them back.
        add(
            "bag window: the rest of the trainer", "Bag and Pok\u00e9dex",
            [](EditorWindow& w) {
                ModalWatch<BagDialog> bag([](BagDialog* d) {
                    auto* tabs = Tabs(*d, QStringLiteral("tbsBag"));
                    tabs->setCurrentIndex(3);
                    TypeInto(Child<QSpinBox>(*d, QStringLiteral("spnMomSavings")), 4321);
                    QTest::keyClick(Check(*d, QStringLiteral("chkMomArrangement")), Qt::Key_Space);
                    QComboBox* scene = Combo(*d, QStringLiteral("cboBattleScene"));
                    // Picks the other of rows 0 and 1, whichever is shown. The expected bytes flip
                    // the bit in the same way, so the row holds for either loaded setting.
                    PickRow(scene, 1 - scene->currentIndex());
                    tabs->setCurrentIndex(5);
                    Retype(Line(*d, Indexed("txtBoxName", 0)), QStringLiteral("RED"));
                    tabs->setCurrentIndex(4);
                    QTest::keyClick(Check(*d, Indexed("chkUnown", 0)), Qt::Key_Space);
                    d->accept();
                });
                Act(w, QStringLiteral("mnuEditBag"))->trigger();
                QCOMPARE(bag.seen(), 1);
            },
            [](fx::Bytes& b) {
                // Three bytes, highest first: 4321 is 0x0010E1.
                fx::Put(b, L::MomSavingsOffset, {0x00, 0x10, 0xE1});
                // Flips this one bit and leaves the others in the byte alone, so the save must
                // preserve them as well.
                b.at(L::MomModeOffset) ^= L::MomArrangementBit;
                b.at(L::OptionsOffset) ^= L::BattleSceneOffBit;
                fx::Put(b, L::BoxNamesOffset,
                        {0x91, 0x84, 0x83, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50});
                // The letters are copied out, changed and copied back because the helpers work on
                // an UnownLetters value, not on the file. Letters count from 1, so check box 0
                // stands for letter 1.
                UnownLetters unown;
                std::copy_n(b.begin() + L::UnownOffset, L::UnownWidth, unown.begin());
                trainer::SetUnownLetter(unown, 1, !trainer::HasUnownLetter(unown, 1));
                std::copy(unown.begin(), unown.end(), b.begin() + L::UnownOffset);
            },
            stay,
            [](EditorWindow& w, const StateRecords& loaded) {
                QCOMPARE(w.Model().Edited(), EditedFields{});
                // The window opens on the blocks as loaded.
                ModalWatch<BagDialog> bag([&loaded](BagDialog* d) {
                    QCOMPARE(Child<QSpinBox>(*d, QStringLiteral("spnMomSavings"))->value(),
                             int(loaded.MomSavings));
                    QCOMPARE(Check(*d, QStringLiteral("chkMomArrangement"))->isChecked(),
                             trainer::ReadMomMode(loaded.MomMode).Arrangement);
                    // The list runs opposite to the flag: row 0 is scene on, row 1 is scene off.
                    QCOMPARE(Combo(*d, QStringLiteral("cboBattleScene"))->currentIndex(),
                             trainer::ReadOptions(loaded.Options).BattleScene ? 0 : 1);
                    QCOMPARE(Line(*d, Indexed("txtBoxName", 0))->text(),
                             ShownName(loaded.BoxNames[0], L::BoxNameLength));
                    QCOMPARE(Check(*d, Indexed("chkUnown", 0))->isChecked(),
                             trainer::HasUnownLetter(*loaded.Unown, 1));
                    // Closing by reject adds no step, which keeps the redo that follows available.
                    d->reject();
                });
                Act(w, QStringLiteral("mnuEditBag"))->trigger();
                QCOMPARE(bag.seen(), 1);
            });
    }

    // Edit, undo (the window shows the values back), redo, save: exactly the
    // edit's bytes change.
    void undoRedoSave() {
        QFETCH(int, row);
        QFETCH(QString, step);
        const Row& r = rows_[static_cast<std::size_t>(row)];
        // Each row starts from the same bytes in a fresh editor, so rows do not depend on their
        // order.
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        // A copy taken before the edit; it is what the undo must restore and what the row's check
        // compares with.
        const StateRecords loaded = ed.Records();
        QVERIFY(!Undo(w)->isEnabled());

        r.edit(w);
        // However many fields the edit touched, it must be a single step.
        QCOMPARE(Stack(w).count(), 1);
        QCOMPARE(Shown(Undo(w)), QStringLiteral("Undo ") + step);
        QVERIFY(w.Model().IsModified());
        const StateRecords edited = ed.Records();

        // Must come before the undo, or the selectors would still be at the edited slot and their
        // return would prove nothing.
        r.away(w);
        Undo(w)->trigger();
        // Compares all the records, so the undo may not leave a side effect in some other field
        // either.
        QVERIFY(ed.Records() == loaded);
        QVERIFY(!w.Model().IsModified());
        r.restored(w, loaded);
        QCOMPARE(Shown(Redo(w)), QStringLiteral("Redo ") + step);

        Redo(w)->trigger();
        // The redo must reproduce the edited state completely, not just the field the row is
        // about.
        QVERIFY(ed.Records() == edited);
        ed.Save();
        // Starts from the original file and applies only the row's bytes, so any other byte the
        // save touches is reported as a difference.
        fx::Bytes expected = original;
        r.bytes(expected);
        const QString difference = fx::FirstDifference(ed.FileBytes(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Typing in one box is one step; another box, or the same box after the
    // focus left it, starts a new one; typing a value back removes the step.
    void typingMerges() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        QLineEdit* gold = Line(w, QStringLiteral("txtGold"));
        QLineEdit* hours = Line(w, QStringLiteral("txtHours"));
        // The focus decides where one step ends, so it is set explicitly before typing.
        gold->setFocus();
        Retype(gold, QStringLiteral("123"));
        QCOMPARE(Stack(w).count(), 1);
        // Appended to the 123 already there, still in the same visit to the box: 12345 and still
        // one step.
        QTest::keyClicks(gold, QStringLiteral("45"));
        QCOMPARE(Stack(w).count(), 1);
        QCOMPARE(ed.Records().Money, 12345u);

        hours->setFocus();
        Retype(hours, QStringLiteral("7"));
        gold->setFocus();
        QTest::keyClicks(gold, QStringLiteral("6"));
        // Three steps: 12345 in the money box, 7 in the hours, then the 6 that makes 123456. The
        // last does not join the first because the focus had moved away in between.
        QCOMPARE(Stack(w).count(), 3);
        Undo(w)->trigger();
        QCOMPARE(gold->text(), QStringLiteral("12345"));
        Undo(w)->trigger();
        // The second undo takes back the hours; this one takes back 123 and 45 together, straight
        // to the loaded 999999.
        Undo(w)->trigger();
        QCOMPARE(gold->text(), QStringLiteral("999999"));
        QVERIFY(!w.Model().IsModified());

        // Typed back to the loaded value: no step is left.
        gold->setFocus();
        Retype(gold, QStringLiteral("5"));
        QCOMPARE(Stack(w).count(), 1); // the steps undone are gone
        Retype(gold, QStringLiteral("999999"));
        // Both entries belong to one visit, so they merge, and a merged step that changes nothing
        // is dropped instead of staying as an empty undo.
        QCOMPARE(Stack(w).count(), 0);
        QVERIFY(!w.Model().IsModified());
    }

    // One box of each kind, as both must leave the undo keys to the editor. The text 42 typed in
    // the test has to be valid in either.
    void keysInATextBox_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("a number box") << "txtGold";
        QTest::newRow("a name box") << "txtRivalName";
    }

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y act on the editor's steps also while
    // a text box has the focus; the box's own undo never acts.
    void keysInATextBox() {
        QFETCH(QString, box);
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        // Shortcuts reach only an active window, so the keys below would do nothing before this.
        QVERIFY(QTest::qWaitForWindowActive(&ed.window));
        EditorWindow& w = ed.window;
        QLineEdit* edit = Line(w, box);
        const QString loaded = edit->text();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); // nothing to undo
        QCOMPARE(edit->text(), loaded);

        Retype(edit, QStringLiteral("42"));
        // A second step in another box, made last. The first Ctrl+Z must take this one back
        // although the focus is in the first box; the box's own undo would have changed its 42
        // instead.
        Retype(Line(w, QStringLiteral("txtMin")), QStringLiteral("3"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); // the minutes
        QCOMPARE(edit->text(), QStringLiteral("42"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), loaded);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); // nothing left
        QCOMPARE(edit->text(), loaded);
        QVERIFY(!w.Model().IsModified());
        // Redo runs in the order the edits were made: Ctrl+Y brings back the 42, then Ctrl+Shift+Z
        // the minutes.
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("42"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Line(w, QStringLiteral("txtMin"))->text(), QStringLiteral("3"));
    }

    // An edit of only an original trainer's name (in the member details) is
    // a change like any other: the views hear of it, and the status bar
    // marks the edits a save would write.
    void otNameAloneIsAChange() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        std::vector<RecordChange> heard;
        // Connected after the load, so only the changes caused by the edit are recorded.
        QObject::connect(&ed.window.Model(), &StateModel::Changed,
                         [&heard](RecordChange change) { heard.push_back(change); });
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 2);
        ModalWatch<MemberDetailsDialog> details([](MemberDetailsDialog* d) {
            Retype(Line(*d, QStringLiteral("txtOtName")), QStringLiteral("Red"));
            d->accept();
        });
        Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger();
        QCOMPARE(details.seen(), 1);
        // Exactly one notification, with the member counted from 0 as on the tabs. The inner
        // parentheses keep the macro from splitting its argument at the comma.
        QVERIFY(heard == (std::vector<RecordChange>{{RecordChange::Area::OtName, 2}}));
        QCOMPARE(Lbl(ed.window, QStringLiteral("lblStatusEdited"))->text(),
                 QStringLiteral("Unsaved edits"));
    }

    // A save is no step: the steps before it can still be undone, and the
    // status bar marks the edits that a save would write.
    void saveIsNotUndone() {
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        QLabel* mark = Lbl(w, QStringLiteral("lblStatusEdited"));
        QVERIFY(mark->text().isEmpty());
        Retype(Line(w, QStringLiteral("txtGold")), QStringLiteral("5"));
        QVERIFY(!mark->text().isEmpty());
        ed.Save();
        QVERIFY(mark->text().isEmpty());
        // The save marks the current position of the stack as clean and keeps the steps, so Undo
        // still offers Money.
        QVERIFY(Stack(w).isClean());
        QCOMPARE(Shown(Undo(w)), QStringLiteral("Undo Money"));
        QVERIFY(!w.Model().IsModified());

        Undo(w)->trigger();
        QCOMPARE(Line(w, QStringLiteral("txtGold"))->text(), QStringLiteral("999999"));
        // The file now holds 5 and the window 999999, so going back past the save counts as an
        // unsaved edit.
        QVERIFY(w.Model().IsModified());
        QVERIFY(!mark->text().isEmpty());
        ed.Save();
        // Saving the undone state must give back the first file byte for byte.
        QCOMPARE(ed.FileBytes(), original);
    }

    // A load (not the reload of a save) starts with no steps.
    void loadClearsTheSteps() {
        LoadedEditor ed(SteadyState());
        QVERIFY(ed.Ready());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("5"));
        // Loads the same bytes again: the steps go because a load took place, not because the
        // contents differ.
        QVERIFY(ed.Reload(SteadyState()));
        QCOMPARE(Stack(ed.window).count(), 0);
        QVERIFY(!Undo(ed.window)->isEnabled());
        QVERIFY(!ed.window.Model().IsModified());
    }
};

// Supplies main with the application object the widgets need, then runs the private slots. The moc
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(UndoTest)
#include "tst_undo.moc"
