// The member details window through the editor: opened from Edit > Member
// Details or a double-click on a member tab, edited with the keyboard, OK or
// Cancel, then File > Save: exactly the expected bytes of the file change.
#include "support/editorharness.h"
#include "ui/windows/memberdetails.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <functional>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

// File offsets of the original trainers' names, member m (1..6).
constexpr std::size_t OtNameOffset(int m) {
    return 0x3C6A + static_cast<std::size_t>(m - 1) * 11;
}

// Puts the 48 bytes of a Pikachu at level 50 as member m: DVs 8/1/0/1 (male,
// not shiny), no stat experience, the stats the game computes for it, four
// moves with full PP and no PP Ups, and the experience of level 50.
void PutPikachu(fx::Bytes& bytes, int m) {
    const std::size_t at = MemberOffset(m, 0);
    const fx::Bytes member = {
        25,   0,              // species, held item
        84,   45,   98,   86, // ThunderShock, Growl, Quick Attack, Thunder Wave
        0x30, 0x39,           // OT ID 12345, the player's
        0x01, 0xE8, 0x48,     // experience 125000
        0,    0,    0,    0,   0, 0,  0, 0,  0, 0,  // stat experience
        0x81, 0x01,                                 // DVs
        30,   40,   30,   20,                       // PP
        70,                                         // happiness
        0,                                          // Pokerus
        0,    0,                                    // unused
        50,                                         // level
        0,                                          // status
        0,                                          // unused
        0,    100,  0,    100,                      // HP 100 of 100
        0,    68,   0,    36,  0, 95, 0, 56, 0, 46, // the five stats
    };
    std::copy(member.begin(), member.end(), bytes.begin() + static_cast<long>(at));
}

// A state that an unedited save writes back unchanged (names padded with
// terminators, an end byte after every list), with Pikachu as member 2 and
// the player's name as the original trainer of every member.
fx::Bytes DetailsState() {
    fx::Bytes bytes = fx::SaneState(61);
    fx::Put(bytes, L::PartySpeciesOffset, {152, 25, 158, 0xFF, 0xFF, 0xFF}); // count 3
    bytes.at(L::PackSlotsOffset + 5 * L::ItemSlotWidth) = 0xFF;              // count 5
    bytes.at(L::KeyEntriesOffset + 2) = 0xFF;                                // count 2
    for (int k = 0; k < 6; ++k) {
        const std::size_t at = L::NicknamesOffset + static_cast<std::size_t>(k) * 11;
        for (std::size_t i = 0; i < 11; ++i) {
            bytes.at(at + i) = i < 3 ? static_cast<std::uint8_t>(0x80 + k + i) : 0x50;
        }
        // "GOLD", then terminators.
        fx::Put(bytes, OtNameOffset(k + 1),
                {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50});
    }
    PutPikachu(bytes, 2);
    return bytes;
}

// Opens the details window with `open` and runs `act` on it while it is
// open; `act` closes it. Returns whether a details window opened.
bool WhileOpen(const std::function<void()>& open, const std::function<void(QDialog&)>& act) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        poll.stop();
        opened = dialog->objectName() == QStringLiteral("frmMemberDetails");
        if (opened) {
            act(*dialog);
        }
        if (dialog->isVisible()) {
            dialog->reject(); // a test that forgot to close it must not hang
        }
    });
    poll.start();
    open();
    return opened;
}

QSpinBox* Spin(const QObject& w, const QString& name) {
    return Child<QSpinBox>(w, name);
}
QPushButton* Button(const QObject& w, const QString& name) {
    return Child<QPushButton>(w, name);
}

// The hints shown, by objectName.
QStringList ShownHints(const QDialog& dialog) {
    QStringList shown;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->objectName().startsWith(QStringLiteral("lblHint")) ||
            label->objectName() == QStringLiteral("lblRosterHint")) {
            if (!label->isHidden()) {
                shown << label->objectName();
            }
        }
    }
    shown.sort();
    return shown;
}

// The Pikachu of PutPikachu as a box keeps it: its first 32 bytes, "GOLD" as
// its original trainer, "PIKA" as its nickname.
BoxMember BoxPikachu(bool egg = false) {
    fx::Bytes state = DetailsState();
    BoxMember member;
    std::copy_n(state.begin() + static_cast<long>(MemberOffset(2, 0)), member.Mon.Bytes.size(),
                member.Mon.Bytes.begin());
    member.Mon.OtName = {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50};
    member.Mon.Nickname = {0x8F, 0x88, 0x8A, 0x80, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50};
    member.Egg = egg;
    return member;
}

// Runs the box form of the details window for `member`; `act` closes it.
BoxMember RunBoxForm(StateModel& model, const BoxMember& member,
                     const std::function<void(QDialog&)>& act) {
    MemberDetailsDialog dialog(model, member, QStringLiteral("Box 1, slot 3"));
    WhileOpen([&] { dialog.exec(); }, act);
    return dialog.BoxResult();
}

} // namespace

class MemberDetailsTest : public QObject {
    Q_OBJECT

  private slots:
    // Edit > Member Details, Ctrl+D, between File and About; off until a load.
    void menuEntry() {
        LoadedEditor ed(DetailsState());
        QVERIFY(ed.Ready());
        QAction* details = Act(ed.window, QStringLiteral("mnuEditDetails"));
        QCOMPARE(details->text(), QStringLiteral("&Member Details\u2026"));
        QCOMPARE(details->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QVERIFY(details->isEnabled());
        QMenu* edit = Child<QMenu>(ed.window, QStringLiteral("mnuEdit"));
        QCOMPARE(edit->title(), QStringLiteral("&Edit"));
        QVERIFY(edit->actions().contains(details));

        EditorWindow fresh;
        QVERIFY(!Act(fresh, QStringLiteral("mnuEditDetails"))->isEnabled());
    }

    // The window opens for the member of the selected tab, or of the tab
    // double-clicked (which it also selects); not before a load.
    void opensForTheMember() {
        LoadedEditor ed(DetailsState());
        QVERIFY(ed.Ready());
        QTabWidget* tabs = Tabs(ed.window, QStringLiteral("tbsOptions"));
        ClickTab(tabs, 1);
        QString title;
        QString species;
        QFont font;
        const auto look = [&](QDialog& d) {
            title = d.windowTitle();
            species = Lbl(d, QStringLiteral("lblSpecies"))->text();
            font = Spin(d, QStringLiteral("spnAtkDV"))->font();
            QTest::keyClick(&d, Qt::Key_Escape);
        };
        QVERIFY(
            WhileOpen([&] { QTest::keyClick(&ed.window, Qt::Key_D, Qt::ControlModifier); }, look));
        QCOMPARE(title, QStringLiteral("Member #2"));
        QCOMPARE(species, QStringLiteral("Species: 25-Pikachu"));
        QCOMPARE(font.family(), QStringLiteral("Arial")); // the editor window's font
        QCOMPARE(font.pointSizeF(), 8.25);

        // Ctrl+D also while a text box of the window has the keyboard.
        for (const char* box : {"txtLevel", "txtYourName"}) {
            title.clear();
            ed.window.activateWindow(); // the closed window handed nothing back
            QVERIFY(QTest::qWaitForWindowActive(&ed.window));
            QLineEdit* line = Line(ed.window, QString::fromLatin1(box));
            line->setFocus();
            const QString text = line->text();
            QVERIFY2(
                WhileOpen([&] { QTest::keyClick(line, Qt::Key_D, Qt::ControlModifier); }, look),
                qPrintable(QStringLiteral("%1 now holds \"%2\"").arg(box, line->text())));
            QCOMPARE(title, QStringLiteral("Member #2"));
            QCOMPARE(line->text(), text);
        }

        QTabBar* bar = tabs->tabBar();
        QVERIFY(WhileOpen(
            [&] { QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center()); }, look));
        QCOMPARE(title, QStringLiteral("Member #5"));
        QCOMPARE(tabs->currentIndex(), 4);

        EditorWindow fresh;
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QTabBar* freshBar = Tabs(fresh, QStringLiteral("tbsOptions"))->tabBar();
        QVERIFY(!WhileOpen(
            [&] {
                QTest::mouseDClick(freshBar, Qt::LeftButton, {}, freshBar->tabRect(2).center());
            },
            look));
    }

    // Every field edited with the keyboard, then OK and Save: exactly the
    // member's bytes that were edited and the original trainer's name change.
    void okWritesTheEditedBytes() {
        const fx::Bytes original = DetailsState();
        fx::Bytes withStatus = original;
        withStatus.at(MemberOffset(2, 0x20)) = 0x88; // bit 7 and poison
        LoadedEditor ed(withStatus);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        const bool opened =
            WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                      [](QDialog& d) {
                          TypeInto(Spin(d, QStringLiteral("spnAtkDV")), 12);
                          TypeInto(Spin(d, QStringLiteral("spnDefDV")), 3);
                          TypeInto(Spin(d, QStringLiteral("spnSpdDV")), 9);
                          TypeInto(Spin(d, QStringLiteral("spnSpcStatExp")), 1000);
                          TypeInto(Spin(d, QStringLiteral("spnHpStatExp")), 65535);
                          TypeInto(Spin(d, Indexed("spnPP", 1)), 20);
                          TypeInto(Spin(d, Indexed("spnPPUps", 1)), 2);
                          TypeInto(Spin(d, Indexed("spnPPUps", 3)), 3);
                          TypeInto(Spin(d, QStringLiteral("spnHappiness")), 200);
                          TypeInto(Spin(d, QStringLiteral("spnPkrsStrain")), 3);
                          TypeInto(Spin(d, QStringLiteral("spnPkrsDays")), 2);
                          TypeInto(Spin(d, QStringLiteral("spnSleep")), 3);
                          Click(Check(d, QStringLiteral("chkPoison")));
                          Click(Check(d, QStringLiteral("chkParalysis")));
                          Retype(Line(d, QStringLiteral("txtOtName")), QStringLiteral("Red"));
                          QTest::keyClick(&d, Qt::Key_Return); // OK is the default button
                      });
        QVERIFY(opened);
        ed.Save();

        fx::Bytes expected = withStatus;
        fx::Put(expected, MemberOffset(2, 0x0B), {0xFF, 0xFF}); // HP stat exp
        fx::Put(expected, MemberOffset(2, 0x13), {0x03, 0xE8}); // Special stat exp
        fx::Put(expected, MemberOffset(2, 0x15), {0xC3, 0x91}); // DVs 12/3/9/1
        expected.at(MemberOffset(2, 0x18)) = 2 << 6 | 20;       // move 2: 2 PP Ups, 20 PP
        expected.at(MemberOffset(2, 0x1A)) = 3 << 6 | 20;       // move 4: 3 PP Ups, PP kept
        expected.at(MemberOffset(2, 0x1B)) = 200;
        expected.at(MemberOffset(2, 0x1C)) = 0x32;
        expected.at(MemberOffset(2, 0x20)) = 0x80 | 0x40 | 3; // bit 7 kept, paralysed, asleep
        fx::Put(expected, OtNameOffset(2),
                {0x91, 0xA4, 0xA3, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50});
        const QString difference = fx::FirstDifference(ed.FileBytes(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The three actions, then OK: shiny DVs that keep the gender, the stats
    // and the experience the game computes; the member panel shows them.
    void actionsSetTheGamesValues() {
        fx::Bytes original = DetailsState();
        fx::Put(original, MemberOffset(2, 0x08), {0x01, 0x86, 0xA0}); // experience 100000
        fx::Put(original, MemberOffset(2, 0x22), {0, 200});           // HP 200
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QStringList hintsBefore;
        QStringList hintsAfter;
        QString shiny;
        QString gender;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              hintsBefore = ShownHints(d);
                              Click(Button(d, QStringLiteral("btnMakeShiny")));
                              Click(Button(d, QStringLiteral("btnRecalcStats")));
                              Click(Button(d, QStringLiteral("btnExpForLevel")));
                              hintsAfter = ShownHints(d);
                              shiny = Lbl(d, QStringLiteral("lblShiny"))->text();
                              gender = Lbl(d, QStringLiteral("lblGender"))->text();
                              Click(Button(d, QStringLiteral("btnOK")));
                          }));
        QCOMPARE(hintsBefore,
                 (QStringList{QStringLiteral("lblHintHp"), QStringLiteral("lblHintLevel")}));
        QCOMPARE(hintsAfter, QStringList{});
        QCOMPARE(shiny, QStringLiteral("Yes"));
        QCOMPARE(gender, QStringLiteral("Male"));
        // The member panel shows the member again.
        QCOMPARE(Line(ed.window, QStringLiteral("txtHPL"))->text(), QStringLiteral("95"));
        QCOMPARE(Line(ed.window, QStringLiteral("txtHPR"))->text(), QStringLiteral("95"));
        QCOMPARE(Line(ed.window, QStringLiteral("txtSpeed"))->text(), QStringLiteral("105"));
        QCOMPARE(Line(ed.window, QStringLiteral("txtExp"))->text(), QStringLiteral("125000"));
        ed.Save();

        fx::Bytes expected = original;
        // Male at ratio 127 needs Attack 8 or more: 10, not the nearer 7.
        fx::Put(expected, MemberOffset(2, 0x15), {0xAA, 0xAA});
        fx::Put(expected, MemberOffset(2, 0x08), {0x01, 0xE8, 0x48}); // 125000
        fx::Put(expected, MemberOffset(2, 0x22),
                {0, 95, 0, 95, 0, 70, 0, 45, 0, 105, 0, 65, 0, 55}); // HP cut to max HP
        const QString difference = fx::FirstDifference(ed.FileBytes(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Experience for Level writes the game's experience whole, also above
    // the member panel's 999999, and a hint says so.
    void experienceAboveTheExpBox() {
        fx::Bytes original = DetailsState();
        original.at(MemberOffset(2, 0x00)) = 143; // Snorlax: slow
        original.at(MemberOffset(2, 0x1F)) = 100;
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QStringList hints;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              Click(Button(d, QStringLiteral("btnExpForLevel")));
                              hints = ShownHints(d);
                              Click(Button(d, QStringLiteral("btnOK")));
                          }));
        QVERIFY(hints.contains(QStringLiteral("lblHintExp")));
        QVERIFY(!hints.contains(QStringLiteral("lblHintLevel")));
        QCOMPARE(Line(ed.window, QStringLiteral("txtExp"))->text(), QStringLiteral("1250000"));
        ed.Save();
        fx::Bytes expected = original;
        fx::Put(expected, MemberOffset(2, 0x08), {0x13, 0x12, 0xD0}); // 1250000
        const QString difference = fx::FirstDifference(ed.FileBytes(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A female at ratio 31 has no shiny Attack DV: Make Shiny takes the
    // nearest and names the new gender.
    void makeShinyNamesANewGender() {
        fx::Bytes original = DetailsState();
        original.at(MemberOffset(2, 0x00)) = 1;                 // Bulbasaur, ratio 31
        fx::Put(original, MemberOffset(2, 0x15), {0x03, 0xF4}); // 0/3/15/4: female
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QString before;
        QString after;
        QString hint;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              before = Lbl(d, QStringLiteral("lblGender"))->text();
                              Click(Button(d, QStringLiteral("btnMakeShiny")));
                              after = Lbl(d, QStringLiteral("lblGender"))->text();
                              QLabel* gender = Lbl(d, QStringLiteral("lblHintGender"));
                              hint = gender->isHidden() ? QString() : gender->text();
                              QCOMPARE(Spin(d, QStringLiteral("spnAtkDV"))->value(), 2);
                              Click(Button(d, QStringLiteral("btnCancel")));
                          }));
        QCOMPARE(before, QStringLiteral("Female"));
        QCOMPARE(after, QStringLiteral("Male"));
        QVERIFY2(hint.contains(QStringLiteral("male")), qPrintable(hint));
    }

    // What the DVs decide follows every change of a DV.
    void traitsFollowTheDvs() {
        fx::Bytes original = DetailsState();
        original.at(MemberOffset(2, 0x00)) = 201; // Unown
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QStringList seen;
        QVERIFY(WhileOpen(
            [&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
            [&](QDialog& d) {
                const auto look = [&] {
                    seen << QStringList{Lbl(d, QStringLiteral("lblHpDV"))->text(),
                                        Lbl(d, QStringLiteral("lblShiny"))->text(),
                                        Lbl(d, QStringLiteral("lblGender"))->text(),
                                        Lbl(d, QStringLiteral("lblUnown"))->text(),
                                        Lbl(d, QStringLiteral("lblHiddenPower"))->text()}
                                .join(u'|');
                };
                look(); // 8/1/0/1
                TypeInto(Spin(d, QStringLiteral("spnAtkDV")), 6);
                TypeInto(Spin(d, QStringLiteral("spnDefDV")), 2);
                TypeInto(Spin(d, QStringLiteral("spnSpdDV")), 9);
                TypeInto(Spin(d, QStringLiteral("spnSpcDV")), 13);
                look();
                for (const char* name : {"spnAtkDV", "spnDefDV", "spnSpdDV", "spnSpcDV"}) {
                    TypeInto(Spin(d, QString::fromLatin1(name)), 10);
                }
                look();
                Click(Button(d, QStringLiteral("btnCancel")));
            }));
        QCOMPARE(seen, (QStringList{QStringLiteral("5|No|Genderless|A|Flying, power 51"),
                                    QStringLiteral("3|No|Genderless|V|Grass, power 39"),
                                    QStringLiteral("0|Yes|Genderless|I|Grass, power 69")}));
    }

    // Cancel after edits everywhere changes nothing, in the model or the file.
    void cancelChangesNothing() {
        const fx::Bytes original = DetailsState();
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        const StateRecords before = ed.Records();
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [](QDialog& d) {
                              TypeInto(Spin(d, QStringLiteral("spnAtkDV")), 1);
                              TypeInto(Spin(d, QStringLiteral("spnSpdStatExp")), 500);
                              TypeInto(Spin(d, Indexed("spnPPUps", 0)), 3);
                              TypeInto(Spin(d, QStringLiteral("spnHappiness")), 1);
                              Click(Check(d, QStringLiteral("chkBurn")));
                              Click(Button(d, QStringLiteral("btnMakeShiny")));
                              Click(Button(d, QStringLiteral("btnRecalcStats")));
                              Retype(Line(d, QStringLiteral("txtOtName")), QStringLiteral("Kris"));
                              QTest::keyClick(&d, Qt::Key_Escape);
                          }));
        QVERIFY(ed.Records() == before);
        ed.Save();
        const QString difference = fx::FirstDifference(ed.FileBytes(), original);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // OK without edits, then Save, leaves the file as it was, also with an
    // original trainer's name longer than the box takes and bytes after its
    // terminator; retyping a name's own text writes nothing either.
    void unchangedTextWritesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no edit") << QString();
        QTest::newRow("the same text retyped") << QStringLiteral("GOLD");
    }
    void unchangedTextWritesNothing() {
        QFETCH(QString, typed);
        fx::Bytes original = DetailsState();
        // Member 1: "ABCDEFGHIJK" with no terminator; member 2: "GOLD", a
        // terminator, then other bytes.
        for (std::size_t i = 0; i < 11; ++i) {
            original.at(OtNameOffset(1) + i) = static_cast<std::uint8_t>(0x80 + i);
        }
        fx::Put(original, OtNameOffset(2) + 4, {0x50, 0x12, 0x34, 0x56});
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        for (int tab : {0, 1}) {
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), tab);
            QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                              [&](QDialog& d) {
                                  if (tab == 1 && !typed.isEmpty()) {
                                      Retype(Line(d, QStringLiteral("txtOtName")), typed);
                                  }
                                  QTest::keyClick(&d, Qt::Key_Return);
                              }));
        }
        ed.Save();
        const QString difference = fx::FirstDifference(ed.FileBytes(), original);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each hint shows when its case holds, and only then.
    void hints_data() {
        QTest::addColumn<fx::Bytes>("member2"); // offset, value pairs put into member 2
        QTest::addColumn<int>("rosterEntry");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("battleMode"); // 0: none, 2: a trainer battle
        QTest::newRow("a consistent member") << fx::Bytes{} << 25 << QStringList{} << 0;
        QTest::newRow("level above the experience")
            << fx::Bytes{0x1F, 51} << 25
            << QStringList{QStringLiteral("lblHintLevel"), QStringLiteral("lblHintStats")} << 0;
        QTest::newRow("experience above the level")
            << fx::Bytes{0x08, 0x02} << 25 << QStringList{QStringLiteral("lblHintLevel")} << 0;
        QTest::newRow("a stored stat")
            << fx::Bytes{0x2B, 69} << 25 << QStringList{QStringLiteral("lblHintStats")} << 0;
        QTest::newRow("HP above max HP")
            << fx::Bytes{0x23, 101} << 25 << QStringList{QStringLiteral("lblHintHp")} << 0;
        QTest::newRow("PP above max PP")
            << fx::Bytes{0x18, 41} << 25 << QStringList{QStringLiteral("lblHintPp")} << 0;
        QTest::newRow("PP Ups raise max PP")
            << fx::Bytes{0x18, 0x40 | 47} << 25 << QStringList{} << 0;
        QTest::newRow("species 0")
            << fx::Bytes{0x00, 0} << 0 << QStringList{QStringLiteral("lblHintSpecies")} << 0;
        QTest::newRow("species 252")
            << fx::Bytes{0x00, 252} << 252 << QStringList{QStringLiteral("lblHintSpecies")} << 0;
        QTest::newRow("another roster entry")
            << fx::Bytes{} << 26 << QStringList{QStringLiteral("lblRosterHint")} << 0;
        QTest::newRow("original trainer's ID")
            << fx::Bytes{0x07, 0x3A} << 25 << QStringList{QStringLiteral("lblHintOt")} << 0;
        QTest::newRow("taken in a trainer battle")
            << fx::Bytes{} << 25 << QStringList{QStringLiteral("lblHintBattle")} << 2;
    }
    void hints() {
        QFETCH(fx::Bytes, member2);
        QFETCH(int, rosterEntry);
        QFETCH(QStringList, expected);
        QFETCH(int, battleMode);
        fx::Bytes original = DetailsState();
        original.at(L::PartySpeciesOffset + 1) = static_cast<std::uint8_t>(rosterEntry);
        original.at(L::BattleModeOffset) = static_cast<std::uint8_t>(battleMode);
        // Changes before the load are the file's own; the ID is changed
        // after the load, in the member panel.
        const bool idEdit = member2.size() == 2 && member2[0] == 0x07;
        for (std::size_t i = 0; !idEdit && i + 1 < member2.size(); i += 2) {
            original.at(MemberOffset(2, member2[i])) = member2[i + 1];
        }
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        if (idEdit) {
            Retype(Line(ed.window, QStringLiteral("txtID")), QStringLiteral("12346"));
        }
        QStringList shown;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              shown = ShownHints(d);
                              Click(Button(d, QStringLiteral("btnCancel")));
                          }));
        QCOMPARE(shown, expected);
    }

    // An original trainer's name typed in the window shows the traded hint
    // at once; the player's own name and ID do not.
    void tradedHintFollowsTheName() {
        LoadedEditor ed(DetailsState());
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QStringList texts;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              QLabel* hint = Lbl(d, QStringLiteral("lblHintOt"));
                              texts << (hint->isHidden() ? QString() : hint->text());
                              Retype(Line(d, QStringLiteral("txtOtName")), QStringLiteral("Ann"));
                              texts << (hint->isHidden() ? QString() : hint->text());
                              Click(Button(d, QStringLiteral("btnCancel")));
                          }));
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].isEmpty());
        QVERIFY2(texts[1].contains(QStringLiteral("traded")), qPrintable(texts[1]));
    }

    // An egg in the roster: happiness is the egg cycles.
    void eggCycles() {
        fx::Bytes original = DetailsState();
        original.at(L::PartySpeciesOffset + 1) = 253;
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QString caption;
        QString roster;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              caption = Lbl(d, QStringLiteral("lblHappiness"))->text();
                              roster = Lbl(d, QStringLiteral("lblRosterHint"))->text();
                              Click(Button(d, QStringLiteral("btnCancel")));
                          }));
        QCOMPARE(caption, QStringLiteral("&Egg cycles:"));
        QVERIFY2(roster.contains(QStringLiteral("egg")), qPrintable(roster));
    }

    // Max PP by PP Ups, and the Pokerus state, as the boxes change.
    void maxPpAndPokerus() {
        LoadedEditor ed(DetailsState());
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QStringList seen;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              QLabel* maxPp = Lbl(d, Indexed("lblMaxPP", 1)); // Growl, 40
                              QLabel* pokerus = Lbl(d, QStringLiteral("lblPokerus"));
                              seen << maxPp->text() << pokerus->text();
                              TypeInto(Spin(d, Indexed("spnPPUps", 1)), 3);
                              TypeInto(Spin(d, QStringLiteral("spnPkrsStrain")), 4);
                              seen << maxPp->text() << pokerus->text();
                              TypeInto(Spin(d, QStringLiteral("spnPkrsDays")), 1);
                              seen << pokerus->text();
                              TypeInto(Spin(d, QStringLiteral("spnPkrsStrain")), 0);
                              seen << pokerus->text();
                              Click(Button(d, QStringLiteral("btnCancel")));
                          }));
        QCOMPARE(seen, (QStringList{"40", "None", "61", "Cured", "Infected", "Infected"}));
    }

    // Box form: only what a box member holds is shown; the stats the game
    // would compute at its level stay as a guide.
    void boxFormShowsWhatABoxHolds() {
        StateModel model;
        QString title;
        QStringList hidden;
        QStringList shown;
        QString happiness;
        RunBoxForm(model, BoxPikachu(), [&](QDialog& d) {
            title = d.windowTitle();
            for (const char* name : {"grpStatus", "btnRecalcStats", "lblHp", "lblStoredStat_0",
                                     "lblStoredStat_5", "lblPPNote"}) {
                QWidget* w = Child<QWidget>(d, QString::fromLatin1(name));
                hidden << (w->isVisible() ? QStringLiteral("shown ") : QStringLiteral("hidden ")) +
                              QString::fromLatin1(name);
            }
            shown << Lbl(d, QStringLiteral("lblSpecies"))->text()
                  << Lbl(d, QStringLiteral("lblGameStat_0"))->text()
                  << Lbl(d, QStringLiteral("lblGameStat_3"))->text()
                  << Lbl(d, QStringLiteral("lblOtId"))->text() << ShownHints(d);
            happiness = Lbl(d, QStringLiteral("lblHappiness"))->text();
            Click(Button(d, QStringLiteral("btnCancel")));
        });
        QCOMPARE(title, QStringLiteral("Box 1, slot 3"));
        for (const QString& line : hidden) {
            QVERIFY2(line.startsWith(QStringLiteral("hidden")), qPrintable(line));
        }
        QCOMPARE(shown, (QStringList{"Species: 25-Pikachu", "100", "95", "12345"}));
        QCOMPARE(happiness, QStringLiteral("&Happiness:"));

        RunBoxForm(model, BoxPikachu(true), [&](QDialog& d) {
            happiness = Lbl(d, QStringLiteral("lblHappiness"))->text();
            Click(Button(d, QStringLiteral("btnCancel")));
        });
        QCOMPARE(happiness, QStringLiteral("&Egg cycles:"));
    }

    // Box form: OK hands back the edited member, byte for byte, and leaves
    // the model alone; Cancel hands back the member as given.
    void boxFormResult_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void boxFormResult() {
        QFETCH(bool, ok);
        StateModel model;
        const BoxMember given = BoxPikachu();
        const BoxMember result = RunBoxForm(model, given, [&](QDialog& d) {
            TypeInto(Spin(d, QStringLiteral("spnAtkDV")), 12);
            TypeInto(Spin(d, QStringLiteral("spnDefDV")), 3);
            TypeInto(Spin(d, QStringLiteral("spnSpdDV")), 9);
            TypeInto(Spin(d, QStringLiteral("spnSpcStatExp")), 1000);
            TypeInto(Spin(d, Indexed("spnPP", 1)), 20);
            TypeInto(Spin(d, Indexed("spnPPUps", 1)), 2);
            TypeInto(Spin(d, QStringLiteral("spnHappiness")), 200);
            TypeInto(Spin(d, QStringLiteral("spnPkrsStrain")), 3);
            TypeInto(Spin(d, QStringLiteral("spnPkrsDays")), 2);
            Retype(Line(d, QStringLiteral("txtOtName")), QStringLiteral("Red"));
            QTest::keyClick(&d, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(model.UndoStack()->count(), 0);
        BoxMember expected = given;
        if (ok) {
            auto& b = expected.Mon.Bytes;
            b[0x13] = 0x03; // Special stat exp 1000
            b[0x14] = 0xE8;
            b[0x15] = 0xC3; // DVs 12/3/9/1
            b[0x16] = 0x91;
            b[0x18] = 2 << 6 | 20; // move 2: 2 PP Ups, 20 PP
            b[0x1B] = 200;
            b[0x1C] = 0x32;
            expected.Mon.OtName = {0x91, 0xA4, 0xA3, 0x50, 0x50, 0x50,
                                   0x50, 0x50, 0x50, 0x50, 0x50};
        }
        QVERIFY(result == expected);
    }

    // Tab reaches every control in reading order; OK is the default button.
    void keyboard() {
        LoadedEditor ed(DetailsState());
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 1);
        QStringList order;
        bool okDefault = false;
        QVERIFY(WhileOpen([&] { Act(ed.window, QStringLiteral("mnuEditDetails"))->trigger(); },
                          [&](QDialog& d) {
                              okDefault = Button(d, QStringLiteral("btnOK"))->isDefault();
                              for (int k = 0; k < 40; ++k) {
                                  QWidget* focus = d.focusWidget();
                                  QVERIFY(focus != nullptr);
                                  order << focus->objectName();
                                  QTest::keyClick(focus, Qt::Key_Tab);
                                  if (d.focusWidget() == Spin(d, QStringLiteral("spnHpStatExp"))) {
                                      break;
                                  }
                              }
                              QTest::keyClick(&d, Qt::Key_Escape);
                          }));
        QVERIFY(okDefault);
        QStringList expected = {"spnHpStatExp",   "spnAtkDV",      "spnAtkStatExp",
                                "spnDefDV",       "spnDefStatExp", "spnSpdDV",
                                "spnSpdStatExp",  "spnSpcDV",      "spnSpcStatExp",
                                "btnRecalcStats", "btnMakeShiny",  "btnExpForLevel"};
        for (int k = 0; k < 4; ++k) {
            expected << Indexed("spnPP", k) << Indexed("spnPPUps", k);
        }
        expected << "spnHappiness"
                 << "spnPkrsStrain"
                 << "spnPkrsDays"
                 << "spnSleep"
                 << "chkPoison"
                 << "chkBurn"
                 << "chkFreeze"
                 << "chkParalysis"
                 << "txtOtName"
                 << "btnOK"
                 << "btnCancel";
        QCOMPARE(order, expected);
    }
};

QTEST_MAIN(MemberDetailsTest)
#include "tst_memberdetails.moc"
