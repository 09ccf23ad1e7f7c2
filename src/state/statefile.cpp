// Loading a state from its bytes, and saving the records: into a new file
// that takes the state's place (or, where its folder takes no new file, into
// the state in place), or into a state's bytes in memory.
//
// The file work (the POSIX calls, the new file and its rename) lives in
// fileio; here are the blocks, their decoding and the rules of each outcome.
#include "state/statefile.h"

#include "state/bag.h"
#include "state/fileio.h"
#include "state/layout.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Writes at absolute offsets, into a file or into a file's bytes in memory,
// and remembers whether any byte reached it.
class BlockWriter {
  public:
    explicit BlockWriter(int fd) : fd_(fd) {}
    explicit BlockWriter(std::vector<std::uint8_t>& image) : image_(&image) {}

    bool Write(std::size_t offset, Bytes bytes) {
        written_.push_back({offset, bytes.size()});
        if (image_ != nullptr) {
            // As a write into the file would: past the end it extends the
            // bytes, with zeros in any gap.
            if (image_->size() < offset + bytes.size()) {
                image_->resize(offset + bytes.size(), 0);
            }
            std::copy(bytes.begin(), bytes.end(),
                      image_->begin() + static_cast<std::ptrdiff_t>(offset));
            wroteAny_ = wroteAny_ || !bytes.empty();
            return true;
        }
        error_ = fileio::WriteAt(fd_, offset, bytes, wroteAny_);
        return error_ == 0;
    }
    bool Write(std::size_t offset, std::uint8_t byte) { return Write(offset, Bytes(&byte, 1)); }
    bool Fill(std::size_t offset, std::size_t count, std::uint8_t byte) {
        const std::vector<std::uint8_t> run(count, byte);
        return Write(offset, run);
    }

    bool WroteAny() const { return wroteAny_; }
    int Error() const { return error_; }
    // Every range asked for, the failed one last.
    const std::vector<ByteRange>& Written() const { return written_; }

  private:
    int fd_ = -1;
    std::vector<std::uint8_t>* image_ = nullptr;
    std::vector<ByteRange> written_;
    bool wroteAny_ = false;
    int error_ = 0;
};

template <std::size_t N> Bytes AsBytes(const std::array<std::uint8_t, N>& a) {
    return Bytes(a);
}

// Writes value big-endian into the field, limited to what its bytes hold.
bool WriteNumber(BlockWriter& out, const NumberField& field, std::uint32_t value) {
    const std::uint64_t largest = (std::uint64_t{1} << (8 * field.Width)) - 1;
    const std::uint64_t kept = std::min<std::uint64_t>(value, largest);
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < field.Width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(kept >> (8 * (field.Width - 1 - i)) & 0xFF);
    }
    return out.Write(field.Offset, Bytes(bytes.data(), field.Width));
}

template <typename T> T Within(T value, T lo, T hi) {
    return std::clamp(value, lo, hi);
}

// The original trainers' names that the options mark as edited, each its own
// 11 bytes.
bool WriteOtNames(BlockWriter& out, const StateRecords& records, const SaveOptions& opt) {
    for (std::size_t m = 0; m < layout::PartySize; ++m) {
        if (opt.WriteOtName[m] && !out.Write(layout::OtNamesOffset + m * layout::OtNameWidth,
                                             AsBytes(records.OtNames[m]))) {
            return false;
        }
    }
    return true;
}

// The blocks the bag window changed, in file order: coins, both badge bytes,
// the machines, the balls, the PC items, the Pokédex (only when the file
// holds one); then, again in file order, the options, Mom's savings (within
// 0..999999) and her mode, the box names and the Unown letters (only when
// the file holds them). A pocket goes out whole, its end byte after the
// counted slots.
bool WriteEditedBlocks(BlockWriter& out, const StateRecords& records, const EditedBlocks& edited) {
    namespace L = layout;
    if (edited.Coins && !WriteNumber(out, CoinsField, records.Coins)) {
        return false;
    }
    if (edited.Badges && !out.Write(L::BadgeOffset, AsBytes(records.Badges))) {
        return false;
    }
    if (edited.TmHm && !out.Write(L::TmHmOffset, AsBytes(records.TmHm))) {
        return false;
    }
    if (edited.Balls &&
        !out.Write(L::BallCountOffset, AsBytes(bag::EncodedPocket(records.Balls)))) {
        return false;
    }
    if (edited.PcItems &&
        !out.Write(L::PcItemCountOffset, AsBytes(bag::EncodedPocket(records.PcItems)))) {
        return false;
    }
    if (edited.Pokedex && records.Pokedex &&
        !out.Write(L::PokedexOffset, AsBytes(bag::PokedexBytes(*records.Pokedex)))) {
        return false;
    }
    if (edited.Options && !out.Write(L::OptionsOffset, records.Options)) {
        return false;
    }
    if (edited.MomSavings &&
        !WriteNumber(out, MomSavingsField,
                     std::min<std::uint32_t>(records.MomSavings, L::MomSavingsMaximum))) {
        return false;
    }
    if (edited.MomMode && !out.Write(L::MomModeOffset, records.MomMode)) {
        return false;
    }
    if (edited.BoxNames) {
        std::array<std::uint8_t, L::BoxNamesWidth> names{};
        for (std::size_t box = 0; box < L::BoxCount; ++box) {
            std::copy(records.BoxNames[box].begin(), records.BoxNames[box].end(),
                      names.begin() + static_cast<std::ptrdiff_t>(box * L::BoxNameWidth));
        }
        if (!out.Write(L::BoxNamesOffset, AsBytes(names))) {
            return false;
        }
    }
    if (edited.Unown && records.Unown && !out.Write(L::UnownOffset, AsBytes(*records.Unown))) {
        return false;
    }
    return true;
}

// Every known block, in the order saving writes them. Returns false at the
// first write that fails.
bool WriteBlocks(BlockWriter& out, const StateRecords& records, const SaveOptions& opt) {
    namespace L = layout;

    if (!out.Write(L::PlayerNameOffset, AsBytes(records.PlayerName)) ||
        !out.Write(L::RivalNameOffset, AsBytes(records.RivalName))) {
        return false;
    }

    // Species list: count, the first count entries, 0xFF in the others.
    const int partyCount =
        Within<int>(records.PartyCount, L::PartyCountMinimum, L::PartyCountMaximum);
    std::array<std::uint8_t, L::SpeciesListSpan> species{};
    species.fill(L::ListEnd);
    species[0] = static_cast<std::uint8_t>(partyCount);
    for (int i = 1; i <= partyCount; ++i) {
        species[static_cast<std::size_t>(i)] = records.PartySpecies.Entries[i - 1];
    }
    if (!out.Write(L::PartyCountOffset, AsBytes(species))) {
        return false;
    }

    // Pack: count, all 20 slots, then the end byte after the counted slots.
    const int packCount = Within<int>(records.PackCount, 0, L::PackCountMaximum);
    std::array<std::uint8_t, 1 + L::PackSlotsWidth> pack{};
    pack[0] = static_cast<std::uint8_t>(packCount);
    for (std::size_t s = 0; s < L::PackSlotCount; ++s) {
        pack[1 + 2 * s] = records.PackItems.Slots[s].Item;
        pack[2 + 2 * s] = records.PackItems.Slots[s].Quantity;
    }
    if (!out.Write(L::PackCountOffset, AsBytes(pack)) ||
        !out.Write(L::PackSlotsOffset + L::ItemSlotWidth * static_cast<std::size_t>(packCount),
                   L::ListEnd)) {
        return false;
    }

    // Key items: the 13 entries we hold. The count and the end byte stay as the
    // file has them when a longer pocket was loaded and its count left alone.
    const int keyCount = Within<int>(records.KeyCount, 0, L::KeyCountMaximum);
    if (!opt.KeepFileKeyCount &&
        !out.Write(L::KeyCountOffset, static_cast<std::uint8_t>(keyCount))) {
        return false;
    }
    if (!out.Write(L::KeyEntriesOffset, AsBytes(records.KeyItems.Entries))) {
        return false;
    }
    if (!opt.KeepFileKeyCount &&
        !out.Write(L::KeyEntriesOffset + static_cast<std::size_t>(keyCount), L::ListEnd)) {
        return false;
    }

    if (!WriteOtNames(out, records, opt)) {
        return false;
    }

    // What the bag window changed, then the save options over it.
    if (!WriteEditedBlocks(out, records, opt.Edited)) {
        return false;
    }

    if (opt.Badges && !out.Write(L::BadgeOffset, L::AllBadges)) {
        return false;
    }
    if (opt.TmHm && !out.Fill(L::TmHmOffset, L::TmHmCount, L::TmHmQuantity)) {
        return false;
    }
    if (opt.PokeDex &&
        !out.Write(L::PokedexOffset, AsBytes(bag::PokedexBytes(bag::FullPokedex())))) {
        return false;
    }
    if (opt.PokeGear && !out.Write(L::PokeGearOffset, L::FullPokeGear)) {
        return false;
    }
    if (opt.PkBalls) {
        std::array<std::uint8_t, 2 + L::BallSlotCount * L::ItemSlotWidth> balls{};
        balls[0] = static_cast<std::uint8_t>(L::BallSlotCount);
        for (std::size_t s = 0; s < L::BallSlotCount; ++s) {
            balls[1 + 2 * s] = L::BallItems[s];
            balls[2 + 2 * s] = L::BallQuantity;
        }
        balls.back() = L::ListEnd;
        if (!out.Write(L::BallCountOffset, AsBytes(balls))) {
            return false;
        }
    }

    // The player ID and the money, big-endian.
    for (const NumberField& field : NumberFields) {
        if (!WriteNumber(out, field, records.*field.Member)) {
            return false;
        }
    }

    // Party, play time and nicknames.
    std::array<std::uint8_t, L::PartyWidth> party{};
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        std::memcpy(party.data() + m * L::PartyMonWidth, records.Party[m].Bytes.data(),
                    L::PartyMonWidth);
    }
    const std::array<std::uint8_t, L::PlayTimeWidth> time = {
        static_cast<std::uint8_t>(records.PlayTime.Hours >> 8),
        static_cast<std::uint8_t>(records.PlayTime.Hours & 0xFF), records.PlayTime.Minutes};
    std::array<std::uint8_t, L::NicknamesWidth> nicks{};
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        std::memcpy(nicks.data() + m * L::NicknameWidth, records.PartyNicknames[m].data(),
                    L::NicknameWidth);
    }
    return out.Write(L::PartyOffset, AsBytes(party)) &&
           out.Write(L::PlayTimeOffset, AsBytes(time)) &&
           out.Write(L::NicknamesOffset, AsBytes(nicks));
}

} // namespace

namespace {

void DecodeBlock(const StateBlock& block, StateRecords& r) {
    namespace L = layout;
    const Bytes b(block);
    const auto at = [&](std::size_t offset, std::size_t width) {
        return b.subspan(offset - L::ReadBegin, width);
    };
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        const Bytes mon = at(L::PartyOffset + m * L::PartyMonWidth, L::PartyMonWidth);
        std::copy(mon.begin(), mon.end(), r.Party[m].Bytes.begin());
        const Bytes nick = at(L::NicknamesOffset + m * L::NicknameWidth, L::NicknameWidth);
        std::copy(nick.begin(), nick.end(), r.PartyNicknames[m].begin());
    }
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        const Bytes name = at(L::OtNamesOffset + m * L::OtNameWidth, L::OtNameWidth);
        std::copy(name.begin(), name.end(), r.OtNames[m].begin());
    }
    const Bytes time = at(L::PlayTimeOffset, L::PlayTimeWidth);
    r.PlayTime = {static_cast<std::uint16_t>(time[0] << 8 | time[1]), time[L::HoursWidth]};
    r.PartyCount = at(L::PartyCountOffset, 1)[0];
    const Bytes species = at(L::PartySpeciesOffset, L::PartySize);
    std::copy(species.begin(), species.end(), r.PartySpecies.Entries.begin());
    const Bytes player = at(L::PlayerNameOffset, L::NameWidth);
    std::copy(player.begin(), player.end(), r.PlayerName.begin());
    const Bytes rival = at(L::RivalNameOffset, L::NameWidth);
    std::copy(rival.begin(), rival.end(), r.RivalName.begin());
    r.PackCount = at(L::PackCountOffset, 1)[0];
    const Bytes pack = at(L::PackSlotsOffset, L::PackSlotsWidth);
    for (std::size_t s = 0; s < L::PackSlotCount; ++s) {
        r.PackItems.Slots[s] = {pack[2 * s], pack[2 * s + 1]};
    }
    r.KeyCount = at(L::KeyCountOffset, 1)[0];
    const Bytes keys = at(L::KeyEntriesOffset, L::KeyEntryCount);
    std::copy(keys.begin(), keys.end(), r.KeyItems.Entries.begin());
    for (const NumberField& field : NumberFields) {
        std::uint32_t value = 0;
        for (const std::uint8_t byte : at(field.Offset, field.Width)) {
            value = value << 8 | byte;
        }
        r.*field.Member = value;
    }
}

// The bag window's blocks inside the block read: coins, badges, machines and
// both pockets, each as its file bytes; and the rest of the trainer: the
// battle mode, the options, Mom's savings and mode, the current box and the
// box names.
void DecodeBagBlocks(const StateBlock& block, StateRecords& r) {
    namespace L = layout;
    const auto copy = [&block](std::size_t offset, auto& into) {
        const auto from = block.begin() + static_cast<std::ptrdiff_t>(offset - L::ReadBegin);
        std::copy(from, from + static_cast<std::ptrdiff_t>(into.size()), into.begin());
    };
    const auto number = [&block](const NumberField& field) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < field.Width; ++i) {
            value = value << 8 | block[field.Offset - L::ReadBegin + i];
        }
        return value;
    };
    const auto byte = [&block](std::size_t offset) { return block[offset - L::ReadBegin]; };
    r.Coins = number(CoinsField);
    copy(L::BadgeOffset, r.Badges);
    copy(L::TmHmOffset, r.TmHm);
    copy(L::BallCountOffset, r.Balls);
    copy(L::PcItemCountOffset, r.PcItems);
    r.BattleMode = byte(L::BattleModeOffset);
    r.Options = byte(L::OptionsOffset);
    r.MomSavings = number(MomSavingsField);
    r.MomMode = byte(L::MomModeOffset);
    r.CurrentBox = byte(L::CurrentBoxOffset);
    for (std::size_t box = 0; box < L::BoxCount; ++box) {
        copy(L::BoxNamesOffset + box * L::BoxNameWidth, r.BoxNames[box]);
    }
}

// The Pokédex lies after the block read; it is read when the file reaches
// its end, and left empty when the file is shorter.
std::optional<PokedexFlags> ReadPokedex(Bytes file) {
    namespace L = layout;
    if (file.size() < L::PokedexEnd) {
        return std::nullopt;
    }
    const Bytes bytes = file.subspan(L::PokedexOffset, L::PokedexWidth);
    PokedexFlags flags{};
    std::copy(bytes.begin(), bytes.begin() + L::PokedexFlagsWidth, flags.Caught.begin());
    std::copy(bytes.begin() + L::PokedexFlagsWidth, bytes.end(), flags.Seen.begin());
    return flags;
}

std::string LoadRefusal(const std::string& name, const std::string& reason) {
    return "Cannot load " + Quoted(name) + ": " + reason + ".";
}

std::string TooShort(std::uint64_t size) {
    return "the file is " + std::to_string(size) +
           " bytes long, but a complete state needs at least " +
           std::to_string(layout::MinimumStateSize) + " bytes";
}

// The Unown letters lie after the Pokédex; like it, they are read when the
// file reaches their end and left empty when the file is shorter.
std::optional<UnownLetters> ReadUnown(Bytes file) {
    if (file.size() < layout::UnownEnd) {
        return std::nullopt;
    }
    const Bytes bytes = file.subspan(layout::UnownOffset, layout::UnownWidth);
    UnownLetters letters{};
    std::copy(bytes.begin(), bytes.end(), letters.begin());
    return letters;
}

} // namespace

LoadResult LoadStateFromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    LoadResult result;
    if (bytes.size() < layout::MinimumStateSize) {
        result.Error = LoadRefusal(name, TooShort(bytes.size()));
        return result;
    }
    // Everything from the battle mode to the last nickname byte goes into the
    // snapshot, then the records are decoded from it.
    result.Snapshot.Size = bytes.size();
    const Bytes block = bytes.subspan(layout::ReadBegin, result.Snapshot.Block.size());
    std::copy(block.begin(), block.end(), result.Snapshot.Block.begin());
    DecodeBlock(result.Snapshot.Block, result.Records.emplace());
    DecodeBagBlocks(result.Snapshot.Block, *result.Records);
    result.Records->Pokedex = ReadPokedex(bytes);
    result.Records->Unown = ReadUnown(bytes);
    return result;
}

LoadResult LoadState(const std::string& path) {
    LoadResult result;
    if (path.empty()) {
        result.Error = "Cannot load: no file was chosen.";
        return result;
    }
    std::string reason;
    struct stat info {};
    const int fd = fileio::OpenRegular(path, O_RDONLY, reason, info);
    if (fd < 0) {
        result.Error = LoadRefusal(path, reason);
        return result;
    }
    fileio::FileHandle file(fd);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < layout::MinimumStateSize) {
        result.Error = LoadRefusal(path, TooShort(size));
        return result;
    }
    // A state of the usual size is read whole and kept; of a larger file only
    // the part that loading decodes is read.
    const bool keep = size <= KeptImageLimit;
    std::vector<std::uint8_t> bytes(keep ? size : std::min<std::uint64_t>(size, layout::UnownEnd));
    if (reason = fileio::ReadAt(file.get(), 0, bytes); !reason.empty()) {
        result.Error = LoadRefusal(path, reason);
        return result;
    }
    file.Close();
    result = LoadStateFromBytes(bytes, path);
    result.Snapshot.Size = size;
    if (keep) {
        result.Image = std::move(bytes);
    }
    return result;
}

DiskCheck CompareWithDisk(const std::string& path, const StateSnapshot& loaded) {
    std::string reason;
    struct stat info {};
    const int fd = fileio::OpenRegular(path, O_RDONLY, reason, info);
    if (fd < 0) {
        return DiskCheck::Unreadable;
    }
    fileio::FileHandle file(fd);
    if (static_cast<std::uint64_t>(info.st_size) != loaded.Size) {
        return DiskCheck::Changed;
    }
    StateBlock now;
    if (!fileio::ReadAt(file.get(), layout::ReadBegin, now).empty()) {
        return DiskCheck::Unreadable;
    }
    return now == loaded.Block ? DiskCheck::Same : DiskCheck::Changed;
}

SaveResult SaveStateToBytes(std::vector<std::uint8_t>& bytes, const StateRecords& records,
                            const SaveOptions& options) {
    BlockWriter out(bytes);
    WriteBlocks(out, records, options); // a write into memory does not fail
    SaveResult result;
    result.Ok = true;
    result.Written = out.Written();
    return result;
}

namespace {

// What a new state file starts from before the blocks go over it: the bytes
// a load kept, or else a file on disk.
struct Base {
    Bytes Image; // used when not empty
    int Fd = -1;
    std::uint64_t Size = 0;
};

// What the new file takes over from the file it replaces.
struct Kept {
    std::optional<mode_t> Mode; // else the new file's own, 0644 less the umask
    bool Owner = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

struct Replacement {
    bool Done = false;   // the new file took the target's place
    int CreateError = 0; // why the new file could not be created
    int RenameError = 0; // why it could not take the target's place
    std::string Reason;  // the failure; after Done, of the folder's flush
    std::vector<ByteRange> Written;
};

// Writes the state into a new file beside target: the base, the blocks over
// it, the kept owner and permissions. Flushes it and renames it over target.
// Until the rename, target is untouched; any failure removes the new file.
Replacement Replace(const std::string& target, const Base& base, const Kept& kept,
                    const StateRecords& records, const SaveOptions& options) {
    Replacement r;
    fileio::NewFile file(target);
    if (const int error = file.Create(kept.Mode ? 0600 : 0644)) {
        r.CreateError = error;
        r.Reason = fileio::ErrorText("could not create a new file in its folder", error);
        return r;
    }
    bool wroteAny = false;
    if (!base.Image.empty()) {
        if (const int error = fileio::WriteAt(file.fd(), 0, base.Image, wroteAny)) {
            r.Reason = fileio::ErrorText("write error", error);
            return r;
        }
    } else if (r.Reason = fileio::CopyFile(base.Fd, file.fd(), base.Size); !r.Reason.empty()) {
        return r;
    }
    BlockWriter out(file.fd());
    if (!WriteBlocks(out, records, options)) {
        r.Reason = fileio::ErrorText("write error", out.Error());
        return r;
    }
    // The owner first: a change of owner clears the set-id bits. Where we may
    // not give the file its owner, the group alone may still be ours to give.
    const auto& calls = fileio::Calls();
    if (kept.Owner && calls.Fchown(file.fd(), kept.Uid, kept.Gid) != 0) {
        if (errno != EPERM ||
            (calls.Fchown(file.fd(), static_cast<uid_t>(-1), kept.Gid) != 0 && errno != EPERM)) {
            r.Reason = fileio::ErrorText("could not give the new file its owner", errno);
            return r;
        }
    }
    // A file system without permissions of its own (one for Windows, or on a
    // server) may refuse them; the new file then keeps its own, 0600 at most.
    struct stat made {};
    if (kept.Mode && (::fstat(file.fd(), &made) != 0 || (made.st_mode & 07777) != *kept.Mode) &&
        calls.Fchmod(file.fd(), *kept.Mode) != 0 && errno != EPERM && errno != EOPNOTSUPP) {
        r.Reason = fileio::ErrorText("could not give the new file its permissions", errno);
        return r;
    }
    if (r.Reason = file.Finish(); !r.Reason.empty()) {
        return r;
    }
    if (const int error = file.Replace()) {
        r.RenameError = error;
        r.Reason = fileio::ErrorText("could not put the new file in its place", error);
        return r;
    }
    r.Done = true;
    r.Written = out.Written();
    r.Reason = file.SyncFolder();
    return r;
}

bool Refused(int error) {
    return error == EACCES || error == EPERM;
}

// The outcome of a save, from what it did to the file at path.
class SaveOutcome {
  public:
    explicit SaveOutcome(std::string path) : path_(std::move(path)) {}
    SaveResult Fail(const std::string& reason, bool partly) {
        result_.PartlyWritten = partly;
        result_.Error = "Cannot save " + Quoted(path_) + ": " + reason + "." +
                        (partly ? " The file may be partly written." : " Nothing was written.");
        result_.Ok = false;
        return result_;
    }
    // A replacement that failed before the rename wrote nothing to the file;
    // after it, the file holds the new state, of which only the flush of the
    // folder is in doubt.
    SaveResult From(const Replacement& r) {
        if (!r.Done) {
            return Fail(r.Reason, false);
        }
        result_.Written = r.Written;
        if (!r.Reason.empty()) {
            return Fail("the new state took the file's place, but " + r.Reason, true);
        }
        result_.Ok = true;
        return result_;
    }
    SaveResult& Result() { return result_; }

  private:
    std::string path_;
    SaveResult result_;
};

// The save of before: the blocks written into the file itself, flushed.
SaveResult SaveInPlace(SaveOutcome& outcome, fileio::FileHandle& file, const StateRecords& records,
                       const SaveOptions& options) {
    const std::string how = " (its folder takes no new file, so the state was written in place)";
    BlockWriter out(file.get());
    const bool wrote = WriteBlocks(out, records, options);
    outcome.Result().Written = out.Written();
    if (!wrote) {
        return outcome.Fail(fileio::ErrorText("write error", out.Error()) + how, out.WroteAny());
    }
    if (const std::string reason = fileio::FlushAndClose(file); !reason.empty()) {
        return outcome.Fail(reason + how, true);
    }
    outcome.Result().Ok = true;
    return outcome.Result();
}

} // namespace

SaveResult SaveState(const std::string& path, const StateRecords& records,
                     const SaveOptions& options) {
    if (path.empty()) {
        SaveResult result;
        result.Error = "Cannot save: no file is loaded. Nothing was written.";
        return result;
    }
    SaveOutcome outcome(path);
    // A symbolic link keeps pointing where it did: the file it leads to is
    // the one replaced.
    const std::string target = fileio::FollowLinks(path);
    std::string reason;
    struct stat info {};
    // Opened for writing, so that a file we may not write is refused, and
    // for the write in place when the folder takes no new file.
    const int fd = fileio::OpenRegular(target, O_RDWR, reason, info);
    if (fd < 0) {
        return outcome.Fail(reason, false);
    }
    fileio::FileHandle file(fd);
    const Base base{{}, fd, static_cast<std::uint64_t>(info.st_size)};
    const Kept kept{info.st_mode & 07777, true, info.st_uid, info.st_gid};
    const Replacement replaced = Replace(target, base, kept, records, options);
    if (replaced.Done || !(Refused(replaced.CreateError) || Refused(replaced.RenameError))) {
        return outcome.From(replaced);
    }
    return SaveInPlace(outcome, file, records, options);
}

SaveResult SaveStateAs(const std::string& target, const SaveBase& base, const StateRecords& records,
                       const SaveOptions& options) {
    if (target.empty()) {
        SaveResult result;
        result.Error = "Cannot save: no file was chosen. Nothing was written.";
        return result;
    }
    SaveOutcome outcome(target);
    const std::string to = fileio::FollowLinks(target);
    Kept kept;
    struct stat info {};
    if (::stat(to.c_str(), &info) == 0) {
        // A file that is there is replaced, and keeps its owner and permissions.
        if (S_ISDIR(info.st_mode)) {
            return outcome.Fail("it is a folder; choose a file name", false);
        }
        if (!S_ISREG(info.st_mode)) {
            return outcome.Fail("it is not a regular file", false);
        }
        if (::access(to.c_str(), W_OK) != 0) {
            return outcome.Fail(fileio::ReasonOf(errno), false);
        }
        kept = {info.st_mode & 07777, true, info.st_uid, info.st_gid};
    } else if (errno != ENOENT) {
        return outcome.Fail(fileio::ReasonOf(errno), false);
    }

    // The state as loaded: the bytes kept at load, else the loaded file.
    Base from{base.Image};
    fileio::FileHandle source;
    struct stat sourceInfo {};
    if (base.Image.empty()) {
        std::string reason;
        source.Reset(fileio::OpenRegular(base.Path, O_RDONLY, reason, sourceInfo));
        if (source.get() < 0) {
            const bool gone = ::access(base.Path.c_str(), F_OK) != 0 && errno == ENOENT;
            return outcome.Fail(gone ? "the loaded file " + Quoted(base.Path) +
                                           " is gone, and a state of its size is not kept in "
                                           "memory"
                                     : "cannot read the loaded file " + Quoted(base.Path) + ": " +
                                           reason,
                                false);
        }
        from.Fd = source.get();
        from.Size = static_cast<std::uint64_t>(sourceInfo.st_size);
    } else if (::stat(base.Path.c_str(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        sourceInfo.st_mode = 0; // gone: the new file's own permissions
    }
    // A new file has the loaded file's permissions, when it is still there.
    if (!kept.Mode && sourceInfo.st_mode != 0) {
        kept.Mode = sourceInfo.st_mode & 0777;
    }
    return outcome.From(Replace(to, from, kept, records, options));
}

} // namespace velmora
