// Crash-only checks for the rule side and the declaration side: texts built
// from pieces of real CSS must come through selectors, media queries, style
// sheets, declaration blocks, images and font-face rules without a crash, a
// hang or a sanitizer report.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "render/css/CssParser.h"
#include "render/css/FontFace.h"
#include "render/css/Gradient.h"
#include "render/css/MediaQuery.h"
#include "render/css/Style.h"
#include "render/css/Stylesheet.h"

namespace lumora {
namespace {

// Words and marks that the grammars look at, so random runs reach deep
// into every branch instead of failing at the first token.
const std::vector<std::string>& Pieces() {
  // Built once, on the first call, and kept until the program ends, so callers may hold the
  // returned reference.
  static const std::vector<std::string> pieces = [] {
    // One text, the pieces separated by "`", which no piece holds.
    const std::string all =
        "a`p`*`|`.x`#y`[`]`=`~=`|=` i` s`:`::`before`hover`is(`not(`nth-child(`2n+1` of `lang(`(`"
        ")`{`}`;`,` `>`+`~`/`!important`@media `@supports `@layer `@font-face `@import `screen`"
        " and ` or `not `only `(width`<`<=`>=`min-width:`aspect-ratio:`16/9`resolution:`2x`"
        "orientation:`portrait`infinite`1px`-3em`50%`0`1.5`1e30`red`#abc`rgb(1,2,3`none`inherit`"
        "auto`url(a.png)`url('b')`format('woff')`local(x)`src:`font-family:`font-weight:`margin:`"
        "background:`font:`border:`flex:`grid-template-columns:`repeat(`minmax(`1fr`span`"
        "grid-row:`list-style:`text-decoration:`border-radius:`linear-gradient(`radial-gradient(`"
        "conic-gradient(`to `left`top`at `circle`from `90deg`in oklch`longer hue`var(--a)`"
        "calc(1vw + 1px)`--x:`'str'`\"s\"`\\`/*`*/";
    std::vector<std::string> split;
    size_t start = 0;
    // Takes the text before each separator. The last piece has no separator after it, so the line
    // below the loop adds it: \"a`p`*\" gives a and p here and * there. Spaces belong to the
    // pieces and are kept.
    for (size_t end; (end = all.find('`', start)) != std::string::npos; start = end + 1)
      split.push_back(all.substr(start, end - start));
    split.push_back(all.substr(start));
    return split;
  }();
  return pieces;
}

// Joins the picks with nothing between them, so neighbours can merge into new tokens: 1px followed
// by 0 reads as 1px0. A pick is a raw mt19937 number modulo the list size, so a seed gives the
// same texts everywhere, but adding a piece changes them.
std::string RandomText(std::mt19937& random, size_t pieces) {
  std::string text;
  for (size_t i = 0; i < pieces; ++i) text += Pieces()[random() % Pieces().size()];
  return text;
}

// Real sizes, wider than high, give the media queries numbers to compare against; ReadEveryWay
// sets them against default features to look for a change.
TLumoraMediaFeatures Screen() {
  TLumoraMediaFeatures features;
  features.MediaType = 3;
  features.Width = 800;
  features.Height = 600;
  features.DeviceWidth = 800;
  features.DeviceHeight = 600;
  features.Color = 8;
  features.Resolution = 96;
  return features;
}

// Sends one text through each parser whatever its grammar, so most of it is malformed for any one
// of them. Results are dropped: the check is that each call returns.
void ReadEveryWay(const std::string& text) {
  // Declared before the sheet, which points into its Entries, so that it is destroyed after the
  // sheet.
  TLumoraFontFaceRegistry registry;
  TLumoraStylesheet sheet;
  // Must be set before Parse, so that font-face rules met while parsing have a list to go to.
  sheet.FontFaceTarget = &registry.Entries;
  sheet.Parse(text, "http://example.org/", 0, nullptr, true);
  // Parses into the same sheet again, now without a base address and with an empty media list, so
  // sorting and the media update work on rules of both passes.
  sheet.Parse(text, "", 1, std::make_shared<TLumoraMediaQueryListList>(), true);
  sheet.SortSelectors();
  sheet.UpdateMedia(Screen());
  sheet.MediaChangeMatters(Screen(), TLumoraMediaFeatures());

  TLumoraStyle block;
  block.Parse(text, "");
  TLumoraStyle combined;
  combined.Combine(block);

  // The result is used without a null check, so the parser has to return a list for any text,
  // however broken.
  ParseMediaQueryList(text)->Evaluate(Screen());

  TLumoraCssTokenList tokens = ParseCssText(text, cssProcessFold | cssProcessRemoveWhitespace);
  ParseSelectorList(tokens, spoForgiving, 0);
  // Tries each top-level token as an image, not just url and gradient functions, so the image
  // parser must turn down other kinds.
  for (const TLumoraCssToken* token : tokens) ParseCssImage(token);
  ParseFontFaceRule(tokens, "");
}

TEST(CssEngineFuzz, RandomRunsOfCssPieces) {
  // The fixed seed repeats the same 600 texts on each run, so a failure can be reproduced. Each
  // text has 1 to 40 pieces and is never empty.
  std::mt19937 random(20261214);
  for (int round = 0; round < 600; ++round) ReadEveryWay(RandomText(random, 1 + random() % 40));
}

// Every property the dispatcher knows, each given random values.
TEST(CssEngineFuzz, RandomValuesForEveryProperty) {
  // The last two names take other routes: a custom property, and a name that is no CSS property.
  const char* const properties[] = {"display",
                                    "font-variant",
                                    "vertical-align",
                                    "border-top-style",
                                    "z-index",
                                    "width",
                                    "max-height",
                                    "line-height",
                                    "font-size",
                                    "flex-basis",
                                    "row-gap",
                                    "margin-left",
                                    "padding-top",
                                    "border-left-width",
                                    "font-weight",
                                    "color",
                                    "background-color",
                                    "text-decoration-color",
                                    "opacity",
                                    "flex-grow",
                                    "aspect-ratio",
                                    "order",
                                    "list-style-image",
                                    "font-family",
                                    "grid-row-start",
                                    "content",
                                    "counter-reset",
                                    "align-self",
                                    "justify-items",
                                    "text-decoration-line",
                                    "text-emphasis-position",
                                    "grid-template-columns",
                                    "background-image",
                                    "background-position",
                                    "background-size",
                                    "background-repeat",
                                    "background",
                                    "border",
                                    "border-top",
                                    "outline",
                                    "border-width",
                                    "border-style",
                                    "border-color",
                                    "border-radius",
                                    "border-top-left-radius",
                                    "border-spacing",
                                    "margin",
                                    "padding",
                                    "list-style",
                                    "font",
                                    "text-decoration",
                                    "text-emphasis",
                                    "flex",
                                    "flex-flow",
                                    "gap",
                                    "grid-column",
                                    "grid-row",
                                    "word-wrap",
                                    "overflow-x",
                                    "--custom",
                                    "unknown"};
  std::mt19937 random(141220);
  for (int round = 0; round < 3000; ++round) {
    const char* property = properties[random() % std::size(properties)];
    std::string value = RandomText(random, 1 + random() % 8);
    TLumoraStyle block;
    // The value may hold ; or } and so end its declaration early and start another. The block can
    // then store properties other than the chosen one, or none.
    block.Parse(std::string(property) + ": " + value, "");
    // Gives the same value straight to the property, past the declaration parser, so a ; stays
    // inside it. The last flag is on in even rounds.
    block.AddProperty(StrToStringId(property), value, "", round % 2 == 0);
    // Goes through the stored ids instead of the chosen name, since a shorthand is stored under
    // other ids.
    for (int32_t id : block.PropertyIds()) {
      const TLumoraPropertyValue& stored = block.GetProperty(id);
      // Values not kept as tokens have a null Tokens and cannot be fed back, so they are passed
      // over.
      if (stored.Tokens) block.AddParsedProperty(id, *stored.Tokens, "", false);
    }
  }
}

}  // namespace
}  // namespace lumora
