// The search for a cartridge image in a state of 4 MiB (the largest state a
// load keeps in memory): random bytes with an image near the end, and files
// made to pass as many checks as they can at as many places as they can.
#include "state/cartridgefile.h"
#include "support/cartridgegen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t Size = 4 * 1024 * 1024;

Bytes Random() {
    Bytes bytes(Size);
    std::mt19937 gen(11);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(gen());
    }
    return bytes;
}

velmora::CartridgeImage Image(const Bytes& state) {
    velmora::fixture::CartridgePlan plan =
        velmora::fixture::DemoPlan(velmora::fixture::PlayerOfState(state), 3);
    plan.Fill = true;
    return velmora::fixture::MakeCartridge(plan);
}

void Search(benchmark::State& run, const Bytes& file) {
    for (auto _ : run) {
        auto found = velmora::FindCartridge(file);
        benchmark::DoNotOptimize(found);
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * file.size()));
}

// Noise, and one image 100 KiB before the end.
void BM_FindInRandom(benchmark::State& run) {
    static const Bytes file = [] {
        Bytes bytes = Random();
        velmora::fixture::EmbedCartridge(bytes, Size - 0x8000 - 100 * 1024, Image(bytes));
        return bytes;
    }();
    Search(run, file);
}

// Every byte the first check value: every place is looked at.
void BM_FindInCheckValueFill(benchmark::State& run) {
    static const Bytes file(Size, 0x63);
    Search(run, file);
}

// 0x63 and 0x7F in turn: both check values and the player match at every
// other place; the list headers end each.
void BM_FindInCheckValuePairs(benchmark::State& run) {
    static const Bytes file = [] {
        Bytes bytes(Size);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = i % 2 == 0 ? 0x63 : 0x7F;
        }
        return bytes;
    }();
    Search(run, file);
}

// Copies of an image with a broken checksum end to end: 128 places that
// pass every check but the last.
void BM_FindInBrokenCopies(benchmark::State& run) {
    static const Bytes file = [] {
        Bytes bytes = Random();
        velmora::CartridgeImage image = Image(bytes);
        image[velmora::cart::ChecksumOffset] ^= 0xFF;
        for (std::size_t at = 0x10000; at + 0x8000 <= Size; at += 0x8000) {
            velmora::fixture::EmbedCartridge(bytes, at, image);
        }
        return bytes;
    }();
    Search(run, file);
}

} // namespace

BENCHMARK(BM_FindInRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInCheckValueFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInCheckValuePairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInBrokenCopies)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
