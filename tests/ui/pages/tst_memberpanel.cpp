// The member panel: the member fill, the move slot refresh, the list picks,
// the numeric rules and the ailment box.
#include "support/editorharness.h"
#include "ui/pages/memberpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <initializer_list>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;
namespace M = velmora::layout::mon;

namespace {

// A state of three members whose level is 10 × the member number, with moves
// 11..14 and PP 21..24 for member 1.
fx::Bytes MemberState(std::uint32_t seed = 21) {
    // Later writes override what the seeded state holds, so the bytes set below have known values
    // for every seed.
    fx::Bytes bytes = fx::SaneState(seed);
    for (int m = 1; m <= 6; ++m) {
        // Levels 10, 20, .. 60 differ per member, so a level box filled from the wrong member
        // shows at once. MemberOffset counts members from 1.
        bytes.at(MemberOffset(m, M::Level)) = static_cast<std::uint8_t>(10 * m);
    }
    // Moves and PP are parallel runs of four single bytes: move slot n sits n - 1 bytes into each
    // run, so slot 3 holds move 13 with PP 23.
    fx::Put(bytes, MemberOffset(1, M::Moves), {11, 12, 13, 14});
    fx::Put(bytes, MemberOffset(1, M::Pp), {21, 22, 23, 24});
    return bytes;
}

// The field's bytes in the member record, high byte first.
std::uint32_t FieldValue(const PartyMon& member, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        // Each step moves the bytes read so far up by eight bits and puts the next one below them:
        // 0x12, 0x4F, 0x80 gives 0x124F80, which is 1200000. Widths up to 4 fit the result.
        value = value << 8 | member.Byte(offset + static_cast<std::size_t>(i));
    }
    return value;
}

// Record bytes outside [offset, offset + width) are equal.
bool SameOutside(const PartyMon& a, const PartyMon& b, std::size_t offset, int width) {
    for (std::size_t i = 0; i < a.Bytes.size(); ++i) {
        // The range is half open. For offset 10 and width 2, bytes 10 and 11 are exempt and byte
        // 12 must match again.
        const bool inside = i >= offset && i < offset + static_cast<std::size_t>(width);
        if (!inside && a.Bytes[i] != b.Bytes[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// Drives a real editor window through its named widgets, then compares the texts shown with the
// model's records and, in some tests, with the saved bytes. QtTest runs each private slot by
// itself and feeds it the rows of the slot with the same name plus _data. Member numbering differs
// by place: tab index 1, Records().Party[1] and ed.Member(2) all mean the second member.
class MemberPanelTest : public QObject {
    Q_OBJECT

  private slots:
    // Before the first load a member tab only changes the selected tab; the
    // load then shows the member of that tab.
    void memberTabBeforeLoad() {
        EditorWindow w;
        w.show();
        // The click below is sent to a widget on screen, so the window has to be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 2);
        QCOMPARE(Tabs(w, QStringLiteral("tbsOptions"))->currentIndex(), 2);
        // Tab index 2 stands for member 3, but with no state loaded the panel stays on member 1
        // and its boxes stay empty.
        QCOMPARE(Child<MemberPanel>(w, QStringLiteral("picOptions"))->CurrentMember(), 1);
        QVERIFY(Line(w, QStringLiteral("txtLevel"))->text().isEmpty());
        QCOMPARE(Combo(w, QStringLiteral("cboSprite"))->currentIndex(), -1);
        QCOMPARE(Lbl(w, QStringLiteral("lblMovePos"))->text(), QStringLiteral("Move #1:"));

        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("state.gs0")).toStdString();
        fx::WriteFile(path, MemberState());
        QVERIFY(w.LoadFile(path));
        // The load takes the member from the selected tab instead of going back to the first:
        // index 2 gives member 3, whose level is 10 × 3 = 30.
        QCOMPARE(Child<MemberPanel>(w, QStringLiteral("picOptions"))->CurrentMember(), 3);
        QCOMPARE(Line(w, QStringLiteral("txtLevel"))->text(), QStringLiteral("30"));
    }

    // Every member can be shown and edited, whatever the party count.
    void memberAboveTheCount() {
        fx::Bytes bytes = MemberState();
        // With a count of 2, member 5 lies outside the party in use, yet its tab must still fill
        // and store.
        bytes.at(L::PartyCountOffset) = 2;
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 4);
        QCOMPARE(Child<MemberPanel>(ed.window, QStringLiteral("picOptions"))->CurrentMember(), 5);
        QCOMPARE(Line(ed.window, QStringLiteral("txtLevel"))->text(), QStringLiteral("50"));
        // A copy taken before the edit, so that a store landing one record too low is noticed.
        const PartyMon fourth = ed.Member(4);

        Retype(Line(ed.window, QStringLiteral("txtLevel")), QStringLiteral("77"));

        QCOMPARE(int(ed.Member(5).Byte(M::Level)), 77);
        QVERIFY(ed.Member(4) == fourth);
        // The model already holds 77 before this call. The save then has to carry the member to
        // the file although it is above the count.
        ed.Save();
        QCOMPARE(int(ed.FileBytes().at(MemberOffset(5, M::Level))), 77);
    }

    // Guard, read, round half to even and store at once, into the field's
    // bytes of the shown member only. `refill` is what the box shows when the
    // member is shown again.
    void numericRule_data() {
        // "shown" is the text right after typing, "refill" the text read back from the record.
        // They differ where the guard leaves the text alone but the stored number is rounded or
        // cut, as with 12.5, which stores 12 and comes back as 12.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("refill");
        // The column is declared as int, and QtTest requires the value streamed in to have exactly
        // that type.
        const int pp1 = int(M::Pp);
        QTest::newRow("PP above 35") << "txtPPLeft" << pp1 << 1 << "40"
                                     << "35" << 35 << "35";
        // An empty box stays empty while it is edited, but 0 is stored at once, so the next fill
        // shows 0.
        QTest::newRow("PP cleared") << "txtPPLeft" << pp1 << 1 << ""
                                    << "" << 0 << "0";
        QTest::newRow("level above 255") << "txtLevel" << int(M::Level) << 1 << "300"
                                         << "255" << 255 << "255";
        QTest::newRow("level cleared") << "txtLevel" << int(M::Level) << 1 << ""
                                       << "" << 0 << "0";
        // Halves go to the even neighbour: 12.5 becomes 12 here and 13.5 becomes 14 in the next
        // row. Rounding halves up would give 13 and fail.
        QTest::newRow("level 12.5") << "txtLevel" << int(M::Level) << 1 << "12.5"
                                    << "12.5" << 12 << "12";
        QTest::newRow("level 13.5") << "txtLevel" << int(M::Level) << 1 << "13.5"
                                    << "13.5" << 14 << "14";
        QTest::newRow("HP above 999") << "txtHPL" << int(M::Hp) << 2 << "1000"
                                      << "999" << 999 << "999";
        // The space is skipped when the number is read, so this counts as 1000 and is cut to 999.
        // Reading that stopped at the space would store 1.
        QTest::newRow("max HP with a space") << "txtHPR" << int(M::MaxHp) << 2 << "1 000"
                                             << "999" << 999 << "999";
        // The limit 999999 needs three bytes, 0x0F423F, which is why this field has width 3.
        QTest::newRow("experience above") << "txtExp" << int(M::ExperienceHigh) << 3 << "1234567"
                                          << "999999" << 999999 << "999999";
        QTest::newRow("experience 125") << "txtExp" << int(M::ExperienceHigh) << 3 << "125"
                                        << "125" << 125 << "125";
        QTest::newRow("attack above") << "txtAttack" << int(M::Attack) << 2 << "1000"
                                      << "999" << 999 << "999";
        QTest::newRow("defense negative") << "txtDefense" << int(M::Defense) << 2 << "-5"
                                          << "0" << 0 << "0";
        QTest::newRow("speed 98.5") << "txtSpeed" << int(M::Speed) << 2 << "98.5"
                                    << "98.5" << 98 << "98";
        // Reading stops at the first letter: 12 is stored, and the text stays as typed because 12
        // is within the range. With no leading digits, as in the next row, the value is 0.
        QTest::newRow("special attack 12abc") << "txtSAtk" << int(M::SpecialAttack) << 2 << "12abc"
                                              << "12abc" << 12 << "12";
        QTest::newRow("special defense letters")
            << "txtSDef" << int(M::SpecialDefense) << 2 << "abc"
            << "abc" << 0 << "0";
        QTest::newRow("ID above") << "txtID" << int(M::TrainerId) << 2 << "70000"
                                  << "65535" << 65535 << "65535";
        // 40000 does not fit a signed 16-bit number, so this row fails if the ID is handled as
        // signed. Its bytes are 0x9C, 0x40.
        QTest::newRow("ID above 32767") << "txtID" << int(M::TrainerId) << 2 << "40000"
                                        << "40000" << 40000 << "40000";
    }

    void numericRule() {
        QFETCH(QString, box);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        QFETCH(QString, refill);
        LoadedEditor ed(MemberState());
        QVERIFY(ed.Ready());
        // The second member is used so that a store that ignores the selected tab and writes to
        // member 1 is caught.
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        auto* field = ed.window.findChild<QLineEdit*>(box);
        QVERIFY(field);
        // Taken before typing; it becomes the expected result once the edited member is copied in
        // below.
        StateRecords expected = ed.window.Model().Records();

        Retype(field, typed);

        QCOMPARE(field->text(), shown);
        const auto at = static_cast<std::size_t>(offset);
        QCOMPARE(FieldValue(ed.Member(2), at, width), std::uint32_t(stored));
        QVERIFY(SameOutside(ed.Member(2), expected.Party[1], at, width));
        // The edited record has just been checked inside and outside its field, so it can be taken
        // over. The comparison that follows then covers the other members and the remaining
        // records.
        expected.Party[1] = ed.Member(2);
        QVERIFY(ed.window.Model().Records() == expected);

        // Going to another tab and back makes the panel fill the box from the record, replacing
        // the typed text.
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 0);
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QCOMPARE(field->text(), refill);
    }

    // Showing a member never changes its record: values beyond the guards'
    // ranges show as stored and go back unchanged.
    void shownValuesUnchanged_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("offset");
        QTest::addColumn<fx::Bytes>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("PP 99") << "txtPPLeft" << int(M::Pp) << fx::Bytes{99} << "99";
        // 0x124F80 is 1200000, above the 999999 that typing allows. The fill must not apply that
        // limit.
        QTest::newRow("experience 1200000")
            << "txtExp" << int(M::ExperienceHigh) << fx::Bytes{0x12, 0x4F, 0x80} << "1200000";
        QTest::newRow("attack 2000")
            << "txtAttack" << int(M::Attack) << fx::Bytes{0x07, 0xD0} << "2000";
        // The stats and both HP values are shown as signed 16-bit numbers: 0xFFFF is 65535 - 65536
        // = -1, and 0x8000 in the next row is -32768.
        QTest::newRow("attack 65535 is -1")
            << "txtAttack" << int(M::Attack) << fx::Bytes{0xFF, 0xFF} << "-1";
        QTest::newRow("HP 32768") << "txtHPL" << int(M::Hp) << fx::Bytes{0x80, 0x00} << "-32768";
        QTest::newRow("max HP 32767")
            << "txtHPR" << int(M::MaxHp) << fx::Bytes{0x7F, 0xFF} << "32767";
        QTest::newRow("special defense 1000")
            << "txtSDef" << int(M::SpecialDefense) << fx::Bytes{0x03, 0xE8} << "1000";
        // The ID is the unsigned exception among the two-byte fields; read as signed, 0xFFFE would
        // show as -2.
        QTest::newRow("ID 65534 unsigned")
            << "txtID" << int(M::TrainerId) << fx::Bytes{0xFF, 0xFE} << "65534";
        QTest::newRow("level 0") << "txtLevel" << int(M::Level) << fx::Bytes{0} << "0";
    }

    void shownValuesUnchanged() {
        QFETCH(QString, box);
        QFETCH(int, offset);
        QFETCH(fx::Bytes, bytes);
        QFETCH(QString, shown);
        fx::Bytes state = MemberState();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The bytes go in high byte first, one after another from the field's offset in member
            // 1, which is the member shown after the load.
            state.at(MemberOffset(1, static_cast<std::size_t>(offset) + i)) = bytes[i];
        }
        LoadedEditor ed(state);
        QVERIFY(ed.Ready());
        // The baseline is the model right after the load, so a later difference can only come from
        // showing members and moves.
        const StateRecords loaded = ed.window.Model().Records();
        auto* field = ed.window.findChild<QLineEdit*>(box);
        QVERIFY(field);
        QCOMPARE(field->text(), shown);

        // Show every member and every move, then member 1 again.
        for (int tab : {1, 2, 3, 4, 5, 0}) {
            // Each switch refills all the boxes, and a fill mistaken for typing would run the
            // guards and store a cut value. Ending on index 0 brings member 1 back for the text
            // check.
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), tab);
        }
        StepTo(Bar(ed.window, QStringLiteral("vsMove")), 4);
        // The PP box follows the move slot, so the slot must be back on 1 before the PP 99 row can
        // be compared again.
        StepTo(Bar(ed.window, QStringLiteral("vsMove")), 1);
        QCOMPARE(field->text(), shown);
        QVERIFY(ed.window.Model().Records() == loaded);

        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        // Only the party block is compared with the input, byte by byte, to show that a save
        // writes the unusual values back as they were.
        for (std::size_t i = 0; i < L::PartyWidth; ++i) {
            QCOMPARE(saved.at(L::PartyOffset + i), state.at(L::PartyOffset + i));
        }
    }

    void memberFill() {
        fx::Bytes bytes = MemberState();
        // Field 0 gives the start of member 4's record; the field offsets are added to it below.
        const std::size_t at = MemberOffset(4, 0);
        bytes.at(at + M::Species) = 152;
        bytes.at(at + M::HeldItem) = 7;
        // Only move 1 is set. If the panel stayed on slot 3 after the tab change, the move list
        // and the PP box would show 0 instead of 33 and 35.
        fx::Put(bytes, at + M::Moves, {33, 0, 0, 0});
        fx::Put(bytes, at + M::Pp, {35, 0, 0, 0});
        fx::Put(bytes, at + M::TrainerId, {0x9C, 0x40});
        fx::Put(bytes, at + M::ExperienceHigh, {0x00, 0x00, 0x7D});
        // One run fills seven neighbouring two-byte fields, high byte first: HP 42, max HP 43,
        // attack 16, defense 17, speed 18, special attack 19 and special defense 20. The values
        // all differ, so two swapped boxes are noticed.
        fx::Put(
            bytes, at + M::Hp,
            {0x00, 0x2A, 0x00, 0x2B, 0x00, 0x10, 0x00, 0x11, 0x00, 0x12, 0x00, 0x13, 0x00, 0x14});
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        // Moves the slot away from 1 first, so the checks below prove that changing the member
        // resets it.
        StepTo(Bar(w, QStringLiteral("vsMove")), 3);

        ClickTab(Tabs(w, QStringLiteral("tbsOptions")), 3);

        QCOMPARE(Combo(w, QStringLiteral("cboSprite"))->currentIndex(), 152);
        QCOMPARE(Combo(w, QStringLiteral("cboItem"))->currentIndex(), 7);
        QCOMPARE(Bar(w, QStringLiteral("vsMove"))->value(), 1);
        QCOMPARE(Lbl(w, QStringLiteral("lblMovePos"))->text(), QStringLiteral("Move #1:"));
        QCOMPARE(Combo(w, QStringLiteral("cboMove"))->currentIndex(), 33);
        QCOMPARE(Line(w, QStringLiteral("txtPPLeft"))->text(), QStringLiteral("35"));
        QCOMPARE(Line(w, QStringLiteral("txtID"))->text(), QStringLiteral("40000"));
        // The level was not set above; 40 comes from MemberState, as 10 × 4.
        QCOMPARE(Line(w, QStringLiteral("txtLevel"))->text(), QStringLiteral("40"));
        QCOMPARE(Line(w, QStringLiteral("txtExp"))->text(), QStringLiteral("125"));
        QCOMPARE(Line(w, QStringLiteral("txtHPL"))->text(), QStringLiteral("42"));
        QCOMPARE(Line(w, QStringLiteral("txtHPR"))->text(), QStringLiteral("43"));
        QCOMPARE(Line(w, QStringLiteral("txtAttack"))->text(), QStringLiteral("16"));
        QCOMPARE(Line(w, QStringLiteral("txtDefense"))->text(), QStringLiteral("17"));
        QCOMPARE(Line(w, QStringLiteral("txtSpeed"))->text(), QStringLiteral("18"));
        QCOMPARE(Line(w, QStringLiteral("txtSAtk"))->text(), QStringLiteral("19"));
        QCOMPARE(Line(w, QStringLiteral("txtSDef"))->text(), QStringLiteral("20"));
    }

    // A second load shows the new member's move 1 although the slot stood on 1.
    void fillShowsMoveOneOfTheNewState() {
        LoadedEditor ed(MemberState());
        QVERIFY(ed.Ready());
        QCOMPARE(Combo(ed.window, QStringLiteral("cboMove"))->currentIndex(), 11);
        fx::Bytes other = MemberState(22);
        fx::Put(other, MemberOffset(1, M::Moves), {99, 98, 97, 96});
        fx::Put(other, MemberOffset(1, M::Pp), {5, 6, 7, 8});
        // The slot is on 1 before and after the reload, so the scroll bar reports no change of
        // value. Blanking the label proves that the fill refreshes the move fields by itself.
        Lbl(ed.window, QStringLiteral("lblMovePos"))->setText(QString());
        QVERIFY(ed.Reload(other));
        QCOMPARE(Lbl(ed.window, QStringLiteral("lblMovePos"))->text(), QStringLiteral("Move #1:"));
        QCOMPARE(Combo(ed.window, QStringLiteral("cboMove"))->currentIndex(), 99);
        QCOMPARE(Line(ed.window, QStringLiteral("txtPPLeft"))->text(), QStringLiteral("5"));
    }

    // The move slot picks which move and PP the two fields show and edit.
    void moveSlot() {
        LoadedEditor ed(MemberState());
        QVERIFY(ed.Ready());
        EditorWindow& w = ed.window;
        // Slot 3 is the third entry of each run: move 13 and PP 23.
        StepTo(Bar(w, QStringLiteral("vsMove")), 3);
        QCOMPARE(Lbl(w, QStringLiteral("lblMovePos"))->text(), QStringLiteral("Move #3:"));
        QCOMPARE(Combo(w, QStringLiteral("cboMove"))->currentIndex(), 13);
        QCOMPARE(Line(w, QStringLiteral("txtPPLeft"))->text(), QStringLiteral("23"));
        StateRecords expected = w.Model().Records();

        PickRow(Combo(w, QStringLiteral("cboMove")), 57);
        Retype(Line(w, QStringLiteral("txtPPLeft")), QStringLiteral("20"));

        // Slots count from 1 and bytes from 0, so slot 3 is at + 2. Comparing the whole records
        // also shows that the other three slots kept their moves and PP.
        expected.Party[0].SetByte(M::Moves + 2, 57);
        expected.Party[0].SetByte(M::Pp + 2, 20);
        QVERIFY(w.Model().Records() == expected);
        StepTo(Bar(w, QStringLiteral("vsMove")), 4);
        QCOMPARE(Combo(w, QStringLiteral("cboMove"))->currentIndex(), 14);
        QCOMPARE(Line(w, QStringLiteral("txtPPLeft"))->text(), QStringLiteral("24"));
        // Coming back to slot 3 reads the edited values from the record, after slot 4 has replaced
        // what the fields showed.
        StepTo(Bar(w, QStringLiteral("vsMove")), 3);
        QCOMPARE(Combo(w, QStringLiteral("cboMove"))->currentIndex(), 57);
        QCOMPARE(Line(w, QStringLiteral("txtPPLeft"))->text(), QStringLiteral("20"));
    }

    // A pick stores the row's number into the member's own field; the roster
    // species of the Party page stays.
    void listPick_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("row");
        QTest::newRow("sprite") << "cboSprite" << int(M::Species) << 25;
        // 255 is the largest number one byte can hold, so the last row must be stored without
        // wrapping or being cut.
        QTest::newRow("sprite last row") << "cboSprite" << int(M::Species) << 255;
        QTest::newRow("held item") << "cboItem" << int(M::HeldItem) << 1;
        QTest::newRow("move 1") << "cboMove" << int(M::Moves) << 200;
    }

    void listPick() {
        QFETCH(QString, list);
        QFETCH(int, offset);
        QFETCH(int, row);
        LoadedEditor ed(MemberState());
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        auto* combo = ed.window.findChild<QComboBox*>(list);
        QVERIFY(combo);
        StateRecords expected = ed.window.Model().Records();
        // Only this byte of member 2 may change. For the sprite rows the comparison also fails if
        // the roster species is changed along with the member's own.
        expected.Party[1].SetByte(static_cast<std::size_t>(offset), static_cast<std::uint8_t>(row));

        PickRow(combo, row);

        QCOMPARE(combo->currentIndex(), row);
        QVERIFY(ed.window.Model().Records() == expected);
    }

    // Checked stores 0, unchecked stores 1 whatever the byte held.
    void ailments_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("checked");
        QTest::newRow("no ailment") << 0 << true;
        // Any value other than 0 leaves the box unchecked, not just the 1 that the box itself
        // writes.
        QTest::newRow("status 8") << 8 << false;
        QTest::newRow("status 1") << 1 << false;
    }

    void ailments() {
        QFETCH(int, status);
        QFETCH(bool, checked);
        fx::Bytes bytes = MemberState();
        bytes.at(MemberOffset(1, M::Status)) = static_cast<std::uint8_t>(status);
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QCheckBox* box = Check(ed.window, QStringLiteral("chkAilments"));
        QCOMPARE(box->isChecked(), checked);
        // Showing the box must not turn the stored status into 0 or 1: a loaded 8 is still 8 until
        // the first click.
        QCOMPARE(int(ed.Member(1).Byte(M::Status)), status);

        // Each click flips the box. From status 8 the first click checks it and stores 0, and the
        // second unchecks it and stores 1, so the 8 does not come back.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCOMPARE(int(ed.Member(1).Byte(M::Status)), checked ? 1 : 0);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCOMPARE(int(ed.Member(1).Byte(M::Status)), checked ? 0 : 1);
    }
};

// Supplies main() with the application object that widgets need. The class is defined in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(MemberPanelTest)
#include "tst_memberpanel.moc"
