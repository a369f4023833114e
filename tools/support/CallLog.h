// Text forms of the values that drawing calls carry, and the call log the
// recording canvas and the fake container keep, so tests compare whole call
// sequences as strings: "FillRect 0 0 10 10 #FF0000FF".
#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/css/UsedBorders.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/paint/Background.h"
#include "render/paint/GradientLayers.h"

namespace lumora::testing {

// The shortest text that reads back as the same float: "0.5", "100", "-1e+06".
inline std::string LogNumber(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// "#RRGGBBAA", with "~" after it when the colour stands for currentcolor.
inline std::string LogColor(const TLumoraWebColor& color) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (uint8_t byte : {color.Red, color.Green, color.Blue, color.Alpha}) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  if (color.IsCurrentColor) out += "~";
  return out;
}

// "x,y,w,h".
inline std::string LogRect(const TLumoraPosition& rect) {
  return LogNumber(rect.X) + "," + LogNumber(rect.Y) + "," + LogNumber(rect.Width) + "," +
         LogNumber(rect.Height);
}

// "r0" for square corners, else "r" and the eight radii joined by ",".
inline std::string LogRadii(const TLumoraBorderRadii& r) {
  const float values[] = {r.TopLeftX,     r.TopLeftY,     r.TopRightX,   r.TopRightY,
                          r.BottomRightX, r.BottomRightY, r.BottomLeftX, r.BottomLeftY};
  bool square = true;
  for (float v : values) square = square && v == 0;
  if (square) return "r0";
  std::string out = "r";
  for (size_t i = 0; i < 8; ++i) out += (i ? "," : "") + LogNumber(values[i]);
  return out;
}

// "[0 #FF0000FF, 0.5 #00FF00FF h0.7, 1 #0000FFFF]" (h: the point's hint).
inline std::string LogColorPoints(const TLumoraColorPointList& points) {
  std::string out = "[";
  for (size_t i = 0; i < points.size(); ++i) {
    if (i) out += ", ";
    out += LogNumber(points[i].Offset) + " " + LogColor(points[i].Color);
    if (points[i].IsHint) out += " h" + LogNumber(points[i].Hint);
  }
  return out + "]";
}

inline std::string LogGradient(const TLumoraLinearGradientLayer* g) {
  if (!g) return "null";
  return "linear " + LogNumber(g->StartX) + "," + LogNumber(g->StartY) + ">" + LogNumber(g->EndX) +
         "," + LogNumber(g->EndY) + " " + LogColorPoints(g->ColorPoints);
}

inline std::string LogGradient(const TLumoraRadialGradientLayer* g) {
  if (!g) return "null";
  return "radial " + LogNumber(g->CenterX) + "," + LogNumber(g->CenterY) + " " +
         LogNumber(g->RadiusX) + "x" + LogNumber(g->RadiusY) + " " + LogColorPoints(g->ColorPoints);
}

inline std::string LogGradient(const TLumoraConicGradientLayer* g) {
  if (!g) return "null";
  return "conic " + LogNumber(g->CenterX) + "," + LogNumber(g->CenterY) + " from" +
         LogNumber(g->FromAngle) + " " + LogColorPoints(g->ColorPoints);
}

// "width/style/colour" for each side, left, top, right, bottom.
inline std::string LogBorders(const TLumoraBorders& b) {
  std::string out;
  for (const TLumoraBorder* side : {&b.Left, &b.Top, &b.Right, &b.Bottom}) {
    if (!out.empty()) out += " ";
    out += LogNumber(side->Width) + "/" + std::to_string(KeywordIndex(side->Style)) + "/" +
           LogColor(side->Color);
  }
  return out + " " + LogRadii(b.Radii);
}

// "clip=... origin=..." plus the flags that are set.
inline std::string LogLayer(const TLumoraBackgroundLayer& layer) {
  std::string out = "clip=" + LogRect(layer.ClipBox) + " origin=" + LogRect(layer.OriginBox);
  if (layer.Repeat) out += " repeat=" + std::to_string(layer.Repeat);
  if (layer.Attachment) out += " fixed";
  if (layer.IsRoot) out += " root";
  return out;
}

class TCallLog {
 public:
  // The words joined by single spaces, as one call.
  void Add(std::initializer_list<std::string_view> words) {
    if (!Recording) return;
    std::string call;
    for (std::string_view word : words) {
      if (!call.empty()) call += ' ';
      call += word;
    }
    Calls.push_back(std::move(call));
  }
  void Clear() { Calls.clear(); }
  // The calls whose first word is one of the names, in order.
  std::vector<std::string> Named(std::initializer_list<std::string_view> names) const {
    std::vector<std::string> out;
    for (const std::string& call : Calls) {
      const std::string_view first = std::string_view(call).substr(0, call.find(' '));
      for (std::string_view name : names)
        if (first == name) out.push_back(call);
    }
    return out;
  }

  std::vector<std::string> Calls;
  // Off where nobody reads the calls (benchmarks, fuzzing), so a long run
  // neither grows nor slows down with the log.
  bool Recording = true;
};

}  // namespace lumora::testing
