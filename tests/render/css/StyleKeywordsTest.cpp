// Every keyword family follows its property's keyword list: the stored index
// of a word is the family's keyword of that name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/css/ComputedStyle.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/foundation/StyleTables.h"

namespace lumora {
namespace {

// One property's expected keyword list with the enum type erased. Each family has its own keyword
// enum, so indexes are kept as plain int32_t and families of different enums can sit in one array
// and go through one loop.
struct TFamily {
  int32_t Property;
  int32_t Count;  // the family's last keyword + 1
  std::vector<std::pair<std::string_view, int32_t>> Words;
};

// The last keyword pins the length of the list; the others spot-check order.
template <class TKeyword>
TFamily Family(int32_t property, std::vector<std::pair<std::string_view, TKeyword>> words,
               TKeyword last) {
  // Keyword indexes start at 0, so the last index plus one is the length the list must have. For
  // text-decoration-style, wavy is index 4, which gives a Count of 5. Passing a keyword that is
  // not the last one makes the length check fail.
  TFamily family{property, KeywordIndex(last) + 1, {}};
  // The views are stored without copying the text, so the words passed in must outlive the family.
  // The string literals used below do.
  for (const auto& [word, keyword] : words) family.Words.emplace_back(word, KeywordIndex(keyword));
  return family;
}

// Two checks work together. The word count catches a word added to or removed from a list, and the
// listed words catch a shift in order. When a keyword is added to an enum, its property's list
// must gain the word at the same position, and the last keyword given here must change if the new
// one goes at the end.
TEST(StyleKeywordsTest, EachFamilyMatchesItsKeywordList) {
  using D = TLumoraDisplay;
  using L = TLumoraListStyleType;
  using B = TLumoraBorderStyle;
  using A = TLumoraSelfAlign;
  // The template argument names the enum each property's indexes are read as. align-items and
  // justify-self are both checked against TLumoraSelfAlign with FlexEnd as the last keyword, so
  // their two lists must have the same length and cannot grow separately.
  const TFamily families[] = {
      Family<D>(psid_display,
                {{"none", D::None},
                 {"list-item", D::ListItem},
                 {"table-row-group", D::TableRowGroup},
                 {"inline-text", D::InlineText},
                 {"inline-grid", D::InlineGrid}},
                D::FlowRoot),
      Family<TLumoraCssPosition>(psid_position, {{"static", TLumoraCssPosition::Static}},
                                 TLumoraCssPosition::Fixed),
      Family<TLumoraElementFloat>(psid_float, {{"left", TLumoraElementFloat::Left}},
                                  TLumoraElementFloat::Right),
      Family<TLumoraElementClear>(psid_clear, {{"right", TLumoraElementClear::Right}},
                                  TLumoraElementClear::Both),
      Family<TLumoraCssOverflow>(psid_overflow, {{"auto", TLumoraCssOverflow::Auto}},
                                 TLumoraCssOverflow::NoContent),
      Family<TLumoraVisibility>(psid_visibility, {{"hidden", TLumoraVisibility::Hidden}},
                                TLumoraVisibility::Collapse),
      Family<TLumoraBoxSizing>(psid_box_sizing, {{"content-box", TLumoraBoxSizing::ContentBox}},
                               TLumoraBoxSizing::BorderBox),
      Family<TLumoraTextAlign>(psid_text_align,
                               {{"justify", TLumoraTextAlign::Justify},
                                {"-webkit-center", TLumoraTextAlign::WebkitCenter}},
                               TLumoraTextAlign::WebkitRight),
      Family<TLumoraVerticalAlign>(
          psid_vertical_align,
          {{"text-top", TLumoraVerticalAlign::TextTop}, {"middle", TLumoraVerticalAlign::Middle}},
          TLumoraVerticalAlign::TextBottom),
      Family<TLumoraWhiteSpace>(psid_white_space, {{"pre-line", TLumoraWhiteSpace::PreLine}},
                                TLumoraWhiteSpace::PreWrap),
      Family<TLumoraTextTransform>(psid_text_transform,
                                   {{"capitalize", TLumoraTextTransform::Capitalize}},
                                   TLumoraTextTransform::Lowercase),
      Family<TLumoraOverflowWrap>(psid_overflow_wrap,
                                  {{"break-word", TLumoraOverflowWrap::BreakWord}},
                                  TLumoraOverflowWrap::Anywhere),
      Family<L>(psid_list_style_type,
                {{"disc", L::Disc},
                 {"decimal", L::Decimal},
                 {"decimal-leading-zero", L::DecimalLeadingZero},
                 {"lower-alpha", L::LowerAlpha},
                 {"lower-greek", L::LowerGreek},
                 {"lower-roman", L::LowerRoman},
                 {"upper-alpha", L::UpperAlpha}},
                L::UpperRoman),
      Family<TLumoraListStylePosition>(psid_list_style_position,
                                       {{"inside", TLumoraListStylePosition::Inside}},
                                       TLumoraListStylePosition::Outside),
      Family<B>(psid_border_top_style,
                {{"hidden", B::Hidden}, {"solid", B::Solid}, {"double", B::Double}}, B::Outset),
      Family<TLumoraTextDecorationStyle>(psid_text_decoration_style,
                                         {{"dotted", TLumoraTextDecorationStyle::Dotted},
                                          {"dashed", TLumoraTextDecorationStyle::Dashed}},
                                         TLumoraTextDecorationStyle::Wavy),
      Family<TLumoraBorderCollapse>(psid_border_collapse,
                                    {{"collapse", TLumoraBorderCollapse::Collapse}},
                                    TLumoraBorderCollapse::Separate),
      Family<TLumoraTableLayout>(psid_table_layout, {{"auto", TLumoraTableLayout::Auto}},
                                 TLumoraTableLayout::Fixed),
      Family<TLumoraCaptionSide>(psid_caption_side, {{"top", TLumoraCaptionSide::Top}},
                                 TLumoraCaptionSide::Bottom),
      Family<TLumoraFlexDirection>(psid_flex_direction,
                                   {{"row-reverse", TLumoraFlexDirection::RowReverse}},
                                   TLumoraFlexDirection::ColumnReverse),
      Family<TLumoraFlexWrap>(psid_flex_wrap, {{"wrap", TLumoraFlexWrap::Wrap}},
                              TLumoraFlexWrap::WrapReverse),
      Family<TLumoraJustifyContent>(psid_justify_content,
                                    {{"flex-start", TLumoraJustifyContent::FlexStart},
                                     {"space-evenly", TLumoraJustifyContent::SpaceEvenly}},
                                    TLumoraJustifyContent::Stretch),
      Family<TLumoraAlignContent>(psid_align_content,
                                  {{"flex-start", TLumoraAlignContent::FlexStart},
                                   {"space-around", TLumoraAlignContent::SpaceAround}},
                                  TLumoraAlignContent::Stretch),
      Family<A>(psid_align_items, {{"normal", A::Normal}, {"stretch", A::Stretch}}, A::FlexEnd),
      Family<A>(psid_justify_self, {{"self-start", A::SelfStart}}, A::FlexEnd),
  };
  // The checks inside are EXPECTs, so one wrong family is reported and the remaining ones are
  // still examined.
  for (const TFamily& family : families) {
    const std::string_view list = PropertyKeywordList(family.Property);
    // Declared inside the loop so that its size counts the words of this family alone.
    std::vector<std::string> words;
    // The words are separated by semicolons, the same separator the lookup below is given.
    SplitString(list, words, ";", "", "");
    // Size is unsigned and Count is signed, hence the cast. The whole list is printed on failure
    // because a wrong count alone does not show which word is extra or absent.
    EXPECT_EQ(static_cast<int32_t>(words.size()), family.Count) << list;
    // The position is looked up in the raw list, not in the split words, so the expected index
    // must hold for the lookup function itself. For flex-wrap, "wrap" has to come back as 1, the
    // number a parsed declaration stores for it.
    for (const auto& [word, index] : family.Words)
      EXPECT_EQ(IndexInDelimitedList(word, list, -1, ';'), index) << word << " in " << list;
  }
}

// The table parts are the displays named "table-..." (table itself is none),
// whatever order the family lists them in.
TEST(StyleKeywordsTest, TablePartsAreTheTableDashDisplays) {
  // The display list is split once, and a word's position in it then stands for the enum value in
  // the loop.
  std::vector<std::string> words;
  SplitString(PropertyKeywordList(psid_display), words, ";", "", "");
  // Walking the whole list instead of a few samples means a display added later is covered without
  // touching this test.
  for (size_t i = 0; i < words.size(); ++i) {
    // The cast is meaningful only while the list order equals the enum order, which the test above
    // checks. If that test fails too, look at it first, because a shifted list makes the names
    // here belong to other displays.
    const auto display = static_cast<TLumoraDisplay>(i);
    // A backward search that starts at position 0 can match only at position 0, so this is a
    // prefix test. "table-row-group" gives 0 and must be a table part. "inline-grid" gives npos
    // and must not be one. Both directions are checked, so a display wrongly counted as a table
    // part fails as well.
    EXPECT_EQ(IsTablePartDisplay(display), words[i].rfind("table-", 0) == 0) << words[i];
  }
}

}  // namespace
}  // namespace lumora
