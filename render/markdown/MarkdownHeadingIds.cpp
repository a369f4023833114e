/*
 * Gives out heading ids by looking each slug up in LastNumbers, first as a slug and then, through
 * IsNumberedFormTaken, as a numbered form of another. Either match makes Take try further numbers.
 * After "a" and "a" have given "a" and "a-1", the slug "a-1" becomes "a-1-1".
 */
#include "render/markdown/MarkdownHeadingIds.h"

#include <charconv>

namespace lumora {

int32_t TLumoraMdHeadingIds::SuffixNumber(std::string_view id) {
  const size_t dash = id.rfind('-');
  if (dash == std::string_view::npos) return 0;
  const std::string_view digits = id.substr(dash + 1);
  // Suffixes are written without sign or leading zero, and start at 1.
  if (digits.empty() || digits[0] < '1' || digits[0] > '9') return 0;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Characters after the digits, as in "a-2x", and numbers too large for int32_t both give 0.
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

bool TLumoraMdHeadingIds::IsNumberedFormTaken(std::string_view id) const {
  const int32_t number = SuffixNumber(id);
  if (number == 0) return false;
  const auto found = LastNumbers.find(id.substr(0, id.rfind('-')));
  return found != LastNumbers.end() && number <= found->second;
}

std::string TLumoraMdHeadingIds::Take(std::string_view slug) {
  if (slug.empty()) return {};
  auto found = LastNumbers.find(slug);
  int32_t number = 0;
  if (found != LastNumbers.end()) {
    number = found->second;
  } else if (!IsNumberedFormTaken(slug)) {
    LastNumbers.emplace(slug, 0);
    if (SuffixNumber(slug) != 0) ++NumberedLookingSlugs;
    return std::string(slug);
  }
  // Numbered forms past the slug's last number were never given out: only a
  // slug taken as is can stand in the way.
  std::string id;
  id.reserve(slug.size() + 12);
  // With "a-1" and "a" taken as slugs, a second "a" tries "a-1", finds it kept and returns "a-2".
  do {
    ++number;
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    id.assign(slug);
    id += '-';
    id.append(digits, written.ptr);
  } while (NumberedLookingSlugs != 0 &&
           LastNumbers.find(std::string_view(id)) != LastNumbers.end());
  // Nothing is inserted between the lookup and here, so found is still valid.
  if (found != LastNumbers.end()) {
    found->second = number;
  } else {
    LastNumbers.emplace(slug, number);
    if (SuffixNumber(slug) != 0) ++NumberedLookingSlugs;
  }
  return id;
}

}  // namespace lumora
