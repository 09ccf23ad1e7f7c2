// The name boxes: what they show of a stored name goes back byte for byte,
// and a typed character that the code page cannot store is refused.
#include "editorharness.h"

#include <QLineEdit>
#include <QTest>

#include <vector>

using namespace velmora;
using namespace velmora::testing;
namespace L = velmora::layout;

namespace {

// Every byte that a name shown and saved unedited keeps. The game-text codec
// changes the others on purpose: 0x00 and the terminator 0x50 end the name, a
// space is stored as 0x50, and the raw ASCII letter codes come back as the
// game's letters (code + 63).
std::vector<std::uint8_t> KeptCodes() {
    std::vector<std::uint8_t> codes;
    for (int b = 0; b < 256; ++b) {
        const bool ends = b == 0x00 || b == 0x50;
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (!ends && !letter && b != ' ') {
            codes.push_back(static_cast<std::uint8_t>(b));
        }
    }
    return codes;
}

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

} // namespace

class CodePageTest : public QObject {
    Q_OBJECT

  private slots:
    // Each file fills every name to its full width with codes, so no
    // terminator hides any of them; three files hold all kept codes.
    void unchangedNamesGoBack_data() {
        QTest::addColumn<int>("first");
        const auto count = static_cast<int>(KeptCodes().size());
        for (int first = 0; first < count; first += int(NameBytesPerFile)) {
            QTest::addRow("codes %d..", first) << first;
        }
    }

    void unchangedNamesGoBack() {
        QFETCH(int, first);
        const std::vector<std::uint8_t> codes = KeptCodes();
        fx::Bytes bytes = fx::SaneState(41);
        bytes.at(L::PartyCountOffset) = 2; // grey boxes are saved as well
        std::size_t next = static_cast<std::size_t>(first);
        for (const Region& r : NameRegions) {
            for (std::size_t i = 0; i < r.width; ++i) {
                bytes.at(r.offset + i) = codes[next++ % codes.size()];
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

    // What the box shows is what is saved; a character the code page has no
    // code for does not get into the box.
    void typedCharacter_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("code");
        QTest::newRow("L with stroke") << "txtYourName" << QStringLiteral("Ł") << false << 0;
        QTest::newRow("o double acute") << "txtRivalName" << QStringLiteral("ő") << false << 0;
        QTest::newRow("Greek alpha") << "txtPokeName_0" << QStringLiteral("α") << false << 0;
        QTest::newRow("euro sign") << "txtYourName" << QStringLiteral("€") << true << 0x80;
        QTest::newRow("e acute") << "txtRivalName" << QStringLiteral("é") << true << 0xE9;
        QTest::newRow("y diaeresis") << "txtPokeName_5" << QStringLiteral("ÿ") << true << 0xFF;
        QTest::newRow("trade mark") << "txtPokeName_2" << QStringLiteral("™") << true << 0x99;
    }

    void typedCharacter() {
        QFETCH(QString, box);
        QFETCH(QString, character);
        QFETCH(bool, taken);
        QFETCH(int, code);
        LoadedEditor ed(fx::SaneState(42));
        QVERIFY(ed.Ready());
        const bool nickname = box.startsWith(QStringLiteral("txtPokeName"));
        if (nickname) {
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), Party);
            Retype(Line(ed.window, QStringLiteral("txtNoPoke")), QStringLiteral("6"));
        }
        auto* field = ed.window.findChild<QLineEdit*>(box);
        QVERIFY(field);

        Retype(field, QStringLiteral("A"));
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::keyClicks(field, QStringLiteral("B"));

        QCOMPARE(field->text(), taken ? QStringLiteral("A") + character + QStringLiteral("B")
                                      : QStringLiteral("AB"));
        ed.Save();
        std::size_t at = 0;
        if (box == "txtYourName") {
            at = L::PlayerNameOffset;
        } else if (box == "txtRivalName") {
            at = L::RivalNameOffset;
        } else {
            at = L::NicknamesOffset + L::NicknameWidth * box.back().digitValue();
        }
        const fx::Bytes saved = ed.FileBytes();
        QCOMPARE(int(saved.at(at)), 0x80); // A
        if (taken) {
            QCOMPARE(int(saved.at(at + 1)), code);
            QCOMPARE(int(saved.at(at + 2)), 0x81); // B
            QCOMPARE(int(saved.at(at + 3)), 0x50);
        } else {
            QCOMPARE(int(saved.at(at + 1)), 0x81);
            QCOMPARE(int(saved.at(at + 2)), 0x50);
        }
    }

    void lengthLimit_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("kept");
        QTest::newRow("player name") << "txtYourName"
                                     << "ABCDEFGH";
        QTest::newRow("rival name") << "txtRivalName"
                                    << "ABCDEFGH";
        QTest::newRow("nickname") << "txtPokeName_0"
                                  << "ABCDEFGHIJK";
    }

    void lengthLimit() {
        QFETCH(QString, box);
        QFETCH(QString, kept);
        LoadedEditor ed(fx::SaneState(43));
        QVERIFY(ed.Ready());
        if (box.startsWith(QStringLiteral("txtPokeName"))) {
            ClickTab(Tabs(ed.window, QStringLiteral("tbsOptionsA")), Party);
        }
        auto* field = ed.window.findChild<QLineEdit*>(box);
        QVERIFY(field);
        Retype(field, kept + QStringLiteral("XY"));
        QCOMPARE(field->text(), kept);
    }
};

QTEST_MAIN(CodePageTest)
#include "tst_codepage.moc"
