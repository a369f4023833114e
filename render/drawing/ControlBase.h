// The widget the library's views derive from: it owns one canvas and hands
// painting to PaintContent, which draws the whole client area with it.
#pragma once

#include <QWidget>
#include <memory>

#include "render/paint/Canvas.h"

class QPainter;

namespace lumora {

class TLumoraControlBase : public QWidget {
 public:
  explicit TLumoraControlBase(QWidget* parent = nullptr);
  ~TLumoraControlBase() override;

  // The control's canvas, made by CreateCanvas on first use (a constructor
  // cannot reach a subclass's override); null when CreateCanvas made none.
  TLumoraCanvas* GetRenderCanvas();

  // The screen's scale for this control: its window's logical DPI / 96. Qt
  // applies the device-pixel ratio on its own, so it is not part of this.
  virtual float GetScaleFactor() const;
  // The background colour of the control, opaque.
  virtual void GetBackgroundColor(TLumoraWebColor& color) const;
  // The painter of the running paint event as a device context for
  // TLumoraCanvas::BeginPaint; 0 outside one.
  TLumoraDeviceContext GetPaintDC() const;

 protected:
  virtual std::unique_ptr<TLumoraCanvas> CreateCanvas();
  virtual void PaintContent() = 0;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<TLumoraCanvas> RenderCanvas;
  bool CanvasMade = false;
  QPainter* PaintPainter = nullptr;
};

}  // namespace lumora
