/*
 * Checks an undo history kept beside a list it does not own: the caller records a step, changes
 * the list itself and passes that list to Undo or Redo. Edits, replaces, deletes and snapshots are
 * recorded before the change, a move after it. The last argument of a recording call starts a new
 * group or joins the previous one, and one Undo or Redo takes a whole group. The result is the
 * index belonging to the last step applied, or -1 when nothing was done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/myStringListUnRe.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

StringList Numbered(int count) {
  StringList list;
  for (int i = 0; i < count; ++i) list.Add("line" + std::to_string(i));
  return list;
}

class UndoRedoTest : public testing::Test {
 protected:
  // The record is taken first because it has to hold the old line, which Put overwrites.
  void Edit(int index, const std::string& text, bool newGroup = true) {
    history.RecordEdit(list, index, newGroup);
    list.Put(index, text);
  }

  StringList list = Numbered(10);
  TmyStringListUndoRedo history;
};

TEST_F(UndoRedoTest, MaxUndoDropsTheOldestSteps) {
  history.MaxUndo = 3;
  for (int i = 1; i <= 4; ++i) Edit(0, "v" + std::to_string(i));
  // Four edits against a limit of 3 drop the oldest record, the one holding "line0". Three undos
  // therefore end at "v1".
  EXPECT_EQ(history.UndoCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(history.Undo(list), 0);
  EXPECT_EQ(list[0], "v1");
  EXPECT_EQ(history.Undo(list), -1);
  EXPECT_EQ(list[0], "v1");
  EXPECT_EQ(history.RedoCount(), 3);
}

TEST_F(UndoRedoTest, DeletedLinesComeBackAsOneGroupAndGoAgain) {
  const StringList original = list;
  for (int index = 7; index >= 5; --index) {
    // Only the first delete opens a group. Going from 7 down to 5 keeps the lower indices valid
    // while lines disappear.
    history.RecordDelete(list, index, index == 7);
    list.Delete(index);
  }
  const StringList deleted = list;
  // Undo runs the records backwards, restoring 5, 6 and then 7, so it returns 7. Redo deletes 7, 6
  // and 5 and returns 5.
  EXPECT_EQ(history.Undo(list), 7);
  EXPECT_EQ(list, original);
  EXPECT_EQ(history.Redo(list), 5);
  EXPECT_EQ(list, deleted);
  // Still one group after a round trip.
  EXPECT_EQ(history.Undo(list), 7);
  EXPECT_EQ(list, original);
  EXPECT_EQ(history.UndoCount(), 0);
  EXPECT_EQ(history.RedoCount(), 3);
}

TEST_F(UndoRedoTest, GroupsOfReplacesUndoTogetherButNotWithTheirNeighbours) {
  Edit(0, "edited");
  history.RecordReplace(list, 1, true);
  list.Put(1, "inv1");
  history.RecordReplace(list, 2, false);
  list.Put(2, "inv2");
  EXPECT_EQ(history.Undo(list), 1);
  EXPECT_EQ(list[0], "edited");
  EXPECT_EQ(list[1], "line1");
  EXPECT_EQ(list[2], "line2");
  EXPECT_EQ(history.Redo(list), 2);
  EXPECT_EQ(list[1], "inv1");
  EXPECT_EQ(list[2], "inv2");
  // The counts are records, not groups: one edit plus the two replaces.
  EXPECT_EQ(history.UndoCount(), 3);
}

TEST_F(UndoRedoTest, MoveAndSnapshotAreReverted) {
  list.Move(2, 7);
  // The arguments are the new place and then the old one. Undo and Redo both return the new place,
  // 7.
  history.RecordMove(list, 7, 2, true);
  EXPECT_EQ(history.Undo(list), 7);
  EXPECT_EQ(list, Numbered(10));
  EXPECT_EQ(history.Redo(list), 7);
  EXPECT_EQ(list[7], "line2");

  const StringList beforeSort = list;
  history.RecordSnapshot(list, true);
  list.SetText("z\r\ny\r\n");
  EXPECT_EQ(history.Undo(list), 0);
  EXPECT_EQ(list, beforeSort);
  EXPECT_EQ(history.Redo(list), 0);
  EXPECT_EQ(list.Items(), (Lines{"z", "y"}));
}

TEST_F(UndoRedoTest, NewRecordingEmptiesRedoButABadIndexRecordsNothing) {
  Edit(3, "x");
  history.Undo(list);
  ASSERT_EQ(history.RedoCount(), 1);
  // These three indices lie outside the list, so neither stack may change; in particular the
  // pending redo must survive.
  history.RecordEdit(list, -1, true);
  history.RecordDelete(list, list.Count(), true);
  history.RecordMove(list, list.Count(), 0, true);
  EXPECT_EQ(history.UndoCount(), 0);
  EXPECT_EQ(history.RedoCount(), 1);
  Edit(4, "y");
  EXPECT_EQ(history.RedoCount(), 0);
  EXPECT_EQ(history.Redo(list), -1);
}

TEST_F(UndoRedoTest, EmptyStacksAndStaleIndicesLeaveTheListAlone) {
  EXPECT_EQ(history.Undo(list), -1);
  EXPECT_EQ(history.Redo(list), -1);
  EXPECT_EQ(list, Numbered(10));

  // Lines removed behind the recorder's back: the group no longer fits.
  history.RecordDelete(list, 9, true);
  list.Delete(9);
  // With false the edit joins the delete before it, making one group of two records.
  Edit(8, "edited", false);
  list.SetText("a\r\nb\r\n");
  // Index 8 does not exist in a list of two lines. The group is refused as a whole, and both
  // records stay on the stack.
  EXPECT_EQ(history.Undo(list), -1);
  EXPECT_EQ(list.Items(), (Lines{"a", "b"}));
  EXPECT_EQ(history.UndoCount(), 2);

  history.Clear();
  history.RecordEdit(list, 1, true);
  history.Undo(list);
  list.Delete(1);
  // The record is for index 1, but one line is left. The step is refused and kept for redo.
  EXPECT_EQ(history.Redo(list), -1);
  EXPECT_EQ(history.RedoCount(), 1);
}

TEST(UndoRedoStack, PushStateKeepsTheLengthOfAFullStack) {
  TStateArray stack;
  // Pushing 0 to 3 with a limit of 3 drops index 0, so the front is 1 and the newest is 3.
  for (int i = 0; i < 4; ++i) TmyStringListUndoRedo::PushState(stack, {i, 0, "", saEdit, false}, 3);
  ASSERT_EQ(stack.size(), 3u);
  EXPECT_EQ(stack.front().Index, 1);
  EXPECT_EQ(TmyStringListUndoRedo::PopState(stack).Index, 3);
  // A limit of 0 means no limit: the two records left after the pop grow to seven.
  for (int i = 0; i < 5; ++i) TmyStringListUndoRedo::PushState(stack, {i, 0, "", saEdit, false}, 0);
  EXPECT_EQ(stack.size(), 7u);
}

}  // namespace
}  // namespace tintwell
