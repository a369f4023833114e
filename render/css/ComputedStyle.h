// The computed style of one element, owned by the element: its fields are
// what the document model, layout, painting and the SVG renderer read.
// Keyword fields hold their family's keyword (StyleKeywords.h), whose value
// is the keyword's 0-based index in the property's keyword list.
//
// After Compute every length is a keyword, a percentage, a calc length, fr,
// a plain number or px; the other units have been converted to px. FontSize
// and FontWeight are plain numbers, and TextDecorationThickness, ZIndex and
// the grid lines stay as declared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/css/CssBackground.h"
#include "render/css/StyleKeywords.h"
#include "render/css/UsedBorders.h"
#include "render/foundation/CssLength.h"
#include "render/foundation/FontDescription.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"

namespace lumora {

class TLumoraFontSource;
class TLumoraStyledElement;

// Keyword 0 of the length properties: auto, none or normal by property.
inline constexpr int32_t KeywordAuto = 0;

// The container's services that computing a style needs. The document
// container implements them.
class TLumoraStyleEnvironment {
 public:
  virtual ~TLumoraStyleEnvironment() = default;
  virtual float PtToPx(float points) = 0;
  virtual float GetDefaultFontSize() = 0;
  virtual std::string GetDefaultFontName() = 0;
  virtual void GetMediaFeatures(TLumoraMediaFeatures& media) = 0;
  virtual void LoadImage(const std::string& src, const std::string& baseUrl,
                         bool redrawOnReady) = 0;
};

// The environment of one style computation.
struct TLumoraComputeContext {
  TLumoraStyleEnvironment* Container = nullptr;
  float RootFontSize = 0;      // what rem refers to
  TLumoraMediaFeatures Media;  // Width and Height: the viewport of vw and vh

  // The root's font size when the root has been computed, else the
  // container's default (16 without a container).
  static void Init(TLumoraStyledElement& element, TLumoraComputeContext& context);
};

// A keyword gives 0; a percentage comes back as its bare number, for the
// caller to resolve against its base.
float CssLengthToPx(const TLumoraCssLength& length, const TLumoraFontMetrics& metrics,
                    const TLumoraComputeContext& context);
// Converts every unit but none, %, px, fr and calc to px in place.
void ResolveCssLengthToPx(TLumoraCssLength& length, const TLumoraFontMetrics& metrics,
                          const TLumoraComputeContext& context);

class TLumoraCssProperties {
 public:
  TLumoraCssProperties();
  ~TLumoraCssProperties();
  TLumoraCssProperties(const TLumoraCssProperties&) = delete;
  TLumoraCssProperties& operator=(const TLumoraCssProperties&) = delete;

  // Fills every field from the element's declarations, its parent's
  // computed style and the defaults (ComputeStyle.cpp). The parent must
  // have been computed; document may be null.
  void Compute(TLumoraStyledElement& element, TLumoraFontSource* document);

  // 0 while FontSize is a keyword.
  float GetFontSize() const { return FontSize.Value(); }
  void SetFontSize(float size) { FontSize.SetValue(size, cssUnitsNone); }
  // The larger of the font height and LineHeightPx; the font height on a
  // tie or when either is not a number.
  float GetLineHeight() const;
  // Clamped to the 32-bit range without its lowest value; auto is 0.
  int32_t GetZIndex() const;

  TLumoraCssPosition Position = TLumoraCssPosition::Static;
  TLumoraDisplay Display = TLumoraDisplay::Inline;
  TLumoraVisibility Visibility = TLumoraVisibility::Visible;
  TLumoraTextAlign TextAlign = TLumoraTextAlign::Left;
  TLumoraCssOverflow Overflow = TLumoraCssOverflow::Visible;
  TLumoraWhiteSpace WhiteSpace = TLumoraWhiteSpace::Normal;
  uint8_t Appearance = 0;
  TLumoraBoxSizing BoxSizing = TLumoraBoxSizing::ContentBox;
  TLumoraVerticalAlign VerticalAlign = TLumoraVerticalAlign::Baseline;
  TLumoraElementFloat Float = TLumoraElementFloat::None;
  TLumoraElementClear Clear = TLumoraElementClear::None;
  TLumoraTextTransform TextTransform = TLumoraTextTransform::None;
  TLumoraOverflowWrap OverflowWrap = TLumoraOverflowWrap::Normal;
  TLumoraBorderCollapse BorderCollapse = TLumoraBorderCollapse::Separate;
  TLumoraTableLayout TableLayout = TLumoraTableLayout::Auto;
  TLumoraCaptionSide CaptionSide = TLumoraCaptionSide::Top;
  TLumoraListStyleType ListStyleType = TLumoraListStyleType::None;
  TLumoraListStylePosition ListStylePosition = TLumoraListStylePosition::Outside;
  uint8_t FontStyle = 0;  // normal;italic
  uint8_t FontVariant = 0;
  TLumoraFlexDirection FlexDirection = TLumoraFlexDirection::Row;
  TLumoraFlexWrap FlexWrap = TLumoraFlexWrap::Nowrap;
  TLumoraJustifyContent JustifyContent = TLumoraJustifyContent::FlexStart;
  TLumoraSelfAlign AlignItems = TLumoraSelfAlign::Stretch;
  TLumoraSelfAlign AlignSelf = TLumoraSelfAlign::Auto;
  TLumoraAlignContent AlignContent = TLumoraAlignContent::Stretch;
  TLumoraSelfAlign JustifyItems = TLumoraSelfAlign::Normal;
  TLumoraSelfAlign JustifySelf = TLumoraSelfAlign::Auto;
  TLumoraCssLength Width;
  TLumoraCssLength Height;
  TLumoraCssLength MinWidth;
  TLumoraCssLength MinHeight;
  TLumoraCssLength MaxWidth;
  TLumoraCssLength MaxHeight;
  TLumoraCssLength TextIndent;
  TLumoraCssLength BorderSpacingX;
  TLumoraCssLength BorderSpacingY;
  TLumoraCssLength FontSize;
  TLumoraCssLength FontWeight;
  TLumoraCssLength TextDecorationThickness;  // auto;from-font
  TLumoraCssLength ZIndex;
  TLumoraCssLength FlexBasis;
  TLumoraCssLength RowGap;
  TLumoraCssLength ColumnGap;
  std::unique_ptr<TLumoraCssLengthList> GridTemplateColumns;
  std::unique_ptr<TLumoraCssLengthList> GridTemplateRows;
  TLumoraCssLength GridColumnStart;
  TLumoraCssLength GridColumnEnd;
  TLumoraCssLength GridRowStart;
  TLumoraCssLength GridRowEnd;
  TLumoraCssLength MarginLeft;
  TLumoraCssLength MarginRight;
  TLumoraCssLength MarginTop;
  TLumoraCssLength MarginBottom;
  TLumoraCssLength PaddingLeft;
  TLumoraCssLength PaddingRight;
  TLumoraCssLength PaddingTop;
  TLumoraCssLength PaddingBottom;
  TLumoraCssBorders CssBorders;
  TLumoraCssBorderRadii CssBorderRadii;
  TLumoraCssLength Left;
  TLumoraCssLength Top;
  TLumoraCssLength Right;
  TLumoraCssLength Bottom;
  float OutlineWidthPx = 0;
  TLumoraBorderStyle OutlineStyle = TLumoraBorderStyle::None;
  TLumoraWebColor OutlineColor;
  TLumoraWebColor Color;
  TLumoraWebColor TextDecorationColor;
  TLumoraWebColor TextEmphasisColor;
  float Opacity = 1;
  float FlexGrow = 0;
  float FlexShrink = 1;
  float AspectRatio = 0;           // width / height; 0 is none
  int32_t TextDecorationLine = 0;  // bits: 1 underline, 2 overline, 4 line-through
  int32_t Order = 0;
  uint64_t FontHandle = 0;
  std::string FontFamily;
  TLumoraFontMetrics FontMetrics;
  TLumoraTextDecorationStyle TextDecorationStyle = TLumoraTextDecorationStyle::Solid;
  std::string TextEmphasisStyle;
  int32_t TextEmphasisPosition = 0;
  std::unique_ptr<TLumoraBackground> Background;
  std::string ListStyleImage;
  std::string ListStyleImageBaseUrl;
  std::string Content;
  std::string Cursor;
  // normal is keyword 0; a plain number stays a factor that children
  // inherit; anything else is px.
  TLumoraCssLength LineHeight;
  float LineHeightPx = 0;
  // Set only while Compute runs.
  const TLumoraComputeContext* ComputeContext = nullptr;
};

}  // namespace lumora
