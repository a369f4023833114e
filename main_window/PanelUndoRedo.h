#pragma once

// The colour undo history: every new colour given to it pushes the colour it
// held before, so the user can step back and forth through earlier colours.
// TColorUndoHistory is the history alone; TPanelUndoRedo is the (normally
// hidden) panel that records every change of its own colour through it.

#include <cstdint>
#include <vector>

#include "colour/ColorValue.h"
#include "main_window/ColorPanel.h"

namespace tintwell {

class TColorUndoHistory {
 public:
  static constexpr std::int32_t kDefaultMaxUndoSteps = 100;

  TColor Color() const { return color_; }
  // A colour that differs from the present one pushes the present one onto the
  // undo list and empties the redo list; the same colour records nothing.
  void SetColor(TColor value);

  std::int32_t MaxUndoSteps() const { return maxUndoSteps_; }
  // A negative value counts as 0; the list is trimmed at the next push.
  void SetMaxUndoSteps(std::int32_t steps);

  std::int32_t UndoCount() const { return static_cast<std::int32_t>(undo_.size()); }
  std::int32_t RedoCount() const { return static_cast<std::int32_t>(redo_.size()); }

  // Undo entry index (0 = oldest), or clNone outside 0..UndoCount()-1.
  TColor GetUndoColor(std::int32_t index) const;

  // Each returns false (and changes nothing) when its list is empty.
  bool Undo();
  bool Redo();
  // Empties both lists; the present colour stays.
  void Reset();

 private:
  void TrimHistory();

  TColor color_ = clWhite;
  std::int32_t maxUndoSteps_ = kDefaultMaxUndoSteps;
  std::vector<TColor> undo_;  // oldest first
  std::vector<TColor> redo_;  // the most recently undone colour last
};

class TPanelUndoRedo : public TColorPanel {
  Q_OBJECT

 public:
  explicit TPanelUndoRedo(QWidget* parent = nullptr);

  // Records the change in the history, then shows the colour. This hides the
  // plain panel's setter on purpose: reach the panel through this type.
  void SetColor(TColor value);

  std::int32_t MaxUndoSteps() const { return history_.MaxUndoSteps(); }
  void SetMaxUndoSteps(std::int32_t steps) { history_.SetMaxUndoSteps(steps); }
  std::int32_t UndoCount() const { return history_.UndoCount(); }
  std::int32_t RedoCount() const { return history_.RedoCount(); }
  TColor GetUndoColor(std::int32_t index) const { return history_.GetUndoColor(index); }

  void Undo();
  void Redo();
  void Reset() { history_.Reset(); }

 protected:
  // Ctrl+Z undoes and Ctrl+Y redoes while the panel itself has the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Shows the history's present colour without recording it again.
  void ShowHistoryColor();

  TColorUndoHistory history_;
};

}  // namespace tintwell
