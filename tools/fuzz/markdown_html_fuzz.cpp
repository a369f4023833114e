// Markdown output fed back to the HTML parser, as the Markdown view does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/html/HtmlParser.h"
#include "render/html/HtmlTreeDump.h"
#include "render/markdown/MarkdownHtmlWriter.h"
#include "tools/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The mask drops bits that name no option, so different first bytes can select the same options.
  const uint8_t options = data[0] & lumora::MarkdownAllOptions;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string html = lumora::MarkdownToHtml(text, options);
  // The output is a fragment, so it is placed in the body of a full page. Markup passed through
  // from the Markdown may still close that body early, and the tree must hold together then too.
  std::unique_ptr<lumora::TLumoraHtmlNode> document =
      lumora::ParseHtml("<!DOCTYPE html><html><body>" + html + "</body></html>");
  fuzzcheck::Require(document != nullptr, "ParseHtml gave no document");
  fuzzcheck::CheckHtmlTree(*document);
  (void)lumora::DumpHtmlTree(*document);
  return 0;
}
