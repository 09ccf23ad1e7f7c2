// Edit > Day-Care and Roaming Beasts: the window over the two parents, the
// egg and the three beasts. Each control's edit reaches exactly its bytes
// after a save, a parent put in or taken back moves between the party and
// the day-care as the game moves it, a parent's details are edited in the
// member details window's box form, Cancel and an OK without edits write
// nothing, OK is one undo step, a block the file does not reach cannot be
// edited, a parent goes to and comes from the clipboard, a member file and a
// drop, and the hints name what is odd.
#include "codecs/basedata.h"
#include "codecs/mapdata.h"
#include "state/boxconversions.h"
#include "state/daycare.h"
#include "state/newmember.h"
#include "state/pk2.h"
#include "support/editorharness.h"
#include "support/modalwatch.h"
#include "ui/windows/daycaredialog.h"
#include "ui/windows/memberdetails.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include <functional>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

using ByteMap = QMap<int, int>; // file offset -> byte
Q_DECLARE_METATYPE(ByteMap)

namespace {

const Trainer Player = {12345, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}};

MemberRecord Made(std::uint8_t species, int level) {
    return *rules::NewMember(species, level, {{10, 9, 8, 7}, false, 0, {}}, Player);
}

void PutMember(fx::Bytes& bytes, int m, const MemberRecord& member) {
    std::copy(member.Mon.Bytes.begin(), member.Mon.Bytes.end(),
              bytes.begin() + static_cast<long>(MemberOffset(m, 0)));
    std::copy(member.OtName.begin(), member.OtName.end(),
              bytes.begin() + static_cast<long>(L::OtNamesOffset + (m - 1) * L::OtNameWidth));
}

// Parent 1's 54 bytes as the day-care keeps them: nickname, OT name, 32 bytes.
fx::Bytes DayCareMember(const BoxMon& mon) {
    fx::Bytes bytes(mon.Nickname.begin(), mon.Nickname.end());
    bytes.insert(bytes.end(), mon.OtName.begin(), mon.OtName.end());
    bytes.insert(bytes.end(), mon.Bytes.begin(), mon.Bytes.end());
    return bytes;
}

// Pikachu left at level 10 that has grown to 12 by its experience (1728).
BoxMon Parent1() {
    BoxMon mon = ToBoxMon(Made(25, 10));
    mon.SetExperience(1728);
    return mon;
}

// A steady state (an unedited save gives it back) whose party is Chikorita
// 10, Cyndaquil 12 and Totodile 14, whose day-care keeps parent 1 with the
// man (flags 0x83: the parent, a foreign bit 1, the greeting; lady 0x80,
// her place empty) and no egg, and whose beasts are Raikou roaming Route 42
// with HP 0 and DVs 0x12 0x34, Entei on the Olivine Gym (off the roaming
// table) with HP 100 and DVs 0xAB 0xCD, and Suicune gone.
fx::Bytes DayCareState(std::size_t size = 16384) {
    fx::Bytes bytes = SteadyState(size);
    PutMember(bytes, 1, Made(152, 10));
    PutMember(bytes, 2, Made(155, 12));
    PutMember(bytes, 3, Made(158, 14));
    if (size >= daycare::End) {
        std::fill(bytes.begin() + 0x3D60, bytes.begin() + 0x3E06, 0);
        bytes[0x3D60] = 0x83;
        const fx::Bytes parent = DayCareMember(Parent1());
        std::copy(parent.begin(), parent.end(), bytes.begin() + 0x3D61);
        bytes[0x3D97] = 0x80;
        bytes[0x3D98] = 0x20;
    }
    if (size >= roaming::End) {
        fx::Put(bytes, 0x3E3A, {243, 40, 2, 5, 0, 0x12, 0x34});
        fx::Put(bytes, 0x3E41, {244, 41, 1, 2, 100, 0xAB, 0xCD});
        fx::Put(bytes, 0x3E48, {0, 40, 0xFF, 0xFF, 0, 0, 0});
    }
    return bytes;
}

QSpinBox* Spin(const QObject& w, const QString& name) {
    return Child<QSpinBox>(w, name);
}

QPushButton* Button(const QObject& w, const QString& name) {
    return Child<QPushButton>(w, name);
}

void Press(QAbstractButton* button) {
    QTest::keyClick(button, Qt::Key_Space);
}

enum Edit {
    EggSpecies,
    EggReady,
    EggNone,
    EggDv,
    EggShiny,
    Compatible,
    Clear1,
    BeastGone,
    BeastBack,
    BeastLevel,
    BeastHp,
    BeastDv,
    BeastShiny,
    BeastMap,
    BeastRoll,
    Details1,
};

void Apply(QDialog& d, int edit) {
    switch (edit) {
    case EggSpecies:
        PickRow(Combo(d, QStringLiteral("cboEggSpecies")), 175); // Togepi
        break;
    case EggReady:
        PickRow(Combo(d, QStringLiteral("cboEggSpecies")), 175);
        Press(Check(d, QStringLiteral("chkEggReady")));
        break;
    case EggNone: // ready, then no species: the flag goes with it
        PickRow(Combo(d, QStringLiteral("cboEggSpecies")), 175);
        Press(Check(d, QStringLiteral("chkEggReady")));
        PickRow(Combo(d, QStringLiteral("cboEggSpecies")), 0);
        break;
    case EggDv:
        TypeInto(Spin(d, QStringLiteral("spnEggAttack")), 15);
        TypeInto(Spin(d, QStringLiteral("spnEggSpecial")), 3);
        break;
    case EggShiny:
        Press(Button(d, QStringLiteral("btnEggShiny")));
        break;
    case Compatible:
        Press(Check(d, QStringLiteral("chkCompatible")));
        break;
    case Clear1:
        Press(Button(d, Indexed("btnClearParent", 0)));
        break;
    case BeastGone:
        Press(Check(d, Indexed("chkBeastPresent", 0)));
        break;
    case BeastBack:
        Press(Check(d, Indexed("chkBeastPresent", 2)));
        break;
    case BeastLevel:
        TypeInto(Spin(d, Indexed("spnBeastLevel", 1)), 55);
        break;
    case BeastHp:
        TypeInto(Spin(d, Indexed("spnBeastHp", 1)), 7);
        break;
    case BeastDv:
        TypeInto(Spin(d, Indexed("spnBeastAttack", 0)), 15);
        break;
    case BeastShiny:
        Press(Button(d, Indexed("btnBeastShiny", 0)));
        break;
    case BeastMap:
        PickRow(Combo(d, Indexed("cboBeastMap", 1)), 0);
        break;
    case BeastRoll:
        Press(Button(d, Indexed("btnBeastRoll", 1)));
        break;
    case Details1: { // the member details window in box form, its OK
        ModalWatch<MemberDetailsDialog> details([](MemberDetailsDialog* m) {
            QVERIFY(m->IsBoxForm());
            QCOMPARE(m->windowTitle(), QStringLiteral("Parent 1 (with the day-care man)"));
            TypeInto(Spin(*m, QStringLiteral("spnAtkDV")), 12);
            Press(Button(*m, QStringLiteral("btnOK")));
        });
        Press(Button(d, Indexed("btnParentDetails", 0)));
        QCOMPARE(details.seen(), 1);
        break;
    }
    default:
        QFAIL("no such edit");
    }
}

int InDayCareWindow(LoadedEditor& e, const std::function<void(DayCareDialog&)>& act) {
    ModalWatch<DayCareDialog> watch([&act](DayCareDialog* d) { act(*d); });
    Act(e.window, QStringLiteral("mnuEditDayCare"))->trigger();
    return watch.seen();
}

void ClickOk(QDialog& d) {
    Press(Button(d, QStringLiteral("btnOK")));
}

ByteMap Changes(const fx::Bytes& before, const fx::Bytes& after) {
    ByteMap changes;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i]) {
            changes.insert(int(i), after[i]);
        }
    }
    return changes;
}

QString Describe(const ByteMap& map) {
    QStringList parts;
    for (auto it = map.begin(); it != map.end(); ++it) {
        parts << QStringLiteral("0x%1=%2").arg(it.key(), 0, 16).arg(it.value(), 0, 16);
    }
    return parts.join(u' ');
}

// Every changed byte lies in one of the ranges [from, to).
bool Within(const ByteMap& changes, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        bool inside = false;
        for (const auto& [from, to] : ranges) {
            inside = inside || (it.key() >= from && it.key() < to);
        }
        if (!inside) {
            return false;
        }
    }
    return true;
}

fx::Bytes Slice(const fx::Bytes& bytes, std::size_t at, std::size_t width) {
    return fx::Bytes(bytes.begin() + long(at), bytes.begin() + long(at + width));
}

} // namespace

class TestDayCareDialog : public QObject {
    Q_OBJECT

  private slots:
    // The Edit menu's item opens the modal window once a state is loaded;
    // it shows what the file holds.
    void menuOpensTheWindow() {
        EditorWindow fresh;
        QAction* item = Act(fresh, QStringLiteral("mnuEditDayCare"));
        QVERIFY(Child<QMenu>(fresh, QStringLiteral("mnuEdit"))->actions().contains(item));
        QCOMPARE(item->text(), QStringLiteral("Day-&Care and Roaming Beasts\u2026"));
        QVERIFY(!item->isEnabled());

        LoadedEditor e(DayCareState());
        QVERIFY(e.Ready());
        QVERIFY(Act(e.window, QStringLiteral("mnuEditDayCare"))->isEnabled());
        QCOMPARE(InDayCareWindow(
                     e,
                     [](DayCareDialog& d) {
                         QCOMPARE(d.objectName(), QStringLiteral("dlgDayCare"));
                         QVERIFY(d.isModal());
                         QCOMPARE(d.windowTitle(), QStringLiteral("Day-Care and Roaming Beasts"));
                         QVERIFY(d.width() <= 960 && d.height() <= 540);
                         const QString p1 = Lbl(d, Indexed("lblParent", 0))->text();
                         QVERIFY2(p1.contains(QStringLiteral("25-Pikachu, level 10")),
                                  qPrintable(p1));
                         QVERIFY2(p1.contains(QStringLiteral("level 12 by its "
                                                             "experience")),
                                  qPrintable(p1));
                         QCOMPARE(Lbl(d, Indexed("lblParent", 1))->text(), QStringLiteral("Empty"));
                         QCOMPARE(Lbl(d, Indexed("lblParentState", 0))->text(),
                                  QStringLiteral("Kept by the day-care man."));
                         QVERIFY(Button(d, Indexed("btnTakeBack", 0))->isEnabled());
                         QVERIFY(!Button(d, Indexed("btnPutIn", 0))->isEnabled());
                         QVERIFY(Button(d, Indexed("btnPutIn", 1))->isEnabled());
                         QCOMPARE(Combo(d, Indexed("cboPutIn", 1))->count(), 3);
                         QCOMPARE(Lbl(d, QStringLiteral("lblEgg"))->text(),
                                  QStringLiteral("No egg ready."));
                         QVERIFY(!Check(d, QStringLiteral("chkEggReady"))->isEnabled());
                         QVERIFY(Check(d, Indexed("chkBeastPresent", 0))->isChecked());
                         QVERIFY(!Check(d, Indexed("chkBeastPresent", 2))->isChecked());
                         QVERIFY(!Spin(d, Indexed("spnBeastLevel", 2))->isEnabled());
                         QCOMPARE(Spin(d, Indexed("spnBeastLevel", 1))->value(), 41);
                         QCOMPARE(Spin(d, Indexed("spnBeastHp", 1))->value(), 100);
                         QCOMPARE(Spin(d, Indexed("spnBeastAttack", 0))->value(), 1);
                         QCOMPARE(Spin(d, Indexed("spnBeastSpecial", 0))->value(), 4);
                         QComboBox* raikou = Combo(d, Indexed("cboBeastMap", 0));
                         QCOMPARE(raikou->count(), 16);
                         QCOMPARE(raikou->currentText(), QStringLiteral("Route 42"));
                         QComboBox* entei = Combo(d, Indexed("cboBeastMap", 1));
                         QCOMPARE(entei->count(), 17); // its map, off the table
                         QCOMPARE(entei->currentText(), QStringLiteral("Olivine Gym"));
                         const QString hints = Lbl(d, QStringLiteral("lblBeastHints"))->text();
                         QVERIFY(hints.contains(
                             QStringLiteral("Entei is on Olivine Gym, not one of the 16 maps")));
                         QVERIFY(hints.contains(QStringLiteral("Raikou's HP is 0")));
                         QVERIFY(Lbl(d, QStringLiteral("lblDayCareBattle"))->isHidden());
                         QTest::keyPress(&d, Qt::Key_Escape);
                     }),
                 1);
    }

    // OK hands the edits to the model; the next save writes exactly their
    // bytes and nothing else. Parent 1's 32 bytes begin at 0x3D77, the egg's
    // at 0x3DE6 (species, then the DVs at +0x15).
    void okWritesExactlyTheEdits_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<ByteMap>("expected");
        QTest::newRow("egg species") << int(EggSpecies) << ByteMap{{0x3DE6, 175}};
        QTest::newRow("egg ready") << int(EggReady) << ByteMap{{0x3D60, 0xC3}, {0x3DE6, 175}};
        QTest::newRow("egg ready goes with the species") << int(EggNone) << ByteMap{};
        QTest::newRow("egg DVs") << int(EggDv) << ByteMap{{0x3DFB, 0xF0}, {0x3DFC, 0x03}};
        QTest::newRow("egg made shiny") << int(EggShiny) << ByteMap{{0x3DFB, 0x2A}, {0x3DFC, 0xAA}};
        QTest::newRow("the two get along") << int(Compatible) << ByteMap{{0x3D60, 0xA3}};
        ByteMap cleared{{0x3D60, 0x82}};
        const fx::Bytes parent = DayCareMember(Parent1());
        for (std::size_t i = 0; i < parent.size(); ++i) {
            if (parent[i] != 0) {
                cleared.insert(0x3D61 + int(i), 0);
            }
        }
        QTest::newRow("parent 1 cleared") << int(Clear1) << cleared;
        QTest::newRow("Raikou caught")
            << int(BeastGone) << ByteMap{{0x3E3A, 0}, {0x3E3C, 0xFF}, {0x3E3D, 0xFF}};
        QTest::newRow("Suicune back at Route 38")
            << int(BeastBack) << ByteMap{{0x3E48, 245}, {0x3E4A, 1}, {0x3E4B, 12}};
        QTest::newRow("Entei's level") << int(BeastLevel) << ByteMap{{0x3E42, 55}};
        QTest::newRow("Entei's HP") << int(BeastHp) << ByteMap{{0x3E45, 7}};
        QTest::newRow("Raikou's Attack DV") << int(BeastDv) << ByteMap{{0x3E3F, 0xF2}};
        QTest::newRow("Raikou made shiny")
            << int(BeastShiny) << ByteMap{{0x3E3F, 0x2A}, {0x3E40, 0xAA}};
        const rules::MapId first = rules::RoamMaps().front();
        QTest::newRow("Entei onto the first roaming map")
            << int(BeastMap) << ByteMap{{0x3E43, first.Group}, {0x3E44, first.Number}};
        QTest::newRow("Entei rolled anew") << int(BeastRoll) << ByteMap{{0x3E45, 0}};
        QTest::newRow("parent 1's Attack DV in its details")
            << int(Details1) << ByteMap{{0x3D8C, 0xC9}};
    }
    void okWritesExactlyTheEdits() {
        QFETCH(int, edit);
        QFETCH(ByteMap, expected);
        const fx::Bytes original = DayCareState();
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InDayCareWindow(e,
                                 [edit](DayCareDialog& d) {
                                     Apply(d, edit);
                                     ClickOk(d);
                                 }),
                 1);
        e.Save();
        const fx::Bytes after = e.FileBytes();
        QCOMPARE(after.size(), original.size());
        QCOMPARE(Describe(Changes(original, after)), Describe(expected));
        e.Save();
        QVERIFY(e.FileBytes() == after);
    }

    // Cancel after edits of every kind leaves the model and the next save
    // as they were; an OK without edits makes no undo step.
    void cancelAndUneditedOkChangeNothing() {
        const fx::Bytes original = DayCareState();
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        const StateRecords before = e.Records();
        QCOMPARE(InDayCareWindow(e,
                                 [](DayCareDialog& d) {
                                     for (int edit : {EggReady, EggDv, Compatible, Clear1,
                                                      BeastGone, BeastLevel, BeastMap}) {
                                         Apply(d, edit);
                                     }
                                     Press(Button(d, Indexed("btnPutIn", 1)));
                                     QTest::keyPress(&d, Qt::Key_Escape);
                                 }),
                 1);
        QVERIFY(e.Records() == before);
        QCOMPARE(InDayCareWindow(e, [](DayCareDialog& d) { ClickOk(d); }), 1);
        QCOMPARE(e.window.Model().UndoStack()->count(), 0);
        QVERIFY(!e.window.Model().IsModified());
        e.Save();
        QVERIFY(e.FileBytes() == original);
    }

    // Put In from the party: the member leaves the party (those after it
    // move up) and its first 32 bytes and names go to the lady, whose flag
    // is set; one OK is one undo step, which takes all of it back.
    void putInIsOneUndoStep() {
        const fx::Bytes original = DayCareState();
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InDayCareWindow(e,
                                 [](DayCareDialog& d) {
                                     PickRow(Combo(d, Indexed("cboPutIn", 1)), 1); // Cyndaquil
                                     Press(Button(d, Indexed("btnPutIn", 1)));
                                     QVERIFY(Lbl(d, Indexed("lblParentNote", 1))->isHidden());
                                     QCOMPARE(Combo(d, Indexed("cboPutIn", 1))->count(), 2);
                                     QVERIFY(!Button(d, Indexed("btnPutIn", 1))->isEnabled());
                                     ClickOk(d);
                                 }),
                 1);
        QCOMPARE(e.window.Model().UndoStack()->count(), 1);
        QCOMPARE(e.window.Model().UndoStack()->undoText(),
                 QStringLiteral("Day-Care and Roaming Beasts"));
        e.Save();
        const fx::Bytes after = e.FileBytes();
        const ByteMap changes = Changes(original, after);
        QVERIFY2(Within(changes, {{0x3B42, 0x3C6A + 66}, {0x3C6A, 0x3CAC + 66}, {0x3D60, 0x3E06}}),
                 qPrintable(Describe(changes)));
        QCOMPARE(int(after[0x3B42]), 2);
        QCOMPARE(int(after[0x3B43 + 1]), 158);
        QCOMPARE(int(after[0x3B43 + 2]), 0xFF);
        QCOMPARE(int(after[0x3D97]), 0x81);
        QCOMPARE(Slice(after, 0x3DB0, 32), Slice(original, MemberOffset(2, 0), 32));
        QCOMPARE(Slice(after, 0x3D9A, 11), Slice(original, L::NicknamesOffset + 11, 11));
        QCOMPARE(Slice(after, MemberOffset(2, 0), 48), Slice(original, MemberOffset(3, 0), 48));

        e.window.Model().UndoStack()->undo();
        QVERIFY(e.window.Model().IsModified());
        e.Save();
        QVERIFY(e.FileBytes() == original);
    }

    // Take Back: parent 1 goes after the last member at the level its
    // experience gives (12), with the least experience of that level, healed;
    // the man's flag is cleared and the slot keeps its bytes. With a full
    // party the game refuses, and the row says why.
    void takeBack() {
        const fx::Bytes original = DayCareState();
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(InDayCareWindow(e,
                                 [](DayCareDialog& d) {
                                     Press(Button(d, Indexed("btnTakeBack", 0)));
                                     QCOMPARE(Lbl(d, Indexed("lblParentState", 0))->text(),
                                              QStringLiteral("The place is empty to the game."));
                                     ClickOk(d);
                                 }),
                 1);
        e.Save();
        const fx::Bytes after = e.FileBytes();
        QCOMPARE(int(after[0x3B42]), 4);
        QCOMPARE(int(after[0x3B43 + 3]), 25);
        QCOMPARE(int(after[0x3D60]), 0x82);
        QCOMPARE(Slice(after, 0x3D61, 54), Slice(original, 0x3D61, 54));
        const PartyMon& back = e.Member(4);
        QCOMPARE(int(back.Level()), 12);
        QCOMPARE(back.Experience(), 1728u);
        QVERIFY(back.Hp() != 0 && back.Hp() == back.Stats().MaxHp);

        fx::Bytes full = DayCareState();
        full[L::PartyCountOffset] = 6;
        fx::Put(full, L::PartySpeciesOffset, {152, 155, 158, 152, 155, 158});
        fx::Put(full, L::PartySpeciesOffset + 6, {0xFF});
        for (int m = 4; m <= 6; ++m) {
            PutMember(full, m, Made(152, 5));
        }
        LoadedEditor f(full);
        QVERIFY(f.Ready());
        QCOMPARE(InDayCareWindow(f,
                                 [](DayCareDialog& d) {
                                     Press(Button(d, Indexed("btnTakeBack", 0)));
                                     QVERIFY(Lbl(d, Indexed("lblParentNote", 0))
                                                 ->text()
                                                 .startsWith(QStringLiteral("The party is full")));
                                     ClickOk(d);
                                 }),
                 1);
        QCOMPARE(f.window.Model().UndoStack()->count(), 0);
    }

    // A file that ends before a block shows its rows disabled with the
    // reason; OK writes nothing and the file keeps its size.
    void shortFile_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("dayCare");
        QTest::addColumn<bool>("beasts");
        QTest::newRow("ends with the letters") << qsizetype(0x3D5E) << false << false;
        QTest::newRow("ends with the day-care") << qsizetype(0x3E06) << true << false;
        QTest::newRow("ends with the beasts") << qsizetype(0x3E4F) << true << true;
    }
    void shortFile() {
        QFETCH(qsizetype, size);
        QFETCH(bool, dayCare);
        QFETCH(bool, beasts);
        const fx::Bytes original = DayCareState(static_cast<std::size_t>(size));
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        QCOMPARE(
            InDayCareWindow(
                e,
                [&](DayCareDialog& d) {
                    QCOMPARE(Child<QGroupBox>(d, Indexed("grpParent", 0))->isEnabled(), dayCare);
                    QCOMPARE(Check(d, Indexed("chkBeastPresent", 0))->isEnabled(), beasts);
                    QCOMPARE(Lbl(d, QStringLiteral("lblDayCareMissing"))->isVisibleTo(&d),
                             !dayCare);
                    QLabel* missing = Lbl(d, QStringLiteral("lblBeastsMissing"));
                    QCOMPARE(missing->isVisibleTo(&d), !beasts);
                    if (!beasts) {
                        QVERIFY(
                            missing->text().contains(QStringLiteral("%1 bytes long").arg(size)));
                    }
                    if (dayCare) {
                        Apply(d, Compatible);
                    }
                    ClickOk(d);
                }),
            1);
        e.Save();
        const fx::Bytes after = e.FileBytes();
        QCOMPARE(qsizetype(after.size()), size);
        QCOMPARE(Describe(Changes(original, after)),
                 Describe(dayCare ? ByteMap{{0x3D60, 0xA3}} : ByteMap{}));
    }

    // Copy and Paste between a party member and a parent, and a member file
    // written from a parent, read into the other and dropped onto a row.
    void clipboardFilesAndDrops() {
        const fx::Bytes original = DayCareState();
        LoadedEditor e(original);
        QVERIFY(e.Ready());
        // Party > Copy Member on Cyndaquil, pasted into parent 2.
        e.window.findChild<QTabWidget*>(QStringLiteral("tbsOptions"))->setCurrentIndex(1);
        Act(e.window, QStringLiteral("mnuPartyCopy"))->trigger();
        const QString file = e.dir.filePath(QStringLiteral("parent.pk2"));
        QCOMPARE(InDayCareWindow(e,
                                 [&](DayCareDialog& d) {
                                     QVERIFY(d.PasteParent(1));
                                     QVERIFY(d.ExportFile(0, file));
                                     d.CopyParent(0);
                                     ClickOk(d);
                                 }),
                 1);
        e.Save();
        fx::Bytes after = e.FileBytes();
        QCOMPARE(int(after[0x3D97]), 0x81);
        QCOMPARE(Slice(after, 0x3DB0, 32), Slice(original, MemberOffset(2, 0), 32));
        QCOMPARE(int(after[L::PartyCountOffset]), 3); // a paste moves nothing out of the party

        // The copied parent pastes into the party in box form, taken out at
        // its stored level 10.
        Act(e.window, QStringLiteral("mnuPartyPaste"))->trigger();
        QCOMPARE(int(e.Records().PartyCount), 4);
        QCOMPARE(int(e.Member(4).Species()), 25);
        QCOMPARE(int(e.Member(4).Level()), 10);
        QVERIFY(e.Member(4).Hp() != 0);

        // The exported file: parent 1 in box form; imported into parent 2,
        // and dropped onto parent 2's row.
        const fx::Bytes pk2 = fx::ReadFile(file.toStdString());
        QCOMPARE(pk2.size(), std::size_t(73));
        QCOMPARE(int(pk2[1]), 25);
        QCOMPARE(Slice(pk2, 3, 32), Slice(original, 0x3D77, 32));
        QVERIFY(std::all_of(pk2.begin() + 3 + 32, pk2.begin() + 3 + 48,
                            [](std::uint8_t b) { return b == 0; }));
        QCOMPARE(InDayCareWindow(e,
                                 [&](DayCareDialog& d) {
                                     Press(Button(d, Indexed("btnClearParent", 1)));
                                     QVERIFY(d.ImportFile(1, file));
                                     QCOMPARE(d.Copy().DayCareBlock->at(0x3D9A - 0x3D60 + 22 + 0),
                                              25);
                                     Press(Button(d, Indexed("btnClearParent", 1)));
                                     // Onto the row's label: the row takes it.
                                     QLabel* row = Lbl(d, Indexed("lblParent", 1));
                                     QMimeData data;
                                     data.setUrls({QUrl::fromLocalFile(file)});
                                     QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data,
                                                           Qt::LeftButton, Qt::NoModifier);
                                     QApplication::sendEvent(row, &enter);
                                     QVERIFY(enter.isAccepted());
                                     QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data,
                                                     Qt::LeftButton, Qt::NoModifier);
                                     drop.setAccepted(false);
                                     QApplication::sendEvent(row, &drop);
                                     QVERIFY(drop.isAccepted());
                                     ClickOk(d);
                                 }),
                 1);
        e.Save();
        after = e.FileBytes();
        QCOMPARE(Slice(after, 0x3D9A, 54), Slice(original, 0x3D61, 54));
        QCOMPARE(int(after[0x3D97]), 0x81);

        // An egg is refused, and the row says why.
        fx::Bytes egg = pk2;
        egg[1] = L::EggSpecies;
        const QString eggFile = e.dir.filePath(QStringLiteral("egg.pk2"));
        fx::WriteFile(eggFile.toStdString(), egg);
        QCOMPARE(InDayCareWindow(e,
                                 [&](DayCareDialog& d) {
                                     QVERIFY(!d.ImportFile(0, eggFile));
                                     QVERIFY(Lbl(d, Indexed("lblParentNote", 0))
                                                 ->text()
                                                 .contains(QStringLiteral("takes no egg")));
                                     QTest::keyPress(&d, Qt::Key_Escape);
                                 }),
                 1);
    }

    // The emulator saved a new state after the window's OK: Merge keeps the
    // beast and the parent the player changed, whole, and takes the rest
    // from the file as it is now: another beast and the money.
    void mergeKeepsTheEdits() {
        const fx::Bytes loaded = DayCareState();
        LoadedEditor e(loaded);
        QVERIFY(e.Ready());
        QCOMPARE(InDayCareWindow(e,
                                 [](DayCareDialog& d) {
                                     Apply(d, BeastLevel);
                                     Apply(d, Clear1);
                                     ClickOk(d);
                                 }),
                 1);
        QVERIFY(e.window.Model().IsModified()); // the no-loss question asks
        fx::Bytes onDisk = loaded;
        fx::Put(onDisk, L::MoneyOffset, {0x00, 0x01, 0x02});
        onDisk[0x3E3E] = 33;    // Raikou's HP
        onDisk[0x3E41 + 4] = 1; // Entei's HP, which the player's Entei replaces
        onDisk[0x3D98] = 0x77;  // the steps to the egg
        fx::WriteFile(e.path, onDisk);
        ModalWatch<QMessageBox> answer([](QMessageBox* box) { ClickButton(box, "Merge"); });
        e.Save();
        QCOMPARE(answer.seen(), 1);
        fx::Bytes want = onDisk;
        want[0x3E42] = 55;
        want[0x3E45] = 100;
        want[0x3D60] = 0x82;
        std::fill(want.begin() + 0x3D61, want.begin() + 0x3D61 + 54, 0);
        QCOMPARE(Describe(Changes(onDisk, e.FileBytes())), Describe(Changes(onDisk, want)));
    }

    // The hints: a flag without a parent, an egg flag without an egg, a
    // state taken in a battle. None blocks OK.
    void hints() {
        fx::Bytes bytes = DayCareState();
        bytes[0x3D97] = 0x81;           // the lady's flag, her place empty
        bytes[0x3D60] = 0xC3;           // egg ready, no egg
        bytes[L::BattleModeOffset] = 1; // a wild battle
        LoadedEditor e(bytes);
        QVERIFY(e.Ready());
        QCOMPARE(
            InDayCareWindow(
                e,
                [](DayCareDialog& d) {
                    const QString hints = Lbl(d, QStringLiteral("lblDayCareHints"))->text();
                    QVERIFY2(
                        hints.contains(QStringLiteral("The day-care lady's flag says she keeps")),
                        qPrintable(hints));
                    QVERIFY(
                        hints.contains(QStringLiteral("The day-care man says an egg is ready")));
                    QVERIFY(Check(d, QStringLiteral("chkEggReady"))->isEnabled());
                    QVERIFY(Lbl(d, QStringLiteral("lblDayCareBattle"))
                                ->text()
                                .startsWith(QStringLiteral("This state was taken during a wild "
                                                           "battle.")));
                    ClickOk(d);
                }),
            1);
    }
};

QTEST_MAIN(TestDayCareDialog)
#include "tst_daycaredialog.moc"
