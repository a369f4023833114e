#include "render/layout/FormattingContext.h"

#include <algorithm>

#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"

namespace lumora {

namespace {

bool Spans(const TLumoraFloatedBox& box, float y) {
  return box.Pos.Y <= y && y < box.Pos.Bottom();
}

// The floats of that depth spanning y, their widths summed.
float FloatsWidthAt(const std::vector<TLumoraFloatedBox>& floats, float y, int32_t contextIndex) {
  float sum = 0;
  for (const TLumoraFloatedBox& box : floats)
    if (box.ContextIndex == contextIndex && Spans(box, y)) sum += box.MinWidth;
  return sum;
}

}  // namespace

void TLumoraFormattingContext::AddFloat(TLumoraFloatedBox floatBox) {
  floatBox.Pos.X += OffsetX;
  floatBox.Pos.Y += OffsetY;
  if (floatBox.FloatSide == TLumoraElementFloat::Left) {
    auto at = std::find_if(LeftFloats.begin(), LeftFloats.end(), [&](const TLumoraFloatedBox& f) {
      return f.Pos.Right() < floatBox.Pos.Right();
    });
    LeftFloats.insert(at, floatBox);
    LeftEdgeCache.Invalidate();
  } else if (floatBox.FloatSide == TLumoraElementFloat::Right) {
    auto at = std::find_if(RightFloats.begin(), RightFloats.end(),
                           [&](const TLumoraFloatedBox& f) { return f.Pos.X > floatBox.Pos.X; });
    RightFloats.insert(at, floatBox);
    RightEdgeCache.Invalidate();
  }
}

void TLumoraFormattingContext::ClearFloats(int32_t contextIndex) {
  auto deeper = [&](const TLumoraFloatedBox& f) { return f.ContextIndex >= contextIndex; };
  if (std::erase_if(LeftFloats, deeper) > 0) LeftEdgeCache.Invalidate();
  if (std::erase_if(RightFloats, deeper) > 0) RightEdgeCache.Invalidate();
}

float TLumoraFormattingContext::GetFloatsBottom(int32_t mode) const {
  float result = OffsetY;
  auto consider = [&](const TLumoraFloatedBox& f) {
    switch (mode) {
      case 0:
        result = std::max(result, f.Pos.Bottom());
        break;
      case 1:
        if (f.Clear == TLumoraElementClear::Left || f.Clear == TLumoraElementClear::Both)
          result = std::max(result, f.Pos.Y);
        break;
      case 2:
        if (f.Clear == TLumoraElementClear::Right || f.Clear == TLumoraElementClear::Both)
          result = std::max(result, f.Pos.Y);
        break;
      default:
        break;
    }
  };
  for (const TLumoraFloatedBox& f : LeftFloats) consider(f);
  for (const TLumoraFloatedBox& f : RightFloats) consider(f);
  return result - OffsetY;
}

float TLumoraFormattingContext::GetLeftFloatsBottom() const {
  float result = 0;
  for (const TLumoraFloatedBox& f : LeftFloats) result = std::max(result, f.Pos.Bottom());
  return result - OffsetY;
}

float TLumoraFormattingContext::GetRightFloatsBottom() const {
  float result = 0;
  for (const TLumoraFloatedBox& f : RightFloats) result = std::max(result, f.Pos.Bottom());
  return result - OffsetY;
}

float TLumoraFormattingContext::GetLineLeft(float y) {
  const float rootY = y + OffsetY;
  if (!LeftEdgeCache.IsValid || LeftEdgeCache.Key != rootY) {
    float value = 0;
    for (const TLumoraFloatedBox& f : LeftFloats)
      if (Spans(f, rootY)) value = std::max(value, f.Pos.Right());
    LeftEdgeCache.SetValue(rootY, value);
  }
  return std::max(0.0f, LeftEdgeCache.Value - OffsetX);
}

float TLumoraFormattingContext::GetLineRight(float y, float defaultRight) {
  const float rootY = y + OffsetY;
  const float rootDefault = defaultRight + OffsetX;
  if (!RightEdgeCache.IsValid || RightEdgeCache.Key != rootY) {
    float value = rootDefault;
    bool isDefault = true;
    for (const TLumoraFloatedBox& f : RightFloats)
      if (Spans(f, rootY) && f.Pos.X < value) {
        value = f.Pos.X;
        isDefault = false;
      }
    RightEdgeCache.SetValue(rootY, value);
    RightEdgeCache.IsDefault = isDefault;
    return std::max(0.0f, value - OffsetX);
  }
  if (RightEdgeCache.IsDefault) return defaultRight;
  return std::max(0.0f, std::min(RightEdgeCache.Value, rootDefault) - OffsetX);
}

TLumoraLineEdges TLumoraFormattingContext::GetLineLeftRight(float y, float defaultRight) {
  return {GetLineLeft(y), GetLineRight(y, defaultRight)};
}

float TLumoraFormattingContext::FindNextLineTop(float y, float width, float defaultRight) {
  const float rootY = y + OffsetY;
  std::vector<float> candidates;
  auto collect = [&](const std::vector<TLumoraFloatedBox>& floats) {
    for (const TLumoraFloatedBox& f : floats) {
      if (f.Pos.Y >= rootY) candidates.push_back(f.Pos.Y);
      if (f.Pos.Bottom() >= rootY) candidates.push_back(f.Pos.Bottom());
    }
  };
  collect(LeftFloats);
  collect(RightFloats);
  if (candidates.empty()) return y;
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  float result = candidates.back();
  for (float candidate : candidates) {
    const TLumoraLineEdges edges = GetLineLeftRight(candidate - OffsetY, defaultRight);
    if (edges.Right - edges.Left >= width) {
      result = candidate;
      break;
    }
  }
  return result - OffsetY;
}

float TLumoraFormattingContext::GetClearedTop(TLumoraElementClear clear, TLumoraElementFloat side,
                                              float y) const {
  float bottom = 0;
  switch (clear) {
    case TLumoraElementClear::Left:
      bottom = GetLeftFloatsBottom();
      break;
    case TLumoraElementClear::Right:
      bottom = GetRightFloatsBottom();
      break;
    case TLumoraElementClear::Both:
      bottom = GetFloatsBottom(0);
      break;
    case TLumoraElementClear::None:
      if (side == TLumoraElementFloat::None) return y;
      bottom = GetFloatsBottom(side == TLumoraElementFloat::Left ? 1 : 2);
      break;
  }
  return bottom != 0 && y < bottom ? bottom : y;
}

void TLumoraFormattingContext::ShiftFloats(float dy, const TLumoraRenderItem* item) {
  if (!item || !item->Element) return;
  auto shift = [&](std::vector<TLumoraFloatedBox>& floats, TLumoraLineEdgeCache& cache) {
    for (TLumoraFloatedBox& f : floats)
      if (f.Item && f.Item->Element && f.Item->Element->IsAncestor(item->Element)) {
        f.Pos.Y += dy;
        cache.Invalidate();
      }
  };
  shift(LeftFloats, LeftEdgeCache);
  shift(RightFloats, RightEdgeCache);
}

float TLumoraFormattingContext::GetLeftFloatsWidth(float y, int32_t contextIndex) const {
  return FloatsWidthAt(LeftFloats, y + OffsetY, contextIndex);
}

float TLumoraFormattingContext::GetRightFloatsEdge(float y, float right,
                                                   int32_t contextIndex) const {
  return std::max(0.0f, right - FloatsWidthAt(RightFloats, y + OffsetY, contextIndex));
}

}  // namespace lumora
