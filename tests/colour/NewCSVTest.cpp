/*
 * Checks how TNewCSV cuts a text into fields for a given separator and quote character. A table
 * drives the splitting rules, one case per run, and two plain tests reuse a single splitter for
 * several texts. Separator and DQ are set before SetSourceString, which does the split; FieldList
 * and FieldCount then show its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/NewCSV.h"

namespace tintwell {
namespace {

struct SplitCase {
  std::string separator;
  char quote;
  std::string text;
  std::vector<std::string> fields;
};

class NewCSVSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(NewCSVSplit, GivesTheFields) {
  const SplitCase& c = GetParam();
  TNewCSV csv;
  csv.Separator = c.separator;
  csv.DQ = c.quote;
  csv.SetSourceString(c.text);
  EXPECT_EQ(csv.SourceString(), c.text);
  EXPECT_EQ(csv.FieldList().Items(), c.fields);
  EXPECT_EQ(csv.FieldCount, static_cast<int>(c.fields.size()));
}

// Inside quotes the separator is plain text and a doubled quote yields one quote, while an
// unclosed quote runs to the end of the text. A separator that is empty or two characters long
// splits nothing here, yet with ",," the quotes are still dropped, so the whole text becomes the
// one field a,,bx.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewCSVSplit,
    testing::Values(
        SplitCase{",", '"', "", {""}},
        SplitCase{",", '"', "Snow,255 250 250", {"Snow", "255 250 250"}},
        SplitCase{" ", '"', "255 250 250", {"255", "250", "250"}},
        SplitCase{",", '"', "a,b,", {"a", "b", ""}}, SplitCase{",", '"', ",,", {"", "", ""}},
        SplitCase{" ", '"', "a  b", {"a", "", "b"}}, SplitCase{",", '\'', "'a,b',c", {"a,b", "c"}},
        SplitCase{",", '\'', "'say ''hi''',x", {"say 'hi'", "x"}},
        SplitCase{",", '"', "\"a,b,c", {"a,b,c"}},
        SplitCase{",", '"', "ab\"c,d\"e,f", {"abc,de", "f"}},
        // A doubled quote outside quotes toggles twice and keeps nothing.
        SplitCase{",", '"', "a\"\"b,c", {"ab", "c"}}, SplitCase{",,", '"', "a,,b\"x\"", {"a,,bx"}},
        SplitCase{"", '"', "a,b", {"a,b"}},
        SplitCase{"/", '"', "\"Red, dark\",1 2 3/x", {"Red, dark,1 2 3", "x"}}));

TEST(NewCSV, StartsWithOneEmptyFieldAndResplitsFromScratch) {
  TNewCSV csv;
  EXPECT_EQ(csv.FieldCount, 1);
  EXPECT_EQ(csv.FieldList().Items(), std::vector<std::string>{""});
  csv.SetSourceString("a,b,c");
  csv.Separator = " ";
  csv.SetSourceString("x y");
  EXPECT_EQ(csv.FieldList().Items(), (std::vector<std::string>{"x", "y"}));
}

// Callers re-split the stored text with another separator; the text handed in
// may be the very string the splitter keeps.
TEST(NewCSV, ResplitsItsOwnSourceString) {
  TNewCSV csv;
  csv.SetSourceString("Snow,255 250 250 and a text long enough to live on the heap");
  csv.Separator = " ";
  csv.SetSourceString(csv.SourceString());
  EXPECT_EQ(csv.FieldCount, 13);
  EXPECT_EQ(csv.FieldList()[0], "Snow,255");
  // The view points into the splitter's own string, so the text has to be taken over before that
  // storage is overwritten. Skipping 5 characters passes "Snow,", and the next 11 are "255 250
  // 250".
  csv.SetSourceString(std::string_view(csv.SourceString()).substr(5, 11));
  EXPECT_EQ(csv.FieldList().Items(), (std::vector<std::string>{"255", "250", "250"}));
}

}  // namespace
}  // namespace tintwell
