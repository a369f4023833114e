/*
 * Parses an HTML string into a node tree with a builder used once.
 */
#include "render/dom/HtmlParser.h"

#include "render/dom/HtmlTreeBuilder.h"

namespace lumora {

std::unique_ptr<TLumoraHtmlNode> ParseHtml(std::string html) {
  TLumoraTreeBuilder builder(std::move(html));
  return builder.Run();
}

}  // namespace lumora
