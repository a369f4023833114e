// The words a page brings leave the string-id table with the page.
#include <gtest/gtest.h>

#include <string>

#include "render/dom/Document.h"
#include "render/foundation/StringId.h"
#include "render/support/HeapBytes.h"

namespace lumora {
namespace {

using testing::AllocatedBytes;

TEST(PageWordsTest, AWordGoesWithTheLastScopeThatMayHoldIt) {
  const int32_t kept = StrToStringId("page-words-kept-for-good");
  int32_t first = -1;
  int32_t shared = -1;
  {
    TLumoraStringIdScope older;
    first = StrToStringId("page-words-first");
    {
      TLumoraStringIdScope newer;
      shared = StrToStringId("page-words-shared");
      EXPECT_EQ(FindStringId("page-words-first"), first);
    }
    // The older scope may hold both words, so neither is gone yet.
    EXPECT_EQ(StringIdToStr(first), "page-words-first");
    EXPECT_EQ(StringIdToStr(shared), "page-words-shared");
  }
  EXPECT_EQ(FindStringId("page-words-first"), -1);
  EXPECT_EQ(FindStringId("page-words-shared"), -1);
  EXPECT_EQ(StringIdToStr(first), "");
  EXPECT_EQ(FindStringId("page-words-kept-for-good"), kept);
  EXPECT_EQ(FindStringId("div"), psid_div);

  // A freed id stands for the next new word.
  TLumoraStringIdScope again;
  const int32_t reused = StrToStringId("page-words-next");
  EXPECT_TRUE(reused == first || reused == shared);
  EXPECT_EQ(StringIdToStr(reused), "page-words-next");
}

TEST(PageWordsTest, AWordLookedUpInANewerScopeStaysWithIt) {
  auto newer = std::make_unique<TLumoraStringIdScope>();
  int32_t id = -1;
  {
    TLumoraStringIdScope older;
    id = StrToStringId("page-words-carried");
  }
  // Interned while the newer scope lived: it may hold the id too.
  EXPECT_EQ(FindStringId("page-words-carried"), id);
  newer.reset();
  EXPECT_EQ(FindStringId("page-words-carried"), -1);
}

// A page with 1,000 class names, 1,000 custom properties and 1,000 counters
// of its own, all on one element so that the page costs little to style.
std::string GeneratedPage(int page) {
  const std::string tag = std::to_string(page) + "-";
  std::string properties;
  std::string counters;
  std::string classes;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = tag + std::to_string(i);
    properties += "--v" + name + ":1;";
    counters += " k" + name;
    classes += " c" + name;
  }
  return "<html><head><style>i{" + properties + "counter-reset:" + counters +
         "}</style></head><body><i class='" + classes + "'></i></body></html>";
}

TEST(PageWordsTest, ThousandsOfPagesLeaveTheTableFlat) {
  int32_t afterFirstPages = 0;
  size_t bytesAfterFirstPages = 0;
  for (int page = 0; page < 1000; ++page) {
    const std::string last = std::to_string(page) + "-999";
    auto document = TLumoraDocument::CreateFromString(GeneratedPage(page), nullptr, "", "");
    for (const std::string& word : {"c" + last, "--v" + last, "k" + last})
      ASSERT_NE(FindStringId(word), -1) << word;
    document.reset();
    for (const std::string& word : {"c" + last, "--v" + last, "k" + last})
      ASSERT_EQ(FindStringId(word), -1) << word;
    if (page == 2) {
      afterFirstPages = StringIdCount();
      bytesAfterFirstPages = AllocatedBytes();
    }
    if (page > 2) {
      ASSERT_EQ(StringIdCount(), afterFirstPages) << "page " << page;
    }
  }
  // Each page brings about 40 KB of words; a thousand kept would be 40 MB.
  EXPECT_LT(AllocatedBytes(), bytesAfterFirstPages + 1024 * 1024);
}

}  // namespace
}  // namespace lumora
