// The scroll state of a box whose overflow is scroll or auto: the box's
// content box as the viewport, the extent of its children and the current
// offsets. The document-size pass creates and updates it; painting and hit
// testing shift the box's children by the offsets.
#pragma once

#include "render/foundation/Types.h"

namespace lumora {

class TLumoraScrollView {
 public:
  TLumoraScrollView(const TLumoraPosition& viewport, const TLumoraSize& contentSize)
      : Viewport(viewport), ContentSize(contentSize) {}

  float GetScrollX() const { return ScrollX; }
  float GetScrollY() const { return ScrollY; }
  // How far the content reaches past the viewport on the axis, at least 0.
  float GetMaxScrollX() const;
  float GetMaxScrollY() const;
  // A new viewport and content size; the offsets are clamped into range.
  void Update(const TLumoraPosition& viewport, const TLumoraSize& contentSize);

  TLumoraPosition Viewport;
  TLumoraSize ContentSize;
  // Nothing in the library moves these but Update's clamping; a host that
  // scrolls a box sets them.
  float ScrollX = 0;
  float ScrollY = 0;
};

}  // namespace lumora
