// The PC Boxes window (Edit > PC Boxes…): the 14 boxes of the cartridge's
// memory, where they come from, and what the player does with a member:
// Details, Move, Take into the party, Put in from the party, Copy and Paste,
// Export and Import a ".pk2", Release. It works on copies of the boxes and
// of the records; OK is one edit of the model, Cancel changes nothing.
#pragma once

#include "state/cartridge.h"
#include "state/pk2.h"
#include "state/records.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace velmora {

class StateModel;

class PcBoxesDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PcBoxesDialog(StateModel& model, QWidget* parent = nullptr);

    // Adds Edit > PC Boxes… to menu, on from the first load, opening the
    // window over `window`.
    static QAction* AddMenuEntry(QMenu* menu, StateModel& model, QWidget* window);

    // OK: the boxes and the party as the window left them, one undo step.
    void accept() override;

    // The working copies.
    const std::optional<CartridgeImage>& Boxes() const { return image_; }
    const StateRecords& Records() const { return records_; }
    // The slot selected: box and slot, whether or not a member stands there.
    BoxSlot Selected() const;
    void Select(BoxSlot slot);

    // The commands, on the member of the selected slot; each refusal says why
    // in a message box and changes nothing.
    void ShowDetails();
    void MoveMember(); // the dialog, then MoveTo
    bool MoveTo(BoxSlot to);
    void TakeIntoParty();
    void PutInFromParty(); // the choice of member, then PutInFrom
    bool PutInFrom(std::size_t partyIndex);
    void CopyMember();
    void PasteMember();
    void ExportMember(); // the save dialog, then ExportFile
    bool ExportFile(const QString& path);
    void ImportMember(); // the open dialog, then ImportFile
    bool ImportFile(const QString& path);
    void ReleaseMember(); // asks first
    void OpenSav();       // the open dialog, then OpenSavFile
    bool OpenSavFile(const QString& path);

  protected:
    // Copy, Paste, Delete and Return on the slots; a member dragged from
    // its slot and dropped on a slot or a box.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    // The drag of a member and its drop; true when the event was taken.
    bool DragEvent(QObject* watched, QEvent* event);
    // Where a drop at `at` of a view puts a member: the slot under it (past
    // the last member, after it), or after the last member of the box under it.
    std::optional<BoxSlot> DropTarget(QObject* view, const QPoint& at) const;
    void TakeFromModel();  // the copies, from the model's boxes and records
    void ShowBoxes();      // fills the list of boxes and the slots
    void ShowSlots();      // the slots of the selected box
    void ShowSource();     // the line that says where the boxes come from
    void RefreshButtons(); // on what can act now
    // The member of the selected slot, when one stands there.
    std::optional<BoxMember> SelectedMember() const;
    // The member as the game takes it out of a box (a party member with its
    // stats), for the clipboard and a ".pk2".
    std::optional<MemberRecord> SelectedAsPartyMember();
    // Puts a member that came in as a party member after the last member of
    // the selected box; refuses a full box.
    bool PutInBox(const MemberRecord& member);
    void Refuse(const QString& what, const QString& why);
    QString BoxCaption(std::size_t box) const;

    StateModel& model_;
    std::optional<CartridgeImage> image_;
    StateRecords records_;
    QString folder_;                 // where the last member file was read or written
    std::optional<QPoint> dragFrom_; // where a press on a slot may start a drag

    QLabel* lblSource_ = nullptr;
    QLabel* lblSavNote_ = nullptr;
    QLabel* lblIdNote_ = nullptr;
    QPushButton* btnOpenSav_ = nullptr;
    QListWidget* lstBoxes_ = nullptr;
    QTableWidget* tblSlots_ = nullptr;
    QPushButton* btnDetails_ = nullptr;
    QPushButton* btnMove_ = nullptr;
    QPushButton* btnTake_ = nullptr;
    QPushButton* btnPutIn_ = nullptr;
    QPushButton* btnCopy_ = nullptr;
    QPushButton* btnPaste_ = nullptr;
    QPushButton* btnExport_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QPushButton* btnRelease_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

} // namespace velmora
