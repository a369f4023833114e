// Shrink-to-fit boxes of every kind nested and side by side, with fuzzed
// percentage and fixed padding, margins, widths and width limits, box
// sizing, white space and words: the page (ShrinkToFitChecks.h, where its
// input's layout is told) is laid out fresh at three widths and one document
// at one after another. A box's kept measures must not depend on the width
// it is asked at, a later layout must equal a fresh one, the items laid out
// must stay within a bound linear in the page, and every box must be finite
// and no wider than its measures allow.
//
// SHRINK_FUZZ_GRID_NESTS=1 lets in inline-grids inside the items of
// inline-grids, whose layouts still multiply with the depth.
// SHRINK_FUZZ_CELL_PERCENTS=1 gives table cells percentage padding, which
// a table resolves against what its last layout left.
// SHRINK_FUZZ_KEEP_GOING=1 prints the page of the first fault of each kind
// (its text with numbers and box names left out) and runs on, to survey
// faults that one fix does not end.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/fuzz/ShrinkToFitChecks.h"

namespace {

fuzzcheck::TShrinkFuzzOptions Options;
bool KeepGoing = false;

// The fault without its numbers and box names, which tell one page's from
// another's.
std::string KindOf(const std::string& fault) {
  std::string kind;
  for (size_t i = 0; i < fault.size() && fault[i] != '\n'; ++i) {
    const char c = fault[i];
    const bool number = std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    if (number || (c == 'b' && i + 1 < fault.size() &&
                   std::isdigit(static_cast<unsigned char>(fault[i + 1])))) {
      if (kind.empty() || kind.back() != '#') kind += '#';
      continue;
    }
    kind += c;
  }
  return kind;
}

}  // namespace

// Inputs past a few hundred bytes only add boxes past the page's bound.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-max_len=512", "-timeout=5"});
  const char* grids = std::getenv("SHRINK_FUZZ_GRID_NESTS");
  Options.GridNests = grids && grids[0] == '1';
  const char* cells = std::getenv("SHRINK_FUZZ_CELL_PERCENTS");
  Options.CellPercentPadding = cells && cells[0] == '1';
  const char* kinds = std::getenv("SHRINK_FUZZ_MORE_KINDS");
  Options.MoreKinds = kinds && kinds[0] == '1';
  const char* keepGoing = std::getenv("SHRINK_FUZZ_KEEP_GOING");
  KeepGoing = keepGoing && keepGoing[0] == '1';
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzcheck::TShrinkFuzzPage page = fuzzcheck::ShrinkToFitFuzzPage(data, size, Options);
  const std::string fault = fuzzcheck::ShrinkToFitFault(page);
  if (fault.empty()) return 0;
  if (KeepGoing) {
    static std::set<std::string> seen;
    if (seen.size() < 256 && seen.insert(KindOf(fault)).second)
      std::fprintf(stderr, "fault of a new kind: %s\npage at %g, %g and %g px:\n%s\n",
                   fault.c_str(), page.Widths[0], page.Widths[1], page.Widths[2],
                   page.Html.c_str());
    return 0;
  }
  std::fprintf(stderr, "page at %g, %g and %g px:\n%s\n", page.Widths[0], page.Widths[1],
               page.Widths[2], page.Html.c_str());
  fuzzcheck::Fail(fault.c_str());
}
