#pragma once

// Entry point of the HTML parser: UTF-8 text in, parsed tree out. No input is
// rejected and no parse error is reported; the document node carries the
// quirks mode.

#include <memory>
#include <string_view>

#include "render/html/HtmlNode.h"

namespace lumora {

// The text is read where it stands, after a leading byte-order mark; the tree
// keeps no reference to it.
std::unique_ptr<TLumoraHtmlNode> ParseHtml(std::string_view html);

}  // namespace lumora
