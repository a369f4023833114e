#include "render/layout/BlockBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/layout/BlockFormatting.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/InlineFormatting.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// Keyword 1 of width and height.
constexpr int32_t KeywordFitContent = 1;

bool IsFitContent(const TLumoraElement& element) {
  const TLumoraCssLength& width = element.GetCss().Width;
  return width.IsPredefined() && width.PredefIndex() == KeywordFitContent;
}

using TBoxList = TLumoraRenderItemList;

bool IsNumberedList(TLumoraListStyleType type) {
  return type != TLumoraListStyleType::None && type != TLumoraListStyleType::Circle &&
         type != TLumoraListStyleType::Disc && type != TLumoraListStyleType::Square;
}

bool IsNumberedListItem(const TLumoraElement& element) {
  const TLumoraCssProperties& css = element.GetCss();
  return css.Display == TLumoraDisplay::ListItem && IsNumberedList(css.ListStyleType);
}

// The "start" attribute; 1 when missing or not a number.
int64_t ListStart(const TLumoraElement& list) {
  const std::string text = list.GetAttribute("start", "");
  int64_t value = 1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 1;
  return value;
}

// Numbers every numbered list item among the list's children in one walk;
// items that are not numbered still count.
void NumberListItems(TLumoraElement& list) {
  int64_t counter = ListStart(list) - 1;
  for (TLumoraElement* child : list.GetChildren()) {
    if (child->GetCss().Display != TLumoraDisplay::ListItem) continue;
    if (counter < INT32_MAX) ++counter;
    if (IsNumberedList(child->GetCss().ListStyleType))
      child->SetAttribute("list_index", std::to_string(counter));
  }
}

bool IsSplitPoint(const TLumoraRenderItem& box) {
  const TLumoraElement* e = box.Element;
  return e && e->IsBlockBox() && !e->IsFloated() && !IsOutOfFlow(box);
}

bool IsInlineWithChildren(const TLumoraRenderItem& box) {
  return box.Element && box.Element->GetCss().Display == TLumoraDisplay::Inline &&
         !box.Children.empty();
}

// Splits an inline box around the block-level boxes inside it, at any
// depth: the result alternates inline clones and blocks (clone, block,
// clone, ...), or is empty when no block is inside. Each box moves once
// per inline ancestor, so the split is linear in the subtree.
TBoxList SplitInline(TLumoraRenderItem& box) {
  TBoxList pieces;
  std::unique_ptr<TLumoraRenderItem> current = box.Clone();
  TBoxList children = std::move(box.Children);
  box.Children.clear();
  for (std::unique_ptr<TLumoraRenderItem>& child : children) {
    if (IsSplitPoint(*child)) {
      pieces.push_back(std::move(current));
      pieces.push_back(std::move(child));
      current = box.Clone();
      continue;
    }
    TBoxList inner = IsInlineWithChildren(*child) ? SplitInline(*child) : TBoxList();
    if (inner.empty()) {
      current->AddChild(std::move(child));
      continue;
    }
    for (size_t i = 0; i < inner.size(); ++i) {
      if (i % 2 == 0) {
        current->AddChild(std::move(inner[i]));
      } else {
        pieces.push_back(std::move(current));
        pieces.push_back(std::move(inner[i]));
        current = box.Clone();
      }
    }
  }
  if (pieces.empty()) {
    // Nothing to split: the children go back where they were.
    for (std::unique_ptr<TLumoraRenderItem>& child : current->Children)
      box.AddChild(std::move(child));
    current->Children.clear();
    return pieces;
  }
  pieces.push_back(std::move(current));
  // The clones stand at the even places; only the first keeps the start
  // side and only the last the end side.
  for (size_t i = 0; i < pieces.size(); i += 2)
    pieces[i]->SetSplitSides(i > 0 || box.ContinuesBefore,
                             i + 1 < pieces.size() || box.ContinuesAfter);
  return pieces;
}

// Replaces each inline child holding blocks by its pieces.
void SplitInlinesAroundBlocks(TLumoraRenderItem& block) {
  TBoxList result;
  result.reserve(block.Children.size());
  for (std::unique_ptr<TLumoraRenderItem>& child : block.Children) {
    TBoxList pieces = IsInlineWithChildren(*child) ? SplitInline(*child) : TBoxList();
    if (pieces.empty()) {
      result.push_back(std::move(child));
      continue;
    }
    for (std::unique_ptr<TLumoraRenderItem>& piece : pieces) result.push_back(std::move(piece));
  }
  block.Children = std::move(result);
  for (std::unique_ptr<TLumoraRenderItem>& child : block.Children) child->Parent = &block;
}

bool IsInlineLevel(const TLumoraRenderItem& box) { return box.Element && box.Element->IsInline(); }

bool HasBlockLevelChild(const TLumoraRenderItem& block) {
  for (const std::unique_ptr<TLumoraRenderItem>& child : block.Children)
    if (IsSplitPoint(*child)) return true;
  return false;
}

// The run's boxes inside an anonymous block, or nothing for a run of white
// space only (its boxes are freed).
void CloseRun(TLumoraElement* owner, TBoxList& run, bool significant, TBoxList& out) {
  if (run.empty()) return;
  if (!significant) {
    run.clear();
    return;
  }
  TLumoraDocument* document = owner ? owner->GetDocument() : nullptr;
  if (!document) {
    // A tree built without a document has nowhere to keep an anonymous
    // element: the run stays inline among the blocks.
    for (std::unique_ptr<TLumoraRenderItem>& box : run) out.push_back(std::move(box));
    run.clear();
    return;
  }
  TLumoraElement* anonymous =
      document->AddElement(TLumoraHtmlTag::CreateAnonymous(owner, "display: block"));
  auto wrapper = std::make_unique<TLumoraRenderBlock>(anonymous);
  wrapper->AnonymousWrapper = true;
  for (std::unique_ptr<TLumoraRenderItem>& box : run) wrapper->AddChild(std::move(box));
  run.clear();
  out.push_back(std::move(wrapper));
}

// Runs of inline-level children go into anonymous blocks; the other
// children stay in order. A float or an absolutely positioned box right
// after inline content joins its run, so that it goes up to the line it
// follows and the text around it stays one, as in browsers.
TBoxList WrapInlineRuns(TLumoraRenderItem& block) {
  TBoxList out, run;
  bool significant = false;
  for (std::unique_ptr<TLumoraRenderItem>& child : block.Children) {
    const TLumoraElement* e = child->Element;
    const bool outOfFlow = e && (e->IsFloated() || IsOutOfFlow(*child));
    if ((IsInlineLevel(*child) && !outOfFlow) || (outOfFlow && significant)) {
      if (!outOfFlow && !child->Element->IsWhiteSpace()) significant = true;
      run.push_back(std::move(child));
      continue;
    }
    CloseRun(block.Element, run, significant, out);
    significant = false;
    out.push_back(std::move(child));
  }
  CloseRun(block.Element, run, significant, out);
  block.Children.clear();
  return out;
}

}  // namespace

bool IsOutOfFlow(const TLumoraRenderItem& box) {
  return box.Element && IsOutOfFlowPosition(box.Element->GetCss().Position);
}

void LayoutAtStaticPosition(TLumoraRenderItem& box, float x, float y,
                            const TLumoraContainingBlock& cb, TLumoraFormattingContext*) {
  // Positioned layout lays the box out in full in its containing block, so
  // here it only takes its place: its content laid out in the box around
  // would resolve percentages against the wrong block and break lines at
  // the wrong width, and a nest of such boxes would be laid out again below
  // every level, once where each level stands and once where it is placed.
  if (cb.SizeMode & smMeasuring)
    box.CalcOutlines(0);
  else if (!(cb.SizeMode & (smExactWidth | smExactHeight)))
    box.CalcOutlines(cb.Width.Value);
  box.Pos = {x + box.ContentOffsetX(), y + box.ContentOffsetY(), 0, 0};
}

// --- Pool cells ---

namespace {

size_t BlockCellSize(size_t size) {
  return std::max({size, sizeof(TLumoraRenderBlockContext), sizeof(TLumoraRenderInlineContext)});
}

}  // namespace

void* TLumoraRenderBlock::operator new(size_t size) {
  return AllocateCssObject(BlockCellSize(size));
}

void TLumoraRenderBlock::operator delete(void* cell, size_t size) noexcept {
  FreeCssObject(cell, BlockCellSize(size));
}

// --- Initialisation ---

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlock::Init() {
  for (const std::unique_ptr<TLumoraRenderItem>& child : Children) {
    TLumoraElement* e = child->Element;
    if (e && e->GetParent() && IsNumberedListItem(*e)) {
      NumberListItems(*e->GetParent());
      break;
    }
  }
  SplitInlinesAroundBlocks(*this);

  std::unique_ptr<TLumoraRenderBlock> replacement;
  if (HasBlockLevelChild(*this)) {
    replacement = std::make_unique<TLumoraRenderBlockContext>(Element);
    replacement->Children = WrapInlineRuns(*this);
  } else {
    replacement = NewRenderInlineContext(Element);
    replacement->Children = std::move(Children);
    Children.clear();
  }
  replacement->TakePlaceOf(*this);
  if (Element) Element->AddRenderItem(replacement.get());
  replacement->InitChildren();
  return replacement;
}

void TLumoraRenderBlock::TakePlaceOf(TLumoraRenderItem& block) {
  Parent = block.Parent;
  Depth = block.GetDepth();
  AnonymousWrapper = block.AnonymousWrapper;
  for (std::unique_ptr<TLumoraRenderItem>& child : Children) child->Parent = this;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderBlock::Clone() const {
  return std::make_unique<TLumoraRenderBlock>(Element, Kind);
}

// --- Layout ---

float TLumoraRenderBlock::LayoutContent(float, float, bool, const TLumoraContainingBlock&,
                                        TLumoraFormattingContext*) {
  return 0;
}

void TLumoraRenderBlock::FixLineWidth(TLumoraElementFloat, const TLumoraContainingBlock&,
                                      TLumoraFormattingContext*) {}

// A width that the clamps below would change whatever the content holds (a
// negative width, max-width, min-width) is applied before the content is laid
// out. Laying it out at the unclamped width first and again at the clamped
// one doubles the work at every level of a nest of such boxes. While a box
// around is measured, a box of auto width takes its content's width, unknown
// until laid out, unless a min-width at or past its max-width sets it; a
// given width is known there too. Returns whether a measured box's width is
// so set.
bool TLumoraRenderBlock::NarrowBeforeLayout(const TLumoraContainingBlock& parent,
                                            TLumoraContainingBlock& cb,
                                            TLumoraFormattingContext* fitIn) {
  if (!Element) return false;
  const bool pinned = cb.MinWidth.Kind != cbNone && cb.MaxWidth.Kind != cbNone &&
                      cb.MinWidth.Value >= cb.MaxWidth.Value;
  if ((parent.SizeMode & smMeasuring) && cb.Width.Kind != cbAbsolute && !pinned) return false;
  float used = cb.RenderWidth.Value;
  if (IsFitContent(*Element)) {
    if (!fitIn) return false;
    used = FitContentWidth(cb, *fitIn);
  }
  if (cb.MaxWidth.Kind != cbNone && used > cb.MaxWidth.Value) used = cb.MaxWidth.Value;
  if (cb.MinWidth.Kind != cbNone) {
    if (used < cb.MinWidth.Value) used = cb.MinWidth.Value;
  } else if (used < 0) {
    used = 0;
  }
  if (used != cb.RenderWidth.Value) {
    TLumoraContainingBlock narrowed;
    cb.WithWidth(narrowed, used + (cb.Width.Value - cb.RenderWidth.Value), cb.SizeMode);
    narrowed.Width.Kind = cb.Width.Kind;
    cb = narrowed;
  }
  return pinned;
}

float TLumoraRenderBlock::FitContentWidth(const TLumoraContainingBlock& cb,
                                          TLumoraFormattingContext& fc) {
  // The measures lay the box out as a box being measured, in a context of
  // their own so that the floats inside stay out of the one it shares; what
  // they leave on the box itself is put back.
  TLumoraFormattingContext own(fc.GetLayoutPass(), &fc.GetRelayoutBudget());
  const TLumoraPosition pos = Pos;
  const TLumoraMargins margins = Margins(), padding = Padding(), borders = Borders();
  const TContentWidths widths = ContentWidthsInPass(cb, own);
  Pos = pos;
  MutableMargins() = margins;
  MutablePadding() = padding;
  MutableBorders() = borders;
  return std::max(widths.Min, std::min(widths.Max, cb.RenderWidth.Value));
}

bool TLumoraRenderBlock::InBlockFlow() const {
  return Parent && Parent->Kind != TLumoraRenderItemKind::Flex &&
         Parent->Kind != TLumoraRenderItemKind::Grid;
}

float TLumoraRenderBlock::DoLayout(float x, float y, const TLumoraContainingBlock& parent,
                                   TLumoraFormattingContext* fc, bool secondPass) {
  TLumoraContainingBlock cb;
  CalcContainingBlock(parent, cb);
  // A fit-content block laid out in a room of its own takes its width from
  // its measures before its content is laid out; at an imposed width, or
  // being measured, it lays out as a block of auto width.
  const bool fitContent = Element && IsFitContent(*Element) && fc;
  const bool fitted = fitContent && !(parent.SizeMode & (smMeasuring | smExactWidth));
  // Measured within a box around, it stands as its own kept measure where
  // its fitted width is one: laying its content out in every measure of
  // every level around it would cost a nest of such blocks a walk of the
  // levels inside for each level.
  if (fitContent && (parent.SizeMode & smMeasuring) &&
      !(parent.SizeMode & (smExactWidth | smFinalMeasure)) && cb.MaxWidth.Kind == cbNone &&
      cb.MinWidth.Kind == cbNone && !MeasuringItself() && InBlockFlow() &&
      StandAsKeptMeasure(x, y, FitContentWidth(cb, *fc), *fc))
    return OutlineWidth() + Pos.Width;
  const bool pinned = NarrowBeforeLayout(parent, cb, fitted ? fc : nullptr);
  float content = LayoutContent(x, y, secondPass, cb, fc);
  if (!Element) {
    Pos.Width = cb.RenderWidth.Value;
    return OutlineWidth() + content;
  }
  const TLumoraCssProperties& css = Element->GetCss();
  if (css.Display == TLumoraDisplay::ListItem && Pos.Height == 0) Pos.Height = css.GetLineHeight();

  const bool measuring = parent.SizeMode & smMeasuring;
  if (measuring) {
    // A given width stands for the content box (under border-box sizing the
    // outlines are already out of it): the border box's width there made a
    // measure too wide by the outlines, and past a max-width of the same
    // length, so that the content was laid out again at every level.
    if (cb.Width.Kind == cbAbsolute || pinned) content = cb.RenderWidth.Value;
    Pos.Width = content;
  } else {
    Pos.Width = cb.RenderWidth.Value;
    if (cb.Width.Kind == cbAbsolute || pinned) content = cb.RenderWidth.Value;
  }

  // Laid out again only where the clamps end at another width than the one
  // laid out: a max-width below zero clamps a width of zero, which the floor
  // below gives back.
  const float laidWidth = Pos.Width;
  auto clamp = [&](bool applies, float value) {
    if (applies) Pos.Width = value;
  };
  clamp(!measuring && !fitted && IsFitContent(*Element) && Pos.Width > content, content);
  clamp(cb.MaxWidth.Kind != cbNone && Pos.Width > cb.MaxWidth.Value, cb.MaxWidth.Value);
  if (cb.MinWidth.Kind != cbNone)
    clamp(Pos.Width < cb.MinWidth.Value, cb.MinWidth.Value);
  else
    clamp(Pos.Width < 0, 0);
  const bool changed = Pos.Width != laidWidth;

  if (changed && !secondPass && Parent && fc) {
    fc->ClearFloats(Element->IsBlockFormattingContext() ? -1 : cb.ContextIndex);
    TLumoraContainingBlock narrowed;
    cb.WithWidth(narrowed, Pos.Width, 0);
    LayoutContent(x, y, true, narrowed, fc);
  }

  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;
  // An anonymous block hands its parent's height down for percentages only.
  const bool ownHeight = cb.Height.Kind != cbAuto && !IsAnonymousBlockInFlow();
  if (!ownHeight || measuring) {
    if (Element->IsBlockFormattingContext() && fc)
      Pos.Height = std::max(Pos.Height, fc->GetFloatsBottom(0));
  } else if (css.Display == TLumoraDisplay::TableCell) {
    Pos.Height =
        std::max(Pos.Height, cb.Height.Value - GetContentOffsetTop() - GetContentOffsetBottom());
  } else {
    if (!(cb.Height.Kind == cbPercent && cb.Height.Value <= 0)) Pos.Height = cb.Height.Value;
    if (borderBox) Pos.Height -= Padding().Height() + Borders().Height();
  }
  if (measuring && ownHeight && cb.Height.Kind == cbAbsolute) Pos.Height = cb.Height.Value;
  if (Pos.Height < 0) Pos.Height = 0;
  if (css.AspectRatio > 0 && css.Height.IsPredefined() && Pos.Width > 0)
    Pos.Height = Pos.Width / css.AspectRatio;
  if (cb.MaxHeight.Kind != cbNone) Pos.Height = std::min(Pos.Height, cb.MaxHeight.Value);
  if (cb.MinHeight.Kind != cbNone) Pos.Height = std::max(Pos.Height, cb.MinHeight.Value);

  Pos.X = x + ContentOffsetX();
  Pos.Y = y + ContentOffsetY();

  if (css.Display == TLumoraDisplay::ListItem && !css.ListImage().Image.empty()) {
    const TLumoraDocument* document = Element->GetDocument();
    if (TLumoraContainer* container = document ? document->GetContainer() : nullptr) {
      TLumoraSize size;
      container->GetImageSize(css.ListImage().Image, css.ListImage().BaseUrl, size);
      Pos.Height = std::max(Pos.Height, size.Height);
    }
  }
  // In a measure the box gives the box around its content width clamped by
  // its own width limits: a max-width below its longest line caps what it
  // asks for, a min-width above its content raises it.
  return OutlineWidth() + (measuring ? Pos.Width : content);
}

// --- Floats ---

namespace {

// What a box's margin box holds besides the width its css width measures:
// the margins, and under content-box sizing the padding and borders too.
float OutsideCssWidth(const TLumoraRenderItem& item) {
  return item.Element->GetCss().BoxSizing == TLumoraBoxSizing::BorderBox ? item.Margins().Width()
                                                                         : item.OutlineWidth();
}

// A shrink-to-fit margin-box width kept to the box's min- and max-width,
// the minimum winning: the exact-width layout that follows takes the width
// as given.
float KeepToWidthLimits(const TLumoraRenderItem& item, float outerWidth, float cbWidth) {
  const TLumoraCssProperties& css = item.Element->GetCss();
  const float extra = OutsideCssWidth(item);
  if (!css.MaxWidth.IsPredefined())
    outerWidth = std::min(outerWidth, css.MaxWidth.ResolvePercent(cbWidth) + extra);
  if (!css.MinWidth.IsPredefined())
    outerWidth = std::max(outerWidth, css.MinWidth.ResolvePercent(cbWidth) + extra);
  return outerWidth;
}

// Whether a float that does not shrink to fit takes nothing from the room it
// is laid out in: a width of its own or an image's, and no percentage of
// the room in its width, its limits or its outlines.
bool LaysOutAlikeInAnyRoom(const TLumoraRenderItem& item) {
  const TLumoraCssProperties& css = item.Element->GetCss();
  if (item.ShrinksToFit() || (css.Width.IsPredefined() && !item.Element->IsReplaced()))
    return false;
  for (const TLumoraCssLength* length :
       {&css.Width, &css.MinWidth, &css.MaxWidth, &css.PaddingLeft, &css.PaddingRight,
        &css.PaddingTop, &css.PaddingBottom, &css.MarginLeft, &css.MarginRight, &css.MarginTop,
        &css.MarginBottom})
    if (length->HasPercent()) return false;
  return true;
}

}  // namespace

float TLumoraRenderBlock::FloatWidthAhead(TLumoraRenderItem& item, float y,
                                          const TLumoraContainingBlock& cb,
                                          TLumoraFormattingContext& fc) {
  if (item.ShrinksToFit())
    return item.ShrunkOuterWidth(cb, fc.GetLineLeftRight(y, cb.RenderWidth.Value).Right, fc);
  const TLumoraCssProperties& css = item.Element->GetCss();
  // A width of its own, resolved as a layout in the room would resolve it,
  // percentages of a box being measured aside: they count as auto there.
  const bool measuring = cb.SizeMode & smMeasuring;
  const bool cyclic = measuring && (css.Width.HasPercent() || css.MinWidth.HasPercent() ||
                                    css.MaxWidth.HasPercent());
  if (css.Width.IsPredefined() || cyclic || item.Element->IsReplaced() ||
      item.Kind != TLumoraRenderItemKind::Block)
    return NAN;
  const float room = fc.GetLineLeftRight(y, cb.RenderWidth.Value).Right;
  item.CalcOutlines(room);
  float width = css.Width.ResolvePercent(room);
  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;
  if (!css.MaxWidth.IsPredefined()) width = std::min(width, css.MaxWidth.ResolvePercent(room));
  if (!css.MinWidth.IsPredefined()) width = std::max(width, css.MinWidth.ResolvePercent(room));
  return std::max(width, 0.0f) + (borderBox ? item.Margins().Width() : item.OutlineWidth());
}

TLumoraRenderBlock::TLaidFloat TLumoraRenderBlock::LayOutFloat(TLumoraRenderItem& item, float y,
                                                               const TLumoraContainingBlock& cb,
                                                               TLumoraFormattingContext& fc) {
  const TLumoraCssProperties& css = item.Element->GetCss();
  TLaidFloat laid;
  laid.Top = fc.GetClearedTop(css.Clear, css.Float, y);
  const TLumoraLineEdges edges = fc.GetLineLeftRight(laid.Top, cb.RenderWidth.Value);
  laid.Left = edges.Left;
  laid.Right = edges.Right;

  // A shrink-to-fit float takes the room left of the right edge, as an
  // inline-block does.
  const bool autoWidth = css.Width.IsPredefined();
  if (item.ShrinksToFit()) {
    laid.Measure = item.LayoutShrunk(edges.Left, laid.Top, cb, edges.Right, fc);
    return laid;
  }
  TLumoraContainingBlock available;
  cb.WithWidth(available, edges.Right, 0);
  const float result = item.Layout(edges.Left, laid.Top, available, &fc, false);
  laid.Measure = autoWidth ? KeepToWidthLimits(item, result, cb.Width.Value) : result;
  if (autoWidth && laid.Measure < item.GetOuterWidth()) {
    TLumoraContainingBlock exact;
    // An exact width stands for the css width, border-box or content-box.
    cb.WithWidth(exact, laid.Measure - OutsideCssWidth(item), smExactWidth);
    item.Layout(edges.Left, laid.Top, exact, &fc, false);
  }
  return laid;
}

float TLumoraRenderBlock::PlaceFloat(TLumoraRenderItem& item, float y,
                                     const TLumoraContainingBlock& cb, TLumoraFormattingContext& fc,
                                     const TLaidFloat* laid) {
  const TLumoraCssProperties& css = item.Element->GetCss();
  const float renderWidth = cb.RenderWidth.Value;
  const float top = fc.GetClearedTop(css.Clear, css.Float, y);
  const TLumoraLineEdges edges = fc.GetLineLeftRight(top, renderWidth);
  float measure = 0;
  if (laid && (laid->Right == edges.Right || LaysOutAlikeInAnyRoom(item))) {
    item.Pos.X += edges.Left - laid->Left;
    item.Pos.Y += top - laid->Top;
    measure = laid->Measure;
  } else {
    measure = LayOutFloat(item, y, cb, fc).Measure;
  }

  auto marginBox = [&] {
    return TLumoraPosition{item.Pos.X - item.ContentOffsetX(), item.Pos.Y - item.ContentOffsetY(),
                           item.GetOuterWidth(), item.GetOuterHeight()};
  };
  auto moveTo = [&](float left, float marginTop) {
    const TLumoraPosition box = marginBox();
    item.Pos.X += left - box.X;
    item.Pos.Y += marginTop - box.Y;
  };
  auto record = [&] {
    TLumoraFloatedBox floatBox;
    floatBox.Pos = marginBox();
    floatBox.FloatSide = css.Float;
    floatBox.Clear = css.Clear;
    floatBox.Item = &item;
    floatBox.Placer = this;
    floatBox.ContextIndex = cb.ContextIndex;
    floatBox.MinWidth = measure;
    return floatBox;
  };

  float result = 0;
  if (css.Float == TLumoraElementFloat::Left) {
    const TLumoraPosition box = marginBox();
    if (box.Right() > edges.Right) {
      const float nextTop = fc.FindNextLineTop(box.Y, box.Width, renderWidth);
      moveTo(fc.GetLineLeft(nextTop), nextTop);
    }
    fc.AddFloat(record());
    FixLineWidth(TLumoraElementFloat::Left, cb, &fc);
    result = std::max(fc.GetLeftFloatsWidth(top, cb.ContextIndex), marginBox().X + measure);
  } else {
    const TLumoraPosition box = marginBox();
    if (edges.Left + box.Width > edges.Right) {
      const float nextTop = fc.FindNextLineTop(box.Y, box.Width, renderWidth);
      moveTo(fc.GetLineRight(nextTop, renderWidth) - box.Width, nextTop);
    } else {
      moveTo(edges.Right - box.Width, box.Y);
    }
    fc.AddFloat(record());
    FixLineWidth(TLumoraElementFloat::Right, cb, &fc);
    result = std::max(renderWidth - fc.GetRightFloatsEdge(top, renderWidth, cb.ContextIndex),
                      renderWidth - marginBox().Right() + measure);
  }
  if (css.Position == TLumoraCssPosition::Relative) item.ApplyRelativeShift(cb);
  return result;
}

}  // namespace lumora
