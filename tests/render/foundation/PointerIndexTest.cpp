#include "render/foundation/PointerIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace lumora {
namespace {

TEST(PointerIndexTest, InsertsFindsAndRefusesDuplicates) {
  std::vector<int> objects(1000);
  TLumoraPointerIndex<int> index;
  EXPECT_EQ(index.Find(&objects[0]), nullptr);
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_TRUE(index.Insert(&objects[i], i));
  EXPECT_FALSE(index.Insert(&objects[7], 99));
  EXPECT_FALSE(index.Insert(nullptr, 1));
  EXPECT_EQ(index.Size(), objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const size_t* position = index.Find(&objects[i]);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(*position, i);
  }
  index.Update(&objects[7], 5000);
  EXPECT_EQ(*index.Find(&objects[7]), 5000u);
  int outside = 0;
  EXPECT_FALSE(index.Contains(&outside));
  EXPECT_FALSE(index.Contains(nullptr));
}

// Erasing shifts later members of a probe run back; every survivor must
// stay reachable and no erased pointer come back, whatever the order.
TEST(PointerIndexTest, ErasingInAnyOrderKeepsTheRestReachable) {
  // Pool cells: addresses a fixed stride apart, the shape the registry holds.
  std::vector<char> cells(64 * 5000);
  std::vector<char*> keys;
  for (size_t at = 0; at < cells.size(); at += 64) keys.push_back(&cells[at]);
  TLumoraPointerIndex<char> index;
  for (size_t i = 0; i < keys.size(); ++i) index.Insert(keys[i], i);
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(38));
  const size_t erased = order.size() * 2 / 3;
  for (size_t k = 0; k < erased; ++k) EXPECT_TRUE(index.Erase(keys[order[k]]));
  EXPECT_FALSE(index.Erase(keys[order[0]]));
  EXPECT_EQ(index.Size(), keys.size() - erased);
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t* position = index.Find(keys[order[k]]);
    if (k < erased) {
      EXPECT_EQ(position, nullptr) << k;
    } else {
      ASSERT_NE(position, nullptr) << k;
      EXPECT_EQ(*position, order[k]);
    }
  }
  // Erased slots take new members again.
  for (size_t k = 0; k < erased; ++k) EXPECT_TRUE(index.Insert(keys[order[k]], k));
  EXPECT_EQ(index.Size(), keys.size());
}

}  // namespace
}  // namespace lumora
