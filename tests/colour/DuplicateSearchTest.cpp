// The duplicate search, the duplicate list and the checked deletion.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "colour/ColorListFiles.h"
#include "colour/DuplicateSearch.h"
#include "colour/ListSorting.h"

namespace tintwell {
namespace {

using Lines = std::vector<std::string>;

Lines EntryLines(const TDuplicateSearch& search) { return search.Duplicates.Lines().Items(); }

// A position is the index of the line in the searched list, not in the list of duplicates. The
// deletion later relies on it.
std::vector<int> Positions(const TDuplicateSearch& search) {
  std::vector<int> positions;
  for (const TDuplicateEntry& entry : search.Duplicates.Entries())
    positions.push_back(entry.Position);
  return positions;
}

TEST(DuplicateSearchTest, PartExamplesByNameAndByColor) {
  struct Case {
    StringList work;
    int searchBy;
    Lines listed;
    std::vector<int> positions;
  };
  // The first line of a group is not listed, just the later ones. Names are compared without
  // letter case and without blanks at their ends, and are listed trimmed. A channel keeps its low
  // byte, so 256 0 0 counts as black and makes the real black line its duplicate. The byte C9 is
  // the Latin-1 form of the accented capital and matches the UTF-8 name in the first line.
  const Case cases[] = {
      {{"Red,255 0 0", "red ,255 0 0"}, dsName, {"red,255 0 0"}, {1}},
      {{"Red,255 0 0", "red ,255 0 0"}, dsColor, {"red,255 0 0"}, {1}},
      {{"Navy,0 0 128", "Dark Blue,0 0 128"}, dsName, {}, {}},
      {{"Navy,0 0 128", "Dark Blue,0 0 128"}, dsColor, {"Dark Blue,0 0 128"}, {1}},
      {{"a,1 1 1", "b,2 2 2", "A,3 3 3", "c,4 4 4", " a ,5 5 5"},
       dsName,
       {"A,3 3 3", "a,5 5 5"},
       {2, 4}},
      {{"wrap,256 0 0", "black,0 0 0"}, dsColor, {"black,0 0 0"}, {1}},
      // Any index but Color searches by name.
      {{"x,1 2 3", "X,9 9 9"}, 7, {"X,9 9 9"}, {1}},
      // Only letter case is ignored: accents and punctuation make other names;
      // a Latin-1 line is read as Latin-1.
      {{"Caf\xc3\xa9,1 1 1", "Cafe,2 2 2", "Caf\xc3\xa8,3 3 3", "CAF\xc9,4 4 4", "Dark-Blue,5 5 5",
        "DarkBlue,6 6 6", "Dark Blue,7 7 7"},
       dsName,
       {"CAF\xc9,4 4 4"},
       {3}},
      // A listed name with "," or '"' stays one field.
      {{"\"a,b\",1 2 3", "\"A,B\",4 5 6 "}, dsName, {"\"A,B\",4 5 6"}, {1}},
  };
  for (const Case& c : cases) {
    const TDuplicateSearch search = SearchDuplicates(c.work, c.searchBy);
    EXPECT_EQ(EntryLines(search), c.listed) << c.work.Text();
    EXPECT_EQ(Positions(search), c.positions) << c.work.Text();
    EXPECT_TRUE(search.Error.empty());
    // What is listed must itself read as a list line, which fails if a name with a comma loses its
    // quotes.
    for (const std::string& line : EntryLines(search)) EXPECT_TRUE(IsColorListLine(line)) << line;
  }
}

TEST(DuplicateSearchTest, TextsForTheDuplicatesPage) {
  const StringList work{"a,1 1 1", "a,2 2 2", "a,3 3 3", "a,4 4 4"};
  TDuplicateSearch byName = SearchDuplicates(work, dsName);
  ASSERT_TRUE(byName.Found());
  // Four equal names give three duplicates, since the first one stays.
  EXPECT_EQ(byName.StatusText, "3 duplicate Colors found by Name");
  EXPECT_EQ(byName.TitleText, "List Duplicate Colors 3");

  const TDuplicateSearch byColor = SearchDuplicates(work, dsColor);
  EXPECT_FALSE(byColor.Found());
  EXPECT_EQ(byColor.StatusText, "Nothing found");
  EXPECT_EQ(byColor.TitleText, "");
  EXPECT_EQ(DuplicatesFoundText(2, dsColor), "2 duplicate Colors found by Color");
  // An index that is neither Name nor Color gives the text without an ending.
  EXPECT_EQ(DuplicatesFoundText(2, 5), "2 duplicate Colors found");

  EXPECT_EQ(RemoveDuplicatesQuestion(2),
            "Are you sure you want to delete 2 Color(s) from duplicate List?");
  EXPECT_EQ(DeleteDuplicatesQuestion(3, "web.kll"),
            "Are you sure you want to delete 3 Color(s) from Color List: web.kll ?");
  EXPECT_EQ(DuplicatesDeletedText(0), "Found: 0 duplicate Colors");
}

TEST(DuplicateSearchTest, BrokenLineStopsTheSearchKeepingWhatWasFound) {
  const StringList work{"a,1 1 1", "a,2 2 2", "b,1 x 1", "b,3 3 3", "b,4 4 4"};
  const TDuplicateSearch search = SearchDuplicates(work, dsName);
  // The third line stops the search, so the "b" pair after it is not reported, while the pair
  // found before it stays in the result. A caller can therefore have entries and an error at the
  // same time.
  EXPECT_EQ(search.Error, "\"x\" is an invalid integer");
  EXPECT_EQ(EntryLines(search), (Lines{"a,2 2 2"}));
  EXPECT_EQ(search.StatusText, "1 duplicate Colors found by Name");
  EXPECT_EQ(SearchDuplicates(StringList{"name only"}, dsName).Error,
            "List index (1) out of bounds");
}

TEST(DuplicateSearchTest, PruningAndReorderingCarryThePositions) {
  const StringList work{"a,1 1 1", "a,2 2 2", "a,3 3 3", "a,4 4 4", "a,5 5 5", "a,6 6 6"};
  TDuplicateSearch search = SearchDuplicates(work, dsName);
  TDuplicateList& list = search.Duplicates;
  ASSERT_EQ(list.Count(), 5);
  // A move onto itself and a move to index 5, one past the last entry, are both refused and leave
  // the order alone.
  EXPECT_FALSE(list.Move(2, 2));
  EXPECT_FALSE(list.Move(1, 5));
  // The entry is taken out first and then put in at index 3, so positions 1 2 3 4 5 become 2 3 4 1
  // 5.
  EXPECT_TRUE(list.Move(0, 3));
  EXPECT_EQ(Positions(search), (std::vector<int>{2, 3, 4, 1, 5}));
  // The indexes mean the list as it was before the call, so dropping 0 does not shift 4. The
  // repeated 4 counts once, and 99 and -1 are ignored.
  list.Remove({4, 0, 4, 99, -1});
  EXPECT_EQ(Positions(search), (std::vector<int>{3, 4, 1}));

  // The deletion's question names 3, and exactly those 3 lines leave.
  const TDuplicateDeletion deletion = DeleteDuplicateLines(work, list);
  EXPECT_EQ(deletion.Deleted, 3);
  EXPECT_EQ(deletion.Lines.Items(), (Lines{"a,1 1 1", "a,3 3 3", "a,6 6 6"}));

  EXPECT_EQ(CheckDuplicateRemoval(0, 3), TDuplicateRemoval::NothingSelected);
  // Selecting everything is a case of its own and does not lead to the ordinary question.
  EXPECT_EQ(CheckDuplicateRemoval(3, 3), TDuplicateRemoval::AllSelected);
  EXPECT_EQ(CheckDuplicateRemoval(2, 3), TDuplicateRemoval::Ask);
}

TEST(DuplicateSearchTest, StalePositionsDeleteNothing) {
  StringList work{"b,1 1 1", "a,2 2 2", "b,3 3 3", "c,4 4 4"};
  const TDuplicateSearch search = SearchDuplicates(work, dsName);
  ASSERT_EQ(Positions(search), (std::vector<int>{2}));
  // A sort after the search moves "b,3 3 3" away from position 2.
  bool nameAZ = false;
  SortByName(work, work, nameAZ);
  // Position 2 now holds the group's other line. Deleting by position alone would remove a line
  // that was not listed.
  ASSERT_EQ(work[2], "b,1 1 1");
  const TDuplicateDeletion deletion = DeleteDuplicateLines(work, search.Duplicates);
  // The deletion compares the line at the position with the entry. One that no longer fits is
  // counted as stale and the line is kept.
  EXPECT_EQ(deletion.Deleted, 0);
  EXPECT_EQ(deletion.Stale, 1);
  EXPECT_EQ(deletion.Lines, work);

  // Searching by name then by colour: only the second search's list counts.
  const StringList list{"x,1 1 1", "x,2 2 2", "y,1 1 1"};
  SearchDuplicates(list, dsName);
  const TDuplicateSearch byColor = SearchDuplicates(list, dsColor);
  // The colour search lists "y,1 1 1" alone, so both "x" lines stay although the earlier search by
  // name had listed the second.
  EXPECT_EQ(DeleteDuplicateLines(list, byColor.Duplicates).Lines.Items(),
            (Lines{"x,1 1 1", "x,2 2 2"}));
}

TEST(DuplicateSearchTest, RandomListsLoseExactlyTheListedLines) {
  // The fixed seed gives the same sequence of numbers in each run, so a failure can be repeated.
  std::mt19937 random(24);
  for (int round = 0; round < 8; ++round) {
    const int count = static_cast<int>(random() % 2000) + 1;
    StringList work;
    for (int i = 0; i < count; ++i) {
      // Nine first characters and 40 numbers mix letter case, blanks, commas and quotes. Ignoring
      // case and outer blanks, about 240 names remain for up to 2000 lines, so a long list is full
      // of duplicates.
      const std::string name =
          std::string(1, "abcABC ,\""[random() % 9]) + std::to_string(random() % 40);
      // Each channel is 0, 127 or 254, which leaves 27 colours and makes matches by colour common
      // as well.
      const auto channel = [&random] { return static_cast<std::uint8_t>(random() % 3 * 127); };
      work.Add(ColorListLine(name, channel(), channel(), channel()));
    }
    // The rounds alternate between the two kinds of search.
    const int searchBy = static_cast<int>(round % 2);
    TDuplicateSearch search = SearchDuplicates(work, searchBy);
    // Prune a few at random so the deletion sees a partial list.
    std::vector<int> drop;
    for (int i = 0; i < search.Duplicates.Count(); ++i) {
      if (random() % 4 == 0) drop.push_back(i);
    }
    search.Duplicates.Remove(drop);

    std::set<int> listed;
    for (const TDuplicateEntry& entry : search.Duplicates.Entries()) listed.insert(entry.Position);
    // The expected list is built directly from the positions, independently of
    // DeleteDuplicateLines.
    StringList expected;
    for (int i = 0; i < work.Count(); ++i) {
      if (!listed.count(i)) expected.Add(work[i]);
    }
    const TDuplicateDeletion deletion = DeleteDuplicateLines(work, search.Duplicates);
    ASSERT_EQ(deletion.Lines, expected);
    ASSERT_EQ(deletion.Deleted, static_cast<int>(listed.size()));

    // Each group keeps its first line, so a new search lists just the pruned entries.
    EXPECT_EQ(SearchDuplicates(expected, searchBy).Duplicates.Count(),
              static_cast<int>(drop.size()));
  }
}

}  // namespace
}  // namespace tintwell
