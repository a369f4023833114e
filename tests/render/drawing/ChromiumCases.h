// Pages of cases laid out as html2png lays them out and set against the boxes
// chromium gave them: a folder holds cases.html, whose cases are blocks
// "NAME" holding boxes "NAME-1", "NAME-2", ... (and "NAME-1/text" for the
// words a box holds itself), and cases.txt, chromium's boxes of it from
// tools/chromium-boxes.sh. The tools/chromium_*.py scripts write both.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/drawing/ChromiumBoxes.h"
#include "render/layout/RenderItem.h"
#include "tools/Html2Png.h"

namespace lumora::case_boxes {

using namespace chromium_boxes;

// Cases known to come out otherwise than chromium's, and why.
struct TKnown {
  const char* Why;
  std::vector<std::string> Cases;
};

struct TCasesApart {
  std::string Unexpected;  // by case, a line per box
  std::string Agreeing;    // known cases that agree now
};

inline std::map<std::string, std::string> ByCase(const std::vector<TKnown>& known) {
  std::map<std::string, std::string> why;
  for (const TKnown& group : known)
    for (const std::string& name : group.Cases) why[name] = group.Why;
  return why;
}

inline bool IsSpace(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The border box of an element's box in document coordinates.
inline TBox BorderBoxOf(const TLumoraElement& element) {
  const TLumoraRenderItem* item = element.GetRenderItem();
  if (!item) return {"missing"};
  const TLumoraPosition content = item->GetAbsolutePosition();
  const TLumoraMargins padding = item->Padding(), borders = item->Borders();
  return {"", content.X - padding.Left - borders.Left, content.Y - padding.Top - borders.Top,
          content.Width + padding.Width() + borders.Width(),
          content.Height + padding.Height() + borders.Height()};
}

// The box around the words an element holds itself, not its children's: from
// the top of its first line to the bottom of its last, white space left out.
inline TBox OwnTextOf(const TLumoraElement& element) {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const TLumoraElement* child : element.GetChildren()) {
    if (child->GetCss().Display != TLumoraDisplay::InlineText) continue;
    for (const TLumoraRenderItem* run : child->GetRenderItems()) {
      std::string text;
      run->Element->GetText(text);
      if (IsSpace(text)) continue;
      const TLumoraPosition at = run->GetAbsolutePosition();
      left = std::min(left, at.X), top = std::min(top, at.Y);
      right = std::max(right, at.X + at.Width), bottom = std::max(bottom, at.Y + at.Height);
    }
  }
  if (!(left < right)) return {"missing"};
  return {"", left, top, right - left, bottom - top};
}

inline std::string Numbers(const TBox& box) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f) %.2f x %.2f", box.X, box.Y, box.Width, box.Height);
  return text;
}

// The name of the case a box id belongs to: "ib_pad_3_short-2/text" is in
// "ib_pad_3_short".
inline std::string CaseOf(const std::string& id) { return id.substr(0, id.find('-')); }

// The cases of a folder's cases.html laid out with the real fonts as html2png
// does, each box set against chromium's in cases.txt, relative to its case's
// corner; what lies more than a pixel apart in cases not listed as known, and
// the known cases that agree now.
inline TCasesApart CompareWithChromium(const std::string& folder,
                                       const std::vector<TKnown>& knownApart) {
  TCasesApart result;
  const std::vector<TBox> chromium = ReadBoxes(folder + "cases.txt");
  if (chromium.empty()) return {"no boxes in " + folder + "cases.txt", ""};
  tintwell::tools::THtmlPageRenderer renderer{800, 600, ""};
  renderer.Load(ReadFile(folder + "cases.html"));
  renderer.Layout();
  std::map<std::string, TBox> corners;
  for (const TBox& box : chromium)
    if (box.Id.find('-') == std::string::npos) corners[box.Id] = box;
  std::map<std::string, std::string> apart;  // by case, a line per box
  for (const TBox& want : chromium) {
    const std::string name = CaseOf(want.Id);
    if (name == want.Id) continue;
    const size_t slash = want.Id.find('/');
    const TLumoraElement* element = renderer.Document->FindElementById(want.Id.substr(0, slash));
    const TLumoraElement* corner = renderer.Document->FindElementById(name);
    if (!(element && corner && corners.count(name))) {
      result.Unexpected += want.Id + ": no such element\n";
      continue;
    }
    // An inline element's box is its lines' here; its words are compared.
    if (slash == std::string::npos && element->GetCss().Display == TLumoraDisplay::Inline) continue;
    const TBox got = slash == std::string::npos ? BorderBoxOf(*element) : OwnTextOf(*element);
    const TBox ours{got.Id, got.X - BorderBoxOf(*corner).X, got.Y - BorderBoxOf(*corner).Y,
                    got.Width, got.Height};
    const TBox theirs{"", want.X - corners[name].X, want.Y - corners[name].Y, want.Width,
                      want.Height};
    auto near = [](float a, float b) { return std::abs(a - b) <= 1; };
    if (!got.Id.empty() || !near(ours.X, theirs.X) || !near(ours.Y, theirs.Y) ||
        !near(ours.Width, theirs.Width) || !near(ours.Height, theirs.Height))
      apart[name] += "  " + want.Id + " " + (got.Id.empty() ? Numbers(ours) : got.Id) +
                     ", chromium " + Numbers(theirs) + "\n";
  }
  const std::map<std::string, std::string> known = ByCase(knownApart);
  for (const auto& [name, lines] : apart)
    if (!known.count(name)) result.Unexpected += name + ":\n" + lines;
  for (const auto& [name, why] : known)
    if (!apart.count(name)) result.Agreeing += "  " + name + " (" + why + ")\n";
  return result;
}

}  // namespace lumora::case_boxes
