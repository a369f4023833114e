// Files the native container loads, written byte by byte, and a temporary
// folder to serve them from.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumora::testing {

// A 1 x 1 GIF89a with the given number of frames, 100 ms each.
inline std::string GifBytes(int frames) {
  std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  gif += std::string("\x00\x00\x00\xFF\x00\x00", 6);  // black, red
  for (int i = 0; i < frames; ++i) {
    gif += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
    gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    gif += std::string("\x02\x02\x44\x01\x00", 5);  // one pixel of index 0
  }
  return gif + "\x3B";
}

// A TrueType file holding only a name table whose family (name ID 1, Windows
// Unicode) is the ASCII text given.
inline std::string TrueTypeBytes(const std::string& family) {
  std::string out;
  auto u16 = [&out](uint32_t v) {
    out += char(v >> 8);
    out += char(v & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  };
  const uint32_t nameLength = 6 + 12 + uint32_t(family.size()) * 2;
  u32(0x00010000);
  u16(1);
  u16(16);
  u16(0);
  u16(0);
  out += "name";
  u32(0);
  u32(28);
  u32(nameLength);
  u16(0);
  u16(1);
  u16(18);
  for (uint32_t v : {3u, 1u, 0x409u, 1u, uint32_t(family.size()) * 2, 0u}) u16(v);
  for (char c : family) u16(uint8_t(c));
  return out;
}

class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumora-resources-XXXXXX").string();
    if (mkdtemp(pattern.data())) Path = pattern;
  }
  ~TTempFolder() {
    std::error_code error;
    if (!Path.empty()) std::filesystem::remove_all(Path, error);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The full path of the new file.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string Path;
};

}  // namespace lumora::testing
