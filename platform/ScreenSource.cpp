/*
 * Composes an image of any desktop area from the pieces its monitors supply. Grab cuts the area
 * along the rectangles from ScreenRects, asks GrabScreenPart for each piece, brings it to one
 * pixel per logical pixel and copies it into a black canvas. The real and the fake source differ
 * only in those virtual calls, and a file-wide pointer selects which one TheScreenSource returns.
 */
#include "platform/ScreenSource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstring>

namespace tintwell {

namespace {

TScreenSource* installedSource = nullptr;

// One device-independent pixel per image pixel, in the format Grab composes in.
QImage ToLogicalPixels(QImage piece, const QSize& logicalSize) {
  // A null piece stays null, so its size cannot match the part and Grab leaves that region black.
  if (piece.isNull()) return piece;
  piece.setDevicePixelRatio(1.0);
  if (piece.size() != logicalSize)
    piece = piece.scaled(logicalSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (piece.format() != QImage::Format_RGB32) piece = piece.convertToFormat(QImage::Format_RGB32);
  return piece;
}

// Copies raw rows of four bytes per pixel, so both images must be 32-bit and the piece must lie
// wholly inside the target; nothing is clipped here.
void CopyInto(QImage& target, const QImage& piece, QPoint at) {
  const qsizetype rowBytes = static_cast<qsizetype>(piece.width()) * 4;
  for (int row = 0; row < piece.height(); ++row)
    std::memcpy(target.scanLine(at.y() + row) + static_cast<qsizetype>(at.x()) * 4,
                piece.constScanLine(row), rowBytes);
}

}  // namespace

QRect TScreenSource::VirtualRect() const {
  // Uniting with a null rectangle yields the other one, so the first monitor sets the bounds.
  QRect bounds;
  for (const QRect& screen : ScreenRects()) bounds = bounds.united(screen);
  return bounds;
}

QImage TScreenSource::Grab(const QRect& area) const {
  if (area.isEmpty()) return {};
  QImage result(area.size(), QImage::Format_RGB32);
  if (result.isNull()) return {};
  result.fill(Qt::black);
  const std::vector<QRect> screens = ScreenRects();
  for (int index = 0; index < static_cast<int>(screens.size()); ++index) {
    const QRect part = area.intersected(screens[index]);
    if (part.isEmpty()) continue;
    const QImage piece = ToLogicalPixels(GrabScreenPart(index, part), part.size());
    if (piece.size() != part.size()) continue;  // the monitor could not be read
    // With an area starting at x = -1280, a monitor at x = 0 lands in column 1280.
    CopyInto(result, piece, part.topLeft() - area.topLeft());
  }
  return result;
}

std::vector<QRect> TQtScreenSource::ScreenRects() const {
  std::vector<QRect> rects;
  for (const QScreen* screen : QGuiApplication::screens()) rects.push_back(screen->geometry());
  return rects;
}

QPoint TQtScreenSource::CursorPos() const { return QCursor::pos(); }

QImage TQtScreenSource::GrabScreenPart(int index, const QRect& part) const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  // The index comes from an earlier ScreenRects call, while the screen list is fetched anew here.
  if (index < 0 || index >= screens.size()) return {};
  QScreen* screen = screens[index];
  // With no window, the offsets count from the monitor's own top-left corner.
  const QPoint offset = part.topLeft() - screen->geometry().topLeft();
  return screen->grabWindow(0, offset.x(), offset.y(), part.width(), part.height()).toImage();
}

TFakeScreenSource::TFakeScreenSource(QImage image, QPoint origin)
    : image_(std::move(image)), origin_(origin), screens_{QRect(origin, image_.size())} {}

QImage TFakeScreenSource::GrabScreenPart(int, const QRect& part) const {
  ++grabCount_;
  // Global to image coordinates: with origin (-100, 0), x = -100 reads column 0.
  return image_.copy(part.translated(-origin_));
}

TScreenSource& TheScreenSource() {
  static TQtScreenSource realSource;
  return installedSource ? *installedSource : realSource;
}

TScreenSource* InstallScreenSource(TScreenSource* source) {
  TScreenSource* previous = installedSource;
  installedSource = source;
  return previous;
}

}  // namespace tintwell
