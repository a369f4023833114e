/*
 * Holds lists of text lines and moves them between memory and disk. A load reads the file's bytes,
 * sets a leading mark aside and splits the rest into items; a save joins the items, puts the mark
 * back and replaces the file in one step. Ordering and lookup decode both sides to QString and go
 * through one collator, so searching, sorted insertion and sorting agree on which items are equal.
 * The sorted flag decides whether Add and IndexOf search by halves, which works only on items
 * already in the collator's order.
 */
#include "colour/StringList.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QString>
#include <algorithm>

namespace tintwell {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const QCollator& CaseInsensitiveCollator() {
  // Building a collator is costly; one per thread keeps comparisons cheap. One
  // fixed locale, so a sorted list comes out the same for every user.
  thread_local const QCollator collator = [] {
    QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

}  // namespace

QString DecodeListText(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return IsValidUtf8(bytes) ? QString::fromUtf8(bytes.data(), size)
                            : QString::fromLatin1(bytes.data(), size);
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length;
    std::uint32_t code;
    // C0 and C1 could only start overlong forms, and leads from F5 up only codes above 0x10FFFF,
    // so all of them fall through to the refusal.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // Checked before the inner loop, so a sequence cut off by the end of the text is refused and
    // never read past.
    if (text.size() - i < static_cast<std::size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong two-byte forms are already out by their lead byte. E0 80 80 decodes to 0, below
    // 0x800, and is refused here; ED A0 80 decodes to 0xD800, a surrogate, and is refused by the
    // next test.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

int CompareTextLocale(std::string_view a, std::string_view b) {
  const int result = CaseInsensitiveCollator().compare(DecodeListText(a), DecodeListText(b));
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QCollatorSortKey TextSortKey(std::string_view text) {
  return CaseInsensitiveCollator().sortKey(DecodeListText(text));
}

bool ReadFileBytes(const std::string& fileName, std::int64_t maxBytes, std::string& bytes) {
  const QString name = QString::fromUtf8(fileName);
  const QFileInfo info(name);
  if (!info.isFile() || info.size() > maxBytes) return false;
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A read reserves all it asks for, so ask for what the file holds, not for
  // the cap. The file may grow after the check (and files under /proc report
  // no size): read on in small steps, never past the cap.
  QByteArray data;
  qint64 request = info.size() + 1;
  while (data.size() <= maxBytes) {
    // One byte more than the cap may be read, so that a file that outgrew it shows: with maxBytes
    // 10, an eleventh byte ends the loop and fails the test below.
    const QByteArray chunk = file.read(std::min(request, maxBytes + 1 - data.size()));
    if (chunk.isEmpty()) break;
    data += chunk;
    request = 64 * 1024;
  }
  if (data.size() > maxBytes || file.error() != QFileDevice::NoError) return false;
  // Assigned only after every check, so a failed read leaves the caller's string as it was.
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

bool WriteFileAtomic(const std::string& fileName, std::string_view bytes) {
  const QString name = QString::fromUtf8(fileName);
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // QSaveFile copies the old file's permissions with the User flags, which
  // follow the running account's rights and are written as owner bits: as
  // root a read-only file would come back writable. Copy the mode bits alone.
  if (QFileInfo::exists(name)) {
    const auto userFlags = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    file.setPermissions(QFile::permissions(name) & ~userFlags);
  }
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

StringList::StringList(std::initializer_list<std::string> items) : items_(items) {}

void StringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw EStringListError("List index (" + std::to_string(index) + ") out of bounds");
  }
}

// Put, Insert and Move place an item where the caller says, which could break the order Find
// relies on, so they call this before they change anything.
void StringList::RefuseWhenSorted(const char* operation) const {
  if (sorted_) throw EStringListError(std::string(operation) + " not allowed on sorted list");
}

const std::string& StringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

void StringList::Put(int index, std::string text) {
  RefuseWhenSorted("Put");
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)] = std::move(text);
}

int StringList::Add(std::string text) {
  if (!sorted_) {
    items_.push_back(std::move(text));
    return Count() - 1;
  }
  int index = 0;
  // One search does both jobs: it finds a duplicate, or leaves in index the place that keeps the
  // order. Adding "b" to "a", "c" leaves 1.
  if (Find(text, index)) return -1;
  items_.insert(items_.begin() + index, std::move(text));
  return index;
}

void StringList::Insert(int index, std::string text) {
  RefuseWhenSorted("Insert");
  // Count() itself is allowed here and means the end, which is why CheckIndex does not serve.
  if (index < 0 || index > Count()) {
    throw EStringListError("List index (" + std::to_string(index) + ") out of bounds");
  }
  items_.insert(items_.begin() + index, std::move(text));
}

void StringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

void StringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
}

void StringList::Move(int cur, int target) {
  // Equal positions return before the checks, so such a call is accepted in sorted mode too.
  if (cur == target) return;
  RefuseWhenSorted("Move");
  CheckIndex(cur);
  CheckIndex(target);
  std::string item = std::move(items_[static_cast<std::size_t>(cur)]);
  items_.erase(items_.begin() + cur);
  // target counts places after the removal: moving 0 to 2 in a, b, c first leaves b, c and then
  // gives b, c, a.
  items_.insert(items_.begin() + target, std::move(item));
}

int StringList::IndexOf(std::string_view text) const {
  if (sorted_) {
    int index = 0;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (CompareTextLocale(items_[static_cast<std::size_t>(i)], text) == 0) return i;
  }
  return -1;
}

// Narrows to the first item not below text. A match does not end the search but moves high below
// it, so the first of several equal items is found: for "b" in "b", "B", "c" the middle is 1, then
// 0, and index ends at 0. Without a match, low is the insertion place, which is Count() when every
// item is smaller.
bool StringList::Find(std::string_view text, int& index) const {
  int low = 0;
  int high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = CompareTextLocale(items_[static_cast<std::size_t>(middle)], text);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) found = true;
    }
  }
  index = low;
  return found;
}

void StringList::SortItems() {
  // The stable sort keeps items that differ only in case in the order they had.
  std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
    return CompareTextLocale(a, b) < 0;
  });
}

void StringList::SetSorted(bool sorted) {
  // Sorts only on the change from off to on; switching off leaves the items where they are.
  if (sorted && !sorted_) SortItems();
  sorted_ = sorted;
}

std::string StringList::Text() const {
  std::size_t size = 0;
  // The 2 is for each item's CR LF, so the reserve fits the final text exactly.
  for (const auto& item : items_) size += item.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& item : items_) {
    text += item;
    text += "\r\n";
  }
  return text;
}

void StringList::SetText(std::string_view text) {
  // The lines are copied out before items_ changes, so text may even view one of this list's own
  // items.
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is stepped over as one line end, while two line ends in a row give an empty item:
    // "a\r\n\nb" becomes "a", "", "b".
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  if (!sorted_) {
    items_ = std::move(lines);
    return;
  }
  // Line by line, so the sorted mode refuses a duplicate here as Add does.
  items_.clear();
  for (std::string& line : lines) Add(std::move(line));
}

void StringList::SetFileText(std::string_view bytes) {
  // Assigned on each load, so a file without the mark clears the one remembered from an earlier
  // file.
  byteOrderMark_ = bytes.starts_with(kByteOrderMark);
  if (byteOrderMark_) bytes.remove_prefix(kByteOrderMark.size());
  SetText(bytes);
}

bool StringList::LoadFromFile(const std::string& fileName, std::int64_t maxBytes) {
  std::string bytes;
  if (!ReadFileBytes(fileName, maxBytes, bytes)) return false;
  SetFileText(bytes);
  return true;
}

bool StringList::SaveToFile(const std::string& fileName) const {
  return WriteFileAtomic(fileName, byteOrderMark_ ? std::string(kByteOrderMark) + Text() : Text());
}

}  // namespace tintwell
