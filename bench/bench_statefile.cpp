// LoadState and SaveState on a 32 KiB state, each beside its floor: the same
// file work done plainly. A load reads the whole file; a save writes a new
// file beside the state (the state's bytes copied, the blocks over them),
// flushes it, renames it over the state and flushes the folder. The save of
// before, the same writes into the state in place, is there to compare; and
// the decoding and the block writes alone, in memory.
#include "codecs/codecs.h"
#include "state/layout.h"
#include "state/statefile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace L = velmora::layout;

const std::string& StatePath() {
    static const std::string path = [] {
        std::string p = "/tmp/velmora-bench-" + std::to_string(::getpid()) + ".gs0";
        std::vector<char> bytes(32 * 1024);
        std::mt19937 gen(7);
        for (auto& b : bytes) {
            b = static_cast<char>(gen());
        }
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }();
    // Registered after path is built, so it runs before path is destroyed.
    [[maybe_unused]] static const int removed = std::atexit([] { ::unlink(path.c_str()); });
    return path;
}

void BM_LoadState(benchmark::State& state) {
    for (auto _ : state) {
        auto result = velmora::LoadState(StatePath());
        benchmark::DoNotOptimize(result);
    }
}

// One open, one read of the whole file, close.
void BM_LoadFloor(benchmark::State& state) {
    std::vector<unsigned char> buf(32 * 1024);
    for (auto _ : state) {
        const int fd = ::open(StatePath().c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::pread(fd, buf.data(), buf.size(), 0));
        ::close(fd);
        benchmark::ClobberMemory();
    }
}

// The floor with the one check that loading cannot drop: fstat, which
// refuses a file that is not regular or too short, and tells its size.
void BM_LoadFloorWithFstat(benchmark::State& state) {
    for (auto _ : state) {
        const int fd = ::open(StatePath().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat info {};
        benchmark::DoNotOptimize(::fstat(fd, &info));
        std::vector<unsigned char> buf(static_cast<std::size_t>(info.st_size));
        benchmark::DoNotOptimize(::pread(fd, buf.data(), buf.size(), 0));
        ::close(fd);
        benchmark::ClobberMemory();
    }
}

// Decoding alone, from the bytes in memory.
void BM_LoadStateFromBytes(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(32 * 1024);
    const int fd = ::open(StatePath().c_str(), O_RDONLY);
    benchmark::DoNotOptimize(::pread(fd, bytes.data(), bytes.size(), 0));
    ::close(fd);
    for (auto _ : state) {
        auto result = velmora::LoadStateFromBytes(bytes, StatePath());
        benchmark::DoNotOptimize(result);
    }
}

// Records as a loaded state holds them: the names as game text, counts
// within their lists.
velmora::StateRecords Records() {
    velmora::StateRecords r;
    const std::string gold = velmora::EncodeGameText(U"GOLD", L::NameWidth);
    const std::string ken = velmora::EncodeGameText(U"KEN", L::NameWidth);
    std::copy(gold.begin(), gold.end(), r.PlayerName.begin());
    std::copy(ken.begin(), ken.end(), r.RivalName.begin());
    for (auto& nickname : r.PartyNicknames) {
        nickname.fill(velmora::GameTextTerminator);
    }
    r.PartyCount = 3;
    r.PackCount = 5;
    r.KeyCount = 2;
    r.PlayerId = 12345;
    r.Money = 999999;
    return r;
}

void BM_SaveState(benchmark::State& state) {
    const velmora::StateRecords records = Records();
    const velmora::SaveOptions options;
    for (auto _ : state) {
        auto result = velmora::SaveState(StatePath(), records, options);
        benchmark::DoNotOptimize(result);
    }
}

// The writes a save makes without options, at the same offsets and sizes.
const std::vector<std::pair<std::size_t, std::size_t>>& SaveWrites() {
    static const std::vector<std::pair<std::size_t, std::size_t>> writes = {
        {L::PlayerNameOffset, 8},
        {L::RivalNameOffset, 8},
        {L::PartyCountOffset, 7},
        {L::PackCountOffset, 41},
        {0x36E2, 1},
        {L::KeyCountOffset, 1},
        {L::KeyEntriesOffset, 13},
        {0x3704, 1},
        {L::PlayerIdOffset, 2},
        {L::MoneyOffset, 3},
        {L::PartyOffset, 288},
        {L::PlayTimeOffset, L::PlayTimeWidth},
        {L::NicknamesOffset, 66}};
    return writes;
}

// A new file beside the state: the state's bytes copied in the kernel, the
// writes, its permissions, a flush, the rename, the folder's flush.
void BM_SaveFloor(benchmark::State& state) {
    std::vector<unsigned char> buf(288, 0x50);
    const std::string next = StatePath() + ".new";
    const std::string folder = StatePath().substr(0, StatePath().rfind('/'));
    for (auto _ : state) {
        const int from = ::open(StatePath().c_str(), O_RDWR);
        struct stat info {};
        ::fstat(from, &info);
        const int to = ::open(next.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        off_t in = 0;
        off_t out = 0;
        benchmark::DoNotOptimize(
            ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(info.st_size), 0));
        for (const auto& [offset, size] : SaveWrites()) {
            benchmark::DoNotOptimize(::pwrite(to, buf.data(), size, static_cast<off_t>(offset)));
        }
        ::fchmod(to, info.st_mode & 07777);
        ::fsync(to);
        ::close(to);
        ::rename(next.c_str(), StatePath().c_str());
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
        ::close(from);
    }
}

// The save of before: the same writes into the state in place, one flush.
void BM_SaveInPlaceFloor(benchmark::State& state) {
    std::vector<unsigned char> buf(288, 0x50);
    for (auto _ : state) {
        const int fd = ::open(StatePath().c_str(), O_RDWR);
        for (const auto& [offset, size] : SaveWrites()) {
            benchmark::DoNotOptimize(::pwrite(fd, buf.data(), size, static_cast<off_t>(offset)));
        }
        ::fsync(fd);
        ::close(fd);
    }
}

// The block writes alone, into the bytes in memory.
void BM_SaveStateToBytes(benchmark::State& state) {
    const velmora::StateRecords records = Records();
    const velmora::SaveOptions options;
    std::vector<std::uint8_t> bytes(32 * 1024);
    for (auto _ : state) {
        auto result = velmora::SaveStateToBytes(bytes, records, options);
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(BM_LoadState);
BENCHMARK(BM_LoadFloor);
BENCHMARK(BM_LoadFloorWithFstat);
BENCHMARK(BM_LoadStateFromBytes);
BENCHMARK(BM_SaveState);
BENCHMARK(BM_SaveFloor);
BENCHMARK(BM_SaveInPlaceFloor);
BENCHMARK(BM_SaveStateToBytes);

} // namespace

BENCHMARK_MAIN();
