#include <algorithm>
#include <cstddef>

#include "render/dom/Element.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

// Room no line of a page wraps in: the widest a box measures. Far past any
// page, and small enough for a float to hold a fraction of a pixel.
constexpr float kMaxContentRoom = 100000;

}  // namespace

bool TLumoraRenderItem::ShrinksToFit() const {
  return HasOutlines &&
         (Kind == TLumoraRenderItemKind::Block || Kind == TLumoraRenderItemKind::Flex ||
          Kind == TLumoraRenderItemKind::Grid) &&
         Element && Element->IsBlockFormattingContext() && !Element->IsReplaced() &&
         Element->GetCss().Width.IsPredefined();
}

TLumoraRenderItem::TContentWidths TLumoraRenderItem::ContentWidthsInPass(
    const TLumoraContainingBlock& cb, TLumoraFormattingContext& fc) {
  const uint64_t pass = fc.GetLayoutPass();
  TRareData& rare = RareData();
  if (pass != 0 && rare.MeasuresPass == pass)
    return {rare.Narrowest.Width, std::max(rare.Narrowest.Width, rare.Widest.Width)};
  // Laid out in a containing block of no width known, so that every
  // percentage inside resolves as cyclic: in no room at all for the longest
  // word, in room for everything for the longest line.
  CalcOutlines(0);
  const float outlines = OutlineWidth();
  TLumoraContainingBlock room;
  room.Init();
  room.ContextIndex = cb.ContextIndex;
  auto measure = [&](float width, uint32_t mode, TKeptMeasure& kept) {
    room.SizeMode = smMeasuring | mode;
    room.Width = room.RenderWidth = {width, cbAbsolute};
    Layout(0, 0, room, &fc, false);
    kept.Width = Pos.Width;
    kept.Height = Pos.Height;
    kept.Baseline = GetLastBaseline();
    kept.MaxContentWidth = MaxContentWidth;
  };
  rare.MeasuringItself = true;
  measure(outlines, smMinContent, rare.Narrowest);
  measure(kMaxContentRoom + outlines, smMaxContent, rare.Widest);
  rare.MeasuringItself = false;
  rare.MeasuresPass = pass;
  return {rare.Narrowest.Width, std::max(rare.Narrowest.Width, rare.Widest.Width)};
}

uint64_t TLumoraRenderItem::KeptContentWidths(TContentWidths& widths) const {
  if (!Rare || Rare->MeasuresPass == 0) return 0;
  widths = {Rare->Narrowest.Width, std::max(Rare->Narrowest.Width, Rare->Widest.Width)};
  return Rare->MeasuresPass;
}

float TLumoraRenderItem::ShrunkContentWidth(const TLumoraContainingBlock& cb, float available,
                                            TLumoraFormattingContext& fc) {
  const TContentWidths widths = ContentWidthsInPass(cb, fc);
  // While the box around is measured, the box's own percentages are cyclic
  // too.
  const bool measuring = cb.SizeMode & smMeasuring;
  const float base = measuring ? 0 : cb.Width.Value;
  CalcOutlines(base);
  const TLumoraCssProperties& css = Element->GetCss();
  const float inside = Padding().Width() + Borders().Width();
  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;
  float content = std::max(widths.Min, std::min(widths.Max, available - OutlineWidth()));
  // The box's own limits, the minimum winning; they measure the border box
  // under border-box sizing.
  auto limit = [&](const TLumoraCssLength& length, float& value) {
    if (length.IsPredefined() || (measuring && length.HasPercent())) return false;
    value = length.ResolvePercent(base) - (borderBox ? inside : 0);
    return true;
  };
  float value = 0;
  if (limit(css.MaxWidth, value)) content = std::min(content, value);
  if (limit(css.MinWidth, value)) content = std::max(content, value);
  return std::max(content, 0.0f);
}

float TLumoraRenderItem::ShrunkOuterWidth(const TLumoraContainingBlock& cb, float available,
                                          TLumoraFormattingContext& fc) {
  return ShrunkContentWidth(cb, available, fc) + OutlineWidth();
}

float TLumoraRenderItem::LayoutShrunk(float x, float y, const TLumoraContainingBlock& cb,
                                      float available, TLumoraFormattingContext& fc) {
  const float content = ShrunkContentWidth(cb, available, fc);
  const bool measuring = cb.SizeMode & smMeasuring;
  const TLumoraCssProperties& css = Element->GetCss();
  const float inside = Padding().Width() + Borders().Width();
  const bool borderBox = css.BoxSizing == TLumoraBoxSizing::BorderBox;

  // A float's kept measure holds the floats inside placed against the
  // measure's stand-in room: a measure laid out for good lays it out again.
  const bool floating = css.Float != TLumoraElementFloat::None;
  if (measuring && !(floating && (cb.SizeMode & smFinalMeasure)) &&
      StandAsKeptMeasure(x, y, content, fc))
    return GetOuterWidth();

  TLumoraContainingBlock exact;
  // A caller that reads only the sizes keeps reading only them inside.
  cb.WithWidth(exact, content + (borderBox ? inside : 0),
               smExactWidth | (cb.SizeMode & smSizesOnly));
  Layout(x, y, exact, &fc, false);
  return GetOuterWidth();
}

bool TLumoraRenderItem::StandAsKeptMeasure(float x, float y, float content,
                                           const TLumoraFormattingContext& fc) {
  // Inside a measure only the box's sizes and baseline are read, and the
  // box is laid out in full once the measure is done: at either of its own
  // measures it stands as that measure left it.
  if (!Rare || Rare->MeasuresPass != fc.GetLayoutPass()) return false;
  TRareData& rare = *Rare;
  const TKeptMeasure* kept = content == rare.Widest.Width      ? &rare.Widest
                             : content == rare.Narrowest.Width ? &rare.Narrowest
                                                               : nullptr;
  if (!kept) return false;
  Pos = TLumoraPosition{x + ContentOffsetX(), y + ContentOffsetY(), kept->Width, kept->Height};
  MaxContentWidth = kept->MaxContentWidth;
  RelativeShifted = false;
  rare.AnsweredFromMeasure = true;
  rare.AnsweredBaseline = kept->Baseline;
  return true;
}

float TLumoraRenderItem::BaselineInLine() {
  if (Rare && Rare->AnsweredFromMeasure) return Rare->AnsweredBaseline;
  return GetLastBaseline();
}

}  // namespace lumora
