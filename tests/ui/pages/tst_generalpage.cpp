// The General page: the time rule stores at once, money and ID are guarded
// only, and showing the page never changes the records.
#include "support/editorharness.h"
#include "ui/widgets/nametext.h"

#include <QLineEdit>
#include <QTest>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

// Drives a whole editor window through its text boxes and tabs, and between them the tests look at
// the text in the box, the records in the window's model and the bytes of the saved file. Qt Test
// runs the private slots, and a slot with a _data partner runs once per row of that table. Each
// run builds its own state bytes and its own LoadedEditor, so no test leans on another. Stored
// values a test depends on are patched into the bytes before the LoadedEditor gets them, and Save
// comes before FileBytes is read.
class GeneralPageTest : public QObject {
    Q_OBJECT

  private slots:
    void timeRule_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The stored number has its own column because it can differ from the text: a value in
        // range keeps its text as typed, even when rounding or trailing letters make the number
        // another one.
        QTest::addColumn<int>("stored");
        // The loaded 300 is 0x012C and 50 is 0x0032, so both bytes have to change. Writing the low
        // byte alone would leave 0x0132, which is 306.
        QTest::newRow("hours 50 over a stored 300") << "txtHours"
                                                    << "50"
                                                    << "50" << 50;
        QTest::newRow("hours above 99, the game counts to 999") << "txtHours"
                                                                << "120"
                                                                << "120" << 120;
        // Above the limit the box itself is rewritten, so the text and the stored number are both
        // 999.
        QTest::newRow("hours above 999") << "txtHours"
                                         << "1500"
                                         << "999" << 999;
        QTest::newRow("hours negative") << "txtHours"
                                        << "-5"
                                        << "0" << 0;
        // A half goes to the even neighbour, so 998.5 is stored as 998. The text is within range
        // and stays as typed.
        QTest::newRow("hours half down to even") << "txtHours"
                                                 << "998.5"
                                                 << "998.5" << 998;
        // The limit is tested on the typed value before rounding: 999.5 is already above 999.
        // Rounding first would give 1000.
        QTest::newRow("hours 999.5 is above 999") << "txtHours"
                                                  << "999.5"
                                                  << "999" << 999;
        // The leading digits count and the rest is ignored, but the box keeps the letters.
        QTest::newRow("hours trailing letters") << "txtHours"
                                                << "12abc"
                                                << "12abc" << 12;
        QTest::newRow("hours letters only") << "txtHours"
                                            << "abc"
                                            << "abc" << 0;
        // 7.5 goes up to 8 and the next row's 8.5 goes down to 8. Only the pair tells half to even
        // from always up or always down.
        QTest::newRow("minutes half up to even") << "txtMin"
                                                 << "7.5"
                                                 << "7.5" << 8;
        QTest::newRow("minutes half down to even") << "txtMin"
                                                   << "8.5"
                                                   << "8.5" << 8;
        // An empty box stores 0 and stays empty. It neither keeps the loaded 17 minutes nor gets a
        // "0" written into it.
        QTest::newRow("minutes cleared") << "txtMin"
                                         << ""
                                         << "" << 0;
        QTest::newRow("minutes 59") << "txtMin"
                                    << "59"
                                    << "59" << 59;
        QTest::newRow("minutes above 59") << "txtMin"
                                          << "75"
                                          << "59" << 59;
    }

    void timeRule() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        fx::Bytes bytes = fx::SaneState(3);
        fx::Put(bytes, L::PlayTimeOffset, {0x01, 0x2C, 17}); // 300 hours, 17 minutes
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        // The box name picks the field under test, and the other field then serves as the control
        // that must keep its loaded value.
        const bool hours = box == "txtHours";
        QLineEdit* field = hours ? Line(ed.window, QStringLiteral("txtHours"))
                                 : Line(ed.window, QStringLiteral("txtMin"));

        Retype(field, typed);

        QCOMPARE(field->text(), shown);
        // Read before Save, so this shows that typing alone has already reached the records.
        const PlayTime& time = ed.window.Model().Records().PlayTime;
        QCOMPARE(int(hours ? time.Hours : time.Minutes), stored);
        QCOMPARE(int(hours ? time.Minutes : time.Hours), hours ? 17 : 300); // the other stays

        // The hours go back whole, high byte first, the minutes after them.
        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        // The word expected in the file: the new hours, or the loaded 300 when the minutes were
        // edited.
        const auto word = static_cast<std::uint16_t>(hours ? stored : 300);
        // For 999 hours this gives 0x03, 0xE7 and then the untouched 17, since 3 * 256 + 231 =
        // 999.
        const fx::Bytes expected = {static_cast<std::uint8_t>(word >> 8),
                                    static_cast<std::uint8_t>(word & 0xFF),
                                    static_cast<std::uint8_t>(hours ? 17 : stored)};
        QCOMPARE(
            fx::Bytes(saved.begin() + L::PlayTimeOffset, saved.begin() + L::PlayTimeOffset + 3),
            expected);
    }

    // Loading sets money and ID and runs their guard; the values show as the
    // guard leaves them.
    void loadShowsMoneyAndId_data() {
        QTest::addColumn<fx::Bytes>("money");
        QTest::addColumn<fx::Bytes>("id");
        QTest::addColumn<QString>("gold");
        QTest::addColumn<QString>("yourId");
        // 0x010000 is 65536, which needs the third money byte. 0xA000 is 40960, which would come
        // out negative if the ID were read as a signed word.
        QTest::newRow("within range")
            << fx::Bytes{0x01, 0x00, 0x00} << fx::Bytes{0xA0, 0x00} << "65536"
            << "40960";
        // 0x0F423F is exactly 999999, so the guard must leave the limit itself alone.
        QTest::newRow("largest money")
            << fx::Bytes{0x0F, 0x42, 0x3F} << fx::Bytes{0xFF, 0xFE} << "999999"
            << "65534";
        // 0xFFFFFF is 16777215 and shows as 999999, while an ID of 0xFFFF is within range and
        // shows as 65535. Typing &HFFFF into the ID box ends differently, as a row of
        // moneyAndIdBoxes_data shows.
        QTest::newRow("money above the guard")
            << fx::Bytes{0xFF, 0xFF, 0xFF} << fx::Bytes{0xFF, 0xFF} << "999999"
            << "65535";
        QTest::newRow("zero") << fx::Bytes{0, 0, 0} << fx::Bytes{0, 0} << "0"
                              << "0";
    }

    void loadShowsMoneyAndId() {
        QFETCH(fx::Bytes, money);
        QFETCH(fx::Bytes, id);
        QFETCH(QString, gold);
        QFETCH(QString, yourId);
        fx::Bytes bytes = fx::SaneState(4);
        fx::Put(bytes, L::MoneyOffset, {money[0], money[1], money[2]});
        fx::Put(bytes, L::PlayerIdOffset, {id[0], id[1]});
        LoadedEditor ed(bytes);
        // QVERIFY leaves the test function when it fails, so the boxes are not looked at unless
        // the state was loaded.
        QVERIFY(ed.Ready());
        QCOMPARE(Line(ed.window, QStringLiteral("txtGold"))->text(), gold);
        QCOMPARE(Line(ed.window, QStringLiteral("txtYourID"))->text(), yourId);
    }

    // Money and the ID are guarded as typed, and the model takes the number
    // the box then shows; nothing else in the records changes.
    void moneyAndIdBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The column type is uint, so the rows need the u suffix: Qt Test rejects a plain int in a
        // uint column when it builds the table.
        QTest::addColumn<uint>("stored");
        QTest::newRow("money above") << "txtGold"
                                     << "1000000"
                                     << "999999" << 999999u;
        // An exponent is understood: 1e3 is 1000, in range, so the text stays in its typed form.
        QTest::newRow("money exponent within") << "txtGold"
                                               << "1e3"
                                               << "1e3" << 1000u;
        QTest::newRow("money exponent above") << "txtGold"
                                              << "2E6"
                                              << "999999" << 999999u;
        QTest::newRow("money negative") << "txtGold"
                                        << "-3"
                                        << "0" << 0u;
        QTest::newRow("money letters") << "txtGold"
                                       << "abc"
                                       << "abc" << 0u;
        QTest::newRow("money half to even") << "txtGold"
                                            << "12.5"
                                            << "12.5" << 12u;
        // Typed a key at a time: "&H0FFF" reads 4095, five digits and more read plain.
        QTest::newRow("money long hex is plain") << "txtGold"
                                                 << "&H0FFFFF"
                                                 << "999999" << 999999u;
        // 65535 is accepted after five digits. The sixth makes 655351, and the box goes back to
        // the limit.
        QTest::newRow("id sixth digit") << "txtYourID"
                                        << "655351"
                                        << "65535" << 65535u;
        QTest::newRow("id above") << "txtYourID"
                                  << "70000"
                                  << "65535" << 65535u;
        QTest::newRow("id trailing letters") << "txtYourID"
                                             << "12abc"
                                             << "12abc" << 12u;
        // Four hex digits are read as a signed 16-bit number, so &HFFFF is -1 and is raised to 0.
        // Read as unsigned it would have been a valid 65535.
        QTest::newRow("id hex -1 is below 0") << "txtYourID"
                                              << "&HFFFF"
                                              << "0" << 0u;
        // Octal 100000 is 8 to the fifth power, 32768. It is not wrapped to -32768, so the box
        // keeps its text.
        QTest::newRow("id octal is plain") << "txtYourID"
                                           << "&O100000"
                                           << "&O100000" << 32768u;
    }

    void moneyAndIdBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(uint, stored);
        LoadedEditor ed(fx::SaneState(5));
        QVERIFY(ed.Ready());
        // A copy taken before the typing. One field of it is changed below, and comparing the
        // whole record set then also catches a stray write to another field.
        StateRecords expected = ed.Records();

        Retype(Line(ed.window, box), typed);

        QCOMPARE(Line(ed.window, box)->text(), shown);
        if (box == QStringLiteral("txtGold")) {
            expected.Money = stored;
        } else {
            // Every box name other than txtGold lands here, so a row for a third box would need a
            // branch of its own.
            expected.PlayerId = static_cast<std::uint16_t>(stored);
        }
        QVERIFY(ed.Records() == expected);
        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        const auto at = [&](std::size_t offset) { return uint(saved.at(offset)); };
        // The shifts bind tighter than the ors, so the three bytes join high byte first: 0x0F,
        // 0x42, 0x3F give 999999.
        QCOMPARE(at(L::MoneyOffset) << 16 | at(L::MoneyOffset + 1) << 8 | at(L::MoneyOffset + 2),
                 expected.Money);
        QCOMPARE(at(L::PlayerIdOffset) << 8 | at(L::PlayerIdOffset + 1), uint(expected.PlayerId));
    }

    // The page shows the stored numbers as they are (the hours a word of two
    // bytes): showing is never an edit.
    void storedTimeShownUnchanged() {
        fx::Bytes bytes = fx::SaneState(6);
        // 255 minutes is far above the 59 that typing allows, so a guard run while the box is
        // filled would show up as 59.
        fx::Put(bytes, L::PlayTimeOffset, {0x01, 0x2C, 255}); // 300 hours
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QCOMPARE(Line(ed.window, QStringLiteral("txtHours"))->text(), QStringLiteral("300"));
        QCOMPARE(Line(ed.window, QStringLiteral("txtMin"))->text(), QStringLiteral("255"));

        // Leaving the page and coming back fills the boxes a second time, which must not count as
        // typing either.
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), Party);
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), General);
        QCOMPARE(Line(ed.window, QStringLiteral("txtHours"))->text(), QStringLiteral("300"));
        QCOMPARE(ed.window.Model().Records().PlayTime, (PlayTime{300, 255}));

        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        QCOMPARE(
            fx::Bytes(saved.begin() + L::PlayTimeOffset, saved.begin() + L::PlayTimeOffset + 3),
            (fx::Bytes{0x01, 0x2C, 255}));
    }

    // Entering the page puts the records back into the time and name boxes:
    // the time as last stored, the names as typed (they reach the records as
    // they are typed).
    void pageEntryShowsTheRecords() {
        fx::Bytes bytes = fx::SaneState(7);
        // The first three bytes show as KEN and the 0x50 bytes after them do not show. The
        // player's name is not patched, so GOLD comes from SaneState.
        fx::Put(bytes, L::RivalNameOffset, {0x8A, 0x84, 0x8D, 0x50, 0x50, 0x50, 0x50, 0x50});
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QCOMPARE(Line(ed.window, QStringLiteral("txtYourName"))->text(), QStringLiteral("GOLD"));
        QCOMPARE(Line(ed.window, QStringLiteral("txtRivalName"))->text(), QStringLiteral("KEN"));

        // The leading zero is the probe: 45 is stored while the box says "045", so a later "45"
        // proves that the box was filled again from the records.
        Retype(Line(ed.window, QStringLiteral("txtHours")), QStringLiteral("045"));
        Retype(Line(ed.window, QStringLiteral("txtYourName")), QStringLiteral("Zed"));
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), Items);
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), General);

        QCOMPARE(Line(ed.window, QStringLiteral("txtHours"))->text(), QStringLiteral("45"));
        QCOMPARE(Line(ed.window, QStringLiteral("txtYourName"))->text(), QStringLiteral("Zed"));
        QCOMPARE(Line(ed.window, QStringLiteral("txtRivalName"))->text(), QStringLiteral("KEN"));
        // Reads the name from the records rather than the box, which shows that the typed text was
        // stored and not merely left standing.
        QCOMPARE(ShownName(ed.Records().PlayerName, L::NameLength), QStringLiteral("Zed"));
    }
};

// Supplies main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(GeneralPageTest)
#include "tst_generalpage.moc"
