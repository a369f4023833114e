#pragma once

// The editor's list view: a table over a TEditorListModel that hands its
// keys, its presses and its drags of rows to the form, which keeps the
// handlers. Rows are reordered only within the view itself.

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace tintwell {

class TEditorListView : public QTableView {
  Q_OBJECT

 public:
  explicit TEditorListView(QWidget* parent = nullptr);

  // Rows in ascending order that hold a selected cell.
  std::vector<int> SelectedRows() const;
  // The lowest selected row, or -1.
  int FirstSelectedRow() const;
  void SelectOnly(int row);
  void ApplyRowSelect(bool rowSelect);

  // Hooks the form fills; each may be left empty.
  std::function<void(int key, Qt::KeyboardModifiers modifiers)> KeyUp;
  std::function<void(Qt::MouseButton button, const QPoint& at)> MouseDown;
  // True when the move was taken for a row drag.
  std::function<bool(Qt::MouseButtons buttons, const QPoint& at)> MouseMove;
  std::function<void(const QPoint& at)> DragDrop;
  std::function<void()> EndDrag;
  // Called when a rename in place begins.
  std::function<void(int row)> Editing;
  // Runs the drag of the rows; tests put a recorder in its place.
  std::function<void()> StartDrag;

  // The mime type of a row dragged inside the view.
  static const char* const kRowMimeType;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void RunDrag();
  bool AcceptsDrag(const QDropEvent& event) const;
};

// A row drag of a view: a left press on a row while some row is selected
// arms it, and a move of 2 pixels or more from the press starts it.
class TRowDrag {
 public:
  void Press(const TEditorListView& view, Qt::MouseButton button, const QPoint& at);
  // True when the move belongs to the drag, started or still pending.
  bool Move(TEditorListView& view, Qt::MouseButtons buttons, const QPoint& at);
  // The row pressed last, or -1.
  int Source() const { return source_; }

 private:
  QPoint start_{-1, -1};  // x -1: no press pending
  int source_ = -1;
};

// Tells the form when a rename in place begins.
class TRenameDelegate : public QStyledItemDelegate {
 public:
  explicit TRenameDelegate(TEditorListView& view) : QStyledItemDelegate(&view), view_(view) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 private:
  TEditorListView& view_;
};

}  // namespace tintwell
