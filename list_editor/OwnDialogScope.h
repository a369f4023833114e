#pragma once

// Marks the time a handler of the editor runs: a box or dialog it opens takes
// the focus from the editor, and its return is no activation from outside.

#include "list_editor/EditListForm.h"

namespace tintwell {

class TOwnDialogScope {
 public:
  explicit TOwnDialogScope(TEditListForm& form) : form_(form) { ++form_.ownDialogs_; }
  ~TOwnDialogScope() { --form_.ownDialogs_; }
  TOwnDialogScope(const TOwnDialogScope&) = delete;
  TOwnDialogScope& operator=(const TOwnDialogScope&) = delete;

 private:
  TEditListForm& form_;
};

}  // namespace tintwell
