#pragma once

// The string-list quicksort's steps over any items, so that sorting lines by
// precomputed keys orders them exactly as sorting the keys themselves would.
// Equal items end where those fixed steps leave them (it is not stable), and
// users see that order, so the sequence of exchanges must not change.

#include <cstddef>
#include <utility>
#include <vector>

namespace tintwell {

template <typename Item, typename Before>
void KeyedQuickSort(std::vector<Item>& items, Before before) {
  if (items.empty()) return;
  // Pending ranges instead of recursion, so a hostile list cannot exhaust the stack.
  std::vector<std::pair<int, int>> pending{{0, static_cast<int>(items.size()) - 1}};
  while (!pending.empty()) {
    const auto [lower, upper] = pending.back();
    pending.pop_back();
    int i = lower;
    int j = upper;
    const Item pivot = items[static_cast<std::size_t>(lower + (upper - lower) / 2)];
    do {
      // The pivot stops both walks; the bounds only guard a comparison that is no order.
      while (i < upper && before(items[static_cast<std::size_t>(i)], pivot)) ++i;
      while (j > lower && before(pivot, items[static_cast<std::size_t>(j)])) --j;
      if (i <= j) {
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (i < upper) pending.emplace_back(i, upper);
    if (lower < j) pending.emplace_back(lower, j);
  }
}

}  // namespace tintwell
