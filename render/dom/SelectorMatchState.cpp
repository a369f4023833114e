#include <algorithm>

#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatchFrame.h"
#include "render/dom/SelectorMatching.h"

namespace lumora {

namespace {

bool IsTextRun(const TLumoraElement* element) { return element->GetCss().Display == cdInlineText; }

// Text runs and generated elements take no part in structural counting.
bool IsStructuralSibling(const TLumoraElement* element) {
  return !IsTextRun(element) && !element->IsGenerated();
}

}  // namespace

const TLumoraMatchFrame::TSiblings& TLumoraMatchFrame::Siblings() {
  if (SiblingTable) return *SiblingTable;
  SiblingTable = std::make_unique<TSiblings>();
  TSiblings& table = *SiblingTable;
  const TLumoraElementList& children = Element->GetChildren();
  table.Slots.resize(children.size());
  int32_t previous = -1;
  for (size_t i = 0; i < children.size(); ++i) {
    TLumoraElement* child = children[i];
    TSlot& slot = table.Slots[i];
    slot.Tag = dynamic_cast<TLumoraHtmlTag*>(child);
    slot.TextRun = IsTextRun(child);
    slot.Previous = previous;
    if (slot.TextRun) continue;
    previous = static_cast<int32_t>(i);
    table.IndexOf.emplace(child, previous);
    if (!IsStructuralSibling(child)) continue;
    slot.Position = ++table.Total;
    slot.PositionOfType = ++table.TypeTotals[child->GetTag()];
  }
  return table;
}

TLumoraMatchState::TLumoraMatchState(const TLumoraDocument* document) : FDocument(document) {}

TLumoraMatchState::~TLumoraMatchState() = default;

void TLumoraMatchState::BeginSession() {
  if (FSessions++ > 0) return;
  const int64_t elements = FDocument ? FDocument->ElementCount() : 0;
  FStepsGiven = FStepsLeft = MatchStepsPerRestyle + MatchStepsPerElement * elements;
  FEpoch = SiblingPositionsEpoch();
  FFrames.clear();
}

void TLumoraMatchState::EndSession() {
  if (--FSessions > 0) return;
  // The buckets go too: a session over a large tree leaves many.
  std::unordered_map<const TLumoraElement*, std::unique_ptr<TLumoraMatchFrame>>().swap(FFrames);
}

void TLumoraMatchState::CheckTreeUnchanged() {
  if (InWalk() || FEpoch == SiblingPositionsEpoch()) return;
  FFrames.clear();
  FEpoch = SiblingPositionsEpoch();
}

const TLumoraElement* TLumoraMatchState::FilterTop() const {
  return FWalk.empty() ? nullptr : FWalk.back();
}

TLumoraMatchFrame* TLumoraMatchState::FrameOf(const TLumoraElement* element, bool create) {
  auto found = FFrames.find(element);
  if (found != FFrames.end()) return found->second.get();
  if (!create || InWalk()) return nullptr;
  return FFrames.emplace(element, std::make_unique<TLumoraMatchFrame>(element)).first->second.get();
}

void TLumoraMatchState::EnterAncestor(TLumoraHtmlTag& element) {
  if (FWalkDepth++ == 0) {
    // Frames made on demand belong to no walk; the walk may start below the
    // root, and the filter must hold every ancestor.
    FFrames.clear();
    for (TLumoraElement* above = element.GetParent(); above; above = above->GetParent())
      if (auto* tag = dynamic_cast<TLumoraHtmlTag*>(above)) FWalkBase.push_back(tag);
    std::reverse(FWalkBase.begin(), FWalkBase.end());
    for (TLumoraHtmlTag* tag : FWalkBase) {
      FFilter.Push(tag->GetTag(), tag->GetId(), tag->GetClassIds());
      FFrames[tag] = std::make_unique<TLumoraMatchFrame>(tag);
    }
  }
  FWalk.push_back(&element);
  FFilter.Push(element.GetTag(), element.GetId(), element.GetClassIds());
  FFrames[&element] = std::make_unique<TLumoraMatchFrame>(&element);
}

void TLumoraMatchState::LeaveAncestor(TLumoraHtmlTag& element) {
  FFilter.Pop(element.GetTag(), element.GetId(), element.GetClassIds());
  FFrames.erase(&element);
  FWalk.pop_back();
  if (--FWalkDepth > 0) return;
  for (TLumoraHtmlTag* tag : FWalkBase) {
    FFilter.Pop(tag->GetTag(), tag->GetId(), tag->GetClassIds());
    FFrames.erase(tag);
  }
  FWalkBase.clear();
}

TLumoraMatchSession::TLumoraMatchSession(TLumoraDocument* document) {
  if (document) {
    FState = &document->GetMatchState();
  } else {
    FOwn = std::make_unique<TLumoraMatchState>(nullptr);
    FState = FOwn.get();
  }
  FState->BeginSession();
}

TLumoraMatchSession::~TLumoraMatchSession() { FState->EndSession(); }

TLumoraAncestorScope::TLumoraAncestorScope(TLumoraMatchSession& session, TLumoraHtmlTag& element)
    : FState(session.State()), FElement(element) {
  FState.EnterAncestor(element);
}

TLumoraAncestorScope::~TLumoraAncestorScope() { FState.LeaveAncestor(FElement); }

}  // namespace lumora
