// Restyling a built document in place after a media change or a details
// toggle.
#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StringId.h"
#include "render/layout/RenderTree.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

class TRestyleScope {
 public:
  explicit TRestyleScope(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TRestyleScope() { FFlag = false; }
  TRestyleScope(const TRestyleScope&) = delete;
  TRestyleScope& operator=(const TRestyleScope&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

bool TLumoraDocument::MediaChanged() {
  if (!Container) return false;
  TLumoraMediaFeatures next;
  Container->GetMediaFeatures(next);
  return Style.Author->MediaChangeMatters(Style.Media, next) ||
         Style.Master->MediaChangeMatters(Style.Media, next) ||
         Style.User->MediaChangeMatters(Style.Media, next);
}

void TLumoraDocument::RequestRestyle() {
  if (!Style.Restyling) Restyle();
}

void TLumoraDocument::Restyle() {
  TLumoraElement* root = Root;
  if (!root) return;
  TRestyleScope scope(Style.Restyling);
  // One matching budget and memory for the whole restyle.
  TLumoraMatchSession matching(this);

  for (TLumoraElement* element : GetElements()) element->ClearRenderItems();
  Layout.Clear();
  Pointer.Hover = Pointer.Active = nullptr;
  Focus = TFocusState();
  Selection = TSelectionState();

  // Generated content and anonymous boxes are made again by the styling and
  // the render tree below.
  TLumoraElementList elements = GetElements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    TLumoraElement* element = *it;
    if (!IsRegistered(element)) continue;  // released with a generated parent
    if (element->IsGenerated()) {
      if (TLumoraElement* parent = element->GetParent()) parent->RemoveChild(element);
      RemoveElement(element);
    } else if (const auto* tag = dynamic_cast<const TLumoraHtmlTag*>(element);
               tag && tag->IsAnonymous()) {
      ReleaseOne(element);
    }
  }
  // Counters start afresh: the styling below runs every increment once.
  for (TLumoraElement* element : GetElements()) {
    element->ClearUsedSelectors();
    element->ResetStyle();
    element->ClearCounters();
  }

  Style.Author = std::make_unique<TLumoraStylesheet>();
  Style.Texts.clear();
  root->SetPseudoClass(psid_root, true);
  root->ApplyStylesheet(*Style.Master);
  root->ParseAttributes();
  // Web fonts keep the faces of the first build.
  ParseStyleTexts();
  Style.Author->SortSelectors();
  if (Container) Container->GetMediaFeatures(Style.Media);
  Style.Master->UpdateMedia(Style.Media);
  Style.Author->UpdateMedia(Style.Media);
  Style.User->UpdateMedia(Style.Media);
  MatchSheetsAndComputeStyles(*root);
  Layout.BandIndex.Clear();
  Layout.RootItem = BuildRenderTree(*this);
  if (OnRestyled) OnRestyled(this);
}

}  // namespace lumora
