// The walk's candidate lists: one look-up gives each sheet's list for an
// element, equal to the list merged for that sheet alone, with keys compared
// exactly and the cache starting afresh past its bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DomTestSupport.h"
#include "render/dom/SelectorMatchingCandidates.h"
#include "render/foundation/Limits.h"

namespace lumora {
namespace {

using testing::BuildPage;

// The selectors of a list, for comparing lists.
std::vector<const TLumoraCssSelector*> SelectorsOf(std::span<const TLumoraCandidate> list) {
  std::vector<const TLumoraCssSelector*> selectors;
  for (const TLumoraCandidate& candidate : list) selectors.push_back(candidate.Selector);
  return selectors;
}

std::vector<const TLumoraCssSelector*> Collected(const TLumoraStylesheet& sheet,
                                                 const TLumoraHtmlTag& element) {
  std::vector<TLumoraCssSelector*> selectors;
  CollectCandidates(sheet, element.GetTag(), element.GetId(), element.GetClassIds(), selectors);
  return {selectors.begin(), selectors.end()};
}

class CandidateCacheTest : public ::testing::Test {
 protected:
  void Build(const std::string& html, const std::string& first, const std::string& second) {
    Root = BuildPage(Document, html);
    First.Parse(first, "", 0, nullptr, true);
    First.SortSelectors();
    Second.Parse(second, "", 0, nullptr, true);
    Second.SortSelectors();
  }
  // Every tagged element below the root, in document order.
  std::vector<TLumoraHtmlTag*> Elements() const {
    std::vector<TLumoraHtmlTag*> elements;
    std::vector<TLumoraElement*> pending{Root};
    while (!pending.empty()) {
      TLumoraElement* element = pending.back();
      pending.pop_back();
      if (TLumoraHtmlTag* tag = element->AsHtmlTag()) elements.push_back(tag);
      const TLumoraElementList& children = element->GetChildren();
      for (size_t i = children.size(); i > 0; --i) pending.push_back(children[i - 1]);
    }
    return elements;
  }
  // Each element's lists from one look-up for both sheets equal the lists
  // merged for each sheet alone, the second look-up of a kind as the first.
  void ExpectListsOfEachSheet(TLumoraCandidateCache& cache) {
    TLumoraStylesheet* const sheets[] = {&First, &Second};
    for (int pass = 0; pass < 2; ++pass) {
      for (const TLumoraHtmlTag* element : Elements()) {
        const TLumoraCandidateLists lists = cache.Get(sheets, *element);
        ASSERT_EQ(lists.size(), 2u);
        const std::string at = element->GetAttribute("id", "?") + " pass " + std::to_string(pass);
        EXPECT_EQ(SelectorsOf(lists[0]), Collected(First, *element)) << at;
        EXPECT_EQ(SelectorsOf(lists[1]), Collected(Second, *element)) << at;
        // The second sheet alone is a key of its own.
        const TLumoraCandidateLists alone = cache.Get({sheets + 1, 1}, *element);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(SelectorsOf(alone[0]), Collected(Second, *element)) << at;
      }
    }
  }

  TLumoraDocument Document{nullptr};
  TLumoraStylesheet First;
  TLumoraStylesheet Second;
  TLumoraHtmlTag* Root = nullptr;
};

// Elements that differ only in their id, the order or number of their
// classes, or an id one sheet files rules under get lists of their own.
TEST_F(CandidateCacheTest, EachSheetsListForEachKindOfElement) {
  Build(
      "<p id=p0></p><p id=p1 class=a></p><p id=p2 class='a b'></p><p id=p3 class='b a'></p>"
      "<p id=p4 class='a b c'></p><p id=only2></p><p id=only1 class=a></p><span id=s1 class=a>"
      "</span><p id=both class=b></p>",
      "p { width: 1px } .a { width: 2px } p.b { width: 3px } #only1 { width: 4px } #both { width: 5px } [title] { width: 6px }",
      "p.a.b { width: 1px } .c { width: 2px } #only2, #both { width: 3px } span, p { width: 4px } *::before { width: 5px }");
  TLumoraCandidateCache cache;
  ExpectListsOfEachSheet(cache);
}

// Known answers belong to the kind of element: a rule whose answer reads
// only the tag and classes keeps it; one that reads more keeps none.
TEST_F(CandidateCacheTest, KnownAnswersFollowTheKindOfElement) {
  Build("<p id=plain></p><p id=classed class=a></p>", "p.a { width: 1px } p:first-child { width: 2px }",
        "p[title] { width: 1px }");
  TLumoraCandidateCache cache;
  TLumoraStylesheet* const sheets[] = {&First, &Second};
  for (const char* id : {"plain", "classed", "plain"}) {
    const auto& element = *static_cast<TLumoraHtmlTag*>(testing::ById(Document, id));
    const TLumoraCandidateLists lists = cache.Get(sheets, element);
    const bool classed = std::string_view(id) == "classed";
    ASSERT_EQ(lists[0].size(), classed ? 2u : 1u) << id;
    // p.a matches every p of class a whatever else it holds.
    if (classed) {
      EXPECT_GT(lists[0].front().Known, 0) << id;
    }
    EXPECT_LT(lists[0].back().Known, 0) << id;
    ASSERT_EQ(lists[1].size(), 1u) << id;
    EXPECT_NE(lists[1][0].AttributeId, -1) << id;
  }
}

// Past the bound on kinds of element the cache starts afresh: lists made
// before and after stay those of their elements.
TEST_F(CandidateCacheTest, ListsStayExactPastTheBoundOnKinds) {
  const int kinds = static_cast<int>(kMaxCandidateLists) + 100;
  std::string html;
  for (int i = 0; i < kinds; ++i)
    html += "<p id=p" + std::to_string(i) + " class='c" + std::to_string(i % 64) + " d" +
            std::to_string(i) + "'></p>";
  Build(html, "p { width: 1px } .c3 { width: 2px } .d4000 { width: 3px }", ".c5 { width: 1px } .d7 { width: 2px }");
  TLumoraCandidateCache cache;
  ExpectListsOfEachSheet(cache);
}

// Lists past the length kept are scanned for each element: without an
// ancestor filter they hold, in the same merged order, the rules of the
// collected list whose subject may name the element's tag.
TEST_F(CandidateCacheTest, ScannedListsAreTheCollectedOnesForTheTag) {
  std::string first, second;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    first += ".k" + n + " * { width: 1px } p.a:nth-child(" + n + ") { width: 2px } ";
    second += "[title] { width: 1px } .a { width: 2px } span.a { width: " + n + "px } ";
  }
  Build("<p id=p class=a></p><span id=s class='a b' title=t></span>", first, second);
  TLumoraCandidateCache cache;
  TLumoraStylesheet* const sheets[] = {&First, &Second};
  for (const char* id : {"p", "s", "p"}) {
    const auto& element = *static_cast<TLumoraHtmlTag*>(testing::ById(Document, id));
    const TLumoraCandidateLists lists = cache.Get(sheets, element);
    ASSERT_EQ(lists.size(), 2u);
    const TLumoraStylesheet* each[] = {&First, &Second};
    for (size_t sheet = 0; sheet < 2; ++sheet) {
      std::vector<const TLumoraCssSelector*> wanted;
      for (const TLumoraCssSelector* selector : Collected(*each[sheet], element))
        if (selector->Right.TagId == StarStringId || selector->Right.TagId == element.GetTag())
          wanted.push_back(selector);
      EXPECT_GT(Collected(*each[sheet], element).size(), TLumoraCandidateCache::ScannedPast) << id;
      EXPECT_EQ(SelectorsOf(lists[sheet]), wanted) << id << " sheet " << sheet;
    }
  }
}

}  // namespace
}  // namespace lumora
