/*
 * Builds the 2x3 affine matrices of the renderer and composes them. In a product the right operand
 * acts first, so a chain reads from the outermost step inwards.
 */
#include "render/svg/SvgState.h"

#include <cmath>
#include <numbers>

namespace lumora {

TLumoraSvgMatrix MatrixIdentity() { return {}; }

TLumoraSvgMatrix MatrixMultiply(const TLumoraSvgMatrix& m, const TLumoraSvgMatrix& n) {
  return {m.A * n.A + m.C * n.B, m.B * n.A + m.D * n.B,       m.A * n.C + m.C * n.D,
          m.B * n.C + m.D * n.D, m.A * n.E + m.C * n.F + m.E, m.B * n.E + m.D * n.F + m.F};
}

TLumoraSvgMatrix MatrixTranslate(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }

TLumoraSvgMatrix MatrixScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

TLumoraSvgMatrix MatrixRotate(float degrees) {
  const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(r));
  const float s = static_cast<float>(std::sin(r));
  return {c, s, -s, c, 0, 0};
}

TLumoraSvgMatrix MatrixRotateAt(float degrees, float cx, float cy) {
  // The centre returns to itself: at 90 degrees about (10, 0), (10, 0) goes to (0, 0), stays there
  // and moves back.
  return MatrixMultiply(MatrixMultiply(MatrixTranslate(cx, cy), MatrixRotate(degrees)),
                        MatrixTranslate(-cx, -cy));
}

}  // namespace lumora
