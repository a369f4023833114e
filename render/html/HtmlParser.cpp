#include "render/html/HtmlParser.h"

#include "render/foundation/Utf8.h"
#include "render/html/HtmlTreeBuilder.h"

namespace lumora {

std::unique_ptr<TLumoraHtmlNode> ParseHtml(std::string_view html) {
  // The mark goes before the tokenizer, which keeps any U+FEFF it is handed.
  TLumoraTreeBuilder builder(TLumoraInputView{WithoutByteOrderMark(html)});
  return builder.Run();
}

}  // namespace lumora
