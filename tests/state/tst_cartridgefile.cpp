// The cartridge's memory on disk: the game's ".sav" is read only when it is
// one (its size, its checks), with its clock bytes kept; a save of an edited
// image writes exactly the bytes that changed, into the ".sav" or into the
// state at the image's offset, by a new file renamed into place; a failure
// at any step leaves the file as it was; a file changed since it was read is
// not written.
#include "state/blocks.h"
#include "state/cartridgefile.h"
#include "support/cartridgegen.h"
#include "support/failingcalls.h"
#include "support/statefixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using fixture::Bytes;
using fixture::Call;
using Failures = std::vector<fixture::Failure>;

Q_DECLARE_METATYPE(Failures)

namespace {

constexpr std::uint32_t StateSeed = 4;

fixture::CartridgePlan Plan() {
    fixture::CartridgePlan plan;
    plan.Player = fixture::PlayerOfState(fixture::SaneState(StateSeed));
    plan.Boxes[0] = {{25, 12}, {172, 5, true}};
    plan.Boxes[4] = {{152, 9}};
    plan.CurrentBox = 4;
    plan.Fill = true;
    return plan;
}

// The image with a member put in box 1 and one moved from the box in use
// (box 5) to box 1: writes into box 1 and both copies of box 5.
CartridgeImage Edited(CartridgeImage image) {
    const BoxMember member = fixture::MakeBoxMember({133, 20}, Plan().Player, 2);
    cart::PutIn(image, {0, 2}, member);
    cart::MoveMember(image, {4, 0}, {0, 0});
    return image;
}

// The file's bytes as a save of `edited` over `before` at `base` leaves them.
Bytes Expected(Bytes before, std::size_t base, const CartridgeImage& asRead,
               CartridgeImage edited) {
    for (const ByteRange& r : CartridgeWrites(base, asRead, edited)) {
        std::copy_n(edited.begin() + static_cast<std::ptrdiff_t>(r.Offset - base), r.Length,
                    before.begin() + static_cast<std::ptrdiff_t>(r.Offset));
    }
    return before;
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

QStringList Names(const std::string& folder) {
    QStringList names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names << QString::fromStdString(entry.path().filename().string());
    }
    names.sort();
    return names;
}

} // namespace

class TestCartridgeFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int serial_ = 0;

    // A file alone in a folder of its own.
    std::string Write(const char* name, const Bytes& bytes) {
        const std::string folder = dir_.filePath(QString("f%1").arg(++serial_)).toStdString();
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/" + name;
        fixture::WriteFile(path, bytes);
        return path;
    }

    // The number of block writes of a save of Edited() into a ".sav".
    int WritesOfASave() {
        const CartridgeImage image = fixture::MakeCartridge(Plan());
        const std::string path = Write("gold.sav", fixture::SavBytes(image, 0));
        const SavRead read = ReadSavFile(path);
        fixture::FailingCalls calls;
        SaveSavFile(path, *read.Sav, Edited(read.Sav->Image));
        return calls.Count(Call::Write);
    }

  private slots:
    // A ".sav" is 32 KiB, or that and a clock of up to 64 bytes, which is
    // kept as it is; any other size is refused with the name and the rule.
    void savSizes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one byte short") << 0x7FFF << false;
        QTest::newRow("the image alone") << 0x8000 << true;
        QTest::newRow("one clock byte") << 0x8001 << true;
        QTest::newRow("a clock of 44 bytes") << 0x8000 + 44 << true;
        QTest::newRow("a clock of 48 bytes") << 0x8000 + 48 << true;
        QTest::newRow("a clock of 64 bytes") << 0x8000 + 64 << true;
        QTest::newRow("65 bytes more") << 0x8000 + 65 << false;
        QTest::newRow("two images") << 0x10000 << false;
    }
    void savSizes() {
        QFETCH(int, size);
        QFETCH(bool, taken);
        const CartridgeImage image = fixture::MakeCartridge(Plan());
        Bytes bytes = fixture::SavBytes(image, 64, 9);
        bytes.resize(std::size_t(size), 0x5A);
        for (const bool fromDisk : {false, true}) {
            const SavRead read =
                fromDisk ? ReadSavFile(Write("gold.sav", bytes)) : DecodeSav(bytes, "gold.sav");
            QCOMPARE(read.Sav.has_value(), taken);
            if (taken) {
                QVERIFY(read.Error.empty());
                QVERIFY(read.Sav->Image == image);
                QCOMPARE(read.Sav->Tail, Bytes(bytes.begin() + 0x8000, bytes.end()));
            } else {
                QVERIFY2(
                    Contains(read.Error, "gold.sav") &&
                        Contains(read.Error, (" (" + std::to_string(size) + " byte").c_str()) &&
                        Contains(read.Error, "a save of the game holds 32768 bytes, or that "
                                             "and a clock of at most 64 bytes."),
                    read.Error.c_str());
            }
        }
    }

    // A file of the right size that holds no complete save is refused with
    // what is wrong; the ID of another player is said, not refused.
    void savChecks_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("whole") << -1 << 0 << QString();
        QTest::newRow("no save") << 0x2D6B << 0
                                 << "Cannot open \"gold.sav\": it holds no save of the game (the "
                                    "check values at 0x2008 and 0x2D6B are not 0x63 and 0x7F).";
        QTest::newRow("a broken checksum")
            << 0x2300 << 0x100
            << "Cannot open \"gold.sav\": the checksum at 0x2D69 does not "
               "match the save's data.";
        QTest::newRow("a damaged box") << int(cart::StoredBoxOffset(0)) + 3 << 0x00
                                       << "Cannot open \"gold.sav\": the list of box 1 is "
                                          "damaged.";
    }
    void savChecks() {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(QString, error);
        CartridgeImage image = fixture::MakeCartridge(Plan());
        if (offset >= 0) {
            image[offset] = static_cast<std::uint8_t>(value > 0xFF ? image[offset] ^ 1 : value);
        }
        const SavRead read = DecodeSav(fixture::SavBytes(image, 0), "gold.sav");
        QCOMPARE(QString::fromStdString(read.Error), error);
        QCOMPARE(read.Sav.has_value(), error.isEmpty());
    }

    void savSaysWhenItsPlayerIsAnother() {
        const Bytes bytes = fixture::SavBytes(fixture::MakeCartridge(Plan()), 0);
        QVERIFY(!DecodeSav(bytes, "gold.sav").IdDiffers);
        QVERIFY(!DecodeSav(bytes, "gold.sav", 12345).IdDiffers);
        const SavRead other = DecodeSav(bytes, "gold.sav", 54321);
        QVERIFY(other.Sav);
        QVERIFY(other.IdDiffers);
    }

    // What is not a regular file is refused at once, a FIFO without waiting
    // for a writer, a large file from its size without a read.
    void savNotAFile() {
        QCOMPARE(QString::fromStdString(ReadSavFile(dir_.filePath("none.sav").toStdString()).Error),
                 "Cannot open \"" + dir_.filePath("none.sav") + "\": the file does not exist.");
        const std::string fifo = dir_.filePath("pipe.sav").toStdString();
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        QVERIFY(Contains(ReadSavFile(fifo).Error, "it is not a regular file"));
        QVERIFY(Contains(ReadSavFile(dir_.path().toStdString()).Error, "not a regular file"));
        const std::string big = Write("big.sav", {});
        QCOMPARE(::truncate(big.c_str(), off_t{1} << 32), 0);
        fixture::FailingCalls calls;
        QVERIFY(Contains(ReadSavFile(big).Error, "(4294967296 bytes)"));
        QCOMPARE(calls.Count(Call::Read), 0);
    }

    // Read, edited and saved, a ".sav" changes in exactly the ranges the
    // edit changed and keeps its clock bytes; read again it is the edited
    // image. A save without an edit leaves the file alone.
    void savRoundTrips_data() {
        QTest::addColumn<int>("clock");
        QTest::newRow("without a clock") << 0;
        QTest::newRow("with a clock of 48 bytes") << 48;
    }
    void savRoundTrips() {
        QFETCH(int, clock);
        const Bytes before = fixture::SavBytes(fixture::MakeCartridge(Plan()), std::size_t(clock));
        const std::string path = Write("gold.sav", before);
        const SavRead read = ReadSavFile(path);
        QVERIFY2(read.Sav, read.Error.c_str());

        const ino_t inode = InodeOf(path);
        const SaveResult same = SaveSavFile(path, *read.Sav, read.Sav->Image);
        QVERIFY2(same.Ok, same.Error.c_str());
        QVERIFY(same.Written.empty());
        QCOMPARE(InodeOf(path), inode);
        QCOMPARE(fixture::ReadFile(path), before);

        const CartridgeImage edited = Edited(read.Sav->Image);
        const SaveResult saved = SaveSavFile(path, *read.Sav, edited);
        QVERIFY2(saved.Ok, saved.Error.c_str());
        CartridgeImage written = edited;
        const std::vector<ByteRange> ranges = CartridgeWrites(0, read.Sav->Image, written);
        QCOMPARE(saved.Written, ranges);
        QVERIFY(!ranges.empty());
        const Bytes after = fixture::ReadFile(path);
        QCOMPARE(fixture::FirstDifference(after, Expected(before, 0, read.Sav->Image, edited)),
                 QString());
        QCOMPARE(Bytes(after.begin() + 0x8000, after.end()),
                 Bytes(before.begin() + 0x8000, before.end()));

        const SavRead again = ReadSavFile(path);
        QVERIFY2(again.Sav, again.Error.c_str());
        QVERIFY(again.Sav->Image == written);
        QCOMPARE(cart::ReadBox(again.Sav->Image, 0), cart::ReadBox(edited, 0));
        QCOMPARE(cart::ReadBox(again.Sav->Image, 4), cart::ReadBox(edited, 4));
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"gold.sav"});
    }

    // A save never writes over a file that changed since it was read: not
    // over other bytes, not over a file of another size.
    void savChangedOnDiskIsNotWritten_data() {
        QTest::addColumn<int>("offset"); // -1: the clock bytes dropped
        QTest::newRow("a box byte") << 0x4100;
        QTest::newRow("the last clock byte") << 0x8000 + 47;
        QTest::newRow("the clock dropped") << -1;
    }
    void savChangedOnDiskIsNotWritten() {
        QFETCH(int, offset);
        const Bytes before = fixture::SavBytes(fixture::MakeCartridge(Plan()), 48);
        const std::string path = Write("gold.sav", before);
        const SavRead read = ReadSavFile(path);
        QVERIFY(read.Sav);
        Bytes now = before;
        if (offset < 0) {
            now.resize(0x8000);
        } else {
            now[offset] ^= 0x01;
        }
        fixture::WriteFile(path, now);
        const SaveResult r = SaveSavFile(path, *read.Sav, Edited(read.Sav->Image));
        QVERIFY(!r.Ok);
        QCOMPARE(QString::fromStdString(r.Error),
                 QString::fromStdString("Cannot save \"" + path +
                                        "\": the file changed on disk since it was read. "
                                        "Nothing was written."));
        QCOMPARE(fixture::ReadFile(path), now);
    }

    // A failure at any step leaves the ".sav" byte for byte as it was and
    // no new file behind; a folder that takes no new file gets the ranges
    // written in place.
    void savFailureLeavesTheFileAlone_data() {
        QTest::addColumn<Failures>("failures");
        QTest::newRow("opening it to compare") << Failures{{Call::Open, 1, EIO}};
        QTest::newRow("reading it to compare") << Failures{{Call::Read, 1, EIO}};
        QTest::newRow("creating the new file") << Failures{{Call::Create, 1, ENOSPC}};
        QTest::newRow("copying its bytes") << Failures{{Call::Copy, 1, EIO}};
        const int writes = WritesOfASave();
        QVERIFY(writes >= 3);
        for (int k = 1; k <= writes; ++k) {
            QTest::addRow("range write %d of %d", k, writes) << Failures{{Call::Write, k, ENOSPC}};
        }
        QTest::newRow("giving the owner") << Failures{{Call::Chown, 1, EIO}};
        QTest::newRow("giving the permissions") << Failures{{Call::Chmod, 1, EIO}};
        QTest::newRow("flushing the new file") << Failures{{Call::Sync, 1, EIO}};
        // The first close is of the file as compared.
        QTest::newRow("closing the new file") << Failures{{Call::Close, 2, EIO}};
        QTest::newRow("renaming it over the file") << Failures{{Call::Rename, 1, EIO}};
    }
    void savFailureLeavesTheFileAlone() {
        QFETCH(Failures, failures);
        const Bytes before = fixture::SavBytes(fixture::MakeCartridge(Plan()), 48);
        const std::string path = Write("gold.sav", before);
        const SavRead read = ReadSavFile(path);
        QVERIFY(read.Sav);
        const ino_t inode = InodeOf(path);
        SaveResult r;
        {
            fixture::FailingCalls calls(failures);
            r = SaveSavFile(path, *read.Sav, Edited(read.Sav->Image));
            const fixture::Failure& last = failures.back();
            QVERIFY2(calls.Count(last.Step) >= last.Nth, "the step was never reached");
        }
        QVERIFY(!r.Ok);
        QVERIFY(!r.PartlyWritten);
        QVERIFY2(Contains(r.Error, "Nothing was written.") && Contains(r.Error, path.c_str()),
                 r.Error.c_str());
        QCOMPARE(fixture::ReadFile(path), before);
        QCOMPARE(InodeOf(path), inode);
        QCOMPARE(Names(fileio::FolderOf(path)), QStringList{"gold.sav"});
    }
    void savInPlaceWhereTheFolderTakesNoNewFile() {
        const Bytes before = fixture::SavBytes(fixture::MakeCartridge(Plan()), 44);
        const std::string path = Write("gold.sav", before);
        const SavRead read = ReadSavFile(path);
        const ino_t inode = InodeOf(path);
        const CartridgeImage edited = Edited(read.Sav->Image);
        SaveResult r;
        {
            fixture::FailingCalls calls({{Call::Create, 0, EACCES}});
            r = SaveSavFile(path, *read.Sav, edited);
        }
        QVERIFY2(r.Ok, r.Error.c_str());
        QCOMPARE(InodeOf(path), inode);
        QCOMPARE(fixture::ReadFile(path), Expected(before, 0, read.Sav->Image, edited));
    }

    // An image found in a state is saved into the state at its offset: the
    // ranges moved by the offset, every other byte as it was; the state then
    // loads and the image is found again, edited. With the records' blocks in
    // the same save, both go in by one new file.
    void stateRoundTrips() {
        const std::size_t offset = 0x9A31;
        Bytes before = fixture::SaneState(StateSeed, 0x20000);
        fixture::EmbedCartridge(before, offset, fixture::MakeCartridge(Plan()));
        const std::string path = Write("gold.gs0", before);
        const LoadResult loaded = LoadState(path);
        QVERIFY(loaded.Image);
        const CartridgeSearch search = FindCartridge(*loaded.Image);
        QCOMPARE(search.Offset(), std::optional<std::size_t>(offset));
        CartridgeImage asRead{};
        std::copy_n(loaded.Image->begin() + offset, asRead.size(), asRead.begin());

        const CartridgeImage edited = Edited(asRead);
        const SaveResult r = SaveCartridgeInState(path, offset, asRead, edited);
        QVERIFY2(r.Ok, r.Error.c_str());
        CartridgeImage written = edited;
        QCOMPARE(r.Written, CartridgeWrites(offset, asRead, written));
        QVERIFY(r.Written.front().Offset >= offset);
        const Bytes after = fixture::ReadFile(path);
        QCOMPARE(fixture::FirstDifference(after, Expected(before, offset, asRead, edited)),
                 QString());
        const CartridgeSearch again = FindCartridge(after);
        QCOMPARE(again.Offset(), std::optional<std::size_t>(offset));
        QVERIFY(std::equal(written.begin(), written.end(), after.begin() + offset));

        // The records and the image in one save.
        StateRecords records = *LoadState(path).Records;
        records.Money = 4321;
        CartridgeImage more = written;
        QVERIFY(cart::TakeOut(more, {0, 0}));
        std::vector<ByteRange> ranges = CartridgeWrites(offset, written, more);
        const SaveResult both = SaveFileWith(path, [&](BlockWriter& out) {
            return WriteBlocks(out, records, {}) && WriteCartridgeRanges(out, offset, more, ranges);
        });
        QVERIFY2(both.Ok, both.Error.c_str());
        const Bytes last = fixture::ReadFile(path);
        QCOMPARE(LoadState(path).Records->Money, std::uint32_t{4321});
        QVERIFY(std::equal(more.begin(), more.end(), last.begin() + offset));

        // The same by SaveStateWithCartridge, which checks the image first.
        records.Money = 1234;
        CartridgeImage moved = more;
        QVERIFY(cart::MoveMember(moved, {0, 0}, {4, 0}));
        const SaveResult joined = SaveStateWithCartridge(path, records, {}, offset, more, moved);
        QVERIFY2(joined.Ok, joined.Error.c_str());
        const Bytes now = fixture::ReadFile(path);
        QCOMPARE(LoadState(path).Records->Money, std::uint32_t{1234});
        CartridgeImage refreshed = moved;
        cart::RefreshChecksums(more, refreshed);
        QVERIFY(std::equal(refreshed.begin(), refreshed.end(), now.begin() + offset));
    }

    // Into a state, a save refuses a file whose image changed since it was
    // read, and ranges that would fall on the state's own blocks (an image
    // found over them can be no copy an emulator keeps).
    void stateRefusals() {
        const std::size_t offset = 0x10000;
        Bytes before = fixture::SaneState(StateSeed, 0x20000);
        fixture::EmbedCartridge(before, offset, fixture::MakeCartridge(Plan()));
        const std::string path = Write("gold.gs0", before);
        CartridgeImage asRead{};
        std::copy_n(before.begin() + offset, asRead.size(), asRead.begin());

        Bytes changed = before;
        changed[offset + cart::StoredBoxOffset(0) + 0x30] ^= 0x01;
        fixture::WriteFile(path, changed);
        SaveResult r = SaveCartridgeInState(path, offset, asRead, Edited(asRead));
        QVERIFY(!r.Ok);
        QVERIFY2(Contains(r.Error, "changed on disk since it was read. Nothing was written."),
                 r.Error.c_str());
        QCOMPARE(fixture::ReadFile(path), changed);
        // With the records in the same save, neither is written.
        StateRecords records = *LoadStateFromBytes(changed, "gold.gs0").Records;
        records.Money = 4321;
        r = SaveStateWithCartridge(path, records, {}, offset, asRead, Edited(asRead));
        QVERIFY(!r.Ok);
        QVERIFY2(Contains(r.Error, "changed on disk since it was read. Nothing was written."),
                 r.Error.c_str());
        QCOMPARE(fixture::ReadFile(path), changed);
        fixture::WriteFile(path, before);

        // An image read at 0 and edited where the state keeps its party.
        CartridgeImage atZero{};
        std::copy_n(before.begin(), atZero.size(), atZero.begin());
        CartridgeImage edited = atZero;
        edited[layout::PartyOffset] ^= 0x01;
        r = SaveCartridgeInState(path, 0, atZero, edited);
        QVERIFY(!r.Ok);
        QCOMPARE(QString::fromStdString(r.Error),
                 QString::fromStdString("Cannot save \"" + path +
                                        "\": the cartridge's memory at 0x0 would be written over "
                                        "the state's own data at 0x3B4A. Nothing was written."));
        QCOMPARE(fixture::ReadFile(path), before);
        // So is the last of them: a roaming beast's last byte.
        edited = atZero;
        edited[0x3E4E] ^= 0x01;
        r = SaveCartridgeInState(path, 0, atZero, edited);
        QVERIFY(!r.Ok);
        QVERIFY2(Contains(r.Error, "the state's own data at 0x3E4E"), r.Error.c_str());
        QCOMPARE(fixture::ReadFile(path), before);
    }

    // tools/make_cartridge writes a .sav that reads back whole, with its
    // clock, and a state with an image that the search finds where it was
    // put, every other byte of the state as it was.
    void toolMakesFilesThatRead() {
        const auto run = [](const QStringList& arguments) {
            QProcess tool;
            tool.start(QStringLiteral(MAKE_CARTRIDGE), arguments);
            return tool.waitForFinished(60000) ? tool.exitCode() : -1;
        };
        const QString sav = dir_.filePath("made.sav");
        QCOMPARE(run({"--clock", "48", "--seed", "7", sav}), 0);
        const SavRead read = ReadSavFile(sav.toStdString());
        QVERIFY2(read.Sav, read.Error.c_str());
        QCOMPARE(read.Sav->Tail.size(), std::size_t{48});
        QCOMPARE(cart::SavedPlayerId(read.Sav->Image), std::uint16_t{12345});
        QCOMPARE(int(cart::ReadBox(read.Sav->Image, 1).Count), 20);

        const Bytes state = fixture::SaneState(StateSeed, 0x30000);
        const std::string statePath = Write("in.gs0", state);
        const QString out = dir_.filePath("out.gs0");
        QCOMPARE(run({"--state", QString::fromStdString(statePath), "--embed", "0x9000", out}), 0);
        const Bytes made = fixture::ReadFile(out.toStdString());
        QCOMPARE(FindCartridge(made).Offset(), std::optional<std::size_t>(0x9000));
        QVERIFY(std::equal(state.begin(), state.begin() + 0x9000, made.begin()));
        QVERIFY(std::equal(state.begin() + 0x11000, state.end(), made.begin() + 0x11000));

        QCOMPARE(run({"--name", "GOLD!", sav}), 2);
        QCOMPARE(run({"--clock", "65", sav}), 2);
        QCOMPARE(run({"--embed", "0", sav}), 2);
    }
};

QTEST_GUILESS_MAIN(TestCartridgeFile)
#include "tst_cartridgefile.moc"
