// Building a document from HTML text: the parse, one element per node through
// the factory by tag, the style sources in their fixed order, computed styles
// and the render tree.
#include <utility>

#include "render/css/MediaQuery.h"
#include "render/dom/Document.h"
#include "render/dom/ElMisc.h"
#include "render/dom/ElText.h"
#include "render/dom/ElementFactory.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/MasterStylesheet.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StringId.h"
#include "render/html/HtmlParser.h"
#include "render/layout/RenderTree.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

constexpr TLumoraTagId ScriptTagId = TagIdOf("script");
constexpr TLumoraTagId StyleTagId = TagIdOf("style");

// Whether the name is exactly the known one of the id. The parser names its
// nodes with the known names themselves, which spares comparing the bytes.
bool IsKnownName(std::string_view name, TLumoraTagId id) {
  if (id == kTagOther) return false;
  const std::string_view knownName = kKnownTagNames[id - 1];
  return name.size() == knownName.size() && (name.data() == knownName.data() || name == knownName);
}

// What SplitText's callback adds runs to.
struct TRunTarget {
  TLumoraDocument* Document;
  TLumoraElementList* List;
  const TLumoraRef<TLumoraCssProperties>& InitialStyle;  // the document's initial run style
};

// The master sheet of a document: the built-in one comes from the
// container's, parsed by the first document that needed it.
std::shared_ptr<TLumoraStylesheet> MasterSheet(std::string_view masterCss, uint8_t quirks,
                                               TLumoraContainer* container) {
  std::shared_ptr<TLumoraLinkedSheet>* kept =
      masterCss.empty() && container ? &container->BuiltInMasterSheets[quirks == qmQuirks ? 1 : 0]
                                     : nullptr;
  std::shared_ptr<TLumoraLinkedSheet> parsed = kept ? *kept : nullptr;
  if (!parsed) {
    parsed = std::make_shared<TLumoraLinkedSheet>();
    TLumoraStylesheet& sheet = parsed->Sheet;
    sheet.Parse(masterCss.empty() ? MasterStylesheetText : masterCss, std::string(), quirks,
                nullptr, true);
    if (quirks == qmQuirks)
      sheet.Parse(QuirksMasterStylesheetText, std::string(), quirks, nullptr, true);
    sheet.SortSelectors();
    if (kept) *kept = parsed;
  }
  return std::shared_ptr<TLumoraStylesheet>(parsed, &parsed->Sheet);
}

}  // namespace

std::unique_ptr<TLumoraDocument> TLumoraDocument::CreateFromString(std::string html,
                                                                   TLumoraContainer* container,
                                                                   std::string_view masterCss,
                                                                   std::string_view userCss,
                                                                   bool withRenderTree) {
  auto document = std::make_unique<TLumoraDocument>(container);
  TStyleState& style = document->Style;
  {
    std::unique_ptr<TLumoraHtmlNode> tree = ParseHtml(html);
    std::string().swap(html);  // the tree holds its own texts
    style.QuirksMode = tree->QuirksMode;
    TLumoraElementArenaScope inArena(&document->FElementArena);
    TLumoraElementList roots;
    for (const auto& child : tree->Children)
      if (child->Kind == hnElement) document->BuildElements(*child, roots, true);
    if (!roots.empty()) document->Root = roots.back();
  }

  const uint8_t quirks = style.QuirksMode;
  style.Master = MasterSheet(masterCss, quirks, container);
  TLumoraStylesheet& master = *style.Master;
  if (!userCss.empty()) {
    style.User->Parse(userCss, std::string(), quirks, nullptr, true);
    style.User->SortSelectors();
  }

  TLumoraElement* root = document->Root;
  if (!root) return document;
  // One matching budget and memory for the whole styling.
  TLumoraMatchSession matching(document.get());
  if (container) container->GetMediaFeatures(style.Media);
  root->SetPseudoClass(psid_root, true);
  // A walk over a large page costs even when it matches little: the
  // built-in sheet is matched in the walk that computes the styles, each
  // element's rules before its hints and the page's rules, as a walk of
  // its own would leave them.
  TLumoraStylesheet* builtInInWalk = nullptr;
  if (document->ReadBuiltAttributeStates(*root)) {
    builtInInWalk = &master;
  } else {
    root->ApplyStylesheet(master);
    root->ParseAttributes();
  }
  style.Author->FontFaceTarget = &document->Fonts.Faces.Entries;
  document->ParseStyleTexts();
  style.Author->FontFaceTarget = nullptr;
  style.Author->SortSelectors();
  master.UpdateMedia(style.Media);
  style.Author->UpdateMedia(style.Media);
  style.User->UpdateMedia(style.Media);
  {
    // The lists of remembered selectors the walk makes follow the elements.
    TLumoraElementArenaScope inArena(&document->FElementArena);
    document->MatchSheetsAndComputeStyles(*root, builtInInWalk);
  }
  if (withRenderTree) document->Layout.RootItem = BuildRenderTree(*document);
  return document;
}

void TLumoraDocument::MatchSheetsAndComputeStyles(TLumoraElement& root,
                                                  TLumoraStylesheet* builtIn) {
  // A walk over a large page costs even when it matches nothing: the
  // sheets are matched in the walk that computes the styles instead of one
  // of their own, and empty ones not at all.
  FPendingSheets.clear();
  if (builtIn) FPendingSheets.push_back(builtIn);
  FHintsFollow = builtIn;
  for (TLumoraStylesheet* sheet : {Style.Author.get(), Style.User.get()})
    if (sheet->HasSelectors()) FPendingSheets.push_back(sheet);
  struct TDone {
    TLumoraDocument& Document;
    ~TDone() {
      Document.FPendingSheets.clear();
      Document.FHintsFollow = nullptr;
    }
  } done{*this};
  root.ComputeStyles(true);
}

void TLumoraDocument::ParseStyleTexts() {
  for (const TLumoraCssText& text : Style.Texts) {
    if (text.Linked) {
      Style.Author->AddLinkedSheet(text.Linked);
      continue;
    }
    TLumoraMediaQueryListListRef media;
    if (!text.Media.empty()) {
      media = std::make_shared<TLumoraMediaQueryListList>();
      media->Add(ParseMediaQueryList(text.Media));
    }
    Style.Author->Parse(text.Text, text.BaseUrl, Style.QuirksMode, media, true);
  }
}

void TLumoraDocument::BuildElements(const TLumoraHtmlNode& node, TLumoraElementList& list,
                                    bool splitText) {
  switch (node.Kind) {
    case hnElement: {
      // The parse tree is larger than the caches: its nodes and child lists
      // are fetched ahead, while this element is made.
      if (!node.Children.empty()) __builtin_prefetch(node.Children.begin());
      // The parser's id of the name spares comparing it with each class's
      // tag; a node whose name is not exactly the known one (built or
      // renamed by hand) is taken by its name.
      const std::string_view tagName = node.TagName;
      const TLumoraTagId known = IsKnownName(tagName, node.TagId) ? node.TagId : kTagOther;
      TLumoraHtmlTag* plain = nullptr;
      TLumoraElement* element =
          MakeElement(tagName, node.Attributes, known, &FAttributeBuild.Readers, &plain);
      // Their text is never laid out, so it stays one run.
      if (known != kTagOther ? known == ScriptTagId || known == StyleTagId
                             : tagName == "script" || tagName == "style")
        splitText = false;
      const size_t mark = FBuildChildren.size();
      const size_t childCount = node.Children.size();
      TAttributeBuild& build = FAttributeBuild;
      if (build.Depth == 0) ++build.Tops;
      if (childCount > 0 && ++build.Depth > build.MaxDepth) build.MaxDepth = build.Depth;
      for (size_t i = 0; i < childCount; ++i) {
        if (i + 1 < childCount) __builtin_prefetch(node.Children[i + 1].get());
        BuildElements(*node.Children[i], FBuildChildren, splitText);
      }
      if (childCount > 0) --build.Depth;
      const size_t made = FBuildChildren.size() - mark;
      if (made > 0) {
        if (plain) {
          plain->AppendBuiltChildren(std::span(FBuildChildren).subspan(mark));
        } else {
          if (element->AsHtmlTag()) element->ReserveChildren(made);
          // A refused child stays registered, outside the tree.
          for (size_t i = mark; i < FBuildChildren.size(); ++i)
            if (!element->AppendChild(FBuildChildren[i])) build.Refused = true;
        }
        FBuildChildren.resize(mark);
      }
      list.push_back(element);
      return;
    }
    case hnText:
    case hnWhitespace: {
      const bool space = node.Kind == hnWhitespace;
      if (Container && (splitText || space)) {
        if (!FBuildRunStyle) FBuildRunStyle = InitialStyle(true);
        TRunTarget target{this, &list, FBuildRunStyle};
        Container->SplitText(node.Text, AddTextRun, &target);
      } else if (space) {
        list.push_back(AddElement(std::make_unique<TLumoraElSpace>(node.Text, this)));
      } else {
        list.push_back(AddElement(std::make_unique<TLumoraElText>(node.Text, this)));
      }
      return;
    }
    case hnComment:
    case hnCData: {
      std::unique_ptr<TLumoraElement> data;
      if (node.Kind == hnComment)
        data = std::make_unique<TLumoraElComment>(this);
      else
        data = std::make_unique<TLumoraElCData>(this);
      data->SetData(node.Text);
      list.push_back(AddElement(std::move(data)));
      return;
    }
    case hnDocument:
      return;
  }
}

void TLumoraDocument::AddTextRun(std::string_view token, bool isSpace, void* context) {
  auto* target = static_cast<TRunTarget*>(context);
  TLumoraDocument* document = target->Document;
  std::unique_ptr<TLumoraElement> run;
  if (isSpace)
    run = std::make_unique<TLumoraElSpace>(token, document, target->InitialStyle);
  else
    run = std::make_unique<TLumoraElText>(token, document, target->InitialStyle);
  target->List->push_back(document->RegisterNew(std::move(run)));
}

TLumoraElement* TLumoraDocument::CreateElement(std::string_view tagName,
                                               std::span<const TLumoraHtmlAttribute> attributes) {
  return MakeElement(tagName, attributes, kTagOther, nullptr);
}

TLumoraElement* TLumoraDocument::MakeElement(std::string_view tagName,
                                             std::span<const TLumoraHtmlAttribute> attributes,
                                             TLumoraTagId known, TLumoraElementList* readers,
                                             TLumoraHtmlTag** plain) {
  std::unique_ptr<TLumoraElement> element;
  if (Container) element.reset(Container->CreateElement(tagName, attributes, this));
  if (element) {
    if (readers) FAttributeBuild.Foreign = true;
    element->SetTagName(tagName);
    for (const TLumoraHtmlAttribute& attribute : attributes)
      element->SetAttribute(attribute.Name, attribute.Value);
    return AddElement(std::move(element));
  }
  std::string_view type;
  if (tagName == "input") {
    for (const TLumoraHtmlAttribute& attribute : attributes)
      if (attribute.Name == "type") type = attribute.Value;
  }
  const TLumoraElementClass elementClass =
      known != kTagOther ? ElementClassForKnownTag(known, type) : ElementClassForTag(tagName, type);
  element = NewElementOfClass(elementClass, this);
  if (readers && ClassReadsAttributeState(elementClass)) readers->push_back(element.get());
  // The document's own tagged classes take the tag as TLumoraHtmlTag does.
  TLumoraHtmlTag* tag = element->AsHtmlTag();
  const int32_t tagId = tag && known != kTagOther ? FixedStringIdOfKnownTag(known) : -1;
  if (tagId >= 0)
    tag->SetTagId(tagId);
  else
    element->SetTagName(tagName);
  if (tag) tag->ReserveAttributes(attributes.size());
  for (const TLumoraHtmlAttribute& attribute : attributes)
    element->SetAttribute(attribute.Name, attribute.Value);
  if (plain && tag && ClassTakesChildrenPlainly(elementClass)) *plain = tag;
  return RegisterNew(std::move(element));
}

void TLumoraDocument::AddStyleText(std::string_view text, std::string_view baseUrl,
                                   std::string_view media) {
  if (text.empty()) return;
  Style.Texts.push_back({std::string(text), std::string(baseUrl), std::string(media), nullptr});
}

void TLumoraDocument::AddLinkedSheet(std::shared_ptr<TLumoraLinkedSheet> linked,
                                     std::string_view media) {
  if (!linked) return;
  std::string baseUrl = linked->BaseUrl;
  Style.Texts.push_back({std::string(), std::move(baseUrl), std::string(media), std::move(linked)});
}

}  // namespace lumora
