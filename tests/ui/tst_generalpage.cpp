// The General page: the time rule stores at once, money and ID are guarded
// only, and showing the page never changes the records.
#include "editorharness.h"

#include <QLineEdit>
#include <QTest>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

// Each test loads its own editor from fresh bytes, so no row depends on an earlier one. Qt Test
// runs a slot once per row of the slot with the same name plus _data.
class GeneralPageTest : public QObject {
    Q_OBJECT

  private slots:
    void timeRule_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("hours above 99") << "txtHours"
                                        << "120"
                                        << "99" << 99;
        QTest::newRow("hours 150") << "txtHours"
                                   << "150"
                                   << "99" << 99;
        QTest::newRow("hours negative") << "txtHours"
                                        << "-5"
                                        << "0" << 0;
        // 98.5 is not above 99, so the text stays as typed while the record gets the rounded
        // value: halfway between 98 and 99 goes to the even 98.
        QTest::newRow("hours half down to even") << "txtHours"
                                                 << "98.5"
                                                 << "98.5" << 98;
        // The limit is checked before rounding. Rounded first, 99.5 would become 100; here the box
        // itself is rewritten to 99.
        QTest::newRow("hours 99.5 is above 99") << "txtHours"
                                                << "99.5"
                                                << "99" << 99;
        // The number at the start of the text counts and the rest is ignored, but the box is not
        // corrected.
        QTest::newRow("hours trailing letters") << "txtHours"
                                                << "12abc"
                                                << "12abc" << 12;
        // Text without a leading number counts as 0, which is in range, so the letters stay in the
        // box.
        QTest::newRow("hours letters only") << "txtHours"
                                            << "abc"
                                            << "abc" << 0;
        QTest::newRow("minutes half up to even") << "txtMin"
                                                 << "7.5"
                                                 << "7.5" << 8;
        // Together with 7.5 giving 8, this tells half to even from half up, which would store 9.
        QTest::newRow("minutes half down to even") << "txtMin"
                                                   << "8.5"
                                                   << "8.5" << 8;
        QTest::newRow("minutes cleared") << "txtMin"
                                         << ""
                                         << "" << 0;
        QTest::newRow("minutes up to 99, not 59") << "txtMin"
                                                  << "75"
                                                  << "75" << 75;
    }

    void timeRule() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        fx::Bytes bytes = fx::SaneState(3);
        // Neither start value equals a result expected for its own box, so a row cannot pass on a
        // value left over from loading.
        fx::Put(bytes, L::PlayTimeOffset, {42, 17});
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        const bool hours = box == "txtHours";
        QLineEdit* field = hours ? ed.window.txtHours : ed.window.txtMin;

        Retype(field, typed);

        QCOMPARE(field->text(), shown);
        const PlayTime& time = ed.window.records.PlayTime;
        // Checked without a save: typing alone must have reached the record. The cast matches the
        // int column, as QCOMPARE wants the same type on both sides.
        QCOMPARE(int(hours ? time.Hours : time.Minutes), stored);
        QCOMPARE(int(hours ? time.Minutes : time.Hours), hours ? 17 : 42); // the other stays
    }

    // Loading sets money and ID and runs their guard; the values show as the
    // guard leaves them.
    void loadShowsMoneyAndId_data() {
        QTest::addColumn<fx::Bytes>("money");
        QTest::addColumn<fx::Bytes>("id");
        QTest::addColumn<QString>("gold");
        QTest::addColumn<QString>("yourId");
        // Both numbers are stored high byte first: 0x010000 is 65536 and 0xA000 is 40960.
        QTest::newRow("within range")
            << fx::Bytes{0x01, 0x00, 0x00} << fx::Bytes{0xA0, 0x00} << "65536"
            << "40960";
        QTest::newRow("largest money")
            << fx::Bytes{0x0F, 0x42, 0x3F} << fx::Bytes{0xFF, 0xFE} << "999999"
            << "65534";
        // 0xFFFFFF is 16777215, so the guard cuts it to 999999. Two bytes cannot hold more than
        // 65535, so a loaded ID never exceeds its limit.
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
        QVERIFY(ed.Ready());
        QCOMPARE(ed.window.txtGold->text(), gold);
        QCOMPARE(ed.window.txtYourID->text(), yourId);
    }

    // Money and the ID are guarded as typed, and nothing goes into the records.
    void guardOnlyBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money above") << "txtGold"
                                     << "1000000"
                                     << "999999";
        // The text is read as 1000, which is in range, so it is not rewritten into plain digits.
        QTest::newRow("money exponent within") << "txtGold"
                                               << "1e3"
                                               << "1e3";
        QTest::newRow("money exponent above") << "txtGold"
                                              << "2E6"
                                              << "999999";
        QTest::newRow("money negative") << "txtGold"
                                        << "-3"
                                        << "0";
        QTest::newRow("money letters") << "txtGold"
                                       << "abc"
                                       << "abc";
        // The first five digits are 65535, just within the limit; the sixth makes 655351, and the
        // guard puts the limit back.
        QTest::newRow("id sixth digit") << "txtYourID"
                                        << "655351"
                                        << "65535";
        QTest::newRow("id above") << "txtYourID"
                                  << "70000"
                                  << "65535";
        QTest::newRow("id trailing letters") << "txtYourID"
                                             << "12abc"
                                             << "12abc";
        // Four hex digits are read as a signed 16-bit number, so FFFF is -1 and not 65535, and the
        // lower limit applies.
        QTest::newRow("id hex -1 is below 0") << "txtYourID"
                                              << "&HFFFF"
                                              << "0";
    }

    void guardOnlyBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        LoadedEditor ed(fx::SaneState(5));
        QVERIFY(ed.Ready());
        const StateRecords before = ed.window.records;
        // The box column holds Qt object names. findChild returns null when none matches, so the
        // check must come before the field is used.
        auto* field = ed.window.findChild<QLineEdit*>(box);
        QVERIFY(field);

        Retype(field, typed);

        QCOMPARE(field->text(), shown);
        QVERIFY(ed.window.records == before);
    }

    // The page shows the stored bytes as they are: showing is never an edit.
    void storedTimeShownUnchanged() {
        fx::Bytes bytes = fx::SaneState(6);
        // 150 is above the limit that typing enforces, so a load that ran the time rule would
        // change it to 99.
        fx::Put(bytes, L::PlayTimeOffset, {150, 255});
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QCOMPARE(ed.window.txtHours->text(), QStringLiteral("150"));
        QCOMPARE(ed.window.txtMin->text(), QStringLiteral("255"));

        ClickTab(ed.window.tbsOptionsA, Party);
        ClickTab(ed.window.tbsOptionsA, General);
        QCOMPARE(ed.window.txtHours->text(), QStringLiteral("150"));
        // The parentheses around the braces are needed: QCOMPARE is a macro and would take the
        // comma inside them as an argument separator.
        QCOMPARE(ed.window.records.PlayTime, (PlayTime{150, 255}));

        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        QCOMPARE(saved.at(L::PlayTimeOffset), std::uint8_t{150});
        QCOMPARE(saved.at(L::PlayTimeOffset + 1), std::uint8_t{255});
    }

    // Entering the page puts the records back into the time and name boxes: the
    // time as last stored, the names as loaded (they reach the records at save).
    void pageEntryShowsTheRecords() {
        fx::Bytes bytes = fx::SaneState(7);
        // By the letter rule of code + 63, these three codes are K, E and N.
        fx::Put(bytes, L::RivalNameOffset, {0x8A, 0x84, 0x8D, 0x50, 0x50, 0x50, 0x50, 0x50});
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QCOMPARE(ed.window.txtYourName->text(), QStringLiteral("GOLD"));
        QCOMPARE(ed.window.txtRivalName->text(), QStringLiteral("KEN"));

        // The record takes 45 at once, while the box keeps the leading zero until the page is
        // entered again.
        Retype(ed.window.txtHours, QStringLiteral("045"));
        Retype(ed.window.txtYourName, QStringLiteral("Zed"));
        ClickTab(ed.window.tbsOptionsA, Items);
        // Coming back refills the boxes from the records. The typed Zed was not saved, so it is
        // lost and GOLD returns.
        ClickTab(ed.window.tbsOptionsA, General);

        QCOMPARE(ed.window.txtHours->text(), QStringLiteral("45"));
        QCOMPARE(ed.window.txtYourName->text(), QStringLiteral("GOLD"));
        QCOMPARE(ed.window.txtRivalName->text(), QStringLiteral("KEN"));
    }
};

QTEST_MAIN(GeneralPageTest)
#include "tst_generalpage.moc"
