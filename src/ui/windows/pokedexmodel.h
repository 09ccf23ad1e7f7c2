// The Pokédex tab's table: a model over the seen and caught flags of the
// bag window's copy, and the filter that finds a species by name or number.
#pragma once

#include "state/records.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

namespace velmora {

// One row per species 1..251: its number, its name as the game spells it
// (NIDORAN♀, MR.MIME), and a check box each for "seen" and "caught".
class PokedexModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { Number = 0, Name = 1, Seen = 2, Caught = 3 };
    static constexpr int ColumnCount = 4;

    // flags: the flags edited, which outlive the model; nullptr when the
    // file ends before the Pokédex (every box shows clear and takes no tick).
    PokedexModel(PokedexFlags* flags, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A tick (Qt::CheckStateRole) of a Seen or Caught box. Catching a species
    // also marks it seen; clearing "seen" also clears "caught".
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Every species seen (caught as it was), every species caught (and so
    // seen), or none seen or caught. The bits after species 251 stay.
    enum class Mark { AllSeen, AllCaught, ClearAll };
    void MarkAll(Mark mark);

    // How many species are marked in the column (Seen or Caught).
    int Count(Column column) const;

  private:
    bool Marked(int species, Column column) const;

    PokedexFlags* flags_;
    QStringList names_; // species 1 first
};

// Shows the rows whose number is the text, or whose name holds it in any
// case; every row for an empty text. Leading and trailing spaces do not count.
class PokedexFilter : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetFind(const QString& text);

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

  private:
    QString find_;
};

} // namespace velmora
