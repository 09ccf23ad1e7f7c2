// Loads arbitrary file contents and saves them back: a load never crashes,
// refuses exactly the files too short to hold a state, and a save of what was
// loaded changes no byte outside the editor's ranges and reads back the same.
#include "state/layout.h"
#include "state/statefile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace L = velmora::layout;

const std::string& Path() {
    static const std::string path = "/tmp/velmora-fuzz-" + std::to_string(::getpid()) + ".gs0";
    return path;
}

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool Written(std::size_t i, const velmora::SaveOptions& o) {
    const auto in = [i](std::size_t b, std::size_t e) { return i >= b && i < e; };
    return in(0x32C1, 0x32CB) || in(0x32D9, 0x32E1) || in(0x330C, 0x330E) || in(0x3693, 0x3696) ||
           in(0x36D7, 0x3710) || in(0x3B42, 0x3B49) || in(0x3B4A, 0x3C6A) || in(0x3CAC, 0x3CEE) ||
           (o.Badges && i == 0x369C) || (o.TmHm && in(0x369E, 0x36D7)) ||
           (o.PkBalls && in(0x371C, 0x3736)) || (o.PokeGear && i == 0x379C) ||
           (o.PokeDex && in(0x3D04, 0x3D44));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte sets the file's length around the minimum, the second the
    // save options; the rest lands from the first byte loading reads.
    const std::size_t length = L::MinimumStateSize - 128 + data[0] * 2;
    const std::uint8_t options = data[1];
    std::vector<std::uint8_t> file(length, 0x5A);
    const std::size_t n = std::min(size - 2, length > L::ReadBegin ? length - L::ReadBegin : 0);
    std::copy(data + 2, data + 2 + n, file.begin() + L::ReadBegin);
    {
        std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }

    const velmora::LoadResult loaded = velmora::LoadState(Path());
    Check(loaded.State.has_value() == (length >= L::MinimumStateSize));
    if (!loaded.State) {
        Check(!loaded.Error.empty());
        return 0;
    }
    const velmora::LoadedState& s = *loaded.State;
    Check(s.Money == (std::uint32_t{file[L::MoneyOffset]} << 16 |
                      std::uint32_t{file[L::MoneyOffset + 1]} << 8 | file[L::MoneyOffset + 2]));
    Check(s.PlayerId == (file[L::PlayerIdOffset] << 8 | file[L::PlayerIdOffset + 1]));

    velmora::SaveFields f;
    f.YourName = s.PlayerName;
    f.RivalName = s.RivalName;
    f.Nicknames = s.Nicknames;
    f.NoPoke = std::to_string(s.PartyCount);
    f.PackItems = std::to_string(s.PackCount);
    f.KeyItems = std::to_string(s.KeyCount);
    f.YourID = std::to_string(s.PlayerId);
    f.Gold = std::to_string(s.Money);
    f.KeepFileKeyCount = options & 0x20;
    f.Options = {bool(options & 1), bool(options & 2), bool(options & 4), bool(options & 8),
                 bool(options & 16)};
    velmora::StateRecords records = s.Records;
    Check(velmora::SaveState(Path(), records, f).Ok);

    std::ifstream in(Path(), std::ios::binary);
    const std::vector<std::uint8_t> after{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    for (std::size_t i = 0; i < length; ++i) {
        Check(Written(i, f.Options) || file[i] == after[i]);
    }
    // A reload gives the same records, but for the key end byte, which lands on
    // the entry after a count below 13.
    velmora::KeyItemList keys = s.Records.KeyItems;
    const std::size_t keyCount = std::min<std::size_t>(s.KeyCount, L::KeyEntryCount);
    if (!f.KeepFileKeyCount && keyCount < L::KeyEntryCount) {
        keys.Entries[keyCount] = L::ListEnd;
    }
    const velmora::LoadResult again = velmora::LoadState(Path());
    Check(again.State && again.State->Records.Party == s.Records.Party &&
          again.State->Records.PlayTime == s.Records.PlayTime &&
          again.State->Records.KeyItems == keys);
    return 0;
}
