#pragma once

// Undo and redo of string-list edits. Each step records one change of a line
// or a snapshot of the whole text; the steps of one user action form a group
// that undo and redo treat as one. The recorder holds no list: every call is
// given the list, which must always be the same one.

#include <cstdint>
#include <string>
#include <vector>

#include "colour/StringList.h"

namespace tintwell {

enum TStringAction : std::int32_t {
  saEdit = 0,
  saDelete = 1,
  saInsert = 2,  // reserved
  saAppend = 3,  // reserved
  saMove = 4,
  saReplace = 5,
  saSnapshot = 6,
};

struct TStringState {
  std::int32_t Index = 0;        // the line; for a move its place after the move
  std::int32_t SecondIndex = 0;  // for a move, the line's place before it
  std::string Text;              // what undoing (or, on the redo stack, redoing) puts back
  std::int32_t Action = saEdit;
  bool NewGroup = false;  // set on the first step of one user action
};

using TStateArray = std::vector<TStringState>;

class TmyStringListUndoRedo {
 public:
  // Limits the undo stack only; 0 or less means no limit.
  std::int32_t MaxUndo = 500;

  // Call before the change. An index outside the list records nothing.
  void RecordEdit(const StringList& list, std::int32_t index, bool newGroup);
  void RecordDelete(const StringList& list, std::int32_t index, bool newGroup);
  void RecordReplace(const StringList& list, std::int32_t index, bool newGroup);
  // Call after the move.
  void RecordMove(const StringList& list, std::int32_t newPosition, std::int32_t oldPosition,
                  bool newGroup);
  void RecordSnapshot(const StringList& list, bool newGroup);

  // Revert or re-apply one group; the index of the last line handled, or -1
  // when the stack is empty or its top group no longer fits the list (the
  // list and both stacks are then left as they were).
  std::int32_t Undo(StringList& list);
  std::int32_t Redo(StringList& list);

  void Clear();
  std::int32_t UndoCount() const { return static_cast<std::int32_t>(undoStack_.size()); }
  std::int32_t RedoCount() const { return static_cast<std::int32_t>(redoStack_.size()); }

  // A full stack with a limit above 0 drops its oldest record to make room.
  static void PushState(TStateArray& stack, TStringState state, std::int32_t limit);
  static TStringState PopState(TStateArray& stack);

 private:
  void RecordLine(const StringList& list, std::int32_t index, std::int32_t action, bool newGroup);
  void Push(TStringState state);
  std::int32_t Replay(TStateArray& from, TStateArray& to, std::int32_t limit, bool undoing,
                      StringList& list);

  TStateArray undoStack_;
  TStateArray redoStack_;
};

}  // namespace tintwell
