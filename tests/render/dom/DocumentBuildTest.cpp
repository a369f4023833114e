// Building documents from HTML: the element classes by tag, the master sheet
// in both compatibility modes, text splitting, style texts and the registry.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DocumentTestPage.h"
#include "StyleTestPage.h"
#include "render/css/CssArena.h"
#include "render/css/CssObjectPool.h"
#include "render/dom/Document.h"
#include "render/dom/ElDetails.h"
#include "render/dom/ElMisc.h"
#include "render/dom/ElText.h"
#include "render/dom/ElementFactory.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/MasterStylesheet.h"
#include "render/foundation/StringId.h"
#include "render/paint/NativeContainer.h"
#include "render/support/RecordingCanvas.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::TFakeContainer;

std::unique_ptr<TLumoraDocument> Build(const std::string& html, TLumoraContainer* container,
                                       const std::string& userCss = "",
                                       const std::string& masterCss = "") {
  return TLumoraDocument::CreateFromString(html, container, masterCss, userCss);
}

TLumoraElement* Find(TLumoraDocument& document, std::string_view id) {
  return testing::FindById(document, id);
}

const TLumoraCssProperties& Css(TLumoraDocument& document, std::string_view id) {
  TLumoraElement* element = Find(document, id);
  EXPECT_NE(element, nullptr) << id;
  static const TLumoraCssProperties none;
  return element ? element->GetCss() : none;
}

TEST(DocumentBuildTest, ElementClassesByTagAndInputType) {
  struct TCase {
    const char* Tag;
    const char* Type;
    TLumoraElementClass Class;
  };
  const TCase cases[] = {
      {"input", "", ecTextInput},
      {"input", "TEXT", ecTextInput},
      {"input", "password", ecTextInput},
      {"input", "number", ecTextInput},
      {"input", "text;password", ecTag},
      {"input", "Submit", ecInputButton},
      {"input", "reset", ecInputButton},
      {"input", "checkbox", ecCheckbox},
      {"input", "RADIO", ecRadio},
      {"input", "hidden", ecTag},
      {"input", "file", ecTag},
      {"td", "", ecTd},
      {"th", "", ecTd},
      {"TD", "", ecTag},
      {"details", "", ecDetails},
      {"summary", "", ecSummary},
      {"script", "", ecScript},
      {"style", "", ecStyle},
      {"span", "", ecTag},
      {"textarea", "", ecTextArea},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ElementClassForTag(c.Tag, c.Type), c.Class) << c.Tag << " " << c.Type;
}

// Parsed tags are classed and named by the parser's id of their name: every
// known name must come out as it would by the name itself.
TEST(DocumentBuildTest, KnownTagIdsGiveWhatTheirNamesGive) {
  for (size_t i = 0; i < kKnownTagNames.size(); ++i) {
    const std::string_view name = kKnownTagNames[i];
    const auto id = static_cast<TLumoraTagId>(i + 1);
    for (const char* type : {"", "checkbox", "Submit", "hidden"})
      EXPECT_EQ(ElementClassForKnownTag(id, type), ElementClassForTag(name, type)) << name;
    const int32_t fixed = FixedStringIdOfKnownTag(id);
    const int32_t looked = StrToStringId(name);
    EXPECT_EQ(fixed, looked < StringIdMemberCount ? looked : -1) << name;
  }
  EXPECT_EQ(FixedStringIdOfKnownTag(kTagOther), -1);
}

// The build hands a parent all its children at once when its class takes
// children plainly: for every class that must give what appending them one
// by one gives, so a class that starts refusing or diverting children has to
// leave that list.
TEST(DocumentBuildTest, ClassesTakingChildrenPlainlyTakeThemAsAppendChildDoes) {
  TFakeContainer container;
  auto document = Build("<!DOCTYPE html>", &container);
  auto makeChildren = [&] {
    std::vector<TLumoraElement*> children;
    for (const char* tag : {"div", "tbody", "td", "caption", "li"})
      children.push_back(document->CreateElement(tag, {}));
    children.push_back(document->AddElement(std::make_unique<TLumoraElText>("t", document.get())));
    children.push_back(document->AddElement(std::make_unique<TLumoraElSpace>(" ", document.get())));
    return children;
  };
  auto shape = [](const TLumoraElement& parent) {
    std::string text;
    for (const TLumoraElement* child : parent.GetChildren())
      text += (child->IsText() ? child->GetInnerText() : child->GetTagName()) +
              (child->GetParent() == &parent ? " " : "(stray) ");
    return text;
  };
  for (int c = ecTag; c <= ecInputButton; ++c) {
    const auto elementClass = static_cast<TLumoraElementClass>(c);
    if (!ClassTakesChildrenPlainly(elementClass)) continue;
    std::unique_ptr<TLumoraElement> oneByOne = NewElementOfClass(elementClass, document.get());
    std::unique_ptr<TLumoraElement> atOnce = NewElementOfClass(elementClass, document.get());
    ASSERT_NE(atOnce->AsHtmlTag(), nullptr) << c;
    for (TLumoraElement* child : makeChildren()) EXPECT_TRUE(oneByOne->AppendChild(child)) << c;
    const std::vector<TLumoraElement*> children = makeChildren();
    atOnce->AsHtmlTag()->AppendBuiltChildren(children);
    EXPECT_EQ(shape(*atOnce), shape(*oneByOne)) << c;
    EXPECT_EQ(shape(*atOnce), "div tbody td caption li t   ") << c;
  }
  // The classes that refuse or divert children are not among them.
  for (TLumoraElementClass refusing : {ecTable, ecScript, ecStyle})
    EXPECT_FALSE(ClassTakesChildrenPlainly(refusing)) << int(refusing);
}

// A node's name decides over a stale id, whether the name is the parser's
// own characters or a copy: a node renamed from script splits its text, and
// a script named by a copy with no id keeps its text whole.
TEST(DocumentBuildTest, NodesAreTakenByTheirNamesWhateverTheirIds) {
  TFakeContainer container;
  auto document = Build("<!DOCTYPE html>", &container);
  // Nodes from a document's pool, as the parser makes them.
  TLumoraHtmlDocumentNode nodes;
  auto element = [&nodes](std::string_view name, TLumoraTagId id) {
    auto node = nodes.NewNode(hnElement);
    node->TagName = name;
    node->TagId = id;
    auto text = nodes.NewNode(hnText);
    text->Text = "a b";
    node->AppendChild(std::move(text));
    return node;
  };
  struct TCase {
    std::string_view Name;
    TLumoraTagId Id;
    size_t Children;
    std::string TagName;
  };
  const TCase cases[] = {
      {"div", TagIdOf("script"), 3, "div"},
      {"script", kTagOther, 0, "script"},
      {"script", TagIdOf("script"), 0, "script"},
      {"section", TagIdOf("section"), 3, "section"},
  };
  for (const TCase& c : cases) {
    TLumoraElementList built;
    document->BuildElements(*element(c.Name, c.Id), built, true);
    ASSERT_EQ(built.size(), 1u) << c.Name;
    EXPECT_EQ(built[0]->GetTagName(), c.TagName);
    EXPECT_EQ(built[0]->GetChildren().size(), c.Children) << c.Name << " " << int(c.Id);
  }
}

// Records what the document asks of it and supplies its own element for
// x-box.
class TSupplyingContainer : public TFakeContainer {
 public:
  TLumoraElement* CreateElement(std::string_view tagName,
                                std::span<const TLumoraHtmlAttribute> attributes,
                                TLumoraDocument* document) override {
    std::string call(tagName);
    for (const TLumoraHtmlAttribute& attribute : attributes)
      call += " " + attribute.Name + "=" + attribute.Value;
    Calls.push_back(call);
    return tagName == "x-box" ? new TLumoraHtmlTag(document) : nullptr;
  }
  std::vector<std::string> Calls;
};

TEST(DocumentBuildTest, TheContainerSeesEachTagWithItsAttributes) {
  TSupplyingContainer container;
  auto document = Build(
      "<!DOCTYPE html><x-box id=x data-b=2 class='p q'>t</x-box>"
      "<svg><foreignObject id=f></foreignObject></svg><DIV id=d></DIV>",
      &container);
  std::string calls;
  for (const std::string& call : container.Calls) calls += call + "; ";
  EXPECT_EQ(calls,
            "html; head; body; x-box id=x data-b=2 class=p q; svg; foreignobject id=f; div id=d; ");
  // The supplied element gets its tag and attributes like any other.
  TLumoraElement* box = Find(*document, "x");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetTagName(), "x-box");
  EXPECT_EQ(box->GetAttribute("data-b", ""), "2");
  EXPECT_EQ(box->AsHtmlTag()->GetClassNames(), (std::vector<std::string>{"p", "q"}));
  ASSERT_EQ(box->GetChildren().size(), 1u);
  EXPECT_EQ(box->GetChildren()[0]->GetParent(), box);
  // Names the parser lowered name their tags all the same.
  EXPECT_EQ(Find(*document, "f")->GetTag(), psid_foreignobject);
  EXPECT_EQ(Find(*document, "d")->GetTag(), psid_div);
}

// Attributes are read for the elements the tree holds, in document order,
// whether or not the container supplies elements of its own.
TEST(DocumentBuildTest, AttributesAreReadForTheElementsOfTheTree) {
  const std::string html =
      "<!DOCTYPE html><style>p{color:blue}</style><table><style>p{color:red}</style>"
      "<tr><td><style>td{color:green}</style><input type=checkbox checked id=c></td></tr>"
      "</table><details open id=d><summary>s</summary></details><x-box id=x>"
      "<style>p{font-size:20px}</style></x-box><p id=p>x</p>";
  // Without the style element the table refuses, every reader is in the tree.
  std::string kept = html;
  kept.erase(kept.find("<style>p{color:red}</style>"), 27);
  TFakeContainer plain;
  TSupplyingContainer supplying;
  for (TLumoraContainer* container :
       {static_cast<TLumoraContainer*>(&plain), static_cast<TLumoraContainer*>(&supplying)})
    for (const std::string& page : {html, kept}) {
      auto document = Build(page, container);
      // The table keeps no style element as a child: its text is never read.
      std::vector<std::string> texts;
      for (const TLumoraCssText& text : document->GetStyleTexts()) texts.push_back(text.Text);
      EXPECT_EQ(texts, (std::vector<std::string>{"p{color:blue}", "td{color:green}",
                                                 "p{font-size:20px}"}));
      EXPECT_TRUE(
          IntListContains(Find(*document, "c")->AsHtmlTag()->GetPseudoClasses(), psid_checked));
      auto* details = dynamic_cast<TLumoraElDetails*>(Find(*document, "d"));
      ASSERT_NE(details, nullptr);
      EXPECT_TRUE(details->GetIsOpen());
      EXPECT_TRUE(TLumoraWebColor::IsEqual(Css(*document, "p").Color,
                                           TLumoraWebColor::Create(0, 0, 255, 255)));
    }
}

// The first walk reads the state of the classes that read one alone; each
// such element ends as the walk over every element (the one a page with a
// supplied element takes) leaves it.
TEST(DocumentBuildTest, EveryClassThatReadsStateIsRead) {
  const std::string html =
      "<!DOCTYPE html><x-box></x-box><input id=t disabled><textarea id=a disabled>x</textarea>"
      "<input type=checkbox id=c checked disabled><input type=radio id=r checked>"
      "<button id=b disabled>b</button><input type=submit id=s disabled>"
      "<details id=d open><summary>s</summary></details><img id=i src=x.png>"
      "<table id=tb border=1><tr id=tr><td id=td>c</td></tr></table><p id=p>p</p>";
  const std::vector<std::string_view> ids = {"t", "a", "c",  "r",  "b",  "s",
                                             "d", "i", "tb", "tr", "td", "p"};
  TFakeContainer plain;
  TSupplyingContainer supplying;
  auto readOnce = Build(html, &plain);
  auto walked = Build(html, &supplying);
  for (std::string_view id : ids) {
    TLumoraHtmlTag* one = Find(*readOnce, id)->AsHtmlTag();
    TLumoraHtmlTag* other = Find(*walked, id)->AsHtmlTag();
    ASSERT_TRUE(one && other) << id;
    EXPECT_EQ(one->GetPseudoClasses(), other->GetPseudoClasses()) << id;
  }
  for (std::string_view id : {"t", "a", "c", "b", "s"})
    EXPECT_TRUE(
        IntListContains(Find(*readOnce, id)->AsHtmlTag()->GetPseudoClasses(), psid_disabled))
        << id;
  for (std::string_view id : {"c", "r"})
    EXPECT_TRUE(IntListContains(Find(*readOnce, id)->AsHtmlTag()->GetPseudoClasses(), psid_checked))
        << id;
  EXPECT_TRUE(dynamic_cast<TLumoraElDetails*>(Find(*readOnce, "d"))->GetIsOpen());
}

// Each element takes the built-in sheet's rules, then its presentational
// hints, then the page's rules, whether the tree is styled in one walk or,
// with elements the container supplied, in a walk per step.
TEST(DocumentBuildTest, BuiltInRulesThenHintsThenPageRules) {
  const std::string html =
      "<!DOCTYPE html><style>table.a { border-spacing: 9px } td.a { padding: 3px }"
      " q::before { color: red } :link { text-decoration: none }</style>"
      "<table id=t0><tr><td id=c0>x</td></tr></table>"
      "<table cellspacing=7 cellpadding=5 id=t1><tr><td id=c1>x</td></tr></table>"
      "<table cellspacing=7 cellpadding=5 class=a id=t2><tr><td class=a id=c2>x</td></tr></table>"
      "<a href=x id=link>l</a><a id=plain>p</a><q id=q>q</q><x-box></x-box>";
  TFakeContainer plain;
  TSupplyingContainer supplying;
  for (TLumoraContainer* container :
       {static_cast<TLumoraContainer*>(&plain), static_cast<TLumoraContainer*>(&supplying)}) {
    auto document = Build(html, container);
    EXPECT_EQ(Css(*document, "t0").BorderSpacingX.Value(), 2);
    EXPECT_EQ(Css(*document, "t1").BorderSpacingX.Value(), 7);
    EXPECT_EQ(Css(*document, "t2").BorderSpacingX.Value(), 9);
    EXPECT_EQ(Css(*document, "c0").PaddingLeft.Value(), 1);
    EXPECT_EQ(Css(*document, "c1").PaddingLeft.Value(), 5);
    EXPECT_EQ(Css(*document, "c2").PaddingLeft.Value(), 3);
    // The built-in :link rule colours the link, the page's takes its line.
    const TLumoraCssProperties& link = Css(*document, "link");
    EXPECT_TRUE(TLumoraWebColor::IsEqual(link.Color, TLumoraWebColor::Create(0, 0, 255, 255)));
    EXPECT_EQ(link.Decoration().Line, 0);
    EXPECT_FALSE(TLumoraWebColor::IsEqual(Css(*document, "plain").Color, link.Color));
    // The built-in sheet makes the quote, the page's colours it.
    TLumoraElement* quote = Find(*document, "q")->GetChildren().front();
    ASSERT_TRUE(quote->IsGenerated());
    EXPECT_EQ(quote->GetInnerText(), "\u201C");
    EXPECT_TRUE(
        TLumoraWebColor::IsEqual(quote->GetCss().Color, TLumoraWebColor::Create(255, 0, 0, 255)));
  }
}

TEST(DocumentBuildTest, MasterSheetHasItsRulesAndEscapes) {
  TLumoraStylesheet sheet;
  sheet.Parse(MasterStylesheetText, "", 0, nullptr, true);
  // 89 rules; several carry selector lists.
  EXPECT_EQ(sheet.Styles.size(), 89u);
  EXPECT_NE(MasterStylesheetText.find(R"(content: "\201C")"), std::string_view::npos);
}

// The same page in the two modes: only quirks mode resets table font sizes.
TEST(DocumentBuildTest, QuirksAndStandardsPagesGetTheirMasterRules) {
  const std::string body =
      "<html><body style='font-size: 20px'><table><tr><td id=cell>x</td></tr></table>"
      "<h1 id=h1>a</h1><h4 id=h4>b</h4></body></html>";
  struct TCase {
    const char* Doctype;
    TLumoraQuirksMode Mode;
    float CellSize;
  };
  const TCase cases[] = {
      {"", qmQuirks, 16},
      {"<!DOCTYPE html>", qmNoQuirks, 20},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"x\">", qmLimitedQuirks,
       20},
  };
  for (const TCase& c : cases) {
    TFakeContainer container;
    auto document = Build(c.Doctype + body, &container);
    EXPECT_EQ(document->GetQuirksMode(), c.Mode) << c.Doctype;
    EXPECT_EQ(Css(*document, "cell").GetFontSize(), c.CellSize) << c.Doctype;
    EXPECT_EQ(Css(*document, "h1").GetFontSize(), 40);
    EXPECT_EQ(Css(*document, "h4").GetFontSize(), 20);
  }
}

TEST(DocumentBuildTest, MasterSheetTablesSummariesAndHiddenInputs) {
  TFakeContainer container;
  auto document = Build(
      "<!DOCTYPE html><table border=0 id=t0><tr><td id=c0>x</td></tr></table>"
      "<table border=yes id=t1><tr><td id=c1>x</td></tr></table>"
      "<details id=d><summary id=s>S</summary></details>"
      "<details open><summary id=so>S</summary></details><input type=hidden id=h>",
      &container);
  EXPECT_EQ(Css(*document, "t0").CssBorders.Top.Style, TLumoraBorderStyle::None);
  EXPECT_EQ(Css(*document, "c0").CssBorders.Top.Style, TLumoraBorderStyle::None);
  EXPECT_EQ(Css(*document, "t1").CssBorders.Top.Style, TLumoraBorderStyle::Outset);
  EXPECT_EQ(Css(*document, "c1").CssBorders.Top.Style, TLumoraBorderStyle::Inset);
  EXPECT_EQ(Css(*document, "h").Display, TLumoraDisplay::None);
  auto marker = [&](std::string_view id) {
    TLumoraElement* before = Find(*document, id)->GetChildren().front();
    return before->IsGenerated() ? before->GetInnerText() : std::string();
  };
  EXPECT_EQ(marker("s"), "\u25B8 ");
  EXPECT_EQ(marker("so"), "\u25BE ");
}

TEST(DocumentBuildTest, GivenMasterTextReplacesTheBuiltInOne) {
  TFakeContainer container;
  auto document = Build("<!DOCTYPE html><p id=p>x</p>", &container, "", "p { display: table }");
  EXPECT_EQ(Css(*document, "p").Display, TLumoraDisplay::Table);
  EXPECT_EQ(document->GetMasterSheet().Styles.size(), 1u);
}

TEST(DocumentBuildTest, UserSheetComesAfterTheAuthorSheet) {
  TFakeContainer container;
  auto document = Build("<!DOCTYPE html><style>p { color: red }</style><p id=p>x</p>", &container,
                        "p { color: blue }");
  EXPECT_TRUE(
      TLumoraWebColor::IsEqual(Css(*document, "p").Color, TLumoraWebColor::Create(0, 0, 255, 255)));
}

TEST(DocumentBuildTest, TextIsSplitOutsideScripts) {
  TFakeContainer container;
  auto document = Build(
      "<!DOCTYPE html><div id=d>two words</div><script id=s>a b</script>"
      "<script id=w> </script>",
      &container);
  TLumoraElement* div = Find(*document, "d");
  ASSERT_EQ(div->GetChildren().size(), 3u);
  EXPECT_TRUE(div->GetChildren()[1]->IsSpace());
  TLumoraElScript* script = nullptr;
  for (TLumoraElement* element : document->GetElements())
    if (!script) script = dynamic_cast<TLumoraElScript*>(element);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetScriptText(), "a b");
  EXPECT_TRUE(script->GetChildren().empty());
  // A white-space-only text in a script is split all the same: one space run.
  int spaceRuns = 0;
  for (TLumoraElement* element : document->GetElements())
    spaceRuns += element->IsSpace() && element->GetInnerText() == " ";
  EXPECT_EQ(spaceRuns, 2);

  // Without a container every text node is one run.
  auto plain = Build("<!DOCTYPE html><div id=d>two words</div>", nullptr);
  ASSERT_EQ(Find(*plain, "d")->GetChildren().size(), 1u);
  EXPECT_EQ(Find(*plain, "d")->GetInnerText(), "two words");
  EXPECT_FALSE(plain->MediaChanged());
}

TEST(DocumentBuildTest, RegistrationFollowsDocumentOrder) {
  TFakeContainer container;
  auto document = Build("<!-- c --><!DOCTYPE html><p id=a>x<b id=b>y</b></p>", &container);
  std::string order;
  for (TLumoraElement* element : document->GetElements()) {
    if (element->IsComment())
      order += "comment ";
    else if (!element->IsText())
      order += element->GetTagName() + " ";
    else
      order += element->GetInnerText() + " ";
  }
  // A comment outside the html element makes nothing.
  EXPECT_EQ(order, "html head body p x b y ");
  EXPECT_EQ(document->GetRootElement()->GetTagName(), "html");
}

// The first build stores the elements in the document's own memory, in the
// order they were made; generated elements, and elements removed or made
// later, are freed as usual, and all of it goes with the document.
TEST(DocumentBuildTest, FirstBuildElementsGoWithTheDocument) {
  TFakeContainer container;
  const std::string page =
      "<style>q::before { content: '<' }</style><p id=a>x <q id=q>y</q></p><p id=b>z</p>";
  Build(page, &container);  // what the first document leaves for the process
  const TLumoraPoolUsage before = PoolUsage();
  {
    auto document = Build(page, &container);
    TLumoraElement* a = Find(*document, "a");
    TLumoraElement* b = Find(*document, "b");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(IsCssArenaCell(a));
    EXPECT_LT(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b));
    TLumoraElement* quote = Find(*document, "q");
    ASSERT_TRUE(quote && !quote->GetChildren().empty());
    TLumoraElement* before = quote->GetChildren().front();
    EXPECT_TRUE(before->IsGenerated());
    // A later rule may replace generated content: it is freed for reuse.
    EXPECT_FALSE(IsCssArenaCell(before));

    TLumoraElement* later = document->CreateElement("span", {});
    EXPECT_FALSE(IsCssArenaCell(later));
    EXPECT_TRUE(b->AppendChild(later));
    a->GetParent()->RemoveChild(a);
    document->RemoveElement(a);
    for (TLumoraElement* child : std::vector(b->GetChildren().begin(), b->GetChildren().end()))
      if (child->IsText()) {
        b->RemoveChild(child);
        document->RemoveElement(child);
      }
    document->Restyle();
    EXPECT_EQ(b->GetChildren().size(), 1u);
  }
  EXPECT_EQ(PoolUsage().CellBytes, before.CellBytes);
}

// Generated content that rule after rule replaces is freed for reuse as it
// goes: the first build's memory holds what the page keeps, not every run a
// rule made and the next took away.
TEST(DocumentBuildTest, ReplacedGeneratedContentDoesNotPileUp) {
  TFakeContainer container;
  std::string page = "<style>";
  for (int i = 0; i < 300; ++i)
    page += "p::before { content: 'one two three " + std::to_string(i) + "' } ";
  page += "</style>";
  for (int i = 0; i < 300; ++i) page += "<p>x</p>";
  Build("<p>warm</p>", &container);
  ResetPooledPeak();
  const size_t before = PoolUsage().CellBytes;
  auto document = Build(page, &container);
  // 90,000 replacements of six runs each would be about 70 MB.
  EXPECT_LT(PoolUsage().PeakCellBytes - before, size_t{8} << 20);
  EXPECT_EQ(document->GetRootElement()->GetInnerText().find("one two three 299"), 0u);
}

TEST(DocumentBuildTest, StyleTextsInOrderWithMedia) {
  TFakeContainer container;
  container.AddStyleSheet("a.css", "p { margin-top: 3px }");
  auto document = Build(
      "<!DOCTYPE html><style>p { margin-top: 1px }</style>"
      "<style media='(max-width: 500px)'>p { margin-top: 2px }</style>"
      "<link rel=StyleSheet href=a.css media=print><link rel='stylesheet next' href=a.css>"
      "<style></style><p id=p>x</p>",
      &container);
  ASSERT_EQ(document->GetStyleTexts().size(), 3u);
  EXPECT_EQ(document->GetStyleTexts()[1].Media, "(max-width: 500px)");
  EXPECT_EQ(document->GetStyleTexts()[2].BaseUrl, "a.css");
  EXPECT_EQ(document->GetStyleTexts()[2].Media, "print");
  // Both media conditions fail on the 800 px screen.
  EXPECT_EQ(testing::Describe(Css(*document, "p").MarginTop), "1px");
  EXPECT_EQ(container.Log.Named({"Link"}).size(), 1u);
}

TEST(DocumentBuildTest, ALinkedSheetIsReadAndParsedOncePerDocument) {
  testing::TRecordingCanvas canvas;
  TLumoraNativeContainer container(canvas);
  std::map<std::string, int> fetches;
  container.OnFetchUrl = [&fetches](TLumoraNativeContainer*, const std::string& url,
                                    TMemoryStream& stream, bool& success) {
    ++fetches[url];
    const std::string css = "p { color: #f00 } @media print { p { color: #0f0 } }";
    stream.Write(css.data(), css.size());
    success = true;
  };
  const std::string link = "<link rel=stylesheet href=a.css>";
  const std::string style = "<style>p { color: #00f }</style>";
  const struct {
    std::string Head;
    size_t Links;
    int Red;  // the linked sheet's colour wins where it comes last
  } cases[] = {
      {link + style, 1, 0},
      {style + link, 1, 255},
      {link + style + link, 2, 255},
      {link + link + style, 2, 0},
      // Linked sheets alone style the page, an empty <style> changing nothing.
      {link, 1, 255},
      {link + link, 2, 255},
      {link + "<style></style>", 1, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Head);
    container.ClearCssCache();
    container.SetPageLocation("http://x/");
    fetches.clear();
    auto document = Build("<!DOCTYPE html>" + c.Head + "<p id=p>x</p>", &container);
    EXPECT_EQ(Css(*document, "p").Color.Red, c.Red);
    EXPECT_EQ(Css(*document, "p").Color.Green, 0);
    std::vector<const TLumoraLinkedSheet*> sheets;
    for (const TLumoraCssText& text : document->GetStyleTexts())
      if (text.Linked) sheets.push_back(text.Linked.get());
    ASSERT_EQ(sheets.size(), c.Links);
    EXPECT_EQ(sheets.front(), sheets.back());
    // A restyle asks again and is handed the same sheet.
    document->Restyle();
    EXPECT_EQ(Css(*document, "p").Color.Red, c.Red);
    ASSERT_EQ(container.ParsedSheets.size(), 1u);
    EXPECT_EQ(container.ParsedSheets.begin()->second.get(), sheets.front());
    EXPECT_EQ(fetches, (std::map<std::string, int>{{"http://x/a.css", 1}}));
  }

  // Another document parses for itself, from the text already read.
  auto first = Build("<!DOCTYPE html>" + link, &container);
  const TLumoraLinkedSheet* firstSheet = first->GetStyleTexts()[0].Linked.get();
  auto second = Build("<!DOCTYPE html>" + link, &container);
  EXPECT_NE(second->GetStyleTexts()[0].Linked.get(), firstSheet);
  EXPECT_EQ(fetches["http://x/a.css"], 1);
}

TEST(DocumentBuildTest, DocumentsOfOneContainerShareTheBuiltInMasterSheet) {
  TFakeContainer container, other;
  const std::string page =
      "<!DOCTYPE html><ul><li>a</li></ul><table><tr><td>b</td></tr></table>"
      "<input type=hidden><details><summary>s</summary></details><h1>h</h1><p>x</p><hr>";
  auto first = Build(page, &container);
  auto second = Build("<!DOCTYPE html><p class=pageword>y</p>", &container);
  auto quirks = Build("<p>z</p>", &container);
  auto elsewhere = Build("<!DOCTYPE html>", &other);
  auto given = Build("<!DOCTYPE html>", &container, "", "p {}");
  const TLumoraStylesheet* shared = &first->GetMasterSheet();
  EXPECT_EQ(&second->GetMasterSheet(), shared);
  EXPECT_NE(&quirks->GetMasterSheet(), shared);
  EXPECT_NE(&elsewhere->GetMasterSheet(), shared);
  EXPECT_NE(&given->GetMasterSheet(), shared);

  // Once every document that met its words is gone, the shared sheet still
  // styles as a sheet parsed afresh does.
  first.reset();
  second.reset();
  quirks.reset();
  given.reset();
  auto later = Build(page, &container);
  EXPECT_EQ(&later->GetMasterSheet(), shared);
  auto fresh = Build(page, &other, "", std::string(MasterStylesheetText));
  auto describe = [](TLumoraDocument& document) {
    std::string all;
    for (TLumoraElement* element : document.GetElements()) {
      const TLumoraCssProperties& css = element->GetCss();
      all += element->GetTagName() + " " + std::to_string(static_cast<int>(css.Display)) + " " +
             testing::Describe(css.MarginTop) + " " + testing::Describe(css.PaddingLeft) + "; ";
    }
    return all;
  };
  EXPECT_EQ(describe(*later), describe(*fresh));
}

TEST(DocumentBuildTest, PagesWithoutElementsAndRepeatedAttributes) {
  TFakeContainer container;
  auto empty = Build("", &container);
  // Nothing to style, but the sheets are there and a restyle is harmless.
  EXPECT_EQ(empty->GetRootElement(), nullptr);
  EXPECT_EQ(empty->GetRootRenderItem(), nullptr);
  EXPECT_FALSE(empty->GetMasterSheet().Selectors.empty());
  empty->Restyle();
  auto document = Build("<!DOCTYPE html><p id=p class=a class=b>x</p>", &container);
  EXPECT_EQ(Find(*document, "p")->GetAttribute("class", ""), "a");
}

class TCountingContainer : public TFakeContainer {
 public:
  void DeleteFont(TLumoraFontHandle font) override {
    ++Deleted[font];
    TFakeContainer::DeleteFont(font);
  }
  std::map<TLumoraFontHandle, int> Deleted;
};

// Building the render tree adds anonymous table parts and list markers of its
// own but changes no element or computed style, so a build for the styles
// alone (as html-style makes) gives the same tree and styles.
TEST(DocumentBuildTest, StylesWithoutTheRenderTreeAreTheSame) {
  const std::string html =
      "<style>.t{display:table}.c{display:table-cell;width:30%}"
      "li::marker{color:red} p::before{content:'x' attr(id)}</style>"
      "<div class=t id=t><span id=s>a</span><div class=c id=c>b</div></div>"
      "<table><td id=td>lone</td></table><ol><li id=li>one</ol><p id=p>text</p>";
  TFakeContainer container;
  auto full = TLumoraDocument::CreateFromString(html, &container, "", "");
  auto styled = TLumoraDocument::CreateFromString(html, &container, "", "", false);
  ASSERT_NE(full->GetRootRenderItem(), nullptr);
  EXPECT_EQ(styled->GetRootRenderItem(), nullptr);
  // Element by element in document order: the same kind and the same style.
  std::vector<const TLumoraElement*> a, b;
  auto walk = [](const TLumoraElement* root, std::vector<const TLumoraElement*>& out) {
    std::vector<const TLumoraElement*> pending{root};
    while (!pending.empty()) {
      const TLumoraElement* element = pending.back();
      pending.pop_back();
      out.push_back(element);
      const TLumoraElementList& children = element->GetChildren();
      for (auto child = children.rbegin(); child != children.rend(); ++child)
        pending.push_back(*child);
    }
  };
  walk(full->GetRootElement(), a);
  walk(styled->GetRootElement(), b);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i]->GetTagName(), b[i]->GetTagName()) << i;
    const TLumoraCssProperties& x = a[i]->GetCss();
    const TLumoraCssProperties& y = b[i]->GetCss();
    EXPECT_EQ(x.Display, y.Display) << a[i]->GetTagName();
    EXPECT_EQ(x.Width.Value(), y.Width.Value()) << a[i]->GetTagName();
    EXPECT_EQ(x.Color.Red, y.Color.Red) << a[i]->GetTagName();
    EXPECT_EQ(x.GetFontSize(), y.GetFontSize()) << a[i]->GetTagName();
  }
}

TEST(DocumentBuildTest, DestroyingReleasesEveryFontOnce) {
  TCountingContainer container;
  auto document =
      Build("<!DOCTYPE html><p>a</p><h1>b</h1><small>c</small><pre>d</pre>", &container);
  const int fonts = document->FontCount();
  EXPECT_GE(fonts, 3);
  document.reset();
  EXPECT_EQ(static_cast<int>(container.Deleted.size()), fonts);
  for (const auto& [font, count] : container.Deleted) EXPECT_EQ(count, 1) << font;
}

}  // namespace
}  // namespace lumora
