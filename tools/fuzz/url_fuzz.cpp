// URL parsing and resolution, plus the ASCII text helpers, on arbitrary
// bytes. The input is a base and a reference split at the first LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/foundation/StrUtils.h"
#include "render/foundation/Url.h"
#include "tools/fuzz/FuzzChecks.h"

namespace {

// Runs on the base and the reference alike, before they are resolved. The sum may fall short of
// the URL's length, but bytes counted in two parts can push it over and fail the check.
void CheckParts(const lumora::TLumoraUrl& url) {
  // Parsing loses nothing but the separators it takes off.
  const size_t parts = url.Scheme.size() + url.Authority.size() + url.Path.size() +
                       url.Query.size() + url.Fragment.size();
  fuzzcheck::Require(parts <= url.Url.size(), "URL parts longer than the URL");
}

void ExerciseTextHelpers(std::string_view s) {
  const int32_t size = static_cast<int32_t>(s.size());
  // The first byte picks an offset from -128 to 127, so the helpers also meet offsets before the
  // start and past the end: '/' (47) gives -81, byte 200 gives 72.
  const int32_t index = s.empty() ? 0 : static_cast<unsigned char>(s[0]) - 128;
  (void)lumora::TrimChars(s, " /");
  (void)lumora::SameTextAscii(s, lumora::LowerCaseAscii(s));
  (void)lumora::HasSubstrAt(s, index, "//");
  (void)lumora::SameSubstr(s, index, size, s);
  (void)lumora::IndexInDelimitedList("a", s, -1, ';');
  for (char open : {'(', '[', '{'}) {
    // Each search may scan the rest of the text, so the cap of 64 starts keeps long inputs from
    // costing quadratic time. Empty text skips the loop.
    for (int32_t start = 0; start < size && start < 64; ++start) {
      const int32_t close = lumora::FindClosingBracket(s, start, open, open == '(' ? ')' : ']');
      fuzzcheck::Require(close == -1 || (close > start && close < size),
                         "closing bracket outside the text");
    }
  }
  std::vector<std::string> pieces;
  lumora::SplitString(s, pieces, " ,", "/", "\"'(");
  (void)lumora::LeadingDigitsAndDots(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t newline = text.find('\n');
  std::string_view baseText = text.substr(0, newline);
  // Without an LF the whole input is the base. The test is needed because npos + 1 wraps to 0,
  // which would make the reference the whole text again.
  std::string_view refText =
      newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
  const lumora::TLumoraUrl base = lumora::TLumoraUrl::Parse(baseText);
  const lumora::TLumoraUrl reference = lumora::TLumoraUrl::Parse(refText);
  CheckParts(base);
  CheckParts(reference);
  const lumora::TLumoraUrl resolved = lumora::ResolveUrl(base, reference);
  // Resolved text goes back through the parser, which must take whatever resolution joined
  // together.
  const lumora::TLumoraUrl again = lumora::TLumoraUrl::Parse(resolved.Url);
  (void)again;
  (void)lumora::MergeUrlPath(base.Path, reference.Path);
  (void)lumora::UrlDirectory(refText);
  ExerciseTextHelpers(text);
  return 0;
}
