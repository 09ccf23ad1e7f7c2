// The name lists in the window's drop-down lists: one shared read-only model
// per list, and a stored byte shown or picked without an edit.
#include "ui/names/namelists.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace velmora::names {

namespace {

// The rows of a name list as a read-only model, each row's text made when a
// view asks for it. One model serves every list box of that list.
class NameListModel : public QAbstractListModel {
  public:
    NameListModel(const NameList& list, QObject* parent)
        : QAbstractListModel(parent), list_(list) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(list_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({}) ||
            (role != Qt::DisplayRole && role != Qt::EditRole)) {
            return {};
        }
        const std::string_view row = list_[static_cast<std::size_t>(index.row())];
        return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
    }

  private:
    const NameList& list_;
};

// The model of a list, made at its first use and kept by the application.
QAbstractItemModel* SharedModel(const NameList& list) {
    static QHash<const NameList*, QPointer<NameListModel>> models;
    QPointer<NameListModel>& model = models[&list];
    if (model.isNull()) {
        model = new NameListModel(list, QCoreApplication::instance());
    }
    return model;
}

} // namespace

void FillNameList(QComboBox* combo, const NameList& list) {
    const QSignalBlocker blocker(combo);
    combo->setEditable(false);
    combo->setModel(SharedModel(list));
}

void ShowByte(QComboBox* combo, std::uint8_t b) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(b);
}

// Row k reads k (RowsNumbered above), so the row's index is its byte.
std::uint8_t PickedByte(const QComboBox* combo) {
    return static_cast<std::uint8_t>(std::max(combo->currentIndex(), 0));
}

} // namespace velmora::names
