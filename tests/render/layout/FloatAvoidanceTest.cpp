// Boxes that avoid floats and lines beside floats, against chromium's boxes
// of the same page (float-avoidance/cases.txt, written by
// tools/chromium_float_avoidance.py). Each case "cN" is a flow root; its box
// "cN-b" is compared with the case's corner, so a case placed wrong does not
// move the ones after it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/HtmlLayout.h"

namespace {

namespace fs = std::filesystem;
using tintwell::tools::ReadFileCapped;
using tintwell::tools::RunHtmlLayout;

const fs::path Folder = fs::path(TINTWELL_SOURCE_DIR) / "tests/render/layout/float-avoidance";

struct TBox {
  double X = 0, Y = 0, W = 0, H = 0;
};

// "x=1 y=2 w=3 h=4" from the words of a line, past its name.
bool ReadBox(std::istringstream& words, TBox& box) {
  std::string word;
  int found = 0;
  while (words >> word) {
    if (word.size() < 3 || word[1] != '=') continue;
    const double value = std::stod(word.substr(2));
    if (word[0] == 'x') box.X = value, found |= 1;
    if (word[0] == 'y') box.Y = value, found |= 2;
    if (word[0] == 'w') box.W = value, found |= 4;
    if (word[0] == 'h') box.H = value, found |= 8;
  }
  return found == 15;
}

// chromium-boxes lines: "id x=.. y=.. w=.. h=..".
std::map<std::string, TBox> ChromiumBoxes(const std::string& text) {
  std::map<std::string, TBox> boxes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string id;
    TBox box;
    if (words >> id && ReadBox(words, box)) boxes[id] = box;
  }
  return boxes;
}

// html-layout lines: "<Class> <tag>#id x=.. y=.. w=.. h=..", by id.
std::map<std::string, TBox> LayoutBoxes(const std::string& text) {
  std::map<std::string, TBox> boxes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind, name;
    TBox box;
    if (!(words >> kind >> name)) continue;
    const size_t hash = name.find('#');
    if (hash != std::string::npos && ReadBox(words, box)) boxes[name.substr(hash + 1)] = box;
  }
  return boxes;
}

TEST(FloatAvoidanceTest, BoxesAndLinesGoWhereNoFloatMeetsTheirHeight) {
  std::string html, expected, why;
  ASSERT_TRUE(ReadFileCapped((Folder / "cases.html").string(), html, why)) << why;
  ASSERT_TRUE(ReadFileCapped((Folder / "cases.txt").string(), expected, why)) << why;
  std::string out, err;
  ASSERT_EQ(RunHtmlLayout({(Folder / "cases.html").string()}, out, err), 0) << err;
  const std::map<std::string, TBox> chromium = ChromiumBoxes(expected);
  const std::map<std::string, TBox> ours = LayoutBoxes(out);
  int compared = 0;
  std::string wrong;
  auto text = [](double x, double y, double w, double h) {
    std::ostringstream out;
    out << "(" << x << ", " << y << ") " << w << " x " << h;
    return out.str();
  };
  for (const auto& [id, want] : chromium) {
    const size_t dash = id.find('-');
    if (dash == std::string::npos) continue;
    const std::string caseId = id.substr(0, dash);
    ASSERT_TRUE(ours.count(id) && ours.count(caseId)) << id << " is missing";
    const TBox& corner = ours.at(caseId);
    const TBox& wantCorner = chromium.at(caseId);
    const TBox& got = ours.at(id);
    const TBox mine{got.X - corner.X, got.Y - corner.Y, got.W, got.H};
    const TBox theirs{want.X - wantCorner.X, want.Y - wantCorner.Y, want.W, want.H};
    auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
    if (!near(mine.X, theirs.X) || !near(mine.Y, theirs.Y) || !near(mine.W, theirs.W) ||
        !near(mine.H, theirs.H))
      wrong += id + ": " + text(mine.X, mine.Y, mine.W, mine.H) + ", chromium " +
               text(theirs.X, theirs.Y, theirs.W, theirs.H) + "\n";
    ++compared;
  }
  EXPECT_GT(compared, 0);
  EXPECT_EQ(wrong, "");
}

}  // namespace
