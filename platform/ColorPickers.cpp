/*
 * Gives the colour pickers their ranges, hints and gradients on top of TColorTrackBar. Each
 * GradientColor override turns a fraction of the track into a colour; TplSlider's returns one flat
 * colour instead. When the hue or colour behind a gradient changes, its setter calls
 * GradientChanged.
 */
#include "platform/ColorPickers.h"

#include <algorithm>

#include "colour/ColorMath.h"

namespace tintwell {

namespace {

int Scaled(double fraction, int maximum) { return RoundToInt(fraction * maximum); }

}  // namespace

TChannelColorPicker::TChannelColorPicker(QColor fullColor, QWidget* parent)
    : TColorTrackBar(255, parent), fullColor_(fullColor) {}

QColor TChannelColorPicker::GradientColor(double fraction) const {
  // A channel that is 0 in fullColor_ stays 0: for pure red, a fraction of 0.2 gives (51, 0, 0).
  return QColor(Scaled(fraction, fullColor_.red()), Scaled(fraction, fullColor_.green()),
                Scaled(fraction, fullColor_.blue()));
}

TRColorPicker::TRColorPicker(QWidget* parent) : TChannelColorPicker(QColor(255, 0, 0), parent) {
  SetHintFormat("Red: %value [selected]");
}

TGColorPicker::TGColorPicker(QWidget* parent) : TChannelColorPicker(QColor(0, 255, 0), parent) {
  SetHintFormat("Green: %value [selected]");
}

TBColorPicker::TBColorPicker(QWidget* parent) : TChannelColorPicker(QColor(0, 0, 255), parent) {
  SetHintFormat("Blue: %value [selected]");
}

THColorPicker::THColorPicker(QWidget* parent) : TColorTrackBar(kHighestHue, parent) {
  SetHintFormat(QString::fromUtf8("Hue: %value\u00B0 [selected]"));
}

QColor THColorPicker::GradientColor(double fraction) const {
  // A fraction of 1.0 scales to 360, which fromHsv rejects as invalid; the cap holds it at 359.
  return QColor::fromHsv(std::min(Scaled(fraction, 360), kHighestHue), 255, 255);
}

THueTintedPicker::THueTintedPicker(QWidget* parent) : TColorTrackBar(255, parent) {}

void THueTintedPicker::SetHue(int hue) {
  hue = std::clamp(hue, 0, THColorPicker::kHighestHue);
  if (hue == hue_) return;
  hue_ = hue;
  // hue_ is already stored, so handlers of Change that call Hue() read the new value.
  GradientChanged();
  emit Change();
}

TSColorPicker::TSColorPicker(QWidget* parent) : THueTintedPicker(parent) {
  SetHintFormat("Saturation: %value [selected]");
}

QColor TSColorPicker::GradientColor(double fraction) const {
  return QColor::fromHsv(hue_, Scaled(fraction, 255), 255);
}

TLVColorPicker::TLVColorPicker(QWidget* parent) : THueTintedPicker(parent) {
  SetHintFormat("Value: %v");
}

QColor TLVColorPicker::GradientColor(double fraction) const {
  return QColor::fromHsv(hue_, 255, Scaled(fraction, 255));
}

TplSlider::TplSlider(QWidget* parent) : TColorTrackBar(100, parent) {}

void TplSlider::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  // No Change here, unlike THueTintedPicker::SetHue: this colour is only displayed, and the
  // slider's value stays the same.
  GradientChanged();
}

QColor TplSlider::GradientColor(double) const { return color_; }

}  // namespace tintwell
