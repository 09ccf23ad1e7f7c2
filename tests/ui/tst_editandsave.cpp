// Through the window from load to save: edits on every page and in the member
// panel reach exactly their bytes of the file, and every other byte stays.
#include "editorharness.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;
namespace M = velmora::layout::mon;

namespace {

// A state that an unedited save writes back unchanged: names and nicknames
// padded with terminators, and an end byte after the last used entry of the
// species list, the pack and the key pocket.
fx::Bytes SteadyState() {
    fx::Bytes bytes = fx::SaneState(51);
    fx::Put(bytes, L::PartySpeciesOffset, {152, 155, 158, 0xFF, 0xFF, 0xFF}); // count 3
    bytes.at(L::PackSlotsOffset + 5 * L::ItemSlotWidth) = 0xFF;               // count 5
    bytes.at(L::KeyEntriesOffset + 2) = 0xFF;                                 // count 2
    for (std::size_t k = 0; k < L::PartySize; ++k) {
        const std::size_t at = L::NicknamesOffset + k * L::NicknameWidth;
        for (std::size_t i = 0; i < L::NicknameWidth; ++i) {
            // Three codes that start one higher per member, then terminators to the full width:
            // index 0 gets 0x80 0x81 0x82, index 5 gets 0x85 0x86 0x87. A nickname saved to the
            // wrong member would show.
            bytes.at(at + i) = i < 3 ? static_cast<std::uint8_t>(0x80 + k + i) : 0x50;
        }
    }
    // A nonzero status gives the click on the ailments box something to clear; the edit test
    // expects 0 here afterwards.
    bytes.at(MemberOffset(5, M::Status)) = 8;
    return bytes;
}

} // namespace

// Both tests start from the same steady state and compare the whole saved file. If a save also
// tidied padding or end bytes, those changes would mix with the edits being checked.
class EditAndSaveTest : public QObject {
    Q_OBJECT

  private slots:
    // Showing every page and every member and saving leaves the file as it was.
    void showingChangesNothing() {
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        for (int page : {Party, Items, General}) {
            ClickTab(ed.window.tbsOptionsA, page);
        }
        for (int tab : {5, 4, 3, 2, 1, 0}) {
            ClickTab(ed.window.tbsOptions, tab);
            StepTo(ed.window.vsMove, 4);
        }
        ed.Save();
        QVERIFY(ed.FileBytes() == original);
    }

    void editsReachTheirBytes() {
        const fx::Bytes original = SteadyState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        frmEditor& w = ed.window;
        // Starts as a copy of the loaded bytes, and each edit patches in just what it should
        // change, so a byte no patch names must come back as loaded.
        fx::Bytes expected = original;

        // General page.
        Retype(w.txtHours, QStringLiteral("120"));
        Retype(w.txtMin, QStringLiteral("7.5"));
        // 120 hours are limited to 99, and 7.5 minutes round half to even, to 8.
        fx::Put(expected, L::PlayTimeOffset, {99, 8});
        Retype(w.txtGold, QStringLiteral("65536"));
        fx::Put(expected, L::MoneyOffset, {0x01, 0x00, 0x00});
        Retype(w.txtYourID, QStringLiteral("40960"));
        fx::Put(expected, L::PlayerIdOffset, {0xA0, 0x00});
        Retype(w.txtYourName, QStringLiteral("Ann"));
        // Letters are stored as ASCII plus 63: A is 65 + 63 = 0x80, n is 110 + 63 = 0xAD.
        // Terminators fill the rest.
        fx::Put(expected, L::PlayerNameOffset, {0x80, 0xAD, 0xAD, 0x50, 0x50, 0x50, 0x50, 0x50});
        QTest::mouseClick(w.chkBadges, Qt::LeftButton, {}, w.chkBadges->rect().center());
        expected.at(L::BadgeOffset) = L::AllBadges;

        // Party page.
        ClickTab(w.tbsOptionsA, Party);
        Retype(w.txtNoPoke, QStringLiteral("2"));
        StepTo(w.vsPoke, 2);
        PickRow(w.cboPokemon, 25);
        // The species follow the count byte directly. Position 2 turns 155 into 25, and lowering
        // the count from 3 to 2 puts the end byte over 158.
        fx::Put(expected, L::PartyCountOffset, {2, 152, 25, 0xFF});
        Retype(w.txtPokeName[0], QStringLiteral("Bo"));
        fx::Put(expected, L::NicknamesOffset, {0x81, 0xAE, 0x50});

        // Member 5, beyond the party count.
        ClickTab(w.tbsOptions, 4);
        PickRow(w.cboSprite, 25);
        // Tab index 4 is member 5. Its own record takes the species, while the party's species
        // list is expected to stay as it is.
        expected.at(MemberOffset(5, M::Species)) = 25;
        PickRow(w.cboItem, 1);
        expected.at(MemberOffset(5, M::HeldItem)) = 1;
        StepTo(w.vsMove, 3);
        PickRow(w.cboMove, 33);
        expected.at(MemberOffset(5, M::Moves + 2)) = 33;
        Retype(w.txtPPLeft, QStringLiteral("40"));
        expected.at(MemberOffset(5, M::Pp + 2)) = 35;
        QTest::mouseClick(w.chkAilments, Qt::LeftButton, {}, w.chkAilments->rect().center());
        expected.at(MemberOffset(5, M::Status)) = 0;
        Retype(w.txtLevel, QStringLiteral("300"));
        expected.at(MemberOffset(5, M::Level)) = 255;
        Retype(w.txtExp, QStringLiteral("1234567"));
        // Experience is held to 999999, which is 0x0F423F, stored high byte first.
        fx::Put(expected, MemberOffset(5, M::ExperienceHigh), {0x0F, 0x42, 0x3F});
        Retype(w.txtAttack, QStringLiteral("1000"));
        fx::Put(expected, MemberOffset(5, M::Attack), {0x03, 0xE7});
        Retype(w.txtSDef, QStringLiteral("12.5"));
        fx::Put(expected, MemberOffset(5, M::SpecialDefense), {0x00, 12});
        Retype(w.txtID, QStringLiteral("70000"));
        fx::Put(expected, MemberOffset(5, M::TrainerId), {0xFF, 0xFF});

        // Items page.
        ClickTab(w.tbsOptionsA, Items);
        Retype(w.txtPackItems, QStringLiteral("3"));
        expected.at(L::PackCountOffset) = 3;
        // With the count lowered from 5 to 3, the end byte goes over the first byte of the fourth
        // slot. The rest of that slot, the fifth slot and the old end byte stay.
        expected.at(L::PackSlotsOffset + 3 * L::ItemSlotWidth) = L::ListEnd;
        StepTo(w.vsPackItem, 2);
        PickRow(w.cboPackItem, 1);
        Retype(w.txtAmount, QStringLiteral("150"));
        fx::Put(expected, L::PackSlotsOffset + L::ItemSlotWidth, {1, 99});
        Retype(w.txtKeyItems, QStringLiteral("3"));
        StepTo(w.vsKeyItem, 3);
        PickRow(w.cboKeyItem, 7);
        // The new third key item takes the place of the old end byte, so the end byte moves one
        // further.
        fx::Put(
            expected, L::KeyCountOffset,
            {3, original.at(L::KeyEntriesOffset), original.at(L::KeyEntriesOffset + 1), 7, 0xFF});

        w.mnuFileSave_Click();

        const fx::Bytes saved = ed.FileBytes();
        QCOMPARE(saved.size(), expected.size());
        // Comparing byte by byte lets a failure name the offset and both values; the size check
        // before it keeps the index valid.
        for (std::size_t i = 0; i < saved.size(); ++i) {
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
