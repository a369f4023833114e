#pragma once

// The command line of the command-line tools. Every tool answers --help (or -h)
// with its usage on standard output and status 0, and a command line it does
// not understand with a complaint and the usage on standard error and status 2.
// Options are "--name", or "--name=value" and "--name value" for those that
// take a value; "--" ends the options and "-" alone is an operand (standard
// input). A number option names its range, which --help and every complaint
// about it give in the same words.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintwell::tools {

// The values a number option takes.
struct TToolRange {
  double Low = 0, High = 0;
  bool Whole = true;         // whole numbers only
  bool LowIncluded = true;   // false: above Low
  std::string_view Default;  // what the tool takes when the option is not given
};

struct TToolOption {
  std::string_view Name;  // without the dashes
  bool TakesValue = false;
  std::optional<TToolRange> Range = std::nullopt;  // for a number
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

// The complaint line and the usage, as a tool stopped by a bad command line
// writes them to standard error.
inline std::string ToolMisuseText(const TToolCommandLine& line, std::string_view complaint) {
  return std::string(line.Tool) + ": " + std::string(complaint) + "\n" + std::string(line.Usage);
}

// "a whole number from 1 to 16384", "a number above 0 and at most 8".
inline std::string ToolRangeText(const TToolRange& range) {
  auto number = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return std::string(text);
  };
  std::string text = range.Whole ? "a whole number " : "a number ";
  if (range.LowIncluded) return text + "from " + number(range.Low) + " to " + number(range.High);
  return text + "above " + number(range.Low) + " and at most " + number(range.High);
}

// What --help prints: the usage, then the range and default of every number
// option.
inline std::string ToolHelp(const TToolCommandLine& line) {
  std::string help(line.Usage);
  for (const TToolOption& option : line.Options) {
    if (!option.Range) continue;
    help += "  --" + std::string(option.Name) + ": " + ToolRangeText(*option.Range);
    if (!option.Range->Default.empty())
      help += ", " + std::string(option.Range->Default) + " when not given";
    help += "\n";
  }
  return help;
}

// Parses args (without the program name). Returns the status to exit with when
// the tool should stop, having put the usage in out (--help) or a complaint
// and the usage in err; nothing when it should run.
inline std::optional<int> ParseToolArguments(const TToolCommandLine& line,
                                             const std::vector<std::string>& args,
                                             TToolArguments& parsed, std::string& out,
                                             std::string& err) {
  parsed = TToolArguments();
  auto misuse = [&](const std::string& complaint) {
    err = ToolMisuseText(line, complaint);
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
      out = ToolHelp(line);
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

// Reads text as a number in range into value. False, with the complaint
// that names the range, for text that is no such number; value is then left
// as it was. name is what the number is, as the complaint says it.
template <class TNumber>
bool ReadToolNumber(std::string_view name, const std::string& text, const TToolRange& range,
                    TNumber& value, std::string& complaint) {
  double number = 0;
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Written so that NaN fails every test.
  const bool fits = error == std::errc() && at == text.data() + text.size() &&
                    (range.LowIncluded ? number >= range.Low : number > range.Low) &&
                    number <= range.High && (!range.Whole || std::floor(number) == number);
  if (!fits) {
    complaint = "the " + std::string(name) + " must be " + ToolRangeText(range) + ", not " + text;
    return false;
  }
  value = static_cast<TNumber>(number);
  return true;
}

// The same for the number option name, when it was given.
template <class TNumber>
bool ReadToolNumber(const TToolCommandLine& line, const TToolArguments& args, std::string_view name,
                    TNumber& value, std::string& complaint) {
  const std::string* text = args.Value(name);
  if (!text) return true;
  TToolRange range;
  for (const TToolOption& known : line.Options)
    if (known.Name == name && known.Range) range = *known.Range;
  std::string spoken(name);
  for (char& c : spoken)
    if (c == '-') c = ' ';
  return ReadToolNumber(spoken, *text, range, value, complaint);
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
  const std::string text = ToolMisuseText(line, complaint);
  std::fwrite(text.data(), 1, text.size(), stderr);
  return 2;
}

}  // namespace tintwell::tools
