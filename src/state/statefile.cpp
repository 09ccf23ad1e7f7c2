// Loading and saving a state file in place.
//
// File access uses the POSIX calls (open, fstat, pread, pwrite, fsync): the
// standard library can neither refuse a FIFO without blocking on it nor flush
// a file to disk before we report a save as done.
#include "state/statefile.h"

#include "codecs/codecs.h"
#include "codecs/numbers.h"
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

std::uint16_t WordAt(Bytes block, std::size_t offset) {
    return static_cast<std::uint16_t>(block[offset] << 8 | block[offset + 1]);
}

// Writes at absolute offsets and remembers whether any byte reached the file.
class BlockWriter {
  public:
    explicit BlockWriter(int fd) : fd_(fd) {}

    bool Write(std::size_t offset, Bytes bytes) {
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

  private:
    int fd_;
    bool wroteAny_ = false;
    int error_ = 0;
};

template <std::size_t N> Bytes AsBytes(const std::array<std::uint8_t, N>& a) {
    return Bytes(a);
}

// Every known block, in the order saving writes them. Returns false at the
// first write that fails.
bool WriteBlocks(BlockWriter& out, StateRecords& records, const SaveFields& fields) {
    namespace L = layout;

    // Names.
    const std::string player = EncodeGameText(fields.YourName, L::NameWidth);
    const std::string rival = EncodeGameText(fields.RivalName, L::NameWidth);
    std::memcpy(records.PlayerName.data(), player.data(), L::NameWidth);
    std::memcpy(records.RivalName.data(), rival.data(), L::NameWidth);
    if (!out.Write(L::PlayerNameOffset, AsBytes(records.PlayerName)) ||
        !out.Write(L::RivalNameOffset, AsBytes(records.RivalName))) {
        return false;
    }

    // Species list: count, the first count entries, 0xFF in the others.
    const int partyCount = CountFromText(fields.NoPoke, 1, static_cast<int>(L::PartySize));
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
    const int packCount = CountFromText(fields.PackItems, 0, static_cast<int>(L::PackSlotCount));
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
    const int keyCount = CountFromText(fields.KeyItems, 0, static_cast<int>(L::KeyEntryCount));
    if (!fields.KeepFileKeyCount &&
        !out.Write(L::KeyCountOffset, static_cast<std::uint8_t>(keyCount))) {
        return false;
    }
    if (!out.Write(L::KeyEntriesOffset, AsBytes(records.KeyItems.Entries))) {
        return false;
    }
    if (!fields.KeepFileKeyCount &&
        !out.Write(L::KeyEntriesOffset + static_cast<std::size_t>(keyCount), L::ListEnd)) {
        return false;
    }

    // Save options.
    const SaveOptions& opt = fields.Options;
    if (opt.Badges && !out.Write(L::BadgeOffset, L::AllBadges)) {
        return false;
    }
    if (opt.TmHm && !out.Fill(L::TmHmOffset, L::TmHmCount, L::TmHmQuantity)) {
        return false;
    }
    if (opt.PokeDex && !out.Fill(L::PokedexOffset, L::PokedexWidth, L::FullPokedex)) {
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

    // Player ID, big-endian; above 65535 becomes 65535.
    const std::int64_t id = std::max<std::int64_t>(0, RoundHalfEven(ReadNumber(fields.YourID)));
    const std::uint16_t idWord = WordFromLong(id);
    const std::array<std::uint8_t, 2> idBytes = {static_cast<std::uint8_t>(idWord >> 8),
                                                 static_cast<std::uint8_t>(idWord & 0xFF)};
    if (!out.Write(L::PlayerIdOffset, AsBytes(idBytes))) {
        return false;
    }

    // Money, 24-bit big-endian.
    const std::int64_t money =
        std::clamp<std::int64_t>(RoundHalfEven(ReadNumber(fields.Gold)), 0, 0xFFFFFF);
    const std::array<std::uint8_t, 3> moneyBytes = {static_cast<std::uint8_t>(money >> 16),
                                                    static_cast<std::uint8_t>(money >> 8 & 0xFF),
                                                    static_cast<std::uint8_t>(money & 0xFF)};
    if (!out.Write(L::MoneyOffset, AsBytes(moneyBytes))) {
        return false;
    }

    // Nicknames into the record, then party, play time and nicknames.
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        const std::string nick = EncodeGameText(fields.Nicknames[m], L::NicknameWidth);
        std::memcpy(records.PartyNicknames[m].data(), nick.data(), L::NicknameWidth);
    }
    std::array<std::uint8_t, L::PartyWidth> party{};
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        std::memcpy(party.data() + m * L::PartyMonWidth, records.Party[m].Bytes.data(),
                    L::PartyMonWidth);
    }
    const std::array<std::uint8_t, 2> time = {records.PlayTime.Hours, records.PlayTime.Minutes};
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

LoadResult LoadState(const std::string& path) {
    namespace L = layout;
    LoadResult result;
    if (path.empty()) {
        result.Error = "Cannot load: no file was chosen.";
        return result;
    }
    const auto refuse = [&](const std::string& reason) {
        result.Error = "Cannot load " + Quoted(path) + ": " + reason + ".";
        return result;
    };

    std::string reason;
    std::uint64_t size = 0;
    const int fd = OpenRegular(path, O_RDONLY, reason, size);
    if (fd < 0) {
        return refuse(reason);
    }
    FileHandle file(fd);
    if (size < L::MinimumStateSize) {
        return refuse("the file is " + std::to_string(size) +
                      " bytes long, but a complete state needs at least " +
                      std::to_string(L::MinimumStateSize) + " bytes");
    }

    // One read of everything from the player ID to the last nickname byte.
    std::array<std::uint8_t, L::ReadEnd - L::ReadBegin> block{};
    std::size_t got = 0;
    while (got < block.size()) {
        const ssize_t n = ::pread(file.get(), block.data() + got, block.size() - got,
                                  static_cast<off_t>(L::ReadBegin + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return refuse("read error: " + std::string(std::strerror(errno)));
        }
        if (n == 0) {
            return refuse("read error: the file ended early");
        }
        got += static_cast<std::size_t>(n);
    }
    file.Close();

    const Bytes b(block);
    const auto at = [&](std::size_t offset, std::size_t width) {
        return b.subspan(offset - L::ReadBegin, width);
    };

    LoadedState state;
    StateRecords& r = state.Records;
    for (std::size_t m = 0; m < L::PartySize; ++m) {
        const Bytes mon = at(L::PartyOffset + m * L::PartyMonWidth, L::PartyMonWidth);
        std::copy(mon.begin(), mon.end(), r.Party[m].Bytes.begin());
        const Bytes nick = at(L::NicknamesOffset + m * L::NicknameWidth, L::NicknameWidth);
        std::copy(nick.begin(), nick.end(), r.PartyNicknames[m].begin());
        state.Nicknames[m] = TextBeforeNul(DecodeGameText(nick));
    }
    const Bytes time = at(L::PlayTimeOffset, L::PlayTimeWidth);
    r.PlayTime = {time[0], time[1]};
    const Bytes species = at(L::PartySpeciesOffset, L::PartySize);
    std::copy(species.begin(), species.end(), r.PartySpecies.Entries.begin());
    const Bytes player = at(L::PlayerNameOffset, L::NameWidth);
    std::copy(player.begin(), player.end(), r.PlayerName.begin());
    const Bytes rival = at(L::RivalNameOffset, L::NameWidth);
    std::copy(rival.begin(), rival.end(), r.RivalName.begin());
    const Bytes pack = at(L::PackSlotsOffset, L::PackSlotsWidth);
    for (std::size_t s = 0; s < L::PackSlotCount; ++s) {
        r.PackItems.Slots[s] = {pack[2 * s], pack[2 * s + 1]};
    }
    const Bytes keys = at(L::KeyEntriesOffset, L::KeyEntryCount);
    std::copy(keys.begin(), keys.end(), r.KeyItems.Entries.begin());

    state.PackCount = at(L::PackCountOffset, 1)[0];
    state.KeyCount = at(L::KeyCountOffset, 1)[0];
    const Bytes money = at(L::MoneyOffset, L::MoneyWidth);
    state.Money = std::uint32_t{money[0]} << 16 | std::uint32_t{WordAt(money, 1)};
    state.PartyCount = at(L::PartyCountOffset, 1)[0];
    state.PlayerId = WordAt(at(L::PlayerIdOffset, L::PlayerIdWidth), 0);
    state.PlayerName = TextBeforeNul(DecodeGameText(player));
    state.RivalName = TextBeforeNul(DecodeGameText(rival));

    result.State = std::move(state);
    return result;
}

SaveResult SaveState(const std::string& path, StateRecords& records, const SaveFields& fields) {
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
    if (!WriteBlocks(out, records, fields)) {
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
