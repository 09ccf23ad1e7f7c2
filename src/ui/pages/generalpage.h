// The General page: play time, money, the player's ID, both names and the
// five save options.
#pragma once

#include "state/statefile.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace velmora {

class NumberBox;
class StateModel;

class GeneralPage : public QWidget {
    Q_OBJECT

  public:
    GeneralPage(StateModel& model, QWidget* parent);

    // On entering the page: play time and both names from the records.
    void ShowRecords();
    // The ticked options.
    SaveOptions Options() const;

  private:
    // At a load: everything; money and ID run their rules (on every setting
    // of their boxes), so a loaded money above 999999 shows and stays as
    // 999999.
    void FillLoaded();
    // After a change of the records: the boxes that do not show them yet.
    void ShowChanges();
    // A box for a whole number of the records whose rule runs on every
    // setting: the player's edits store the guarded number, and FillLoaded
    // shows the loaded number and stores what the guard leaves of it.
    void BindLoadedNumber(NumberBox* box, std::uint32_t StateRecords::*field);

    StateModel& model_;
    std::vector<std::function<void()>> loadedFills_;
    std::vector<std::function<void()>> shows_;
    NumberBox* txtHours_ = nullptr;
    NumberBox* txtMin_ = nullptr;
    QLineEdit* txtYourName_ = nullptr;
    QCheckBox* chkBadges_ = nullptr;
    QCheckBox* chkPkBalls_ = nullptr;
    QCheckBox* chkTMHM_ = nullptr;
    QCheckBox* chkPokeGear_ = nullptr;
    QLineEdit* txtRivalName_ = nullptr;
    QCheckBox* chkPokeDex_ = nullptr;
};

} // namespace velmora
