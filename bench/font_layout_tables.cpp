// The reader of a font's layout tables that finds the glyphs words may be
// measured by pairs: an installed face's tables, and tables whose offsets
// send many records to one large part, as a page's font may. A crafted
// table should cost no more than the reader's bound allows, a few
// milliseconds; read naively these took seconds.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QRawFont>
#include <string>
#include <vector>

#include "bench/BenchApplication.h"
#include "render/drawing/PairwiseGlyphs.h"
#include "tools/fuzz/CraftedLayoutTables.h"

namespace {

using namespace lumora;

// Glyphs where fonts keep Latin letters and digits.
std::vector<uint16_t> LatinGlyphs() {
  std::vector<uint16_t> glyphs;
  for (uint16_t glyph = 3; glyph < 3 + 73; ++glyph) glyphs.push_back(glyph);
  return glyphs;
}

void ReadTables(benchmark::State& state, const TLumoraLayoutTables& tables) {
  const std::vector<uint16_t> glyphs = LatinGlyphs();
  for (auto _ : state) benchmark::DoNotOptimize(FindPairwiseGlyphs(tables, glyphs));
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(tables.Gsub.size() + tables.Gpos.size() + tables.Gdef.size()));
}

void BM_InstalledFaceTables(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  QFont font("DejaVu Sans");
  font.setPixelSize(16);
  const QRawFont raw = QRawFont::fromFont(font);
  const QByteArray gsub = raw.fontTable("GSUB"), gpos = raw.fontTable("GPOS"),
                   gdef = raw.fontTable("GDEF");
  if (gpos.isEmpty()) state.SkipWithError("DejaVu Sans is not installed");
  const TLumoraLayoutTables tables{{gsub.constData(), size_t(gsub.size())},
                                   {gpos.constData(), size_t(gpos.size())},
                                   {gdef.constData(), size_t(gdef.size())}};
  ReadTables(state, tables);
}
BENCHMARK(BM_InstalledFaceTables)->Unit(benchmark::kMicrosecond);

void BM_SharedFeatureTable(benchmark::State& state) {
  const std::string table = fuzzcheck::SharedFeatureTable();
  ReadTables(state, {table, {}, {}});
}
BENCHMARK(BM_SharedFeatureTable)->Unit(benchmark::kMillisecond);

void BM_SharedSubtableTable(benchmark::State& state) {
  const std::string table = fuzzcheck::SharedSubtableTable();
  ReadTables(state, {table, {}, {}});
}
BENCHMARK(BM_SharedSubtableTable)->Unit(benchmark::kMillisecond);

}  // namespace
