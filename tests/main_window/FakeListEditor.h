#pragma once

// Stands in for the colour-list editor: counts what the main window asks of it.

#include <stdexcept>

#include "main_window/ListEditorLink.h"

namespace tintwell::testing {

class FakeListEditor final : public TListEditorLink {
 public:
  void ReloadFromActiveList() override {
    ++reloads;
    if (failReload) throw std::runtime_error("editor failed");
  }
  void ClearListUndoHistory() override { ++undoClears; }
  bool EditorVisible() const override { return visible; }
  int reloads = 0;
  int undoClears = 0;
  bool visible = true;
  bool failReload = false;
};

}  // namespace tintwell::testing
