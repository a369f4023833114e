#pragma once

// Writes a parsed tree in the format of the html5lib tree-construction tests,
// one node a line indented by depth: "| <html>", "|   <head>", attributes
// sorted by name below their element ("|     id=\"x\""), text as "| \"text\"",
// comments as "| <!-- text -->", SVG and MathML elements as "| <svg g>" and
// "| <math mi>". CDATA nodes, which the format lacks, show as
// "| <![CDATA[text]]>". The document node itself is not printed.

#include <functional>
#include <string>
#include <string_view>

#include "render/html/HtmlNode.h"

namespace lumora {

std::string DumpHtmlTree(const TLumoraHtmlNode& document);

// The same text handed to write line by line as the walk goes, so a deep tree
// whose dump is far larger than the tree never has to be held whole.
void WriteHtmlTree(const TLumoraHtmlNode& document,
                   const std::function<void(std::string_view)>& write);

}  // namespace lumora
