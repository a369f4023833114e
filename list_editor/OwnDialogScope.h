#pragma once

// Marks the time a handler of the editor runs: a box or dialog it opens takes
// the focus from the editor, and its return is no activation from outside.
// Every box it opens, also through the main window's code, is the editor's.

#include "list_editor/EditListForm.h"
#include "platform/Prompter.h"

namespace tintwell {

class TOwnDialogScope {
 public:
  explicit TOwnDialogScope(TEditListForm& form) : form_(form), asking_(form) {
    ++form_.ownDialogs_;
  }
  ~TOwnDialogScope() { --form_.ownDialogs_; }
  TOwnDialogScope(const TOwnDialogScope&) = delete;
  TOwnDialogScope& operator=(const TOwnDialogScope&) = delete;

 private:
  TEditListForm& form_;
  TAskingWindowScope asking_;
};

}  // namespace tintwell
