// The view core: loading, zoom, scroll-bar geometry and painting, fragment
// links, animations and the memory of a long-running view.
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>
#include <atomic>

#include "render/foundation/Streams.h"
#include "tests/render/view/ViewCoreFixture.h"

namespace lumora::testing {
namespace {

// Zoom is held between 0.25 and 4. The last row leaves it at 1.5, and the check for an unchanged
// zoom further down relies on that.
TEST_F(ViewCoreTest, ZoomIsClampedAndAnUnchangedZoomDoesNothing) {
  const struct {
    double Set, Expected;
  } cases[] = {{10, 4.0}, {8, 4.0}, {0.1, 0.25}, {0.25, 0.25}, {2, 2}, {4, 4}, {1.5, 1.5}};
  for (const auto& c : cases) {
    Core.SetZoom(c.Set);
    EXPECT_EQ(Core.GetZoom(), c.Expected) << c.Set;
  }
  Load(TallPage(1000));
  ASSERT_FALSE(Core.IsNeedingLayout());
  // The count is taken after loading, so that repaints caused by the load are left out.
  const int repaints = Repaints;
  Core.SetZoom(1.5);
  EXPECT_EQ(Repaints, repaints);
  EXPECT_FALSE(Core.IsNeedingLayout());
  Core.SetZoom(2);
  // A new zoom marks the layout as outdated and asks for one repaint; the layout itself is not
  // redone inside SetZoom.
  EXPECT_TRUE(Core.IsNeedingLayout());
  EXPECT_EQ(Repaints, repaints + 1);
}

TEST_F(ViewCoreTest, ZoomNarrowsTheLayoutWidthAndScalesTheCanvas) {
  Core.SetZoom(2);
  Load("<body style='margin:0'><div id=d>x</div></body>");
  TLumoraPosition box;
  Core.GetElementPosition(Core.GetDocument()->FindElementById("d"), box);
  EXPECT_EQ(box.Width, 200);  // 400 device px at zoom 2
  // The view is 500 device pixels high, which makes 250 document pixels at zoom 2.
  EXPECT_EQ(Core.ViewHeight(), 250);
  float sx = 0, sy = 0;
  Canvas.GetScale(sx, sy);
  EXPECT_EQ(sx, 2);
}

// The track is the view height less 2 px at each end, so 500 gives 496. The thumb takes the
// visible share of it, 496 * 500 / 1000 = 248, but at least 16. Its top is 2 plus the scrolled
// share of the remaining room: at 250 of 500 that is 2 + 248 / 2 = 126.
TEST(ScrollbarGeometry, ThumbLengthAndTop) {
  const TLumoraScrollbarSettings settings;
  const struct {
    float DocumentHeight, ViewHeight, ScrollY;
    float Track, Thumb, Top;
  } cases[] = {
      {1000, 500, 0, 496, 248, 2},      {1000, 500, 500, 496, 248, 250},
      {1000, 500, 250, 496, 248, 126},  {100000, 100, 0, 96, 16, 2},  // not 0.096
      {100000, 100, 99900, 96, 16, 82},
  };
  for (const auto& c : cases) {
    const TLumoraScrollbarGeometry g =
        ScrollbarGeometry(settings, c.DocumentHeight, c.ViewHeight, c.ScrollY);
    EXPECT_EQ(g.TrackLength, c.Track) << c.DocumentHeight << " at " << c.ScrollY;
    EXPECT_EQ(g.ThumbLength, c.Thumb) << c.DocumentHeight << " at " << c.ScrollY;
    EXPECT_EQ(g.ThumbTop, c.Top) << c.DocumentHeight << " at " << c.ScrollY;
  }
}

TEST_F(ViewCoreTest, PaintsTheThumbByModeAndOpacity) {
  Load(TallPage(1000));
  ASSERT_EQ(Core.GetDocumentHeight(), 1000);
  // The bar is 4 px wide and ends 2 px before the right edge: 400 - 2 - 4 = 394. At the full
  // scroll of 500 the thumb top is 2 + 248 = 250.
  const std::string thumbAt250 = "FillRoundRect 394 250 4 248 r2,2,2,2,2,2,2,2 #808080A0";
  ScrollTo(500);
  // The log keeps growing until it is cleared, so each paint to be checked starts with an empty
  // one.
  Canvas.Log.Clear();
  Paint();
  EXPECT_EQ(CallsNamed("FillRoundRect"), std::vector<std::string>{thumbAt250});

  Core.GetScrollbarSettings().Mode = TLumoraScrollbarMode::sbmAutoHide;
  // The opacity scales the alpha of the thumb colour: hex A0 is 160, and half of it is 80, hex 50.
  Core.SetScrollbarAlpha(0.5f);
  Canvas.Log.Clear();
  Paint();
  EXPECT_EQ(CallsNamed("FillRoundRect"),
            std::vector<std::string>{"FillRoundRect 394 250 4 248 r2,2,2,2,2,2,2,2 #80808050"});

  const struct {
    TLumoraScrollbarMode Mode;
    // The second row keeps full opacity, which shows that the hidden mode alone suppresses the
    // thumb.
    float Alpha;
  } hidden[] = {{TLumoraScrollbarMode::sbmAutoHide, 0}, {TLumoraScrollbarMode::sbmHidden, 1}};
  for (const auto& c : hidden) {
    Core.GetScrollbarSettings().Mode = c.Mode;
    Core.SetScrollbarAlpha(c.Alpha);
    Canvas.Log.Clear();
    Paint();
    EXPECT_TRUE(CallsNamed("FillRoundRect").empty());
  }
}

// A document exactly as tall as the view already counts as fitting, since there is nothing to
// scroll.
TEST_F(ViewCoreTest, ADocumentNoTallerThanTheViewHasNoScrollbarInAnyMode) {
  Load(TallPage(500));
  for (auto mode : {TLumoraScrollbarMode::sbmAlwaysVisible, TLumoraScrollbarMode::sbmAutoHide}) {
    Core.GetScrollbarSettings().Mode = mode;
    Core.SetScrollbarAlpha(1);
    Canvas.Log.Clear();
    Paint();
    EXPECT_TRUE(CallsNamed("FillRoundRect").empty());
    // The background fill proves that painting took place, so the missing thumb is not just an
    // empty log.
    EXPECT_FALSE(CallsNamed("FillRect").empty());
  }
}

TEST_F(ViewCoreTest, TheTrackIsDrawnOnlyWithAVisibleColour) {
  Load(TallPage(1000));
  Core.GetScrollbarSettings().TrackColor = TLumoraWebColor::Create(0, 0, 255, 100);
  Canvas.Log.Clear();
  Paint();
  // The longer text picks the calls at x 394 and so leaves out the background fill, which starts
  // at 0. The alpha of 100 is logged as hex 64.
  const auto fills = CallsNamed("FillRect 394");
  EXPECT_EQ(fills, std::vector<std::string>{"FillRect 394 2 4 496 #0000FF64"});
}

// With no document loaded, the host's callback still supplies the colour, and a single fill covers
// the whole view.
TEST_F(ViewCoreTest, AnEmptyViewPaintsOnlyItsBackground) {
  Core.HostGetBackgroundColor = [](TLumoraWebColor& c) {
    c = TLumoraWebColor::Create(1, 2, 3, 255);
  };
  Paint();
  EXPECT_EQ(CallsNamed("FillRect"), std::vector<std::string>{"FillRect 0 0 400 500 #010203FF"});
  EXPECT_EQ(Core.GetDocument(), nullptr);
}

// A host may keep the toolkit's global pool busy, even with a task that
// waits for the GUI thread; painting must never wait for a pool thread.
TEST_F(ViewCoreTest, PaintingDoesNotWaitForABusyThreadPool) {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int threads = pool->maxThreadCount();
  // With one thread allowed, the waiting task below occupies the whole pool, so work queued by
  // painting could not start.
  pool->setMaxThreadCount(1);
  QSemaphore paintDone;
  std::atomic<bool> taskGaveUp{false};
  // The task holds its thread until painting is over or 20 seconds have passed. The limit keeps a
  // paint that does wait for the pool from hanging the test for ever; it then shows up as
  // taskGaveUp.
  pool->start([&] { taskGaveUp = !paintDone.tryAcquire(1, 20000); });
  Load(TallPage(1000));
  Core.GetScrollbarSettings().TrackColor = TLumoraWebColor::Create(0, 0, 255, 100);
  Paint();
  // This must be read before the release. Afterwards the task can end normally, and the flag would
  // say nothing about the time of painting.
  const bool paintedWhileBusy = !taskGaveUp;
  paintDone.release();
  // The task refers to local variables, so it has to finish before they go out of scope. Waiting
  // also makes the final value of taskGaveUp certain.
  pool->waitForDone();
  // The pool is shared by the whole process, so its old limit is put back for later tests.
  pool->setMaxThreadCount(threads);
  EXPECT_TRUE(paintedWhileBusy);
  EXPECT_FALSE(taskGaveUp);
  EXPECT_EQ(CallsNamed("FillRect 394").size(), 1u);
}

TEST_F(ViewCoreTest, BinaryContentIsRefusedAndLeavesTheViewEmpty) {
  Load(TallPage(1000));
  ASSERT_NE(Core.GetDocument(), nullptr);
  EXPECT_THROW(Core.SetHtml(std::string("<p>a\x01</p>"), ""), ELumoraBinaryContent);
  // The refused text does not leave the previous page standing: the old document is gone after the
  // exception.
  EXPECT_EQ(Core.GetDocument(), nullptr);
  // Tab, form feed and vertical tab are control characters too, but they count as text.
  EXPECT_NO_THROW(Core.SetHtml("<p>a\tb\fc\vd</p>", ""));
  EXPECT_NE(Core.GetDocument(), nullptr);
}

// Going from 200 back to 0 must be reported once, even though the reload both drops the document
// and resets the position.
TEST_F(ViewCoreTest, ReloadDropsTheScrollPositionWithOneNotification) {
  Load(TallPage(1000));
  ScrollTo(200);
  const int changes = ScrollChanges;
  Core.SetHtml("", "");
  EXPECT_EQ(ScrollChanges, changes + 1);
  EXPECT_EQ(Core.GetScrollY(), 0);
  EXPECT_EQ(Core.GetDocument(), nullptr);
  EXPECT_TRUE(Core.GetHtmlText().empty());
}

TEST_F(ViewCoreTest, UserCssAndBaseUrlReloadOnlyWhenChanged) {
  Load("<p>x</p>");
  const int parses = Parses;
  // Both values are already empty, so setting them again must not parse. The two real changes
  // below parse once each.
  Core.SetUserCss("");
  Core.SetBaseUrl("");
  EXPECT_EQ(Parses, parses);
  Core.SetUserCss("p { color: red }");
  Core.SetBaseUrl("/tmp/");
  EXPECT_EQ(Parses, parses + 2);
}

// CR LF, a lone LF and a lone CR each end a line, and the break at the very end adds no empty
// fifth line.
TEST_F(ViewCoreTest, TheTextIsKeptAsLinesAndJoinedWithCrLf) {
  Core.SetHtml("<p>a</p>\r\n<p>b</p>\n<p>c</p>\r<p>d</p>\n", "");
  EXPECT_EQ(Core.GetHtmlText(),
            (std::vector<std::string>{"<p>a</p>", "<p>b</p>", "<p>c</p>", "<p>d</p>"}));
}

// SVG text gets a renderer of its own and no document. The wheel and the Page Down key are still
// reported as taken, although the position stays at 0.
TEST_F(ViewCoreTest, SvgTextFillsTheViewAndDoesNotScroll) {
  Core.SetHtml(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
      "<rect width='10' height='10' fill='red'/></svg>",
      "");
  ASSERT_NE(Core.GetSvgRenderer(), nullptr);
  EXPECT_EQ(Core.GetDocument(), nullptr);
  Canvas.Log.Clear();
  Paint();
  EXPECT_EQ(CallsNamed("FillRect").front(), "FillRect 0 0 400 500 #FFFFFFFF");
  EXPECT_TRUE(Core.MouseWheel(-120, false, 10, 10));
  EXPECT_TRUE(Core.KeyDown(vkPageDown, 0, false));
  EXPECT_EQ(Core.GetScrollY(), 0);
}

TEST_F(ViewCoreTest, FragmentLinksScrollAndOtherLinksGoToTheHost) {
  Load(TallPage(2000, 300));
  TLumoraContainer& container = Core.GetContainer();
  container.OnAnchorClick("#target", nullptr);
  EXPECT_EQ(Core.GetScrollY(), 300);

  // A fragment without a matching element is dropped silently: it neither scrolls nor reaches the
  // host.
  container.OnAnchorClick("#nowhere", nullptr);
  EXPECT_EQ(Core.GetScrollY(), 300);
  EXPECT_TRUE(AnchorClicks.empty());

  // A bare "#" names no element and goes to the host, as does a fragment that follows a page name.
  for (const char* url : {"#", "page.html#target", "https://example.org/"})
    container.OnAnchorClick(url, nullptr);
  EXPECT_EQ(AnchorClicks,
            (std::vector<std::string>{"#", "page.html#target", "https://example.org/"}));
  EXPECT_EQ(Core.GetScrollY(), 300);
}

// The target lies at 900, but a 1000 px document in a 500 px view can scroll no further than 500.
TEST_F(ViewCoreTest, AFragmentNearTheEndScrollsOnlyAsFarAsTheDocumentAllows) {
  Load(TallPage(1000, 900));
  Core.GetContainer().OnAnchorClick("#target", nullptr);
  EXPECT_EQ(Core.GetScrollY(), 500);
}

TEST_F(ViewCoreTest, TheWheelIsSwallowedForAMomentAfterAFragmentJump) {
  Load(TallPage(2000, 300));
  Core.GetContainer().OnAnchorClick("#target", nullptr);
  ASSERT_EQ(Core.GetScrollY(), 300);
  // Each swallowed event extends the quiet time from itself.
  for (uint64_t step : {100, 150, 199}) {
    // The steps add up to 449 ms, far past the 200 ms quiet time. The last two events are
    // swallowed only because each one before them started that time anew.
    Now += step;
    Core.MouseWheel(-120, false, 10, 10);
    EXPECT_EQ(Core.GetScrollY(), 300) << step;
  }
  // A gap of exactly 200 ms is already long enough, and the notch scrolls by its usual 40 px.
  Now += 200;
  Core.MouseWheel(-120, false, 10, 10);
  EXPECT_EQ(Core.GetScrollY(), 340);
}

// A 1x1 GIF of two frames, 100 ms each, looping for ever.
std::string TwoFrameGif() {
  const unsigned char bytes[] = {
      'G',  'I',  'F', '8', '9',  'a',  1,    0,   1,    0,   0x80, 0,   0,  // screen, two colours
      0,    0,    0,   255, 255,  255,                                       // palette
      0x21, 0xFF, 11,  'N', 'E',  'T',  'S',  'C', 'A',  'P', 'E',  '2', '.',  '0',  3,
      1,    0,    0,   0,   0x21, 0xF9, 4,    0,   10,   0,   0,    0,                   // 100 ms
      0x2C, 0,    0,   0,   0,    1,    0,    1,   0,    0,   2,    2,   0x44, 0x01, 0,  // index 0
      0x21, 0xF9, 4,   0,   10,   0,    0,    0,   0x2C, 0,   0,    0,   0,    1,    0,
      1,    0,    0,   2,   2,    0x4C, 0x01, 0,  // index 1
      0x3B};
  // The length is passed explicitly because the data contains zero bytes; built from the pointer
  // alone, the string would end at the first of them.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(ViewCoreTest, AnAnimationAdvancesOnTheTimerAndRepaintsOnlyWhenVisible) {
  Load(TallPage(2000, 1500));
  TLumoraNativeContainer& container = Core.GetContainer();
  // The stream is handed over to the container. The image has to be registered under its name
  // before LoadImage and GetAnimatedImage can find it.
  container.AddNamedImage("#anim", std::make_unique<TMemoryStream>(TwoFrameGif()));
  container.LoadImage("#anim", "", false);
  TLumoraAnimatedImage* animation = container.GetAnimatedImage("#anim", "");
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->FrameCount(), 2);

  TLumoraDocument& document = *Core.GetDocument();
  TLumoraElement* visible = document.GetRootElement();
  TLumoraElement* below = document.FindElementById("target");  // starts at 1500
  // The container hands out plain pointers to the cursors. They are not to be used again after
  // StopAnimation below.
  TLumoraAnimationCursor* near = container.StartAnimation(visible, animation);
  TLumoraAnimationCursor* far = container.StartAnimation(below, animation);
  ASSERT_TRUE(near && far);
  EXPECT_TRUE(Core.GetAnimationTimer().IsEnabled());
  EXPECT_EQ(Core.GetAnimationTimer().GetInterval(), 33);

  std::vector<std::string> rects;
  // The hook is replaced once the animations are running, so rects collects just what the ticks
  // ask for.
  Core.HostInvalidateRect = [&](const TLumoraPosition& r) { rects.push_back(LogRect(r)); };
  Now += 50;
  Core.AnimationTimerTick();
  EXPECT_EQ(near->FrameIndex, 0);
  EXPECT_TRUE(rects.empty());
  // Now 110 ms have passed since the start, more than the 100 ms of the first frame.
  Now += 60;
  Core.AnimationTimerTick();
  EXPECT_EQ(near->FrameIndex, 1);
  EXPECT_EQ(far->FrameIndex, 1);  // advances, but outside the view: no repaint
  // The rectangle covers the whole root element, including the part below the view; it is not cut
  // to the visible 500 px.
  EXPECT_EQ(rects, std::vector<std::string>{"0,0,400,2000"});

  Core.PauseAnimations();
  EXPECT_FALSE(Core.GetAnimationTimer().IsEnabled());
  Core.ResumeAnimations();
  EXPECT_TRUE(Core.GetAnimationTimer().IsEnabled());

  // The timer runs as long as a cursor exists, so stopping the last one must switch it off.
  container.StopAnimation(near);
  container.StopAnimation(far);
  EXPECT_TRUE(Core.GetAnimationCursors().empty());
  EXPECT_FALSE(Core.GetAnimationTimer().IsEnabled());
}

TEST_F(ViewCoreTest, AnAnimatedImgAdvancesOnTheTimer) {
  // The image is registered ahead of the page, so that the src can be resolved while the page
  // loads.
  Core.GetContainer().AddNamedImage("#anim", std::make_unique<TMemoryStream>(TwoFrameGif()));
  Load("<body style='margin:0'><img id=i src='#anim' width=20 height=20></body>");
  ASSERT_EQ(Core.GetAnimationCursors().size(), 1u);
  // The cursor is owned by the core's collection. The plain pointer stays usable here because
  // nothing stops the animation or reloads the page.
  const TLumoraAnimationCursor* cursor = Core.GetAnimationCursors().begin()->get();
  EXPECT_TRUE(Core.GetAnimationTimer().IsEnabled());
  Now += 110;
  Core.AnimationTimerTick();
  EXPECT_EQ(cursor->FrameIndex, 1);
  Now += 110;
  Core.AnimationTimerTick();
  EXPECT_EQ(cursor->FrameIndex, 0);  // it loops
}

TEST_F(ViewCoreTest, ALongRunningViewKeepsItsLiveObjectsFlat) {
  // Every page brings fonts of its own sizes and named images; none of them
  // may outlive the page. (bench_view_reload measures the heap and the
  // string-id table over the same run.)
  auto page = [](int i) {
    // The number goes into the id, class, title and text, so each page brings strings not seen
    // before.
    const std::string n = std::to_string(i);
    return "<html><head><style>p { font-size: " + std::to_string(10 + i % 7) +
           "px }</style></head><body><h1 id='h" + n + "'>Page " + n + "</h1><p class='c" + n +
           "' title='t" + n + "'>word" + n + " <b>bold</b> <a href='#h" + n +
           "'>link</a></p></body></html>";
  };
  Load(page(0));
  size_t fonts = 0, images = 0, cursors = 0;
  for (int i = 1; i <= 1000; ++i) {
    Load(page(i));
    TLumoraNativeContainer& container = Core.GetContainer();
    container.AddNamedImage("#anim", std::make_unique<TMemoryStream>(TwoFrameGif()));
    container.LoadImage("#anim", "", false);
    // The animation is deliberately left running: dropping its cursor is up to the next load.
    container.StartAnimation(Core.GetDocument()->GetRootElement(),
                             container.GetAnimatedImage("#anim", ""));
    // The font sizes repeat every seven pages, so by page 10 each of them has been used once.
    // Counts taken here can serve as the limit for the remaining 990 pages.
    if (i == 10) {
      fonts = Canvas.LiveFontCount();
      images = Canvas.LiveImageCount();
      cursors = Core.GetAnimationCursors().size();
    }
    // Without this the call log itself would grow over the thousand pages.
    Canvas.Log.Clear();
  }
  EXPECT_LE(Canvas.LiveFontCount(), fonts);
  EXPECT_LE(Canvas.LiveImageCount(), images);
  EXPECT_LE(Core.GetAnimationCursors().size(), cursors);
}

}  // namespace
}  // namespace lumora::testing
