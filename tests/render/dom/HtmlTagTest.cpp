/*
 * Builds small element trees in a fresh document and checks what attribute, pseudo-class,
 * child-list, text and mouse calls leave behind. AddTag makes an element under the given parent,
 * or with no parent when that is null, and the tests keep only raw pointers to what it returns.
 * Class lists are compared twice, as words in source order and as sorted ids, since both come from
 * the same attribute value. Many setters return whether anything changed, so the same call is
 * often made twice and must answer true, then false. The click test adds a container that records
 * which elements are offered a click.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DomTestSupport.h"
#include "render/dom/ElementCounters.h"
#include "render/dom/HtmlTag.h"
#include "render/foundation/StringId.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::AddTag;
using testing::AddText;

// GetClassIds answers in ascending id order, whatever the order of the words, so the expected list
// is sorted too. The order is that of the numbers, not the alphabet. Repeated words stay: "b",
// "a", "a" give three ids.
std::vector<int32_t> SortedIds(std::initializer_list<const char*> words) {
  std::vector<int32_t> ids;
  for (const char* word : words) ids.push_back(StrToStringId(word));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Space and tab part words and a run of two spaces makes no empty word, while the quoted run keeps
// both its quotes and its inner space. The second "a" is not dropped, so the value gives four
// words and four ids.
TEST(HtmlTagTest, ClassListKeepsWordsAndSortsIds) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "p");
  element->SetAttribute("class", "b a\t \"x y\"  a");
  EXPECT_EQ(element->GetClassNames(), (std::vector<std::string>{"b", "a", "\"x y\"", "a"}));
  EXPECT_EQ(element->GetClassIds(), SortedIds({"b", "a", "\"x y\"", "a"}));

  // Ids fold case in every mode; the words keep theirs outside quirks mode.
  element->SetAttribute("class", "Big");
  EXPECT_EQ(element->GetClassNames(), std::vector<std::string>{"Big"});
  EXPECT_EQ(element->GetClassIds(), SortedIds({"big"}));
  element->SetAttribute("class", "");
  EXPECT_TRUE(element->GetClassNames().empty());
  EXPECT_TRUE(element->GetClassIds().empty());

  // The attribute is set again after the switch of mode, so this checks a value set in quirks mode
  // and says nothing about words the element already held.
  document.SetQuirksMode(qmQuirks);
  element->SetAttribute("class", "Big");
  EXPECT_EQ(element->GetClassNames(), std::vector<std::string>{"big"});
}

// Each pseudo-class once, in the order added; adding one held or removing
// one not held changes nothing and says so.
TEST(HtmlTagTest, PseudoClassesAreASetInTheOrderAdded) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "input");
  EXPECT_TRUE(element->GetPseudoClasses().empty());
  EXPECT_FALSE(element->SetPseudoClass(psid_hover, false));
  EXPECT_TRUE(element->SetPseudoClass(psid_hover, true));
  EXPECT_TRUE(element->SetPseudoClass(psid_disabled, true));
  EXPECT_FALSE(element->SetPseudoClass(psid_hover, true));
  EXPECT_EQ(element->GetPseudoClasses(), (std::vector<int32_t>{psid_hover, psid_disabled}));
  // The first of two goes here, so the one added later must move up and remain.
  EXPECT_TRUE(element->SetPseudoClass(psid_hover, false));
  EXPECT_FALSE(element->SetPseudoClass(psid_hover, false));
  EXPECT_EQ(element->GetPseudoClasses(), std::vector<int32_t>{psid_disabled});
  EXPECT_TRUE(element->SetPseudoClass(psid_disabled, false));
  EXPECT_TRUE(element->GetPseudoClasses().empty());
  // The set has just been emptied; adding must work from that state as well as on a new element.
  EXPECT_TRUE(element->SetPseudoClass(psid_disabled, true));
  EXPECT_EQ(element->GetPseudoClasses(), std::vector<int32_t>{psid_disabled});
}

// One word, separators around or inside it, a quoted run and names that
// only start like class or id.
// Generated children are found however they came in, and an element that
// never held one answers without reading its children.
TEST(HtmlTagTest, GeneratedChildrenAreFoundHoweverTheyCameIn) {
  TLumoraDocument document;
  TLumoraHtmlTag* root = AddTag(document, nullptr, "div");
  TLumoraHtmlTag* first = AddTag(document, root, "p");
  TLumoraHtmlTag* second = AddTag(document, root, "p");
  AddTag(document, second, "b");
  // With false the getters only look. The element has a plain child here, which must not be taken
  // for a generated one, and none may be created.
  EXPECT_EQ(second->GetBeforeElement(false), nullptr);
  EXPECT_EQ(second->GetAfterElement(false), nullptr);

  // Passing true creates the missing child. The one for the end is made first, so the other has to
  // be put in front of it rather than appended.
  TLumoraElement* after = first->GetAfterElement(true);
  TLumoraElement* before = first->GetBeforeElement(true);
  ASSERT_TRUE(after && before);
  EXPECT_EQ(first->GetAfterElement(false), after);
  EXPECT_EQ(first->GetBeforeElement(false), before);
  // RemoveChild only detaches. The document still owns both elements, which is why the same
  // pointers can be put under another parent below.
  first->RemoveChild(after);
  first->RemoveChild(before);
  EXPECT_TRUE(second->AppendChild(after));
  // The lookup depends on position, so this one must go in front of the plain "b" child, just as
  // the other had to be appended behind it.
  EXPECT_TRUE(second->InsertChildBefore(before, second->GetChildren().front()));
  EXPECT_EQ(second->GetAfterElement(false), after);
  EXPECT_EQ(second->GetBeforeElement(false), before);
  EXPECT_EQ(first->GetAfterElement(false), nullptr);
}

TEST(HtmlTagTest, ClassWordsAndNamesNearClassAndId) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "p");
  // Form feed and newline part words as well, and a value of separators alone gives none. A quote
  // may open in the middle of a word: in a"b c" the space lies between the quotes, so the whole
  // value is one word.
  const struct {
    const char* Value;
    std::vector<std::string> Words;
  } cases[] = {
      {"solo", {"solo"}},         {" solo\n", {"solo"}}, {"a\fb", {"a", "b"}},
      {"\t \r", {}},              {"a\"b c\"", {"a\"b c\""}},
  };
  for (const auto& c : cases) {
    // The mixed-case name must still reach the class list. Each pass replaces the words of the
    // pass before, so the order of the cases does not matter.
    element->SetAttribute("Class", c.Value);
    EXPECT_EQ(element->GetClassNames(), c.Words) << c.Value;
    std::vector<int32_t> ids;
    for (const std::string& word : c.Words) ids.push_back(StrToStringId(word));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(element->GetClassIds(), ids) << c.Value;
  }
  element->SetAttribute("class", "kept");
  element->SetAttribute("id", "main");
  // Names that are longer, shorter or only end in "id" must leave both the class list and the id
  // as they were set just above.
  for (const char* name : {"classes", "clas", "i", "ids", "data-id"}) element->SetAttribute(name, "x");
  EXPECT_EQ(element->GetClassNames(), std::vector<std::string>{"kept"});
  EXPECT_EQ(element->GetId(), StrToStringId("main"));
}

TEST(HtmlTagTest, IdAndAttributeNames) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "DIV");
  EXPECT_EQ(element->GetTag(), psid_div);
  EXPECT_EQ(element->GetTagName(), "div");
  // No id attribute gives -1, which differs from the id of a present but empty one checked next.
  EXPECT_EQ(element->GetId(), -1);
  element->SetAttribute("id", "");
  EXPECT_EQ(element->GetId(), EmptyStringId);
  // Both the name and the value ignore case here: "ID" replaces the id set before, and "Main"
  // gives the same id as "main".
  element->SetAttribute("ID", "Main");
  EXPECT_EQ(element->GetId(), StrToStringId("main"));

  // The name is stored as given: a CLASS attribute rebuilds the class list
  // but is not found under "class".
  element->SetAttribute("CLASS", "k");
  EXPECT_EQ(element->GetClassNames(), std::vector<std::string>{"k"});
  EXPECT_EQ(element->GetAttribute("class", "none"), "none");
  EXPECT_EQ(element->GetAttribute("CLASS", "none"), "k");
  // A present empty value is not the default.
  element->SetAttribute("checked", "");
  EXPECT_EQ(element->GetAttribute("checked", "\x01"), "");
}

TEST(HtmlTagTest, AttributesKeepInsertionOrderAtAnyCount) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "p");
  std::vector<std::string> names;
  // The names run downwards, data-39 first and data-0 last, so entries kept in the order of their
  // names would fail the comparison below.
  for (int i = 0; i < 40; ++i) names.push_back("data-" + std::to_string(39 - i));
  for (const std::string& name : names) element->SetAttribute(name, name + "=v");
  // This is the first entry and the next call changes the last one. Neither may move or add an
  // entry, so the size stays 40.
  element->SetAttribute("data-39", "again");  // replaces in place
  element->SetAttribute("data-0", "last");
  const auto& entries = element->GetAttributes().Entries();
  ASSERT_EQ(entries.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(entries[i].first, names[i]);
  EXPECT_EQ(element->GetAttribute("data-39", ""), "again");
  EXPECT_EQ(element->GetAttribute("data-0", ""), "last");
  EXPECT_EQ(element->GetAttribute("data-7", ""), "data-7=v");
  EXPECT_EQ(element->GetAttribute("data-99", "no"), "no");
}

// Classes, pseudo-classes, declarations and a long list's attribute index
// are held apart from the element: each stays while another goes, and the
// index follows a removal.
TEST(HtmlTagTest, RarelyHeldFieldsStayWhileOthersGo) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "p");
  for (int i = 0; i < 20; ++i)
    element->SetAttribute("data-" + std::to_string(i), std::to_string(i));
  element->SetAttribute("class", "a b");
  EXPECT_TRUE(element->SetPseudoClass(psid_hover, true));
  element->GetStyle().Parse("color: red", "");

  // An empty value clears the classes only; the hover state and the parsed declaration must
  // outlive it.
  element->SetAttribute("class", "");
  EXPECT_TRUE(element->GetClassIds().empty());
  EXPECT_EQ(element->GetPseudoClasses(), std::vector<int32_t>{psid_hover});
  EXPECT_NE(element->GetStyle().GetProperty(psid_color).Kind, pvNone);

  // Now the other two go and a class comes back, so a field is also set again after its neighbours
  // were dropped.
  EXPECT_TRUE(element->SetPseudoClass(psid_hover, false));
  element->ResetStyle();
  EXPECT_EQ(element->GetStyle().GetProperty(psid_color).Kind, pvNone);
  element->SetAttribute("class", "c");
  EXPECT_EQ(element->GetClassIds(), SortedIds({"c"}));

  // The entries behind the removed one move up: data-4 from position 3 + 1 to 3, and data-19 from
  // 19 to 18. Both must still be found by name.
  element->RemoveAttribute("data-3");
  EXPECT_EQ(element->GetAttribute("data-3", "gone"), "gone");
  EXPECT_EQ(element->GetAttribute("data-4", ""), "4");
  EXPECT_EQ(element->GetAttribute("data-19", ""), "19");
  // Twenty data attributes plus class make 21, less the one removed.
  EXPECT_EQ(element->GetAttributes().Count(), 20u);  // class is one of them
}

TEST(HtmlTagTest, LookupsDoNotGrowTheStringTable) {
  TLumoraDocument document;
  TLumoraHtmlTag* element = AddTag(document, nullptr, "p", {{"id", "present"}});
  // Counted after the element is built, so that its own words are already in the table and only
  // the lookups below could raise the number.
  int32_t before = StringIdCount();
  EXPECT_EQ(document.FindElementById("never-seen-id-7f3a"), nullptr);
  EXPECT_EQ(element->GetAttribute("never-seen-attribute-7f3a", ""), "");
  // A counter that was never set reads as zero, and asking for it must not intern its name.
  EXPECT_EQ(element->GetCounterText("never-seen-counter-7f3a", ""), "0");
  EXPECT_EQ(StringIdCount(), before);
  EXPECT_EQ(document.FindElementById("PRESENT"), element);
}

TEST(HtmlTagTest, TreeOperations) {
  TLumoraDocument document;
  TLumoraHtmlTag* parent = AddTag(document, nullptr, "div");
  TLumoraHtmlTag* other = AddTag(document, nullptr, "div");
  TLumoraHtmlTag* a = AddTag(document, parent, "a");
  TLumoraHtmlTag* b = AddTag(document, nullptr, "b");
  TLumoraHtmlTag* c = AddTag(document, nullptr, "i");

  EXPECT_FALSE(parent->AppendChild(nullptr));
  EXPECT_FALSE(parent->InsertChildBefore(nullptr, a));
  // A refused insertion must leave the new child without a parent, not half attached; the next
  // line checks that.
  EXPECT_FALSE(parent->InsertChildBefore(b, c));  // c is not a child
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_TRUE(parent->InsertChildBefore(b, a));
  // A null reference child means the end of the list, which puts c behind a.
  EXPECT_TRUE(parent->InsertChildBefore(c, nullptr));
  EXPECT_EQ(parent->GetChildren(), (TLumoraElementList{b, a, c}));
  EXPECT_EQ(b->GetParent(), parent);

  // Only the actual parent can remove a child. The call on another element fails and changes
  // nothing, so the removal that follows still succeeds.
  EXPECT_FALSE(other->RemoveChild(a));
  EXPECT_TRUE(parent->RemoveChild(a));
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(parent->GetChildren(), (TLumoraElementList{b, c}));
  EXPECT_EQ(b->GetPrecedingSiblings(), TLumoraElementList{});
  EXPECT_EQ(c->GetPrecedingSiblings(), TLumoraElementList{b});

  // Unlike RemoveChild, ClearChildren also takes the children out of the document, here b and c.
  // Their pointers must not be used afterwards, while a, detached earlier, is not touched.
  int32_t count = document.ElementCount();
  parent->ClearChildren();
  EXPECT_TRUE(parent->GetChildren().empty());
  EXPECT_EQ(document.ElementCount(), count - 2);
}

TEST(HtmlTagTest, TextAndInnerText) {
  TLumoraDocument document;
  TLumoraHtmlTag* p = AddTag(document, nullptr, "p");
  AddText(document, p, "one ");
  AddText(document, AddTag(document, p, "b"), "two");
  EXPECT_EQ(p->GetInnerText(), "one two");

  // The text and the whole "b" subtree give way to a single text node, which must also be
  // registered with the document.
  p->SetInnerText("new");
  EXPECT_EQ(p->GetInnerText(), "new");
  ASSERT_EQ(p->GetChildren().size(), 1u);
  EXPECT_TRUE(p->GetChildren()[0]->IsText());
  EXPECT_TRUE(document.IsRegistered(p->GetChildren()[0]));
  // An empty string leaves no child at all rather than an empty text node.
  p->SetInnerText("");
  EXPECT_TRUE(p->GetChildren().empty());
}

TEST(HtmlTagTest, DumpNameAndContentSize) {
  TLumoraDocument document;
  TLumoraHtmlTag* p = AddTag(document, nullptr, "p");
  EXPECT_EQ(p->DumpGetName(), "p [html_tag]");
  EXPECT_EQ(p->GetContentSize(300).Width, 0);
  // The width was 0 before this. Once the element is a block it takes all of the 300 on offer,
  // while the height stays 0.
  p->GetCssForWrite().Display = TLumoraDisplay::Block;
  EXPECT_EQ(p->GetContentSize(300).Width, 300);
  EXPECT_EQ(p->GetContentSize(300).Height, 0);
  // The anonymous element knows its parent but is not entered in that parent's child list. It has
  // no tag id, hence -1, and its style comes from the declaration string.
  auto anonymous = TLumoraHtmlTag::CreateAnonymous(p, "display: block");
  EXPECT_EQ(anonymous->DumpGetName(), "anon [html_tag]");
  EXPECT_EQ(anonymous->GetTag(), -1);
  EXPECT_EQ(anonymous->GetParent(), p);
  EXPECT_TRUE(p->GetChildren().empty());
  EXPECT_EQ(anonymous->GetStyle().GetProperty(psid_display).Kind, pvInteger);
}

TEST(HtmlTagTest, PointerStateReachesEveryAncestor) {
  TLumoraDocument document;
  TLumoraHtmlTag* root = AddTag(document, nullptr, "html");
  TLumoraHtmlTag* middle = AddTag(document, root, "div");
  TLumoraHtmlTag* leaf = AddTag(document, middle, "a");

  // True means that some state changed. The second call finds hover already set along the whole
  // chain and answers false.
  EXPECT_TRUE(leaf->OnMouseOver());
  EXPECT_FALSE(leaf->OnMouseOver());
  EXPECT_TRUE(leaf->OnLButtonDown());
  for (TLumoraHtmlTag* e : {root, middle, leaf})
    EXPECT_EQ(e->GetPseudoClasses(), (std::vector<int32_t>{psid_hover, psid_active}));

  // Leaving clears active as well as hover, although the button was never released.
  EXPECT_TRUE(leaf->OnMouseLeave());
  for (TLumoraHtmlTag* e : {root, middle, leaf}) EXPECT_TRUE(e->GetPseudoClasses().empty());
  EXPECT_FALSE(leaf->OnMouseLeave());

  EXPECT_TRUE(middle->SetPseudoClass(psid_focus, true));
  EXPECT_FALSE(middle->SetPseudoClass(psid_focus, true));
  EXPECT_TRUE(middle->SetPseudoClass(psid_focus, false));
  EXPECT_FALSE(middle->SetPseudoClass(psid_focus, false));
}

class TClickContainer : public testing::TFakeContainer {
 public:
  // Answers true for Handler alone, which ends the bubbling there. While Handler is null every
  // element is recorded and the click goes on upwards.
  bool OnElementClick(TLumoraElement* element) override {
    Clicked.push_back(element);
    return element == Handler;
  }
  TLumoraElementList Clicked;
  TLumoraElement* Handler = nullptr;
};

TEST(HtmlTagTest, ClickBubblesUntilHandledAndNeverIntoTheRoot) {
  TClickContainer container;
  // The container is declared before the document that points to it, so it is destroyed after it.
  TLumoraDocument document(&container);
  TLumoraHtmlTag* root = AddTag(document, nullptr, "html");
  TLumoraHtmlTag* body = AddTag(document, root, "body");
  TLumoraHtmlTag* div = AddTag(document, body, "div");
  TLumoraHtmlTag* leaf = AddTag(document, div, "span");

  leaf->OnLButtonDown();
  // With true the release also sends the click. It is offered to leaf, div and body in turn, and
  // the html root is left out. The active state set by the press is gone from the root afterwards.
  EXPECT_TRUE(leaf->OnLButtonUp(true));
  EXPECT_EQ(container.Clicked, (TLumoraElementList{leaf, div, body}));
  EXPECT_TRUE(root->GetPseudoClasses().empty());

  container.Clicked.clear();
  // The div now handles the click, so body must not see it.
  container.Handler = div;
  leaf->OnClick();
  EXPECT_EQ(container.Clicked, (TLumoraElementList{leaf, div}));

  container.Clicked.clear();
  // With false no click is sent. The earlier release already cleared the pressed state, so nothing
  // changes and the answer is false.
  EXPECT_FALSE(leaf->OnLButtonUp(false));
  EXPECT_TRUE(container.Clicked.empty());
}

TEST(HtmlTagTest, GeneratedElementsAreFoundOnlyAtTheirEnds) {
  TLumoraDocument document;
  TLumoraHtmlTag* p = AddTag(document, nullptr, "p");
  TLumoraHtmlTag* text = AddTag(document, p, "span");
  // This tag name gives an ordinary AddTag element the tag id that GetBeforeElement looks for. It
  // is appended behind the span, so it is not found until it is moved to the front.
  TLumoraHtmlTag* before = AddTag(document, p, "-tag-before");
  EXPECT_EQ(before->GetTag(), psid__tag_before);
  EXPECT_EQ(p->GetBeforeElement(false), nullptr);  // not the first child
  p->RemoveChild(before);
  p->InsertChildBefore(before, text);
  EXPECT_EQ(p->GetBeforeElement(false), before);
  EXPECT_EQ(p->GetAfterElement(false), nullptr);
  // An element without a document has nothing to own a new one.
  TLumoraHtmlTag orphan(nullptr);
  EXPECT_EQ(orphan.GetAfterElement(true), nullptr);
}

TEST(HtmlTagTest, DeepTreesAreWalkedAndReleasedWithoutRecursion) {
  auto document = std::make_unique<TLumoraDocument>();
  TLumoraHtmlTag* root = AddTag(*document, nullptr, "div");
  TLumoraElement* parent = root;
  // At this depth, a walk that used one stack frame per level could exhaust the stack.
  for (int i = 0; i < 100000; ++i) parent = AddTag(*document, parent, "div");
  AddText(*document, parent, "deep");
  // Gathering text stops at the nesting bound instead of overflowing.
  EXPECT_EQ(root->GetInnerText(), "");
  TLumoraElementList all;
  testing::TSelectors divs("div");
  root->SelectAll(divs.First(), all);
  // SelectAll tests the starting element too: 100000 nested divs plus the root.
  EXPECT_EQ(all.size(), 100001u);
  TLumoraElement* first = root->GetChildren().front();
  // Detaching comes first, then RemoveElement releases the whole chain with its text, so that only
  // the root is still counted.
  root->RemoveChild(first);
  document->RemoveElement(first);
  EXPECT_EQ(document->ElementCount(), 1);
  EXPECT_TRUE(root->GetChildren().empty());
  parent = root;
  // A second chain is built so that destroying the document also has to release a deep tree.
  for (int i = 0; i < 100000; ++i) parent = AddTag(*document, parent, "div");
  document.reset();
}

}  // namespace
}  // namespace lumora
