// The fields a member keeps in a box, by name: its first 32 bytes (species,
// item, moves, original trainer's ID, experience, stat experience, DVs, PP
// and PP Ups, happiness, Pokérus, level). The party's 48-byte member and the
// box's 32-byte one both take them from here, so there is one implementation
// of each field (partymon.cpp).
#pragma once

#include "codecs/codecs.h"
#include "codecs/gamerules.h"
#include "state/layout.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// Mon has an array member `Bytes` whose first 32 bytes are laid out as the
// party member's first 32 (layout::mon).
template <typename Mon> class BoxFields {
  public:
    std::uint8_t Byte(std::size_t offset) const { return Raw()[offset]; }
    void SetByte(std::size_t offset, std::uint8_t value) { Raw()[offset] = value; }
    // A 16-bit field, high byte first in the record.
    std::uint16_t Word(std::size_t offset) const {
        return static_cast<std::uint16_t>(Raw()[offset] << 8 | Raw()[offset + 1]);
    }
    void SetWord(std::size_t offset, std::uint16_t value) {
        Raw()[offset] = static_cast<std::uint8_t>(value >> 8);
        Raw()[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
    }
    // The 24-bit experience: ExperienceHigh, then ExperienceLow high byte first.
    std::uint32_t Experience() const {
        return ReadExperience(
            Raw()[layout::mon::ExperienceHigh],
            std::span<const std::uint8_t, 2>(&Raw()[layout::mon::ExperienceLow], 2));
    }
    void SetExperience(std::uint32_t experience) {
        StoreExperience(experience, Raw()[layout::mon::ExperienceHigh],
                        std::span<std::uint8_t, 2>(&Raw()[layout::mon::ExperienceLow], 2));
    }

    // Moves are numbered 0..3. Each setter changes only its own bits and
    // keeps its value within them: DVs and Pokérus nibbles 0..15, current PP
    // 0..63, PP Ups 0..3, words 0..65535.
    std::uint8_t Species() const;
    void SetSpecies(std::uint8_t species);
    std::uint8_t HeldItem() const;
    void SetHeldItem(std::uint8_t item);
    std::uint8_t Move(std::size_t k) const;
    void SetMove(std::size_t k, std::uint8_t move);
    std::uint16_t TrainerId() const;
    void SetTrainerId(std::uint16_t id);
    rules::StatExperience StatExperience() const;
    void SetStatExperience(const rules::StatExperience& statExperience);
    rules::Dvs Dvs() const;
    void SetDvs(const rules::Dvs& dvs);
    // A PP byte holds the PP Ups used in bits 7-6 and the current PP in bits 5-0.
    int CurrentPp(std::size_t k) const;
    void SetCurrentPp(std::size_t k, int pp);
    int PpUps(std::size_t k) const;
    void SetPpUps(std::size_t k, int ppUps);
    std::uint8_t Happiness() const; // egg cycles while an egg
    void SetHappiness(std::uint8_t happiness);
    // Pokérus: the strain in the high nibble, the days left in the low one.
    // Infected while days are left; cured (and immune) once a strain stays
    // with no days left.
    int PokerusStrain() const;
    int PokerusDays() const;
    void SetPokerus(int strain, int days);
    enum class Pokerus { None, Infected, Cured };
    Pokerus PokerusState() const;
    std::uint8_t Level() const;
    void SetLevel(std::uint8_t level);

    bool operator==(const BoxFields&) const = default;

  private:
    const auto& Raw() const { return static_cast<const Mon&>(*this).Bytes; }
    auto& Raw() { return static_cast<Mon&>(*this).Bytes; }
};

} // namespace velmora
