#pragma once

// Where screen pixels come from. Everything works in global device-independent
// pixels: the virtual desktop is the bounding box of every monitor and may
// start at negative coordinates (a monitor left of or above the primary one);
// the parts of that box that no monitor covers read as black. The real source
// asks Qt for the monitors' pixels; tests install a fake that serves a given
// image.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

namespace tintwell {

class TScreenSource {
 public:
  virtual ~TScreenSource() = default;

  // The monitors' rectangles in global coordinates.
  virtual std::vector<QRect> ScreenRects() const = 0;
  // The pointer's global position.
  virtual QPoint CursorPos() const = 0;

  // The bounding box of every monitor; empty without monitors.
  QRect VirtualRect() const;

  // `area` of the virtual desktop as an RGB32 image with one pixel per
  // device-independent pixel, whatever the monitors' pixel ratios; areas no
  // monitor covers are black. A null image for an empty area or when the
  // memory for it cannot be had.
  QImage Grab(const QRect& area) const;

 protected:
  // The pixels of `part` (global, inside monitor `index`). Any size is
  // accepted back: a HiDPI monitor gives more pixels, which are sampled down.
  virtual QImage GrabScreenPart(int index, const QRect& part) const = 0;
};

// The desktop through QScreen: every monitor grabbed where the area meets it.
class TQtScreenSource final : public TScreenSource {
 public:
  std::vector<QRect> ScreenRects() const override;
  QPoint CursorPos() const override;

 protected:
  QImage GrabScreenPart(int index, const QRect& part) const override;
};

// A desktop made of one image whose top-left pixel sits at `origin`. Until
// SetScreens is called one monitor covers the whole image; with SetScreens the
// image pixels outside every given monitor are never shown.
class TFakeScreenSource final : public TScreenSource {
 public:
  TFakeScreenSource(QImage image, QPoint origin);

  void SetScreens(std::vector<QRect> screens) { screens_ = std::move(screens); }
  void SetCursorPos(QPoint position) { cursor_ = position; }
  // How many times monitor pixels were read, to check that a gesture reads
  // the screen only once.
  int GrabCount() const { return grabCount_; }

  std::vector<QRect> ScreenRects() const override { return screens_; }
  QPoint CursorPos() const override { return cursor_; }

 protected:
  QImage GrabScreenPart(int index, const QRect& part) const override;

 private:
  QImage image_;
  QPoint origin_;
  std::vector<QRect> screens_;
  QPoint cursor_;
  mutable int grabCount_ = 0;
};

// The source in use: the installed one, else the real desktop.
TScreenSource& TheScreenSource();
// Installs a source (nullptr for the real desktop); returns the previous one.
TScreenSource* InstallScreenSource(TScreenSource* source);

// Installs a source for the lifetime of the scope.
class TScopedScreenSource {
 public:
  explicit TScopedScreenSource(TScreenSource& source) : previous_(InstallScreenSource(&source)) {}
  ~TScopedScreenSource() { InstallScreenSource(previous_); }
  TScopedScreenSource(const TScopedScreenSource&) = delete;
  TScopedScreenSource& operator=(const TScopedScreenSource&) = delete;

 private:
  TScreenSource* previous_;
};

}  // namespace tintwell
