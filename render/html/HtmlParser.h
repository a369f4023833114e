#pragma once

// Entry point of the HTML parser: UTF-8 text in, parsed tree out. No input is
// rejected and no parse error is reported; the document node carries the
// quirks mode.

#include <memory>
#include <string>

#include "render/html/HtmlNode.h"

namespace lumora {

std::unique_ptr<TLumoraHtmlNode> ParseHtml(std::string html);

}  // namespace lumora
