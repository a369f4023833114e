// The Qt canvas filling a full-HD frame: 10,000 rounded boxes with borders,
// and 1,000 boxes with linear, radial and conic gradients.

#include <benchmark/benchmark.h>

#include "render/drawing/QtCanvas.h"

namespace {

using namespace lumora;

// Times painting whole frames on one canvas that each benchmark builds before its loop, so
// building it is not timed. An iteration opens a frame, paints a fixed number of boxes placed by a
// shared grid function, and closes the frame, so the size and begin and end calls count in the
// time. Throughput is reported in boxes, not frames.
constexpr int kWidth = 1920, kHeight = 1080;

void BeginFrame(TLumoraQtCanvas& canvas) {
  canvas.SetSize(kWidth, kHeight, 1);
  canvas.BeginPaint(0);
}

// Boxes on a grid that covers the frame, so every call paints pixels.
TLumoraPosition GridBox(int i, int count, float size) {
  // The count must be at least 100, or the integer division below gives zero rows. With 10,000
  // boxes of size 40 the steps are 18.8 and 10.4, so neighbours overlap and the last box ends at
  // 1901.2 by 1069.6, inside the frame.
  const int columns = 100;
  const float stepX = float(kWidth - size) / columns;
  const float stepY = float(kHeight - size) / (count / columns);
  // The integer division picks the row before the cast: box 250 lands in column 50, row 2.
  return TLumoraPosition{(i % columns) * stepX, float(i / columns) * stepY, size, size};
}

void BM_RoundedBorderedBoxes(benchmark::State& state) {
  TLumoraQtCanvas canvas;
  TLumoraBorders borders;
  for (TLumoraBorder* side : {&borders.Left, &borders.Top, &borders.Right, &borders.Bottom})
    *side = TLumoraBorder{2, TLumoraBorderStyle::Solid, TLumoraWebColor::Create(20, 40, 80, 255)};
  borders.Radii = TLumoraBorderRadii{6, 6, 6, 6, 6, 6, 6, 6};
  const TLumoraWebColor fill = TLumoraWebColor::Create(200, 220, 240, 255);
  constexpr int count = 10000;
  for (auto _ : state) {
    BeginFrame(canvas);
    for (int i = 0; i < count; ++i) {
      const TLumoraPosition box = GridBox(i, count, 40);
      canvas.FillRoundRect(box.X, box.Y, box.Width, box.Height, borders.Radii, fill);
      canvas.DrawBorders(borders, box, false);
    }
    canvas.EndPaint();
  }
  // A fill and its borders count together as one item.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoundedBorderedBoxes)->Unit(benchmark::kMillisecond);

template <class TLayer>
void AddStops(TLayer& layer) {
  TLumoraColorPoint point;
  point.Init(0, TLumoraWebColor::Create(255, 0, 0, 255));
  layer.ColorPoints.push_back(point);
  point.Init(0.5f, TLumoraWebColor::Create(255, 255, 0, 255));
  layer.ColorPoints.push_back(point);
  point.Init(1, TLumoraWebColor::Create(0, 0, 255, 255));
  layer.ColorPoints.push_back(point);
}

// A third each of linear, radial and conic fills.
void BM_GradientBoxes(benchmark::State& state) {
  TLumoraQtCanvas canvas;
  const TLumoraBorderRadii square;
  TLumoraLinearGradientLayer linear;
  TLumoraRadialGradientLayer radial;
  TLumoraConicGradientLayer conic;
  // Stops are appended, so this runs once per layer; inside the loop the lists would grow with
  // every frame.
  AddStops(linear);
  AddStops(radial);
  AddStops(conic);
  constexpr int count = 1000;
  for (auto _ : state) {
    BeginFrame(canvas);
    for (int i = 0; i < count; ++i) {
      const TLumoraPosition b = GridBox(i, count, 60);
      switch (i % 3) {
        case 0:
          linear.StartX = b.X;
          linear.StartY = b.Y;
          linear.EndX = b.Right();
          linear.EndY = b.Bottom();
          canvas.FillLinearGradient(b.X, b.Y, b.Width, b.Height, square, &linear);
          break;
        case 1:
          // Half of the 60 passed to GridBox, so the two must change together.
          radial.CenterX = b.X + 30;
          radial.CenterY = b.Y + 30;
          radial.RadiusX = 30;
          radial.RadiusY = 20;
          canvas.FillRadialGradient(b.X, b.Y, b.Width, b.Height, square, &radial);
          break;
        default:
          conic.CenterX = b.X + 30;
          conic.CenterY = b.Y + 30;
          canvas.FillConicGradient(b.X, b.Y, b.Width, b.Height, square, &conic);
      }
    }
    canvas.EndPaint();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GradientBoxes)->Unit(benchmark::kMillisecond);

}  // namespace
