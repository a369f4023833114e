#include "render/drawing/QtStrokeOutline.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

#include "render/drawing/CrossingFill.h"

namespace lumora {

namespace {

// Below this many elements no row meets enough edges for Qt's fill to cost
// more than the outline built here.
constexpr int FewestElements = 64;

// How far a unit of user space reaches on the device at most: the larger
// singular value of the transform's linear part.
qreal LargestScale(const QTransform& t) {
  const qreal squares =
      t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
  const qreal det = t.m11() * t.m22() - t.m12() * t.m21();
  return std::sqrt((squares + std::sqrt(std::max(qreal(0), squares * squares - 4 * det * det))) /
                   2);
}

}  // namespace

bool StrokeByOutline(QPainter& painter, const QPainterPath& path, const QPen& pen) {
  if (path.elementCount() < FewestElements || pen.style() == Qt::NoPen || pen.isCosmetic() ||
      pen.brush().style() != Qt::SolidPattern || !painter.testRenderHint(QPainter::Antialiasing))
    return false;
  const QTransform transform = painter.combinedTransform();
  if (!transform.isAffine()) return false;
  const qreal scale = LargestScale(transform);
  // Qt draws a pen no wider than a device pixel with its own hairline code.
  if (!std::isfinite(scale) || !(pen.widthF() * scale > 1)) return false;
  // The stroker's own curve tolerance, in user space, is the one Qt's stroke
  // uses under any transform.
  QPainterPathStroker stroker(pen);
  QPainterPath outline = stroker.createStroke(path);
  outline.setFillRule(Qt::WindingFill);
  if (!FillCrossingPath(painter, outline, pen.color())) painter.fillPath(outline, pen.color());
  return true;
}

}  // namespace lumora
