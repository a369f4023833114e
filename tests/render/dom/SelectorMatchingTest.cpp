/*
 * Checks selector matching on small trees built by hand, so that each test holds just the elements
 * its question needs. Most checks go through MatchFlags, which gives the match bits of one element
 * (0 for no match), or SelectIds, which joins the ids of the matching elements of a tree into one
 * string. Others call Select, SelectCompound or the sibling searches directly, some with selectors
 * put together in code. Several tests change the tree or an element's state between matches, so
 * the order of their statements is part of what they check. The ancestor filter is tested through
 * the styling of a whole parsed document instead.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "DomTestSupport.h"
#include "render/dom/SelectorMatchFrame.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

using testing::AddTag;
using testing::AddText;
using testing::MatchFlags;
using testing::SelectIds;

TEST(SelectorMatchingTest, AttributeOperatorsAndCase) {
  struct TCase {
    const char* Value;  // of the element's attribute; null for none
    const char* Selector;
    bool Matches;
  };
  // A null Value leaves the attribute out, while "" sets it empty, which [title] still matches.
  // For ~= a quoted run in the value counts as one word, quotes included: a "b c" holds the words
  // a and "b c". An empty operand matches nothing with ~=, ^=, $= or *=. The i flag folds ASCII
  // letters only, so Äb finds ÄB inside xÄBy, but äb does not equal ÄB.
  const TCase cases[] = {
      {nullptr, "[title]", false},
      {"", "[title]", true},
      {"a b", "[title=\"a b\"]", true},
      {"A b", "[title=\"a b\"]", false},
      {"A b", "[title=\"a b\" i]", true},
      {"a b", "[title~=a]", true},
      {"a b", "[title~=b]", true},
      {"ab", "[title~=a]", false},
      {"a \"b c\"", "[title~=\"\\\"b c\\\"\"]", true},
      {"a b", "[title~=\"\"]", false},
      {"en", "[title|=en]", true},
      {"en-US", "[title|=en]", true},
      {"english", "[title|=en]", false},
      {"abc", "[title^=ab]", true},
      {"abc", "[title^=\"\"]", false},
      {"abc", "[title$=bc]", true},
      {"abc", "[title$=b]", false},
      {"abc", "[title$=\"\"]", false},
      {"abc", "[title*=b]", true},
      {"abc", "[title*=\"\"]", false},
      {"ABC", "[title*=b i]", true},
      {"ABC", "[title*=b s]", false},
      {"ABC", "[title*=b]", false},
      // The type attribute is compared ignoring case unless told otherwise.
      {"TEXT", "[type=text]", true},
      // Each operator ignoring case, read in place; words split at any space.
      {"A\tB\nC", "[title~=b i]", true},
      {"  x  ", "[title~=x]", true},
      {"AB", "[title~=a i]", false},
      {"A \"B C\"", "[title~=\"\\\"b c\\\"\" i]", true},
      {"EN-us", "[title|=en i]", true},
      {"EN", "[title|=en i]", true},
      {"ENx", "[title|=en i]", false},
      {"ABC", "[title^=ab i]", true},
      {"ABC", "[title$=BC i]", true},
      {"ab", "[title^=abc]", false},
      {"ab", "[title$=xab i]", false},
      {"xÄBy", "[title*=Äb i]", true},
      {"ÄB", "[title=äb i]", false},
  };
  for (const TCase& c : cases) {
    TLumoraDocument document;
    TLumoraHtmlTag* element = AddTag(document, nullptr, "input");
    // The value goes into both attributes, so one table can hold rows for title and for type,
    // whose default comparison differs.
    if (c.Value) element->SetAttribute("title", c.Value);
    if (c.Value) element->SetAttribute("type", c.Value);
    // A negative result means that the selector did not parse. It has to be caught first, since
    // the flags != 0 below would take it for a match.
    int32_t flags = MatchFlags(*element, c.Selector);
    ASSERT_GE(flags, 0) << c.Selector << " did not parse";
    EXPECT_EQ(flags != 0, c.Matches) << c.Selector << " against " << (c.Value ? c.Value : "none");
  }
  TLumoraDocument document;
  TLumoraHtmlTag* input = AddTag(document, nullptr, "input", {{"type", "TEXT"}});
  // The default for type ignores case, and an explicit s flag overrides it: the same value TEXT
  // matches the first selector and not the second.
  EXPECT_EQ(MatchFlags(*input, "[type=text]"), mrMatch);
  EXPECT_EQ(MatchFlags(*input, "[type=text s]"), 0);
}

TEST(SelectorMatchingTest, LinkMemoKeepsValuesByKeyAndEmptiesAtOnce) {
  TLumoraLinkMemo<int> memo;
  // Keys as matching makes them: aligned addresses, some with the low bit.
  auto key = [](int i) { return static_cast<uintptr_t>(4096 + 16 * (i / 2)) | (i & 1); };
  // Storing i + 1 keeps every value apart from 0, which a key without a value reads as. Keys come
  // in pairs that differ only in the low bit, such as 4096 and 4097 for i = 0 and 1, so a memo
  // that dropped that bit would mix their values up.
  for (int i = 0; i < 1000; ++i) memo.Get(key(i)) = i + 1;
  // Reading starts only after all 1000 writes, so a value lost or moved wrongly while the memo
  // filled up would show.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(memo.Get(key(i)), i + 1) << i;
  memo.Clear();
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(memo.Get(key(i)), 0) << i;
  memo.Get(key(3)) = 7;
  memo.Clear();
  // The second Clear has nothing new to drop; it must not bring the 7 back.
  memo.Clear();
  EXPECT_EQ(memo.Get(key(3)), 0);
}

TEST(SelectorMatchingTest, TagClassAndIdCompounds) {
  TLumoraDocument document;
  // The tag, classes and id are given in mixed case, so the rows in other cases show that all
  // three are compared ignoring case.
  TLumoraHtmlTag* p = AddTag(document, nullptr, "P", {{"class", "Note wide"}, {"id", "Main"}});
  const std::pair<const char*, bool> cases[] = {
      {"p", true},
      {"P", true},
      {"*", true},
      {"div", false},
      {".note", true},
      {".NOTE.wide", true},
      {".note.narrow", false},
      {"#main", true},
      {"#MAIN", true},
      {"p#main.wide", true},
      {"#other", false},
      {"p.wide#main[id]", true},
  };
  // Comparing with mrMatch exactly, not with nonzero, means that a matching row also fails if a
  // stray pseudo bit is set.
  for (const auto& [selector, matches] : cases)
    EXPECT_EQ(MatchFlags(*p, selector) == mrMatch, matches) << selector;
}

TEST(SelectorMatchingTest, PseudoClassesAreDeferredOrEvaluated) {
  TLumoraDocument document;
  TLumoraHtmlTag* a = AddTag(document, nullptr, "a");
  TLumoraHtmlTag* span = AddTag(document, a, "span");
  // With false as the last argument the state of :hover is not looked at: the rule matches as far
  // as its structure goes, and mrPseudoClass marks that the answer still depends on state. With
  // true the present state decides, hence 0 until the mouse is over the link.
  EXPECT_EQ(MatchFlags(*span, "a:hover span", false), mrMatch | mrPseudoClass);
  EXPECT_EQ(MatchFlags(*span, "a:hover span", true), 0);
  a->OnMouseOver();
  EXPECT_EQ(MatchFlags(*span, "a:hover span", true), mrMatch);
  EXPECT_EQ(MatchFlags(*span, "span:hover", true), 0);  // hover goes up, not down
  EXPECT_EQ(MatchFlags(*a, "a:hover", true), mrMatch);
  EXPECT_EQ(MatchFlags(*a, "a:focus", true), 0);
  a->SetPseudoClass(psid_focus, true);
  a->SetPseudoClass(psid_checked, true);
  a->SetPseudoClass(psid_disabled, true);
  for (const char* selector : {"a:focus", "a:checked", "a:disabled", "a:hover:focus"})
    EXPECT_EQ(MatchFlags(*a, selector), mrMatch) << selector;
  // Nothing has set this state: being hovered, focused and checked does not make the element
  // active.
  EXPECT_EQ(MatchFlags(*a, "a:active"), 0);
  // The root pseudo-class is one the document sets.
  EXPECT_EQ(MatchFlags(*a, ":root"), 0);
  a->SetPseudoClass(psid_root, true);
  EXPECT_EQ(MatchFlags(*a, ":root"), mrMatch);
}

TEST(SelectorMatchingTest, PseudoElementsAndWhichCombinatorCarriesThem) {
  TLumoraDocument document;
  TLumoraHtmlTag* div = AddTag(document, nullptr, "div");
  TLumoraHtmlTag* p = AddTag(document, div, "p");
  TLumoraHtmlTag* generated = AddTag(document, p, "-tag-before");
  // Matched on the element that owns the generated box, a compound naming p succeeds and the extra
  // bit tells which box the rule is for. A bare ::before does not match the owner but the
  // generated child, whose tag is -tag-before.
  EXPECT_EQ(MatchFlags(*p, "p::before"), mrMatch | mrBefore);
  EXPECT_EQ(MatchFlags(*p, "p::after"), mrMatch | mrAfter);
  EXPECT_EQ(MatchFlags(*p, "::before"), 0);
  EXPECT_EQ(MatchFlags(*generated, "::before"), mrMatch | mrBefore);
  EXPECT_EQ(MatchFlags(*generated, "::after"), 0);
  EXPECT_EQ(MatchFlags(*p, "div p::before"), mrMatch | mrBefore);

  // A left part with a pseudo-element: only ">" passes its bits on.
  auto chain = [](int32_t combinator) {
    // Builds div::after joined to p by the given combinator. It is put together in code because
    // the left part carries a pseudo-element and the combinator may be one CSS does not have.
    auto selector = std::make_unique<TLumoraCssSelector>();
    selector->Combinator = combinator;
    selector->Right.TagId = psid_p;
    selector->Left = std::make_unique<TLumoraCssSelector>();
    selector->Left->Right.TagId = psid_div;
    selector->Left->Right.Attrs.emplace_back(askPseudoElement, "after");
    return selector;
  };
  EXPECT_EQ(p->Select(*chain('>'), true), mrMatch | mrAfter);
  EXPECT_EQ(p->Select(*chain(' '), true), mrMatch);
  // An unknown combinator must give no match, although both compounds fit p and its parent.
  EXPECT_EQ(p->Select(*chain('!'), true), 0);
}

TEST(SelectorMatchingTest, StructuralCountsSkipTextAndGeneratedElements) {
  TLumoraDocument document;
  TLumoraHtmlTag* ul = AddTag(document, nullptr, "ul");
  AddTag(document, ul, "-tag-before");
  std::vector<TLumoraHtmlTag*> items;
  // Gives the list ids 1 to 6, each with text before it, where 3 is a p and the others are li. The
  // generated elements at both ends would shift every position by one if they were counted.
  for (int i = 0; i < 6; ++i) {
    AddText(document, ul, " ");
    items.push_back(AddTag(document, ul, i == 2 ? "p" : "li", {{"id", std::to_string(i + 1)}}));
  }
  AddTag(document, ul, "-tag-after");
  struct TCase {
    const char* Selector;
    const char* Ids;
  };
  // With "of", only elements that fit the inner list are counted: the li are 1 2 4 5 6, so 2n
  // picks the second and fourth, 2 and 5. For "1 of p, #1" the candidates are 1 and 3, and the
  // last is 3. The two rows with extreme numbers must not overflow: with -2147483648n+1 only n = 0
  // gives a position, 1.
  const TCase cases[] = {
      {"li:nth-child(2n+1)", "1 5"},  // positions 1, 3 (a p), 5
      {":nth-child(odd)", "1 3 5"},
      {":nth-child(even)", "2 4 6"},
      {":nth-child(0n+0)", ""},
      {":nth-child(-n+2)", "1 2"},
      {":nth-child(3)", "3"},
      {":nth-last-child(2)", "5"},
      {":nth-last-child(-n+1)", "6"},
      {"li:nth-of-type(3)", "4"},
      {"li:nth-last-of-type(1)", "6"},
      {":first-child", "1"},
      {":last-child", "6"},
      {"li:first-of-type", "1"},
      {"p:last-of-type", "3"},
      {":only-child", ""},
      {"p:only-of-type", "3"},
      {":nth-child(2n of li)", "2 5"},
      {":nth-last-child(1 of p, #1)", "3"},
      {":nth-child(n+2147483647)", ""},
      {":nth-child(-2147483648n+1)", "1"},
  };
  for (const TCase& c : cases) EXPECT_EQ(SelectIds(*ul, c.Selector), c.Ids) << c.Selector;
  // The root takes part in no structural test.
  for (const char* selector : {":first-child", ":only-child", ":last-of-type", ":nth-child(n)"})
    EXPECT_EQ(MatchFlags(*ul, selector), 0) << selector;

  // The text that follows is no element, so b remains an only child.
  TLumoraHtmlTag* lone = AddTag(document, items[0], "b");
  AddText(document, items[0], "words");
  EXPECT_EQ(MatchFlags(*lone, ":only-child"), mrMatch);
  EXPECT_EQ(MatchFlags(*lone, "b:only-of-type"), mrMatch);
}

// Sibling positions are remembered between matches (a long list would be
// counted once per child otherwise); every change to the list, a tag or a
// run's display must show in the next match.
TEST(SelectorMatchingTest, StructuralPositionsFollowTreeChanges) {
  TLumoraDocument document;
  TLumoraHtmlTag* ul = AddTag(document, nullptr, "ul");
  TLumoraHtmlTag* one = AddTag(document, ul, "li", {{"id", "1"}});
  TLumoraHtmlTag* two = AddTag(document, ul, "li", {{"id", "2"}});
  // These first matches matter: they let positions be remembered, so that the changes below have
  // something stale to expose.
  EXPECT_EQ(SelectIds(*ul, ":last-child"), "2");
  EXPECT_EQ(SelectIds(*ul, ":nth-child(2)"), "2");

  TLumoraHtmlTag* three = AddTag(document, ul, "li", {{"id", "3"}});
  EXPECT_EQ(SelectIds(*ul, ":last-child"), "3");
  // AddTag with a null parent makes a detached element, which is then put in front. The list is
  // now 0 (a p), 1, 2, 3, so position 2 overall is 1, while position 2 among the li is 2.
  ul->InsertChildBefore(AddTag(document, nullptr, "p", {{"id", "0"}}), one);
  EXPECT_EQ(SelectIds(*ul, ":nth-child(2)"), "1");
  EXPECT_EQ(SelectIds(*ul, "li:nth-of-type(2)"), "2");
  EXPECT_EQ(SelectIds(*ul, ":only-of-type"), "0");

  ul->RemoveChild(three);
  EXPECT_EQ(SelectIds(*ul, ":nth-last-child(1)"), "2");
  // A new tag leaves the child list as it is but changes the counts by type: the p are now 0 and
  // 2, and 1 is the only li left.
  two->SetTagName("p");
  EXPECT_EQ(SelectIds(*ul, "p:last-of-type"), "2");
  EXPECT_EQ(SelectIds(*ul, "li:only-of-type"), "1");
  // With its children gone only ul itself could match, and as the root of the tree it fits no
  // structural test.
  ul->ClearChildren();
  EXPECT_EQ(SelectIds(*ul, ":first-child"), "");
}

TEST(SelectorMatchingTest, LogicalAndLanguagePseudoClasses) {
  TLumoraDocument document;
  // No element has a lang attribute, so the :lang rows are answered from the document's language.
  // An operand must equal it or end where a hyphen follows, ignoring case: en fits en-US, e does
  // not.
  document.SetLanguage("en-US", "");
  TLumoraHtmlTag* div = AddTag(document, nullptr, "div", {{"class", "a"}});
  TLumoraHtmlTag* p = AddTag(document, div, "p", {{"class", "b"}});
  const std::pair<const char*, bool> cases[] = {
      {":is(.x, .b)", true},        {":is(.x)", false},          {"p:not(.x)", true},
      {"p:not(.b)", false},         {":not(div) :is(p)", false},  // the ancestor is a div
      {":is(.a) > :not(.a)", true}, {":is(div .b)", true},       {":lang(en)", true},
      {":lang(EN-us)", true},       {":lang(fr)", false},        {":lang(e)", false},
  };
  for (const auto& [selector, matches] : cases)
    EXPECT_EQ(MatchFlags(*p, selector) == mrMatch, matches) << selector;

  // :not() with an empty list (the parser refuses to make one) matches all.
  TLumoraCompoundSelector compound;
  compound.TagId = StarStringId;
  TLumoraAttrSelector simple(askPseudoClass, "not");
  // A list that is present but empty, as distinct from no list at all.
  simple.Nested = std::make_unique<TLumoraNestedSelectorList>();
  compound.Attrs.push_back(std::move(simple));
  EXPECT_EQ(p->SelectCompound(compound, true), mrMatch);
  // Without a document no language matches.
  TLumoraHtmlTag orphan(nullptr);
  orphan.SetTagName("p");
  EXPECT_EQ(MatchFlags(orphan, ":lang(en)"), 0);
}

TEST(SelectorMatchingTest, SiblingCombinatorsReportTheEarliestMatch) {
  TLumoraDocument document;
  TLumoraHtmlTag* div = AddTag(document, nullptr, "div");
  TLumoraHtmlTag* h1 = AddTag(document, div, "h1", {{"id", "h"}});
  AddText(document, div, "between");
  TLumoraHtmlTag* p1 = AddTag(document, div, "p", {{"id", "p1"}});
  TLumoraHtmlTag* p2 = AddTag(document, div, "p", {{"id", "p2"}});
  EXPECT_EQ(SelectIds(*div, "h1 + p"), "p1");
  EXPECT_EQ(SelectIds(*div, "h1 ~ p"), "p1 p2");
  EXPECT_EQ(SelectIds(*div, "p + p"), "p2");
  EXPECT_EQ(SelectIds(*div, "p ~ h1"), "");
  // Left is the p before the combinator, which is what FindSibling has to look for among the
  // siblings before p2. The fallback to the whole selector only avoids a null dereference should
  // Left be missing.
  testing::TSelectors later("p ~ p");
  // Starts as true so that the check below proves the search itself resets it when no pseudo-class
  // is involved.
  bool pseudo = true;
  EXPECT_EQ(
      div->FindSibling(p2, later.First().Left ? *later.First().Left : later.First(), true, pseudo),
      p1);
  EXPECT_FALSE(pseudo);
  h1->SetPseudoClass(psid_hover, true);
  testing::TSelectors hovered("h1:hover");
  // The text between h1 and p1 is stepped over. With false for the state argument, the hover test
  // is reported through pseudo instead of being settled.
  EXPECT_EQ(div->FindAdjacentSibling(p1, hovered.First(), false, pseudo), h1);
  EXPECT_TRUE(pseudo);
  EXPECT_EQ(div->FindAdjacentSibling(h1, hovered.First(), false, pseudo), nullptr);
}

TEST(SelectorMatchingTest, SpecificityOrderOfASortedSheet) {
  TLumoraDocument document;
  TLumoraHtmlTag* div = AddTag(document, nullptr, "div", {{"class", "x"}, {"id", "a"}});
  TLumoraStylesheet sheet;
  // Order is the place in this text: #a is 0, div.x 1, div 2, .x 3, * 4, span 5 and div:not(#a) 6.
  // The last two do not match the element, and the rest must come out from lowest to highest
  // specificity. Empty blocks are enough, as only matching is tested.
  sheet.Parse("#a {} div.x {} div {} .x {} * {} span {} div:not(#a) {}", "", 0, nullptr, true);
  sheet.SortSelectors();
  std::vector<int32_t> matched;
  for (const auto& selector : sheet.Selectors)
    if (div->Select(*selector, true) != 0) matched.push_back(selector->Order);
  // Source orders of *, div, .x, div.x, #a.
  EXPECT_EQ(matched, (std::vector<int32_t>{4, 2, 3, 1, 0}));
}

// The styling walk's ancestor filter takes an ancestor's keys only once a
// rule with a combinator is first tried below it, and gives them back on
// leaving: whatever the order of entering, trying and leaving, it must hold
// every ancestor when asked, or it would turn a matching rule away.
TEST(SelectorMatchingTest, AncestorFilterHoldsEveryAncestorWhenAsked) {
  const std::string css = ".x p, #y > b, .w em, .x .w i { color: red }";
  // Ids mark the elements checked. The unstyled ones each miss a single condition: e lies under .w
  // but not .x, g is a grandchild of #y where a child is asked for, j has .w without .x around it,
  // and k has no ancestor the rules name.
  const std::string body =
      // Below a subtree where nothing is tried; then a first try deep down.
      "<div class=x><span><q>t</q></span><p id=a></p></div>"
      "<section class=x><div><div><div><p id=b></p></div></div></div></section>"
      // Tried deep, left, and a new branch whose keys come after the pops.
      "<div class=x><div><p id=c></p></div></div>"
      "<div class=w><div><em id=d></em><p id=e></p></div></div>"
      "<div id=y><b id=f></b><span><b id=g></b></span></div>"
      // Keys of an outer ancestor taken in one try, of inner ones in a later.
      "<div class=x><p id=h></p><div class=w><span><i id=i></i></span></div></div>"
      "<div class=w><span><i id=j></i></span></div><p id=k></p>";
  auto document = TLumoraDocument::CreateFromString(
      "<!DOCTYPE html><html><head><style>" + css + "</style></head><body>" + body + "</body></html>",
      nullptr, "", "");
  // The master sheet may style these elements too, so its selectors are collected by address to
  // leave them out when asking whether a rule of the page applied.
  std::set<const TLumoraCssSelector*> master;
  for (const auto& selector : document->GetMasterSheet().Selectors) master.insert(selector.get());
  const std::pair<const char*, bool> cases[] = {{"a", true}, {"b", true},  {"c", true},
                                                {"d", true}, {"e", false}, {"f", true},
                                                {"g", false}, {"h", true}, {"i", true},
                                                {"j", false}, {"k", false}};
  for (const auto& [id, styled] : cases) {
    TLumoraElement* element = testing::ById(*document, id);
    ASSERT_NE(element, nullptr) << id;
    bool byPage = false;
    // Being listed is not enough: an entry counts only if it is marked Used.
    for (const TLumoraUsedSelector& used : element->GetUsedSelectors())
      byPage = byPage || (used.Used && master.count(used.Selector()) == 0);
    EXPECT_EQ(byPage, styled) << id;
  }
}

TEST(SelectorMatchingTest, HostileSelectorsAreBounded) {
  TLumoraDocument document;
  TLumoraHtmlTag* root = AddTag(document, nullptr, "div");
  TLumoraElement* leaf = root;
  // Makes a line of 601 nested div, each with at most one child, so the leaf has 600 ancestors to
  // choose from.
  for (int i = 0; i < 600; ++i) leaf = AddTag(document, leaf, "div");

  // A chain longer than the nesting bound, and one whose every ancestor
  // choice fails only at the far left.
  std::string longChain;
  for (int i = 0; i < 5000; ++i) longChain += "div ";
  // The chain asks for 5000 ancestors where there are 600, so 0 is right however far matching
  // follows it.
  EXPECT_EQ(MatchFlags(*leaf, longChain + "div"), 0);
  // Each of the six div fits hundreds of ancestors, but no section exists. Trying every
  // combination would take practically forever, so the failure has to be settled without that.
  EXPECT_EQ(MatchFlags(*leaf, "section div div div div div div"), 0);

  std::string nested = "div";
  // Each round wraps the last: :is(div div), then :is(:is(div div) div), and so on to 200 levels.
  for (int i = 0; i < 200; ++i) nested = ":is(" + nested + " div)";
  // Whether so deep a selector matches is left open; it has to parse and matching has to return.
  EXPECT_GE(MatchFlags(*leaf, nested), 0);
  std::string nth = "div";
  for (int i = 0; i < 200; ++i) nth = ":nth-child(1 of " + nth + ")";
  EXPECT_GE(MatchFlags(*leaf, nth), 0);
}

}  // namespace
}  // namespace lumora
