#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssArena.h"
#include "render/css/CssObjectPool.h"
#include "render/css/CssParser.h"
#include "render/css/CssSelector.h"
#include "render/css/Style.h"
#include "render/css/Stylesheet.h"
#include "render/foundation/StringId.h"

#if defined(__SANITIZE_ADDRESS__)
#define ARENA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARENA_TEST_SANITIZED 1
#endif
#endif

namespace lumora {
namespace {

TEST(CssArena, CellsAreDistinctAlignedAndTellTheirOrigin) {
  TLumoraCssArena arena;
  std::set<uintptr_t> starts;
  for (size_t size : {1u, 16u, 17u, 200u, 4000u, 32768u}) {
    for (int i = 0; i < 40; ++i) {
      auto* cell = static_cast<unsigned char*>(arena.Allocate(size));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(cell) % alignof(std::max_align_t), 0u);
      std::memset(cell, 0x5A, size);
      EXPECT_TRUE(IsCssArenaCell(cell));
      EXPECT_TRUE(starts.insert(reinterpret_cast<uintptr_t>(cell)).second) << size;
    }
  }
  // 40 cells of 32 KiB alone need 20 chunks.
  EXPECT_GE(arena.ChunkBytes(), 20 * TLumoraCssArena::ChunkSize);
  void* pooled = AllocatePooledCell(64);
  EXPECT_FALSE(IsCssArenaCell(pooled));
  FreePooledCell(pooled, 64);
}

// Inside a scope pooled objects come from the arena and freeing them gives
// nothing back; scopes nest, and the pool serves again once they close.
TEST(CssArena, ScopeRedirectsPooledAllocation) {
  TLumoraCssArena outer, inner;
  const TLumoraPoolUsage before = PoolUsage();
  {
    TLumoraCssArenaScope first(&outer);
    void* a = AllocateCssObject(48);
    EXPECT_TRUE(IsCssArenaCell(a));
    FreeCssObject(a, 48);
    void* b = AllocateCssObject(48);
    EXPECT_NE(a, b);
    {
      TLumoraCssArenaScope second(&inner);
      const size_t innerBytes = inner.ChunkBytes();
      FreeCssObject(AllocateCssObject(48), 48);
      EXPECT_GT(inner.ChunkBytes(), innerBytes);
      TLumoraCssArenaScope none(nullptr);
      void* c = AllocateCssObject(48);
      FreeCssObject(c, 48);
    }
    const size_t outerBytes = outer.ChunkBytes();
    FreeCssObject(AllocateCssObject(48), 48);
    EXPECT_EQ(outer.ChunkBytes(), outerBytes);
    // Past the pool's largest cell the arena takes nothing.
    void* large = AllocateCssObject(100000);
    EXPECT_EQ(outer.ChunkBytes(), outerBytes);
    FreeCssObject(large, 100000);
  }
  // The chunks count as the thread's cells while an arena holds them.
  EXPECT_EQ(PoolUsage().CellBytes - before.CellBytes, outer.ChunkBytes() + inner.ChunkBytes());
}

// Element cells take the element arena alone, and a sheet's arena never: a
// sheet parsed while a document is built keeps its cells apart.
TEST(CssArena, ElementScopeServesElementCellsAlone) {
  TLumoraCssArena elements, sheet;
  void* pooledElement = AllocateElementCell(160);
  EXPECT_FALSE(IsCssArenaCell(pooledElement));
  {
    TLumoraElementArenaScope forElements(&elements);
    void* element = AllocateElementCell(160);
    void* list = AllocateElementCell(24);
    EXPECT_TRUE(IsCssArenaCell(element));
    // One after the other (sanitized builds leave a guard between).
    EXPECT_GE(static_cast<char*>(list), static_cast<char*>(element) + 160);
    EXPECT_LE(static_cast<char*>(list), static_cast<char*>(element) + 160 + 16);
    const size_t held = elements.ChunkBytes();
    FreeElementCell(element, 160);
    FreeElementCell(list, 24);
    TLumoraCssArenaScope forSheet(&sheet);
    void* selector = AllocateCssObject(48);
    EXPECT_TRUE(IsCssArenaCell(selector));
    EXPECT_EQ(sheet.ChunkBytes(), TLumoraCssArena::ChunkSize);
    FreeCssObject(selector, 48);
    void* next = AllocateElementCell(32);
    EXPECT_GE(static_cast<char*>(next), static_cast<char*>(list) + 24);
    EXPECT_LE(static_cast<char*>(next), static_cast<char*>(list) + 32 + 16);
    EXPECT_EQ(elements.ChunkBytes(), held);
    // Past the pool's largest cell the arena takes nothing.
    void* large = AllocateElementCell(100000);
    EXPECT_EQ(elements.ChunkBytes(), held);
    FreeElementCell(large, 100000);
  }
  void* after = AllocateElementCell(160);
  EXPECT_FALSE(IsCssArenaCell(after));
  FreeElementCell(after, 160);
  FreeElementCell(pooledElement, 160);
}

TEST(CssArena, ChunksGoBackWithTheArenaForTheNext) {
  const TLumoraPoolUsage before = PoolUsage();
  void* first;
  {
    TLumoraCssArena arena;
    first = arena.Allocate(64);
  }
  EXPECT_EQ(PoolUsage().CellBytes, before.CellBytes);
  TLumoraCssArena next;
  EXPECT_EQ(next.Allocate(64), first);
}

#ifdef ARENA_TEST_SANITIZED
// Sanitized builds poison what the arena has not handed out: the bytes past
// a cell, a freed cell and a dropped arena's chunks.
TEST(CssArenaDeathTest, SanitizerSeesMisuse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TLumoraCssArena arena;
  auto* cell = static_cast<volatile char*>(arena.Allocate(24));
  cell[23] = 1;
  EXPECT_DEATH(cell[24] = 1, "use-after-poison");
  {
    TLumoraCssArenaScope scope(&arena);
    auto* freed = static_cast<volatile char*>(AllocateCssObject(32));
    FreeCssObject(const_cast<char*>(freed), 32);
    EXPECT_DEATH(freed[0] = 1, "use-after-poison");
  }
  volatile char* dropped;
  {
    TLumoraCssArena gone;
    dropped = static_cast<volatile char*>(gone.Allocate(16));
  }
  EXPECT_DEATH(dropped[0] = 1, "use-after-poison");
}
#endif

// Runs of simple selectors past the pool's largest cell: a compound's
// parts, classes, and a nested list of many items.
std::string Repeated(std::string_view part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}
const std::string kManyAttributes = ".x" + Repeated("[a]", 513);
const std::string kManyClasses = "p" + Repeated(".c", 1000);
const std::string kManyNested = ":is(.n" + Repeated(", .n", 5000) + ")";

TEST(CssArena, SelectorsHoldingTextOutsideTheirCellsAreTold) {
  const std::string longName(40, 'n');
  struct TCase {
    std::string Selector;
    bool OnlyPooled;
  };
  const TCase cases[] = {
      {"div.short > p:hover", true},
      {":is(h1, .x):not(#y)", true},
      {"." + longName, false},
      {"#" + longName + " p", false},
      {"p:not(:is(a, ." + longName + "))", false},
      {"li:nth-child(2n of ." + longName + ")", false},
      {"[title=\"" + longName + "\"]", false},
      {".x" + Repeated("[a]", 4), true},
      {kManyAttributes, false},
      {kManyClasses, false},
      {":not(" + kManyClasses + ")", false},
      {kManyNested, false},
  };
  for (const TCase& c : cases) {
    const TLumoraCssTokenList tokens = ParseCssText(c.Selector, cssProcessFold);
    TLumoraCssSelectorList list = ParseSelectorList(tokens, 0, 0);
    ASSERT_EQ(list.size(), 1u) << c.Selector;
    EXPECT_EQ(HoldsOnlyPooledMemory(*list[0]), c.OnlyPooled) << c.Selector;
  }
}

TEST(CssArena, BlocksHoldingMemoryOutsideTheirCellsAreTold) {
  struct TCase {
    const char* Declarations;
    bool OnlyPooled;
  };
  const TCase cases[] = {
      {"color: red; margin: 0 1px; display: block", true},
      {"width: calc(100% - var(--gap))", false},
      {"font-family: \"A family name longer than a string holds\"", false},
      {"--custom: 1px solid", false},
  };
  for (const TCase& c : cases) {
    TLumoraStyle style;
    style.Parse(c.Declarations, "");
    ASSERT_GT(style.Count(), 0) << c.Declarations;
    EXPECT_EQ(style.HoldsOnlyPooledMemory(), c.OnlyPooled) << c.Declarations;
  }
}

// Sheets mixing rules the arena wholly holds with rules holding memory
// elsewhere read the same and free everything (leak checkers see the rest);
// a sheet's chunks go back when it dies.
TEST(CssArena, SheetsKeepTheirRulesInTheArenaAndGiveItBack) {
  const std::string longClass = "a-class-name-longer-than-short-texts";
  const std::string text = ".a, #b > p { color: red; margin: 0 }\n." + longClass +
                           " { width: var(--w); font-family: \"" + longClass +
                           "\" }\n"
                           "@media print { :is(h1, ." +
                           longClass + ") em { display: none } }\n";
  const TLumoraPoolUsage before = PoolUsage();
  for (int round = 0; round < 2; ++round) {
    TLumoraStylesheet sheet;
    sheet.Parse(text, "", 0, nullptr, true);
    sheet.SortSelectors();
    ASSERT_EQ(sheet.Selectors.size(), 4u);
    ASSERT_EQ(sheet.Styles.size(), 3u);
    EXPECT_TRUE(IsCssArenaCell(sheet.Selectors[0].get()));
    EXPECT_TRUE(IsCssArenaCell(sheet.Styles[1].get()));
    const TLumoraSelectorRefs classes = sheet.GetClassSelectors(StrToStringId(longClass));
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(std::string_view(classes[0]->Right.Attrs[0].Value), longClass);
    EXPECT_EQ(classes[0]->Style->GetProperty(psid_width).Kind, pvTokens);
    // A selector built elsewhere is destroyed as usual.
    auto added = std::make_unique<TLumoraCssSelector>();
    added->Right.Attrs.emplace_back(askClass, longClass).Value = longClass + longClass;
    sheet.AddSelector(std::move(added));
  }
  EXPECT_EQ(PoolUsage().CellBytes, before.CellBytes);
}

// Selectors whose parts fill more than the largest cell hold memory the
// arena does not, and their sheet frees it (a leak checker sees the rest),
// with its selectors read at once or waiting.
TEST(CssArena, SheetsFreeSelectorsPastTheLargestCell) {
  const std::string text = kManyAttributes + " { color: red }\n" + kManyClasses +
                           " { color: green }\n" + kManyNested + " em { color: blue }\n";
  for (const size_t waitingFrom : {SIZE_MAX, size_t{0}}) {
    TLumoraStylesheet sheet;
    sheet.WaitingSelectorsFrom = waitingFrom;
    sheet.Parse(text, "", 0, nullptr, true);
    sheet.SortSelectors();
    const TLumoraSelectorRefs classed = sheet.GetClassSelectors(StrToStringId("c"));
    ASSERT_EQ(classed.size(), 1u);
    EXPECT_EQ(classed[0]->Right.Attrs.size(), 1000u);
    EXPECT_EQ(classed[0]->Specificity.C, 1000);
    EXPECT_FALSE(classed[0]->WholeInArena);
    EXPECT_EQ(sheet.GetClassSelectors(StrToStringId("x")).size(), 1u);
    ASSERT_EQ(sheet.GetTagSelectors(psid_em).size(), 1u);
    EXPECT_FALSE(sheet.GetTagSelectors(psid_em)[0]->WholeInArena);
  }
}

}  // namespace
}  // namespace lumora
