/*
 * Turns the body of an @font-face rule into an entry, and separately pulls a family name out of
 * raw font bytes. ParseFontFaceRule splits the block into declarations and passes those with a
 * value to the descriptor code, which fills the entry; src values go on to ParseFontFaceSources,
 * which appends one record per address. An entry left without a family or sources is dropped.
 * ReadFontFamilyName shares nothing with this: it finds the name table through the file's table
 * directory, then scans its records.
 */
#include "render/css/FontFace.h"

#include <charconv>

#include "render/css/CssParser.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Types.h"

namespace lumora {

namespace {

// The first argument of a function, leading whitespace skipped: url( "a" )
// keeps a whitespace token before the string.
const TLumoraCssToken* FirstArgument(const TLumoraCssToken& function) {
  int32_t index = 0;
  SkipCssWhitespace(*function.Children, index);
  return CssTokenAtIndex(*function.Children, index);
}

bool IsFunctionNamed(const TLumoraCssToken* token, std::string_view lowerName) {
  return token && token->Kind == cssTokenFunction && SameAsLowerAscii(token->Text, lowerName);
}

// The address of a url token or url() function; "" for anything else.
std::string SourceAddress(const TLumoraCssToken& component) {
  if (component.Kind == cssTokenUrl) return std::string(component.Text);
  if (IsFunctionNamed(&component, "url")) {
    if (const TLumoraCssToken* address = FirstArgument(component))
      return StripMatchingQuotes(address->Text);
  }
  return std::string();
}

// Gives 0 for text that is not a whole decimal number; 0 lies outside the 1 to 1000 that
// ApplyDescriptor accepts, so it serves as the failure value. A number token is rounded with ties
// to even: 650.5 becomes 650.
int32_t FontWeightCandidate(const TLumoraCssToken& token) {
  if (token.Kind == cssTokenNumber) return ClampToInt32(RoundHalfEven(token.Value));
  int32_t value = 0;
  const char* end = token.Text.data() + token.Text.size();
  auto [ptr, ec] = std::from_chars(token.Text.data(), end, value);
  return ec == std::errc() && ptr == end ? value : 0;
}

// Needs a non-empty value, since value[0] is read unchecked; ParseFontFaceRule filters out the
// others.
void ApplyDescriptor(TLumoraFontFaceEntry& entry, const TLumoraCssRawDeclaration& declaration) {
  TLumoraCssTokenSpan value = *declaration.Value;
  const std::string& name = declaration.Name;
  if (name == "src") {
    ParseFontFaceSources(value, entry.Sources);
    return;
  }
  const TLumoraCssToken& first = *value[0];
  if (name == "font-family") {
    entry.Family = StripMatchingQuotes(first.Text);
  } else if (name == "font-weight") {
    std::string word = LowerCaseAscii(first.Text);
    int32_t candidate = word == "normal" ? 400 : word == "bold" ? 700 : FontWeightCandidate(first);
    // An out-of-range candidate leaves the weight as it was: 400, or what an earlier font-weight
    // set.
    if (candidate >= 1 && candidate <= 1000) entry.Weight = candidate;
  } else if (name == "font-style") {
    std::string word = LowerCaseAscii(first.Text);
    entry.Style = word == "italic" || word == "oblique" ? 1 : 0;
  }
}

}  // namespace

std::string StripMatchingQuotes(std::string_view text) {
  // The size check keeps a lone quote character from counting as both the opening and the closing
  // quote.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front())
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

void ParseFontFaceSources(TLumoraCssTokenSpan value, std::vector<TLumoraFontFaceSrc>& sources) {
  int32_t index = 0;
  int32_t count = value.Count();
  while (index < count) {
    TLumoraFontFaceSrc source;
    source.Url = SourceAddress(*value[index]);
    // local() sources, and sources without an address, are not recorded.
    if (source.Url.empty()) {
      ++index;
      continue;
    }
    ++index;
    SkipCssWhitespace(value, index);
    const TLumoraCssToken* hint = CssTokenAtIndex(value, index);
    if (IsFunctionNamed(hint, "format")) {
      if (const TLumoraCssToken* format = FirstArgument(*hint)) {
        source.Format = LowerCaseAscii(StripMatchingQuotes(format->Text));
        ++index;
      }
    }
    // A source is kept with or without a hint. The rest up to the next comma is skipped, so it
    // cannot start a second source.
    sources.push_back(std::move(source));
    while (index < count && value[index]->Kind != ',') ++index;
    ++index;
  }
}

std::unique_ptr<TLumoraFontFaceEntry> ParseFontFaceRule(TLumoraCssTokenSpan block,
                                                        const std::string& baseUrl) {
  TLumoraCssRawDeclarationList declarations;
  TLumoraCssRawRuleList nestedRules;
  ParseCssDeclarationList(block, declarations, nestedRules);
  auto entry = std::make_unique<TLumoraFontFaceEntry>();
  entry->BaseUrl = baseUrl;
  for (const TLumoraCssRawDeclaration& declaration : declarations) {
    if (declaration.Value && !declaration.Value->Empty()) ApplyDescriptor(*entry, declaration);
  }
  if (entry->Family.empty() || entry->Sources.empty()) return nullptr;
  return entry;
}

// ---------------------------------------------------------------------------
// The name table of an sfnt file. All sums are formed in 64 bits and checked
// against the size before any byte is read.

namespace {

// Big-endian, as sfnt files store numbers. Neither reader checks bounds: callers must first show
// that offset + 1, or offset + 3 for ReadU32, lies inside the data.
uint32_t ReadU16(const uint8_t* data, uint64_t offset) {
  return (uint32_t{data[offset]} << 8) | data[offset + 1];
}

uint32_t ReadU32(const uint8_t* data, uint64_t offset) {
  return (ReadU16(data, offset) << 16) | ReadU16(data, offset + 2);
}

constexpr uint32_t NameTableTag = 0x6E616D65;  // "name"

// The offset of the name table, or 0 when there is none that can be read.
uint64_t FindNameTable(const uint8_t* data, uint64_t size) {
  uint32_t tableCount = ReadU16(data, 4);
  for (uint32_t i = 0; i < tableCount; ++i) {
    // The directory follows a 12-byte header, 16 bytes a record: record 2 starts at 12 + 32 = 44
    // and ends at byte 59, so the file must hold at least 60 bytes.
    uint64_t record = 12 + 16 * uint64_t{i};
    if (record + 15 >= size) return 0;
    if (ReadU32(data, record) == NameTableTag) {
      uint64_t offset = ReadU32(data, record + 8);
      // The table's own 6-byte header must fit too, because the caller reads its fields without
      // another check.
      return offset + 6 > size ? 0 : offset;
    }
  }
  return 0;
}

}  // namespace

std::string ReadFontFamilyName(const uint8_t* data, size_t size) {
  std::string result;
  if (!data || size < 12) return result;
  const uint64_t fileSize = size;
  uint64_t table = FindNameTable(data, fileSize);
  if (table == 0) return result;
  uint32_t recordCount = ReadU16(data, table + 2);
  uint64_t storage = table + ReadU16(data, table + 4);
  for (uint32_t j = 0; j < recordCount; ++j) {
    uint64_t record = table + 6 + 12 * uint64_t{j};
    if (record + 11 >= fileSize) break;
    if (ReadU16(data, record + 6) != 1) continue;
    uint32_t platform = ReadU16(data, record);
    uint32_t encoding = ReadU16(data, record + 2);
    uint64_t length = ReadU16(data, record + 8);
    uint64_t start = storage + ReadU16(data, record + 10);
    bool fits = start + length <= fileSize;
    if (platform == 3 && encoding == 1 && fits) {
      // UTF-16BE: the low byte of each complete unit.
      result.clear();
      // The bytes 00 41 00 62 are read at offsets 1 and 3 and give "Ab"; an odd trailing byte is
      // ignored.
      for (uint64_t k = 0; k + 1 < length; k += 2) result.push_back(char(data[start + k + 1]));
      break;
    }
    // A platform 1 name is a fallback: the first non-empty one is kept while the scan goes on, and
    // a fitting platform 3 record found later replaces it and ends the scan.
    if (platform == 1 && encoding == 0 && fits && result.empty())
      result.assign(reinterpret_cast<const char*>(data + start), length);
  }
  return result;
}

}  // namespace lumora
