// Loading and saving a state file in place.
//
// File access uses the POSIX calls (open, fstat, pread, pwrite, fsync): the
// standard library can neither refuse a FIFO without blocking on it nor flush
// a file to disk before we report a save as done.
#include "state/statefile.h"

#include "state/bag.h"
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

std::string ReasonOf(int error) {
    switch (error) {
    case ENOENT:
        return "the file does not exist";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "it is not a regular file";
    default:
        return std::strerror(error);
    }
}

// An open file descriptor, closed when it goes out of scope unless Close()
// was called (whose result a save must check).
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // 0 on success, else the errno of close.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Opens an existing regular file; never creates one and never blocks on a
// FIFO or device. On failure returns -1 and sets reason; else sets size.
int OpenRegular(const std::string& path, int flags, std::string& reason, std::uint64_t& size) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reason = ReasonOf(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = ReasonOf(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

// Writes at absolute offsets and remembers whether any byte reached the file.
class BlockWriter {
  public:
    explicit BlockWriter(int fd) : fd_(fd) {}

    bool Write(std::size_t offset, Bytes bytes) {
        written_.push_back({offset, bytes.size()});
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(n);
            wroteAny_ = true;
        }
        return true;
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
    int fd_;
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
// holds one). A pocket goes out whole, its end byte after the counted slots.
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

// Fills into with the bytes from offset on. Returns an empty string, or the
// reason it could not.
std::string ReadAt(int fd, std::size_t offset, std::span<std::uint8_t> into) {
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n =
            ::pread(fd, into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return "read error: " + std::string(std::strerror(errno));
        }
        if (n == 0) {
            return "read error: the file ended early";
        }
        got += static_cast<std::size_t>(n);
    }
    return {};
}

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
// both pockets, each as its file bytes.
void DecodeBagBlocks(const StateBlock& block, StateRecords& r) {
    namespace L = layout;
    const auto copy = [&block](std::size_t offset, auto& into) {
        const auto from = block.begin() + static_cast<std::ptrdiff_t>(offset - L::ReadBegin);
        std::copy(from, from + static_cast<std::ptrdiff_t>(into.size()), into.begin());
    };
    std::uint32_t coins = 0;
    for (std::size_t i = 0; i < CoinsField.Width; ++i) {
        coins = coins << 8 | block[CoinsField.Offset - L::ReadBegin + i];
    }
    r.Coins = coins;
    copy(L::BadgeOffset, r.Badges);
    copy(L::TmHmOffset, r.TmHm);
    copy(L::BallCountOffset, r.Balls);
    copy(L::PcItemCountOffset, r.PcItems);
}

// The Pokédex lies after the block read; it is read when the file reaches
// its end, and left empty when the file is shorter. Returns an empty string,
// or the reason it could not be read.
std::string ReadPokedex(int fd, std::uint64_t size, std::optional<PokedexFlags>& pokedex) {
    namespace L = layout;
    pokedex.reset();
    if (size < L::PokedexEnd) {
        return {};
    }
    std::array<std::uint8_t, L::PokedexWidth> bytes{};
    if (std::string reason = ReadAt(fd, L::PokedexOffset, bytes); !reason.empty()) {
        return reason;
    }
    PokedexFlags& flags = pokedex.emplace();
    std::copy(bytes.begin(), bytes.begin() + L::PokedexFlagsWidth, flags.Caught.begin());
    std::copy(bytes.begin() + L::PokedexFlagsWidth, bytes.end(), flags.Seen.begin());
    return {};
}

} // namespace

LoadResult LoadState(const std::string& path) {
    LoadResult result;
    // Every refusal sets the error and returns result itself, so that the
    // result is built in place.
    const auto refuse = [&](const std::string& reason) {
        result.Error = "Cannot load " + Quoted(path) + ": " + reason + ".";
    };
    if (path.empty()) {
        result.Error = "Cannot load: no file was chosen.";
        return result;
    }

    std::string reason;
    std::uint64_t size = 0;
    const int fd = OpenRegular(path, O_RDONLY, reason, size);
    if (fd < 0) {
        refuse(reason);
        return result;
    }
    FileHandle file(fd);
    if (size < layout::MinimumStateSize) {
        refuse("the file is " + std::to_string(size) +
               " bytes long, but a complete state needs at least " +
               std::to_string(layout::MinimumStateSize) + " bytes");
        return result;
    }
    // One read of everything from the player ID to the last nickname byte,
    // straight into the snapshot (it is filled whole or the load refused).
    result.Snapshot.Size = size;
    if (reason = ReadAt(file.get(), layout::ReadBegin, result.Snapshot.Block); !reason.empty()) {
        refuse(reason);
        return result;
    }
    std::optional<PokedexFlags> pokedex;
    if (reason = ReadPokedex(file.get(), size, pokedex); !reason.empty()) {
        refuse(reason);
        return result;
    }
    file.Close();
    DecodeBlock(result.Snapshot.Block, result.Records.emplace());
    DecodeBagBlocks(result.Snapshot.Block, *result.Records);
    result.Records->Pokedex = pokedex;
    return result;
}

DiskCheck CompareWithDisk(const std::string& path, const StateSnapshot& loaded) {
    std::string reason;
    std::uint64_t size = 0;
    const int fd = OpenRegular(path, O_RDONLY, reason, size);
    if (fd < 0) {
        return DiskCheck::Unreadable;
    }
    FileHandle file(fd);
    if (size != loaded.Size) {
        return DiskCheck::Changed;
    }
    StateBlock now;
    if (!ReadAt(file.get(), layout::ReadBegin, now).empty()) {
        return DiskCheck::Unreadable;
    }
    return now == loaded.Block ? DiskCheck::Same : DiskCheck::Changed;
}

SaveResult SaveState(const std::string& path, const StateRecords& records,
                     const SaveOptions& options) {
    SaveResult result;
    if (path.empty()) {
        result.Error = "Cannot save: no file is loaded. Nothing was written.";
        return result;
    }
    const auto fail = [&](const std::string& reason, bool partly) {
        result.PartlyWritten = partly;
        result.Error = "Cannot save " + Quoted(path) + ": " + reason + "." +
                       (partly ? " The file may be partly written." : " Nothing was written.");
        return result;
    };

    std::string reason;
    std::uint64_t size = 0;
    const int fd = OpenRegular(path, O_RDWR, reason, size);
    if (fd < 0) {
        return fail(reason, false);
    }
    FileHandle file(fd);
    BlockWriter out(file.get());
    const bool wrote = WriteBlocks(out, records, options);
    result.Written = out.Written();
    if (!wrote) {
        return fail("write error: " + std::string(std::strerror(out.Error())), out.WroteAny());
    }
    if (::fsync(file.get()) != 0) {
        return fail("could not flush to disk: " + std::string(std::strerror(errno)), true);
    }
    if (const int error = file.Close(); error != 0) {
        return fail("could not close: " + std::string(std::strerror(error)), true);
    }
    result.Ok = true;
    return result;
}

} // namespace velmora
