// Text of hostile styling shapes that the tests and the benchmarks share.
#pragma once

#include <zlib.h>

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

// `count` circles of radius 250 spread over a 1,000 x 1,000 drawing, stroked
// 2 px wide and dashed `dash` on and `dash` off: at 0.003 a period far
// below a device pixel, whose true ink is half the stroke's; at 0.01 a
// period just above the one drawn at its duty cycle, whose dashes are
// walked until the paint's budget is spent. The same drawing as
// tools/make_dash_pages.py circles.
inline std::string DashedCirclesDrawing(int count, const std::string& dash = "0.003") {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>\n";
  for (int i = 0; i < count; ++i) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", unsigned((i * 2654435761ULL) & 0xFFFFFF));
    svg += "<circle cx='" + std::to_string(260 + i * 37 % 480) + "' cy='" +
           std::to_string(260 + i * 53 % 480) + "' r='250' fill='none' stroke='#" + colour +
           "' stroke-width='2' stroke-dasharray='" + dash + " " + dash + "'/>\n";
  }
  return svg + "</svg>\n";
}

// An ordinary drawing of many dashes: `count` lines 2,000 px long a pixel
// wide, 2 px apart, dashed 2 px on and 2 off (500 dashes a line). The same
// drawing as tools/make_dash_pages.py lines.
inline std::string DashedLinesDrawing(int count) {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='" +
                    std::to_string(2 * count) + "'>\n";
  for (int i = 0; i < count; ++i)
    svg += "<line x1='0' y1='" + std::to_string(2 * i) + ".5' x2='2000' y2='" +
           std::to_string(2 * i) + ".5' stroke='#000' stroke-dasharray='2 2'/>\n";
  return svg + "</svg>\n";
}

// `count` inline-blocks of 40 x 24 px bordered in turn dashed, dotted,
// double and groove, 0.3 to 3 px wide, with radii of 10 to 50 % of the box.
// The same page as tools/make_dash_pages.py borders.
inline std::string PatternedRoundBordersPage(int count) {
  static const char* const kStyles[] = {"dashed", "dotted", "double", "groove"};
  std::string page =
      "<!DOCTYPE html><html><head><style>\n"
      "span { display: inline-block; width: 40px; height: 24px; margin: 2px; }\n"
      "</style></head><body>\n";
  for (int i = 0; i < count; ++i) {
    char span[128];
    std::snprintf(span, sizeof span,
                  "<span style='border: %.1fpx %s #%06x; border-radius: %d%%'></span>\n",
                  0.3 + (i * 11 % 28) / 10.0, kStyles[i % 4],
                  unsigned((i * 2654435761ULL) & 0xFFFFFF), 10 + i * 13 % 41);
    page += span;
  }
  return page + "</body></html>\n";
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

// Shrink-to-fit boxes nested levels deep whose percentages of padding,
// margin and min-width refer to the box around, each holding a word and the
// next box: measuring a level must not hand the levels inside a new width
// to be measured at. shape: "inline-block", "float", "positioned" (auto
// width, absolutely positioned in the one around), "cell" (a table of one
// cell), "flex" or "grid" (inline containers whose item is the next level),
// "grid-block" and "block-grid-block" (inline-grids or block-level grids
// whose item is a plain block holding a word and the next level),
// "block-flex" (block-level flex containers, each level an item of the one
// around), "column-flex" (inline column containers), "flex-inline-block"
// and "flex-float" (flex containers and inline-blocks or floats in turn,
// level by level), "huge-flex" (inline flex containers with percentages
// far past the box around, some negative), "fr-grid" (inline-grids of a
// min-content and a flexible column in turn with grids of one flexible
// column, each holding a word and the next level).
inline std::string PercentNestPage(const std::string& shape, int levels, int bodyWidth = 0) {
  const std::string percents = shape == "huge-flex"
                                   ? "padding-left:1000%;margin-right:-50%;min-width:100000%"
                                   : "padding-left:1%;margin-right:1%;min-width:10%";
  std::string opens[2], close;
  if (shape == "cell") {
    opens[0] = opens[1] = "<table><tr><td style=\"padding-left:1%;width:50%\">word ";
    close = "</td></tr></table>";
  } else {
    const std::string style = shape == "float"         ? "float:left"
                              : shape == "positioned"  ? "position:absolute"
                              : shape == "flex"        ? "display:inline-flex"
                              : shape == "huge-flex"   ? "display:inline-flex"
                              : shape == "block-flex"  ? "display:flex"
                              : shape == "column-flex" ? "display:inline-flex;flex-direction:column"
                              : shape == "flex-float"  ? "display:flex"
                              : shape == "grid"        ? "display:inline-grid"
                              : shape == "fr-grid"
                                  ? "display:inline-grid;grid-template-columns:min-content 1fr"
                              : shape == "grid-block"        ? "display:inline-grid"
                              : shape == "block-grid-block"  ? "display:grid"
                              : shape == "flex-inline-block" ? "display:inline-flex"
                                                             : "display:inline-block";
    const std::string other = shape == "flex-float"          ? "float:left"
                              : shape == "flex-inline-block" ? "display:inline-block"
                              : shape == "fr-grid" ? "display:inline-grid;grid-template-columns:1fr"
                                                   : style;
    opens[0] = "<div style=\"" + style + ";" + percents + "\">word ";
    opens[1] = "<div style=\"" + other + ";" + percents + "\">word ";
    close = "</div>";
    if (shape == "grid-block" || shape == "block-grid-block") {
      // The grid's item is a plain block holding a word and the next grid.
      for (std::string& open : opens) open += "<div style=\"padding-left:1%\">word ";
      close += "</div>";
    }
  }
  std::string page = "<!DOCTYPE html><html><body style=\"position:relative";
  if (bodyWidth > 0) page += ";width:" + std::to_string(bodyWidth) + "px";
  page += "\">\n";
  page.reserve(page.size() + static_cast<size_t>(levels) * (opens[0].size() + close.size()) + 32);
  for (int i = 0; i < levels; ++i) page += opens[i % 2];
  page += "word";
  for (int i = 0; i < levels; ++i) page += close;
  return page + "\n</body></html>\n";
}

// The kinds of box a nest alternates (AlternatingNestPage), by the style
// that makes each: every kind that sizes itself from its content, block-
// and inline-level, and the table parts that stand alone in an anonymous
// table.
struct TNestKind {
  const char* Name;
  const char* Style;
};
inline constexpr TNestKind kNestKinds[] = {
    {"block", "display:block"},
    {"inline-block", "display:inline-block"},
    {"float", "float:left"},
    {"positioned", "position:absolute"},
    {"table", "display:table"},
    {"inline-table", "display:inline-table"},
    {"cell", "display:table-cell"},
    {"caption", "display:table-caption"},
    {"flex", "display:flex"},
    {"inline-flex", "display:inline-flex"},
    {"column-flex", "display:flex;flex-direction:column"},
    {"inline-column-flex", "display:inline-flex;flex-direction:column"},
    {"grid", "display:grid"},
    {"inline-grid", "display:inline-grid"},
    {"replaced", "display:inline-block"},
    {"fit-content", "width:fit-content"},
};
inline constexpr int kNestKindCount = static_cast<int>(sizeof(kNestKinds) / sizeof(kNestKinds[0]));

// Width limits every level of an alternating nest may carry: none, and
// percentages of the room, which a level resolves against the width the one
// around gives it and which count as none while it is measured.
inline constexpr const char* kNestLimits[] = {"", "max-width:90%", "min-width:10%"};
inline constexpr int kNestLimitCount =
    static_cast<int>(sizeof(kNestLimits) / sizeof(kNestLimits[0]));

// Boxes of two kinds (indexes into kNestKinds) in turn, levels deep, each
// holding a letter and the next level, and each with the width limit of
// that index in kNestLimits; the kind "replaced" is an inline-block holding
// an image of a given size beside its letter. Each level is measured by the
// one around, as its kind measures: every kind must keep its measures once a
// pass, or a nest costs a layout per path through it.
inline std::string AlternatingNestPage(int first, int second, int levels, int limit = 0) {
  std::string page = "<!DOCTYPE html><html><body>\n";
  for (int i = 0; i < levels; ++i) {
    const TNestKind& kind = kNestKinds[i % 2 == 0 ? first : second];
    page += std::string("<div style=\"") + kind.Style + ";" + kNestLimits[limit] + "\">x";
    if (std::string(kind.Name) == "replaced") page += "<img width=\"7\" height=\"9\">";
  }
  page += "x";
  for (int i = 0; i < levels; ++i) page += "</div>";
  return page + "\n</body></html>\n";
}

// Tables nested levels deep, a cell of each holding a word and the next
// table, with percentages that refer to the cell or to the table around: a
// table in a nest is laid out at several widths a pass, and its cells must
// be measured once whatever the width. shape:
//   "plain"   one cell with percentage padding, of auto width
//   "inside"  one cell whose boxes inside have percentage widths and margins
//   "row"     a row of five cells with percentage padding and widths, the
//             last holding the next table
//   "rows"    five rows of such a cell, the last holding the next table
inline std::string CellNestPage(const std::string& shape, int levels) {
  const std::string cell = "<td style=\"padding:0 1% 0 2%\">";
  std::string open, close;
  if (shape == "inside") {
    open =
        "<table><tr><td><div style=\"margin-left:5%;width:90%\">word</div>"
        "<div style=\"padding-right:3%;min-width:20%\">word ";
    close = "</div></td></tr></table>";
  } else if (shape == "row") {
    open = "<table><tr>";
    for (int i = 0; i < 4; ++i) open += "<td style=\"padding-left:1%;width:10%\">a few words</td>";
    open += cell + "word ";
    close = "</td></tr></table>";
  } else if (shape == "rows") {
    open = "<table>";
    for (int i = 0; i < 4; ++i) open += "<tr>" + cell + "a few words</td></tr>";
    open += "<tr>" + cell + "word ";
    close = "</td></tr></table>";
  } else {
    open = "<table><tr>" + cell + "word ";
    close = "</td></tr></table>";
  }
  std::string page = "<!DOCTYPE html><html><body>\n";
  page.reserve(page.size() + static_cast<size_t>(levels) * (open.size() + close.size()) + 32);
  for (int i = 0; i < levels; ++i) page += open;
  page += "word";
  for (int i = 0; i < levels; ++i) page += close;
  return page + "\n</body></html>\n";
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

// A page of `count` 20 x 20 floats, each an <img> of the drawing as a
// data: URI: every one draws the drawing's strokes again on the page.
inline std::string DrawingImagesPage(int count, const std::string& drawing) {
  const std::string img = "<img src=\"" + Base64DataUri(drawing, "image/svg+xml") +
                          "\" width=\"20\" height=\"20\" style=\"float:left\">\n";
  std::string page = "<!DOCTYPE html><html><body style=\"margin:0;width:1000px\">\n";
  for (int i = 0; i < count; ++i) page += img;
  return page + "</body></html>\n";
}

// A huge progressive JPEG of 600 scans: past any sensible scan bound.
inline std::string ManyScansJpeg() { return HugeProgressiveJpeg(16384, 4096, 600); }

// An animated PNG of width x height pixels and the given number of frames,
// every frame one flat colour of an 8-bit palette (frame i takes entry
// (i + variant) % 256), so that deflate packs a frame of millions of pixels
// into a few kilobytes: 2,900 x 2,900 x 15 frames is about 180 KB on disk
// and 504 MB decoded. Each frame's rows are deflated as they are made.
inline std::string FlatApng(int width, int height, int frames, int variant = 0) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  auto put32 = [](std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
  };
  auto chunk = [&](const char* type, const std::string& data) {
    put32(png, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  };
  std::string header;
  put32(header, uint32_t(width));
  put32(header, uint32_t(height));
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette, not interlaced
  chunk("IHDR", header);
  std::string palette;
  for (int i = 0; i < 256; ++i) palette += {char(i * 37), char(i * 91 + 60), char(200 - i * 13)};
  chunk("PLTE", palette);
  std::string control;
  put32(control, uint32_t(frames));
  put32(control, 0);
  chunk("acTL", control);
  uint32_t sequence = 0;
  for (int frame = 0; frame < frames; ++frame) {
    std::string fctl;
    put32(fctl, sequence++);
    put32(fctl, uint32_t(width));
    put32(fctl, uint32_t(height));
    put32(fctl, 0);
    put32(fctl, 0);
    fctl += std::string("\x00\x01\x00\x0A\x00\x00", 6);  // 1/10 s, no disposal, source
    chunk("fcTL", fctl);
    // Filter 0, then the frame's index across the row.
    std::string row(size_t(width) + 1, char((frame + variant) % 256));
    row[0] = 0;
    std::string data;
    if (frame > 0) put32(data, sequence++);
    z_stream zip{};
    deflateInit(&zip, 9);
    std::string out(size_t(1) << 16, '\0');
    for (int y = 0; y <= height; ++y) {
      zip.next_in = reinterpret_cast<Bytef*>(row.data());
      zip.avail_in = y < height ? uInt(row.size()) : 0;
      int status;
      do {
        zip.next_out = reinterpret_cast<Bytef*>(out.data());
        zip.avail_out = uInt(out.size());
        status = deflate(&zip, y < height ? Z_NO_FLUSH : Z_FINISH);
        data.append(out.data(), out.size() - zip.avail_out);
      } while (zip.avail_out == 0 || (y == height && status != Z_STREAM_END));
    }
    deflateEnd(&zip);
    chunk(frame > 0 ? "fdAT" : "IDAT", data);
  }
  chunk("IEND", "");
  return png;
}

// --- Nested shrink-to-fit boxes ---

// Shrink-to-fit boxes nested levels deep, each holding a word and the next
// box, bordered so that every level adds to the width:
//   "inline-block"  <span style="display:inline-block">word <span ...>...
//   "positioned"    the same with an absolutely positioned span beside each
//                   word
//   "float"         left floats
//   "percent"       inline-blocks 90% as wide as the one around them
//   "cell"          tables of one cell
//   "float-below"   left floats, each holding a right float 1 px square
//                   before its word: the next level finds too little room
//                   beside the word and waits below its line, where the room
//                   is 1 px wider than where it came; "float-below-fixed"
//                   and "float-below-percent" give each level a width of
//                   200 px or 90%
//   "beside-right-float"  inline-blocks each holding a block with a right
//                   float 30% wide, then an inline-block with a word and the
//                   next level: deeper levels find too little room beside
//                   the float and go below it, where the room is wider
// bodyWidth > 0 narrows the body so that the deeper levels wrap.
inline std::string NestedShrinkToFitPage(const std::string& shape, int levels, int bodyWidth = 0) {
  std::string open, close;
  if (shape == "float") {
    open = "<div style=\"float:left;border:1px solid\">word ";
    close = "</div>";
  } else if (shape.rfind("float-below", 0) == 0) {
    const std::string width = shape == "float-below-fixed"     ? ";width:200px"
                              : shape == "float-below-percent" ? ";width:90%"
                                                               : "";
    open = "<div style=\"float:left;border:1px solid" + width +
           "\"><div style=\"float:right;width:1px;height:1px\"></div>word ";
    close = "</div>";
  } else if (shape == "beside-right-float") {
    open =
        "<span style=\"display:inline-block;border:1px solid\"><div><div "
        "style=\"float:right;width:30%\">f</div><span style=\"display:inline-block\">word ";
    close = "</span></div></span>";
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

// --- Shrink-to-fit boxes of mixed kinds ---

namespace lumora::testing {

// Shrink-to-fit boxes of every kind that measures its content, mixed:
// inline-blocks, left and right floats, absolutely positioned boxes of auto
// width, inline-grids and plain blocks, with table cells and inline-flex
// boxes only where `slowKinds` is set (nested in one another they still
// cost more than linear work). shape:
//   "long"  `count` such boxes side by side in one block, each with
//           percentages of padding, margins, min- and max-width and a few
//           words
//   "far"   a nest `count` deep whose every level has margins of 1e7 px,
//           padding of 1e30%, a min-width of 1e7 px and a max-width of 1e30%
//   "deep"  a nest `count` deep, every level with the percentages of "long"
//   "huge"  a nest eight deep whose every level holds a word `count`
//           letters long, alternately wrapping and not
inline std::string HostileShrinkToFitPage(const std::string& shape, int count,
                                          bool slowKinds = false) {
  static const char* const kKinds[] = {"display:inline-block",
                                       "float:left",
                                       "position:absolute",
                                       "display:inline-grid",
                                       "float:right",
                                       "",
                                       "cell",
                                       "display:inline-flex"};
  const int kinds = slowKinds ? 8 : 6;
  const bool nest = shape != "long";
  const int boxes = shape == "huge" ? 8 : count;
  const std::string percents =
      shape == "far" ? ";margin:0 10000000px;padding:0 1e30%;min-width:10000000px;max-width:1e30%"
                     : ";padding:0 1% 0 2%;margin:0 3% 0 1%;min-width:5%;max-width:90%";
  std::string word = "word";
  if (shape == "huge") word.assign(static_cast<size_t>(count), 'w');
  std::string page = "<!DOCTYPE html><html><body style=\"position:relative\">\n<div>";
  std::string closing;
  for (int i = 0; i < boxes; ++i) {
    const std::string kind = kKinds[i % kinds];
    const std::string space = shape == "huge" && i % 2 ? ";white-space:nowrap" : "";
    const std::string text = word + " " + std::to_string(i) + " ";
    std::string close;
    if (kind == "cell") {
      page += "<table><tr><td style=\"" + percents.substr(1) + space + "\">" + text;
      close = "</td></tr></table>";
    } else {
      page += "<div style=\"" + kind + percents + space + "\">" + text;
      close = "</div>";
    }
    if (nest)
      closing = close + closing;
    else
      page += close + "\n";
  }
  return page + word + closing + "</div>\n</body></html>\n";
}

}  // namespace lumora::testing

// --- Clips, masks and boxes far off or deep round a small picture ---

namespace lumora::testing {

// `count` shapes in a 100 x 100 drawing, each in a group `count` levels
// deep whose every level clips to a rectangle reaching `reach` px round the
// picture; each shape is clipped again by a rectangle and masked by one,
// both reaching as far, and half of them turned 10 degrees.
inline std::string FarClipsDrawing(double reach, int count) {
  const std::string r = PathNumber(reach), r2 = PathNumber(2 * reach), r4 = PathNumber(4 * reach);
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n<defs>"
      "<clipPath id='c'><rect x='-" +
      r + "' y='-" + r + "' width='" + r2 + "' height='" + r2 +
      "'/></clipPath><mask id='m' maskUnits='userSpaceOnUse' x='-" + r2 + "' y='-" + r2 +
      "' width='" + r4 + "' height='" + r4 + "'><rect x='-" + r + "' y='-" + r + "' width='" + r2 +
      "' height='" + r2 + "' fill='white'/></mask></defs>\n";
  for (int i = 0; i < count; ++i) svg += "<g clip-path='url(#c)'>";
  for (int i = 0; i < count; ++i)
    svg += "<rect x='" + std::to_string(i % 10 * 10) + "' y='" + std::to_string(i / 10 % 10 * 10) +
           "' width='8' height='8' fill='#2050a0' clip-path='url(#c)' mask='url(#m)'" +
           (i % 2 ? " transform='rotate(10 50 50)'" : "") + "/>\n";
  for (int i = 0; i < count; ++i) svg += "</g>";
  return svg + "\n</svg>\n";
}

// `count` boxes nested in one another, each 3e10 px wide (a box holds it at
// 2^25 px) from 2^24 px left of the page, clipping its overflow with rounded
// corners, with a dashed border rounded 1e10 px and a rounded background.
inline std::string FarBoxesPage(int count) {
  const std::string open =
      "<div style=\"position:relative; margin-left:-16777216px; width:30000000000px; "
      "padding:2px 0 2px 16777216px; overflow:hidden; border:3px dashed #c04020; "
      "border-radius:10000000000px; background:#f0f0d0\">";
  std::string page = "<!DOCTYPE html><html><body style=\"margin:0\">\n";
  for (int i = 0; i < count; ++i) page += open;
  page += "far";
  for (int i = 0; i < count; ++i) page += "</div>";
  return page + "\n</body></html>\n";
}

}  // namespace lumora::testing
