/*
 * Keeps a present colour between an undo and a redo stack, and shows that colour on a panel. A
 * newly set colour is recorded in the history first and then passed to the base panel. Undo and
 * redo move the present colour from one stack to the other and repaint through the base setter, so
 * stepping is not recorded as a new change.
 */
#include "main_window/PanelUndoRedo.h"

#include <QKeyEvent>
#include <algorithm>

namespace tintwell {

void TColorUndoHistory::SetColor(TColor value) {
  if (value != color_) {
    undo_.push_back(color_);
    TrimHistory();
    redo_.clear();
  }
  color_ = value;
}

void TColorUndoHistory::SetMaxUndoSteps(std::int32_t steps) { maxUndoSteps_ = std::max(steps, 0); }

void TColorUndoHistory::TrimHistory() {
  if (UndoCount() <= maxUndoSteps_) return;
  // The oldest entries go first: with 101 entries and a limit of 100, one is erased from the
  // front.
  undo_.erase(undo_.begin(), undo_.begin() + (UndoCount() - maxUndoSteps_));
}

TColor TColorUndoHistory::GetUndoColor(std::int32_t index) const {
  if (index < 0 || index >= UndoCount()) return clNone;
  return undo_[static_cast<std::size_t>(index)];
}

bool TColorUndoHistory::Undo() {
  if (undo_.empty()) return false;
  // The present colour is saved before it is overwritten. After white, red, blue, an undo shows
  // red and leaves blue for Redo.
  redo_.push_back(color_);
  color_ = undo_.back();
  undo_.pop_back();
  return true;
}

bool TColorUndoHistory::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(color_);
  color_ = redo_.back();
  redo_.pop_back();
  return true;
}

void TColorUndoHistory::Reset() {
  undo_.clear();
  redo_.clear();
}

TPanelUndoRedo::TPanelUndoRedo(QWidget* parent) : TColorPanel(parent) {
  setFocusPolicy(Qt::TabFocus);
  TColorPanel::SetColor(history_.Color());
}

void TPanelUndoRedo::SetColor(TColor value) {
  history_.SetColor(value);
  TColorPanel::SetColor(value);
}

void TPanelUndoRedo::Undo() {
  if (history_.Undo()) ShowHistoryColor();
}

void TPanelUndoRedo::Redo() {
  if (history_.Redo()) ShowHistoryColor();
}

void TPanelUndoRedo::ShowHistoryColor() { TColorPanel::SetColor(history_.Color()); }

void TPanelUndoRedo::keyPressEvent(QKeyEvent* event) {
  TColorPanel::keyPressEvent(event);
  // Only Ctrl is tested, so Ctrl+Shift+Z undoes too.
  if (!(event->modifiers() & Qt::ControlModifier)) return;
  if (event->key() == Qt::Key_Z) {
    Undo();
    event->accept();
  } else if (event->key() == Qt::Key_Y) {
    Redo();
    event->accept();
  }
}

}  // namespace tintwell
