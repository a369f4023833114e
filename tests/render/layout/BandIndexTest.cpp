// The rows a later painting walk looks at: each child whose ink meets the
// frame, in order, and none whose ink misses it, whatever order the rows
// come in.
#include <gtest/gtest.h>

#include <vector>

#include "render/layout/BlockBox.h"
#include "render/layout/Painting.h"

namespace lumora {
namespace {

std::vector<size_t> Meeting(const std::vector<TLumoraInkRows>& rows, TLumoraInkRows frame) {
  TLumoraBandIndex::TChildren children(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) children.Note(i, rows[i]);
  children.Seal();
  std::vector<size_t> met;
  children.ForEachMeeting(frame, [&](size_t i) { met.push_back(i); });
  return met;
}

TEST(BandIndex, PaintsExactlyTheChildrenWhoseRowsMeetTheFrame) {
  const TLumoraInkRows none, all = TLumoraInkRows::Everywhere();
  struct TCase {
    const char* What;
    std::vector<TLumoraInkRows> Rows;
    TLumoraInkRows Frame;
    std::vector<size_t> Met;
  };
  const TCase cases[] = {
      {"a flow top down", {{0, 10}, {10, 20}, {20, 30}, {30, 40}}, {12, 25}, {1, 2}},
      {"rows touching the frame's edges miss it", {{0, 10}, {20, 30}}, {10, 20}, {}},
      {"a child reaching back up", {{0, 10}, {10, 20}, {-50, 25}, {30, 40}}, {0, 5}, {0, 2}},
      {"a child reaching far down", {{0, 10}, {10, 1e9}, {20, 30}, {30, 40}}, {500, 600}, {1}},
      {"children with no ink", {none, {0, 10}, none, none}, {0, 100}, {1}},
      {"a child reaching everywhere", {{0, 10}, all, {20, 30}}, {100, 200}, {1}},
      {"out of order", {{40, 50}, {0, 10}, {20, 30}, {0, 5}}, {3, 21}, {1, 2, 3}},
      {"nothing inked", {none, none}, {0, 100}, {}},
      {"no children", {}, {0, 100}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(Meeting(c.Rows, c.Frame), c.Met);
  }
}

// Two walks of the same box and phase add up child by child; walks that
// saw different children leave every child painted.
TEST(BandIndex, MergedWalksKeepEveryRowEitherSaw) {
  TLumoraBandIndex::TChildren first(2), second(2), other(3);
  first.Note(0, {0, 10});
  second.Note(1, {50, 60});
  first.Merge(second);
  first.Seal();
  std::vector<size_t> met;
  first.ForEachMeeting({55, 56}, [&](size_t i) { met.push_back(i); });
  EXPECT_EQ(met, std::vector<size_t>{1});
  first.Merge(other);
  first.Seal();
  met.clear();
  first.ForEachMeeting({1000, 1001}, [&](size_t i) { met.push_back(i); });
  EXPECT_EQ(met, (std::vector<size_t>{0, 1}));
}

std::vector<size_t> MeetingIn(const TLumoraBandIndex::TChildren* children, TLumoraInkRows frame) {
  std::vector<size_t> met;
  if (children) children->ForEachMeeting(frame, [&](size_t i) { met.push_back(i); });
  return met;
}

// The index files each box's walk under its box and phase, with walks
// nested while a child is painted, over more boxes than its first table
// holds; walks of a box seen before merge with it (blank or not), and Clear
// forgets all.
TEST(BandIndex, FilesNestedWalksPerBoxAndPhase) {
  std::vector<std::unique_ptr<TLumoraRenderBlock>> boxes;
  for (int i = 0; i < 300; ++i) boxes.push_back(std::make_unique<TLumoraRenderBlock>(nullptr));
  TLumoraBandIndex index;
  for (size_t b = 0; b + 1 < boxes.size(); b += 2) {
    TLumoraBandIndex::TWalk outer(index, 2);
    outer.Note(0, {double(b), double(b) + 1});
    {
      // A child's own walk, opened while the outer one is painting it.
      TLumoraBandIndex::TWalk inner(index, 3);
      inner.Note(2, {double(b), double(b) + 1});
      inner.Close(*boxes[b + 1], ppInlines);
      TLumoraBandIndex::TWalk blank(index, 3);
      blank.Close(*boxes[b + 1], ppFloats);
    }
    outer.Note(1, {});
    outer.Close(*boxes[b], ppBlocks);
  }
  for (size_t b = 0; b + 1 < boxes.size(); b += 2) {
    SCOPED_TRACE(b);
    const TLumoraInkRows frame{double(b), double(b) + 1};
    ASSERT_NE(index.Find(*boxes[b], ppBlocks), nullptr);
    EXPECT_EQ(index.Find(*boxes[b], ppBlocks)->Count(), 2u);
    EXPECT_EQ(MeetingIn(index.Find(*boxes[b], ppBlocks), frame), std::vector<size_t>{0});
    EXPECT_EQ(MeetingIn(index.Find(*boxes[b + 1], ppInlines), frame), std::vector<size_t>{2});
    EXPECT_EQ(index.Find(*boxes[b], ppInlines), nullptr);
    // Inked nothing: kept, with its count, and meets no frame.
    ASSERT_NE(index.Find(*boxes[b + 1], ppFloats), nullptr);
    EXPECT_EQ(index.Find(*boxes[b + 1], ppFloats)->Count(), 3u);
    EXPECT_EQ(MeetingIn(index.Find(*boxes[b + 1], ppFloats), TLumoraInkRows::Everywhere()),
              std::vector<size_t>{});
  }
  {
    TLumoraBandIndex::TWalk again(index, 2);
    again.Note(1, {5000, 5001});
    again.Close(*boxes[0], ppBlocks);
  }
  EXPECT_EQ(MeetingIn(index.Find(*boxes[0], ppBlocks), {0, 5001}), (std::vector<size_t>{0, 1}));
  // Lists that inked nothing may be shared by their count: ink a later walk
  // of one box adds stays that box's.
  {
    TLumoraBandIndex::TWalk again(index, 3);
    again.Note(0, {7000, 7001});
    again.Close(*boxes[1], ppFloats);
  }
  EXPECT_EQ(MeetingIn(index.Find(*boxes[1], ppFloats), {7000, 7001}), std::vector<size_t>{0});
  EXPECT_EQ(MeetingIn(index.Find(*boxes[3], ppFloats), TLumoraInkRows::Everywhere()),
            std::vector<size_t>{});
  EXPECT_EQ(index.Find(*boxes[3], ppFloats)->Count(), 3u);
  index.Clear();
  EXPECT_EQ(index.Find(*boxes[0], ppBlocks), nullptr);
  EXPECT_EQ(index.Find(*boxes[1], ppInlines), nullptr);
}

}  // namespace
}  // namespace lumora
