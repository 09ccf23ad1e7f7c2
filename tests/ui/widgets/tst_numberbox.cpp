// The number box and the slot selector: what the program sets is silent,
// what the player does is guarded and reported once.
#include "ui/widgets/numberbox.h"
#include "ui/widgets/slotselector.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace velmora;

class NumberBoxTest : public QObject {
    Q_OBJECT

  private slots:
    // A fill shows exactly what it is given, even above the maximum, and
    // reports nothing.
    void fillIsSilent() {
        QWidget parent;
        NumberBox box(99, &parent);
        QSignalSpy edited(&box, &NumberBox::ValueEdited);
        box.Fill(150);
        QCOMPARE(box.text(), QStringLiteral("150"));
        box.FillText(QStringLiteral("-3"));
        QCOMPARE(box.text(), QStringLiteral("-3"));
        QCOMPARE(edited.count(), 0);
    }

    void typingIsGuardedAndReportedOnce_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("value");
        QTest::newRow("within") << "42"
                                << "42" << qint64(42);
        QTest::newRow("above") << "150"
                               << "99" << qint64(99);
        QTest::newRow("below") << "-5"
                               << "0" << qint64(0);
        QTest::newRow("half to even") << "98.5"
                                      << "98.5" << qint64(98);
        QTest::newRow("no number") << "abc"
                                   << "abc" << qint64(0);
        QTest::newRow("hex -1") << "&HFFFF"
                                << "0" << qint64(0);
    }

    void typingIsGuardedAndReportedOnce() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, value);
        QWidget parent;
        NumberBox box(99, &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        box.setFocus();
        QSignalSpy edited(&box, &NumberBox::ValueEdited);
        // Paste the whole text in one edit, so that one report is expected.
        box.selectAll();
        box.insert(typed);
        QCOMPARE(box.text(), shown);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.first().first().value<std::int64_t>(), value);
    }

    // Guard() is the rule a fill runs explicitly: it rewrites and reports nothing.
    void guardAfterFill() {
        QWidget parent;
        NumberBox box(999999, &parent);
        QSignalSpy edited(&box, &NumberBox::ValueEdited);
        box.Fill(16777215);
        QCOMPARE(box.Guard(), std::int64_t{999999});
        QCOMPARE(box.text(), QStringLiteral("999999"));
        box.FillText(QStringLiteral("&HFFFFFFFF"));
        QCOMPARE(box.Guard(), std::int64_t{999999});
        QCOMPARE(box.Count(0, 20), 20);
        QCOMPARE(edited.count(), 0);
    }

    // The program's moves are silent; the player's are reported.
    void selectorReportsOnlyThePlayer() {
        QWidget parent;
        SlotSelector selector(6, &parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy picked(&selector, &SlotSelector::SlotPicked);
        selector.SetSlot(5);
        QCOMPARE(selector.Slot(), 5);
        QVERIFY(!selector.SetLastSlot(5)); // still there
        QVERIFY(selector.SetLastSlot(3));  // moved down to the last slot
        QCOMPARE(selector.Slot(), 3);
        QCOMPARE(picked.count(), 0);

        selector.setFocus();
        QTest::keyClick(&selector, Qt::Key_Up);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), 2);
    }
};

QTEST_MAIN(NumberBoxTest)
#include "tst_numberbox.moc"
