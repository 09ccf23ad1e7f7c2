// The loaded state: the one copy of the records, the file they came from, and
// the only way to change them. Every change is one undoable edit on the undo
// stack, and every change is announced: Loaded after a load, Changed for each
// area (and slot) of the records an edit, an undo or a redo changed.
#pragma once

#include "state/cartridgefile.h"
#include "state/fields.h"
#include "state/layout.h"
#include "state/records.h"
#include "state/statefile.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QUndoStack;

namespace velmora {

// Where the PC boxes come from: the cartridge's memory found inside the
// state, the game's ".sav" opened beside it, or neither.
struct CartridgeHold {
    enum class From { None, State, Sav };
    From Source = From::None;
    std::size_t Offset = 0;            // State: where the image starts in the state's file
    std::size_t Copies = 0;            // State: the complete images the search found
    bool Searched = false;             // State: the state's bytes were there to search
    std::string SavPath;               // Sav: the file
    std::vector<std::uint8_t> SavTail; // Sav: the clock bytes after the image, as read
    bool IdDiffers = false;            // Sav: the save's player ID is not the state's
    CartridgeImage AsRead{};           // the image as read (for Sav, as last written)
};

class StateModel : public QObject {
    Q_OBJECT

  public:
    explicit StateModel(QObject* parent = nullptr);
    ~StateModel() override;

    const StateRecords& Records() const { return records_; }
    // Whether a state was ever loaded; nothing unloads one.
    bool IsLoaded() const { return !path_.empty(); }
    // The last file that loaded successfully: Save writes there.
    const std::string& Path() const { return path_; }

    // Takes the records of a load (the reload after a save included) as the
    // program takes them (NormalizeLoaded: the money and the counts within
    // their maxima) and what the load found on disk, and announces Loaded;
    // the views only show them. These are the records "as loaded". The undo
    // stack starts empty, but for the reload that ends a save: a save is not
    // undone, and the edits before it can still be undone after it. Loaded
    // tells the views which of the two this load is.
    enum class History { Clear, Keep };
    void Load(const StateRecords& records, const StateSnapshot& snapshot, const std::string& path,
              History history = History::Clear);
    // What the most recent load found on disk.
    const StateSnapshot& Snapshot() const { return snapshot_; }
    // The loaded file's bytes as read, when the load kept them
    // (LoadResult::Image): Save As writes from them, also when the file is
    // gone. Set with each load; empty for a large file.
    void KeepImage(std::optional<std::vector<std::uint8_t>> image) { image_ = std::move(image); }
    std::span<const std::uint8_t> Image() const {
        return image_ ? std::span<const std::uint8_t>(*image_) : std::span<const std::uint8_t>();
    }
    // The records as the last load took them.
    const StateRecords& LoadedRecords() const { return loaded_; }
    // Whether the records differ from the last load (or from the reload
    // after the last save): there are edits a save would write. Never while
    // Loaded is announced: a load is no edit.
    bool IsModified() const;

    // The PC boxes. A load (History Clear) or a ".sav" opened starts a new
    // hold, whose edits the undo steps of an earlier one no longer touch;
    // the reload after a save (Keep) takes the image as written.
    void SetCartridge(const CartridgeHold& hold, History history);
    const CartridgeHold& Cartridge() const { return hold_; }
    // The image with the edits, or null when no boxes are held.
    const CartridgeImage* Boxes() const { return boxes_.get(); }
    // The boxes differ from the image as read: a save writes them.
    bool BoxesModified() const;
    // A ".sav" was written with the boxes as they are.
    void MarkSavWritten();
    // One edit of the boxes, and of the records with them (a member taken
    // into the party), undone as one step: change works on copies and
    // returns whether it did anything. Nothing without boxes.
    bool EditBoxes(const QString& name,
                   const std::function<bool(StateRecords&, CartridgeImage&)>& change);
    // One edit named "Merge": each box that `edited` changed from `base`
    // (as the game sees the boxes) goes whole onto the boxes held now.
    void MergeBoxes(const CartridgeImage& base, const CartridgeImage& edited);

    // The undo stack of the edits since the last load.
    QUndoStack* UndoStack() const { return undo_; }
    // A save wrote the records: the undo stack is clean here.
    void MarkSaved();
    // The next edit starts an undo step of its own, also when it is typed in
    // the box that was typed in last (the box lost the focus, say).
    void EndTyping();

    // One edit of the records, undone and redone as one step named `name`
    // ("Undo Money"): change is run on a copy of the records, and when it
    // changed anything the edit is applied and announced. An edit made by
    // typing in a box, or by stepping through a list, merges into the step
    // before it when that is such an edit of the same name and place (the
    // same box or list), with no undo, redo, save or EndTyping between; an
    // edit that comes back to where its step began takes the step away.
    // Returns whether the records changed.
    enum class Typing { No, Yes };
    bool Edit(const QString& name, const std::function<void(StateRecords&)>& change,
              Typing typing = Typing::No);

    // Key items 14 and up survive a save when the loaded pocket held more than
    // 13 and the player has not changed its count since.
    bool KeepFileKeyCount() const;
    bool KeyCountEdited() const { return keyCountEdited_; }

    // One edit named "Merge": the fields in which edited differs from base
    // (the player's edits since an earlier load) go onto the records, field
    // by field (MergeEdits), and so does a key count the player set.
    void Merge(const StateRecords& base, const StateRecords& edited, bool keyCountEdited);

    // The setters, each one Edit named after its field (the row's Title).
    // A number of the field table, element index (the slot), within its row.
    void SetNumber(const Field& row, std::size_t index, std::uint32_t value,
                   Typing typing = Typing::No);
    // A name of the field table: the bytes of the typed text. A name whose
    // text is the one shown at the last load (up to the row's length) keeps
    // the loaded bytes (KeptName).
    void SetName(const Field& row, std::size_t index, std::span<const std::uint8_t> name,
                 Typing typing = Typing::No);
    // The key count, by the player: a save then writes it, also over a
    // longer key pocket.
    void SetKeyCount(std::uint8_t count, Typing typing = Typing::No);
    // Element k of a member's field (layout::mon::Fields), member 0..5: the
    // value high byte first, within what its bytes hold.
    void SetMemberNumber(std::size_t member, const layout::mon::MemberField& field, std::size_t k,
                         std::uint32_t value, Typing typing = Typing::No);

    // The fields written only when edited (the bag window's, the rest of the
    // trainer's, the original trainers' names) that differ from the last
    // load: a save writes exactly these.
    EditedFields Edited() const { return EditedSince(loaded_, records_); }

  signals:
    // A load was taken, and the views fill themselves from the records;
    // history is Keep for the reload that ends a save, which the views tell
    // apart (the key selector keeps its slot then).
    void Loaded(velmora::StateModel::History history);
    // An area of the records changed, by an edit, an undo or a redo.
    void Changed(velmora::RecordChange change);
    // An undo or redo changed this area: the selectors go to its slot.
    void Revisited(velmora::RecordChange change);

  private:
    friend class RecordsEdit;
    // What an edit may change: the records, and whether the player set the
    // key count.
    struct EditState {
        StateRecords Records;
        bool KeyCountEdited = false;
        // The boxes, shared between the steps that did not change them, and
        // the hold they belong to.
        std::shared_ptr<const CartridgeImage> Boxes;
        int Hold = 0;
        bool operator==(const EditState& other) const;
    };
    EditState Now() const { return {records_, keyCountEdited_, boxes_, holdNumber_}; }
    bool Apply(const QString& name, const EditState& after, Typing typing);
    // Changes every field that differs between from and to into to's, keeps
    // the rest, and announces the changes; revisit also moves the selectors.
    void Restore(const EditState& from, const EditState& to, bool revisit);

    StateRecords records_;
    StateSnapshot snapshot_{};
    StateRecords loaded_; // as the last load took them
    std::string path_;
    std::optional<std::vector<std::uint8_t>> image_; // the loaded file's bytes, when kept
    std::uint8_t loadedKeyCount_ = 0;                // the key count byte of the last load
    bool keyCountEdited_ = false;                    // the player changed the key count since
    bool pushing_ = false;                           // an edit is going onto the undo stack
    QUndoStack* undo_ = nullptr;
    int typingRun_ = 0; // typed edits merge only within one run
    CartridgeHold hold_;
    std::shared_ptr<const CartridgeImage> boxes_; // with the edits
    int holdNumber_ = 0;                          // counts the holds taken
};

} // namespace velmora
