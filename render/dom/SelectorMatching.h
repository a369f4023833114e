// Bounds and memory of selector matching. The matching itself is the tagged
// element's (TLumoraHtmlTag::Select and its helpers, SelectorMatching.cpp).
//
// Matching is linear in the tree: what a compound of a selector gave at an
// element (and which ancestor nearest to it matches a compound) is
// remembered while the element's subtree is styled, so a descendant chain is
// tried once per ancestor rather than once per path through the ancestors;
// sibling combinators and "of" lists read per-parent tables built once; and
// an ancestor filter turns most descendant selectors away at once.
//
// Matching still recurses along a selector's chain and into :is(), :not()
// and "of" lists, so it has a bound on nesting, and one budget of steps for a
// whole restyle that grows with the document (render/foundation/Limits.h);
// past either a step answers "no match".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/css/CssSelector.h"
#include "render/dom/AncestorFilter.h"
#include "render/dom/SelectorMatchingCandidates.h"

namespace lumora {

class TLumoraCssSelector;
class TLumoraDocument;
class TLumoraElement;
class TLumoraHtmlTag;

// Outside a styling walk, answers are remembered only once a request has
// taken this many steps: most requests are cheaper than remembering.
inline constexpr int64_t RememberAfterSteps = 64;

// What matching remembers about one element in a session, and a parent's
// table of its children. Internal to matching.
struct TLumoraMatchFrame;
struct TLumoraLinkAnswers;
struct TLumoraSiblingTable;

// One document's matching memory and budget. Matching opens a session for
// each top-level request; sessions nest, and the outermost one sets the
// budget and forgets what was remembered when it ends.
class TLumoraMatchState {
 public:
  explicit TLumoraMatchState(const TLumoraDocument* document);
  ~TLumoraMatchState();
  TLumoraMatchState(const TLumoraMatchState&) = delete;
  TLumoraMatchState& operator=(const TLumoraMatchState&) = delete;

  void BeginSession() {
    if (FSessions++ == 0) BeginOutermostSession();
  }
  void EndSession() {
    if (--FSessions == 0) EndOutermostSession();
  }
  // Whether a session is open: one opened inside it would only count itself
  // in and out.
  bool InSession() const { return FSessions > 0; }
  // Each request from outside matching: frames made on demand are dropped if
  // the tree changed since they were made, and the request's steps are
  // counted from here.
  void BeginRequest() {
    FRequestStart = StepsSpent();
    if (!InWalk()) CheckTreeUnchanged();
  }

  // Takes one step of the budget; false once it is spent.
  bool Spend() {
    if (FStepsLeft <= 0) return false;
    --FStepsLeft;
    return true;
  }
  // Whether no step was refused yet: answers so far were not cut short.
  bool BudgetLeft() const { return FStepsLeft > 0; }
  // The steps taken since the outermost session began.
  int64_t StepsSpent() const { return FStepsGiven - FStepsLeft; }

  // The table of the parent's children; kept across sessions until the tree
  // changes (during a walk, the walk's own changes never touch the children
  // of an element it has entered).
  const TLumoraSiblingTable& SiblingsOf(const TLumoraElement& parent);

  // The styling walk: while one runs, the elements whose children are being
  // styled have frames that hold until the walk leaves them, and the filter,
  // when asked, holds exactly their tags, ids and classes. Outside a walk
  // frames are made on demand and dropped when the tree changes.
  //
  // Most elements the walk enters have children that no rule reaching past
  // its subject is tried on: the filter takes an element's keys only when a
  // rule is first tried below it.
  bool InWalk() const { return FWalkDepth > 0; }
  void EnterAncestor(TLumoraHtmlTag& element);
  // Leaves the element entered last.
  void LeaveAncestor();
  const TLumoraAncestorFilter& Filter() {
    if (FFiltered < FWalk.size()) FillFilter();
    return FFilter;
  }
  // The filter that holds exactly the element's ancestors, which matching
  // consults for it: while the walk styles the children of its parent;
  // else null.
  const TLumoraAncestorFilter* FilterFor(const TLumoraElement& element);
  // The candidate lists of the walk's sheets, kept while the walk runs; null
  // outside a walk and while a list is being read.
  TLumoraCandidateCache* WalkCandidates() {
    return InWalk() && !FCandidates.InUse() ? &FCandidates : nullptr;
  }
  // Where the walk holds an element's matched rules until they go into its
  // list at once, as a stack shared by nested walks.
  std::vector<TLumoraUsedSelector>& HeldUsedSelectors() { return FHeldUsed; }
  // The answers whose nearest match a search up the tree fills in once it
  // knows it, as a stack shared by nested searches. Matching a link at an
  // element touches only the frames of the element's ancestors, so these
  // stay where they are while the search goes on up.
  std::vector<TLumoraLinkAnswers*>& PendingNearest() { return FPendingNearest; }

  // The element's frame: with create, made when missing outside a walk;
  // else null when it has none.
  TLumoraMatchFrame* FrameOf(const TLumoraElement* element, bool create) {
    if (InWalk()) {
      // Searches start at the element whose children are being styled and
      // go up the ancestors one after another, so the element is nearly
      // always the top, the last one found or the one just above it.
      size_t at = FWalkCursor;
      if (FWalk.back().Node == element)
        at = FWalk.size() - 1;
      else if (at < FWalk.size() && FWalk[at].Node != element && at > 0)
        --at;
      if (at < FWalk.size() && FWalk[at].Node == element) {
        FWalkCursor = at;
        return FWalk[at].Frame ? FWalk[at].Frame : MakeWalkFrame(at);
      }
      return FindFrame(element, false);
    }
    const bool make = create && StepsSpent() - FRequestStart >= RememberAfterSteps;
    return FFrames.empty() && !make ? nullptr : FindFrame(element, make);
  }

 private:
  const TLumoraDocument* FDocument;
  int FSessions = 0;
  int64_t FStepsGiven = 0;
  int64_t FStepsLeft = 0;
  int64_t FRequestStart = 0;
  uint64_t FEpoch = 0;
  int FWalkDepth = 0;
  // The walk's ancestors from the root down, with their frame once one was
  // asked of them; those above the element the walk started at come first.
  struct TWalkEntry {
    const TLumoraElement* Node;  // a tagged element
    TLumoraMatchFrame* Frame;
  };
  std::vector<TWalkEntry> FWalk;
  // The frame of each depth of the walk, emptied when the walk leaves its
  // element and reused for the next one at that depth.
  std::vector<std::unique_ptr<TLumoraMatchFrame>> FWalkFrames;
  size_t FWalkCursor = 0;
  const TLumoraElement* FWalkTop = nullptr;
  TLumoraAncestorFilter FFilter;
  // The walk entries from the root down whose keys the filter holds.
  size_t FFiltered = 0;
  std::unordered_map<const TLumoraElement*, std::unique_ptr<TLumoraMatchFrame>> FFrames;
  std::unordered_map<const TLumoraElement*, std::unique_ptr<TLumoraSiblingTable>> FSiblings;
  std::vector<TLumoraLinkAnswers*> FPendingNearest;
  TLumoraCandidateCache FCandidates;
  std::vector<TLumoraUsedSelector> FHeldUsed;

  void BeginOutermostSession();
  void EndOutermostSession();
  void CheckTreeUnchanged();
  void PopWalkEntry();
  void FillFilter();
  TLumoraMatchFrame* FindFrame(const TLumoraElement* element, bool make);
  TLumoraMatchFrame* MakeWalkFrame(size_t at);
};

// The match flags of a selector at the element, without pseudo-classes,
// when they depend on nothing but the element's tag and classes and the
// value of one attribute (a lone compound of the element's tag or none,
// classes, pseudo-elements and selectors of that attribute); -1 when they
// may depend on more, or the tag differs. With attribute selectors left to
// pass (attributeId set to the attribute's name), the flags are those of a
// match; 0 is no match whatever the attribute holds. Matching it takes one
// step of the budget.
int32_t MatchByKeyOnly(const TLumoraHtmlTag& element, const TLumoraCssSelector& selector,
                       int32_t& attributeId);
// Whether the attribute selectors of the subject compound all pass on the
// attribute's value (null when absent).
bool AttributeSelectorsPass(const TLumoraCssSelector& selector, const std::string* value);
bool MatchAttributeValue(const TLumoraAttrSelector& simple, const std::string* value);

// A matching session for the element's document; an element without one
// gets a state of its own for the session.
class TLumoraMatchSession {
 public:
  explicit TLumoraMatchSession(TLumoraDocument* document);
  ~TLumoraMatchSession();
  TLumoraMatchSession(const TLumoraMatchSession&) = delete;
  TLumoraMatchSession& operator=(const TLumoraMatchSession&) = delete;
  TLumoraMatchState& State() { return *FState; }

 private:
  std::unique_ptr<TLumoraMatchState> FOwn;
  TLumoraMatchState* FState;
};

// Marks the element as an ancestor of what the styling walk styles next,
// from construction until the end of the scope.
class TLumoraAncestorScope {
 public:
  TLumoraAncestorScope(TLumoraMatchSession& session, TLumoraHtmlTag& element)
      : TLumoraAncestorScope(session.State(), element) {}
  TLumoraAncestorScope(TLumoraMatchState& state, TLumoraHtmlTag& element) : FState(state) {
    FState.EnterAncestor(element);
  }
  ~TLumoraAncestorScope() { FState.LeaveAncestor(); }
  TLumoraAncestorScope(const TLumoraAncestorScope&) = delete;
  TLumoraAncestorScope& operator=(const TLumoraAncestorScope&) = delete;

 private:
  TLumoraMatchState& FState;
};

}  // namespace lumora
