#pragma once

// The pick button: press on it, drag anywhere over the desktop and the colour
// under the pointer is reported on every move. The desktop is captured once at
// the press and every move reads one pixel of that capture, so a drag costs no
// further screen reads and shows the screen as it was at the press (the
// program's own live preview never feeds back into the pick).

#include <QCursor>
#include <QImage>
#include <QPushButton>
#include <string>

#include "colour/ColorValue.h"

namespace tintwell {

class TScreenSource;

class TScreenColorPicker : public QPushButton {
  Q_OBJECT

 public:
  explicit TScreenColorPicker(QWidget* parent = nullptr);
  ~TScreenColorPicker() override;

  // The colour last picked; black before the first pick.
  TColor SelectedColor() const { return selectedColor_; }
  bool IsPicking() const { return isPicking_; }
  // "#RRGGBB" in upper-case hexadecimal.
  std::string HTMLColor() const;
  // "rgb(R,G,B)" in decimal without spaces.
  std::string RGBValues() const;
  // The colour the button paints itself in: the last one picked.
  TColor ButtonColor() const { return buttonColor_; }
  bool HasScreenshot() const { return !screenshot_.isNull(); }

  // Where the screen pixels come from; nullptr means the installed source.
  void SetScreenSource(TScreenSource* source) { source_ = source; }

  // Captures the virtual desktop and the mouse; called on a left press.
  void StartPicking();
  // Reads and reports the pixel at a global screen point.
  void PickAt(QPoint screenPoint);
  // Releases the mouse and the capture.
  void StopPicking();

 signals:
  // Every report, also when the colour has not changed.
  void ColorChanged(TScreenColorPicker* sender, TColor color, const std::string& htmlColor,
                    const std::string& rgbValues);
  void MouseDown(Qt::MouseButton button);
  void MouseUp(Qt::MouseButton button);
  // The Qt key code of a released key (auto-repeat releases left out).
  void KeyUp(int key);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  TScreenSource& Source() const;
  void PaintButton(TColor color);

  TColor selectedColor_ = clBlack;
  TColor buttonColor_ = clBlack;
  bool isPicking_ = false;
  // The whole virtual desktop while picking; its top-left is screenshotOrigin_.
  QImage screenshot_;
  QPoint screenshotOrigin_;
  QCursor cursorBeforePick_;
  TScreenSource* source_ = nullptr;
};

}  // namespace tintwell
