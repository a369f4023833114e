// The SVG test documents in the source tree.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace svgtest {

// tests/render/svg/<name>
inline std::filesystem::path TestFolder(const std::string& name) {
  return std::filesystem::path(TINTWELL_SOURCE_DIR) / "tests/render/svg" / name;
}

inline std::string ReadTestFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace svgtest
