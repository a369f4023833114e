// One frame holding every shape, border style and gradient of the canvas:
// the scene of tools/canvas-demo and of the Qt canvas's reference image.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "render/paint/Canvas.h"

namespace lumora::demo {

// Paints one fixed picture in rows from top to bottom: shapes and lines, borders, gradients, then
// paths and layers. PaintScene fills the background first and calls one helper per group; the
// helpers share nothing but the canvas. Coordinates are absolute and laid out for this frame size,
// so moving a shape means moving its gradient or clip numbers too. A helper that changes the clip,
// transform or dashes undoes that before it returns.
inline constexpr int SceneWidth = 480, SceneHeight = 330;

inline TLumoraWebColor Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return TLumoraWebColor::Create(r, g, b, a);
}

inline TLumoraBorderRadii Radii(float r) { return TLumoraBorderRadii{r, r, r, r, r, r, r, r}; }

// Appends, so a second call on the same layer adds to its stops instead of replacing them. Callers
// list offsets in rising order from 0 to 1.
template <class TLayer>
void AddStops(TLayer& layer, std::initializer_list<std::pair<float, TLumoraWebColor>> stops) {
  for (const auto& [offset, color] : stops) {
    TLumoraColorPoint point;
    point.Init(offset, color);
    layer.ColorPoints.push_back(point);
  }
}

inline void PaintShapes(TLumoraCanvas& canvas) {
  const TLumoraWebColor ink = Rgb(30, 60, 120);
  canvas.FillRect(10, 10, 40, 30, Rgb(220, 60, 60));
  canvas.FillRoundRect(60, 10, 40, 30, Radii(8), Rgb(60, 160, 80));
  canvas.FillEllipse(110, 10, 40, 30, Rgb(240, 180, 40));
  canvas.StrokeEllipse(160, 10, 40, 30, ink, 3);
  canvas.StrokeRect(210, 10, 40, 30, ink, 2);
  canvas.DrawLine(260, 14, 330, 14, ink, 3, TLumoraTextDecorationStyle::Solid);
  canvas.DrawLine(260, 25, 330, 25, ink, 3, TLumoraTextDecorationStyle::Dotted);
  canvas.DrawLine(260, 36, 330, 36, ink, 3, TLumoraTextDecorationStyle::Dashed);
  const std::array<float, 8> zigzag{340, 40, 360, 10, 380, 40, 400, 10};
  canvas.DrawPolyline(zigzag, Rgb(150, 40, 160), 4);
}

inline void PaintBorders(TLumoraCanvas& canvas) {
  const TLumoraWebColor colors[] = {Rgb(200, 80, 40), Rgb(40, 120, 200)};
  // Counts through the enum's values up to and including Outset; a style numbered after it would
  // not be drawn. Boxes 40 wide stand 46 apart, so style 3 starts at 10 + 3 * 46 = 148 and takes
  // the second colour.
  for (uint8_t style = 0; style <= KeywordIndex(TLumoraBorderStyle::Outset); ++style) {
    TLumoraBorders borders;
    for (TLumoraBorder* side : {&borders.Left, &borders.Top, &borders.Right, &borders.Bottom})
      *side = TLumoraBorder{6, static_cast<TLumoraBorderStyle>(style), colors[style % 2]};
    canvas.DrawBorders(borders, TLumoraPosition{10.0f + style * 46, 55, 40, 40}, false);
  }
  TLumoraBorders rounded;
  rounded.Top = TLumoraBorder{4, TLumoraBorderStyle::Solid, Rgb(90, 90, 90)};
  rounded.Radii = Radii(12);
  canvas.DrawBorders(rounded, TLumoraPosition{10, 110, 60, 40}, false);
}

inline void PaintGradients(TLumoraCanvas& canvas) {
  TLumoraLinearGradientLayer linear;
  linear.StartX = 80;
  linear.EndX = 150;
  AddStops(linear, {{0, Rgb(255, 0, 0)}, {0.5f, Rgb(255, 255, 0)}, {1, Rgb(0, 0, 255)}});
  canvas.FillLinearGradient(80, 110, 70, 40, TLumoraBorderRadii(), &linear);
  // The same layer again, stops kept: equal x ends with y from 110 to 150 turn the gradient
  // vertical.
  linear.StartX = 160;
  linear.EndX = 160;
  linear.StartY = 110;
  linear.EndY = 150;
  canvas.FillLinearGradient(160, 110, 70, 40, Radii(14), &linear);

  TLumoraRadialGradientLayer radial;
  // The radii are half the 70 x 40 box, so the last stop falls on the middle of each edge and the
  // corners lie beyond it.
  radial.CenterX = 275;
  radial.CenterY = 130;
  radial.RadiusX = 35;
  radial.RadiusY = 20;
  AddStops(radial, {{0, Rgb(255, 255, 255)}, {0.6f, Rgb(0, 160, 120)}, {1, Rgb(0, 40, 60)}});
  canvas.FillRadialGradient(240, 110, 70, 40, TLumoraBorderRadii(), &radial);

  TLumoraConicGradientLayer conic;
  conic.CenterX = 355;
  conic.CenterY = 130;
  AddStops(
      conic,
      {{0, Rgb(255, 0, 0)}, {0.33f, Rgb(0, 255, 0)}, {0.66f, Rgb(0, 0, 255)}, {1, Rgb(255, 0, 0)}});
  canvas.FillConicGradient(320, 110, 70, 40, TLumoraBorderRadii(), &conic);
  conic.CenterX = 435;
  conic.FromAngle = 45;
  canvas.FillConicGradient(400, 110, 70, 40, Radii(20), &conic);
}

// Leaves a closed path for the caller to paint. Its lines cross and circle the middle twice, so a
// nonzero fill covers the centre and an even-odd fill leaves it open.
inline void Star(TLumoraCanvas& canvas, float x, float y) {
  canvas.BeginPath();
  canvas.MoveTo(x + 30, y);
  canvas.LineTo(x + 48, y + 56);
  canvas.LineTo(x, y + 20);
  canvas.LineTo(x + 60, y + 20);
  canvas.LineTo(x + 12, y + 56);
  canvas.ClosePath();
}

inline void PaintPaths(TLumoraCanvas& canvas) {
  Star(canvas, 10, 165);
  canvas.FillPath(Rgb(200, 40, 90), true);
  Star(canvas, 80, 165);
  canvas.FillStrokePath(Rgb(250, 200, 60), Rgb(60, 40, 20), 2, false);

  canvas.SetLineStyle(TLumoraLineCap::Round, TLumoraLineJoin::Round);
  const float dashes[] = {8, 5};
  canvas.SetDashPattern(dashes, 0);
  canvas.MoveTo(150, 220);
  canvas.CubicTo(170, 150, 220, 250, 240, 170);
  canvas.StrokePath(Rgb(40, 100, 200), 4);
  // Without these resets the dashes and round ends would carry over into later strokes.
  canvas.ClearDashPattern();
  canvas.SetLineStyle(TLumoraLineCap::Butt, TLumoraLineJoin::Miter);

  TLumoraLinearGradientLayer unit;
  unit.EndX = 1;
  unit.HasUnitTransform = true;
  // Maps the unit square onto the star's 60 x 56 box: x 0 lands on 250, x 1 on 310.
  unit.UnitTransform = TLumoraGradientMatrix{60, 0, 0, 56, 250, 165};
  AddStops(unit, {{0, Rgb(0, 200, 200)}, {1, Rgb(120, 0, 160)}});
  Star(canvas, 250, 165);
  canvas.FillPathLinearGradient(&unit, false);
}

inline void PaintLayers(TLumoraCanvas& canvas) {
  // Two overlapping squares at half opacity compose as one group.
  canvas.SaveState();
  // Blended singly, the overlap from x 350 to 370 would reach 0.75 coverage; as a group it stays
  // at 0.5.
  canvas.PushOpacity(0.5f);
  canvas.FillRect(330, 170, 40, 40, Rgb(0, 0, 200));
  canvas.FillRect(350, 190, 40, 40, Rgb(0, 0, 200));
  canvas.PopOpacity();
  canvas.RestoreState();
  // A circular clip with a transformed square inside it.
  canvas.SaveState();
  canvas.BeginPath();
  canvas.MoveTo(430, 165);
  // A curve bulges three quarters of the way to its control points, so the clip spans x 407.5 to
  // 452.5 and y 165 to 225.
  canvas.CubicTo(460, 165, 460, 225, 430, 225);
  canvas.CubicTo(400, 225, 400, 165, 430, 165);
  canvas.ClipPath(false);
  // Turns by 45 degrees and moves the origin to the clip's centre, which is why the square is
  // drawn around 0, 0.
  canvas.Transform(0.7071f, 0.7071f, -0.7071f, 0.7071f, 430, 195);
  canvas.FillRect(-25, -25, 50, 50, Rgb(230, 120, 0));
  canvas.RestoreState();
  // A mask fading from left to right.
  std::array<uint32_t, 4> ramp{0xFFFFFFFF, 0xFFAAAAAA, 0xFF555555, 0xFF000000};
  // Four pixels of four bytes give the row length of 16. Alpha is full throughout; only the colour
  // steps from white to black.
  const TLumoraImageHandle mask = canvas.CreateImage(4, 1, ramp.data(), 16);
  canvas.SaveState();
  canvas.ClipRect(TLumoraPosition{10, 240, 220, 80}, TLumoraBorderRadii());
  canvas.PushMask(mask, 10, 240, 220, 80);
  canvas.FillRoundRect(10, 240, 220, 80, Radii(16), Rgb(20, 140, 60));
  canvas.PopMask();
  canvas.RestoreState();
  // The handle is released here, only after PopMask has ended its use.
  canvas.FreeImage(mask);
}

// Paints the scene into a frame that the caller has begun.
inline void PaintScene(TLumoraCanvas& canvas) {
  canvas.FillRect(0, 0, SceneWidth, SceneHeight, Rgb(250, 250, 245));
  PaintShapes(canvas);
  PaintBorders(canvas);
  PaintGradients(canvas);
  PaintPaths(canvas);
  PaintLayers(canvas);
}

}  // namespace lumora::demo
