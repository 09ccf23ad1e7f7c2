// The name boxes: what they show of a stored name goes back byte for byte,
// an edited name is written as the game's text of what the box shows, and
// the boxes take the game's characters up to the game's lengths.
#include "support/editorharness.h"

#include <QLineEdit>
#include <QTest>

#include <vector>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

// The three name regions, in file order of this list.
struct Region {
    std::size_t offset;
    std::size_t width;
};
constexpr Region NameRegions[] = {
    {L::PlayerNameOffset, L::NameWidth},
    {L::RivalNameOffset, L::NameWidth},
    {L::NicknamesOffset, L::NicknamesWidth},
};
constexpr std::size_t NameBytesPerFile = 2 * L::NameWidth + L::NicknamesWidth;

// The file offset of a name box's bytes.
std::size_t OffsetOf(const QString& box) {
    if (box == QStringLiteral("txtYourName")) {
        return L::PlayerNameOffset;
    }
    if (box == QStringLiteral("txtRivalName")) {
        return L::RivalNameOffset;
    }
    return L::NicknamesOffset +
           L::NicknameWidth * static_cast<std::size_t>(box.back().digitValue());
}

std::size_t WidthOf(const QString& box) {
    return box.startsWith(QStringLiteral("txtPokeName")) ? L::NicknameWidth : L::NameWidth;
}

// A loaded editor showing the box (the Party page for a nickname, all six
// nickname boxes open).
QLineEdit* ShowBox(LoadedEditor& ed, const QString& box) {
    if (box.startsWith(QStringLiteral("txtPokeName"))) {
        ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), Party);
        Retype(Line(ed.window, QStringLiteral("txtNoPoke")), QStringLiteral("6"));
    }
    return ed.window.findChild<QLineEdit*>(box);
}

// Types one character the way a keyboard (or an input method) hands it over.
void TypeCharacter(QLineEdit* box, const QString& character) {
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, character, Qt::NoModifier);
}

} // namespace

class NameBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    // Each file fills every name to its full width with codes, so no
    // terminator hides the codes after it; two files hold all 256 codes.
    void unchangedNamesGoBack_data() {
        QTest::addColumn<int>("first");
        for (int first = 0; first < 256; first += int(NameBytesPerFile)) {
            QTest::addRow("codes %d..", first) << first;
        }
    }

    void unchangedNamesGoBack() {
        QFETCH(int, first);
        fx::Bytes bytes = fx::SaneState(41);
        bytes.at(L::PartyCountOffset) = 2; // grey boxes are saved as well
        auto next = static_cast<std::size_t>(first);
        for (const Region& r : NameRegions) {
            for (std::size_t i = 0; i < r.width; ++i) {
                bytes.at(r.offset + i) = static_cast<std::uint8_t>(next++ % 256);
            }
        }
        LoadedEditor ed(bytes, Party);
        QVERIFY(ed.Ready());

        ed.Save();

        const fx::Bytes saved = ed.FileBytes();
        for (const Region& r : NameRegions) {
            for (std::size_t i = 0; i < r.width; ++i) {
                const std::size_t at = r.offset + i;
                QVERIFY2(saved.at(at) == bytes.at(at),
                         qPrintable(QStringLiteral("byte 0x%1 at offset 0x%2 came back as 0x%3")
                                        .arg(bytes.at(at), 2, 16, QChar('0'))
                                        .arg(at, 0, 16)
                                        .arg(saved.at(at), 2, 16, QChar('0'))));
            }
        }
    }

    // An edited name is encoded from what its box shows: every stored byte up
    // to the terminator comes back (stand-ins and code-page characters
    // included), the typed characters are the game's, a terminator follows,
    // and what followed the stored terminator becomes 0x50.
    void editedNameWritesWhatItShows_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<fx::Bytes>("stored");
        QTest::addColumn<QString>("typed"); // at the end of the name
        QTest::addColumn<QString>("shown");
        QTest::addColumn<fx::Bytes>("written");
        QTest::newRow("stand-ins and code-page characters")
            << "txtYourName" << fx::Bytes{0x41, 0x20, 0x40, 0xD7, 0x50, 0x12, 0x34, 0x99} << "!"
            << QString(QChar(0xE041)) + QChar(0xE020) + QStringLiteral("@") + QChar(0xE0D7) + "!"
            << fx::Bytes{0x41, 0x20, 0x40, 0xD7, 0xE7, 0x50, 0x50, 0x50};
        QTest::newRow("NIDORAN female and a space")
            << "txtPokeName_2"
            << fx::Bytes{0x8D, 0x88, 0x83, 0x8E, 0x91, 0x80, 0x8D, 0xF5, 0x50, 0x50, 0x50} << " 2"
            << QStringLiteral("NIDORAN\u2640 2")
            << fx::Bytes{0x8D, 0x88, 0x83, 0x8E, 0x91, 0x80, 0x8D, 0xF5, 0x7F, 0xF8, 0x50};
        QTest::newRow("eight stored letters: seven shown, the last one replaced")
            << "txtRivalName" << fx::Bytes{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87} << "\b."
            << QStringLiteral("ABCDEF.")
            << fx::Bytes{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0xE8, 0x50};
        QTest::newRow("eleven stored letters: ten shown")
            << "txtPokeName_5" << fx::Bytes(11, 0xA0) << "\bb" << QStringLiteral("aaaaaaaaab")
            << fx::Bytes{0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA1, 0x50};
    }

    void editedNameWritesWhatItShows() {
        QFETCH(QString, box);
        QFETCH(fx::Bytes, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(fx::Bytes, written);
        fx::Bytes bytes = fx::SaneState(42);
        std::copy(stored.begin(), stored.end(), bytes.begin() + long(OffsetOf(box)));
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QLineEdit* field = ShowBox(ed, box);
        QVERIFY(field);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        for (const QChar c : typed) {
            if (c == u'\b') {
                QTest::keyClick(field, Qt::Key_Backspace);
            } else {
                TypeCharacter(field, QString(c));
            }
        }
        QCOMPARE(field->text(), shown);

        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        const auto at = saved.begin() + long(OffsetOf(box));
        QCOMPARE(fx::Bytes(at, at + long(WidthOf(box))), written);
    }

    // A name typed back to its loaded text keeps its loaded bytes, what
    // follows its terminator included: a name edited and put back is no edit.
    void typedBackKeepsTheLoadedBytes_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("player's name") << "txtYourName";
        QTest::newRow("rival's name") << "txtRivalName";
        QTest::newRow("nickname") << "txtPokeName_1";
    }
    void typedBackKeepsTheLoadedBytes() {
        QFETCH(QString, box);
        fx::Bytes bytes = fx::SaneState(47);
        const fx::Bytes stored = {0x80, 0x81, 0x50, 0x12, 0x34, 0x50, 0x99, 0x00};
        std::copy(stored.begin(), stored.end(), bytes.begin() + long(OffsetOf(box)));
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QLineEdit* field = ShowBox(ed, box);
        QVERIFY(field);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral("x"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("AB"));

        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        const auto at = saved.begin() + long(OffsetOf(box));
        QCOMPARE(fx::Bytes(at, at + long(stored.size())), stored);
    }

    // A stored name longer than its box shows what fits; unedited it goes
    // back whole, without a terminator, as it was.
    void longStoredNameKeptUnedited() {
        fx::Bytes bytes = fx::SaneState(43);
        const fx::Bytes eight = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87};
        std::copy(eight.begin(), eight.end(), bytes.begin() + long(L::PlayerNameOffset));
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QCOMPARE(Line(ed.window, QStringLiteral("txtYourName"))->text(), QStringLiteral("ABCDEFG"));
        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        const auto at = saved.begin() + long(L::PlayerNameOffset);
        QCOMPARE(fx::Bytes(at, at + 8), eight);
    }

    // The boxes take the characters of the game's font, each written as its
    // code; anything else does not get into the box.
    void typedCharacter_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("code"); // -1: refused
        QTest::newRow("space") << "txtYourName" << QStringLiteral(" ") << 0x7F;
        QTest::newRow("full stop") << "txtRivalName" << QStringLiteral(".") << 0xE8;
        QTest::newRow("digit 2") << "txtPokeName_0" << QStringLiteral("2") << 0xF8;
        QTest::newRow("female sign") << "txtPokeName_1" << QStringLiteral("\u2640") << 0xF5;
        QTest::newRow("male sign") << "txtPokeName_1" << QStringLiteral("\u2642") << 0xEF;
        QTest::newRow("times sign") << "txtYourName" << QStringLiteral("\u00D7") << 0xF1;
        QTest::newRow("e acute") << "txtRivalName" << QStringLiteral("\u00E9") << 0xEA;
        QTest::newRow("ampersand") << "txtPokeName_5" << QStringLiteral("&") << 0xE9;
        QTest::newRow("apostrophe") << "txtPokeName_4" << QStringLiteral("'") << 0xE0;
        QTest::newRow("a umlaut") << "txtPokeName_3" << QStringLiteral("\u00E4") << 0xC3;
        QTest::newRow("euro sign") << "txtYourName" << QStringLiteral("\u20AC") << -1;
        QTest::newRow("L with stroke") << "txtRivalName" << QStringLiteral("\u0141") << -1;
        QTest::newRow("at sign, not in the font") << "txtPokeName_0" << QStringLiteral("@") << -1;
        QTest::newRow("a stand-in") << "txtPokeName_2" << QString(QChar(0xE041)) << -1;
    }

    void typedCharacter() {
        QFETCH(QString, box);
        QFETCH(QString, character);
        QFETCH(int, code);
        LoadedEditor ed(fx::SaneState(44));
        QVERIFY(ed.Ready());
        QLineEdit* field = ShowBox(ed, box);
        QVERIFY(field);

        Retype(field, QStringLiteral("A"));
        TypeCharacter(field, character);
        QTest::keyClicks(field, QStringLiteral("B"));

        const bool taken = code >= 0;
        QCOMPARE(field->text(), taken ? QStringLiteral("A") + character + QStringLiteral("B")
                                      : QStringLiteral("AB"));
        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        const auto at = saved.begin() + long(OffsetOf(box));
        const fx::Bytes written = taken
                                      ? fx::Bytes{0x80, static_cast<std::uint8_t>(code), 0x81, 0x50}
                                      : fx::Bytes{0x80, 0x81, 0x50, 0x50};
        QCOMPARE(fx::Bytes(at, at + 4), written);
    }

    // A character only a stored byte shows stays where the name has it, but
    // no second one can be added.
    void storedOddCharactersStayButAreNotAdded() {
        fx::Bytes bytes = fx::SaneState(45);
        fx::Put(bytes, L::PlayerNameOffset, {0x40, 0x41, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50});
        LoadedEditor ed(bytes);
        QVERIFY(ed.Ready());
        QLineEdit* field = Line(ed.window, QStringLiteral("txtYourName"));
        const QString stored = QStringLiteral("@") + QChar(0xE041);
        QCOMPARE(field->text(), stored);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        TypeCharacter(field, QStringLiteral("@"));
        TypeCharacter(field, QString(QChar(0xE041)));
        QTest::keyClicks(field, QStringLiteral("x"));
        QCOMPARE(field->text(), stored + QStringLiteral("x"));
        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        const auto at = saved.begin() + long(L::PlayerNameOffset);
        QCOMPARE(fx::Bytes(at, at + 4), (fx::Bytes{0x40, 0x41, 0xB7, 0x50}));
    }

    // The game's lengths, so that a terminator always follows.
    void lengthLimit_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("kept");
        QTest::newRow("player name") << "txtYourName"
                                     << "ABCDEFG";
        QTest::newRow("rival name") << "txtRivalName"
                                    << "ABCDEFG";
        QTest::newRow("nickname") << "txtPokeName_0"
                                  << "ABCDEFGHIJ";
    }

    void lengthLimit() {
        QFETCH(QString, box);
        QFETCH(QString, kept);
        LoadedEditor ed(fx::SaneState(46));
        QVERIFY(ed.Ready());
        QLineEdit* field = ShowBox(ed, box);
        QVERIFY(field);
        Retype(field, kept + QStringLiteral("XY"));
        QCOMPARE(field->text(), kept);
        ed.Save();
        const fx::Bytes saved = ed.FileBytes();
        QCOMPARE(saved.at(OffsetOf(box) + WidthOf(box) - 1), std::uint8_t{0x50});
    }
};

QTEST_MAIN(NameBoxesTest)
#include "tst_nameboxes.moc"
