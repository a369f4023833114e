/*
 * Turns the background of a box into layers that a container can paint. Indices 0 up to the number
 * of images stand for the images in list order, and one more index follows for the colour when
 * there is one. For each index, GetLayer works out the boxes, the tile size and its position from
 * the content box, and DrawLayer then passes that geometry to the container call that fits the
 * kind of layer. Both must be given the same index. Lists such as Repeat or Clip may be shorter
 * than the image list and are then cycled.
 */
#include "render/paint/Background.h"

#include "render/paint/Container.h"

namespace lumora {

namespace {

// Stricter than a test for transparency: red 255 with alpha 0 still counts as a colour layer in
// LayerCount, while IsEmpty looks at alpha alone.
bool IsAllZero(const TLumoraWebColor& color) {
  return color.Red == 0 && color.Green == 0 && color.Blue == 0 && color.Alpha == 0;
}

// Layer index's entry of a per-layer list, or the default for an empty list.
template <class TValue>
TValue Cyclic(const std::vector<TValue>& list, int32_t index, const TValue& fallback) {
  // Also keeps the modulo below from dividing by zero. With two values and three images, indices
  // 0, 1 and 2 take values 0, 1 and 0.
  if (list.empty()) return fallback;
  return list[size_t(index) % list.size()];
}

bool IsPredefinedAs(const TLumoraCssLength& length, int32_t keyword) {
  return length.IsPredefined() && length.PredefIndex() == keyword;
}

// Cover and contain: the largest or smallest size of the ratio that covers
// or fits in the W x H area.
void FitRatio(bool cover, float ratio, float W, float H, float& w, float& h) {
  // The ratio is width over height and must be above 0. For ratio 2 in a 100 x 100 area, full
  // width gives a height of 50, which is below 100: contain takes 100 x 50, while cover goes to
  // the other branch and takes 200 x 100.
  if ((W / ratio >= H) == cover) {
    w = W;
    h = W / ratio;
  } else {
    w = H * ratio;
    h = H;
  }
}

// The layer size of an image in an origin box of W x H. Cover and contain
// read the image's ratio alone. Otherwise a side that neither
// background-size nor the image fixes follows from the image's ratio, or
// else takes the box's, and an image with a side of 0 gets no area.
void SizeImage(const TLumoraCssSize& size, const TLumoraImageExtent& image, float W, float H,
               float& w, float& h) {
  w = W;
  h = H;
  const TLumoraCssLength& width = size.Width;
  const TLumoraCssLength& height = size.Height;
  // From here on 0 means that the image has no usable ratio, which also keeps the divisions below
  // away from zero.
  const float ratio = image.Ratio > 0 ? image.Ratio : 0;
  // Any keyword other than cover and contain counts as auto. Those two are looked for in the width
  // only, and the height is then ignored.
  const bool widthAuto = width.IsPredefined() && !IsPredefinedAs(width, bgSizeCover) &&
                         !IsPredefinedAs(width, bgSizeContain);
  if (!widthAuto && width.IsPredefined()) {
    // Without a ratio both keywords leave the layer at the full size of the box.
    if (ratio > 0) FitRatio(IsPredefinedAs(width, bgSizeCover), ratio, W, H, w, h);
    return;
  }
  // Written as a negated comparison so that a NaN side is caught along with zero and negative
  // ones.
  if ((image.HasWidth && !(image.Width > 0)) || (image.HasHeight && !(image.Height > 0))) {
    w = h = 0;
    return;
  }
  const bool heightAuto = height.IsPredefined();
  if (!widthAuto) {
    // A width of 50% in a box 200 wide gives 100, and with an automatic height and ratio 2 the
    // height becomes 50.
    w = width.ResolvePercent(W);
    h = !heightAuto       ? height.ResolvePercent(H)
        : ratio > 0       ? w / ratio
        : image.HasHeight ? image.Height
                          : H;
  } else if (!heightAuto) {
    h = height.ResolvePercent(H);
    w = ratio > 0 ? h * ratio : image.HasWidth ? image.Width : W;
  } else if (image.HasWidth || image.HasHeight) {
    // Each side prefers the image's own size, then the other side times or over the ratio, then
    // the box. An image with only a height of 40 and ratio 1.5 becomes 60 x 40.
    w = image.HasWidth ? image.Width : ratio > 0 ? image.Height * ratio : W;
    h = image.HasHeight ? image.Height : ratio > 0 ? image.Width / ratio : H;
  } else if (ratio > 0) {
    // Only a ratio (a vector image without a size): sized as contain.
    FitRatio(false, ratio, W, H, w, h);
  }
}

const TLumoraPosition& PickBox(int32_t keyword, int32_t otherwise, const TLumoraPosition& border,
                               const TLumoraPosition& padding, const TLumoraPosition& content) {
  // An unknown keyword falls back to the caller's default. The result refers to one of the three
  // boxes passed in, so they must outlive it.
  const int32_t box = keyword == bgBorderBox || keyword == bgPaddingBox || keyword == bgContentBox
                          ? keyword
                          : otherwise;
  return box == bgBorderBox ? border : box == bgContentBox ? content : padding;
}

bool HasArea(const TLumoraPosition& box) { return box.Width > 0 && box.Height > 0; }

}  // namespace

bool TLumoraBackground::IsEmpty() const {
  if (Color.Alpha != 0) return false;
  for (const auto& image : Images)
    if (image && !image->IsNone()) return false;
  return true;
}

int32_t TLumoraBackground::LayerCount() const {
  // Null and "none" images are counted too, so that each image keeps the index by which the
  // per-layer lists are read.
  return static_cast<int32_t>(Images.size()) + (IsAllZero(Color) ? 0 : 1);
}

const TLumoraGradient* TLumoraBackground::GradientAt(int32_t index) const {
  if (index < 0 || size_t(index) >= Images.size()) return nullptr;
  const TLumoraImage* image = Images[size_t(index)].get();
  if (!image || image->Kind != imageKindGradient) return nullptr;
  return image->Gradient.get();
}

TLumoraBackgroundLayerKind TLumoraBackground::GetLayerKind(int32_t index) const {
  if (index < 0 || index >= LayerCount()) return blkNone;
  // Reached only when LayerCount has counted the colour, so an all-zero colour reports blkNone
  // instead.
  if (size_t(index) == Images.size()) return blkColor;
  const TLumoraImage* image = Images[size_t(index)].get();
  if (image && image->Kind == imageKindUrl) return blkImage;
  const TLumoraGradient* gradient = GradientAt(index);
  if (!gradient) return blkNone;
  if (gradient->IsLinear()) return blkLinearGradient;
  if (gradient->IsRadial()) return blkRadialGradient;
  if (gradient->IsConic()) return blkConicGradient;
  return blkNone;
}

std::unique_ptr<TLumoraBackgroundImage> TLumoraBackground::CreateImageLayer(int32_t index) const {
  if (index < 0 || size_t(index) >= Images.size()) return nullptr;
  const TLumoraImage* image = Images[size_t(index)].get();
  if (!image || image->Kind != imageKindUrl) return nullptr;
  auto layer = std::make_unique<TLumoraBackgroundImage>();
  layer->Url = image->Url;
  layer->BaseUrl = BaseUrl;
  return layer;
}

std::unique_ptr<TLumoraBackgroundColor> TLumoraBackground::CreateColorLayer(int32_t index) const {
  // Checks the position only; whether the colour counts as a layer is decided by GetLayerKind,
  // which DrawLayer asks first.
  if (index < 0 || size_t(index) != Images.size()) return nullptr;
  auto layer = std::make_unique<TLumoraBackgroundColor>();
  layer->Color = Color;
  return layer;
}

bool TLumoraBackground::GetLayer(int32_t index, const TLumoraPosition& contentBox,
                                 const TLumoraBackgroundBox& box, TLumoraContainer* container,
                                 TLumoraBackgroundLayer& layer) const {
  if (index < 0 || index >= LayerCount()) return false;
  layer.Init();
  // The boxes are built from the inside out: padding around the content, then borders around the
  // padding. The radii need the finished border box.
  TLumoraPosition paddingBox = contentBox;
  paddingBox.Inflate(box.Padding);
  TLumoraPosition borderBox = paddingBox;
  borderBox.Inflate(box.Borders);
  if (box.CalcRadii) box.CalcRadii(borderBox.Width, borderBox.Height, layer.BorderRadius);
  layer.BorderBox = borderBox;
  layer.IsRoot = box.IsRoot;

  const int32_t imageCount = static_cast<int32_t>(Images.size());
  if (index == imageCount) {
    // The colour has no clip entry of its own and uses that of the last image. With three images
    // and two clip values, that is index 2, which cycles to the first value.
    const int32_t clip = Cyclic(Clip, imageCount > 0 ? imageCount - 1 : 0, bgBorderBox);
    layer.ClipBox = PickBox(clip, bgBorderBox, borderBox, paddingBox, contentBox);
    // OriginBox is not computed for the colour, which fills its clip box without tiling.
    return true;
  }

  layer.Attachment = static_cast<uint8_t>(Cyclic(Attachment, index, bgAttachmentScroll));
  layer.Repeat = static_cast<uint8_t>(Cyclic(Repeat, index, bgRepeat));
  const int32_t clip = Cyclic(Clip, index, bgBorderBox);
  const int32_t origin = Cyclic(Origin, index, bgPaddingBox);
  TLumoraCssSize size = Cyclic(Size, index,
                               TLumoraCssSize::Create(TLumoraCssLength::CreatePredef(bgSizeAuto),
                                                      TLumoraCssLength::CreatePredef(bgSizeAuto)));
  const TLumoraCssLength zero = TLumoraCssLength::Create(0, cssUnitsPercentage);
  const TLumoraCssLength positionX = Cyclic(PositionX, index, zero);
  const TLumoraCssLength positionY = Cyclic(PositionY, index, zero);

  const TLumoraPosition& originBox =
      PickBox(origin, bgPaddingBox, borderBox, paddingBox, contentBox);
  layer.ClipBox = PickBox(clip, bgBorderBox, borderBox, paddingBox, contentBox);

  const float W = originBox.Width, H = originBox.Height;
  float w = W, h = H;
  if (GetLayerKind(index) == blkImage) {
    std::unique_ptr<TLumoraBackgroundImage> image = CreateImageLayer(index);
    // Without a container the extent of the image is unknown, and the layer keeps the size of the
    // origin box.
    if (image && container) {
      TLumoraImageExtent extent;
      container->GetImageExtent(image->Url, image->BaseUrl, extent);
      SizeImage(size, extent, W, H, w, h);
    }
  } else {
    // A gradient has no size or ratio of its own, so each side given by a keyword, cover and
    // contain included, keeps the full side of the box.
    if (!size.Width.IsPredefined()) w = size.Width.ResolvePercent(W);
    if (!size.Height.IsPredefined()) h = size.Height.ResolvePercent(H);
  }
  // Percentages apply to the space left over, not to the box: 50% with a box 200 wide and a layer
  // 80 wide shifts it by 60, which centres it. For a layer wider than the box the space is
  // negative, and the same 50% moves it left of the box edge.
  layer.OriginBox.Create(originBox.X + positionX.ResolvePercent(W - w),
                         originBox.Y + positionY.ResolvePercent(H - h), w, h);
  // An image entry with nothing to draw also ends here with true; DrawLayer skips it by its kind.
  return true;
}

void TLumoraBackground::DrawLayer(uint64_t hdc, int32_t index, const TLumoraBackgroundLayer& layer,
                                  TLumoraContainer& container,
                                  const TLumoraWebColor& currentColor) const {
  const TLumoraBackgroundLayerKind kind = GetLayerKind(index);
  // Handled ahead of the area test, which reads the OriginBox that GetLayer does not compute for a
  // colour.
  if (kind == blkColor) {
    if (auto color = CreateColorLayer(index)) container.DrawSolidFill(hdc, layer, color->Color);
    return;
  }
  // Drops tiles without width or height, such as those of an image with a side of 0.
  if (kind == blkNone || !HasArea(layer.OriginBox)) return;
  if (kind == blkImage) {
    if (auto image = CreateImageLayer(index))
      container.DrawImage(hdc, layer, image->Url, image->BaseUrl, 0);
  } else if (kind == blkLinearGradient) {
    if (auto gradient = CreateLinearGradientLayer(index, layer, currentColor))
      container.DrawLinearGradient(hdc, layer, gradient.get());
  } else if (kind == blkRadialGradient) {
    if (auto gradient = CreateRadialGradientLayer(index, layer, currentColor))
      container.DrawRadialGradient(hdc, layer, gradient.get());
  } else if (auto gradient = CreateConicGradientLayer(index, layer, currentColor)) {
    container.DrawConicGradient(hdc, layer, gradient.get());
  }
}

}  // namespace lumora
