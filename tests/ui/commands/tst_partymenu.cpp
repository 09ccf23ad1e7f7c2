// The Party menu through the window: New Member, Copy and Paste, Import and
// Export, Move Left and Right, Remove; the member tabs' context menu and a
// member file dropped on a tab; the Party page's hint over slots with no
// member. Each change is one undo step (tst_undo); a save writes exactly the
// member's blocks.
#include "codecs/basedata.h"
#include "codecs/codecs.h"
#include "state/newmember.h"
#include "state/party.h"
#include "state/pk2.h"
#include "support/editorharness.h"
#include "support/modalwatch.h"
#include "ui/commands/partyactions.h"
#include "ui/windows/newmemberdialog.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include <sys/stat.h>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

// "GOLD", ID 12345: the fixtures' player.
const Trainer Player = {12345, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0x50, 0x50, 0x50}};

// SteadyState with `count` members; the members past 3 get roster entries
// of their own (1, 2, 3) and species bytes that match, so every slot within
// the count holds a member. The roster ends with 0xFF after the last member,
// a full party's at 0x3B49, as the game keeps it.
fx::Bytes WithMembers(int count) {
    fx::Bytes bytes = SteadyState();
    bytes.at(L::PartyCountOffset) = static_cast<std::uint8_t>(count);
    for (int k = 0; k < 6; ++k) {
        const auto species = static_cast<std::uint8_t>(k < 3 ? 152 + 3 * k : k - 2);
        bytes.at(L::PartySpeciesOffset + std::size_t(k)) = k < count ? species : 0xFF;
        bytes.at(MemberOffset(k + 1, L::mon::Species)) = species;
    }
    bytes.at(L::PartySpeciesOffset + L::PartySize) = 0xFF;
    return bytes;
}

// Member `index` (0..5) of a state file, as the party keeps it.
MemberRecord MemberOfFile(const fx::Bytes& file, std::size_t index) {
    MemberRecord m;
    m.Roster = file.at(L::PartySpeciesOffset + index);
    const auto copy = [&](std::size_t offset, auto& into) {
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    };
    copy(L::PartyOffset + index * L::PartyMonWidth, m.Mon.Bytes);
    copy(L::OtNamesOffset + index * L::OtNameWidth, m.OtName);
    copy(L::NicknamesOffset + index * L::NicknameWidth, m.Nickname);
    return m;
}

// Puts member m into a state file's bytes at `index`, as a save writes it.
void PutIntoFile(fx::Bytes& file, std::size_t index, const MemberRecord& m) {
    file.at(L::PartySpeciesOffset + index) = m.Roster;
    std::copy(m.Mon.Bytes.begin(), m.Mon.Bytes.end(),
              file.begin() + static_cast<std::ptrdiff_t>(L::PartyOffset + index * 48));
    std::copy(m.OtName.begin(), m.OtName.end(),
              file.begin() + static_cast<std::ptrdiff_t>(L::OtNamesOffset + index * 11));
    std::copy(m.Nickname.begin(), m.Nickname.end(),
              file.begin() + static_cast<std::ptrdiff_t>(L::NicknamesOffset + index * 11));
}

fx::Bytes AsBytes(const Pk2Bytes& pk2) {
    return fx::Bytes(pk2.begin(), pk2.end());
}

// A gift's member file with byte `offset` set to `value`.
fx::Bytes Pk2With(std::size_t offset, std::uint8_t value) {
    const MemberRecord gift = *rules::NewMember(175, 5, {{1, 2, 3, 4}, false, 0, {}}, Player);
    fx::Bytes bytes = AsBytes(EncodePk2(gift));
    bytes.at(offset) = value;
    return bytes;
}

// Pikachu at level 50, all DVs 15, 10000 stat experience in each stat; its
// stats by hand from the game's formula (S = 100: each core is base + 27).
MemberRecord Pikachu50() {
    MemberRecord member = *rules::NewMember(25, 50, {{15, 15, 15, 15}, false, 0, {}}, Player);
    member.Mon.SetStatExperience({10000, 10000, 10000, 10000, 10000});
    member.Mon.SetStats({122, 87, 62, 122, 82, 72});
    member.Mon.SetHp(122);
    return member;
}

// The member as a box keeps it: status, HP and stats zero.
MemberRecord InBoxForm(MemberRecord member) {
    member.Mon.SetByte(L::mon::Status, 0);
    member.Mon.SetHp(0);
    member.Mon.SetStats({});
    return member;
}

// Puts bytes on the clipboard under the member's type.
void PutOnClipboard(const fx::Bytes& bytes) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(MemberMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

void WritePk2(const QString& path, const fx::Bytes& bytes) {
    fx::WriteFile(path.toStdString(), bytes);
}

// Puts a path into a file dialog's name box and accepts it.
void Choose(QFileDialog* dialog, const QString& path) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit != nullptr);
    edit->setText(path);
    static_cast<QDialog*>(dialog)->accept();
}

// Picks the first row a typed text finds in the species list, as the player
// does: types it, steps into the list of rows found, and takes the row.
void FindSpecies(NewMemberDialog* d, const QString& typed) {
    QComboBox* species = Combo(*d, QStringLiteral("cboSpecies"));
    QLineEdit* edit = species->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    QAbstractItemView* found = species->completer()->popup();
    QTRY_VERIFY(found->isVisible());
    QTest::keyClick(found, Qt::Key_Down);
    QTest::keyClick(found, Qt::Key_Return);
}

// Types text into the box that has the keyboard in `window`, key by key
// through the window as the player does, over what the box held; a
// character of no Latin-1 key (\u2640) comes as the text of a key.
void TypeInto(QWidget& window, const QString& text) {
    QWindow* keys = window.windowHandle();
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Backspace);
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Presses Tab as the player does: into the list of rows found while it is
// up, else into the window.
void PressTab(QWidget& window) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup != nullptr ? popup->windowHandle() : window.windowHandle(), Qt::Key_Tab);
}

// The game's spelling of a species, as a nickname box shows it.
QString Spelling(int species) {
    return QString::fromStdU32String(
        ShownGameText(rules::SpeciesNameBytes(std::uint8_t(species)), L::NicknameLength));
}

QSpinBox* Spin(const QObject& w, const QString& name) {
    return Child<QSpinBox>(w, name);
}

rules::Dvs ShownDvs(const NewMemberDialog& d) {
    return {
        Spin(d, QStringLiteral("spnAtkDV"))->value(), Spin(d, QStringLiteral("spnDefDV"))->value(),
        Spin(d, QStringLiteral("spnSpdDV"))->value(), Spin(d, QStringLiteral("spnSpcDV"))->value()};
}

// Acts on the next popup menu once it is up, from inside its own loop.
class PopupWatch {
  public:
    explicit PopupWatch(std::function<void(QMenu*)> act) : act_(std::move(act)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                timer_.stop();
                ++seen_;
                act_(menu);
                menu->close();
            }
        });
        timer_.start();
    }
    int seen() const { return seen_; }

  private:
    std::function<void(QMenu*)> act_;
    QTimer timer_;
    int seen_ = 0;
};

QAction* Entry(const QMenu* menu, const char* name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String(name)) {
            return action;
        }
    }
    return nullptr;
}

// Clipboard data that counts the fetches of the member's type.
class CountingMimeData : public QMimeData {
  public:
    mutable int fetched = 0;

  protected:
    QVariant retrieveData(const QString& type, QMetaType as) const override {
        if (type == QLatin1String(MemberMimeType)) {
            ++fetched;
        }
        return QMimeData::retrieveData(type, as);
    }
};

// The enabled entries of the Party menu, by their names less "mnuParty".
QStringList EnabledEntries(const QObject& w) {
    QStringList on;
    for (const char* name :
         {"mnuPartyNew", "mnuPartyCopy", "mnuPartyPaste", "mnuPartyImport", "mnuPartyExport",
          "mnuPartyMoveLeft", "mnuPartyMoveRight", "mnuPartyRemove"}) {
        if (Act(w, QString::fromLatin1(name))->isEnabled()) {
            on << QString::fromLatin1(name + 8);
        }
    }
    return on;
}

// Sends a drag of a local file over widget `over` at `at` and drops it.
bool DropFile(QWidget* over, QPoint at, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &drop);
    return drop.isAccepted();
}

} // namespace

Q_DECLARE_METATYPE(fx::Bytes)

class PartyMenuTest : public QObject {
    Q_OBJECT

  private slots:
    // The Party menu: its entries in order, their keys, and which of them can
    // act: none before a load; after it, by the member acted on.
    void entries() {
        EditorWindow fresh;
        const QList<QAction*> party = Child<QMenu>(fresh, QStringLiteral("mnuParty"))->actions();
        QStringList shown;
        for (const QAction* action : party) {
            shown << (action->isSeparator()
                          ? QStringLiteral("-")
                          : action->text() + u' ' + action->shortcut().toString());
        }
        QCOMPARE(
            shown,
            (QStringList{"&New Member\u2026 Ctrl+N", "-", "&Copy Member Ctrl+Shift+C",
                         "&Paste Member Ctrl+Shift+V", "-", "&Import Member\u2026 Ctrl+I",
                         "&Export Member\u2026 Ctrl+Shift+E", "-", "Move &Left Ctrl+Shift+PgUp",
                         "Move &Right Ctrl+Shift+PgDown", "-", "Re&move Member Ctrl+Shift+Del"}));
        QCOMPARE(EnabledEntries(fresh), QStringList{});
    }

    void enabled_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QString>("paste"); // the Paste entry, naming where a member goes
        QTest::newRow("the first of three")
            << 3 << 0 << QStringList{"New", "Copy", "Import", "Export", "MoveRight", "Remove"}
            << "&Paste Member (adds #4)";
        QTest::newRow("the last of three")
            << 3 << 2 << QStringList{"New", "Copy", "Import", "Export", "MoveLeft", "Remove"}
            << "&Paste Member (adds #4)";
        QTest::newRow("a tab past the count")
            << 3 << 4 << QStringList{"New", "Import"} << "&Paste Member (adds #4)";
        QTest::newRow("the only member") << 1 << 0 << QStringList{"New", "Copy", "Import", "Export"}
                                         << "&Paste Member (adds #2)";
        QTest::newRow("a full party")
            << 6 << 3
            << QStringList{"New", "Copy", "Import", "Export", "MoveLeft", "MoveRight", "Remove"}
            << "&Paste Member (replaces #4)";
    }
    void enabled() {
        QFETCH(int, count);
        QFETCH(int, tab);
        QApplication::clipboard()->setText(QStringLiteral("no member"));
        LoadedEditor ed(WithMembers(count));
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), tab);
        QTEST(EnabledEntries(ed.window), "on");
        QTEST(Act(ed.window, QStringLiteral("mnuPartyPaste"))->text(), "paste");
    }

    // New Member, then Save: the member rules::NewMember makes, its four
    // blocks at its place, the count and the roster's end, and no other byte.
    void newMemberSaved_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed"); // finds the species
        QTest::addColumn<int>("species");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("dvChoice"); // NewMemberDialog::DvChoice
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("placeRow"); // -1: as the window offers it
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("replace");
        using C = NewMemberDialog::DvChoice;
        QTest::newRow("Pikachu 5 after the last, all 15")
            << 3 << 0 << "25" << 25 << 5 << int(C::All15) << "" << 0 << -1 << 3 << false;
        QTest::newRow("Tyranitar 55 shiny over the selected of a full party")
            << 6 << 1 << "tyran" << 248 << 55 << int(C::Shiny) << "" << 0 << -1 << 1 << true;
        QTest::newRow("Nidoran female 10 nicknamed, typed DVs, an item")
            << 2 << 0 << "29" << 29 << 10 << int(C::Typed) << "NIDO\u2640" << 7 << -1 << 2 << false;
        QTest::newRow("random DVs over the member picked")
            << 3 << 0 << "pikachu" << 25 << 30 << int(C::Random) << "" << 0 << 3 << 2 << true;
    }
    void newMemberSaved() {
        QFETCH(int, count);
        QFETCH(int, tab);
        QFETCH(QString, typed);
        QFETCH(int, species);
        QFETCH(int, level);
        QFETCH(int, dvChoice);
        QFETCH(QString, nickname);
        QFETCH(int, item);
        QFETCH(int, placeRow);
        QFETCH(int, index);
        QFETCH(bool, replace);
        const fx::Bytes original = WithMembers(count);
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        QTabWidget* members = Tabs(ed.window, QStringLiteral("tbsOptions"));
        ClickTab(members, tab);

        rules::NewMemberChoices choices;
        ModalWatch<NewMemberDialog> watch([&](NewMemberDialog* d) {
            FindSpecies(d, typed);
            QCOMPARE(Combo(*d, QStringLiteral("cboSpecies"))->currentText(),
                     QString::fromUtf8(names::Species[std::size_t(species)].data()));
            auto* levelBox = Spin(*d, QStringLiteral("spnLevel"));
            levelBox->setFocus();
            QTest::keyClick(levelBox, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(levelBox, QString::number(level));
            PickRow(Combo(*d, QStringLiteral("cboDvs")), dvChoice);
            if (dvChoice == int(NewMemberDialog::DvChoice::Typed)) {
                const std::map<QString, int> typedDvs = {
                    {"spnAtkDV", 10}, {"spnDefDV", 9}, {"spnSpdDV", 8}, {"spnSpcDV", 7}};
                for (const auto& [box, value] : typedDvs) {
                    auto* dv = Spin(*d, box);
                    dv->setFocus();
                    QTest::keyClick(dv, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(dv, QString::number(value));
                }
            }
            if (!nickname.isEmpty()) {
                // Typed key by key; a key of no Latin-1 letter brings its text.
                QLineEdit* box = Line(*d, QStringLiteral("txtNickname"));
                Retype(box, QString());
                for (const QChar c : nickname) {
                    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                }
                QCOMPARE(box->text(), nickname);
            } else {
                QCOMPARE(Line(*d, QStringLiteral("txtNickname"))->text(), Spelling(species));
            }
            if (item != 0) {
                PickRow(Combo(*d, QStringLiteral("cboHeldItem")), item);
            }
            if (placeRow >= 0) {
                PickRow(Combo(*d, QStringLiteral("cboPlace")), placeRow);
            }
            // What the window shows of the DVs is what the member gets.
            choices.Dvs = ShownDvs(*d);
            if (dvChoice == int(NewMemberDialog::DvChoice::All15)) {
                QCOMPARE(choices.Dvs, (rules::Dvs{15, 15, 15, 15}));
            } else if (dvChoice == int(NewMemberDialog::DvChoice::Typed)) {
                QCOMPARE(choices.Dvs, (rules::Dvs{10, 9, 8, 7}));
            } else if (dvChoice == int(NewMemberDialog::DvChoice::Shiny)) {
                QVERIFY(rules::IsShiny(choices.Dvs));
            }
            d->accept();
        });
        Act(ed.window, QStringLiteral("mnuPartyNew"))->trigger();
        QCOMPARE(watch.seen(), 1);
        QCOMPARE(ed.window.Model().UndoStack()->count(), 1);
        QCOMPARE(ed.window.Model().UndoStack()->undoText(), QStringLiteral("New Member"));
        QCOMPARE(members->currentIndex(), index);

        choices.HeldItem = static_cast<std::uint8_t>(item);
        if (!nickname.isEmpty()) {
            GameNickname bytes{};
            const std::string encoded = EncodeGameText(nickname.toStdU32String(), 11);
            std::copy(encoded.begin(), encoded.end(), bytes.begin());
            choices.Nickname = bytes;
        }
        const MemberRecord made = *rules::NewMember(std::uint8_t(species), level, choices, Player);
        ed.Save();
        fx::Bytes expected = original;
        PutIntoFile(expected, std::size_t(index), made);
        const int newCount = replace ? count : count + 1;
        expected.at(L::PartyCountOffset) = std::uint8_t(newCount);
        for (int k = newCount; k < 6; ++k) {
            expected.at(L::PartySpeciesOffset + std::size_t(k)) = 0xFF;
        }
        const QString difference = fx::FirstDifference(ed.FileBytes(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The species box finds a species by its name, as the list or the game
    // spells it, or by its number; text that names none, or more than one,
    // keeps the species shown when the box is left, and the hint line says
    // so. The nickname follows the species until one is typed.
    void typeToSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("species");
        QTest::addColumn<QString>("hint"); // empty: none shown
        const QString kept = QStringLiteral(": the species stays 152-Chikorita.");
        QTest::newRow("a number") << "25" << 25 << "";
        QTest::newRow("the last number") << "251" << 251 << "";
        QTest::newRow("a whole row") << "248-tyranitar" << 248 << "";
        QTest::newRow("part of one name") << "yrani" << 248 << "";
        QTest::newRow("the list's spelling") << "eeve" << 133 << "";
        QTest::newRow("the game's spelling") << "eevee" << 133 << "";
        QTest::newRow("the game's spelling in capitals") << "EEVEE" << 133 << "";
        QTest::newRow("the game's spelling of another row") << "wartortle" << 8 << "";
        QTest::newRow("nidoran♀") << "nidoran♀" << 29 << "";
        QTest::newRow("nidoran♂") << "NIDORAN♂" << 32 << "";
        QTest::newRow("nidoran f") << "nidoran f" << 29 << "";
        QTest::newRow("nidoran male") << "Nidoran male" << 32 << "";
        QTest::newRow("a whole name within another") << "mew" << 151 << "";
        QTest::newRow("without the dot") << "mr mime" << 122 << "";
        QTest::newRow("without the apostrophe") << "farfetchd" << 83 << "";
        QTest::newRow("both Nidoran")
            << "nidoran" << 152
            << "\u201cnidoran\u201d could be 29-Nidoran (NIDORAN\u2640) or 32-Nidoran "
               "(NIDORAN\u2642)" +
                   kept + " Pick one from the list.";
        QTest::newRow("part of two names")
            << "tyr" << 152
            << "\u201ctyr\u201d could be 236-Tyrouge (TYROGUE) or 248-Tyranitar" + kept +
                   " Pick one from the list.";
        QTest::newRow("no species") << "0" << 152
                                    << "\u201c0\u201d fits 43 species" + kept +
                                           " Type more of a name, or pick one from the list.";
        QTest::newRow("no row") << "xyz" << 152 << "No species is called \u201cxyz\u201d" + kept;
    }
    void typeToSearch() {
        QFETCH(QString, typed);
        QFETCH(int, species);
        QFETCH(QString, hint);
        StateRecords records;
        records.PartyCount = 1;
        NewMemberDialog d(records, {1, false});
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QComboBox* box = Combo(d, QStringLiteral("cboSpecies"));
        box->setCurrentIndex(151); // Chikorita
        box->setFocus();
        TypeInto(d, typed);
        PressTab(d); // the box is left
        QVERIFY(!box->hasFocus());
        QCOMPARE(int(d.Member().Mon.Species()), species);
        QCOMPARE(box->currentText(),
                 QString::fromUtf8(names::Species[std::size_t(species)].data()));
        QCOMPARE(Line(d, QStringLiteral("txtNickname"))->text(), Spelling(species));
        QLabel* shown = Lbl(d, QStringLiteral("lblSpeciesHint"));
        QCOMPARE(shown->isVisibleTo(&d) ? shown->text() : QString(), hint);

        // A species taken clears the hint.
        box->setFocus();
        TypeInto(d, QStringLiteral("pikachu"));
        PressTab(d);
        QCOMPARE(int(d.Member().Mon.Species()), 25);
        QVERIFY(!shown->isVisibleTo(&d));

        Retype(Line(d, QStringLiteral("txtNickname")), QStringLiteral("SPARKY"));
        box->setCurrentIndex(0);
        QCOMPARE(Line(d, QStringLiteral("txtNickname"))->text(), QStringLiteral("SPARKY"));
        QCOMPARE(int(d.Member().Nickname[0]), 0x92); // S
    }

    // The rows found show the game's spelling where it says more than the
    // list's name, so the two Nidoran rows read apart; the list's own rows
    // keep their text and carry the spelling as their tool tip. Picking a
    // row found takes its species.
    void foundRowsShowTheGameSpelling_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("picked"); // the row picked, counted from 0
        QTest::addColumn<int>("species");
        QTest::newRow("the two Nidoran")
            << "nidoran" << QStringList{"29-Nidoran (NIDORAN\u2640)", "32-Nidoran (NIDORAN\u2642)"}
            << 1 << 32;
        QTest::newRow("Eevee") << "eevee" << QStringList{"133-Eeve (EEVEE)"} << 0 << 133;
        QTest::newRow("as the list spells them")
            << "chu" << QStringList{"25-Pikachu", "26-Raichu", "172-Pichu", "238-Smoochum"} << 1
            << 26;
    }
    void foundRowsShowTheGameSpelling() {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(int, picked);
        QFETCH(int, species);
        StateRecords records;
        records.PartyCount = 1;
        NewMemberDialog d(records, {1, false});
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QComboBox* box = Combo(d, QStringLiteral("cboSpecies"));
        QCOMPARE(box->itemText(28), QStringLiteral("29-Nidoran"));
        QCOMPARE(box->itemText(31), QStringLiteral("32-Nidoran"));
        QCOMPARE(box->itemData(28, Qt::ToolTipRole).toString(), QStringLiteral("NIDORAN\u2640"));
        QCOMPARE(box->itemData(31, Qt::ToolTipRole).toString(), QStringLiteral("NIDORAN\u2642"));

        box->setFocus();
        TypeInto(d, typed);
        QAbstractItemView* found = box->completer()->popup();
        QTRY_VERIFY(found->isVisible());
        QStringList shown;
        for (int row = 0; row < found->model()->rowCount(); ++row) {
            shown << found->model()->index(row, 0).data().toString();
        }
        QCOMPARE(shown, rows);
        for (int k = 0; k <= picked; ++k) {
            QTest::keyClick(found, Qt::Key_Down);
        }
        QTest::keyClick(found, Qt::Key_Return);
        QCOMPARE(int(d.Member().Mon.Species()), species);
        QCOMPARE(box->currentText(),
                 QString::fromUtf8(names::Species[std::size_t(species)].data()));
    }

    // Export writes the member's 73 bytes; Import into another state puts
    // the same member in, after its last member. Both through their dialogs.
    void exportThenImport() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("traded.pk2"));
        fx::Bytes source = WithMembers(3);
        PutIntoFile(source, 1, Pikachu50()); // a member that an import takes
        LoadedEditor from(source);
        QVERIFY(from.Ready());
        ClickTab(Tabs(from.window, QStringLiteral("tbsOptions")), 1);
        {
            ModalWatch<QFileDialog> save([&](QFileDialog* d) {
                QCOMPARE(d->objectName(), QStringLiteral("dlgExportMember"));
                QCOMPARE(d->nameFilters(), (QStringList{"Gen 2 members (*.pk2)", "All files (*)"}));
                Choose(d, file);
            });
            Act(from.window, QStringLiteral("mnuPartyExport"))->trigger();
            QCOMPARE(save.seen(), 1);
        }
        const fx::Bytes written = fx::ReadFile(file.toStdString());
        QCOMPARE(written, AsBytes(EncodePk2(MemberAt(from.Records(), 1))));
        QCOMPARE(from.window.Model().UndoStack()->count(), 0);

        fx::Bytes other = WithMembers(2);
        other.at(L::PlayerIdOffset) = 0x77; // another player
        LoadedEditor into(other);
        QVERIFY(into.Ready());
        {
            ModalWatch<QFileDialog> open([&](QFileDialog* d) {
                QCOMPARE(d->objectName(), QStringLiteral("dlgImportMember"));
                Choose(d, file);
            });
            Act(into.window, QStringLiteral("mnuPartyImport"))->trigger();
            QCOMPARE(open.seen(), 1);
        }
        QCOMPARE(into.window.Model().UndoStack()->undoText(), QStringLiteral("Import Member"));
        into.Save();
        const fx::Bytes saved = into.FileBytes();
        QCOMPARE(AsBytes(EncodePk2(MemberOfFile(saved, 2))), written);
        QCOMPARE(int(saved.at(L::PartyCountOffset)), 3);
        QCOMPARE(int(saved.at(L::PartySpeciesOffset + 3)), 0xFF);
    }

    // A file that is no member is refused with its name and why, and the
    // party stays as it was; a FIFO is refused at once.
    void importRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("a Japanese game's member") << "63"
                                                  << "Japanese game";
        QTest::newRow("a state") << "16384"
                                 << "(16384 bytes): a member file holds exactly 73";
        QTest::newRow("a FIFO") << "fifo"
                                << "it is not a regular file";
        QTest::newRow("a folder") << "folder"
                                  << "it is not a regular file";
        QTest::newRow("a member of level 0") << "level 0"
                                             << ": its level is 0, not 1 to 100.";
        QTest::newRow("a roster entry of another species")
            << "roster 26"
            << ": its roster entry (26) is neither its species (175) nor an egg (253).";
        QTest::newRow("a count of 159") << "count 159"
                                        << ": its count byte is 159, not 1.";
        QTest::newRow("a nickname without its end")
            << "nickname"
            << ": its nickname has no end (0x50) within its 11 bytes.";
    }
    void importRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.pk2"));
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"level 0") {
            WritePk2(path, Pk2With(pk2::Member + L::mon::Level, 0));
        } else if (kind == u"roster 26") {
            WritePk2(path, Pk2With(pk2::Roster, 26));
        } else if (kind == u"count 159") {
            WritePk2(path, Pk2With(pk2::Count, 159));
        } else if (kind == u"nickname") {
            fx::Bytes file = Pk2With(pk2::Nickname, 0x80);
            std::fill(file.begin() + pk2::Nickname, file.end(), 0x80);
            WritePk2(path, file);
        } else {
            WritePk2(path, fx::Bytes(kind.toULong(), 0x50));
        }
        LoadedEditor ed(WithMembers(3));
        QVERIFY(ed.Ready());
        const StateRecords before = ed.Records();
        ErrorBox error;
        const auto watch = CatchError(error);
        QVERIFY(!ed.window.PartyCommands().ImportFile(path, {3, false}));
        QVERIFY2(error.text.contains(path) && error.text.contains(why), qPrintable(error.text));
        QVERIFY(ed.Records() == before);
        QCOMPARE(ed.window.Model().UndoStack()->count(), 0);
        ed.Save();
        QCOMPARE(int(ed.FileBytes().at(L::PartyCountOffset)), 3);
    }

    // A bad member file dropped on a member tab is refused as Import refuses
    // it: the file and the rule named, nothing changed.
    void dropRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.pk2"));
        WritePk2(path, Pk2With(pk2::Member + L::mon::Species, 0));
        const fx::Bytes original = WithMembers(3);
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        const StateRecords before = ed.Records();
        QTabBar* bar = Tabs(ed.window, QStringLiteral("tbsOptions"))->tabBar();
        ErrorBox error;
        const auto watch = CatchError(error);
        QVERIFY(DropFile(bar, bar->tabRect(1).center(), path));
        QCOMPARE(error.text,
                 QStringLiteral("The member was not imported; the party is unchanged.\n\n"
                                "Cannot read \"%1\": its roster entry (175) is neither its "
                                "species (0) nor an egg (253).")
                     .arg(path));
        QVERIFY(ed.Records() == before);
        QCOMPARE(ed.window.Model().UndoStack()->count(), 0);
    }

    // A member file in box form (status, HP and stats zero) is taken out of
    // it as the game takes one out of a box: its stats by the formula, HP
    // full; the status bar says so, and the save writes exactly that member.
    void importBoxForm() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("boxed.pk2"));
        const MemberRecord taken = Pikachu50();
        WritePk2(path, AsBytes(EncodePk2(InBoxForm(taken))));
        const fx::Bytes original = WithMembers(3);
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        QVERIFY(ed.window.PartyCommands().ImportFile(path, {3, false}));
        QCOMPARE(ed.window.statusBar()->currentMessage(),
                 QStringLiteral("Member #4 was taken out of box form: stats computed, HP full, "
                                "no status."));
        QCOMPARE(MemberAt(ed.Records(), 3), taken);
        QCOMPARE(ed.window.Model().UndoStack()->undoText(), QStringLiteral("Import Member"));
        ed.Save();
        fx::Bytes expected = original;
        PutIntoFile(expected, 3, taken);
        expected.at(L::PartyCountOffset) = 4;
        expected.at(L::PartySpeciesOffset + 4) = 0xFF;
        const QString difference = fx::FirstDifference(ed.FileBytes(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // A member with its stats is taken as it is, and nothing is said.
        ed.window.statusBar()->clearMessage();
        const QString whole = dir.filePath(QStringLiteral("whole.pk2"));
        WritePk2(whole, AsBytes(EncodePk2(taken)));
        QVERIFY(ed.window.PartyCommands().ImportFile(whole, {0, true}));
        QCOMPARE(MemberAt(ed.Records(), 0), taken);
        QCOMPARE(ed.window.statusBar()->currentMessage(), QString());
    }

    // Export replaces a file whole, but never a folder or a FIFO.
    void exportRefused() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe.pk2"));
        QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        LoadedEditor ed(WithMembers(3));
        QVERIFY(ed.Ready());
        for (const auto& [path, why] : {std::pair{fifo, QStringLiteral("not a regular file")},
                                        std::pair{dir.path(), QStringLiteral("it is a folder")}}) {
            ErrorBox error;
            const auto watch = CatchError(error);
            QVERIFY(!ed.window.PartyCommands().ExportFile(path));
            QVERIFY2(error.text.contains(why) && error.text.contains(path), qPrintable(error.text));
        }
        struct stat info {};
        QCOMPARE(::stat(fifo.toLocal8Bit().constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        const QString old = dir.filePath(QStringLiteral("old.pk2"));
        WritePk2(old, fx::Bytes(200, 1));
        QVERIFY(::chmod(QFile::encodeName(old).constData(), 0640) == 0);
        QVERIFY(ed.window.PartyCommands().ExportFile(old));
        QCOMPARE(fx::ReadFile(old.toStdString()), AsBytes(EncodePk2(MemberAt(ed.Records(), 0))));
        struct stat written {};
        QCOMPARE(::stat(QFile::encodeName(old).constData(), &written), 0);
        QCOMPARE(written.st_mode & 07777, mode_t(0640));
        // Through a link of ours, the file it leads to is written; the link stays.
        const QString link = dir.filePath(QStringLiteral("link.pk2"));
        QVERIFY(QFile::link(old, link));
        QVERIFY(ed.window.PartyCommands().ExportFile(link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fx::ReadFile(old.toStdString()), AsBytes(EncodePk2(MemberAt(ed.Records(), 0))));
    }

    // Copy puts the member's 73 bytes and a line of text on the clipboard;
    // Paste takes a member only, after the last member.
    void copyAndPaste() {
        fx::Bytes bytes = WithMembers(3);
        const MemberRecord pikachu =
            *rules::NewMember(25, 5, {{15, 15, 15, 15}, false, 0, {}}, Player);
        PutIntoFile(bytes, 0, pikachu);
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(QStringLiteral("some text"));
        QVERIFY(!Act(ed.window, QStringLiteral("mnuPartyPaste"))->isEnabled());

        Act(ed.window, QStringLiteral("mnuPartyCopy"))->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("PIKACHU, level 5, Pikachu (25) \u2014 "
                                                   "Thundershock, Growl"));
        const QByteArray carried =
            clipboard->mimeData()->data(QStringLiteral("application/x-velmora-member"));
        QCOMPARE(fx::Bytes(carried.begin(), carried.end()), AsBytes(EncodePk2(pikachu)));
        QCOMPARE(ed.window.Model().UndoStack()->count(), 0);
        QVERIFY(Act(ed.window, QStringLiteral("mnuPartyPaste"))->isEnabled());

        Act(ed.window, QStringLiteral("mnuPartyPaste"))->trigger();
        QCOMPARE(ed.window.Model().UndoStack()->undoText(), QStringLiteral("Paste Member"));
        QCOMPARE(MemberAt(ed.Records(), 3), pikachu);
        QCOMPARE(Tabs(ed.window, QStringLiteral("tbsOptions"))->currentIndex(), 3);
        ed.Save();
        QCOMPARE(MemberOfFile(ed.FileBytes(), 3), pikachu);
        QCOMPARE(int(ed.FileBytes().at(L::PartyCountOffset)), 4);

        // A member on the clipboard before a window's load can be pasted there.
        LoadedEditor other(WithMembers(2));
        QVERIFY(other.Ready());
        QVERIFY(Act(other.window, QStringLiteral("mnuPartyPaste"))->isEnabled());
    }

    // A change of the clipboard is judged by the types it offers alone: the
    // data stays with the program that holds it until Paste fetches it, and
    // Paste checks it then. Data of the member's type that is no member is
    // refused, and the party stays as it was.
    void pasteFetchesTheMemberOnlyAtPaste_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("why"); // empty when pasted
        QTest::newRow("a member") << 73 << "";
        QTest::newRow("a Japanese game's member") << 63 << "Japanese game";
        QTest::newRow("a state's size") << 16384 << "(16384 bytes)";
        QTest::newRow("nothing") << 0 << "(0 bytes)";
    }
    void pasteFetchesTheMemberOnlyAtPaste() {
        QFETCH(int, size);
        QFETCH(QString, why);
        LoadedEditor ed(WithMembers(3));
        QVERIFY(ed.Ready());
        const MemberRecord pikachu =
            *rules::NewMember(25, 5, {{15, 15, 15, 15}, false, 0, {}}, Player);
        QByteArray bytes(size, 'x');
        if (size == 73) {
            const fx::Bytes member = AsBytes(EncodePk2(pikachu));
            bytes = QByteArray(reinterpret_cast<const char*>(member.data()), 73);
        }
        auto* data = new CountingMimeData;
        data->setData(QStringLiteral("application/x-velmora-member"), bytes);
        QApplication::clipboard()->setMimeData(data); // the clipboard owns it
        QVERIFY(Act(ed.window, QStringLiteral("mnuPartyPaste"))->isEnabled());
        QCOMPARE(data->fetched, 0);

        const StateRecords before = ed.Records();
        ErrorBox error;
        const auto watch = CatchError(error);
        Act(ed.window, QStringLiteral("mnuPartyPaste"))->trigger();
        QVERIFY(data->fetched > 0);
        QCOMPARE(watch->seen(), why.isEmpty() ? 0 : 1);
        if (why.isEmpty()) {
            QCOMPARE(MemberAt(ed.Records(), 3), pikachu);
            return;
        }
        QVERIFY2(error.text.contains(why) && error.text.contains(QStringLiteral("the clipboard")),
                 qPrintable(error.text));
        QVERIFY(ed.Records() == before);
        QCOMPARE(ed.window.Model().UndoStack()->count(), 0);
    }

    // Paste refuses what the clipboard carries under the member's type when
    // it is no sound member, naming the clipboard and the rule, and changes
    // nothing; a member in box form is taken out of it.
    void pasteRefused_data() {
        QTest::addColumn<fx::Bytes>("carried");
        QTest::addColumn<QString>("why");
        QTest::newRow("a Japanese game's member")
            << fx::Bytes(63, 0x50)
            << "Cannot paste the member on the clipboard (63 bytes): a member from a Japanese "
               "game, whose names use another character set.";
        QTest::newRow("level 101") << Pk2With(pk2::Member + L::mon::Level, 101)
                                   << "Cannot paste the member on the clipboard: its level is "
                                      "101, not 1 to 100.";
        QTest::newRow("no end after the roster entry")
            << Pk2With(pk2::ListEnd, 0)
            << "Cannot paste the member on the clipboard: the byte "
               "after its roster entry is 0x00, not the roster's "
               "end (0xFF).";
    }
    void pasteRefused() {
        QFETCH(fx::Bytes, carried);
        QFETCH(QString, why);
        LoadedEditor ed(WithMembers(3));
        QVERIFY(ed.Ready());
        const StateRecords before = ed.Records();
        PutOnClipboard(carried);
        QVERIFY(Act(ed.window, QStringLiteral("mnuPartyPaste"))->isEnabled());
        ErrorBox error;
        const auto watch = CatchError(error);
        Act(ed.window, QStringLiteral("mnuPartyPaste"))->trigger();
        QCOMPARE(error.text,
                 QStringLiteral("The member was not pasted; the party is unchanged.\n\n") + why);
        QVERIFY(ed.Records() == before);
        QCOMPARE(ed.window.Model().UndoStack()->count(), 0);
    }

    void pasteBoxForm() {
        LoadedEditor ed(WithMembers(6));
        QVERIFY(ed.Ready());
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptions")), 2);
        PutOnClipboard(AsBytes(EncodePk2(InBoxForm(Pikachu50()))));
        Act(ed.window, QStringLiteral("mnuPartyPaste"))->trigger();
        QCOMPARE(MemberAt(ed.Records(), 2), Pikachu50());
        QCOMPARE(ed.window.statusBar()->currentMessage(),
                 QStringLiteral("Member #3 was taken out of box form: stats computed, HP full, "
                                "no status."));
    }

    // Move Left and Right and Remove keep each member's four blocks
    // together, in the records and in the saved file; the tab follows.
    void moveAndRemove_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<int>>("order"); // the loaded member in each place
        QTest::addColumn<int>("selected");
        QTest::newRow("move the second left")
            << "mnuPartyMoveLeft" << 1 << QList<int>{1, 0, 2, 3} << 0;
        QTest::newRow("move the first right")
            << "mnuPartyMoveRight" << 0 << QList<int>{1, 0, 2, 3} << 1;
        QTest::newRow("move the third right")
            << "mnuPartyMoveRight" << 2 << QList<int>{0, 1, 3, 2} << 3;
        QTest::newRow("remove the second") << "mnuPartyRemove" << 1 << QList<int>{0, 2, 3} << 1;
        QTest::newRow("remove the last") << "mnuPartyRemove" << 3 << QList<int>{0, 1, 2} << 2;
    }
    void moveAndRemove() {
        QFETCH(QString, entry);
        QFETCH(int, tab);
        QFETCH(QList<int>, order);
        QFETCH(int, selected);
        const fx::Bytes original = WithMembers(4);
        LoadedEditor ed(original);
        QVERIFY(ed.Ready());
        QTabWidget* members = Tabs(ed.window, QStringLiteral("tbsOptions"));
        ClickTab(members, tab);
        Act(ed.window, entry)->trigger();
        QCOMPARE(ed.window.Model().UndoStack()->count(), 1);
        QCOMPARE(members->currentIndex(), selected);
        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        QCOMPARE(int(saved.at(L::PartyCountOffset)), int(order.size()));
        for (qsizetype k = 0; k < order.size(); ++k) {
            QCOMPARE(MemberOfFile(saved, std::size_t(k)),
                     MemberOfFile(original, std::size_t(order[k])));
        }
        QCOMPARE(int(saved.at(L::PartySpeciesOffset + std::size_t(order.size()))), 0xFF);
        // The member panel shows the member of the selected tab.
        QCOMPARE(Combo(ed.window, QStringLiteral("cboSprite"))->currentIndex(),
                 int(MemberOfFile(saved, std::size_t(selected)).Mon.Species()));
    }

    // The keys act wherever the focus is, a text box included, whose own
    // keys stay its own; no two commands share a key.
    void keys() {
        LoadedEditor ed(WithMembers(3));
        QVERIFY(ed.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&ed.window));
        QLineEdit* level = Line(ed.window, QStringLiteral("txtLevel"));
        level->setFocus();
        const QString text = level->text();
        QApplication::clipboard()->clear();
        QTest::keyClick(level, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QByteArray carried =
            QApplication::clipboard()->mimeData()->data(QString::fromLatin1(MemberMimeType));
        QCOMPARE(fx::Bytes(carried.begin(), carried.end()),
                 AsBytes(EncodePk2(MemberAt(ed.Records(), 0))));
        QCOMPARE(level->text(), text);
        QTest::keyClick(level, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Tabs(ed.window, QStringLiteral("tbsOptions"))->currentIndex(), 1);
        QCOMPARE(ed.window.Model().UndoStack()->undoText(), QStringLiteral("Move Member Right"));

        QMap<QString, QString> taken; // key -> its command
        QStringList clashes;
        const auto take = [&](const QKeySequence& keys, const QString& what) {
            if (keys.isEmpty()) {
                return;
            }
            if (taken.contains(keys.toString())) {
                clashes << keys.toString() + u' ' + taken[keys.toString()] + u' ' + what;
            }
            taken[keys.toString()] = what;
        };
        for (const QAction* action : ed.window.findChildren<QAction*>()) {
            for (const QKeySequence& keys : action->shortcuts()) {
                take(keys, action->objectName());
            }
        }
        for (const QShortcut* shortcut : ed.window.findChildren<QShortcut*>()) {
            take(shortcut->key(), QStringLiteral("a step"));
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
        // Nor do they take a text box's own keys.
        for (const QKeySequence::StandardKey own :
             {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::SelectAll,
              QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
              QKeySequence::DeleteCompleteLine, QKeySequence::MoveToEndOfLine}) {
            for (const QKeySequence& keys : QKeySequence::keyBindings(own)) {
                QVERIFY2(!taken.contains(keys.toString()), qPrintable(keys.toString()));
            }
        }
    }

    // The member tabs' context menu acts on the tab under the pointer, not
    // the selected one.
    void contextMenu() {
        QApplication::clipboard()->setText(QStringLiteral("no member"));
        LoadedEditor ed(WithMembers(3));
        QVERIFY(ed.Ready());
        QTabWidget* members = Tabs(ed.window, QStringLiteral("tbsOptions"));
        QTabBar* bar = members->tabBar();
        QStringList on;
        PopupWatch watch([&](QMenu* menu) {
            QCOMPARE(menu->objectName(), QStringLiteral("mnuPartyTab"));
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator() && action->isEnabled()) {
                    on << action->objectName().mid(8);
                }
            }
            Entry(menu, "mnuPartyMoveLeft")->trigger();
        });
        const QPoint at = bar->tabRect(2).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &click);
        QCOMPARE(watch.seen(), 1);
        QCOMPARE(on, (QStringList{"New", "Copy", "Import", "Export", "MoveLeft", "Remove"}));
        QCOMPARE(ed.window.Model().UndoStack()->undoText(), QStringLiteral("Move Member Left"));
        QCOMPARE(members->currentIndex(), 1);
        QCOMPARE(int(ed.Records().PartySpecies.Entries[1]), 158);
        // Once the menu is gone the commands act on the selected tab again.
        QVERIFY(Act(ed.window, QStringLiteral("mnuPartyMoveLeft"))->isEnabled());
    }

    // A member file dropped on a member tab goes there: over that member, or
    // after the last for a tab past the count; dropped elsewhere, where
    // Import Member puts it.
    void dropMemberFile_data() {
        QTest::addColumn<int>("tab");    // -1: the middle of the window
        QTest::addColumn<bool>("onBar"); // sent to the tab bar, else to the window
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::newRow("on member #2") << 1 << true << 1 << 3;
        QTest::newRow("on member #2, through the window") << 1 << false << 1 << 3;
        QTest::newRow("on tab #5, past the count") << 4 << true << 3 << 4;
        QTest::newRow("on the window") << -1 << false << 3 << 4;
    }
    void dropMemberFile() {
        QFETCH(int, tab);
        QFETCH(bool, onBar);
        QFETCH(int, index);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Gift.PK2"));
        const MemberRecord gift = *rules::NewMember(175, 5, {{1, 2, 3, 4}, false, 0, {}}, Player);
        WritePk2(path, AsBytes(EncodePk2(gift)));
        LoadedEditor ed(WithMembers(3));
        QVERIFY(ed.Ready());
        QTabBar* bar = Tabs(ed.window, QStringLiteral("tbsOptions"))->tabBar();
        QWidget* over = onBar ? static_cast<QWidget*>(bar) : &ed.window;
        const QPoint at =
            tab < 0 ? ed.window.rect().center() : bar->mapTo(over, bar->tabRect(tab).center());
        QVERIFY(DropFile(over, at, path));
        QCOMPARE(ed.window.Model().UndoStack()->undoText(), QStringLiteral("Import Member"));
        QCOMPARE(MemberAt(ed.Records(), std::size_t(index)), gift);
        QCOMPARE(int(ed.Records().PartyCount), count);
        QCOMPARE(ed.window.Model().Path(), ed.path); // no state was loaded
    }

    // The Party page's hint: while the count takes in slots that hold no
    // member, it says so (its words fit its room; the tool tip names them
    // all) and offers New Member for the first, in its place.
    void emptySlotsHint_data() {
        QTest::addColumn<QString>("count"); // typed into the count box
        QTest::addColumn<int>("species2");  // member 2's species byte
        QTest::addColumn<QString>("named"); // the slots named; "" when hidden
        QTest::addColumn<QString>("after"); // once the first has a new member
        QTest::newRow("as loaded") << "3" << 155 << ""
                                   << "";
        QTest::newRow("raised over two") << "5" << 155 << "#4 and #5"
                                         << "#5";
        QTest::newRow("raised over three") << "6" << 155 << "#4, #5 and #6"
                                           << "#5 and #6";
        QTest::newRow("member 2 of species 0") << "3" << 0 << "#2"
                                               << "";
        QTest::newRow("member 2 of species 252") << "4" << 252 << "#2 and #4"
                                                 << "#4";
    }
    void emptySlotsHint() {
        QFETCH(QString, count);
        QFETCH(int, species2);
        QFETCH(QString, named);
        QFETCH(QString, after);
        fx::Bytes bytes = WithMembers(3);
        bytes.at(MemberOffset(2, L::mon::Species)) = std::uint8_t(species2);
        LoadedEditor ed(bytes, Page::Party);
        QVERIFY(ed.Ready());
        auto* button = Child<QToolButton>(ed.window, QStringLiteral("btnEmptySlots"));
        const auto shown = [button] {
            if (!button->isVisible()) {
                return QString();
            }
            // "#4, #5 empty" or shorter; all in the tool tip.
            const QString tip = button->toolTip();
            const qsizetype from = tip.indexOf(QStringLiteral("takes in ")) + 9;
            return tip.mid(from, tip.indexOf(QStringLiteral(", but")) - from);
        };
        Retype(Line(ed.window, QStringLiteral("txtNoPoke")), count);
        QCOMPARE(shown(), named);
        if (named.isEmpty()) {
            return;
        }
        QVERIFY2(button->text().endsWith(u" empty"), qPrintable(button->text()));
        QVERIFY(button->sizeHint().width() <= button->width()); // the words fit
        QVERIFY(!button->icon().isNull()); // the warning sign, taken when the hint shows

        const int first = named.mid(1, 1).toInt() - 1;
        ModalWatch<NewMemberDialog> watch([&](NewMemberDialog* d) {
            QCOMPARE(d->Place(), (MemberPlace{std::size_t(first), true}));
            d->accept();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(watch.seen(), 1);
        QVERIFY(HoldsMember(ed.Records(), std::size_t(first)));
        QCOMPARE(shown(), after);
        ed.window.Model().UndoStack()->undo(); // the new member
        QCOMPARE(shown(), named);
    }
};

QTEST_MAIN(PartyMenuTest)
#include "tst_partymenu.moc"
