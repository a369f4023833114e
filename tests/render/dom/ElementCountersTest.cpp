/*
 * Checks how counter-reset and counter-increment change the counters kept on elements, and how the
 * values come out as text. Trees are made by hand, and Merge applies parsed declarations to one
 * element. Counters change at that moment, so the order of the Merge calls stands in for document
 * order. A counter lives on the element that reset it and is shared by everything that finds it
 * from below, while an increment that finds none makes one higher up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "DomTestSupport.h"
#include "render/dom/ElementCounters.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

using testing::AddTag;

// Counters change as soon as the style is merged, so merging the same increment twice counts
// twice.
void Merge(TLumoraElement* element, const std::string& declarations) {
  TLumoraStyle style;
  style.Parse(declarations, "");
  element->AddStyle(style);
}

// The items hold no counter of their own; all three raise the one kept on the list.
TEST(ElementCountersTest, ResetOnListAndIncrementOnItems) {
  TLumoraDocument document;
  TLumoraHtmlTag* ol = AddTag(document, nullptr, "ol");
  Merge(ol, "counter-reset: item");
  std::vector<TLumoraHtmlTag*> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(AddTag(document, ol, "li"));
    Merge(items.back(), "counter-increment: item");
    // The text is read right after each item's own increment. Read after the loop, it would be III
    // for every item, because the value is shared.
    EXPECT_EQ(items.back()->GetCounterText("item", "upper-roman"), std::string(i == 0   ? "I"
                                                                               : i == 1 ? "II"
                                                                                        : "III"));
  }
  EXPECT_EQ(ol->GetCounters()->at(StrToStringId("item")), 3);
  EXPECT_EQ(items[0]->GetCounters(), nullptr);
  TLumoraElement* owner;
  int32_t value;
  // The name is found in another letter case too. The second item sees 3, the current value, not
  // the 2 it had when it was merged.
  EXPECT_TRUE(items[1]->FindCounter(StrToStringId("ITEM"), owner, value));
  EXPECT_EQ(owner, ol);
  EXPECT_EQ(value, 3);
}

// Nothing in scope has the counter, so it starts at 0 on the parent and becomes 5. The second
// paragraph then finds it there and adds the default step of 1.
TEST(ElementCountersTest, IncrementOutOfScopeLandsOnTheParent) {
  TLumoraDocument document;
  TLumoraHtmlTag* div = AddTag(document, nullptr, "div");
  TLumoraHtmlTag* first = AddTag(document, div, "p");
  TLumoraHtmlTag* second = AddTag(document, div, "p");
  Merge(first, "counter-increment: c 5");
  EXPECT_EQ(div->GetCounters()->at(StrToStringId("c")), 5);
  Merge(second, "counter-increment: c");
  EXPECT_EQ(div->GetCounters()->at(StrToStringId("c")), 6);
  // A root has no parent: the counter stays on it.
  Merge(div, "counter-increment: r 2");
  EXPECT_EQ(div->GetCounters()->at(StrToStringId("r")), 2);
}

TEST(ElementCountersTest, ResetValuesAndPrecedence) {
  struct TCase {
    const char* Declarations;
    const char* Expected;  // "name=value" pairs on the element
  };
  // A name without a number means 0 for a reset and 1 for an increment. Numbers beyond 32 bits
  // stop at the largest value. When one block both resets and increments the same counter, the
  // reset alone counts: the result is 2, not 9.
  const TCase cases[] = {
      {"counter-reset: a 5", "a=5"},
      {"counter-reset: a b", "a=0 b=0"},
      {"counter-reset: a -3 b +2", "a=-3 b=2"},
      {"counter-reset: a 99999999999", "a=2147483647"},
      {"counter-reset: a 2; counter-increment: a 7", "a=2"},
      {"counter-increment: a 4 b", "a=4 b=1"},
  };
  for (const TCase& c : cases) {
    TLumoraDocument document;
    TLumoraHtmlTag* root = AddTag(document, nullptr, "div");
    TLumoraHtmlTag* element = AddTag(document, root, "p");
    Merge(element, c.Declarations);
    // In the case with increments alone the counters land on the parent, so its map is read when
    // the element has none.
    const TLumoraCounterMap* counters =
        element->GetCounters() ? element->GetCounters() : root->GetCounters();
    std::string text;
    for (const char* name : {"a", "b"}) {
      // The default iterator is a placeholder for a missing map; the test below checks the map
      // first, so it is not compared.
      auto found =
          counters ? counters->find(StrToStringId(name)) : TLumoraCounterMap::const_iterator();
      if (!counters || found == counters->end()) continue;
      if (!text.empty()) text += ' ';
      text += std::string(name) + "=" + std::to_string(found->second);
    }
    EXPECT_EQ(text, c.Expected) << c.Declarations;
  }
}

// The sum would be 4294966000, past the largest 32-bit value, and has to stop there instead of
// wrapping to a negative number.
TEST(ElementCountersTest, IncrementsSaturate) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "div");
  Merge(element, "counter-reset: n 2147483000");
  Merge(element, "counter-increment: n 2147483000");
  EXPECT_EQ(element->GetCounters()->at(StrToStringId("n")), INT32_MAX);
  // A reset replaces the saturated value, so the negative direction starts afresh.
  Merge(element, "counter-reset: n -2147483000");
  Merge(element, "counter-increment: n -2147483000");
  EXPECT_EQ(element->GetCounters()->at(StrToStringId("n")), INT32_MIN);
  // The smallest value has no positive counterpart in 32 bits, so formatting must not rely on
  // negating it.
  EXPECT_EQ(element->GetCounterText("n", ""), "-2147483648");
}

// Style names must match in case, unlike counter names. An unknown name or an empty one gives
// plain decimal.
TEST(ElementCountersTest, FormatCounterNamesAreExact) {
  EXPECT_EQ(TLumoraElement::FormatCounter(3, "lower-alpha"), "c");
  EXPECT_EQ(TLumoraElement::FormatCounter(3, "Lower-Alpha"), "3");
  EXPECT_EQ(TLumoraElement::FormatCounter(-3, ""), "-3");
  EXPECT_EQ(TLumoraElement::FormatCounter(7, "decimal-leading-zero"), "07");
  EXPECT_EQ(TLumoraElement::FormatCounter(4, "bogus"), "4");
}

// Each list resets the same counter, so the levels hold separate values, and the text collects all
// of them instead of the innermost alone.
TEST(ElementCountersTest, CountersTextJoinsNestedScopesOutermostFirst) {
  TLumoraDocument document;
  TLumoraHtmlTag* outer = AddTag(document, nullptr, "ol");
  TLumoraHtmlTag* middle = AddTag(document, outer, "ol");
  TLumoraHtmlTag* inner = AddTag(document, middle, "ol");
  TLumoraHtmlTag* item = AddTag(document, inner, "li");
  outer->ResetCounter(StrToStringId("c"), 1);
  middle->ResetCounter(StrToStringId("c"), 2);
  inner->ResetCounter(StrToStringId("c"), 3);
  // The arguments are the name, the quoted separator and an optional numbering style. Either kind
  // of quote is stripped, as is white space around the style.
  EXPECT_EQ(item->GetCountersText({"c", "\".\""}), "1.2.3");
  EXPECT_EQ(item->GetCountersText({"c", "'-'", " lower-roman\t"}), "i-ii-iii");
  // Without a separator the arguments are incomplete and the text is empty.
  EXPECT_EQ(item->GetCountersText({"c"}), "");
  EXPECT_EQ(item->GetCountersText({"missing", "."}), "0");
  // A missing counter counts as 0, which the letter numbering cannot express, so the text is empty
  // here but 0 in decimal.
  EXPECT_EQ(item->GetCountersText({"missing", ".", "upper-alpha"}), "");

  // A level without the counter takes it from its nearest preceding sibling
  // that has it, skipping generated elements.
  TLumoraDocument siblings;
  TLumoraHtmlTag* list = AddTag(siblings, nullptr, "div");
  TLumoraHtmlTag* holder = AddTag(siblings, list, "h2");
  TLumoraHtmlTag* generated = AddTag(siblings, list, "-tag-after");
  TLumoraHtmlTag* subject = AddTag(siblings, list, "p");
  holder->ResetCounter(StrToStringId("s"), 4);
  generated->ResetCounter(StrToStringId("s"), 9);
  // The generated element with 9 is the nearer sibling but is passed over, so the value is the 4
  // from the heading.
  EXPECT_EQ(subject->GetCountersText({"s", "."}), "4");
}

// The after element is asked for first on purpose: the before element must still end up ahead of
// it.
TEST(ElementCountersTest, PseudoElementsAreMadeAtTheEnds) {
  TLumoraDocument document;
  TLumoraHtmlTag* p = AddTag(document, nullptr, "p");
  TLumoraElement* after = p->GetAfterElement(true);
  TLumoraElement* before = p->GetBeforeElement(true);  // with no other child
  TLumoraHtmlTag* span = AddTag(document, nullptr, "span");
  p->InsertChildBefore(span, after);
  EXPECT_EQ(p->GetChildren(), (TLumoraElementList{before, span, after}));
  // Asking again returns the element already there, so each exists once.
  EXPECT_EQ(p->GetBeforeElement(true), before);
  EXPECT_EQ(p->GetAfterElement(true), after);
  // The paragraph, its two generated elements and the span: generated elements are registered with
  // the document like any other.
  EXPECT_EQ(document.ElementCount(), 4);

  // An increment on a generated element without a counter lands on the
  // element's parent's parent.
  TLumoraHtmlTag* root = AddTag(document, nullptr, "div");
  root->AppendChild(p);
  Merge(after, "counter-increment: g");
  // The paragraph is passed over and the counter lands on the div, so elements after the paragraph
  // can find it as well.
  EXPECT_EQ(root->GetCounters()->at(StrToStringId("g")), 1);
  EXPECT_EQ(p->GetCounters(), nullptr);
}

}  // namespace
}  // namespace lumora
