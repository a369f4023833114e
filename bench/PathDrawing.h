// An SVG drawing of many small paths for the painting benchmarks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace bench_svg {

// Curved, stroked and filled paths spread over a 1000 x 1000 drawing, each
// with its own colour so no two share a style.
inline std::string PathDrawing(int count, std::string_view paint = "",
                               std::string_view stroke = "stroke='#203040' stroke-width='0.5'") {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 "
      "1000'>\n";
  for (int i = 0; i < count; ++i) {
    const int x = (i * 37) % 980, y = (i * 91) % 980;
    svg += "<path d='M" + std::to_string(x) + " " + std::to_string(y) + " l12 0 c4 4 4 8 0 12 " +
           "q-6 6 -12 0 z' fill='#" + std::to_string(100000 + i % 899999).substr(0, 6) + "' " +
           std::string(stroke) + " " + std::string(paint) + "/>\n";
  }
  return svg + "</svg>\n";
}

// A page holding one inline svg of `count` such paths, in turn filled,
// stroked, and filled and stroked; tools/make_bench_pages.py svg writes the
// same page for timing the whole tool.
inline std::string MixedPathPage(int count) {
  static constexpr std::string_view kPaints[] = {"fill='#'",
                                                 "fill='none' stroke='#' stroke-width='1.5'",
                                                 "fill='#' stroke='#203040' stroke-width='0.5'"};
  std::string page =
      "<!DOCTYPE html><html><body><svg xmlns='http://www.w3.org/2000/svg' width='1000' "
      "height='1000' viewBox='0 0 1000 1000'>\n";
  for (int i = 0; i < count; ++i) {
    const int x = (i * 37) % 980, y = (i * 91) % 980;
    // The colour goes after the first '#' of the paint.
    std::string paint(kPaints[i % 3]);
    paint.insert(paint.find('#') + 1, std::to_string(100000 + i % 899999).substr(0, 6));
    page += "<path d='M" + std::to_string(x) + " " + std::to_string(y) +
            " l12 0 c4 4 4 8 0 12 q-6 6 -12 0 z' " + paint + "/>\n";
  }
  return page + "</svg>\n</body></html>\n";
}

// 10,000 closed paths of four cubic curves whose points lie within spread
// px of a random centre in a 1000 x 1000 drawing, each filled at
// fill-opacity 0.6 in its own colour and stroked 0.5 to 2 px wide; the
// drawing tools/make_bench_pages.py blobs writes, byte for byte.
inline std::string BlobDrawing(int spread, int count = 10000) {
  uint32_t state = 12345;
  auto below = [&state](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return int((state >> 8) % bound);
  };
  static constexpr const char* kWidths[] = {"0.5", "1", "1.5", "2"};
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 "
      "1000'>\n";
  for (int i = 0; i < count; ++i) {
    const int cx = below(1000), cy = below(1000);
    auto point = [&] {
      const int x = cx + below(uint32_t(2 * spread + 1)) - spread;
      const int y = cy + below(uint32_t(2 * spread + 1)) - spread;
      return std::to_string(x) + " " + std::to_string(y);
    };
    std::string d = "M" + point();
    for (int curve = 0; curve < 4; ++curve) {
      d += " C" + point();
      d += " " + point();
      d += " " + point();
    }
    char paint[96];
    const int fill = below(1u << 24), stroke = below(1u << 24);
    std::snprintf(paint, sizeof paint,
                  "fill='#%06x' fill-opacity='0.6' stroke='#%06x' stroke-width='%s'", fill, stroke,
                  kWidths[below(4)]);
    svg += "<path d='" + d + " Z' " + paint + "/>\n";
  }
  return svg + "</svg>\n";
}

// One closed path of `count` straight segments between random points of a
// 2000 x 2000 drawing, crossing itself about count * count / 10 times,
// filled even-odd (or nonzero) and/or stroked `width` px wide; the drawing
// tools/make_bench_pages.py crossing writes, byte for byte.
inline std::string CrossingPathDrawing(int count, std::string_view paint = "fill",
                                       bool nonzero = false, std::string_view width = "1") {
  uint32_t state = 12345;
  auto below = [&state](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return int((state >> 8) % bound);
  };
  std::string d = "M" + std::to_string(below(2000));
  d += " " + std::to_string(below(2000));
  for (int i = 1; i < count; ++i) {
    d += " L" + std::to_string(below(2000));
    d += " " + std::to_string(below(2000));
  }
  const std::string stroke = "stroke='navy' stroke-width='" + std::string(width) + "'";
  const std::string paints = paint == "both"     ? "fill='olive' " + stroke
                             : paint == "stroke" ? "fill='none' " + stroke
                                                 : "fill='olive' stroke='none'";
  return "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='2000' "
         "viewBox='0 0 2000 2000'>\n<path d='" +
         d + " Z' fill-rule='" + (nonzero ? "nonzero" : "evenodd") + "' " + paints + "/>\n</svg>\n";
}

// A comb of `count` teeth, each 1 px wide and 16 px tall, 2,000 to a row of
// the 2000 px wide drawing and the rows 20 px apart (one closed figure a
// row, in half-pixel units), filled even-odd (or nonzero): many short,
// steep edges, 4,000 to a row of pixels; the drawing
// tools/make_bench_pages.py comb writes, byte for byte.
inline std::string CombDrawing(int count, bool nonzero = false) {
  const int perRow = std::min(count, 2000), rows = (count + perRow - 1) / perRow;
  std::string d;
  for (int k = 0; k < rows; ++k) {
    const std::string base = std::to_string(40 * k + 36), tip = std::to_string(40 * k + 4);
    d += "M0 " + base;
    for (int i = 0; i < std::min(perRow, count - k * perRow); ++i)
      d += " L" + std::to_string(2 * i + 1) + " " + tip + " L" + std::to_string(2 * i + 2) + " " +
           base;
    d += " Z ";
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='" +
         std::to_string(20 * rows) + "' viewBox='0 0 4000 " + std::to_string(40 * rows) +
         "'>\n<path d='" + d + "' fill-rule='" + (nonzero ? "nonzero" : "evenodd") +
         "' fill='olive'/>\n</svg>\n";
}

// `count` paths of one straight segment each, stroked 1 px black over an
// 800 x 600 drawing: from a random point to one at most 40 px away in each
// direction, or with `across` to a random point of the whole drawing; the
// drawing tools/make_bench_pages.py lines writes, byte for byte.
inline std::string LineDrawing(int count, bool across = false) {
  uint32_t state = 12345;
  auto below = [&state](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return int((state >> 8) % bound);
  };
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='600' viewBox='0 0 800 "
      "600'>\n";
  for (int i = 0; i < count; ++i) {
    const int x = below(800), y = below(600);
    const int x2 = across ? below(800) : x + below(81) - 40;
    const int y2 = across ? below(600) : y + below(81) - 40;
    svg += "<path d='M " + std::to_string(x) + " " + std::to_string(y) + " L " +
           std::to_string(x2) + " " + std::to_string(y2) + "' stroke='black'/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace bench_svg
