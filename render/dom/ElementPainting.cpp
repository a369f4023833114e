// A tagged element paints its background layers, borders and outline
// through the document container; an inline element (or a table row) does
// so per line fragment and adds its text decorations; a list item then
// draws its marker.

#include "render/dom/ElementPainting.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "render/dom/HtmlTag.h"
#include "render/dom/ListMarkers.h"
#include "render/layout/RenderItem.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// Bits of the decoration's Line value; several may be set at once, and each draws its own line.
constexpr uint8_t DecorationUnderline = 1, DecorationOverline = 2, DecorationLineThrough = 4;

// Depends on the enum's order: every style up to Square counts as a bullet and the later ones as
// text, so a new style must be placed on the right side of Square.
bool IsBulletType(TLumoraListStyleType type) { return type <= TLumoraListStyleType::Square; }

void RoundLayerBoxes(TLumoraBackgroundLayer& layer) {
  layer.BorderBox.RoundToPixels();
  layer.ClipBox.RoundToPixels();
  layer.OriginBox.RoundToPixels();
}

// The layers bottom first: the colour layer, then images from the last.
template <typename TAdjust>
void DrawBackgroundLayers(const TLumoraBackground& background, const TLumoraPosition& contentBox,
                          const TLumoraBackgroundBox& box, TLumoraContainer& container,
                          const TLumoraWebColor& currentColor, TAdjust adjust) {
  // A layer for which GetLayer returns false is skipped. The adjust step runs after the layer is
  // filled in and before it is drawn, so it can override the boxes and radii.
  for (int32_t i = background.LayerCount() - 1; i >= 0; --i) {
    TLumoraBackgroundLayer layer;
    if (!background.GetLayer(i, contentBox, box, &container, layer)) continue;
    adjust(layer);
    background.DrawLayer(0, i, layer, container, currentColor);
  }
}

// The element's borders and radii as one line fragment of it shows them:
// the left side only on the element's first fragment, the right side only
// on its last (an inline split around blocks has fragments in each piece).
void CutToFragment(TLumoraCssBorders& borders, TLumoraCssBorderRadii& radii, bool first,
                   bool last) {
  // Top and bottom borders stay on each fragment. Of three fragments the first keeps the left
  // side, the last the right side, and the middle one neither. Radii go with their side, or an
  // open end would still be drawn rounded.
  if (!first) {
    borders.Left = TLumoraCssBorder();
    radii.TopLeftX = radii.TopLeftY = radii.BottomLeftX = radii.BottomLeftY = TLumoraCssLength();
  }
  if (!last) {
    borders.Right = TLumoraCssBorder();
    radii.TopRightX = radii.TopRightY = radii.BottomRightX = radii.BottomRightY =
        TLumoraCssLength();
  }
}

// The decorations of one inline fragment run under text and inline children
// and leave gaps under replaced children; left moves along as gaps open.
class TDecorationWalk {
 public:
  // Holds references to the container and style, so it must not outlive the drawing of its
  // fragment. The first stretch starts at the fragment's left content edge.
  TDecorationWalk(TLumoraContainer& container, const TLumoraCssProperties& css,
                  const TLumoraPosition& content, float x, float y)
      : FContainer(container), FCss(css), FContent(content), FX(x), FY(y), FLeft(content.X) {}

  // Draws each stretch left of a replaced child and moves FLeft past that child. With content from
  // 0 to 100, an image from 30 to 50 and the next sibling at 55, it draws 0 to 30 and leaves FLeft
  // at 55; Finish then draws 55 to 100.
  void Walk(const TLumoraRenderItem& item) {
    const auto& children = item.Children;
    for (size_t i = 0; i < children.size(); ++i) {
      const TLumoraRenderItem& child = *children[i];
      if (!child.Element) continue;
      // An inline box's own rectangle says nothing (its fragments are kept
      // apart), so its children decide where it takes part.
      if (!child.Element->IsReplaced() &&
          child.Element->GetCss().Display == TLumoraDisplay::Inline) {
        // The nested walk shares FLeft, so a gap opened deep inside also counts for the stretches
        // that follow outside.
        Walk(child);
        continue;
      }
      const TLumoraPosition box = Shifted(child);
      // The children of all lines are visited for each fragment, so those of other lines are
      // sorted out here. Boxes that merely touch an edge do not count.
      if (!(box.Right() > FContent.X && box.X < FContent.Right() && OnThisLine(box))) continue;
      if (!child.Element->IsReplaced()) continue;
      float end = FContent.Right();
      if (i + 1 < children.size()) {
        const TLumoraPosition next = Shifted(*children[i + 1]);
        // The gap runs on to the next sibling on this line, but never ends before the child's own
        // right edge, even if the sibling overlaps it.
        if (OnThisLine(next)) end = std::max(box.Right(), next.X);
      }
      Segment(FLeft, box.X);
      FLeft = end;
    }
  }

  // Has to follow Walk: it draws what remains right of the last gap, which is the entire line when
  // there was no replaced child.
  void Finish() { Segment(FLeft, FContent.Right()); }

 private:
  // Works on a copy, so the laid-out position stays as it was.
  TLumoraPosition Shifted(const TLumoraRenderItem& item) const {
    TLumoraPosition box = item.Pos;
    box.X += FX;
    box.Y += FY;
    return box;
  }
  bool OnThisLine(const TLumoraPosition& box) const {
    return box.Y < FContent.Bottom() && box.Bottom() > FContent.Y;
  }
  // Empty or reversed stretches draw nothing, as when a replaced child stands at the very start or
  // two gaps meet.
  void Segment(float x1, float x2) {
    if (x1 < x2) DrawDecorationLines(FContainer, FCss, x1, x2, FContent.Y);
  }

  TLumoraContainer& FContainer;
  const TLumoraCssProperties& FCss;
  const TLumoraPosition FContent;
  const float FX, FY;
  // Where the next stretch begins: the content's left edge at first, then the end of the latest
  // gap.
  float FLeft;
};

// The whole text must be a plain number: "12" gives 12, while "12a", "+3" or a number too large
// for 32 bits gives 0, the same as a missing attribute.
int32_t ListIndexOf(const TLumoraHtmlTag& element) {
  const std::string text = element.GetAttribute("list_index", "0");
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

TLumoraPosition ContentBoxAt(const TLumoraRenderItem& item, float x, float y) {
  TLumoraPosition box = item.Pos;
  box.X += x;
  box.Y += y;
  return box;
}

// Margins are left out. A content width of 100 with 10 of padding and 2 of border on each side
// gives 124.
TLumoraPosition BorderBoxOf(const TLumoraPosition& contentBox, const TLumoraRenderItem& item) {
  TLumoraPosition box = contentBox;
  box.Inflate(item.Padding());
  box.Inflate(item.Borders());
  return box;
}

TLumoraBackgroundBox BackgroundBoxOf(const TLumoraElement& element, const TLumoraRenderItem& item) {
  TLumoraBackgroundBox box;
  box.Padding = item.Padding();
  box.Borders = item.Borders();
  box.IsRoot = element.IsRoot();
  const TLumoraCssBorderRadii& radii = element.GetCss().CssBorderRadii;
  // The radii are worked out later, when the size of the box is known. The function refers to the
  // element's own style, so the returned box must not be used after that style is gone.
  box.CalcRadii = [&radii](float width, float height, TLumoraBorderRadii& out) {
    radii.Calc(out, width, height);
  };
  return box;
}

// The top argument is the top of the text, from which the font's metrics place the lines. With top
// 10, ascent 12 and x-height 6 the underline lies at 24, the overline at 10 and the line through
// at 19.
void DrawDecorationLines(TLumoraContainer& container, const TLumoraCssProperties& css, float x1,
                         float x2, float top) {
  const TLumoraDecorationStyle& decoration = css.Decoration();
  const TLumoraWebColor color = decoration.Color.IsCurrentColor ? css.Color : decoration.Color;
  const TLumoraFontMetrics& metrics = css.FontMetrics;
  auto line = [&](float y) { container.DrawLine(0, x1, y, x2, y, color, 1.0f, decoration.Style); };
  if (decoration.Line & DecorationUnderline) line(top + metrics.Ascent + 2);
  if (decoration.Line & DecorationOverline) line(top);
  if (decoration.Line & DecorationLineThrough) line(top + metrics.Ascent - metrics.XHeight / 2);
}

// The background comes first so that the marker lies over it. A list item with neither a marker
// style nor a marker image stops after its background.
void TLumoraHtmlTag::Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) {
  DrawBackground(x, y, clip, item);
  if (!item || Css->Display != TLumoraDisplay::ListItem) return;
  if (Css->ListStyleType == TLumoraListStyleType::None && Css->ListImage().Image.empty()) return;
  TLumoraContainer* container = GetContainer();
  if (!container) return;
  const TLumoraPosition content = ContentBoxAt(*item, x, y);
  const bool clipped = Css->Overflow != TLumoraCssOverflow::Visible;
  if (clipped) {
    const TLumoraPosition border = BorderBoxOf(content, *item);
    // Radii are defined on the border box, so they are calculated there and then shrunk by borders
    // and padding to fit the content box used as the clip.
    TLumoraBorderRadii radii;
    Css->CssBorderRadii.Calc(radii, border.Width, border.Height);
    radii.Shrink(item->Borders());
    radii.Shrink(item->Padding());
    container->SetClip(content, radii);
  }
  DrawListMarker(content, *item);
  // Must pair with the SetClip above; a return added between the two would leave the clip on for
  // whatever is painted next.
  if (clipped) container->DelClip();
}

void TLumoraHtmlTag::DrawBackground(float x, float y, const TLumoraPosition* clip,
                                    TLumoraRenderItem* item) {
  // DrawFragments and DrawBox dereference the container unchecked and rely on this test.
  if (!item || !GetContainer()) return;
  const TLumoraDisplay display = Css->Display;
  if (display == TLumoraDisplay::Inline || display == TLumoraDisplay::TableRow)
    DrawFragments(x, y, clip, *item);
  else
    DrawBox(x, y, clip, *item);
}

void TLumoraHtmlTag::DrawFragments(float x, float y, const TLumoraPosition* clip,
                                   TLumoraRenderItem& item) {
  TLumoraContainer& container = *GetContainer();
  const TLumoraBackground* background = GetBackground(false);
  const bool decorated =
      Css->Decoration().Line != 0 &&
      std::any_of(Children.begin(), Children.end(),
                  [](TLumoraElement* child) { return !child->IsReplaced() && !child->IsSpace(); });
  // Most spans and rows paint nothing of their own: their fragments are not
  // even gathered.
  if (!background && !Css->CssBorders.HasWidth() && !decorated) return;
  TLumoraPositionList fragments;
  // The fragments are relative to the same origin as the item, hence the shift by x and y below.
  item.GetInlineBoxes(fragments);
  const TLumoraBackgroundBox layerBox = BackgroundBoxOf(*this, item);

  for (size_t i = 0; i < fragments.size(); ++i) {
    TLumoraPosition border = fragments[i];
    border.X += x;
    border.Y += y;
    // Fragments include the margins, which are taken off to reach the border box. First and last
    // are judged by index in the full list, so skipping a fragment outside the clip does not
    // change which one gets the end sides.
    border.Deflate(SidesOfPiece(item.Margins(), i == 0, i + 1 == fragments.size()));
    if (clip && !border.Intersects(*clip)) continue;
    TLumoraPosition content = border;
    content.Deflate(item.Borders());
    content.Deflate(item.Padding());

    // Copies, because CutToFragment clears sides and the element's own style must stay whole for
    // the other fragments.
    TLumoraCssBorders cssBorders = Css->CssBorders;
    TLumoraCssBorderRadii cssRadii = Css->CssBorderRadii;
    CutToFragment(cssBorders, cssRadii, i == 0 && !item.ContinuesBefore,
                  i + 1 == fragments.size() && !item.ContinuesAfter);
    TLumoraBorderRadii radii;
    // Calculated after the cut, so corners at an open end come out without a radius.
    cssRadii.Calc(radii, border.Width, border.Height);

    if (background)
      DrawBackgroundLayers(*background, content, layerBox, container, Css->Color,
                           [&](TLumoraBackgroundLayer& layer) {
                             // Replaces the radii the layer came with, which know nothing of the
                             // cut ends.
                             layer.BorderRadius = radii;
                             RoundLayerBoxes(layer);
                           });
    // Asked of the cut borders: a middle fragment of an element with only left and right borders
    // has none left to draw.
    if (cssBorders.HasWidth()) {
      TLumoraBorders borders;
      borders.Assign(cssBorders);
      borders.Radii = radii;
      TLumoraPosition box = border;
      box.RoundToPixels();
      container.DrawBorders(0, borders, box, false);
    }
    if (decorated) {
      // A fresh walk for each fragment, since FLeft must start again at that line's left edge. It
      // gets the unrounded content box.
      TDecorationWalk walk(container, *Css, content, x, y);
      walk.Walk(item);
      walk.Finish();
    }
  }
}

// Paints from the bottom up: background layers, borders, then the outline. The order is what puts
// the outline over the borders.
void TLumoraHtmlTag::DrawBox(float x, float y, const TLumoraPosition* clip,
                             TLumoraRenderItem& item) {
  TLumoraContainer& container = *GetContainer();
  TLumoraPosition content = ContentBoxAt(item, x, y);
  TLumoraPosition border = BorderBoxOf(content, item);
  // The root always paints: its background fills the whole canvas. An
  // outline reaches past the border box, into the clip when the box does not.
  if (clip && !IsRoot()) {
    TLumoraPosition painted = border;
    const float outline = Css->Outline().WidthPx;
    // With an outline of 3, a box that ends 2 short of the clip is still painted, because its
    // outline reaches 1 into it.
    if (outline > 0) painted.Inflate({outline, outline, outline, outline});
    if (!painted.Intersects(*clip)) return;
  }
  // A table's caption is not part of the table's painted box.
  const float top = item.GetDrawTopInset(), cut = top + item.GetDrawBottomInset();
  // Both boxes shrink alike. With a top inset of 30 and a bottom inset of 10, a border box at 50
  // with height 200 moves to 80 with height 160, so its bottom goes from 250 to 240.
  for (TLumoraPosition* box : {&content, &border}) {
    box->Y += top;
    box->Height -= cut;
  }

  if (const TLumoraBackground* background = GetBackground(false)) {
    const bool rootInClip = IsRoot() && clip;
    DrawBackgroundLayers(*background, content, BackgroundBoxOf(*this, item), container, Css->Color,
                         [&](TLumoraBackgroundLayer& layer) {
                           // The painted area becomes the clip, but the origin moves only for
                           // fixed backgrounds; others keep their images placed by the root's own
                           // box. Rounding comes last so that the replaced boxes are rounded too.
                           if (rootInClip) {
                             layer.BorderBox = layer.ClipBox = *clip;
                             if (layer.Attachment == bgAttachmentFixed) layer.OriginBox = *clip;
                           }
                           // An image reaching past the painting area stays where
                           // its position puts it and is clipped there, as cover
                           // and large pictures are in a browser.
                           RoundLayerBoxes(layer);
                         });
  }

  if (Css->CssBorders.HasWidth()) {
    TLumoraPosition box = border;
    box.RoundToPixels();
    TLumoraBorders borders;
    borders.Assign(Css->CssBorders);
    // The radii follow the rounded box, the one that is handed to DrawBorders.
    Css->CssBorderRadii.Calc(borders.Radii, box.Width, box.Height);
    container.DrawBorders(0, borders, box, IsRoot());
  }

  const TLumoraOutlineStyle& outline = Css->Outline();
  if (outline.Style != TLumoraBorderStyle::None && outline.Style != TLumoraBorderStyle::Hidden &&
      outline.WidthPx > 0) {
    TLumoraBorders borders;
    borders.Init(outline.WidthPx, outline.Style, outline.Color);
    TLumoraPosition box = border;
    // Growing the box by the outline's width puts the line wholly outside the border box: a box
    // 100 wide with an outline of 3 is drawn 106 wide. Layout is not affected.
    box.Inflate({outline.WidthPx, outline.WidthPx, outline.WidthPx, outline.WidthPx});
    box.RoundToPixels();
    container.DrawBorders(0, borders, box, false);
  }
}

// Places the marker in steps: a default spot by marker kind, then the image's size, then the shift
// for outside markers. Each step may overwrite the one before, so their order matters. Last, the
// container draws the marker, or its number is drawn here as text.
void TLumoraHtmlTag::DrawListMarker(const TLumoraPosition& contentBox, TLumoraRenderItem& item) {
  TLumoraContainer* container = GetContainer();
  if (!container) return;
  const TLumoraCssProperties& css = *Css;
  TLumoraListMarker marker;
  TLumoraSize image;
  if (!css.ListImage().Image.empty()) {
    marker.Image = css.ListImage().Image;
    marker.BaseUrl = css.ListImage().BaseUrl;
    container->GetImageSize(marker.Image, marker.BaseUrl, image);
  }
  const float fontSize = css.GetFontSize();
  const bool bullet = IsBulletType(css.ListStyleType);
  marker.Pos.X = contentBox.X;
  marker.Pos.Width = fontSize / 3;
  marker.Color = css.Color;
  marker.MarkerType = static_cast<uint8_t>(css.ListStyleType);
  marker.Font = css.FontHandle;
  if (bullet) {
    marker.Pos.Height = fontSize / 3;
    // Centres the bullet on the first line. With content at 100, a line height of 24 and a font
    // size of 15, the bullet is 5 high and starts at 109.5.
    marker.Pos.Y = contentBox.Y + css.LineHeightPx / 2 - marker.Pos.Height / 2;
    marker.Index = -1;
  } else {
    // The first baseline counts from the item's margin edge, so the top margin, border and padding
    // are taken off before adding the content's top. A baseline of 40 with 10, 1 and 4 above the
    // content lies 25 below the content's top.
    const float baseline = item.GetFirstBaseline() + contentBox.Y -
                           (item.Margins().Top + item.Padding().Top + item.Borders().Top);
    marker.Pos.Y = baseline - css.FontMetrics.Ascent;
    marker.Pos.Height = css.FontMetrics.Height;
    marker.Index = ListIndexOf(*this);
  }

  // Applies only when both sizes are known to be non-zero; otherwise the default box stays.
  if (image.Width != 0 && image.Height != 0) {
    if (marker.Pos.Y + image.Height > contentBox.Bottom())
      marker.Pos.Y = contentBox.Bottom() - image.Height;
    // A wider image grows to the left and keeps the right edge: a box at 20 of width 5 with an
    // image 12 wide moves to 13, still ending at 25.
    if (image.Width > marker.Pos.Width) marker.Pos.X -= image.Width - marker.Pos.Width;
    marker.Pos.Width = image.Width;
    marker.Pos.Height = image.Height;
  }

  if (css.ListStylePosition == TLumoraListStylePosition::Outside) {
    if (bullet) {
      // One font size to the left, keeping the width set above.
      marker.Pos.X -= fontSize;
    } else if (marker.Font) {
      const float space = container->TextWidth(" ", marker.Font);
      // Leaves one space between marker and content. With content at 40 and a space of 4, the box
      // runs from 32 to 36, and the text below is aligned to end at 36.
      marker.Pos.X = contentBox.X - 2 * space;
      marker.Pos.Width = space;
    } else {
      marker.Pos.Width = 0;
    }
  }

  if (bullet) return container->DrawListMarker(0, marker);
  std::string text = GetListMarkerText(marker.Index);
  // A style that yields no text is left to the container, as bullets are.
  if (text.empty()) return container->DrawListMarker(0, marker);
  if (!marker.Font) return;
  text += ".";
  const float width = container->TextWidth(text, marker.Font);
  TLumoraPosition box = marker.Pos;
  // Aligned by the right edge, so "9." and "10." end at the same place and longer numbers grow to
  // the left. The width includes the full stop added above.
  box.X = box.Right() - width;
  box.Width = width;
  box.RoundToPixels();
  container->DrawText(0, text, marker.Font, marker.Color, box);
}

std::string TLumoraHtmlTag::GetListMarkerText(int32_t number) const {
  return FormatListNumber(number, Css->ListStyleType);
}

}  // namespace lumora
