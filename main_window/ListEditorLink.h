#pragma once

// What the main window needs of the colour-list editor when the active list
// changes under it. The editor installs itself with TMainForm::SetListEditorLink;
// until then the main window's list operations simply have no editor to update.

namespace tintwell {

class TListEditorLink {
 public:
  virtual ~TListEditorLink() = default;

  // Reads the active list's file afresh into the editor's working and
  // reference copies and shows its first line, so the editor never writes its
  // copy of one list into another list's file.
  virtual void ReloadFromActiveList() = 0;
  // Forgets the editor's list undo history (the list it belonged to is gone).
  virtual void ClearListUndoHistory() = 0;
  virtual bool EditorVisible() const = 0;
  // Asked before the program ends, also while the editor is hidden: edits it
  // still holds are saved or dropped only as the user answers. False keeps
  // the program running.
  virtual bool MayEndProgram() { return true; }
  // The main window's notation changed: the editor shows the same one.
  virtual void FollowNotation() {}
  // The options dialog changed the row-select option.
  virtual void ApplyRowSelectOption() {}
};

}  // namespace tintwell
