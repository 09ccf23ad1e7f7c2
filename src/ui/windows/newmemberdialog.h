// The New Member window: a species (typed to search by name or number), a
// level, a nickname, a held item, the DVs and where the member goes, with the
// member the game would make of them shown as they are chosen. It only
// collects and shows: the member is rules::NewMember's, and the caller makes
// the edit (Party > New Member is one undoable edit).
#pragma once

#include "state/party.h"
#include "ui/names/namelists.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmora {

class NewMemberDialog : public QDialog {
    Q_OBJECT

  public:
    // How the DVs are chosen; Random is drawn once when the window opens and
    // again with Draw Again; Shiny makes the drawn DVs shiny as Make Shiny
    // does.
    enum class DvChoice { Random, All15, Shiny, Typed };

    // For the party of records; `place` is where the member goes unless the
    // player picks another place.
    NewMemberDialog(const StateRecords& records, const MemberPlace& place,
                    QWidget* parent = nullptr);
    ~NewMemberDialog() override;

    // The member as the controls now choose it.
    MemberRecord Member() const;
    MemberPlace Place() const;

  private:
    void BuildControls();
    // The species whose row is shown, 1..251.
    std::uint8_t Species() const;
    // Takes the species the typed text names (names::SpeciesNamed): a row's
    // text, a number 1..251, a name as the list or the game spells it, or the
    // one species whose row or game's name holds it. Text that names none or
    // several shows the species picked before again, and the hint line says so.
    void TakeTypedSpecies();
    // Shows the hint under the species box (none when empty), the window
    // growing or shrinking to hold it.
    void ShowSpeciesHint(const QString& hint);
    // Why typed text, which names the species `named` (none or several), was
    // not taken.
    QString NotTaken(const QString& typed, const std::vector<std::uint8_t>& named) const;
    void ShowSpecies();
    void DrawDvs();
    void ShowDvChoice();
    // The member as the window now makes it, in the preview.
    void Refresh();

    const StateRecords& records_;
    rules::Dvs drawn_; // the random DVs (also the base of a shiny member)

    QComboBox* cboSpecies_ = nullptr;
    QLabel* lblSpeciesHint_ = nullptr; // why typed text did not change the species
    QSpinBox* spnLevel_ = nullptr;
    QLineEdit* txtNickname_ = nullptr;
    QComboBox* cboHeldItem_ = nullptr;
    QComboBox* cboDvs_ = nullptr;
    // Attack, Defense, Speed, Special.
    std::array<QSpinBox*, 4> dvBoxes_{};
    QPushButton* btnDrawDvs_ = nullptr;
    QComboBox* cboPlace_ = nullptr;
    // The preview: max HP and the five stats, the four moves, the traits.
    std::array<QLabel*, 6> stats_{};
    std::array<QLabel*, 4> moves_{};
    QLabel* lblTraits_ = nullptr;
};

} // namespace velmora
