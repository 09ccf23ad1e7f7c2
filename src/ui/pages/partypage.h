// The Party page: the party count, the roster selector with its species, and
// the six nicknames; beside the count, a hint when the count takes in slots
// that hold no member, which offers New Member.
#pragma once

#include "ui/model/statemodel.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace velmora {

class NumberBox;
class SlotSelector;

class PartyPage : public QWidget {
    Q_OBJECT

  public:
    PartyPage(StateModel& model, QWidget* parent);

    // On entering the page: roster slot 1.
    void ShowRecords();

  signals:
    // The hint was clicked: a new member for slot `index` (0..5), within the count.
    void NewMemberWanted(int index);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Shows roster slot n and its species, also when the selector already stands there.
    void ShowRosterSlot(int n);
    // At every load (the reload after a save too): the nicknames, the count
    // as the records hold them, and roster slot 1.
    void FillLoaded();
    // After a change of the records, and after an undo or redo (revisit:
    // the selector goes to the slot changed).
    void ShowChange(RecordChange change);
    void Revisit(RecordChange change);
    void ShowNicknameLocks();
    // The count rule, on the player's edits: a party the player counts holds
    // 1..6 members.
    void ApplyPartyCount();
    // What the count decides in the page: the selector's last slot (the
    // count, at least 1) and the nickname boxes that take typing.
    void ShowPartyCount(int count);
    void RefreshRosterSlot();
    void PickSpecies();
    // The hint beside the count: shown while slots within the count hold no
    // member (state/party.h's SlotsWithoutMember).
    void ShowEmptySlots();

    StateModel& model_;
    NumberBox* txtNoPoke_ = nullptr;
    QLabel* lblPokeType_ = nullptr;
    QComboBox* cboPokemon_ = nullptr;
    SlotSelector* vsPoke_ = nullptr;
    std::array<QLineEdit*, 6> txtPokeName_{};
    QToolButton* btnEmptySlots_ = nullptr;
    int editableNicknames_ = 6; // the boxes of members 1..count take typing
};

} // namespace velmora
