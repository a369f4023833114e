#pragma once

// The main window's track-bar pickers: one for each of red, green and blue
// (0..255), and hue (0..360), saturation and value (0..255) pickers. Each
// raises Change exactly when its own value changes (see TColorTrackBar). The
// saturation and value pickers also hold a hue: it is part of the colour they
// select, so a new hue raises their Change as well, and the main window's
// panel follows a drag of the hue picker.

#include "platform/ColorTrackBar.h"

namespace tintwell {

// One RGB channel, drawn from black to the pure channel colour.
class TChannelColorPicker : public TColorTrackBar {
  Q_OBJECT

 public:
  TChannelColorPicker(QColor fullColor, QWidget* parent);

 protected:
  QColor GradientColor(double fraction) const override;

 private:
  QColor fullColor_;
};

class TRColorPicker : public TChannelColorPicker {
  Q_OBJECT

 public:
  explicit TRColorPicker(QWidget* parent = nullptr);
  int Red() const { return Position(); }
  void SetRed(int red) { SetPosition(red); }
};

class TGColorPicker : public TChannelColorPicker {
  Q_OBJECT

 public:
  explicit TGColorPicker(QWidget* parent = nullptr);
  int Green() const { return Position(); }
  void SetGreen(int green) { SetPosition(green); }
};

class TBColorPicker : public TChannelColorPicker {
  Q_OBJECT

 public:
  explicit TBColorPicker(QWidget* parent = nullptr);
  int Blue() const { return Position(); }
  void SetBlue(int blue) { SetPosition(blue); }
};

// Hue in degrees. The hue is kept as a fraction of a turn below one whole
// turn, so 360 is held as 359.
class THColorPicker : public TColorTrackBar {
  Q_OBJECT

 public:
  static constexpr int kHighestHue = 359;
  explicit THColorPicker(QWidget* parent = nullptr);
  int Hue() const { return Position(); }
  void SetHue(int hue) { SetPosition(hue); }
  double HueFraction() const { return Position() / 360.0; }

 protected:
  QColor GradientColor(double fraction) const override;
};

// Shared by the saturation and value pickers: the hue their gradient shows.
class THueTintedPicker : public TColorTrackBar {
  Q_OBJECT

 public:
  explicit THueTintedPicker(QWidget* parent);
  int Hue() const { return hue_; }
  // Raises Change when the hue moves; the position stays.
  void SetHue(int hue);

 protected:
  int hue_ = 0;
};

// Saturation 0..255, drawn from grey to the full hue.
class TSColorPicker : public THueTintedPicker {
  Q_OBJECT

 public:
  explicit TSColorPicker(QWidget* parent = nullptr);
  int Saturation() const { return Position(); }
  void SetSaturation(int saturation) { SetPosition(saturation); }
  double SaturationFraction() const { return Position() / 255.0; }

 protected:
  QColor GradientColor(double fraction) const override;
};

// Value (brightness) 0..255, drawn from black to the full hue.
class TLVColorPicker : public THueTintedPicker {
  Q_OBJECT

 public:
  explicit TLVColorPicker(QWidget* parent = nullptr);
  int Value() const { return Position(); }
  void SetValue(int value) { SetPosition(value); }
  double ValueFraction() const { return Position() / 255.0; }

 protected:
  QColor GradientColor(double fraction) const override;
};

// The alpha slider, 0..100 percent. Its track shows one colour that the
// main window sets: the current colour blended over white at the slider's
// value.
class TplSlider : public TColorTrackBar {
  Q_OBJECT

 public:
  explicit TplSlider(QWidget* parent = nullptr);
  int Value() const { return Position(); }
  void SetValue(int value) { SetPosition(value); }
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);

 protected:
  QColor GradientColor(double fraction) const override;

 private:
  QColor color_ = Qt::white;
};

}  // namespace tintwell
