/*
 * Checks how CSS image values, above all gradients, are parsed. Each table row goes through
 * ParsedImage, which parses the text and flattens the resulting image into one string, so a single
 * comparison covers angle, position, shape, colour space and stops. The text "null" means the
 * parser refused the value, while "none" is a valid image of that kind. The last test skips the
 * parser and sets the fields of an image by hand.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>

#include "StyleTestSupport.h"
#include "render/css/CssParser.h"
#include "render/css/Gradient.h"

namespace lumora {
namespace {

using testing::DescribeColor;
using testing::DescribeLength;

// Gives the shortest text that reads back as the same float, so 180 prints without decimals.
// to_chars writes no terminator, hence the string is built from the end pointer.
std::string Number(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A hint carries no colour of its own, so its colour is left out: a bare 30% between two colours
// becomes hint@30%.
std::string DescribeStop(const TLumoraGradientColorStop& stop) {
  std::string out = stop.IsHint ? "hint" : DescribeColor(stop.Color);
  if (stop.HasLength) out += "@" + DescribeLength(stop.Length);
  if (stop.HasAngle) out += "@" + Number(stop.Angle) + "deg";
  return out;
}

// "linear-gradient angle=180 flags=0 space=8 method=1 stops=#FF0000FF,#0000FFFF",
// with shape, extent and radii for radial and the from angle for conic ones.
std::string DescribeGradient(const TLumoraGradient& gradient) {
  std::string out(StringIdToStr(gradient.FunctionId));
  if (gradient.IsLinear()) out += " angle=" + Number(gradient.Angle);
  out += " flags=" + std::to_string(gradient.PositionFlags);
  // The position lengths are printed only when their flag is set. A result with flags=192
  // therefore shows both x= and y=, while flags=48 shows neither.
  if (gradient.PositionFlags & gpLengthX) out += " x=" + DescribeLength(gradient.PositionX);
  if (gradient.PositionFlags & gpLengthY) out += " y=" + DescribeLength(gradient.PositionY);
  if (gradient.IsRadial()) {
    out += " shape=" + std::to_string(gradient.Shape) +
           " extent=" + std::to_string(gradient.Extent) +
           " rx=" + DescribeLength(gradient.RadiusX) + " ry=" + DescribeLength(gradient.RadiusY);
  }
  if (gradient.IsConic()) out += " from=" + Number(gradient.FromAngle);
  out += " space=" + std::to_string(gradient.ColorSpace) +
         " method=" + std::to_string(gradient.HueMethod) + " stops=";
  for (size_t i = 0; i < gradient.ColorStops.size(); ++i)
    out += (i ? "," : "") + DescribeStop(gradient.ColorStops[i]);
  return out;
}

std::string ParsedImage(const std::string& text) {
  // Whitespace tokens are removed so that a value with spaces around it still counts as one token.
  TLumoraCssTokenList tokens = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  // Keeps tokens[0] valid, and gives a text of its own so that a tokenizing problem is not
  // mistaken for a refused image.
  if (tokens.Count() != 1) return "not one token";
  std::unique_ptr<TLumoraImage> image = ParseCssImage(tokens[0]);
  if (!image) return "null";
  switch (image->Kind) {
    case imageKindUrl:
      return "url:" + image->Url;
    case imageKindGradient:
      // Relies on an image of gradient kind from the parser owning a gradient.
      return DescribeGradient(*image->Gradient);
    default:
      return "none";
  }
}

struct ImageCase {
  const char* text;
  const char* expected;
};

// Uses a non-fatal check, so one wrong row does not hide the rows after it.
void ExpectImages(std::span<const ImageCase> cases) {
  for (const ImageCase& c : cases) EXPECT_EQ(ParsedImage(c.text), c.expected) << c.text;
}

TEST(Gradient, Linear) {
  // A single side becomes an angle, as to left gives 270, while a corner keeps 180 and is stored
  // in the flags, with the same 6 for either word order. The colour space may stand before or
  // after the direction, but a hue method needs a space with a hue, so srgb refuses it. A colour
  // with two positions makes two stops. A hint must lie between two colours, which rules out two
  // hints in a row or one at the end.
  const ImageCase cases[] = {
      {"linear-gradient(red, blue)",
       "linear-gradient angle=180 flags=0 space=8 method=1 stops=#FF0000FF,#0000FFFF"},
      {"LINEAR-GRADIENT(to top right, red, blue)",
       "linear-gradient angle=180 flags=6 space=8 method=1 stops=#FF0000FF,#0000FFFF"},
      {"linear-gradient(to right top, red, blue)",
       "linear-gradient angle=180 flags=6 space=8 method=1 stops=#FF0000FF,#0000FFFF"},
      {"linear-gradient(to left, red, blue)",
       "linear-gradient angle=270 flags=0 space=8 method=1 stops=#FF0000FF,#0000FFFF"},
      {"linear-gradient(to left right, red, blue)", "null"},
      {"linear-gradient(to top bottom, red, blue)", "null"},
      {"linear-gradient(45deg in oklch longer hue, red, blue)",
       "linear-gradient angle=45 flags=0 space=15 method=2 stops=#FF0000FF,#0000FFFF"},
      {"linear-gradient(45deg in srgb longer hue, red, blue)", "null"},
      {"linear-gradient(in hsl, red, blue)",
       "linear-gradient angle=180 flags=0 space=12 method=1 stops=#FF0000FF,#0000FFFF"},
      {"linear-gradient(in lab to bottom left, red, blue)",
       "linear-gradient angle=180 flags=9 space=7 method=1 stops=#FF0000FF,#0000FFFF"},
      {"linear-gradient(0.25turn, red, blue)",
       "linear-gradient angle=90 flags=0 space=8 method=1 stops=#FF0000FF,#0000FFFF"},
      {"repeating-linear-gradient(red 10% 30%, blue)",
       "repeating-linear-gradient angle=180 flags=0 space=8 method=1 "
       "stops=#FF0000FF@10%,#FF0000FF@30%,#0000FFFF"},
      {"linear-gradient(red, 30%, blue 5px)",
       "linear-gradient angle=180 flags=0 space=8 method=1 stops=#FF0000FF,hint@30%,#0000FFFF@5px"},
      {"linear-gradient(red, 30%, 40%, blue)", "null"},
      {"linear-gradient(red, 30%)", "null"},
      {"linear-gradient(to left, red)", "null"},
      {"linear-gradient(red 1px 2px 3px, blue)", "null"},
      {"linear-gradient()", "null"},
      {"linear-gradient(, red, blue)", "null"},
  };
  ExpectImages(cases);
}

TEST(Gradient, Radial) {
  // One length means a circle and two mean an ellipse, so a circle with two lengths or an ellipse
  // with one is refused, as is a percentage for a circle. Explicit radii leave extent=0; otherwise
  // it is 3 unless a keyword such as farthest-side is given. With nothing before the colours the
  // flags are 48, but a shape or size without a position leaves them 0.
  const ImageCase cases[] = {
      {"radial-gradient(circle 10px at 20% 30%, red, blue)",
       "radial-gradient flags=192 x=20% y=30% shape=1 extent=0 rx=10px ry=kw0 space=8 method=1 "
       "stops=#FF0000FF,#0000FFFF"},
      {"radial-gradient(circle 10px 20px, red, blue)", "null"},
      {"radial-gradient(ellipse 10px, red, blue)", "null"},
      {"radial-gradient(circle 50%, red, blue)", "null"},
      {"radial-gradient(10px, red, blue)",
       "radial-gradient flags=0 shape=1 extent=0 rx=10px ry=kw0 space=8 method=1 "
       "stops=#FF0000FF,#0000FFFF"},
      {"radial-gradient(10px 20%, red, blue)",
       "radial-gradient flags=0 shape=2 extent=0 rx=10px ry=20% space=8 method=1 "
       "stops=#FF0000FF,#0000FFFF"},
      {"radial-gradient(red, blue)",
       "radial-gradient flags=48 shape=2 extent=3 rx=kw0 ry=kw0 space=8 method=1 "
       "stops=#FF0000FF,#0000FFFF"},
      {"radial-gradient(circle, red, blue)",
       "radial-gradient flags=0 shape=1 extent=3 rx=kw0 ry=kw0 space=8 method=1 "
       "stops=#FF0000FF,#0000FFFF"},
      {"repeating-radial-gradient(farthest-side circle at left in hwb, red, blue)",
       "repeating-radial-gradient flags=33 shape=1 extent=4 rx=kw0 ry=kw0 space=13 method=1 "
       "stops=#FF0000FF,#0000FFFF"},
      {"radial-gradient(at nowhere, red, blue)", "null"},
  };
  ExpectImages(cases);
}

TEST(Gradient, Conic) {
  // Stop positions are stored as degrees whatever their unit: 25% of a turn is 90 and 0.5turn is
  // 180. A length such as 10px is refused. The starting angle is not wrapped, so 1turn stays 360,
  // and it has to come before the position.
  const ImageCase cases[] = {
      {"conic-gradient(from 90deg at left top, red 25%, blue)",
       "conic-gradient flags=5 from=90 space=8 method=1 stops=#FF0000FF@90deg,#0000FFFF"},
      {"conic-gradient(red, 10deg, blue 0.5turn)",
       "conic-gradient flags=48 from=0 space=8 method=1 "
       "stops=#FF0000FF,hint@10deg,#0000FFFF@180deg"},
      {"conic-gradient(in oklch decreasing hue from 1turn, red, blue)",
       "conic-gradient flags=48 from=360 space=15 method=4 stops=#FF0000FF,#0000FFFF"},
      {"conic-gradient(at center from 90deg, red, blue)", "null"},
      {"conic-gradient(red 10px, blue)", "null"},
  };
  ExpectImages(cases);
}

TEST(Gradient, ImageValues) {
  // The keyword is matched in any case and gives an image of kind none. A colour, an unknown
  // function or element() gives no image at all.
  const ImageCase cases[] = {
      {"NONE", "none"}, {"url(a.png)", "url:a.png"}, {"url('b c.png')", "url:b c.png"},
      {"red", "null"},  {"foo(red, blue)", "null"},  {"element(#a)", "null"},
  };
  ExpectImages(cases);
  EXPECT_EQ(ParseCssImage(nullptr), nullptr);
}

TEST(Gradient, IsNoneForEveryEmptyForm) {
  // Walks one image through its kinds, checking each before and after it gets content.
  TLumoraImage image;
  EXPECT_TRUE(image.IsNone());
  image.Kind = imageKindUrl;
  EXPECT_TRUE(image.IsNone());
  image.Url = "a.png";
  EXPECT_FALSE(image.IsNone());
  // The Url set above is still there, but only the content belonging to the current kind counts.
  image.Kind = imageKindGradient;
  EXPECT_TRUE(image.IsNone());
  // A gradient without colour stops draws nothing, so it still counts as none until a stop is
  // added.
  image.Gradient = std::make_unique<TLumoraGradient>(psid_conic_gradient);
  EXPECT_TRUE(image.IsNone());
  image.Gradient->ColorStops.push_back(TLumoraGradientColorStop::Create(TLumoraWebColor::Black()));
  EXPECT_FALSE(image.IsNone());
}

}  // namespace
}  // namespace lumora
