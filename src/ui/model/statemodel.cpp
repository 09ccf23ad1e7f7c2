/*
 * Turns each edit into a pair of states, before and after, and lets the undo stack carry it out.
 * The setters and merges build the after state on a copy and hand it to Apply, which pushes a
 * RecordsEdit; QUndoStack::push calls redo at once, and redo reaches Restore, so records_ changes
 * only there and in Load. Undo takes the same path with the two states swapped. Restore replays a
 * step's record differences onto the records held at that moment, so a step can outlive the reload
 * that ends a save.
 */
#include "ui/model/statemodel.h"

#include "codecs/codecs.h"
#include "state/merge.h"

#include <algorithm>

#include <QUndoCommand>
#include <QUndoStack>

#include <utility>

namespace velmora {

// One step of the undo stack: the state before an edit and after it. Redo
// and undo change only the fields the edit changed, so that what changed
// since (a reload after a save) stays.
class RecordsEdit : public QUndoCommand {
  public:
    static constexpr int TypedId = 1;

    // where_ is computed from before_ and after_, which must stay declared ahead of it: members
    // initialize in declaration order, and the parameters have been moved from by then.
    RecordsEdit(StateModel& model, const QString& name, StateModel::EditState before,
                StateModel::EditState after, bool typed, int run)
        : QUndoCommand(name), model_(model), before_(std::move(before)), after_(std::move(after)),
          typed_(typed), run_(run), where_(Differences(before_.Records, after_.Records)) {}

    // An id of -1 keeps an untyped edit out of merging; the stack calls mergeWith only for equal
    // ids, which the cast there relies on.
    int id() const override { return typed_ ? TypedId : -1; }

    // Typing in the same box again: this step now ends where the new one does.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const RecordsEdit*>(other);
        if (next->run_ != run_ || next->text() != text() || next->where_ != where_) {
            return false;
        }
        // before_ stays, so typing 5, 51, 512 over a 7 leaves one step whose undo brings back the
        // 7.
        after_ = next->after_;
        setObsolete(after_ == before_); // typed back to what it was
        return true;
    }

    // The push runs this with done_ false, so the selectors stay put during the edit itself; a
    // later redo passes true and moves them.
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
        // A push moves the index too; without this flag each keystroke would end its own run and
        // no two could merge.
        if (!pushing_) {
            EndTyping();
        }
    });
}

StateModel::~StateModel() = default;

void StateModel::Load(const StateRecords& records, const StateSnapshot& snapshot,
                      const std::string& path, History history) {
    records_ = NormalizeLoaded(records);
    loaded_ = records_;
    snapshot_ = snapshot;
    path_ = path;
    // Read from the argument, since records_ has been normalized and may no longer show a count
    // above the maximum, which KeepFileKeyCount tests for.
    loadedKeyCount_ = records.KeyCount; // as the file holds it
    keyCountEdited_ = false;
    if (history == History::Clear) {
        undo_->clear();
    }
    EndTyping();
    // Comes last, so that views filling themselves find the records, the path and the key count
    // mark already in place.
    emit Loaded(history);
}

bool StateModel::IsModified() const {
    return IsLoaded() && (records_ != loaded_ || keyCountEdited_ || BoxesModified());
}

bool StateModel::EditState::operator==(const EditState& other) const {
    // Equal pointers settle it for edits that left the boxes alone; the images are compared only
    // when the copies are distinct.
    const bool sameBoxes = Boxes == other.Boxes ||
                           (Boxes != nullptr && other.Boxes != nullptr && *Boxes == *other.Boxes);
    return Records == other.Records && KeyCountEdited == other.KeyCountEdited && sameBoxes &&
           Hold == other.Hold;
}

void StateModel::SetCartridge(const CartridgeHold& hold, History history) {
    hold_ = hold;
    boxes_ = hold.Source == CartridgeHold::From::None
                 ? nullptr
                 : std::make_shared<const CartridgeImage>(hold.AsRead);
    // With Keep the number stays, so box edits made before a save still match this hold in Restore
    // and can be undone.
    if (history == History::Clear) {
        ++holdNumber_;
    }
}

bool StateModel::BoxesModified() const {
    return boxes_ != nullptr && *boxes_ != hold_.AsRead;
}

void StateModel::MarkSavWritten() {
    if (boxes_ != nullptr && hold_.Source == CartridgeHold::From::Sav) {
        // The written boxes become the new baseline, so BoxesModified turns false; undoing a box
        // edit afterwards makes it true again.
        hold_.AsRead = *boxes_;
    }
}

bool StateModel::EditBoxes(const QString& name,
                           const std::function<bool(StateRecords&, CartridgeImage&)>& change) {
    if (boxes_ == nullptr) {
        return false;
    }
    EditState after = Now();
    auto image = std::make_shared<CartridgeImage>(*boxes_);
    // A false return drops both copies, so a change may give up halfway without leaving a trace.
    if (!change(after.Records, *image)) {
        return false;
    }
    after.Boxes = std::move(image);
    return Apply(name, after, Typing::No);
}

void StateModel::MergeBoxes(const CartridgeImage& base, const CartridgeImage& edited) {
    if (boxes_ == nullptr) {
        return;
    }
    EditState after = Now();
    auto image = std::make_shared<CartridgeImage>(*boxes_);
    for (std::size_t n = 0; n < cart::BoxCount; ++n) {
        const Box mine = cart::ReadBox(edited, n);
        // Compares edited with base, not with the held image: a box that only the held image
        // changed keeps its contents.
        if (mine != cart::ReadBox(base, n)) {
            cart::WriteBox(*image, n, mine);
        }
    }
    after.Boxes = std::move(image);
    Apply(tr("Merge"), after, Typing::No);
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
    EditState after = Now();
    change(after.Records);
    return Apply(name, after, typing);
}

bool StateModel::Apply(const QString& name, const EditState& after, Typing typing) {
    EditState before = Now();
    // Stops before the push, because pushing a step discards the undone ones that could still be
    // redone.
    if (after == before) {
        return false;
    }
    pushing_ = true;
    undo_->push(
        new RecordsEdit(*this, name, std::move(before), after, typing == Typing::Yes, typingRun_));
    pushing_ = false;
    return true;
}

void StateModel::Restore(const EditState& from, const EditState& to, bool revisit) {
    // Kept to find what really changes here: a field that already holds the target value is not
    // announced as Changed.
    const StateRecords before = records_;
    // If a step took the hours from 3 to 5 and a reload then changed another field, undo puts the
    // hours back to 3 and leaves that field.
    records_ = MergeEdits(from.Records, to.Records, records_);
    if (from.KeyCountEdited != to.KeyCountEdited) {
        keyCountEdited_ = to.KeyCountEdited;
    }
    // The boxes of the hold held now: a step of an earlier hold leaves them.
    if (to.Hold == holdNumber_ && hold_.Source != CartridgeHold::From::None &&
        from.Boxes != to.Boxes && to.Boxes != nullptr) {
        // Unlike the records, the image is replaced whole. The pointer test above leaves the boxes
        // alone for a step that edited only records.
        boxes_ = to.Boxes;
    }
    const std::vector<RecordChange> changes = Differences(before, records_);
    for (const RecordChange& change : changes) {
        emit Changed(change);
    }
    if (revisit) {
        // Uses the step's own differences, so the selectors go to its place even if the records
        // already held those values.
        for (const RecordChange& change : Differences(from.Records, to.Records)) {
            emit Revisited(change);
        }
    }
}

void StateModel::Merge(const StateRecords& base, const StateRecords& edited, bool keyCountEdited) {
    // The key count marks are joined with "or", so a merge can set the player's mark but not clear
    // it.
    Apply(tr("Merge"),
          {MergeEdits(base, edited, records_), keyCountEdited_ || keyCountEdited, boxes_,
           holdNumber_},
          Typing::No);
}

bool StateModel::KeepFileKeyCount() const {
    // A loaded count of 20 is kept until SetKeyCount runs; undoing that first edit clears the mark
    // and keeps the 20 again.
    return loadedKeyCount_ > layout::KeyCountMaximum && !keyCountEdited_;
}

void StateModel::SetNumber(const Field& row, std::size_t index, std::uint32_t value,
                           Typing typing) {
    Edit(
        QString::fromUtf8(row.Title),
        [&](StateRecords& r) {
            if (row.Set != nullptr) {
                row.Set(r, value);
                return;
            }
            std::uint32_t rest = value;
            const std::span<std::uint8_t> bytes = row.Held(r, index);
            // Fills from the last byte back, high byte first: 300 in two bytes becomes 1, 44. Bits
            // beyond the field are dropped, so one byte would hold just 44.
            for (std::size_t i = bytes.size(); i-- > 0; rest >>= 8) {
                bytes[i] = static_cast<std::uint8_t>(rest & 0xFF);
            }
        },
        typing);
}

void StateModel::SetName(const Field& row, std::size_t index, std::span<const std::uint8_t> name,
                         Typing typing) {
    const std::span<const std::uint8_t> loaded = BytesOf(loaded_, row, index);
    // Retyping the loaded text thus restores bytes the box does not show, and the name no longer
    // counts as edited. The span stays valid because Edit runs the change before returning.
    const std::span<const std::uint8_t> kept =
        SameShownName(name, loaded, static_cast<std::size_t>(row.Maximum)) ? loaded : name;
    Edit(
        QString::fromUtf8(row.Title),
        [&](StateRecords& r) {
            const std::span<std::uint8_t> held = row.Held(r, index);
            // A shorter name leaves the remaining held bytes as they were; a longer one is cut to
            // the field.
            std::copy_n(kept.begin(), std::min(kept.size(), held.size()), held.begin());
        },
        typing);
}

void StateModel::SetKeyCount(std::uint8_t count, Typing typing) {
    // Bypasses Edit, which can change only the records. The mark alone makes a step, even when the
    // count typed equals the stored one.
    EditState after = Now();
    after.KeyCountEdited = true;
    after.Records.KeyCount = count;
    Apply(QString::fromUtf8(Row("keys.count").Title), after, typing);
}

void StateModel::SetMemberNumber(std::size_t member, const layout::mon::MemberField& field,
                                 std::size_t k, std::uint32_t value, Typing typing) {
    Edit(
        QString::fromUtf8(field.Title),
        [&](StateRecords& r) { StoreMemberNumber(r.Party.at(member), field, k, value); }, typing);
}

} // namespace velmora
