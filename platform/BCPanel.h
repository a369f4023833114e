#pragma once

// The alpha preview: a panel whose background colour is laid over a
// checkerboard with an opacity 0..255, so the user sees how translucent the
// current colour is, with an optional caption in its own font colour.

#include <QColor>
#include <QFrame>
#include <QString>

#include "colour/ColorValue.h"

namespace tintwell {

// The screen colour of a colour value (red in the low byte); the top byte is ignored.
QColor ToQColor(TColor color);

class TBCPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TBCPanel(QWidget* parent = nullptr);

  // The background colour (red in the low byte).
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  // 0 (fully transparent) to 255 (solid); other values are clamped.
  int Opacity() const { return opacity_; }
  void SetOpacity(int opacity);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color);

  // Off for panels that show a solid colour over white.
  void SetCheckerboard(bool shown);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TColor color_ = clWhite;
  TColor fontColor_ = clBlack;
  QString caption_;
  int opacity_ = 255;
  bool checkerboard_ = true;
};

}  // namespace tintwell
