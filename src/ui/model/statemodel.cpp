#include "ui/model/statemodel.h"

#include "codecs/codecs.h"
#include "state/merge.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <utility>

namespace velmora {

namespace mon = layout::mon;

namespace {

using Area = RecordChange::Area;

// Adds a change for every index at which two arrays differ.
template <typename T, std::size_t N>
void EachDiffering(const std::array<T, N>& a, const std::array<T, N>& b, Area area,
                   std::vector<RecordChange>& out) {
    for (std::size_t k = 0; k < N; ++k) {
        if (!(a[k] == b[k])) {
            out.push_back({area, static_cast<int>(k)});
        }
    }
}

// The first move slot whose move or PP differs, or -1.
int DifferingMove(const PartyMon& a, const PartyMon& b) {
    for (std::size_t k = 0; k < mon::MoveCount; ++k) {
        if (a.Byte(mon::Moves + k) != b.Byte(mon::Moves + k) ||
            a.Byte(mon::Pp + k) != b.Byte(mon::Pp + k)) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

} // namespace

std::vector<RecordChange> Differences(const StateRecords& a, const StateRecords& b) {
    std::vector<RecordChange> out;
    if (a.PlayerName != b.PlayerName || a.RivalName != b.RivalName || a.PlayerId != b.PlayerId ||
        a.Money != b.Money || a.PlayTime != b.PlayTime) {
        out.push_back({Area::Trainer});
    }
    if (a.PartyCount != b.PartyCount) {
        out.push_back({Area::Roster});
    }
    EachDiffering(a.PartySpecies.Entries, b.PartySpecies.Entries, Area::Roster, out);
    EachDiffering(a.PartyNicknames, b.PartyNicknames, Area::Nickname, out);
    for (std::size_t m = 0; m < layout::PartySize; ++m) {
        if (a.Party[m] != b.Party[m]) {
            out.push_back(
                {Area::Member, static_cast<int>(m), DifferingMove(a.Party[m], b.Party[m])});
        }
    }
    EachDiffering(a.OtNames, b.OtNames, Area::OtName, out);
    if (a.PackCount != b.PackCount) {
        out.push_back({Area::Pack});
    }
    EachDiffering(a.PackItems.Slots, b.PackItems.Slots, Area::Pack, out);
    if (a.KeyCount != b.KeyCount) {
        out.push_back({Area::Keys});
    }
    EachDiffering(a.KeyItems.Entries, b.KeyItems.Entries, Area::Keys, out);
    if (a.Coins != b.Coins || a.Badges != b.Badges || a.TmHm != b.TmHm || a.Balls != b.Balls ||
        a.PcItems != b.PcItems || a.Pokedex != b.Pokedex || a.BattleMode != b.BattleMode ||
        a.CurrentBox != b.CurrentBox || a.Options != b.Options || a.MomSavings != b.MomSavings ||
        a.MomMode != b.MomMode || a.BoxNames != b.BoxNames || a.Unown != b.Unown) {
        out.push_back({Area::Bag});
    }
    return out;
}

// One step of the undo stack: the state before an edit and after it. Redo
// and undo change only the fields the edit changed, so that what changed
// since (a reload after a save) stays.
class RecordsEdit : public QUndoCommand {
  public:
    static constexpr int TypedId = 1;

    RecordsEdit(StateModel& model, const QString& name, StateModel::EditState before,
                StateModel::EditState after, bool typed, int run)
        : QUndoCommand(name), model_(model), before_(std::move(before)), after_(std::move(after)),
          typed_(typed), run_(run), where_(Differences(before_.Records, after_.Records)) {}

    int id() const override { return typed_ ? TypedId : -1; }

    // Typing in the same box again: this step now ends where the new one does.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const RecordsEdit*>(other);
        if (next->run_ != run_ || next->text() != text() || next->where_ != where_) {
            return false;
        }
        after_ = next->after_;
        setObsolete(after_ == before_); // typed back to what it was
        return true;
    }

    void redo() override {
        model_.Restore(before_, after_, done_);
        done_ = true;
    }
    void undo() override { model_.Restore(after_, before_, true); }

  private:
    StateModel& model_;
    StateModel::EditState before_;
    StateModel::EditState after_;
    bool typed_;
    int run_;
    std::vector<RecordChange> where_;
    bool done_ = false; // the first redo is the edit itself
};

StateModel::StateModel(QObject* parent) : QObject(parent), undo_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("model"));
    undo_->setObjectName(QStringLiteral("undoStack"));
    // Typing after an undo or a redo starts a step of its own.
    connect(undo_, &QUndoStack::indexChanged, this, [this] {
        if (!pushing_) {
            EndTyping();
        }
    });
}

StateModel::~StateModel() = default;

void StateModel::Load(const StateRecords& records, const StateSnapshot& snapshot,
                      const std::string& path, History history) {
    records_ = records;
    snapshot_ = snapshot;
    path_ = path;
    loadedKeyCount_ = records.KeyCount;
    keyCountEdited_ = false;
    if (history == History::Clear) {
        undo_->clear();
    }
    EndTyping();
    loading_ = true;
    emit Loaded(history);
    loading_ = false;
    loaded_ = records_;
    keyCountEdited_ = false;
}

bool StateModel::IsModified() const {
    return IsLoaded() && !loading_ && (records_ != loaded_ || keyCountEdited_);
}

void StateModel::EndTyping() {
    ++typingRun_;
}

void StateModel::MarkSaved() {
    undo_->setClean();
    EndTyping();
}

bool StateModel::Edit(const QString& name, const std::function<void(StateRecords&)>& change,
                      Typing typing) {
    EditState after{records_, keyCountEdited_};
    change(after.Records);
    return Apply(name, after, typing);
}

bool StateModel::Apply(const QString& name, const EditState& after, Typing typing) {
    EditState before{records_, keyCountEdited_};
    if (after == before) {
        return false;
    }
    if (loading_) {
        // A rule settling a loaded value: part of the load, not an edit.
        records_ = after.Records;
        keyCountEdited_ = after.KeyCountEdited;
        return true;
    }
    pushing_ = true;
    undo_->push(
        new RecordsEdit(*this, name, std::move(before), after, typing == Typing::Yes, typingRun_));
    pushing_ = false;
    return true;
}

void StateModel::Restore(const EditState& from, const EditState& to, bool revisit) {
    const StateRecords before = records_;
    records_ = MergeEdits(from.Records, to.Records, records_);
    if (from.KeyCountEdited != to.KeyCountEdited) {
        keyCountEdited_ = to.KeyCountEdited;
    }
    const std::vector<RecordChange> changes = Differences(before, records_);
    for (const RecordChange& change : changes) {
        emit Changed(change);
    }
    if (revisit) {
        for (const RecordChange& change : Differences(from.Records, to.Records)) {
            emit Revisited(change);
        }
    }
}

void StateModel::Merge(const StateRecords& base, const StateRecords& edited, bool keyCountEdited) {
    Apply(QStringLiteral("Merge"),
          {MergeEdits(base, edited, records_), keyCountEdited_ || keyCountEdited}, Typing::No);
}

bool StateModel::KeepFileKeyCount() const {
    return loadedKeyCount_ > layout::KeyCountMaximum && !keyCountEdited_;
}

void StateModel::SetNumber(std::uint32_t StateRecords::*field, std::uint32_t value, Typing typing) {
    const QString name =
        field == &StateRecords::Money ? QStringLiteral("Money") : QStringLiteral("ID");
    Edit(
        name, [&](StateRecords& r) { r.*field = value; }, typing);
}

void StateModel::SetHours(std::uint16_t hours, Typing typing) {
    Edit(
        QStringLiteral("Hours"), [&](StateRecords& r) { r.PlayTime.Hours = hours; }, typing);
}

void StateModel::SetMinutes(std::uint8_t minutes, Typing typing) {
    Edit(
        QStringLiteral("Minutes"), [&](StateRecords& r) { r.PlayTime.Minutes = minutes; }, typing);
}

void StateModel::SetPlayerName(const GameName& name, Typing typing) {
    Edit(
        QStringLiteral("Player's Name"),
        [&](StateRecords& r) {
            r.PlayerName = KeptName(name, loaded_.PlayerName, layout::NameLength);
        },
        typing);
}

void StateModel::SetRivalName(const GameName& name, Typing typing) {
    Edit(
        QStringLiteral("Rival's Name"),
        [&](StateRecords& r) {
            r.RivalName = KeptName(name, loaded_.RivalName, layout::NameLength);
        },
        typing);
}

void StateModel::SetPartyCount(std::uint8_t count, Typing typing) {
    Edit(
        QStringLiteral("Party Count"), [&](StateRecords& r) { r.PartyCount = count; }, typing);
}

void StateModel::SetRosterSpecies(std::size_t index, std::uint8_t species, Typing typing) {
    Edit(
        QStringLiteral("Roster Species"),
        [&](StateRecords& r) { r.PartySpecies.Entries.at(index) = species; }, typing);
}

void StateModel::SetNickname(std::size_t index, const GameNickname& name, Typing typing) {
    Edit(
        QStringLiteral("Nickname"),
        [&](StateRecords& r) {
            r.PartyNicknames.at(index) =
                KeptName(name, loaded_.PartyNicknames.at(index), layout::NicknameLength);
        },
        typing);
}

void StateModel::SetPackCount(std::uint8_t count, Typing typing) {
    Edit(
        QStringLiteral("Pack Count"), [&](StateRecords& r) { r.PackCount = count; }, typing);
}

void StateModel::SetPackItem(std::size_t index, std::uint8_t item, Typing typing) {
    Edit(
        QStringLiteral("Pack Item"),
        [&](StateRecords& r) { r.PackItems.Slots.at(index).Item = item; }, typing);
}

void StateModel::SetPackQuantity(std::size_t index, std::uint8_t quantity, Typing typing) {
    Edit(
        QStringLiteral("Amount"),
        [&](StateRecords& r) { r.PackItems.Slots.at(index).Quantity = quantity; }, typing);
}

void StateModel::SetKeyCount(std::uint8_t count, bool byPlayer, Typing typing) {
    EditState after{records_, keyCountEdited_ || byPlayer};
    after.Records.KeyCount = count;
    Apply(QStringLiteral("Key Count"), after, typing);
}

void StateModel::SetKeyItem(std::size_t index, std::uint8_t item, Typing typing) {
    Edit(
        QStringLiteral("Key Item"), [&](StateRecords& r) { r.KeyItems.Entries.at(index) = item; },
        typing);
}

QString StateModel::MemberFieldName(std::size_t offset) const {
    struct Named {
        std::size_t Offset;
        const char* Name;
    };
    static constexpr std::array<Named, 14> names = {{{mon::Species, "Species"},
                                                     {mon::HeldItem, "Held Item"},
                                                     {mon::TrainerId, "Trainer ID"},
                                                     {mon::Experience, "Experience"},
                                                     {mon::Level, "Level"},
                                                     {mon::Status, "Ailments"},
                                                     {mon::Hp, "HP"},
                                                     {mon::MaxHp, "Max HP"},
                                                     {mon::Attack, "Attack"},
                                                     {mon::Defense, "Defense"},
                                                     {mon::Speed, "Speed"},
                                                     {mon::SpecialAttack, "Special Attack"},
                                                     {mon::SpecialDefense, "Special Defense"},
                                                     {mon::Happiness, "Happiness"}}};
    if (offset >= mon::Moves && offset < mon::Moves + mon::MoveCount) {
        return QStringLiteral("Move");
    }
    if (offset >= mon::Pp && offset < mon::Pp + mon::MoveCount) {
        return QStringLiteral("PP");
    }
    for (const Named& named : names) {
        if (named.Offset == offset) {
            return QString::fromLatin1(named.Name);
        }
    }
    return QStringLiteral("Member");
}

void StateModel::SetMemberByte(std::size_t member, std::size_t offset, std::uint8_t value,
                               Typing typing) {
    Edit(
        MemberFieldName(offset),
        [&](StateRecords& r) { r.Party.at(member).SetByte(offset, value); }, typing);
}

void StateModel::SetMemberWord(std::size_t member, std::size_t offset, std::uint16_t value,
                               Typing typing) {
    Edit(
        MemberFieldName(offset),
        [&](StateRecords& r) { r.Party.at(member).SetWord(offset, value); }, typing);
}

void StateModel::SetMemberExperience(std::size_t member, std::uint32_t experience, Typing typing) {
    Edit(
        MemberFieldName(mon::Experience),
        [&](StateRecords& r) { r.Party.at(member).SetExperience(experience); }, typing);
}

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

EditedBlocks StateModel::Edited() const {
    EditedBlocks edited;
    edited.Coins = records_.Coins != loaded_.Coins;
    edited.Badges = records_.Badges != loaded_.Badges;
    edited.TmHm = records_.TmHm != loaded_.TmHm;
    edited.Balls = records_.Balls != loaded_.Balls;
    edited.PcItems = records_.PcItems != loaded_.PcItems;
    edited.Pokedex = records_.Pokedex && loaded_.Pokedex && records_.Pokedex != loaded_.Pokedex;
    edited.Options = records_.Options != loaded_.Options;
    edited.MomSavings = records_.MomSavings != loaded_.MomSavings;
    edited.MomMode = records_.MomMode != loaded_.MomMode;
    edited.BoxNames = records_.BoxNames != loaded_.BoxNames;
    edited.Unown = records_.Unown && loaded_.Unown && records_.Unown != loaded_.Unown;
    return edited;
}

} // namespace velmora
