// The base data of the 251 species and 251 moves of Gold and Silver. The
// tables are generated (basedata.inc, by tools/make_basedata from the game's
// data under tools/data); this file looks them up.
#include "codecs/basedata.h"

namespace velmora::rules {

namespace {

// A species' name: Length bytes of game text, the rest unused.
struct SpeciesName {
    std::uint8_t Length = 0;
    std::array<std::uint8_t, SpeciesNameLength> Bytes{};
};

#include "codecs/basedata.inc"

static_assert(LearnsetStart.front() == 0 && LearnsetStart.back() == LearnsetTable.size());

bool IsSpecies(std::uint8_t species) {
    return species >= 1 && species <= SpeciesCount;
}

} // namespace

std::optional<SpeciesData> FindSpecies(std::uint8_t species) {
    if (!IsSpecies(species)) {
        return std::nullopt;
    }
    return SpeciesTable[species - 1u];
}

std::optional<int> BasePp(std::uint8_t move) {
    if (move < 1 || move > MoveCount) {
        return std::nullopt;
    }
    return BasePpTable[move - 1u];
}

std::span<const LevelMove> Learnset(std::uint8_t species) {
    if (!IsSpecies(species)) {
        return {};
    }
    const std::size_t begin = LearnsetStart[species - 1u];
    return std::span<const LevelMove>(LearnsetTable).subspan(begin, LearnsetStart[species] - begin);
}

std::span<const std::uint8_t> SpeciesNameBytes(std::uint8_t species) {
    if (!IsSpecies(species)) {
        return {};
    }
    const SpeciesName& name = NameTable[species - 1u];
    return std::span<const std::uint8_t>(name.Bytes).first(name.Length);
}

} // namespace velmora::rules
