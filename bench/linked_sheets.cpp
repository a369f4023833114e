// A page that links one large style sheet many times, loaded through the
// native container: the time of a whole build with the container's caches
// emptied first, the most heap held at once during it (peak_MB) and how
// often the sheet was fetched. The sheet should be read and parsed once
// whatever the number of links.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "HeapCounter.h"
#include "bench/BenchApplication.h"
#include "bench/CssSampleSheet.h"
#include "render/dom/Document.h"
#include "render/drawing/QtCanvas.h"
#include "render/paint/NativeContainer.h"


namespace {

using namespace lumora;

// About the size of the sheet that made the problem known.
const std::string& LinkedSheetText() {
  static const std::string text = bench::RepeatSample(bench::SampleRules, 3700000);
  return text;
}

std::string LinkingPage(int links) {
  std::string page = "<!DOCTYPE html><html><head>";
  for (int i = 0; i < links; ++i) page += "<link rel=stylesheet href=site.css>";
  page += "</head><body>";
  for (int i = 0; i < 200; ++i)
    page += "<div class=header-" + std::to_string(i) + "><p class=col-1>x</p></div>";
  return page + "</body></html>";
}

void BM_LinkSameSheet(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  const std::string& css = LinkedSheetText();
  const std::string page = LinkingPage(static_cast<int>(state.range(0)));
  TLumoraQtCanvas canvas;
  TLumoraNativeContainer container(canvas);
  int fetches = 0;
  container.OnFetchUrl = [&](TLumoraNativeContainer*, const std::string&, TMemoryStream& stream,
                             bool& success) {
    ++fetches;
    stream.Write(css.data(), css.size());
    success = true;
  };
  auto build = [&] {
    container.ClearCssCache();
    container.SetPageLocation("http://example.org/");
    fetches = 0;
    return TLumoraDocument::CreateFromString(page, &container, "", "");
  };
  // Once untimed, so that the pools of the style sheet and the page have
  // taken their blocks before the heap is counted.
  build().reset();
  size_t peak = 0;
  for (auto _ : state) {
    const size_t before = bench_heap::Held();
    bench_heap::StartPeak();
    auto document = build();
    benchmark::DoNotOptimize(document.get());
    document.reset();
    container.ClearCssCache();
    peak = std::max(peak, bench_heap::Peak() - before);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["fetches"] = fetches;
  state.counters["sheet_MB"] = static_cast<double>(css.size()) / 1e6;
}
BENCHMARK(BM_LinkSameSheet)->Arg(1)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
