#include "render/html/HtmlParser.h"

#include "render/html/HtmlTreeBuilder.h"

namespace lumora {

std::unique_ptr<TLumoraHtmlNode> ParseHtml(std::string html) {
  TLumoraTreeBuilder builder(std::move(html));
  return builder.Run();
}

}  // namespace lumora
