#include "render/html/HtmlTreeDump.h"

#include <algorithm>
#include <vector>

namespace lumora {

namespace {

void AppendLine(std::string& out, int depth, std::string_view text) {
  out += "| ";
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += text;
  out += '\n';
}

void AppendNode(std::string& out, const TLumoraHtmlNode& node, int depth) {
  switch (node.Kind) {
    case hnElement: {
      std::string open = "<";
      if (node.Namespace == nsSvg) open += "svg ";
      if (node.Namespace == nsMathMl) open += "math ";
      AppendLine(out, depth, open + node.TagName + ">");
      std::vector<const TLumoraHtmlAttribute*> sorted;
      for (const auto& attribute : node.Attributes) sorted.push_back(&attribute);
      std::sort(sorted.begin(), sorted.end(),
                [](const auto* a, const auto* b) { return a->Name < b->Name; });
      for (const auto* attribute : sorted) {
        AppendLine(out, depth + 1, attribute->Name + "=\"" + attribute->Value + "\"");
      }
      break;
    }
    case hnText:
    case hnWhitespace:
      AppendLine(out, depth, "\"" + node.Text + "\"");
      break;
    case hnComment:
      AppendLine(out, depth, "<!-- " + node.Text + " -->");
      break;
    case hnCData:
      AppendLine(out, depth, "<![CDATA[" + node.Text + "]]>");
      break;
    case hnDocument:
      break;
  }
}

}  // namespace

std::string DumpHtmlTree(const TLumoraHtmlNode& document) {
  std::string out;
  struct Visit {
    const TLumoraHtmlNode* node;
    int depth;
  };
  std::vector<Visit> pending;
  for (auto it = document.Children.rbegin(); it != document.Children.rend(); ++it) {
    pending.push_back({it->get(), 0});
  }
  while (!pending.empty()) {
    Visit visit = pending.back();
    pending.pop_back();
    AppendNode(out, *visit.node, visit.depth);
    const auto& children = visit.node->Children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back({it->get(), visit.depth + 1});
    }
  }
  return out;
}

}  // namespace lumora
