// The view core's input: coordinates under zoom and scale, the wheel, keys,
// the scroll-bar thumb and track, selection with auto-scroll, copying and
// the fading of the auto-hiding scroll bar.
#include <gtest/gtest.h>

#include "tests/render/view/ViewCoreFixture.h"

namespace lumora::testing {
namespace {

// The document position is the device position divided by zoom times scale, plus the scroll
// offset: 300 / (2 * 1.5) = 100, and 150 / 3 + 200 = 250.
TEST_F(ViewCoreTest, MousePositionsAreDividedByZoomAndScale) {
  const struct {
    double Zoom;
    float Scale, X, Y, ScrollY;
    float DocX, DocY;
  } cases[] = {
      {1, 1, 30, 40, 0, 30, 40},          {2, 1.5f, 300, 150, 0, 100, 50},
      {2, 1.5f, 300, 150, 200, 100, 250}, {0.5, 1, 30, 40, 0, 60, 80},
      {1, 1, 10.4f, 10.5f, 0, 10, 10},  // rounded, halves to even
  };
  for (const auto& c : cases) {
    // Scale and zoom are set before loading, so the page is laid out with them.
    ScaleFactor = c.Scale;
    Core.SetZoom(c.Zoom);
    Load(TallPage(4000));
    ScrollTo(c.ScrollY);
    Core.MouseDown(true, false, c.X, c.Y);
    // The release ends the press, so the next row does not start in the middle of a drag.
    Core.MouseUp(true, c.X, c.Y);
    EXPECT_EQ(Core.GetDocument()->GetMouseDownX(), c.DocX) << c.Zoom << " " << c.Scale;
    EXPECT_EQ(Core.GetDocument()->GetMouseDownY(), c.DocY) << c.Zoom << " " << c.Scale;
  }
}

// One notch is a delta of 120 and moves 40 px; a negative delta scrolls down. Half a notch moves
// 20. The last row would reach 1530 but ends at 2000 - 500 = 1500.
TEST_F(ViewCoreTest, WheelStepsAreFortyPixelsANotchAndClamped) {
  Load(TallPage(2000));
  const struct {
    float From;
    int32_t Delta;
    float To;
  } cases[] = {{100, -120, 140}, {100, 120, 60}, {100, -240, 180},
               {100, -60, 120},  {50, 240, 0},   {1490, -120, 1500}};
  for (const auto& c : cases) {
    ScrollTo(c.From);
    EXPECT_TRUE(Core.MouseWheel(c.Delta, false, 10, 10));
    EXPECT_EQ(Core.GetScrollY(), c.To) << c.From << " " << c.Delta;
  }
}

// The steps multiply instead of adding: two notches give 1.1 * 1.1 = 1.21, not 1.2. No page is
// loaded, so zooming does not depend on one.
TEST_F(ViewCoreTest, CtrlWheelZoomsByATenthWithinTheClamps) {
  Core.MouseWheel(120, true, 0, 0);
  EXPECT_DOUBLE_EQ(Core.GetZoom(), 1.1);
  Core.MouseWheel(120, true, 0, 0);
  EXPECT_DOUBLE_EQ(Core.GetZoom(), 1.21);
  Core.SetZoom(0.25);
  Core.MouseWheel(-120, true, 0, 0);
  EXPECT_EQ(Core.GetZoom(), 0.25);
  Core.KeyDown(vk0, ssCtrl, true);
  EXPECT_EQ(Core.GetZoom(), 1.0);
}

// Page keys move by the view height of 500 and arrow keys by 40. Each key starts again from 500,
// so the rows do not depend on their order.
TEST_F(ViewCoreTest, ScrollingKeys) {
  Load(TallPage(2000));
  const struct {
    uint16_t Key;
    float To;
  } cases[] = {{vkPageDown, 1000}, {vkPageUp, 0}, {vkDown, 540},
               {vkUp, 460},        {vkHome, 0},   {vkEnd, 1500}};
  for (const auto& c : cases) {
    ScrollTo(500);
    EXPECT_TRUE(Core.KeyDown(c.Key, 0, false)) << c.Key;
    EXPECT_EQ(Core.GetScrollY(), c.To) << c.Key;
  }
  ScrollTo(500);
  // These keys return false so that the host can use them. A plain A is among them; it selects
  // everything only together with Ctrl.
  for (int32_t key : {vkLeft, vkRight, vkA}) {
    EXPECT_FALSE(Core.KeyDown(uint16_t(key), 0, false)) << key;
    EXPECT_EQ(Core.GetScrollY(), 500);
  }
}

TEST_F(ViewCoreTest, TabAndCopyAreTakenEvenWhenTheyDoNothing) {
  Load(TallPage(2000));
  EXPECT_TRUE(Core.KeyDown(vkTab, 0, false));
  EXPECT_TRUE(Core.KeyDown(vkTab, ssShift, false));
  EXPECT_TRUE(Core.KeyDown(vkC, ssCtrl, true));
  EXPECT_EQ(Copied, "");
}

TEST_F(ViewCoreTest, DragSelectsAndCtrlCCopiesTheSelection) {
  Load("<body style='margin:0'><p style='margin:0'>alpha beta gamma</p></body>");
  // Fake metrics: 16 px text, every character 8 px wide, lines 20 px high.
  Core.MouseDown(true, false, 1, 10);
  Core.MouseMove(30, 10);
  // "alpha beta" has ten characters and ends at 80, so x 84 lies within the following space, which
  // is not selected.
  Core.MouseMove(84, 10);
  Core.MouseUp(true, 84, 10);
  ASSERT_TRUE(Core.GetDocument()->HasSelection());
  EXPECT_FALSE(Core.IsSelecting());
  EXPECT_TRUE(Core.KeyDown(vkC, ssCtrl, true));
  EXPECT_EQ(Copied, "alpha beta");

  Core.KeyDown(vkA, ssCtrl, true);
  Core.KeyDown(vkC, ssCtrl, true);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // lets further text follow.
  EXPECT_EQ(Copied.rfind("alpha beta gamma", 0), 0u) << Copied;
}

// The link points at a target far below, so following it would show as a scroll position other
// than 0.
TEST_F(ViewCoreTest, ReleasingAfterADragFollowsNoLink) {
  Load(
      "<body style='margin:0'><p style='margin:0'><a href='#t'>link text here</a></p>"
      "<div style='height:2000px'></div><div id='t'>t</div></body>");
  Core.MouseDown(true, false, 2, 10);
  Core.MouseMove(60, 10);
  Core.MouseUp(true, 60, 10);
  EXPECT_TRUE(Core.GetDocument()->HasSelection());
  EXPECT_EQ(Core.GetScrollY(), 0);

  Core.MouseDown(true, false, 20, 10);  // a plain click follows it
  Core.MouseUp(true, 20, 10);
  EXPECT_GT(Core.GetScrollY(), 0);
}

// The bands are the outer 10 px: 9 and 491 scroll, 490 does not. The x values change by at most
// one pixel per move, which keeps the sideways acceleration out of these steps.
TEST_F(ViewCoreTest, AutoScrollStartsInTheEdgeBandsAndStopsOutside) {
  Load(TallPage(4000));
  ScrollTo(1000);
  Core.MouseDown(true, false, 50, 250);
  Core.MouseMove(50, 250);
  const struct {
    float X, Y, Step;
    bool Running;
  } moves[] = {{51, 5, -20, true}, {52, 496, 20, true}, {53, 250, 0, false},
               {53, 9, -20, true}, {54, 491, 20, true}, {54, 490, 0, false}};
  for (const auto& m : moves) {
    Core.MouseMove(m.X, m.Y);
    EXPECT_EQ(Core.GetAutoScrollStep(), m.Step) << m.Y;
    EXPECT_EQ(Core.GetAutoScrollTimer().IsEnabled(), m.Running) << m.Y;
  }
  EXPECT_EQ(Core.GetAutoScrollTimer().GetInterval(), 50);
}

// At this height the upper and lower bands would meet and leave no neutral middle, so even the
// outermost rows must not start the timer.
TEST_F(ViewCoreTest, AViewTwentyPixelsHighNeverAutoScrolls) {
  ClientHeight = 20;
  Load(TallPage(4000));
  Core.MouseDown(true, false, 50, 10);
  for (float y : {0.0f, 5.0f, 19.0f}) {
    Core.MouseMove(50, y);
    EXPECT_FALSE(Core.GetAutoScrollTimer().IsEnabled()) << y;
  }
}

TEST_F(ViewCoreTest, SidewaysTravelAcceleratesAndTicksDecay) {
  Load(TallPage(4000));
  Core.MouseDown(true, false, 50, 250);
  Core.MouseMove(50, 250);
  for (float step : {40.0f, 60.0f, 80.0f, 80.0f}) {
    // The x depends on the current acceleration, so the pointer travels further sideways as that
    // grows, while 496 stays in the lower band. The step rises by 20 per move and is held at 80.
    Core.MouseMove(float(Core.GetAutoScrollAccel() * 3 + 53), 496);
    EXPECT_EQ(Core.GetAutoScrollStep(), step);
  }
  // A tick scrolls by the current step first and lowers it by 20 afterwards, down to 20: 0 + 80 =
  // 80, then + 60 = 140, + 40 = 180 and + 20 = 200.
  const struct { float ScrollY, StepAfter; } ticks[] = {{80, 60}, {140, 40}, {180, 20}, {200, 20}};
  for (const auto& t : ticks) {
    Core.AutoScrollTimerTick();
    EXPECT_EQ(Core.GetScrollY(), t.ScrollY);
    EXPECT_EQ(Core.GetAutoScrollStep(), t.StepAfter);
  }
}

TEST_F(ViewCoreTest, AutoScrollStopsAtTheEnds) {
  Load(TallPage(2000));
  ScrollTo(1490);
  Core.MouseDown(true, false, 50, 250);
  Core.MouseMove(50, 250);
  Core.MouseMove(50, 496);
  Core.AutoScrollTimerTick();
  EXPECT_EQ(Core.GetScrollY(), 1500);
  EXPECT_TRUE(Core.GetAutoScrollTimer().IsEnabled());
  // The tick that reaches the end still moved by 10 px and keeps the timer. It is the next one,
  // which can move no further, that stops it.
  Core.AutoScrollTimerTick();
  EXPECT_FALSE(Core.GetAutoScrollTimer().IsEnabled());

  Core.MouseMove(50, 3);
  // At 20 px a tick, 1500 px take 75 ticks and one more to stop. The bound of 100 keeps the loop
  // finite if the timer never stops.
  for (int i = 0; i < 100 && Core.GetAutoScrollTimer().IsEnabled(); ++i) Core.AutoScrollTimerTick();
  EXPECT_EQ(Core.GetScrollY(), 0);
  EXPECT_FALSE(Core.GetAutoScrollTimer().IsEnabled());
}

TEST_F(ViewCoreTest, PressingTheTrackPagesAndTheThumbDrags) {
  Load(TallPage(2000));  // track 496, thumb 124, room 372 for 1500 px
  Core.MouseDown(true, false, 398, 400);
  EXPECT_EQ(Core.GetScrollY(), 500);
  ScrollTo(1200);
  // A page down from 1200 would reach 1700 and is cut to 1500.
  Core.MouseDown(true, false, 398, 490);
  EXPECT_EQ(Core.GetScrollY(), 1500);
  Core.MouseDown(true, false, 398, 10);  // above the thumb
  EXPECT_EQ(Core.GetScrollY(), 1000);
  EXPECT_FALSE(Core.IsSelecting());

  ScrollTo(0);
  Core.MouseDown(true, false, 398, 10);  // on the thumb, 8 below its top
  EXPECT_TRUE(Core.IsDraggingThumb());
  // 93 of the 372 px of room are a quarter, and a quarter of 1500 is 375. The x of 100 is far from
  // the bar: once grabbed, the thumb follows the vertical movement alone.
  Core.MouseMove(100, 10 + 93);
  EXPECT_EQ(Core.GetScrollY(), 375);
  Core.MouseMove(100, 1000);
  EXPECT_EQ(Core.GetScrollY(), 1500);
  Core.MouseUp(true, 100, 1000);
  EXPECT_FALSE(Core.IsDraggingThumb());
}

// The same press pages down when the bar is shown. With the bar hidden it reaches the document and
// starts a selection.
TEST_F(ViewCoreTest, AHiddenScrollbarLeavesTheStripToTheDocument) {
  Core.GetScrollbarSettings().Mode = TLumoraScrollbarMode::sbmHidden;
  Load(TallPage(2000));
  Core.MouseDown(true, false, 398, 400);
  EXPECT_EQ(Core.GetScrollY(), 0);
  EXPECT_FALSE(Core.IsDraggingThumb());
  EXPECT_TRUE(Core.IsSelecting());
}

TEST_F(ViewCoreTest, ScrollingShowsTheAutoHidingBarAndItFadesInTenSteps) {
  Core.GetScrollbarSettings().Mode = TLumoraScrollbarMode::sbmAutoHide;
  Load(TallPage(2000));
  Core.KeyDown(vkPageDown, 0, false);
  EXPECT_EQ(Core.GetScrollbarAlpha(), 1);
  EXPECT_TRUE(Core.GetFadeTimer().IsEnabled());
  EXPECT_EQ(Core.GetFadeTimer().GetInterval(), 50);
  for (int i = 0; i < 9; ++i) Core.FadeTimerTick();
  EXPECT_GT(Core.GetScrollbarAlpha(), 0);
  EXPECT_TRUE(Core.GetFadeTimer().IsEnabled());
  // The tenth tick has to land on exactly 0, since that ends the fading. At 50 ms a tick the bar
  // takes half a second to vanish.
  Core.FadeTimerTick();
  EXPECT_EQ(Core.GetScrollbarAlpha(), 0);
  EXPECT_FALSE(Core.GetFadeTimer().IsEnabled());
}

TEST_F(ViewCoreTest, TheBarStaysWhileTheMouseRestsInItsStrip) {
  Core.GetScrollbarSettings().Mode = TLumoraScrollbarMode::sbmAutoHide;
  Load(TallPage(2000));
  Core.MouseMove(390, 100);  // the strip is 16 px wide
  EXPECT_EQ(Core.GetScrollbarAlpha(), 1);
  // Scrolling normally starts the fading, but not while the pointer is within the strip, which
  // begins at 400 - 16 = 384.
  Core.MouseWheel(-120, false, 390, 100);
  EXPECT_FALSE(Core.GetFadeTimer().IsEnabled());
  Core.MouseMove(200, 100);
  EXPECT_TRUE(Core.GetFadeTimer().IsEnabled());
  Core.MouseMove(390, 100);
  // Coming back does not have to stop the timer at once. The next tick finds the pointer in the
  // strip, keeps the bar fully visible and ends the fading.
  Core.FadeTimerTick();
  EXPECT_EQ(Core.GetScrollbarAlpha(), 1);
  EXPECT_FALSE(Core.GetFadeTimer().IsEnabled());
}

}  // namespace
}  // namespace lumora::testing
