// Markdown to HTML on arbitrary bytes; the first byte picks the option bits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "tools/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0] & lumora::MarkdownAllOptions;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string html = lumora::MarkdownToHtml(text, options);
  // The output grows by markup and escapes, but never without bound.
  fuzzcheck::Require(html.size() <= 64 * text.size() + 4096, "Markdown output out of proportion");
  // Escapes, slugs and trimming must never split a character.
  if (fuzzcheck::IsValidUtf8(text))
    fuzzcheck::Require(fuzzcheck::IsValidUtf8(html), "well-formed Markdown gave ill-formed HTML");
  return 0;
}
