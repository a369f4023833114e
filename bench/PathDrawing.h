// An SVG drawing of many small paths for the painting benchmarks.
#pragma once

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

}  // namespace bench_svg
