// Default libFuzzer options a harness gives itself from LLVMFuzzerInitialize,
// so the plain command (binary, corpus) runs the way the harness runs best.
// An option the command line names keeps the command line's value.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace fuzzcheck {

// Inserts each "-name=value" of `defaults` whose "-name=" the arguments lack,
// right after the program name (libFuzzer reads options before corpora).
// The strings must outlive the run: pass literals.
inline void AddDefaultOptions(int* argc, char*** argv,
                              std::initializer_list<const char*> defaults) {
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  size_t inserted = 0;
  for (const char* option : defaults) {
    const std::string_view name(option, std::strchr(option, '=') + 1 - option);
    bool given = false;
    for (int i = 1; i < *argc && !given; ++i) given = std::string_view((*argv)[i]).starts_with(name);
    if (!given) args.insert(args.begin() + 1 + inserted++, const_cast<char*>(option));
  }
  if (inserted == 0) return;
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

}  // namespace fuzzcheck
