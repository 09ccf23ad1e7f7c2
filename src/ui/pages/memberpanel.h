// The member panel: every field of the party member of the selected member
// tab: species, held item, four moves with their PP, level, HP, experience,
// the five stats, the trainer ID and the ailment flag.
#pragma once

#include "state/layout.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;

namespace velmora {

class NumberBox;
class SlotSelector;
class StateModel;

class MemberPanel : public QWidget {
    Q_OBJECT

  public:
    MemberPanel(StateModel& model, QWidget* parent);

    // Fills every field from member n (1..6), with move slot 1; n becomes the
    // member that edits go to.
    void ShowMember(int n);
    // Shows move slot n and its PP, also when the selector already stands there.
    void ShowMoveSlot(int n);
    int CurrentMember() const { return currentMember_; }

  private:
    // After a change of the member shown: the fields that do not show it yet.
    void ShowChanges();
    void RefreshMoveSlot();
    std::size_t MemberIndex() const { return static_cast<std::size_t>(currentMember_ - 1); }
    std::size_t MoveIndex() const;
    // A typed or picked number: element k of a field of the member shown.
    void Store(const layout::mon::MemberField& field, std::size_t k, std::int64_t value);

    StateModel& model_;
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
