/*
 * Presents the seen and caught flags as a flat table with one row per species, and filters that
 * table by number or name. Reads and writes go straight to the flags behind the pointer, so the
 * model holds no copy of them and they must outlive it. With a null pointer the table still lists
 * numbers and names, but the marks read as unset and edits are refused. Species count from 1 and
 * rows from 0, so row 24 is species 25.
 */
#include "ui/windows/pokedexmodel.h"

#include "codecs/basedata.h"
#include "state/bag.h"
#include "ui/widgets/nametext.h"

namespace velmora {

namespace L = layout;

// The names are decoded once here, and their number is also the row count that the loops over
// species rely on.
PokedexModel::PokedexModel(PokedexFlags* flags, QObject* parent)
    : QAbstractTableModel(parent), flags_(flags) {
    for (int s = 1; s <= static_cast<int>(rules::SpeciesCount); ++s) {
        names_ << ShownName(rules::SpeciesNameBytes(static_cast<std::uint8_t>(s)),
                            rules::SpeciesNameLength);
    }
}

// A valid parent is a cell, and cells have no children in a table, hence 0.
int PokedexModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int PokedexModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Every column but Seen reads the caught flags, so callers should pass only Seen or Caught.
bool PokedexModel::Marked(int species, Column column) const {
    if (flags_ == nullptr) {
        return false;
    }
    return bag::PokedexBit(column == Seen ? flags_->Seen : flags_->Caught, species);
}

QVariant PokedexModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const int species = index.row() + 1;
    const auto column = static_cast<Column>(index.column());
    switch (column) {
    case Number:
        if (role == Qt::DisplayRole) {
            return species;
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        break;
    case Name:
        if (role == Qt::DisplayRole) {
            return names_[index.row()];
        }
        break;
    case Seen:
    case Caught:
        if (role == Qt::CheckStateRole) {
            // Only the check state is answered for these two columns, so the cell shows a box
            // without text.
            return Marked(species, column) ? Qt::Checked : Qt::Unchecked;
        }
        break;
    }
    return {};
}

QVariant PokedexModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Number:
        return tr("No.");
    case Name:
        return tr("Name");
    case Seen:
        return tr("Seen");
    case Caught:
        return tr("Caught");
    default:
        return {};
    }
}

Qt::ItemFlags PokedexModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (flags_ != nullptr && (index.column() == Seen || index.column() == Caught)) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool PokedexModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (flags_ == nullptr || role != Qt::CheckStateRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (index.column() != Seen && index.column() != Caught)) {
        return false;
    }
    const int species = index.row() + 1;
    // Only the fully checked state turns the flag on; a partial check counts as off.
    const bool on = value.toInt() == Qt::Checked;
    if (index.column() == Caught) {
        bag::SetCaught(*flags_, species, on);
    } else {
        bag::SetSeen(*flags_, species, on);
    }
    // Both cells are announced whichever was edited, so a view rereads the pair after the setter
    // has run.
    emit dataChanged(this->index(index.row(), Seen), this->index(index.row(), Caught),
                     {Qt::CheckStateRole});
    return true;
}

// AllCaught goes through SetCaught; any other mark goes through SetSeen, with true for AllSeen and
// false otherwise. The views are told once, after the loop, for the whole block of both columns.
void PokedexModel::MarkAll(Mark mark) {
    if (flags_ == nullptr) {
        return;
    }
    for (int s = 1; s <= rowCount(); ++s) {
        if (mark == Mark::AllCaught) {
            bag::SetCaught(*flags_, s, true);
        } else {
            bag::SetSeen(*flags_, s, mark == Mark::AllSeen);
        }
    }
    emit dataChanged(index(0, Seen), index(rowCount() - 1, Caught), {Qt::CheckStateRole});
}

int PokedexModel::Count(Column column) const {
    int count = 0;
    for (int s = 1; s <= rowCount(); ++s) {
        count += Marked(s, column) ? 1 : 0;
    }
    return count;
}

void PokedexFilter::SetFind(const QString& text) {
    // The text must be stored before the filter is invalidated, since the rows are then tested
    // against it. Blank input trims to empty and lets every row through.
    find_ = text.trimmed();
    invalidateRowsFilter();
}

bool PokedexFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (find_.isEmpty()) {
        return true;
    }
    const QAbstractItemModel* model = sourceModel();
    const QString number =
        model->data(model->index(row, PokedexModel::Number, parent), Qt::DisplayRole).toString();
    const QString name =
        model->data(model->index(row, PokedexModel::Name, parent), Qt::DisplayRole).toString();
    // The number must match whole while the name may match in part: "25" finds species 25 but not
    // 125, and "025" finds no number.
    return number == find_ || name.contains(find_, Qt::CaseInsensitive);
}

} // namespace velmora
