// Restyling a built document in place after a media change or a details
// toggle.
#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/StringId.h"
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
  return AuthorSheet->MediaChangeMatters(Media, next) ||
         MasterSheet->MediaChangeMatters(Media, next) || UserSheet->MediaChangeMatters(Media, next);
}

void TLumoraDocument::RequestRestyle() {
  if (!Restyling) Restyle();
}

void TLumoraDocument::ClearSelection() {
  SelStart = SelEnd = SelAnchor = nullptr;
  SelStartOffset = SelEndOffset = 0;
  SelStartIndex = SelEndIndex = -1;
  Selecting = false;
  SelectedRuns.clear();
}

void TLumoraDocument::Restyle() {
  TLumoraElement* root = RootElement;
  if (!root) return;
  TRestyleScope scope(Restyling);
  // One matching budget and memory for the whole restyle.
  TLumoraMatchSession matching(this);

  for (TLumoraElement* element : GetElements()) element->ClearRenderItems();
  RootRenderItem.reset();
  FixedBoxes.clear();
  TabularItems.clear();
  HoverElement = ActiveElement = FocusedElement = nullptr;
  ClearSelection();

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

  AuthorSheet = std::make_unique<TLumoraStylesheet>();
  StyleTexts.clear();
  root->SetPseudoClass(psid_root, true);
  root->ApplyStylesheet(*MasterSheet);
  root->ParseAttributes();
  // Web fonts keep the faces of the first build.
  ParseStyleTexts();
  AuthorSheet->SortSelectors();
  if (Container) Container->GetMediaFeatures(Media);
  MasterSheet->UpdateMedia(Media);
  AuthorSheet->UpdateMedia(Media);
  UserSheet->UpdateMedia(Media);
  root->ApplyStylesheet(*AuthorSheet);
  root->ApplyStylesheet(*UserSheet);
  root->ComputeStyles(true);
  BuildRenderTree();
  if (OnRestyled) OnRestyled(this);
}

}  // namespace lumora
