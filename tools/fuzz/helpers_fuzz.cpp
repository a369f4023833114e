// libFuzzer harness for the program's plain-text readers: the field
// splitter, the settings store reading arbitrary file bytes, the colour-list
// line test and the list text decoder.
#include <unistd.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "colour/ColorListFiles.h"
#include "colour/MyIniFiles.h"
#include "colour/NewCSV.h"
#include "colour/StringList.h"

using namespace tintwell;

namespace {

void Fail(const char* what, std::string_view text) {
  fprintf(stderr, "%s: [%.*s]\n", what, static_cast<int>(text.size()), text.data());
  abort();
}

// The process id keeps fuzzing processes that run side by side off each other's file. The name is
// built once, so the runs of one process overwrite a single file.
const std::string& ScratchFile() {
  static const std::string name = "/tmp/helpers_fuzz_" + std::to_string(getpid()) + ".ini";
  return name;
}

void CheckSplitter(std::string_view text, char separator, char quote) {
  TNewCSV splitter;
  splitter.Separator = std::string(1, separator);
  splitter.DQ = quote;
  splitter.SetSourceString(text);
  if (splitter.FieldCount != splitter.FieldList().Count()) Fail("field count differs", text);
  if (splitter.FieldCount < 1) Fail("no field", text);
  std::size_t total = 0;
  for (int i = 0; i < splitter.FieldList().Count(); ++i) total += splitter.FieldList()[i].size();
  // Splitting may drop separators and quotes but must not add or repeat characters, so the fields
  // together never exceed the text.
  if (total > text.size()) Fail("fields longer than the text", text);
}

void CheckIni(std::string_view bytes, std::string_view key, std::string_view value) {
  {
    // The inner block closes the stream, which flushes it, before the store opens the same file.
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  TIniFile ini(ScratchFile());
  for (int i = 0; i < ini.Lines().Count() && i < 8; ++i) {
    const std::string& line = ini.Lines()[i];
    if (line.size() > 2 && line[0] == '[') {
      // For "[Main]" the bracket is at 5, so 4 characters are taken. Without a closing bracket,
      // npos - 1 is still a huge count and the rest of the line is the name.
      const std::string section = line.substr(1, line.find(']') - 1);
      const StringList keys = ini.ReadSection(section);
      for (int k = 0; k < keys.Count() && k < 16; ++k) ini.ReadString(section, keys[k], "");
    }
  }
  ini.ReadInteger("Main", key, 7);
  ini.ReadBool("Main", key, true);
  ini.SetValue("Main", key, value);
  const std::string expected = [&] {
    std::string v(value);
    std::erase(v, '\r');
    std::erase(v, '\n');
    return v;
  }();
  // Only pairs that plain "key=value" lines can carry are compared: no blank ends, no quotes
  // around the value, no line breaks. The value "a\nb" leaves "ab", 2 characters against 3, and is
  // skipped. Where char is signed, bytes from 0x80 up are negative, so a key or value with one at
  // either end is skipped too.
  if (key.find_first_of("=\r\n[]") == std::string_view::npos && !key.empty() && key.front() > ' ' &&
      key.back() > ' ' && expected.size() == value.size() &&
      (value.empty() || (value.front() > ' ' && value.back() > ' ' && value.front() != '"' &&
                         value.back() != '"'))) {
    if (ini.ReadString("Main", key, "<none>") != expected)
      Fail("value written reads back other", value);
  }
  ini.RemoveSection("Main");
  if (!ini.ReadSection("Main").Empty()) Fail("section still there", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes serve as separator and quote, and again below as the colour, so the text after them
  // has at least one character.
  if (size < 3) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  CheckSplitter(text, static_cast<char>(data[0]), static_cast<char>(data[1]));
  CheckSplitter(text, ',', '"');

  IsColorListLine(text);
  ColorListLineName(text);
  const std::string line = ColorListLine(text, data[0] | data[1] << 8);
  if (!IsColorListLine(line)) Fail("written list line is no list line", text);
  if (ColorListLineName(line) != text && text.find_first_of("\r\n") == std::string_view::npos &&
      text.find(',') != std::string_view::npos)
    Fail("name does not read back", text);
  const QString decoded = DecodeListText(text);
  // A byte order mark alone decodes to nothing.
  if (decoded.isEmpty() != text.empty() && text != "\xEF\xBB\xBF")
    Fail("decoding lost the text", text);
  FileExtension(text);

  StringList lines;
  lines.SetText(text);

  const std::size_t cut = text.find('\0');
  // The text is both the file's content and, split at its first NUL, the key and value: "ab\0cd"
  // gives "ab" and "cd". Without a NUL both are empty, which skips the read-back comparison but
  // still runs the other calls.
  const std::string_view key = text.substr(0, cut == std::string_view::npos ? 0 : cut);
  const std::string_view value =
      cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1, 40);
  CheckIni(text, key.substr(0, 20), value);
  return 0;
}
