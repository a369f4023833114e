// Rectangles, ellipses, lines, CSS borders and the current path.
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "render/drawing/PathWithinDevice.h"
#include "render/drawing/QtCanvas.h"
#include "render/drawing/QtCanvasSupport.h"
#include "render/drawing/QtStrokeOutline.h"

namespace lumora {

namespace {

// Qt draws nothing for a dash of length 0, where a round cap should leave a dot.
constexpr qreal ShortestDash = 0.001;
// Dash patterns in line widths: a dot every two widths, and dashes as long
// as their gaps; DrawBorderSide takes their periods from these.
const QList<qreal> DotPattern{ShortestDash, 2 - ShortestDash};
const QList<qreal> DashPattern{2, 2};

// Shapes stroked without a style of their own.
QPen PlainPen(const QColor& color, float width) {
  QPen pen(QBrush(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setMiterLimit(10);
  return pen;
}

QPen PatternPen(const QColor& color, float width, const QList<qreal>& pattern, Qt::PenCapStyle cap,
                Qt::PenJoinStyle join, qreal miterLimit) {
  QPen pen(QBrush(color), width, Qt::SolidLine, cap, join);
  pen.setMiterLimit(miterLimit);
  pen.setDashPattern(pattern);
  return pen;
}

QPainterPath LinePath(qreal x1, qreal y1, qreal x2, qreal y2) {
  QPainterPath path(QPointF(x1, y1));
  path.lineTo(x2, y2);
  return path;
}

// A path whose every figure is at most one straight segment (gone over
// again when the figure is closed) encloses no area under either rule, yet
// Qt's smoothed fill walks every row of its box to paint nothing: a line
// drawn as a path with the default black fill costs as much as a box.
bool EnclosesNothing(const QPainterPath& path) {
  QPointF start;
  int lines = 0;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      start = e;
      lines = 0;
    } else if (!e.isLineTo() || (++lines > 1 && QPointF(e) != start)) {
      return false;
    }
  }
  return true;
}

bool StrokeWidthValid(float width) { return std::isfinite(width) && width > 0; }

bool SideVisible(const TLumoraBorder& side) {
  return side.Width > 0 && side.Style != TLumoraBorderStyle::None &&
         side.Style != TLumoraBorderStyle::Hidden;
}

// Canvas dashes in CSS pixels as Qt's dashes in line widths; empty for a
// solid line. Negative or non-finite lengths or a zero total make the line
// solid; an odd list is repeated to pair every dash with a gap.
QList<qreal> PathDashes(const std::vector<float>& dashes, float width, qreal& offset) {
  QList<qreal> pattern;
  if (dashes.empty() || !(width > 0)) return pattern;
  double total = 0;
  for (float dash : dashes) {
    if (!std::isfinite(dash) || dash < 0) return pattern;
    total += dash;
  }
  if (!(total > 0) || !std::isfinite(total)) return pattern;
  const int repeat = dashes.size() % 2 == 1 ? 2 : 1;
  for (int round = 0; round < repeat; ++round)
    for (float dash : dashes) pattern.push_back(std::max(qreal(dash) / width, ShortestDash));
  const double length = total * repeat;
  double start = std::isfinite(offset) ? std::fmod(double(offset), length) : 0;
  if (start < 0) start += length;
  offset = start / width;
  return pattern;
}

}  // namespace

QPainterPath RoundRectPath(qreal x, qreal y, qreal width, qreal height,
                           const TLumoraBorderRadii& r) {
  const qreal right = x + width, bottom = y + height;
  QPainterPath path(QPointF(x, y + r.TopLeftY));
  if (r.TopLeftX > 0 && r.TopLeftY > 0)
    path.arcTo(QRectF(x, y, 2 * r.TopLeftX, 2 * r.TopLeftY), 180, -90);
  else
    path.lineTo(x, y);
  path.lineTo(right - r.TopRightX, y);
  if (r.TopRightX > 0 && r.TopRightY > 0)
    path.arcTo(QRectF(right - 2 * r.TopRightX, y, 2 * r.TopRightX, 2 * r.TopRightY), 90, -90);
  else
    path.lineTo(right, y);
  path.lineTo(right, bottom - r.BottomRightY);
  if (r.BottomRightX > 0 && r.BottomRightY > 0)
    path.arcTo(QRectF(right - 2 * r.BottomRightX, bottom - 2 * r.BottomRightY, 2 * r.BottomRightX,
                      2 * r.BottomRightY),
               0, -90);
  else
    path.lineTo(right, bottom);
  path.lineTo(x + r.BottomLeftX, bottom);
  if (r.BottomLeftX > 0 && r.BottomLeftY > 0)
    path.arcTo(QRectF(x, bottom - 2 * r.BottomLeftY, 2 * r.BottomLeftX, 2 * r.BottomLeftY), 270,
               -90);
  else
    path.lineTo(x, bottom);
  path.closeSubpath();
  return path;
}

void TLumoraQtCanvas::FillShape(const QPainterPath& path, const QBrush& brush) {
  QPainter* painter = ReadyWithin(path.controlPointRect());
  if (!painter || EnclosesNothing(path)) return;
  FillWithinDevice(*painter, path, brush);
}

void TLumoraQtCanvas::StrokeShape(const QPainterPath& path, const QPen& pen) {
  // A miter reaches out from a corner up to the limit's share of the width,
  // a square cap less; a cosmetic pen (width 0) is a device pixel.
  // A stroke that reaches far, solid or not, may spend the dash budget.
  const qreal reach = pen.widthF() * std::max<qreal>(pen.miterLimit(), 2) + 1;
  QPainter* painter =
      std::isfinite(reach)
          ? ReadyWithin(path.controlPointRect().adjusted(-reach, -reach, reach, reach), true)
          : Ready();
  if (painter && !StrokeByOutline(*painter, path, pen, DashBudget)) painter->strokePath(path, pen);
}

// --- Rectangles and ellipses ---

void TLumoraQtCanvas::FillRect(float x, float y, float width, float height,
                               const TLumoraWebColor& color) {
  if (color.Alpha == 0 || !AllFinite({x, y, width, height})) return;
  const QRectF rect = SnapRect(x, y, width, height).normalized();
  if (QPainter* painter = ReadyWithin(rect)) FillRectWithinDevice(*painter, rect, ToQColor(color));
}

void TLumoraQtCanvas::FillRoundRect(float x, float y, float width, float height,
                                    const TLumoraBorderRadii& radii, const TLumoraWebColor& color) {
  if (color.Alpha == 0) return;
  FillBox(x, y, width, height, radii, ToQColor(color));
}

void TLumoraQtCanvas::FillBox(float x, float y, float width, float height,
                              const TLumoraBorderRadii& radii, const QBrush& brush) {
  if (brush.style() == Qt::NoBrush || !AllFinite({x, y, width, height})) return;
  if (!HasRadius(radii)) {
    QPainterPath box;
    box.addRect(SnapRect(x, y, width, height).normalized());
    return FillShape(box, brush);
  }
  if (!RadiiFinite(radii)) return;
  FillShape(RoundRectPath(x, y, width, height, radii), brush);
}

void TLumoraQtCanvas::FillEllipse(float x, float y, float width, float height,
                                  const TLumoraWebColor& color) {
  if (color.Alpha == 0 || !AllFinite({x, y, width, height})) return;
  QPainterPath ellipse;
  ellipse.addEllipse(QRectF(x, y, width, height));
  FillShape(ellipse, ToQColor(color));
}

void TLumoraQtCanvas::StrokeEllipse(float x, float y, float width, float height,
                                    const TLumoraWebColor& color, float lineWidth) {
  if (color.Alpha == 0 || !StrokeWidthValid(lineWidth) || !AllFinite({x, y, width, height})) return;
  QPainterPath ellipse;
  ellipse.addEllipse(QRectF(x, y, width, height));
  StrokeShape(ellipse, PlainPen(ToQColor(color), lineWidth));
}

void TLumoraQtCanvas::StrokeRect(float x, float y, float width, float height,
                                 const TLumoraWebColor& color, float lineWidth) {
  if (color.Alpha == 0 || !StrokeWidthValid(lineWidth) || !AllFinite({x, y, width, height})) return;
  QPainterPath box;
  box.addRect(SnapRect(x, y, width, height));
  StrokeShape(box, PlainPen(ToQColor(color), lineWidth));
}

// --- Lines ---

void TLumoraQtCanvas::DrawLine(float x1, float y1, float x2, float y2, const TLumoraWebColor& color,
                               float lineWidth, TLumoraTextDecorationStyle style) {
  if (color.Alpha == 0 || !StrokeWidthValid(lineWidth) || !AllFinite({x1, y1, x2, y2})) return;
  const QColor qcolor = ToQColor(color);
  QPen pen = PlainPen(qcolor, lineWidth);
  const bool dotted = style == TLumoraTextDecorationStyle::Dotted;
  if (dotted || style == TLumoraTextDecorationStyle::Dashed)
    pen = PatternPen(qcolor, lineWidth, dotted ? DotPattern : DashPattern, Qt::RoundCap,
                     Qt::RoundJoin, 1);
  StrokeShape(LinePath(x1, y1, x2, y2), pen);
}

void TLumoraQtCanvas::DrawPolyline(std::span<const float> points, const TLumoraWebColor& color,
                                   float lineWidth) {
  const size_t count = points.size() / 2;
  if (color.Alpha == 0 || count < 2 || !StrokeWidthValid(lineWidth)) return;
  for (size_t i = 0; i < count * 2; ++i)
    if (!std::isfinite(points[i])) return;
  QPainterPath line(QPointF(points[0], points[1]));
  for (size_t i = 1; i < count; ++i) line.lineTo(points[2 * i], points[2 * i + 1]);
  QPen pen(QBrush(ToQColor(color)), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  pen.setMiterLimit(10);
  StrokeShape(line, pen);
}

// --- Borders ---

namespace {

// Borders go the way of every stroke and fill, so that a box reaching far
// off the device draws its near part as a near box does.
void Stroke(QPainter& painter, TLumoraDashBudget& budget, const QPainterPath& path,
            const QPen& pen) {
  if (!StrokeByOutline(painter, path, pen, budget)) painter.strokePath(path, pen);
}

// One side as a line along the inside of the box.
void DrawBorderSide(QPainter& painter, TLumoraDashBudget& budget, const TLumoraBorder& side,
                    qreal x1, qreal y1, qreal x2, qreal y2) {
  if (!(side.Width > 0) || !std::isfinite(side.Width) || side.Style == TLumoraBorderStyle::None ||
      side.Style == TLumoraBorderStyle::Hidden || side.Color.Alpha == 0)
    return;
  const QColor color = ToQColor(side.Color);
  const qreal width = side.Width;
  // A side reaching far is first cut to what can show, from a start a
  // whole number of dash periods along it; its ends are then near, where
  // Qt's stroke draws the pieces where the whole line would put them.
  const QTransform toDevice = painter.combinedTransform();
  const QRectF device = PaintedBox(painter);
  if (ReachesFar(LinePath(x1, y1, x2, y2), toDevice, device)) {
    const qreal period = side.Style == TLumoraBorderStyle::Dotted   ? 2 * width
                         : side.Style == TLumoraBorderStyle::Dashed ? 4 * width
                                                                    : 0;
    QPointF from(x1, y1), to(x2, y2);
    if (!CutSegmentToBox(from, to, period, width * LargestScale(toDevice) + 2, toDevice, device))
      return;
    x1 = from.x(), y1 = from.y(), x2 = to.x(), y2 = to.y();
  }
  switch (side.Style) {
    case TLumoraBorderStyle::Double: {
      const qreal thin = std::max(width / 3, qreal(1));
      const qreal dx = x2 - x1, dy = y2 - y1;
      const qreal length = std::hypot(dx, dy);
      if (length < 0.001) return;
      const qreal offset = width / 2 - thin / 2;
      const qreal nx = -dy / length * offset, ny = dx / length * offset;
      const QPen pen = PlainPen(color, float(thin));
      Stroke(painter, budget, LinePath(x1 - nx, y1 - ny, x2 - nx, y2 - ny), pen);
      Stroke(painter, budget, LinePath(x1 + nx, y1 + ny, x2 + nx, y2 + ny), pen);
      return;
    }
    case TLumoraBorderStyle::Dotted:
      Stroke(painter, budget, LinePath(x1, y1, x2, y2),
             PatternPen(color, float(width), DotPattern, Qt::RoundCap, Qt::MiterJoin, 10));
      return;
    case TLumoraBorderStyle::Dashed:
      Stroke(painter, budget, LinePath(x1, y1, x2, y2),
             PatternPen(color, float(width), DashPattern, Qt::FlatCap, Qt::MiterJoin, 10));
      return;
    default:  // solid, groove, ridge and the resolved inset and outset
      Stroke(painter, budget, LinePath(x1, y1, x2, y2), PlainPen(color, float(width)));
  }
}

// The box's rounded outline moved in by the insets, its radii shrunk by the
// same amounts so that the curves stay parallel to the outer ones.
QPainterPath InsetOutline(const TLumoraPosition& box, const TLumoraBorderRadii& radii,
                          const TLumoraMargins& inset) {
  TLumoraBorderRadii inner = radii;
  inner.Shrink(inset);
  const qreal width = std::max(0.0, qreal(box.Width) - inset.Width());
  const qreal height = std::max(0.0, qreal(box.Height) - inset.Height());
  return RoundRectPath(qreal(box.X) + inset.Left, qreal(box.Y) + inset.Top, width, height, inner);
}

// The band between the outlines at two depths into the border.
QPainterPath Band(const TLumoraPosition& box, const TLumoraBorderRadii& radii,
                  const TLumoraMargins& from, const TLumoraMargins& to) {
  QPainterPath band = InsetOutline(box, radii, from);
  band.addPath(InsetOutline(box, radii, to));
  band.setFillRule(Qt::OddEvenFill);
  return band;
}

float UsableWidth(const TLumoraBorder& side) {
  return SideVisible(side) && std::isfinite(side.Width) ? side.Width : 0;
}

// A near rounded dotted or dashed border is dashed by Qt, at a third of the
// cost of measuring its corners to the dasher's placement, which a pattern
// fixed by the border's width does not need, and charged to the budget by
// its length. One off the device costs nothing (a frame of a tall page
// draws every box); one reaching far, finer than a pixel or past the budget
// takes the dasher.
void StrokeRoundedPattern(QPainter& painter, TLumoraDashBudget& budget, const QPainterPath& middle,
                          const QPen& pen) {
  const QTransform toDevice = painter.combinedTransform();
  const QRectF device = PaintedBox(painter);
  if (!toDevice.isAffine() || ReachesFar(middle, toDevice, device))
    return Stroke(painter, budget, middle, pen);
  const double scale = LargestScale(toDevice);
  const double reach = pen.widthF() * scale * std::max(1.0, pen.miterLimit()) + 2;
  const QRectF bounds = toDevice.mapRect(middle.controlPointRect());
  if (!bounds.adjusted(-reach, -reach, reach, reach).intersects(device)) return;
  if (!DashesBelowPixel(pen, scale) && TakeDashes(budget, middle, pen, scale))
    return painter.strokePath(middle, pen);
  Stroke(painter, budget, middle, pen);
}

// A rounded border lies inside the box like a straight one: each side's
// band reaches in by that side's width, the corners curve between the
// outer radii and the radii shrunk by the widths. The whole border takes
// the top side's colour and style.
void DrawRoundedBorder(QPainter& painter, TLumoraDashBudget& budget, const TLumoraBorders& b,
                       const TLumoraPosition& box) {
  const TLumoraBorder& top = b.Top;
  if (top.Color.Alpha == 0 || !std::isfinite(top.Width)) return;
  const QColor color = ToQColor(top.Color);
  const TLumoraMargins widths{UsableWidth(b.Left), UsableWidth(b.Right), UsableWidth(b.Top),
                              UsableWidth(b.Bottom)};
  switch (top.Style) {
    case TLumoraBorderStyle::Dotted:
    case TLumoraBorderStyle::Dashed: {
      // Dots and dashes run along the middle of the border.
      const float half = top.Width / 2;
      const bool dotted = top.Style == TLumoraBorderStyle::Dotted;
      const QPainterPath middle = InsetOutline(box, b.Radii, {half, half, half, half});
      const QPen pen = PatternPen(color, top.Width, dotted ? DotPattern : DashPattern,
                                  dotted ? Qt::RoundCap : Qt::FlatCap, Qt::MiterJoin, 10);
      StrokeRoundedPattern(painter, budget, middle, pen);
      return;
    }
    case TLumoraBorderStyle::Double: {
      // Two bands a third of each width (at least 1 px) at its two edges.
      auto thin = [](float width) { return width > 0 ? std::max(width / 3, 1.0f) : 0.0f; };
      const TLumoraMargins outer{thin(widths.Left), thin(widths.Right), thin(widths.Top),
                                 thin(widths.Bottom)};
      const TLumoraMargins inner{widths.Left - outer.Left, widths.Right - outer.Right,
                                 widths.Top - outer.Top, widths.Bottom - outer.Bottom};
      FillWithinDevice(painter, Band(box, b.Radii, {}, outer), color);
      FillWithinDevice(painter, Band(box, b.Radii, inner, widths), color);
      return;
    }
    default:  // solid, groove, ridge and the resolved inset and outset
      FillWithinDevice(painter, Band(box, b.Radii, {}, widths), color);
  }
}

}  // namespace

void TLumoraQtCanvas::DrawBorders(const TLumoraBorders& borders, const TLumoraPosition& box, bool) {
  TLumoraBorders b = borders;
  if (b.Left.Width == 0 && b.Top.Width == 0 && b.Right.Width == 0 && b.Bottom.Width == 0) return;
  if (!AllFinite({box.X, box.Y, box.Width, box.Height})) return;
  // Sides are drawn within the box, but a dot's round cap or a dash's square
  // one reaches past a side's end by half its width.
  const qreal reach = std::max({b.Left.Width, b.Top.Width, b.Right.Width, b.Bottom.Width, 0.0f});
  const bool dashed = std::ranges::any_of(std::array{&b.Left, &b.Top, &b.Right, &b.Bottom},
                                          [](const TLumoraBorder* side) {
                                            return side->Style == TLumoraBorderStyle::Dashed ||
                                                   side->Style == TLumoraBorderStyle::Dotted;
                                          });
  QPainter* painter = std::isfinite(reach)
                          ? ReadyWithin(QRectF(box.X, box.Y, box.Width, box.Height)
                                            .normalized()
                                            .adjusted(-reach, -reach, reach, reach),
                                        dashed)
                          : Ready();
  if (!painter) return;
  b.ResolveInsetOutset();
  if (HasRadius(b.Radii) && SideVisible(b.Top)) {
    // Qt dashes only the part of a rounded border near the device, and puts
    // the dots of a band's part apart from where the whole border has them.
    if (b.Top.Style == TLumoraBorderStyle::Dotted || b.Top.Style == TLumoraBorderStyle::Dashed)
      FrameSensitive = true;
    if (RadiiFinite(b.Radii)) DrawRoundedBorder(*painter, DashBudget, b, box);
    return;
  }
  const qreal x = box.X, y = box.Y, right = qreal(box.X) + box.Width,
              bottom = qreal(box.Y) + box.Height;
  const qreal top = b.Top.Width / 2.0, rightHalf = b.Right.Width / 2.0,
              bottomHalf = b.Bottom.Width / 2.0, left = b.Left.Width / 2.0;
  DrawBorderSide(*painter, DashBudget, b.Top, x, y + top, right, y + top);
  DrawBorderSide(*painter, DashBudget, b.Right, right - rightHalf, y, right - rightHalf, bottom);
  DrawBorderSide(*painter, DashBudget, b.Bottom, x, bottom - bottomHalf, right,
                 bottom - bottomHalf);
  DrawBorderSide(*painter, DashBudget, b.Left, x + left, y, x + left, bottom);
}

// --- The current path ---

void TLumoraQtCanvas::BeginPath() {
  Path = QPainterPath();
  HasPath = true;
  FigureOpen = false;
  PathValid = true;
}

void TLumoraQtCanvas::MoveTo(float x, float y) {
  if (!HasPath) BeginPath();
  if (!AllFinite({x, y})) PathValid = false;
  Path.moveTo(x, y);
  FigureOpen = true;
}

void TLumoraQtCanvas::LineTo(float x, float y) {
  if (!HasPath || !FigureOpen) return;
  if (!AllFinite({x, y})) PathValid = false;
  Path.lineTo(x, y);
}

void TLumoraQtCanvas::CubicTo(float x1, float y1, float x2, float y2, float x, float y) {
  if (!HasPath || !FigureOpen) return;
  if (!AllFinite({x1, y1, x2, y2, x, y})) PathValid = false;
  Path.cubicTo(x1, y1, x2, y2, x, y);
}

void TLumoraQtCanvas::ClosePath() {
  if (!HasPath || !FigureOpen) return;
  Path.closeSubpath();
  FigureOpen = false;
}

bool TLumoraQtCanvas::TakePath(QPainterPath& path, bool evenOdd) {
  const bool had = HasPath;
  path = PathValid ? std::move(Path) : QPainterPath();
  path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  Path = QPainterPath();
  HasPath = false;
  FigureOpen = false;
  PathValid = true;
  return had;
}

void TLumoraQtCanvas::DiscardPath() {
  QPainterPath dropped;
  TakePath(dropped, false);
}

QPen TLumoraQtCanvas::PathPen(const QBrush& brush, float lineWidth) const {
  static constexpr Qt::PenCapStyle Caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
  static constexpr Qt::PenJoinStyle Joins[] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin,
                                               Qt::MiterJoin};
  // A byte past the keywords still maps: cap 3 is flat, join 3 a plain miter.
  const int32_t cap = KeywordIndex(LineCap), join = KeywordIndex(LineJoin);
  QPen pen(brush, lineWidth, Qt::SolidLine, cap < 3 ? Caps[cap] : Qt::FlatCap,
           join < 4 ? Joins[join] : Qt::SvgMiterJoin);
  pen.setMiterLimit(4);
  qreal offset = DashOffset;
  const QList<qreal> dashes = PathDashes(DashArray, lineWidth, offset);
  if (!dashes.isEmpty()) {
    pen.setDashPattern(dashes);
    pen.setDashOffset(offset);
  }
  return pen;
}

void TLumoraQtCanvas::FillPath(const TLumoraWebColor& color, bool evenOdd) {
  QPainterPath path;
  if (TakePath(path, evenOdd) && color.Alpha != 0) FillShape(path, ToQColor(color));
}

void TLumoraQtCanvas::StrokePath(const TLumoraWebColor& color, float lineWidth) {
  StrokeBrushedPath(color.Alpha != 0 ? QBrush(ToQColor(color)) : QBrush(), lineWidth);
}

void TLumoraQtCanvas::StrokeBrushedPath(const QBrush& brush, float lineWidth) {
  FrameSensitive = true;
  QPainterPath path;
  if (!TakePath(path, false) || brush.style() == Qt::NoBrush || !StrokeWidthValid(lineWidth))
    return;
  StrokeShape(path, PathPen(brush, lineWidth));
}

void TLumoraQtCanvas::FillStrokePath(const TLumoraWebColor& fillColor,
                                     const TLumoraWebColor& strokeColor, float lineWidth,
                                     bool evenOdd) {
  QPainterPath path;
  if (!TakePath(path, evenOdd)) return;
  if (fillColor.Alpha != 0) FillShape(path, ToQColor(fillColor));
  if (strokeColor.Alpha != 0 && StrokeWidthValid(lineWidth))
    StrokeShape(path, PathPen(ToQColor(strokeColor), lineWidth));
}

void TLumoraQtCanvas::ClipPath(bool evenOdd) {
  // Clipping to no path at all leaves nothing visible, as does a transform
  // that is not finite.
  QPainterPath path;
  TakePath(path, evenOdd);
  const QPainterPath outline =
      IsFiniteTransform(Target->Matrix) ? Target->Matrix.map(path) : QPainterPath();
  PushClip(outline, false, TEntry::TKind::PathClip);
}

}  // namespace lumora
