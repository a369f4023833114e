/*
 * Exercises the UTF-8 walkers and the ASCII string helpers, mostly through tables of inputs and
 * results run by one loop per test. The decoders take a byte position by reference, and how far it
 * moved is checked along with the code point. Two decoding styles are kept apart: a lenient one
 * that trusts the lead byte, and a validating one that gives U+FFFD and moves a single byte on
 * ill-formed input. The case helpers fold only ASCII letters.
 */
#include <gtest/gtest.h>

#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"

namespace lumora {
namespace {

// The lead byte sets the length, and the low six bits of each following byte are added without a
// check. For C3 41 that is (3 << 6) | 1 = 0xC1. When E2 82 is cut off, the last six bits stay
// zero: (2 << 12) | (2 << 6) = 0x2080, and the position stops at the end of the text.
TEST(Utf8, NextCodePointDecodesLenientlyAndNeverFails) {
  struct Case {
    std::string bytes;
    char32_t expected;
    size_t advance;
  } cases[] = {
      {"A", 0x41, 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\x80", 0xFFFD, 1},
      {"\xFF", 0xFFFD, 1},
      {"\xC3", 0xC0, 1},  // cut off: missing bits count as zero
      {"\xC3"
       "A",
       0xC1, 2},                           // trail byte not checked
      {std::string("\xC0\x80", 2), 0, 2},  // overlong zero
      {"\xED\xA0\x80", 0xD800, 3},         // encoded surrogate
      {"\xE2\x82", 0x2080, 2},
      {"\xF0\x9F", 0x1F000, 2},
  };
  for (const Case& c : cases) {
    size_t position = 0;
    EXPECT_EQ(Utf8NextCodePoint(c.bytes, position), c.expected) << c.bytes;
    EXPECT_EQ(position, c.advance) << c.bytes;
  }
}

// An overlong zero also decodes to 0, so the result alone does not mark the end; the unmoved
// position does. A walk therefore has to compare its position with the length.
TEST(Utf8, NextCodePointAtOrPastTheEndGivesNothing) {
  struct Case {
    std::string bytes;
    size_t position;
  } cases[] = {{"", 0}, {"", 3}, {"A", 1}, {"A", 9}, {"\xC3\xA9", 2}};
  for (const Case& c : cases) {
    size_t position = c.position;
    EXPECT_EQ(Utf8NextCodePoint(c.bytes, position), 0u) << c.bytes << " at " << c.position;
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(Utf8NextCodePointValid(c.bytes, position), 0u) << c.bytes << " at " << c.position;
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(Utf8WellFormedLength(c.bytes, c.position), 0u) << c.bytes << " at " << c.position;
  }
}

// Moving one byte after a bad sequence lets the walk resume at the next byte. For C3 22 it reports
// U+FFFD and stops at 1, so the quote is read next as itself.
TEST(Utf8, ValidWalkTakesIllFormedBytesOneAtATime) {
  struct Case {
    std::string bytes;
    size_t from;
    char32_t expected;
    size_t to;
  } cases[] = {
      {"a\xC3\xA9", 1, 0xE9, 3},
      {"a\xC3", 1, 0xFFFD, 2},             // lead byte cut off at the end
      {"a\xE2\x82", 1, 0xFFFD, 2},         // three-byte form cut off at the end
      {"\xC3\"", 0, 0xFFFD, 1},            // the quote after it is not swallowed
      {"x\x80", 1, 0xFFFD, 2},             // stray continuation byte at the end
      {"\xED\xA0\x80", 0, 0xFFFD, 1},      // encoded surrogate
      {"\xF4\x90\x80\x80", 0, 0xFFFD, 1},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    size_t position = c.from;
    EXPECT_EQ(Utf8NextCodePointValid(c.bytes, position), c.expected) << c.bytes;
    EXPECT_EQ(position, c.to) << c.bytes;
  }
  // The length is 0 for an ill-formed sequence as well as at the end, so 0 does not tell the two
  // apart.
  EXPECT_EQ(Utf8WellFormedLength("a\xC3\xA9", 1), 2u);
  EXPECT_EQ(Utf8WellFormedLength("a\xC3", 1), 0u);
}

// The step goes back over continuation bytes until it meets another kind of byte or the start.
// From 4 in "a" plus E2 82 AC it passes AC and 82 and stops on E2 at 1.
TEST(Utf8, PrevCodePointStepsBackOverOneCodePoint) {
  struct Case {
    std::string bytes;
    size_t from, to;
  } cases[] = {
      {"a\xE2\x82\xAC", 4, 1},
      {"a\xE2\x82\xAC", 1, 0},
      {"a\xE2\x82\xAC", 0, 0},  // at the start it stays
      {"a\xE2\x82\xAC", 9, 1},  // past the end: steps back from the end
      {"", 0, 0},
      {"", 2, 0},
      {"\x80\x80", 2, 0},   // continuation bytes only: back to the start
      {"a\xE2\x82", 3, 1},  // a sequence cut off at the end is one step
      {"ab\x80", 3, 1},     // a stray continuation byte joins the byte before
  };
  for (const Case& c : cases) {
    size_t position = c.from;
    Utf8PrevCodePoint(c.bytes, position);
    EXPECT_EQ(position, c.to) << c.bytes << " from " << c.from;
  }
}

// The values sit on both sides of each change in encoded length: 0x7F and 0x80, 0x7FF and 0x800,
// 0xFFFF and 0x10000. Surrogates and values past 0x10FFFF add nothing, not even U+FFFD.
TEST(Utf8, AppendWritesValidFormsAndDropsTheRest) {
  struct Case {
    char32_t cp;
    std::string expected;
  } cases[] = {
      {0, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, ""},
      {0xDFFF, ""},
      {0x110000, ""},
      {0xFFFFFFFF, ""},
  };
  for (const Case& c : cases) {
    // Starting from "x" shows that earlier text is kept, also when the code point is dropped.
    std::string text = "x";
    Utf8AppendCodePoint(text, c.cp);
    EXPECT_EQ(text, "x" + c.expected) << std::hex << static_cast<uint32_t>(c.cp);
  }
}

// Each rejected byte gets its own EF BF BD. The surrogate ED A0 80 becomes three of them, because
// after ED is refused, A0 and 80 are stray continuation bytes.
TEST(Utf8, AppendValidReplacesIllFormedSequences) {
  struct Case {
    std::string bytes, expected;
  } cases[] = {
      {"plain \xC3\xA9\xF0\x9F\x98\x80", "plain \xC3\xA9\xF0\x9F\x98\x80"},
      {"a\x80z", "a\xEF\xBF\xBDz"},
      {"\xC3", "\xEF\xBF\xBD"},
      {std::string("\xC0\x80", 2), "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string out;
    Utf8AppendValid(out, c.bytes);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(StrUtils, TrimAndCaseHelpers) {
  EXPECT_EQ(TrimChars("  a b  ", " "), "a b");
  EXPECT_EQ(TrimChars("   ", " "), "");
  // With an empty set of characters nothing is trimmed.
  EXPECT_EQ(TrimChars(" a ", ""), " a ");
  EXPECT_EQ(TrimChars("'\"x\"'", "\"'"), "x");
  EXPECT_EQ(LowerCaseAscii("AbC-\xC3\x89"), "abc-\xC3\x89");
  EXPECT_EQ(LowerAsciiChar('Q'), 'q');
  // '[' comes right after 'Z' in ASCII, so it catches a range check that is off by one.
  EXPECT_EQ(LowerAsciiChar('['), '[');
  EXPECT_TRUE(SameTextAscii("Display", "dISPLAY"));
  EXPECT_FALSE(SameTextAscii("\xC3\x89", "\xC3\xA9"));
  EXPECT_FALSE(SameTextAscii("ab", "abc"));
  // Only the first argument is folded; the second has to be lower case already, or the match
  // fails.
  EXPECT_TRUE(SameAsLowerAscii("NONE", "none"));
  EXPECT_FALSE(SameAsLowerAscii("none", "NONE"));
}

// A negative index counts from the end, so -1 in "abc" is the c and -4 falls before the start. An
// index equal to the length is valid but matches only the empty string.
TEST(StrUtils, SubstringTests) {
  struct Case {
    std::string s;
    int32_t index;
    std::string sub;
    bool expected;
  } hasSubstrAt[] = {
      {"abc", 0, "a", true},  {"abc", 1, "bc", true},  {"abc", 0, "", true},
      {"abc", 3, "", true},  // the end
      {"abc", 4, "", false},  {"abc", 2, "cd", false}, {"abc", -1, "c", true},
      {"abc", -3, "a", true}, {"abc", -4, "a", false}, {"", 0, "", true},
      {"", 0, "a", false},    {"", -1, "", false},
  };
  for (const Case& c : hasSubstrAt)
    EXPECT_EQ(HasSubstrAt(c.s, c.index, c.sub), c.expected)
        << c.s << " " << c.index << " " << c.sub;
  // The length given must equal that of the compared text and fit inside the string. Unlike
  // HasSubstrAt, a negative index is refused here.
  EXPECT_TRUE(SameSubstr("abcdef", 1, 3, "bcd"));
  EXPECT_TRUE(SameSubstr("abc", 0, 1, "a"));
  EXPECT_TRUE(SameSubstr("abc", 3, 0, ""));
  EXPECT_FALSE(SameSubstr("abcdef", 1, 2, "bcd"));
  EXPECT_FALSE(SameSubstr("abc", 1, 3, "bcd"));
  EXPECT_FALSE(SameSubstr("abc", -1, 1, "a"));
  EXPECT_FALSE(SameSubstr("abc", 4, 0, ""));
}

TEST(StrUtils, DelimitedListsAndBrackets) {
  EXPECT_EQ(IndexInDelimitedList("inline", "none;block;inline", -1, ';'), 2);
  EXPECT_EQ(IndexInDelimitedList("Block", "none;block;inline", 7, ';'), 7);
  // Empty items take up a position, so b is at 2, yet searching for an empty word finds nothing.
  EXPECT_EQ(IndexInDelimitedList("b", "a;;b", -1, ';'), 2);
  EXPECT_EQ(IndexInDelimitedList("", "a;;b", -1, ';'), -1);
  EXPECT_EQ(IndexInDelimitedList("a", "", -1, ';'), -1);
  EXPECT_EQ(IndexInDelimitedList("", "a;", -1, ';'), -1);
  EXPECT_EQ(IndexInDelimitedList("bloc", "none;block", -1, ';'), -1);
  EXPECT_TRUE(IsInDelimitedList("none", "none;block", ';'));
  EXPECT_FALSE(IsInDelimitedList("x", "none;block", ';'));

  EXPECT_EQ(FindClosingBracket("(a(b)c)d", 0, '(', ')'), 6);
  // Counting starts at the bracket on the given index, so from 2 the inner pair closes at 4, while
  // from 0 the nested pair is skipped and the match is at 6.
  EXPECT_EQ(FindClosingBracket("(a(b)c)d", 2, '(', ')'), 4);
  EXPECT_EQ(FindClosingBracket("()", 0, '(', ')'), 1);
  EXPECT_EQ(FindClosingBracket("(a(b", 0, '(', ')'), -1);
  EXPECT_EQ(FindClosingBracket("()", 2, '(', ')'), -1);
  EXPECT_EQ(FindClosingBracket("()", 9, '(', ')'), -1);
  EXPECT_EQ(FindClosingBracket("()", -1, '(', ')'), -1);
  EXPECT_EQ(FindClosingBracket("", 0, '(', ')'), -1);
  EXPECT_EQ(LeadingDigits("123px"), "123");
  EXPECT_EQ(LeadingDigits("px"), "");
  EXPECT_EQ(LeadingDigits("42"), "42");
  EXPECT_EQ(LeadingDigitsAndDots("1.5.2em"), "1.5.2");
}

// Delimiters are dropped and runs of them give no empty items; kept characters become items of
// their own, except inside a quoted or bracketed run. Brackets nest, and a run left open extends
// to the end of the text. With neither delimiters nor kept characters nothing is added at all.
TEST(StrUtils, SplitStringKeepsQuotedRunsWhole) {
  struct Case {
    std::string s, delims, kept, quotes;
    std::vector<std::string> expected;
  } cases[] = {
      {"a  b", " ", "", "", {"a", "b"}},
      {"f(a, b) c", " ", ",", "(", {"f(a, b)", "c"}},
      {"a,b", "", ",", "", {"a", ",", "b"}},
      {"a b,", " ", ",", "", {"a", "b", ","}},
      {"x \"p q\" y", " ", "", "\"", {"x", "\"p q\"", "y"}},
      {"x \"p q", " ", "", "\"", {"x", "\"p q"}},
      {"f(g(1 2) 3) h", " ", "", "(", {"f(g(1 2) 3)", "h"}},
      {"f(1 2", " ", "", "(", {"f(1 2"}},
      {"a(1)(2 3) b", " ", "", "(", {"a(1)(2 3)", "b"}},
      {"", " ", "", "", {}},
      {"a b", "", "", "", {}},
  };
  for (const Case& c : cases) {
    // The list starts with an item to show that SplitString appends and does not clear.
    std::vector<std::string> list{"kept"};
    SplitString(c.s, list, c.delims, c.kept, c.quotes);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(list, expected) << c.s;
  }
}

}  // namespace
}  // namespace lumora
