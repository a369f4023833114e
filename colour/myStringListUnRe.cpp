/*
 * Keeps two stacks of records, one for undo and one for redo, and applies them to a list the
 * caller passes in. The Record calls go through Push, which adds to the undo stack and empties the
 * redo stack. Undo and Redo both run Replay with the stacks swapped: it checks the whole top group
 * first, then moves it record by record to the other stack, storing with each record what is
 * needed to go back.
 */
#include "colour/myStringListUnRe.h"

#include <utility>

namespace tintwell {

namespace {

enum class Direction { Undo, Redo };

bool InList(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

std::int32_t LineCount(const std::string& text) {
  StringList lines;
  // SetText splits the text just as it will when Replay restores the snapshot, so the count is the
  // one later records will meet.
  lines.SetText(text);
  return lines.Count();
}

// Whether every record of the top group touches only lines that exist when
// its turn comes. The list may have been changed behind the recorder's back,
// and a stale index must not reach it.
bool TopGroupFits(const TStateArray& stack, std::int32_t count, Direction direction) {
  // Walks from the newest record down, as Replay pops them, with count as the number of lines the
  // list would have by then; the list itself is not touched.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const TStringState& s = *it;
    switch (s.Action) {
      case saEdit:
      case saReplace:
        if (!InList(s.Index, count)) return false;
        break;
      case saDelete:
        if (direction == Direction::Undo) {
          // Undoing a delete inserts, so Index may equal count: with 5 lines, index 5 puts the
          // line back at the end.
          if (s.Index < 0 || s.Index > count) return false;
          ++count;
        } else {
          if (!InList(s.Index, count)) return false;
          --count;
        }
        break;
      case saMove:
        if (!InList(s.Index, count) || !InList(s.SecondIndex, count)) return false;
        break;
      case saSnapshot:
        count = LineCount(s.Text);
        break;
      default:
        break;
    }
    if (s.NewGroup) break;
  }
  return true;
}

}  // namespace

void TmyStringListUndoRedo::PushState(TStateArray& stack, TStringState state, std::int32_t limit) {
  if (limit > 0 && stack.size() >= static_cast<std::size_t>(limit)) {
    stack.erase(stack.begin());
  }
  stack.push_back(std::move(state));
}

// The stack must not be empty; Replay tests for that before each call.
TStringState TmyStringListUndoRedo::PopState(TStateArray& stack) {
  TStringState state = std::move(stack.back());
  stack.pop_back();
  return state;
}

void TmyStringListUndoRedo::Push(TStringState state) {
  PushState(undoStack_, std::move(state), MaxUndo);
  // The undone steps were recorded against a list that this change has replaced, so their indices
  // no longer apply.
  redoStack_.clear();
}

void TmyStringListUndoRedo::RecordLine(const StringList& list, std::int32_t index,
                                       std::int32_t action, bool newGroup) {
  if (!InList(index, list.Count())) return;
  Push({index, 0, list[index], action, newGroup});
}

void TmyStringListUndoRedo::RecordEdit(const StringList& list, std::int32_t index, bool newGroup) {
  RecordLine(list, index, saEdit, newGroup);
}

void TmyStringListUndoRedo::RecordDelete(const StringList& list, std::int32_t index,
                                         bool newGroup) {
  RecordLine(list, index, saDelete, newGroup);
}

void TmyStringListUndoRedo::RecordReplace(const StringList& list, std::int32_t index,
                                          bool newGroup) {
  RecordLine(list, index, saReplace, newGroup);
}

void TmyStringListUndoRedo::RecordMove(const StringList& list, std::int32_t newPosition,
                                       std::int32_t oldPosition, bool newGroup) {
  if (!InList(newPosition, list.Count())) return;
  Push({newPosition, oldPosition, std::string(), saMove, newGroup});
}

void TmyStringListUndoRedo::RecordSnapshot(const StringList& list, bool newGroup) {
  Push({0, 0, list.Text(), saSnapshot, newGroup});
}

std::int32_t TmyStringListUndoRedo::Undo(StringList& list) {
  // Limit 0 lets the redo stack take the whole group; MaxUndo applies when Redo fills the undo
  // stack again.
  return Replay(undoStack_, redoStack_, 0, true, list);
}

std::int32_t TmyStringListUndoRedo::Redo(StringList& list) {
  return Replay(redoStack_, undoStack_, MaxUndo, false, list);
}

// Pops one group off `from`, applies it and pushes each step's opposite onto
// `to`. The first record popped opens the group there, so a group stays one
// group, in its first order, through any number of undos and redos.
std::int32_t TmyStringListUndoRedo::Replay(TStateArray& from, TStateArray& to, std::int32_t limit,
                                           bool undoing, StringList& list) {
  const Direction direction = undoing ? Direction::Undo : Direction::Redo;
  if (from.empty() || !TopGroupFits(from, list.Count(), direction)) return -1;
  std::int32_t result = -1;
  bool first = true;
  while (!from.empty()) {
    const TStringState s = PopState(from);
    TStringState opposite{s.Index, s.SecondIndex, s.Text, s.Action, first};
    first = false;
    switch (s.Action) {
      case saEdit:
      case saReplace:
        opposite.Text = list[s.Index];
        list.Put(s.Index, s.Text);
        break;
      case saDelete:
        if (undoing) {
          list.Insert(s.Index, s.Text);
        } else {
          opposite.Text = list[s.Index];
          list.Delete(s.Index);
        }
        break;
      case saMove:
        // Both indices stay as recorded, and the direction alone decides which one is the source.
        if (undoing) {
          list.Move(s.Index, s.SecondIndex);
        } else {
          list.Move(s.SecondIndex, s.Index);
        }
        break;
      case saSnapshot:
        opposite.Text = list.Text();
        list.SetText(s.Text);
        break;
      default:
        break;
    }
    PushState(to, std::move(opposite), limit);
    result = s.Index;
    if (s.NewGroup) break;
  }
  return result;
}

void TmyStringListUndoRedo::Clear() {
  undoStack_.clear();
  redoStack_.clear();
}

}  // namespace tintwell
