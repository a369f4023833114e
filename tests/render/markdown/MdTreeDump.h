/*
 * Writes a tree as one line of text by visiting a node, adding the fields that matter for its kind
 * and then recursing into its children. A heading of level 2 with one text gives "h2(text'Hi')".
 * Recursion takes one stack frame per tree level, so this suits small test trees.
 */
#pragma once

// A compact text form of a Markdown tree, so a test can state a whole shape
// in one line: kind names with their fields, children in parentheses.

#include <string>

#include "render/markdown/MarkdownTypes.h"

namespace lumora::testing {

inline std::string DumpMdTree(const TLumoraMdNode& node) {
  // Indexed directly by Kind with no bounds check, so the order here must follow the enum, and a
  // new kind needs its name in the same place.
  static const char* const kNames[] = {
      "doc", "h",    "p",  "quote",  "list",     "item", "code", "html", "hr",   "table", "tr",
      "td",  "text", "em", "strong", "codespan", "link", "img",  "br",   "soft", "raw",   "del"};
  std::string out = kNames[node.Kind];
  switch (node.Kind) {
    case mnHeading:
      out += std::to_string(node.Level);
      break;
    case mnList:
      // An ordered list starting at 3 gives "[ol 3 tight]"; an unordered one leaves Start out.
      out += node.Ordered ? "[ol " + std::to_string(node.Start) : std::string("[ul");
      out += node.Tight ? " tight]" : " loose]";
      break;
    case mnListItem:
      if (node.IsTask) out += node.TaskChecked ? "[x]" : "[ ]";
      break;
    case mnCodeBlock:
      out += "[" + node.Info.str() + "]'" + node.Literal.str() + "'";
      break;
    case mnText:
    case mnCodeSpan:
    case mnHtmlBlock:
    case mnHtmlInline:
      out += "'" + node.Literal.str() + "'";
      break;
    case mnLink:
    case mnImage:
      out += "[" + node.Destination.str() +
             (node.Title.empty() ? "" : " \"" + node.Title.str() + "\"") + "]";
      break;
    case mnTableRow:
      if (node.IsHeaderRow) out += "[head]";
      break;
    case mnTableCell:
      // The alignment appears as its enum number, so renumbering the enum changes the expected
      // strings.
      if (node.Align != maNone) out += "[" + std::to_string(node.Align) + "]";
      break;
    default:
      break;
  }
  if (node.HasChildren()) {
    out += "(";
    for (size_t i = 0; i < node.ChildCount(); ++i) {
      if (i > 0) out += " ";
      out += DumpMdTree(*node.Child(i));
    }
    out += ")";
  }
  return out;
}

}  // namespace lumora::testing
