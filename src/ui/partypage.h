// The Party page: the party count, the roster selector with its species, and
// the six nicknames.
#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora {

class NumberBox;
class SlotSelector;
class StateModel;

class PartyPage : public QWidget {
    Q_OBJECT

  public:
    PartyPage(StateModel& model, QWidget* parent);

    // After a load: the nicknames, then the count (its rule runs on every setting).
    void FillLoaded();
    // On entering the page: roster slot 1.
    void ShowRecords();
    // Shows roster slot n and its species, also when the selector already stands there.
    void ShowRosterSlot(int n);
    // At save: the typed nicknames go into the records.
    void CommitNicknames();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void ShowNicknameLocks();
    // The count rule: a party holds 1..6 members; the selector's last slot is
    // the count and the nickname boxes beyond it take no typing.
    void ApplyPartyCount();
    void RefreshRosterSlot();
    void PickSpecies();

    StateModel& model_;
    NumberBox* txtNoPoke_ = nullptr;
    QLabel* lblPokeType_ = nullptr;
    QComboBox* cboPokemon_ = nullptr;
    SlotSelector* vsPoke_ = nullptr;
    std::array<QLineEdit*, 6> txtPokeName_{};
    int editableNicknames_ = 6; // the boxes of members 1..count take typing
};

} // namespace velmora
