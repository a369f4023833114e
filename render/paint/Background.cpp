#include "render/paint/Background.h"

#include "render/paint/Container.h"

namespace lumora {

namespace {

bool IsAllZero(const TLumoraWebColor& color) {
  return color.Red == 0 && color.Green == 0 && color.Blue == 0 && color.Alpha == 0;
}

// Layer index's entry of a per-layer list, or the default for an empty list.
template <class TValue>
TValue Cyclic(const std::vector<TValue>& list, int32_t index, const TValue& fallback) {
  if (list.empty()) return fallback;
  return list[size_t(index) % list.size()];
}

bool IsPredefinedAs(const TLumoraCssLength& length, int32_t keyword) {
  return length.IsPredefined() && length.PredefIndex() == keyword;
}

// The layer size of an image of intrinsic size u x v in an origin box of
// W x H (both of u and v not 0).
void SizeImage(const TLumoraCssSize& size, float u, float v, float W, float H, float& w, float& h) {
  const TLumoraCssLength& width = size.Width;
  const TLumoraCssLength& height = size.Height;
  if (!width.IsPredefined()) {
    w = width.ResolvePercent(W);
    h = height.IsPredefined() ? w * v / u : height.ResolvePercent(H);
    return;
  }
  switch (width.PredefIndex()) {
    case bgSizeAuto:
      if (height.IsPredefined()) {
        w = u;
        h = v;
      } else {
        h = height.ResolvePercent(H);
        w = h * u / v;
      }
      break;
    case bgSizeCover:
      if (W * v / u >= H) {
        w = W;
        h = W * v / u;
      } else {
        w = H * u / v;
        h = H;
      }
      break;
    case bgSizeContain:
      if (W * v / u > H) {
        w = H * u / v;
        h = H;
      } else {
        w = W;
        h = W * v / u;
      }
      break;
    default:
      w = u;
      h = v;
  }
}

const TLumoraPosition& PickBox(int32_t keyword, int32_t otherwise, const TLumoraPosition& border,
                               const TLumoraPosition& padding, const TLumoraPosition& content) {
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
  TLumoraPosition paddingBox = contentBox;
  paddingBox.Inflate(box.Padding);
  TLumoraPosition borderBox = paddingBox;
  borderBox.Inflate(box.Borders);
  if (box.CalcRadii) box.CalcRadii(borderBox.Width, borderBox.Height, layer.BorderRadius);
  layer.BorderBox = borderBox;
  layer.IsRoot = box.IsRoot;

  const int32_t imageCount = static_cast<int32_t>(Images.size());
  if (index == imageCount) {
    const int32_t clip = Cyclic(Clip, imageCount > 0 ? imageCount - 1 : 0, bgBorderBox);
    layer.ClipBox = PickBox(clip, bgBorderBox, borderBox, paddingBox, contentBox);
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
    if (image && container) {
      TLumoraSize intrinsic;
      bool hasRatio = false;
      float ratio = 0;
      container->GetImageSizeEx(image->Url, image->BaseUrl, intrinsic, hasRatio, ratio);
      float u = intrinsic.Width, v = intrinsic.Height;
      // An image with only a ratio (a vector image without a size) is sized
      // as contain under auto auto.
      if (hasRatio && ratio > 0 && IsPredefinedAs(size.Width, bgSizeAuto) &&
          IsPredefinedAs(size.Height, bgSizeAuto)) {
        size.Width = TLumoraCssLength::CreatePredef(bgSizeContain);
        u = ratio;
        v = 1;
      }
      if (u != 0 && v != 0) SizeImage(size, u, v, W, H, w, h);
    }
  } else {
    if (!size.Width.IsPredefined()) w = size.Width.ResolvePercent(W);
    if (!size.Height.IsPredefined()) h = size.Height.ResolvePercent(H);
  }
  layer.OriginBox.Create(originBox.X + positionX.ResolvePercent(W - w),
                         originBox.Y + positionY.ResolvePercent(H - h), w, h);
  return true;
}

void TLumoraBackground::DrawLayer(uint64_t hdc, int32_t index, const TLumoraBackgroundLayer& layer,
                                  TLumoraContainer& container,
                                  const TLumoraWebColor& currentColor) const {
  const TLumoraBackgroundLayerKind kind = GetLayerKind(index);
  if (kind == blkColor) {
    if (auto color = CreateColorLayer(index)) container.DrawSolidFill(hdc, layer, color->Color);
    return;
  }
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
