/*
 * Runs a widget's painting through one canvas made on demand. A paint event obtains the canvas,
 * publishes its own painter for as long as PaintContent runs, and withdraws it afterwards, so
 * GetPaintDC depends on being called from within that span.
 */
#include "render/drawing/ControlBase.h"

#include <QPainter>
#include <exception>

#include "render/drawing/QtCanvas.h"
#include "render/svg/SvgCanvasImage.h"

namespace lumora {

TLumoraControlBase::TLumoraControlBase(QWidget* parent) : QWidget(parent) {
  // The canvas owns every pixel: Qt neither erases nor fills the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
}

TLumoraControlBase::~TLumoraControlBase() = default;

std::unique_ptr<TLumoraCanvas> TLumoraControlBase::CreateCanvas() {
  auto canvas = std::make_unique<TLumoraQtCanvas>();
  canvas->SetSvgLoader(std::make_unique<TLumoraSvgCanvasLoader>());
  return canvas;
}

TLumoraCanvas* TLumoraControlBase::GetRenderCanvas() {
  // The flag, not the pointer, records the attempt, so a CreateCanvas that returned null is not
  // called again at every paint.
  if (!CanvasMade) {
    CanvasMade = true;
    RenderCanvas = CreateCanvas();
  }
  return RenderCanvas.get();
}

// For example, 120 logical DPI gives 1.25.
float TLumoraControlBase::GetScaleFactor() const { return window()->logicalDpiX() / 96.0f; }

void TLumoraControlBase::GetBackgroundColor(TLumoraWebColor& color) const {
  const QColor background = palette().color(backgroundRole()).toRgb();
  color = TLumoraWebColor::Create(uint8_t(background.red()), uint8_t(background.green()),
                                  uint8_t(background.blue()), 255);
}

TLumoraDeviceContext TLumoraControlBase::GetPaintDC() const {
  return reinterpret_cast<TLumoraDeviceContext>(PaintPainter);
}

void TLumoraControlBase::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!GetRenderCanvas()) {
    // With Qt's own background turned off, the area would otherwise stay unpainted.
    painter.fillRect(rect(), palette().color(backgroundRole()));
    return;
  }
  PaintPainter = &painter;
  // No exception may cross the event loop; a failed frame shows what it
  // painted before the failure.
  try {
    PaintContent();
  } catch (const std::exception&) {
  }
  // Reached after a caught exception too; the painter is a local, so its address must not outlive
  // this call.
  PaintPainter = nullptr;
}

}  // namespace lumora
