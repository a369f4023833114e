// Chromium's boxes of a page under tools/chromium-comparison, as
// tools/chromium-boxes.sh prints them, and where our text ends, to set the
// two side by side.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/dom/Element.h"
#include "render/foundation/Types.h"
#include "render/layout/RenderItem.h"

namespace lumora::chromium_boxes {

inline const std::string ComparisonFolder =
    std::string(TINTWELL_SOURCE_DIR) + "/tools/chromium-comparison/";

struct TBox {
  std::string Id;
  float X = 0, Y = 0, Width = 0, Height = 0;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines of "id x=.. y=.. w=.. h=..", as tools/chromium-boxes.sh prints them.
inline std::vector<TBox> ReadBoxes(const std::string& path) {
  std::vector<TBox> boxes;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    TBox box;
    char id[128] = {};
    if (std::sscanf(line.c_str(), "%127s x=%f y=%f w=%f h=%f", id, &box.X, &box.Y, &box.Width,
                    &box.Height) != 5)
      continue;
    box.Id = id;
    boxes.push_back(box);
  }
  return boxes;
}

// Where an inline element's text ends along its line.
inline float RightOfRuns(const TLumoraElement& element) {
  float right = 0;
  for (const TLumoraRenderItem* item : element.GetRenderItems()) {
    const TLumoraPosition at = item->GetAbsolutePosition();
    right = std::max(right, at.X + at.Width);
  }
  for (const TLumoraElement* child : element.GetChildren())
    right = std::max(right, RightOfRuns(*child));
  return right;
}

}  // namespace lumora::chromium_boxes
