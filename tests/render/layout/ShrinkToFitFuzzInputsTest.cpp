// The checks of shrink_to_fit_fuzz (tools/fuzz/ShrinkToFitChecks.h) on its
// seeds and on inputs of a fixed pseudo-random walk, so that every build runs
// what the harness holds layouts to: measures that do not depend on the width
// a box is asked at, later layouts equal to fresh ones, work linear in the
// page, finite boxes no wider than their measures allow.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/ToolFiles.h"
#include "tools/fuzz/ShrinkToFitChecks.h"

namespace {

std::string FaultOf(const std::string& bytes, const fuzzcheck::TShrinkFuzzOptions& options = {}) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const fuzzcheck::TShrinkFuzzPage page =
      fuzzcheck::ShrinkToFitFuzzPage(data, bytes.size(), options);
  const std::string fault = fuzzcheck::ShrinkToFitFault(page);
  return fault.empty() ? "" : fault + "\npage: " + page.Html;
}

TEST(ShrinkToFitFuzzInputs, SeedsPassTheChecks) {
  const std::filesystem::path folder =
      std::filesystem::path(TINTWELL_SOURCE_DIR) / "tools/fuzz/shrink_to_fit_seed";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::string bytes, why;
    ASSERT_TRUE(tintwell::tools::ReadFileCapped(entry.path().string(), bytes, why)) << why;
    EXPECT_EQ(FaultOf(bytes), "");
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

// Bytes of a linear congruential walk, the same on any machine: pages of
// every kind of box, most lengths set, words of all lengths; then the same
// with tables, captions and block-level containers among the kinds.
TEST(ShrinkToFitFuzzInputs, PseudoRandomPagesPassTheChecks) {
  for (const bool moreKinds : {false, true}) {
    fuzzcheck::TShrinkFuzzOptions options;
    options.MoreKinds = moreKinds;
    uint64_t state = 7;
    for (int input = 0; input < 24; ++input) {
      SCOPED_TRACE(std::to_string(input) + (moreKinds ? " with more kinds" : ""));
      std::string bytes(static_cast<size_t>(40 + input * 12), '\0');
      for (char& byte : bytes) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        byte = static_cast<char>(state >> 56);
      }
      EXPECT_EQ(FaultOf(bytes, options), "");
    }
  }
}

}  // namespace
