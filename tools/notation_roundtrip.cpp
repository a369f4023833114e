// Converts every one of the 2^24 colours to OKLCH and back through OklchToColor and reports
// each colour that does not come back exactly. Exits non-zero on any mismatch.
#include <cstdint>
#include <cstdio>

#include "colour/ColorOKLCH.h"
#include "tools/ToolArguments.h"

int main(int argc, char** argv) {
  using namespace tintwell;
  const tools::TToolCommandLine line{"oklch_roundtrip", "usage: oklch_roundtrip\n", {}, 0, 0};
  tools::TToolArguments args;
  if (const auto stop = tools::ParseToolArguments(line, argc, argv, args)) return *stop;
  std::uint32_t mismatches = 0;
  for (std::uint32_t c = 0; c < (1u << 24); ++c) {
    const TOklch lch = TRGB(c & 0xFF, (c >> 8) & 0xFF, c >> 16).ToOklch();
    const TColor back = OklchToColor(lch.L, lch.C, lch.h);
    if (back != static_cast<TColor>(c)) {
      if (mismatches < 20) std::printf("%06X came back as %06X\n", c, static_cast<unsigned>(back));
      ++mismatches;
    }
  }
  std::printf("%u of 16777216 colours did not come back exactly\n", mismatches);
  return mismatches == 0 ? 0 : 1;
}
