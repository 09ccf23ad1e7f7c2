// Loads arbitrary file contents and saves them back, all in memory: a load
// never crashes, refuses exactly the files too short to hold a state, and a
// save of what was loaded reports only ranges of the editor's blocks, changes
// no byte outside the ranges it reports, and reads back the records as saved.
// The save into memory writes the same blocks through the same writer as a
// save into a file (the state tests hold the two to the same bytes).
#include "savecheck.h"
#include "state/layout.h"
#include "state/statefile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace L = velmora::layout;
using velmora::fuzz::Check;

// What a refusal calls the input.
const std::string Name = "fuzz input";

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

    const velmora::LoadResult loaded = velmora::LoadStateFromBytes(file, Name);
    Check(loaded.Records.has_value() == (length >= L::MinimumStateSize));
    if (!loaded.Records) {
        Check(!loaded.Error.empty());
        return 0;
    }
    const velmora::StateRecords& r = *loaded.Records;
    Check(loaded.Snapshot.Size == length);
    Check(r.Money == (std::uint32_t{file[L::MoneyOffset]} << 16 |
                      std::uint32_t{file[L::MoneyOffset + 1]} << 8 | file[L::MoneyOffset + 2]));
    Check(r.PlayerId ==
          (std::uint32_t{file[L::PlayerIdOffset]} << 8 | file[L::PlayerIdOffset + 1]));
    Check(r.PartyCount == file[L::PartyCountOffset] && r.PackCount == file[L::PackCountOffset] &&
          r.KeyCount == file[L::KeyCountOffset]);

    velmora::SaveOptions o = velmora::fuzz::PatternOptions(options);
    // The bag's blocks as loaded, marked edited: written back in place; and
    // so the rest of the trainer's.
    for (const velmora::Field& row : velmora::Fields) {
        const bool bag = row.Save == velmora::FieldSave::WhenEdited &&
                         (row.Key.starts_with("bag.") ? options & 64 : options & 128);
        if (bag) {
            o.Edited.Mark(row);
        }
    }
    std::vector<std::uint8_t> after = file;
    const velmora::SaveResult saved = velmora::SaveStateToBytes(after, r, o);
    Check(saved.Ok);
    velmora::fuzz::CheckOnlyWritten(file, after, saved.Written, o);
    const velmora::LoadResult again = velmora::LoadStateFromBytes(after, Name);
    Check(again.Records &&
          *again.Records == velmora::fuzz::AfterSave(r, o, file[L::KeyCountOffset]));
    return 0;
}
