// Telling a Gold or Silver state from a Crystal state and from other bytes.
#include "state/recognize.h"

#include "state/layout.h"

#include <algorithm>

namespace velmora {

namespace {

// Where a game keeps the party count (the roster follows it) and the
// player's name.
struct Places {
    std::size_t PartyCount;
    std::size_t PlayerName;
};

constexpr Places GoldSilverPlaces = {layout::PartyCountOffset, layout::PlayerNameOffset};
constexpr Places CrystalPlaces = {crystal::PartyCountOffset, crystal::PlayerNameOffset};
static_assert(layout::PartySpeciesOffset == layout::PartyCountOffset + 1);

constexpr std::uint8_t NameEnd = 0x50;

// The tests that bytes fail at places, each worded; none for a state of
// the game that keeps its structures there.
std::vector<std::string> Faults(std::span<const std::uint8_t> bytes, const Places& places) {
    std::vector<std::string> faults;
    if (places.PartyCount >= bytes.size()) {
        faults.emplace_back("the file ends before the party count");
    } else if (const std::uint8_t count = bytes[places.PartyCount];
               count > layout::PartyCountMaximum) {
        faults.push_back("the party count is " + std::to_string(count));
    } else if (const std::size_t end = places.PartyCount + 1 + count; end >= bytes.size()) {
        // A count of 6 ends the roster at the byte after its six entries.
        faults.emplace_back("the file ends before the roster's end");
    } else if (bytes[end] != layout::ListEnd) {
        faults.emplace_back("the roster has no end after its last entry");
    }

    if (places.PlayerName + layout::NameWidth > bytes.size()) {
        faults.emplace_back("the file ends before the player's name");
    } else {
        const auto name = bytes.subspan(places.PlayerName, layout::NameWidth);
        if (std::find(name.begin(), name.end(), NameEnd) == name.end()) {
            faults.emplace_back("the player's name has no end");
        }
    }
    return faults;
}

} // namespace

Recognition RecognizeState(std::span<const std::uint8_t> bytes) {
    Recognition recognition;
    recognition.Reasons = Faults(bytes, GoldSilverPlaces);
    if (recognition.Reasons.empty()) {
        recognition.Kind = StateKind::GoldSilver;
    } else if (Faults(bytes, CrystalPlaces).empty()) {
        recognition.Kind = StateKind::Crystal;
    }
    return recognition;
}

} // namespace velmora
