/*
 * Checks how a tool's command line is parsed and how its numbers are read. ParseToolArguments
 * returns an exit status when the tool should stop, 0 for help and 2 for misuse, and no value when
 * it should go on with the parsed options and operands. The parse keeps an option's value as text;
 * ReadToolNumber then checks it against a range, so a number out of range passes the first step
 * and is refused in the second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/ToolArguments.h"

namespace tintwell::tools {
namespace {

// The flag takes no value, the size needs one, and the closing 1 and 2 bound the operands: none is
// too few, three are too many.
const TToolCommandLine kLine{
    "demo", "usage: demo [--flag] [--size N] IN [OUT]\n", {{"flag"}, {"size", true}}, 1, 2};

TEST(ToolArguments, HelpAnswersWithTheUsageOnStandardOutput) {
  // In the third list help follows an operand and still wins over the unknown option behind it.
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
  // The complaint names an unknown option without its value, so --bogus=1 reads the same as
  // --bogus.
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
  // A lone dash is an operand, and the size comes once as two arguments and once with an equals
  // sign.
  EXPECT_EQ(ParseToolArguments(kLine, {"--size", "3", "-", "--flag", "--size=5"}, parsed, out, err),
            std::nullopt);
  EXPECT_EQ(parsed.Operands, std::vector<std::string>{"-"});
  EXPECT_TRUE(parsed.Has("flag"));
  ASSERT_NE(parsed.Value("size"), nullptr);
  EXPECT_EQ(*parsed.Value("size"), "5");  // the last one counts
  EXPECT_FALSE(parsed.Has("help"));

  // After "--" names that look like options are operands.
  EXPECT_EQ(ParseToolArguments(kLine, {"--", "--help", "-x"}, parsed, out, err), std::nullopt);
  // The result object is the one from the first parse, so its old operand and flag must be gone.
  EXPECT_EQ(parsed.Operands, (std::vector<std::string>{"--help", "-x"}));
  EXPECT_FALSE(parsed.Has("flag"));
}

TEST(ToolArguments, NumbersAreReadInTheirRangeAndRefusedInItsWords) {
  // The first range takes whole numbers and both its ends; the second takes fractions but not its
  // lower end, so 0 fails while 0.25 and 8 fit.
  const TToolRange whole{1, 16384, true, true, "800"};
  const TToolRange above{0, 8, false, false, ""};
  const struct {
    TToolRange Range;
    std::string Text;
    bool Fits;
    double Value;
  } cases[] = {
      {whole, "1", true, 1},      {whole, "16384", true, 16384}, {whole, "0", false, 0},
      {whole, "16385", false, 0}, {whole, "1.5", false, 0},      {whole, "12px", false, 0},
      {whole, "", false, 0},      {whole, "nan", false, 0},      {above, "0.25", true, 0.25},
      {above, "8", true, 8},      {above, "0", false, 0},        {above, "-1", false, 0},
      {above, "inf", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects -7, so a refusal that still wrote to the value would show.
    double value = -7;
    std::string complaint;
    EXPECT_EQ(ReadToolNumber("size", c.Text, c.Range, value, complaint), c.Fits) << c.Text;
    EXPECT_EQ(value, c.Fits ? c.Value : -7) << c.Text;
    EXPECT_EQ(complaint,
              c.Fits ? "" : "the size must be " + ToolRangeText(c.Range) + ", not " + c.Text);
  }
  EXPECT_EQ(ToolRangeText(whole), "a whole number from 1 to 16384");
  EXPECT_EQ(ToolRangeText(above), "a number above 0 and at most 8");

  // The help gives every number option's range and default in the same words.
  const TToolCommandLine line{
      "demo", "usage: demo [--font-size N] IN\n", {{"font-size", true, whole}}, 1, 1};
  TToolArguments parsed;
  std::string out, err;
  EXPECT_EQ(ParseToolArguments(line, {"--help"}, parsed, out, err), std::optional<int>(0));
  EXPECT_EQ(out, std::string(line.Usage) +
                     "  --font-size: a whole number from 1 to 16384, 800 when not given\n");
  ASSERT_EQ(ParseToolArguments(line, {"--font-size=0", "in"}, parsed, out, err), std::nullopt);
  int size = 800;
  std::string complaint;
  // This form looks the option up in the parsed line and writes its dash as a space in the
  // complaint.
  EXPECT_FALSE(ReadToolNumber(line, parsed, "font-size", size, complaint));
  EXPECT_EQ(complaint, "the font size must be a whole number from 1 to 16384, not 0");
  EXPECT_EQ(size, 800);
}

}  // namespace
}  // namespace tintwell::tools
