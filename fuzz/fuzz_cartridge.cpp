// Arbitrary bytes as a state, as a ".sav" and as a cartridge image edited by
// the box operations: the search finds only places that pass every check;
// a ".sav" is taken exactly when its size and its checks allow; every
// operation keeps a sound box sound and the box in use equal in both places;
// and the ranges a save writes turn the image as read into the image edited.
#include "savecheck.h"
#include "state/cartridgefile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using velmora::fuzz::Check;
namespace cart = velmora::cart;

bool Sound(const velmora::Box& box) {
    return box.Count <= cart::BoxCapacity && box.Species[box.Count] == velmora::layout::ListEnd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    const velmora::CartridgeSearch search = velmora::FindCartridge(bytes);
    Check(search.Found.size() == std::min(search.FoundCount, velmora::CartridgeSearch::Kept));
    Check(search.Offset().has_value() == (search.FoundCount == 1));
    for (const std::size_t b : search.Found) {
        Check(b + cart::ImageSize <= size && b != cart::StateDelta);
        const auto player =
            bytes.subspan(velmora::layout::PlayerIdOffset).first<cart::PlayerWidth>();
        Check(cart::Examine(velmora::ImageView(data + b, cart::ImageSize), player) ==
              cart::Verdict{});
    }

    const velmora::SavRead read = velmora::DecodeSav(bytes, "fuzz input");
    const bool sized = size >= cart::ImageSize && size <= cart::ImageSize + cart::ClockTailMaximum;
    Check(read.Sav.has_value() == (sized && cart::Examine(velmora::ImageView(data, cart::ImageSize),
                                                          std::nullopt) == cart::Verdict{}));
    Check(read.Sav.has_value() == read.Error.empty());

    // The image: the input's bytes from its 64th on, the first 64 steer the
    // operations.
    if (size < 64) {
        return 0;
    }
    velmora::CartridgeImage asRead{};
    std::copy_n(data + 64, std::min(size - 64, asRead.size()), asRead.begin());
    velmora::CartridgeImage edited = asRead;
    for (std::size_t step = 0; step + 4 <= 64; step += 4) {
        const std::uint8_t* op = data + step;
        const velmora::BoxSlot from{op[1] % 15u, op[2] % 21u};
        const velmora::BoxSlot to{op[3] % 15u, (op[0] >> 2) % 21u};
        const velmora::Box before = cart::ReadBox(edited, std::min<std::size_t>(from.Box, 13));
        const std::size_t targetBox = std::min<std::size_t>(to.Box, cart::BoxCount - 1);
        const velmora::Box target = cart::ReadBox(edited, targetBox);
        bool done = false;
        switch (op[0] % 3) {
        case 0: {
            velmora::BoxMember member;
            member.Mon.Bytes.fill(op[1]);
            member.Egg = op[2] & 1;
            done = cart::PutIn(edited, from, member);
            Check(!done || cart::ReadBox(edited, from.Box).Count == before.Count + 1);
            break;
        }
        case 1:
            done = cart::TakeOut(edited, from).has_value();
            Check(!done || cart::ReadBox(edited, from.Box).Count == before.Count - 1);
            break;
        default:
            done = cart::MoveMember(edited, from, to);
            break;
        }
        if (done) {
            Check(from.Box < cart::BoxCount);
            const velmora::Box after = cart::ReadBox(edited, from.Box);
            Check(!Sound(before) || Sound(after));
            Check(!Sound(target) || Sound(cart::ReadBox(edited, targetBox)));
            const std::size_t live = cart::BoxInUse(edited);
            const bool moved = op[0] % 3 == 2;
            if (from.Box == live || (moved && to.Box == live)) {
                Check(std::equal(edited.begin() + cart::LiveBoxOffset,
                                 edited.begin() + cart::LiveBoxOffset + cart::box::Width,
                                 edited.begin() + cart::StoredBoxOffset(live)));
            }
        }
    }

    std::vector<std::uint8_t> written(asRead.begin(), asRead.end());
    const std::vector<velmora::ByteRange> ranges = cart::RangesToWrite(asRead, edited);
    for (const velmora::ByteRange& r : ranges) {
        Check(r.Length > 0 && r.Offset + r.Length <= cart::ImageSize);
        std::copy_n(edited.begin() + static_cast<std::ptrdiff_t>(r.Offset), r.Length,
                    written.begin() + static_cast<std::ptrdiff_t>(r.Offset));
    }
    Check(std::equal(written.begin(), written.end(), edited.begin()));
    return 0;
}
