/*
 * Checks how a declaration's text is routed to the parser for its property and which kind of value
 * ends up in the block. Most tests are tables of text and the expected block, run through shared
 * helpers; an empty expectation means that nothing was stored. Values depending on var() or on an
 * unresolved calc() are kept as tokens instead. A declaration that fails leaves the earlier ones
 * alone, whether it sets one property or several. Huge counts and deep nesting are parsed into
 * blocks directly, so that sizes can be measured.
 */
#include <gtest/gtest.h>

#include <string>

#include "StyleTestSupport.h"
#include "render/css/Style.h"

namespace lumora {
namespace {

using testing::ParsedBlock;

using testing::ExpectParsedBlocks;
using testing::TBlockCase;

// Aliases store under the name they stand for, but `inherit` stays under the name that was
// written, so word-wrap appears in one row and overflow-wrap in another. For color, `currentColor`
// means the parent's colour and becomes inherit. The keywords initial, unset and default store
// nothing, and a nested at-rule is skipped without losing the declaration after it.
TEST(StyleDispatch, NamesKeywordsAndAliases) {
  const TBlockCase cases[] = {
      {"COLOR: red", "color=#FF0000FF"},
      {"", ""},
      {"color: red; @media print { a: b } ; width: 1px", "color=#FF0000FF; width=1px"},
      {"display: BLOCK", "display=int:1"},
      {"display: \"block\"", ""},
      {"display: flow-root", "display=int:20"},
      {"font-variant: titling-caps", "font-variant=int:1"},
      {"font-variant-caps: small-caps", "font-variant=int:1"},
      {"overflow-x: hidden", ""},
      {"overflow-y: hidden", "overflow=int:1"},
      {"word-wrap: break-word", "overflow-wrap=int:1"},
      {"word-wrap: inherit", "word-wrap=inherit"},
      {"color: currentColor", "color=inherit"},
      {"width: initial; display: unset; color: default", ""},
      // vertical-align takes a keyword, else a length or percentage.
      {"vertical-align: middle", "vertical-align=int:5"},
      {"vertical-align: 10px", "vertical-align=10px"},
      {"vertical-align: -50%", "vertical-align=-50%"},
      {"vertical-align: calc(10px + 50%)", "vertical-align=calc(10px+50%)"},
      {"vertical-align: 10; vertical-align: center", ""},
      {"unknown-property: 1px", ""},
      {"background-gradient: none; -lumora-border-spacing-x: 1px", ""},
  };
  ExpectParsedBlocks(cases);
}

// Each property sets its own limits. Margins may be negative and widths may not. Opacity is
// clamped, so 1.5 becomes 1, while a font weight of 1001 is refused outright. A colour written
// #0f08 doubles each digit into 00FF0088, and 16 / 9 is stored as its quotient. An integer
// property refuses "2.0" because of how it is written, although its value is whole.
TEST(StyleDispatch, LengthsNumbersAndColours) {
  const TBlockCase cases[] = {
      {"z-index: 0", "z-index=0px"},
      {"z-index: 2.5", ""},
      {"z-index: auto", "z-index=kw0"},
      {"z-index: -3", "z-index=-3"},
      {"width: max-content", "width=kw3"},
      {"max-width: none", "max-width=kw0"},
      {"width: -1px", ""},
      {"margin-left: -1px", "margin-left=-1px"},
      {"width: 2em", "width=2em"},
      {"width: calc(10px + 50%)", "width=calc(10px+50%)"},
      {"line-height: 1.5", "line-height=1.5"},
      {"line-height: -1", ""},
      {"font-size: larger", "font-size=kw8"},
      {"flex-basis: content", "flex-basis=kw1"},
      {"row-gap: normal", "row-gap=kw0"},
      {"border-top-width: thick", "border-top-width=5px"},
      {"font-weight: bold", "font-weight=kw1"},
      {"font-weight: 650", "font-weight=650"},
      {"font-weight: 1001", ""},
      {"opacity: 1.5", "opacity=num:1"},
      {"opacity: -2", "opacity=num:0"},
      {"opacity: 50%", ""},
      {"flex-grow: 2", "flex-grow=num:2"},
      {"flex-shrink: -1", ""},
      {"aspect-ratio: 16 / 9", "aspect-ratio=num:1.7777778"},
      {"aspect-ratio: 0", ""},
      {"aspect-ratio: auto", ""},
      {"order: 2.0", ""},
      {"order: -1", "order=int:-1"},
      {"background-color: #0f08", "background-color=#00FF0088"},
      {"text-decoration-color: auto", "text-decoration-color=currentcolor"},
      {"text-emphasis-color: currentcolor", "text-emphasis-color=currentcolor"},
      {"border-left-color: currentcolor", "border-left-color=currentcolor"},
      // The outline's parts stand on their own as the border's do.
      {"outline-width: thin; outline-style: DOTTED; outline-color: #00f",
       "outline-width=1px; outline-style=int:2; outline-color=#0000FFFF"},
      {"outline-width: -1px; outline-style: wavy; outline-color: 7", ""},
  };
  ExpectParsedBlocks(cases);
}

// An alignment keyword and its modifier share one integer, and the modifier may stand before or
// after `baseline`. A span is stored as a negative line, so "span 3" becomes -3; a span below one
// and a line of 0 are refused. An image keeps its base address in a property of its own, so that a
// relative url can be resolved later.
TEST(StyleDispatch, TextListAndOwnGrammarProperties) {
  const TBlockCase cases[] = {
      {"content: 'a' counter(n, decimal)", "content=str:'a' counter(n , decimal)"},
      {"fill: url(#g) red", "fill=str:url(#g) red"},
      {"cursor: pointer", "cursor=str:pointer"},
      {"counter-increment: item", "counter-increment=strs:item"},
      {"counter-reset: a 1 b", "counter-reset=strs:a|1|b"},
      {"font-family: Arial, 'Times New Roman', serif",
       "font-family=str:Arial,Times New Roman,serif"},
      {"font-family: 12px", ""},
      {"list-style-image: url(a.png)",
       "list-style-image=str:a.png; list-style-image-baseurl=str:base/"},
      {"list-style-image: none", "list-style-image=str:; list-style-image-baseurl=str:base/"},
      {"align-items: auto", ""},
      {"align-self: auto", "align-self=int:0"},
      {"justify-self: last baseline", "justify-self=int:515"},
      {"justify-items: baseline first", "justify-items=int:259"},
      {"align-self: safe center", "align-self=int:2052"},
      {"align-self: unsafe flex-end", "align-self=int:1034"},
      {"align-self: safe stretch", ""},
      {"align-self: center center", ""},
      {"align-self: 1", ""},
      {"text-decoration-line: underline blink overline", "text-decoration-line=int:3"},
      {"text-decoration-line: none", "text-decoration-line=int:0"},
      {"text-emphasis-position: over right", "text-emphasis-position=int:-2147483644"},
      {"grid-row-start: span 3", "grid-row-start=-3"},
      {"grid-row-start: 0", ""},
      {"grid-column-end: 4", "grid-column-end=4"},
      {"grid-column-end: auto", "grid-column-end=kw0"},
      {"grid-column-end: span -2", ""},
      {"grid-column-end: main", ""},
  };
  ExpectParsedBlocks(cases);
}

// Repeats are written out in full, and minmax() becomes three entries: a marker, the minimum and
// the maximum. In the first row one repetition gives four entries, so the list holds 1 + 2 * 4 =
// 9. Code that walks such a list must step over three entries at a marker, or it will take the
// bounds for tracks.
TEST(StyleDispatch, GridTemplates) {
  const TBlockCase cases[] = {
      {"grid-template-columns: 100px repeat(2, 1fr minmax(10px, auto))",
       "grid-template-columns=lens:100px,1fr,kw32766,10px,kw0,1fr,kw32766,10px,kw0"},
      {"grid-template-rows: none", "grid-template-rows=kw0"},
      {"grid-template-rows: min-content 20%", "grid-template-rows=lens:kw1,20%"},
      {"grid-template-columns: repeat(auto-fill, 10px)", ""},
      {"grid-template-columns: repeat(0, 10px)", ""},
      {"grid-template-columns: repeat(2)", ""},
      {"grid-template-columns: repeat(2,)", ""},
      {"grid-template-columns: minmax(10px)", ""},
      {"grid-template-columns: -10px", ""},
      {"grid-template-columns: 10px foo", ""},
  };
  ExpectParsedBlocks(cases);
}

// The bound counts tracks, not entries, and only whole repetitions are taken. After the 5px track
// a repetition adds two, so 4999 of them reach 9999 and one more would pass 10000. A count of 1e30
// does not fit an integer, so it has to be limited before it is converted.
TEST(StyleDispatch, HugeRepeatCountsAreCappedInTracks) {
  TLumoraStyle block;
  block.Parse("grid-template-columns: 5px repeat(1e30, 1px minmax(1px, 2px))", "");
  const TLumoraPropertyValue& tracks = block.GetProperty(psid_grid_template_columns);
  ASSERT_EQ(tracks.Kind, pvLengthList);
  // 1 + 2 * 4999 tracks fit; the minmax() tracks take three entries each.
  EXPECT_EQ(tracks.LengthList->size(), 1u + 4999u * 4u);
  // The first repeat already uses up the bound, so the second adds nothing, yet the declaration
  // stays valid.
  block.Parse("grid-template-rows: repeat(99999, 1px) repeat(3, 2px)", "");
  EXPECT_EQ(block.GetProperty(psid_grid_template_rows).LengthList->size(), 10000u);
}

// Commas separate layers, and one bad layer drops the whole declaration. A position is split into
// a horizontal and a vertical list with matching indexes: "right 10px, center" gives 100%,50% and
// 10px,50%. `inherit` is not split and stays on the shorthand.
TEST(StyleDispatch, BackgroundLonghands) {
  const TBlockCase cases[] = {
      {"background-repeat: no-repeat, repeat-x", "background-repeat=ints:3,1"},
      {"background-repeat: no-repeat, foo", ""},
      {"background-repeat: repeat no-repeat", ""},
      {"background-clip: content-box", "background-clip=ints:2"},
      {"background-position: right 10px, center",
       "background-position-x=lens:100%,50%; background-position-y=lens:10px,50%"},
      {"background-position: left top 1px", ""},
      {"background-size: cover, 10px auto", "background-size=sizes:kw1/kw1,10px/kw0"},
      {"background-size: 10px 10px 10px", ""},
      {"background-image: url(a.png), linear-gradient(red, blue)",
       "background-image=tokens:url:a.png linear-gradient(ident:red delim:, ident:blue); "
       "background-image-baseurl=str:base/"},
      {"background-image: url(a.png) url(b.png)", ""},
      {"background-position: inherit", "background-position=inherit"},
  };
  ExpectParsedBlocks(cases);
}

// With var() the value cannot be judged yet, so even trailing junk and an unknown property name
// are kept, but `!important` is still taken off and recorded. A shorthand waits as a whole if one
// of its parts has to wait. A custom property may be empty, but it needs a name after the dashes,
// and a stray "!" makes it invalid.
TEST(StyleDispatch, DeferredAndCustomValuesAreKeptAsTokens) {
  const TBlockCase cases[] = {
      {"width: var(--a)", "width=tokens:var(ident:--a)+var"},
      {"display: var(--x) junk !important", "display=tokens:var(ident:--x) ident:junk+var!"},
      {"unknown: f(var(--x))", "unknown=tokens:f(var(ident:--x))+var"},
      {"width: calc(50vw - 10px)", "width=tokens:calc(dim:50/vw delim:- dim:10/px)+calc"},
      {"margin: 1px calc(1em + 1px)",
       "margin=tokens:dim:1/px calc(dim:1/em delim:+ dim:1/px)+calc"},
      {"--gap: 1px 2px", "--gap=tokens:dim:1/px dim:2/px"},
      {"--empty:;", "--empty=tokens:"},
      {"--: 1", ""},
      {"--x: a !b", ""},
  };
  ExpectParsedBlocks(cases);
}

// Both spellings map to one id, so the second declaration replaces the first and a lookup in
// capitals finds it.
TEST(StyleDispatch, CustomPropertyNamesIgnoreAsciiCase) {
  TLumoraStyle block;
  block.Parse("--Main: 1; --main: 2", "");
  ASSERT_EQ(block.Count(), 1);
  EXPECT_EQ(testing::DescribeValue(block.GetProperty(StrToStringId("--MAIN"))), "tokens:num:2");
}

// The starting block already sets most of the properties that the bad declarations name. A
// shorthand that stored some longhands before finding its error would therefore change the text,
// which is why shorthands have to be checked completely before they store.
TEST(StyleDispatch, InvalidValuesLeaveTheBlockUnchanged) {
  const char* before =
      "margin: 1px; background: red; font: 12px serif; flex: 1; border: 1px solid red; "
      "list-style: square; width: 5px; display: block; grid-template-rows: 1px";
  const char* invalid[] = {
      "margin: 1px 2px 3px 4px 5px",
      "background: red, url(a.png)",
      "background: center / 5",
      "font: 12px",
      "flex: 1 2 3",
      "border: 1px 2px",
      "list-style: none square url(a.png)",
      "width: auto auto",
      "display: nonsense",
      "grid-template-rows: repeat(2, 1px, 2px)",
      "opacity:",
  };
  const std::string expected = ParsedBlock(before);
  // The bad declaration comes last, where a valid one would win over the earlier value.
  for (const char* declaration : invalid)
    EXPECT_EQ(ParsedBlock(std::string(before) + "; " + declaration), expected) << declaration;
}

TEST(StyleDispatch, HostileValuesStayBounded) {
  // Within the nesting bound the var() is found at the bottom; past it the
  // parser cuts the value, and nothing may recurse without end.
  for (int depth : {200, 5000}) {
    std::string nested = "width: ";
    for (int i = 0; i < depth; ++i) nested += "f(";
    nested += "var(--a)";
    TLumoraStyle deep;
    deep.Parse(nested, "");
    EXPECT_EQ(deep.Count(), depth == 200 ? 1 : 0);
  }

  TLumoraStyle block;
  std::string layers = "background: ";
  for (int i = 0; i < 20000; ++i) layers += "url(a.png), ";
  layers += "red";
  block.Parse(layers, "");
  // No repeat was written, yet the shorthand fills in one for each layer: 20000 images and the
  // final colour layer make 20001. The lists of the background longhands thus grow with the input
  // and are not capped at this size.
  ASSERT_EQ(block.GetProperty(psid_background_repeat).Kind, pvIntegerList);
  EXPECT_EQ(block.GetProperty(psid_background_repeat).IntList->size(), 20001u);

  std::string repeats = "grid-template-rows: ";
  // Written out in full this would be 2000 * 10000 * 2, or 40 million tracks. The bound applies to
  // the whole list and not to each repeat, so the first one stops at 10000 and the rest add
  // nothing.
  for (int i = 0; i < 2000; ++i) repeats += "repeat(10000, 1px 2px) ";
  block.Parse(repeats, "");
  EXPECT_EQ(block.GetProperty(psid_grid_template_rows).LengthList->size(), 10000u);
}

}  // namespace
}  // namespace lumora
