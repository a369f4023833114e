/*
 * Finds the entries of a colour list whose name or colour repeats an earlier one, and later
 * deletes them. SearchDuplicates records each repeat with its position and its line; the caller
 * may prune or reorder that record through TDuplicateList, and DeleteDuplicateLines checks
 * position and line against the list again before it drops anything. The working list is not
 * edited in place: the deletion returns a new one.
 */
#include "colour/DuplicateSearch.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <set>

#include "colour/ColorListFiles.h"
#include "colour/ColorMath.h"
#include "colour/ColorTextForms.h"
#include "colour/ListLineFields.h"
#include "colour/Notations.h"

namespace tintwell {

namespace {

// Keys that sort neither before nor after each other are one key to the set, so texts the
// collation holds equal count as duplicates even when their bytes differ.
struct TSortKeyLess {
  bool operator()(const QCollatorSortKey& a, const QCollatorSortKey& b) const {
    return a.compare(b) < 0;
  }
};

}  // namespace

const TDuplicateEntry& TDuplicateList::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index (" + std::to_string(index) + ") out of bounds");
  return entries_[static_cast<std::size_t>(index)];
}

void TDuplicateList::Remove(std::vector<int> indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  // Erasing from the highest index down keeps the smaller ones valid. Repeats had to go first:
  // with {3, 3} the second pass would erase the entry that moved up from index 4.
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    if (*it >= 0 && *it < Count()) entries_.erase(entries_.begin() + *it);
  }
}

bool TDuplicateList::Move(int source, int target) {
  if (source < 0 || source >= Count() || target < 0 || target >= Count() || source == target)
    return false;
  TDuplicateEntry entry = std::move(entries_[static_cast<std::size_t>(source)]);
  entries_.erase(entries_.begin() + source);
  // The target counts in the list after the erase, so moving 0 to 2 in A B C D gives B C A D, and
  // a target of Count() - 1 inserts at the end.
  entries_.insert(entries_.begin() + target, std::move(entry));
  return true;
}

StringList TDuplicateList::Lines() const {
  StringList lines;
  for (const TDuplicateEntry& entry : entries_) lines.Add(entry.Line);
  return lines;
}

TDuplicateSearch SearchDuplicates(const StringList& work, int searchBy) {
  TDuplicateSearch search;
  // Equal ignoring case under the list collation, as a sorted string list
  // refusing duplicates would decide, without its quadratic inserts.
  std::set<QCollatorSortKey, TSortKeyLess> keys;
  for (int position = 0; position < work.Count(); ++position) {
    const std::string& line = work[position];
    const std::optional<TLineComponents> read = ReadLineComponents(line, search.Error);
    if (!read) break;
    const auto& [red, green, blue] = read->Numbers;
    const std::string_view name = TrimColorText(read->Fields.Name);
    const std::string key = searchBy == dsColor
                                ? ColorToHex(PackRGB(LowByte(red), LowByte(green), LowByte(blue)))
                                : std::string(name);
    // A first occurrence is inserted and stays unlisted. For a name search over Red, red, RED,
    // position 0 is kept and positions 1 and 2 are listed.
    if (keys.insert(TextSortKey(key)).second) continue;
    // Splitting took the quotes off the name, so it is quoted again; otherwise a "," in it would
    // read as the start of the value.
    search.Duplicates.Add(
        {QuoteListName(name) + "," + std::string(TrimColorText(read->Fields.Value)), position,
         line});
  }
  if (search.Found()) {
    search.StatusText = DuplicatesFoundText(search.Duplicates.Count(), searchBy);
    search.TitleText = DuplicatesTitleText(search.Duplicates.Count());
  } else {
    search.StatusText = kNothingFoundMessage;
  }
  return search;
}

TDuplicateDeletion DeleteDuplicateLines(const StringList& work, const TDuplicateList& duplicates) {
  // Lines are marked first and copied afterwards, so every position refers to the unshortened list
  // and the order of the entries does not matter.
  std::vector<bool> doomed(static_cast<std::size_t>(work.Count()), false);
  TDuplicateDeletion deletion;
  deletion.Lines.KeepByteOrderMarkOf(work);
  for (const TDuplicateEntry& entry : duplicates.Entries()) {
    // The range test has to come first, because the list may have become shorter since the search.
    const bool inPlace = entry.Position >= 0 && entry.Position < work.Count() &&
                         work[entry.Position] == entry.WorkLine;
    if (!inPlace) {
      ++deletion.Stale;
    } else if (!doomed[static_cast<std::size_t>(entry.Position)]) {
      // A second entry for the same position is neither deleted again nor counted as stale.
      doomed[static_cast<std::size_t>(entry.Position)] = true;
      ++deletion.Deleted;
    }
  }
  for (int line = 0; line < work.Count(); ++line) {
    if (!doomed[static_cast<std::size_t>(line)]) deletion.Lines.Add(work[line]);
  }
  return deletion;
}

TDuplicateRemoval CheckDuplicateRemoval(int selected, int count) {
  // Tested before the count, so 0 of 0 is NothingSelected and not AllSelected. Of 3 entries, 1 or
  // 2 may be removed after the question, 3 may not.
  if (selected <= 0) return TDuplicateRemoval::NothingSelected;
  if (selected >= count) return TDuplicateRemoval::AllSelected;
  return TDuplicateRemoval::Ask;
}

std::string DuplicatesFoundText(int count, int searchBy) {
  const char* suffix = searchBy == dsName ? " by Name" : searchBy == dsColor ? " by Color" : "";
  return std::to_string(count) + " duplicate Colors found" + suffix;
}

std::string DuplicatesTitleText(int count) {
  return "List Duplicate Colors " + std::to_string(count);
}

std::string RemoveDuplicatesQuestion(int selected) {
  return "Are you sure you want to delete " + std::to_string(selected) +
         " Color(s) from duplicate List?";
}

std::string DeleteDuplicatesQuestion(int count, std::string_view fileName) {
  return "Are you sure you want to delete " + std::to_string(count) +
         " Color(s) from Color List: " + std::string(fileName) + " ?";
}

std::string DuplicatesDeletedText(int count) {
  return "Found: " + std::to_string(count) + " duplicate Colors";
}

}  // namespace tintwell
