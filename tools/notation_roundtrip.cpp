// Writes every one of the 2^24 colours in each notation and reads the text
// back with that notation current, in the point and the comma locale; prints
// per notation how many colours came back changed. Exits non-zero when a
// notation that keeps every bit (the hex forms but "hex", "RGB", "RGB %",
// "OKLCH", "Integer") lost a colour. "hex" is lossy by design: six decimal
// digits read as an integer. HSV, HSL and CMYK round to whole steps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "colour/NotationFormatter.h"
#include "colour/NotationParser.h"
#include "tools/ToolArguments.h"

namespace {

using namespace tintwell;

bool KeepsEveryBit(int notation) {
  switch (notation) {
    case ntHex:
    case ntHSV:
    case ntHSVPercent:
    case ntHSLPercent:
    case ntCMYK:
    case ntCMYKPercent:
      return false;
    default:
      return true;
  }
}

std::uint32_t CountChanged(int notation, const char* separator) {
  std::uint32_t changed = 0;
  for (std::uint32_t c = 0; c < (1u << 24); ++c) {
    const TColor color = static_cast<TColor>(c);
    const std::string text = ColorToNotationText(color, notation, false, separator);
    const TNotationParseResult back = NotationTextToColor(text, ~color, notation, separator);
    if (back.Success && back.Color == color) continue;
    if (changed < 5 && KeepsEveryBit(notation))
      std::printf("  %06X written \"%s\" came back as %06X\n", c, text.c_str(),
                  static_cast<unsigned>(back.Color));
    ++changed;
  }
  return changed;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolCommandLine line{"notation_roundtrip",
                                     "usage: notation_roundtrip [--notation N]\n",
                                     {{"notation", true}},
                                     0,
                                     0};
  tools::TToolArguments args;
  if (const auto stop = tools::ParseToolArguments(line, argc, argv, args)) return *stop;
  int first = 0;
  int last = kNotationCount - 1;
  if (const std::string* only = args.Value("notation")) {
    first = last = std::atoi(only->c_str());
    if (!IsNotationIndex(first)) {
      std::fprintf(stderr, "notation_roundtrip: no notation %s\n", only->c_str());
      return 2;
    }
  }
  bool lost = false;
  for (int notation = first; notation <= last; ++notation) {
    for (const char* separator : {".", ","}) {
      const std::uint32_t changed = CountChanged(notation, separator);
      std::printf("%-10s decimal '%s': %u of 16777216 colours came back changed\n",
                  std::string(kNotationItems[notation]).c_str(), separator, changed);
      std::fflush(stdout);
      if (changed != 0 && KeepsEveryBit(notation)) lost = true;
    }
  }
  return lost ? 1 : 0;
}
