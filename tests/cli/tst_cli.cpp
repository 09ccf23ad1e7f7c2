// velmora-cli: set then show gives back every kind of field; the command
// line's file equals, byte for byte, the one the window's model saves for the
// same edits; refusals name the key or the file and the rule, and write
// nothing; --dry-run writes nothing; diff names exactly the edited fields;
// check tells Gold/Silver from Crystal and noise; the Party menu's member
// operations; the exit statuses of the built program.
#include "cli/commands.h"
#include "codecs/basedata.h"
#include "codecs/codecs.h"
#include "state/bag.h"
#include "state/daycare.h"
#include "state/fields.h"
#include "state/newmember.h"
#include "state/recognize.h"
#include "state/roaming.h"
#include "state/statefile.h"
#include "state/trainer.h"
#include "support/cartridgegen.h"
#include "support/statefixture.h"
#include "ui/model/statemodel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace velmora;
namespace L = velmora::layout;
namespace mon = velmora::layout::mon;
using fixture::Bytes;
using ModelEdit = std::function<void(StateModel&)>;

// Lets a function travel in a QtTest data column, which is how sameFileAsWindow gets the window's
// half of each row. The macro specialises a Qt template, so it stands outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(ModelEdit)

namespace {

// Other tests count on this length: show() expects "size: 32768", diffCountsOtherBytes flips the
// byte at 0x7FFF as the last one, and showBlocks places the cartridge's memory at 0x8000, right
// behind the state.
constexpr std::size_t StateSize =
    0x8000; // room for the Pokédex, the Unown letters and Crystal's places

// A Gold/Silver state as a save leaves it: random bytes with sound counts,
// lists ended where the game ends them and a clean ball pocket, written once
// through a save so that a save of the same records changes nothing. A
// full key pocket of 15 when keys15 (more than the window's 13).
Bytes GoldSilver(std::uint32_t seed = 5, bool keys15 = false) {
    Bytes bytes = fixture::SaneState(seed, StateSize);
    // The species list and the first byte of each member's record must name the same species, so
    // the three numbers are written twice. The tests know the members by them: show() looks for 25
    // and 4, and the shiny row of sameFileAsWindow takes the gender ratio of 152.
    fixture::Put(bytes, L::PartySpeciesOffset, {25, 4, 152, L::ListEnd});
    bytes[L::PartyOffset] = 25;
    bytes[L::PartyOffset + L::PartyMonWidth] = 4;
    bytes[L::PartyOffset + 2 * L::PartyMonWidth] = 152;
    // Levels 5, 6 and 7 replace the random ones in the three members.
    for (std::size_t k = 0; k < 3; ++k) {
        bytes[L::PartyOffset + k * L::PartyMonWidth + mon::Level] =
            static_cast<std::uint8_t>(5 + k);
    }
    // Every slot up to PartySize gets its names, not just the three in use. setThenShow types each
    // field that show lists back into set, so random bytes should not be left at the start of a
    // name.
    for (std::size_t k = 0; k < L::PartySize; ++k) {
        fixture::Put(bytes, L::OtNamesOffset + k * L::OtNameWidth, {0x86, 0x8E, 0x8B, 0x83, 0x50});
        fixture::Put(bytes, L::NicknamesOffset + k * L::NicknameWidth,
                     {0x8F, 0x88, 0x8A, 0x80, 0x50});
    }
    // Two slots of item and quantity, (1, 5) and (4, 10). Item 5 is not among them, so the row
    // that sets bag.balls.poke-ball has to open a third slot.
    fixture::Put(bytes, L::BallCountOffset, {2, 1, 5, 4, 10, L::ListEnd});
    fixture::Put(bytes, L::PcItemCountOffset, {1, 0x12, 1, L::ListEnd});
    fixture::Put(bytes, L::UnownOffset, {3, 1, 0});
    // Clears the random bytes after the first three entries, up to the width of the field.
    for (std::size_t k = 3; k < L::UnownWidth; ++k) {
        bytes[L::UnownOffset + k] = 0;
    }
    bytes[L::KeyCountOffset] = keys15 ? 15 : 2;
    const LoadResult load = LoadStateFromBytes(bytes, "fixture");
    SaveOptions options;
    // The file's count of 15 is above the window's 13 and has to survive this save, or the keys15
    // rows would not start from a longer pocket.
    options.KeepFileKeyCount = keys15;
    SaveStateToBytes(bytes, NormalizeLoaded(*load.Records), options);
    return bytes;
}

// Random bytes in which neither game's places pass.
Bytes Noise() {
    Bytes bytes = fixture::RandomBytes(StateSize, 9);
    // Neither number can be a party of at most six. They differ so that a message shows which
    // game's place was read: the Crystal row of check_data expects "the party count is 200", the
    // number at the Gold/Silver place.
    bytes[L::PartyCountOffset] = 200;
    bytes[crystal::PartyCountOffset] = 201;
    // The same eight bytes go to both games' places. Crystal() later writes over its own name
    // only, so the Gold/Silver one stays as it is here.
    for (const std::size_t at : {L::PlayerNameOffset, crystal::PlayerNameOffset}) {
        fixture::Put(bytes, at, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87});
    }
    return bytes;
}

// Starts from the noise and makes just Crystal's count, species list and player name sound. The
// Gold/Silver places keep failing, which is what lets the two games be told apart.
Bytes Crystal() {
    Bytes bytes = Noise();
    fixture::Put(bytes, crystal::PartyCountOffset, {2, 155, 158, L::ListEnd});
    fixture::Put(bytes, crystal::PlayerNameOffset, {0x86, 0x8E, 0x8B, 0x83, 0x50, 0, 0, 0});
    return bytes;
}

// Status starts at -1, which is none of the statuses the tests expect (0, 1 and 2).
struct Outcome {
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the command inside the test process, so the application name and the data folder set in
// initTestCase hold for it. The program's name goes first, as in a real argument list. program()
// covers the built binary instead.
Outcome Cli(const QStringList& arguments) {
    Outcome outcome;
    QTextStream out(&outcome.Out);
    QTextStream err(&outcome.Err);
    outcome.Status = cli::Run(QStringList{QStringLiteral("velmora-cli")} + arguments, out, err);
    out.flush();
    err.flush();
    return outcome;
}

// Failures are only warned about, since QtTest's checking macros return without a value and do not
// fit a function that returns one. Text that does not parse gives an empty object, so the caller's
// own checks then fail.
QJsonObject ShowJson(const QString& path, const QStringList& more = {}) {
    const Outcome shown =
        Cli(QStringList{QStringLiteral("show"), path, QStringLiteral("--json")} + more);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(shown.Out.toUtf8(), &error);
    if (shown.Status != 0 || error.error != QJsonParseError::NoError) {
        qWarning() << shown.Err << error.errorString();
    }
    return doc.object();
}

// The window's save of the model's edits (File > Save, no save option ticked).
void SaveModel(const StateModel& model, const std::string& path) {
    SaveOptions options;
    options.KeepFileKeyCount = model.KeepFileKeyCount();
    // The save is told which fields were edited as well as the records themselves; both come from
    // the model, as does the choice about the key count.
    options.Edited = model.Edited();
    // A failed check here leaves only this helper. QtTest records the failure, but the calling
    // test goes on to its next line.
    QVERIFY(SaveState(path, model.Records(), options).Ok);
}

// Gives the bytes in the form that SetName and the records take. Callers copy them into fixed
// arrays with std::copy, so width has to be the width of the very field that is written.
std::vector<std::uint8_t> Encoded(const std::u32string& text, std::size_t width) {
    const std::string encoded = EncodeGameText(text, width);
    return {encoded.begin(), encoded.end()};
}

} // namespace

// The tests share one temporary folder, and with it the backups folder, but each works on state
// files it has just written, so a test does not depend on what an earlier one did to a state.
class TestCli : public QObject {
    Q_OBJECT

  private:
    // Deleted with all it holds when the test object goes, the state files and the backups alike.
    QTemporaryDir dir_;
    // Raised before use, so the first file is state1.gs0 and no name comes twice in a run.
    int files_ = 0;

    // A new file in the test's folder holding bytes.
    QString Write(const Bytes& bytes) {
        const QString path = dir_.filePath(QStringLiteral("state%1.gs0").arg(++files_));
        fixture::WriteFile(path.toStdString(), bytes);
        return path;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The application name is part of the backup path, data/Velmora/backups, that refusals and
        // saveMakesBackup look into.
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        // Has to come before the first save made through Cli, so that backups land in the
        // temporary folder instead of the user's own data folder.
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
        // Checks the three fixtures before anything is built on them. When initTestCase fails,
        // QtTest runs none of the test functions, so a bad fixture shows up here and not as many
        // odd failures.
        QCOMPARE(RecognizeState(GoldSilver()).Kind, StateKind::GoldSilver);
        QCOMPARE(RecognizeState(Crystal()).Kind, StateKind::Crystal);
        QCOMPARE(RecognizeState(Noise()).Kind, StateKind::Unknown);
    }

    // Every kind of field: set, then show --json gives back what was set,
    // under the same key, by number where a name was given.
    void setThenShow_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a number") << "money"
                                  << "999999"
                                  << "999999";
        // 54321 is above 32767, so the row would catch the number being read as a signed one.
        QTest::newRow("a 16-bit number") << "player.id"
                                         << "54321"
                                         << "54321";
        QTest::newRow("a name") << "player.name"
                                << "SILVER"
                                << "SILVER";
        // The sign is outside ASCII, so it has to survive the argument, the game's own character
        // set and the UTF-8 of the JSON output.
        QTest::newRow("a name with signs") << "rival.name"
                                           << "A\u2642-B"
                                           << "A\u2642-B";
        QTest::newRow("a count") << "party.count"
                                 << "2"
                                 << "2";
        // Names match in any case: the lower-case name is stored as species 150, and show gives
        // the number back.
        QTest::newRow("a roster entry by name") << "party.2.roster"
                                                << "mewtwo"
                                                << "150";
        QTest::newRow("a nickname") << "party.3.nickname"
                                    << "LEAFY"
                                    << "LEAFY";
        QTest::newRow("an original trainer") << "party.1.ot_name"
                                             << "RED"
                                             << "RED";
        // A value may hold a space, since everything behind the equals sign belongs to it.
        QTest::newRow("a pack item by name") << "pack.2.item"
                                             << "master ball"
                                             << "1";
        QTest::newRow("a pack quantity") << "pack.2.quantity"
                                         << "42"
                                         << "42";
        QTest::newRow("a key item") << "keys.1.item"
                                    << "7"
                                    << "7";
        // 999 does not fit in one byte, so the hours need a wider field than that.
        QTest::newRow("the play time") << "play.hours"
                                       << "999"
                                       << "999";
        QTest::newRow("a member's level") << "party.2.level"
                                          << "50"
                                          << "50";
        QTest::newRow("a move by name") << "party.2.moves.1"
                                        << "thunderbolt"
                                        << "85";
        QTest::newRow("a held item") << "party.1.item"
                                     << "leftovers"
                                     << "146";
        QTest::newRow("a member's word") << "party.1.max_hp"
                                         << "999"
                                         << "999";
        QTest::newRow("experience") << "party.1.experience"
                                    << "999999"
                                    << "999999";
        QTest::newRow("stat experience") << "party.3.stat_exp.5"
                                         << "65535"
                                         << "65535";
        QTest::newRow("a species by number") << "party.1.species"
                                             << "251"
                                             << "251";
        QTest::newRow("coins") << "bag.coins"
                               << "9999"
                               << "9999";
        // The last of the sixteen badges; the row for badge 1 covers the other end of the range.
        QTest::newRow("a badge") << "bag.badges.16"
                                 << "yes"
                                 << "yes";
        QTest::newRow("a badge off") << "bag.badges.1"
                                     << "no"
                                     << "no";
        // The last number of the 50 TMs and 7 HMs, which share one run of keys.
        QTest::newRow("a TM") << "bag.tm_hm.57"
                              << "1"
                              << "1";
        // The fixture's pocket holds two slots, so this opens a third. The second half of the test
        // then checks that the new slot's shown values can be set back without a change.
        QTest::newRow("a ball pocket's count") << "bag.balls.count"
                                               << "3"
                                               << "3";
        // The short form is enough to find item 2; the word "ball" may be left out.
        QTest::newRow("a ball slot's item") << "bag.balls.2.item"
                                            << "ultra"
                                            << "2";
        QTest::newRow("a PC item's quantity") << "bag.pc_items.1.quantity"
                                              << "99"
                                              << "99";
        QTest::newRow("caught") << "bag.pokedex.caught.251"
                                << "yes"
                                << "yes";
        QTest::newRow("seen") << "bag.pokedex.seen.1"
                              << "no"
                              << "no";
        QTest::newRow("text speed") << "trainer.options.text_speed"
                                    << "slow"
                                    << "slow";
        QTest::newRow("battle scene") << "trainer.options.battle_scene"
                                      << "off"
                                      << "off";
        QTest::newRow("battle style") << "trainer.options.battle_style"
                                      << "set"
                                      << "set";
        QTest::newRow("Mom's savings") << "mom.savings"
                                       << "123456"
                                       << "123456";
        QTest::newRow("Mom saving") << "mom.mode.saving"
                                    << "yes"
                                    << "yes";
        QTest::newRow("a box name") << "box.name.14"
                                    << "FAVES"
                                    << "FAVES";
        QTest::newRow("an Unown letter") << "unown.Z"
                                         << "yes"
                                         << "yes";
    }
    void setThenShow() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // Each row starts from a fresh state, so its edit meets the fixture's values and not those
        // of the row before.
        const QString path = Write(GoldSilver());
        const Outcome set = Cli({QStringLiteral("set"), path, key + u'=' + value});
        QVERIFY2(set.Status == cli::Done, qPrintable(set.Err));
        // Even a warning on standard error fails the row, although the status says the command
        // went well.
        QCOMPARE(set.Err, QString());
        const QJsonObject fields = ShowJson(path).value(QStringLiteral("fields")).toObject();
        QVERIFY2(fields.contains(key), qPrintable(key));
        QCOMPARE(fields.value(key).toString(), shown);
        // And show's every value sets back to itself: no change, nothing written.
        const Bytes before = fixture::ReadFile(path.toStdString());
        // All the fields go into a single set command. A QJsonObject is walked in the order of its
        // sorted keys, so the edits arrive in that order and not in the order of the file.
        QStringList all{QStringLiteral("set"), path};
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            all << it.key() + u'=' + it.value().toString();
        }
        const Outcome again = Cli(all);
        // The command line holds every field, so only the first 400 characters of a message are
        // printed.
        QVERIFY2(again.Status == cli::Done, qPrintable(again.Err.left(400)));
        QVERIFY(again.Out.contains(QStringLiteral("nothing was written")));
        // An empty string from FirstDifference means that the bytes are equal. The file is
        // compared too, so that the program's word for having written nothing is not all there is.
        QCOMPARE(fixture::FirstDifference(fixture::ReadFile(path.toStdString()), before),
                 QString());
    }

    // The same edits through the command line and through the window's
    // model give the same file, byte for byte.
    void sameFileAsWindow_data() {
        // Each row tells the same edits twice. Keys on the command line count from 1 and the
        // model's indexes from 0, so party.2.nickname stands beside index 1. A new row needs the
        // same shift.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<ModelEdit>("window");
        QTest::addColumn<bool>("keys15");
        QTest::newRow("money and the play time")
            << QStringList{"money=123456", "play.minutes=59"} << ModelEdit([](StateModel& m) {
                   m.SetNumber(Row("money"), 0, 123456);
                   m.SetNumber(Row("play.minutes"), 0, 59);
               })
            << false;
        QTest::newRow("names")
            << QStringList{"player.name=SILVER", "party.2.nickname=CHARRY", "party.1.ot_name=ASH"}
            << ModelEdit([](StateModel& m) {
                   m.SetName(Row("player.name"), 0, Encoded(U"SILVER", L::NameWidth));
                   m.SetName(Row("party.nickname"), 1, Encoded(U"CHARRY", L::NicknameWidth));
                   // This name is changed in the records through Edit, where the two above go
                   // through SetName.
                   m.Edit(QStringLiteral("Member Details"), [](StateRecords& r) {
                       const auto name = Encoded(U"ASH", L::OtNameWidth);
                       std::copy(name.begin(), name.end(), r.OtNames[0].begin());
                   });
               })
            << false;
        // The second edit returns to the name the state was loaded with. The model and the command
        // line must then agree on whether anything is left to save.
        QTest::newRow("a name typed back as loaded keeps its bytes")
            << QStringList{"player.name=ASH", "player.name=GOLD"} << ModelEdit([](StateModel& m) {
                   m.SetName(Row("player.name"), 0, Encoded(U"ASH", L::NameWidth));
                   m.SetName(Row("player.name"), 0, Encoded(U"GOLD", L::NameWidth));
               })
            << false;
        // Slot 3 of the roster is set after the count has dropped to 2: an entry behind the count
        // can still be edited, and both sides must write it. The pack is raised to 20 before its
        // twentieth slot, index 19, is filled.
        QTest::newRow("the party and the pack")
            << QStringList{"party.count=2", "party.3.roster=151", "pack.count=20", "pack.20.item=1",
                           "pack.20.quantity=99"}
            << ModelEdit([](StateModel& m) {
                   m.SetNumber(Row("party.count"), 0, 2);
                   m.SetNumber(Row("party.roster"), 2, 151);
                   m.SetNumber(Row("pack.count"), 0, 20);
                   m.SetNumber(Row("pack.item"), 19, 1);
                   m.SetNumber(Row("pack.quantity"), 19, 99);
               })
            << false;
        // The model takes numbers only, so the names on the left appear as numbers here:
        // thunderbolt is move 85 and leftovers item 146. The first argument is the member's index,
        // 1 for party.2.
        QTest::newRow("a member's fields")
            << QStringList{"party.2.level=50",       "party.2.moves.4=thunderbolt",
                           "party.2.pp.4=15",        "party.2.experience=999999",
                           "party.2.item=leftovers", "party.2.status=0"}
            << ModelEdit([](StateModel& m) {
                   m.SetMemberNumber(1, mon::Row("level"), 0, 50);
                   m.SetMemberNumber(1, mon::Row("moves"), 3, 85);
                   m.SetMemberNumber(1, mon::Row("pp"), 3, 15);
                   m.SetMemberNumber(1, mon::Row("experience"), 0, 999999);
                   m.SetMemberNumber(1, mon::Row("item"), 0, 146);
                   m.SetMemberNumber(1, mon::Row("status"), 0, 0);
               })
            << false;
        // The level comes first on both sides, because the experience, and the stats with it, are
        // worked out from the level in the record. With the steps turned round, the old level
        // would be used.
        QTest::newRow("the member details' buttons")
            << QStringList{"party.1.level=40", "party.1.stats=recalculate", "party.1.exp=for-level",
                           "party.3.dvs=shiny"}
            << ModelEdit([](StateModel& m) {
                   m.SetMemberNumber(0, mon::Row("level"), 0, 40);
                   m.Edit(QStringLiteral("Member Details"), [](StateRecords& r) {
                       rules::RecalculateStats(r.Party[0]);
                       rules::SetExperienceForLevel(r.Party[0]);
                       // The species is the one the fixture gives to the third member, so a change
                       // of species there has to be made here too.
                       r.Party[2].SetDvs(rules::MakeShiny(r.Party[2].Dvs(),
                                                          rules::FindSpecies(152)->GenderRatio));
                   });
               })
            << false;
        QTest::newRow("the bag window")
            << QStringList{"bag.coins=500",       "bag.badges.3=yes",
                           "bag.tm_hm.1=5",       "bag.balls.poke-ball=99",
                           "mom.mode.saving=yes", "trainer.options.text_speed=fast",
                           "box.name.2=TEAM",     "unown.B=no",
                           "pokedex=all-caught"}
            << ModelEdit([](StateModel& m) {
                   m.Edit(QStringLiteral("Bag and Pok\u00e9dex"), [](StateRecords& r) {
                       r.Coins = 500;
                       // Index 2 is the badge the command line calls 3, as index 0 below is its
                       // first TM.
                       bag::SetBadge(r.Badges, 2, true);
                       r.TmHm[0] = 5;
                       // The pocket's count raised by one, and the new slot picked.
                       bag::SetPocketSlot(r.Balls, 2, {5, 99});
                       bag::SetPocketCount(r.Balls, 3);
                       // The old byte is passed in along with the new values, and the arrangement
                       // is read from it and handed back, so that only the saving flag changes.
                       r.MomMode = trainer::WriteMomMode(
                           r.MomMode, {true, trainer::ReadMomMode(r.MomMode).Arrangement});
                       // Read, change one setting, write back over the old byte: the other options
                       // keep their values.
                       trainer::GameOptions options = trainer::ReadOptions(r.Options);
                       options.Speed = trainer::TextSpeed::Fast;
                       r.Options = trainer::WriteOptions(r.Options, options);
                       // The name starts as all zeros and takes the typed bytes. EndBoxName then
                       // finishes the field, so it has to run after the copy and before the name
                       // is stored.
                       BoxName name{};
                       const auto typed = Encoded(U"TEAM", L::BoxNameWidth);
                       std::copy(typed.begin(), typed.end(), name.begin());
                       trainer::EndBoxName(name);
                       r.BoxNames[1] = name;
                       // Letters count from 1, so 2 is B. Using r.Unown and r.Pokedex without a
                       // test relies on StateSize leaving room for both in the file.
                       trainer::SetUnownLetter(*r.Unown, 2, false);
                       // One edit on the command line, "all-caught", stands for these 251 calls;
                       // species count from 1 here as well.
                       for (int s = 1; s <= 251; ++s) {
                           bag::SetCaught(*r.Pokedex, s, true);
                       }
                   });
               })
            << false;
        // Only the money is edited, so the file's count of 15 key items has to stay, although the
        // window shows no more than 13.
        QTest::newRow("a longer key pocket kept, then set")
            << QStringList{"money=1"}
            << ModelEdit([](StateModel& m) { m.SetNumber(Row("money"), 0, 1); }) << true;
        // Here the count itself is edited, so 13 has to replace the 15 that the row above keeps.
        QTest::newRow("a key count set over a longer key pocket")
            << QStringList{"keys.count=13"} << ModelEdit([](StateModel& m) { m.SetKeyCount(13); })
            << true;
    }
    void sameFileAsWindow() {
        QFETCH(QStringList, edits);
        QFETCH(ModelEdit, window);
        QFETCH(bool, keys15);
        // Both files are written from the same bytes, so any difference at the end comes from the
        // two ways of editing.
        const Bytes start = GoldSilver(11, keys15);
        const QString byCli = Write(start);
        const QString byWindow = Write(start);
        const Outcome set = Cli(QStringList{QStringLiteral("set"), byCli} + edits);
        QVERIFY2(set.Status == cli::Done, qPrintable(set.Err));

        StateModel model;
        const LoadResult load = LoadState(byWindow.toStdString());
        QVERIFY(load.Records);
        // The model takes the snapshot of the load along with the records, as the basis for what
        // counts as edited.
        model.Load(*load.Records, load.Snapshot, byWindow.toStdString());
        window(model);
        // Edits that change nothing leave the window nothing to save.
        if (model.IsModified()) {
            SaveModel(model, byWindow.toStdString());
        } else {
            // When the model sees no change, the command line has to come to the same view and say
            // so.
            QVERIFY(set.Out.contains(QStringLiteral("nothing was written")));
        }

        const Bytes cliBytes = fixture::ReadFile(byCli.toStdString());
        QCOMPARE(fixture::FirstDifference(cliBytes, fixture::ReadFile(byWindow.toStdString())),
                 QString());
        // Equal files alone would also pass if neither side had written anything. This ties a
        // changed file to a modified model, in both directions.
        QCOMPARE(cliBytes != start, model.IsModified());
    }

    // A refusal: its status, a message naming the key or the file and the
    // rule, and the file as it was, with no backup made.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments"); // FILE stands for the state
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind"); // the state's: gs, crystal, noise, short
        // The first edit is valid and the second is not. The file must stay as it was, so one bad
        // key stops the good edits of the same command as well.
        QTest::newRow("an unknown key") << QStringList{"set", "FILE", "money=5", "party.7.level=5"}
                                        << 1 << "party.7.level: no such key"
                                        << "gs";
        // One above the largest amount allowed, so the row tests the limit itself.
        QTest::newRow("a number out of range")
            << QStringList{"set", "FILE", "money=1000000"} << 1
            << "money=1000000: a number from 0 to 999999 is needed"
            << "gs";
        QTest::newRow("a count below its least") << QStringList{"set", "FILE", "party.count=0"} << 1
                                                 << "party.count=0: a number from 1 to 6 is needed"
                                                 << "gs";
        QTest::newRow("not a number") << QStringList{"set", "FILE", "party.1.level=ten"} << 1
                                      << "party.1.level=ten: a number from 0 to 255 is needed"
                                      << "gs";
        // Ten characters where seven fit. The same text would be short enough for a nickname,
        // which may have ten.
        QTest::newRow("a name too long")
            << QStringList{"set", "FILE", "player.name=GOLDSILVER"} << 1
            << "player.name=GOLDSILVER: a name of at most 7 of the game's characters"
            << "gs";
        // Three characters are well within the ten, so it is the sign in the middle that is
        // refused; the message is the same as for a name that is too long.
        QTest::newRow("a character the game lacks")
            << QStringList{"set", "FILE", "party.1.nickname=A~B"} << 1
            << "a name of at most 10 of the game's characters"
            << "gs";
        QTest::newRow("a move no move is named")
            << QStringList{"set", "FILE", "party.1.moves.1=blorb"} << 1
            << "\"blorb\" is the name of no move"
            << "gs";
        // show lists this field like the others, but set must turn it down by name instead of
        // passing over it.
        QTest::newRow("a shown-only field")
            << QStringList{"set", "FILE", "battle.mode=1"} << 1
            << "battle.mode: the editor shows this field but never writes it"
            << "gs";
        QTest::newRow("a flag") << QStringList{"set", "FILE", "bag.badges.1=maybe"} << 1
                                << "bag.badges.1=maybe: yes or no is needed"
                                << "gs";
        QTest::newRow("a Crystal state")
            << QStringList{"set", "FILE", "money=5"} << 1
            << "is not a Gold/Silver state, so nothing was written: it is a Crystal state"
            << "crystal";
        QTest::newRow("noise")
            << QStringList{"set", "FILE", "money=5"} << 1
            << "is not a Gold/Silver state, so nothing was written: it is not a state of Gold"
            << "noise";
        QTest::newRow("a file too short") << QStringList{"set", "FILE", "money=5"} << 1 << "FILE"
                                          << "short";
        // From here on status 2 marks a command line that is wrong in itself, while 1 marks a
        // sound one whose value, key or file is refused.
        QTest::newRow("no KEY=VALUE")
            << QStringList{"set", "FILE", "money"} << 2 << "\"money\" is no KEY=VALUE"
            << "gs";
        QTest::newRow("no command") << QStringList{} << 2 << "No command given"
                                    << "gs";
        QTest::newRow("an unknown command")
            << QStringList{"frob", "FILE"} << 2 << "\"frob\" is no command"
            << "gs";
        QTest::newRow("an unknown option")
            << QStringList{"show", "FILE", "--frob"} << 2 << "Unknown option 'frob'"
            << "gs";
        QTest::newRow("a wrong section")
            << QStringList{"show", "FILE", "--only", "pets"} << 2 << "--only takes one of"
            << "gs";
        QTest::newRow("too few arguments")
            << QStringList{"diff", "FILE"} << 2 << "Wrong number of arguments"
            << "gs";
        // The upper end of the range is the state's own party count of 3, not the six slots a
        // party can have.
        QTest::newRow("no member 5") << QStringList{"member", "export", "FILE", "5", "OUT"} << 1
                                     << "\"5\" is no member: a number from 1 to 3 is needed"
                                     << "gs";
        QTest::newRow("a species of none") << QStringList{"member", "new", "FILE", "0", "5"} << 1
                                           << "SPECIES \"0\": one of the 251 species is needed"
                                           << "gs";
        QTest::newRow("a level of none") << QStringList{"member", "new", "FILE", "pikachu", "101"}
                                         << 1 << "LEVEL \"101\": a number from 1 to 100 is needed"
                                         << "gs";
        // The state is offered as a member file. It is 32768 bytes long where an exported member
        // has 73, and the message speaks of bytes.
        QTest::newRow("a member file that is none")
            << QStringList{"member", "import", "FILE", "FILE"} << 1 << "bytes"
            << "gs";
        QTest::newRow("an unknown member operation")
            << QStringList{"member", "swap", "FILE"} << 2 << "\"swap\" is no member operation"
            << "gs";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        // A kind that matches none of the three names falls through to the Gold/Silver state, so a
        // misspelt one would go unnoticed. The short file is 100 zero bytes.
        const Bytes bytes = kind == QStringLiteral("crystal") ? Crystal()
                            : kind == QStringLiteral("noise") ? Noise()
                            : kind == QStringLiteral("short") ? Bytes(100, 0)
                                                              : GoldSilver();
        const QString path = Write(bytes);
        // The placeholder is replaced inside each string, in the expected message as well as in
        // the arguments, since the path is known only now.
        arguments.replaceInStrings(QStringLiteral("FILE"), path);
        message.replace(QStringLiteral("FILE"), path);
        arguments.replaceInStrings(QStringLiteral("OUT"), path + QStringLiteral(".pk2"));
        const QDir backups(dir_.filePath(QStringLiteral("data/Velmora/backups")));
        // Earlier tests may have left backups in this folder, so the number before and after is
        // compared instead of expecting none. A folder that does not exist yet lists as empty and
        // counts as 0.
        const qsizetype backupsBefore = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        const Outcome outcome = Cli(arguments);
        QCOMPARE(outcome.Status, status);
        QVERIFY2(outcome.Err.contains(message), qPrintable(outcome.Err));
        QCOMPARE(fixture::FirstDifference(fixture::ReadFile(path.toStdString()), bytes), QString());
        // A refused export must not leave an output file behind either.
        QVERIFY(!QFile::exists(path + QStringLiteral(".pk2")));
        QCOMPARE(backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), backupsBefore);
    }

    void dryRunWritesNothing() {
        const Bytes bytes = GoldSilver();
        const QString path = Write(bytes);
        const Outcome outcome =
            Cli({QStringLiteral("set"), path, QStringLiteral("money=42"),
                 QStringLiteral("party.2.moves.1=thunderbolt"), QStringLiteral("--dry-run")});
        QCOMPARE(outcome.Status, cli::Done);
        // The old amount comes from the fixture, so a change to its money has to be followed in
        // this text.
        QVERIFY2(outcome.Out.contains(QStringLiteral("money: 999999 -> 42\n")),
                 qPrintable(outcome.Out));
        // The member's old move is a random byte of the fixture, so only the start and the end of
        // the line are checked.
        QVERIFY(outcome.Out.contains(QStringLiteral("party.2.moves.1: ")));
        QVERIFY(outcome.Out.contains(QStringLiteral(" -> 85\n")));
        QVERIFY(outcome.Out.contains(QStringLiteral("Nothing was written (--dry-run).")));
        QCOMPARE(fixture::FirstDifference(fixture::ReadFile(path.toStdString()), bytes), QString());
    }

    // A save makes a backup of the file as it was, where the window makes them.
    void saveMakesBackup() {
        const Bytes bytes = GoldSilver();
        const QString path = Write(bytes);
        const Outcome outcome = Cli({QStringLiteral("set"), path, QStringLiteral("money=42")});
        QCOMPARE(outcome.Status, cli::Done);
        const qsizetype at = outcome.Out.indexOf(QStringLiteral("(backup: "));
        // indexOf gives -1 when there is no such text, so a save that reports no backup fails
        // here, before the path is cut out.
        QVERIFY(at > 0);
        // "(backup: " is nine characters long, and the path runs from there up to the first
        // closing bracket with a full stop.
        const QString backup = outcome.Out.mid(at + 9).section(QStringLiteral(")."), 0, 0);
        QVERIFY2(backup.startsWith(dir_.filePath(QStringLiteral("data/Velmora/backups/"))),
                 qPrintable(backup));
        // The backup holds the bytes from before the edit, not the saved ones.
        QCOMPARE(fixture::FirstDifference(fixture::ReadFile(backup.toStdString()), bytes),
                 QString());
    }

    // diff of a state and its edited copy names exactly the edited fields.
    void diffNamesEditedFields_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("one number") << QStringList{"money=1"} << QStringList{"money"};
        QTest::newRow("a member and a name")
            << QStringList{"party.3.level=77", "rival.name=BLUE", "bag.badges.9=yes"}
            << QStringList{"rival.name", "bag.badges.9", "party.3.level"};
        // One edit changes two fields, because catching a species also marks it as seen, and diff
        // has to name both.
        QTest::newRow("Pokédex marks") << QStringList{"bag.pokedex.caught.1=yes"}
                                       << QStringList{"bag.pokedex.caught.1", "bag.pokedex.seen.1"};
    }
    void diffNamesEditedFields() {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, keys);
        Bytes bytes = GoldSilver();
        // Species 1 neither seen nor caught, so that catching it marks it seen.
        bytes[L::PokedexCaughtOffset] &= 0xFE;
        // Species 1 is the lowest bit of the first byte, in the seen flags as in the caught ones,
        // and 0xFE clears just that bit.
        bytes[L::PokedexSeenOffset] &= 0xFE;
        const QString a = Write(bytes);
        const QString b = Write(bytes);
        // Only the second file is edited; the first keeps the bytes that both started with.
        QCOMPARE(Cli(QStringList{QStringLiteral("set"), b} + edits).Status, cli::Done);
        const Outcome diff = Cli({QStringLiteral("diff"), a, b, QStringLiteral("--json")});
        QCOMPARE(diff.Status, cli::Done);
        const QJsonObject object = QJsonDocument::fromJson(diff.Out.toUtf8()).object();
        QStringList named;
        for (const QJsonValue& field : object.value(QStringLiteral("fields")).toArray()) {
            named << field.toObject().value(QStringLiteral("key")).toString();
        }
        // Both lists are sorted, so the rows may give their keys in any order.
        named.sort();
        keys.sort();
        QCOMPARE(named, keys);
        // A count above 0 would mean that set had touched bytes that no named field accounts for.
        QCOMPARE(object.value(QStringLiteral("other_bytes")).toInteger(), 0);
    }

    void diffCountsOtherBytes() {
        Bytes bytes = GoldSilver();
        const QString a = Write(bytes);
        bytes[0x10] ^= 0xFF;
        bytes[0x7FFF] ^= 0x01;
        // A byte that only one file has counts as a difference, which makes three with the two
        // changed above.
        bytes.push_back(0);
        const QString b = Write(bytes);
        const Outcome diff = Cli({QStringLiteral("diff"), a, b});
        QCOMPARE(diff.Status, cli::Done);
        // The whole output is compared, so a field named in error would fail the test too.
        QCOMPARE(diff.Out, QStringLiteral("3 byte(s) differ outside the known fields.\n"));
    }

    void check_data() {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("Gold/Silver")
            << QStringList{"gs"} << 0 << QStringList{": a Gold/Silver state"};
        QTest::newRow("Crystal") << QStringList{"crystal"} << 1
                                 << QStringList{": a Crystal state", "  the party count is 200"};
        QTest::newRow("noise") << QStringList{"noise"} << 1
                               << QStringList{": not a state of Gold, Silver or Crystal"};
        // One file that is not a Gold/Silver state is enough for status 1, but the other files are
        // still reported.
        QTest::newRow("all three") << QStringList{"gs", "crystal", "noise"} << 1
                                   << QStringList{": a Gold/Silver state", ": a Crystal state"};
        // A hint about a member is advice only: the file is still a Gold/Silver state and the
        // status stays 0.
        QTest::newRow("a member hint") << QStringList{"gs-hint"} << 0
                                       << QStringList{": a Gold/Silver state", "  #2: ", "level"};
    }
    void check() {
        QFETCH(QStringList, kinds);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QStringList files{QStringLiteral("check")};
        for (const QString& kind : kinds) {
            // Both "gs" and "gs-hint" end up with the sound state; the second is then given its
            // flaw below.
            Bytes bytes = kind == QStringLiteral("crystal") ? Crystal()
                          : kind == QStringLiteral("noise") ? Noise()
                                                            : GoldSilver();
            if (kind == QStringLiteral("gs-hint")) {
                // The record at index 1 is the member that the output calls #2, and a level of 0
                // is what the hint is about.
                bytes[L::PartyOffset + L::PartyMonWidth + mon::Level] = 0;
            }
            files << Write(bytes);
        }
        const Outcome outcome = Cli(files);
        QCOMPARE(outcome.Status, status);
        for (const QString& line : lines) {
            QVERIFY2(outcome.Out.contains(line), qPrintable(outcome.Out));
        }
    }

    // show: what the file is first; the sections; --only.
    void show() {
        const QString path = Write(GoldSilver());
        const Outcome text = Cli({QStringLiteral("show"), path});
        QCOMPARE(text.Status, cli::Done);
        // startsWith pins these three lines to the top of the output, in this order. 32768 is
        // StateSize.
        QVERIFY(text.Out.startsWith(QStringLiteral("file: ") + path +
                                    QStringLiteral("\nsize: 32768\nkind: gold-silver\n")));
        QVERIFY(text.Out.contains(QStringLiteral("species: 25 Pikachu\n")));
        const QJsonObject all = ShowJson(path);
        QCOMPARE(all.value(QStringLiteral("schema")).toInt(), 1);
        const QJsonArray members = all.value(QStringLiteral("party"))
                                       .toObject()
                                       .value(QStringLiteral("members"))
                                       .toArray();
        // Only the members within the party count are listed, not all six slots.
        QCOMPARE(members.size(), 3);
        const QJsonObject second = members[1].toObject();
        QCOMPARE(
            second.value(QStringLiteral("species")).toObject(),
            (QJsonObject{{QStringLiteral("number"), 4}, {QStringLiteral("name"), "Charmander"}}));
        // Only the presence of these keys is checked, not their values.
        for (const char* key :
             {"nickname", "ot_name", "ot_id", "item", "level", "experience", "moves", "hp", "stats",
              "stat_exp", "dvs", "shiny", "gender", "unown_letter", "hidden_power", "happiness",
              "pokerus", "status", "hints"}) {
            QVERIFY2(second.contains(QLatin1String(key)), key);
        }
        QCOMPARE(all.value(QStringLiteral("trainer")).toObject().value(QStringLiteral("name")),
                 QJsonValue(QStringLiteral("GOLD")));
        // With --only, the chosen section and the facts about the file stay, while the other
        // sections and the flat list of fields are left out.
        const QJsonObject bag = ShowJson(path, {QStringLiteral("--only"), QStringLiteral("bag")});
        QVERIFY(bag.contains(QStringLiteral("bag")));
        QVERIFY(bag.contains(QStringLiteral("kind")));
        QVERIFY(!bag.contains(QStringLiteral("party")));
        QVERIFY(!bag.contains(QStringLiteral("fields")));
        const QJsonObject daycare =
            ShowJson(path, {QStringLiteral("--only"), QStringLiteral("daycare")});
        QVERIFY(daycare.contains(QStringLiteral("daycare")));
    }

    // The day-care, the beasts and the boxes of the state's copy of the
    // cartridge's memory, decoded.
    void showBlocks() {
        Bytes bytes = GoldSilver();
        // This iterator and the one for the beasts point into bytes, so they must be done with
        // before EmbedCartridge below writes at the end of the state, where the vector has to
        // grow.
        const auto dayCareAt = bytes.begin() + static_cast<std::ptrdiff_t>(daycare::Offset);
        DayCare dayCare = DecodeDayCare(
            std::span<const std::uint8_t, daycare::Width>(&*dayCareAt, daycare::Width));
        // The fixture leaves random flags here. Clearing both sets first means that only the man's
        // parent, set below, is present, and parent2 can be expected to be null.
        dayCare.ManFlags = 0;
        dayCare.LadyFlags = 0;
        dayCare.Parent1.SetSpecies(25);
        dayCare.Parent1.SetLevel(12);
        dayCare.SetHasParent(DayCareSlot::Man, true);
        const DayCareBytes dayCareBytes = EncodeDayCare(dayCare);
        std::copy(dayCareBytes.begin(), dayCareBytes.end(), dayCareAt);
        const auto beastsAt = bytes.begin() + static_cast<std::ptrdiff_t>(roaming::Offset);
        RoamingBeasts beasts =
            DecodeBeasts(std::span<const std::uint8_t, roaming::Width>(&*beastsAt, roaming::Width));
        // The first beast is given known values and the second is switched off with species 0. The
        // third keeps what the fixture left there, so the test looks only at the length of the
        // list for it.
        beasts[0].Species = 243;
        beasts[0].Level = 40;
        beasts[0].Map = {2, 5};
        beasts[1].Species = 0;
        const RoamingBytes beastBytes = EncodeBeasts(beasts);
        std::copy(beastBytes.begin(), beastBytes.end(), beastsAt);
        // The plan is drawn up for the state's own player, and after the edits above. It is kept
        // because the boxes shown are compared with it further down.
        const fixture::CartridgePlan plan = fixture::DemoPlan(fixture::PlayerOfState(bytes), 3);
        fixture::EmbedCartridge(bytes, 0x8000, fixture::MakeCartridge(plan));
        const QString path = Write(bytes);

        const QJsonObject all = ShowJson(path);
        const QJsonObject care = all.value(QStringLiteral("daycare")).toObject();
        const QJsonObject parent1 = care.value(QStringLiteral("parent1")).toObject();
        QCOMPARE(
            parent1.value(QStringLiteral("species")).toObject(),
            (QJsonObject{{QStringLiteral("number"), 25}, {QStringLiteral("name"), "Pikachu"}}));
        QCOMPARE(parent1.value(QStringLiteral("level")).toInt(), 12);
        // isNull is false for a key that is not there at all, so parent2 has to be present with
        // the value null.
        QVERIFY(care.value(QStringLiteral("parent2")).isNull());
        const QJsonArray roaming = all.value(QStringLiteral("beasts"))
                                       .toObject()
                                       .value(QStringLiteral("beasts"))
                                       .toArray();
        QCOMPARE(roaming.size(), 3);
        QCOMPARE(roaming[0].toObject().value(QStringLiteral("level")).toInt(), 40);
        QCOMPARE(roaming[0]
                     .toObject()
                     .value(QStringLiteral("map"))
                     .toObject()
                     .value(QStringLiteral("number")),
                 QJsonValue(5));
        QVERIFY(!roaming[1].toObject().value(QStringLiteral("roaming")).toBool());
        const QJsonObject boxes = all.value(QStringLiteral("boxes")).toObject();
        QCOMPARE(boxes.value(QStringLiteral("offset")).toInteger(), 0x8000);
        const QJsonArray list = boxes.value(QStringLiteral("boxes")).toArray();
        QCOMPARE(list.size(), 14);
        // Each box is checked against the plan by its number of members; the first member of the
        // first box is then checked by species.
        for (std::size_t b = 0; b < plan.Boxes.size(); ++b) {
            const QJsonObject box = list[static_cast<qsizetype>(b)].toObject();
            QCOMPARE(box.value(QStringLiteral("members")).toArray().size(),
                     static_cast<qsizetype>(plan.Boxes[b].size()));
        }
        QCOMPARE(list[0]
                     .toObject()
                     .value(QStringLiteral("members"))
                     .toArray()[0]
                     .toObject()
                     .value(QStringLiteral("species"))
                     .toObject()
                     .value(QStringLiteral("number")),
                 QJsonValue(static_cast<int>(plan.Boxes[0][0].Species)));
        // No copy: the boxes are null.
        const QString plain = Write(GoldSilver());
        // Again the key has to be present and null; leaving it out would fail.
        QVERIFY(ShowJson(plain).value(QStringLiteral("boxes")).isNull());
    }

    // The Party menu's operations: export, then import elsewhere; a new member.
    void memberExportImport() {
        const QString from = Write(GoldSilver());
        // A different seed makes the second state differ from the first, so a member that looks
        // the same there can only have come through the exported file.
        const QString into = Write(GoldSilver(23));
        const QString pk2 = dir_.filePath(QStringLiteral("one.pk2"));
        const Outcome exported = Cli(
            {QStringLiteral("member"), QStringLiteral("export"), from, QStringLiteral("2"), pk2});
        QVERIFY2(exported.Status == cli::Done, qPrintable(exported.Err));
        // The exported file has a fixed size, whatever the member.
        QCOMPARE(QFileInfo(pk2).size(), 73);
        const Outcome imported = Cli({QStringLiteral("member"), QStringLiteral("import"), into, pk2,
                                      QStringLiteral("--slot"), QStringLiteral("1")});
        QVERIFY2(imported.Status == cli::Done, qPrintable(imported.Err));
        QVERIFY(imported.Out.contains(QStringLiteral("replaces #1")));
        const QJsonObject a = ShowJson(from).value(QStringLiteral("party")).toObject();
        const QJsonObject b = ShowJson(into).value(QStringLiteral("party")).toObject();
        QJsonObject want = a.value(QStringLiteral("members")).toArray()[1].toObject();
        QJsonObject got = b.value(QStringLiteral("members")).toArray()[0].toObject();
        // The same member sits in slot 2 of one file and slot 1 of the other, so the slot cannot
        // match. The hints are left out as well before the rest is compared.
        want.remove(QStringLiteral("slot"));
        got.remove(QStringLiteral("slot"));
        want.remove(QStringLiteral("hints"));
        got.remove(QStringLiteral("hints"));
        QCOMPARE(got, want);
        // Without --slot, after the last member.
        const Outcome added = Cli({QStringLiteral("member"), QStringLiteral("import"), into, pk2});
        QVERIFY2(added.Status == cli::Done, qPrintable(added.Err));
        QVERIFY(added.Out.contains(QStringLiteral("as #4")));
    }

    void memberNew() {
        const QString path = Write(GoldSilver());
        const Outcome made =
            Cli({QStringLiteral("member"), QStringLiteral("new"), path, QStringLiteral("pikachu"),
                 QStringLiteral("5"), QStringLiteral("--nickname"), QStringLiteral("SPARKY"),
                 QStringLiteral("--dvs"), QStringLiteral("max"), QStringLiteral("--item"),
                 QStringLiteral("leftovers")});
        QVERIFY2(made.Status == cli::Done, qPrintable(made.Err));
        const LoadResult load = LoadState(path.toStdString());
        QVERIFY(load.Records);
        // Three members from the fixture and the new one.
        QCOMPARE(int(load.Records->PartyCount), 4);
        // The expected member is built from the same choices by the rules themselves and compared
        // as a whole, so the row checks that every option of the command line reaches them. "--dvs
        // max" stands for 15 four times over.
        rules::NewMemberChoices choices;
        choices.Dvs = {15, 15, 15, 15};
        choices.HeldItem = 146;
        const auto name = Encoded(U"SPARKY", L::NicknameWidth);
        choices.Nickname.emplace();
        std::copy(name.begin(), name.end(), choices.Nickname->begin());
        // The player is read from the saved file, as the new member takes its trainer from there.
        const auto want = rules::NewMember(25, 5, choices, PlayerOf(*load.Records));
        QVERIFY(want);
        QCOMPARE(MemberAt(*load.Records, 3), *want);
        // A full party takes a new member only in place of one.
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(Cli({QStringLiteral("member"), QStringLiteral("new"), path,
                          QStringLiteral("1"), QStringLiteral("3")})
                         .Status,
                     cli::Done);
        }
        const Outcome full = Cli({QStringLiteral("member"), QStringLiteral("new"), path,
                                  QStringLiteral("1"), QStringLiteral("3")});
        QCOMPARE(full.Status, cli::Refused);
        QVERIFY(full.Err.contains(QStringLiteral("The party is full")));
    }

    // The built program: its exit statuses and where its words go.
    void program_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: velmora-cli"
                              << "";
        QTest::newRow("a command's help") << QStringList{"set", "--help"} << 0 << "party.N.moves.N"
                                          << "";
        // The version text is matched by its beginning only, as contains is used on the output.
        QTest::newRow("version") << QStringList{"--version"} << 0 << "velmora-cli 1.0"
                                 << "";
        QTest::newRow("wrong") << QStringList{"show"} << 2 << ""
                               << "Wrong number of arguments";
        QTest::newRow("refused") << QStringList{"set", "/nonexistent/a.gs0", "money=1"} << 1 << ""
                                 << "a.gs0";
    }
    // Starts the built binary as a separate process, which also covers what Cli passes by: the
    // real argument list, the exit status and the two output channels.
    void program() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELMORA_CLI_BINARY), arguments);
        // A run that hangs or cannot start fails here, before the exit code is read.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), status);
        const QString stdoutText = QString::fromUtf8(process.readAllStandardOutput());
        const QString stderrText = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(stdoutText.contains(out), qPrintable(stdoutText));
        QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
        // Standard output must be empty exactly when the row expects nothing there, so an error
        // message sent to the wrong channel is caught.
        QCOMPARE(stdoutText.isEmpty(), out.isEmpty());
    }
};

// A core application is enough: the commands and the window's model run here without a display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
