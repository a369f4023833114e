// A control whose content is a white client area with a red box of BoxSize
// CSS pixels in the top-left corner, painted as a view paints a frame.
#pragma once

#include <cmath>

#include "render/drawing/ControlBase.h"

namespace lumora::testing {

class TFillingControl : public TLumoraControlBase {
 public:
  float BoxSize = 10;
  int Paints = 0;

 protected:
  void PaintContent() override {
    ++Paints;
    TLumoraCanvas& canvas = *GetRenderCanvas();
    const qreal ratio = devicePixelRatioF();
    canvas.SetSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)),
                   float(ratio));
    canvas.SetScale(GetScaleFactor());
    canvas.BeginPaint(GetPaintDC());
    canvas.FillRect(0, 0, float(width()), float(height()),
                    TLumoraWebColor::Create(255, 255, 255, 255));
    canvas.FillRect(0, 0, BoxSize, BoxSize, TLumoraWebColor::Create(255, 0, 0, 255));
    canvas.EndPaint();
  }
};

}  // namespace lumora::testing
