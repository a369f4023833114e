/*
 * Parses whole declarations into a style block and compares every stored longhand, printed as one
 * string, with the expected text. Since the string holds the entries in store order, a wrong
 * value, an extra entry and a changed order all fail. An empty expected string means that the
 * declaration stored nothing. Most cases are tables handed to ExpectParsedBlocks, while the
 * background and priority tests call ParsedBlock themselves. The check for image tokens is tested
 * directly on single tokens.
 */
#include <gtest/gtest.h>

#include <string>

#include "StyleTestSupport.h"
#include "render/css/CssParser.h"
#include "render/css/Style.h"

namespace lumora {
namespace {

using testing::ParsedBlock;

using testing::ExpectParsedBlocks;
using testing::TBlockCase;

TEST(StyleShorthands, Boxes) {
  // Values go to top, right, bottom and left, and an omitted one copies its opposite side. With
  // "1px 2px 3px" left takes the 2px of right, and with two values bottom copies top. Keywords
  // print as kw or int followed by their index, so auto is kw0 and solid is int:4. A fifth value
  // or a negative padding drops the whole declaration.
  const TBlockCase cases[] = {
      {"margin: 1px 2px 3px",
       "margin-top=1px; margin-right=2px; margin-bottom=3px; margin-left=2px"},
      {"margin: 1px 2px 3px 4px 5px", ""},
      {"margin: auto 10%", "margin-top=kw0; margin-right=10%; margin-bottom=kw0; margin-left=10%"},
      {"padding: -1px", ""},
      {"border-width: thin medium",
       "border-top-width=1px; border-right-width=3px; border-bottom-width=1px; "
       "border-left-width=3px"},
      {"border-style: solid none dotted dashed",
       "border-top-style=int:4; border-right-style=int:0; border-bottom-style=int:2; "
       "border-left-style=int:3"},
      {"border-color: red blue",
       "border-top-color=#FF0000FF; border-right-color=#0000FFFF; "
       "border-bottom-color=#FF0000FF; border-left-color=#0000FFFF"},
      {"gap: 4px", "row-gap=4px; column-gap=4px"},
      {"grid-gap: 1px 2px 3px", "row-gap=1px; column-gap=2px"},
      {"gap: normal -1px", ""},
  };
  ExpectParsedBlocks(cases);
}

TEST(StyleShorthands, BordersAndRadii) {
  // A border shorthand also sets the parts it does not mention: "solid" alone stores 3px and
  // currentcolor. "border" writes all widths, then all styles, then all colours, while a single
  // side writes width, style and colour. Radii store the four x values before the four y values.
  // Without a slash y repeats x, and with two values the opposite corners share one, so 1px goes
  // to top-left and bottom-right. A slash with nothing on one side is refused.
  const TBlockCase cases[] = {
      {"border: solid",
       "border-top-width=3px; border-right-width=3px; border-bottom-width=3px; "
       "border-left-width=3px; border-top-style=int:4; border-right-style=int:4; "
       "border-bottom-style=int:4; border-left-style=int:4; border-top-color=currentcolor; "
       "border-right-color=currentcolor; border-bottom-color=currentcolor; "
       "border-left-color=currentcolor"},
      {"border: 1px 2px", ""},
      {"border-top: red dashed",
       "border-top-width=3px; border-top-style=int:3; border-top-color=#FF0000FF"},
      {"border-left: thick",
       "border-left-width=5px; border-left-style=int:0; "
       "border-left-color=currentcolor"},
      {"outline: 2px dotted blue",
       "outline-width=2px; outline-style=int:2; outline-color=#0000FFFF"},
      {"border-radius: 10px / 20px",
       "border-top-left-radius-x=10px; border-top-right-radius-x=10px; "
       "border-bottom-right-radius-x=10px; border-bottom-left-radius-x=10px; "
       "border-top-left-radius-y=20px; border-top-right-radius-y=20px; "
       "border-bottom-right-radius-y=20px; border-bottom-left-radius-y=20px"},
      {"border-radius: 1px 2px",
       "border-top-left-radius-x=1px; border-top-right-radius-x=2px; "
       "border-bottom-right-radius-x=1px; border-bottom-left-radius-x=2px; "
       "border-top-left-radius-y=1px; border-top-right-radius-y=2px; "
       "border-bottom-right-radius-y=1px; border-bottom-left-radius-y=2px"},
      {"border-radius: 10px /", ""},
      {"border-radius: / 10px", ""},
      {"border-radius: inherit", "border-radius=inherit"},
      {"border-radius-y: 5%",
       "border-top-left-radius-y=5%; border-top-right-radius-y=5%; "
       "border-bottom-right-radius-y=5%; border-bottom-left-radius-y=5%"},
      {"border-bottom-left-radius: 5px 10%",
       "border-bottom-left-radius-x=5px; border-bottom-left-radius-y=10%"},
      {"border-spacing: 2px 4px", "-lumora-border-spacing-x=2px; -lumora-border-spacing-y=4px"},
      {"border-spacing: 10%", ""},
  };
  ExpectParsedBlocks(cases);
}

// The layer lists of one background declaration, in store order.
std::string Background(const char* color, const char* images, const char* xs, const char* ys,
                       const char* sizes, const char* repeats, const char* origins,
                       const char* clips) {
  // The order of the pieces is the order in which entries are stored, so it must change together
  // with the parser. The base address is the one ParsedBlock passes in.
  std::string layers = std::string("background-color=") + color +
                       "; background-image=tokens:" + images +
                       "; background-image-baseurl=str:base/; background-position-x=lens:" + xs +
                       "; background-position-y=lens:" + ys + "; background-size=sizes:" + sizes +
                       "; background-repeat=ints:" + repeats + "; background-attachment=ints:";
  // There is one attachment per layer, so the repeat list serves as the pattern for its length.
  std::string attachments = std::string(repeats);
  // Every character except a comma becomes 0, so "0,0" stays "0,0". This works only while repeat
  // values have one digit, and it limits the helper to backgrounds whose attachment is 0.
  for (char& c : attachments) c = c == ',' ? ',' : '0';
  return layers + attachments + "; background-origin=ints:" + origins +
         "; background-clip=ints:" + clips;
}

TEST(StyleShorthands, Background) {
  // A background without a colour still stores one, the transparent value, which resets any
  // earlier background colour.
  const std::string red = "#FF0000FF", transparent = "#00000000";
  EXPECT_EQ(ParsedBlock("background: red"),
            Background(red.c_str(), "ident:none", "0%", "0%", "kw0/kw0", "0", "1", "0"));
  // Each list gets one entry per layer, even for a layer that names no image, which stores none.
  // The colour is a single value and comes from the last layer.
  EXPECT_EQ(ParsedBlock("background: url(a.png), red"),
            Background(red.c_str(), "url:a.png ident:none", "0%,0%", "0%,0%", "kw0/kw0,kw0/kw0",
                       "0,0", "1,1", "0,0"));
  // The position before the slash and the size after it belong together: center gives 50% on both
  // axes and cover gives kw1 for width and height.
  EXPECT_EQ(ParsedBlock("background: center / cover no-repeat"),
            Background(transparent.c_str(), "ident:none", "50%", "50%", "kw1/kw1", "3", "1", "0"));
  // One box keyword sets both origin and clip. With two, as in the next case, the first is the
  // origin and the second the clip, which gives 2 and 1.
  EXPECT_EQ(ParsedBlock("background: content-box"),
            Background(transparent.c_str(), "ident:none", "0%", "0%", "kw0/kw0", "0", "2", "2"));
  EXPECT_EQ(ParsedBlock("background: content-box padding-box"),
            Background(transparent.c_str(), "ident:none", "0%", "0%", "kw0/kw0", "0", "2", "1"));
  // Written out in full because fixed stores attachment 1, which the helper cannot print. It also
  // shows that the parts may come in mixed order and that a gradient's inner comma does not start
  // a new layer.
  EXPECT_EQ(ParsedBlock("background: fixed linear-gradient(red, blue) right 10px / 5px repeat-y"),
            "background-color=#00000000; background-image=tokens:linear-gradient(ident:red "
            "delim:, ident:blue); background-image-baseurl=str:base/; "
            "background-position-x=lens:100%; background-position-y=lens:10px; "
            "background-size=sizes:5px/kw0; background-repeat=ints:2; "
            "background-attachment=ints:1; background-origin=ints:1; background-clip=ints:0");
  // A colour is allowed only in the last layer, and a slash needs a size. A second image or
  // colour, a third box or an empty layer after a comma also makes the declaration invalid. One
  // bad layer drops all of them.
  const char* rejected[] = {
      "background: red, url(a.png)",
      "background: center / nonsense",
      "background: url(a.png) url(b.png)",
      "background: red blue",
      "background: content-box padding-box border-box",
      "background: url(a.png),",
      "background: repeat repeat",
  };
  for (const char* declaration : rejected) EXPECT_EQ(ParsedBlock(declaration), "") << declaration;
  // A keyword for the whole shorthand goes to each longhand in an order of its own, with the image
  // after the attachment, and it stores no base address.
  EXPECT_EQ(ParsedBlock("background: inherit"),
            "background-color=inherit; background-position-x=inherit; "
            "background-position-y=inherit; background-repeat=inherit; "
            "background-attachment=inherit; background-image=inherit; background-size=inherit; "
            "background-origin=inherit; background-clip=inherit");
}

TEST(StyleShorthands, ListStyleFontAndDecoration) {
  // In list-style, none can mean the type or the image, and the other parts decide. In "none
  // square" the type is taken, so none means no image. After url(a.png) it must be the type. With
  // both taken, as in "none square url(a.png)", nothing is left for it and the declaration fails.
  // A font needs a size and a family and resets the parts it omits. Decoration lines are combined
  // into one number: underline is 1, and overline with line-through gives 6.
  const TBlockCase cases[] = {
      {"list-style: none",
       "list-style-type=int:0; list-style-position=int:1; list-style-image=str:; "
       "list-style-image-baseurl=str:base/"},
      {"list-style: none square",
       "list-style-type=int:3; list-style-position=int:1; list-style-image=str:; "
       "list-style-image-baseurl=str:base/"},
      {"list-style: none none",
       "list-style-type=int:0; list-style-position=int:1; list-style-image=str:; "
       "list-style-image-baseurl=str:base/"},
      {"list-style: inside url(a.png) none",
       "list-style-type=int:0; list-style-position=int:0; list-style-image=str:a.png; "
       "list-style-image-baseurl=str:base/"},
      {"list-style: none square url(a.png)", ""},
      {"list-style: none none none", ""},
      {"list-style: square circle", ""},
      {"font: 12px serif",
       "font-style=int:0; font-variant=int:0; font-weight=kw0; font-size=12px; "
       "line-height=kw0; font-family=str:serif"},
      {"font: bold 12px/1.5 Arial",
       "font-style=int:0; font-variant=int:0; font-weight=kw1; font-size=12px; "
       "line-height=1.5; font-family=str:Arial"},
      {"font: italic small-caps 300 large/-2px \"A B\", sans-serif",
       "font-style=int:1; font-variant=int:1; font-weight=300; font-size=kw4; "
       "line-height=-2px; font-family=str:A B,sans-serif"},
      {"font: 12px", ""},
      {"font: 12px/ serif", ""},
      {"font: caption",
       "font-style=int:0; font-variant=int:0; font-weight=kw0; font-size=kw3; "
       "line-height=kw0; font-family=str:caption"},
      {"text-decoration: underline red",
       "text-decoration-color=#FF0000FF; text-decoration-line=int:1"},
      {"text-decoration: auto", "text-decoration-color=currentcolor"},
      {"text-decoration: wavy 2px overline line-through",
       "text-decoration-style=int:4; text-decoration-thickness=2px; "
       "text-decoration-line=int:6"},
      {"text-emphasis: 'x y' red",
       "text-emphasis-color=#FF0000FF; text-emphasis-style=str:\"x y\""},
      {"text-emphasis: filled circle", "text-emphasis-style=str:filled circle"},
  };
  ExpectParsedBlocks(cases);
}

TEST(StyleShorthands, FlexAndGridLines) {
  const TBlockCase cases[] = {
      {"flex: 2", "flex-grow=num:2; flex-shrink=num:1; flex-basis=0px"},
      {"flex: none", "flex-grow=num:0; flex-shrink=num:0; flex-basis=kw0"},
      {"flex: AUTO", "flex-grow=num:1; flex-shrink=num:1; flex-basis=kw0"},
      {"flex: initial", "flex-grow=num:0; flex-shrink=num:1; flex-basis=kw0"},
      {"flex: 30%", "flex-grow=num:1; flex-shrink=num:1; flex-basis=30%"},
      {"flex: 10px 2", "flex-grow=num:2; flex-shrink=num:1; flex-basis=10px"},
      {"flex: 2 10px", "flex-grow=num:2; flex-shrink=num:1; flex-basis=10px"},
      {"flex: 2 3", "flex-grow=num:2; flex-shrink=num:3; flex-basis=0px"},
      {"flex: 2 3 0", "flex-grow=num:2; flex-shrink=num:3; flex-basis=0px"},
      {"flex: 2 3 auto", "flex-grow=num:2; flex-shrink=num:3; flex-basis=kw0"},
      {"flex: auto 2 3", "flex-grow=num:2; flex-shrink=num:3; flex-basis=kw0"},
      {"flex: 1 2 3", ""},
      {"flex: -1", ""},
      {"flex: 1 2 3px 4", ""},
      {"flex-flow: wrap column", "flex-direction=int:2; flex-wrap=int:1"},
      {"flex-flow: row-reverse", "flex-direction=int:1; flex-wrap=int:0"},
      {"flex-flow: row column", ""},
      {"grid-column: 2 / span 3", "grid-column-start=2; grid-column-end=-3"},
      {"grid-column: span 2", "grid-column-start=-2; grid-column-end=kw0"},
      {"grid-column: main", "grid-column-end=kw0"},
      {"grid-row: / 3", "grid-row-end=3"},
      {"grid-row: 0 / 3", "grid-row-end=3"},
  };
  ExpectParsedBlocks(cases);
}

TEST(StyleShorthands, BackgroundImageTokens) {
  // The kind of token and the function name decide, not the arguments: "linear-gradient()" counts
  // as an image although it is empty. Upper case must be accepted, and a quoted file name without
  // url() is no image.
  struct Case {
    const char* text;
    bool image;
  } cases[] = {
      {"NONE", true},
      {"url(a.png)", true},
      {"url('a.png')", true},
      {"Repeating-Conic-Gradient(x)", true},
      {"linear-gradient()", true},
      {"element(#a)", false},
      {"red", false},
      {"'a.png'", false},
  };
  for (const Case& c : cases) {
    TLumoraCssTokenList tokens = ParseCssText(c.text, cssProcessFold | cssProcessRemoveWhitespace);
    // An ASSERT, because the next line reads tokens[0]. It also makes sure that a function with
    // its arguments is a single token.
    ASSERT_EQ(tokens.Count(), 1) << c.text;
    EXPECT_EQ(IsBackgroundImageToken(tokens[0]), c.image) << c.text;
  }
  // Null is a permitted argument and gives false, so callers may pass the result of a failed token
  // lookup.
  EXPECT_FALSE(IsBackgroundImageToken(nullptr));
}

TEST(StyleShorthands, ImportantLonghandsSurviveANormalShorthand) {
  // The important margin-top keeps its value and its first place, and only the other three sides
  // are added. In the next case margin-top moves to the end, because a longhand that is set again
  // is stored after the existing entries.
  EXPECT_EQ(ParsedBlock("margin-top: 5px !important; margin: 1px"),
            "margin-top=5px!; margin-right=1px; margin-bottom=1px; margin-left=1px");
  // Later declarations win, whichever of shorthand and longhand they are.
  EXPECT_EQ(ParsedBlock("margin: 1px; margin-top: 2px"),
            "margin-right=1px; margin-bottom=1px; margin-left=1px; margin-top=2px");
  // The mark on the shorthand goes to each longhand it produces, and the important grow of 2
  // replaces the normal 3.
  EXPECT_EQ(ParsedBlock("flex-grow: 3; flex: 2 !important"),
            "flex-grow=num:2!; flex-shrink=num:1!; flex-basis=0px!");
}

}  // namespace
}  // namespace lumora
