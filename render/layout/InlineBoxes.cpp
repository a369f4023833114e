/*
 * Sizes and places pictures and input controls, and keeps the rectangles that inline boxes cover.
 * Both layouts follow one path: they take the outer corner, work out the outlines, set Pos to the
 * content size, move Pos to the content corner and return the outer width for the caller to
 * advance by. Inline boxes do no layout here; their rectangles are added, shifted and cleared from
 * outside, and hit testing reads them. The functions at the end create picture and input boxes for
 * elements that are displayed.
 */
#include "render/layout/InlineBoxes.h"

#include <algorithm>

#include "render/dom/Element.h"
#include "render/layout/LayoutSupport.h"

namespace lumora {

// Pages hold a box for every word and every space between words: it stays
// within the pool's 64-byte cells.
static_assert(sizeof(TLumoraRenderText) <= 64);

float FontBaseline(const TLumoraElement* element) {
  if (!element) return 0;
  // The baseline's distance from the top of the font's box: a height of 20 with a descent of 5
  // gives 15.
  const TLumoraFontMetrics& font = element->GetCss().FontMetrics;
  return font.Height - font.Descent;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInline::Clone() const {
  // Only the element passes to the clone; the rectangles are layout results and stay behind.
  return std::make_unique<TLumoraRenderInline>(Element);
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderText::Clone() const {
  return std::make_unique<TLumoraRenderText>(Element);
}

void TLumoraRenderInline::GetInlineBoxes(TLumoraPositionList& boxes) const { boxes = InlineBoxes; }
void TLumoraRenderInline::AddInlineBox(const TLumoraPosition& box) { InlineBoxes.push_back(box); }
void TLumoraRenderInline::ClearInlineBoxes() { InlineBoxes.clear(); }

void TLumoraRenderInline::ShiftY(float dy) {
  // A text run moves by its own Pos, while other inline boxes move only by their rectangles.
  if (Element && Element->GetCss().Display == TLumoraDisplay::InlineText) Pos.Y += dy;
  for (TLumoraPosition& box : InlineBoxes) box.Y += dy;
}

float TLumoraRenderImage::DoLayout(float x, float y, const TLumoraContainingBlock& parent,
                                   TLumoraFormattingContext*, bool) {
  const float parentWidth = parent.Width.Value;
  TLumoraContainingBlock cb;
  CalcContainingBlock(parent, cb);
  CalcOutlines(parentWidth);
  Pos = TLumoraPosition{x, y, 0, 0};
  if (!Element) return OutlineWidth();
  const TLumoraSize intrinsic = Element->GetContentSize(parentWidth);
  const float w = intrinsic.Width, h = intrinsic.Height;
  Pos.Width = w;
  Pos.Height = h;
  Element->GetCssForWrite().LineHeightPx = OutlineHeight() + h;

  const TLumoraCssProperties& css = Element->GetCss();
  const bool hasMaxWidth = !css.MaxWidth.IsPredefined();
  const bool hasMaxHeight = !css.MaxHeight.IsPredefined();
  const float maxWidth = hasMaxWidth ? LengthToPx(*Element, css.MaxWidth, parentWidth) : 0;
  // A percentage limit resolves against the parent's height, unlike the width limit, which uses
  // its width.
  const float maxHeight = hasMaxHeight ? GetMaxHeight(h, parent.Height.Value) : 0;
  auto limitWidth = [&] {
    if (hasMaxWidth) Pos.Width = std::min(Pos.Width, maxWidth);
  };
  auto limitHeight = [&] {
    if (hasMaxHeight) Pos.Height = std::min(Pos.Height, maxHeight);
  };
  // A zero intrinsic side leaves the other side as it is.
  auto heightFromWidth = [&] { Pos.Height = w != 0 ? Pos.Width * h / w : h; };
  auto widthFromHeight = [&] { Pos.Width = h != 0 ? Pos.Height * w / h : w; };
  // A height of zero counts as not definite here, so the branches below fall back on their own
  // values.
  const bool definiteHeight = cb.Height.Kind != cbAuto && cb.Height.Value > 0;
  // While the content around is measured for its widest line, a percentage
  // width is cyclic and counts as auto: the picture gives its natural size,
  // and takes its share of the width the box ends up with when laid out.
  // In a measure for the narrowest line it resolves against no room, as a
  // picture that shrinks with its room gives nothing to the narrowest line.
  const bool percentAsAuto = (parent.SizeMode & smMaxContent) && css.Width.HasPercent();
  const bool heightAuto = css.Height.IsPredefined();
  const bool widthAuto = css.Width.IsPredefined() || percentAsAuto;
  const bool heightUnresolvable =
      !heightAuto && css.Height.Units() == cssUnitsPercentage && parent.Height.Kind == cbAuto;

  // Each limit derives the other side anew, which keeps the ratio. An 800 by 400 picture limited
  // to 400 wide and 100 high becomes 400 by 200, then 200 by 100.
  if (heightAuto && widthAuto) {
    if (hasMaxWidth) {
      limitWidth();
      heightFromWidth();
    }
    if (hasMaxHeight) {
      limitHeight();
      widthFromHeight();
    }
  } else if (widthAuto) {
    Pos.Height = definiteHeight ? cb.Height.Value : h;
    limitHeight();
    // The width follows the limited height: a 400 by 200 picture at height 50 becomes 100 wide.
    widthFromHeight();
  } else if (heightAuto || heightUnresolvable) {
    Pos.Width = css.Width.ResolvePercent(parentWidth);
    // The limit must come before the height is derived, or the height would match the wider,
    // unlimited width.
    limitWidth();
    // The containing block can carry a height although the style says auto; that height then wins
    // over the ratio.
    if (heightAuto && definiteHeight)
      Pos.Height = cb.Height.Value;
    else
      heightFromWidth();
  } else {
    // With both sides given the ratio is not kept, and each side meets its own limit separately.
    Pos.Width = css.Width.ResolvePercent(parentWidth);
    Pos.Height = definiteHeight ? cb.Height.Value : 0;
    limitHeight();
    limitWidth();
  }
  // Until here Pos held the outer corner; from now on it is the content corner, as hit testing
  // expects.
  Pos.X += ContentOffsetX();
  Pos.Y += ContentOffsetY();
  return OutlineWidth() + Pos.Width;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderImage::Clone() const {
  return std::make_unique<TLumoraRenderImage>(Element);
}

float TLumoraRenderImage::GetMaxHeight(float intrinsicHeight, float parentHeight) const {
  // A parent height of 0 gives a percentage nothing to resolve against, so the natural height
  // becomes the limit.
  if (parentHeight == 0 || !Element) return intrinsicHeight;
  return LengthToPx(*Element, Element->GetCss().MaxHeight, parentHeight);
}

float TLumoraRenderInput::DoLayout(float x, float y, const TLumoraContainingBlock& parent,
                                   TLumoraFormattingContext*, bool) {
  CalcOutlines(parent.Width.Value);
  TLumoraContainingBlock cb;
  CalcContainingBlock(parent, cb);
  Pos = TLumoraPosition{x, y, 0, 0};
  if (!Element) return OutlineWidth();
  const TLumoraSize content = Element->GetContentSize(parent.Width.Value);
  Pos.Width = cb.RenderWidth.Kind != cbAuto ? cb.RenderWidth.Value : content.Width;
  if (cb.Height.Kind != cbAuto && cb.Height.Value > 0) {
    Pos.Height = cb.Height.Value;
    // Pos holds the content size, so a border-box height loses its padding and borders: 30 with 8
    // of padding and 2 of borders leaves 20.
    if (Element->GetCss().BoxSizing == TLumoraBoxSizing::BorderBox)
      Pos.Height -= Padding().Height() + Borders().Height();
  } else {
    Pos.Height = content.Height;
  }
  Pos.X += ContentOffsetX();
  Pos.Y += ContentOffsetY();
  return OutlineWidth() + Pos.Width;
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderInput::Clone() const {
  return std::make_unique<TLumoraRenderInput>(Element);
}

namespace {

template <class TBox>
std::unique_ptr<TLumoraRenderItem> NewReplacedBox(TLumoraElement* element,
                                                  TLumoraRenderItem* parent) {
  // Callers must expect null, which means that the element gets no box.
  if (element->GetCss().Display == TLumoraDisplay::None) return nullptr;
  auto item = std::make_unique<TBox>(element);
  // This only links upwards: the caller owns the box and has to add it to the parent's children.
  item->Parent = parent;
  return item;
}

}  // namespace

std::unique_ptr<TLumoraRenderItem> NewImageBox(TLumoraElement* element, TLumoraRenderItem* parent) {
  return NewReplacedBox<TLumoraRenderImage>(element, parent);
}

std::unique_ptr<TLumoraRenderItem> NewInputBox(TLumoraElement* element, TLumoraRenderItem* parent) {
  return NewReplacedBox<TLumoraRenderInput>(element, parent);
}

}  // namespace lumora
