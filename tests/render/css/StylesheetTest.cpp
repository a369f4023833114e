/*
 * Parses small sheets and checks what a stylesheet keeps of them: selectors with their source
 * numbers, declaration blocks, media conditions and font faces. Parsing appends to the sheet;
 * sorting then orders the selectors by specificity and builds the index that lookups by tag, class
 * and id read. Media conditions are evaluated separately, by handing the sheet the features of a
 * screen. The later tests compare two ways of reading the same text, where blocks wait unread
 * until asked for, and bound the nesting and the memory a sheet may cost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "render/css/CssObjectPool.h"
#include "render/css/CssTokenizer.h"
#include "render/css/Stylesheet.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"
#include "render/support/HeapBytes.h"

namespace lumora {
namespace {

// Each test runs on a fixture of its own and so starts with an empty sheet. The static helpers
// take a sheet or its selectors as argument, for tests that build further ones.
class StylesheetTest : public ::testing::Test {
 protected:
  // Calls within one test add to the same sheet and continue its numbering; nothing is reset
  // between them.
  void Parse(const std::string& text, const TLumoraMediaQueryListListRef& media = nullptr) {
    Sheet.Parse(text, "http://example.org/", 0, media, true);
  }

  // The subjects' tags and first simple selectors, in list order: "p",
  // "*.c", "#a"; enough to tell the selectors of these tests apart.
  static std::string Names(const TLumoraSelectorRefs& refs) {
    std::string s;
    for (const TLumoraCssSelector* selector : refs) {
      // Only the subject, the rightmost part, is named, so "ul li" prints as "li". A subject
      // without a tag prints as "*".
      std::string name(StringIdToStr(selector->Right.TagId));
      for (const auto& simple : selector->Right.Attrs) {
        // Everything that is neither id nor class gets a colon, so [href] prints as ":href" and
        // ::before as ":before".
        const char* mark = simple.Kind == askId ? "#" : simple.Kind == askClass ? "." : ":";
        name += mark;
        name += StringIdToStr(simple.NameId);
      }
      s += (s.empty() ? "" : " ") + name;
    }
    return s;
  }

  std::string AllNames() const { return AllNames(Sheet); }
  static std::string AllNames(const TLumoraStylesheet& sheet) {
    // The sheet holds its selectors in smart pointers while Names reads raw ones. They are
    // gathered in a local vector that stays alive until Names has returned.
    std::vector<TLumoraCssSelector*> all;
    for (const auto& selector : sheet.Selectors) all.push_back(selector.get());
    const TLumoraSelectorRefs refs(all.data(), all.size());
    return Names(refs);
  }

  // The height is fixed, so two results differ only in width and a changed answer can only come
  // from a width condition.
  static TLumoraMediaFeatures Screen(float width) {
    TLumoraMediaFeatures f;
    f.MediaType = 3;
    f.Width = f.DeviceWidth = width;
    f.Height = f.DeviceHeight = 600;
    return f;
  }

  TLumoraStylesheet Sheet;
};

TEST_F(StylesheetTest, RulesShareTheirBlockAndCountOrder) {
  Parse("a, b { color: red } p {}");
  // Two selectors from the list and one from p, but only two blocks: the list shares one, and the
  // empty block of p still counts.
  ASSERT_EQ(Sheet.Selectors.size(), 3u);
  ASSERT_EQ(Sheet.Styles.size(), 2u);
  // Compares addresses: the selectors must point at the very block the sheet owns, not at an equal
  // copy.
  EXPECT_EQ(Sheet.Selectors[0]->Style, Sheet.Styles[0].get());
  EXPECT_EQ(Sheet.Selectors[1]->Style, Sheet.Styles[0].get());
  EXPECT_EQ(Sheet.Selectors[2]->Style, Sheet.Styles[1].get());
  // The order number counts selectors, not rules, so a and b of one rule get 0 and 1.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Sheet.Selectors[i]->Order, i);
  EXPECT_EQ(Sheet.Styles[0]->GetProperty(psid_color).Kind, pvColor);
  EXPECT_EQ(Sheet.Styles[0]->Count(), 1);
  EXPECT_EQ(Sheet.Styles[1]->Count(), 0);
  EXPECT_EQ(Sheet.Selectors[0]->MediaList, nullptr);
  EXPECT_EQ(Sheet.Selectors[0]->Specificity.D, 1);
}

// The invalid :bad takes the valid a down with it, and the dropped rule leaves neither a block nor
// a gap in the numbering: p gets 0. The trailing q has no block and yields nothing.
TEST_F(StylesheetTest, OneBadSelectorDropsTheRule) {
  Parse("a, :bad { color: red } p {} q");
  ASSERT_EQ(Sheet.Selectors.size(), 1u);
  EXPECT_EQ(Sheet.Styles.size(), 1u);
  EXPECT_EQ(AllNames(), "p");
  EXPECT_EQ(Sheet.Selectors[0]->Order, 0);
  EXPECT_EQ(Sheet.NextOrder, 1);
}

TEST_F(StylesheetTest, MediaRulesNestAndShareLists) {
  Parse("@media print { a {} } @media screen { @media (min-width: 500px) { b {} } c {} }");
  // One list for each condition, and one list-list for each place where rules can stand: inside
  // print, inside screen, and inside the nested block.
  ASSERT_EQ(Sheet.MediaLists.size(), 3u);
  ASSERT_EQ(Sheet.MediaListLists.size(), 3u);
  ASSERT_EQ(Sheet.Selectors.size(), 3u);
  TLumoraMediaQueryListList* print = Sheet.MediaListLists[0].get();
  TLumoraMediaQueryListList* screen = Sheet.MediaListLists[1].get();
  TLumoraMediaQueryListList* inner = Sheet.MediaListLists[2].get();
  EXPECT_EQ(print->Lists, std::vector<TLumoraMediaQueryListRef>{Sheet.MediaLists[0]});
  // A nested rule carries all the conditions around it, outermost first, so it matches only when
  // screen and the width both do.
  EXPECT_EQ(inner->Lists,
            (std::vector<TLumoraMediaQueryListRef>{Sheet.MediaLists[1], Sheet.MediaLists[2]}));
  EXPECT_EQ(Sheet.Selectors[0]->MediaList, print);
  EXPECT_EQ(Sheet.Selectors[1]->MediaList, inner);
  // After the nested block closes, c falls back to the list-list of the enclosing block.
  EXPECT_EQ(Sheet.Selectors[2]->MediaList, screen);
  // Every list a list-list holds is one of the sheet's.
  for (const auto& listList : Sheet.MediaListLists)
    for (const auto& list : listList->Lists)
      EXPECT_NE(std::find(Sheet.MediaLists.begin(), Sheet.MediaLists.end(), list),
                Sheet.MediaLists.end());

  // At 400 the screen condition holds but the 500px minimum does not, which fails the inner
  // list-list as a whole.
  Sheet.UpdateMedia(Screen(400));
  EXPECT_FALSE(print->Matches());
  EXPECT_TRUE(screen->Matches());
  EXPECT_FALSE(inner->Matches());
  Sheet.UpdateMedia(Screen(700));
  EXPECT_TRUE(inner->Matches());
}

TEST_F(StylesheetTest, RepeatedMediaConditionsShareOneList) {
  Parse(
      "@media (min-width: 500px) { a {} } @media (MIN-WIDTH: 500px) { b {} }"
      "@media (min-width:500px) { c {} } @media (min-width: 500.5px) { d {} }"
      "@media (min-width: 500px) { e {} }");
  // Only the same tokens share: case and whitespace make other tokens. The
  // blocks of one condition at one place share what their rules apply under.
  ASSERT_EQ(Sheet.MediaListLists.size(), 4u);
  // Five blocks but four conditions: the first and the last are written alike and share entry 0.
  const auto& lists = Sheet.MediaListLists;
  ASSERT_EQ(Sheet.Selectors.size(), 5u);
  EXPECT_EQ(Sheet.Selectors[0]->MediaList, lists[0].get());
  EXPECT_EQ(Sheet.Selectors[4]->MediaList, lists[0].get());
  // The lists are compared by address. The first three conditions mean the same, yet a list is
  // shared only for identical tokens.
  EXPECT_NE(lists[0]->Lists[0], lists[1]->Lists[0]);
  EXPECT_NE(lists[0]->Lists[0], lists[2]->Lists[0]);
  EXPECT_NE(lists[0]->Lists[0], lists[3]->Lists[0]);
  EXPECT_EQ(Sheet.MediaLists.size(), 4u);
  Sheet.UpdateMedia(Screen(500));
  // At a width of 500 the three spellings of 500px match and 500.5px does not.
  const std::vector<bool> expected = {true, true, true, false};
  for (size_t i = 0; i < lists.size(); ++i) EXPECT_EQ(lists[i]->Matches(), expected[i]) << i;

  // A long condition is parsed each time rather than kept as a key.
  std::string longCondition = "(min-width: 1px)";
  // Together with the first term this makes 101 terms.
  for (int i = 0; i < 100; ++i) longCondition += " and (min-width: 1px)";
  TLumoraStylesheet sheet;
  sheet.Parse("@media " + longCondition + " { a {} } @media " + longCondition + " { b {} }", "", 0,
              nullptr, true);
  // The same condition twice at the same place would give one entry if it were short; here each
  // block gets its own.
  ASSERT_EQ(sheet.MediaListLists.size(), 2u);
  EXPECT_NE(sheet.MediaListLists[0]->Lists[0], sheet.MediaListLists[1]->Lists[0]);
  sheet.UpdateMedia(Screen(500));
  EXPECT_TRUE(sheet.MediaListLists[0]->Matches());
  EXPECT_TRUE(sheet.MediaListLists[1]->Matches());
}

// None of these rules may leave a selector, list or block behind. The frames inside @keyframes are
// not taken for style rules, a @media without a block makes no list, and the font face is dropped
// because no FontFaceTarget is set.
TEST_F(StylesheetTest, IgnoredAtRules) {
  Parse(
      "@media screen; @layer a, b; @import url(x.css); @namespace svg url(x);"
      "@page { margin: 1cm } @charset \"utf-8\"; @keyframes k { from { top: 0 } }"
      "@font-face { font-family: X; src: url(x.woff) }");
  EXPECT_TRUE(Sheet.Selectors.empty());
  EXPECT_TRUE(Sheet.MediaLists.empty());
  EXPECT_TRUE(Sheet.MediaListLists.empty());
  EXPECT_TRUE(Sheet.Styles.empty());
}

// The @supports condition is not evaluated, so p is kept although its test names a nonsense value.
// A layer does not move its rules either: the numbers follow the text, and neither block adds a
// media condition.
TEST_F(StylesheetTest, SupportsAndLayerBlocksCountInPlace) {
  Parse("a {} @supports (display: nonsense) { p {} } @layer base { q {} } b {}");
  EXPECT_EQ(AllNames(), "a p q b");
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Sheet.Selectors[i]->Order, i);
    EXPECT_EQ(Sheet.Selectors[i]->MediaList, nullptr);
  }
}

TEST_F(StylesheetTest, FontFaceRulesGoToTheTarget) {
  const char* text = "@font-face { font-family: X; src: url(x.woff) } @font-face { src: url(y) }";
  // With no target set yet, the faces of this first parse are dropped.
  Parse(text);
  TLumoraFontFaceRegistry registry;
  Sheet.FontFaceTarget = &registry.Entries;
  Parse(text);
  // Of the two faces in the second parse only X arrives; the one without a family is left out.
  ASSERT_EQ(registry.Entries.size(), 1u);
  EXPECT_EQ(registry.Entries[0]->Family, "X");
  // The face carries the base address given to Parse, against which its relative src was written.
  EXPECT_EQ(registry.Entries[0]->BaseUrl, "http://example.org/");
}

TEST_F(StylesheetTest, AdoptsTheMediaOfTheWholeText) {
  // Built outside the sheet and held through a shared pointer, like the condition of a media
  // attribute that covers a whole text.
  auto attribute = std::make_shared<TLumoraMediaQueryListList>();
  attribute->Add(ParseMediaQueryList("screen"));
  Parse("a {} @media (min-width: 500px) { b {} }", attribute);
  Parse("c {}", attribute);
  // The attribute's list-list and the nested one. The second parse passes the same object again
  // and must not add it twice.
  ASSERT_EQ(Sheet.MediaListLists.size(), 2u);
  EXPECT_EQ(Sheet.MediaListLists[0], attribute);
  ASSERT_EQ(Sheet.MediaLists.size(), 2u);
  // The sheet shares the attribute's list rather than taking it away.
  EXPECT_EQ(attribute->Lists, std::vector<TLumoraMediaQueryListRef>{Sheet.MediaLists[0]});
  TLumoraMediaQueryListList* inner = Sheet.MediaListLists[1].get();
  // The nested rule repeats the adopted list in front of its own, so it still depends on the
  // attribute.
  EXPECT_EQ(inner->Lists,
            (std::vector<TLumoraMediaQueryListRef>{Sheet.MediaLists[0], Sheet.MediaLists[1]}));
  EXPECT_EQ(Sheet.Selectors[0]->MediaList, attribute.get());
  EXPECT_EQ(Sheet.Selectors[1]->MediaList, inner);
  EXPECT_EQ(Sheet.Selectors[2]->MediaList, attribute.get());
}

TEST_F(StylesheetTest, SortAndIndex) {
  Parse("#a {} p {} .c {} div {}");
  EXPECT_FALSE(Sheet.IndexBuilt);
  // Before sorting there is no index, and lookups answer with empty lists even though p has been
  // parsed.
  EXPECT_TRUE(Sheet.GetTagSelectors(psid_p).empty());
  EXPECT_TRUE(Sheet.GetUnindexedSelectors().empty());
  Sheet.SortSelectors();
  // Lowest specificity first: tags, then class, then id. p and div are equal and keep their source
  // order.
  EXPECT_EQ(AllNames(), "p div *.c *#a");
  // Sorting moves the selectors but leaves their numbers: p was second in the text and keeps 1.
  EXPECT_EQ(Sheet.Selectors[0]->Order, 1);
  EXPECT_EQ(Sheet.Selectors[1]->Order, 3);
  EXPECT_TRUE(Sheet.IndexBuilt);
  EXPECT_EQ(Names(Sheet.GetTagSelectors(psid_p)), "p");
  EXPECT_EQ(Names(Sheet.GetTagSelectors(psid_div)), "div");
  EXPECT_EQ(Names(Sheet.GetClassSelectors(StrToStringId("c"))), "*.c");
  EXPECT_EQ(Names(Sheet.GetIdSelectors(StrToStringId("a"))), "*#a");
  EXPECT_EQ(Names(Sheet.GetUnindexedSelectors()), "");
  EXPECT_TRUE(Sheet.GetTagSelectors(psid_span).empty());
  // Dropping the index returns lookups to their state before sorting: empty, not stale.
  Sheet.ClearIndex();
  EXPECT_FALSE(Sheet.IndexBuilt);
  EXPECT_TRUE(Sheet.GetIdSelectors(StrToStringId("a")).empty());
}

// Ascending specificity and, among equal ones, source order, whether a
// sheet has a few distinct specificities or more than a hundred.
TEST_F(StylesheetTest, SortKeepsSourceOrderAmongEqualSpecificities) {
  // Three kinds give 27 distinct specificities, five give 125.
  for (int kinds : {3, 5}) {
    TLumoraStylesheet sheet;
    std::string text;
    // ids, classes and tags counted down, then up again, so equal
    // specificities stand apart in the source.
    for (int round = 0; round < 2; ++round) {
      for (int n = 0; n < kinds * kinds * kinds; ++n) {
        // The first round counts down and the second up, so with 27 codes number 26 stands at
        // places 0 and 53.
        const int code = round == 0 ? kinds * kinds * kinds - 1 - n : n;
        std::string selector;
        // The code is read as three digits in base kinds: ids, classes, tags. With three kinds, 14
        // is one id, one class and two tags, giving "#i0.c0 p p".
        for (int i = 0; i < code / (kinds * kinds); ++i) selector += "#i" + std::to_string(i);
        for (int i = 0; i < code / kinds % kinds; ++i) selector += ".c" + std::to_string(i);
        for (int i = 0; i < code % kinds; ++i) selector += " p";
        // Code 0 leaves the selector empty, which would make the rule invalid; "*" has the same
        // zero specificity.
        text += (selector.empty() ? "*" : selector) + " {}\n";
      }
    }
    sheet.Parse(text, "", 0, nullptr, true);
    sheet.SortSelectors();
    ASSERT_EQ(sheet.Selectors.size(), static_cast<size_t>(2 * kinds * kinds * kinds));
    for (size_t i = 1; i < sheet.Selectors.size(); ++i) {
      const TLumoraCssSelector& a = *sheet.Selectors[i - 1];
      const TLumoraCssSelector& b = *sheet.Selectors[i];
      // Neighbours must either rise in specificity or, when equal, rise in source number; checking
      // every neighbouring pair proves the whole order.
      const int32_t rank = CompareSpecificity(a.Specificity, b.Specificity);
      EXPECT_TRUE(rank < 0 || (rank == 0 && a.Order < b.Order)) << kinds << " at " << i;
    }
  }
}

TEST_F(StylesheetTest, IndexFilesBySubjectOnly) {
  Parse(
      "ul li {} *.x {} * {} p.x#y {} .x.y {} p::before {} [href] {} :hover {} :is(.x) {}"
      "::before {} span {}");
  Sheet.SortSelectors();
  EXPECT_EQ(Names(Sheet.GetTagSelectors(psid_li)), "li");
  // In "ul li" only li is the subject. The ancestor ul is no key for the index.
  EXPECT_TRUE(Sheet.GetTagSelectors(psid_ul).empty());
  // Each selector is filed once. p.x#y is missing here because its id takes precedence over class
  // and tag, and .x.y stands under its first class only.
  EXPECT_EQ(Names(Sheet.GetClassSelectors(StrToStringId("x"))), "*.x *.x.y");
  EXPECT_TRUE(Sheet.GetClassSelectors(StrToStringId("y")).empty());
  EXPECT_EQ(Names(Sheet.GetIdSelectors(StrToStringId("y"))), "p.x#y");
  EXPECT_EQ(Names(Sheet.GetTagSelectors(psid_p)), "p:before");
  // What has neither id, class nor tag at the subject ends up here. :is(.x) does too, since the
  // class inside its argument is not used as a key.
  EXPECT_EQ(Names(Sheet.GetUnindexedSelectors()), "* *:href *:hover *:is *:before");
  // Equal specificities stay in source order within each list.
  EXPECT_EQ(Names(Sheet.GetTagSelectors(psid_span)), "span");
}

TEST_F(StylesheetTest, MediaChangeMatters) {
  Parse("a {}");
  // Without any media condition no change of features can alter the result.
  EXPECT_FALSE(Sheet.MediaChangeMatters(Screen(500), Screen(700)));
  Parse("@media (min-width: 600px) { b {} }");
  // From 500 to 700 the width crosses the 600px limit, while from 700 to 800 the condition holds
  // at both ends.
  EXPECT_TRUE(Sheet.MediaChangeMatters(Screen(500), Screen(700)));
  EXPECT_FALSE(Sheet.MediaChangeMatters(Screen(700), Screen(800)));
  Sheet.UpdateMedia(Screen(500));
  EXPECT_FALSE(Sheet.MediaListLists[0]->Matches());
  // Asking about a change must leave the stored answers alone: the condition was last updated for
  // 500 and stays false although 700 would satisfy it.
  Sheet.MediaChangeMatters(Screen(500), Screen(700));
  EXPECT_FALSE(Sheet.MediaListLists[0]->Matches());
}

TEST_F(StylesheetTest, LaterParsesContinueOrder) {
  Parse("a {} b {}");
  Sheet.SortSelectors();
  Parse("c {}");
  ASSERT_EQ(Sheet.Selectors.size(), 3u);
  // Sorting in between does not restart the numbering: a and b took 0 and 1.
  EXPECT_EQ(Sheet.Selectors[2]->Order, 2);
  // A rule parsed after sorting cannot be found by tag until the sheet is sorted again.
  EXPECT_TRUE(Sheet.GetTagSelectors(StrToStringId("c")).empty());
  Sheet.SortSelectors();
  EXPECT_EQ(Names(Sheet.GetTagSelectors(StrToStringId("c"))), "c");
}

TEST_F(StylesheetTest, ALinkedSheetStandsOnceInItsLastPlace) {
  // The third argument is the condition of the link itself and applies to every rule of the linked
  // sheet, on top of its own @media block.
  auto linked = ParseLinkedSheet(MakeCssSource("p {} .c {} @media (min-width: 600px) { div {} }"
                                               "@font-face { font-family: F; src: url(f.woff) }"),
                                 "http://example.org/css/", "screen", 0);
  ASSERT_EQ(linked->Sheet.Selectors.size(), 3u);
  // A linked sheet comes back with its index ready, before any sheet takes it in.
  EXPECT_TRUE(linked->Sheet.IndexBuilt);
  TLumoraFontFaceRegistry faces;
  Sheet.FontFaceTarget = &faces.Entries;
  Parse("p { color: red }");
  Sheet.AddLinkedSheet(linked);
  Parse("p { color: blue }");
  // Linked again: the rules move after the blue paragraph rule.
  Sheet.AddLinkedSheet(linked);
  Parse("span {}");
  Sheet.SortSelectors();

  EXPECT_EQ(Sheet.Selectors.size(), 3u);  // the sheet's own, none copied
  // The red rule, the blue rule and the linked one. Linking twice does not list the linked
  // paragraph twice.
  const TLumoraSelectorRefs paragraphs = Sheet.GetTagSelectors(psid_p);
  ASSERT_EQ(paragraphs.size(), 3u);
  const TLumoraCssSelector* linkedParagraph = paragraphs[2];
  // The selector still points at the block held by the linked sheet.
  EXPECT_EQ(linkedParagraph->Style, linked->Sheet.Styles[0].get());
  EXPECT_LT(paragraphs[0]->Order, paragraphs[1]->Order);
  EXPECT_LT(paragraphs[1]->Order, linkedParagraph->Order);
  // The later span must come after the linked rules, so the second placement also takes its
  // numbers before the rules that follow it.
  EXPECT_LT(linkedParagraph->Order, Sheet.GetTagSelectors(psid_span)[0]->Order);
  EXPECT_EQ(Names(Sheet.GetClassSelectors(StrToStringId("c"))), "*.c");
  EXPECT_EQ(Names(Sheet.GetTagSelectors(psid_div)), "div");
  // The face is registered once despite two links, with the linked sheet's own base address.
  ASSERT_EQ(faces.Entries.size(), 1u);
  EXPECT_EQ(faces.Entries[0]->BaseUrl, "http://example.org/css/");

  // The link's condition and the sheet's own are evaluated with the sheet.
  EXPECT_TRUE(Sheet.MediaChangeMatters(Screen(500), Screen(700)));
  Sheet.UpdateMedia(Screen(700));
  // The paragraph has no @media of its own; it depends on the link's "screen" alone, which fails
  // once the media type changes.
  EXPECT_TRUE(linkedParagraph->MediaList->Matches());
  TLumoraMediaFeatures print = Screen(700);
  print.MediaType = 1;
  Sheet.UpdateMedia(print);
  EXPECT_FALSE(linkedParagraph->MediaList->Matches());

  // Placed in a new sheet, it takes that sheet's numbers.
  TLumoraStylesheet next;
  next.Parse("a {} b {}", "", 0, nullptr, true);
  next.AddLinkedSheet(linked);
  next.SortSelectors();
  // a and b take 0 and 1, the three linked selectors 2 to 4, so the next free number is 5.
  EXPECT_EQ(next.GetTagSelectors(psid_p)[0]->Order, 2);
  EXPECT_EQ(next.NextOrder, 5);
}

TEST_F(StylesheetTest, NestedBlocksReadRulesLikeTheTopLevel) {
  const std::string rules =
      "x; a {} @import 'x'; b { color: red } @font-face { } c, d > e {} @page; f";
  Parse(rules);
  std::string topLevel = AllNames();
  // The stray "x;" is read as the start of the selector before a, which spoils that rule. "d > e"
  // is named by its subject e, and f has no block.
  EXPECT_EQ(topLevel, "b c e");
  TLumoraStylesheet nested;
  nested.Parse("@supports (x) { " + rules + " }", "", 0, nullptr, true);
  EXPECT_EQ(AllNames(nested), topLevel);
  // A block cut off by the end of the text still holds its rules.
  TLumoraStylesheet unclosed;
  unclosed.Parse("@media screen { a { color: red } b {", "", 0, nullptr, true);
  // Both a and the unfinished b count, although neither b nor the @media block is closed.
  EXPECT_EQ(unclosed.Selectors.size(), 2u);
}

TEST_F(StylesheetTest, DeeplyNestedBlocksAreCut) {
  std::string media, supports, closers;
  for (int i = 0; i < 600; ++i) {
    media += "@media screen {";
    supports += "@supports (x) {";
    closers += "}";
  }
  Parse(media + "a {}" + closers + " b {}");
  Parse(supports + "c {}" + closers + " d {}");
  // Rules 600 levels down are dropped, but the closing braces still pair up, so b and d after them
  // are read as top-level rules.
  EXPECT_EQ(AllNames(), "b d");
  EXPECT_LE(Sheet.MediaListLists.size(), 257u);
}

TEST_F(StylesheetTest, DeepSiblingMediaRulesStayInProportionToTheText) {
  // Every sibling deep inside would repeat all 255 enclosing lists; past the
  // sheet's budget the nested rules are dropped, later top-level ones kept.
  std::string text, closers;
  for (int i = 0; i < 255; ++i) {
    text += "@media screen {";
    closers += "}";
  }
  // Each sibling repeats the 255 enclosing lists, so the budget runs out roughly 100 siblings
  // before the last one.
  const size_t siblings = kMaxRepeatedMediaLists / 255 + 100;
  // A different width each time keeps the siblings from sharing one list-list.
  for (size_t i = 0; i < siblings; ++i)
    text += "@media (min-width: " + std::to_string(i) + "px) { a {} }";
  Parse(text + closers + " @media print { b {} }");
  size_t repeated = 0;
  // One list of each list-list is its own condition; only the others are repeats and count against
  // the budget.
  for (const auto& listList : Sheet.MediaListLists) repeated += listList->Lists.size() - 1;
  EXPECT_LE(repeated, kMaxRepeatedMediaLists);
  ASSERT_GE(Sheet.Selectors.size(), 2u);
  // All siblings plus b would make siblings + 1, so at least one was dropped.
  EXPECT_LT(Sheet.Selectors.size(), siblings + 1);
  // The 255 enclosing conditions and the sibling's own.
  EXPECT_EQ(Sheet.Selectors.front()->MediaList->Lists.size(), 256u);
  EXPECT_EQ(AllNames().substr(AllNames().size() - 2), " b");
  EXPECT_EQ(Sheet.Selectors.back()->MediaList->Lists.size(), 1u);
}

// A text is read from its folded tokens in place; the rule-list parser's
// rules, which ParseRules reads, must give the same sheet.
TEST_F(StylesheetTest, TextAndRuleListReadTheSame) {
  // Flattens a sheet into one string: names, then for each selector its number, specificity,
  // property count and media depth, then the totals. Any difference between the two readings shows
  // up as a text difference.
  const auto summary = [](const TLumoraStylesheet& sheet, const TLumoraFontFaceEntryList& fonts) {
    std::string s = AllNames(sheet) + " |";
    for (const auto& selector : sheet.Selectors) {
      const TLumoraSpecificity& p = selector->Specificity;
      s += " " + std::to_string(selector->Order) + ":" + std::to_string(p.B) + "," +
           std::to_string(p.C) + "," + std::to_string(p.D) + "/" +
           std::to_string(selector->Style->Count()) + "/" +
           std::to_string(selector->MediaList ? selector->MediaList->Lists.size() : 0);
    }
    return s + " | " + std::to_string(sheet.Styles.size()) + " " +
           std::to_string(sheet.MediaListLists.size()) + " " + std::to_string(fonts.size());
  };
  const char* samples[] = {
      "<!-- a { color: red } --> b{margin:1px 2px}<!--",
      "@media screen { a, b > c { color: red; x } } @import 'x' d:hover{}",
      "@font-face { font-family: x; src: url(a.woff) } e { padding: 0 !important }",
      "f { g: h; } } i ) { color: blue } @media (min-width: 1px) { j {",
      "@supports (x) { @layer y { k, [l=m] { color: #fff } } } n;{} o{",
      "p { background: url( 'x' ) red; font: 12px/1 \"a b\", serif } q ",
      "-->",
      "",
  };
  for (const char* text : samples) {
    TLumoraFontFaceEntryList fontsA, fontsB;
    TLumoraStylesheet a, b;
    // The targets must be set before parsing, or both sheets would drop their faces and agree for
    // the wrong reason.
    a.FontFaceTarget = &fontsA;
    b.FontFaceTarget = &fontsB;
    a.Parse(text, "", 0, nullptr, true);
    b.ParseRules(TokenizeCss(text), "", 0, nullptr, true);
    EXPECT_EQ(summary(a, fontsA), summary(b, fontsB)) << text;
  }
}

// A rule block of a parsed sheet waits to be read until something asks for
// its declarations, and then holds exactly what reading it at once gives:
// the text it is cut from is read at the block's own depth, between its
// braces, whatever comments, strings and nesting stand at its edges.
TEST_F(StylesheetTest, BlocksReadWhenFirstAskedForHoldWhatTheyHoldReadAtOnce) {
  // 300 nested parentheses, used once inside @media and once at the top level, so a late read that
  // started from the wrong depth could give another value.
  const std::string deepValue = "--deep: " + std::string(300, '(') + "1" + std::string(300, ')');
  const std::string sheets[] = {
      "a { color: red; margin: 1px 2px !important } b{}",
      "c { /* x */ color: blue /* } */ } d { padding: 0/**/}",
      "e { content: '}'; background: url(x.png) no-repeat } f { font: 12px/1 \"a b\", serif }",
      "g { width: calc(1em + 2px); --x: { y }; color: var(--x); margin: calc(50% - 1vw) }",
      "@media screen { h { padding: 0 } @media (min-width: 1px) { i, j { margin: 0 } } }",
      "@supports (x) { @layer y { k { counter-reset: n 2; COUNTER-increment: m } } }",
      "l { c\\6F lor: red; x: \\\n y; border: 1px solid } m { color: green",
      "@media print { n { " + deepValue + "; color: red } }",
      "o { " + deepValue + " } p { list-style: url(a.png) }",
  };
  for (const std::string& text : sheets) {
    TLumoraStylesheet deferred, atOnce;
    // Has to be set before Parse, which decides there whether a block is read or left waiting.
    atOnce.DeferBlocks = false;
    deferred.Parse(text, "http://example.org/a/", 0, nullptr, true);
    atOnce.Parse(text, "http://example.org/a/", 0, nullptr, true);
    ASSERT_EQ(deferred.Styles.size(), atOnce.Styles.size()) << text;
    for (size_t i = 0; i < atOnce.Styles.size(); ++i) {
      EXPECT_FALSE(atOnce.Styles[i]->IsDeferred());
      // Checked before the comparison, because describing the block asks for its declarations and
      // so reads it.
      EXPECT_TRUE(deferred.Styles[i]->IsDeferred()) << text;
      EXPECT_EQ(testing::DescribeBlock(*deferred.Styles[i]),
                testing::DescribeBlock(*atOnce.Styles[i]))
          << text;
      EXPECT_FALSE(deferred.Styles[i]->IsDeferred());
    }
  }
}

// Matching asks every candidate rule whether it sets a counter: a block
// that names none answers unread, one that may reads its declarations.
TEST_F(StylesheetTest, ACounterQuestionReadsOnlyBlocksThatMayNameOne) {
  Parse("a { color: red } b { -x-Counter-Reset: none; color: red } c { counter-increment: n }");
  ASSERT_EQ(Sheet.Styles.size(), 3u);
  // The first block contains no counter name, so both questions are answered without reading it.
  for (int32_t id : {psid_counter_reset, psid_counter_increment})
    EXPECT_EQ(Sheet.Styles[0]->GetProperty(id).Kind, pvNone);
  EXPECT_TRUE(Sheet.Styles[0]->IsDeferred());
  EXPECT_EQ(Sheet.Styles[1]->GetProperty(psid_counter_reset).Kind, pvNone);
  // The name inside -x-Counter-Reset is enough to have the block read, although it sets no
  // counter. The check may read too much but must not miss a block.
  EXPECT_FALSE(Sheet.Styles[1]->IsDeferred());
  EXPECT_EQ(Sheet.Styles[2]->GetProperty(psid_counter_increment).Kind, pvStringList);
  // Any other property needs the declarations, so asking for the colour ends the wait.
  EXPECT_EQ(Sheet.Styles[0]->GetProperty(psid_color).Kind, pvColor);
  EXPECT_FALSE(Sheet.Styles[0]->IsDeferred());
}

// A large sheet of ordinary rules keeps a few bytes of parsed rules for each
// byte of its text, and parsing it never holds much more than it keeps.
TEST_F(StylesheetTest, AHugeSheetKeepsAFewBytesPerByteOfText) {
  std::string text;
  // Rules are added until the text reaches 1 MiB.
  for (int i = 0; text.size() < (size_t{1} << 20); ++i) {
    const std::string n = std::to_string(i);
    // The running number makes every class and id a new word, so sharing names cannot flatter the
    // result. The colour stays between 100000 and 999999, six digits that are always a valid hex
    // colour.
    text += ".k" + n + " > p:hover, #i" + n + " .x { color: #" +
            std::to_string(100000 + i % 900000) + "; margin: " + std::to_string(i % 9) + "px " +
            std::to_string(i % 7) + "px }\n";
  }
  // Taken before the text is moved into the source, after which its size could not be relied on.
  const double bytes = static_cast<double>(text.size());
  TLumoraCssSourceRef source = MakeCssSource(std::move(text));
  // Earlier tests may have left a higher peak, which would otherwise be charged to this parse.
  ResetPooledPeak();
  const TLumoraPoolUsage before = PoolUsage();
  // Measured after the source exists, so its text is not part of what the sheet is said to keep.
  const size_t heldBefore = testing::HeldBytes();
  const std::shared_ptr<TLumoraLinkedSheet> linked = ParseLinkedSheet(std::move(source), "", "", 0);
  const TLumoraPoolUsage after = PoolUsage();
  // Besides the text it keeps, the sheet holds the few numbers of each
  // waiting selector and rule, the index and the words; parsed whole, each
  // rule took more than ten times its text.
  const double kept = static_cast<double>(testing::HeldBytes() - heldBefore) / bytes;
  // The peak during parsing less the cells in use beforehand, for each byte of text.
  const double pooledPeak = static_cast<double>(after.PeakCellBytes - before.CellBytes) / bytes;
  EXPECT_LT(kept, 3.0);
  EXPECT_LT(pooledPeak, 1.0);
  EXPECT_TRUE(linked->Sheet.Waits());
  // Every number handed out belongs to a selector still waiting, and none has been made into a
  // full rule.
  EXPECT_EQ(linked->Sheet.WaitingCount(), static_cast<size_t>(linked->Sheet.NextOrder));
  EXPECT_EQ(linked->Sheet.MadeRuleCount(), 0u);
}

}  // namespace
}  // namespace lumora
