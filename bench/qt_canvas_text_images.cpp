// Text and images on the Qt canvas: measuring (laid out, and as layout
// measures) and drawing 10,000 words in a full-HD frame, the width cache,
// caret positions in a long word, lines broken after white space and long
// lines, a label no installed font has, and decoding a 4-megapixel PNG and
// WebP from memory.

#include <benchmark/benchmark.h>
#include <webp/encode.h>

#include <QBuffer>
#include <QImage>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchApplication.h"
#include "render/drawing/QtCanvas.h"
#include "render/foundation/Streams.h"
#include "render/paint/NativeContainer.h"

namespace {

using namespace lumora;

constexpr int kWords = 10000;

std::vector<std::string> Words() {
  static const char* const stems[] = {"colour",     "picker", "Lumora", "gradient", "hue",
                                      "saturation", "value",  "wheel",  "swatch",   "alpha"};
  std::vector<std::string> words;
  for (int i = 0; i < kWords; ++i) words.push_back(stems[i % 10] + std::to_string(i));
  return words;
}

TLumoraFontHandle BenchFont(TLumoraQtCanvas& canvas, TLumoraFontMetrics& metrics) {
  TLumoraFontDescription description;
  description.Family = "sans-serif";
  description.Size = 14;
  return canvas.CreateFont(description, metrics);
}

// Measures every word in each iteration with the canvas's function given.
// The width cache is emptied first, so every word is new to it, as on a
// page of distinct words.
void MeasureWords(benchmark::State& state,
                  float (TLumoraQtCanvas::*measure)(std::string_view, TLumoraFontHandle)) {
  tintwell::bench::EnsureApplication();
  TLumoraQtCanvas canvas;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = BenchFont(canvas, metrics);
  const std::vector<std::string> words = Words();
  for (auto _ : state) {
    canvas.ClearWidthCache();
    float total = 0;
    for (const std::string& word : words) total += (canvas.*measure)(word, font);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}

// Uncached: every call lays the word out.
void BM_MeasureWords(benchmark::State& state) {
  MeasureWords(state, &TLumoraQtCanvas::MeasureText);
}
BENCHMARK(BM_MeasureWords)->Unit(benchmark::kMillisecond);

// The same words through TextWidth, as layout measures them: words of
// letters and digits are summed from their character pairs, which are
// measured in the first iteration only.
void BM_TextWidthWords(benchmark::State& state) {
  MeasureWords(state, &TLumoraQtCanvas::TextWidth);
}
BENCHMARK(BM_TextWidthWords)->Unit(benchmark::kMillisecond);

void BM_DrawWords(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  TLumoraQtCanvas canvas;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = BenchFont(canvas, metrics);
  const std::vector<std::string> words = Words();
  const TLumoraWebColor ink = TLumoraWebColor::Create(20, 20, 20, 255);
  canvas.SetSize(1920, 1080, 1);
  for (auto _ : state) {
    canvas.BeginPaint(0);
    float x = 0, y = 0;
    for (const std::string& word : words) {
      const float width = canvas.TextWidth(word, font);
      if (x + width > 1920) {
        x = 0;
        y = y + metrics.Height > 1080 - metrics.Height ? 0 : y + metrics.Height;
      }
      canvas.DrawTextAtBaseline(word, font, metrics, ink, x, y + metrics.Ascent);
      x += width + 4;
    }
    canvas.EndPaint();
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_DrawWords)->Unit(benchmark::kMillisecond);

// A label in a script no installed font has (Devanagari here) measured in a
// font of a new size each iteration: Qt keeps what its fallback found per
// font engine, so only a new size shows what the first label of a drawing
// costs. Sizes run from 8 px up, one per iteration.
void BM_MeasureLabelNoFontHas(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  TLumoraQtCanvas canvas;
  TLumoraFontDescription description;
  description.Family = "sans-serif";
  description.Size = 8;
  for (auto _ : state) {
    TLumoraFontMetrics metrics;
    const TLumoraFontHandle font = canvas.CreateFont(description, metrics);
    benchmark::DoNotOptimize(
        canvas.MeasureText("\u0930\u0902\u0917 \u091a\u0941\u0928\u0947\u0902", font));
    canvas.DeleteFont(font);
    description.Size += 1;
  }
}
BENCHMARK(BM_MeasureLabelNoFontHas)->Iterations(400)->Unit(benchmark::kMicrosecond);

// Cached widths of words met again: the cost of a cache hit.
void BM_TextWidthCacheHits(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  TLumoraQtCanvas canvas;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = BenchFont(canvas, metrics);
  const std::vector<std::string> words = Words();
  for (const std::string& word : words) canvas.TextWidth(word, font);
  for (auto _ : state) {
    float total = 0;
    for (const std::string& word : words) total += canvas.TextWidth(word, font);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_TextWidthCacheHits)->Unit(benchmark::kMicrosecond);

// The caret position at eight points across one long word, as a click or a
// drag in a text field asks, through the native container; each round starts
// with an empty width cache, as a word not yet measured would.
void BM_CharIndexAtXInLongWord(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  TLumoraQtCanvas canvas;
  TLumoraNativeContainer container(canvas);
  TLumoraFontDescription description;
  description.Family = "sans-serif";
  description.Size = 14;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = container.CreateFont(description, nullptr, metrics);
  std::string word;
  while (word.size() < size_t(state.range(0))) word += "colour\xC3\xA9";
  word.resize(size_t(state.range(0)));
  const float width = canvas.MeasureText(word, font);
  for (auto _ : state) {
    canvas.ClearWidthCache();
    int64_t total = 0;
    for (int k = 0; k < 8; ++k) total += container.CharIndexAtX(word, font, width * k / 7 + 0.3f);
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CharIndexAtXInLongWord)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Hostile shapes for the measure of laid-out text: many lines that each end
// in white space before their break (the space is measured apart for each),
// one line of white space as long as the text before a break, and one long
// line of glyphs that reach past their advances, measured in pieces. The
// canvas keeps the last layout, so rounds of a text with breaks time the
// measure of its lines; the pieces of a long line are laid out every round.
std::string HostileText(int64_t shape, size_t bytes) {
  std::string text;
  if (shape == 1) return std::string(bytes - 2, ' ') + "\nx";
  while (text.size() < bytes) text += shape == 0 ? "of    \n" : "offtake";
  text.resize(bytes);
  return text;
}

void BM_MeasureHostileLines(benchmark::State& state) {
  tintwell::bench::EnsureApplication();
  TLumoraQtCanvas canvas;
  TLumoraFontMetrics metrics;
  const TLumoraFontHandle font = BenchFont(canvas, metrics);
  const std::string text = HostileText(state.range(0), size_t(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(canvas.MeasureText(text, font));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_MeasureHostileLines)
    ->ArgNames({"shape", "bytes"})
    ->Args({0, 4000})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({2, 100000})
    ->Unit(benchmark::kMillisecond);

// 2048 x 2048 pixels of smooth colour with some noise, so that neither
// encoder finds it trivial.
std::vector<uint8_t> FourMegapixels() {
  constexpr int side = 2048;
  std::vector<uint8_t> bgra(size_t(side) * side * 4);
  uint32_t noise = 12345;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      noise = noise * 1103515245 + 12345;
      uint8_t* p = &bgra[(size_t(y) * side + x) * 4];
      p[0] = uint8_t(x / 8 + (noise >> 28));
      p[1] = uint8_t(y / 8);
      p[2] = uint8_t((x + y) / 16);
      p[3] = 255;
    }
  return bgra;
}

void DecodeLoop(benchmark::State& state, const QByteArray& file) {
  TLumoraQtCanvas canvas;
  for (auto _ : state) {
    TReadOnlyStream stream(file.constData(), size_t(file.size()));
    const TLumoraImageHandle image = canvas.LoadImageStream(&stream);
    if (image == 0) state.SkipWithError("not decoded");
    canvas.FreeImage(image);
  }
  state.SetBytesProcessed(state.iterations() * 2048 * 2048 * 4);
}

void BM_DecodePng4Mpx(benchmark::State& state) {
  std::vector<uint8_t> pixels = FourMegapixels();
  const QImage image(pixels.data(), 2048, 2048, 2048 * 4, QImage::Format_ARGB32);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  DecodeLoop(state, png);
}
BENCHMARK(BM_DecodePng4Mpx)->Unit(benchmark::kMillisecond);

void BM_DecodeWebP4Mpx(benchmark::State& state) {
  const std::vector<uint8_t> pixels = FourMegapixels();
  uint8_t* output = nullptr;
  const size_t size = WebPEncodeBGRA(pixels.data(), 2048, 2048, 2048 * 4, 80, &output);
  const QByteArray webp(reinterpret_cast<const char*>(output), qsizetype(size));
  WebPFree(output);
  DecodeLoop(state, webp);
}
BENCHMARK(BM_DecodeWebP4Mpx)->Unit(benchmark::kMillisecond);

}  // namespace
