/*
 * Strips the DOCTYPE from an SVG text and expands its internal entities by plain text replacement.
 * ExpandDoctypeEntities locates the declaration with FindDoctype, has ReadSubsetEntities copy
 * names and values out of the subset, erases the declaration and then runs SubstituteEntity entity
 * by entity. One growth allowance is shared by these passes, so entities that refer to others
 * cannot multiply the text without limit. Reading has to come before the erase, as the subset lies
 * in the text being changed.
 */
#include "render/svg/SvgDoctype.h"

#include <cstdint>

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

constexpr std::string_view kDoctype = "<!DOCTYPE";
constexpr std::string_view kEntity = "<!ENTITY";

// The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative where char is
// signed.
bool IsSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

size_t SkipSpaces(std::string_view s, size_t pos) {
  while (pos < s.size() && IsSpaceOrControl(s[pos])) ++pos;
  return pos;
}

// Where the DOCTYPE starting at `start` ends (just past its '>', or the end of
// the text), and its internal subset when a '[' ... ']' pair lies inside it.
struct DoctypeSpan {
  size_t End = 0;
  size_t SubsetBegin = std::string_view::npos;
  size_t SubsetEnd = std::string_view::npos;
};

DoctypeSpan FindDoctype(std::string_view text, size_t start) {
  DoctypeSpan span;
  size_t pos = start + kDoctype.size();
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '>') {
      span.End = pos + 1;
      return span;
    }
    if (c == '[') {
      const size_t close = text.find(']', pos + 1);
      if (close == std::string_view::npos) break;
      if (span.SubsetBegin == std::string_view::npos) {
        span.SubsetBegin = pos + 1;
        span.SubsetEnd = close;
      }
      // Jumping past the ']' keeps the '>' of a declaration inside the subset from ending the
      // DOCTYPE.
      pos = close + 1;
      continue;
    }
    ++pos;
  }
  span.End = text.size();
  return span;
}

// One substitution pass. Returns false when the growth allowance ran out; the
// references from there on stay as written.
bool SubstituteEntity(std::string& text, const TLumoraSvgEntity& entity, int64_t& allowance) {
  const std::string reference = "&" + entity.Name + ";";
  size_t found = text.find(reference);
  if (found == std::string::npos) return true;
  // Negative when the value is shorter than its reference, which then adds to the allowance. "&a;"
  // with a five-byte value costs 2 for each replacement.
  const int64_t growth =
      static_cast<int64_t>(entity.Value.size()) - static_cast<int64_t>(reference.size());
  std::string result;
  result.reserve(text.size());
  size_t pos = 0;
  bool withinBound = true;
  // The search runs over the old text from behind the last replaced reference, so an entity that
  // names itself is expanded once and not again. With a = "&b;" declared before b = "x", "&a;"
  // becomes "&b;" and then "x"; declared the other way round it stays "&b;".
  for (; found != std::string::npos; found = text.find(reference, pos)) {
    if (growth > allowance) {
      withinBound = false;
      break;
    }
    allowance -= growth;
    result.append(text, pos, found - pos);
    result += entity.Value;
    pos = found + reference.size();
  }
  result.append(text, pos, std::string::npos);
  text = std::move(result);
  return withinBound;
}

}  // namespace

std::vector<TLumoraSvgEntity> ReadSubsetEntities(std::string_view subset) {
  std::vector<TLumoraSvgEntity> entities;
  size_t pos = 0;
  for (;;) {
    const size_t declaration = subset.find(kEntity, pos);
    if (declaration == std::string_view::npos) break;
    size_t p = SkipSpaces(subset, declaration + kEntity.size());
    const size_t nameStart = p;
    while (p < subset.size() && !IsSpaceOrControl(subset[p]) && subset[p] != '"' &&
           subset[p] != '\'')
      ++p;
    const std::string_view name = subset.substr(nameStart, p - nameStart);
    p = SkipSpaces(subset, p);
    if (p >= subset.size()) break;
    const char quote = subset[p];
    if (quote != '"' && quote != '\'') {
      // A parameter entity ('%') or an external one (SYSTEM, PUBLIC).
      pos = p + 1;
      continue;
    }
    const size_t valueStart = p + 1;
    size_t valueEnd = subset.find(quote, valueStart);
    if (valueEnd == std::string_view::npos) valueEnd = subset.size();
    if (!name.empty())
      entities.push_back(
          {std::string(name), std::string(subset.substr(valueStart, valueEnd - valueStart))});
    // Resuming past the closing quote keeps a "<!ENTITY" inside a value from being read as a
    // declaration.
    pos = valueEnd < subset.size() ? valueEnd + 1 : subset.size();
  }
  return entities;
}

void ExpandDoctypeEntities(std::string& text) {
  const size_t start = text.find(kDoctype);
  if (start == std::string::npos) return;
  const DoctypeSpan span = FindDoctype(text, start);
  std::vector<TLumoraSvgEntity> entities;
  if (span.SubsetBegin != std::string_view::npos)
    entities = ReadSubsetEntities(
        std::string_view(text).substr(span.SubsetBegin, span.SubsetEnd - span.SubsetBegin));
  text.erase(start, span.End - start);

  // The earliest declarations are kept. Running out of allowance in one pass also ends the passes
  // of the entities after it.
  if (entities.size() > kMaxSvgEntityDeclarations) entities.resize(kMaxSvgEntityDeclarations);
  int64_t allowance = kMaxSvgEntityGrowthBytes;
  for (const TLumoraSvgEntity& entity : entities)
    if (!SubstituteEntity(text, entity, allowance)) break;
}

}  // namespace lumora
