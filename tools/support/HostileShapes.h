// Text of hostile styling shapes that the tests and the benchmarks share.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumora::testing {

// Custom property declarations in which every level refers twice to the one
// below: --v0 is one token and --top, the last, stands for 2^levels.
inline std::string VarFanOutDeclarations(int levels) {
  std::string declarations = "--v0: 1px";
  auto doubled = [](int below) {
    const std::string use = "var(--v" + std::to_string(below) + ")";
    return use + " " + use;
  };
  for (int i = 1; i < levels; ++i)
    declarations += "; --v" + std::to_string(i) + ": " + doubled(i - 1);
  return declarations + "; --top: " + doubled(levels - 1);
}

// Boxes that avoid floats nested levels deep, each after floats of its own;
// the same pages as tools/make_bench_pages.py nested SHAPE LEVELS (its
// defaults, or the counts given). shape: "stairs", "widths" or "minwidth".
inline std::string NestedFloatAvoidersPage(const std::string& shape, int levels, int floats = -1,
                                           int wordCount = -1) {
  static const char* const Words[] = {"lorem", "ipsum", "dolor", "sit",  "amet", "tint", "hue",
                                      "red",   "blue",  "grey",  "pale", "deep", "warm", "cool",
                                      "ink",   "dye",   "wash",  "glow", "dusk", "dawn", "jade",
                                      "ruby",  "onyx",  "teal",  "plum", "rust", "sage"};
  const int wordTotal = static_cast<int>(sizeof(Words) / sizeof(Words[0]));
  auto words = [&](int seed, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += std::string(i ? " " : "") + Words[(seed * 7 + i * 13 + i / 5) % wordTotal];
    return text;
  };
  const bool stairs = shape == "stairs", widths = shape == "widths";
  if (floats < 0) floats = stairs ? 48 : widths ? 70 : 60;
  if (wordCount < 0) wordCount = widths ? 20 : 8;
  auto oneFloat = [&](int i, int d) {
    if (widths)
      return std::string("<div class=") + (i % 3 == 0 ? "r" : "l") +
             " style=\"width:" + std::to_string((i * 37 + d * 11) % 60 + 5) +
             "px;height:" + std::to_string((i * 13) % 9 + 3) + "px\"></div>";
    return "<div class=l style=\"clear:left;width:" +
           std::to_string(stairs ? 13 * (i + 1) : 3 * (floats - i)) + "px;height:2px\"></div>";
  };
  auto text = [&](const std::string& t) { return widths ? "<p>" + t + "</p>\n" : t + "\n"; };
  const std::string box =
      shape == "minwidth" ? "<div class=b style=\"min-width:590px\">" : "<div class=b>";
  std::string page =
      "<!DOCTYPE html><html><head><style>body{margin:0;width:600px} .l{float:left} "
      ".r{float:right} .b{overflow:hidden}</style></head><body>\n";
  for (int d = 0; d < levels; ++d) {
    for (int i = 0; i < floats; ++i) page += oneFloat(i, d);
    page += box + text(words(d, wordCount));
  }
  page += text(words(levels, wordCount));
  for (int d = 0; d < levels; ++d) page += "</div>";
  return page + "\n</body></html>\n";
}

// --- Paths far off or long beyond a small drawing ---

// Formats a coordinate for path data, exactly enough for any scale.
inline std::string PathNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// One path of `segments` straight segments 9,000 px long in a 100 x 100
// drawing, each from one side of a circle of radius 4,500 round the middle
// nearly to the other, turning 0.015 rad a segment, so that it passes
// within 34 px of the middle and only about a hundredth of it is on the
// picture; stroked 4 px wide with 1 px dashes.
inline std::string FarDashedChordsDrawing(int segments) {
  std::string d;
  for (int i = 0; i <= segments; ++i) {
    const double angle = 0.015 * i, r = i % 2 ? -4500 : 4500;
    d += (i ? " L" : "M") + PathNumber(50 + r * std::cos(angle)) + " " +
         PathNumber(50 + r * std::sin(angle));
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n<path d='" + d +
         "' fill='none' stroke='#205080' stroke-width='4' stroke-dasharray='1'/>\n</svg>\n";
}

// One path zig-zagging across a 100 x 100 drawing in 64 segments, every
// dash of it on the picture; stroked as FarDashedChordsDrawing.
inline std::string DashedZigZagDrawing() {
  std::string d = "M0 0";
  for (int i = 1; i <= 64; ++i)
    d += " L" + std::to_string(i % 2 ? 100 : 0) + " " + PathNumber(i * 100.0 / 64);
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n<path d='" + d +
         "' fill='none' stroke='#205080' stroke-width='4' stroke-dasharray='1'/>\n</svg>\n";
}

// A polyline of `segments` segments between points spread over a 1,000 x
// 1,000 drawing, stroked `width` px wide with `cap` caps and dashes of
// `dash` px, 2e-5 by default: far denser than any pixel shows. With round
// caps every gap closes and the stroke draws as a run per corner; with flat
// caps every gap is left open and the outline allowance stops the dashes.
inline std::string DenseDashesDrawing(int segments, double width, const std::string& cap = "round",
                                      double dash = 0.00002) {
  std::string d;
  uint64_t state = 91;
  auto next = [&] {  // a linear congruential walk: the same points on any machine
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state >> 11) / double(uint64_t{1} << 53) * 1000;
  };
  for (int i = 0; i <= segments; ++i) {
    const double x = next(), y = next();
    d += (i ? " L" : "M") + PathNumber(x) + " " + PathNumber(y);
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>\n<path d='" + d +
         "' fill='none' stroke='#205080' stroke-width='" + PathNumber(width) +
         "' stroke-linecap='" + cap + "' stroke-dasharray='" + PathNumber(dash) + "'/>\n</svg>\n";
}

// `curves` loops each reaching `reach` px out of a 100 x 100 drawing and
// back to its middle, then a line across it, dashed 3 and 2: the dasher
// measures every loop to its placement before the line's dashes show.
inline std::string FarDashedLoopsDrawing(int curves, double reach) {
  std::string d = "M50 50";
  for (int i = 0; i < curves; ++i) {
    const double turn = 0.37 * i;
    d += " C" + PathNumber(50 + reach * std::cos(turn)) + " " +
         PathNumber(50 + reach * std::sin(turn)) + " " + PathNumber(50 - reach * std::sin(turn)) +
         " " + PathNumber(50 + reach * std::cos(turn)) + " 50 50";
  }
  d += " L95 50";
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n<path d='" + d +
         "' fill='none' stroke='#a02040' stroke-width='2' stroke-dasharray='3 2'/>\n</svg>\n";
}

// A star polygon of `points` corners on a circle of `radius` px round the
// middle of a 100 x 100 drawing, each joined to the one `step` further on,
// so that its edges cross one another thousands of times; filled under
// `rule` ("nonzero" or "evenodd") and, where `stroke` is not empty, stroked
// with it (for example "stroke='#000' stroke-width='3'").
inline std::string FarStarDrawing(double radius, int points = 100, int step = 49,
                                  const std::string& rule = "nonzero",
                                  const std::string& stroke = "") {
  constexpr double kPi = 3.14159265358979323846;
  std::string d;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * kPi * double(i * step % points) / points;
    d += (i ? " L" : "M") + PathNumber(50 + radius * std::cos(angle)) + " " +
         PathNumber(50 + radius * std::sin(angle));
  }
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n<path d='" + d +
         "Z' fill='#c04020' fill-rule='" + rule + "' " + stroke + "/>\n</svg>\n";
}

}  // namespace lumora::testing

// ---------------------------------------------------------------------------
// Hostile images: tiny files that declare huge pictures.
// ---------------------------------------------------------------------------

namespace lumora::testing {

// A progressive JPEG of width x height three-component pixels
// whose every scan is a DC first scan with no entropy data: the decoder
// reads zero bits for each block, so a file of a few hundred bytes costs a
// pass over every block per scan. variant changes one quantiser value, so
// files of one size can differ. The default is 254 bytes declaring
// 16,384 x 4,096.
inline std::string HugeProgressiveJpeg(int width = 16384, int height = 4096, int scans = 10,
                                       int variant = 0) {
  std::string jpeg;
  auto put = [&jpeg](std::initializer_list<int> bytes) {
    for (const int byte : bytes) jpeg += char(byte);
  };
  auto put16 = [&put](int value) { put({(value >> 8) & 0xFF, value & 0xFF}); };
  put({0xFF, 0xD8});
  put({0xFF, 0xDB});  // one table of 64 ones
  put16(67);
  put({0});
  for (int i = 0; i < 64; ++i) put({i == 63 ? 1 + (variant & 0x7F) : 1});
  put({0xFF, 0xC2});  // progressive frame, three components, no subsampling
  put16(17);
  put({8});
  put16(height);
  put16(width);
  put({3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
  put({0xFF, 0xC4});  // a DC table whose only code, '0', means "no change"
  put16(20);
  put({0x00, 1});
  for (int i = 1; i < 16; ++i) put({0});
  put({0});
  for (int scan = 0; scan < scans; ++scan) {
    put({0xFF, 0xDA});
    put16(12);
    put({3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
  }
  put({0xFF, 0xD9});
  return jpeg;
}

// The bytes as a base64 data: URI of the given media type.
inline std::string Base64DataUri(const std::string& bytes, const std::string& type) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string uri = "data:" + type + ";base64,";
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t left = bytes.size() - at;
    const uint32_t group = uint32_t(uint8_t(bytes[at])) << 16 |
                           (left > 1 ? uint32_t(uint8_t(bytes[at + 1])) << 8 : 0) |
                           (left > 2 ? uint32_t(uint8_t(bytes[at + 2])) : 0);
    uri += kDigits[group >> 18];
    uri += kDigits[(group >> 12) & 63];
    uri += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    uri += left > 2 ? kDigits[group & 63] : '=';
  }
  return uri;
}

// A page of count distinct huge progressive JPEGs as data: images.
inline std::string HugeJpegImagesPage(int count = 8) {
  std::string page = "<!DOCTYPE html><html><body>\n";
  for (int i = 0; i < count; ++i)
    page += "<img width=\"200\" height=\"50\" src=\"" +
            Base64DataUri(HugeProgressiveJpeg(16384, 4096, 10, i), "image/jpeg") + "\">\n";
  return page + "</body></html>\n";
}

// A huge progressive JPEG of 600 scans: past any sensible scan bound.
inline std::string ManyScansJpeg() { return HugeProgressiveJpeg(16384, 4096, 600); }

// --- Nested shrink-to-fit boxes ---

// Shrink-to-fit boxes nested levels deep, each holding a word and the next
// box, bordered so that every level adds to the width:
//   "inline-block"  <span style="display:inline-block">word <span ...>...
//   "positioned"    the same with an absolutely positioned span beside each
//                   word
//   "float"         left floats
//   "percent"       inline-blocks 90% as wide as the one around them
//   "cell"          tables of one cell
// bodyWidth > 0 narrows the body so that the deeper levels wrap.
inline std::string NestedShrinkToFitPage(const std::string& shape, int levels, int bodyWidth = 0) {
  std::string open, close;
  if (shape == "float") {
    open = "<div style=\"float:left;border:1px solid\">word ";
    close = "</div>";
  } else if (shape == "cell") {
    open = "<table style=\"border:1px solid\"><tr><td>word ";
    close = "</td></tr></table>";
  } else {
    open = std::string("<span style=\"display:inline-block;border:1px solid") +
           (shape == "percent" ? ";width:90%" : "") + "\">word " +
           (shape == "positioned" ? "<span style=\"position:absolute\">p</span>" : "");
    close = "</span>";
  }
  std::string page = "<!DOCTYPE html><html><body";
  if (bodyWidth > 0) page += " style=\"width:" + std::to_string(bodyWidth) + "px\"";
  page += ">\n";
  page.reserve(page.size() + static_cast<size_t>(levels) * (open.size() + close.size()) + 32);
  for (int i = 0; i < levels; ++i) page += open;
  page += "word";
  for (int i = 0; i < levels; ++i) page += close;
  return page + "\n</body></html>\n";
}

}  // namespace lumora::testing
