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

}  // namespace lumora::testing
