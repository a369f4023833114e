// The coverage a fill of polygons should give each pixel, computed without
// the scan converter's cell sums, for tests and fuzzing to hold a fill to.
//
// The model. Points are snapped to 1/64 pixel as the fill snaps them. Each
// pixel row is cut into `subRows` strips; on the middle line of each strip
// the winding number is found exactly along x (crossings sorted, each
// interval's length in each pixel), so a pixel's coverage is the midpoint
// sum over its strips of the covered length. Alongside, per pixel, the
// share of each winding number, from which comes a bound on how far a fill
// that sums the integral of the winding number over the pixel may be off.
//
// The bound, in pixels (Slack), of |fill - Coverage| before rounding:
// - The fill reads the fill rule from I, the integral of w over the pixel;
//   the true coverage is E, the integral of g(w) (g: w odd, or w != 0). If w
//   takes only two neighbouring values k, k + 1, g's reading of I is E
//   exactly (I = k + a with a the share at k + 1, under both rules). Both
//   readings change by at most the change of their argument, so moving w
//   into [k, k + 1] bounds the error by 2 D, D = the least over k of the
//   integral of w's distance to [k, k + 1].
// - The midpoint sum is exact in a strip where the covered length is
//   linear in y. Moving one crossing by d changes the covered length (and
//   D's integrand) by at most d, a crossing moves s |y - y_mid| along an
//   edge of |dx/dy| = s (a vertex continues into its neighbour, a
//   horizontal edge jumps by at most the pixel), so each edge that touches
//   a pixel within a strip adds at most min(1/S, s / (4 S^2)) to the error
//   of that strip's share, S = subRows. Y is the sum over the pixel's
//   strips; E and D each carry it, so Slack = 2 D + 3 Y.
#pragma once

#include <QList>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tintwell::tools {

struct TCoverageModel {
  int Width = 0, Height = 0;
  std::vector<double> Coverage;  // pixels, 0 to 1
  std::vector<double> Slack;     // pixels
};

inline TCoverageModel ModelCoverage(const QList<QPolygonF>& polygons, bool evenOdd, int width,
                                    int height, int subRows = 64) {
  struct TLine {
    double X0, Y0, X1, Y1;  // Y0 <= Y1
    int Dir;
  };
  auto snap = [](double v) { return std::floor(v * 64 + 0.5) / 64; };
  std::vector<TLine> lines;
  for (const QPolygonF& polygon : polygons) {
    for (qsizetype i = 0; i < polygon.size(); ++i) {
      const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      TLine line{snap(a.x()), snap(a.y()), snap(b.x()), snap(b.y()), 1};
      if (line.Y0 > line.Y1) {
        std::swap(line.X0, line.X1);
        std::swap(line.Y0, line.Y1);
        line.Dir = -1;
      }
      if (line.Y1 < 0 || line.Y0 > height) continue;
      lines.push_back(line);
    }
  }
  // The lines reaching into each row.
  std::vector<std::vector<int>> rows(size_t(std::max(height, 0)));
  for (size_t i = 0; i < lines.size(); ++i) {
    const int first = std::max(0, int(std::floor(lines[i].Y0)));
    const int last = std::min(height - 1, int(std::floor(lines[i].Y1)));
    for (int r = first; r <= last; ++r) rows[size_t(r)].push_back(int(i));
  }
  TCoverageModel model{width, height, std::vector<double>(size_t(width) * height, 0),
                       std::vector<double>(size_t(width) * height, 0)};
  const double S = subRows;
  // Per pixel of the row, the share of each winding number met (few).
  std::vector<std::vector<std::pair<int, double>>> shares(static_cast<size_t>(width));
  auto addShare = [&shares](int c, int w, double amount) {
    for (auto& [value, share] : shares[size_t(c)]) {
      if (value == w) {
        share += amount;
        return;
      }
    }
    shares[size_t(c)].emplace_back(w, amount);
  };
  std::vector<double> strayY(static_cast<size_t>(width) + 1);
  std::vector<std::pair<double, int>> crossings;
  for (int r = 0; r < height; ++r) {
    for (auto& share : shares) share.clear();
    std::fill(strayY.begin(), strayY.end(), 0.0);
    for (int j = 0; j < subRows; ++j) {
      const double y = r + (j + 0.5) / S, top = r + j / S, bottom = r + (j + 1) / S;
      crossings.clear();
      for (int i : rows[size_t(r)]) {
        const TLine& l = lines[size_t(i)];
        const double dy = l.Y1 - l.Y0;
        // The strip's error bound, for the pixels the line touches in it.
        const double from = std::max(top, l.Y0), to = std::min(bottom, l.Y1);
        if (from <= to && (from < to || dy == 0)) {
          const double slope = dy == 0 ? INFINITY : std::abs(l.X1 - l.X0) / dy;
          const double term = std::min(1 / S, slope / (4 * S * S));
          double xa = l.X0, xb = l.X1;
          if (dy != 0) {
            xa = l.X0 + (from - l.Y0) * (l.X1 - l.X0) / dy;
            xb = l.X0 + (to - l.Y0) * (l.X1 - l.X0) / dy;
          }
          if (xa > xb) std::swap(xa, xb);
          const int c0 = std::max(0, int(std::floor(xa)) - (xa == std::floor(xa) ? 1 : 0));
          const int c1 = std::min(width - 1, int(std::floor(xb)));
          if (c0 <= c1) {  // as differences along the row, summed below
            strayY[size_t(c0)] += term;
            strayY[size_t(c1) + 1] -= term;
          }
        }
        if (dy == 0 || y < l.Y0 || y >= l.Y1) continue;
        crossings.emplace_back(l.X0 + (y - l.Y0) * (l.X1 - l.X0) / dy, l.Dir);
      }
      std::sort(crossings.begin(), crossings.end());
      int w = 0;
      for (size_t k = 0; k + 1 <= crossings.size(); ++k) {
        w += crossings[k].second;
        if (w == 0 || k + 1 == crossings.size()) continue;
        const double x0 = std::max(0.0, crossings[k].first);
        const double x1 = std::min(double(width), crossings[k + 1].first);
        for (int c = int(std::floor(x0)); c < width && c < x1; ++c) {
          const double length = std::min(x1, c + 1.0) - std::max(x0, double(c));
          if (length > 0) addShare(c, w, length / S);
        }
      }
    }
    for (int c = 1; c < width; ++c) strayY[size_t(c)] += strayY[size_t(c) - 1];
    for (int c = 0; c < width; ++c) {
      const std::vector<std::pair<int, double>>& share = shares[size_t(c)];
      double rest = 1, covered = 0;
      for (const auto& [w, amount] : share) {
        rest -= amount;
        if (evenOdd ? (w & 1) != 0 : w != 0) covered += amount;
      }
      // D: the least integral of w's distance to [k, k + 1].
      const bool someOutside = rest > 1e-9;
      int low = someOutside || share.empty() ? 0 : share.front().first;
      int high = low;
      for (const auto& [w, amount] : share) low = std::min(low, w), high = std::max(high, w);
      double least = 0;
      if (high - low > 1) {
        least = INFINITY;
        for (int k = low; k < high; ++k) {
          double spread = std::max(0.0, rest) * (0 < k ? k : 0 > k + 1 ? -(k + 1) : 0);
          for (const auto& [w, amount] : share)
            spread += amount * (w < k ? k - w : w > k + 1 ? w - k - 1 : 0);
          least = std::min(least, spread);
        }
      }
      const size_t at = size_t(r) * width + c;
      model.Coverage[at] = std::clamp(covered, 0.0, 1.0);
      model.Slack[at] = 2 * least + 3 * strayY[size_t(c)];
    }
  }
  return model;
}

}  // namespace tintwell::tools
