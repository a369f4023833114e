// The HTML view: a control that owns one view core, answers its host
// callbacks, forwards painting, sizing, mouse, wheel, keys and typed text to
// it, blinks the caret and places the input-method window.
#pragma once

#include <QElapsedTimer>
#include <memory>
#include <string>

#include "render/view/CustomControl.h"

namespace lumora {

class TLumoraHtmlViewBase : public TLumoraCustomControl {
 public:
  static constexpr int32_t CaretIntervalMs = 530;

  explicit TLumoraHtmlViewBase(QWidget* parent = nullptr);
  ~TLumoraHtmlViewBase() override;

  // Throws ELumoraBinaryContent for text with control bytes.
  void LoadHtml(const std::string& html, const std::string& baseUrl);

  const std::string& BaseUrl() const { return Core->GetBaseUrl(); }
  void SetBaseUrl(const std::string& url) { Core->SetBaseUrl(url); }
  const std::string& UserCss() const { return Core->GetUserCss(); }
  void SetUserCss(const std::string& css) { Core->SetUserCss(css); }
  double Zoom() const { return Core->GetZoom(); }
  void SetZoom(double zoom) { Core->SetZoom(zoom); }
  // The background the page is painted on.
  void SetColor(const QColor& color);

  TLumoraHtmlViewCore& GetCore() { return *Core; }
  const TLumoraViewTimer& GetCaretTimer() const { return CaretTimer; }

  float GetScaleFactor() const override;
  // Tests set a scale factor in place of the screen's; 0 uses the screen's.
  void SetScaleFactorOverride(float factor) { ScaleFactorOverride = factor; }

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void PaintContent() override;
  void DoMouseLeave() override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::unique_ptr<TLumoraHtmlViewCore> Core;
  TLumoraViewTimer CaretTimer;
  // The clock of animations and of the wheel guard, started with the view.
  QElapsedTimer Clock;
  QRect PaintRect;
  float ScaleFactorOverride = 0;

  void InstallHostCallbacks();
  void UpdateImeWindow();
  // Typed text one code point at a time; true when any was taken.
  bool TypeText(const QString& text);
};

// The element model's key code and shift bits for a toolkit key; 0 for a key
// the model does not know.
uint16_t ViewKeyCode(int qtKey);
int32_t ViewShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace lumora
