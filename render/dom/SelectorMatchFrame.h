// What matching remembers about one element (see SelectorMatching.h):
// answers of selector links at the element for a session, and the table over
// its children that sibling combinators and structural pseudo-classes read,
// kept while the tree stays as it is. Only the matching units include this.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lumora {

class TLumoraElement;
class TLumoraHtmlTag;

// The count of tree changes that move sibling positions; matching memory made
// outside a styling walk holds only while it stays the same.
uint64_t SiblingPositionsEpoch();

// A parent's children as sibling combinators and structural pseudo-classes
// count them, built in one pass.
struct TLumoraSiblingTable {
  explicit TLumoraSiblingTable(const TLumoraElement& parent);

  struct TSlot {
    TLumoraHtmlTag* Tag = nullptr;  // null for a child that is no tagged element
    bool TextRun = false;
    // The nearest earlier child that is not a text run; -1 for none.
    int32_t Previous = -1;
    // 1-based among the structural children and among those of its tag; 0
    // for a child that is not structural.
    int32_t Position = 0;
    int32_t PositionOfType = 0;
  };
  std::vector<TSlot> Slots;
  // Every child that is not a text run, by its index.
  std::unordered_map<const TLumoraElement*, int32_t> IndexOf;
  std::unordered_map<int32_t, int32_t> TypeTotals;
  int32_t Total = 0;
};

struct TLumoraMatchFrame {
  // Answers at the element for a link (with whether pseudo-classes were
  // evaluated): its own match flags, and the nearest element from it up
  // that matches. Flags < 0 and NearestKnown false: not yet known.
  struct TAnswers {
    int32_t Flags = -1;
    bool NearestKnown = false;
    int32_t NearestFlags = 0;
    const TLumoraElement* Nearest = nullptr;
  };
  // How far a subsequent-sibling search for a link has looked among the
  // element's children, and the earliest child found to match.
  struct TEarliest {
    int32_t ScannedTo = 0;
    int32_t Found = -1;
    int32_t Flags = 0;
  };

  std::unordered_map<uintptr_t, TAnswers> Answers;
  std::unordered_map<uintptr_t, TEarliest> Earliest;
  // For an "of" list: each child's 1-based position among the children the
  // list matches (0 for the others), and the count of those at the end.
  std::unordered_map<const void*, std::vector<int32_t>> CountedPositions;
};

}  // namespace lumora
