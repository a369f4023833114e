// Speed of the colour-to-notation conversions and back, over a spread of colours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "colour/ColorOKLCH.h"
#include "colour/ColorValue.h"

namespace {

using namespace tintwell;

// 4096 colours spread over the whole cube, so no branch of a conversion is favoured.
const std::vector<TColor>& Colours() {
  static const std::vector<TColor> colours = [] {
    std::vector<TColor> list;
    // The step is 0xFFD, so the low byte falls by 3 each time (0x000000, 0x000FFD, 0x001FFA) and
    // runs through all its values while the high byte climbs slowly.
    for (std::uint32_t c = 0; c < (1u << 24); c += 4093) list.push_back(static_cast<TColor>(c));
    return list;
  }();
  return colours;
}

// Fetches the colours before the timed loop, so building the list is not measured. One iteration
// converts the whole list, and the item count makes the reported rate one per conversion.
template <typename Convert>
void ForEachColour(benchmark::State& state, Convert convert) {
  const std::vector<TColor>& colours = Colours();
  for (auto _ : state)
    for (TColor c : colours) benchmark::DoNotOptimize(convert(c));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colours.size()));
}

void BM_RgbToHsvRange(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    std::int32_t h, s, v;
    // The top byte needs no mask, as the list stays below 1 << 24.
    RGBToHsvRange(c & 0xFF, (c >> 8) & 0xFF, c >> 16, h, s, v);
    // The sum makes all three outputs count, so none of the work can be dropped as unused.
    return h + s + v;
  });
}

void BM_HsvRangeToRgb(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    std::int32_t r, g, b;
    // One byte cannot reach 360, so hue takes the low 16 bits modulo 361 and shares bits with
    // saturation.
    HsvRangeToRGB((c & 0xFFFF) % 361, (c >> 8) & 0xFF, c >> 16, r, g, b);
    return r + g + b;
  });
}

void BM_RgbToHsvFloat(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    double h, s, v;
    RGBToHsvFloat(c & 0xFF, (c >> 8) & 0xFF, c >> 16, h, s, v);
    return h + s + v;
  });
}

void BM_HsvFloatToColor(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    return HsvFloatToColor((c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c >> 16) / 255.0);
  });
}

void BM_ColorToHslRange(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    std::int32_t h, s, l;
    ColorToHslRange(c, h, s, l);
    return h + s + l;
  });
}

void BM_HslRangeToColor(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    // Hue spans 0 to 360, the other two 0 to 100.
    return HslRangeToColor((c & 0xFFFF) % 361, ((c >> 8) & 0xFF) % 101, (c >> 16) % 101);
  });
}

void BM_ColorToCmyk(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    std::int32_t cy, m, y, k;
    ColorToCMYK(c, cy, m, y, k);
    return cy + m + y + k;
  });
}

void BM_CmykToColor(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    // Four inputs from 24 bits: the last reuses bits 4 to 11, so 0x001FFA gives 0xFA, 0x1F, 0 and
    // 0xFF.
    return CMYKToColor(c & 0xFF, (c >> 8) & 0xFF, c >> 16, (c >> 4) & 0xFF);
  });
}

void BM_RgbToOklch(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    const TOklch lch = TRGB(c & 0xFF, (c >> 8) & 0xFF, c >> 16).ToOklch();
    return lch.L + lch.C + lch.HueDegrees();
  });
}

void BM_OklchToColor(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    // The largest byte, 255, gives lightness 1, chroma about 0.398 and hue about 6.28, just under
    // a full turn in radians.
    return OklchToColor((c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 640.0, (c >> 16) / 40.6);
  });
}

void BM_OklchDegreesToRgb(benchmark::State& state) {
  ForEachColour(state, [](TColor c) {
    std::uint8_t r, g, b;
    // Here the hue is in degrees, up to 255 * 1.41 = 359.55.
    OklchDegreesToRGB((c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 640.0, (c >> 16) * 1.41, r, g, b);
    return r + g + b;
  });
}

BENCHMARK(BM_RgbToHsvRange);
BENCHMARK(BM_HsvRangeToRgb);
BENCHMARK(BM_RgbToHsvFloat);
BENCHMARK(BM_HsvFloatToColor);
BENCHMARK(BM_ColorToHslRange);
BENCHMARK(BM_HslRangeToColor);
BENCHMARK(BM_ColorToCmyk);
BENCHMARK(BM_CmykToColor);
BENCHMARK(BM_RgbToOklch);
BENCHMARK(BM_OklchToColor);
BENCHMARK(BM_OklchDegreesToRgb);

}  // namespace
