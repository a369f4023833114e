#pragma once

// The command line of the command-line tools. Every tool answers --help (or -h)
// with its usage on standard output and status 0, and a command line it does
// not understand with a complaint and the usage on standard error and status 2.
// Options are "--name", or "--name=value" and "--name value" for those that
// take a value; "--" ends the options and "-" alone is an operand (standard
// input).

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintwell::tools {

struct TToolOption {
  std::string_view Name;  // without the dashes
  bool TakesValue = false;
};

struct TToolCommandLine {
  std::string_view Tool;   // the name complaints start with
  std::string_view Usage;  // "usage: ...\n"
  std::vector<TToolOption> Options;
  size_t MinOperands = 0;
  size_t MaxOperands = 0;
};

struct TToolArguments {
  std::vector<std::pair<std::string, std::string>> Options;  // as given, in order
  std::vector<std::string> Operands;

  bool Has(std::string_view name) const { return Value(name) != nullptr; }
  // The value of the last occurrence, or null when the option was not given.
  const std::string* Value(std::string_view name) const {
    for (auto it = Options.rbegin(); it != Options.rend(); ++it)
      if (it->first == name) return &it->second;
    return nullptr;
  }
};

// Parses args (without the program name). Returns the status to exit with when
// the tool should stop, having put the usage in out (--help) or a complaint
// and the usage in err; nothing when it should run.
inline std::optional<int> ParseToolArguments(const TToolCommandLine& line,
                                             const std::vector<std::string>& args,
                                             TToolArguments& parsed, std::string& out,
                                             std::string& err) {
  parsed = TToolArguments();
  auto misuse = [&](const std::string& complaint) {
    err = std::string(line.Tool) + ": " + complaint + "\n" + std::string(line.Usage);
    return 2;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      parsed.Operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out = line.Usage;
      return 0;
    }
    const size_t equals = arg.find('=');
    const std::string_view name =
        arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    const TToolOption* option = nullptr;
    if (arg.starts_with("--"))
      for (const TToolOption& known : line.Options)
        if (known.Name == name) option = &known;
    if (!option) return misuse("unknown option " + std::string(arg.substr(0, equals)));
    if (!option->TakesValue) {
      if (equals != std::string_view::npos)
        return misuse("option --" + std::string(name) + " takes no value");
      parsed.Options.emplace_back(name, std::string());
    } else if (equals != std::string_view::npos) {
      parsed.Options.emplace_back(name, arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      parsed.Options.emplace_back(name, args[++i]);
    } else {
      return misuse("option --" + std::string(name) + " needs a value");
    }
  }
  if (parsed.Operands.size() < line.MinOperands) return misuse("too few arguments");
  if (parsed.Operands.size() > line.MaxOperands) return misuse("too many arguments");
  return std::nullopt;
}

// The same for a main: writes what the tool has to say before it stops.
inline std::optional<int> ParseToolArguments(const TToolCommandLine& line, int argc, char** argv,
                                             TToolArguments& parsed) {
  std::string out, err;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::optional<int> stop = ParseToolArguments(line, args, parsed, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return stop;
}

// A complaint about an argument's value: the message and the usage on
// standard error, and the status for a command line the tool does not
// understand.
inline int ToolMisuse(const TToolCommandLine& line, std::string_view complaint) {
  std::fprintf(stderr, "%.*s: %.*s\n%.*s", int(line.Tool.size()), line.Tool.data(),
               int(complaint.size()), complaint.data(), int(line.Usage.size()), line.Usage.data());
  return 2;
}

}  // namespace tintwell::tools
