// Text of hostile styling shapes that the tests and the benchmarks share.
#pragma once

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
