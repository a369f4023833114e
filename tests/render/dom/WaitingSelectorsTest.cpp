// A large sheet's selectors wait, kept as a few numbers, and their rules are
// parsed again from the sheet's text when they may match an element. Pages
// styled by such a sheet, its own or linked, must come out exactly as pages
// styled by the same rules parsed whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "StyleTestPage.h"
#include "tools/HtmlStyle.h"

namespace lumora {
namespace {

using testing::TFakeContainer;
using testing::TSheetForm;
using testing::TStyledPage;
using tintwell::tools::DumpDocumentStyles;
using tintwell::tools::StyleToolProperties;

std::string StylesOf(const TLumoraDocument& document) {
  std::vector<std::string_view> names;
  for (const auto& [name, property] : StyleToolProperties()) names.push_back(name);
  std::string out;
  DumpDocumentStyles(document, names, [&out](std::string_view text) { out += text; });
  return out;
}

// Preludes that start with a block, hold comments, escapes, strings with
// braces and nested functions; rules inside nested @media blocks, after
// at-rules and markup comments; invalid rules beside valid ones; counters,
// generated content, states and importance; and a last block left open.
const char* const kRules =
    "@charset \"utf-8\"; @import url(other.css); <!-- p.lead { width: 11px } -->\n"
    "[title] { width: 2px } [ data-k = \"a{b}\" ] span { height: 3px }\n"
    "/* before */ .a /* inside */ > .b/**/{ max-width: 4px }\n"
    ".\\31 23, #\\@x { min-width: 5px } p, ::bogus { color: red }\n"
    "div ; p { color: blue }\n"
    "@media screen { @media (min-width: 1px) { p.a { margin-top: 6px } } .b { margin-left: 7px } "
    "@supports (display: grid) { [title].a { padding-top: 8px } } }\n"
    "@media print { p { width: 99px } }\n"
    ":is(.a, #q) :not(.x, [hidden]) { padding-left: 9px } li:nth-child(2n of .c) { height: 10px }\n"
    "ol { counter-reset: n 3 } li::before { content: counter(n) } li { counter-increment: n }\n"
    "p:hover, p.a:first-child { border-top-width: 3px } p.a { color: green !important } "
    "#q { color: navy }\n"
    "*|p.lead, p.lead { font-size: 20px } .open { width: 13px";

const char* const kPage =
    "<div class=a><p class='b a lead' title=t id=q>x</p><span data-k='a{b}'>y</span></div>"
    "<div title=u class=a><p class=b>z</p><p id=@x class=123></p></div>"
    "<ol><li class=c>1</li><li>2</li><li class=c>3</li><li class=c hidden>4</li></ol>"
    "<p class='open x'></p>";

// Fillers that every element's lists hold, so that the walk scans the long
// lists for each element instead of keeping them.
std::string Fillers(int count) {
  std::string css;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    css += ".f" + n + " * { color: red } .g" + n + " > p:hover { width: " + n + "px }\n";
  }
  return css;
}

TEST(WaitingSelectors, PagesComeOutAsWithRulesParsedWhole) {
  for (const int fillers : {0, 300}) {
    const std::string css = Fillers(fillers) + kRules;
    TStyledPage parsed(kPage, css);
    const std::string expected = StylesOf(parsed.Document);
    for (const TSheetForm form : {TSheetForm::Waiting, TSheetForm::LinkedWaiting}) {
      TStyledPage waiting(kPage, css, nullptr, form);
      const TLumoraStylesheet& sheet =
          form == TSheetForm::Waiting ? waiting.Sheet : waiting.Linked->Sheet;
      ASSERT_TRUE(sheet.Waits());
      EXPECT_EQ(StylesOf(waiting.Document), expected)
          << fillers << " fillers, " << (form == TSheetForm::Waiting ? "own" : "linked");
      EXPECT_EQ(sheet.RulesReadOtherwise(), 0u);
    }
  }
}

std::string Repeated(std::string_view part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

// Rules at the limits of what a waiting selector keeps style the page as
// when read at once: more selectors than a rule counts in 16 bits,
// specificity counters past 16 bits that must not tie, and a block nested
// deeper than any that waits, whose values nest past the bound.
TEST(WaitingSelectors, RulesAtTheLimitsComeOutAsReadAtOnce) {
  const std::string nested = Repeated("@supports (a: b) { ", 255) +
                             ".a { color: green; background: rgb(0, 0, 255) }" +
                             Repeated(" }", 255);
  const std::string cases[] = {
      ".a" + Repeated(", .a", 65535) + " { color: green }",
      "div" + Repeated(".a", 65536) + " { color: green } div" + Repeated(".a", 65535) +
          " { color: red }",
      nested,
      Repeated("@supports (a: b) { ", 100) + ".a { color: green; background: rgb(0, 0, 255) }" +
          Repeated(" }", 100),
  };
  const char* const page = "<div class='a b' id=t></div>";
  for (const std::string& css : cases) {
    const std::string shown = css.substr(0, 40);
    TStyledPage parsed(page, css);
    ASSERT_EQ(parsed.Css("t").Color.Green, 128) << shown;
    const std::string expected = StylesOf(parsed.Document);
    for (const TSheetForm form : {TSheetForm::Waiting, TSheetForm::LinkedWaiting}) {
      TStyledPage waiting(page, css, nullptr, form);
      const TLumoraStylesheet& sheet =
          form == TSheetForm::Waiting ? waiting.Sheet : waiting.Linked->Sheet;
      ASSERT_TRUE(sheet.Waits()) << shown;
      EXPECT_EQ(StylesOf(waiting.Document), expected) << shown;
    }
  }
}

// A page linking a sheet large enough to wait is built and styled as the
// same page holding the rules in a style element, and its styling walk
// makes only the rules that may match: those its elements' tags, classes,
// ids, attributes and ancestors allow.
TEST(WaitingSelectors, ALargeLinkedSheetMakesOnlyTheRulesThatMayMatch) {
  // Padding past the size from which a linked sheet's selectors wait.
  const std::string padding = "/*" + std::string(kWaitingSelectorsFromBytes, '.') + "*/\n";
  const std::string css = padding + Fillers(300) + kRules;
  const std::string html =
      std::string("<!DOCTYPE html><html><head>%s</head><body>") + kPage + "</body></html>";
  auto build = [&](const std::string& head, TFakeContainer& container) {
    std::string page = html;
    page.replace(page.find("%s"), 2, head);
    return TLumoraDocument::CreateFromString(page, &container, "", "");
  };
  TFakeContainer inlineContainer;
  const auto inlined = build("<style>" + css + "</style>", inlineContainer);
  TFakeContainer linkContainer;
  linkContainer.AddStyleSheet("site.css", css);
  const auto linked = build("<link rel=stylesheet href=site.css>", linkContainer);
  // The same from the body on: the head holds a link or a style element.
  auto body = [](const std::string& styles) { return styles.substr(styles.find("\n  body ")); };
  EXPECT_EQ(body(StylesOf(*linked)), body(StylesOf(*inlined)));
  const auto& beside = linked->GetAuthorSheet().SheetsBesideIndex();
  ASSERT_EQ(beside.size(), 1u);
  ASSERT_TRUE(beside[0]->Waits());
  EXPECT_GT(beside[0]->WaitingCount(), 600u);
  EXPECT_LT(beside[0]->MadeRuleCount(), 40u);
}

TEST(WaitingSelectors, WaitingSelectorsKeepTheirPlaceAndOrder) {
  TLumoraStylesheet sheet;
  sheet.WaitingSelectorsFrom = 0;
  sheet.Parse("p.a { color: red } p, #b { color: blue } [x] { color: green }", "", 0, nullptr,
              true);
  sheet.SortSelectors();
  ASSERT_TRUE(sheet.Waits());
  EXPECT_TRUE(sheet.Selectors.empty());
  EXPECT_TRUE(sheet.HasSelectors());
  ASSERT_EQ(sheet.WaitingCount(), 4u);
  EXPECT_EQ(sheet.MadeRuleCount(), 0u);
  const TLumoraSelectorRefs paragraphs = sheet.GetTagSelectors(psid_p);
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(sheet.MadeRuleCount(), 0u);
  // Reading one makes its rule: every selector of the rule, none of another.
  const TLumoraCssSelector* p = paragraphs[0];
  EXPECT_EQ(p->Order, 1);
  EXPECT_EQ(sheet.MadeRuleCount(), 1u);
  const TLumoraCssSelector* b = sheet.GetIdSelectors(StrToStringId("b"))[0];
  EXPECT_EQ(b->Order, 2);
  EXPECT_EQ(b->Style, p->Style);
  EXPECT_EQ(sheet.MadeRuleCount(), 1u);
  EXPECT_EQ(p->Specificity.D, 1);
  EXPECT_EQ(b->Specificity.B, 1);
  const TLumoraCssSelector* a = sheet.GetClassSelectors(StrToStringId("a"))[0];
  EXPECT_EQ(a->Order, 0);
  EXPECT_EQ(a->Style->GetProperty(psid_color).Color.Red, 255);
  EXPECT_EQ(sheet.GetUnindexedSelectors().size(), 1u);
  EXPECT_EQ(sheet.MadeRuleCount(), 2u);

  // A later text joins the waiting rules, and sorting again keeps equal
  // specificities in the order they were added.
  sheet.Parse("[y] { color: navy } p { color: navy }", "", 0, nullptr, true);
  sheet.SortSelectors();
  const TLumoraSelectorRefs later = sheet.GetTagSelectors(psid_p);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0]->Order, 1);
  EXPECT_EQ(later[1]->Order, 5);
  const TLumoraSelectorRefs unindexed = sheet.GetUnindexedSelectors();
  ASSERT_EQ(unindexed.size(), 2u);
  EXPECT_EQ(unindexed[0]->Order, 3);
  EXPECT_EQ(unindexed[1]->Order, 4);
}

}  // namespace
}  // namespace lumora
