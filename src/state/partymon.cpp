// A party member's fields by name: where each lies in the 48 bytes, and how
// its bits are packed.
#include "state/records.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

namespace mon = layout::mon;

namespace {

constexpr std::uint8_t PpUpsMask = 0xC0;
constexpr std::uint8_t NibbleMask = 0x0F;
constexpr std::uint8_t StatusKeptBits = 0x80; // bit 7 is not the game's status

std::uint16_t ClampedWord(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

std::uint8_t Bits(int value, int maximum) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, maximum));
}

// The offset of move k's byte in a run of four that starts at first.
std::size_t MoveSlot(std::size_t first, std::size_t k) {
    if (k >= mon::MoveCount) {
        throw std::out_of_range("a member has four moves, 0..3");
    }
    return first + k;
}

} // namespace

std::uint8_t PartyMon::Species() const {
    return Byte(mon::Species);
}
void PartyMon::SetSpecies(std::uint8_t species) {
    SetByte(mon::Species, species);
}

std::uint8_t PartyMon::HeldItem() const {
    return Byte(mon::HeldItem);
}
void PartyMon::SetHeldItem(std::uint8_t item) {
    SetByte(mon::HeldItem, item);
}

std::uint8_t PartyMon::Move(std::size_t k) const {
    return Bytes[MoveSlot(mon::Moves, k)];
}
void PartyMon::SetMove(std::size_t k, std::uint8_t move) {
    Bytes[MoveSlot(mon::Moves, k)] = move;
}

std::uint16_t PartyMon::TrainerId() const {
    return Word(mon::TrainerId);
}
void PartyMon::SetTrainerId(std::uint16_t id) {
    SetWord(mon::TrainerId, id);
}

rules::StatExperience PartyMon::StatExperience() const {
    rules::StatExperience exp{};
    for (std::size_t k = 0; k < exp.size(); ++k) {
        exp[k] = Word(mon::StatExperience + 2 * k);
    }
    return exp;
}
void PartyMon::SetStatExperience(const rules::StatExperience& statExperience) {
    for (std::size_t k = 0; k < statExperience.size(); ++k) {
        SetWord(mon::StatExperience + 2 * k, statExperience[k]);
    }
}

rules::Dvs PartyMon::Dvs() const {
    return rules::DvsFromBytes(Byte(mon::Dvs), Byte(mon::Dvs + 1));
}
void PartyMon::SetDvs(const rules::Dvs& dvs) {
    const rules::Dvs kept{
        std::clamp(dvs.Attack, 0, mon::DvMaximum), std::clamp(dvs.Defense, 0, mon::DvMaximum),
        std::clamp(dvs.Speed, 0, mon::DvMaximum), std::clamp(dvs.Special, 0, mon::DvMaximum)};
    const std::array<std::uint8_t, 2> bytes = rules::BytesOfDvs(kept);
    SetByte(mon::Dvs, bytes[0]);
    SetByte(mon::Dvs + 1, bytes[1]);
}

int PartyMon::CurrentPp(std::size_t k) const {
    return Bytes[MoveSlot(mon::Pp, k)] & mon::CurrentPpMask;
}
void PartyMon::SetCurrentPp(std::size_t k, int pp) {
    std::uint8_t& byte = Bytes[MoveSlot(mon::Pp, k)];
    byte = static_cast<std::uint8_t>((byte & PpUpsMask) | Bits(pp, mon::CurrentPpMaximum));
}

int PartyMon::PpUps(std::size_t k) const {
    return Bytes[MoveSlot(mon::Pp, k)] >> mon::PpUpsShift;
}
void PartyMon::SetPpUps(std::size_t k, int ppUps) {
    std::uint8_t& byte = Bytes[MoveSlot(mon::Pp, k)];
    byte = static_cast<std::uint8_t>(Bits(ppUps, mon::PpUpsMaximum) << mon::PpUpsShift |
                                     (byte & mon::CurrentPpMask));
}

std::uint8_t PartyMon::Happiness() const {
    return Byte(mon::Happiness);
}
void PartyMon::SetHappiness(std::uint8_t happiness) {
    SetByte(mon::Happiness, happiness);
}

int PartyMon::PokerusStrain() const {
    return Byte(mon::Pokerus) >> 4;
}
int PartyMon::PokerusDays() const {
    return Byte(mon::Pokerus) & NibbleMask;
}
void PartyMon::SetPokerus(int strain, int days) {
    SetByte(mon::Pokerus, static_cast<std::uint8_t>(Bits(strain, mon::PokerusNibbleMaximum) << 4 |
                                                    Bits(days, mon::PokerusNibbleMaximum)));
}
PartyMon::Pokerus PartyMon::PokerusState() const {
    if (PokerusDays() != 0) {
        return Pokerus::Infected;
    }
    return PokerusStrain() != 0 ? Pokerus::Cured : Pokerus::None;
}

std::uint8_t PartyMon::Level() const {
    return Byte(mon::Level);
}
void PartyMon::SetLevel(std::uint8_t level) {
    SetByte(mon::Level, level);
}

MemberStatus PartyMon::Status() const {
    const std::uint8_t status = Byte(mon::Status);
    return {status & mon::SleepMask, (status & mon::PoisonBit) != 0, (status & mon::BurnBit) != 0,
            (status & mon::FreezeBit) != 0, (status & mon::ParalysisBit) != 0};
}
void PartyMon::SetStatus(const MemberStatus& status) {
    std::uint8_t byte = Byte(mon::Status) & StatusKeptBits;
    byte |= Bits(status.SleepTurns, mon::SleepMaximum);
    byte |= status.Poison ? mon::PoisonBit : 0;
    byte |= status.Burn ? mon::BurnBit : 0;
    byte |= status.Freeze ? mon::FreezeBit : 0;
    byte |= status.Paralysis ? mon::ParalysisBit : 0;
    SetByte(mon::Status, byte);
}

std::uint16_t PartyMon::Hp() const {
    return Word(mon::Hp);
}
void PartyMon::SetHp(std::uint16_t hp) {
    SetWord(mon::Hp, hp);
}

rules::Stats PartyMon::Stats() const {
    return {Word(mon::MaxHp), Word(mon::Attack),        Word(mon::Defense),
            Word(mon::Speed), Word(mon::SpecialAttack), Word(mon::SpecialDefense)};
}
void PartyMon::SetStats(const rules::Stats& stats) {
    SetWord(mon::MaxHp, ClampedWord(stats.MaxHp));
    SetWord(mon::Attack, ClampedWord(stats.Attack));
    SetWord(mon::Defense, ClampedWord(stats.Defense));
    SetWord(mon::Speed, ClampedWord(stats.Speed));
    SetWord(mon::SpecialAttack, ClampedWord(stats.SpecialAttack));
    SetWord(mon::SpecialDefense, ClampedWord(stats.SpecialDefense));
}

} // namespace velmora
