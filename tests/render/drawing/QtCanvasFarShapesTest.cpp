// Clips, borders and box fills of the Qt canvas that reach far off the
// picture draw there what the same shapes draw when they reach only just
// past it; given coordinates that are not finite they draw nothing, and a
// clip hides everything.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/render/drawing/PixelTestSupport.h"

namespace lumora::testing {
namespace {

using enum TLumoraBorderStyle;

constexpr int kWidth = 100, kHeight = 80;
// How far the near shapes reach past the picture: a whole number of every
// dash period below, as each far reach is, so dashes keep their phase.
constexpr float kNear = 160;
const TLumoraWebColor Ink = Rgba(30, 60, 160);

TLumoraBorderRadii Radii(float r) { return TLumoraBorderRadii{r, r, r, r, r, r, r, r}; }

TLumoraBorders AllSides(float width, TLumoraBorderStyle style) {
  TLumoraBorders borders;
  for (TLumoraBorder* side : {&borders.Left, &borders.Top, &borders.Right, &borders.Bottom})
    *side = TLumoraBorder{width, style, Ink};
  return borders;
}

// A rectangle as the current path.
void RectPath(TLumoraCanvas& canvas, float left, float top, float right, float bottom) {
  canvas.BeginPath();
  canvas.MoveTo(left, top);
  canvas.LineTo(right, top);
  canvas.LineTo(right, bottom);
  canvas.LineTo(left, bottom);
  canvas.ClosePath();
}

// A box from `reach` left of the picture's left side to `reach` right of
// it between two rows; the corners lie far off, the top and bottom cross the
// picture. Its sides are a whole number of dash periods long at any reach.
TLumoraPosition Across(float reach, float top, float height) {
  return TLumoraPosition{-reach, top, 2 * reach, height};
}

// Turns about the middle of the picture, so that clips go by outline.
void Turn(TLumoraCanvas& canvas, float degrees) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  canvas.Transform(c, s, -s, c, 50 - 50 * c + 40 * s, 40 - 50 * s - 40 * c);
}

// How exactly a far shape can be drawn: its edges near the picture come
// from coordinates as given, or from a pattern (dashes, tiles) whose phase
// comes from a walk from far off, or
// from the intersection of a far line with the picture's edge, whose place
// doubles hold only while the reach keeps a fraction of a pixel.
// PatternPhase: past 2^46 px the pattern keeps its ink per row, not its
// phase. AnyPhase: so at every reach, as Qt dashes the near shape itself,
// placing its dashes after a curve by its flattening, and the dasher the
// far one by the curve's true length.
enum class TPlacement { Exact, PatternPhase, AnyPhase, TurnedEdges };

struct TFarShape {
  const char* Name;
  std::function<void(TLumoraQtCanvas&, float reach)> Draw;
  TPlacement Placement = TPlacement::Exact;
  // Levels a pixel may differ by: dots are round caps, which the far
  // stroke's outline flattens to its own tolerance, a turned edge cut at
  // the picture's side has an end of its own to snap to 1/64 pixel, and
  // the dasher places a dash's end on a curve to 1/64 pixel of its length,
  // which a far walk spends otherwise than a near one.
  int Tolerance = 2;
};

const TFarShape kShapes[] = {
    {"clip path reaching out on three sides",
     [](TLumoraQtCanvas& c, float r) {
       c.SaveState();
       RectPath(c, -r, -r, r, 50);
       c.ClipPath(false);
       c.FillRect(0, 0, kWidth, kHeight, Ink);
       c.RestoreState();
     }},
    {"turned clip path across the picture",
     [](TLumoraQtCanvas& c, float r) {
       c.SaveState();
       Turn(c, 10);
       RectPath(c, -r, 30, r, 55);
       c.ClipPath(false);
       c.FillRect(-50, -50, 200, 180, Ink);
       c.RestoreState();
     },
     TPlacement::TurnedEdges, 4},
    {"clip rectangle reaching out on every side",
     [](TLumoraQtCanvas& c, float r) {
       c.SaveState();
       c.ClipRect(TLumoraPosition{-r, -r, 2 * r, 2 * r}, TLumoraBorderRadii());
       c.FillRect(10, 10, 60, 50, Ink);
       c.RestoreState();
     }},
    {"clip rectangle across the picture",
     [](TLumoraQtCanvas& c, float r) {
       c.SaveState();
       c.ClipRect(Across(r, 25, 30), TLumoraBorderRadii());
       c.FillRect(0, 0, kWidth, kHeight, Ink);
       c.RestoreState();
     }},
    {"turned clip rectangle",
     [](TLumoraQtCanvas& c, float r) {
       c.SaveState();
       Turn(c, -12);
       c.ClipRect(Across(r, 25, 30), TLumoraBorderRadii());
       c.FillRect(-50, -50, 200, 180, Ink);
       c.RestoreState();
     },
     TPlacement::TurnedEdges, 4},
    {"filled rectangle reaching out on every side",
     [](TLumoraQtCanvas& c, float r) { c.FillRect(-r, -r, 2 * r, 2 * r, Ink); }},
    {"filled rectangle across the picture",
     [](TLumoraQtCanvas& c, float r) {
       const TLumoraPosition box = Across(r, 25, 30);
       c.FillRect(box.X, box.Y, box.Width, box.Height, Ink);
     }},
    {"tiled image across the picture",
     [](TLumoraQtCanvas& c, float r) {
       // Two by two pixels, drawn 8 px a tile from the box's far corner.
       const uint32_t pixels[] = {0xFFC04020, 0xFF2050A0, 0xFF2050A0, 0xFFC04020};
       const TLumoraImageHandle image = c.CreateImage(2, 2, pixels, 8);
       const TLumoraPosition box = Across(r, 25, 30);
       c.DrawImageTiled(image, box.X, box.Y, 8, 8, box.X, box.Y, box.Width, box.Height);
       c.FreeImage(image);
     },
     TPlacement::PatternPhase},
    {"rounded box fill",
     [](TLumoraQtCanvas& c, float r) {
       const TLumoraPosition box = Across(r, 20, 40);
       c.FillRoundRect(box.X, box.Y, box.Width, box.Height, Radii(20), Ink);
     }},
    {"solid border", [](TLumoraQtCanvas& c,
                        float r) { c.DrawBorders(AllSides(6, Solid), Across(r, 20, 40), false); }},
    {"dashed border",
     [](TLumoraQtCanvas& c, float r) {
       c.DrawBorders(AllSides(4, Dashed), Across(r, 20, 40), false);
     },
     TPlacement::PatternPhase},
    {"dotted border",
     [](TLumoraQtCanvas& c, float r) {
       c.DrawBorders(AllSides(4, Dotted), Across(r, 20, 40), false);
     },
     TPlacement::PatternPhase, 8},
    {"double border",
     [](TLumoraQtCanvas& c, float r) {
       c.DrawBorders(AllSides(9, Double), Across(r, 20, 40), false);
     }},
    {"turned dashed border",
     [](TLumoraQtCanvas& c, float r) {
       Turn(c, 7);
       c.DrawBorders(AllSides(4, Dashed), Across(r, 20, 40), false);
     },
     TPlacement::TurnedEdges, 8},
    {"rounded solid border",
     [](TLumoraQtCanvas& c, float r) {
       TLumoraBorders borders = AllSides(6, Solid);
       borders.Radii = Radii(20);
       c.DrawBorders(borders, Across(r, 20, 40), false);
     }},
    {"rounded dashed border",
     [](TLumoraQtCanvas& c, float r) {
       TLumoraBorders borders = AllSides(4, Dashed);
       borders.Radii = Radii(20);
       c.DrawBorders(borders, Across(r, 20, 40), false);
     },
     TPlacement::AnyPhase},
    {"rounded double border",
     [](TLumoraQtCanvas& c, float r) {
       TLumoraBorders borders = AllSides(9, Double);
       borders.Radii = Radii(20);
       c.DrawBorders(borders, Across(r, 20, 40), false);
     }},
};

QImage Painted(const std::function<void(TLumoraQtCanvas&)>& draw) {
  TPixelFrame frame(kWidth, kHeight);
  draw(frame.Canvas);
  return frame.Finish().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Painted(const TFarShape& shape, float reach) {
  return Painted([&](TLumoraQtCanvas& canvas) { shape.Draw(canvas, reach); });
}

// The worst difference of premultiplied channels, so that the colour of a
// nearly clear pixel counts for as little as it shows.
int Worst(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      worst =
          std::max({worst, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                    std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
  }
  return worst;
}

// The ink in each row, in whole pixels, which dashes keep wherever their
// phase lies.
std::vector<int> InkPerRow(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int ink = 0;
    for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y));
    rows.push_back(ink / 255);
  }
  return rows;
}

TEST(QtCanvasFarShapes, DrawWhatTheNearShapesDraw) {
  for (const TFarShape& shape : kShapes) {
    const QImage near = Painted(shape, kNear);
    const std::vector<int> nearRows = InkPerRow(near);
    ASSERT_GT(*std::max_element(nearRows.begin(), nearRows.end()), 0) << shape.Name;
    for (const float reach : {1e5f, 3e10f, 2e12f, 1e30f}) {
      SCOPED_TRACE(std::string(shape.Name) + " reaching " + std::to_string(reach));
      const QImage far = Painted(shape, reach);
      // Past 2^46 px a double keeps no 1/64 of a pixel.
      if (shape.Placement != TPlacement::AnyPhase &&
          (shape.Placement == TPlacement::Exact || reach < 0x1p46f)) {
        EXPECT_LE(Worst(far, near), shape.Tolerance);
      } else if (shape.Placement != TPlacement::TurnedEdges) {
        // The pattern lies somewhere along its line, as much of it as near.
        const std::vector<int> farRows = InkPerRow(far);
        for (size_t y = 0; y < nearRows.size(); ++y)
          EXPECT_NEAR(farRows[y], nearRows[y], 8) << "row " << y;
      }
    }
  }
}

// Coordinates that are not finite draw nothing, and a clip made of them
// hides everything after it.
TEST(QtCanvasFarShapes, NonFiniteShapesDrawNothing) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  const std::function<void(TLumoraQtCanvas&)> cases[] = {
      [](TLumoraQtCanvas& c) {
        c.ClipRect(TLumoraPosition{-inf, 0, inf, 50}, Radii(0));
      },
      [](TLumoraQtCanvas& c) {
        c.ClipRect(TLumoraPosition{0, 0, 50, nan}, Radii(0));
      },
      [](TLumoraQtCanvas& c) {
        RectPath(c, -inf, 0, 50, 50);
        c.ClipPath(false);
      },
      [](TLumoraQtCanvas& c) {
        RectPath(c, 0, 0, nan, 50);
        c.ClipPath(true);
      },
      [](TLumoraQtCanvas& c) {
        // 1e38 nine times over is past any double.
        for (int i = 0; i < 9; ++i) c.Transform(1e38f, 0, 0, 1e38f, 0, 0);
        RectPath(c, 0, 0, 1, 1);
        c.ClipPath(false);
        c.Transform(0, 0, 0, 0, 0, 0);
      },
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("clip " + std::to_string(i));
    const QImage image = Painted([&](TLumoraQtCanvas& c) {
      c.SaveState();
      cases[i](c);
      c.FillRect(0, 0, kWidth, kHeight, Ink);
      c.RestoreState();
    });
    const std::vector<int> rows = InkPerRow(image);
    EXPECT_EQ(*std::max_element(rows.begin(), rows.end()), 0);
  }
  const std::function<void(TLumoraQtCanvas&)> shapes[] = {
      [](TLumoraQtCanvas& c) { c.FillRect(-inf, 10, inf, 50, Ink); },
      [](TLumoraQtCanvas& c) { c.FillRoundRect(0, 10, nan, 50, Radii(10), Ink); },
      [](TLumoraQtCanvas& c) { c.FillRoundRect(0, 10, 50, 50, Radii(inf), Ink); },
      [](TLumoraQtCanvas& c) {
        c.DrawBorders(AllSides(4, Dashed), TLumoraPosition{-inf, 10, inf, 50}, false);
      },
      [](TLumoraQtCanvas& c) {
        c.DrawBorders(AllSides(inf, Solid), TLumoraPosition{10, 10, 50, 50}, false);
      },
      [](TLumoraQtCanvas& c) {
        TLumoraBorders borders = AllSides(4, Dotted);
        borders.Radii = Radii(inf);
        c.DrawBorders(borders, TLumoraPosition{10, 10, 50, 50}, false);
      },
  };
  for (size_t i = 0; i < std::size(shapes); ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const std::vector<int> rows = InkPerRow(Painted(shapes[i]));
    EXPECT_EQ(*std::max_element(rows.begin(), rows.end()), 0);
  }
}

}  // namespace
}  // namespace lumora::testing
