// The member details window: what the game keeps of a party member beyond the
// member panel's fields (DVs, stat experience, happiness, Pokerus, PP Ups,
// the full status and the original trainer's name), what the DVs decide, and
// the stats and experience the game's own way. It works on a copy of the
// member and its original trainer's name; OK stores both in the model,
// Cancel changes nothing.
//
// In box form it shows a member as a PC box or the day-care keeps it: only
// what a box member holds (no status, current HP or stored stats; the stats
// the game would compute stay as a guide). OK leaves the model alone and
// keeps the edited member for the caller (BoxResult).
#pragma once

#include "state/cartridge.h"
#include "state/party.h"
#include "state/records.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmora {

class StateModel;

class MemberDetailsDialog : public QDialog {
    Q_OBJECT

  public:
    // For member n (1..6) of the model's records.
    MemberDetailsDialog(StateModel& model, int member, QWidget* parent = nullptr);
    // Box form: for a box member, under the given title.
    MemberDetailsDialog(StateModel& model, const BoxMember& member, const QString& title,
                        QWidget* parent = nullptr);

    // OK: the member, and its original trainer's name when its text was
    // typed, go into the model; in box form they go into BoxResult().
    void accept() override;

    bool IsBoxForm() const { return boxAsGiven_.has_value(); }
    // Box form: the member as OK left it (as given until OK).
    const BoxMember& BoxResult() const { return boxResult_; }

    // The working copy, as the controls now make it.
    const PartyMon& Member() const { return mon_; }

  protected:
    // The hints are fitted to the width of the content whenever it changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Init();
    void BuildControls();
    // Box form: hides what a box member does not hold.
    void HideWhatABoxLacks();
    // The member as the hints see it, as shown and as the file holds it.
    MemberRecord ShownRecord() const;
    MemberRecord LoadedRecord() const;
    // Word-wrapped hints take the height of their lines at the width they
    // have, which a window's layout does not work out by itself.
    void FitHints();
    void SetTabOrder();
    // Shows the copy in the controls: fills, which run no edit.
    void FillControls();
    // Everything worked out from the copy: the DV traits, the stats, the
    // level of the experience, the max PP, Pokerus and the hints.
    void Refresh();
    // The hints of state/memberhints.h, for the copy as it now is.
    void RefreshHints();
    // The original trainer's name that OK would store.
    GameNickname OtNameAsTyped() const;

    // The player's edits of the copy.
    void StoreDvs();
    void StoreStatExperience(std::size_t k, int value);
    void StorePp(std::size_t k);
    void StorePokerus();
    void StoreStatus();

    // The three actions.
    void MakeShiny();
    void RecalculateStats();
    void ExperienceForLevel();

    StateModel& model_;
    QWidget* body_ = nullptr; // everything above OK and Cancel, in a scroll area
    std::size_t index_ = 0;   // member n at index n - 1
    PartyMon mon_;            // in box form, the box's 32 bytes and 16 bytes of 0
    std::optional<BoxMember> boxAsGiven_;
    BoxMember boxResult_;
    bool shinyChangedGender_ = false; // the last Make Shiny could not keep the gender

    QLabel* lblSpecies_ = nullptr;
    // DVs: Attack, Defense, Speed, Special; the HP DV beside them.
    std::array<QSpinBox*, 4> dvBoxes_{};
    QLabel* lblHpDV_ = nullptr;
    // Stat experience: HP, Attack, Defense, Speed, Special.
    std::array<QSpinBox*, 5> statExpBoxes_{};
    // Max HP and the five stats: stored, and as the game computes them.
    std::array<QLabel*, 6> storedStats_{};
    std::array<QLabel*, 6> gameStats_{};
    QLabel* lblHp_ = nullptr;
    QLabel* lblShiny_ = nullptr;
    QLabel* lblGender_ = nullptr;
    QLabel* lblUnownCaption_ = nullptr;
    QLabel* lblUnown_ = nullptr;
    QLabel* lblHiddenPower_ = nullptr;
    QPushButton* btnMakeShiny_ = nullptr;
    QPushButton* btnRecalcStats_ = nullptr;
    QLabel* lblLevel_ = nullptr;
    QLabel* lblExp_ = nullptr;
    QLabel* lblExpLevel_ = nullptr;
    QPushButton* btnExpForLevel_ = nullptr;
    // Moves 1..4.
    std::array<QLabel*, 4> moveNames_{};
    std::array<QSpinBox*, 4> ppBoxes_{};
    std::array<QSpinBox*, 4> ppUpBoxes_{};
    std::array<QLabel*, 4> maxPps_{};
    QLabel* lblHappiness_ = nullptr;
    QSpinBox* spnHappiness_ = nullptr;
    QSpinBox* spnPkrsStrain_ = nullptr;
    QSpinBox* spnPkrsDays_ = nullptr;
    QLabel* lblPokerus_ = nullptr;
    QGroupBox* grpStatus_ = nullptr;
    QLabel* lblStoredHeader_ = nullptr;
    QLabel* lblHpCaption_ = nullptr;
    QSpinBox* spnSleep_ = nullptr;
    QCheckBox* chkPoison_ = nullptr;
    QCheckBox* chkBurn_ = nullptr;
    QCheckBox* chkFreeze_ = nullptr;
    QCheckBox* chkParalysis_ = nullptr;
    QLineEdit* txtOtName_ = nullptr;
    QLabel* lblOtId_ = nullptr;
    // One line for each kind of hint (HintKind), shown only when it holds.
    std::array<QLabel*, 10> hints_{};
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

} // namespace velmora
