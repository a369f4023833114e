// Styling on shapes built to make it slow or large: the steps a whole
// styling takes stay in proportion to the page, long selectors keep a
// bounded chain, what matching remembers between elements never changes an
// answer, and generated text and custom properties hold a bounded size.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DomTestSupport.h"
#include "render/css/CustomProperties.h"
#include "render/dom/ElText.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/Limits.h"
#include "tools/support/HostileShapes.h"

namespace lumora {
namespace {

std::string Repeat(std::string_view unit, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

std::string Page(std::string_view css, const std::string& body) {
  return "<!DOCTYPE html><html><head><style>" + std::string(css) + "</style></head><body>" + body +
         "</body></html>";
}

// The built-in sheet's selectors; with no user sheet, every other selector
// that styles an element is the page's own.
std::set<const TLumoraCssSelector*> MasterSelectors(const TLumoraDocument& document) {
  std::set<const TLumoraCssSelector*> master;
  for (const auto& selector : document.GetMasterSheet().Selectors) master.insert(selector.get());
  return master;
}

// The elements a rule of the page's own sheet was used on.
int CountStyledByAuthorRule(TLumoraDocument& document) {
  const std::set<const TLumoraCssSelector*> master = MasterSelectors(document);
  int count = 0;
  for (TLumoraElement* element : document.GetElements())
    for (const TLumoraUsedSelector& used : element->GetUsedSelectors())
      if (used.Used && master.count(used.Selector()) == 0) ++count;
  return count;
}

TEST(HostileMatchingTest, StylingStepsStayInProportionToThePage) {
  struct TCase {
    const char* Name;
    std::string Html;
    int Styled;  // elements the author rule applies to
  };
  const std::string deep = Repeat("<div>", 100) + Repeat("<span></span>", 1000);
  const std::string items = "<ul>" + Repeat("<li class=a></li>", 2000) + "</ul>";
  const TCase cases[] = {
      {"absent ancestor", Page("p div div div span { color: red }", deep), 0},
      {"present ancestors", Page("body div div div span { color: red }", deep), 1000},
      {"failing child link", Page("html > div div div span { color: red }", deep), 0},
      {"unclosed lists", Page("", Repeat("<ul><li>", 2000)), 0},
      {"absent earlier sibling", Page("p ~ li { color: red }", items), 0},
      {"earlier sibling", Page("li ~ li { color: red }", items), 1999},
      {"previous sibling", Page("li + li { color: red }", items), 1999},
      {"nth of class", Page(":nth-child(2n of .a) { color: red }", items), 1000},
      {"nth last of sibling", Page("li:nth-last-child(odd of li ~ li) { color: red }", items),
       1000},
  };
  for (const TCase& c : cases) {
    auto document = TLumoraDocument::CreateFromString(c.Html, nullptr, "", "");
    const int64_t elements = document->ElementCount();
    EXPECT_LE(document->GetMatchState().StepsSpent(), 100 * elements) << c.Name;
    EXPECT_EQ(CountStyledByAuthorRule(*document), c.Styled) << c.Name;
  }
}

// The bytes of text the generated elements' runs hold.
int64_t GeneratedTextHeld(TLumoraDocument& document) {
  int64_t bytes = 0;
  for (TLumoraElement* element : document.GetElements())
    if (element->IsText() && element->GetParent() && element->GetParent()->IsGenerated())
      bytes += static_cast<int64_t>(static_cast<TLumoraElText*>(element)->GetRunText().size());
  return bytes;
}

// The tokens the elements' computed custom properties hold themselves.
int64_t CustomTokensHeld(TLumoraDocument& document) {
  int64_t tokens = 0;
  for (TLumoraElement* element : document.GetElements())
    if (TLumoraHtmlTag* tag = element->AsHtmlTag())
      tokens += tag->GetCustomPropertyTable().OwnTokenCount();
  return tokens;
}

TEST(HostileMatchingTest, GeneratedTextAndCustomPropertiesHoldABoundedSize) {
  const std::string uses = Repeat(" attr(data-x)", 1000);
  const std::string megabyte(1000000, 'x');
  // Forty levels: --top stands for 2^40 tokens.
  const std::string fanOut = "div { " + testing::VarFanOutDeclarations(40) + " }";
  struct TCase {
    const char* Name;
    std::string Html;
    int64_t (*Measure)(TLumoraDocument&);
    int64_t Bound;
  };
  const TCase cases[] = {
      {"attr() of 1 MB 1,000 times",
       Page("div::before { content:" + uses + " }", "<div data-x=" + megabyte + "></div>"),
       GeneratedTextHeld, static_cast<int64_t>(kMaxGeneratedTextBytes)},
      {"the same before and after two elements",
       Page("div::before, div::after { content:" + uses + " }",
            Repeat("<div data-x=" + megabyte + "></div>", 2)),
       GeneratedTextHeld, static_cast<int64_t>(kMaxGeneratedTextBytes)},
      {"var() fan-out nothing reads", Page(fanOut, Repeat("<div></div>", 100)), CustomTokensHeld,
       0},
      // About four tokens a level: the declaration's own copy.
      {"var() fan-out read once",
       Page(fanOut + " div { width: var(--top) }", Repeat("<div></div>", 100)), CustomTokensHeld,
       100 * 41 * 4},
  };
  for (const TCase& c : cases) {
    auto document = TLumoraDocument::CreateFromString(c.Html, nullptr, "", "");
    const int64_t size = c.Measure(*document);
    EXPECT_LE(size, c.Bound) << c.Name;
    // The bounded shapes still make what fits.
    EXPECT_EQ(size > 0, c.Bound > 0) << c.Name;
  }
}

TEST(HostileMatchingTest, LongSelectorsKeepABoundedChainAndMatchNothing) {
  // A child chain this long could otherwise match the hand-built tree.
  const int length = static_cast<int>(kMaxSelectorCompounds) + 200;
  TLumoraDocument document;
  TLumoraHtmlTag* leaf = testing::AddTag(document, nullptr, "a");
  for (int i = 0; i < length; ++i) leaf = testing::AddTag(document, leaf, "a");
  testing::TSelectors tooLong(Repeat("a > ", length) + "a");
  ASSERT_FALSE(tooLong.Empty());
  size_t links = 0;
  for (const TLumoraCssSelector* link = &tooLong.First(); link; link = link->Left.get()) ++links;
  EXPECT_EQ(links, kMaxSelectorCompounds);
  EXPECT_EQ(leaf->Select(tooLong.First(), true), 0);
  EXPECT_EQ(testing::MatchFlags(*leaf, Repeat("a > ", 300) + "a"), mrMatch);
}

// A small fixed generator, so the case is the same on every platform.
class TRandom {
 public:
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(FEngine() % bound); }
  bool Chance(uint32_t percent) { return Below(100) < percent; }

 private:
  std::mt19937 FEngine{12345};
};

std::string RandomTree(TRandom& random, int depth, int& budget) {
  static const char* const tags[] = {"div", "p", "span", "ul", "li", "a", "section"};
  std::string html;
  const uint32_t children = depth < 6 ? random.Below(5) : 0;
  for (uint32_t i = 0; i < children && budget > 0; ++i, --budget) {
    const char* tag = tags[random.Below(7)];
    html += std::string("<") + tag;
    std::string classes;
    for (const char* name : {"a", "b", "c"})
      if (random.Chance(30)) classes += std::string(classes.empty() ? "" : " ") + name;
    if (!classes.empty()) html += " class=\"" + classes + "\"";
    if (random.Chance(10)) html += " id=i" + std::to_string(random.Below(4));
    html += ">";
    if (random.Chance(30)) html += "w ";
    html += RandomTree(random, depth + 1, budget);
    html += std::string("</") + tag + ">";
  }
  return html;
}

std::string RandomSelector(TRandom& random) {
  static const char* const compounds[] = {"div",
                                          "p",
                                          "span",
                                          "li",
                                          "a",
                                          "*",
                                          ".a",
                                          ".b",
                                          ".c",
                                          "#i1",
                                          "li.a",
                                          "div.b",
                                          ":first-child",
                                          ":last-of-type",
                                          ":nth-child(2n+1)",
                                          ":nth-child(odd of .a)",
                                          ":nth-last-child(2 of li, .b)",
                                          ":only-of-type",
                                          ":is(.a, .b)",
                                          ":not(.c)",
                                          ":is(div .a)",
                                          ":not(p + *)",
                                          ":nth-child(-n+3 of :is(.a ~ .b))",
                                          "section > :is(li, .c)"};
  static const char* const combinators[] = {" ", " > ", " + ", " ~ "};
  std::string selector = compounds[random.Below(24)];
  for (uint32_t i = random.Below(5); i > 0; --i)
    selector = compounds[random.Below(24)] + std::string(combinators[random.Below(4)]) + selector;
  return selector;
}

// The styling walk answers from its filter and remembered answers; a lone
// request afterwards answers afresh, and one request over the whole tree
// remembers answers in frames of its own. All three must agree.
TEST(HostileMatchingTest, RememberedAnswersAgreeWithFreshOnes) {
  TRandom random;
  std::string css;
  for (int i = 0; i < 150; ++i) css += RandomSelector(random) + " { color: red }\n";
  int budget = 400;
  const std::string body = RandomTree(random, 0, budget);
  auto document = TLumoraDocument::CreateFromString(Page(css, body), nullptr, "", "");
  // The same rules parsed apart: the same order numbers as the page's own.
  TLumoraStylesheet sheet;
  sheet.Parse(css, "", 0, nullptr, true);
  ASSERT_EQ(sheet.Selectors.size(), 150u);
  const std::set<const TLumoraCssSelector*> master = MasterSelectors(*document);

  int matches = 0;
  for (const auto& selector : sheet.Selectors) {
    TLumoraElementList together;
    document->GetRootElement()->SelectAll(*selector, together);
    const std::set<TLumoraElement*> found(together.begin(), together.end());
    for (TLumoraElement* element : document->GetElements()) {
      const bool alone = element->Select(*selector, true) != 0;
      EXPECT_EQ(found.count(element) != 0, alone);
      bool styled = false;
      for (const TLumoraUsedSelector& used : element->GetUsedSelectors())
        styled = styled ||
                 (master.count(used.Selector()) == 0 && used.Selector()->Order == selector->Order);
      EXPECT_EQ(styled, element->Select(*selector, false) != 0);
      matches += alone ? 1 : 0;
    }
  }
  // The case is worth having only if it matches a fair share.
  EXPECT_GT(matches, 500);
}

}  // namespace
}  // namespace lumora
