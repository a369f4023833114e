// Fixture documents and the hook logs they must give. Each fixtures/NAME.svg
// is rendered by the recording renderer; its hook lines, then a line per
// gradient and per pattern of the document (sorted by id), are compared with
// fixtures/NAME.log. With TINTWELL_WRITE_SVG_LOGS set, the logs are written
// instead (read them through before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingSvgRenderer.h"
#include "SvgTestFiles.h"

namespace lumora {
namespace {

const std::filesystem::path kFixtures = svgtest::TestFolder("fixtures");

std::string FixtureLog(const std::string& svg) {
  svgtest::TRecordingSvgRenderer r;
  if (!r.LoadText(svg)) return "not loaded\n";
  std::string log = "size " + svgtest::Num(r.Width) + " " + svgtest::Num(r.Height) + "\n";
  log += r.Render();
  std::vector<std::string> gradients, patterns;
  for (const auto& entry : r.PaintServers.Gradients) gradients.push_back(entry.first);
  for (const auto& entry : r.Ids)
    if (r.IsPatternRef(entry.first)) patterns.push_back(entry.first);
  std::sort(gradients.begin(), gradients.end());
  std::sort(patterns.begin(), patterns.end());
  for (const std::string& id : gradients)
    log += "gradient " + id + ": " + svgtest::DescribeGradient(r.ResolveGradient(id)) + "\n";
  for (const std::string& id : patterns) {
    TLumoraSvgPatternInfo info;
    const bool usable = r.GetPatternInfo(id, info);
    log += "pattern " + id + ": " + svgtest::DescribePattern(usable, info) + "\n";
  }
  return log;
}

TEST(SvgFixtures, HookLogsMatch) {
  const bool write = std::getenv("TINTWELL_WRITE_SVG_LOGS") != nullptr;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    if (entry.path().extension() != ".svg") continue;
    const std::string log = FixtureLog(svgtest::ReadTestFile(entry.path()));
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".log");
    if (write) {
      std::ofstream(expected, std::ios::binary) << log;
    } else {
      EXPECT_EQ(log, svgtest::ReadTestFile(expected)) << entry.path().filename();
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace lumora
