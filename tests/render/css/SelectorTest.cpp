/*
 * Checks the CSS selector parser by turning its result back into a canonical text and comparing
 * that with the expected string. Text goes through the tokenizer with case folding, then through
 * the list parser, and the describing helpers walk the resulting links, simple selectors and
 * nested lists. Where the text hides a difference, as with namespace ids or a combinator's code,
 * tests read the fields directly. Specificity is filled in by an explicit call after parsing and
 * is read only after that. The last test feeds very deep and very long input to pin down the
 * bounds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/css/CssParser.h"
#include "render/css/CssSelector.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

// The token list is a local that dies on return, so the selectors handed back must not depend on
// it. The options and the quirks byte pass through unchanged; zero for both gives an unforgiving
// list in no-quirks mode.
TLumoraCssSelectorList Parse(const std::string& text, TLumoraSelectorParseOptions options = 0,
                             uint8_t quirks = 0) {
  TLumoraCssTokenList tokens = ParseCssText(text, cssProcessFold);
  return ParseSelectorList(tokens, options, quirks);
}

// Declared ahead because a compound can hold a nested list, as in `:is(b c)`, so describing a
// compound and describing a list call each other.
std::string Describe(const TLumoraCssSelectorList& list);

// A canonical text of the parsed structure: "ns|tag" (the universal tag as
// "*"), then the simple selectors, links joined by their combinator.
std::string DescribeCompound(const TLumoraCompoundSelector& compound) {
  std::string s;
  // An empty namespace id prints no prefix, so "|p" and "p" describe alike. Only a named namespace
  // or the star shows up in the text.
  if (compound.NamespaceId != EmptyStringId) s += std::string(StringIdToStr(compound.NamespaceId)) + "|";
  s += StringIdToStr(compound.TagId);
  for (const auto& simple : compound.Attrs) {
    const std::string name(StringIdToStr(simple.NameId));
    switch (simple.Kind) {
      case askClass:
        s += "." + simple.Value;
        break;
      case askId:
        s += "#" + simple.Value;
        break;
      case askAttribute:
        s += "[";
        if (simple.NamespaceId != EmptyStringId) s += std::string(StringIdToStr(simple.NamespaceId)) + "|";
        s += name;
        // An operator of 0 means the attribute only has to be present. Otherwise the operator is
        // one character: '=' stands alone, and another such as '~' is written first and then
        // completed to "~=".
        if (simple.Op != 0) {
          if (simple.Op != '=') s += static_cast<char>(simple.Op);
          s += "=\"" + simple.Value + "\"" + (simple.CaseInsensitive ? " i" : "");
        }
        s += "]";
        break;
      case askPseudoClass:
        s += ":" + name;
        // Both coefficients are printed even when zero, so `:nth-child(5)` reads as (0,5) and a
        // wrong step cannot hide behind a right offset.
        if (name.rfind("nth-", 0) == 0)
          s += "(" + std::to_string(simple.NthA) + "," + std::to_string(simple.NthB) + ")";
        if (name == "lang") s += "('" + simple.Value + "')";
        // The pointer is tested, not the list's size: a nested list that exists but is empty
        // prints "{}", which is how `:is()` is told from a pseudo-class with no list.
        if (simple.Nested) s += "{" + Describe(*simple.Nested) + "}";
        break;
      case askPseudoElement:
        s += "::" + name;
        break;
    }
  }
  return s;
}

// The chain is stored from the rightmost compound leftwards, so the left part is described first
// to restore source order. For "a>b" the object passed in holds b and points to a. The recursion
// takes one call per compound.
std::string DescribeSelector(const TLumoraCssSelector& selector) {
  std::string s = DescribeCompound(selector.Right);
  if (!selector.Left) return s;
  std::string combinator =
      selector.Combinator == 32 ? " " : std::string(1, static_cast<char>(selector.Combinator));
  return DescribeSelector(*selector.Left) + combinator + s;
}

std::string Describe(const TLumoraCssSelectorList& list) {
  std::string s;
  // The text so far decides whether a separator is needed. That works because a described selector
  // is never empty: a compound without a tag still prints "*".
  for (const auto& selector : list) s += (s.empty() ? "" : ", ") + DescribeSelector(*selector);
  return s;
}

std::string Spec(const TLumoraSpecificity& s) {
  return std::to_string(s.A) + "," + std::to_string(s.B) + "," + std::to_string(s.C) + "," +
         std::to_string(s.D);
}

struct ParseCase {
  const char* text;
  const char* expected;  // "" means no selector
};

// Whitespace around a combinator or at the end of the text adds nothing, while whitespace between
// compounds is itself the descendant combinator. A combinator lacking either operand, a detached
// dot as in ". b" and a hash that starts with a digit each make the whole text invalid.
TEST(SelectorParse, Structure) {
  const ParseCase cases[] = {
      {"a>b", "a>b"},
      {"a > b", "a>b"},
      {"a >b", "a>b"},
      {"a  b ", "a b"},
      {"a + b ~ c", "a+b~c"},
      {"a >", ""},
      {"> a", ""},
      {"a , b", "a, b"},
      {"", ""},
      {"*", "*"},
      {"p", "p"},
      {"|p", "p"},
      {"svg|rect", "svg|rect"},
      {"*|p", "*|p"},
      {"SVG|Rect", "svg|rect"},
      {"#123", ""},
      {"a.b#c", "a.b#c"},
      {". b", ""},
      {"a b c d", "a b c d"},
      {"a ! b", ""},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Describe(Parse(c.text)), c.expected) << c.text;
}

// The return value counts only the selectors added by this call, not the size of the list. In "d,
// >" the first selector is good on its own, yet it is not added, because the second one fails.
TEST(SelectorParse, AppendKeepsWhatTheListHeld) {
  TLumoraCssSelectorList list = Parse("a");
  const std::pair<const char*, size_t> cases[] = {{"b, c", 2}, {"d, >", 0}, {"e", 1}};
  for (const auto& [text, added] : cases) {
    TLumoraCssTokenList tokens = ParseCssText(text, cssProcessFold);
    EXPECT_EQ(AppendSelectorList(tokens, 0, 0, list), added) << text;
  }
  // An invalid unforgiving list adds nothing and takes nothing away.
  EXPECT_EQ(Describe(list), "a, b, c, e");
}

// The list entry is the subject, the compound furthest right, and its combinator describes the
// link to its left neighbour. For "ul > li" that means li holds '>' and points to ul, whose own
// left pointer is null.
TEST(SelectorParse, ChainLinksRightToLeft) {
  TLumoraCssSelectorList list = Parse("ul > li");
  ASSERT_EQ(list.size(), 1u);
  const TLumoraCssSelector& subject = *list[0];
  EXPECT_EQ(subject.Right.TagId, psid_li);
  EXPECT_EQ(subject.Combinator, '>');
  ASSERT_TRUE(subject.Left);
  EXPECT_EQ(subject.Left->Right.TagId, psid_ul);
  EXPECT_FALSE(subject.Left->Left);

  // These ids cannot be told apart in the described text. A bare bar means no namespace, a star
  // before the bar has an id of its own, and a compound without a tag gets the same star id as an
  // explicit "*".
  EXPECT_EQ(Parse("|p")[0]->Right.NamespaceId, EmptyStringId);
  EXPECT_EQ(Parse("*|p")[0]->Right.NamespaceId, StarStringId);
  EXPECT_EQ(Parse("*")[0]->Right.TagId, StarStringId);
  EXPECT_EQ(Parse(".x")[0]->Right.TagId, StarStringId);
  EXPECT_EQ(Parse("[*|a]")[0]->Right.Attrs[0].NamespaceId, StarStringId);
}

TEST(SelectorParse, QuirksModeLowersClassAndIdValuesOnly) {
  TLumoraCssSelectorList quirks = Parse("#Main.Big", 0, 1);
  TLumoraCssSelectorList standard = Parse("#Main.Big", 0, 0);
  EXPECT_EQ(Describe(quirks), "*#main.big");
  EXPECT_EQ(Describe(standard), "*#Main.Big");
  // The name ids agree in both modes, so only the stored value carries the spelling that quirks
  // mode changes. Code that needs the exact case has to read the value, not the name.
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(quirks[0]->Right.Attrs[i].NameId, standard[0]->Right.Attrs[i].NameId);
  // Any quirks byte other than 1 behaves as no-quirks.
  EXPECT_EQ(Describe(Parse("#Main", 0, 2)), "*#Main");
}

// The value of `type` ignores case without being asked, and the `s` flag turns that off. A
// selector that ignores case stores its value already lowered, so `[data-k=V I]` keeps "v". An
// unquoted value must be an identifier, only one flag may follow the value, and the two characters
// of an operator may not be separated.
TEST(SelectorParse, AttributeSelectors) {
  const ParseCase cases[] = {
      {"[href]", "*[href]"},
      {"[type=Text]", "*[type=\"text\" i]"},
      {"[type=Text s]", "*[type=\"Text\"]"},
      {"[data-k=V I]", "*[data-k=\"v\" i]"},
      {"[data-k=V]", "*[data-k=\"V\"]"},
      {"[ a ~= 'x' ]", "*[a~=\"x\"]"},
      {"[a|=b]", "*[a|=\"b\"]"},
      {"[ns|a=b]", "*[ns|a=\"b\"]"},
      {"[*|a]", "*[*|a]"},
      {"[a^='x'][b$=y][c*=\"z\"]", "*[a^=\"x\"][b$=\"y\"][c*=\"z\"]"},
      {"[a=1]", ""},
      {"[a='x' q]", ""},
      {"[a='x' i j]", ""},
      {"[a=]", ""},
      {"[a ~ = x]", ""},
      {"[]", ""},
      {"[1]", ""},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Describe(Parse(c.text)), c.expected) << c.text;
  TLumoraCssSelectorList list = Parse("[ a ~= 'x' ]");
  ASSERT_EQ(list.size(), 1u);
  // 126 is the character code of '~': the first character of the two-character operator is what
  // gets stored.
  EXPECT_EQ(list[0]->Right.Attrs[0].Op, 126);
}

// `:before` with one colon still becomes a pseudo-element. A plain pseudo-class refuses
// parentheses and a functional one requires them. After a pseudo-element a pseudo-class may follow
// but a class may not. The argument of `:lang` keeps its surrounding spaces.
TEST(SelectorParse, PseudoClassesAndElements) {
  const ParseCase cases[] = {
      {":HOVER", "*:hover"},
      {"a:first-child:focus-within", "a:first-child:focus-within"},
      {":hover()", ""},
      {":nth-child", ""},
      {":is", ""},
      {":blink", ""},
      {"::before", "*::before"},
      {":before", "*::before"},
      {"p::AFTER", "p::after"},
      {"::marker", ""},
      {"::first-line", ""},
      {"p::before:hover", "p::before:hover"},
      {"p::before.x", ""},
      {":lang( en )", "*:lang(' en ')"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Describe(Parse(c.text)), c.expected) << c.text;
}

// Results are step and offset: "even" is (2,0), "odd" is (2,1) and "-n + 3" is (-1,3). Spaces are
// allowed around the inner sign but not between a leading sign and its term. An offset of
// -2147483648 still fits, and one lower is refused. The `of` list is forgiving, so `::before`
// drops out and `.a` stays; `:nth-of-type` takes no such list.
TEST(SelectorParse, NthExpressions) {
  const ParseCase cases[] = {
      {":nth-child(2n+1)", "*:nth-child(2,1)"},
      {":nth-child( -n + 3 )", "*:nth-child(-1,3)"},
      {":nth-child(EVEN)", "*:nth-child(2,0)"},
      {":nth-child(odd)", "*:nth-child(2,1)"},
      {":nth-child(5)", "*:nth-child(0,5)"},
      {":nth-child(n)", "*:nth-child(1,0)"},
      {":nth-child(-2n-1)", "*:nth-child(-2,-1)"},
      {":nth-last-of-type(+3n - 2)", "*:nth-last-of-type(3,-2)"},
      {":nth-child(0n+0)", "*:nth-child(0,0)"},
      {":nth-child(2n+)", ""},
      {":nth-child(- n)", ""},
      {":nth-child()", ""},
      {":nth-child(-n+3)", "*:nth-child(-1,3)"},
      {":nth-child(+n)", "*:nth-child(1,0)"},
      {":nth-child(n- 1)", "*:nth-child(1,-1)"},
      {":nth-child(2n + 1)", "*:nth-child(2,1)"},
      {":nth-child(even)", "*:nth-child(2,0)"},
      {":nth-child(N-2147483648)", "*:nth-child(1,-2147483648)"},
      // Tokens apart in the source (a comment between) are written back.
      {":nth-child(2n/**/+1)", "*:nth-child(2,1)"},
      {":nth-child(2/**/n)", ""},
      {":nth-child(n + - 1)", ""},
      {":nth-child(- 2n)", ""},
      {":nth-child(1e1n)", ""},
      {":nth-child(n-2147483649)", ""},
      {":nth-child(\\32 n)", ""},
      {":nth-child((2n))", ""},
      {":nth-child(2n+1 of .a, ::before)", "*:nth-child(2,1){*.a}"},
      {":nth-last-child(n OF p)", "*:nth-last-child(1,0){p}"},
      {":nth-of-type(2n of .a)", ""},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Describe(Parse(c.text)), c.expected) << c.text;
}

// Simple selectors live in the link up to a few, past that in a cell of
// their own; moving either kind keeps every selector and empties the source.
TEST(SimpleSelectors, GrowAndMove) {
  // The counts run from one to nine so that both ways of storing are moved, by construction and by
  // assignment.
  for (int count : {1, 2, 3, 9}) {
    TLumoraSimpleSelectors list;
    for (int i = 0; i < count; ++i)
      list.emplace_back(askClass, "c" + std::to_string(i)).Value = std::to_string(i);
    TLumoraSimpleSelectors moved(std::move(list));
    // Reading the source after the move is intended: a moved-from list is promised to be empty and
    // usable, and the end of the loop appends to it again.
    EXPECT_TRUE(list.empty());
    TLumoraSimpleSelectors assigned;
    // The target holds an entry before the assignment, so leftovers would show up as a wrong size
    // or a wrong first name.
    assigned.emplace_back(askId, "old");
    assigned = std::move(moved);
    ASSERT_EQ(assigned.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(assigned[i].NameId, StrToStringId("c" + std::to_string(i)));
      EXPECT_EQ(assigned[i].Value, std::to_string(i));
    }
    list.emplace_back(askId, "again");
    EXPECT_EQ(list.size(), 1u);
  }
}

// The text parser is called directly here, without the tokenizer. It accepts forms such as "3n5",
// where the offset has no sign, and takes tabs as whitespace after the sign.
TEST(SelectorParse, AnPlusBText) {
  // The coefficients are compared even for invalid text, so a failed parse has to report 0 and 0
  // rather than what it had read, as for "1.5n".
  struct Case {
    const char* text;
    int32_t a, b;
    bool valid;
  } cases[] = {
      {"3n5", 3, 5, true},
      {" +n ", 1, 0, true},
      {"-n- 4", -1, -4, true},
      {"2147483647", 0, 2147483647, true},
      {"2147483648", 0, 0, false},
      {"+-1", 0, 0, false},
      {"n+-1", 0, 0, false},
      {"1.5n", 0, 0, false},
      {"", 0, 0, false},
      {"n n", 0, 0, false},
      {"ODD", 2, 1, true},
      {"n+ \t5", 1, 5, true},
      {"-2147483648", 0, INT32_MIN, true},
      {"n - 2147483649", 0, 0, false},
  };
  for (const Case& c : cases) {
    TLumoraAnPlusB r = ParseAnPlusB(c.text);
    EXPECT_EQ(r.Valid, c.valid) << c.text;
    EXPECT_EQ(r.A, c.a) << c.text;
    EXPECT_EQ(r.B, c.b) << c.text;
  }
}

// `:is` forgives: bad entries drop out and even an empty list is valid. `:not` does not: one bad
// entry or an empty list invalidates the selector around it. A forgiven entry could otherwise
// widen what `:not` matches.
TEST(SelectorParse, IsAndNot) {
  const ParseCase cases[] = {
      {":is()", "*:is{}"},
      {":is(::before, a)", "*:is{a}"},
      {":is(a, :bad, b)", "*:is{a, b}"},
      {":not()", ""},
      {":not(::before)", ""},
      {":not(a, :bad)", ""},
      {":not(a, .b)", "*:not{a, *.b}"},
      {"a:not(:is(b c))", "a:not{*:is{b c}}"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Describe(Parse(c.text)), c.expected) << c.text;
}

// Forgiving mode drops the failing entry, including an empty one between two commas, while the
// default gives up the whole list. Refusing pseudo-elements counts as such a failure, so with both
// options "a, b::before c" leaves only "a".
TEST(SelectorParse, ListOptions) {
  EXPECT_EQ(Describe(Parse("a, :bad, b")), "");
  EXPECT_EQ(Describe(Parse("a, :bad, b", spoForgiving)), "a, b");
  EXPECT_EQ(Describe(Parse("a,,b", spoForgiving)), "a, b");
  EXPECT_EQ(Describe(Parse("a, b::before")), "a, b::before");
  EXPECT_EQ(Describe(Parse("a, b::before", spoNoPseudoElements)), "");
  EXPECT_EQ(Describe(Parse("a, b::before c", spoForgiving | spoNoPseudoElements)), "a");
}

// The four numbers run from most to least significant. In "ul li.a:hover" the class and the
// pseudo-class give 2 in the third place and the two tags give 2 in the fourth. A pseudo-class
// counts as one there whatever its arguments hold, and a pseudo-element counts in that place too.
TEST(SelectorSpecificity, Table) {
  struct Case {
    const char* text;
    const char* specificity;
  } cases[] = {
      {"ul li.a:hover", "0,0,2,2"}, {"#x::before", "0,1,1,0"},
      {":is(#a, .b)", "0,0,1,0"},   {":not(#a)", "0,0,1,0"},
      {"div *", "0,0,0,1"},         {"*", "0,0,0,0"},
      {"a#b#c[d]", "0,2,1,1"},      {":nth-child(2n of #a)", "0,0,1,0"},
  };
  for (const Case& c : cases) {
    TLumoraCssSelectorList list = Parse(c.text);
    ASSERT_EQ(list.size(), 1u) << c.text;
    list[0]->CalcSpecificity();
    EXPECT_EQ(Spec(list[0]->Specificity), c.specificity) << c.text;
  }
  TLumoraCssSelectorList list = Parse("a .b");
  list[0]->CalcSpecificity();
  // One call on the subject also fills in the links to its left; here the left link holds the
  // value for "a" alone.
  EXPECT_EQ(Spec(list[0]->Left->Specificity), "0,0,0,1");
}

// The first place that differs decides, and the result is the difference there: 1 against 3 in the
// last place gives -2. Callers should test the sign and not compare with 1 or -1.
TEST(SelectorSpecificity, Compare) {
  EXPECT_EQ(CompareSpecificity({0, 1, 0, 0}, {0, 0, 5, 5}), 1);
  EXPECT_EQ(CompareSpecificity({0, 0, 2, 1}, {0, 0, 2, 3}), -2);
  EXPECT_EQ(CompareSpecificity({0, 0, 2, 1}, {0, 0, 2, 1}), 0);
  TLumoraSpecificity sum{0, 1, 2, 3};
  AddSpecificity(sum, {0, 1, 1, 1});
  EXPECT_EQ(Spec(sum), "0,2,3,4");
}

// The search covers the whole chain, since `::before` sits in the left compound. A name is matched
// without regard to case, and leaving it out asks for any selector of that kind.
TEST(SelectorQuery, ContainsSimpleSelector) {
  TLumoraCssSelectorList list = Parse("a::before .x");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(ContainsSimpleSelector(*list[0], askPseudoElement, std::nullopt));
  EXPECT_TRUE(ContainsSimpleSelector(*list[0], askClass, "X"));
  EXPECT_FALSE(ContainsSimpleSelector(*list[0], askClass, "y"));
  EXPECT_FALSE(ContainsSimpleSelector(*list[0], askId, std::nullopt));
}

// Hostile input: nesting past the bound and very long chains must neither
// overflow the stack while parsing, measuring or freeing.
TEST(SelectorHostile, DeepNestingAndLongChains) {
  std::string is, closers, notText;
  for (int i = 0; i < 400; ++i) {
    is += ":is(";
    notText += ":not(";
    closers += ")";
  }
  TLumoraCssSelectorList list = Parse(is + "a" + closers);
  // The `:is` whose content lies past the nesting bound simply loses that content, because its
  // list forgives, and the outer selector survives. With `:not` the same failure passes up through
  // every level, so nothing is left.
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(Parse(notText + "a" + closers).empty());

  // A chain past the bound keeps only its first compounds, marked as one
  // that matches nothing; one within it is whole.
  std::string chain;
  for (int i = 0; i < 100000; ++i) chain += "a ";
  list = Parse(chain);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0]->TooLong);
  list[0]->CalcSpecificity();
  // Each compound kept is one tag and adds one to the last place, so this number counts the
  // compounds that were stored.
  EXPECT_EQ(list[0]->Specificity.D, static_cast<int32_t>(kMaxSelectorCompounds));
  // A compound takes two characters, "a" and a space, so this cuts the text to exactly the
  // permitted number. The space left at the end is not a combinator.
  chain.resize(2 * kMaxSelectorCompounds);
  list = Parse(chain);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0]->TooLong);
  list[0]->CalcSpecificity();
  EXPECT_EQ(list[0]->Specificity.D, static_cast<int32_t>(kMaxSelectorCompounds));

  // What follows the bound still decides whether the selector is valid, and
  // a pseudo-element there still bars it from a list that refuses them.
  EXPECT_TRUE(Parse(chain + "a a ]").empty());
  // The single selector found is the outer `:is` itself; its list forgives the refused entry, and
  // the case below shows a valid neighbour being kept.
  EXPECT_EQ(Parse(":is(" + chain + "a::before)").size(), 1u);
  TLumoraCssSelectorList inIs = Parse(":is(" + chain + "a::before, b)");
  ASSERT_EQ(inIs.size(), 1u);
  ASSERT_EQ(inIs[0]->Right.Attrs.size(), 1u);
  EXPECT_EQ(inIs[0]->Right.Attrs[0].Nested->size(), 1u);
  EXPECT_TRUE(Parse(":not(" + chain + "a::before)").empty());
}

}  // namespace
}  // namespace lumora
