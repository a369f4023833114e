// The computed style of an element: its fields are what the document model,
// layout, painting and the SVG renderer read. Elements whose styles are equal
// hold one immutable object between them (copy on write), and the groups of
// rarely set properties live in shared sub-objects that most styles leave
// null, which reads as the group's defaults.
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
#include "render/css/CssObjectPool.h"
#include "render/css/SharedStyle.h"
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

// Flex and grid alignment, the flex item values, order and the gaps.
struct TLumoraFlexStyle : TLumoraRefCounted {
  TLumoraFlexDirection Direction = TLumoraFlexDirection::Row;
  TLumoraFlexWrap Wrap = TLumoraFlexWrap::Nowrap;
  TLumoraJustifyContent JustifyContent = TLumoraJustifyContent::FlexStart;
  TLumoraSelfAlign AlignItems = TLumoraSelfAlign::Stretch;
  TLumoraSelfAlign AlignSelf = TLumoraSelfAlign::Auto;
  TLumoraAlignContent AlignContent = TLumoraAlignContent::Stretch;
  TLumoraSelfAlign JustifyItems = TLumoraSelfAlign::Normal;
  TLumoraSelfAlign JustifySelf = TLumoraSelfAlign::Auto;
  TLumoraCssLength Basis;
  TLumoraCssLength RowGap;
  TLumoraCssLength ColumnGap;
  float Grow = 0;
  float Shrink = 1;
  int32_t Order = 0;
};

// Grid containers' track lists (empty: none) and grid items' lines.
struct TLumoraGridStyle : TLumoraRefCounted {
  TLumoraCssLengthList TemplateColumns;
  TLumoraCssLengthList TemplateRows;
  TLumoraCssLength ColumnStart;
  TLumoraCssLength ColumnEnd;
  TLumoraCssLength RowStart;
  TLumoraCssLength RowEnd;
};

struct TLumoraGeneratedStyle : TLumoraRefCounted {
  std::string Content;
  std::string Cursor;
};

struct TLumoraDecorationStyle : TLumoraRefCounted {
  int32_t Line = 0;  // bits: 1 underline, 2 overline, 4 line-through
  TLumoraTextDecorationStyle Style = TLumoraTextDecorationStyle::Solid;
  TLumoraWebColor Color;
  TLumoraCssLength Thickness;  // auto;from-font
  std::string EmphasisStyle;
  TLumoraWebColor EmphasisColor;
  int32_t EmphasisPosition = 0;
};

struct TLumoraOutlineStyle : TLumoraRefCounted {
  float WidthPx = 0;
  TLumoraBorderStyle Style = TLumoraBorderStyle::None;
  TLumoraWebColor Color;
};

struct TLumoraListImageStyle : TLumoraRefCounted {
  std::string Image;
  std::string BaseUrl;
};

struct TLumoraBackgroundStyle : TLumoraRefCounted {
  TLumoraBackground Value;
};

// Field by field, colours with their currentcolor marker; a NaN is unequal
// to itself, which only costs a copy.
bool operator==(const TLumoraFlexStyle& a, const TLumoraFlexStyle& b);
bool operator==(const TLumoraGridStyle& a, const TLumoraGridStyle& b);
bool operator==(const TLumoraGeneratedStyle& a, const TLumoraGeneratedStyle& b);
bool operator==(const TLumoraDecorationStyle& a, const TLumoraDecorationStyle& b);
bool operator==(const TLumoraOutlineStyle& a, const TLumoraOutlineStyle& b);
bool operator==(const TLumoraListImageStyle& a, const TLumoraListImageStyle& b);

// The background of a style without background declarations.
bool IsDefaultBackground(const TLumoraBackground& background);

class TLumoraCssProperties : public TLumoraRefCounted {
 public:
  // Made by the thousand for a large page.
  LUMORA_CSS_POOLED_OBJECT
  TLumoraCssProperties() = default;
  // A copy shares the groups, which are never written in place.
  TLumoraCssProperties(const TLumoraCssProperties&) = default;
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

  // The groups; a null group reads as its defaults.
  const TLumoraFlexStyle& Flex() const;
  const TLumoraGridStyle& Grid() const;
  const TLumoraGeneratedStyle& Generated() const;
  const TLumoraDecorationStyle& Decoration() const;
  const TLumoraOutlineStyle& Outline() const;
  const TLumoraListImageStyle& ListImage() const;
  // Transparent, without images, one layer of each per-layer default.
  const TLumoraBackground& Background() const;

  // Group writers: the group becomes null when the value is the defaults,
  // the parent's own group when it equals the parent's, else a group of its
  // own. parent may be null.
  void SetFlex(const TLumoraFlexStyle& value, const TLumoraCssProperties* parent);
  void SetGrid(const TLumoraGridStyle& value, const TLumoraCssProperties* parent);
  void SetGenerated(const TLumoraGeneratedStyle& value, const TLumoraCssProperties* parent);
  void SetDecoration(const TLumoraDecorationStyle& value, const TLumoraCssProperties* parent);
  void SetOutline(const TLumoraOutlineStyle& value, const TLumoraCssProperties* parent);
  void SetListImage(const TLumoraListImageStyle& value, const TLumoraCssProperties* parent);
  // Null when the background is the default one.
  void SetBackground(TLumoraRef<TLumoraBackgroundStyle> background);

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
  // An absolutely or fixed positioned box whose display was inline-level
  // before positioning made it block-level: its static position is where
  // the line has come to, not the start of a new line.
  bool InlineBeforePositioned = false;
  TLumoraCssLength Width;
  TLumoraCssLength Height;
  TLumoraCssLength MinWidth;
  TLumoraCssLength MinHeight;
  TLumoraCssLength MaxWidth;
  TLumoraCssLength MaxHeight;
  TLumoraCssLength TextIndent;
  // A vertical-align length or percentage (of the line height) that raises
  // the box; VerticalAlign is then baseline.
  TLumoraCssLength VerticalAlignShift;
  TLumoraCssLength BorderSpacingX;
  TLumoraCssLength BorderSpacingY;
  TLumoraCssLength FontSize;
  TLumoraCssLength FontWeight;
  TLumoraCssLength ZIndex;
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
  TLumoraWebColor Color;
  float Opacity = 1;
  float AspectRatio = 0;  // width / height; 0 is none
  uint64_t FontHandle = 0;
  std::string FontFamily;
  TLumoraFontMetrics FontMetrics;
  // normal is keyword 0; a plain number stays a factor that children
  // inherit; anything else is px.
  TLumoraCssLength LineHeight;
  float LineHeightPx = 0;
  // Set only while Compute runs.
  const TLumoraComputeContext* ComputeContext = nullptr;

 private:
  TLumoraRef<const TLumoraFlexStyle> FFlex;
  TLumoraRef<const TLumoraGridStyle> FGrid;
  TLumoraRef<const TLumoraGeneratedStyle> FGenerated;
  TLumoraRef<const TLumoraDecorationStyle> FDecoration;
  TLumoraRef<const TLumoraOutlineStyle> FOutline;
  TLumoraRef<const TLumoraListImageStyle> FListImage;
  TLumoraRef<TLumoraBackgroundStyle> FBackground;
};

}  // namespace lumora
