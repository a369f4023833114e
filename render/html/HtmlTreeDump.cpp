/*
 * Turns a parsed tree into text lines by a pre-order walk over an explicit stack, so a deep tree
 * costs heap memory and not call stack. A dumper formats the visited node into one reused buffer
 * and hands the result, newline included, to the caller's callback. The form that returns a string
 * is the same walk with a callback that appends.
 */
#include "render/html/HtmlTreeDump.h"

#include <algorithm>
#include <vector>

namespace lumora {

namespace {

// Builds each line in one buffer that is reused for the whole walk.
class TTreeDumper {
 public:
  explicit TTreeDumper(const std::function<void(std::string_view)>& write) : Write(write) {}

  void Node(const TLumoraHtmlNode& node, int depth) {
    switch (node.Kind) {
      case hnElement: {
        Start(depth);
        Line += '<';
        if (node.Namespace == nsSvg) Line += "svg ";
        if (node.Namespace == nsMathMl) Line += "math ";
        Line += node.TagName;
        Line += '>';
        Finish();
        // Holds pointers into this node's own attribute list, so the sort moves no strings and
        // leaves the tree as parsed.
        Sorted.clear();
        for (const auto& attribute : node.Attributes) Sorted.push_back(&attribute);
        std::sort(Sorted.begin(), Sorted.end(),
                  [](const auto* a, const auto* b) { return a->Name < b->Name; });
        for (const auto* attribute : Sorted) {
          Start(depth + 1);
          Line += attribute->Name;
          Line += "=\"";
          Line += attribute->Value;
          Line += '"';
          Finish();
        }
        break;
      }
      case hnText:
      case hnWhitespace:
        Enclosed(depth, "\"", node.Text, "\"");
        break;
      case hnComment:
        Enclosed(depth, "<!-- ", node.Text, " -->");
        break;
      case hnCData:
        Enclosed(depth, "<![CDATA[", node.Text, "]]>");
        break;
      case hnDocument:
        break;
    }
  }

 private:
  void Start(int depth) {
    // Two spaces a level: depth 2 gives the bar, its space and four more.
    Line.assign("| ");
    Line.append(static_cast<size_t>(depth) * 2, ' ');
  }
  void Finish() {
    Line += '\n';
    // The view points into Line, which the next Start overwrites, so a callback that keeps the
    // text must copy it.
    Write(Line);
  }
  void Enclosed(int depth, std::string_view open, std::string_view text, std::string_view close) {
    Start(depth);
    Line += open;
    Line += text;
    Line += close;
    Finish();
  }

  const std::function<void(std::string_view)>& Write;
  std::string Line;
  std::vector<const TLumoraHtmlAttribute*> Sorted;
};

}  // namespace

void WriteHtmlTree(const TLumoraHtmlNode& document,
                   const std::function<void(std::string_view)>& write) {
  TTreeDumper dumper(write);
  struct Visit {
    const TLumoraHtmlNode* node;
    int depth;
  };
  std::vector<Visit> pending;
  // Pushed last to first, so the first child is popped first and its whole subtree is written
  // before its next sibling.
  for (auto it = document.Children.rbegin(); it != document.Children.rend(); ++it) {
    pending.push_back({it->get(), 0});
  }
  while (!pending.empty()) {
    Visit visit = pending.back();
    pending.pop_back();
    dumper.Node(*visit.node, visit.depth);
    const auto& children = visit.node->Children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back({it->get(), visit.depth + 1});
    }
  }
}

std::string DumpHtmlTree(const TLumoraHtmlNode& document) {
  std::string out;
  WriteHtmlTree(document, [&out](std::string_view line) { out += line; });
  return out;
}

}  // namespace lumora
