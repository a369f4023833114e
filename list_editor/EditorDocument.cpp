/*
 * Keeps a color list as text lines of the form name,value and edits them in place, with an undo
 * history beside the working copy. ReadWorkList fills the copy, and StartAfresh then makes it the
 * reference, empties the history and clears the changed flag. Group edits record their own undo
 * data and set the flag, while ReplaceName and ReplaceColor do neither and leave both to the
 * caller. Undo and redo work the flag out again by comparing the copy with the reference.
 */
#include "list_editor/EditorDocument.h"

#include <sys/stat.h>

#include <QString>
#include <algorithm>
#include <optional>

#include "colour/BrightnessSort.h"
#include "colour/ColorListFiles.h"
#include "colour/NewCSV.h"

namespace tintwell {

namespace {

std::string ToBytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Single-code-point case mapping, so a name never grows or shrinks by
// letters such as "ß" and stays one word per space.
char32_t ToLowerCode(char32_t code) { return QChar::toLower(code); }
char32_t ToUpperCode(char32_t code) { return QChar::toUpper(code); }

// Each letter is lowered first and raised only at a word start, so "dARK rED" becomes "Dark Red".
// Only a space starts a word: "blue-green" becomes "Blue-green".
std::u32string CapitalizeCodes(std::u32string codes) {
  bool wordStart = true;
  for (char32_t& code : codes) {
    code = wordStart ? ToUpperCode(ToLowerCode(code)) : ToLowerCode(code);
    wordStart = code == U' ';
  }
  return codes;
}

}  // namespace

// The name comes from the first CSV field, but the color is judged from the whole line. Color is
// filled in only together with HasColor, so test that first.
TListRow ParseListRow(std::string_view line) {
  TListRow row;
  TNewCSV csv;
  csv.Separator = ",";
  csv.SetSourceString(line);
  row.Name = csv.FieldList()[0];
  if (const std::optional<TColor> color = ListLineColor(std::string(line))) {
    row.HasColor = true;
    row.Color = *color;
  }
  return row;
}

std::string ListRowValueField(std::string_view line) {
  TNewCSV csv;
  csv.Separator = ",";
  csv.SetSourceString(line);
  return csv.FieldCount < 2 ? std::string() : csv.FieldList()[1];
}

// The value text is carried over as it stands, so a rename never reformats a color. Fields after
// the second are dropped, and a line without a value ends in a bare comma.
std::string LineWithName(std::string_view line, std::string_view name) {
  return QuoteListName(name) + "," + ListRowValueField(line);
}

std::string ColorValueField(TColor color) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  return std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue);
}

// Touches only the bytes a to z, so the bytes of accented letters pass unchanged in UTF-8 and in
// 8-bit names alike.
std::string AsciiUpperCase(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string AsciiLowerCase(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string CapitalizeName(std::string_view name) {
  if (std::all_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string result = AsciiLowerCase(name);
    bool wordStart = true;
    for (char& c : result) {
      // A digit or sign at the start of a word uses up that start: "3RD" becomes "3rd", not "3Rd".
      if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      wordStart = c == ' ';
    }
    return result;
  }
  const auto size = static_cast<qsizetype>(name.size());
  if (IsValidUtf8(name)) {
    const std::u32string codes =
        CapitalizeCodes(QString::fromUtf8(name.data(), size).toStdU32String());
    return ToBytes(QString::fromStdU32String(codes).toUtf8());
  }
  // An 8-bit name stays 8-bit: a letter whose other case lies outside
  // Latin-1 keeps its case.
  const std::u32string original = QString::fromLatin1(name.data(), size).toStdU32String();
  std::u32string codes = CapitalizeCodes(original);
  // For example, ÿ is 0xFF but its capital is U+0178, which no Latin-1 byte can hold. The mapping
  // is one code to one code, so both strings share their indexes.
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i] > 0xFF) codes[i] = original[i];
  return ToBytes(QString::fromStdU32String(codes).toLatin1());
}

std::string RemoveSpaces(std::string_view name) {
  std::string result;
  result.reserve(name.size());
  for (char c : name)
    if (c != ' ') result += c;
  return result;
}

// An empty name or a failed stat gives the default stamp. Device and inode are kept beside size
// and time, so a file replaced by another one can be noticed even when those two agree.
TFileStamp StampOfFile(const std::string& fileName) {
  struct stat info {};
  if (fileName.empty() || stat(fileName.c_str(), &info) != 0) return {};
  return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

TEditorDocument::TEditorDocument() { slUndoRedoVM.MaxUndo = kMaxUndo; }

void TEditorDocument::NoteActiveList(const std::string& activeList) {
  noted_ = TNotedList{activeList, StampOfFile(activeList)};
}

// Before the first NoteActiveList this reports a change. That test must stay first, as the others
// read through the optional.
bool TEditorDocument::ActiveListChanged(const std::string& activeList) const {
  return !noted_ || noted_->File != activeList || noted_->Stamp != StampOfFile(activeList);
}

// The copy and its file name are dropped before the read, so after a failure no file counts as
// held and the previous one cannot be saved over. The reference and history stay untouched until
// StartAfresh.
TWorkListRead TEditorDocument::ReadWorkList(const std::string& fileName) {
  EditorWorkList.Clear();
  hasFile_ = false;
  file_.clear();
  switch (ReadColorListFile(fileName, EditorWorkList)) {
    case TColorListRead::Loaded:
      hasFile_ = true;
      file_ = fileName;
      return TWorkListRead::Loaded;
    case TColorListRead::Missing:
      return TWorkListRead::Missing;
    case TColorListRead::Refused:
      break;
  }
  return TWorkListRead::Refused;
}

void TEditorDocument::StartAfresh() {
  TakeAsReference();
  slUndoRedoVM.Clear();
  changed_ = false;
}

bool TEditorDocument::SaveTo(const std::string& fileName) const {
  return EditorWorkList.SaveToFile(fileName);
}

void TEditorDocument::RecordLineEdit(std::int32_t index) {
  slUndoRedoVM.RecordEdit(EditorWorkList, index, true);
}

bool TEditorDocument::ReplaceName(std::int32_t index, std::string_view name) {
  if (index < 0 || index >= EditorWorkList.Count()) return false;
  EditorWorkList.Put(index, LineWithName(EditorWorkList[index], name));
  return true;
}

// An index outside the list changes nothing and returns false. The name is split out and quoted
// again, so a comma inside it does not become a separator.
bool TEditorDocument::ReplaceColor(std::int32_t index, TColor color) {
  if (index < 0 || index >= EditorWorkList.Count()) return false;
  TNewCSV csv;
  csv.Separator = ",";
  csv.SetSourceString(EditorWorkList[index]);
  EditorWorkList.Put(index, QuoteListName(csv.FieldList()[0]) + "," + ColorValueField(color));
  return true;
}

// One snapshot taken before the first change lets a single undo bring back the whole pass. Lines
// with fewer than two fields, and those the callback declines, stay as they are; the changed flag
// is set regardless.
void TEditorDocument::RewriteNames(
    const std::function<bool(std::string_view line, std::string& name)>& rewrite) {
  slUndoRedoVM.RecordSnapshot(EditorWorkList, true);
  TNewCSV csv;
  csv.Separator = ",";
  for (int index = 0; index < EditorWorkList.Count(); ++index) {
    const std::string& line = EditorWorkList[index];
    csv.SetSourceString(line);
    if (csv.FieldCount < 2) continue;
    std::string name = csv.FieldList()[0];
    if (!rewrite(line, name)) continue;
    EditorWorkList.Put(index, QuoteListName(name) + "," + csv.FieldList()[1]);
  }
  changed_ = true;
}

void TEditorDocument::ChangeNames(TNameChange change) {
  RewriteNames([change](std::string_view, std::string& name) {
    switch (change) {
      case TNameChange::Capitalize:
        name = CapitalizeName(name);
        break;
      case TNameChange::UpperCase:
        name = AsciiUpperCase(name);
        break;
      case TNameChange::LowerCase:
        name = AsciiLowerCase(name);
        break;
      case TNameChange::RemoveSpaces:
        name = RemoveSpaces(name);
        break;
    }
    return true;
  });
}

void TEditorDocument::ReplaceNamesWithValues(const std::function<std::string(TColor)>& format) {
  RewriteNames([&format](std::string_view line, std::string& name) {
    const std::optional<TColor> color = ListLineColor(std::string(line));
    if (!color) return false;
    name = format(*color);
    // A format that yields "255,0,0" gives the name "255 0 0".
    std::replace(name.begin(), name.end(), ',', ' ');
    return true;
  });
}

// A limit of zero or less counts as unlimited.
bool TEditorDocument::FitsHistory(std::size_t records) const {
  return slUndoRedoVM.MaxUndo <= 0 || records <= static_cast<std::size_t>(slUndoRedoVM.MaxUndo);
}

void TEditorDocument::InvertRows(const std::vector<std::int32_t>& rows) {
  // One record a line while they fit the history; beyond it the oldest
  // records of the step would be dropped and undo would bring back only part.
  const bool perLine = FitsHistory(rows.size());
  if (!perLine) RecordSnapshot();
  bool first = true;
  for (const std::int32_t index : rows) {
    if (index < 0 || index >= EditorWorkList.Count()) continue;
    const std::optional<TColor> color = ListLineColor(EditorWorkList[index]);
    if (!color) continue;
    if (perLine) slUndoRedoVM.RecordReplace(EditorWorkList, index, first);
    first = false;
    ReplaceColor(index, InvertColor(*color));
  }
  changed_ = true;
}

void TEditorDocument::DeleteRows(std::vector<std::int32_t> rows) {
  std::sort(rows.begin(), rows.end());
  // A row listed twice would otherwise delete the line that moved up into its place as well.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const bool perLine = FitsHistory(rows.size());
  if (!perLine) RecordSnapshot();
  bool first = true;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it < 0 || *it >= EditorWorkList.Count()) continue;
    if (perLine) slUndoRedoVM.RecordDelete(EditorWorkList, *it, first);
    first = false;
    EditorWorkList.Delete(*it);
  }
  changed_ = true;
}

bool TEditorDocument::MoveLine(std::int32_t source, std::int32_t target) {
  const std::int32_t count = EditorWorkList.Count();
  if (source == target || source < 0 || target < 0 || source >= count || target >= count)
    return false;
  EditorWorkList.Move(source, target);
  changed_ = true;
  // Recorded after the move, unlike the other edits, with the line's present place first: moving 3
  // to 0 is recorded as 0, 3.
  slUndoRedoVM.RecordMove(EditorWorkList, target, source, true);
  return true;
}

std::int32_t TEditorDocument::UndoListEdit() {
  const std::int32_t index = slUndoRedoVM.Undo(EditorWorkList);
  // An index of -1 means no step was taken, so the changed flag stays as it was.
  if (index != -1) FollowReference();
  return index;
}

std::int32_t TEditorDocument::RedoListEdit() {
  const std::int32_t index = slUndoRedoVM.Redo(EditorWorkList);
  if (index != -1) FollowReference();
  return index;
}

void TEditorDocument::FollowReference() {
  // Whether the file lacks what the copy holds; after Apply the history
  // reaches back past the file's state, so the count of records cannot tell.
  changed_ = EditorWorkList != EditorOriginalList;
}

// Restores the reference by assignment instead of stepping back, and the cleared history means
// this cannot be undone or redone.
void TEditorDocument::UndoAllChanges() {
  EditorWorkList = EditorOriginalList;
  slUndoRedoVM.Clear();
  changed_ = false;
}

}  // namespace tintwell
