/*
 * Checks how the renderer walks an SVG tree: which elements draw, in what order their save,
 * transform, layer, clip and restore calls come, and where the walk stops on deep, repeated or
 * self-referring content. Documents are rendered through a recording renderer whose log is
 * compared as exact text, or counted line by line where it would be too long to write out. Saves
 * and restores have to balance even when a limit cuts the walk short. Further tests cover the
 * matching of system languages and SvgTreeMayDrawText, whose answer has to fit what the walk goes
 * on to draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingSvgRenderer.h"
#include "render/foundation/Limits.h"
#include "render/svg/SvgElementWalk.h"

namespace lumora {
namespace {

using svgtest::TRecordingSvgRenderer;

// The hook log of a document with this content; text elements log their id
// and fill, and groups are told apart by their transforms.
std::string Draw(const std::string& content) { return svgtest::DrawSvgContent(content, true); }

// Counts whole lines only: the added newline fixes the end of a match, and the test for the start
// of the log or a preceding newline fixes its beginning. A last line without a newline would not
// be counted.
size_t CountLines(const std::string& log, const std::string& line) {
  size_t count = 0;
  for (size_t pos = log.find(line + "\n"); pos != std::string::npos;
       pos = log.find(line + "\n", pos + 1))
    if (pos == 0 || log[pos - 1] == '\n') ++count;
  return count;
}

// An empty Log means that no hook is called at all, not even SaveState.
struct WalkCase {
  const char* Name;
  std::string Content;
  std::string Log;
};

// Takes a pointer range so that tables of different lengths can share the loop.
void ExpectLogs(const WalkCase* begin, const WalkCase* end) {
  for (const WalkCase* c = begin; c != end; ++c) EXPECT_EQ(Draw(c->Content), c->Log) << c->Name;
}

// A group saves, applies its transform, opens a layer for its opacity, draws its children and then
// undoes all this in reverse. A shift of 0.00001 counts as no transform, but the save and restore
// remain. Containers such as defs or clipPath, and unknown elements, are not entered at all, so
// nothing inside them reaches the log.
TEST(SvgElementWalk, GroupsAndTheirWrappers) {
  const WalkCase cases[] = {
      {"wrappers in order",
       "<g transform='translate(10,0)' opacity='0.5'><text id='t'>x</text></g>",
       "SaveState\nConcatTransform 1 0 0 1 10 0\nBeginLayer 0.5\nText t fill=#000000ff\n"
       "EndLayer\nRestoreState\n"},
      {"negligible transform", "<g transform='translate(0.00001, 0)'/>",
       "SaveState\nRestoreState\n"},
      {"a and symbol are groups", "<a opacity='0.25'/><symbol transform='scale(2)'/>",
       "SaveState\nBeginLayer 0.25\nEndLayer\nRestoreState\n"
       "SaveState\nConcatTransform 2 0 0 2 0 0\nRestoreState\n"},
      {"tags in any case", "<G transform='scale(3)'/>",
       "SaveState\nConcatTransform 3 0 0 3 0 0\nRestoreState\n"},
      {"states pass down", "<g fill='red'><g><text id='t'>x</text></g></g>",
       "SaveState\nSaveState\nText t fill=#ff0000ff\nRestoreState\nRestoreState\n"},
      {"subtrees not drawn",
       "<defs><text id='a'>x</text></defs><pattern><g/></pattern><clipPath><g/></clipPath>"
       "<mask><g/></mask><marker><g/></marker><title><g/></title><foreignObject><g/>"
       "</foreignObject><unknown><g/></unknown><style>g{}</style>",
       ""},
  };
  ExpectLogs(std::begin(cases), std::end(cases));
}

// A hidden element is left out together with its wrappers, so its log is empty. The attribute is
// looked at before the style attribute, and display='inline' therefore wins over display:none in
// the style. A use with a hidden target still logs its own save and restore.
TEST(SvgElementWalk, DisplayNoneSkipsTheSubtree) {
  const WalkCase cases[] = {
      {"attribute", "<g display='none'><text id='t'>x</text></g>", ""},
      {"style attribute", "<text id='t' style='fill:red; display : none'>x</text>", ""},
      {"style rule", "<style>.h{display:none}</style><text id='t' class='h'>x</text>", ""},
      {"inline draws", "<text id='t' display='inline'>x</text>", "Text t fill=#000000ff\n"},
      {"attribute first", "<text id='t' display='inline' style='display:none'>x</text>",
       "Text t fill=#000000ff\n"},
      {"use target", "<defs><text id='t' display='none'>x</text></defs><use href='#t'/>",
       "SaveState\nRestoreState\n"},
  };
  ExpectLogs(std::begin(cases), std::end(cases));
}

// A use logs its own save, transform and layer first, then its x and y offset, then the target
// with the wrappers of the target. A use without a target in the document is dropped before it
// saves. An ancestor with display='none' does not keep its descendants from being drawn through a
// use.
TEST(SvgElementWalk, UseDrawsItsTarget) {
  // A 10 by 10 viewBox in a use of 20 by 40 scales by min(20 / 10, 40 / 10) = 2 and is centred by
  // (40 - 20) / 2 = 10; with none the scales stay apart as 2 and 4. A use without a size takes the
  // 300 by 150 viewport, which gives a scale of 15 and an x offset of (300 - 150) / 2 = 75.
  const WalkCase cases[] = {
      {"offset and inherited fill",
       "<defs><text id='t'>x</text></defs><use x='5' fill='red' xlink:href='#t'/>",
       "SaveState\nConcatTransform 1 0 0 1 5 0\nText t fill=#ff0000ff\nRestoreState\n"},
      {"target inherits from the use, not its ancestors",
       "<g fill='blue' display='none'><text id='t'>x</text></g><use href='#t'/>",
       "SaveState\nText t fill=#000000ff\nRestoreState\n"},
      {"use wrappers before the offset",
       "<defs><g id='g' transform='scale(2)'/></defs>"
       "<use href='#g' x='1' y='2' transform='translate(3 4)' opacity='0.5'/>",
       "SaveState\nConcatTransform 1 0 0 1 3 4\nBeginLayer 0.5\nConcatTransform 1 0 0 1 1 2\n"
       "SaveState\nConcatTransform 2 0 0 2 0 0\nRestoreState\nEndLayer\nRestoreState\n"},
      {"missing or foreign targets draw nothing",
       "<use href='#nowhere'/><use href='t'/><use/><use href='http://x/y.svg#t'/>", ""},
      {"symbol viewBox scales",
       "<symbol id='s' viewBox='0 0 10 10'><g transform='translate(1)'/></symbol>"
       "<use href='#s' width='20' height='40'/>",
       // the symbol itself, drawn as a group by the walk
       "SaveState\nSaveState\nConcatTransform 1 0 0 1 1 0\nRestoreState\nRestoreState\n"
       // and through the use, fitted uniformly and centred; its own wrappers
       // do not apply
       "SaveState\nConcatTransform 2 0 0 2 0 10\nSaveState\nConcatTransform 1 0 0 1 1 0\n"
       "RestoreState\nRestoreState\n"},
      {"symbol preserveAspectRatio none stretches",
       "<defs><symbol id='s' viewBox='0 0 10 10' preserveAspectRatio='none'><g "
       "transform='translate(1)'/></symbol></defs><use href='#s' width='20' height='40'/>",
       "SaveState\nConcatTransform 2 0 0 4 0 0\nSaveState\nConcatTransform 1 0 0 1 1 0\n"
       "RestoreState\nRestoreState\n"},
      {"symbol origin moves",
       "<defs><symbol id='s' viewBox='5 5 10 10' opacity='0.5'/></defs>"
       "<use href='#s' width='10' height='10'/>",
       "SaveState\nConcatTransform 1 0 0 1 -5 -5\nRestoreState\n"},
      {"symbol without use size fills the viewport",
       "<defs><symbol id='s' viewBox='0 0 10 10'><text id='t'>x</text></symbol></defs>"
       "<use href='#s'/>",
       "SaveState\nConcatTransform 15 0 0 15 75 0\nText t fill=#000000ff\nRestoreState\n"},
  };
  ExpectLogs(std::begin(cases), std::end(cases));
}

// Makes `length` uses in defs, numbered from u0, that lead to a group at the end, and one more use
// outside defs that starts the chain, so length + 1 uses are nested. The scale(9) of the group
// shows in the log whether the end was reached.
std::string UseChain(int length) {
  std::string content = "<defs><g id='u" + std::to_string(length) + "' transform='scale(9)'/>";
  for (int i = length - 1; i >= 0; --i)
    content += "<use id='u" + std::to_string(i) + "' href='#u" + std::to_string(i + 1) + "'/>";
  return content + "</defs><use href='#u0'/>";
}

TEST(SvgElementWalk, UseNestingStopsAtTenLevels) {
  // The outer use and nine in the chain are ten open uses: the tenth use of
  // the chain draws nothing.
  const std::string ten = Draw(UseChain(9));
  EXPECT_EQ(CountLines(ten, "ConcatTransform 9 0 0 9 0 0"), 1u);
  // Each of the ten open uses saves once, and the group at the end makes it eleven.
  EXPECT_EQ(CountLines(ten, "SaveState"), 11u);
  const std::string eleven = Draw(UseChain(10));
  EXPECT_EQ(CountLines(eleven, "ConcatTransform 9 0 0 9 0 0"), 0u);
  // The eleventh use is refused before it saves, so only the ten open ones are counted and the
  // group is never reached.
  EXPECT_EQ(CountLines(eleven, "SaveState"), 10u);
}

// The guard looks at the use and not at its target: a use met again while it is still open logs
// nothing. The group that holds a use of itself is therefore drawn a second time through that use,
// and the walk ends at the same use inside the copy. In the chain the outer use, p and q save once
// each, and p, met again, adds nothing.
TEST(SvgElementWalk, UseThatReachesItselfIsNotFollowed) {
  const WalkCase cases[] = {
      {"itself", "<use id='u' href='#u'/>", "SaveState\nRestoreState\n"},
      {"its ancestor", "<g id='a' transform='scale(2)'><use href='#a'/></g>",
       "SaveState\nConcatTransform 2 0 0 2 0 0\n"
       "SaveState\nSaveState\nConcatTransform 2 0 0 2 0 0\nRestoreState\nRestoreState\n"
       "RestoreState\n"},
      {"a chain", "<defs><use id='p' href='#q'/><use id='q' href='#p'/></defs><use href='#p'/>",
       "SaveState\nSaveState\nSaveState\nRestoreState\nRestoreState\nRestoreState\n"},
  };
  ExpectLogs(std::begin(cases), std::end(cases));
}

TEST(SvgElementWalk, UseFanOutStaysWithinTheVisitBudget) {
  // Ten levels of ten uses each would visit 10^10 elements.
  std::string content = "<defs><g id='l0' transform='scale(5)'/>";
  // Each level holds ten uses of the level below. No use here reaches itself, and the limit on
  // nested uses alone would still leave about 10^9 of them, so it is the visit budget that has to
  // end the walk.
  for (int level = 1; level <= 10; ++level) {
    content += "<g id='l" + std::to_string(level) + "'>";
    for (int k = 0; k < 10; ++k) content += "<use href='#l" + std::to_string(level - 1) + "'/>";
    content += "</g>";
  }
  content += "</defs><use href='#l10'/>";
  const std::string log = Draw(content);
  const size_t saves = CountLines(log, "SaveState");
  // Elements that are open when the budget runs out still have to restore their state.
  EXPECT_EQ(saves, CountLines(log, "RestoreState"));
  // The walk goes on well into the budget (a fuzz build's is far smaller).
  EXPECT_GT(static_cast<int64_t>(saves), std::min<int64_t>(1000, kMaxSvgRenderVisits / 8));
  EXPECT_LE(static_cast<int64_t>(saves), kMaxSvgRenderVisits + 200 * kMaxSvgRenderVisitsPerElement);
}

TEST(SvgElementWalk, DeepNestingIsCutAtTheWalkBound) {
  std::string content;
  const int depth = kMaxSvgWalkDepth + 100;
  for (int i = 0; i < depth; ++i) content += "<g>";
  content += "<g transform='scale(4)'/>";
  for (int i = 0; i < depth; ++i) content += "</g>";
  // The XML reader keeps 1000 levels, the walk draws them all.
  const std::string log = Draw(content);
  // The root svg takes up one of the levels the reader keeps and logs no save itself, hence one
  // less than the depth.
  EXPECT_EQ(CountLines(log, "SaveState"), static_cast<size_t>(kMaxXmlDepth - 1));
  EXPECT_EQ(CountLines(log, "SaveState"), CountLines(log, "RestoreState"));

  // Uses stack the depth of their targets; the walk stops at its bound.
  std::string nested = "<defs>";
  // Each group nests 300 more and ends in a use of the group before it, so d4 leads down through
  // d3, d2 and d1 to d0. Together they come to more than 1500 levels. The scale(4) group lies at
  // the very bottom, and its absence from the log shows that the walk was cut.
  for (int level = 0; level < 5; ++level) {
    nested += "<g id='d" + std::to_string(level) + "'>";
    for (int i = 0; i < 300; ++i) nested += "<g>";
    nested += level == 0 ? "<g transform='scale(4)'/>"
                         : "<use href='#d" + std::to_string(level - 1) + "'/>";
    for (int i = 0; i < 300; ++i) nested += "</g>";
    nested += "</g>";
  }
  nested += "</defs><use href='#d4'/>";
  const std::string stacked = Draw(nested);
  EXPECT_EQ(CountLines(stacked, "ConcatTransform 4 0 0 4 0 0"), 0u);
  // Groups and uses each add one level and one save here, so the number of saves equals the bound.
  EXPECT_EQ(CountLines(stacked, "SaveState"), static_cast<size_t>(kMaxSvgWalkDepth));
  EXPECT_EQ(CountLines(stacked, "SaveState"), CountLines(stacked, "RestoreState"));
}

// The clip is given in the coordinates of the nested viewport, so it has to come after the move by
// x and y and before the scale of the viewBox. An overflow attribute is read without regard to
// case or outer spaces, but the value from a style rule has to be written exactly as visible, or
// the clip stays.
TEST(SvgElementWalk, NestedSvgViewports) {
  const std::string clip =
      "MoveTo 0 0\nLineTo 50 0\nLineTo 50 50\nLineTo 0 50\nClosePath\nClipToPath\n";
  // For the viewBox 10 10 25 100 in 50 by 50 the scale is min(50 / 25, 50 / 100) = 0.5. The
  // content is then 12.5 wide and centred by (50 - 12.5) / 2 = 18.75; taking off the scaled origin
  // of 10 * 0.5 = 5 leaves 13.75 in x and -5 in y. With slice the larger scale of 2 is taken,
  // which fills the width exactly, so xMax shifts nothing.
  const WalkCase cases[] = {
      {"clipped by default", "<svg width='50' height='50'/>",
       "SaveState\n" + clip + "RestoreState\n"},
      {"overflow visible", "<svg width='50' height='50' overflow=' Visible'/>",
       "SaveState\nRestoreState\n"},
      {"overflow from a rule",
       "<style>.v{overflow:visible}</style><svg class='v' width='50' height='50'/>",
       "SaveState\nRestoreState\n"},
      {"rule value as written",
       "<style>.v{overflow:Visible}</style><svg class='v' width='50' height='50'/>",
       "SaveState\n" + clip + "RestoreState\n"},
      {"position, clip, then viewBox",
       "<svg x='10' y='5' width='50' height='50' viewBox='10 10 25 100' opacity='0.5'>"
       "<text id='t'>x</text></svg>",
       "SaveState\nBeginLayer 0.5\nConcatTransform 1 0 0 1 10 5\n" + clip +
           "ConcatTransform 0.5 0 0 0.5 13.75 -5\n"
           "Text t fill=#000000ff\nEndLayer\nRestoreState\n"},
      {"preserveAspectRatio aligns and slices",
       "<svg width='50' height='50' viewBox='0 0 25 100' preserveAspectRatio='xMaxYMin slice'>"
       "<text id='t'>x</text></svg>",
       "SaveState\n" + clip + "ConcatTransform 2 0 0 2 0 0\nText t fill=#000000ff\nRestoreState\n"},
      {"no size: the whole viewport", "<svg viewBox='0 0 10 10'/>",
       "SaveState\nMoveTo 0 0\nLineTo 300 0\nLineTo 300 150\nLineTo 0 150\nClosePath\n"
       "ClipToPath\nConcatTransform 15 0 0 15 75 0\nRestoreState\n"},
      {"percentages of the viewport", "<svg x='10%' width='50%' height='50%'/>",
       "SaveState\nConcatTransform 1 0 0 1 30 0\nMoveTo 0 0\nLineTo 150 0\nLineTo 150 75\n"
       "LineTo 0 75\nClosePath\nClipToPath\nRestoreState\n"},
  };
  ExpectLogs(std::begin(cases), std::end(cases));
}

// A child whose systemLanguage matches wins even over an earlier child without conditions; that
// one is the fallback when no language matches. A child with requiredFeatures='x', an empty
// requiredExtensions or an empty systemLanguage is passed over. When no child qualifies, the
// wrappers of the switch are still logged.
TEST(SvgElementWalk, SwitchDrawsOneChild) {
  // The two children differ only in their shift of 1 or 2, which tells from the log which one was
  // drawn.
  const std::string one = "SaveState\nConcatTransform 1 0 0 1 1 0\nRestoreState\n";
  const std::string two = "SaveState\nConcatTransform 1 0 0 1 2 0\nRestoreState\n";
  const struct {
    const char* First;
    const char* Second;
    std::string Drawn;
  } cases[] = {
      {"", "systemLanguage='en'", two},
      {"", "systemLanguage='de, fr'", one},
      {"systemLanguage='EN'", "", one},
      {"systemLanguage='en-US'", "", two},
      {"systemLanguage=''", "", two},
      {"requiredFeatures='x'", "", two},
      {"requiredExtensions=''", "", two},
      {"", "", one},
      {"systemLanguage='fr'", "requiredFeatures='x'", ""},
  };
  for (const auto& c : cases) {
    const std::string content = std::string("<switch opacity='0.5'><g transform='translate(1)' ") +
                                c.First + "/><g transform='translate(2)' " + c.Second +
                                "/></switch>";
    EXPECT_EQ(Draw(content), "SaveState\nBeginLayer 0.5\n" + c.Drawn + "EndLayer\nRestoreState\n")
        << c.First << " | " << c.Second;
  }
}

// An entry of the list matches when it equals the language, whatever the case, or when it is the
// part of the language before a hyphen. So en matches en-us, but en-US does not match en, and e is
// too short for en-us.
TEST(SvgElementWalk, SystemLanguageTokens) {
  const struct {
    const char* List;
    const char* Language;
    bool Matches;
  } cases[] = {
      {"en", "en", true},    {"EN", "en", true},       {"en-US", "en", false},
      {"de,en", "en", true}, {"de , fr", "en", false}, {"en", "en-us", true},
      {"e", "en-us", false}, {"", "en", false},        {"en-us", "en-us", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesSystemLanguage(c.List, c.Language), c.Matches) << c.List << " " << c.Language;
}

// The text test of a loaded tree says yes wherever the walk measures text
// or draws an image that may be a drawing, in whatever case the document
// writes the names; an image of pixel data draws no text.
TEST(SvgElementWalk, TheTextTestReadsElementNamesAsTheWalkDoes) {
  // Both strings are the tail of an image tag including its end, so that each case can put its own
  // spelling of the tag name in front.
  const std::string drawing = "href='data:image/svg+xml,<svg/>' width='4' height='4'/>";
  const std::string pixels = "href='data:image/png;base64,AA' width='4' height='4'/>";
  // The two answers differ for the image of pixel data: the walk does log a DrawImage for it, but
  // no text can come of that. The texts element shows that a name has to match as a whole and not
  // just by its beginning.
  const struct {
    std::string Content;
    bool MayDrawText;
    bool WalkDraws;
  } cases[] = {
      {"<rect width='4' height='4'/><texts>x</texts><foreignObject/>", false, false},
      {"<text>x</text>", true, true},
      {"<TEXT>x</TEXT>", true, true},
      {"<g><Text>x</Text></g>", true, true},
      {"<defs><tExt id='t'>x</tExt></defs><use href='#t'/>", true, true},
      {"<image " + drawing, true, true},
      {"<IMAGE " + drawing, true, true},
      {"<Image " + pixels, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Content);
    // InterceptText is not set here, because the test looks for the calls that measure and draw
    // the text itself.
    TRecordingSvgRenderer r;
    ASSERT_TRUE(r.LoadText("<svg xmlns='http://www.w3.org/2000/svg'>" + c.Content + "</svg>"));
    const std::string log = r.Render();
    const bool walkDraws = log.find("MeasureText") != std::string::npos ||
                           log.find("DrawTextRun") != std::string::npos ||
                           log.find("DrawImage") != std::string::npos;
    EXPECT_EQ(walkDraws, c.WalkDraws) << log;
    EXPECT_EQ(SvgTreeMayDrawText(r.Root), c.MayDrawText);
  }
  // A missing tree is accepted and draws no text.
  EXPECT_FALSE(SvgTreeMayDrawText(nullptr));
}

// An image that is not pixel data asks the caller whether its href may be a
// drawing; pixel data is never asked about.
TEST(SvgElementWalk, TheTextTestAsksWhetherALinkedImageMayBeADrawing) {
  TRecordingSvgRenderer r;
  ASSERT_TRUE(
      r.LoadText("<svg xmlns='http://www.w3.org/2000/svg'>"
                 "<image href='data:image/png;base64,AA'/><image href='photo.png'/>"
                 "<g><image href='drawing.svg'/></g></svg>"));
  std::vector<std::string> asked;
  // Saying no to each href keeps the search going through the whole tree, so `asked` ends up with
  // all the links that were put to the callback. The png data is missing from it because it is
  // settled without asking.
  EXPECT_FALSE(SvgTreeMayDrawText(r.Root, [&](const std::string& href) {
    asked.push_back(href);
    return false;
  }));
  // Sorting keeps the test independent of the order in which the tree is searched.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"drawing.svg", "photo.png"}));
  EXPECT_TRUE(
      SvgTreeMayDrawText(r.Root, [](const std::string& href) { return href.ends_with(".svg"); }));
  // Without a callback a linked image counts as a possible drawing, so the answer leans towards
  // yes.
  EXPECT_TRUE(SvgTreeMayDrawText(r.Root));
}

// The root logs neither a save nor its transform, and its opacity opens a layer around the
// content. Its fill is not applied to the root itself but still passes down, which is why the text
// comes out red.
TEST(SvgElementWalk, TheRootTakesOnlyItsOpacityAndDisplay) {
  EXPECT_EQ(Draw(""), "");
  TRecordingSvgRenderer r;
  ASSERT_TRUE(
      r.LoadText("<svg transform='scale(2)' opacity='0.5' fill='red'><text id='t'>x</text></svg>"));
  r.InterceptText = true;
  const std::string layered = "BeginLayer 0.5\nText t fill=#ff0000ff\nEndLayer\n";
  EXPECT_EQ(r.Render(), layered);
  // A document renders the same each time.
  EXPECT_EQ(r.Render(), layered);
  for (const char* hidden : {"display='none'", "style='display:none'"}) {
    // The renderer is used again for each new document, and the text interception set above stays
    // on, so an empty log means that the text was skipped.
    ASSERT_TRUE(r.LoadText(std::string("<svg ") + hidden + "><text id='t'>x</text></svg>"));
    EXPECT_EQ(r.Render(), "") << hidden;
  }
}

}  // namespace
}  // namespace lumora
