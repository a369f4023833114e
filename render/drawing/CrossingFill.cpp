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
// That is the covered share exactly where w takes at most two neighbouring
// values in the pixel (k and k + 1: the sum is k plus the share at k + 1);
// where edges cross within a pixel it is off by up to twice the integral of
// w's distance to the nearest such pair (see CrossingFill.h).
//
// Exactness. Points are snapped to 1/64 pixel, so a piece's height within a
// row is a whole number of 1/64. x is held in 2^-20 pixel at each row's top
// and bottom (truncated from the line through the edge's snapped ends), so a
// piece's area within one column, height times the distance of its middle
// from the column's right side, is a product of integers, held exactly in
// cells of 2^-27 pixel. Where a piece crosses several columns, each
// column's height is the rounded share of the piece up to its right side
// less the share up to its left, so the heights add up to the piece's
// exactly. A pixel that no edge passes through therefore sums to a whole
// number of pixels, as in Qt's fill. A pixel's sum is off its exact
// integral by under 2^-19 of a pixel for every piece in it (x off by under
// 2^-20 at either end, a share off by a few cells), so 2^11 pieces move it
// by under a level of 255 before the one rounding to a level.
//
// Speed. The work is per row of each edge: a multiply for x, and for an
// edge that moves less than a pixel a row, three cells written without a
// branch (the third given nothing when the piece stays in one column);
// flatter edges walk their columns, a multiply each, each cell written
// once. Edges join the bands by a counting sort of their tops.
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

#include "render/drawing/PathWithinDevice.h"
#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// Points are snapped to 1/64 pixel, rounding halves up, where Qt's fill
// snaps them, so the edges lie where its edges lie. Rows are walked in these
// steps.
constexpr int32_t kSteps = 64;
// Across a row, x is held in 2^-20 pixel: a column is x >> kColumnShift.
constexpr int kColumnShift = 20;
constexpr int64_t kColumn = int64_t{1} << kColumnShift;
// Cells count area in 2^-27 of a pixel: one step of height (2^-6) times half
// a unit of x (2^-21), so a piece's area within its column is a product of
// integers, exact; a step's height is 2^21 cells.
constexpr int64_t kWholePixel = int64_t{1} << 27;
constexpr int64_t kCellsPerStep = kWholePixel / kSteps;
constexpr int kBandRows = 32;
// Below these Qt's fill is as quick, and its pixels stay exactly its own.
constexpr int kFewestElements = 32;
constexpr int64_t kFewestEdgesPerRow = 24;
// Any x an edge reaches, in 2^-20 pixel; far enough past the box for every
// clipped piece, near enough that products of it stay within 64 bits.
constexpr double kFarX = double(int64_t{1} << 50);

// One edge of the flattened path in device space, from its top down, x
// relative to the box's left side.
struct TEdge {
  int32_t Top = 0, Bottom = 0;  // 1/64 pixel, Top < Bottom
  // Height in cells per 2^-20 pixel across, for the shares of a piece's
  // height in its columns (each share rounded, their sum kept exact).
  float CellsPerX = 0;
  int16_t Sign = 1;     // +1 where the path runs down
  bool Steep = false;   // a row's part reaches at most 1 pixel across
  double TopX = 0;      // 2^-20 pixel
  double XPerStep = 0;  // 2^-20 pixel per 1/64 pixel down

  int64_t XAt(int32_t y) const {
    return int64_t(std::clamp(TopX + double(y - Top) * XPerStep, -kFarX, kFarX));
  }
};
// The edges are most of the fill's memory on long paths.
static_assert(sizeof(TEdge) == 32);

// The cells of one band of rows of the box, each row as differences along
// it (see the file comment), with two cells past the last column for the
// second addition of a piece in the last column and one right of the box.
class TCoverageBand {
 public:
  TCoverageBand(int width)
      : Width(width), Stride(size_t(width) + 2), Cells(Stride * kBandRows, 0) {}

  // Adds the part of an edge within the rows [first, first + rows), first
  // counted from the box's top.
  void AddEdge(const TEdge& edge, int32_t first, int rows) {
    int32_t y = std::max(edge.Top, first * kSteps);
    const int32_t stop = std::min(edge.Bottom, (first + rows) * kSteps);
    int64_t* row = &Cells[size_t(y / kSteps - first) * Stride];
    int64_t x = edge.XAt(y);
    const int64_t right = int64_t(Width) << kColumnShift;
    while (y < stop) {
      const int32_t next = std::min(stop, (y / kSteps + 1) * kSteps);
      const int64_t nextX = edge.XAt(next);
      const int64_t height = int64_t(next - y) * kCellsPerStep;
      if (edge.Steep && std::min(x, nextX) >= 0 && std::max(x, nextX) < right)
        AddSteepPiece(row, x, nextX, height, edge);
      else
        AddPiece(row, x, nextX, height, edge);
      y = next;
      x = nextX;
      row += Stride;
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
    return int((amount * 255 + kWholePixel / 2) >> 27);
  }

  // A piece within one row and within the box that reaches at most one
  // column boundary, without branches.
  static void AddSteepPiece(int64_t* row, int64_t x0, int64_t x1, int64_t height,
                            const TEdge& edge) {
    const int64_t low = std::min(x0, x1), high = std::max(x0, x1);
    const int64_t first = low >> kColumnShift, second = high >> kColumnShift;
    // Within one column the whole height is the first part's.
    const bool within = second == first;
    const int64_t split = within ? high : second << kColumnShift;
    const int64_t toSplit =
        int64_t(std::min(double(height), double(split - low) * edge.CellsPerX + 0.5));
    const int64_t before = within ? height : toSplit, after = height - before;
    const int64_t area0 = (before * (((first + 1) << (kColumnShift + 1)) - low - split)) >> 21;
    const int64_t area1 = (after * (((second + 1) << (kColumnShift + 1)) - split - high)) >> 21;
    // Three cells, each written once: the second column's cell is the
    // first's next, and gets nothing from the second part when there is none.
    const int64_t sign = edge.Sign;
    row[first] += sign * area0;
    row[first + 1] += sign * (before - area0 + area1);
    row[first + 2] += sign * (after - area1);
  }

  // A piece within one row: x runs from x0 to x1 (2^-20 pixel, from the
  // box's left) over `height` cells, positive.
  void AddPiece(int64_t* row, int64_t x0, int64_t x1, int64_t height, const TEdge& edge) {
    if (x0 > x1) std::swap(x0, x1);  // the area is the same either way
    const int64_t right = int64_t(Width) << kColumnShift;
    const int64_t sign = edge.Sign;
    if (x0 >= right) return;
    if (x1 <= 0) {
      row[0] += sign * height;
      return;
    }
    int64_t column = x0 >> kColumnShift;
    if (x0 >= 0 && column == (x1 >> kColumnShift)) {
      // Height times the part of the pixel right of the piece's middle.
      const int64_t area = (height * (((column + 1) << (kColumnShift + 1)) - x0 - x1)) >> 21;
      row[column] += sign * area;
      row[column + 1] += sign * (height - area);
      return;
    }
    // The height of the piece from x0 to x, rounded, at most the whole; each
    // column takes the difference of two of these, the last what is left,
    // so the columns' heights add up exactly. A column's area goes to its
    // cell, the rest of its height (`carry`) to the next one's.
    const double whole = double(height);
    auto heightTo = [&](int64_t x) {
      return int64_t(std::min(whole, double(x - x0) * edge.CellsPerX + 0.5));
    };
    int64_t from = x0, before = 0, carry = 0;
    if (x0 < 0) {
      carry = before = heightTo(0);
      from = 0;
      column = 0;
    }
    const int64_t end = std::min(x1, right);
    // from < end <= right: at most Width columns, each within the box.
    const int64_t last = (end - 1) >> kColumnShift;
    if (column < last) {
      const int64_t to = (column + 1) << kColumnShift;
      const int64_t upTo = heightTo(to);
      const int64_t part = upTo - before;
      const int64_t area = (part * (to - from)) >> 21;
      row[column] += sign * (carry + area);
      carry = part - area;
      before = upTo;
      from = to;
      // Whole columns in between: the part's area is half its height.
      for (++column; column < last; ++column) {
        const int64_t next = heightTo((column + 1) << kColumnShift);
        const int64_t inColumn = next - before, half = inColumn >> 1;
        row[column] += sign * (carry + half);
        carry = inColumn - half;
        before = next;
      }
      from = column << kColumnShift;
    }
    const int64_t upTo = end == x1 ? height : heightTo(end);
    const int64_t part = upTo - before;
    const int64_t area = (part * (((column + 1) << (kColumnShift + 1)) - from - end)) >> 21;
    row[column] += sign * (carry + area);
    row[column + 1] += sign * (part - area);
  }

  int Width;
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

// The path's figures in device space, points snapped to 1/64 pixel (in
// those units), handed out one figure at a time. Qt's fill flattens curves
// in user space to a tolerance that shrinks with the transform's largest
// stretch; toSubpathPolygons flattens to twice that tolerance in the units
// it maps to, so flattening in user space scaled by twice the stretch and
// mapping the points on gives the polygons Qt fills; those are kept. A path
// without curves is read from its elements on each visit, each point mapped
// once, exactly where the transform puts it (scaling there and back could
// move one across a snapping edge), and nothing is kept.
class TDeviceFigures {
 public:
  TDeviceFigures(const QPainterPath& path, const QTransform& toDevice)
      : Path(path), ToDevice(toDevice) {
    for (int i = 0; i < path.elementCount() && !Curved; ++i)
      Curved = path.elementAt(i).type == QPainterPath::CurveToElement;
    if (!Curved) {
      Points = path.elementCount();
      return;
    }
    const qreal fine = 2 * LargestScale(toDevice);
    Flattened = path.toSubpathPolygons(QTransform::fromScale(fine, fine));
    const QTransform onward = QTransform::fromScale(1 / fine, 1 / fine) * toDevice;
    for (QPolygonF& polygon : Flattened) {
      for (QPointF& point : polygon) {
        if (!Snap(onward.map(point), point)) InRange = false;
      }
      Points += polygon.size();
    }
  }

  qsizetype PointCount() const { return Points; }

  // Calls visit(points, count) for each figure; false, having stopped, for
  // a point out of range.
  template <class TVisit>
  bool Visit(TVisit&& visit) {
    if (!InRange) return false;
    if (Curved) {
      for (const QPolygonF& polygon : Flattened) visit(polygon.constData(), polygon.size());
      return true;
    }
    Figure.clear();
    for (int i = 0; i < Path.elementCount(); ++i) {
      const QPainterPath::Element element = Path.elementAt(i);
      if (element.isMoveTo() && !Figure.empty()) {
        visit(Figure.data(), qsizetype(Figure.size()));
        Figure.clear();
      }
      QPointF point;
      if (!Snap(ToDevice.map(QPointF(element.x, element.y)), point)) return false;
      Figure.push_back(point);
    }
    if (!Figure.empty()) visit(Figure.data(), qsizetype(Figure.size()));
    return true;
  }

 private:
  static bool Snap(const QPointF& device, QPointF& snapped) {
    if (!(std::abs(device.x()) <= kMaxCrossingFillCoordinate &&
          std::abs(device.y()) <= kMaxCrossingFillCoordinate))
      return false;  // NaN too
    snapped = QPointF(std::floor(device.x() * kSteps + 0.5), std::floor(device.y() * kSteps + 0.5));
    return true;
  }

  const QPainterPath& Path;
  QTransform ToDevice;
  bool Curved = false, InRange = true;
  qsizetype Points = 0;
  QList<QPolygonF> Flattened;
  std::vector<QPointF> Figure;
};

// Adds the edges of a figure (closed back to its first point) that reach
// into the box's rows, from the box's top left corner, and the box rows
// they cross.
void AddBoxEdges(const QPointF* points, qsizetype count, const QRect& box,
                 std::vector<TEdge>& edges, int64_t& rowsCrossed) {
  const int32_t top = box.top() * kSteps;
  const double bottom = double(box.bottom() + 1) * kSteps;
  const double left = double(box.left()) * kSteps, right = double(box.right() + 1) * kSteps;
  for (qsizetype i = 0; i < count; ++i) {
    QPointF a = points[i], b = points[i + 1 < count ? i + 1 : 0];
    if (a.y() == b.y()) continue;
    const int64_t sign = a.y() < b.y() ? 1 : -1;
    if (sign < 0) std::swap(a, b);
    if (b.y() <= top || a.y() >= bottom || std::min(a.x(), b.x()) >= right) continue;
    TEdge edge;
    edge.Top = int32_t(a.y()) - top;
    edge.Bottom = int32_t(b.y()) - top;
    edge.Sign = int16_t(sign);
    edge.TopX = (a.x() - left) * (kColumn / kSteps);
    edge.XPerStep = (b.x() - a.x()) * (kColumn / kSteps) / (b.y() - a.y());
    edge.CellsPerX = float(double(kCellsPerStep) / std::abs(edge.XPerStep));
    edge.Steep = std::abs(edge.XPerStep) * kSteps < double(kColumn);
    edges.push_back(edge);
    rowsCrossed += int64_t((std::min(b.y(), bottom) - std::max(a.y(), double(top))) / kSteps) + 1;
  }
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

  TDeviceFigures figures(path, toDevice);
  double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};  // 1/64 pixel
  const bool inRange = figures.Visit([&](const QPointF* points, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
      low[0] = std::min(low[0], points[i].x()), high[0] = std::max(high[0], points[i].x());
      low[1] = std::min(low[1], points[i].y()), high[1] = std::max(high[1], points[i].y());
    }
  });
  if (!inRange) return false;
  if (!(low[0] <= high[0])) return true;  // no points
  QRect box = DeviceRect(*painter.device());
  if (painter.hasClipping()) box &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
  box &= QRectF(low[0] / kSteps, low[1] / kSteps, (high[0] - low[0]) / kSteps,
                (high[1] - low[1]) / kSteps)
             .toAlignedRect()
             .adjusted(0, 0, 1, 1);
  if (box.isEmpty() || color.alpha() == 0) return true;

  int64_t rowsCrossed = 0;
  std::vector<TEdge> edges;
  edges.reserve(size_t(figures.PointCount()));
  figures.Visit([&](const QPointF* points, qsizetype count) {
    AddBoxEdges(points, count, box, edges, rowsCrossed);
  });
  if (rowsCrossed < kFewestEdgesPerRow * box.height()) return false;
  // The edges by the band their top lies in (those above the box in the
  // first): a counting sort, one pass over them and an index each.
  const int bands = (box.height() + kBandRows - 1) / kBandRows;
  auto bandOf = [](const TEdge& edge) { return std::max(0, edge.Top / (kBandRows * kSteps)); };
  std::vector<uint32_t> starts(size_t(bands) + 1, 0), order(edges.size());
  for (const TEdge& edge : edges) ++starts[size_t(bandOf(edge)) + 1];
  for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  {
    std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < edges.size(); ++i) order[fill[size_t(bandOf(edges[i]))]++] = uint32_t(i);
  }

  const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
  const std::array<QRgb, 256> shades = Shades(color);
  TCoverageBand band(box.width());
  QImage pixels(box.width(), kBandRows, QImage::Format_ARGB32_Premultiplied);
  std::vector<const TEdge*> active;
  painter.save();
  painter.resetTransform();
  for (int b = 0, first = 0; b < bands; ++b, first += kBandRows) {
    const int rows = std::min(kBandRows, box.height() - first);
    const int32_t end = (first + rows) * kSteps;
    for (uint32_t i = starts[size_t(b)]; i < starts[size_t(b) + 1]; ++i)
      active.push_back(&edges[order[i]]);
    if (active.empty()) continue;
    for (const TEdge* edge : active) band.AddEdge(*edge, first, rows);
    std::erase_if(active, [end](const TEdge* edge) { return edge->Bottom <= end; });
    band.Sweep(rows, evenOdd, shades, pixels);
    painter.drawImage(QPoint(box.left(), box.top() + first), pixels,
                      QRect(0, 0, box.width(), rows));
  }
  painter.restore();
  return true;
}

}  // namespace lumora
