/*
 * Turns an image element's attributes into a source, an alternative text and CSS properties, and
 * leaves the pixels to the container. Styling requests the load, then layout and painting each ask
 * the container for the image's size afresh, so an image that arrives in between is picked up
 * without a flag here. The element's own state is the source, the text and a borrowed animation
 * cursor, kept with the source it plays.
 */
#include "render/dom/ElImage.h"

#include "render/css/CssBackground.h"
#include "render/dom/ElementPainting.h"
#include "render/image/AnimatedImage.h"
#include "render/layout/InlineBoxes.h"
#include "render/paint/Container.h"

namespace lumora {

TLumoraElImage::~TLumoraElImage() { StopAnimation(); }

void TLumoraElImage::ReadAttributeState() {
  ReadSource();
  TLumoraHtmlTag::ReadAttributeState();
}

void TLumoraElImage::ReadSource() {
  Src = GetAttribute("src", "");
  Alt = GetAttribute("alt", "");
}

void TLumoraElImage::ParseOwnAttributes() {
  ReadSource();
  SetDimensionFromAttr(psid_width, GetAttribute("width", ""));
  SetDimensionFromAttr(psid_height, GetAttribute("height", ""));
  const std::string hspace = GetAttribute("hspace", "");
  SetPixelsFromAttr(psid_margin_left, hspace);
  SetPixelsFromAttr(psid_margin_right, hspace);
  const std::string vspace = GetAttribute("vspace", "");
  SetPixelsFromAttr(psid_margin_top, vspace);
  SetPixelsFromAttr(psid_margin_bottom, vspace);
}

void TLumoraElImage::ComputeStyles(bool recursive) {
  TLumoraHtmlTag::ComputeStyles(recursive);
  if (Src.empty()) {
    StopAnimation();
    return;
  }
  if (TLumoraContainer* container = GetContainer()) {
    // A box of known size needs no new layout when the image arrives, only
    // a repaint.
    const bool redrawOnReady = !Css->Width.IsPredefined() && !Css->Height.IsPredefined();
    container->LoadImage(Src, "", redrawOnReady);
  }
  // Runs on each styling pass, so it must leave a running animation of the same source alone.
  StartAnimation();
}

void TLumoraElImage::StartAnimation() {
  if (Src.empty()) {
    StopAnimation();
    return;
  }
  // An unchanged source keeps its cursor, so a restyle does not start the animation over. For
  // another source the old cursor goes back first, because the assignment below would lose it.
  if (AnimationCursor) {
    if (AnimationSrc == Src) return;
    StopAnimation();
  }
  TLumoraContainer* container = GetContainer();
  if (!container) return;
  TLumoraAnimatedImage* animation = container->GetAnimatedImage(Src, "");
  if (!animation) return;
  AnimationCursor = container->StartAnimation(this, animation);
  if (AnimationCursor) AnimationSrc = Src;
}

void TLumoraElImage::StopAnimation() {
  if (!AnimationCursor) return;
  if (TLumoraContainer* container = GetContainer()) container->StopAnimation(AnimationCursor);
  AnimationCursor = nullptr;
  AnimationSrc.clear();
}

TLumoraSize TLumoraElImage::GetContentSize(float) {
  TLumoraContainer* container = GetContainer();
  if (!container) return TLumoraSize();
  TLumoraSize size;
  container->GetImageSize(Src, "", size);
  // One side other than zero is enough: 0 x 40 is returned as it is, and only 0 x 0 falls through
  // to the alternative text.
  if (size.Width != 0 || size.Height != 0) return size;
  if (!Alt.empty() && Css->FontHandle != 0)
    return TLumoraSize::Create(container->TextWidth(Alt, Css->FontHandle), Css->FontMetrics.Height);
  return TLumoraSize();
}

void TLumoraElImage::Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) {
  TLumoraHtmlTag::Draw(x, y, clip, item);
  if (!item) return;
  TLumoraPosition box = ContentBoxAt(*item, x, y);
  // Rounded before the clip test, so the test and the painting use the same pixels.
  box.RoundToPixels();
  if (clip && !box.Intersects(*clip)) return;
  if (box.Width <= 0 || box.Height <= 0) return;
  TLumoraContainer* container = GetContainer();
  if (!container) return;
  TLumoraSize size;
  container->GetImageSize(Src, "", size);
  if (size.Width > 0 || size.Height > 0) {
    TLumoraBackgroundLayer layer;
    layer.Init();
    layer.BorderBox = BorderBoxOf(box, *item);
    // The radii are worked out from the border box, while the image is placed in and clipped to
    // the content box.
    Css->CssBorderRadii.Calc(layer.BorderRadius, layer.BorderBox.Width, layer.BorderBox.Height);
    layer.ClipBox = box;
    layer.OriginBox = box;
    layer.Repeat = bgNoRepeat;
    const TLumoraImageHandle frame = AnimationCursor ? AnimationCursor->CurrentImage() : 0;
    container->DrawImage(0, layer, Src, "", frame);
  } else if (!Alt.empty() && Css->FontHandle != 0) {
    container->DrawText(0, Alt, Css->FontHandle, Css->Color, box);
  }
}

std::unique_ptr<TLumoraRenderItem> TLumoraElImage::CreateRenderItem(TLumoraRenderItem* parent) {
  return NewImageBox(this, parent);
}

}  // namespace lumora
