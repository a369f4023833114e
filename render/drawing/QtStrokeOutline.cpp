#include "render/drawing/QtStrokeOutline.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "render/drawing/PathWithinDevice.h"

namespace lumora {

namespace {

// Below this many elements no row meets enough edges for Qt's fill to cost
// more than the outline built here.
constexpr int FewestElements = 64;

// Strokes the path with the pen undashed, its ink scaled by `duty`: in the
// colour's alpha where the brush is one colour, so the crossing fill still
// serves; by the painter's opacity otherwise.
void StrokeAtDutyCycle(QPainter& painter, const QPainterPath& path, QPen pen, double duty,
                       TLumoraDashBudget& budget) {
  pen.setStyle(Qt::SolidLine);
  const qreal opacity = painter.opacity();
  if (pen.brush().style() == Qt::SolidPattern) {
    QColor color = pen.color();
    color.setAlphaF(float(color.alphaF() * duty));
    pen.setColor(color);
  } else {
    painter.setOpacity(opacity * duty);
  }
  if (!StrokeByOutline(painter, path, pen, budget)) painter.strokePath(path, pen);
  painter.setOpacity(opacity);
}

}  // namespace

bool StrokeByOutline(QPainter& painter, const QPainterPath& path, const QPen& pen,
                     TLumoraDashBudget& budget) {
  if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush || !painter.isActive())
    return false;
  const QTransform transform = painter.combinedTransform();
  if (!transform.isAffine()) return false;
  const QRectF box = PaintedBox(painter);
  const bool far = ReachesFar(path, transform, box);
  const qreal scale = LargestScale(transform);
  // Qt draws a pen no wider than a device pixel with its own hairline code.
  const bool outlined = !pen.isCosmetic() && pen.brush().style() == Qt::SolidPattern &&
                        painter.testRenderHint(QPainter::Antialiasing) && std::isfinite(scale) &&
                        pen.widthF() * scale > 1;
  // Every dashed stroke takes the one dasher, which measures curves by
  // their true length: Qt's places dashes after a curve by its flattening.
  const bool dashed = pen.style() != Qt::SolidLine && !pen.isCosmetic();
  if (dashed && DashesBelowPixel(pen, scale)) {
    StrokeAtDutyCycle(painter, path, pen, DashDutyCycle(pen), budget);
    return true;
  }
  if (!far && !dashed && !(outlined && path.elementCount() >= FewestElements)) return false;
  // A near pen a pixel wide or thinner whose dashes have caps stays with
  // Qt's hairline code, which sets each dot of a dotted line on a whole
  // pixel as browsers do; its outline would smear the dots across two. Its
  // dashes are charged to the budget first; those it has no room for take
  // the dasher, which draws what is past the budget at the duty cycle.
  const bool capped = dashed && pen.capStyle() != Qt::FlatCap;
  if (capped && !far && !(std::isfinite(scale) && pen.widthF() * scale > 1) &&
      TakeDashes(budget, path, pen, scale))
    return false;
  QPainterPath drawn = path;
  QPen solid = pen;
  if (far || dashed) {
    QPainterPath rest;
    drawn = VisibleStrokePieces(path, pen, transform, box, budget, rest);
    if (!pen.isCosmetic()) solid.setStyle(Qt::SolidLine);
    if (!rest.isEmpty()) StrokeAtDutyCycle(painter, rest, pen, DashDutyCycle(pen), budget);
  }
  // Qt's hairline code leaves out the caps of a solid pen's pieces, so
  // the short dashes of a far dotted line are filled as their outline.
  if (!outlined && !capped) {
    painter.strokePath(drawn, solid);
    return true;
  }
  // The stroker's own curve tolerance, in user space, is the one Qt's stroke
  // uses under any transform. The pieces are let go before the fill, which
  // holds the outline's edges beside it.
  QPainterPath outline = QPainterPathStroker(solid).createStroke(drawn);
  drawn = QPainterPath();
  outline.setFillRule(Qt::WindingFill);
  FillWithinDevice(painter, outline, pen.brush());
  return true;
}

}  // namespace lumora
