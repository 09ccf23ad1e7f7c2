/*
 * Holds the working records beside a copy of them as loaded, and tells listeners of each write.
 * Load replaces both copies; the setters then touch the working one alone, and the loaded one is
 * what names are compared with. A setter emits Changed even when the value is the same, so a slot
 * that answers Changed by always calling a setter would recurse without end.
 */
#include "ui/statemodel.h"

#include "codecs/codecs.h"

namespace velmora {

StateModel::StateModel(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("model"));
}

// Loaded goes out last, so that its listeners already read the new records, path and cleared edit
// marks. Changed is not emitted here.
void StateModel::Load(const StateRecords& records, const StateSnapshot& snapshot,
                      const std::string& path) {
    records_ = records;
    snapshot_ = snapshot;
    loaded_ = records;
    path_ = path;
    loadedKeyCount_ = records.KeyCount;
    keyCountEdited_ = false;
    edited_ = {};
    emit Loaded();
}

// Looks at the count as loaded, not the current one: with a maximum of 13, a loaded 15 gives true
// even after the working count was set to 13 without byPlayer.
bool StateModel::KeepFileKeyCount() const {
    return loadedKeyCount_ > layout::KeyCountMaximum && !keyCountEdited_;
}

void StateModel::SetHours(std::uint16_t hours) {
    records_.PlayTime.Hours = hours;
    emit Changed();
}

void StateModel::SetMinutes(std::uint8_t minutes) {
    records_.PlayTime.Minutes = minutes;
    emit Changed();
}

// The field is picked by a pointer to member, so one setter serves every 32-bit number; the value
// is stored as given, with no range check.
void StateModel::SetNumber(std::uint32_t StateRecords::*field, std::uint32_t value) {
    records_.*field = value;
    emit Changed();
}

namespace {

// A name that shows the same text as the loaded one (up to the box's limit)
// keeps the loaded bytes, so that an unedited name goes back byte for byte,
// whatever follows its terminator and however long it was stored.
template <std::size_t Width>
const std::array<std::uint8_t, Width>& KeptName(const std::array<std::uint8_t, Width>& name,
                                                const std::array<std::uint8_t, Width>& loaded,
                                                std::size_t limit) {
    // Typing a name and then returning to the old text brings the loaded bytes back too. The
    // result refers to one of the arguments, so callers copy it at once.
    return ShownGameText(name, limit) == ShownGameText(loaded, limit) ? loaded : name;
}

} // namespace

void StateModel::SetPlayerName(const GameName& name) {
    records_.PlayerName = KeptName(name, loaded_.PlayerName, layout::NameLength);
    emit Changed();
}

void StateModel::SetRivalName(const GameName& name) {
    records_.RivalName = KeptName(name, loaded_.RivalName, layout::NameLength);
    emit Changed();
}

void StateModel::SetPartyCount(std::uint8_t count) {
    records_.PartyCount = count;
    emit Changed();
}

void StateModel::SetRosterSpecies(std::size_t index, std::uint8_t species) {
    records_.PartySpecies.Entries.at(index) = species;
    emit Changed();
}

void StateModel::SetNickname(std::size_t index, const GameNickname& name) {
    records_.PartyNicknames.at(index) =
        KeptName(name, loaded_.PartyNicknames.at(index), layout::NicknameLength);
    emit Changed();
}

void StateModel::SetPackCount(std::uint8_t count) {
    records_.PackCount = count;
    emit Changed();
}

void StateModel::SetPackItem(std::size_t index, std::uint8_t item) {
    records_.PackItems.Slots.at(index).Item = item;
    emit Changed();
}

void StateModel::SetPackQuantity(std::size_t index, std::uint8_t quantity) {
    records_.PackItems.Slots.at(index).Quantity = quantity;
    emit Changed();
}

// The mark only ever turns on here: a later call with byPlayer false does not clear it, only a
// load does.
void StateModel::SetKeyCount(std::uint8_t count, bool byPlayer) {
    records_.KeyCount = count;
    keyCountEdited_ = keyCountEdited_ || byPlayer;
    emit Changed();
}

void StateModel::SetKeyItem(std::size_t index, std::uint8_t item) {
    records_.KeyItems.Entries.at(index) = item;
    emit Changed();
}

void StateModel::SetMemberByte(std::size_t member, std::size_t offset, std::uint8_t value) {
    records_.Party.at(member).SetByte(offset, value);
    emit Changed();
}

void StateModel::SetMemberWord(std::size_t member, std::size_t offset, std::uint16_t value) {
    records_.Party.at(member).SetWord(offset, value);
    emit Changed();
}

void StateModel::SetMemberExperience(std::size_t member, std::uint32_t experience) {
    records_.Party.at(member).SetExperience(experience);
    emit Changed();
}

// Names are held outside the member, in their own arrays, so this leaves the nickname and the
// original trainer's name as they were.
void StateModel::SetMember(std::size_t member, const PartyMon& value) {
    records_.Party.at(member) = value;
    emit Changed();
}

void StateModel::SetOtName(std::size_t member, const GameNickname& name) {
    records_.OtNames.at(member) = KeptName(name, loaded_.OtNames.at(member), layout::OtNameLength);
    emit Changed();
}

// Comparing bytes is enough, because SetOtName puts the loaded bytes back when the shown text is
// the same.
bool StateModel::OtNameEdited(std::size_t member) const {
    return records_.OtNames.at(member) != loaded_.OtNames.at(member);
}

std::array<bool, layout::PartySize> StateModel::OtNamesToWrite() const {
    std::array<bool, layout::PartySize> write{};
    for (std::size_t m = 0; m < write.size(); ++m) {
        write[m] = OtNameEdited(m);
    }
    return write;
}

// The mark records that the block was set, not that it differs: setting the loaded amount again
// still marks it, as with the other blocks below.
void StateModel::SetCoins(std::uint32_t coins) {
    records_.Coins = coins;
    edited_.Coins = true;
    emit Changed();
}

void StateModel::SetBadges(const BadgeBytes& badges) {
    records_.Badges = badges;
    edited_.Badges = true;
    emit Changed();
}

void StateModel::SetTmHm(const TmHmQuantities& quantities) {
    records_.TmHm = quantities;
    edited_.TmHm = true;
    emit Changed();
}

void StateModel::SetBalls(const BallPocket& pocket) {
    records_.Balls = pocket;
    edited_.Balls = true;
    emit Changed();
}

void StateModel::SetPcItems(const PcItemPocket& pocket) {
    records_.PcItems = pocket;
    edited_.PcItems = true;
    emit Changed();
}

// Without a Pokédex in the records the call leaves no mark and emits no Changed.
void StateModel::SetPokedex(const PokedexFlags& flags) {
    if (!records_.Pokedex) {
        return; // the file ends before the Pokédex; a save must not grow it
    }
    records_.Pokedex = flags;
    edited_.Pokedex = true;
    emit Changed();
}

} // namespace velmora
