// The PC Boxes window through the editor: opened from Edit > PC Boxes, it
// shows where the boxes come from and the 14 boxes of a state with a copy of
// the cartridge's memory (built by cartridgegen), or of a ".sav" opened
// beside a state without one. Each command, then OK and File > Save: exactly
// the expected bytes of the state (and of the ".sav") change; Cancel and an
// unedited OK change nothing; Undo takes the window's edit back whole.
#include "state/boxconversions.h"
#include "state/cartridgefile.h"
#include "state/party.h"
#include "state/pk2.h"
#include "support/cartridgegen.h"
#include "support/editorharness.h"
#include "support/modalwatch.h"
#include "ui/commands/partyactions.h"
#include "ui/windows/memberdetails.h"
#include "ui/windows/pcboxesdialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

constexpr std::size_t StateSize = 0x20000;
constexpr std::size_t ImageAt = 0x10000; // where the state holds its copy

// The boxes of every test: box 1 (in use) with five members (the fifth an
// egg), box 2 full, box 14 with one member.
CartridgeImage Image(const fx::Bytes& state, std::uint32_t seed = 7) {
    return fixture::MakeCartridge(fixture::DemoPlan(fixture::PlayerOfState(state), seed));
}

// A state that an unedited save writes back unchanged, with its box names
// "BOXA" to "BOXN" and, unless `copy` is false, a copy of the cartridge's
// memory at ImageAt.
fx::Bytes BoxState(bool copy = true) {
    fx::Bytes bytes = SteadyState(StateSize);
    for (std::size_t n = 0; n < L::BoxCount; ++n) {
        const std::size_t at = L::BoxNamesOffset + n * L::BoxNameWidth;
        fx::Put(
            bytes, at,
            {0x81, 0x8E, 0x97, static_cast<std::uint8_t>(0x80 + n), 0x50, 0x50, 0x50, 0x50, 0x50});
    }
    if (copy) {
        fixture::EmbedCartridge(bytes, ImageAt, Image(bytes));
    }
    return bytes;
}

// The state's bytes with `edited` saved over the copy at ImageAt: the ranges
// that differ from the image as read, with the checksums they change.
fx::Bytes WithImage(fx::Bytes bytes, std::size_t at, const CartridgeImage& asRead,
                    CartridgeImage edited) {
    for (const ByteRange& r : CartridgeWrites(at, asRead, edited)) {
        std::copy_n(edited.begin() + static_cast<std::ptrdiff_t>(r.Offset - at), r.Length,
                    bytes.begin() + static_cast<std::ptrdiff_t>(r.Offset));
    }
    return bytes;
}

// The state's bytes with its party as `records` hold it, as a save writes it.
StateRecords RecordsOf(const fx::Bytes& bytes) {
    return *LoadStateFromBytes(bytes, "state").Records;
}

// The state's bytes with its party as `records` hold it, as a save writes it.
fx::Bytes WithRecords(fx::Bytes bytes, const StateRecords& records) {
    SaveOptions options;
    options.Edited = EditedSince(RecordsOf(bytes), records);
    SaveStateToBytes(bytes, records, options);
    return bytes;
}

// Opens Edit > PC Boxes and runs act on the window; act closes it (else it
// is cancelled). Returns whether the window opened.
bool WithBoxes(LoadedEditor& ed, const std::function<void(PcBoxesDialog&)>& act) {
    ModalWatch<PcBoxesDialog> watch([&](PcBoxesDialog* d) { act(*d); });
    Act(ed.window, QStringLiteral("mnuEditBoxes"))->trigger();
    return watch.seen() == 1;
}

QString Differs(const fx::Bytes& got, const fx::Bytes& want) {
    return fx::FirstDifference(got, want);
}

} // namespace

class PcBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    // Edit > PC Boxes, off until a load; the line of where the boxes come
    // from, the 14 boxes by the state's names with their counts, the box in
    // use marked and selected, and its rows.
    void showsTheBoxes() {
        EditorWindow fresh;
        QVERIFY(!Act(fresh, QStringLiteral("mnuEditBoxes"))->isEnabled());

        LoadedEditor ed(BoxState());
        QVERIFY(ed.Ready());
        QAction* entry = Act(ed.window, QStringLiteral("mnuEditBoxes"));
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("&PC Boxes\u2026"));
        QVERIFY(Child<QMenu>(ed.window, QStringLiteral("mnuEdit"))->actions().contains(entry));
        QStringList boxes;
        QString source;
        QStringList rows;
        bool openSav = true;
        QSize size;
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            source = Lbl(d, QStringLiteral("lblSource"))->text();
            openSav = Child<QPushButton>(d, QStringLiteral("btnOpenSav"))->isVisible();
            auto* list = Child<QListWidget>(d, QStringLiteral("lstBoxes"));
            for (int k = 0; k < list->count(); ++k) {
                boxes << list->item(k)->text();
            }
            auto* table = Child<QTableWidget>(d, QStringLiteral("tblSlots"));
            for (int r : {2, 4, 5}) {
                rows << table->item(r, 0)->text() + u'|' +
                            (table->item(r, 1) ? table->item(r, 1)->text() : QString());
            }
            QCOMPARE(d.Selected(), (BoxSlot{0, 0}));
            size = d.size();
            d.reject();
        }));
        QCOMPARE(source, QStringLiteral("in this state (offset 0x10000)"));
        QVERIFY(!openSav);
        QCOMPARE(boxes.size(), 14);
        QCOMPARE(boxes[0], QStringLiteral("BOXA (5/20) \u2014 in use"));
        QCOMPARE(boxes[1], QStringLiteral("BOXB (20/20)"));
        QCOMPARE(boxes[2], QStringLiteral("BOXC (0/20)"));
        QCOMPARE(boxes[13], QStringLiteral("BOXN (1/20)"));
        QCOMPARE(rows, (QStringList{QStringLiteral("Pikachu|12"), QStringLiteral("Egg (Pichu)|5"),
                                    QStringLiteral("(empty)|")}));
        QVERIFY2(size.width() <= 960 && size.height() <= 540,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    // In a dark palette the slots' text stands out from their background,
    // the empty slots' too. With VELMORA_SHOTS set to a folder, the window is
    // also saved there as a picture, in the light and the dark palette.
    void darkPaletteReadable() {
        const QPalette light = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(60, 60, 64));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        dark.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
        LoadedEditor ed(BoxState());
        QVERIFY(ed.Ready());
        const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
        for (const bool isDark : {false, true}) {
            QApplication::setPalette(isDark ? dark : light);
            QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
                d.Select({0, 2});
                auto* table = Child<QTableWidget>(d, QStringLiteral("tblSlots"));
                const QColor base = table->palette().color(QPalette::Base);
                for (int r : {0, 7}) {
                    const QColor text = table->item(r, 0)->foreground().style() == Qt::NoBrush
                                            ? table->palette().color(QPalette::Text)
                                            : table->item(r, 0)->foreground().color();
                    QVERIFY2(std::abs(text.lightness() - base.lightness()) > 60,
                             qPrintable(QStringLiteral("row %1: %2 on %3")
                                            .arg(r)
                                            .arg(text.name(), base.name())));
                }
                if (!folder.isEmpty()) {
                    QDir().mkpath(folder);
                    d.grab().save(folder + QStringLiteral("/boxes-%1.png")
                                               .arg(isDark ? QStringLiteral("dark")
                                                           : QStringLiteral("light")));
                }
                d.reject();
            }));
        }
        QApplication::setPalette(light);
    }

    // Without a proven copy, the window says why and offers Open .sav; no
    // box can be edited.
    void whyNoBoxes_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << 0
                              << QStringLiteral("this state holds no copy of the cartridge's "
                                                "memory; open the game's .sav to edit the boxes");
        QTest::newRow("two") << 2
                             << QStringLiteral("this state holds 2 copies of the cartridge's "
                                               "memory, and which one the emulator uses cannot be "
                                               "told; open the game's .sav to edit the boxes");
    }
    void whyNoBoxes() {
        QFETCH(int, copies);
        QFETCH(QString, line);
        fx::Bytes bytes = BoxState(false);
        for (int k = 0; k < copies; ++k) {
            fixture::EmbedCartridge(bytes, ImageAt + static_cast<std::size_t>(k) * 0x8000,
                                    Image(bytes));
        }
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            QCOMPARE(Lbl(d, QStringLiteral("lblSource"))->text(), line);
            QVERIFY(Child<QPushButton>(d, QStringLiteral("btnOpenSav"))->isVisible());
            QVERIFY(Lbl(d, QStringLiteral("lblSavNote"))->isVisible());
            QVERIFY(!d.Boxes().has_value());
            QVERIFY(!Child<QPushButton>(d, QStringLiteral("btnTake"))->isEnabled());
            QVERIFY(!Child<QPushButton>(d, QStringLiteral("btnImport"))->isEnabled());
            d.accept();
        }));
        QCOMPARE(ed.window.Model().UndoStack()->count(), 0);
        ed.Save();
        QCOMPARE(Differs(ed.FileBytes(), bytes), QString());
    }

    // Take into Party, then OK and Save: the member leaves the box in use
    // (both its copies) as the game takes it out, and joins the party with
    // its stats worked out; the rest of the file stays.
    void takeIntoParty() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [](PcBoxesDialog& d) {
            d.Select({0, 2});
            Click(Child<QPushButton>(d, QStringLiteral("btnTake")));
            d.accept();
        }));
        ed.Save();

        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        const BoxMember member = cart::MemberOf(cart::ReadBox(image, 0), 2);
        QVERIFY(cart::TakeOut(image, {0, 2}));
        // Both copies of the box in use count one member less.
        QCOMPARE(image[cart::LiveBoxOffset], 4);
        QCOMPARE(image[cart::StoredBoxOffset(0)], 4);
        StateRecords records = RecordsOf(before);
        const std::optional<MemberRecord> out = TakeOutOfPcBox(member.Mon, 25);
        QVERIFY(out && out->Mon.Hp() > 0 && out->Mon.Hp() == out->Mon.Stats().MaxHp);
        QVERIFY(InsertMember(records, 3, *out));
        const fx::Bytes expected = WithImage(WithRecords(before, records), ImageAt, asRead, image);
        QCOMPARE(ed.FileBytes().at(L::PartyCountOffset), 4);
        QCOMPARE(ed.FileBytes().at(L::PartySpeciesOffset + 3), 25);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Put in from Party (chosen in its list): the member goes after the last
    // of the selected box in box form, its PP filled; the party closes up. A
    // full box refuses, and so does the party's last member.
    void putInFromParty() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        ErrorBox refusal;
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({1, 0}); // box 2 is full
            {
                auto error = CatchError(refusal);
                QVERIFY(!d.PutInFrom(0));
            }
            d.Select({13, 0});
            ModalWatch<QInputDialog> choose([](QInputDialog* ask) {
                auto* combo = ask->findChild<QComboBox*>();
                combo->setCurrentIndex(1);
                ask->accept();
            });
            Click(Child<QPushButton>(d, QStringLiteral("btnPutIn")));
            QCOMPARE(choose.seen(), 1);
            QCOMPARE(d.Selected(), (BoxSlot{13, 1}));
            d.accept();
        }));
        QVERIFY2(refusal.text.contains(QStringLiteral("not put in")), qPrintable(refusal.text));
        ed.Save();

        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        StateRecords records = RecordsOf(before);
        const MemberRecord member = MemberAt(records, 1);
        QVERIFY(cart::PutIn(image, {13, 1}, {ToPcBoxMon(member), false}));
        QVERIFY(RemoveMember(records, 1));
        const fx::Bytes expected = WithImage(WithRecords(before, records), ImageAt, asRead, image);
        QCOMPARE(ed.FileBytes().at(L::PartyCountOffset), 2);
        QCOMPARE(ed.FileBytes().at(ImageAt + cart::StoredBoxOffset(13)), 2);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Move, within the box in use and to another box, by the Move window
    // (box and slot typed with the keyboard) and by MoveTo.
    void moveMembers() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({0, 0});
            ModalWatch<QDialog> move([](QDialog* ask) {
                QCOMPARE(ask->objectName(), QStringLiteral("dlgMoveMember"));
                Child<QComboBox>(*ask, QStringLiteral("cmbMoveBox"))->setCurrentIndex(13);
                TypeInto(Child<QSpinBox>(*ask, QStringLiteral("spnMoveSlot")), 1);
                ask->accept();
            });
            Click(Child<QPushButton>(d, QStringLiteral("btnMove")));
            QCOMPARE(move.seen(), 1);
            QCOMPARE(d.Selected(), (BoxSlot{13, 0}));
            d.Select({0, 3}); // the egg, now fourth
            QVERIFY(d.MoveTo({0, 0}));
            d.accept();
        }));
        ed.Save();
        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        QVERIFY(cart::MoveMember(image, {0, 0}, {13, 0}));
        QVERIFY(cart::MoveMember(image, {0, 3}, {0, 0}));
        QCOMPARE(cart::ReadBox(image, 0).Species[0], L::EggSpecies);
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Drag and drop: a member dropped on a box goes after its last member;
    // one dropped on a slot of the box shown takes that slot.
    void dragAndDrop() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            const auto dropOn = [](QWidget* view, QPoint at, const QByteArray& from) {
                QMimeData data;
                data.setData(QStringLiteral("application/x-velmora-box-slot"), from);
                QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(view, &enter);
                QVERIFY(enter.isAccepted());
                QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(view, &drop);
                QVERIFY(drop.isAccepted());
            };
            auto* list = Child<QListWidget>(d, QStringLiteral("lstBoxes"));
            dropOn(list->viewport(), list->visualItemRect(list->item(2)).center(), "13 0");
            QCOMPARE(d.Selected(), (BoxSlot{2, 0}));
            d.Select({0, 0});
            auto* table = Child<QTableWidget>(d, QStringLiteral("tblSlots"));
            dropOn(table->viewport(), table->visualItemRect(table->item(0, 0)).center(), "0 3");
            QCOMPARE(d.Selected(), (BoxSlot{0, 0}));
            d.accept();
        }));
        ed.Save();
        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        QVERIFY(cart::MoveMember(image, {13, 0}, {2, 0}));
        QVERIFY(cart::MoveMember(image, {0, 3}, {0, 0}));
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Export: the member leaves as a party member with its stats, as the
    // game would take it out; Import puts a ".pk2" in after the last member
    // of the selected box, in box form.
    void exportAndImport() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        const QString out = ed.dir.filePath(QStringLiteral("out.pk2"));
        const QString in = ed.dir.filePath(QStringLiteral("in.pk2"));
        const MemberRecord party1 = *TakeOutOfPcBox(
            fixture::MakeBoxMember({133, 20}, fixture::PlayerOfState(before), 3).Mon, 133);
        const Pk2Bytes file = EncodePk2(party1);
        fx::WriteFile(in.toStdString(), fx::Bytes(file.begin(), file.end()));
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({0, 4}); // the egg
            QVERIFY(d.ExportFile(out));
            d.Select({13, 0});
            QVERIFY(d.ImportFile(in));
            QCOMPARE(d.Selected(), (BoxSlot{13, 1}));
            d.accept();
        }));
        const CartridgeImage asRead = Image(before);
        const BoxMember egg = cart::MemberOf(cart::ReadBox(asRead, 0), 4);
        QVERIFY(egg.Egg);
        const std::optional<MemberRecord> taken = TakeOutOfPcBox(egg.Mon, L::EggSpecies);
        QVERIFY(taken);
        const Pk2Bytes exported = EncodePk2(*taken);
        QCOMPARE(fx::ReadFile(out.toStdString()), fx::Bytes(exported.begin(), exported.end()));
        QCOMPARE(exported[pk2::Roster], L::EggSpecies);
        QVERIFY(taken->Mon.Stats().MaxHp > 0 && taken->Mon.Hp() == 0); // an egg's HP

        ed.Save();
        CartridgeImage image = asRead;
        QVERIFY(cart::PutIn(image, {13, 1}, {ToPcBoxMon(party1), false}));
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Details: the member details window in box form for the member of the
    // slot; its OK puts the edited member back in its slot (both copies of
    // the box in use); the member's place and the rest stay.
    void detailsInBoxForm() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QString title;
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({0, 2});
            ModalWatch<MemberDetailsDialog> details([&](MemberDetailsDialog* w) {
                title = w->windowTitle();
                QVERIFY(Child<QWidget>(*w, QStringLiteral("grpStatus"))->isHidden());
                TypeInto(Child<QSpinBox>(*w, QStringLiteral("spnHappiness")), 200);
                TypeInto(Child<QSpinBox>(*w, QStringLiteral("spnAtkDV")), 15);
                Click(Child<QPushButton>(*w, QStringLiteral("btnOK")));
            });
            QTest::keyClick(Child<QTableWidget>(d, QStringLiteral("tblSlots")), Qt::Key_Return);
            QCOMPARE(details.seen(), 1);
            QVERIFY(d.isVisible()); // Return opened the details, not the window's OK
            d.accept();
        }));
        QCOMPARE(title, QStringLiteral("Box 1, slot 3"));
        ed.Save();
        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        Box box = cart::ReadBox(image, 0);
        box.Members[2].SetHappiness(200);
        rules::Dvs dvs = box.Members[2].Dvs();
        dvs.Attack = 15;
        box.Members[2].SetDvs(dvs);
        cart::WriteBox(image, 0, box);
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(ed.FileBytes().at(ImageAt + cart::LiveBoxOffset + cart::box::Members +
                                   2 * BoxMonWidth + L::mon::Happiness),
                 200);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Copy (Ctrl+C on the slots) carries the member as a party member, as
    // the game would take it out; Paste (Ctrl+V) puts it after the last
    // member of the selected box, back in box form.
    void copyAndPaste() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            auto* table = Child<QTableWidget>(d, QStringLiteral("tblSlots"));
            d.Select({0, 2});
            QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
            d.Select({13, 0});
            QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(d.Selected(), (BoxSlot{13, 1}));
            d.accept();
        }));
        const CartridgeImage asRead = Image(before);
        const BoxMember pikachu = cart::MemberOf(cart::ReadBox(asRead, 0), 2);
        const std::optional<MemberRecord> out = TakeOutOfPcBox(pikachu.Mon, 25);
        QVERIFY(out);
        const std::optional<MemberRecord> carried =
            MemberOfMimeData(QApplication::clipboard()->mimeData());
        QVERIFY(carried && *carried == *out);
        ed.Save();
        CartridgeImage image = asRead;
        QVERIFY(cart::PutIn(image, {13, 1}, {ToPcBoxMon(*out), false}));
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // A state changed on disk since it was loaded: Merge puts the box the
    // player edited onto the copy the file holds now, whole, and keeps what
    // the file changed elsewhere (a box the game changed, the money).
    void stateChangedOnDiskMerges() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({13, 0});
            QVERIFY(d.MoveTo({2, 0}));
            d.accept();
        }));
        const CartridgeImage asRead = Image(before);
        CartridgeImage onDisk = asRead;
        QVERIFY(cart::MoveMember(onDisk, {1, 0}, {1, 19}));
        fx::Bytes now = before;
        fx::Put(now, L::MoneyOffset, {0x00, 0x01, 0x00});
        fixture::EmbedCartridge(now, ImageAt, onDisk);
        fx::WriteFile(ed.path, now);
        ModalWatch<QMessageBox> ask([](QMessageBox* box) {
            QCOMPARE(box->objectName(), QStringLiteral("msgChangedOnDisk"));
            ClickButton(box, QStringLiteral("Merge"));
        });
        ed.Save();
        QCOMPARE(ask.seen(), 1);
        CartridgeImage merged = onDisk;
        QVERIFY(cart::MoveMember(merged, {13, 0}, {2, 0}));
        const fx::Bytes expected = WithImage(now, ImageAt, onDisk, merged);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Save As carries the edited boxes into the new file at the copy's place.
    void saveAsTakesTheBoxes() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({13, 0});
            QVERIFY(d.MoveTo({2, 0}));
            d.accept();
        }));
        const std::string copy = ed.dir.filePath(QStringLiteral("copy.gs1")).toStdString();
        QVERIFY(ed.window.SaveAs(copy));
        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        QVERIFY(cart::MoveMember(image, {13, 0}, {2, 0}));
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(Differs(fx::ReadFile(copy), expected), QString());
        QCOMPARE(ed.FileBytes(), before);
        QVERIFY(!ed.window.Model().IsModified());
    }

    // Release asks first: No keeps the member; Yes takes it out.
    void release() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({13, 0});
            auto* table = Child<QTableWidget>(d, QStringLiteral("tblSlots"));
            for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
                ModalWatch<QMessageBox> ask([answer](QMessageBox* box) {
                    QCOMPARE(box->objectName(), QStringLiteral("msgRelease"));
                    box->button(answer)->click();
                });
                QTest::keyClick(table, Qt::Key_Delete);
                QCOMPARE(ask.seen(), 1);
            }
            d.accept();
        }));
        ed.Save();
        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        QVERIFY(cart::TakeOut(image, {13, 0}));
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // Cancel after edits, OK without edits, and Undo after OK: the model
    // and the file stay as they were.
    void nothingChanges_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("OK, no edit") << QStringLiteral("ok");
        QTest::newRow("Undo") << QStringLiteral("undo");
    }
    void nothingChanges() {
        QFETCH(QString, how);
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        const StateRecords records = ed.Records();
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            if (how != QStringLiteral("ok")) {
                d.Select({0, 1});
                d.TakeIntoParty();
                d.Select({13, 0});
                QVERIFY(d.PutInFrom(0));
                d.Select({0, 0});
                QVERIFY(d.MoveTo({13, 0}));
            }
            if (how == QStringLiteral("cancel")) {
                d.reject();
            } else {
                d.accept();
            }
        }));
        if (how == QStringLiteral("undo")) {
            QCOMPARE(ed.window.Model().UndoStack()->count(), 1);
            QCOMPARE(ed.window.Model().UndoStack()->undoText(), QStringLiteral("PC Boxes"));
            QVERIFY(ed.window.Model().IsModified());
            ed.window.Model().UndoStack()->undo();
        } else {
            QCOMPARE(ed.window.Model().UndoStack()->count(), 0);
        }
        QVERIFY(!ed.window.Model().IsModified());
        QVERIFY(ed.Records() == records);
        ed.Save();
        QCOMPARE(Differs(ed.FileBytes(), before), QString());
    }

    // Undo and Redo step over the window's edit and the edits around it one
    // at a time: undoing the boxes keeps the money typed before them.
    void undoAmongOtherEdits() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        Retype(Line(ed.window, QStringLiteral("txtGold")), QStringLiteral("65536"));
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({13, 0});
            QVERIFY(d.MoveTo({2, 0}));
            d.accept();
        }));
        QUndoStack* undo = ed.window.Model().UndoStack();
        QCOMPARE(undo->count(), 2);
        undo->undo(); // the boxes
        QCOMPARE(ed.Records().Money, 65536u);
        QVERIFY(*ed.window.Model().Boxes() == Image(before));
        undo->redo();
        ed.Save();
        fx::Bytes money = before;
        fx::Put(money, L::MoneyOffset, {0x01, 0x00, 0x00});
        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        QVERIFY(cart::MoveMember(image, {13, 0}, {2, 0}));
        const fx::Bytes expected = WithImage(money, ImageAt, asRead, image);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
        // A save is not undone: the steps before it still are.
        undo->undo();
        QVERIFY(*ed.window.Model().Boxes() == asRead);
        QVERIFY(ed.window.Model().IsModified());
        ed.Save();
        QCOMPARE(Differs(ed.FileBytes(), money), QString());
    }

    // Edits of the boxes alone are unsaved edits: closing the window asks
    // "Save changes to state.gs0?", and Save there writes them.
    void noLossQuestion() {
        const fx::Bytes before = BoxState();
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            d.Select({13, 0});
            QVERIFY(d.MoveTo({2, 0}));
            d.accept();
        }));
        QString asked;
        ModalWatch<QMessageBox> ask([&](QMessageBox* box) {
            asked = box->objectName() + u'|' + box->text();
            ClickButton(box, QStringLiteral("Save"));
        });
        QVERIFY(ed.window.close());
        QCOMPARE(asked, QStringLiteral("msgSaveChanges|Save changes to state.gs0?"));
        const CartridgeImage asRead = Image(before);
        CartridgeImage image = asRead;
        QVERIFY(cart::MoveMember(image, {13, 0}, {2, 0}));
        const fx::Bytes expected = WithImage(before, ImageAt, asRead, image);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
    }

    // A ".sav" opened for a state without a copy: the line names it, the
    // emulator note shows, a differing player ID is told; a member taken
    // out, OK and Save write the ".sav" (its clock kept) and the state.
    void savBesideTheState() {
        const fx::Bytes before = BoxState(false);
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        const CartridgeImage asRead = Image(before);
        const fx::Bytes sav = fixture::SavBytes(asRead, 48);
        const QString savPath = ed.dir.filePath(QStringLiteral("red.sav"));
        fx::WriteFile(savPath.toStdString(), sav);
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            QVERIFY(d.OpenSavFile(savPath));
            QCOMPARE(Lbl(d, QStringLiteral("lblSource"))->text(), QStringLiteral("from red.sav"));
            QVERIFY(Lbl(d, QStringLiteral("lblSavNote"))
                        ->text()
                        .contains(QStringLiteral("overwritten when the emulator quits")));
            QVERIFY(Lbl(d, QStringLiteral("lblIdNote"))->isHidden());
            d.Select({0, 0});
            d.TakeIntoParty();
            d.accept();
        }));
        ed.Save();
        CartridgeImage image = asRead;
        const BoxMember member = cart::MemberOf(cart::ReadBox(image, 0), 0);
        QVERIFY(cart::TakeOut(image, {0, 0}));
        const fx::Bytes expectedSav = WithImage(sav, 0, asRead, image);
        QCOMPARE(Differs(fx::ReadFile(savPath.toStdString()), expectedSav), QString());
        StateRecords records = RecordsOf(before);
        QVERIFY(InsertMember(records, 3, *TakeOutOfPcBox(member.Mon, cart::SpeciesEntry(member))));
        const fx::Bytes expected = WithRecords(before, records);
        QCOMPARE(Differs(ed.FileBytes(), expected), QString());
        QVERIFY(!ed.window.Model().IsModified());

        // Another player's save: the game's rule is told.
        fx::Bytes other = before;
        fx::Put(other, L::PlayerIdOffset, {0x12, 0x34});
        QVERIFY(ed.Reload(other));
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            QVERIFY(d.OpenSavFile(savPath));
            QLabel* note = Lbl(d, QStringLiteral("lblIdNote"));
            QVERIFY(note->isVisible());
            QVERIFY2(note->text().contains(QStringLiteral("erases the boxes")),
                     qPrintable(note->text()));
            d.reject();
        }));
    }

    // A ".sav" changed on disk since it was read asks as a state does;
    // Merge puts the edited box onto the file as it is now.
    void savChangedOnDisk() {
        const fx::Bytes before = BoxState(false);
        LoadedEditor ed(before);
        QVERIFY(ed.Ready());
        const CartridgeImage asRead = Image(before);
        const QString savPath = ed.dir.filePath(QStringLiteral("red.sav"));
        fx::WriteFile(savPath.toStdString(), fixture::SavBytes(asRead, 0));
        QVERIFY(WithBoxes(ed, [&](PcBoxesDialog& d) {
            QVERIFY(d.OpenSavFile(savPath));
            d.Select({13, 0});
            QVERIFY(d.MoveTo({2, 0}));
            d.accept();
        }));
        // The game moved a member within box 2 meanwhile.
        CartridgeImage onDisk = asRead;
        QVERIFY(cart::MoveMember(onDisk, {1, 0}, {1, 19}));
        fx::WriteFile(savPath.toStdString(), fixture::SavBytes(onDisk, 0));
        ModalWatch<QMessageBox> ask([](QMessageBox* box) {
            QCOMPARE(box->objectName(), QStringLiteral("msgSavChangedOnDisk"));
            ClickButton(box, QStringLiteral("Merge"));
        });
        ed.Save();
        QCOMPARE(ask.seen(), 1);
        CartridgeImage expected = onDisk;
        QVERIFY(cart::MoveMember(expected, {13, 0}, {2, 0}));
        const fx::Bytes want = WithImage(fixture::SavBytes(onDisk, 0), 0, onDisk, expected);
        QCOMPARE(Differs(fx::ReadFile(savPath.toStdString()), want), QString());
    }
};

QTEST_MAIN(PcBoxesTest)
#include "tst_pcboxes.moc"
