// A list control's entries, read straight from a TextList of the logic. The
// view asks only for the rows it shows, so a list of ten thousand names costs
// nothing to mirror until it changes. A change of the entries (told by the
// list's revision) is passed on as rows added or taken at the end and every
// row's text changed: the view repaints the rows it shows, and only lays its
// rows out again when their number changed.
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <cstdint>

#include "workspace/list_pair.h"

class QAbstractItemView;
class QComboBox;

namespace orvale::ui {

class TextListModel final : public QAbstractListModel {
public:
    TextListModel(const TextList& list, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // Tells the views when the list's entries changed since the last call.
    // True when they had.
    bool sync();

    // A text offered as every row's tooltip (empty: none).
    void setToolTip(const QString& text) { toolTip_ = text; }

    [[nodiscard]] const TextList& list() const noexcept { return list_; }

private:
    const TextList& list_;
    std::uint64_t shownRevision_;
    int shownCount_;
    QString toolTip_;
};

// The selected row of a one-selection view, or -1.
[[nodiscard]] int selectedRow(const QAbstractItemView& view);
// Selects `row` (none when outside the list). The caller keeps its own
// handlers from running while it mirrors the logic's state.
void showSelection(QAbstractItemView& view, int row);
// Mirrors a list and its selection into a view or a drop-down list.
void mirrorList(QAbstractItemView& view, TextListModel& model);
void mirrorList(QComboBox& box, TextListModel& model);

}  // namespace orvale::ui
