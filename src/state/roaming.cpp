// The roaming beasts' bytes and what the game does to them.
#include "state/roaming.h"

#include <algorithm>

namespace velmora {

// Unpacks the roaming beasts' block into one record per beast, packs it again, and changes a
// beast's state. Decoding and encoding use the same offsets and must change together. The state
// changes work on a decoded beast and reach the block only through EncodeBeasts.
rules::Dvs RoamBeast::Dvs() const {
    return rules::DvsFromBytes(DvBytes[0], DvBytes[1]);
}

void RoamBeast::SetDvs(const rules::Dvs& dvs) {
    // Each DV is clamped on its own before packing, so one out of range cannot disturb the others.
    const auto kept = [](int dv) { return std::clamp(dv, 0, rules::DvMaximum); };
    DvBytes = rules::BytesOfDvs(
        {kept(dvs.Attack), kept(dvs.Defense), kept(dvs.Speed), kept(dvs.Special)});
}

RoamingBeasts DecodeBeasts(std::span<const std::uint8_t, roaming::Width> bytes) {
    RoamingBeasts beasts;
    for (std::size_t k = 0; k < beasts.size(); ++k) {
        const std::span<const std::uint8_t> b =
            bytes.subspan(k * roaming::BeastWidth, roaming::BeastWidth);
        RoamBeast& beast = beasts[k];
        beast.Species = b[roaming::Species];
        beast.Level = b[roaming::Level];
        beast.Map = {b[roaming::MapGroup], b[roaming::MapNumber]};
        beast.Hp = b[roaming::Hp];
        beast.DvBytes = {b[roaming::Dvs], b[roaming::Dvs + 1]};
    }
    return beasts;
}

RoamingBytes EncodeBeasts(const RoamingBeasts& beasts) {
    RoamingBytes bytes{};
    for (std::size_t k = 0; k < beasts.size(); ++k) {
        const std::span<std::uint8_t> b =
            std::span<std::uint8_t>(bytes).subspan(k * roaming::BeastWidth, roaming::BeastWidth);
        const RoamBeast& beast = beasts[k];
        b[roaming::Species] = beast.Species;
        b[roaming::Level] = beast.Level;
        b[roaming::MapGroup] = beast.Map.Group;
        b[roaming::MapNumber] = beast.Map.Number;
        b[roaming::Hp] = beast.Hp;
        b[roaming::Dvs] = beast.DvBytes[0];
        b[roaming::Dvs + 1] = beast.DvBytes[1];
    }
    return bytes;
}

void RollAnew(RoamBeast& beast) {
    // The DV bytes are left as they are; zero HP is what makes the game roll new ones at the next
    // meeting.
    beast.Hp = 0;
}

void SetGone(RoamBeast& beast) {
    // Level and DVs stay, so a later SetRoaming finds the old level and keeps it.
    beast.Species = 0;
    beast.Hp = 0;
    beast.Map = roaming::NoMap;
}

void SetRoaming(RoamBeast& beast, std::size_t which) {
    // The checked access throws for a beast past the table, before anything in the record has
    // changed.
    beast.Species = roaming::BeastSpecies.at(which);
    beast.Hp = 0;
    // A beast already on a map where beasts roam stays there; any other goes to its starting map.
    if (!rules::IsRoamMap(beast.Map)) {
        beast.Map = roaming::StartMaps.at(which);
    }
    if (beast.Level == 0) {
        beast.Level = roaming::StartLevel;
    }
}

} // namespace velmora
