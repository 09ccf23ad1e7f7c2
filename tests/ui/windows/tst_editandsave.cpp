// Through the window from load to save: edits on every page and in the member
// panel reach exactly their bytes of the file, and every other byte stays.
#include "support/editorharness.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;
namespace M = velmora::layout::mon;

namespace {} // namespace

// Each test loads a fixture through the window, works its controls and reads the file back. The
// edit test builds its expected bytes beside the clicks, so a new step that changes a byte needs
// its own line in the expected bytes, or the final comparison fails.
class EditAndSaveTest : public QObject {
    Q_OBJECT

  private slots:
    // Showing every page and every member and saving leaves the file as it was.
    void showingChangesNothing() {
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        // General comes last because the window opens on it: a click on the tab already selected
        // would switch nothing. The member tabs below run from 5 down to 0 for the same reason.
        for (int page : {Party, Items, General}) {
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), page);
        }
        for (int tab : {5, 4, 3, 2, 1, 0}) {
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), tab);
            StepTo(Bar(ed.window, QStringLiteral("vsMove")), 4);
        }
        ed.Save();
        QVERIFY(ed.FileBytes() == original);
    }

    void editsReachTheirBytes() {
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        fx::Bytes expected = original;

        // General page.
        Retype(Line(w, QStringLiteral("txtHours")), QStringLiteral("120"));
        Retype(Line(w, QStringLiteral("txtMin")), QStringLiteral("7.5"));
        // 120 is 0x0078, stored high byte first, and 7.5 minutes become 8. Further down 12.5 is
        // stored as 12: a half goes to the even neighbour.
        fx::Put(expected, L::PlayTimeOffset, {0x00, 120, 8}); // the hours are a word
        Retype(Line(w, QStringLiteral("txtGold")), QStringLiteral("65536"));
        fx::Put(expected, L::MoneyOffset, {0x01, 0x00, 0x00});
        Retype(Line(w, QStringLiteral("txtYourID")), QStringLiteral("40960"));
        fx::Put(expected, L::PlayerIdOffset, {0xA0, 0x00});
        Retype(Line(w, QStringLiteral("txtYourName")), QStringLiteral("Ann"));
        // Ann takes three bytes and 0x50 fills the rest of the eight-byte field, so nothing of the
        // old name stays behind.
        fx::Put(expected, L::PlayerNameOffset, {0x80, 0xAD, 0xAD, 0x50, 0x50, 0x50, 0x50, 0x50});
        QTest::mouseClick(Check(w, QStringLiteral("chkBadges")), Qt::LeftButton, {},
                          Check(w, QStringLiteral("chkBadges"))->rect().center());
        expected.at(L::BadgeOffset) = L::AllBadges;

        // Party page.
        ClickTab(Tabs(w, QStringLiteral("tbsOptionsA")), Party);
        Retype(Line(w, QStringLiteral("txtNoPoke")), QStringLiteral("2"));
        StepTo(Bar(w, QStringLiteral("vsPoke")), 2);
        PickRow(Combo(w, QStringLiteral("cboPokemon")), 25);
        // The count, entry 1 with its old value, the row just picked for entry 2, and the end mark
        // straight behind the counted entries.
        fx::Put(expected, L::PartyCountOffset, {2, 152, 25, 0xFF});
        Retype(Line(w, Indexed("txtPokeName", 0)), QStringLiteral("Bo"));
        // The name and one 0x50 are all that may change here; the nickname bytes behind them keep
        // their old values, unlike in the player name above.
        fx::Put(expected, L::NicknamesOffset, {0x81, 0xAE, 0x50});

        // Member 5, beyond the party count.
        ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 4);
        PickRow(Combo(w, QStringLiteral("cboSprite")), 25);
        // MemberOffset counts members from 1 while the tabs count from 0, so tab 4 is member 5.
        expected.at(MemberOffset(5, M::Species)) = 25;
        PickRow(Combo(w, QStringLiteral("cboItem")), 1);
        expected.at(MemberOffset(5, M::HeldItem)) = 1;
        StepTo(Bar(w, QStringLiteral("vsMove")), 3);
        PickRow(Combo(w, QStringLiteral("cboMove")), 33);
        expected.at(MemberOffset(5, M::Moves + 2)) = 33;
        Retype(Line(w, QStringLiteral("txtPPLeft")), QStringLiteral("40"));
        // Move 3 has the third byte, hence + 2, and the typed 40 is held to 35.
        expected.at(MemberOffset(5, M::Pp + 2)) = 35;
        QTest::mouseClick(Check(w, QStringLiteral("chkAilments")), Qt::LeftButton, {},
                          Check(w, QStringLiteral("chkAilments"))->rect().center());
        expected.at(MemberOffset(5, M::Status)) = 0;
        Retype(Line(w, QStringLiteral("txtLevel")), QStringLiteral("300"));
        expected.at(MemberOffset(5, M::Level)) = 255;
        Retype(Line(w, QStringLiteral("txtExp")), QStringLiteral("1234567"));
        // 1234567 would fit into three bytes but is held to 999999, which is 0x0F423F; the attack
        // of 1000 below is held to 999, 0x03E7, in the same way.
        fx::Put(expected, MemberOffset(5, M::ExperienceHigh), {0x0F, 0x42, 0x3F});
        Retype(Line(w, QStringLiteral("txtAttack")), QStringLiteral("1000"));
        fx::Put(expected, MemberOffset(5, M::Attack), {0x03, 0xE7});
        Retype(Line(w, QStringLiteral("txtSDef")), QStringLiteral("12.5"));
        fx::Put(expected, MemberOffset(5, M::SpecialDefense), {0x00, 12});
        Retype(Line(w, QStringLiteral("txtID")), QStringLiteral("70000"));
        fx::Put(expected, MemberOffset(5, M::TrainerId), {0xFF, 0xFF});

        // Items page.
        ClickTab(Tabs(w, QStringLiteral("tbsOptionsA")), Items);
        Retype(Line(w, QStringLiteral("txtPackItems")), QStringLiteral("3"));
        expected.at(L::PackCountOffset) = 3;
        // Slots 1 to 3 are in use, so the end mark goes where slot 4 begins.
        expected.at(L::PackSlotsOffset + 3 * L::ItemSlotWidth) = L::ListEnd;
        StepTo(Bar(w, QStringLiteral("vsPackItem")), 2);
        PickRow(Combo(w, QStringLiteral("cboPackItem")), 1);
        Retype(Line(w, QStringLiteral("txtAmount")), QStringLiteral("150"));
        // Slot 2 begins one slot width in and holds the item, then the amount, held to 99 from the
        // typed 150.
        fx::Put(expected, L::PackSlotsOffset + L::ItemSlotWidth, {1, 99});
        Retype(Line(w, QStringLiteral("txtKeyItems")), QStringLiteral("3"));
        StepTo(Bar(w, QStringLiteral("vsKeyItem")), 3);
        PickRow(Combo(w, QStringLiteral("cboKeyItem")), 7);
        fx::Put(
            expected, L::KeyCountOffset,
            {3, original.at(L::KeyEntriesOffset), original.at(L::KeyEntriesOffset + 1), 7, 0xFF});

        w.Save();

        const fx::Bytes saved = ed.FileBytes();
        QCOMPARE(saved.size(), expected.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            // Going byte by byte names the first wrong offset; the size check above keeps the
            // index inside both buffers.
            QVERIFY2(saved[i] == expected[i],
                     qPrintable(QStringLiteral("offset 0x%1: 0x%2, expected 0x%3")
                                    .arg(i, 0, 16)
                                    .arg(saved[i], 2, 16, QChar('0'))
                                    .arg(expected[i], 2, 16, QChar('0'))));
        }
    }
};

QTEST_MAIN(EditAndSaveTest)
#include "tst_editandsave.moc"
