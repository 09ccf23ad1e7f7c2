// A member's fields by name: where each lies in its bytes, and how its bits
// are packed. The fields of the first 32 bytes serve the party's members and
// the box's alike (BoxFields); the status, HP and stats are the party's.
#include "state/boxmon.h"
#include "state/records.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

namespace mon = layout::mon;

namespace {

// Reads and writes single fields of a member inside its raw bytes, so every byte a setter does not
// name stays as loaded. Getters and setters of one field share an offset, and fields packed
// several to a byte are masked and shifted here. Values wider than their field are held to its
// range before they are stored, while plain bytes and words go in as given. No setter touches
// another field: a new level leaves the stats alone, and a new maximum HP leaves the current HP
// alone.
constexpr std::uint8_t PpUpsMask = 0xC0;
constexpr std::uint8_t NibbleMask = 0x0F;
constexpr std::uint8_t StatusKeptBits = 0x80; // bit 7 is not the game's status

// Clamps before narrowing, since the cast alone would wrap: 70000 becomes 65535 here and not 4464,
// and -5 becomes 0.
std::uint16_t ClampedWord(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

// Holds a value to its field's range before it is packed, so that a large one ends at the maximum
// and cannot spill into the bits of its neighbour in the same byte.
std::uint8_t Bits(int value, int maximum) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, maximum));
}

// The offset of move k's byte in a run of four that starts at first.
std::size_t MoveSlot(std::size_t first, std::size_t k) {
    // Moves and PP both come through this check. Without it, k = 4 would reach the byte after the
    // run, which belongs to another field.
    if (k >= mon::MoveSlots) {
        throw std::out_of_range("a member has four moves, 0..3");
    }
    return first + k;
}

} // namespace

template <typename Mon> std::uint8_t BoxFields<Mon>::Species() const {
    return Byte(mon::Species);
}
template <typename Mon> void BoxFields<Mon>::SetSpecies(std::uint8_t species) {
    SetByte(mon::Species, species);
}

template <typename Mon> std::uint8_t BoxFields<Mon>::HeldItem() const {
    return Byte(mon::HeldItem);
}
template <typename Mon> void BoxFields<Mon>::SetHeldItem(std::uint8_t item) {
    SetByte(mon::HeldItem, item);
}

template <typename Mon> std::uint8_t BoxFields<Mon>::Move(std::size_t k) const {
    return Raw()[MoveSlot(mon::Moves, k)];
}
template <typename Mon> void BoxFields<Mon>::SetMove(std::size_t k, std::uint8_t move) {
    Raw()[MoveSlot(mon::Moves, k)] = move;
}

template <typename Mon> std::uint16_t BoxFields<Mon>::TrainerId() const {
    return Word(mon::TrainerId);
}
template <typename Mon> void BoxFields<Mon>::SetTrainerId(std::uint16_t id) {
    SetWord(mon::TrainerId, id);
}

template <typename Mon> rules::StatExperience BoxFields<Mon>::StatExperience() const {
    rules::StatExperience exp{};
    for (std::size_t k = 0; k < exp.size(); ++k) {
        // Each entry is a two-byte word, so entry k lies 2 * k bytes past the first: entry 2
        // starts at offset 4 of the run.
        exp[k] = Word(mon::StatExperience + 2 * k);
    }
    return exp;
}
template <typename Mon>
void BoxFields<Mon>::SetStatExperience(const rules::StatExperience& statExperience) {
    for (std::size_t k = 0; k < statExperience.size(); ++k) {
        SetWord(mon::StatExperience + 2 * k, statExperience[k]);
    }
}

template <typename Mon> rules::Dvs BoxFields<Mon>::Dvs() const {
    return rules::DvsFromBytes(Byte(mon::Dvs), Byte(mon::Dvs + 1));
}
template <typename Mon> void BoxFields<Mon>::SetDvs(const rules::Dvs& dvs) {
    // Each DV has only part of a byte, so all four are clamped before BytesOfDvs packs them into
    // two bytes.
    const rules::Dvs kept{
        std::clamp(dvs.Attack, 0, mon::DvMaximum), std::clamp(dvs.Defense, 0, mon::DvMaximum),
        std::clamp(dvs.Speed, 0, mon::DvMaximum), std::clamp(dvs.Special, 0, mon::DvMaximum)};
    const std::array<std::uint8_t, 2> bytes = rules::BytesOfDvs(kept);
    SetByte(mon::Dvs, bytes[0]);
    SetByte(mon::Dvs + 1, bytes[1]);
}

template <typename Mon> int BoxFields<Mon>::CurrentPp(std::size_t k) const {
    return Raw()[MoveSlot(mon::Pp, k)] & mon::CurrentPpMask;
}
template <typename Mon> void BoxFields<Mon>::SetCurrentPp(std::size_t k, int pp) {
    std::uint8_t& byte = Raw()[MoveSlot(mon::Pp, k)];
    // The move's PP Ups share this byte and are kept: 0xC5 with its PP set to 10 becomes 0xC0 |
    // 0x0A = 0xCA.
    byte = static_cast<std::uint8_t>((byte & PpUpsMask) | Bits(pp, mon::CurrentPpMaximum));
}

template <typename Mon> int BoxFields<Mon>::PpUps(std::size_t k) const {
    // The count sits in the top bits, so the shift alone drops the current PP and needs no mask.
    return Raw()[MoveSlot(mon::Pp, k)] >> mon::PpUpsShift;
}
template <typename Mon> void BoxFields<Mon>::SetPpUps(std::size_t k, int ppUps) {
    std::uint8_t& byte = Raw()[MoveSlot(mon::Pp, k)];
    // The reverse of SetCurrentPp: the low bits are kept and the count above them is replaced. The
    // current PP is not raised to match a higher count.
    byte = static_cast<std::uint8_t>(Bits(ppUps, mon::PpUpsMaximum) << mon::PpUpsShift |
                                     (byte & mon::CurrentPpMask));
}

template <typename Mon> std::uint8_t BoxFields<Mon>::Happiness() const {
    return Byte(mon::Happiness);
}
template <typename Mon> void BoxFields<Mon>::SetHappiness(std::uint8_t happiness) {
    SetByte(mon::Happiness, happiness);
}

template <typename Mon> int BoxFields<Mon>::PokerusStrain() const {
    return Byte(mon::Pokerus) >> 4;
}
template <typename Mon> int BoxFields<Mon>::PokerusDays() const {
    return Byte(mon::Pokerus) & NibbleMask;
}
template <typename Mon> void BoxFields<Mon>::SetPokerus(int strain, int days) {
    // The strain takes the high four bits and the days the low four: strain 3 with 2 days left is
    // 0x32.
    SetByte(mon::Pokerus, static_cast<std::uint8_t>(Bits(strain, mon::PokerusNibbleMaximum) << 4 |
                                                    Bits(days, mon::PokerusNibbleMaximum)));
}
template <typename Mon> typename BoxFields<Mon>::Pokerus BoxFields<Mon>::PokerusState() const {
    // The days decide first, so a byte with days but strain 0 still counts as infected. A strain
    // without days, such as 0x30, is what a cured member keeps.
    if (PokerusDays() != 0) {
        return Pokerus::Infected;
    }
    return PokerusStrain() != 0 ? Pokerus::Cured : Pokerus::None;
}

template <typename Mon> std::uint8_t BoxFields<Mon>::Level() const {
    return Byte(mon::Level);
}
template <typename Mon> void BoxFields<Mon>::SetLevel(std::uint8_t level) {
    SetByte(mon::Level, level);
}

// The two forms of a member: the party's and the box's.
template class BoxFields<PartyMon>;
// The member functions are defined in this source file, so other files can link only to the forms
// instantiated here. A further form of member needs its own line.
template class BoxFields<BoxMon>;

MemberStatus PartyMon::Status() const {
    const std::uint8_t status = Byte(mon::Status);
    // The braces fill MemberStatus by position, so this order must follow its fields. The flags
    // are read independently, and a byte with several set reports them all.
    return {status & mon::SleepMask, (status & mon::PoisonBit) != 0, (status & mon::BurnBit) != 0,
            (status & mon::FreezeBit) != 0, (status & mon::ParalysisBit) != 0};
}
void PartyMon::SetStatus(const MemberStatus& status) {
    // Starts from bit 7 alone, which clears the old status before the new one is added. A byte of
    // 0x80 given 9 sleep turns ends as 0x87, the turns being held to 7.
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
    // Filled by position too: the order here must be that of the fields in rules::Stats, whatever
    // order the bytes have.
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
