// Styles shared between elements: the initial styles new elements start
// with, text runs' styles, and a sibling's computed style taken over
// instead of computing an equal one.
#include <typeinfo>

#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/dom/HtmlTag.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

bool SameUsedSelectors(const std::vector<TLumoraUsedSelector>& a,
                       const std::vector<TLumoraUsedSelector>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Selector != b[i].Selector || a[i].Used != b[i].Used) return false;
  return true;
}

bool IsGeneratedTag(int32_t tag) { return tag == psid__tag_before || tag == psid__tag_after; }

}  // namespace

TLumoraRef<TLumoraCssProperties> TLumoraDocument::InitialStyle(bool textRun) {
  TLumoraRef<TLumoraCssProperties>& slot =
      textRun ? SharedStyles.InitialTextRun : SharedStyles.Initial;
  if (!slot) {
    slot = MakeStyleRef<TLumoraCssProperties>();
    if (textRun) slot->Display = TLumoraDisplay::InlineText;
  }
  return slot;
}

TLumoraRef<TLumoraCssProperties> TLumoraDocument::TextRunStyle(
    const TLumoraRef<TLumoraCssProperties>& parent) {
  // Holding the parent's style keeps its address from being reused, and
  // makes a later write to it copy first, so equal addresses mean equal
  // styles.
  for (const TSharedStyles::TRunStyle& made : SharedStyles.Runs)
    if (made.Parent.get() == parent.get()) return made.Run;
  TSharedStyles::TRunStyle& slot = SharedStyles.Runs[SharedStyles.NextRun];
  SharedStyles.NextRun = (SharedStyles.NextRun + 1) % SharedStyles.Runs.size();
  slot.Run = MakeTextRunStyle(*parent, *InitialStyle(true));
  slot.Parent = parent;
  return slot.Run;
}

TLumoraHtmlTag* TLumoraDocument::TakeOfferedStyle(const TLumoraElement* child) {
  TLumoraHtmlTag* offered = SharedStyles.OfferedTo == child ? SharedStyles.Offered : nullptr;
  SharedStyles.Offered = nullptr;
  SharedStyles.OfferedTo = nullptr;
  return offered;
}

// Two siblings compute equal styles when every input of the computation is
// equal: the parent (theirs is one), the element class and tag, the
// attributes (classes, id and what presentational hints read), the
// pseudo-classes, and the declarations, which come from the same rules in
// the same order when the remembered selectors and their outcomes are
// equal. A style attribute or a generated or anonymous element never
// shares.
bool TLumoraHtmlTag::ComputesLike(const TLumoraHtmlTag& previous) const {
  if (previous.Parent != Parent || !Parent || previous.TagId != TagId || IsGeneratedTag(TagId) ||
      Anonymous || previous.Anonymous || typeid(previous) != typeid(*this))
    return false;
  if (previous.ClassIds != ClassIds || previous.PseudoClasses != PseudoClasses) return false;
  if (Attributes.Find("style") || previous.Attributes.Find("style")) return false;
  if (previous.Attributes.Entries() != Attributes.Entries()) return false;
  return SameUsedSelectors(previous.UsedSelectors, UsedSelectors);
}

}  // namespace lumora
