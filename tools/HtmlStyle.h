#pragma once

// The html-style tool: builds a styled document from an HTML file and prints
// every element with a chosen set of computed properties. Fonts are measured
// with the fixed metrics of TFakeContainer, so the output is the same on
// every machine.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/foundation/StyleTables.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"
#include "tools/support/FakeContainer.h"

namespace tintwell::tools {

using namespace lumora;

// Pages larger than this are refused.
inline constexpr std::uintmax_t kMaxHtmlStyleInputBytes = 64u * 1024 * 1024;

// --- Values as text ---

inline std::string StyleNumberText(float value) {
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Word index of the property's ";"-separated list (empty words do not
// count), read in place: the tool asks for one per element and property.
inline std::string StyleKeywordText(int32_t propertyId, int32_t index) {
  std::string_view rest = PropertyKeywordList(propertyId);
  for (int32_t word = 0; index >= 0 && !rest.empty();) {
    const size_t end = std::min(rest.find(';'), rest.size());
    if (end > 0 && word++ == index) return std::string(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return "#" + std::to_string(index);
}

template <class TKeyword>
requires std::is_enum_v<TKeyword> std::string StyleKeywordText(int32_t propertyId,
                                                               TKeyword keyword) {
  return StyleKeywordText(propertyId, KeywordIndex(keyword));
}

inline std::string StyleLengthText(int32_t propertyId, const TLumoraCssLength& length) {
  if (length.IsPredefined()) {
    // Keyword 0 of a length is auto, none or normal by property.
    const std::string_view list = PropertyKeywordList(propertyId);
    if (list.empty())
      return length.PredefIndex() == 0 ? "auto" : "kw" + std::to_string(length.PredefIndex());
    return StyleKeywordText(propertyId, length.PredefIndex());
  }
  switch (length.Units()) {
    case cssUnitsPx:
      return StyleNumberText(length.Value()) + "px";
    case cssUnitsPercentage:
      return StyleNumberText(length.Value()) + "%";
    case cssUnitsNone:
      return StyleNumberText(length.Value());
    case cssUnitsCalc:
      return "calc(" + StyleNumberText(length.Value()) + "px + " +
             StyleNumberText(length.Percent()) + "%)";
    default:
      return StyleNumberText(length.Value()) + "?";
  }
}

inline std::string StyleColorText(const TLumoraWebColor& color) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out = "#";
  for (uint8_t byte : {color.Red, color.Green, color.Blue, color.Alpha}) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  if (color.Alpha == 255) out.resize(7);
  return out;
}

using TStyleProperty = std::function<std::string(const TLumoraCssProperties&)>;

// The properties the tool can print, by CSS name.
inline const std::vector<std::pair<std::string_view, TStyleProperty>>& StyleToolProperties() {
  using P = const TLumoraCssProperties&;
  static const std::vector<std::pair<std::string_view, TStyleProperty>> properties = {
      {"display", [](P c) { return StyleKeywordText(psid_display, c.Display); }},
      {"position", [](P c) { return StyleKeywordText(psid_position, c.Position); }},
      {"float", [](P c) { return StyleKeywordText(psid_float, c.Float); }},
      {"clear", [](P c) { return StyleKeywordText(psid_clear, c.Clear); }},
      {"overflow", [](P c) { return StyleKeywordText(psid_overflow, c.Overflow); }},
      {"visibility", [](P c) { return StyleKeywordText(psid_visibility, c.Visibility); }},
      {"font-size", [](P c) { return StyleNumberText(c.GetFontSize()) + "px"; }},
      {"font-weight", [](P c) { return StyleLengthText(psid_font_weight, c.FontWeight); }},
      {"font-style", [](P c) { return StyleKeywordText(psid_font_style, c.FontStyle); }},
      {"font-family", [](P c) { return c.FontFamily; }},
      {"line-height", [](P c) { return StyleLengthText(psid_line_height, c.LineHeight); }},
      {"color", [](P c) { return StyleColorText(c.Color); }},
      {"background-color", [](P c) { return StyleColorText(c.Background().Color); }},
      {"text-align", [](P c) { return StyleKeywordText(psid_text_align, c.TextAlign); }},
      {"text-transform",
       [](P c) { return StyleKeywordText(psid_text_transform, c.TextTransform); }},
      {"text-decoration-line", [](P c) { return std::to_string(c.Decoration().Line); }},
      {"vertical-align",
       [](P c) {
         // A length shows itself; a zero shift leaves the keyword.
         const TLumoraCssLength& shift = c.VerticalAlignShift;
         if (shift.Value() != 0 || shift.Units() == cssUnitsCalc)
           return StyleLengthText(psid_vertical_align, shift);
         return StyleKeywordText(psid_vertical_align, c.VerticalAlign);
       }},
      {"white-space", [](P c) { return StyleKeywordText(psid_white_space, c.WhiteSpace); }},
      {"list-style-type",
       [](P c) { return StyleKeywordText(psid_list_style_type, c.ListStyleType); }},
      {"cursor", [](P c) { return c.Generated().Cursor; }},
      {"width", [](P c) { return StyleLengthText(psid_width, c.Width); }},
      {"height", [](P c) { return StyleLengthText(psid_height, c.Height); }},
      {"margin-top", [](P c) { return StyleLengthText(psid_margin_top, c.MarginTop); }},
      {"margin-right", [](P c) { return StyleLengthText(psid_margin_right, c.MarginRight); }},
      {"margin-bottom", [](P c) { return StyleLengthText(psid_margin_bottom, c.MarginBottom); }},
      {"margin-left", [](P c) { return StyleLengthText(psid_margin_left, c.MarginLeft); }},
      {"padding-top", [](P c) { return StyleLengthText(psid_padding_top, c.PaddingTop); }},
      {"padding-left", [](P c) { return StyleLengthText(psid_padding_left, c.PaddingLeft); }},
      {"border-top-width",
       [](P c) { return StyleLengthText(psid_border_top_width, c.CssBorders.Top.Width); }},
      {"border-top-style",
       [](P c) { return StyleKeywordText(psid_border_top_style, c.CssBorders.Top.Style); }},
      {"border-bottom-style",
       [](P c) { return StyleKeywordText(psid_border_bottom_style, c.CssBorders.Bottom.Style); }},
      {"border-collapse",
       [](P c) { return StyleKeywordText(psid_border_collapse, c.BorderCollapse); }},
      {"border-spacing", [](P c) { return StyleLengthText(psid_width, c.BorderSpacingX); }},
  };
  return properties;
}

// "html", "p#intro", "::before"; for a text run its display text in quotes,
// for a comment the comment as written.
inline std::string StyleToolName(const TLumoraElement& element) {
  if (element.IsText()) return "\"" + element.GetDisplayText() + "\"";
  if (element.IsComment()) {
    std::string text;
    element.GetText(text);
    return "<!--" + text + "-->";
  }
  if (element.GetTag() == psid__tag_before) return "::before";
  if (element.GetTag() == psid__tag_after) return "::after";
  std::string name = element.GetTagName();
  const std::string id = element.GetAttribute("id", "");
  if (!id.empty()) name += "#" + id;
  return name;
}

// Where a dump goes, piece by piece as it is made.
using TStyleDumpSink = std::function<void(std::string_view)>;

// Every element of the tree in document order, indented by depth; text
// runs without properties, white-space runs left out. The text goes to write
// in blocks as the walk makes it: a deep page's dump is many times the page
// (each line indented by its depth), and holding it whole only to copy it
// out again cost far more than the styling.
inline void DumpDocumentStyles(const TLumoraDocument& document,
                               const std::vector<std::string_view>& names,
                               const TStyleDumpSink& write) {
  std::vector<const TStyleProperty*> chosen;
  for (std::string_view name : names)
    for (const auto& [known, property] : StyleToolProperties())
      if (known == name) chosen.push_back(&property);
  constexpr size_t kBlock = 1u << 16;
  std::string out;
  out.reserve(2 * kBlock);
  // Most elements share their computed style with the element before
  // (siblings of one kind): the properties' text is made once for each run.
  const TLumoraCssProperties* propertiesOf = nullptr;
  std::string properties;
  auto line = [&](const TLumoraElement& element, size_t depth) {
    out.append(depth * 2, ' ');
    out += StyleToolName(element);
    if (!element.IsText() && !element.IsComment()) {
      const TLumoraCssProperties& css = element.GetCss();
      if (&css != propertiesOf) {
        properties.clear();
        for (size_t i = 0; i < chosen.size(); ++i)
          properties.append(" ").append(names[i]).append("=").append((*chosen[i])(css));
        propertiesOf = &css;
      }
      out += properties;
    }
    out += '\n';
    if (out.size() >= kBlock) {
      write(out);
      out.clear();
    }
  };
  // The path from the root to the element being written, each with the next
  // child to visit: memory for the depth, not for every element waiting.
  struct TStep {
    const TLumoraElement* Element;
    size_t Next;
  };
  std::vector<TStep> path;
  const TLumoraElement* root = document.GetRootElement();
  if (root && !root->IsSpace()) {
    line(*root, 0);
    path.push_back({root, 0});
  }
  while (!path.empty()) {
    TStep& step = path.back();
    const TLumoraElementList& children = step.Element->GetChildren();
    if (step.Next == children.size()) {
      path.pop_back();
      continue;
    }
    const TLumoraElement* child = children[step.Next++];
    if (child->IsSpace()) continue;
    line(*child, path.size());
    path.push_back({child, 0});
  }
  if (!out.empty()) write(out);
}

inline std::string DumpDocumentStyles(const TLumoraDocument& document,
                                      const std::vector<std::string_view>& names) {
  std::string out;
  DumpDocumentStyles(document, names, [&out](std::string_view block) { out += block; });
  return out;
}

inline const TToolCommandLine& HtmlStyleCommandLine() {
  static const TToolCommandLine line{
      "html-style",
      "usage: html-style [--props NAME,...] [--width W] [--height H] FILE\n"
      "Prints every element of FILE with the computed properties named (by default\n"
      "display,font-size,font-weight,margin-top,margin-bottom), laid out for a\n"
      "viewport W by H pixels (800 by 600).\n",
      {{"props", true},
       {"width", true, TToolRange{0, 1e6, false, false, "800"}},
       {"height", true, TToolRange{0, 1e6, false, false, "600"}}},
      1,
      1};
  return line;
}
inline constexpr std::string_view HtmlStyleDefaultProps =
    "display,font-size,font-weight,margin-top,margin-bottom";

// The whole tool: 0 on success or after --help, 1 when the file cannot be
// read or holds binary content, 2 on bad arguments. The dump goes to dump
// when given, else into out with what else the tool says.
inline int RunHtmlStyle(const std::vector<std::string>& args, std::string& out, std::string& err,
                        const TStyleDumpSink& dump = {}) {
  const TToolCommandLine& line = HtmlStyleCommandLine();
  TToolArguments parsed;
  if (const auto stop = ParseToolArguments(line, args, parsed, out, err)) return *stop;
  auto misuse = [&](const std::string& complaint) {
    err = ToolMisuseText(line, complaint);
    return 2;
  };
  float width = 800, height = 600;
  std::string why;
  if (!ReadToolNumber(line, parsed, "width", width, why) ||
      !ReadToolNumber(line, parsed, "height", height, why))
    return misuse(why);
  const std::string* given = parsed.Value("props");
  std::vector<std::string> names;
  SplitString(given ? *given : std::string(HtmlStyleDefaultProps), names, ",", "", "");
  for (const std::string& name : names) {
    bool known = false;
    for (const auto& property : StyleToolProperties()) known = known || property.first == name;
    if (!known) return misuse("unknown property " + name);
  }
  std::string html;
  if (!ReadToolText({"html-style", "style", false, kMaxHtmlStyleInputBytes}, parsed.Operands[0],
                    html, err))
    return 1;
  lumora::testing::TFakeContainer container(width, height);
  container.Log.Recording = false;
  // The output reads computed styles only: no render tree.
  auto document = TLumoraDocument::CreateFromString(std::move(html), &container, "", "", false);
  const std::vector<std::string_view> chosen(names.begin(), names.end());
  if (dump)
    DumpDocumentStyles(*document, chosen, dump);
  else
    out = DumpDocumentStyles(*document, chosen);
  return 0;
}

}  // namespace tintwell::tools
