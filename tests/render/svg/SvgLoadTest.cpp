/*
 * Loads small SVG texts into a recording renderer and checks what the root element leaves behind:
 * size, view box, overflow, natural size and colours. Table cases use a fresh renderer each, so
 * nothing carries over between them. The tests on failed loads and on the current colour instead
 * keep one renderer through a sequence of calls, and there the order of the steps is what is being
 * tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "RecordingSvgRenderer.h"

namespace lumora {
namespace {

using svgtest::TRecordingSvgRenderer;

struct SizeCase {
  const char* Root;  // attributes of the root element
  float Width, Height;
  bool Fixed;  // as an image it fixes both sides
  float VbX, VbY, VbW, VbH;
  float Aspect;
};

TEST(SvgLoad, DocumentSizeAndViewBox) {
  // A missing side follows the viewBox ratio: width 100 with a 50 by 25 box gives height 100 * 25
  // / 50 = 50. Without a viewBox the one usable side serves for both, so 80 gives 80 by 80, and
  // with no usable side the size is 300 by 150. Percentages and negative lengths count as not
  // given. A zero viewBox width is replaced by the document's, while the origin 5 6 stays.
  const SizeCase cases[] = {
      {"width='100' height='50'", 100, 50, true, 0, 0, 100, 50, 2},
      {"viewBox='0 0 40 20'", 40, 20, false, 0, 0, 40, 20, 2},
      {"width='100' viewBox='0 0 50 25'", 100, 50, true, 0, 0, 50, 25, 2},
      {"height='30' viewBox='0,0 20,10'", 60, 30, true, 0, 0, 20, 10, 2},
      {"width='50%'", 300, 150, false, 0, 0, 300, 150, 2},
      {"", 300, 150, false, 0, 0, 300, 150, 2},
      {"width='80'", 80, 80, false, 0, 0, 80, 80, 1},
      {"height='1in'", 96, 96, false, 0, 0, 96, 96, 1},
      {"width=' 10 ' height='-5'", 10, 10, false, 0, 0, 10, 10, 1},
      {"viewBox='5 6 0 40'", 40, 40, false, 5, 6, 40, 40, 1},
      {"width='100' height='50' viewBox='-10 -10 20 20'", 100, 50, true, -10, -10, 20, 20, 1},
  };
  for (const SizeCase& c : cases) {
    TRecordingSvgRenderer r;
    ASSERT_TRUE(r.LoadText(std::string("<svg ") + c.Root + "/>")) << c.Root;
    EXPECT_EQ(r.Width, c.Width) << c.Root;
    EXPECT_EQ(r.Height, c.Height) << c.Root;
    // Width and Height are filled in even where the root gives no lengths, so this flag tells
    // given or derived sides from fallbacks: width='80' alone has Height 80 but is not fixed.
    EXPECT_EQ(r.NaturalSize().HasWidth && r.NaturalSize().HasHeight, c.Fixed) << c.Root;
    EXPECT_EQ(r.ViewBoxX, c.VbX) << c.Root;
    EXPECT_EQ(r.ViewBoxY, c.VbY) << c.Root;
    EXPECT_EQ(r.ViewBoxWidth, c.VbW) << c.Root;
    EXPECT_EQ(r.ViewBoxHeight, c.VbH) << c.Root;
    EXPECT_EQ(r.GetAspectRatio(), c.Aspect) << c.Root;
  }
}

TEST(SvgLoad, OverflowOfTheRoot) {
  // Only "hidden" clips, compared without regard to case or surrounding spaces; "scroll" counts as
  // visible.
  const struct {
    const char* Root;
    bool Visible;
  } cases[] = {{"", true},
               {"overflow='HIDDEN '", false},
               {"overflow='scroll'", true},
               {"overflow='hidden'", false},
               {"overflow='visible'", true}};
  for (const auto& c : cases) {
    TRecordingSvgRenderer r;
    ASSERT_TRUE(r.LoadText(std::string("<svg ") + c.Root + "/>"));
    EXPECT_EQ(r.OverflowVisible, c.Visible) << c.Root;
  }
}

TEST(SvgLoad, FailedLoadsAndWhatTheyLeave) {
  TRecordingSvgRenderer r;
  EXPECT_EQ(r.GetAspectRatio(), 0);
  // Starting at 1 makes the zeros below prove that a failed Load writes both outputs.
  float w = 1, h = 1;
  EXPECT_FALSE(r.Load(nullptr, 5, w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  ASSERT_TRUE(r.LoadText("<svg width='10' height='20'><g transform='translate(1)'/></svg>"));
  // The transformed group makes the log non-empty, so a kept document can be told from an emptied
  // renderer, which renders "".
  const std::string drawn = r.Render();
  ASSERT_NE(drawn, "");
  // No text keeps the loaded document.
  EXPECT_FALSE(r.Load("<svg/>", 0, w, h));
  EXPECT_FALSE(r.LoadText(""));
  EXPECT_EQ(r.Render(), drawn);
  // Text without a root element empties the renderer; the size fields stay
  // those of the last successful load.
  EXPECT_FALSE(r.LoadText("<?xml version='1.0'?><!-- nothing -->"));
  EXPECT_EQ(r.Root, nullptr);
  EXPECT_EQ(r.Render(), "");
  EXPECT_EQ(r.GetAspectRatio(), 0.5f);
}

// As an image: sides given as lengths, and the ratio of two sides given
// before the viewBox's. A viewBox gives its ratio however the picture fills
// its viewport, stretched included; a viewBox with a side of 0 gives none.
TEST(SvgLoad, NaturalSizeOfAnImage) {
  // A percentage is not a length: width 40 with height 50% and a 4 to 1 viewBox takes its height
  // from the ratio, 40 / 4 = 10. With viewBox '0 0 0 4' there is no ratio, so the height stays
  // unknown. A height of 0 is still a given side, but the ratio is then 0 instead of a division by
  // zero.
  const struct {
    const char* Root;
    bool HasWidth, HasHeight;
    float Width, Height, Ratio;
  } cases[] = {
      {"width='40' height='20' viewBox='0 0 4 1'", true, true, 40, 20, 2},
      {"width='40' height='20' viewBox='0 0 4 1' preserveAspectRatio='none'", true, true, 40, 20,
       2},
      {"width='40' height='50%' viewBox='0 0 4 1'", true, true, 40, 10, 4},
      {"height='8' viewBox='0 0 1 4'", true, true, 2, 8, 0.25f},
      {"height='8' viewBox='0 0 1 4' preserveAspectRatio='none'", true, true, 2, 8, 0.25f},
      {"viewBox='0 0 1 4' preserveAspectRatio='none'", false, false, 0, 0, 0.25f},
      {"viewBox='0 0 40 20' preserveAspectRatio='none'", false, false, 0, 0, 2},
      {"width='8px' viewBox='0 0 2147483647 1' preserveAspectRatio='none'", true, true, 8,
       8 / 2147483647.0f, 2147483647.0f},
      {"viewBox='0 0 1 4'", false, false, 0, 0, 0.25f},
      {"width='25%' height='50%'", false, false, 0, 0, 0},
      {"width='40' viewBox='0 0 0 4'", true, false, 40, 0, 0},
      {"width='40' height='0'", true, true, 40, 0, 0},
  };
  for (const auto& c : cases) {
    TRecordingSvgRenderer r;
    ASSERT_TRUE(r.LoadText(std::string("<svg ") + c.Root + "/>")) << c.Root;
    const TLumoraSvgRendererBase::TNaturalSize natural = r.NaturalSize();
    EXPECT_EQ(natural.HasWidth, c.HasWidth) << c.Root;
    EXPECT_EQ(natural.HasHeight, c.HasHeight) << c.Root;
    // The value of a side that is not present is left unchecked; the table's 0 is compared with 0.
    EXPECT_FLOAT_EQ(c.HasWidth ? natural.Width : 0, c.Width) << c.Root;
    EXPECT_FLOAT_EQ(c.HasHeight ? natural.Height : 0, c.Height) << c.Root;
    EXPECT_FLOAT_EQ(natural.Ratio, c.Ratio) << c.Root;
  }
}

TEST(SvgLoad, DoctypeEntitiesReachTheDocument) {
  TRecordingSvgRenderer r;
  ASSERT_TRUE(
      r.LoadText("<?xml version='1.0'?>\n"
                 "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'svg11.dtd' [\n"
                 "  <!ENTITY shift 'translate(7 0)'>\n"
                 "  <!ENTITY ext SYSTEM 'elsewhere.xml'>\n"
                 "]>\n"
                 "<svg><g id='a' transform='&shift;'/><g id='&ext;'/></svg>"));
  // The 7 in the first matrix is the translation from the expanded entity, so replacement happens
  // before attributes are read.
  EXPECT_EQ(r.Render(),
            "SaveState\nConcatTransform 1 0 0 1 7 0\nRestoreState\n"
            "SaveState\nRestoreState\n");
  // The unknown reference stays as written and the XML reader leaves it.
  EXPECT_EQ(r.Ids.count("&ext;"), 1u);
}

TEST(SvgLoad, CurrentColorReachesTheRoot) {
  TRecordingSvgRenderer r;
  ASSERT_TRUE(r.LoadText("<svg fill='currentColor' stroke='blue'/>"));
  EXPECT_EQ(svgtest::Hex(r.State.Fill), "#000000ff");
  // The fill must change without a reload, so the root's currentColor is resolved again on each
  // change of colour.
  r.SetCurrentColor(TLumoraWebColor::Create(255, 0, 0, 255));
  EXPECT_EQ(svgtest::Hex(r.State.Fill), "#ff0000ff");
  // The same colour again re-applies nothing: a state changed meanwhile
  // stays as it is.
  r.State.Fill = TLumoraWebColor::Create(1, 2, 3, 255);
  r.SetCurrentColor(TLumoraWebColor::Create(255, 0, 0, 255));
  EXPECT_EQ(svgtest::Hex(r.State.Fill), "#010203ff");
  r.SetCurrentColor(TLumoraWebColor::Create(0, 128, 0, 255));
  EXPECT_EQ(svgtest::Hex(r.State.Fill), "#008000ff");
  // The stroke names its own colour, so re-applying the root leaves it blue.
  EXPECT_EQ(svgtest::Hex(r.State.Stroke), "#0000ffff");
}

}  // namespace
}  // namespace lumora
