#include "render/html/HtmlParser.h"

#include "render/html/HtmlTreeBuilder.h"

namespace lumora {

std::unique_ptr<TLumoraHtmlNode> ParseHtml(std::string_view html) {
  TLumoraTreeBuilder builder(TLumoraInputView{html});
  return builder.Run();
}

}  // namespace lumora
