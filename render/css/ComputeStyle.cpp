// TLumoraCssProperties::Compute and its steps.
#include "render/css/ComputeStyle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/css/CustomProperties.h"
#include "render/css/Gradient.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

using TProps = TLumoraCssProperties;

// Field accessors for the typed getters: the parent's computed field that
// an inherited value comes from.
template <auto Member>
int32_t EnumOf(const TProps& css) {
  // The cast to int32_t lets one accessor signature serve enum class fields such as Position as
  // well as plain number fields such as FontStyle.
  return static_cast<int32_t>(css.*Member);
}
template <auto Member>
const TLumoraCssLength& LengthOf(const TProps& css) {
  // Returns a reference into the parent's own properties, so the result is good only while that
  // parent object lives and its field is not rewritten.
  return css.*Member;
}
template <auto Member>
const TLumoraWebColor& ColorOf(const TProps& css) {
  return css.*Member;
}
template <auto Member>
const std::string& StringOf(const TProps& css) {
  return css.*Member;
}
template <auto Member>
float NumberOf(const TProps& css) {
  return css.*Member;
}
template <auto Side>
const TLumoraWebColor& BorderColorOf(const TProps& css) {
  return (css.CssBorders.*Side).Color;
}
template <auto Side>
int32_t BorderStyleOf(const TProps& css) {
  return KeywordIndex((css.CssBorders.*Side).Style);
}
template <auto Side>
const TLumoraCssLength& BorderWidthOf(const TProps& css) {
  return (css.CssBorders.*Side).Width;
}
template <auto Corner>
const TLumoraCssLength& RadiusOf(const TProps& css) {
  return css.CssBorderRadii.*Corner;
}
template <auto Group, auto Member>
int32_t GroupEnumOf(const TProps& css) {
  // Group is a getter member function, such as TProps::Flex, and not a data member, so it is
  // called first and the field is then read from what it returns.
  return static_cast<int32_t>((css.*Group)().*Member);
}
template <auto Group, auto Member>
const TLumoraCssLength& GroupLengthOf(const TProps& css) {
  // The getter has to return a reference to stored data. If it were changed to return by value,
  // the reference passed on here would dangle as soon as the statement ends.
  return (css.*Group)().*Member;
}
template <auto Group, auto Member>
const TLumoraWebColor& GroupColorOf(const TProps& css) {
  return (css.*Group)().*Member;
}
template <auto Group, auto Member>
const std::string& GroupStringOf(const TProps& css) {
  return (css.*Group)().*Member;
}
template <auto Group, auto Member>
float GroupNumberOf(const TProps& css) {
  return (css.*Group)().*Member;
}
using TFlex = TLumoraFlexStyle;
using TGrid = TLumoraGridStyle;
using TDecoration = TLumoraDecorationStyle;
using TListImage = TLumoraListImageStyle;
using TGenerated = TLumoraGeneratedStyle;
using TOutline = TLumoraOutlineStyle;
// For values that no element inherits.
const std::string& NoString(const TProps&) {
  // A static object is needed because the accessor returns a reference, which must still be valid
  // after the call.
  static const std::string empty;
  return empty;
}

// Auto is a predefined length: it carries a keyword index instead of a number, so code tests
// IsPredefined before it reads Value or Units.
const TLumoraCssLength Auto = TLumoraCssLength::CreatePredef(KeywordAuto);
const TLumoraCssLength Zero;
// In pixels; the default for border and outline widths alike.
constexpr float MediumBorderWidth = 3;
// These are positions in the font-size keyword list. 0 to 6 run from xx-small to xx-large, so
// medium is column 3 of the tables below; smaller and larger lie past the table columns and are
// relative to the parent's size.
constexpr int32_t FontSizeMedium = 3, FontSizeSmaller = 7, FontSizeLarger = 8;
constexpr int32_t FontWeightBold = 1, FontWeightBolder = 2, FontWeightLighter = 3;

// Keyword indices come from short lists; anything else is clamped.
uint8_t Byte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// The one conversion of a declared, inherited or default keyword index into
// its family. The parser stores only positions in the property's own list,
// so every index names one of the family's keywords.
template <class TKeyword>
TKeyword KeywordOf(TLumoraStyledElement& element, int32_t id, bool inherited, TKeyword defaultValue,
                   TLumoraStyledElement::TEnumField field) {
  // The default travels as an index too, so declared, inherited and default values all take the
  // same route back through Byte, which clamps to 0..255 before the cast.
  const int32_t index =
      element.GetStyleEnum(id, inherited, static_cast<int32_t>(defaultValue), field);
  return static_cast<TKeyword>(Byte(index));
}

bool IsFlexDisplay(TLumoraDisplay display) {
  return display == TLumoraDisplay::Flex || display == TLumoraDisplay::InlineFlex;
}
bool IsGridDisplay(TLumoraDisplay display) {
  return display == TLumoraDisplay::Grid || display == TLumoraDisplay::InlineGrid;
}
// Both styles suppress the line, so callers force the width to zero for either of them.
bool IsNoBorder(TLumoraBorderStyle style) {
  return style == TLumoraBorderStyle::None || style == TLumoraBorderStyle::Hidden;
}

// Used for boxes that are positioned out of flow, floated or without a parent. Inline-level
// containers keep their inner layout (InlineFlex becomes Flex), while inline boxes and table parts
// become plain blocks. ListItem falls through unchanged unless IsTablePartDisplay claims it, which
// is why Compute handles it separately for a parentless element.
TLumoraDisplay Blockified(TLumoraDisplay display) {
  if (display == TLumoraDisplay::InlineTable) return TLumoraDisplay::Table;
  if (display == TLumoraDisplay::InlineFlex) return TLumoraDisplay::Flex;
  if (display == TLumoraDisplay::InlineGrid) return TLumoraDisplay::Grid;
  if (display == TLumoraDisplay::Inline || display == TLumoraDisplay::InlineBlock ||
      IsTablePartDisplay(display))
    return TLumoraDisplay::Block;
  return display;
}

// Flex and grid items: the inline-level boxes become their block forms.
TLumoraDisplay ItemBlockified(TLumoraDisplay display, bool gridToo) {
  // Unlike Blockified, this leaves table parts as they are; they reach the default branch.
  switch (display) {
    case TLumoraDisplay::Inline:
    case TLumoraDisplay::InlineBlock:
      return TLumoraDisplay::Block;
    case TLumoraDisplay::InlineTable:
      return TLumoraDisplay::Table;
    case TLumoraDisplay::InlineFlex:
      return TLumoraDisplay::Flex;
    case TLumoraDisplay::InlineGrid:
      return gridToo ? TLumoraDisplay::Grid : display;
    default:
      return display;
  }
}

// Legacy keyword sizes for a base of 9 to 16 px, xx-small to xx-large.
constexpr float LegacyFontSizes[8][7] = {{9, 9, 9, 9, 11, 14, 18},    {9, 9, 9, 10, 12, 15, 20},
                                         {9, 9, 9, 11, 13, 17, 22},   {9, 9, 10, 12, 14, 18, 24},
                                         {9, 9, 10, 13, 16, 20, 26},  {9, 9, 11, 14, 17, 21, 28},
                                         {9, 10, 12, 15, 17, 23, 30}, {9, 10, 13, 16, 18, 24, 32}};
// Factors relative to medium, for bases the pixel table does not cover. With a base of 20,
// xx-small gives 12 and xx-large gives 40.
constexpr float KeywordFontScale[7] = {3.0f / 5, 3.0f / 4, 8.0f / 9, 1, 6.0f / 5, 3.0f / 2, 2};

float KeywordFontSize(int32_t keyword, float base, float parentSize) {
  // The relative keywords look at the parent's size and ignore base: from a parent of 12, larger
  // gives 14.4 and smaller gives 10.
  if (keyword == FontSizeSmaller) return static_cast<float>(parentSize / 1.2);
  if (keyword == FontSizeLarger) return static_cast<float>(parentSize * 1.2);
  // This guard also protects the array reads below, which have seven columns. An unknown index
  // keeps the parent's size.
  if (keyword < 0 || keyword > 6) return parentSize;
  // The row is the rounded base less 9. A base of 16 reads row 7, where medium is 16 and x-large
  // is 24; a base of 13 reads row 4, where medium is 13 and x-large is 20.
  const int32_t row = ClampToInt32(std::nearbyint(base - 9));
  if (row >= 0 && row <= 7) return LegacyFontSizes[row][keyword];
  return base * KeywordFontScale[keyword];
}

// A range test: it relies on the container-query units standing side by side in the enum, with
// cssUnitsCqw first and cssUnitsCqmax last. A unit inserted between them would count as a query
// unit too.
bool IsQueryUnit(TLumoraCssUnits units) { return units >= cssUnitsCqw && units <= cssUnitsCqmax; }

// Container-query units of a font size: the nearest ancestor with a px
// width (else a px max-width) is the query container; else the viewport.
float QueryFontSize(const TLumoraCssLength& length, TLumoraStyledElement& element,
                    const TLumoraComputeContext& context) {
  // Stays 0 until a visitor finds a usable width, so the test further down can tell whether the
  // viewport has to stand in.
  float width = 0;
  bool found = element.VisitAncestorCss([&width](const TProps& css) {
    // Returning false passes on to the next ancestor. Auto and percentage widths are skipped
    // because they give no pixel number at this stage.
    if (css.Width.IsPredefined() || css.Width.Units() != cssUnitsPx) return false;
    width = css.Width.Value();
    return true;
  });
  // The max-width walk runs only when no ancestor had a px width at all. An ancestor found with a
  // width of 0 skips this walk and goes straight to the viewport.
  if (!found) {
    element.VisitAncestorCss([&width](const TProps& css) {
      if (css.MaxWidth.IsPredefined() || css.MaxWidth.Units() != cssUnitsPx ||
          !(css.MaxWidth.Value() > 0))
        return false;
      width = css.MaxWidth.Value();
      return true;
    });
  }
  // Written as a negated comparison so that NaN, zero and negative widths all fall back to the
  // viewport width.
  if (!(width > 0)) width = context.Media.Width;
  // No container height is looked up: the block-axis units, and the height side of cqmin and
  // cqmax, measure the viewport. With a container 400 wide and a viewport 800 high, 5cqw is 20,
  // 5cqh is 40, 5cqmin is 20 and 5cqmax is 40.
  const float height = context.Media.Height;
  const float v = length.Value();
  switch (length.Units()) {
    case cssUnitsCqw:
    case cssUnitsCqi:
      return v * width / 100;
    case cssUnitsCqh:
    case cssUnitsCqb:
      return v * height / 100;
    case cssUnitsCqmin:
      return v * (width < height ? width : height) / 100;
    // Stands for cqmax. The caller lets only query units in (IsQueryUnit), so a unit added to that
    // range needs its own case here.
    default:
      return v * (width > height ? width : height) / 100;
  }
}

int32_t WeightFromKeyword(int32_t keyword, const TProps* parent) {
  // The parent's weight can be read as a number because ComputeFont replaces keywords by numbers
  // before it stores FontWeight. Without a parent, 400 is the starting point.
  const int32_t parentWeight =
      parent ? ClampToInt32(std::nearbyint(parent->FontWeight.Value())) : 400;
  switch (keyword) {
    case FontWeightBold:
      return 700;
    case FontWeightBolder:
      // A parent of 300 gives 400, 400 gives 700, and 600 or more gives 900.
      return parentWeight < 400 ? 400 : parentWeight < 600 ? 700 : 900;
    case FontWeightLighter:
      // A parent of 400 gives 100, 700 gives 400, and 900 gives 700.
      return parentWeight < 600 ? 100 : parentWeight < 800 ? 400 : 700;
    default:
      return 400;
  }
}

// The caller chooses which font the relative units refer to: ComputeFont passes the parent's size
// for font-size itself, and Compute passes the element's own metrics for the other properties.
TLumoraCalcContext CalcContext(float em, float ex, float ch, const TLumoraComputeContext& context) {
  TLumoraCalcContext calc;
  calc.FontSize = em;
  calc.RootFontSize = context.RootFontSize;
  calc.XHeight = ex;
  calc.ChWidth = ch;
  calc.ViewportWidth = context.Media.Width;
  calc.ViewportHeight = context.Media.Height;
  return calc;
}

// Publishes the context for the steps and clears it however Compute ends.
class TContextScope {
 public:
  // Keeps only the address of the context, so the context must outlive this object. Compute
  // declares the context first, which means it is destroyed last.
  TContextScope(TProps& css, const TLumoraComputeContext& context) : FCss(css) {
    FCss.ComputeContext = &context;
  }
  // Also runs when a step throws, so no pointer to a dead stack object stays behind in the
  // properties.
  ~TContextScope() { FCss.ComputeContext = nullptr; }
  // A copy would clear the pointer in its own destructor while the first scope is still in use.
  TContextScope(const TContextScope&) = delete;
  TContextScope& operator=(const TContextScope&) = delete;

 private:
  TProps& FCss;
};

TLumoraComputeContext ContextOf(const TProps& css, TLumoraStyledElement* element) {
  // Inside Compute the published context is copied, which spares each step a new Init. A step
  // called on its own finds no published context and builds one from its element below.
  if (css.ComputeContext) return *css.ComputeContext;
  TLumoraComputeContext context;
  if (element) {
    TLumoraComputeContext::Init(*element, context);
  } else {
    // Without an element there is nothing to initialise from; only the root font size is given a
    // value here, so rem lengths have a base.
    context.RootFontSize = 16;
  }
  return context;
}

// What flex and grid containers share: content and item alignment and the
// gaps between rows and columns.
void ComputeContainerAlignment(const TProps& css, TFlex& flex, TLumoraStyledElement& element,
                               const TLumoraComputeContext& context) {
  // Writes into the caller's working copy. Nothing reaches css until the caller hands that copy to
  // SetFlex.
  flex.JustifyContent =
      KeywordOf(element, psid_justify_content, false, TLumoraJustifyContent::FlexStart,
                GroupEnumOf<&TProps::Flex, &TFlex::JustifyContent>);
  flex.AlignItems = KeywordOf(element, psid_align_items, false, TLumoraSelfAlign::Normal,
                              GroupEnumOf<&TProps::Flex, &TFlex::AlignItems>);
  flex.AlignContent = KeywordOf(element, psid_align_content, false, TLumoraAlignContent::Stretch,
                                GroupEnumOf<&TProps::Flex, &TFlex::AlignContent>);
  flex.RowGap = element.GetStyleLength(psid_row_gap, false, Zero,
                                       GroupLengthOf<&TProps::Flex, &TFlex::RowGap>);
  flex.ColumnGap = element.GetStyleLength(psid_column_gap, false, Zero,
                                          GroupLengthOf<&TProps::Flex, &TFlex::ColumnGap>);
  // Font-relative gaps need css.FontMetrics, so this has to run after ComputeFont.
  ResolveCssLengthToPx(flex.RowGap, css.FontMetrics, context);
  ResolveCssLengthToPx(flex.ColumnGap, css.FontMetrics, context);
}

TLumoraCssLengthList ResolvedTracks(const TLumoraCssLengthList& declared, const TProps& css,
                                    const TLumoraComputeContext& context) {
  // Works on a copy because the declared list belongs to the style. Resolving it in place would
  // replace em values by pixels, and a later restyle with another font size would then start from
  // the old pixels.
  TLumoraCssLengthList tracks = declared;
  for (TLumoraCssLength& track : tracks) ResolveCssLengthToPx(track, css.FontMetrics, context);
  return tracks;
}

}  // namespace

// Replaces the currentColor marker by css.Color, whether the marker was declared, inherited or
// passed as the default. css.Color must therefore be computed before any call.
TLumoraWebColor ComputeColor(const TProps& css, TLumoraStyledElement& element, int32_t id,
                             bool inherited, const TLumoraWebColor& defaultValue,
                             TLumoraStyledElement::TColorField field) {
  TLumoraWebColor color = element.GetStyleColor(id, inherited, defaultValue, field);
  return color.IsCurrentColor ? css.Color : color;
}

// Snaps a width to whole pixels, but keeps a thin line visible: 0.4 becomes 1, 2.7 becomes 2 and 0
// stays 0. Predefined and percentage widths are left untouched.
void ResolveBorderWidth(const TProps& css, TLumoraCssLength& width) {
  if (width.IsPredefined() || width.Units() == cssUnitsPercentage) return;
  // No element is at hand here, so a call from outside Compute works with the bare fallback
  // context and its root size of 16.
  const TLumoraComputeContext context = ContextOf(css, nullptr);
  float px = CssLengthToPx(width, css.FontMetrics, context);
  // NaN has to be caught first: it fails both comparisons of the next test and would pass through
  // floor unchanged into the stored width.
  if (std::isnan(px))
    px = 0;
  else if (px > 0 && px < 1)
    px = 1;
  else
    px = std::floor(px);
  width.SetValue(px, cssUnitsPx);
}

// Settles family, size, weight, decorations and finally the font handle with its metrics. It reads
// Color, Display, Float and Position, so those must be final before the call; font-relative
// lengths need the FontMetrics it leaves behind, so they must wait until after it.
void ComputeFont(TProps& css, TLumoraStyledElement& element, TLumoraFontSource* document) {
  const TLumoraComputeContext context = ContextOf(css, &element);
  TLumoraStyleEnvironment* container = context.Container;
  const TProps* parent = element.GetParentCss();

  // The family comes first because the size below depends on whether it is monospace.
  css.FontFamily = element.GetStyleString(
      psid_font_family, true, container ? container->GetDefaultFontName() : std::string("serif"),
      StringOf<&TProps::FontFamily>);
  const float defaultSize = container ? container->GetDefaultFontSize() : 16;
  // An element without a parent measures relative sizes against the default size.
  const float parentSize = parent ? parent->GetFontSize() : defaultSize;

  // An em inside a calc() font size means the parent's size, since the element's own is still
  // being worked out. The x-height and ch width are passed as 0 because no font has been chosen
  // yet. Only font-size is handled here; Compute reparses the rest once the metrics exist.
  ReparseViewportCalc(element.GetStyle(), psid_font_size, CalcContext(parentSize, 0, 0, context));
  const TLumoraCssLength declared =
      element.GetStyleLength(psid_font_size, true, TLumoraCssLength::CreatePredef(FontSizeMedium),
                             LengthOf<&TProps::FontSize>);
  const bool monospace = IsMonospaceFamily(css.FontFamily);
  float size;
  if (declared.IsPredefined()) {
    // Monospace text uses a base of 13, so medium yields 13 there, against 16 for other families
    // with a default size of 16.
    size = KeywordFontSize(declared.PredefIndex(), monospace ? 13 : defaultSize, parentSize);
  } else if (declared.Units() == cssUnitsPercentage) {
    size = parentSize * declared.Value() / 100;
  } else if (IsQueryUnit(declared.Units())) {
    size = QueryFontSize(declared, element, context);
  } else {
    // The element's own metrics are not loaded until the end of this function, so temporary ones
    // carrying the parent's size serve the relative units.
    TLumoraFontMetrics metrics;
    metrics.FontSize = parentSize;
    metrics.XHeight = parentSize;
    size = CssLengthToPx(declared, metrics, context);
  }
  // A size taken over from the parent follows a switch into or out of
  // monospace, as the default sizes of the two differ.
  if (parent && !declared.IsPredefined() &&
      element.GetStyle().GetProperty(psid_font_size).Kind != pvLength) {
    // With a parent at 16 in serif, a monospace child gets 16 * 13 / 16 = 13; a serif child of
    // that one gets 13 * 16 / 13 = 16 again. A size the element declares as a length is excluded
    // by the condition above, and a keyword size already had its base chosen by family.
    const bool parentMonospace = IsMonospaceFamily(parent->FontFamily);
    if (monospace && !parentMonospace)
      size = size * 13 * 0.0625f;
    else if (!monospace && parentMonospace)
      size = size * 16 / 13;
  }
  // Stores the unrounded size, so children that scale from it do not add up rounding errors.
  // Rounding happens only in the font description.
  css.SetFontSize(size);

  TLumoraCssLength weight =
      element.GetStyleLength(psid_font_weight, true, Auto, LengthOf<&TProps::FontWeight>);
  if (weight.IsPredefined())
    weight = TLumoraCssLength::Create(
        static_cast<float>(WeightFromKeyword(weight.PredefIndex(), parent)), cssUnitsNone);
  // By now the weight is a number even if a keyword was declared, which lets children work out
  // bolder and lighter from Value().
  css.FontWeight = weight;
  css.FontStyle = Byte(element.GetStyleEnum(psid_font_style, true, 0, EnumOf<&TProps::FontStyle>));
  css.FontVariant =
      Byte(element.GetStyleEnum(psid_font_variant, true, 0, EnumOf<&TProps::FontVariant>));

  // Atomic and out-of-flow boxes stop the propagation of decorations.
  const bool propagate = css.Display != TLumoraDisplay::InlineBlock &&
                         css.Display != TLumoraDisplay::InlineTable &&
                         css.Display != TLumoraDisplay::InlineFlex &&
                         css.Float == TLumoraElementFloat::None &&
                         !IsOutOfFlowPosition(css.Position);
  TDecoration decoration;
  decoration.Line = element.GetStyleEnum(psid_text_decoration_line, propagate, 0,
                                         GroupEnumOf<&TProps::Decoration, &TDecoration::Line>);
  // Line is a set of flags, so decorations add up: a child that declares one line inside a parent
  // with another shows both. Without propagation the parent's lines are left out.
  if (propagate && parent) decoration.Line |= parent->Decoration().Line;
  // Thickness, style and colour are looked up only when there is a line to draw.
  if (decoration.Line != 0) {
    decoration.Thickness =
        element.GetStyleLength(psid_text_decoration_thickness, propagate, Auto,
                               GroupLengthOf<&TProps::Decoration, &TDecoration::Thickness>);
    decoration.Style = KeywordOf(element, psid_text_decoration_style, propagate,
                                 TLumoraTextDecorationStyle::Solid,
                                 GroupEnumOf<&TProps::Decoration, &TDecoration::Style>);
    decoration.Color =
        ComputeColor(css, element, psid_text_decoration_color, propagate,
                     TLumoraWebColor::CurrentColor(),
                     GroupColorOf<&TProps::Decoration, &TDecoration::Color>);
  } else {
    decoration.Thickness = Auto;
    // Stays an unresolved marker here, whereas the branch above stores a resolved colour. A child
    // that takes the marker over resolves it against its own Color in ComputeColor.
    decoration.Color = TLumoraWebColor::CurrentColor();
  }

  decoration.EmphasisStyle =
      element.GetStyleString(psid_text_emphasis_style, true, std::string(),
                             GroupStringOf<&TProps::Decoration, &TDecoration::EmphasisStyle>);
  decoration.EmphasisPosition =
      element.GetStyleEnum(psid_text_emphasis_position, true, 0,
                           GroupEnumOf<&TProps::Decoration, &TDecoration::EmphasisPosition>);
  decoration.EmphasisColor =
      ComputeColor(css, element, psid_text_emphasis_color, true, TLumoraWebColor::CurrentColor(),
                   GroupColorOf<&TProps::Decoration, &TDecoration::EmphasisColor>);
  if (parent) {
    const TDecoration& inherited = parent->Decoration();
    const std::string& style = decoration.EmphasisStyle;
    if (style.empty() || style == "initial" || style == "unset")
      decoration.EmphasisStyle = inherited.EmphasisStyle;
    if (TLumoraWebColor::IsEqual(decoration.EmphasisColor, TLumoraWebColor::Black()))
      decoration.EmphasisColor = inherited.EmphasisColor;
    decoration.EmphasisPosition |= inherited.EmphasisPosition;
  }

  // The font is requested by this description, so whatever influences its look or its decorations
  // must be settled before this point.
  TLumoraFontDescription description;
  description.Init();
  description.Family = css.FontFamily;
  // The font is requested in whole pixels with halves going to the even number: 12.5 asks for 12
  // and 13.5 for 14. The exact size stays in the properties.
  description.Size = RoundHalfEven(size);
  description.Style = css.FontStyle;
  description.Variant = css.FontVariant;
  description.Weight = ClampToInt32(std::nearbyint(css.FontWeight.Value()));
  description.DecorationLine = decoration.Line;
  description.DecorationThickness = decoration.Thickness;
  description.DecorationStyle = decoration.Style;
  description.DecorationColor = decoration.Color;
  description.EmphasisStyle = decoration.EmphasisStyle;
  description.EmphasisColor = decoration.EmphasisColor;
  description.EmphasisPosition = decoration.EmphasisPosition;
  css.SetDecoration(decoration, parent);
  if (document) {
    // GetFont also fills css.FontMetrics, on which the em, ex and ch lengths and the automatic
    // line height depend.
    css.FontHandle = document->GetFont(description, css.FontMetrics);
  } else {
    // Without a font source the metrics are estimated from the size, so lengths still resolve: a
    // size of 16 gives a height of 16 and an x-height and ch width of 8.
    css.FontHandle = 0;
    css.FontMetrics = TLumoraFontMetrics();
    css.FontMetrics.FontSize = size;
    css.FontMetrics.Height = size;
    css.FontMetrics.XHeight = size * 0.5f;
    css.FontMetrics.ChWidth = size * 0.5f;
  }
}

// Builds the background in a fresh shared object and attaches it at the end. It needs Color for
// currentColor and FontMetrics for the lengths, so it runs after both are set.
void ComputeBackground(TProps& css, TLumoraStyledElement& element) {
  const TLumoraComputeContext context = ContextOf(css, &element);
  const TLumoraStyle& style = element.GetStyle();
  const TProps* parent = element.GetParentCss();
  auto shared = MakeStyleRef<TLumoraBackgroundStyle>();
  TLumoraBackground& background = shared->Value;

  // Read straight from the style. The parent's colour is taken only on an explicit inherit; with
  // no declaration, or inherit without a parent, the result is transparent.
  const TLumoraPropertyValue& color = style.GetProperty(psid_background_color);
  if (color.Kind == pvColor)
    background.Color = color.Color.IsCurrentColor ? css.Color : color.Color;
  else if (color.Kind == pvInherit && parent)
    background.Color = parent->Background().Color;
  else
    background.Color = TLumoraWebColor::Transparent();

  // Copies a declared list, or supplies a single 0% entry, so the target does not depend on what
  // was there before. Since it is a copy, the px conversion below does not alter the declared
  // values.
  auto lengths = [&style](int32_t id, TLumoraCssLengthList& target) {
    const TLumoraPropertyValue& value = style.GetProperty(id);
    if (value.Kind == pvLengthList && value.LengthList)
      target = *value.LengthList;
    else
      target.assign(1, TLumoraCssLength::Create(0, cssUnitsPercentage));
  };
  lengths(psid_background_position_x, background.PositionX);
  lengths(psid_background_position_y, background.PositionY);
  const TLumoraPropertyValue& size = style.GetProperty(psid_background_size);
  if (size.Kind == pvSizeList && size.SizeList)
    background.Size = *size.SizeList;
  else
    background.Size.assign(1, TLumoraCssSize::Create(Auto, Auto));
  for (TLumoraCssLength& x : background.PositionX)
    ResolveCssLengthToPx(x, css.FontMetrics, context);
  for (TLumoraCssLength& y : background.PositionY)
    ResolveCssLengthToPx(y, css.FontMetrics, context);
  for (TLumoraCssSize& entry : background.Size) {
    ResolveCssLengthToPx(entry.Width, css.FontMetrics, context);
    ResolveCssLengthToPx(entry.Height, css.FontMetrics, context);
  }

  // The same scheme for keyword lists: a declared list is copied, otherwise one fallback entry
  // stands in for it.
  auto keywords = [&style](int32_t id, int32_t fallback, TLumoraIntegerList& target) {
    const TLumoraPropertyValue& value = style.GetProperty(id);
    if (value.Kind == pvIntegerList && value.IntList)
      target = *value.IntList;
    else
      target.assign(1, fallback);
  };
  keywords(psid_background_attachment, bgAttachmentScroll, background.Attachment);
  keywords(psid_background_repeat, bgRepeat, background.Repeat);
  keywords(psid_background_clip, bgBorderBox, background.Clip);
  keywords(psid_background_origin, bgPaddingBox, background.Origin);

  background.BaseUrl =
      element.GetStyleString(psid_background_image_baseurl, false, std::string(), NoString);
  background.Images.clear();
  const TLumoraPropertyValue& images = style.GetProperty(psid_background_image);
  // A value still waiting for var() or calc() is no image list.
  if (images.Kind == pvTokens && images.Tokens && !images.HasVar && !images.ViewportCalc) {
    // ParseCssImage returns null for a token it does not accept as an image; such tokens add no
    // layer.
    for (const TLumoraCssToken* token : *images.Tokens)
      if (std::unique_ptr<TLumoraImage> image = ParseCssImage(token))
        background.Images.push_back(std::move(image));
  }
  if (context.Container) {
    // Only url images with an address are requested. Other kinds, such as gradients, have nothing
    // to fetch.
    for (const auto& image : background.Images)
      if (image->Kind == imageKindUrl && !image->Url.empty())
        context.Container->LoadImage(image->Url, background.BaseUrl, true);
  }
  // A background that draws nothing special is stored as an empty reference, so the object built
  // above is released instead of being kept per element.
  if (IsDefaultBackground(background))
    css.SetBackground({});
  else
    css.SetBackground(std::move(shared));
}

// Handles two independent roles: the element as a flex container, judged by its own Display, and
// as a flex item, judged by the parent's. A nested flex box takes both branches.
void ComputeFlex(TProps& css, TLumoraStyledElement& element) {
  const TLumoraComputeContext context = ContextOf(css, &element);
  const TProps* parent = element.GetParentCss();
  // Starts from the stored group, which Compute has reset, so fields whose branch does not run
  // keep their initial values.
  TFlex flex = css.Flex();
  if (IsFlexDisplay(css.Display)) {
    flex.Direction = KeywordOf(element, psid_flex_direction, false, TLumoraFlexDirection::Row,
                               GroupEnumOf<&TProps::Flex, &TFlex::Direction>);
    flex.Wrap = KeywordOf(element, psid_flex_wrap, false, TLumoraFlexWrap::Nowrap,
                          GroupEnumOf<&TProps::Flex, &TFlex::Wrap>);
    ComputeContainerAlignment(css, flex, element, context);
  }
  flex.AlignSelf = KeywordOf(element, psid_align_self, false, TLumoraSelfAlign::Auto,
                             GroupEnumOf<&TProps::Flex, &TFlex::AlignSelf>);
  if (parent && IsFlexDisplay(parent->Display)) {
    flex.Grow = element.GetStyleNumber(psid_flex_grow, false, 0,
                                       GroupNumberOf<&TProps::Flex, &TFlex::Grow>);
    flex.Shrink = element.GetStyleNumber(psid_flex_shrink, false, 1,
                                         GroupNumberOf<&TProps::Flex, &TFlex::Shrink>);
    flex.Basis = element.GetStyleLength(psid_flex_basis, false, Auto,
                                        GroupLengthOf<&TProps::Flex, &TFlex::Basis>);
    // A bare number other than 0 is no valid basis and counts as auto, while a plain 0 stays a
    // zero length. The test must come before the conversion to px, which may change the unit it
    // looks at.
    if (!flex.Basis.IsPredefined() && flex.Basis.Units() == cssUnitsNone &&
        flex.Basis.Value() != 0)
      flex.Basis = Auto;
    ResolveCssLengthToPx(flex.Basis, css.FontMetrics, context);
    // The parent's Display has to be final here, so parents must be computed before their
    // children.
    css.Display = ItemBlockified(css.Display, false);
  }
  css.SetFlex(flex, parent);
}

// Mirrors ComputeFlex for grid containers and grid items. Alignment and gaps of grids live in the
// flex group as well, so this step loads both groups and writes both back.
void ComputeGrid(TProps& css, TLumoraStyledElement& element) {
  const TLumoraComputeContext context = ContextOf(css, &element);
  const TProps* parent = element.GetParentCss();
  // Picks up what ComputeFlex and the order step have stored. Starting from an empty TFlex would
  // wipe those values when SetFlex is called below.
  TFlex flex = css.Flex();
  TGrid grid = css.Grid();
  if (IsGridDisplay(css.Display)) {
    // A null result means no track list was declared, and the reset value of the group stays.
    if (const TLumoraCssLengthList* columns =
            element.GetStyleLengthList(psid_grid_template_columns, false, nullptr))
      grid.TemplateColumns = ResolvedTracks(*columns, css, context);
    if (const TLumoraCssLengthList* rows =
            element.GetStyleLengthList(psid_grid_template_rows, false, nullptr))
      grid.TemplateRows = ResolvedTracks(*rows, css, context);
    flex.JustifyItems = KeywordOf(element, psid_justify_items, false, TLumoraSelfAlign::Normal,
                                  GroupEnumOf<&TProps::Flex, &TFlex::JustifyItems>);
    ComputeContainerAlignment(css, flex, element, context);
  }
  if (parent && IsGridDisplay(parent->Display)) {
    grid.ColumnStart = element.GetStyleLength(psid_grid_column_start, false, Auto,
                                              GroupLengthOf<&TProps::Grid, &TGrid::ColumnStart>);
    grid.ColumnEnd = element.GetStyleLength(psid_grid_column_end, false, Auto,
                                            GroupLengthOf<&TProps::Grid, &TGrid::ColumnEnd>);
    grid.RowStart = element.GetStyleLength(psid_grid_row_start, false, Auto,
                                           GroupLengthOf<&TProps::Grid, &TGrid::RowStart>);
    grid.RowEnd = element.GetStyleLength(psid_grid_row_end, false, Auto,
                                         GroupLengthOf<&TProps::Grid, &TGrid::RowEnd>);
    // Grid items share this field with flex items, which is why it sits in the flex group although
    // the parent is a grid.
    flex.AlignSelf = KeywordOf(element, psid_align_self, false, TLumoraSelfAlign::Auto,
                               GroupEnumOf<&TProps::Flex, &TFlex::AlignSelf>);
    flex.JustifySelf = KeywordOf(element, psid_justify_self, false, TLumoraSelfAlign::Auto,
                                 GroupEnumOf<&TProps::Flex, &TFlex::JustifySelf>);
    css.Display = ItemBlockified(css.Display, true);
  }
  css.SetFlex(flex, parent);
  css.SetGrid(grid, parent);
}

// The order of the steps matters: colour first, then the keywords, then the display fix-ups, then
// the font, then lengths, and the flex and grid steps last. Each stage reads results of earlier
// ones, and inherited values come from the parent, which must already be computed.
void TLumoraCssProperties::Compute(TLumoraStyledElement& element, TLumoraFontSource* document) {
  TLumoraComputeContext context;
  TLumoraComputeContext::Init(element, context);
  // From here on the free functions below find the context through the properties instead of
  // initialising their own.
  TContextScope scope(*this, context);
  const TProps* parent = element.GetParentCss();
  // Flex and grid values apply only under conditions: a restyle that ends
  // the condition leaves nothing stale.
  SetFlex(TFlex(), nullptr);
  SetGrid(TGrid(), nullptr);

  // Must come before decorations, borders, outline and background, since all of them may resolve
  // currentColor against it.
  Color =
      element.GetStyleColor(psid_color, true, TLumoraWebColor::Black(), ColorOf<&TProps::Color>);

  auto keyword = [&element]<class TKeyword>(int32_t id, bool inherited, TKeyword defaultValue,
                                            TLumoraStyledElement::TEnumField field) {
    return KeywordOf(element, id, inherited, defaultValue, field);
  };
  // Position, Display and Float are read as declared here and then adjusted to one another below;
  // ComputeFont relies on the adjusted values.
  Position = keyword(psid_position, false, TLumoraCssPosition::Static, EnumOf<&TProps::Position>);
  Display = keyword(psid_display, false, TLumoraDisplay::Inline, EnumOf<&TProps::Display>);
  Visibility =
      keyword(psid_visibility, true, TLumoraVisibility::Visible, EnumOf<&TProps::Visibility>);
  Float = keyword(psid_float, false, TLumoraElementFloat::None, EnumOf<&TProps::Float>);
  Clear = keyword(psid_clear, false, TLumoraElementClear::None, EnumOf<&TProps::Clear>);
  Appearance = keyword(psid_appearance, false, 0, EnumOf<&TProps::Appearance>);
  BoxSizing =
      keyword(psid_box_sizing, false, TLumoraBoxSizing::ContentBox, EnumOf<&TProps::BoxSizing>);
  Overflow = keyword(psid_overflow, false, TLumoraCssOverflow::Visible, EnumOf<&TProps::Overflow>);
  TextAlign = keyword(psid_text_align, true, TLumoraTextAlign::Left, EnumOf<&TProps::TextAlign>);
  VerticalAlign = keyword(psid_vertical_align, false, TLumoraVerticalAlign::Baseline,
                          EnumOf<&TProps::VerticalAlign>);
  TextTransform = keyword(psid_text_transform, true, TLumoraTextTransform::None,
                          EnumOf<&TProps::TextTransform>);
  WhiteSpace =
      keyword(psid_white_space, true, TLumoraWhiteSpace::Normal, EnumOf<&TProps::WhiteSpace>);
  OverflowWrap =
      keyword(psid_overflow_wrap, true, TLumoraOverflowWrap::Normal, EnumOf<&TProps::OverflowWrap>);
  CaptionSide =
      keyword(psid_caption_side, true, TLumoraCaptionSide::Top, EnumOf<&TProps::CaptionSide>);

  // Cleared on each run, since only the out-of-flow branch sets it and a restyle may have ended
  // that state.
  InlineBeforePositioned = false;
  // The first matching case wins. A hidden box drops its float, and an out-of-flow position beats
  // a float, so an element that is both absolute and floated ends as a block without a float.
  if (Display == TLumoraDisplay::None) {
    Float = TLumoraElementFloat::None;
  } else if (IsOutOfFlowPosition(Position)) {
    Float = TLumoraElementFloat::None;
    // Has to be noted before the next line, as Blockified erases whether the box was inline-level.
    InlineBeforePositioned = IsInlineLevelDisplay(Display);
    Display = Blockified(Display);
  } else if (Float != TLumoraElementFloat::None) {
    Display = Blockified(Display);
  } else if (parent) {
    // Replaced content in the normal flow has dimensions of its own, so it is laid out as an
    // atomic inline box. Floated and positioned ones were already turned into blocks above.
    if (Display == TLumoraDisplay::Inline && element.IsReplacedContent())
      Display = TLumoraDisplay::InlineBlock;
  } else {
    // An element without a parent is the root and must be block-level, and a list item becomes a
    // plain block as well.
    Display = Blockified(Display);
    if (Display == TLumoraDisplay::ListItem) Display = TLumoraDisplay::Block;
  }

  ComputeFont(*this, element, document);
  // Only now are the element's own metrics known, so an em in a calc() refers to its own font size
  // here, unlike in font-size. The length reads below depend on this having run.
  ReparseAllViewportCalc(element.GetStyle(), CalcContext(FontMetrics.FontSize, FontMetrics.XHeight,
                                                         FontMetrics.ChWidth, context));

  // Fetches a value and converts it in place, so target is a field of this object. An inherited
  // length comes from the parent's computed field.
  auto length = [&](int32_t id, bool inherited, const TLumoraCssLength& defaultValue,
                    TLumoraStyledElement::TLengthField field, TLumoraCssLength& target) {
    target = element.GetStyleLength(id, inherited, defaultValue, field);
    ResolveCssLengthToPx(target, FontMetrics, context);
  };
  length(psid_width, false, Auto, LengthOf<&TProps::Width>, Width);
  length(psid_height, false, Auto, LengthOf<&TProps::Height>, Height);
  length(psid_min_width, false, Auto, LengthOf<&TProps::MinWidth>, MinWidth);
  length(psid_min_height, false, Auto, LengthOf<&TProps::MinHeight>, MinHeight);
  length(psid_max_width, false, Auto, LengthOf<&TProps::MaxWidth>, MaxWidth);
  length(psid_max_height, false, Auto, LengthOf<&TProps::MaxHeight>, MaxHeight);
  length(psid_margin_left, false, Zero, LengthOf<&TProps::MarginLeft>, MarginLeft);
  length(psid_margin_right, false, Zero, LengthOf<&TProps::MarginRight>, MarginRight);
  length(psid_margin_top, false, Zero, LengthOf<&TProps::MarginTop>, MarginTop);
  length(psid_margin_bottom, false, Zero, LengthOf<&TProps::MarginBottom>, MarginBottom);
  length(psid_padding_left, false, Zero, LengthOf<&TProps::PaddingLeft>, PaddingLeft);
  length(psid_padding_right, false, Zero, LengthOf<&TProps::PaddingRight>, PaddingRight);
  length(psid_padding_top, false, Zero, LengthOf<&TProps::PaddingTop>, PaddingTop);
  length(psid_padding_bottom, false, Zero, LengthOf<&TProps::PaddingBottom>, PaddingBottom);

  // One row per side: where the border is stored, its three property ids, and the accessors for
  // the matching side of the parent. A mismatch within a row would mix up sides without any
  // compile error.
  struct TSide {
    TLumoraCssBorder TLumoraCssBorders::*Side;
    int32_t ColorId, StyleId, WidthId;
    TLumoraStyledElement::TColorField ColorField;
    TLumoraStyledElement::TEnumField StyleField;
    TLumoraStyledElement::TLengthField WidthField;
  };
  using B = TLumoraCssBorders;
  static const TSide sides[4] = {
      {&B::Left, psid_border_left_color, psid_border_left_style, psid_border_left_width,
       BorderColorOf<&B::Left>, BorderStyleOf<&B::Left>, BorderWidthOf<&B::Left>},
      {&B::Right, psid_border_right_color, psid_border_right_style, psid_border_right_width,
       BorderColorOf<&B::Right>, BorderStyleOf<&B::Right>, BorderWidthOf<&B::Right>},
      {&B::Top, psid_border_top_color, psid_border_top_style, psid_border_top_width,
       BorderColorOf<&B::Top>, BorderStyleOf<&B::Top>, BorderWidthOf<&B::Top>},
      {&B::Bottom, psid_border_bottom_color, psid_border_bottom_style, psid_border_bottom_width,
       BorderColorOf<&B::Bottom>, BorderStyleOf<&B::Bottom>, BorderWidthOf<&B::Bottom>}};
  for (const TSide& side : sides)
    (CssBorders.*side.Side).Color =
        ComputeColor(*this, element, side.ColorId, false, Color, side.ColorField);
  // Styles are settled before the width loop, which depends on them.
  for (const TSide& side : sides)
    (CssBorders.*side.Side).Style =
        keyword(side.StyleId, false, TLumoraBorderStyle::None, side.StyleField);
  const TLumoraCssLength medium = TLumoraCssLength::Create(MediumBorderWidth, cssUnitsPx);
  for (const TSide& side : sides) {
    TLumoraCssBorder& border = CssBorders.*side.Side;
    border.Width = element.GetStyleLength(side.WidthId, false, medium, side.WidthField);
    // A side without a visible style takes no room, whatever width is declared: 5px with style
    // none ends as 0. This also drops the medium default of 3px on sides that declare nothing.
    if (IsNoBorder(border.Style)) border.Width = Zero;
  }
  for (const TSide& side : sides) ResolveBorderWidth(*this, (CssBorders.*side.Side).Width);

  // Every corner has separate horizontal and vertical radii, hence eight rows that pair a field
  // with its property id and parent accessor.
  struct TRadius {
    TLumoraCssLength TLumoraCssBorderRadii::*Field;
    int32_t Id;
    TLumoraStyledElement::TLengthField Source;
  };
  using R = TLumoraCssBorderRadii;
  static const TRadius radii[8] = {
      {&R::TopLeftX, psid_border_top_left_radius_x, RadiusOf<&R::TopLeftX>},
      {&R::TopLeftY, psid_border_top_left_radius_y, RadiusOf<&R::TopLeftY>},
      {&R::TopRightX, psid_border_top_right_radius_x, RadiusOf<&R::TopRightX>},
      {&R::TopRightY, psid_border_top_right_radius_y, RadiusOf<&R::TopRightY>},
      {&R::BottomLeftX, psid_border_bottom_left_radius_x, RadiusOf<&R::BottomLeftX>},
      {&R::BottomLeftY, psid_border_bottom_left_radius_y, RadiusOf<&R::BottomLeftY>},
      {&R::BottomRightX, psid_border_bottom_right_radius_x, RadiusOf<&R::BottomRightX>},
      {&R::BottomRightY, psid_border_bottom_right_radius_y, RadiusOf<&R::BottomRightY>}};
  for (const TRadius& radius : radii) {
    TLumoraCssLength& target = CssBorderRadii.*radius.Field;
    target = element.GetStyleLength(radius.Id, false, Zero, radius.Source);
    ResolveCssLengthToPx(target, FontMetrics, context);
  }

  TOutline outline;
  outline.Style = keyword(psid_outline_style, false, TLumoraBorderStyle::None,
                          GroupEnumOf<&TProps::Outline, &TOutline::Style>);
  // As with borders, an outline without a visible style has no width, even if one is declared or
  // inherited.
  if (IsNoBorder(outline.Style)) {
    outline.WidthPx = 0;
  } else if (element.GetStyle().GetProperty(psid_outline_width).Kind == pvInherit) {
    outline.WidthPx = parent ? parent->Outline().WidthPx : MediumBorderWidth;
  } else {
    // The parent's used width is a number, not a length: inherit is read
    // above.
    TLumoraCssLength width =
        element.GetStyleLength(psid_outline_width, false, medium, LengthOf<&TProps::Width>);
    outline.WidthPx = CssLengthToPx(width, FontMetrics, context);
  }
  outline.Color = ComputeColor(*this, element, psid_outline_color, false, Color,
                               GroupColorOf<&TProps::Outline, &TOutline::Color>);
  SetOutline(outline, parent);

  BorderCollapse = keyword(psid_border_collapse, true, TLumoraBorderCollapse::Separate,
                           EnumOf<&TProps::BorderCollapse>);
  TableLayout =
      keyword(psid_table_layout, false, TLumoraTableLayout::Auto, EnumOf<&TProps::TableLayout>);
  length(psid__lumora_border_spacing_x, true, Zero, LengthOf<&TProps::BorderSpacingX>,
         BorderSpacingX);
  length(psid__lumora_border_spacing_y, true, Zero, LengthOf<&TProps::BorderSpacingY>,
         BorderSpacingY);

  length(psid_left, false, Auto, LengthOf<&TProps::Left>, Left);
  length(psid_right, false, Auto, LengthOf<&TProps::Right>, Right);
  length(psid_top, false, Auto, LengthOf<&TProps::Top>, Top);
  length(psid_bottom, false, Auto, LengthOf<&TProps::Bottom>, Bottom);
  // Skips the length helper on purpose: a z-index is auto or a bare number, and there is nothing
  // to convert to pixels.
  ZIndex = element.GetStyleLength(psid_z_index, false, Auto, LengthOf<&TProps::ZIndex>);

  TGenerated generated;
  generated.Content = element.GetStyleString(psid_content, false, std::string(),
                                             GroupStringOf<&TProps::Generated, &TGenerated::Content>);
  generated.Cursor = element.GetStyleString(psid_cursor, true, "auto",
                                            GroupStringOf<&TProps::Generated, &TGenerated::Cursor>);
  SetGenerated(generated, parent);
  length(psid_text_indent, true, Zero, LengthOf<&TProps::TextIndent>, TextIndent);
  // The same property is read a second time. Above it gave the keyword alignment; here it gives
  // the length form, and the shift falls back to zero.
  length(psid_vertical_align, false, Zero, LengthOf<&TProps::VerticalAlignShift>,
         VerticalAlignShift);

  const float fontSize = GetFontSize();
  LineHeight = element.GetStyleLength(psid_line_height, true, Auto, LengthOf<&TProps::LineHeight>);
  // Automatic line height follows the font's own metrics, and LineHeight stays predefined, so a
  // child that inherits it uses the height of its own font.
  if (LineHeight.IsPredefined()) {
    LineHeightPx = FontMetrics.Height;
  } else if (LineHeight.Units() == cssUnitsNone) {
    // The bare factor is kept in LineHeight, so children multiply it by their own size: 1.5 gives
    // 24 at size 16, and a child at size 32 gets 48.
    LineHeightPx = LineHeight.Value() * fontSize;
  } else {
    LineHeightPx = LineHeight.Units() == cssUnitsPercentage
                       ? LineHeight.Value() / 100 * fontSize
                       : CssLengthToPx(LineHeight, FontMetrics, context);
    // Percentages and lengths are frozen to pixels before children can inherit them: 150% at size
    // 16 is stored as 24px, and a child at size 32 still gets 24.
    LineHeight.SetValue(LineHeightPx, cssUnitsPx);
  }

  ListStyleType = keyword(psid_list_style_type, true, TLumoraListStyleType::Disc,
                          EnumOf<&TProps::ListStyleType>);
  ListStylePosition = keyword(psid_list_style_position, true, TLumoraListStylePosition::Outside,
                              EnumOf<&TProps::ListStylePosition>);
  TListImage listImage;
  listImage.Image = element.GetStyleString(psid_list_style_image, true, std::string(),
                                           GroupStringOf<&TProps::ListImage, &TListImage::Image>);
  // The base address matters only together with an image, so it stays empty when none is set.
  if (!listImage.Image.empty()) {
    listImage.BaseUrl =
        element.GetStyleString(psid_list_style_image_baseurl, true, std::string(),
                               GroupStringOf<&TProps::ListImage, &TListImage::BaseUrl>);
    if (context.Container)
      context.Container->LoadImage(listImage.Image, listImage.BaseUrl, true);
  }
  SetListImage(listImage, parent);
  Opacity = element.GetStyleNumber(psid_opacity, false, 1, NumberOf<&TProps::Opacity>);
  AspectRatio = element.GetStyleNumber(psid_aspect_ratio, false, 0, NumberOf<&TProps::AspectRatio>);

  ComputeBackground(*this, element);
  ComputeFlex(*this, element);
  // Changes one field of the group that ComputeFlex stored and puts the whole group back. Order is
  // read for any element, whatever its parent's display, and ComputeGrid keeps it because it
  // reloads this same group.
  TFlex withOrder = Flex();
  withOrder.Order =
      element.GetStyleEnum(psid_order, false, 0, GroupEnumOf<&TProps::Flex, &TFlex::Order>);
  SetFlex(withOrder, parent);
  ComputeGrid(*this, element);
}

}  // namespace lumora
