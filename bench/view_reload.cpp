// A long-running view loading one page after another: the heap it holds and
// the string-id table must stay flat. Counters: live_bytes_growth (heap held
// after the run minus after the warm-up, per page) and string_ids_per_page
// (table growth per page); both should be 0. Also the time to load and lay
// out one page.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchApplication.h"
#include "HeapCounter.h"
#include "render/drawing/QtCanvas.h"
#include "render/foundation/StringId.h"
#include "render/view/HtmlViewCore.h"

namespace {

using namespace lumora;

// Words of its own (ids, classes, text) and font sizes of its own.
std::string Page(int i) {
  const std::string n = std::to_string(i);
  return "<html><head><style>.c" + n + " { font-size: " + std::to_string(10 + i % 7) +
         "px }</style></head><body><h1 id='h" + n + "'>Page " + n + "</h1><p class='c" + n +
         "'>word" + n + " <b>bold</b> <a href='#h" + n + "'>link</a></p></body></html>";
}

void BM_ViewReload(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  TLumoraQtCanvas canvas;
  canvas.SetSize(800, 600, 1);
  TLumoraHtmlViewCore core(&canvas);
  core.HostGetClientWidth = [] { return 800.0f; };
  core.HostGetClientHeight = [] { return 600.0f; };
  TLumoraPosition clip;
  clip.Create(0, 0, 800, 600);
  auto load = [&](int i) {
    core.SetHtml(Page(i), "");
    core.Paint(0, clip);
  };
  constexpr int kWarmUp = 50, kPages = 1000;
  for (int i = 0; i < kWarmUp; ++i) load(i);
  const size_t liveBefore = bench_heap::gLive.load();
  const int32_t idsBefore = StringIdCount();
  int page = kWarmUp;
  for (auto _ : state) {
    for (int i = 0; i < kPages; ++i) load(page++);
  }
  const double pages = double(page - kWarmUp);
  state.counters["live_bytes_growth"] =
      (double(bench_heap::gLive.load()) - double(liveBefore)) / pages;
  state.counters["string_ids_per_page"] = double(StringIdCount() - idsBefore) / pages;
  state.SetItemsProcessed(int64_t(pages));
}

BENCHMARK(BM_ViewReload)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
