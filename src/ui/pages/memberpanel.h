// The member panel: every field of the party member of the selected member
// tab: species, held item, four moves with their PP, level, HP, experience,
// the five stats, the trainer ID and the ailment flag. It follows the member
// tab strip and the model: a load and a member tab fill it from move slot 1;
// an undo or redo of a member's field selects that member's tab and the move
// changed.
#pragma once

#include "state/layout.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

namespace velmora {

class NumberBox;
class SlotSelector;
class StateModel;
struct RecordChange;

class MemberPanel : public QWidget {
    Q_OBJECT

  public:
    // members: the member tab strip whose selected tab the panel shows.
    MemberPanel(StateModel& model, QTabWidget* members, QWidget* parent);

    // The member (1..6) that the fields show and edits go to; before the first
    // load a member tab does not change it.
    int CurrentMember() const { return currentMember_; }

  private:
    // Shows move slot n and its PP, also when the selector already stands there.
    void ShowMoveSlot(int n);
    // Fills every field from the member of the selected tab, with move slot
    // 1, once a state is loaded; that member becomes the one edits go to.
    void ShowSelectedMember();
    // An undo or redo changed a member: its tab is selected, and the move
    // selector goes to the move changed.
    void Revisit(RecordChange change);
    // After a change of the member shown: the fields that do not show it yet.
    void ShowChanges();
    void RefreshMoveSlot();
    std::size_t MemberIndex() const { return static_cast<std::size_t>(currentMember_ - 1); }
    std::size_t MoveIndex() const;
    // A typed or picked number: element k of a field of the member shown.
    void Store(const layout::mon::MemberField& field, std::size_t k, std::int64_t value);

    StateModel& model_;
    QTabWidget* members_;
    int currentMember_ = 1;
    QComboBox* cboSprite_ = nullptr;
    QComboBox* cboItem_ = nullptr;
    QLabel* lblMovePos_ = nullptr;
    QComboBox* cboMove_ = nullptr;
    SlotSelector* vsMove_ = nullptr;
    NumberBox* txtPPLeft_ = nullptr;
    QCheckBox* chkAilments_ = nullptr;
    NumberBox* txtLevel_ = nullptr;
    NumberBox* txtExp_ = nullptr;
    NumberBox* txtID_ = nullptr;
    // HP, max HP and the five stats, with their fields.
    struct WordBox {
        NumberBox* Box;
        const layout::mon::MemberField* Field;
    };
    std::array<WordBox, 7> wordBoxes_{};
};

} // namespace velmora
