#pragma once

// The list editor's duplicate search: which entries of the working copy repeat
// the name, or the colour, of an earlier entry; the list of them the user
// prunes and reorders; and their checked deletion from the working copy.

#include <string>
#include <string_view>
#include <vector>

#include "colour/StringList.h"

namespace tintwell {

// Item indexes of `rgSearchDuplicates`.
enum TDuplicateSearchBy : int { dsName = 0, dsColor = 1 };

struct TDuplicateEntry {
  // What the list shows and saves: the trimmed name (quoted when it holds ","
  // or a double quote), ",", the trimmed value.
  std::string Line;
  // Where the duplicate stood in the working copy at the search, and the line
  // it was then: a deletion removes it only while that still holds.
  int Position = 0;
  std::string WorkLine;
};

// The entries of the "Duplicate Colors" page. Positions belong to their
// entries, so removing or moving an entry takes its position along.
class TDuplicateList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  const TDuplicateEntry& operator[](int index) const;
  const std::vector<TDuplicateEntry>& Entries() const { return entries_; }

  void Add(TDuplicateEntry entry) { entries_.push_back(std::move(entry)); }
  void Clear() { entries_.clear(); }
  // Removes the entries at the given indexes; indexes outside the list and
  // repeats are ignored.
  void Remove(std::vector<int> indexes);
  // A drop of entry source on entry target: the entry moves to the target
  // index. False, and nothing changes, when either is no entry or they are the same.
  bool Move(int source, int target);
  // One entry a line: the list is itself a colour list.
  StringList Lines() const;

 private:
  std::vector<TDuplicateEntry> entries_;
};

struct TDuplicateSearch {
  TDuplicateList Duplicates;
  // The message of a line that stopped the search (no value field, or a
  // component that is no integer); the entries found before it stay.
  std::string Error;
  // `lbFileName1`: "Nothing found", or the count and what was searched.
  std::string StatusText;
  // `BCLabel2`: "List Duplicate Colors N"; empty when nothing was found, so
  // the title keeps what it showed.
  std::string TitleText;
  // Something was found: show the page and enable `btnDeleteDupColors`.
  bool Found() const { return !Duplicates.Empty(); }
};

// In each group of lines with equal keys (ignoring case) the first stays
// unlisted and every later one is listed, in working-copy order. The key is
// the trimmed name (searchBy dsName or any index but dsColor) or the colour's
// six hexadecimal digits (dsColor); each line's colour is read in both modes.
TDuplicateSearch SearchDuplicates(const StringList& work, int searchBy);

struct TDuplicateDeletion {
  StringList Lines;  // the working copy without the listed lines
  int Deleted = 0;
  // Entries whose position no longer holds the line recorded at the search:
  // the working copy changed since, and such entries delete nothing.
  int Stale = 0;
};

// The working copy without the lines the duplicate list names. Only a line
// that is still where the search found it is deleted, so no other line is
// ever lost.
TDuplicateDeletion DeleteDuplicateLines(const StringList& work, const TDuplicateList& duplicates);

// What "Delete selected Colors ..." does with a selection of `selected` of
// `count` entries.
enum class TDuplicateRemoval {
  NothingSelected,  // show kSelectColorsToRemoveMessage
  AllSelected,      // show kCannotRemoveAllMessage, then select the first entry only
  Ask,              // ask RemoveDuplicatesQuestion(selected)
};
TDuplicateRemoval CheckDuplicateRemoval(int selected, int count);

inline constexpr std::string_view kNothingFoundMessage = "Nothing found";
inline constexpr std::string_view kSelectColorsToRemoveMessage =
    "Select one or more Colors to remove from duplicate List";
inline constexpr std::string_view kCannotRemoveAllMessage = "You cannot remove all Colors";

// "3 duplicate Colors found by Name".
std::string DuplicatesFoundText(int count, int searchBy);
// "List Duplicate Colors 3".
std::string DuplicatesTitleText(int count);
// The question before removing entries from the duplicate list.
std::string RemoveDuplicatesQuestion(int selected);
// The question before deleting the listed lines from the list file named fileName.
std::string DeleteDuplicatesQuestion(int count, std::string_view fileName);
// `lbFileName1` after the deletion: "Found: 0 duplicate Colors".
std::string DuplicatesDeletedText(int count);

}  // namespace tintwell
