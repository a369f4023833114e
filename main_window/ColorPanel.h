#pragma once

// A plain panel that shows a colour value, an optional caption in its own font
// colour, and may cover its colour with an opacity: the current-colour panel,
// the alpha preview and the stack slots start as one of these.

#include <QFrame>
#include <QString>

#include "colour/ColorValue.h"

namespace tintwell {

// The screen colour of a colour value (red in the low byte); the top byte is ignored.
QColor ToQColor(TColor color);

class TColorPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TColorPanel(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  void SetColor(TColor color);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color);

  // 0 (transparent over white) to 255 (solid).
  int Opacity() const { return opacity_; }
  void SetOpacity(int opacity);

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
};

}  // namespace tintwell
