// Random pages of nested boxes made from a seed: blocks, inline-blocks,
// floats, absolutely and relatively positioned boxes, tables of both kinds
// (display values and real <table> elements) with cells and captions, flex
// and grid containers, block-level and inline-level, and inline spans, 1 to 6
// levels deep, with px, percentage and calc() sizes, min and max widths,
// margins, padding, borders, offsets, and a few words of text in the
// white-space modes normal, nowrap and pre. Text is DejaVu Sans 16px/20px in
// a body with an 8 px margin.
//
// Every element carries an id "n<number>_<kind>" (kinds in NestKindNames),
// so a box can be named in a comparison and the kinds on its path read from
// the page alone. The same seed makes the same page on every machine: the
// generator draws only raw numbers from std::mt19937_64, whose sequence the
// C++ standard fixes, and makes no floating-point numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::testing {

// The most elements one page holds.
inline constexpr int kNestPageMaxElements = 48;

// The page of a seed, a whole HTML document.
std::string LayoutNestPage(uint64_t seed);

// The kinds an id may end in, as the generator writes them.
const std::vector<std::string_view>& NestKindNames();

}  // namespace lumora::testing
