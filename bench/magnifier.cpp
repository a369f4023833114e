// The magnifier's tick and the pick button's press on the real desktop (run
// under xvfb-run -s "-screen 0 1920x1080x24"): a tick grabs the 51 x 51
// square around the pointer, stretches the part on show to the 180 x 180
// view and draws the marker, twenty times a second while the button is held;
// a press captures the whole virtual desktop once.

#include "main_window/Magnifier.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include "bench/BenchApplication.h"
#include "platform/ScreenSource.h"

namespace {

using namespace tintwell;
using tintwell::bench::EnsureApplication;

const QSize kViewSize(180, 180);
constexpr int kZoom = 18;

void BM_MagnifierTick(benchmark::State& state) {
  EnsureApplication();
  TScreenSource& source = TheScreenSource();
  const QRect desktop = source.VirtualRect();
  const QPoint pointer = desktop.center();
  for (auto _ : state) {
    const QImage grab = source.Grab(MagnifierGrabRect(pointer, desktop));
    QImage view = StretchShownSquare(grab, ZoomHalfSizeFor(kZoom), kViewSize);
    DrawXorMarker(view, QPoint(90, 90));
    benchmark::DoNotOptimize(view.constBits());
  }
  state.SetLabel(std::to_string(desktop.width()) + "x" + std::to_string(desktop.height()));
}
BENCHMARK(BM_MagnifierTick)->Unit(benchmark::kMicrosecond);

// The drawing part of a tick alone, without the X server round trip.
void BM_MagnifierStretchAndMarker(benchmark::State& state) {
  QImage grab(GrabSide, GrabSide, QImage::Format_RGB32);
  grab.fill(Qt::darkCyan);
  for (auto _ : state) {
    QImage view = StretchShownSquare(grab, ZoomHalfSizeFor(kZoom), kViewSize);
    DrawXorMarker(view, QPoint(90, 90));
    benchmark::DoNotOptimize(view.constBits());
  }
}
BENCHMARK(BM_MagnifierStretchAndMarker)->Unit(benchmark::kMicrosecond);

void BM_PickPressCapture(benchmark::State& state) {
  EnsureApplication();
  TScreenSource& source = TheScreenSource();
  const QRect desktop = source.VirtualRect();
  for (auto _ : state) benchmark::DoNotOptimize(source.Grab(desktop).constBits());
  state.SetLabel(std::to_string(desktop.width()) + "x" + std::to_string(desktop.height()));
}
BENCHMARK(BM_PickPressCapture)->Unit(benchmark::kMillisecond);

}  // namespace
