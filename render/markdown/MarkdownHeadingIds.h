#pragma once

// The ids given to the headings of one Markdown document: each heading's slug,
// or the slug with the next free "-N" suffix.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumora {

class TLumoraMdHeadingIds {
 public:
  // The slug if no heading has its id yet, else the slug with the next free
  // "-N" suffix; empty stays empty.
  std::string Take(std::string_view slug);

 private:
  // The N of an id "slug-N" as suffixes are written, or 0.
  static int32_t SuffixNumber(std::string_view id);
  // Whether the id is a numbered form "slug-N" of a slug already taken with
  // N up to that slug's last number.
  bool IsNumberedFormTaken(std::string_view id) const;

  struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  // Each slug taken, with the last number tried for it. The numbered forms
  // are not kept one by one, so a document of many equal headings holds one
  // entry: numbers are tried in order, and each one up to the last was given
  // out or passed over for being taken already.
  std::unordered_map<std::string, int32_t, TTextHash, std::equal_to<>> LastNumbers;
  // Kept slugs that look like numbered forms: only they can stand in the way
  // of a new numbered form.
  int64_t NumberedLookingSlugs = 0;
};

}  // namespace lumora
