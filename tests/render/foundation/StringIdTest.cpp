#include <gtest/gtest.h>

#include <string>

#include "render/foundation/StringId.h"

namespace lumora {
namespace {

TEST(StringId, FixedWordsHaveTheirIds) {
  struct Case {
    const char* word;
    int32_t id;
  } cases[] = {
      {"div", 37},
      {"DIV", 37},
      {"Div", 37},
      {"annotation-xml", 151},
      {"-tag-before", 152},
      {"before", 154},
      {"checked", 172},
      {"focus", 174},
      {"background", 175},
      {"background-color", 176},
      {"-lumora-border-spacing-x", 193},
      {"counter-increment", 332},
      {"deg", 333},
      {"linear-gradient", 340},
      {"repeating-linear-gradient", 341},
      {"supports", 351},
      {"monochrome", 371},
      {"", 372},
      {"*", 373},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToStringId(c.word), c.id) << c.word;
    EXPECT_EQ(FindStringId(c.word), c.id) << c.word;
  }
  EXPECT_EQ(EmptyStringId, 372);
  EXPECT_EQ(StarStringId, 373);
  EXPECT_EQ(StringIdToStr(37), "div");
  EXPECT_EQ(StringIdToStr(psid_background_color), "background-color");
}

TEST(StringId, MembersMatchTheirWords) {
  EXPECT_EQ(psid_div, 37);
  EXPECT_EQ(psid__tag_before, 152);
  EXPECT_EQ(psid__lumora_border_spacing_x, 193);
  EXPECT_EQ(psid_monochrome, 371);
  EXPECT_EQ(StringIdWord(psid__tag_after), "-tag-after");
  EXPECT_EQ(StringIdWord(psid_border_top_left_radius_x), "border-top-left-radius-x");
  for (int32_t id = 0; id < StringIdMemberCount; ++id) {
    const std::string word = StringIdWord(static_cast<TLumoraStringId>(id));
    EXPECT_EQ(StringIdToStr(id), word);
    EXPECT_EQ(FindStringId(word), id) << word;
  }
}

// Other tests of this process may have interned words before, so the ids are
// checked against the count found on entry, never against fixed numbers past
// the table; the words are ones no other test uses.
TEST(StringId, NewWordsGetTheNextIdsAndFoldOnlyAscii) {
  const int32_t first = StringIdCount();
  ASSERT_GE(first, 374);
  EXPECT_EQ(FindStringId("string-id-test-class"), -1);
  EXPECT_EQ(StringIdCount(), first) << "asking must not intern";
  EXPECT_EQ(StrToStringId("String-Id-Test-Class"), first);
  EXPECT_EQ(StrToStringId("string-id-test-second"), first + 1);
  EXPECT_EQ(StrToStringId("STRING-ID-TEST-CLASS"), first);
  EXPECT_EQ(StringIdToStr(first), "string-id-test-class");
  EXPECT_EQ(FindStringId("string-id-TEST-class"), first);
  // A hash taken once (for a prefetch) serves the lookup, in either case.
  EXPECT_EQ(StringIdHash("STRING-ID-TEST-SECOND"), StringIdHash("string-id-test-second"));
  EXPECT_EQ(StrToStringId("String-ID-Test-Second", StringIdHash("String-ID-Test-Second")),
            first + 1);
  EXPECT_EQ(StrToStringId("string-id-test-third", StringIdHash("string-id-test-third")), first + 2);
  EXPECT_EQ(StrToStringId("", StringIdHash("")), 372);

  const int32_t upper = StrToStringId("\xC3\x89t\xC3\xA9");  // Été
  const int32_t lower = StrToStringId("\xC3\xA9t\xC3\xA9");  // été
  EXPECT_NE(upper, lower);

  EXPECT_EQ(StringIdToStr(-1), "");
  EXPECT_EQ(StringIdToStr(StringIdCount()), "");
  EXPECT_EQ(StrToStringId(""), 372);
  EXPECT_EQ(StrToStringId("*"), 373);
}

}  // namespace
// The table grows many times over; every word keeps its id and its case folding.
TEST(StringId, ManyWordsKeepTheirIds) {
  const int32_t first = StringIdCount();
  for (int i = 0; i < 20000; ++i)
    ASSERT_EQ(StrToStringId("Many-Words-" + std::to_string(i)), first + i);
  for (int i = 0; i < 20000; i += 7) {
    EXPECT_EQ(FindStringId("many-words-" + std::to_string(i)), first + i);
    EXPECT_EQ(StringIdToStr(first + i), "many-words-" + std::to_string(i));
  }
  EXPECT_EQ(FindStringId("many-words-20000"), -1);
  EXPECT_EQ(FindStringId("div"), psid_div);
}

}  // namespace lumora
