#pragma once

// The html-layout tool: lays an HTML file out at a viewport with the fixed
// metrics of TFakeContainer and prints the render tree, one box a line,
// indented two spaces per level:
//   <Class> <tag>[#id] x=<x> y=<y> w=<w> h=<h>
// x and y are the content box's corner in document coordinates (a fixed box's
// viewport coordinates are taken as the document's; boxes inside a table are
// placed in the table's content box, not their parent's); a text run's
// line is `text "<its text>" x=... y=... w=... h=...`.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/layout/RenderItem.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"
#include "tools/support/FakeContainer.h"

namespace tintwell::tools {

using namespace lumora;

// Pages larger than this are refused.
inline constexpr std::uintmax_t kMaxHtmlLayoutInputBytes = 64u * 1024 * 1024;

// The shortest form with at most two decimals: 100, 166.67, -0.5.
inline void AppendLayoutNumber(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "nan";
    return;
  }
  double rounded = std::nearbyint(static_cast<double>(value) * 100) / 100;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buffer[48];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 2).ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  out.append(buffer, static_cast<size_t>(end - buffer));
}

// What names the box's element: its tag and id, "text" with the run's text,
// or "anonymous" for a box layout made.
inline void AppendLayoutBoxName(std::string& out, const TLumoraRenderItem& item) {
  const TLumoraElement* element = item.Element;
  if (!element) {
    out += "(none)";
    return;
  }
  if (element->GetCss().Display == TLumoraDisplay::InlineText) {
    std::string text;
    element->GetText(text);
    out += "text \"";
    out += text;
    out += '"';
    return;
  }
  if (element->GetTag() == -1) {
    out += "anonymous";
    return;
  }
  out += element->GetTagName();
  const std::string id = element->GetAttribute("id", "");
  if (!id.empty()) out += "#" + id;
}

// About what one line of a dump takes: indent, class, name and four numbers.
inline constexpr size_t kDumpBytesPerBox = 80;

// The tree below the root box, without recursion: layout bounds its depth,
// but a dump need not rely on that.
inline std::string DumpRenderTree(const TLumoraRenderItem& root) {
  // Sized for the whole dump at once: a page of a million boxes makes a dump
  // of tens of megabytes, which growing step by step copied over and over.
  size_t boxes = 0;
  std::vector<const TLumoraRenderItem*> counting{&root};
  while (!counting.empty()) {
    const TLumoraRenderItem* item = counting.back();
    counting.pop_back();
    ++boxes;
    for (const auto& child : item->Children) counting.push_back(child.get());
  }
  std::string out;
  out.reserve(boxes * kDumpBytesPerBox);
  struct TEntry {
    const TLumoraRenderItem* Item;
    int Depth;
    float OriginX, OriginY;  // the parent's content origin in the document
  };
  std::vector<TEntry> pending{{&root, 0, 0, 0}};
  while (!pending.empty()) {
    const TEntry entry = pending.back();
    pending.pop_back();
    const TLumoraRenderItem& item = *entry.Item;
    // A placed fixed box keeps its position in viewport coordinates, which
    // are the document's before any scrolling.
    const bool fixed = item.Positioned && item.Element &&
                       item.Element->GetCss().Position == TLumoraCssPosition::Fixed;
    const float x = (fixed ? 0 : entry.OriginX) + item.Pos.X;
    const float y = (fixed ? 0 : entry.OriginY) + item.Pos.Y;
    out.append(static_cast<size_t>(entry.Depth) * 2, ' ');
    const bool text = item.Element && item.Element->GetCss().Display == TLumoraDisplay::InlineText;
    if (!text) {
      out += item.ClassName();
      out += ' ';
    }
    // Appended piece by piece: a large page's dump is tens of megabytes,
    // and a joined line would be a string of its own for every box.
    AppendLayoutBoxName(out, item);
    out += " x=";
    AppendLayoutNumber(out, x);
    out += " y=";
    AppendLayoutNumber(out, y);
    out += " w=";
    AppendLayoutNumber(out, item.Pos.Width);
    out += " h=";
    AppendLayoutNumber(out, item.Pos.Height);
    out += '\n';
    // Everything inside a table is placed in the table's content box, rows
    // and cells too, so row groups and rows pass their own origin on.
    const bool tablePart = item.Kind == TLumoraRenderItemKind::TablePart ||
                           item.Kind == TLumoraRenderItemKind::TableRow;
    const float childX = tablePart ? entry.OriginX : x, childY = tablePart ? entry.OriginY : y;
    for (auto it = item.Children.rbegin(); it != item.Children.rend(); ++it)
      pending.push_back({it->get(), entry.Depth + 1, childX, childY});
  }
  return out;
}

inline const TToolCommandLine& HtmlLayoutCommandLine() {
  static const TToolCommandLine line{
      "html-layout",
      "usage: html-layout [--width W] [--height H] [--font-size S] FILE\n"
      "Lays FILE out at a viewport of W x H pixels (800 x 600) with fixed font metrics\n"
      "(default font size S = 16) and prints its render tree, one box a line.\n",
      {{"width", true, TToolRange{0, 1e6, false, false, "800"}},
       {"height", true, TToolRange{0, 1e6, false, false, "600"}},
       {"font-size", true, TToolRange{0, 1e6, false, false, "16"}}},
      1,
      1};
  return line;
}

// The whole tool: 0 on success or after --help, 1 when the file cannot be
// read or holds binary content, 2 on bad arguments.
inline int RunHtmlLayout(const std::vector<std::string>& args, std::string& out, std::string& err) {
  const TToolCommandLine& line = HtmlLayoutCommandLine();
  TToolArguments parsed;
  if (const auto stop = ParseToolArguments(line, args, parsed, out, err)) return *stop;
  float width = 800, height = 600, fontSize = 16;
  std::string why;
  if (!ReadToolNumber(line, parsed, "width", width, why) ||
      !ReadToolNumber(line, parsed, "height", height, why) ||
      !ReadToolNumber(line, parsed, "font-size", fontSize, why)) {
    err = ToolMisuseText(line, why);
    return 2;
  }
  std::string html;
  if (!ReadToolText({"html-layout", "lay out", false, kMaxHtmlLayoutInputBytes}, parsed.Operands[0],
                    html, err))
    return 1;
  lumora::testing::TFakeContainer container(width, height);
  container.DefaultFontSize = fontSize;
  container.Log.Recording = false;
  auto document = TLumoraDocument::CreateFromString(std::move(html), &container, "", "");
  document->Render(width);
  if (const TLumoraRenderItem* root = document->GetRootRenderItem()) out = DumpRenderTree(*root);
  return 0;
}

}  // namespace tintwell::tools
