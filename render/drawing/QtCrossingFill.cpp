// Solid fills in dense rows whose cells are the ones Qt's smoothing scan
// converter makes, so the pixels are Qt's.
#include "render/drawing/QtCrossingFill.h"

#include <QImage>
#include <QPaintDevice>
#include <QRgba64>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lumora {

namespace {

// Paths cheaper than this for Qt keep Qt's fill: on average this many
// edges in each row of the path's box (the sorted lists then cost about as
// much as sweeping dense rows), and at least this many segments.
constexpr int64_t kMinCrossingsPerRow = 24;
constexpr qsizetype kMinElements = 32;
// Rows rasterised together: a band's cells are (columns + 1) x kBandRows
// pairs of 64-bit sums.
constexpr int kBandRows = 32;
// The path's device box may reach this many device sizes past each side
// (and a few pixels more); farther, cells and rows walked outside the device
// would not be bounded by its size, and Qt's clipping of far paths is kept.
constexpr qreal kReachPastDevice = 1;
// Flattened points past this stay with Qt, so that a path of many long
// curves cannot make us hold more than Qt itself would.
constexpr size_t kMaxPoints = size_t{1} << 24;

constexpr int kPixelBits = 8;
constexpr int64_t kOnePixel = int64_t{1} << kPixelBits;

// Qt's 26.6 conversion of a device coordinate.
int64_t ToFixed26(qreal value) { return qRound(value * 64); }

// Quotient and remainder with the remainder in [0, divisor), as Qt's
// raster divides; divisor > 0.
struct TDivMod {
  int64_t Quotient, Remainder;
};
TDivMod FloorDivMod(int64_t dividend, int64_t divisor) {
  TDivMod r{dividend / divisor, dividend % divisor};
  if (r.Remainder < 0) {
    --r.Quotient;
    r.Remainder += divisor;
  }
  return r;
}

// The scale Qt's outline mapper divides its curve tolerance by.
qreal TransformScale(const QTransform& m) {
  const QTransform::TransformationType type = m.type();
  if (type <= QTransform::TxTranslate) return 1;
  if (type == QTransform::TxScale) return std::max(std::abs(m.m11()), std::abs(m.m22()));
  const qreal x1 = m.m11() * m.m11() + m.m21() * m.m21();
  const qreal y1 = m.m12() * m.m12() + m.m22() * m.m22();
  const qreal x2 = m.m11() * m.m11() + m.m12() * m.m12();
  const qreal y2 = m.m21() * m.m21() + m.m22() * m.m22();
  return std::abs(x1 - y1) > std::abs(x2 - y2) ? std::sqrt(std::max(x1, y1))
                                               : std::sqrt(std::max(x2, y2));
}

struct TCubic {
  qreal X1, Y1, X2, Y2, X3, Y3, X4, Y4;
};

// Halves a curve at its middle as Qt does, first half first.
void SplitCubic(const TCubic& c, TCubic& first, TCubic& second) {
  auto mid = [](qreal a, qreal b) { return (a + b) * .5; };
  const qreal x12 = mid(c.X1, c.X2), y12 = mid(c.Y1, c.Y2);
  const qreal x23 = mid(c.X2, c.X3), y23 = mid(c.Y2, c.Y3);
  const qreal x34 = mid(c.X3, c.X4), y34 = mid(c.Y3, c.Y4);
  const qreal x123 = mid(x12, x23), y123 = mid(y12, y23);
  const qreal x234 = mid(x23, x34), y234 = mid(y23, y34);
  const qreal xm = mid(x123, x234), ym = mid(y123, y234);
  first = {c.X1, c.Y1, x12, y12, x123, y123, xm, ym};
  second = {xm, ym, x234, y234, x34, y34, c.X4, c.Y4};
}

// Qt's flattening: a curve within tolerance, or nine halvings deep, ends
// in one line.
void FlattenCubic(const TCubic& curve, qreal tolerance, std::vector<QPointF>& points) {
  TCubic stack[10];
  int levels[10];
  stack[0] = curve;
  levels[0] = 9;
  int top = 0;
  while (top >= 0) {
    TCubic& b = stack[top];
    const qreal y4y1 = b.Y4 - b.Y1, x4x1 = b.X4 - b.X1;
    qreal l = std::abs(x4x1) + std::abs(y4y1), d;
    if (l > 1.) {
      d = std::abs(x4x1 * (b.Y1 - b.Y2) - y4y1 * (b.X1 - b.X2)) +
          std::abs(x4x1 * (b.Y1 - b.Y3) - y4y1 * (b.X1 - b.X3));
    } else {
      d = std::abs(b.X1 - b.X2) + std::abs(b.Y1 - b.Y2) + std::abs(b.X1 - b.X3) +
          std::abs(b.Y1 - b.Y3);
      l = 1.;
    }
    if (d < tolerance * l || levels[top] == 0) {
      points.emplace_back(b.X4, b.Y4);
      --top;
    } else {
      TCubic first, second;
      SplitCubic(b, first, second);
      stack[top] = second;
      stack[top + 1] = first;
      levels[top + 1] = --levels[top];
      ++top;
    }
  }
}

// The path's figures as Qt's outline mapper hands them to the rasteriser:
// curves flattened in user space, every figure closed, points in device
// 26.6 fixed point.
struct TOutline {
  std::vector<QPointF> Points;     // user space, then device space
  std::vector<size_t> FigureEnds;  // one past each figure's last point
};

bool CurveOutsideClip(const TCubic& c, const QTransform& m, const QRectF& clip) {
  if (clip.contains(m.map(QPointF(c.X4, c.Y4)))) return false;
  const qreal left = std::min({c.X1, c.X2, c.X3, c.X4}), right = std::max({c.X1, c.X2, c.X3, c.X4});
  const qreal top = std::min({c.Y1, c.Y2, c.Y3, c.Y4}), bottom = std::max({c.Y1, c.Y2, c.Y3, c.Y4});
  return !m.mapRect(QRectF(left, top, right - left, bottom - top)).intersects(clip);
}

bool Flatten(const QPainterPath& path, const QTransform& m, const QRectF& clip, TOutline& out) {
  const qreal tolerance = [&] {
    const qreal scale = TransformScale(m);
    return scale == 0 ? qreal(0.25) : qreal(0.25) / scale;
  }();
  const int count = path.elementCount();
  for (int i = 0; i < count; ++i) {
    if (out.Points.size() > kMaxPoints) return false;
    const QPainterPath::Element& e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        if (i == count - 1) break;
        if (!out.Points.empty()) out.FigureEnds.push_back(out.Points.size());
        out.Points.emplace_back(e.x, e.y);
        break;
      case QPainterPath::LineToElement:
        out.Points.emplace_back(e.x, e.y);
        break;
      case QPainterPath::CurveToElement: {
        if (i + 2 >= count || out.Points.empty()) return false;
        const QPointF from = out.Points.back();
        const QPainterPath::Element &c2 = path.elementAt(i + 1), &to = path.elementAt(i + 2);
        const TCubic curve{from.x(), from.y(), e.x, e.y, c2.x, c2.y, to.x, to.y};
        if (CurveOutsideClip(curve, m, clip))
          out.Points.emplace_back(to.x, to.y);
        else
          FlattenCubic(curve, tolerance, out.Points);
        i += 2;
        break;
      }
      default:
        break;
    }
  }
  if (!out.Points.empty()) out.FigureEnds.push_back(out.Points.size());
  if (!m.isIdentity())
    for (QPointF& p : out.Points) p = m.map(p);
  return true;
}

// An edge in 24.8 fixed point, from its first point to its second.
struct TEdge {
  int64_t X1, Y1, X2, Y2;
  int64_t TopRow() const { return std::min(Y1, Y2) >> kPixelBits; }
  int64_t BottomRow() const { return std::max(Y1, Y2) >> kPixelBits; }
};

// The columns and rows Qt's raster keeps: the outline's box in whole pixels
// within the device.
struct TBox {
  int64_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  bool Empty() const { return MinX >= MaxX || MinY >= MaxY; }
};

// Each cell of a band: the area under its edges' parts and their height
// (cover), summed. Column 0 stands for every cell left of the box, whose
// cover alone counts, as Qt folds them into one cell; cells right of the
// box are dropped.
class TBandCells {
 public:
  TBandCells(const TBox& box)
      : Box(box),
        Stride(box.MaxX - box.MinX + 1),
        Area(size_t(Stride) * kBandRows),
        Cover(size_t(Stride) * kBandRows) {}

  void Start(int64_t top, int64_t rows) {
    Top = top;
    Rows = rows;
    std::fill_n(Area.begin(), size_t(Stride * rows), 0);
    std::fill_n(Cover.begin(), size_t(Stride * rows), 0);
  }
  int64_t BandTop() const { return Top; }
  int64_t BandBottom() const { return Top + Rows; }

  void Add(int64_t ex, int64_t ey, int64_t area, int64_t cover) {
    if (ex >= Box.MaxX) return;
    const size_t at = size_t((ey - Top) * Stride + (ex < Box.MinX ? 0 : ex - Box.MinX + 1));
    Area[at] += area;
    Cover[at] += cover;
  }

  // One row's part of an edge, from (x1, y1) to (x2, y2) with y1 and y2
  // within the row (0 to one pixel): Qt's walk from cell to cell.
  void Scanline(int64_t ey, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (y1 == y2) return;
    int64_t ex1 = x1 >> kPixelBits;
    const int64_t ex2 = x2 >> kPixelBits;
    int64_t fx1 = x1 & (kOnePixel - 1);
    const int64_t fx2 = x2 & (kOnePixel - 1);
    if (ex1 != ex2) {
      int64_t dx = x2 - x1;
      const int64_t dy = y2 - y1;
      int64_t p, first, incr;
      if (dx > 0) {
        p = (kOnePixel - fx1) * dy;
        first = kOnePixel;
        incr = 1;
      } else {
        p = fx1 * dy;
        first = 0;
        incr = -1;
        dx = -dx;
      }
      TDivMod step = FloorDivMod(p, dx);
      Add(ex1, ey, (fx1 + first) * step.Quotient, step.Quotient);
      y1 += step.Quotient;
      ex1 += incr;
      int64_t mod = step.Remainder;
      if (ex1 != ex2) {
        const TDivMod lift = FloorDivMod(kOnePixel * dy, dx);
        do {
          // Past the box's right side every cell is dropped; left of it
          // all fall into one, which gets the rest of the height.
          if (incr > 0 && ex1 >= Box.MaxX) return;
          if (incr < 0 && ex1 < Box.MinX) {
            Add(ex1, ey, 0, y2 - y1);
            return;
          }
          int64_t delta = lift.Quotient;
          mod += lift.Remainder;
          if (mod >= dx) {
            mod -= dx;
            ++delta;
          }
          Add(ex1, ey, kOnePixel * delta, delta);
          y1 += delta;
          ex1 += incr;
        } while (ex1 != ex2);
      }
      fx1 = kOnePixel - first;
    }
    const int64_t dy = y2 - y1;
    Add(ex2, ey, (fx1 + fx2) * dy, dy);
  }

  // The rows of the edge within this band, as Qt's line walk makes them:
  // the x where the edge leaves row i is found directly, then stepped.
  void Line(const TEdge& e) {
    const int64_t ey1 = e.Y1 >> kPixelBits, ey2 = e.Y2 >> kPixelBits;
    const int64_t fy1 = e.Y1 & (kOnePixel - 1), fy2 = e.Y2 & (kOnePixel - 1);
    if (ey1 == ey2) {
      if (InBand(ey1)) Scanline(ey1, e.X1, fy1, e.X2, fy2);
      return;
    }
    int64_t dy = e.Y2 - e.Y1;
    const int64_t dx = e.X2 - e.X1;
    const int64_t first = dy > 0 ? kOnePixel : 0, incr = dy > 0 ? 1 : -1;
    const int64_t rows = (ey2 - ey1) * incr;  // rows after the first
    // Rows i = 0 .. rows of the edge (row ey1 + incr * i) that lie in the band.
    const int64_t lo = incr > 0 ? std::max<int64_t>(0, BandTop() - ey1)
                                : std::max<int64_t>(0, ey1 - (BandBottom() - 1));
    const int64_t hi = incr > 0 ? std::min<int64_t>(rows, BandBottom() - 1 - ey1)
                                : std::min<int64_t>(rows, ey1 - BandTop());
    if (lo > hi) return;
    if (dx == 0) {
      VerticalLine(e, ey1, fy1, fy2, first, incr, rows, lo, hi);
      return;
    }
    int64_t p;
    if (dy > 0) {
      p = (kOnePixel - fy1) * dx;
    } else {
      p = fy1 * dx;
      dy = -dy;
    }
    const TDivMod lift = FloorDivMod(kOnePixel * dx, dy);
    // x where the edge leaves row i: e.X1 + floor((p + i * one pixel * dx) / dy).
    int64_t i = lo;
    TDivMod at = FloorDivMod(p + (i > 0 ? i - 1 : 0) * kOnePixel * dx, dy);
    int64_t x = e.X1 + at.Quotient;  // where row i is entered, for i > 0
    for (; i <= hi; ++i) {
      const int64_t ey = ey1 + incr * i;
      if (i == 0) {
        Scanline(ey, e.X1, fy1, i == rows ? e.X2 : x, i == rows ? fy2 : first);
        continue;
      }
      if (i == rows) {
        Scanline(ey, x, kOnePixel - first, e.X2, fy2);
        break;
      }
      int64_t delta = lift.Quotient;
      at.Remainder += lift.Remainder;
      if (at.Remainder >= dy) {
        at.Remainder -= dy;
        ++delta;
      }
      Scanline(ey, x, kOnePixel - first, x + delta, first);
      x += delta;
    }
  }

  // Qt's own path for an edge of one column.
  void VerticalLine(const TEdge& e, int64_t ey1, int64_t fy1, int64_t fy2, int64_t first,
                    int64_t incr, int64_t rows, int64_t lo, int64_t hi) {
    const int64_t ex = e.X1 >> kPixelBits, twoFx = (e.X1 & (kOnePixel - 1)) << 1;
    for (int64_t i = lo; i <= hi; ++i) {
      const int64_t delta = i == 0      ? first - fy1
                            : i == rows ? fy2 - kOnePixel + first
                                        : first + first - kOnePixel;
      Add(ex, ey1 + incr * i, twoFx * delta, delta);
    }
  }

  // Qt's sweep: a cell's coverage from the running cover left of it and its
  // own area, folded by the fill rule into 0 to 255.
  template <typename TWrite>
  void Sweep(bool evenOdd, TWrite&& write) const {
    const int64_t columns = Box.MaxX - Box.MinX;
    for (int64_t row = 0; row < Rows; ++row) {
      const int64_t* area = &Area[size_t(row * Stride)];
      const int64_t* cover = &Cover[size_t(row * Stride)];
      int64_t running = cover[0];
      for (int64_t x = 0; x < columns; ++x) {
        running += cover[x + 1];
        const int64_t value = running * (kOnePixel * 2) - area[x + 1];
        if (value == 0) continue;
        int64_t coverage = value >> (kPixelBits * 2 + 1 - 8);
        if (coverage < 0) coverage = -coverage;
        if (evenOdd) {
          coverage &= 511;
          if (coverage > 256)
            coverage = 512 - coverage;
          else if (coverage == 256)
            coverage = 255;
        } else if (coverage >= 256) {
          coverage = 255;
        }
        if (coverage != 0) write(row, x, uint32_t(coverage));
      }
    }
  }

 private:
  bool InBand(int64_t ey) const { return ey >= Top && ey < Top + Rows; }

  TBox Box;
  int64_t Stride;
  std::vector<int64_t> Area, Cover;
  int64_t Top = 0, Rows = 0;
};

// Qt's byte multiply of a premultiplied pixel by 0..255.
uint32_t ByteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = x + ((x >> 8) & 0xff00ff) + 0x800080;
  x &= 0xff00ff00;
  return x | t;
}

// The outline's box as Qt's raster finds it (26.6 points, whole pixels
// out), within the device.
TBox DeviceBox(const std::vector<QPointF>& points, const QRect& device) {
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (const QPointF& p : points) {
    const int64_t x = ToFixed26(p.x()), y = ToFixed26(p.y());
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  TBox box;
  box.MinX = std::max<int64_t>(minX >> 6, device.left());
  box.MinY = std::max<int64_t>(minY >> 6, device.top());
  box.MaxX = std::min<int64_t>((maxX + 63) >> 6, int64_t(device.left()) + device.width());
  box.MaxY = std::min<int64_t>((maxY + 63) >> 6, int64_t(device.top()) + device.height());
  return box;
}

std::vector<TEdge> Edges(const TOutline& outline) {
  std::vector<TEdge> edges;
  edges.reserve(outline.Points.size());
  size_t start = 0;
  for (size_t end : outline.FigureEnds) {
    auto fixed = [&](size_t i) {
      const QPointF& p = outline.Points[i];
      return std::pair<int64_t, int64_t>(ToFixed26(p.x()) * 4, ToFixed26(p.y()) * 4);
    };
    for (size_t i = start; i < end; ++i) {
      const auto [x1, y1] = fixed(i);
      const auto [x2, y2] = fixed(i + 1 < end ? i + 1 : start);
      // An edge that keeps its height adds nothing to any cell.
      if (y1 != y2) edges.push_back({x1, y1, x2, y2});
    }
    start = end;
  }
  return edges;
}

// Rows the edges cross within the box, the measure of Qt's work per row.
int64_t RowCrossings(const std::vector<TEdge>& edges, const TBox& box) {
  int64_t total = 0;
  for (const TEdge& e : edges) {
    const int64_t top = std::max(e.TopRow(), box.MinY),
                  bottom = std::min(e.BottomRow(), box.MaxY - 1);
    if (top <= bottom) total += bottom - top + 1;
  }
  return total;
}

// Qt's premultiplied form of a solid fill's colour.
uint32_t PremultipliedArgb(const QColor& color) {
  return color.rgba64().premultiplied().toArgb32();
}

void Rasterise(QPainter& painter, const std::vector<TEdge>& edges, const TBox& box, bool evenOdd,
               uint32_t argb) {
  // Edges by the band of their top row; a band walks the edges that
  // started in it or above and have not ended.
  const int64_t bands = (box.MaxY - box.MinY + kBandRows - 1) / kBandRows;
  std::vector<uint32_t> starts(size_t(bands) + 1, 0);
  auto bandOf = [&](const TEdge& e) {
    return size_t((std::max(e.TopRow(), box.MinY) - box.MinY) / kBandRows);
  };
  auto visible = [&](const TEdge& e) { return e.BottomRow() >= box.MinY && e.TopRow() < box.MaxY; };
  for (const TEdge& e : edges)
    if (visible(e)) ++starts[bandOf(e) + 1];
  for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  std::vector<uint32_t> order(starts.back());
  {
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < edges.size(); ++i)
      if (visible(edges[i])) order[next[bandOf(edges[i])]++] = uint32_t(i);
  }

  const QTransform saved = painter.worldTransform();
  painter.setWorldTransform(QTransform());
  TBandCells cells(box);
  std::vector<uint32_t> active;
  const int columns = int(box.MaxX - box.MinX);
  for (int64_t band = 0; band < bands; ++band) {
    const int64_t top = box.MinY + band * kBandRows;
    const int64_t rows = std::min<int64_t>(kBandRows, box.MaxY - top);
    for (uint32_t k = starts[size_t(band)]; k < starts[size_t(band) + 1]; ++k)
      active.push_back(order[k]);
    cells.Start(top, rows);
    for (uint32_t index : active) cells.Line(edges[index]);
    QImage image;
    cells.Sweep(evenOdd, [&](int64_t row, int64_t x, uint32_t coverage) {
      if (image.isNull()) {
        image = QImage(columns, int(rows), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
      }
      reinterpret_cast<uint32_t*>(image.scanLine(int(row)))[x] = ByteMul(argb, coverage);
    });
    if (!image.isNull()) painter.drawImage(QPoint(int(box.MinX), int(top)), image);
    std::erase_if(active, [&](uint32_t index) { return edges[index].BottomRow() < top + rows; });
  }
  painter.setWorldTransform(saved);
}

}  // namespace

bool FillCrossingPath(QPainter& painter, const QPainterPath& path, const QColor& color) {
  if (path.elementCount() < kMinElements || !painter.testRenderHint(QPainter::Antialiasing) ||
      painter.viewTransformEnabled())
    return false;
  QPaintDevice* device = painter.device();
  if (!device) return false;
  const QTransform m = painter.combinedTransform();
  if (m.type() >= QTransform::TxProject) return false;
  const QRect deviceRect(0, 0, device->width(), device->height());
  const QRectF reach = QRectF(deviceRect)
                           .adjusted(-deviceRect.width() * kReachPastDevice - 4,
                                     -deviceRect.height() * kReachPastDevice - 4,
                                     deviceRect.width() * kReachPastDevice + 4,
                                     deviceRect.height() * kReachPastDevice + 4);
  const QRectF controlBox = m.mapRect(path.controlPointRect());
  if (!std::isfinite(controlBox.left()) || !std::isfinite(controlBox.right()) ||
      !std::isfinite(controlBox.top()) || !std::isfinite(controlBox.bottom()) ||
      !reach.contains(controlBox))
    return false;
  // Qt draws nothing of a path whose box misses the device.
  if (!controlBox.intersects(QRectF(deviceRect)) || !controlBox.isValid()) return true;

  TOutline outline;
  if (!Flatten(path, m, QRectF(deviceRect), outline)) return false;
  if (outline.Points.empty()) return true;
  const TBox box = DeviceBox(outline.Points, deviceRect);
  if (box.Empty()) return true;
  const std::vector<TEdge> edges = Edges(outline);
  if (RowCrossings(edges, box) < kMinCrossingsPerRow * (box.MaxY - box.MinY)) return false;
  Rasterise(painter, edges, box, path.fillRule() == Qt::OddEvenFill, PremultipliedArgb(color));
  return true;
}

}  // namespace lumora
