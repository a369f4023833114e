// Bounds of selector matching. The matching itself is the tagged element's
// (TLumoraHtmlTag::Select and its helpers).
//
// Matching recurses along a selector's chain and into :is(), :not() and
// "of" lists, and the descendant and sibling combinators try every candidate
// with the whole part to their left, so a hostile selector can ask for work
// exponential in its length. Each top-level match therefore has a bound on
// nesting and on the steps it may take; past either, the step answers "no
// match".
#pragma once

#include <cstdint>

namespace lumora {

inline constexpr int MaxMatchNesting = 2048;
inline constexpr int64_t MaxMatchSteps = int64_t{1} << 20;

}  // namespace lumora
