#pragma once

// An ordered list of byte strings with the behaviour the program's list code
// was written against: load and save with CR LF line ends, whole-text get and
// set, bounds-checked editing, and a sorted mode that refuses duplicates.

#include <QCollatorSortKey>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tintwell {

// Raised for an index outside the list or an edit that the sorted mode forbids.
class EStringListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Case-insensitive, locale-aware comparison (<0, 0, >0). Text that is not valid
// UTF-8 is compared as Latin-1, so 8-bit lists still order sensibly.
int CompareTextLocale(std::string_view a, std::string_view b);
// The same order precomputed: keys compare as their texts do, and far faster,
// so a long sort builds one key per item.
QCollatorSortKey TextSortKey(std::string_view text);

// Whether the bytes form well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Lists carry no declared code page: text that is not UTF-8 is taken as
// Latin-1, so every byte stays visible.
QString DecodeListText(std::string_view bytes);

// Largest file LoadFromFile reads unless told otherwise.
inline constexpr std::int64_t kDefaultLoadLimit = 64 * 1024 * 1024;

class StringList {
 public:
  StringList() = default;
  StringList(std::initializer_list<std::string> items);

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  // Checked access: EStringListError for an index outside 0..Count()-1.
  const std::string& Get(int index) const;
  const std::string& operator[](int index) const { return Get(index); }
  void Put(int index, std::string text);

  // Adds at the end, or at the sorted place in sorted mode. In sorted mode a
  // text equal (ignoring case) to an item already held is refused: the list
  // stays as it is and the result is -1.
  int Add(std::string text);
  void Insert(int index, std::string text);  // 0..Count()
  void Delete(int index);
  void Exchange(int index1, int index2);
  // Takes the item out of cur and puts it at target (both 0..Count()-1).
  void Move(int cur, int target);
  void Clear() { items_.clear(); }

  // First item equal to text under CompareTextLocale, or -1.
  int IndexOf(std::string_view text) const;
  // Binary search of a sorted list: true when found; index is the match or the
  // place where text would go.
  bool Find(std::string_view text, int& index) const;

  bool Sorted() const { return sorted_; }
  // Switching the sorted mode on sorts the items; duplicates already held stay.
  void SetSorted(bool sorted);

  // Every item followed by CR LF.
  std::string Text() const;
  // Splits at CR LF, LF or CR; a final line end adds no empty item. In sorted
  // mode each line is added as by Add, so duplicates are left out.
  void SetText(std::string_view text);

  // SetText for the bytes of a file. A leading UTF-8 byte-order mark (which
  // editors write) is no part of the first line: it is set aside and written
  // back by SaveToFile, so a list's first name never carries it and a load
  // and a save leave the file's bytes as they were.
  void SetFileText(std::string_view bytes);
  bool HasByteOrderMark() const { return byteOrderMark_; }
  // A list made from the lines of another (sorted, thinned) is saved to the
  // same file, so it takes that file's mark.
  void KeepByteOrderMarkOf(const StringList& source) { byteOrderMark_ = source.byteOrderMark_; }

  // Reads a regular file of at most maxBytes as SetFileText does; false (list
  // unchanged) otherwise.
  bool LoadFromFile(const std::string& fileName, std::int64_t maxBytes = kDefaultLoadLimit);
  // Atomic write of Text(), after the byte-order mark the file was read with;
  // false when the file could not be replaced.
  bool SaveToFile(const std::string& fileName) const;

  const std::vector<std::string>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  friend bool operator==(const StringList& a, const StringList& b) { return a.items_ == b.items_; }

 private:
  void CheckIndex(int index) const;
  void RefuseWhenSorted(const char* operation) const;
  void SortItems();

  std::vector<std::string> items_;
  bool sorted_ = false;
  bool byteOrderMark_ = false;
};

// Reads a whole regular file of at most maxBytes into bytes.
bool ReadFileBytes(const std::string& fileName, std::int64_t maxBytes, std::string& bytes);
// Replaces the file with bytes through a temporary file, so a failed write
// leaves the old file whole.
bool WriteFileAtomic(const std::string& fileName, std::string_view bytes);

}  // namespace tintwell
