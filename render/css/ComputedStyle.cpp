/*
 * Turns CSS lengths into px for one style computation and stores the rarely set property groups so
 * that equal values share memory. Init gathers the container, the viewport and the root font size
 * first; the length functions then combine that context with the font metrics their caller passes,
 * which must already be filled for em, ex and ch. Group setters decide through the equality
 * operators here whether a slot becomes null, shares the parent's object or gets a new one, and
 * group getters turn a null slot back into defaults.
 */
#include "render/css/ComputedStyle.h"

#include <algorithm>
#include <cmath>

#include "render/css/ComputeStyle.h"
#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// pxPerPoint counts only without a container; otherwise the container's own point conversion
// decides.
float Points(float points, const TLumoraComputeContext& context, float pxPerPoint) {
  return context.Container ? context.Container->PtToPx(points) : points * pxPerPoint;
}

// Exact comparison with no tolerance. The keyword flag and index are compared along with the
// numbers, so a keyword never equals a numeric length.
bool SameLength(const TLumoraCssLength& a, const TLumoraCssLength& b) {
  return a.FValue == b.FValue && a.FPercent == b.FPercent && a.FPredefIndex == b.FPredefIndex &&
         a.FUnits == b.FUnits && a.FIsPredefined == b.FIsPredefined;
}

// Passing both ends makes lists of different lengths unequal and stops the comparison from running
// past the shorter one.
bool SameLengths(const TLumoraCssLengthList& a, const TLumoraCssLengthList& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLength);
}

bool SameColor(const TLumoraWebColor& a, const TLumoraWebColor& b) {
  return TLumoraWebColor::IsEqual(a, b) && a.IsCurrentColor == b.IsCurrentColor;
}

// The group's slot after a write: see SetFlex.
template <class TGroup>
void AssignGroup(TLumoraRef<const TGroup>& slot, const TGroup& value,
                 const TLumoraRef<const TGroup>* parentSlot) {
  static const TGroup defaults;
  // Testing the defaults first keeps null as the stored form of a default group, even when the
  // slot held a group before.
  if (value == defaults) {
    slot.reset();
  } else if (parentSlot && *parentSlot && **parentSlot == value) {
    // Shares the parent's object instead of copying it, so a chain of descendants with the same
    // value holds a single group.
    slot = *parentSlot;
  } else if (!slot || !(*slot == value)) {
    // A changed value gets a new object because style copies and children may still hold the old
    // one. An equal value keeps the present object and saves an allocation.
    slot = MakeStyleRef<const TGroup>(value);
  }
}

// A reference to the defaults stays valid, but one into a filled slot lasts only while something
// holds that object, so don't keep it across a call to the group's setter.
template <class TGroup>
const TGroup& GroupOrDefaults(const TLumoraRef<const TGroup>& slot) {
  static const TGroup defaults;
  return slot ? *slot : defaults;
}

// Each per-layer list gets exactly one entry, while Images is left empty. IsDefaultBackground
// compares against this value, so both uses of the defaults stay in step.
TLumoraBackground MakeDefaultBackground() {
  TLumoraBackground background;
  background.Color = TLumoraWebColor::Transparent();
  background.PositionX.assign(1, TLumoraCssLength::Create(0, cssUnitsPercentage));
  background.PositionY.assign(1, TLumoraCssLength::Create(0, cssUnitsPercentage));
  const TLumoraCssLength autoSize = TLumoraCssLength::CreatePredef(KeywordAuto);
  background.Size.assign(1, TLumoraCssSize::Create(autoSize, autoSize));
  background.Attachment.assign(1, bgAttachmentScroll);
  background.Repeat.assign(1, bgRepeat);
  background.Clip.assign(1, bgBorderBox);
  background.Origin.assign(1, bgPaddingBox);
  return background;
}

// The smaller (larger) side of the viewport; the height when both are equal.
float ViewportMin(const TLumoraMediaFeatures& media) {
  return media.Width < media.Height ? media.Width : media.Height;
}
float ViewportMax(const TLumoraMediaFeatures& media) {
  return media.Width > media.Height ? media.Width : media.Height;
}

}  // namespace

void TLumoraComputeContext::Init(TLumoraStyledElement& element, TLumoraComputeContext& context) {
  context.Container = element.GetStyleEnvironment();
  // Cleared first so that a reused context keeps no viewport from an earlier element when there is
  // no container.
  context.Media.Clear();
  if (context.Container) {
    context.Container->GetMediaFeatures(context.Media);
    context.RootFontSize = context.Container->GetDefaultFontSize();
  } else {
    context.RootFontSize = 16;
  }
  const TLumoraCssProperties* root = element.GetRootCss();
  // While the root itself is being computed there is no root style, so its rem refers to the
  // default set above: without a container, 2rem is 32 px. A root font size that is still a
  // keyword reads as 0 and is passed over too.
  if (root && root->GetFontSize() > 0) context.RootFontSize = root->GetFontSize();
}

namespace {

float UnboundedPx(const TLumoraCssLength& length, const TLumoraFontMetrics& metrics,
                  const TLumoraComputeContext& context) {
  const float v = length.Value();
  const TLumoraMediaFeatures& media = context.Media;
  switch (length.Units()) {
    case cssUnitsIn:
      // One inch is 72 points, which the fallback factor turns into 96 px.
      return Points(v * 72, context, 96.0f / 72.0f);
    case cssUnitsCm:
      // The 2.54 literal makes the arithmetic double, narrowed to float once at the end. Without a
      // container 2.54cm gives 96 px.
      return context.Container ? context.Container->PtToPx(static_cast<float>(v * 72 / 2.54))
                               : static_cast<float>(v * 96 / 2.54);
    case cssUnitsMm:
      return context.Container ? context.Container->PtToPx(static_cast<float>(v * 72 / 25.4))
                               : static_cast<float>(v * 96 / 25.4);
    case cssUnitsPt:
      return context.Container ? context.Container->PtToPx(v) : v * 96 / 72;
    case cssUnitsPc:
      // A pica is 12 points, so 1pc is 16 px without a container.
      return context.Container ? context.Container->PtToPx(v * 12) : v * 96 / 6;
    case cssUnitsEm:
      return v * metrics.FontSize;
    case cssUnitsEx:
      return v * metrics.XHeight;
    case cssUnitsCh:
      return v * metrics.ChWidth;
    case cssUnitsRem:
      return v * context.RootFontSize;
    // Container query units are measured against the viewport, like their vw and vh counterparts:
    // 50cqw in an 800 px wide viewport is 400 px.
    case cssUnitsVw:
    case cssUnitsCqw:
    case cssUnitsCqi:
      return v * media.Width / 100;
    case cssUnitsVh:
    case cssUnitsCqh:
    case cssUnitsCqb:
      return v * media.Height / 100;
    case cssUnitsVmin:
    case cssUnitsCqmin:
      return v * ViewportMin(media) / 100;
    case cssUnitsVmax:
    case cssUnitsCqmax:
      return v * ViewportMax(media) / 100;
    // Px, plain numbers, percentages, fr and calc lengths come back as their bare value.
    default:
      return v;
  }
}

}  // namespace

float CssLengthToPx(const TLumoraCssLength& length, const TLumoraFontMetrics& metrics,
                    const TLumoraComputeContext& context) {
  if (length.IsPredefined()) return 0;
  // The clamp comes after conversion, so it covers values that needed none, such as px and
  // percentages.
  return ClampLayoutLength(UnboundedPx(length, metrics, context));
}

// Calling this again changes nothing, since a converted length is already px. Without a container
// 12pt becomes 16px. A length declared in px returns early and so doesn't pass through the clamp
// of CssLengthToPx.
void ResolveCssLengthToPx(TLumoraCssLength& length, const TLumoraFontMetrics& metrics,
                          const TLumoraComputeContext& context) {
  if (length.IsPredefined()) return;
  switch (length.Units()) {
    case cssUnitsNone:
    case cssUnitsPercentage:
    case cssUnitsPx:
    case cssUnitsFr:
    case cssUnitsCalc:
      return;
    default:
      length.SetValue(CssLengthToPx(length, metrics, context), cssUnitsPx);
  }
}

// Every field of the group has to be compared. AssignGroup relies on this result, so a field left
// out would let a changed value be taken for the defaults or the parent's group and be lost. The
// same holds for the operators below.
bool operator==(const TLumoraFlexStyle& a, const TLumoraFlexStyle& b) {
  return a.Direction == b.Direction && a.Wrap == b.Wrap && a.JustifyContent == b.JustifyContent &&
         a.AlignItems == b.AlignItems && a.AlignSelf == b.AlignSelf &&
         a.AlignContent == b.AlignContent && a.JustifyItems == b.JustifyItems &&
         a.JustifySelf == b.JustifySelf && SameLength(a.Basis, b.Basis) &&
         SameLength(a.RowGap, b.RowGap) && SameLength(a.ColumnGap, b.ColumnGap) &&
         a.Grow == b.Grow && a.Shrink == b.Shrink && a.Order == b.Order;
}

bool operator==(const TLumoraGridStyle& a, const TLumoraGridStyle& b) {
  return SameLengths(a.TemplateColumns, b.TemplateColumns) &&
         SameLengths(a.TemplateRows, b.TemplateRows) && SameLength(a.ColumnStart, b.ColumnStart) &&
         SameLength(a.ColumnEnd, b.ColumnEnd) && SameLength(a.RowStart, b.RowStart) &&
         SameLength(a.RowEnd, b.RowEnd);
}

bool operator==(const TLumoraGeneratedStyle& a, const TLumoraGeneratedStyle& b) {
  return a.Content == b.Content && a.Cursor == b.Cursor;
}

bool operator==(const TLumoraDecorationStyle& a, const TLumoraDecorationStyle& b) {
  return a.Line == b.Line && a.Style == b.Style && SameColor(a.Color, b.Color) &&
         SameLength(a.Thickness, b.Thickness) && a.EmphasisStyle == b.EmphasisStyle &&
         SameColor(a.EmphasisColor, b.EmphasisColor) && a.EmphasisPosition == b.EmphasisPosition;
}

bool operator==(const TLumoraOutlineStyle& a, const TLumoraOutlineStyle& b) {
  return a.WidthPx == b.WidthPx && a.Style == b.Style && SameColor(a.Color, b.Color);
}

bool operator==(const TLumoraListImageStyle& a, const TLumoraListImageStyle& b) {
  return a.Image == b.Image && a.BaseUrl == b.BaseUrl;
}

// A base URL alone makes the background non-default, and so do two layers that each hold the
// default position, because the list lengths differ.
bool IsDefaultBackground(const TLumoraBackground& background) {
  static const TLumoraBackground defaults = MakeDefaultBackground();
  auto sameSizes = [](const TLumoraCssSizeList& a, const TLumoraCssSizeList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TLumoraCssSize& x, const TLumoraCssSize& y) {
                        return SameLength(x.Width, y.Width) && SameLength(x.Height, y.Height);
                      });
  };
  return background.Images.empty() && background.BaseUrl.empty() &&
         SameColor(background.Color, defaults.Color) &&
         background.Attachment == defaults.Attachment && background.Repeat == defaults.Repeat &&
         background.Clip == defaults.Clip && background.Origin == defaults.Origin &&
         SameLengths(background.PositionX, defaults.PositionX) &&
         SameLengths(background.PositionY, defaults.PositionY) &&
         sameSizes(background.Size, defaults.Size);
}

const TLumoraFlexStyle& TLumoraCssProperties::Flex() const { return GroupOrDefaults(FFlex); }
const TLumoraGridStyle& TLumoraCssProperties::Grid() const { return GroupOrDefaults(FGrid); }
const TLumoraGeneratedStyle& TLumoraCssProperties::Generated() const {
  return GroupOrDefaults(FGenerated);
}
const TLumoraDecorationStyle& TLumoraCssProperties::Decoration() const {
  return GroupOrDefaults(FDecoration);
}
const TLumoraOutlineStyle& TLumoraCssProperties::Outline() const {
  return GroupOrDefaults(FOutline);
}
const TLumoraListImageStyle& TLumoraCssProperties::ListImage() const {
  return GroupOrDefaults(FListImage);
}

// The fallback comes from MakeDefaultBackground rather than GroupOrDefaults, which would return a
// merely default-constructed object.
const TLumoraBackground& TLumoraCssProperties::Background() const {
  static const TLumoraBackground defaults = MakeDefaultBackground();
  return FBackground ? FBackground->Value : defaults;
}

// Passes the parent's slot rather than its value, so that the reference itself can be shared. The
// other group setters work the same way.
void TLumoraCssProperties::SetFlex(const TLumoraFlexStyle& value,
                                   const TLumoraCssProperties* parent) {
  AssignGroup(FFlex, value, parent ? &parent->FFlex : nullptr);
}
void TLumoraCssProperties::SetGrid(const TLumoraGridStyle& value,
                                   const TLumoraCssProperties* parent) {
  AssignGroup(FGrid, value, parent ? &parent->FGrid : nullptr);
}
void TLumoraCssProperties::SetGenerated(const TLumoraGeneratedStyle& value,
                                        const TLumoraCssProperties* parent) {
  AssignGroup(FGenerated, value, parent ? &parent->FGenerated : nullptr);
}
void TLumoraCssProperties::SetDecoration(const TLumoraDecorationStyle& value,
                                         const TLumoraCssProperties* parent) {
  AssignGroup(FDecoration, value, parent ? &parent->FDecoration : nullptr);
}
void TLumoraCssProperties::SetOutline(const TLumoraOutlineStyle& value,
                                      const TLumoraCssProperties* parent) {
  AssignGroup(FOutline, value, parent ? &parent->FOutline : nullptr);
}
void TLumoraCssProperties::SetListImage(const TLumoraListImageStyle& value,
                                        const TLumoraCssProperties* parent) {
  AssignGroup(FListImage, value, parent ? &parent->FListImage : nullptr);
}
// Takes over the reference without comparing it to the defaults or to a parent, so the caller must
// pass null for a default background.
void TLumoraCssProperties::SetBackground(TLumoraRef<TLumoraBackgroundStyle> background) {
  FBackground = std::move(background);
}

float TLumoraCssProperties::GetLineHeight() const {
  const float height = FontMetrics.Height;
  if (std::isnan(height) || std::isnan(LineHeightPx)) return height;
  // With a font height of 18, a LineHeightPx of 24 gives 24 and one of 12 gives 18.
  return LineHeightPx > height ? LineHeightPx : height;
}

int32_t TLumoraCssProperties::GetZIndex() const {
  // Held as double because the bound 2147483647 has no exact float form.
  const double z = ZIndex.Value();
  // NaN would fail both range tests below and reach the integer conversion.
  if (std::isnan(z)) return 0;
  if (z >= 2147483648.0) return 2147483647;
  if (z <= -2147483648.0) return -2147483647;
  // Rounds by the current rounding mode, which by default sends halves to the even neighbour: 2.5
  // gives 2 and 3.5 gives 4.
  return ClampToInt32(std::nearbyint(z));
}

}  // namespace lumora
