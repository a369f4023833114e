// Restyling a built document after a media change or a details toggle.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DocumentTestPage.h"
#include "render/dom/Document.h"
#include "render/dom/ElDetails.h"
#include "render/dom/HtmlTag.h"
#include "render/foundation/StringId.h"
#include "tools/ToolFiles.h"
#include "tools/support/FakeContainer.h"

namespace lumora {

// Writes the hover, focus and selection fields directly, so a test can start a restyle with all of
// them pointing at one element without laying the page out or sending pointer events.
struct TLumoraDocumentTestAccess {
  static void SetInteraction(TLumoraDocument& document, TLumoraElement* element) {
    document.Pointer.Hover = document.Focus.Element = element;
    document.Selection.Start = element;
    // Any index but -1 would serve here, since HasSelection reads -1 as no start.
    document.Selection.StartIndex = 3;
  }
  // Either half left behind counts as a selection, so a false result proves that both the element
  // and the index were reset.
  static bool HasSelection(const TLumoraDocument& document) {
    return document.Selection.Start || document.Selection.StartIndex != -1;
  }
};

namespace {

using Access = TLumoraDocumentTestAccess;

// A screen whose width the test sets.
class TResizableContainer : public testing::TFakeContainer {
 public:
  // The base fills in its features first and the width goes on top, so the base cannot overwrite
  // it. Width is read on every call, so a test changes the screen just by assigning the field; the
  // document learns of it when it next asks.
  void GetMediaFeatures(TLumoraMediaFeatures& media) override {
    TFakeContainer::GetMediaFeatures(media);
    media.Width = media.DeviceWidth = Width;
  }
  float Width = 800;
};

// Knows which of its fonts are alive, and counts requests to delete fonts it
// never made (a handle means something only to the container that made it).
class TFontCountingContainer : public testing::TFakeContainer {
 public:
  // A zero handle is passed on but not recorded, so Live holds only handles that have to be given
  // back.
  TLumoraFontHandle CreateFont(const TLumoraFontDescription& description,
                               TLumoraFontSource* source, TLumoraFontMetrics& metrics) override {
    const TLumoraFontHandle font = TFakeContainer::CreateFont(description, source, metrics);
    if (font != 0) Live.insert(font);
    return font;
  }
  void DeleteFont(TLumoraFontHandle font) override {
    // The erase finds nothing both for a handle this container never made and for one deleted a
    // second time, so ForeignDeletes catches double frees too.
    if (Live.erase(font) == 0) ++ForeignDeletes;
    TFakeContainer::DeleteFont(font);
  }
  std::set<TLumoraFontHandle> Live;
  int ForeignDeletes = 0;
};

// A failed read marks the test as failed but does not stop it; the caller then goes on with
// whatever html holds.
std::string FixturePage() {
  std::string html, why;
  EXPECT_TRUE(tintwell::tools::ReadFileCapped(
      std::string(TINTWELL_SOURCE_DIR) + "/tests/render/dom/pages/styled-page.html", html, why))
      << why;
  return html;
}

TLumoraElement* Find(TLumoraDocument& document, std::string_view id) {
  return testing::FindById(document, id);
}

// Looks only at the first or the last child, where ::before and ::after content sits. An empty
// result means there are no children, the child at that end came from the page, or the generated
// text is itself empty.
std::string GeneratedText(TLumoraElement* element, bool before) {
  const TLumoraElementList& children = element->GetChildren();
  if (children.empty()) return "";
  TLumoraElement* end = before ? children.front() : children.back();
  return end->IsGenerated() ? end->GetInnerText() : "";
}

TEST(DocumentRestyleTest, MediaChangeGivesNewValuesAndFreesTheOld) {
  TResizableContainer container;
  auto document = TLumoraDocument::CreateFromString(FixturePage(), &container, "", "");
  TLumoraElement* ref = Find(*document, "ref");
  EXPECT_EQ(ref->GetCss().GetFontSize(), 16);
  EXPECT_FALSE(document->MediaChanged());
  // The baseline for both restyles below: generated elements are replaced each time, so the count
  // has to come back to this number.
  const int elements = document->ElementCount();

  int restyled = 0;
  document->SetOnRestyled([&](TLumoraDocument*) {
    ++restyled;
    // A request from inside a running restyle does nothing.
    document->RequestRestyle();
  });
  // Hover, focus and selection all refer to ref, so the null checks after the restyle show that it
  // dropped them and not that they were never set.
  Access::SetInteraction(*document, ref);
  ASSERT_TRUE(Access::HasSelection(*document));

  container.Width = 500;
  EXPECT_TRUE(document->MediaChanged());
  document->Restyle();
  EXPECT_EQ(restyled, 1);
  EXPECT_FALSE(document->IsRestyling());
  EXPECT_EQ(ref->GetCss().GetFontSize(), 12);
  EXPECT_EQ(document->GetMedia().Width, 500);
  EXPECT_EQ(document->GetHoverElement(), nullptr);
  EXPECT_EQ(document->GetFocusedElement(), nullptr);
  EXPECT_FALSE(Access::HasSelection(*document));
  // The restyle took over the new width, so comparing with the container again finds no
  // difference.
  EXPECT_FALSE(document->MediaChanged());
  // Generated content was made again, not added to: counters ran once each.
  EXPECT_EQ(GeneratedText(Find(*document, "first"), true), "1. ");
  EXPECT_EQ(GeneratedText(Find(*document, "second"), true), "2. ");
  EXPECT_EQ(GeneratedText(ref, false), " [7]");
  EXPECT_EQ(document->ElementCount(), elements);

  container.Width = 800;
  // MediaChanged is not called this time: the font size still returns to 16, so Restyle reads the
  // container's media by itself.
  document->Restyle();
  EXPECT_EQ(ref->GetCss().GetFontSize(), 16);
  EXPECT_EQ(GeneratedText(Find(*document, "second"), true), "2. ");
  EXPECT_EQ(document->ElementCount(), elements);
}

TEST(DocumentRestyleTest, AnotherContainerGetsFontsOfItsOwnAndTheOldOneItsBack) {
  // Declared before the document so that both containers outlive it; the document hands fonts back
  // to them when it is destroyed.
  TFontCountingContainer first, second;
  auto document = TLumoraDocument::CreateFromString(FixturePage(), &first, "", "");
  ASSERT_FALSE(first.Live.empty());
  document->SetContainer(&second);
  // Checked before the restyle, because the old fonts must go back as part of the switch, while
  // the document can still tell which container made them.
  EXPECT_TRUE(first.Live.empty());
  document->Restyle();
  ASSERT_FALSE(second.Live.empty());
  // The handle in the computed style must be one that the second container made, not a leftover
  // from the first.
  EXPECT_EQ(second.Live.count(Find(*document, "ref")->GetCss().FontHandle), 1u);
  document.reset();
  EXPECT_TRUE(second.Live.empty());
  EXPECT_EQ(first.ForeignDeletes, 0);
  EXPECT_EQ(second.ForeignDeletes, 0);
}

TEST(DocumentRestyleTest, StyleElementMediaTakesEffectOnAChange) {
  TResizableContainer container;
  auto document = TLumoraDocument::CreateFromString(
      "<!DOCTYPE html><style media='(max-width: 600px)'>p { margin-top: 2px }</style>"
      "<p id=p>x</p>",
      &container, "", "");
  EXPECT_EQ(Find(*document, "p")->GetCss().MarginTop.Value(), 16);
  // max-width includes its limit: at 800 the rule is off and the default 16px margin holds, at
  // exactly 600 it applies and gives 2.
  container.Width = 600;
  ASSERT_TRUE(document->MediaChanged());
  document->Restyle();
  EXPECT_EQ(Find(*document, "p")->GetCss().MarginTop.Value(), 2);
}

TEST(DocumentRestyleTest, DetailsToggleOnSummaryClick) {
  testing::TFakeContainer container;
  auto document = TLumoraDocument::CreateFromString(
      "<!DOCTYPE html><details id=d open><summary id=s>S</summary><p id=p>x</p>text</details>"
      "<summary id=lone>L</summary>",
      &container, "", "");
  auto* details = dynamic_cast<TLumoraElDetails*>(Find(*document, "d"));
  ASSERT_NE(details, nullptr);
  TLumoraElement* summary = Find(*document, "s");
  // The bare text after the paragraph. No selector can match a text node, so its hiding is checked
  // apart from that of the paragraph.
  TLumoraElement* text = details->GetChildren().back();
  EXPECT_TRUE(details->GetIsOpen());
  EXPECT_EQ(Find(*document, "p")->GetCss().Display, TLumoraDisplay::Block);
  EXPECT_EQ(GeneratedText(summary, true), "\u25BE ");

  int restyles = 0;
  document->SetOnRestyled([&](TLumoraDocument*) { ++restyles; });
  summary->OnClick();
  EXPECT_FALSE(details->GetIsOpen());
  // The fallback "absent" tells a removed attribute from an empty one: closing removes open, and
  // opening again sets it to an empty value.
  EXPECT_EQ(details->GetAttribute("open", "absent"), "absent");
  // The restyle has already run when OnClick returns, so the styles below can be read at once.
  EXPECT_EQ(restyles, 1);
  EXPECT_EQ(Find(*document, "p")->GetCss().Display, TLumoraDisplay::None);
  EXPECT_EQ(text->GetCss().Display, TLumoraDisplay::None);
  EXPECT_EQ(summary->GetCss().Display, TLumoraDisplay::Block);
  EXPECT_EQ(GeneratedText(summary, true), "\u25B8 ");

  summary->OnClick();
  EXPECT_TRUE(details->GetIsOpen());
  EXPECT_EQ(details->GetAttribute("open", "absent"), "");
  EXPECT_EQ(Find(*document, "p")->GetCss().Display, TLumoraDisplay::Block);
  EXPECT_EQ(text->GetCss().Display, TLumoraDisplay::InlineText);

  // A summary outside details bubbles like any element: no restyle.
  Find(*document, "lone")->OnClick();
  // Still the two restyles from closing and reopening the details.
  EXPECT_EQ(restyles, 2);
}

TEST(DocumentRestyleTest, AnonymousBoxesAreDroppedByTheirFlag) {
  testing::TFakeContainer container;
  auto document =
      TLumoraDocument::CreateFromString("<!DOCTYPE html><p id=p>x</p>", &container, "", "");
  TLumoraElement* p = Find(*document, "p");
  auto cell = TLumoraHtmlTag::CreateAnonymous(p, "display: table-cell");
  // With an ordinary tag name on the box, only its anonymous flag tells it from a cell written in
  // the page.
  cell->SetTagName("td");
  EXPECT_TRUE(cell->IsAnonymous());
  const int before = document->ElementCount();
  TLumoraElement* registered = document->AddElement(std::move(cell));
  EXPECT_EQ(document->ElementCount(), before + 1);
  document->Restyle();
  // The restyle has released the box, so the pointer serves only as a key for the lookup and must
  // not be dereferenced.
  EXPECT_FALSE(document->IsRegistered(registered));
  EXPECT_EQ(document->ElementCount(), before);
}

// The registry owns each element once: adding a registered element again
// hands it back (it used to be deleted while still owned), and released
// elements, compacted away or not, are no longer registered.
TEST(DocumentRestyleTest, TheRegistryOwnsEachElementOnce) {
  TLumoraDocument document;
  TLumoraElement* first = document.AddElement(std::make_unique<TLumoraHtmlTag>(&document));
  // For a moment a second unique_ptr holds an element the registry already owns. AddElement has to
  // let go of it without deleting, or first would dangle in the checks that follow.
  EXPECT_EQ(document.AddElement(std::unique_ptr<TLumoraElement>(first)), first);
  EXPECT_EQ(document.ElementCount(), 1);
  EXPECT_TRUE(document.IsRegistered(first));
  std::vector<TLumoraElement*> added;
  for (int i = 0; i < 200; ++i)
    added.push_back(document.AddElement(std::make_unique<TLumoraHtmlTag>(&document)));
  // Enough releases to compact the registry on the way.
  for (int i = 0; i < 150; ++i) document.RemoveElement(added[static_cast<size_t>(i)]);
  // 1 + 200 - 150 = 51: first and added[150] to added[199] remain.
  EXPECT_EQ(document.ElementCount(), 51);
  EXPECT_TRUE(document.IsRegistered(first));
  EXPECT_FALSE(document.IsRegistered(added[0]));
  EXPECT_TRUE(document.IsRegistered(added[150]));
  TLumoraElementList elements = document.GetElements();
  ASSERT_EQ(elements.size(), 51u);
  EXPECT_EQ(elements.front(), first);
  // Removal keeps the order of registration, so the earliest survivor of the loop comes right
  // after first.
  EXPECT_EQ(elements[1], added[150]);
}

// A later content: none takes away a ::before an earlier rule made: it must be
// released, not left registered without a parent to pile up on every restyle.
TEST(DocumentRestyleTest, ContentNoneReleasesTheGeneratedElement) {
  testing::TFakeContainer container;
  const std::string page = "<p id=a>x</p><p id=b>y</p>";
  // The same page without the rules gives the element count to compare with, whatever elements the
  // parser adds on its own.
  auto plain = TLumoraDocument::CreateFromString(page, &container, "", "");
  auto document = TLumoraDocument::CreateFromString(
      page, &container, "", "p::before { content: 'g' } p::before { content: none }");
  EXPECT_EQ(GeneratedText(Find(*document, "a"), true), "");
  EXPECT_EQ(document->ElementCount(), plain->ElementCount());
  // Several rounds make a leak add up: one stray element per paragraph would raise the count by
  // two each time.
  for (int i = 0; i < 3; ++i) document->Restyle();
  EXPECT_EQ(document->ElementCount(), plain->ElementCount());
  // Only the root may lack a parent; any other registered element without one has been cut from
  // the tree but not released.
  for (TLumoraElement* element : document->GetElements())
    EXPECT_TRUE(element == document->GetRootElement() || element->GetParent() != nullptr);
}

}  // namespace
}  // namespace lumora
