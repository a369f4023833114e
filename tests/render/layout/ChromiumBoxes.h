// Pages of cases checked against chromium's boxes of the same page (a
// folder's cases.html and cases.txt, written by a tools/ script through
// tools/chromium-boxes.sh). Each case "cN" holds the boxes "cN-..." that are
// compared, each with its case's corner, so a case placed wrong does not move
// the ones after it.
#pragma once

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tools/HtmlLayout.h"

namespace tintwell::tools::chromium_boxes {

struct TBox {
  double X = 0, Y = 0, W = 0, H = 0;
};

// "x=1 y=2 w=3 h=4" from the words of a line, past its name.
inline bool ReadBox(std::istringstream& words, TBox& box) {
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
inline std::map<std::string, TBox> ChromiumBoxes(const std::string& text) {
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
inline std::map<std::string, TBox> LayoutBoxes(const std::string& text) {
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

struct TComparison {
  int Compared = 0;
  // One line for each box placed or sized otherwise than chromium's, or
  // missing; empty when all agree.
  std::string Wrong;
  std::string Error;  // the page or its boxes could not be read
};

// Lays the folder's cases.html out with html-layout and compares its case
// boxes with cases.txt, to a fiftieth of a pixel.
inline TComparison CompareWithChromium(const std::filesystem::path& folder) {
  TComparison result;
  std::string expected, out, err;
  if (!ReadFileCapped((folder / "cases.txt").string(), expected, result.Error)) return result;
  if (RunHtmlLayout({(folder / "cases.html").string()}, out, err) != 0) {
    result.Error = err;
    return result;
  }
  const std::map<std::string, TBox> chromium = ChromiumBoxes(expected);
  const std::map<std::string, TBox> ours = LayoutBoxes(out);
  auto text = [](const TBox& box) {
    std::ostringstream out;
    out << "(" << box.X << ", " << box.Y << ") " << box.W << " x " << box.H;
    return out.str();
  };
  for (const auto& [id, want] : chromium) {
    const size_t dash = id.find('-');
    if (dash == std::string::npos) continue;
    const std::string caseId = id.substr(0, dash);
    ++result.Compared;
    if (!ours.count(id) || !ours.count(caseId) || !chromium.count(caseId)) {
      result.Wrong += id + " is missing\n";
      continue;
    }
    const TBox& corner = ours.at(caseId);
    const TBox& wantCorner = chromium.at(caseId);
    const TBox& got = ours.at(id);
    const TBox mine{got.X - corner.X, got.Y - corner.Y, got.W, got.H};
    const TBox theirs{want.X - wantCorner.X, want.Y - wantCorner.Y, want.W, want.H};
    auto near = [](double a, double b) { return std::abs(a - b) < 0.02; };
    if (!near(mine.X, theirs.X) || !near(mine.Y, theirs.Y) || !near(mine.W, theirs.W) ||
        !near(mine.H, theirs.H))
      result.Wrong += id + ": " + text(mine) + ", chromium " + text(theirs) + "\n";
  }
  return result;
}

}  // namespace tintwell::tools::chromium_boxes
