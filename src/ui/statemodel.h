// The loaded state: the one copy of the records, the file they came from, and
// typed setters for every value the pages edit. Pages read the records and
// change them only through the setters.
#pragma once

#include "state/records.h"
#include "state/statefile.h"

#include <QObject>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

class StateModel : public QObject {
    Q_OBJECT

  public:
    explicit StateModel(QObject* parent = nullptr);

    const StateRecords& Records() const { return records_; }
    // Whether a state was ever loaded; nothing unloads one.
    bool IsLoaded() const { return !path_.empty(); }
    // The last file that loaded successfully: Save writes there.
    const std::string& Path() const { return path_; }

    // Takes the records of a load (the reload after a save included) and
    // what the load found on disk.
    void Load(const StateRecords& records, const StateSnapshot& snapshot, const std::string& path);
    // What the most recent load found on disk.
    const StateSnapshot& Snapshot() const { return snapshot_; }

    // Key items 14 and up survive a save when the loaded pocket held more than
    // 13 and the player has not changed its count since.
    bool KeepFileKeyCount() const;

    // A whole number of the records (see NumberFields).
    void SetNumber(std::uint32_t StateRecords::*field, std::uint32_t value);

    // General.
    void SetHours(std::uint16_t hours);
    void SetMinutes(std::uint8_t minutes);
    // A name whose text is the text decoded at the last load (up to the
    // name's limit) keeps the loaded bytes; so do the nicknames and the
    // original trainers' names below.
    void SetPlayerName(const GameName& name);
    void SetRivalName(const GameName& name);

    // Party: index 0..5.
    void SetPartyCount(std::uint8_t count);
    void SetRosterSpecies(std::size_t index, std::uint8_t species);
    void SetNickname(std::size_t index, const GameNickname& name);

    // Pockets: index 0..19 and 0..12. byPlayer marks the key count as the
    // player's own.
    void SetPackCount(std::uint8_t count);
    void SetPackItem(std::size_t index, std::uint8_t item);
    void SetPackQuantity(std::size_t index, std::uint8_t quantity);
    void SetKeyCount(std::uint8_t count, bool byPlayer);
    void SetKeyItem(std::size_t index, std::uint8_t item);

    // Party members: index 0..5, offsets of layout::mon.
    void SetMemberByte(std::size_t member, std::size_t offset, std::uint8_t value);
    void SetMemberWord(std::size_t member, std::size_t offset, std::uint16_t value);
    void SetMemberExperience(std::size_t member, std::uint32_t experience);

    // Member details: a whole member, and its original trainer's name.
    void SetMember(std::size_t member, const PartyMon& value);
    void SetOtName(std::size_t member, const GameNickname& name);
    // Whether the name differs from the loaded one (so its text differs from
    // the text decoded at the last load); a save writes exactly these names.
    bool OtNameEdited(std::size_t member) const;
    std::array<bool, layout::PartySize> OtNamesToWrite() const;
    // The records as the last load gave them.
    const StateRecords& LoadedRecords() const { return loaded_; }
    // The bag window's blocks. Each setter marks its block edited, so that a
    // save writes it; the marks reset at every load. The Pokédex is set only
    // when the loaded file holds one.
    void SetCoins(std::uint32_t coins);
    void SetBadges(const BadgeBytes& badges);
    void SetTmHm(const TmHmQuantities& quantities);
    void SetBalls(const BallPocket& pocket);
    void SetPcItems(const PcItemPocket& pocket);
    void SetPokedex(const PokedexFlags& flags);
    // The blocks set since the last load.
    const EditedBlocks& Edited() const { return edited_; }

  signals:
    void Loaded();
    // A value of the records was set.
    void Changed();

  private:
    StateRecords records_;
    StateSnapshot snapshot_{};
    StateRecords loaded_; // as the last load gave them
    std::string path_;
    std::uint8_t loadedKeyCount_ = 0; // the key count byte of the last load
    bool keyCountEdited_ = false;     // the player changed the key count since
    EditedBlocks edited_;             // the bag window's blocks set since the last load
};

} // namespace velmora
