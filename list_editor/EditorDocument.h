#pragma once

// The colour-list editor's document without any widget: the working copy of
// the active list, the reference copy that "Undo all Changes" restores, the
// list undo history and the changed flag, with every edit the editor makes.
// Lines stay bytes; they are decoded only where a widget shows them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/ColorValue.h"
#include "colour/StringList.h"
#include "colour/myStringListUnRe.h"

namespace tintwell {

// One colour-list line taken apart: the name without its quotes and, when
// the value field holds three integers, their low bytes as a colour.
struct TListRow {
  std::string Name;
  bool HasColor = false;
  TColor Color = 0;
};

TListRow ParseListRow(std::string_view line);
// The value field of a line (its second field on ","), empty when it has none.
std::string ListRowValueField(std::string_view line);
// The line rewritten with another name, the old value field kept.
std::string LineWithName(std::string_view line, std::string_view name);
// "R G B" of a colour, as a line's value field writes it.
std::string ColorValueField(TColor color);

// Name changes of the editor's bulk actions. Upper and lower case change the
// ASCII letters only; Capitalize lower-cases the name and upper-cases the
// first character after each space, UTF-8 aware (a name that is no UTF-8 is
// taken as Latin-1 and stays Latin-1).
std::string AsciiUpperCase(std::string_view name);
std::string AsciiLowerCase(std::string_view name);
std::string CapitalizeName(std::string_view name);
std::string RemoveSpaces(std::string_view name);

enum class TNameChange { Capitalize, UpperCase, LowerCase, RemoveSpaces };

// One state of a file on disk: a save through a temporary file gives the
// file a new inode, a write in place a new time or size.
struct TFileStamp {
  bool Exists = false;
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOfFile(const std::string& fileName);

enum class TWorkListRead { Loaded, Missing, Refused };

class TEditorDocument {
 public:
  static constexpr std::int32_t kMaxUndo = 5000;

  TEditorDocument();

  // The working copy, one colour-list line per entry, as the list view shows it.
  StringList EditorWorkList;
  // The lines as they were at the last reload or save.
  StringList EditorOriginalList;
  TmyStringListUndoRedo slUndoRedoVM;

  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  // Whether the working copy holds a list file's lines. After a failed read
  // it is empty and must never be written over the file.
  bool HasFile() const { return hasFile_; }
  // The list file whose lines the working copy holds; empty after a failed read.
  const std::string& File() const { return file_; }
  // The copy was saved under another name, which it now belongs to.
  void MoveToFile(const std::string& fileName) { file_ = fileName; }

  // Notes the active list as it is now: the copy was read from it, saved to
  // it, or kept over it by the user's choice.
  void NoteActiveList(const std::string& activeList);
  // Forgets the note, so the active list counts as changed.
  void ForgetActiveList() { noted_.reset(); }
  // Whether another list became active, or the active list's file changed,
  // since the last note.
  bool ActiveListChanged(const std::string& activeList) const;

  // Reads the working copy from a regular colour-list file under the size
  // cap; anything else leaves it empty. The reference copy, the history and
  // the flag are the caller's.
  TWorkListRead ReadWorkList(const std::string& fileName);
  // The working copy becomes the reference: the file now holds it.
  void TakeAsReference() { EditorOriginalList = EditorWorkList; }
  // A fresh start on what the working copy holds: reference taken, history
  // cleared, flag clear.
  void StartAfresh();
  // Writes the working copy atomically; false when the file was not replaced.
  bool SaveTo(const std::string& fileName) const;

  // Records line `index` as about to change, as a group of its own.
  void RecordLineEdit(std::int32_t index);
  // Rewrites the line with the name (quoted when it needs it) and its old
  // value field. False for an index outside the list.
  bool ReplaceName(std::int32_t index, std::string_view name);
  // Rewrites the line's value with the colour's red, green and blue.
  bool ReplaceColor(std::int32_t index, TColor color);

  // Bulk actions: one undo step each, the changed flag set. A line without a
  // value field (or, for the colour actions, without a readable colour) is
  // left as it is.
  void ChangeNames(TNameChange change);
  void ReplaceNamesWithValues(const std::function<std::string(TColor)>& format);
  // The rows given, ascending; each inverted line is one record of one group.
  void InvertRows(const std::vector<std::int32_t>& rows);
  // Deletes the rows (any order, duplicates ignored), highest first, so one
  // undo puts every line back at its place.
  void DeleteRows(std::vector<std::int32_t> rows);
  // Records the whole copy as one undo step, before an action that reorders
  // or drops lines throughout (a sort, the deletion of duplicates).
  void RecordSnapshot() { slUndoRedoVM.RecordSnapshot(EditorWorkList, true); }
  // Moves line source to target and records it; false when nothing moved.
  bool MoveLine(std::int32_t source, std::int32_t target);

  // One undo or redo step: the line restored last, or -1 when nothing was
  // done. The changed flag then tells whether the copy differs from the
  // reference copy.
  std::int32_t UndoListEdit();
  std::int32_t RedoListEdit();
  // The reference copy back, the history cleared, the flag clear.
  void UndoAllChanges();

 private:
  // Applies `rewrite` to every line that has a value field, after one snapshot.
  void RewriteNames(const std::function<bool(std::string_view line, std::string& name)>& rewrite);

  void FollowReference();
  // Whether a step of that many line records stays whole in the history.
  bool FitsHistory(std::size_t records) const;

  struct TNotedList {
    std::string File;
    TFileStamp Stamp;
  };

  bool changed_ = false;
  bool hasFile_ = false;
  std::string file_;
  std::optional<TNotedList> noted_;
};

}  // namespace tintwell
