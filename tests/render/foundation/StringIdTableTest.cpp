// The intern table on its own, fresh for each test: word shapes at the edges
// of where a word is kept, and words freed and reused across scopes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "render/foundation/StringIdTable.h"

namespace lumora {
namespace {

std::string Lowered(std::string word) {
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return word;
}

std::string Uppered(std::string word) {
  for (char& c : word)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return word;
}

int32_t Find(TLumoraStringIdTable& table, const std::string& word) {
  return table.Find(word, HashLoweredWord(word));
}

int32_t Intern(TLumoraStringIdTable& table, const std::string& word) {
  const int32_t id = Find(table, word);
  return id >= 0 ? id : table.Add(word, HashLoweredWord(word));
}

TEST(StringIdTable, WordsOfEveryShapeFoldAndComeBack) {
  const std::string words[] = {
      "",
      "a",
      std::string("a\0", 2),  // not "a": the padding of a short word is no byte of it
      std::string("\0", 1),
      "Eight-Ch",           // the longest kept in the entry
      "Nine-Char",          // the shortest kept apart
      "\xC3\x89t\xC3\xA9",  // "Été": bytes past 0x7F are not folded
      "\xC3\xA9t\xC3\xA9",  // "été"
      "@[`{",               // beside the letters in ASCII: not folded
      std::string(256, 'W'),
      std::string(257, 'W'),
      std::string(100000, 'q') + "Z",
  };
  TLumoraStringIdTable table;
  std::vector<int32_t> ids;
  for (const std::string& word : words) ids.push_back(Intern(table, word));
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), std::size(words));
  for (size_t i = 0; i < std::size(words); ++i) {
    const std::string& word = words[i];
    EXPECT_EQ(table.Word(ids[i]), Lowered(word)) << i;
    EXPECT_EQ(Find(table, Uppered(word)), ids[i]) << i;
    EXPECT_EQ(Find(table, Lowered(word)), ids[i]) << i;
    EXPECT_EQ(HashLoweredWord(Uppered(word)), HashLoweredWord(Lowered(word))) << i;
  }
  EXPECT_EQ(Find(table, "Eight-Cha"), -1);
  EXPECT_EQ(Find(table, "Nine-Cha"), -1);
  EXPECT_EQ(Find(table, std::string(255, 'w')), -1);
  EXPECT_EQ(table.Word(-1), "");
  EXPECT_EQ(table.Word(table.Count()), "");
}

// A word of each length around where words are kept apart, so freed bytes
// are handed on to words of the same length.
std::string PoolWord(std::mt19937& random, size_t index) {
  static const size_t lengths[] = {0, 1, 7, 8, 9, 12, 16, 40, 256, 257, 600};
  std::string word = std::to_string(index) + "-";
  const size_t length = std::max(word.size(), lengths[index % std::size(lengths)]);
  while (word.size() < length) {
    const auto byte = static_cast<char>(random() % 256);
    word += byte == 0 ? 'x' : byte;
  }
  return word;
}

// Scopes opened and closed in any order over a few thousand words: a word
// found always reads back as itself, no two live words share an id, words
// met with no scope alive stay, and once every scope has ended only those
// are left. A low stamp limit numbers the scopes afresh many times.
TEST(StringIdTable, WordsFreedAndReusedAcrossScopesStayTrue) {
  std::mt19937 random(7);
  std::vector<std::string> pool;
  for (size_t i = 0; i < 3000; ++i) pool.push_back(PoolWord(random, i));
  pool[0].clear();  // the empty word too

  TLumoraStringIdTable table(/*stampLimit=*/6);
  std::set<std::string> permanent;
  std::vector<uint64_t> scopes;
  int32_t mostIds = 0;
  auto checkAll = [&] {
    std::map<int32_t, std::string> owners;
    for (const std::string& word : pool) {
      const int32_t id = Find(table, word);
      if (permanent.count(Lowered(word))) {
        ASSERT_GE(id, 0) << word;
      }
      if (id < 0) continue;
      ASSERT_EQ(table.Word(id), Lowered(word));
      const auto [at, added] = owners.emplace(id, Lowered(word));
      ASSERT_TRUE(added || at->second == Lowered(word)) << id;
    }
  };
  for (int step = 0; step < 40000; ++step) {
    const unsigned roll = random() % 100;
    if (roll < 3 && scopes.size() < 5) {
      scopes.push_back(table.OpenScope());
    } else if (roll < 6 && !scopes.empty()) {
      const size_t which = random() % scopes.size();
      table.CloseScope(scopes[which]);
      scopes.erase(scopes.begin() + static_cast<std::ptrdiff_t>(which));
    } else {
      const std::string& word = pool[random() % pool.size()];
      const int32_t id = Intern(table, random() % 2 ? Uppered(word) : word);
      ASSERT_EQ(table.Word(id), Lowered(word));
      if (scopes.empty()) permanent.insert(Lowered(word));
    }
    if (step % 2000 == 0) checkAll();
    mostIds = std::max(mostIds, table.Count());
  }
  checkAll();
  for (uint64_t scope : scopes) table.CloseScope(scope);
  for (const std::string& word : pool)
    EXPECT_EQ(Find(table, word) >= 0, permanent.count(Lowered(word)) == 1) << word;
  // Freed ids are handed out again before new ones.
  EXPECT_LE(table.Count(), static_cast<int32_t>(pool.size()));
}

// Words met while an older scope lives stay with it after the newer scopes
// they were met in end, however often the stamps are numbered afresh; a
// word a newer scope looked up stays until that scope ends too.
TEST(StringIdTable, AnOlderScopeKeepsItsWordsThroughRenumbering) {
  TLumoraStringIdTable table(/*stampLimit=*/3);
  const uint64_t older = table.OpenScope();
  const int32_t kept = Intern(table, "held-by-the-older-scope");
  std::vector<int32_t> pageIds;
  uint64_t newer = 0;
  for (int round = 0; round < 20; ++round) {
    newer = table.OpenScope();
    pageIds.push_back(Intern(table, "page-" + std::to_string(round)));
    if (round < 19) table.CloseScope(newer);
  }
  for (int round = 0; round < 20; ++round)
    EXPECT_EQ(table.Word(pageIds[static_cast<size_t>(round)]), "page-" + std::to_string(round));
  EXPECT_EQ(Find(table, "Held-By-The-Older-Scope"), kept);  // now the newer scope's too
  table.CloseScope(older);
  EXPECT_EQ(Find(table, "held-by-the-older-scope"), kept);
  EXPECT_EQ(Find(table, "page-19"), pageIds.back());
  for (int round = 0; round < 19; ++round)
    EXPECT_EQ(Find(table, "page-" + std::to_string(round)), -1) << round;
  table.CloseScope(newer);
  EXPECT_EQ(Find(table, "held-by-the-older-scope"), -1);
  EXPECT_EQ(Find(table, "page-19"), -1);
  EXPECT_EQ(table.Word(kept), "");
}

// The table grows many times over; every word keeps its id.
TEST(StringIdTable, GrowingKeepsEveryId) {
  TLumoraStringIdTable table;
  std::vector<int32_t> ids;
  for (int i = 0; i < 200000; ++i) ids.push_back(Intern(table, "W" + std::to_string(i)));
  for (int i = 0; i < 200000; ++i) {
    ASSERT_EQ(ids[static_cast<size_t>(i)], i);
    ASSERT_EQ(Find(table, "w" + std::to_string(i)), i);
  }
  EXPECT_EQ(table.Word(123456), "w123456");
  EXPECT_EQ(Find(table, "w200000"), -1);
}

}  // namespace
}  // namespace lumora
