#include "render/layout/InlineFormatting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/dom/Element.h"
#include "render/foundation/LineBreaks.h"
#include "render/foundation/StringId.h"
#include "render/foundation/Utf8.h"
#include "render/paint/Container.h"

namespace lumora {

// Every table cell's box is one, so the box stays within its pool step.
static_assert(sizeof(TLumoraRenderInlineContext) <= 128);

namespace {

const TLumoraCssProperties& CssOf(const TLumoraRenderItem& item) { return item.Element->GetCss(); }

// Inline elements are walked into; their edges become markers on the lines.
bool IsInlineFlowBox(const TLumoraRenderItem& item) {
  const TLumoraCssProperties& css = CssOf(item);
  return css.Display == TLumoraDisplay::Inline && css.Float == TLumoraElementFloat::None;
}

bool IsInlineLeaf(const TLumoraRenderItem& item) {
  const TLumoraCssProperties& css = CssOf(item);
  switch (css.Display) {
    case TLumoraDisplay::InlineText:
    case TLumoraDisplay::InlineTable:
    case TLumoraDisplay::InlineBlock:
    case TLumoraDisplay::InlineFlex:
    case TLumoraDisplay::InlineGrid:
      return true;
    default:
      return css.Float != TLumoraElementFloat::None;
  }
}

// The text of a word run; empty for white space, line breaks and boxes.
std::string_view WordText(const TLumoraElement& element) {
  if (!element.IsText() || element.IsSpace()) return {};
  return static_cast<const TLumoraElText&>(element).GetShownText();
}

bool NeverWraps(TLumoraWhiteSpace whiteSpace) {
  return whiteSpace == TLumoraWhiteSpace::Nowrap || whiteSpace == TLumoraWhiteSpace::Pre;
}

// The white-space a leaf sits in is its parent's: a text run copies it, and
// an atomic box's own governs only its content.
bool KeepsLinesWhole(const TLumoraElement& element) {
  const TLumoraElement* parent = element.GetParent();
  return NeverWraps((parent ? *parent : element).GetCss().WhiteSpace);
}

// Whether no line break may come between two leaves that follow each other
// in the content: text that may not wrap, where the break after a space
// follows the space's own white-space and any other needs both sides to
// allow it; and two words whose touching characters hold together, as within
// one word, whichever inline elements start or end between them.
bool JoinsPrevious(const TLumoraElement* previous, const TLumoraElement& element) {
  if (!previous || previous->IsBreak() || element.IsBreak()) return false;
  if (KeepsLinesWhole(*previous) && (previous->IsSpace() || KeepsLinesWhole(element))) return true;
  const std::string_view before = WordText(*previous);
  const std::string_view after = WordText(element);
  if (before.empty() || after.empty()) return false;
  size_t lastStart = before.size();
  Utf8PrevCodePoint(before, lastStart);
  size_t firstStart = 0;
  return !LineMayBreakBetween(Utf8NextCodePoint(before, lastStart),
                              Utf8NextCodePoint(after, firstStart));
}

bool IsTableCell(const TLumoraElement* element) {
  return element && element->GetCss().Display == TLumoraDisplay::TableCell;
}

bool ClearsSide(TLumoraElementClear clear, TLumoraElementFloat side) {
  return clear == TLumoraElementClear::Both ||
         (clear == TLumoraElementClear::Left && side == TLumoraElementFloat::Left) ||
         (clear == TLumoraElementClear::Right && side == TLumoraElementFloat::Right);
}

// How far a float may pass the room a line has left and still go up beside
// it: far above the rounding of the same widths summed in another order, so
// a box laid out at its measured width holds its floats where it measured
// them; a float a fraction of a pixel too wide waits below the line.
constexpr float kFloatFitRounding = 1.0f / 64;

// The room a line has left for a float that comes now. White space that
// would collapse at the line's end if the line ended here takes none; the
// line keeps its width as items come, so asking costs the same however many
// floats come.
float RoomLeftOn(const TLumoraLineBox& line, bool collapseSpaces) {
  const float used = collapseSpaces ? line.WidthBeforeTrailingSpace() : line.Width;
  return line.Right - line.Left - used;
}

// The end margins, borders and padding of the inline boxes that close right
// after a float, up to the context's own box: no line may break between the
// float and them, so the float fits beside its line only with them beside it
// too. Boxes out of the flow and white space that collapses stand between
// them and take no room. The walk looks at a bounded number of boxes at a
// bounded number of levels, so many floats in a long run cost no more each.
float EndsClosingAfter(const TLumoraRenderItem& floated, const TLumoraRenderItem& context,
                       bool spaceCollapses) {
  constexpr int kMostLevels = 64;
  constexpr int kMostSiblings = 64;
  float ends = 0;
  const TLumoraRenderItem* item = &floated;
  for (int level = 0; level < kMostLevels; ++level) {
    const TLumoraRenderItem* parent = item->Parent;
    if (!parent || parent == &context || !IsInlineFlowBox(*parent)) break;
    const auto& siblings = parent->Children;
    int looked = 0;
    auto after = siblings.rbegin();
    for (; after != siblings.rend() && after->get() != item && looked < kMostSiblings;
         ++after, ++looked) {
      const TLumoraRenderItem& sibling = **after;
      const bool takesNoRoom = CssOf(sibling).Display == TLumoraDisplay::None ||
                               IsOutOfFlow(sibling) ||
                               (spaceCollapses && sibling.Element->IsWhiteSpace());
      if (!takesNoRoom) break;
    }
    if (after == siblings.rend() || after->get() != item) break;
    ends += RightInset(*parent);
    item = parent;
  }
  return ends;
}

// The containing-block width an atomic inline that does not shrink to fit
// is laid out in. A box of a given width resolves its percentages against
// the context's width, wherever floats leave room for it; one of auto width
// (a table) sizes itself to the room up to the right edge.
float WidthHandedTo(const TLumoraRenderItem& item, const TLumoraContainingBlock& cb, float room) {
  return CssOf(item).Width.IsPredefined() ? room : cb.RenderWidth.Value;
}

// Inline elements below root, through inline elements only, move down; text
// runs and atomic boxes already moved with their lines.
void ShiftInlineElements(TLumoraRenderItem& root, float dy) {
  std::vector<TLumoraRenderItem*> pending{&root};
  while (!pending.empty()) {
    TLumoraRenderItem* item = pending.back();
    pending.pop_back();
    for (auto& child : item->Children) {
      if (CssOf(*child).Display != TLumoraDisplay::Inline) continue;
      child->ShiftY(dy);
      pending.push_back(child.get());
    }
  }
}

// Calls visit for each box the context placed outside its lines' boxes: a
// floating or out-of-flow child, or one inside the inline elements the walk
// goes into. What lies inside such a box moves with it.
// Every cell of a table asks, so text alone costs no allocation.
template <typename TVisit>
void ForEachPlacedOffLine(TLumoraRenderItem& root, TVisit visit) {
  std::vector<TLumoraRenderItem*> pending;  // inline elements still to search
  for (TLumoraRenderItem* item = &root; item;) {
    for (auto& child : item->Children) {
      const TLumoraCssProperties& css = CssOf(*child);
      if (css.Float != TLumoraElementFloat::None || IsOutOfFlow(*child))
        visit(*child);
      else if (css.Display == TLumoraDisplay::Inline && !child->Children.empty())
        pending.push_back(child.get());
    }
    item = pending.empty() ? nullptr : pending.back();
    if (item) pending.pop_back();
  }
}

}  // namespace

struct TLumoraRenderInlineContext::TLayoutRun {
  TLayoutRun(TLumoraRenderInlineContext& box, const TLumoraContainingBlock& cb,
             TLumoraFormattingContext* fc)
      : Box(box), Outer(Innermost), ContainingBlock(cb), FormattingContext(fc ? fc : &OwnContext) {
    Innermost = this;
  }
  ~TLayoutRun() { Innermost = Outer; }
  TLayoutRun(const TLayoutRun&) = delete;
  TLayoutRun& operator=(const TLayoutRun&) = delete;

  // The runs in progress on this thread, innermost first through Outer: a
  // float placed in a line re-fits the line through the box, which keeps no
  // pointer to its run. The box's innermost run is the one that placed it,
  // nested runs of the same box included.
  static inline thread_local TLayoutRun* Innermost = nullptr;

  TLumoraRenderInlineContext& Box;
  TLayoutRun* const Outer;
  std::vector<std::unique_ptr<TLumoraLineBox>> LineBoxes;
  float MaxLineWidth = 0;
  bool CollapseSpaces = false;
  // The last leaf was collapsible white space or a line break.
  bool PrevWasSpace = false;
  // The same before the float the walk met last: white space right after a
  // float collapses with the space before it.
  bool SpaceBeforeFloat = false;
  // The element of the last leaf the walk met, floats left out; null after
  // a <wbr>, which no leaf joins across.
  const TLumoraElement* PrevLeaf = nullptr;
  // A <wbr> came after the last leaf: the next may start a line whatever
  // the white-space.
  bool WordBreakPending = false;
  bool QuirksCell = false;
  // The lines' distance between tab stops, measured when the first kept tab
  // is placed: content without one never asks for it. -1 until then.
  float TabInterval = -1;
  // Positioned boxes that were block-level: each starts a new line below the
  // first Below lines, and is laid out once the lines' heights are known. A
  // box that came where no line had begun (OpensLine) goes down with the
  // line after it when floats around moved that line, but not past a float
  // these lines met at its place or below: the content that did not fit
  // beside such a float starts a line of its own, the box stays above.
  struct TBlockLevelOutOfFlow {
    TLumoraRenderItem* Box;
    size_t Below;
    bool OpensLine;
  };
  std::vector<TBlockLevelOutOfFlow> BlockLevelOutOfFlow;
  // The lowest line top at which these lines met a float and placed it.
  float LowestFloatMetAt = -std::numeric_limits<float>::infinity();
  // Places of positioned boxes that were inline-level and stand at the
  // start of the next line: none had begun, or the last one ended with a
  // forced break or was full.
  TLumoraLineItemList NextLineOutOfFlow;
  // While no line has begun, the room of the first line as each of those
  // boxes came: a float after a box moves it only along with content that
  // follows on its line.
  std::vector<TLumoraLineEdges> FirstLineRooms;
  // Floats that belong to the next line: they came after a forced break, or
  // after content on the last line with too little room left beside it, or
  // after such a float. They are placed at the next line's top once the line
  // before is finished. Those laid out already keep where they were laid.
  struct TNextLineFloat {
    TLumoraRenderItem* Box;
    bool Laid;
    TLaidFloat Where;
  };
  std::vector<TNextLineFloat> NextLineFloats;
  // The first of those came after content past the last line's last break,
  // which goes before them on the next line if that line breaks there; the
  // width of that content, which alone stands before them: what follows
  // them on that line goes beside them or overflows it.
  bool NextLineFloatsAfterLead = false;
  float NextLineFloatsLead = 0;
  // While those are placed: no float re-fits the last line.
  bool LastLineFinished = false;
  // While a line is laid again around a float placed at its top: its items
  // make room for the float even where the text may not wrap.
  bool MakingRoomForFloat = false;
  // The last line when a float went up beside the opening edges of inline
  // boxes it held and nothing else: those edges are content, so the line
  // stays beside the float.
  const TLumoraLineBox* LineBesideFloat = nullptr;
  // What the layout was given; kept for the re-fit a float causes.
  const TLumoraContainingBlock ContainingBlock;
  TLumoraFormattingContext OwnContext;  // when the caller shares none
  TLumoraFormattingContext* const FormattingContext;
};

TLumoraRenderInlineContext::TLayoutRun* TLumoraRenderInlineContext::FindRun() const {
  for (TLayoutRun* run = TLayoutRun::Innermost; run; run = run->Outer)
    if (&run->Box == this) return run;
  return nullptr;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInlineContext::Init() {
  return TLumoraRenderItem::Init();
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInlineContext::Clone() const {
  return std::make_unique<TLumoraRenderInlineContext>(Element);
}

float TLumoraRenderInlineContext::LayoutContent(float, float, bool,
                                                const TLumoraContainingBlock& cb,
                                                TLumoraFormattingContext* fc) {
  Lines.Clear();
  TLayoutRun run(*this, cb, fc);
  const TLumoraCssProperties& css = Element->GetCss();
  if (IsTableCell(Element) || IsTableCell(Element->GetParent())) {
    const TLumoraDocument* document = Element->GetDocument();
    run.QuirksCell = document && document->GetQuirksMode() != qmNoQuirks;
  }
  const TLumoraWhiteSpace whiteSpace = css.WhiteSpace;
  run.CollapseSpaces = whiteSpace == TLumoraWhiteSpace::Normal ||
                       whiteSpace == TLumoraWhiteSpace::Nowrap ||
                       whiteSpace == TLumoraWhiteSpace::PreLine;
  // White space at the very start of the content is dropped.
  run.PrevWasSpace = run.CollapseSpaces;

  WalkInlineItems(run);
  if (run.LineBoxes.empty()) LayOutOutOfFlowInFirstRooms(run);
  FinishLastLine(run, true);
  PlaceNextLineFloats(run, LastLineBottom(run));
  for (const auto& line : run.LineBoxes) LayOutOutOfFlowOf(run, *line);
  if (!run.NextLineOutOfFlow.empty()) {
    // They stand where one more line would start, as that line is aligned.
    const float top = LastLineBottom(run);
    std::unique_ptr<TLumoraLineBox> line = OpenLine(run, top, EdgesAt(run, top));
    for (auto& place : run.NextLineOutOfFlow) line->AddItem(std::move(place));
    run.NextLineOutOfFlow.clear();
    line->Finish(true, run.ContainingBlock);
    LayOutOutOfFlowOf(run, *line);
  }
  for (const TLayoutRun::TBlockLevelOutOfFlow& placed : run.BlockLevelOutOfFlow) {
    // A line a re-fit took away leaves the box below the lines still there.
    const size_t below = std::min(placed.Below, run.LineBoxes.size());
    float y = below == 0 ? 0.0f : run.LineBoxes[below - 1]->GetBottom();
    if (placed.OpensLine && below < run.LineBoxes.size() && run.LowestFloatMetAt < y)
      y = std::max(y, run.LineBoxes[below]->GetTop());
    LayoutAtStaticPosition(*placed.Box, 0, y, run.ContainingBlock, run.FormattingContext);
  }
  if (!run.LineBoxes.empty()) Pos.Height = run.LineBoxes.back()->GetBottom();
  Lines.Assign(run.LineBoxes, OwnedBoxes());
  return run.MaxLineWidth;
}

void TLumoraRenderInlineContext::WalkInlineItems(TLayoutRun& run) {
  // Inline elements nest as deep as the element tree: walk with a stack.
  struct TFrame {
    TLumoraRenderItem* Box;
    size_t Next;
  };
  std::vector<TFrame> frames{{this, 0}};
  while (!frames.empty()) {
    TFrame& frame = frames.back();
    if (frame.Next == frame.Box->Children.size()) {
      TLumoraRenderItem* finished = frame.Box;
      frames.pop_back();
      if (!frames.empty()) AddInlineItem(run, *finished, TWalkStep::Leave);
      continue;
    }
    TLumoraRenderItem& child = *frame.Box->Children[frame.Next++];
    if (IsInlineFlowBox(child)) {
      AddInlineItem(run, child, TWalkStep::Enter);
      frames.push_back({&child, 0});
    } else if (IsInlineLeaf(child)) {
      AddInlineItem(run, child, TWalkStep::Leaf);
    } else if (IsOutOfFlow(child) && CssOf(child).Display != TLumoraDisplay::None) {
      PlaceOutOfFlow(run, child);
    }
  }
}

void TLumoraRenderInlineContext::AddInlineItem(TLayoutRun& run, TLumoraRenderItem& item,
                                               TWalkStep step) {
  switch (step) {
    case TWalkStep::Leaf: {
      const TLumoraElement* previous = run.PrevLeaf;
      const bool afterWordBreak = run.WordBreakPending;
      // A float sits beside the line: the leaves around it still touch.
      if (CssOf(item).Float == TLumoraElementFloat::None) {
        run.PrevLeaf = item.Element;
        run.WordBreakPending = false;
      } else {
        run.SpaceBeforeFloat = run.PrevWasSpace;
      }
      if (run.CollapseSpaces) {
        if (item.Element->IsWhiteSpace()) {
          if (run.PrevWasSpace) {
            item.Skip = true;
            return;
          }
          run.PrevWasSpace = true;
        } else {
          run.PrevWasSpace = item.Element->IsBreak();
        }
      }
      auto lineItem = std::make_unique<TLumoraLineBoxItem>(&item);
      lineItem->JoinsPrevious = JoinsPrevious(previous, *item.Element);
      lineItem->BreaksBefore = afterWordBreak;
      PlaceItem(run, std::move(lineItem));
      break;
    }
    case TWalkStep::Enter:
      if (item.Element->GetTag() == psid_wbr) {
        run.PrevLeaf = nullptr;
        run.WordBreakPending = true;
      }
      item.ClearInlineBoxes();
      // Its margins and padding in percent take the block's content width,
      // wherever floats leave the line; in a measure they are cyclic and
      // count as none, as a laid-out box's do.
      item.CalcOutlines(
          run.ContainingBlock.SizeMode & smMeasuring ? 0.0f : run.ContainingBlock.Width.Value);
      // The box's position is only its relative offset, which the line its
      // start lands on applies anew against this layout's width.
      item.Pos = {};
      item.RelativeShifted = false;
      PlaceItem(run, std::make_unique<TLumoraLbiStart>(&item));
      break;
    case TWalkStep::Leave:
      PlaceItem(run, std::make_unique<TLumoraLbiEnd>(&item));
      break;
  }
}

void TLumoraRenderInlineContext::PlaceOutOfFlow(TLayoutRun& run, TLumoraRenderItem& box) {
  // The last line holds what came before the box, a forced break at least:
  // a line starts with the item that opens it. The box goes below that line,
  // whatever joins the line after it.
  if (!CssOf(box).InlineBeforePositioned) {
    const TLumoraLineBox* last = run.LineBoxes.empty() ? nullptr : run.LineBoxes.back().get();
    size_t below = run.LineBoxes.size();
    bool opensLine = !last || last->EndsWithForcedBreak();
    // A line of opening edges and collapsed white space alone has no
    // content before the box yet: the box opens it.
    if (!opensLine && last->IsEmpty()) {
      --below;
      opensLine = true;
    }
    run.BlockLevelOutOfFlow.push_back({&box, below, opensLine});
    return;
  }
  HoldOutOfFlow(run, std::make_unique<TLumoraLbiOutOfFlow>(&box));
}

void TLumoraRenderInlineContext::HoldOutOfFlow(TLayoutRun& run,
                                               std::unique_ptr<TLumoraLineBoxItem> place) {
  TLumoraLineBox* line = run.LineBoxes.empty() ? nullptr : run.LineBoxes.back().get();
  if (line && line->EndHoldsOutOfFlow(run.Box.Element->GetCss().WhiteSpace)) {
    line->AddItem(std::move(place));
    return;
  }
  if (!line) run.FirstLineRooms.push_back(EdgesAt(run, 0));
  run.NextLineOutOfFlow.push_back(std::move(place));
}

void TLumoraRenderInlineContext::LayOutOutOfFlowInFirstRooms(TLayoutRun& run) const {
  // No content came: each box stands where the first line would have
  // started, aligned, in the room beside the floats placed before it. A
  // line a re-fit took away leaves places that came after it unrecorded;
  // those take the room there is now.
  TLumoraLineItemList& places = run.NextLineOutOfFlow;
  auto roomOf = [&](size_t i) {
    return i < run.FirstLineRooms.size() ? run.FirstLineRooms[i] : EdgesAt(run, 0);
  };
  for (size_t i = 0; i < places.size();) {
    const TLumoraLineEdges room = roomOf(i);
    std::unique_ptr<TLumoraLineBox> line = OpenLine(run, 0, room);
    // Boxes that came in the same room share its line and its alignment.
    for (; i < places.size(); ++i) {
      const TLumoraLineEdges next = roomOf(i);
      if (next.Left != room.Left || next.Right != room.Right) break;
      line->AddItem(std::move(places[i]));
    }
    line->Finish(true, run.ContainingBlock);
    LayOutOutOfFlowOf(run, *line);
  }
  places.clear();
  run.FirstLineRooms.clear();
}

void TLumoraRenderInlineContext::LayOutOutOfFlowOf(TLayoutRun& run, const TLumoraLineBox& line) {
  for (const auto& item : line.GetItems())
    if (item->GetType() == TLumoraLineItemKind::OutOfFlow)
      LayoutAtStaticPosition(*item->GetRenderItem(), item->GetLeft(), line.GetTop(),
                             run.ContainingBlock, run.FormattingContext);
}

TLumoraLineEdges TLumoraRenderInlineContext::EdgesAt(const TLayoutRun& run, float y) {
  return run.FormattingContext->GetLineLeftRight(y, run.ContainingBlock.RenderWidth.Value);
}

TLumoraLineEdges TLumoraRenderInlineContext::BandEdgesAt(const TLayoutRun& run, float y,
                                                         float height) {
  return run.FormattingContext->GetBandEdges(y, height, run.ContainingBlock.RenderWidth.Value);
}

float TLumoraRenderInlineContext::FirstLineIndent(const TLayoutRun& run) const {
  const TLumoraCssProperties& css = Element->GetCss();
  float indent = 0;
  if (css.ListStyleType != TLumoraListStyleType::None &&
      css.ListStylePosition == TLumoraListStylePosition::Inside)
    indent += css.GetFontSize();
  if (css.TextIndent.Value() != 0)
    indent += css.TextIndent.ResolvePercent(run.ContainingBlock.Width.Value);
  return indent;
}

void TLumoraRenderInlineContext::PlaceItem(TLayoutRun& run,
                                           std::unique_ptr<TLumoraLineBoxItem> item) {
  TLumoraRenderItem& renderItem = *item->GetRenderItem();
  const TLumoraElement& element = *renderItem.Element;
  const TLumoraCssProperties& css = element.GetCss();
  const TLumoraContainingBlock& cb = run.ContainingBlock;
  if (css.Display == TLumoraDisplay::None) return;
  run.FormattingContext->GetRelayoutBudget().CountItem();
  if (item->GetType() == TLumoraLineItemKind::OutOfFlow) {
    HoldOutOfFlow(run, std::move(item));
    return;
  }
  if (css.Float != TLumoraElementFloat::None) {
    const TLumoraLineBox* last = run.LineBoxes.empty() ? nullptr : run.LineBoxes.back().get();
    if (last && last->EndsWithForcedBreak()) {
      if (run.NextLineFloats.empty()) run.NextLineFloatsAfterLead = false;
      run.NextLineFloats.push_back({&renderItem, false, {}});
      return;
    }
    const float y = last ? last->GetTop() : 0.0f;
    TLumoraFormattingContext& fc = *run.FormattingContext;
    // The opening edges of inline boxes are content too when they take
    // room: a float after them goes up only beside them.
    const bool edgesOnly =
        last && last->IsEmpty() && last->GetItemsWidth() != 0 && !InMinContentMeasure(run);
    if (!last || (last->IsEmpty() && !edgesOnly && run.NextLineFloats.empty())) {
      PlaceFloatMet(run, renderItem, y, nullptr);
      return;
    }
    // After content a float goes up beside the line only in the room the
    // line has left; else it waits below the line, and so do the floats
    // after it, none of which may stand higher. The float is asked its
    // width without a layout, as a layout here would be undone by one where
    // it waits: in a nest of floats each waiting, every level is laid out
    // once, not twice for each time the level around is. An image is
    // laid out, having nothing inside.
    TLayoutRun::TNextLineFloat next{&renderItem, false, {}};
    bool waits = !run.NextLineFloats.empty() || fc.GetClearedTop(css.Clear, css.Float, y) > y;
    if (!waits) {
      float width = FloatWidthAhead(renderItem, y, cb, fc);
      if (std::isnan(width) && renderItem.Element->IsReplaced()) {
        next.Where = LayOutFloat(renderItem, y, cb, fc);
        next.Laid = true;
        width = renderItem.GetOuterWidth();
      }
      // A float only a layout can size (a table) still goes up beside the
      // line: laid out here and again below, a nest of them would double
      // the work at every level.
      const float ends =
          EndsClosingAfter(renderItem, *this, run.CollapseSpaces && run.SpaceBeforeFloat);
      waits = width + ends > RoomLeftOn(*last, run.CollapseSpaces) + kFloatFitRounding;
    }
    if (waits) {
      if (run.NextLineFloats.empty()) {
        const float afterBreak = last->WidthAfterLastBreak();
        run.NextLineFloatsLead = afterBreak != 0 ? afterBreak : last->OpeningEdgesAtEnd();
        run.NextLineFloatsAfterLead = run.NextLineFloatsLead != 0;
      }
      run.NextLineFloats.push_back(next);
      return;
    }
    PlaceFloatMet(run, renderItem, y, next.Laid ? &next.Where : nullptr);
    if (edgesOnly && !run.LineBoxes.empty()) run.LineBesideFloat = run.LineBoxes.back().get();
    return;
  }

  float top = run.LineBoxes.empty() ? 0.0f : run.LineBoxes.back()->GetTop();
  TLumoraLineEdges edges = EdgesAt(run, top);
  if (item->IsPlain()) {
    if (element.IsInlineBox()) {
      // The box is handed the right edge, not the room left of it.
      TLumoraFormattingContext& fc = *run.FormattingContext;
      float width = 0;
      if (renderItem.ShrinksToFit()) {
        width = renderItem.LayoutShrunk(edges.Left, top, cb, edges.Right, fc);
      } else {
        TLumoraContainingBlock childBlock;
        cb.WithWidth(childBlock, WidthHandedTo(renderItem, cb, edges.Right), 0);
        width = renderItem.Layout(edges.Left, top, childBlock, &fc, false);
        if (renderItem.GetOuterWidth() > width && css.Width.IsPredefined()) {
          cb.WithWidth(childBlock, width, 0);
          renderItem.Layout(edges.Left, top, childBlock, &fc, false);
        }
      }
      item->SetMinWidth(width);
    } else if (css.Display == TLumoraDisplay::InlineText) {
      const TLumoraSize size = renderItem.Element->GetContentSize(edges.Right);
      renderItem.Pos.Width = size.Width;
      renderItem.Pos.Height = size.Height;
      item->SetMinWidth(size.Width);
    }
  }

  TLumoraLineBox* last = run.LineBoxes.empty() ? nullptr : run.LineBoxes.back().get();
  if (!last && item->IsPlain() && element.IsWhiteSpace()) {
    // White space that would start the first line collapses away and
    // starts none: positioned boxes before it still wait for content.
    renderItem.Skip = true;
    return;
  }
  bool needsLine =
      !last || !last->CanHold(*item, Element->GetCss().WhiteSpace) ||
      (element.IsBlockFormattingContext() && item->GetMinWidth() > last->Right - last->Left &&
       !HasNoWiderRoomBelow(run, *last));
  // A line holding only the opening edges of inline boxes, with a float
  // gone up beside them, has no break before its first item: the item
  // overflows it rather than taking the edges below the float.
  if (needsLine && last && last == run.LineBesideFloat && last->IsEmpty() && !element.IsBreak())
    needsLine = false;
  // An item joined to the one before takes the items since the line's last
  // break to the new line, or overflows the line when it has no break.
  // A line that may not break anywhere goes below the floats narrowing it,
  // whole, where the item no longer fits beside them: as a word too wide for
  // the room would.
  TLumoraLineItemList joined;
  float joinedWidth = 0;
  if (needsLine && last && item->JoinsPrevious) {
    if (!last->HasBreakAfterContent()) {
      needsLine = IsUnbrokenRunBesideFloats(run, *last, *item);
      if (needsLine) joined = TakeUnseenLine(run);
    } else {
      joined = last->TakeAfterLastBreak();
    }
    for (const auto& moved : joined) joinedWidth += moved->GetWidth();
  }
  // A line opened by inline boxes of no edges holds nothing a reader sees:
  // floats that went up beside it since narrow it, and an item too wide for
  // the room they leave takes the line below them, those boxes with it, as
  // it would had none opened before it.
  TLumoraLineItemList reopened;
  if (!needsLine && last && item->IsPlain() && StandsBeforeFloatsSince(run, *last, *item)) {
    reopened = TakeUnseenLine(run);
    needsLine = true;
  }
  if (needsLine) NewLine(run, *item, joinedWidth, top, edges);
  TLumoraLineBox& line = *run.LineBoxes.back();
  // A break after the floats kept for the next line puts them before all
  // it will hold.
  if (run.NextLineFloatsAfterLead && !needsLine && item->IsPlain() && !item->JoinsPrevious &&
      !line.IsEmpty())
    run.NextLineFloatsAfterLead = false;
  if (run.TabInterval < 0 && IsKeptTab(element)) run.TabInterval = TabInterval();
  line.TabInterval = std::max(run.TabInterval, 0.0f);
  for (auto& moved : reopened) line.AddItem(std::move(moved));
  for (auto& moved : joined) line.AddItem(std::move(moved));
  line.AddItem(std::move(item));
}

TLumoraLineItemList TLumoraRenderInlineContext::TakeUnseenLine(TLayoutRun& run) {
  // Its continuation markers go: the line before, closed again by the next
  // new line, makes new ones for what is still open there.
  TLumoraLineItemList items = run.LineBoxes.back()->TakeItems();
  run.LineBoxes.pop_back();
  std::erase_if(items,
                [](const auto& item) { return item->GetType() == TLumoraLineItemKind::Continue; });
  return items;
}

bool TLumoraRenderInlineContext::InMinContentMeasure(const TLayoutRun& run) {
  return run.ContainingBlock.SizeMode & TLumoraContainingBlock::MinContentMode;
}

bool TLumoraRenderInlineContext::StaysBesideFloats(const TLayoutRun& run) const {
  // Lines of a block that never wraps its text stay beside the floats before
  // them and overflow: only a line that may break looks further down. A
  // min-content measure still counts the floats and the lines apart.
  return NeverWraps(Element->GetCss().WhiteSpace) && !run.MakingRoomForFloat &&
         !InMinContentMeasure(run);
}

void TLumoraRenderInlineContext::NewLine(TLayoutRun& run, TLumoraLineBoxItem& item, float leadWidth,
                                         float& top, TLumoraLineEdges& edges) {
  // Where the item was laid out: a box lays out alike at any line that
  // gives it the same containing block, and only moves.
  const float laidLeft = edges.Left, laidRight = edges.Right, laidTop = top;
  run.LineBesideFloat = nullptr;
  const bool floatsAfterLead = run.NextLineFloatsAfterLead && !run.NextLineFloats.empty();
  TLumoraLineItemList carried = FinishLastLine(run, false);
  // Floats kept for this line that came after content starting it stand
  // beside that content, as they would have on the line before: the line
  // finds its place among the floats before them, then holds them at its
  // top, and what does not fit beside them overflows it.
  float lead = leadWidth;
  for (const auto& carriedItem : carried) lead += carriedItem->GetWidth();
  const bool floatsBesideLead = floatsAfterLead && lead != 0 && !InMinContentMeasure(run);
  if (!floatsBesideLead) PlaceNextLineFloats(run, LastLineBottom(run));
  TLumoraRenderItem& renderItem = *item.GetRenderItem();
  const TLumoraCssProperties& css = renderItem.Element->GetCss();
  const float y = LastLineBottom(run);
  // A line that starts with a break clearing floats starts below them;
  // clear means nothing to any other inline-level box.
  const TLumoraElementClear clear =
      renderItem.Element->IsBreak() ? css.Clear : TLumoraElementClear::None;
  top = run.FormattingContext->GetClearedTop(clear, css.Float, y);
  // The line keeps clear of floats along the height it takes at least: its
  // strut's, or the item's that starts it when that is a box.
  const TLumoraCssProperties& own = Element->GetCss();
  float height = std::isfinite(own.LineHeightPx) ? std::max(0.0f, own.LineHeightPx) : 0.0f;
  if (renderItem.Element->IsInlineBox() || renderItem.Element->IsReplaced())
    height = std::max(height, renderItem.GetOuterHeight());
  edges = BandEdgesAt(run, top, height);
  const float need = leadWidth + std::max(renderItem.GetOuterWidth(), item.GetMinWidth());
  // Where no float narrows the room a line too narrow for its first item
  // stays and overflows, as it would with no float at all.
  if (edges.Right - edges.Left < need && !StaysBesideFloats(run) &&
      run.FormattingContext->NarrowsBand(edges, top, height,
                                         run.ContainingBlock.RenderWidth.Value)) {
    // Positioned boxes waiting for this line with nothing before them stay
    // where it would have stood, beside the floats, as a line of their own.
    if (carried.empty() && leadWidth == 0 && !run.NextLineOutOfFlow.empty())
      LayOutOutOfFlowOnEmptyLine(run, top);
    top = run.FormattingContext->FindNextLineTop(top, need, run.ContainingBlock.RenderWidth.Value,
                                                 height);
    edges = BandEdgesAt(run, top, height);
  }
  if (floatsBesideLead && !run.NextLineFloats.empty()) {
    if (NextLineFloatsFit(run, top, edges, std::min(lead, run.NextLineFloatsLead))) {
      PlaceNextLineFloats(run, top);
      edges = BandEdgesAt(run, top, height);
    } else {
      // Too wide to go up beside it, they wait below this line.
      run.NextLineFloatsAfterLead = false;
    }
  }
  // A box laid out in the room of the line it did not fit on takes the new
  // line's room: below a float that narrowed the last line it has more.
  if (edges.Left != laidLeft || edges.Right != laidRight) {
    // A box of a given width was laid out in the right edge alone; a box
    // that shrinks to fit comes out alike wherever its measures and limits
    // give it the same width (a box wider than the room beside a float and
    // below it). Laying it out again there doubled the work at every level
    // of a nest of such boxes.
    TLumoraFormattingContext& fc = *run.FormattingContext;
    const bool alike =
        renderItem.ShrinksToFit()
            ? edges.Right == laidRight ||
                  renderItem.ShrunkOuterWidth(run.ContainingBlock, edges.Right, fc) ==
                      renderItem.ShrunkOuterWidth(run.ContainingBlock, laidRight, fc)
            : !css.Width.IsPredefined();
    if (alike && renderItem.Element->IsBlockFormattingContext()) {
      renderItem.Pos.X += edges.Left - laidLeft;
      renderItem.Pos.Y += top - laidTop;
    } else if (renderItem.ShrinksToFit()) {
      renderItem.LayoutShrunk(edges.Left, top, run.ContainingBlock, edges.Right,
                              *run.FormattingContext);
    } else if (renderItem.Element->IsBlockFormattingContext()) {
      TLumoraContainingBlock childBlock;
      run.ContainingBlock.WithWidth(
          childBlock, WidthHandedTo(renderItem, run.ContainingBlock, edges.Right - edges.Left), 0);
      renderItem.Layout(edges.Left, top, childBlock, run.FormattingContext, false);
    }
  }
  run.LineBoxes.push_back(OpenLine(run, top, edges));
  TLumoraLineBox& line = *run.LineBoxes.back();
  for (auto& carriedItem : carried) line.AddItem(std::move(carriedItem));
  for (auto& place : run.NextLineOutOfFlow) line.AddItem(std::move(place));
  run.NextLineOutOfFlow.clear();
  run.FirstLineRooms.clear();
}

bool TLumoraRenderInlineContext::NextLineFloatsFit(TLayoutRun& run, float top,
                                                   const TLumoraLineEdges& edges, float lead) {
  float width = lead;
  for (const TLayoutRun::TNextLineFloat& next : run.NextLineFloats) {
    // As on a line that holds content: a float only a layout can size goes
    // up all the same.
    const float own =
        next.Laid ? next.Box->GetOuterWidth()
                  : FloatWidthAhead(*next.Box, top, run.ContainingBlock, *run.FormattingContext);
    if (!std::isnan(own)) width += own;
  }
  return width <= edges.Right - edges.Left + kFloatFitRounding;
}

float TLumoraRenderInlineContext::LastLineBottom(const TLayoutRun& run) {
  return run.LineBoxes.empty() ? 0.0f : run.LineBoxes.back()->GetBottom();
}

void TLumoraRenderInlineContext::PlaceNextLineFloats(TLayoutRun& run, float y) {
  if (run.NextLineFloats.empty()) return;
  const std::vector<TLayoutRun::TNextLineFloat> floats = std::move(run.NextLineFloats);
  run.NextLineFloats.clear();
  run.NextLineFloatsAfterLead = false;
  // The line above is finished: a float below it, or beside a line of no
  // height, leaves it as it is.
  run.LastLineFinished = true;
  for (const TLayoutRun::TNextLineFloat& next : floats)
    PlaceFloatMet(run, *next.Box, y, next.Laid ? &next.Where : nullptr);
  run.LastLineFinished = false;
}

bool TLumoraRenderInlineContext::StandsBeforeFloatsSince(const TLayoutRun& run,
                                                         const TLumoraLineBox& line,
                                                         const TLumoraLineBoxItem& item) const {
  // The cheap tests first: a line of many opening edges is walked only
  // while it holds nothing else.
  if (line.Left + line.Width + item.GetWidth() <= line.Right + kLineFitSlack) return false;
  if (line.HoldsContent() || item.GetElement()->IsBreak()) return false;
  if (NeverWraps(Element->GetCss().WhiteSpace)) return false;
  if (!line.IsEmpty() || line.GetItemsWidth() != 0) return false;
  return !HasNoWiderRoomBelow(run, line);
}

void TLumoraRenderInlineContext::PlaceFloatMet(TLayoutRun& run, TLumoraRenderItem& box, float y,
                                               const TLaidFloat* laid) {
  run.LowestFloatMetAt = std::max(run.LowestFloatMetAt, y);
  run.MaxLineWidth = std::max(
      run.MaxLineWidth, PlaceFloat(box, y, run.ContainingBlock, *run.FormattingContext, laid));
}

bool TLumoraRenderInlineContext::IsUnbrokenRunBesideFloats(const TLayoutRun& run,
                                                           const TLumoraLineBox& line,
                                                           const TLumoraLineBoxItem& item) const {
  // Only floats the line opened beside count: one that went up beside its
  // content later took room that content left, and one that went up beside
  // its opening edges alone holds them and what follows.
  return line.Left + line.Width + item.GetWidth() >
             line.RightBesideFloatsAtOpening + kLineFitSlack &&
         line.HoldsContent() && &line != run.LineBesideFloat && !StaysBesideFloats(run);
}

bool TLumoraRenderInlineContext::HasNoWiderRoomBelow(const TLayoutRun& run,
                                                     const TLumoraLineBox& line) const {
  // A line that holds nothing yet, white space that collapsed at its start
  // at most, is where a line below would start unless floats narrow it; in
  // lines that stay beside the floats, even where they narrow it.
  if (!line.IsEmpty()) return false;
  if (StaysBesideFloats(run)) return true;
  const TLumoraLineEdges edges = EdgesAt(run, line.GetTop());
  return edges.Left <= 0 && edges.Right >= run.ContainingBlock.RenderWidth.Value;
}

void TLumoraRenderInlineContext::LayOutOutOfFlowOnEmptyLine(TLayoutRun& run, float top) const {
  std::unique_ptr<TLumoraLineBox> line = OpenLine(run, top, EdgesAt(run, top));
  for (auto& place : run.NextLineOutOfFlow) line->AddItem(std::move(place));
  run.NextLineOutOfFlow.clear();
  run.FirstLineRooms.clear();
  line->Finish(true, run.ContainingBlock);
  LayOutOutOfFlowOf(run, *line);
}

std::unique_ptr<TLumoraLineBox> TLumoraRenderInlineContext::OpenLine(
    const TLayoutRun& run, float top, const TLumoraLineEdges& edges) const {
  const TLumoraCssProperties& own = Element->GetCss();
  const float left = run.LineBoxes.empty() ? edges.Left + FirstLineIndent(run) : edges.Left;
  auto line =
      std::make_unique<TLumoraLineBox>(top, left, edges.Right, own.LineHeight, own.LineHeightPx,
                                       own.FontMetrics, own.TextAlign, run.QuirksCell);
  const TLumoraDocument* document = Element->GetDocument();
  line->StandardsMode = document && document->GetQuirksMode() == qmNoQuirks;
  if (run.FormattingContext->NarrowsBand(edges, top, 0, run.ContainingBlock.RenderWidth.Value))
    line->RightBesideFloatsAtOpening = edges.Right;
  return line;
}

float TLumoraRenderInlineContext::TabInterval() const {
  const TLumoraCssProperties& css = Element->GetCss();
  const TLumoraDocument* document = Element->GetDocument();
  TLumoraContainer* container = document ? document->GetContainer() : nullptr;
  return container && css.FontHandle != 0 ? 8 * container->TextWidth(" ", css.FontHandle) : 0;
}

TLumoraLineItemList TLumoraRenderInlineContext::FinishLastLine(TLayoutRun& run, bool isLastLine) {
  if (run.LineBoxes.empty()) return {};
  TLumoraLineBox& line = *run.LineBoxes.back();
  TLumoraLineItemList carried = line.Finish(isLastLine, run.ContainingBlock);
  if (isLastLine && line.IsEmpty() && !line.IsBreakOnly()) {
    // The line goes; the positioned boxes on it stay where it stood.
    LayOutOutOfFlowOf(run, line);
    run.LineBoxes.pop_back();
  } else {
    // A line that fits beside the floats needs them on both sides: left ones
    // moved its start, right ones took room past its end. One that overflows
    // them (every line of a box measured for its narrowest) runs over them.
    // Only the box's own floats count: those of the boxes around it stand
    // beside the whole box, and their measures count them there, and those
    // inside a block before it stand beside that block's content. The floats
    // beside an anonymous block's lines are its parent's own.
    const float reach = line.GetLeft() + line.GetContentWidth();
    const bool fits = reach <= line.GetRight() + kLineFitSlack;
    run.MaxLineWidth = std::max(run.MaxLineWidth, fits ? FittingReach(run, line, reach)
                                                       : OverflowingReach(run, line, reach));
  }
  return carried;
}

float TLumoraRenderInlineContext::FittingReach(const TLayoutRun& run, const TLumoraLineBox& line,
                                               float reach) const {
  const TLumoraRenderItem* orBlock = run.Box.IsAnonymousBlockInFlow() ? run.Box.Parent : nullptr;
  const float top = line.GetTop();
  const float outerLeft = run.FormattingContext->GetOuterLineLeft(top, &run.Box, orBlock);
  const float outerRight = run.FormattingContext->GetOuterLineRight(
      top, run.ContainingBlock.RenderWidth.Value, &run.Box, orBlock);
  return reach - std::min(outerLeft, line.GetLeft()) + std::max(0.0f, outerRight - line.GetRight());
}

float TLumoraRenderInlineContext::OverflowingReach(const TLayoutRun& run,
                                                   const TLumoraLineBox& line, float reach) const {
  // A line that may not wrap stays beside the left floats it overflows (see
  // NewLine): they widen the box around no more than the line alone would.
  if (!StaysBesideFloats(run)) return reach;
  const float floatsLeft = EdgesAt(run, line.GetTop()).Left;
  return std::min(reach, std::max(line.GetRight(), reach - floatsLeft));
}

void TLumoraRenderInlineContext::FixLineWidth(TLumoraElementFloat side,
                                              const TLumoraContainingBlock&,
                                              TLumoraFormattingContext*) {
  // Past its layout the context keeps no line to re-fit.
  TLayoutRun* const found = FindRun();
  if (!found || found->LineBoxes.empty() || found->LastLineFinished) return;
  TLayoutRun& run = *found;
  TLumoraLineBox& line = *run.LineBoxes.back();
  const TLumoraLineEdges edges = EdgesAt(run, line.GetTop());
  const float indent = run.LineBoxes.size() == 1 ? FirstLineIndent(run) : 0.0f;
  if (line.Left - indent >= edges.Left && line.Right <= edges.Right) return;
  if (line.Left >= edges.Left && line.Left + line.GetItemsWidth() <= edges.Right) {
    // What the line holds still fits: it only ends at the float now, which
    // its alignment and the measure of its content count from.
    line.Right = std::min(line.Right, edges.Right);
    return;
  }

  if (line.IsEmpty() && line.GetItemsWidth() == 0 && StaysBesideFloats(run)) {
    // Lines that stay beside the floats keep one that holds nothing yet
    // beside this float too, at its edge however little room is left.
    const float left = edges.Left + indent;
    for (auto& item : line.Refit(left, std::max(left, edges.Right)))
      PlaceItem(run, std::move(item));
    line.Right = edges.Right;
    return;
  }
  const TLumoraRenderItem* first = line.GetFirstRenderItem();
  if (first && ClearsSide(first->Element->GetCss().Clear, side)) {
    TLumoraLineItemList removed = line.Refit(edges.Left + indent, edges.Right);
    for (auto& item : removed) PlaceItem(run, std::move(item));
    return;
  }
  // The line is laid again from its first item: what still fits joins the
  // line before, the rest starts below or beside the float. Continuation
  // markers are dropped, since closing the line before again makes new ones
  // for what is still open there.
  TLumoraLineItemList items = line.TakeItems();
  run.LineBoxes.pop_back();
  const bool outer = run.MakingRoomForFloat;
  run.MakingRoomForFloat = true;
  for (auto& item : items)
    if (item->GetType() != TLumoraLineItemKind::Continue) PlaceItem(run, std::move(item));
  run.MakingRoomForFloat = outer;
}

void TLumoraRenderInlineContext::ApplyVerticalAlign() {
  // The content a cell aligns is its lines and its floats, which its height
  // holds as well. Out-of-flow boxes take no room but stand where the
  // content puts them, aligned with it: alone, they are aligned as content
  // of no height.
  bool hasContent = !Lines.empty(), placedOffLine = false;
  float bottom = hasContent ? Lines.back().GetBottom() : 0.0f;
  ForEachPlacedOffLine(*this, [&](const TLumoraRenderItem& box) {
    placedOffLine = true;
    if (IsOutOfFlow(box)) return;
    bottom = std::max(bottom, box.Pos.Y - box.ContentOffsetY() + box.GetOuterHeight());
    hasContent = true;
  });
  if (!hasContent && !placedOffLine) return;
  float dy = 0;
  if (Pos.Height > bottom) {
    const TLumoraVerticalAlign align = Element->GetCss().VerticalAlign;
    if (align == TLumoraVerticalAlign::Middle) dy = (Pos.Height - bottom) * 0.5f;
    if (align == TLumoraVerticalAlign::Bottom) dy = Pos.Height - bottom;
  }
  if (dy == 0) return;
  Lines.ShiftY(dy, OwnedBoxes());
  ShiftInlineElements(*this, dy);
  ForEachPlacedOffLine(*this, [dy](TLumoraRenderItem& box) { box.Pos.Y += dy; });
}

float TLumoraRenderInlineContext::GetFirstBaseline() {
  if (Lines.empty()) return GetOuterHeight() - Margins().Bottom;
  const TLumoraLaidLines::TLine& first = Lines.front();
  return first.GetBottom() - first.Baseline + ContentOffsetY();
}

float TLumoraRenderInlineContext::GetLastBaseline() {
  // Without lines this is the bottom margin edge, unlike the first baseline.
  if (Lines.empty()) return GetOuterHeight();
  const TLumoraLaidLines::TLine& last = Lines.back();
  return last.GetBottom() - last.Baseline + ContentOffsetY();
}

std::unique_ptr<TLumoraRenderBlock> NewRenderInlineContext(TLumoraElement* element) {
  return std::make_unique<TLumoraRenderInlineContext>(element);
}

}  // namespace lumora
