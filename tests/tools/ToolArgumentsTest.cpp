#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/ToolArguments.h"

namespace tintwell::tools {
namespace {

const TToolCommandLine kLine{
    "demo", "usage: demo [--flag] [--size N] IN [OUT]\n", {{"flag"}, {"size", true}}, 1, 2};

TEST(ToolArguments, HelpAnswersWithTheUsageOnStandardOutput) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"in", "--help", "--bogus"}}) {
    TToolArguments parsed;
    std::string out, err;
    EXPECT_EQ(ParseToolArguments(kLine, args, parsed, out, err), std::optional<int>(0));
    EXPECT_EQ(out, kLine.Usage);
    EXPECT_EQ(err, "");
  }
}

TEST(ToolArguments, MisuseIsTheComplaintAndTheUsageWithStatusTwo) {
  const struct {
    std::vector<std::string> Args;
    std::string Complaint;
  } cases[] = {
      {{"--bogus", "in"}, "unknown option --bogus"},
      {{"--bogus=1", "in"}, "unknown option --bogus"},
      {{"-x", "in"}, "unknown option -x"},
      {{"--flag=1", "in"}, "option --flag takes no value"},
      {{"in", "--size"}, "option --size needs a value"},
      {{}, "too few arguments"},
      {{"a", "b", "c"}, "too many arguments"},
  };
  for (const auto& c : cases) {
    TToolArguments parsed;
    std::string out, err;
    EXPECT_EQ(ParseToolArguments(kLine, c.Args, parsed, out, err), std::optional<int>(2))
        << c.Complaint;
    EXPECT_EQ(err, "demo: " + c.Complaint + "\n" + std::string(kLine.Usage));
    EXPECT_EQ(out, "");
  }
}

TEST(ToolArguments, OptionsAndOperandsInEveryForm) {
  TToolArguments parsed;
  std::string out, err;
  EXPECT_EQ(ParseToolArguments(kLine, {"--size", "3", "-", "--flag", "--size=5"}, parsed, out, err),
            std::nullopt);
  EXPECT_EQ(parsed.Operands, std::vector<std::string>{"-"});
  EXPECT_TRUE(parsed.Has("flag"));
  ASSERT_NE(parsed.Value("size"), nullptr);
  EXPECT_EQ(*parsed.Value("size"), "5");  // the last one counts
  EXPECT_FALSE(parsed.Has("help"));

  // After "--" names that look like options are operands.
  EXPECT_EQ(ParseToolArguments(kLine, {"--", "--help", "-x"}, parsed, out, err), std::nullopt);
  EXPECT_EQ(parsed.Operands, (std::vector<std::string>{"--help", "-x"}));
  EXPECT_FALSE(parsed.Has("flag"));
}

}  // namespace
}  // namespace tintwell::tools
