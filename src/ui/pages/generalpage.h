// The General page: play time, money, the player's ID, both names and the
// five save options.
#pragma once

#include "state/fields.h"
#include "state/statefile.h"
#include "ui/widgets/controls.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLineEdit;
class QToolButton;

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
    // A box and the field it shows.
    template <typename B> struct Bound {
        B* Box = nullptr;
        const Field* Row = nullptr;
    };
    // At a load: everything, as the records hold it.
    void FillLoaded();
    // After a change of the records: the boxes that do not show them yet.
    void ShowChanges();
    // The hint under the player's ID while it differs from the one loaded.
    void ShowIdHint();
    // A box for a number (a name) of the field table, at its place: the
    // player's edits store the guarded number (the name's bytes); a load and
    // a change of the records show it.
    NumberBox* BindNumber(const QString& name, const Field& row, Twips at);
    QLineEdit* BindName(const QString& name, const Field& row, Twips at);

    StateModel& model_;
    std::vector<Bound<NumberBox>> numbers_;
    std::vector<Bound<QLineEdit>> names_;
    NumberBox* txtHours_ = nullptr;
    NumberBox* txtMin_ = nullptr;
    QLineEdit* txtYourName_ = nullptr;
    QCheckBox* chkBadges_ = nullptr;
    QCheckBox* chkPkBalls_ = nullptr;
    QCheckBox* chkTMHM_ = nullptr;
    QCheckBox* chkPokeGear_ = nullptr;
    QLineEdit* txtRivalName_ = nullptr;
    QCheckBox* chkPokeDex_ = nullptr;
    QToolButton* btnYourIDHint_ = nullptr;
};

} // namespace velmora
