/*
 * Pins down the keyword lists and shorthand rows of the style tables by exact position and size. A
 * keyword is identified by its index in a semicolon-separated list, and a shorthand by an ordered
 * row of longhand ids, so reordering either one fails here even when the contents stay the same.
 */
#include <gtest/gtest.h>

#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/foundation/StyleTables.h"

namespace lumora {
namespace {

TEST(StyleTables, KeywordPositionsAreFixed) {
  const std::string_view display = PropertyKeywordList(psid_display);
  struct Case {
    const char* word;
    int32_t index;
  } cases[] = {{"none", 0},  {"block", 1}, {"inline", 2}, {"list-item", 5},
               {"table", 6}, {"flex", 16}, {"grid", 18},  {"flow-root", 20}};
  // Inserting a word anywhere but at the end shifts each later index.
  for (const Case& c : cases)
    EXPECT_EQ(IndexInDelimitedList(c.word, display, -1, ';'), c.index) << c.word;
  // SplitString drops empty items while IndexInDelimitedList counts them, so 21 words fit with
  // flow-root at index 20.
  std::vector<std::string> words;
  SplitString(display, words, ";", "", "");
  EXPECT_EQ(words.size(), 21u);

  // A property without keywords gives an empty list.
  EXPECT_EQ(PropertyKeywordList(psid_width), "");
  EXPECT_EQ(PropertyKeywordList(psid_border_left_style),
            PropertyKeywordList(psid_border_top_style));
  EXPECT_EQ(IndexInDelimitedList("wavy", PropertyKeywordList(psid_text_decoration_style), -1, ';'),
            4);
  EXPECT_EQ(IndexInDelimitedList("flex-end", PropertyKeywordList(psid_justify_self), -1, ';'), 10);
}

TEST(StyleTables, ShorthandRows) {
  EXPECT_EQ(ShorthandLonghandsOf(psid_border_radius), nullptr);
  EXPECT_EQ(ShorthandLonghandsOf(psid_border_spacing), nullptr);
  const std::vector<int32_t>* background = ShorthandLonghandsOf(psid_background);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->size(), 9u);
  EXPECT_EQ(background->front(), psid_background_color);
  EXPECT_EQ(background->back(), psid_background_clip);
  for (int32_t id : *background) EXPECT_NE(id, psid_background_image_baseurl);
  // Vector equality checks order as well as membership.
  const std::vector<int32_t> font = {psid_font_style, psid_font_variant, psid_font_weight,
                                     psid_font_size,  psid_line_height,  psid_font_family};
  EXPECT_EQ(*ShorthandLonghandsOf(psid_font), font);
  EXPECT_EQ(ShorthandLonghandsOf(psid_border)->size(), 12u);
  EXPECT_EQ(ShorthandLonghands().size(), 21u);
}

}  // namespace
}  // namespace lumora
