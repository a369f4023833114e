// Where lines break and where preserved tabs end around <wbr>, empty boxes
// and inline element edges, checked against chromium's answers for the same
// monospace blocks (inline-break-cases.txt, written by
// tools/chromium_inline_cases.py). Lengths there are in ch, so one character
// width of the fixed metrics stands for one of chromium's.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "render/layout/LayoutTestSupport.h"
#include "tools/ToolFiles.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

const fs::path CasesFile =
    fs::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/inline-break-cases.txt";
constexpr float LineHeight = 30;
constexpr float CharWidth = 10;  // a 20 px character of the fixed metrics

struct TCase {
  std::string Name, Style, Content, Lines, Marker;
};

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
  }
  return out;
}

std::vector<std::string> SplitAtTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

std::vector<TCase> ReadCases() {
  std::string text, why;
  if (!tintwell::tools::ReadFileCapped(CasesFile.string(), text, why)) return {};
  std::vector<TCase> cases;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = SplitAtTabs(line);
    if (fields.size() != 5) continue;
    cases.push_back({fields[0], fields[1], Unescaped(fields[2]), fields[3], fields[4]});
  }
  return cases;
}

std::string WithMarker(std::string content) {
  const std::string mark = "<m>";
  const size_t at = content.find(mark);
  if (at != std::string::npos) content.replace(at, mark.size(), "<span id=m>M</span>");
  return content;
}

// Where the marker's text starts, as LINE:COLUMN from the block's content
// corner; "?" when it stands between columns.
std::string MarkerPlace(const layout_test::TLaidOutPage& page, const TLumoraPosition& block) {
  const TLumoraElement* marker = page.Find("m");
  if (!marker || marker->GetChildren().empty()) return "-";
  const TLumoraRenderItem* run = marker->GetChildren().front()->GetRenderItem();
  if (!run) return "none";
  const TLumoraPosition at = run->GetAbsolutePosition();
  const float column = (at.X - block.X) / CharWidth;
  if (std::fabs(column - std::nearbyint(column)) > 0.01f) return "?";
  const int line = static_cast<int>(std::floor((at.Y - block.Y) / LineHeight));
  return std::to_string(line) + ":" + std::to_string(static_cast<int>(std::nearbyint(column)));
}

TEST(InlineBreakCasesTest, MatchChromium) {
  const std::vector<TCase> cases = ReadCases();
  ASSERT_GT(cases.size(), 40u) << CasesFile;
  for (const TCase& test : cases) {
    const auto page = layout_test::LayOut("<div id=c style=\"font:20px/30px monospace;" +
                                          test.Style + "\">" + WithMarker(test.Content) + "</div>");
    const TLumoraPosition block = page->Content("c");
    const int lines = static_cast<int>(std::nearbyint(block.Height / LineHeight));
    const std::string marker = test.Marker == "-" ? "-" : MarkerPlace(*page, block);
    // Lines, then the marker's place.
    EXPECT_EQ(std::to_string(lines) + " " + marker, test.Lines + " " + test.Marker) << test.Name;
  }
}

}  // namespace
}  // namespace lumora
