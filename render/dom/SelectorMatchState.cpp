#include <algorithm>
#include <utility>

#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatchFrame.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/Limits.h"

namespace lumora {

namespace {

bool IsTextRun(const TLumoraElement* element) {
  return element->GetCss().Display == TLumoraDisplay::InlineText;
}

// Text runs and generated elements take no part in structural counting.
bool IsStructuralSibling(const TLumoraElement* element) {
  return !IsTextRun(element) && !element->IsGenerated();
}

}  // namespace

TLumoraSiblingTable::TLumoraSiblingTable(const TLumoraElement& parent) {
  const TLumoraElementList& children = parent.GetChildren();
  Slots.resize(children.size());
  int32_t previous = -1;
  for (size_t i = 0; i < children.size(); ++i) {
    TLumoraElement* child = children[i];
    TSlot& slot = Slots[i];
    slot.Tag = child->AsHtmlTag();
    slot.TextRun = IsTextRun(child);
    slot.Previous = previous;
    if (slot.TextRun) continue;
    previous = static_cast<int32_t>(i);
    IndexOf.emplace(child, previous);
    if (!IsStructuralSibling(child)) continue;
    slot.Position = ++Total;
    slot.PositionOfType = ++TypeTotals[child->GetTag()];
  }
}

TLumoraMatchState::TLumoraMatchState(const TLumoraDocument* document) : FDocument(document) {}

TLumoraMatchState::~TLumoraMatchState() = default;

void TLumoraMatchState::BeginOutermostSession() {
  const int64_t elements = FDocument ? FDocument->ElementCount() : 0;
  FStepsGiven = FStepsLeft = kMaxMatchStepsPerRestyle + kMaxMatchStepsPerElement * elements;
  if (!FFrames.empty()) FFrames.clear();
  CheckTreeUnchanged();
}

void TLumoraMatchState::EndOutermostSession() {
  // No walk outlives its session.
  std::vector<std::unique_ptr<TLumoraMatchFrame>>().swap(FWalkFrames);
  if (FFrames.empty()) return;
  // The buckets go too: a session over a large tree leaves many.
  std::unordered_map<const TLumoraElement*, std::unique_ptr<TLumoraMatchFrame>>().swap(FFrames);
}

void TLumoraMatchState::CheckTreeUnchanged() {
  if (InWalk() || FEpoch == SiblingPositionsEpoch()) return;
  if (!FFrames.empty()) FFrames.clear();
  if (!FSiblings.empty()) FSiblings.clear();
  FEpoch = SiblingPositionsEpoch();
}

const TLumoraSiblingTable& TLumoraMatchState::SiblingsOf(const TLumoraElement& parent) {
  std::unique_ptr<TLumoraSiblingTable>& table = FSiblings[&parent];
  if (!table) table = std::make_unique<TLumoraSiblingTable>(parent);
  return *table;
}

TLumoraMatchFrame* TLumoraMatchState::FindFrame(const TLumoraElement* element, bool make) {
  if (InWalk()) {
    // Not where the last look-up left off (FrameOf tries there): searched
    // from the top, where searches start.
    size_t at = FWalk.size();
    while (at > 0 && FWalk[at - 1].Node != element) --at;
    if (at == 0) return nullptr;
    FWalkCursor = --at;
    return FWalk[at].Frame ? FWalk[at].Frame : MakeWalkFrame(at);
  }
  auto found = FFrames.find(element);
  if (found != FFrames.end()) return found->second.get();
  // A request that stays cheap keeps nothing: making frames would cost it
  // more than it could save.
  if (!make) return nullptr;
  return FFrames.emplace(element, std::make_unique<TLumoraMatchFrame>()).first->second.get();
}

TLumoraMatchFrame* TLumoraMatchState::MakeWalkFrame(size_t at) {
  // The walk's ancestors get theirs when first asked: most never are.
  if (at >= FWalkFrames.size()) FWalkFrames.resize(FWalk.size());
  std::unique_ptr<TLumoraMatchFrame>& frame = FWalkFrames[at];
  if (!frame) frame = std::make_unique<TLumoraMatchFrame>();
  FWalk[at].Frame = frame.get();
  return frame.get();
}

void TLumoraMatchState::EnterAncestor(TLumoraHtmlTag& element) {
  if (FWalkDepth == 0) {
    // Frames made on demand belong to no walk; the walk may start below the
    // root, and the filter must hold every ancestor.
    CheckTreeUnchanged();
    FFrames.clear();
    FCandidates.Clear();
    for (TLumoraElement* above = element.GetParent(); above; above = above->GetParent())
      if (TLumoraHtmlTag* tag = above->AsHtmlTag()) FWalk.push_back({tag, nullptr});
    std::reverse(FWalk.begin(), FWalk.end());
  }
  ++FWalkDepth;
  FWalk.push_back({&element, nullptr});
  FWalkTop = &element;
}

inline void TLumoraMatchState::PopWalkEntry() {
  if (FWalk.back().Frame) FWalk.back().Frame->Clear();
  if (FFiltered == FWalk.size()) {
    FFilter.Pop();
    --FFiltered;
  }
  FWalk.pop_back();
}

void TLumoraMatchState::LeaveAncestor() {
  PopWalkEntry();
  if (--FWalkDepth > 0) {
    FWalkTop = FWalk.back().Node;
    return;
  }
  FWalkTop = nullptr;
  while (!FWalk.empty()) PopWalkEntry();
  FCandidates.Clear();
}

void TLumoraMatchState::FillFilter() {
  for (; FFiltered < FWalk.size(); ++FFiltered) {
    const auto& element = static_cast<const TLumoraHtmlTag&>(*FWalk[FFiltered].Node);
    FFilter.Push(element.GetTag(), element.GetId(), element.GetClassIds());
  }
}

const TLumoraAncestorFilter* TLumoraMatchState::FilterFor(const TLumoraElement& element) {
  const TLumoraElement* parent = element.GetParent();
  return parent && parent == FWalkTop ? &Filter() : nullptr;
}

// Beside the session, which every styled element opens, so it is inlined.
TLumoraMatchState& TLumoraDocument::GetMatchState() {
  if (!FMatchState) FMatchState = std::make_unique<TLumoraMatchState>(this);
  return *FMatchState;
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

}  // namespace lumora
