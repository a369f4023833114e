// Golden dumps: each page under pages/ is laid out by html-layout and its
// render tree compared with the .txt beside it. The expected numbers were
// worked out by hand from the layout rules, not taken from a first run.
// A first line "<!-- html-layout: ARGS -->" gives the tool's options; a page
// with a .pending file beside it waits for a part of layout still to come.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/HtmlLayout.h"

namespace {

namespace fs = std::filesystem;
using tintwell::tools::ReadFileCapped;
using tintwell::tools::RunHtmlLayout;

const fs::path PagesFolder = fs::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/pages";

std::vector<std::string> PageNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(PagesFolder))
    if (entry.path().extension() == ".html") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The options of the page's first-line comment, split at blanks.
std::vector<std::string> PageArguments(const std::string& html) {
  const std::string marker = "<!-- html-layout:";
  std::vector<std::string> args;
  if (html.rfind(marker, 0) != 0) return args;
  const size_t end = html.find("-->");
  std::string options = html.substr(marker.size(), end - marker.size());
  size_t at = 0;
  while (at < options.size()) {
    const size_t start = options.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const size_t stop = std::min(options.find(' ', start), options.size());
    args.push_back(options.substr(start, stop - start));
    at = stop;
  }
  return args;
}

class LayoutPagesTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutPagesTest, MatchesItsExpectedDump) {
  const fs::path page = PagesFolder / (GetParam() + ".html");
  if (fs::exists(PagesFolder / (GetParam() + ".pending")))
    GTEST_SKIP() << "waits for the rest of layout";
  std::string html, expected, why;
  ASSERT_TRUE(ReadFileCapped(page.string(), html, why)) << why;
  ASSERT_TRUE(ReadFileCapped((PagesFolder / (GetParam() + ".txt")).string(), expected, why))
      << why;
  std::vector<std::string> args = PageArguments(html);
  args.push_back(page.string());
  std::string out, err;
  ASSERT_EQ(RunHtmlLayout(args, out, err), 0) << err;
  EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutPagesTest, ::testing::ValuesIn(PageNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
