// Writes the random pages of nested boxes that tools/support/LayoutNestPages.h
// makes from seeds, for the layout differential against chromium
// (tools/layout_differential.py) and for looking at one by hand.
//
//   layout-nests [--to FOLDER] FIRST [LAST]

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/support/LayoutNestPages.h"

namespace {

using namespace tintwell::tools;

const TToolCommandLine& CommandLine() {
  static const TToolCommandLine line{
      "layout-nests",
      "usage: layout-nests [--to FOLDER] FIRST [LAST]\n"
      "Prints the page of nested boxes made from seed FIRST, or with --to writes the\n"
      "pages of seeds FIRST to LAST into FOLDER as SEED.html.\n",
      {{"to", true}},
      1,
      2};
  return line;
}

// Seeds are whole numbers a double holds exactly, as the command line reads them.
const TToolRange kSeeds{0, 9007199254740991.0, true, true, ""};
// The most pages one run writes.
constexpr uint64_t kMaxPages = 1'000'000;

int Run(const std::vector<std::string>& args) {
  const TToolCommandLine& line = CommandLine();
  TToolArguments parsed;
  std::string out, err;
  if (const auto stop = ParseToolArguments(line, args, parsed, out, err)) {
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return *stop;
  }
  uint64_t first = 0, last = 0;
  std::string why;
  if (!ReadToolNumber("first seed", parsed.Operands[0], kSeeds, first, why))
    return ToolMisuse(line, why);
  last = first;
  if (parsed.Operands.size() > 1 &&
      !ReadToolNumber("last seed", parsed.Operands[1], kSeeds, last, why))
    return ToolMisuse(line, why);
  if (last < first) return ToolMisuse(line, "the last seed comes before the first");
  const std::string* folder = parsed.Value("to");
  if (!folder) {
    if (last != first) return ToolMisuse(line, "a range of seeds needs --to");
    const std::string page = lumora::testing::LayoutNestPage(first);
    std::fwrite(page.data(), 1, page.size(), stdout);
    return FinishStandardOutput("layout-nests", 0);
  }
  if (last - first >= kMaxPages)
    return ToolMisuse(line, "one run writes at most " + std::to_string(kMaxPages) + " pages");
  for (uint64_t seed = first;; ++seed) {
    const std::string path = *folder + "/" + std::to_string(seed) + ".html";
    if (!WriteFileAtomically(path, lumora::testing::LayoutNestPage(seed), why)) {
      std::fputs(ToolComplaint("layout-nests", "write", path, why).c_str(), stderr);
      return 1;
    }
    if (seed == last) break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
