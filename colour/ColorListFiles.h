#pragma once

// Colour-list files without any widget: the line format, the test that makes a
// file a colour list, the checked read, and the extensions refused for lists.
// A line is a name, ",", then red, green and blue in decimal separated by
// single blanks ("Snow,255 250 250"); bytes are kept as they are, so a list in
// an 8-bit code page survives a load and a save unchanged.

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "colour/ColorValue.h"
#include "colour/StringList.h"

namespace tintwell {

inline constexpr std::string_view kColorListExtension = ".kll";
inline constexpr std::string_view kColorListFilter =
    "Color List (*.kll)|*.kll|Text File (*.txt)|*.txt|All Files (*.*)|*.*";
// A list file is read whole; anything larger is not taken for a list.
inline constexpr std::int64_t kMaxColorListBytes = 16 * 1024 * 1024;
// Every line becomes an item of the named-colour box, so a file of nearly
// empty lines under the byte cap must not fill it with millions.
inline constexpr int kMaxColorListLines = 1024 * 1024;
// CurrentListFile's value when no list is active.
inline constexpr std::string_view kNoColorList = "[none]";

// A name holding "," or a double quote stands between double quotes, inner
// double quotes doubled, so the field splitter gives it back whole.
std::string QuoteListName(std::string_view name);
// True when the line splits on "," into exactly two fields.
bool IsColorListLine(std::string_view line);
// The line for a name and a colour (red is the low byte).
std::string ColorListLine(std::string_view name, TColor color);
std::string ColorListLine(std::string_view name, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue);
// The name of a line (its first field on ","), quotes removed.
std::string ColorListLineName(std::string_view line);

enum class TColorListRead {
  Loaded,   // lines now hold the file
  Missing,  // nothing at that path; lines untouched
  Refused,  // not a regular readable file of at most kMaxColorListBytes and
            // kMaxColorListLines, empty, holding a NUL byte, or its first line
            // is no colour-list line; lines untouched
};

// Reads into a scratch list and hands it over only when the whole read
// succeeded, so a refused file never disturbs the list held.
TColorListRead ReadColorListFile(const std::string& fileName, StringList& lines);

// Whether both names lead to one existing file, links and relative names resolved.
bool IsSameFile(const std::string& fileName1, const std::string& fileName2);

// The extensions that list saves refuse, compared with their dot.
inline constexpr std::array<std::string_view, 16> RefusedListExtensions = {
    ".exe",  ".dll", ".jpg", ".bmp", ".gif",  ".png", ".jpeg", ".doc",
    ".docx", ".xlm", ".chm", ".htm", ".html", ".css", ".zip",  ".ini"};
// The message that names them (its odd ".exe. dll" is how users have always seen it).
inline constexpr std::string_view kRefusedExtensionsMessage =
    "Not permitted extensions are:\r\n"
    ".exe. dll .jpg .bmp .gif .png .jpeg .doc .docx .xlm .chm .htm .html .css .zip .ini";

// Case-sensitive, as the save dialogs compare.
bool IsRefusedListExtension(std::string_view extension);
// From the last "." of the file name (not of a folder), dot included; empty
// when the name has none.
std::string FileExtension(std::string_view path);

}  // namespace tintwell
