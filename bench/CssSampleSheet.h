// The large style sheet of the CSS benchmarks: real-world rules repeated to
// just over 1 MiB, each copy's "$" replaced by its number so selectors differ.
#pragma once

#include <string>

namespace lumora::bench {

inline const char* const SampleRules = R"css(
/* Layout */
html, body { margin: 0; padding: 0; font: 16px/1.5 "Helvetica Neue", Arial, sans-serif; }
.header-$ { display: flex; justify-content: space-between; align-items: center;
  background: #fff url("img/bg-$.png") no-repeat right 10px top / cover; }
.nav-$ > li:not(:last-child)::after { content: "\2022"; margin: 0 .5em; color: rgba(0, 0, 0, .4); }
@media (max-width: 600px) and (orientation: portrait) {
  .col-$ { width: calc(100% - 2 * 12px); float: none !important; }
}
a.btn-$:hover, a.btn-$:focus { color: hsl(210 60% 40%); border: 1px solid #1a73e8;
  border-radius: 4px 4px 0 0; transition: color .2s ease-in-out, background-color .2s; }
@font-face { font-family: "Brand$"; src: url(fonts/brand.woff2) format("woff2"); unicode-range: U+0000-00FF; }
.grid-$ { display: grid; grid-template-columns: repeat(auto-fill, minmax(120px, 1fr)); gap: 1rem 2%; }
)css";

// Repeats a sample to at least the given size, each copy's "$" replaced by its number.
inline std::string RepeatSample(const std::string& sample, size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) {
    for (char c : sample) {
      if (c == '$')
        text += std::to_string(i);
      else
        text += c;
    }
  }
  return text;
}

inline const std::string& LargeSampleSheet() {
  static const std::string sheet = RepeatSample(SampleRules, (1u << 20) + 1);
  return sheet;
}

}  // namespace lumora::bench
