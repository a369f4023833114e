#pragma once

// A test's own folder for the files the tools read and write.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tintwell::tools::testing {

// A fresh folder under the temporary one, removed with what it holds.
class TToolTestFolder {
 public:
  explicit TToolTestFolder(const std::string& name)
      : Path(std::filesystem::temp_directory_path() /
             ("tintwell_" + name + "_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TToolTestFolder() { std::filesystem::remove_all(Path); }
  TToolTestFolder(const TToolTestFolder&) = delete;
  TToolTestFolder& operator=(const TToolTestFolder&) = delete;

  // How many names the folder holds, to see that no temporary file stayed.
  size_t EntryCount() const {
    return size_t(std::distance(std::filesystem::directory_iterator(Path),
                                std::filesystem::directory_iterator()));
  }

  const std::filesystem::path Path;
};

inline std::string FileContents(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

}  // namespace tintwell::tools::testing
