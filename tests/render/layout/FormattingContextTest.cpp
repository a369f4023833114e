// The float bookkeeping of a formatting context: line edges beside floats,
// their caches, clearance and the search for room below floats.

#include <gtest/gtest.h>

#include "render/layout/FormattingContext.h"

namespace lumora {
namespace {

TLumoraFloatedBox Float(TLumoraElementFloat side, float x, float y, float w, float h,
                        int32_t depth = 1, TLumoraElementClear clear = TLumoraElementClear::None) {
  TLumoraFloatedBox box;
  box.Pos = TLumoraPosition{x, y, w, h};
  box.FloatSide = side;
  box.Clear = clear;
  box.ContextIndex = depth;
  box.MinWidth = w;
  return box;
}

constexpr auto Left = TLumoraElementFloat::Left;
constexpr auto Right = TLumoraElementFloat::Right;

TEST(FormattingContextTest, WithoutFloatsLinesAreWhole) {
  TLumoraFormattingContext fc;
  EXPECT_FLOAT_EQ(fc.GetLineLeft(10), 0);
  EXPECT_FLOAT_EQ(fc.GetLineRight(10, 500), 500);
  EXPECT_FLOAT_EQ(fc.FindNextLineTop(37, 1000, 500), 37);
  EXPECT_FLOAT_EQ(fc.GetClearedTop(TLumoraElementClear::Both, TLumoraElementFloat::None, 5), 5);
}

TEST(FormattingContextTest, EdgesFollowTheFloatsThatSpanTheLine) {
  TLumoraFormattingContext fc;
  fc.AddFloat(Float(Left, 0, 0, 100, 50));
  fc.AddFloat(Float(Left, 100, 0, 50, 20));
  EXPECT_FLOAT_EQ(fc.GetLineLeft(10), 150);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(20), 100);  // the bottom edge is outside
  EXPECT_FLOAT_EQ(fc.GetLineLeft(50), 0);
  fc.AddFloat(Float(Right, 300, 0, 200, 40, 2));
  EXPECT_FLOAT_EQ(fc.GetLineRight(10, 500), 300);
  // The cached answer still honours a narrower default.
  EXPECT_FLOAT_EQ(fc.GetLineRight(10, 250), 250);
  fc.ClearFloats(2);
  EXPECT_FLOAT_EQ(fc.GetLineRight(10, 500), 500);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(10), 150);  // outer floats stay
  EXPECT_FLOAT_EQ(fc.GetLeftFloatsWidth(10, 1), 150);
}

TEST(FormattingContextTest, QueriesAreInTheCoordinatesOfTheCurrentBox) {
  TLumoraFormattingContext fc;
  fc.PushPosition(20, 30);
  fc.AddFloat(Float(Left, 0, 0, 100, 50));  // stored at (20, 30)
  EXPECT_FLOAT_EQ(fc.GetLineLeft(0), 100);
  fc.PopPosition(20, 30);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(0), 0);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(30), 120);
  EXPECT_FLOAT_EQ(fc.GetFloatsBottom(0), 80);
}

TEST(FormattingContextTest, ClearanceAndRoomBelowFloats) {
  TLumoraFormattingContext fc;
  fc.AddFloat(Float(Left, 0, 0, 380, 80));
  fc.AddFloat(Float(Left, 0, 80, 300, 40, 1, TLumoraElementClear::Left));
  EXPECT_FLOAT_EQ(fc.GetClearedTop(TLumoraElementClear::Left, TLumoraElementFloat::None, 20), 120);
  EXPECT_FLOAT_EQ(fc.GetClearedTop(TLumoraElementClear::Right, TLumoraElementFloat::None, 20), 20);
  // A float is placed no higher than any float before it, on either side.
  EXPECT_FLOAT_EQ(fc.GetClearedTop(TLumoraElementClear::None, Left, 10), 80);
  EXPECT_FLOAT_EQ(fc.GetClearedTop(TLumoraElementClear::None, Right, 10), 80);
  EXPECT_FLOAT_EQ(fc.GetClearedTop(TLumoraElementClear::None, Right, 90), 90);
  EXPECT_FLOAT_EQ(fc.GetClearedTop(TLumoraElementClear::None, TLumoraElementFloat::None, 10), 10);
  // 120 px are free beside the first float, 200 beside the second.
  EXPECT_FLOAT_EQ(fc.FindNextLineTop(0, 200, 500), 80);
  EXPECT_FLOAT_EQ(fc.FindNextLineTop(0, 300, 500), 120);
}

// Floats are looked up by their tops: placed out of that order, reaching
// far down, or ending above their top, each must still be found.
TEST(FormattingContextTest, FloatsOutOfOrderTallOrUpsideDownAreFound) {
  TLumoraFormattingContext fc;
  fc.AddFloat(Float(Left, 0, 100, 120, 20));
  fc.AddFloat(Float(Left, 0, 0, 80, 200));  // above the first, and past it
  EXPECT_FLOAT_EQ(fc.GetLineLeft(10), 80);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(110), 120);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(150), 80);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(200), 0);
  EXPECT_FLOAT_EQ(fc.GetLeftFloatsWidth(110, 1), 200);
  // A negative margin puts this bottom above the top: it narrows no line,
  // but its top is still a place where room may open.
  fc.AddFloat(Float(Right, 400, 50, 100, -30));
  EXPECT_FLOAT_EQ(fc.GetLineRight(40, 500), 500);
  EXPECT_FLOAT_EQ(fc.FindNextLineTop(40, 400, 500), 50);
  EXPECT_FLOAT_EQ(fc.GetFloatsBottom(0), 200);
  fc.ClearFloats(1);
  EXPECT_FLOAT_EQ(fc.GetLineLeft(110), 0);
  EXPECT_FLOAT_EQ(fc.GetFloatsBottom(0), 0);
  fc.AddFloat(Float(Left, 0, 0, 30, 10));
  EXPECT_FLOAT_EQ(fc.GetLineLeft(5), 30);
  EXPECT_FLOAT_EQ(fc.GetFloatsBottom(0), 10);
}

}  // namespace
}  // namespace lumora
