// HTML parser and tree dump on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/html/HtmlParser.h"
#include "render/html/HtmlTreeDump.h"
#include "tools/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string html(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<lumora::TLumoraHtmlNode> document = lumora::ParseHtml(html);
  fuzzcheck::Require(document != nullptr, "ParseHtml gave no document");
  fuzzcheck::Require(document->Kind == lumora::hnDocument, "root is not a document");
  // The tree's structure is checked before the dump walks it, so a malformed tree is reported here
  // and not as a failure inside the dump. The dump's text is not compared with anything.
  fuzzcheck::CheckHtmlTree(*document);
  std::string dump = lumora::DumpHtmlTree(*document);
  (void)dump;
  return 0;
}
