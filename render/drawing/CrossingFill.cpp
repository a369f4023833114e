// The scan converter behind FillCrossingPath.
//
// How it works. A pixel's coverage comes from the winding number w(x, y) of
// the points inside it: the integral of w over the pixel's square. An edge
// adds its sign (+1 running down, -1 running up) to w at every point right
// of it, so over one row it adds to pixel c
//   sign * integral over the row of clamp(c + 1 - x_edge(y), 0, 1) dy:
// its whole height in the row (its cover) to every pixel right of it, and
// the part of the pixel right of it (a trapezoid) to a pixel it passes
// through. Cut at the rows and columns it crosses, an edge is pieces within
// one cell; a piece of height h running over [u, v] in column c adds
// a = h * (c + 1 - (u + v) / 2) to pixel c and h to each pixel after it.
// Kept as differences along the row, that is a in cell c and h - a in cell
// c + 1, and the running sum of a row's cells from the left is the integral
// of w over each pixel. The fill rule reads that sum: nonzero its size up to
// one pixel, even-odd its distance to the nearest even number of pixels.
//
// Exactness. Points are snapped to 1/64 pixel, so a piece's height within a
// row is a whole number of 1/64 and the cells hold integers. Where an edge
// crosses several columns in one row, each column's height is the rounded
// share of the piece up to its right side less the share up to its left, so
// the heights add up to the piece's exactly; each cell pair adds exactly its
// height. A pixel that no edge passes through therefore sums to a whole
// number of pixels, as in Qt's fill; only the trapezoids of the pixels edges
// pass through are rounded (to 1/65536 of a pixel).
//
// Bounds. The edges are cut to the visible box: a part above or below it adds
// nothing, a part left of it adds its height to the first column, a part
// right of it nothing. So an edge walks at most the box's rows and columns
// however far it reaches, and the work is the edges' rows and cells in the
// box plus one sweep of the box. Rows are done a band at a time, with the
// edges that reach into the band, so the cells take one band's memory.
#include "render/drawing/CrossingFill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// Points are snapped to 1/64 pixel, rounding halves up, where Qt's fill
// snaps them, so the edges lie where its edges lie.
constexpr int32_t kSteps = 64;
// One pixel covered once, in cell units.
constexpr int64_t kWholePixel = int64_t{1} << 16;
constexpr int64_t kCellsPerStep = kWholePixel / kSteps;
constexpr int kBandRows = 32;
// Below these Qt's fill is as quick, and its pixels stay exactly its own.
constexpr int kFewestElements = 32;
constexpr int64_t kFewestEdgesPerRow = 24;

// One edge of the flattened path in device space, from its top down.
struct TEdge {
  int32_t Top = 0, Bottom = 0;  // 1/64 pixel, Top < Bottom
  double TopX = 0;              // pixels
  double XPerStep = 0;          // pixels per 1/64 pixel down
  int64_t Sign = 1;             // +1 where the path runs down

  double XAt(int32_t y) const { return TopX + double(y - Top) * XPerStep; }
};

// The cells of one band of rows of the box, each row as differences along
// it (see the file comment), with two cells past the last column for the
// second addition of a piece in the last column and one right of the box.
class TCoverageBand {
 public:
  TCoverageBand(int left, int width)
      : Left(left), Width(width), Stride(size_t(width) + 2), Cells(Stride * kBandRows, 0) {}

  // Adds the part of an edge within the rows [first, first + rows).
  void AddEdge(const TEdge& edge, int first, int rows) {
    int32_t y = std::max(edge.Top, first * kSteps);
    const int32_t stop = std::min(edge.Bottom, (first + rows) * kSteps);
    double x = edge.XAt(y);
    while (y < stop) {
      const int32_t row = y / kSteps;  // y >= 0: the box lies on the device
      const int32_t next = std::min(stop, (row + 1) * kSteps);
      const double nextX = edge.XAt(next);
      AddPiece(&Cells[size_t(row - first) * Stride], x, nextX,
               edge.Sign * int64_t(next - y) * kCellsPerStep);
      y = next;
      x = nextX;
    }
  }

  // Turns the band's first rows into pixels of `shades` (indexed by
  // coverage, 0 to 255) in `out`, and clears the cells for the next band.
  void Sweep(int rows, bool evenOdd, const std::array<QRgb, 256>& shades, QImage& out) {
    for (int r = 0; r < rows; ++r) {
      int64_t* cells = &Cells[size_t(r) * Stride];
      QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(r));
      int64_t sum = 0;
      for (int c = 0; c < Width; ++c) {
        sum += cells[c];
        cells[c] = 0;
        line[c] = shades[Coverage(sum, evenOdd)];
      }
      cells[Width] = cells[Width + 1] = 0;
    }
  }

 private:
  static int Coverage(int64_t sum, bool evenOdd) {
    int64_t amount = sum < 0 ? -sum : sum;
    if (evenOdd) {
      // Windings 2k and 2k + 2 are both outside: fold onto [0, 1] pixel.
      amount &= 2 * kWholePixel - 1;
      if (amount > kWholePixel) amount = 2 * kWholePixel - amount;
    } else if (amount > kWholePixel) {
      amount = kWholePixel;
    }
    return int((amount * 255 + kWholePixel / 2) / kWholePixel);
  }

  void AddInColumn(int64_t* row, int column, double from, double to, int64_t height) {
    const auto area = int64_t(std::nearbyint(double(height) * (column + 1 - (from + to) / 2)));
    row[column - Left] += area;
    row[column - Left + 1] += height - area;
  }

  // A piece within one row: x runs from x0 to x1 over `height` (signed).
  void AddPiece(int64_t* row, double x0, double x1, int64_t height) {
    if (x0 > x1) std::swap(x0, x1);  // the area is the same either way
    const double left = Left, right = double(Left) + Width;
    if (x0 >= right) return;
    if (x1 <= left) {
      row[0] += height;
      return;
    }
    if (x0 == x1) return AddInColumn(row, int(std::floor(x0)), x0, x0, height);
    // The height of the piece from x0 to x, rounded; each column takes the
    // difference of two of these, so the columns' heights add up exactly.
    const double span = x1 - x0;
    auto heightTo = [&](double x) {
      return x >= x1 ? height : int64_t(std::nearbyint(double(height) * ((x - x0) / span)));
    };
    double from = x0;
    int64_t before = 0;
    if (x0 < left) {
      before = heightTo(left);
      row[0] += before;
      from = left;
    }
    const double end = std::min(x1, right);
    // from < end <= right: at most Width columns, each within the box.
    for (int column = int(std::floor(from)); from < end; ++column) {
      const double to = std::min(end, double(column) + 1);
      const int64_t upTo = heightTo(to);
      AddInColumn(row, column, from, to, upTo - before);
      before = upTo;
      from = to;
    }
  }

  int Left, Width;
  size_t Stride;
  std::vector<int64_t> Cells;
};

// The device's own pixels: an image's or a pixmap's size, else the logical
// size scaled by its pixel ratio.
QRect DeviceRect(const QPaintDevice& device) {
  if (auto* image = dynamic_cast<const QImage*>(&device)) return image->rect();
  if (auto* pixmap = dynamic_cast<const QPixmap*>(&device)) return pixmap->rect();
  const qreal ratio = device.devicePixelRatio();
  return QRect(0, 0, int(std::ceil(device.width() * ratio)),
               int(std::ceil(device.height() * ratio)));
}

// The most a transform stretches any direction: its larger singular value.
qreal LargestStretch(const QTransform& t) {
  const qreal sum = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
  const qreal det = t.m11() * t.m22() - t.m12() * t.m21();
  return std::sqrt((sum + std::sqrt(std::max<qreal>(0, sum * sum - 4 * det * det))) / 2);
}

// The path's figures in device space, points snapped to 1/64 pixel (in
// those units). Qt's fill flattens curves in user space to a tolerance that
// shrinks with the transform's largest stretch; toSubpathPolygons flattens
// to twice that tolerance in the units it maps to, so flattening in user
// space scaled by twice the stretch and mapping the points on gives the
// polygons Qt fills. False for a point out of range.
bool DevicePolygons(const QPainterPath& path, const QTransform& toDevice,
                    QList<QPolygonF>& polygons) {
  const qreal fine = 2 * LargestStretch(toDevice);
  polygons = path.toSubpathPolygons(QTransform::fromScale(fine, fine));
  const QTransform onward = QTransform::fromScale(1 / fine, 1 / fine) * toDevice;
  for (QPolygonF& polygon : polygons) {
    for (QPointF& point : polygon) {
      const QPointF device = onward.map(point);
      if (!(std::abs(device.x()) <= kMaxCrossingFillCoordinate &&
            std::abs(device.y()) <= kMaxCrossingFillCoordinate))
        return false;  // NaN too
      point = QPointF(std::floor(device.x() * kSteps + 0.5), std::floor(device.y() * kSteps + 0.5));
    }
  }
  return true;
}

// The edges of the figures (each closed back to its first point) that reach
// into the box's rows, and the sum of the box rows they cross.
std::vector<TEdge> BoxEdges(const QList<QPolygonF>& polygons, const QRect& box,
                            int64_t& rowsCrossed) {
  std::vector<TEdge> edges;
  rowsCrossed = 0;
  const double top = double(box.top()) * kSteps, bottom = double(box.bottom() + 1) * kSteps;
  const double right = double(box.right() + 1) * kSteps;
  for (const QPolygonF& polygon : polygons) {
    for (qsizetype i = 0; i < polygon.size(); ++i) {
      QPointF a = polygon[i], b = polygon[i + 1 < polygon.size() ? i + 1 : 0];
      if (a.y() == b.y()) continue;
      const int64_t sign = a.y() < b.y() ? 1 : -1;
      if (sign < 0) std::swap(a, b);
      if (b.y() <= top || a.y() >= bottom || std::min(a.x(), b.x()) >= right) continue;
      TEdge edge;
      edge.Top = int32_t(a.y());
      edge.Bottom = int32_t(b.y());
      edge.TopX = a.x() / kSteps;
      edge.XPerStep = (b.x() - a.x()) / kSteps / (b.y() - a.y());
      edge.Sign = sign;
      edges.push_back(edge);
      rowsCrossed += int64_t((std::min(b.y(), bottom) - std::max(a.y(), top)) / kSteps) + 1;
    }
  }
  return edges;
}

// The colour at each coverage, premultiplied as Qt premultiplies a brush.
std::array<QRgb, 256> Shades(const QColor& color) {
  const QRgb full = qPremultiply(color.rgba());
  std::array<QRgb, 256> shades{};
  for (uint32_t level = 0; level < 256; ++level) {
    auto part = [level](uint32_t channel) { return (channel * level * 2 + 255) / 510; };
    shades[level] =
        qRgba(part(qRed(full)), part(qGreen(full)), part(qBlue(full)), part(qAlpha(full)));
  }
  shades[255] = full;
  return shades;
}

}  // namespace

bool FillCrossingPath(QPainter& painter, const QPainterPath& path, const QColor& color) {
  if (!painter.isActive() || path.elementCount() < kFewestElements ||
      !painter.testRenderHint(QPainter::Antialiasing) ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
    return false;
  const QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  // The coverage is drawn as an image in device pixels, which needs a
  // transform the painter can take off whole.
  const QTransform toDevice = painter.deviceTransform();
  if (toDevice.type() == QTransform::TxProject || toDevice != painter.combinedTransform())
    return false;
  if (!std::isfinite(toDevice.determinant()) || toDevice.determinant() == 0) return true;

  QList<QPolygonF> polygons;
  if (!DevicePolygons(path, toDevice, polygons)) return false;
  QRectF reach;  // in 1/64 pixel
  for (const QPolygonF& polygon : polygons) reach |= polygon.boundingRect();
  QRect box = DeviceRect(*painter.device());
  if (painter.hasClipping()) box &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
  box &= QRectF(reach.x() / kSteps, reach.y() / kSteps, reach.width() / kSteps,
                reach.height() / kSteps)
             .toAlignedRect()
             .adjusted(0, 0, 1, 1);
  if (box.isEmpty() || color.alpha() == 0) return true;

  int64_t rowsCrossed = 0;
  std::vector<TEdge> edges = BoxEdges(polygons, box, rowsCrossed);
  if (rowsCrossed < kFewestEdgesPerRow * box.height()) return false;
  polygons.clear();
  std::sort(edges.begin(), edges.end(),
            [](const TEdge& a, const TEdge& b) { return a.Top < b.Top; });

  const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
  const std::array<QRgb, 256> shades = Shades(color);
  TCoverageBand band(box.left(), box.width());
  QImage pixels(box.width(), kBandRows, QImage::Format_ARGB32_Premultiplied);
  std::vector<const TEdge*> active;
  size_t next = 0;
  painter.save();
  painter.resetTransform();
  for (int first = box.top(); first <= box.bottom(); first += kBandRows) {
    const int rows = std::min(kBandRows, box.bottom() + 1 - first);
    const int32_t end = (first + rows) * kSteps;
    while (next < edges.size() && edges[next].Top < end) active.push_back(&edges[next++]);
    if (active.empty()) continue;
    for (const TEdge* edge : active) band.AddEdge(*edge, first, rows);
    std::erase_if(active, [end](const TEdge* edge) { return edge->Bottom <= end; });
    band.Sweep(rows, evenOdd, shades, pixels);
    painter.drawImage(QPoint(box.left(), first), pixels, QRect(0, 0, box.width(), rows));
  }
  painter.restore();
  return true;
}

}  // namespace lumora
