/*
 * Adapts a Qt table into a row list whose keys, presses and drags are handled by callbacks set
 * from outside. TRowDrag holds the state of a row drag: a press arms it, and a move that has gone
 * far enough calls the view's StartDrag, which by default is RunDrag(). The drop itself only
 * reports its point through DragDrop; no line is moved here.
 */
#include "list_editor/EditorListView.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <cstdlib>
#include <set>

namespace tintwell {

const char* const TEditorListView::kRowMimeType = "application/x-tintwell-list-row";

TEditorListView::TEditorListView(QWidget* parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(true);
  setWordWrap(false);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  verticalHeader()->hide();
  // Fixed rows keep a list of many thousands of lines cheap to scroll.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  // The view is the delegate's parent and deletes it, as setItemDelegate() takes no ownership.
  setItemDelegate(new TRenameDelegate(*this));
  StartDrag = [this] { RunDrag(); };
}

std::vector<int> TEditorListView::SelectedRows() const {
  // The set merges the cells of one row and sorts: selected cells in rows 4, 4 and 2 give 2, 4.
  std::set<int> rows;
  if (selectionModel() != nullptr)
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.insert(index.row());
  return {rows.begin(), rows.end()};
}

int TEditorListView::FirstSelectedRow() const {
  const std::vector<int> rows = SelectedRows();
  return rows.empty() ? -1 : rows.front();
}

void TEditorListView::SelectOnly(int row) {
  if (model() == nullptr || row < 0 || row >= model()->rowCount()) return;
  const QModelIndex index = model()->index(row, 0);
  // The Rows flag selects the full row even when ApplyRowSelect(false) lets the user select single
  // cells.
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TEditorListView::ApplyRowSelect(bool rowSelect) {
  setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TEditorListView::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  // A held key can send repeated releases; only the real one is reported.
  if (!event->isAutoRepeat() && KeyUp) KeyUp(event->key(), event->modifiers());
}

void TEditorListView::mousePressEvent(QMouseEvent* event) {
  // After the table's own handling, so the press sees the selection it made.
  QTableView::mousePressEvent(event);
  if (MouseDown) MouseDown(event->button(), event->position().toPoint());
}

void TEditorListView::mouseMoveEvent(QMouseEvent* event) {
  // A move that belongs to a row drag does not extend the selection.
  if (MouseMove && MouseMove(event->buttons(), event->position().toPoint())) return;
  QTableView::mouseMoveEvent(event);
}

bool TEditorListView::AcceptsDrag(const QDropEvent& event) const {
  // source() is null for a drag from another application, so neither that nor another view's drag
  // with the same format is accepted.
  return event.source() == this && event.mimeData() != nullptr &&
         event.mimeData()->hasFormat(kRowMimeType);
}

void TEditorListView::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptsDrag(*event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TEditorListView::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptsDrag(*event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TEditorListView::dropEvent(QDropEvent* event) {
  if (!AcceptsDrag(*event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (DragDrop) DragDrop(event->position().toPoint());
}

void TEditorListView::RunDrag() {
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  // The payload is empty: the format alone marks the drag, and the row is remembered in
  // TRowDrag::Source().
  data->setData(kRowMimeType, QByteArray());
  drag->setMimeData(data);
  // Blocks until the drag ends, so a drop has already reached DragDrop when EndDrag runs; a
  // cancelled drag reaches EndDrag as well.
  drag->exec(Qt::MoveAction);
  if (EndDrag) EndDrag();
}

void TRowDrag::Press(const TEditorListView& view, Qt::MouseButton button, const QPoint& at) {
  if (button != Qt::LeftButton || view.FirstSelectedRow() < 0) return;
  const int row = view.rowAt(at.y());
  // A press below the last row disarms the drag but keeps the previous source row.
  if (row < 0) {
    start_ = QPoint(-1, -1);
    return;
  }
  start_ = at;
  source_ = row;
}

bool TRowDrag::Move(TEditorListView& view, Qt::MouseButtons buttons, const QPoint& at) {
  if (!(buttons & Qt::LeftButton) || view.FirstSelectedRow() < 0 || start_.x() == -1) return false;
  // After a press at (10, 10), a move to (11, 11) is still pending, while (12, 10) starts the
  // drag. The pending move returns true as well, so the caller can keep it from the table.
  if (std::abs(at.x() - start_.x()) < 2 && std::abs(at.y() - start_.y()) < 2) return true;
  // Disarmed before the blocking call, so further moves cannot start a second drag from the same
  // press.
  start_ = QPoint(-1, -1);
  if (view.StartDrag) view.StartDrag();
  return true;
}

QWidget* TRenameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  if (view_.Editing) view_.Editing(index.row());
  return QStyledItemDelegate::createEditor(parent, option, index);
}

}  // namespace tintwell
