#include "colour/ColorListFiles.h"

#include <QFileInfo>
#include <algorithm>

#include "colour/NewCSV.h"

namespace tintwell {

namespace {

// The lines the string list would make of the text (CR LF, LF or CR ends),
// counted without making them.
std::int64_t LineCount(std::string_view text) {
  std::int64_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++lines;
  }
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
  return lines;
}

}  // namespace

std::string QuoteListName(std::string_view name) {
  if (name.find_first_of(",\"") == std::string_view::npos) return std::string(name);
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

bool IsColorListLine(std::string_view line) {
  TNewCSV splitter;
  splitter.Separator = ",";
  splitter.SetSourceString(line);
  return splitter.FieldCount == 2;
}

std::string ColorListLine(std::string_view name, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
  return QuoteListName(name) + "," + std::to_string(red) + " " + std::to_string(green) + " " +
         std::to_string(blue);
}

std::string ColorListLine(std::string_view name, TColor color) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  return ColorListLine(name, red, green, blue);
}

std::string ColorListLineName(std::string_view line) {
  TNewCSV splitter;
  splitter.Separator = ",";
  splitter.SetSourceString(line);
  return splitter.FieldList()[0];
}

TColorListRead ReadColorListFile(const std::string& fileName, StringList& lines) {
  // A dangling link counts as missing, like any other name with nothing behind it.
  if (!QFileInfo::exists(QString::fromUtf8(fileName))) return TColorListRead::Missing;
  std::string bytes;
  if (!ReadFileBytes(fileName, kMaxColorListBytes, bytes)) return TColorListRead::Refused;
  // A NUL byte is no 8-bit text (UTF-16 text, a binary file): its first line
  // may well split in two, but a rewrite with CR LF ends would mangle it.
  if (bytes.find('\0') != std::string::npos) return TColorListRead::Refused;
  if (LineCount(bytes) > kMaxColorListLines) return TColorListRead::Refused;
  StringList scratch;
  scratch.SetFileText(bytes);
  if (scratch.Empty() || !IsColorListLine(scratch[0])) return TColorListRead::Refused;
  lines = std::move(scratch);
  return TColorListRead::Loaded;
}

bool IsSameFile(const std::string& fileName1, const std::string& fileName2) {
  const QString canonical1 = QFileInfo(QString::fromUtf8(fileName1)).canonicalFilePath();
  return !canonical1.isEmpty() &&
         canonical1 == QFileInfo(QString::fromUtf8(fileName2)).canonicalFilePath();
}

bool IsRefusedListExtension(std::string_view extension) {
  return std::find(RefusedListExtensions.begin(), RefusedListExtensions.end(), extension) !=
         RefusedListExtensions.end();
}

std::string FileExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) return {};
  return std::string(path.substr(dot));
}

}  // namespace tintwell
