/*
 * Checks the small geometry and layout records together with the float conversions, mostly by
 * setting up a value, changing it in place and reading its fields. Many of the numbers sit on an
 * edge, such as a half, a touching side or NaN, where a small change in a comparison or rounding
 * rule would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/foundation/Types.h"

namespace lumora {
namespace {

TLumoraPosition Rect(float x, float y, float w, float h) {
  TLumoraPosition p;
  p.Create(x, y, w, h);
  return p;
}

void ExpectRect(const TLumoraPosition& p, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(p.X, x);
  EXPECT_FLOAT_EQ(p.Y, y);
  EXPECT_FLOAT_EQ(p.Width, w);
  EXPECT_FLOAT_EQ(p.Height, h);
}

// Tab through carriage return count as text, as do 0x7F and bytes from 0x80 up; the control bytes
// on either side of that range mark binary content.
TEST(Types, IsBinaryContentLooksAtControlBytesInTheFirst4096) {
  EXPECT_FALSE(IsBinaryContent(""));
  // The explicit length keeps the zero byte, which would otherwise end the string.
  EXPECT_TRUE(IsBinaryContent(std::string("ab\0c", 4)));
  EXPECT_TRUE(IsBinaryContent("ab\x1F"));
  EXPECT_TRUE(IsBinaryContent("\x08"));
  EXPECT_TRUE(IsBinaryContent("\x0E"));
  EXPECT_FALSE(IsBinaryContent("\t\n\v\f\r text \x7F \x80\xFF"));
  // The zero byte lands at index 4096, just past the part examined; index 4095 is the last one
  // that counts.
  std::string late(4096, 'a');
  late.push_back('\0');
  EXPECT_FALSE(IsBinaryContent(late));
  late[4095] = '\x01';
  EXPECT_TRUE(IsBinaryContent(late));
}

// Intersects includes touching edges and empty widths, while ContainsPoint leaves out the right
// and bottom edges.
TEST(Types, RectangleEdges) {
  const TLumoraPosition box = Rect(0, 0, 10, 10);
  EXPECT_TRUE(box.Intersects(Rect(10, 0, 5, 5)));
  EXPECT_FALSE(box.Intersects(Rect(10.5f, 0, 5, 5)));
  EXPECT_TRUE(box.Intersects(Rect(3, 3, 0, 2)));
  EXPECT_FALSE(box.Intersects(Rect(std::nanf(""), 0, 5, 5)));
  EXPECT_TRUE(box.ContainsPoint(0, 0));
  EXPECT_TRUE(box.ContainsPoint(9.99f, 9.99f));
  EXPECT_FALSE(box.ContainsPoint(10, 5));
  EXPECT_FALSE(box.ContainsPoint(5, 10));
}

TEST(Types, RoundToPixelsRoundsHalfToEvenAndKeepsFarEdges) {
  TLumoraPosition p = Rect(0.5f, 1.5f, 10.2f, 0.4f);
  p.RoundToPixels();
  // Edges are rounded, then subtracted: right 10.7 goes to 11, and top 1.5 and bottom 1.9 both go
  // to 2, which leaves height 0.
  ExpectRect(p, 0, 2, 11, 0);
  p = Rect(2.5f, -0.5f, 1.0f, 3.0f);  // 2.5 -> 2, 3.5 -> 4, -0.5 -> 0, 2.5 -> 2
  p.RoundToPixels();
  ExpectRect(p, 2, 0, 2, 2);
}

TEST(Types, InflateAndDeflate) {
  TLumoraPosition p = Rect(10, 10, 100, 50);
  // The order is left, right, top, bottom: X drops by 1, Y by 3, and the size grows by 3 and 7.
  const TLumoraMargins m{1, 2, 3, 4};
  p.Inflate(m);
  ExpectRect(p, 9, 7, 103, 57);
  p.Deflate(m);
  ExpectRect(p, 10, 10, 100, 50);
  EXPECT_FLOAT_EQ(m.Width(), 3);
  EXPECT_FLOAT_EQ(m.Height(), 7);
  p.MoveTo(1, 2);
  ExpectRect(p, 1, 2, 100, 50);
  EXPECT_FLOAT_EQ(p.Right(), 101);
  EXPECT_FLOAT_EQ(p.Bottom(), 52);
}

// The second argument of SetValue picks the reference: 1 measures from the top, 2 from the bottom
// (20 - 5 = 15). With 0 the line extents leave the value alone.
TEST(Types, Baselines) {
  TLumoraBaseline b;
  EXPECT_FLOAT_EQ(b.OffsetFromTop(20), 20);
  b.SetValue(12, 1);
  EXPECT_FLOAT_EQ(b.OffsetFromTop(20), 12);
  b.SetValue(5, 2);
  EXPECT_FLOAT_EQ(b.OffsetFromTop(20), 15);
  b.ApplyLineExtents(-8, 30);
  EXPECT_FLOAT_EQ(b.Value, 30);
  b.SetValue(0, 1);
  b.ApplyLineExtents(-8, 30);
  EXPECT_FLOAT_EQ(b.Value, 8);
  b.SetValue(3, 0);
  b.ApplyLineExtents(-8, 30);
  EXPECT_FLOAT_EQ(b.Value, 3);
}

TEST(Types, ContainingBlockWithWidth) {
  TLumoraContainingBlock parent;
  parent.Init();
  EXPECT_EQ(parent.Width.Kind, 2);
  EXPECT_EQ(parent.MaxHeight.Kind, 3);
  parent.Width.Value = 300;
  parent.RenderWidth.Value = 280;
  parent.Height = TLumoraCbValue::Create(40, 0);
  parent.SizeMode = 5;
  TLumoraContainingBlock child;
  parent.WithWidth(child, 200, 1);
  EXPECT_FLOAT_EQ(child.Width.Value, 200);
  // The parent's gap between the two widths is kept: 200 - (300 - 280) = 180.
  EXPECT_FLOAT_EQ(child.RenderWidth.Value, 180);
  EXPECT_EQ(child.Width.Kind, 2);
  EXPECT_EQ(child.SizeMode, 5u);
  // Of the parent's mode only bit 4 carried over above (5 from 5 and 1); bits 1 and 2 do not, so 3
  // with 0 gives 0.
  parent.SizeMode = 3;
  parent.WithWidth(child, 200, 0);
  EXPECT_EQ(child.SizeMode, 0u);
  parent.WithWidthHeight(child, 50, 60, 2);
  EXPECT_FLOAT_EQ(child.Height.Value, 60);
  EXPECT_EQ(child.Height.Kind, 0);
  EXPECT_EQ(child.SizeMode, 2u);
}

TEST(Types, SmallRecords) {
  TLumoraDefValue limit;
  limit.Assign(100);
  float x = 150;
  limit.LimitMax(x);
  EXPECT_FLOAT_EQ(x, 100);
  x = 80;
  limit.LimitMax(x);
  EXPECT_FLOAT_EQ(x, 80);
  x = std::nanf("");
  limit.LimitMax(x);
  EXPECT_TRUE(std::isnan(x));
  // Reset stores a number but marks it as default, which switches the limit off.
  limit.Reset(100);
  x = 150;
  limit.LimitMax(x);
  EXPECT_FLOAT_EQ(x, 150);
  EXPECT_TRUE(limit.IsDefault());

  TLumoraFontMetrics metrics;
  metrics.Ascent = 16;
  metrics.DeriveScriptShifts();
  EXPECT_FLOAT_EQ(metrics.SubShift, 4);
  EXPECT_FLOAT_EQ(metrics.SuperShift, 5.6f);

  TLumoraLineEdgeCache cache;
  cache.IsDefault = true;
  cache.SetValue(3, 4);
  EXPECT_TRUE(cache.IsValid);
  EXPECT_TRUE(cache.IsDefault);
  // Only the flag is cleared; the old value stays readable, so callers must test IsValid first.
  cache.Invalidate();
  EXPECT_FALSE(cache.IsValid);
  EXPECT_FLOAT_EQ(cache.Value, 4);
}

// Converting NaN or an out-of-range value to an integer is undefined in C++, hence the clamp.
// In-range values are cut toward zero.
TEST(Types, FloatToIntegerIsClampedAndNanChecked) {
  EXPECT_EQ(ClampToInt32(std::nan("")), 0);
  EXPECT_EQ(ClampToInt32(1e300), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ClampToInt32(-1e300), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ClampToInt32(std::numeric_limits<double>::infinity()),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ClampToInt32(-7.9), -7);
  EXPECT_FLOAT_EQ(RoundHalfEven(0.5f), 0);
  EXPECT_FLOAT_EQ(RoundHalfEven(1.5f), 2);
  EXPECT_FLOAT_EQ(RoundHalfEven(-0.5f), 0);
}

}  // namespace
}  // namespace lumora
