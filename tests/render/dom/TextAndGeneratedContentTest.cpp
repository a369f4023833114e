// Text runs under the white-space and text-transform rules, generated
// ::before and ::after content, and the html-style tool on a fixture page.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "DocumentTestPage.h"
#include "StyleTestPage.h"
#include "render/css/CssArena.h"
#include "render/dom/Document.h"
#include "render/dom/ElBeforeAfter.h"
#include "render/dom/ElText.h"
#include "render/dom/GeneratedContent.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"
#include "tools/HtmlStyle.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::TFakeContainer;

class TPage : public testing::TBuiltPage {
 public:
  using TBuiltPage::TBuiltPage;

  // The display texts of the runs of the generated element, joined by "|".
  std::string Generated(std::string_view id, bool before = true) {
    const TLumoraElementList& children = Find(id)->GetChildren();
    if (children.empty()) return "<none>";
    TLumoraElement* end = before ? children.front() : children.back();
    if (!end->IsGenerated()) return "<none>";
    std::string out;
    for (TLumoraElement* child : end->GetChildren())
      out += (out.empty() ? "" : "|") +
             (child->IsText() ? child->GetDisplayText() : "<" + child->GetTagName() + ">");
    return out;
  }
  // Every registered element's parent is registered too.
  bool NoDanglingParents() {
    for (TLumoraElement* element : Document->GetElements())
      if (element->GetParent() && !Document->IsRegistered(element->GetParent())) return false;
    return true;
  }
};

// A run keeps its text exactly, in the object up to 12 bytes and beside it
// past that, in an arena or not.
TEST(TextRunTest, RunTextsOfEveryLengthKeepTheirBytes) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37 + 1);
  bytes[5] = '\0';
  TLumoraCssArena arena;
  for (bool inArena : {false, true}) {
    std::optional<TLumoraElementArenaScope> scope;
    if (inArena) scope.emplace(&arena);
    for (size_t length : {0u, 1u, 11u, 12u, 13u, 16u, 299u}) {
      const std::string text = bytes.substr(0, length);
      TLumoraElText run(text, nullptr);
      EXPECT_EQ(run.GetRunText(), text) << length;
      std::string out = "<";
      run.GetText(out);
      EXPECT_EQ(out, "<" + text) << length;
    }
  }
}

TEST(TextRunTest, SpaceRunsUnderEachWhiteSpaceValue) {
  struct TCase {
    const char* WhiteSpace;
    const char* Tab;  // displayed text, collapsible, width
    const char* LineFeed;
    const char* Return;  // parsing turns CR into LF: this run is made here
  };
  const TCase cases[] = {
      {"normal", "' ' ws 8", "' ' ws 8x20", "' ' ws 8"},
      {"nowrap", "' ' ws 8", "' ' ws 8x20", "' ' ws 8"},
      {"pre", "'    ' - 32", "break 0x0", "'\r' - 8"},
      {"pre-line", "' ' ws 8", "break 0x0", "' ' ws 8"},
      {"pre-wrap", "'    ' - 32", "break 0x0", "'\r' - 8"},
  };
  for (const TCase& c : cases) {
    TPage page(std::string("<div id=d style='white-space: ") + c.WhiteSpace + "'>a\tb\nc</div>");
    TLumoraElement* div = page.Find("d");
    div->AppendChild(
        page.Document->AddElement(std::make_unique<TLumoraElSpace>("\r", page.Document.get())));
    div->AppendChild(
        page.Document->AddElement(std::make_unique<TLumoraElText>("d", page.Document.get())));
    div->ComputeStyles(true);
    const TLumoraElementList& runs = div->GetChildren();
    ASSERT_EQ(runs.size(), 7u) << c.WhiteSpace;
    auto describe = [](TLumoraElement* run, bool size) {
      if (run->IsBreak()) {
        TLumoraSize s = run->GetContentSize(0);
        return "break " + std::to_string(int(s.Width)) + "x" + std::to_string(int(s.Height));
      }
      TLumoraSize s = run->GetContentSize(0);
      std::string out = "'" + run->GetDisplayText() + "' " + (run->IsWhiteSpace() ? "ws" : "-") +
                        " " + std::to_string(int(s.Width));
      if (size) out += "x" + std::to_string(int(s.Height));
      return out;
    };
    EXPECT_EQ(describe(runs[1], false), c.Tab) << c.WhiteSpace;
    EXPECT_EQ(describe(runs[3], std::string(c.LineFeed) != "break 0x0"), c.LineFeed)
        << c.WhiteSpace;
    EXPECT_EQ(describe(runs[5], false), c.Return) << c.WhiteSpace;
    EXPECT_TRUE(runs[1]->IsSpace());
  }
}

// A run given one style after another shows the text of the last: no
// transformed or collapsed text is left over from an earlier one.
TEST(TextRunTest, RestyledRunsShowTheTextOfTheirLatestStyle) {
  TPage page("<div id=d>ab</div>");
  TLumoraElement* div = page.Find("d");
  TLumoraDocument* document = page.Document.get();
  auto word = static_cast<TLumoraElText*>(div->GetChildren().front());
  auto tabbed = std::make_unique<TLumoraElText>("x\ty", document);
  std::unique_ptr<TLumoraElText> lineFeed = std::make_unique<TLumoraElSpace>("\n", document);
  const TLumoraRef<TLumoraCssProperties> base = word->GetSharedCss();
  struct TCase {
    TLumoraWhiteSpace WhiteSpace;
    TLumoraTextTransform Transform;
    const char* Shown;  // the word, the tabbed word, the line feed
  };
  using enum TLumoraWhiteSpace;
  const TCase cases[] = {
      {Normal, TLumoraTextTransform::None, "ab 16|x    y 48|' ' ws"},
      {Pre, TLumoraTextTransform::Uppercase, "AB 16|X\tY 24|break"},
      {PreWrap, TLumoraTextTransform::None, "ab 16|x    y 48|break"},
      {Nowrap, TLumoraTextTransform::Uppercase, "AB 16|X\tY 24|' ' ws"},
      {PreLine, TLumoraTextTransform::None, "ab 16|x    y 48|break"},
      {Normal, TLumoraTextTransform::None, "ab 16|x    y 48|' ' ws"},
  };
  for (const TCase& c : cases) {
    auto style = MakeStyleRef<TLumoraCssProperties>(*base);
    style->WhiteSpace = c.WhiteSpace;
    style->TextTransform = c.Transform;
    std::string shown;
    for (TLumoraElText* run : {word, tabbed.get(), lineFeed.get()}) {
      run->TakeRunStyle(style, document->GetContainer());
      if (!shown.empty()) shown += "|";
      if (run->IsBreak())
        shown += "break";
      else if (run->IsWhiteSpace())
        shown += "'" + run->GetDisplayText() + "' ws";
      else
        shown += run->GetDisplayText() + " " + std::to_string(int(run->GetWidth()));
    }
    EXPECT_EQ(shown, c.Shown) << static_cast<int>(c.WhiteSpace);
  }
}

// The document keeps the transformed copies of runs and the counters of
// elements for them; both go when their elements go or stop needing them,
// so an element made later at a freed address never finds them.
TEST(TextRunTest, SideDataOfRunsAndCountersGoesWithTheirElements) {
  TPage page(
      "<div id=c style='counter-reset: n 3'><p id=u style='text-transform: uppercase'>abc</p></div>"
      "<p id=t>ab</p>");
  TLumoraDocument* document = page.Document.get();
  auto* word = static_cast<TLumoraElText*>(page.Find("u")->GetChildren().front());
  EXPECT_EQ(word->GetDisplayText(), "ABC");
  EXPECT_EQ(document->TransformedTexts().size(), 1u);
  EXPECT_EQ(document->CounterStates().size(), 1u);

  // Restyled as the plain run beside it, the run shows its own text again.
  word->TakeRunStyle(page.Find("t")->GetChildren().front()->GetSharedCss(),
                     document->GetContainer());
  EXPECT_EQ(word->GetDisplayText(), "abc");
  EXPECT_TRUE(document->TransformedTexts().empty());

  page.Find("u")->ComputeStyles(true);
  EXPECT_EQ(word->GetDisplayText(), "ABC");
  TLumoraElement* holder = page.Find("c");
  holder->GetParent()->RemoveChild(holder);
  document->RemoveElement(holder);
  EXPECT_TRUE(document->TransformedTexts().empty());
  EXPECT_TRUE(document->CounterStates().empty());
}

TEST(TextRunTest, TransformRelativePositionAndInnerText) {
  TPage page(
      "<p id=u style='text-transform: uppercase'>abc</p>"
      "<span id=r style='position: relative; left: 5px'>x</span><p id=n>z</p>");
  TLumoraElement* word = page.Find("u")->GetChildren().front();
  EXPECT_EQ(word->GetDisplayText(), "ABC");
  EXPECT_EQ(page.Find("u")->GetInnerText(), "abc");
  EXPECT_EQ(word->GetContentSize(0).Width, 24);
  EXPECT_EQ(word->DumpGetName(), "text: \"abc\"");
  const TLumoraCssProperties& shifted = page.Find("r")->GetChildren().front()->GetCss();
  EXPECT_EQ(shifted.Position, TLumoraCssPosition::Relative);
  EXPECT_EQ(testing::Describe(shifted.Left), "5px");

  // Text set through the element is one run; under normal its line feed goes.
  TLumoraElement* p = page.Find("n");
  p->SetInnerText("a\nb\tc");
  p->ComputeStyles(true);
  ASSERT_EQ(p->GetChildren().size(), 1u);
  EXPECT_EQ(p->GetChildren()[0]->GetDisplayText(), "ab    c");
  EXPECT_EQ(p->GetChildren()[0]->DumpGetName(), "text: \"a\\nb\\tc\"");
}

// The content value with empty strings after it, which make nothing, past
// the length of the values a document keeps read.
std::string PastTheKeptLength(std::string content) {
  while (content.size() <= kMaxContentCacheValueBytes) content += " ''";
  return content;
}

TEST(GeneratedContentTest, ContentValues) {
  struct TCase {
    const char* Content;
    const char* Runs;
  };
  const TCase cases[] = {
      {R"("two words")", "two| |words"},
      {R"("\25B8 x")", "\u25B8| |x"},
      {R"("\q")", "\uFFFDq"},
      {R"("a\")", "a\uFFFD"},
      {R"("\110000 z")", " |z"},
      // Six hexadecimal digits at most; an escape ends at the next backslash.
      {R"("\0000411 \41\42\\x")", "A1| |AB\uFFFD\uFFFDx"},
      {R"(open-quote "x" close-quote)", "x"},
      {R"(attr(data-n) "!")", "7|!"},
      {R"(attr(missing))", ""},
      {R"(counter(c))", "3"},
      {R"(counter(c, lower-roman) "." counter(none))", "iii|.|0"},
      {R"(url("pic.png"))", "<img>"},
      {R"(none)", "<none>"},
      // Function names in any case, names and arguments with spaces around.
      {R"(COUNTER( c ) Attr( DATA-N ) Counters(c, "."))", "3|7|3"},
      // An empty piece before a comma is skipped; a blank one is an empty
      // item, here an empty style name.
      {R"(counter(,c) counter(c, ,lower-roman))", "3|3"},
      {R"(counter(c, "x") counters(c))", "3"},
      {R"(foo(c) "y" bar "z")", "y|z"},
      {R"(attr(data-s))", " |a| | |b| "},
  };
  for (const TCase& c : cases) {
    // Short values are read once for the document, long ones at each use:
    // both read alike.
    const bool keyword = std::string_view(c.Runs) == "<none>";
    for (const std::string& content : {std::string(c.Content), PastTheKeptLength(c.Content)}) {
      if (keyword && content != c.Content) continue;
      TPage page("<p id=p data-n=7 data-s=' a  b '>x</p>",
                 std::string("body { counter-reset: c 2 } p { "
                             "counter-increment: c } p::before { content: ") +
                     content + " }");
      EXPECT_EQ(page.Generated("p"), c.Runs) << content;
    }
  }
  TPage image("<p id=p>x</p>", R"(p::after { content: url('a b.png') })");
  TLumoraElement* img = image.Find("p")->GetChildren().back()->GetChildren().front();
  EXPECT_EQ(img->GetAttribute("src", ""), "a b.png");
  EXPECT_EQ(img->GetCss().Display, TLumoraDisplay::InlineBlock);
}

// counters() takes each level's counter from the level itself or from its
// nearest preceding sibling: nested lists, and h2 elements that reset a
// counter for the paragraphs after them.
TEST(GeneratedContentTest, CountersAcrossNestedListsAndSiblingScopes) {
  TPage page(
      "<ol><li id=a>a<ol><li id=b>b</li><li id=c>c<ol><li id=d>d</li></ol></li></ol></li>"
      "<li id=e>e<ol><li id=f>f</li></ol></li></ol>"
      "<p id=p0>p</p><h2>x</h2><p id=p1>p</p><div><p id=p2>p</p></div><h2>x</h2><p id=p3>p</p>",
      R"(ol { counter-reset: item } li { counter-increment: item })"
      R"( li::before { content: counters(item, ".") })"
      R"( h2 { counter-reset: sub } p { counter-increment: sub })"
      R"( p::before { content: counters(sub, "-", lower-alpha) })");
  const std::pair<const char*, const char*> expected[] = {
      {"a", "1"},   {"b", "1.1"}, {"c", "1.2"}, {"d", "1.2.1"}, {"e", "2"},
      {"f", "2.1"}, {"p0", "a"},  {"p1", "b-"}, {"p2", "c-"},   {"p3", "d-"},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(page.Generated(id), text) << id;

  // What the siblings hold is asked again after they change.
  TLumoraElement* p1 = page.Find("p1");
  TLumoraElement* body = p1->GetParent();
  const int32_t sub = StrToStringId("sub");
  auto text = [&] { return p1->GetCountersText({"sub", "-"}); };
  const std::string before = text();
  body->GetChildren()[0]->ResetCounter(sub, 7);  // the first list, before the h2
  EXPECT_EQ(text(), before);
  page.Find("p0")->ResetCounter(sub, 5);  // p0 now holds it, still before the h2
  EXPECT_EQ(text(), before);
  TLumoraElement* h2 = body->GetChildren()[2];
  h2->ClearCounters();
  EXPECT_EQ(text(), "4-5");
  TLumoraElement* inserted = page.Document->CreateElement("span");
  body->InsertChildBefore(inserted, p1);
  inserted->ResetCounter(sub, 9);
  EXPECT_EQ(text(), "4-9");
  body->RemoveChild(inserted);
  EXPECT_EQ(text(), "4-5");
}

// Counter properties in a style attribute count as a rule's do, ahead of the
// element's rules and its own generated content; outside their scope a
// counter starts afresh.
TEST(GeneratedContentTest, StyleAttributeCountersApply) {
  TPage page(
      "<div style='color: red; counter-reset: n 5'><p id=a style='counter-increment: n 2'>a</p>"
      "<p id=b>b</p><p id=c style='counter-reset: n 1 m'>c</p></div>"
      "<section><p id=e>e</p></section>",
      R"(p { counter-increment: n } p::before { content: counter(n) })");
  const std::pair<const char*, const char*> expected[] = {
      {"a", "8"}, {"b", "9"}, {"c", "2"}, {"e", "1"}};
  for (const auto& [id, text] : expected) EXPECT_EQ(page.Generated(id), text) << id;
}

TEST(GeneratedContentTest, LaterRulesReplaceOrKeepContent) {
  TPage page("<p id=keep class=k>x</p><p id=swap class=s>y</p>",
             R"(p::before { content: "first" } .k::before { content: attr(nope) })"
             R"( .s::before { content: "second" })");
  EXPECT_EQ(page.Generated("keep"), "first");
  EXPECT_EQ(page.Generated("swap"), "second");
  // The replaced "first" run of #swap is gone, not left with a parent that
  // the restyle below frees.
  EXPECT_TRUE(page.NoDanglingParents());
  const int count = page.Document->ElementCount();
  page.Document->Restyle();
  EXPECT_TRUE(page.NoDanglingParents());
  EXPECT_EQ(page.Document->ElementCount(), count);
  EXPECT_EQ(page.Generated("swap"), "second");
}

// attr() repeats the attribute once per use: a short page asking for it
// thousands of times gets a bounded number of runs, not one per repeat.
TEST(GeneratedContentTest, RunsAreBounded) {
  std::string words, uses;
  for (int i = 0; i < 2000; ++i) words += "w ";
  for (int i = 0; i < 200; ++i) uses += " attr(a)";
  TPage page("<p id=p a='" + words + "'>x</p>", "p::before { content:" + uses + " }");
  TLumoraElement* before = page.Document->GetRootElement();
  for (TLumoraElement* element : page.Document->GetElements())
    if (element->GetTag() == psid__tag_before) before = element;
  ASSERT_EQ(before->GetTag(), psid__tag_before);
  EXPECT_EQ(before->GetChildren().size(), kMaxGeneratedRuns);
  // The runs cut off were never registered.
  EXPECT_LT(page.Document->ElementCount(), 3 * static_cast<int32_t>(kMaxGeneratedRuns) / 2);
}

// The bytes of the generated runs under the element's ::before.
size_t GeneratedBytes(TLumoraElement* element) {
  size_t bytes = 0;
  for (TLumoraElement* child : element->GetChildren())
    if (child->IsGenerated())
      for (TLumoraElement* run : child->GetChildren())
        if (run->IsText()) bytes += static_cast<const TLumoraElText*>(run)->GetRunText().size();
  return bytes;
}

// The whole document's generated text has one bound: what one element takes
// another cannot have until it is released.
TEST(GeneratedContentTest, TextBoundIsTheDocumentsAndIsGivenBack) {
  const size_t third = kMaxGeneratedTextBytes / 3 + 1;  // two fit, three do not
  const std::string value(third, 'v');
  TPage page("<p id=a x='" + value + "'>1</p><p id=b x='" + value + "'>2</p>",
             "p::before { content: attr(x) attr(x) }");
  TLumoraGeneratedTextBudget& budget = page.Document->GetGeneratedText();
  TLumoraElement* a = page.Find("a");
  TLumoraElement* b = page.Find("b");
  EXPECT_EQ(GeneratedBytes(a), 2 * third);
  EXPECT_EQ(GeneratedBytes(b), 0u);
  EXPECT_EQ(budget.Held(), 2 * third);
  // A restyle makes the runs again from the room their release gave back.
  page.Document->Restyle();
  EXPECT_EQ(GeneratedBytes(a), 2 * third);
  EXPECT_EQ(budget.Held(), 2 * third);
  a->GetParent()->RemoveChild(a);
  page.Document->RemoveElement(a);
  EXPECT_EQ(budget.Held(), 0u);
  page.Document->Restyle();
  EXPECT_EQ(GeneratedBytes(b), 2 * third);
  EXPECT_EQ(budget.Held(), 2 * third);
}

// A word past the room left is refused whole, and nothing after it is made:
// not the space and word after it, nor a later attr().
TEST(GeneratedContentTest, WordPastTheBoundEndsTheElementsText) {
  const std::string value(kMaxGeneratedTextBytes / 3 + 1, 'v');
  TPage page("<p id=a x='" + value + "'>1</p><p id=b y='short " + value + " tail'>2</p>",
             "p::before { content: attr(x) attr(x) attr(y) attr(y) }");
  EXPECT_EQ(GeneratedBytes(page.Find("b")), std::string("short ").size());
  EXPECT_EQ(page.Generated("b").find("tail"), std::string::npos);
}

// The run bound and the text bound end a string's runs as they end an
// attribute's, whether the value was read once for the document or is read
// at its use.
TEST(GeneratedContentTest, BoundsEndStringsAlike) {
  std::string words;  // one run short of the bound
  for (size_t i = 0; i + 1 < kMaxGeneratedRuns / 2; ++i) words += "w ";
  words += "w";
  const std::string fill(kMaxGeneratedTextBytes - 3, 'f');  // leaves three bytes
  struct TCase {
    std::string Body;
    std::string Content;
    size_t Runs;
    std::string Last;
  };
  const TCase cases[] = {
      {"<p id=p a='" + words + "'>x</p>", R"(attr(a) "x y")", kMaxGeneratedRuns, "x"},
      // The word past the room left is refused and nothing after it made.
      {"<p f='" + fill + "'>f</p><p id=p>x</p>", R"("ab" "cdef" "g")", 1, "ab"},
  };
  for (const TCase& c : cases) {
    for (const std::string& content : {c.Content, PastTheKeptLength(c.Content)}) {
      TPage page(c.Body,
                 "[f]::before { content: attr(f) } #p::before { content: " + content + " }");
      const TLumoraElementList& runs = page.Find("p")->GetChildren().front()->GetChildren();
      ASSERT_EQ(runs.size(), c.Runs) << content.substr(0, 40);
      EXPECT_EQ(runs.back()->GetDisplayText(), c.Last);
    }
  }
}

// The pieces of a value kept by a document: one value is found by its text's
// address and compared in full, so text changed in place is read afresh, and
// the number and length of the values kept are bounded.
TEST(GeneratedContentTest, KeptValuesAreExactAndBounded) {
  auto describe = [](const std::vector<TLumoraContentPiece>* pieces) {
    if (!pieces) return std::string("<not kept>");
    std::string out;
    for (const TLumoraContentPiece& piece : *pieces)
      out += std::to_string(static_cast<int>(piece.Kind)) + ":" + piece.Text + piece.Style + ";";
    return out;
  };
  TLumoraContentCache cache;
  std::string value = R"("a\41 " counter(c, roman) ATTR( Data-X ))";
  EXPECT_EQ(describe(cache.Find(value)), "0:aA;1: ;3:croman;2:data-x;");
  value[1] = 'b';  // same address and length
  EXPECT_EQ(describe(cache.Find(value)), "0:bA;1: ;3:croman;2:data-x;");
  EXPECT_EQ(describe(cache.Find("none")), "");
  EXPECT_EQ(describe(cache.Find(std::string(kMaxContentCacheValueBytes + 1, ' '))), "<not kept>");

  // Twice as many values as are kept, each with its own address, asked for
  // in turn twice over.
  std::vector<std::string> values;
  for (size_t i = 0; i < 2 * kMaxContentCacheEntries; ++i)
    values.push_back('"' + std::to_string(i) + '"');
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(describe(cache.Find(values[i])), "0:" + std::to_string(i) + ";");
}

TEST(HtmlStyleToolTest, PrintsTheFixturePage) {
  const std::string page =
      std::string(TINTWELL_SOURCE_DIR) + "/tests/render/dom/pages/styled-page.html";
  std::string out, err;
  ASSERT_EQ(tintwell::tools::RunHtmlStyle(
                {"--props=display,font-size,list-style-type,text-align,border-top-style", page},
                out, err),
            0)
      << err;
  const char* const expected[] = {
      "\n    h1#title display=block font-size=32px list-style-type=disc text-align=left "
      "border-top-style=none\n",
      "\n        ul#inner display=block font-size=16px list-style-type=circle",
      "\n    ol#numbers display=block font-size=16px list-style-type=upper-roman",
      "\n      ::before display=inline font-size=24px",
      "\n        \"2\"\n        \".\"\n      \"Tables\"\n",
      "\n          th#head display=table-cell font-size=16px list-style-type=disc "
      "text-align=-webkit-right border-top-style=inset\n",
      "\n      input#hidden display=none",
      "\n      button#go display=inline-block font-size=13.333px",
      "\n      p#hid display=none",
      "\n          \"\u201C\"\n",
      "\n    font#big display=inline font-size=24px",
  };
  for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line;

  // A narrow viewport switches the page's media rule on.
  ASSERT_EQ(tintwell::tools::RunHtmlStyle({"--props=font-size", "--width=500", page}, out, err), 0);
  EXPECT_NE(out.find("p#ref font-size=12px"), std::string::npos);
}

TEST(HtmlStyleToolTest, RefusesWhatItCannotRead) {
  std::string out, err;
  EXPECT_EQ(tintwell::tools::RunHtmlStyle({TINTWELL_SOURCE_DIR}, out, err), 1);
  EXPECT_EQ(err, std::string("html-style: cannot read ") + TINTWELL_SOURCE_DIR + ": is a folder\n");
  EXPECT_EQ(tintwell::tools::RunHtmlStyle({"--props=colour", "x.html"}, out, err), 2);
  EXPECT_TRUE(err.starts_with("html-style: unknown property colour\nusage: html-style ")) << err;
  EXPECT_EQ(tintwell::tools::RunHtmlStyle({}, out, err), 2);
  EXPECT_EQ(tintwell::tools::RunHtmlStyle({"--width=-3", "x.html"}, out, err), 2);
}

// A run is measured when its width is first read, once, with the text and
// font its style gave: a document built for its styles alone measures none.
TEST(TextRunTest, RunsAreMeasuredWhenTheirWidthIsFirstRead) {
  struct TCountingContainer : TFakeContainer {
    int Measured = 0;
    float TextWidth(std::string_view text, TLumoraFontHandle font) override {
      ++Measured;
      return TFakeContainer::TextWidth(text, font);
    }
  } container;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(
      "<p id=p style='text-transform: uppercase; font-size: 20px'>ab</p>", &container, "", "",
      false);
  EXPECT_EQ(container.Measured, 0);
  TLumoraElement* run = document->FindElementById("p")->GetChildren().front();
  ASSERT_TRUE(run->IsText());
  const float width = run->GetContentSize(0).Width;
  EXPECT_EQ(width, container.TextWidth("AB", run->GetCss().FontHandle));
  EXPECT_EQ(run->GetContentSize(0).Width, width);
  EXPECT_EQ(container.Measured, 2);
}

}  // namespace
}  // namespace lumora
