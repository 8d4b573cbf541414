/*
 * Feeds item views from a TextList that changes outside the model, and carries its selection into
 * the widgets. The model remembers the revision and row count it last announced; sync() compares
 * them with the list and signals the difference. mirrorList syncs before it selects, so that a
 * newly added row already exists for the view.
 */
#include "ui/text_list_model.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>

#include "ui/text_codec.h"

namespace orvale::ui {

TextListModel::TextListModel(const TextList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), shownRevision_(list.revision()), shownCount_(list.count())
{
}

int TextListModel::rowCount(const QModelIndex& parent) const
{
    // The announced count, not the list's current one: a view must see the number change only
    // between the begin and end calls in sync().
    return parent.isValid() ? 0 : shownCount_;
}

QVariant TextListModel::data(const QModelIndex& index, int role) const
{
    // The list may have shrunk since the last sync(), so a row the view still knows can lie past
    // its end.
    if (!index.isValid() || index.row() >= list_.count()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return fromBytes(list_.text(index.row()));
    if (role == Qt::ToolTipRole && !toolTip_.isEmpty()) return toolTip_;
    return {};
}

bool TextListModel::sync()
{
    if (shownRevision_ == list_.revision()) return false;
    shownRevision_ = list_.revision();
    const int count = list_.count();
    // Going from 3 to 5 entries inserts rows 3 to 4, and going back removes them. The entries may
    // have changed anywhere, hence dataChanged for all rows afterwards.
    if (count > shownCount_) {
        beginInsertRows({}, shownCount_, count - 1);
        shownCount_ = count;
        endInsertRows();
    } else if (count < shownCount_) {
        beginRemoveRows({}, count, shownCount_ - 1);
        shownCount_ = count;
        endRemoveRows();
    }
    if (count > 0) emit dataChanged(index(0, 0), index(count - 1, 0), {Qt::DisplayRole});
    return true;
}

int selectedRow(const QAbstractItemView& view)
{
    const QItemSelectionModel* selection = view.selectionModel();
    if (!selection) return -1;
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void showSelection(QAbstractItemView& view, int row)
{
    QItemSelectionModel* selection = view.selectionModel();
    if (!selection) return;
    // Leaves early when nothing would change, which avoids needless signals and scrolling the
    // user's view back.
    if (selectedRow(view) == row && (row < 0 || selection->currentIndex().row() == row)) return;
    const QModelIndex index = view.model()->index(row, 0);
    if (index.isValid()) {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view.scrollTo(index);
    } else {
        selection->clear();
    }
}

void mirrorList(QAbstractItemView& view, TextListModel& model)
{
    model.sync();
    showSelection(view, model.list().selected());
}

void mirrorList(QComboBox& box, TextListModel& model)
{
    model.sync();
    const int row = model.list().selected();
    if (box.currentIndex() != row) box.setCurrentIndex(row);
}

}  // namespace orvale::ui
