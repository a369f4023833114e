/*
 * Checks the functions that turn colours into text and back, and the helpers for contrast,
 * inversion and CMYK fractions. Some of them resolve a system colour through a process-wide hook
 * first, while others read the raw bytes, and the tests pin which does which. SystemColorScope
 * installs such a hook for one test. The last fixture switches the C locale to one with a decimal
 * comma, to prove that the percent text keeps its point.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "colour/ColorTextForms.h"

namespace tintwell {
namespace {

const TColor kOrange = PackRGB(255, 128, 0);
// The set top bit marks a system colour. Its low bytes are 5, 0, 0, which is what a function sees
// when it does not resolve.
constexpr TColor kSystemColor = static_cast<TColor>(0x80000005);

// Answers each system colour with one fixed value while it lives. The resolver is global, so the
// destructor has to put the default back or later tests would see this one.
class SystemColorScope {
 public:
  explicit SystemColorScope(TColor rgb) {
    SetSystemColorResolver([rgb](TColor) { return rgb; });
  }
  ~SystemColorScope() { SetSystemColorResolver({}); }
};

TEST(ColorTextForms, HexAndDecimalPieces) {
  EXPECT_EQ(ColorToHex(kOrange), "FF8000");
  EXPECT_EQ(ColorToHex(PackRGB(0x0A, 0xB0, 0x0C)), "0AB00C");
  EXPECT_EQ(ColorToHex(0x7F000001), "010000");  // resolved: the top byte goes
  EXPECT_EQ(ColorToRGBText(kOrange), "255,128,0");
  EXPECT_EQ(RedToStr(kOrange) + " " + GreenToStr(kOrange) + " " + BlueToStr(0x7FFF0000),
            "255 128 255");
  // The literal holds blue, green, red, so the pairs FF 80 00 come out as 00 80 FF.
  EXPECT_EQ(HexToColorLiteral("FF8000"), "$000080FF");
  EXPECT_EQ(HexToColorLiteral("ABC"), "$00BCBCAB");  // the pieces at the same places
  EXPECT_EQ(HexToColorLiteral(""), "$00");
}

TEST(ColorTextForms, ResolvingFormsAskTheSystemColourHook) {
  SystemColorScope scope(PackRGB(1, 2, 3));
  EXPECT_EQ(ColorToHex(kSystemColor), "010203");
  EXPECT_EQ(ColorToRGBText(kSystemColor), "1,2,3");
  EXPECT_EQ(InvertColorValue(kSystemColor), PackRGB(254, 253, 252));
  EXPECT_EQ(RedToStr(kSystemColor), "5");  // reads the raw low byte
}

TEST(ColorTextForms, PercentText) {
  EXPECT_EQ(ColorToPercentText(kOrange, "1", true), "100.0%,50.2%,0.0%");
  EXPECT_EQ(ColorToPercentText(kOrange, "1", false), "100.0,50.2,0.0");
  EXPECT_EQ(ColorToPercentText(kOrange, "0", false), "100,50,0");
  EXPECT_EQ(ColorToPercentText(PackRGB(1, 2, 3), "3", false), "0.392,0.784,1.176");
  // The number of decimals arrives as text. A sign, a point, a leading blank or a value as large
  // as 100 is refused with an exception rather than corrected.
  for (const char* bad : {"", "x", "-1", "1.5", "100", " 1"})
    EXPECT_THROW(ColorToPercentText(kOrange, bad, false), std::invalid_argument) << bad;
}

TEST(ColorTextForms, HtmlColourText) {
  struct Case {
    const char* text;
    TColor color;
    const char* rgbText;
  };
  // The length must be seven as the text is given, before any "#" is assumed, which is why six
  // bare digits fail. Unreadable text gives 0, the same value as black, so a caller cannot tell
  // the two apart from the result.
  const Case cases[] = {
      {"#FF8000", kOrange, "255 128 0"},
      {"#ff8000", kOrange, "255 128 0"},
      {"FF8000", 0, "0 0 0"},  // six characters: not readable
      {"#GG0000", 0, "0 0 0"},
      {"1234567", PackRGB(0x12, 0x34, 0x56), "18 52 86"},  // "#" assumed, the 7 is lost
      {"#-12345", 0, "0 0 0"},
      {"# 12345", 0, "0 0 0"},
      {"#FF80001", 0, "0 0 0"},
      {"", 0, "0 0 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlToColor(c.text), c.color) << c.text;
    EXPECT_EQ(HtmlToRGBText(c.text), c.rgbText) << c.text;
  }
}

TEST(ColorTextForms, ContrastColours) {
  const TColor grey128 = PackRGB(128, 128, 128), grey127 = PackRGB(127, 127, 127);
  EXPECT_EQ(ContrastColorLuma(grey128), clBlack);
  EXPECT_EQ(ContrastColorLuma(grey127), clWhite);
  EXPECT_EQ(ContrastColorLuma(clBlack), clWhite);
  EXPECT_EQ(ContrastColorLuma(clWhite), clBlack);
  // The sum switches between 383 and 384: 3 * 128 = 384 gives black, 127 + 128 + 128 = 383 gives
  // white.
  EXPECT_EQ(ContrastColorSum(grey128), clBlack);
  EXPECT_EQ(ContrastColorSum(PackRGB(127, 128, 128)), clWhite);

  SystemColorScope scope(clWhite);                      // a light system colour
  EXPECT_EQ(ContrastColorLuma(kSystemColor), clWhite);  // never resolved
  EXPECT_EQ(ContrastColorSum(kSystemColor), clBlack);
}

TEST(ColorTextForms, CmykFractionsAddTheBlackFraction) {
  double r, g, b;
  CMYKToRGBFractions(0.5, 0, 0, 0.75, r, g, b);
  // Red is 1 - (0.5 + 0.75) = -0.25. Nothing is clamped, so a caller has to expect values below 0.
  EXPECT_DOUBLE_EQ(r, -0.25);
  EXPECT_DOUBLE_EQ(g, 0.25);
  EXPECT_DOUBLE_EQ(b, 0.25);
  std::int32_t h, s, v;
  RGBToHsvInt(255, 0, 1, h, s, v);
  // The hue is 360 - 60 / 255 = 359.76, which rounds to 360 and is not folded back to 0.
  EXPECT_EQ(h, 360);
}

// Switches the C locale to one that writes a decimal comma: an installed one if there is one,
// else one compiled into a temporary folder. Skips when neither works.
class DecimalCommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setlocale call may overwrite the string it returned.
    saved_ = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "nl_NL.UTF-8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name)) return;
    if (CompileGermanLocale()) return;
    GTEST_SKIP() << "no locale with a decimal comma can be made here";
  }
  // GoogleTest runs this after a skipped SetUp too, so a failed attempt to build a locale is also
  // cleaned up. An empty folder_ means that no build was tried and LOCPATH was left alone.
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
    if (!folder_.empty()) {
      unsetenv("LOCPATH");
      std::filesystem::remove_all(folder_);
    }
  }

 private:
  bool CompileGermanLocale() {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder_ =
        std::filesystem::temp_directory_path() / ("tintwell-locale-" + std::to_string(::getpid()));
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // localedef may exit non-zero for mere warnings; whether the locale loads is what counts.
    if (error || std::system(command.c_str()) == -1) return false;
    // This has to come before setlocale, which looks up the compiled locale through LOCPATH.
    setenv("LOCPATH", folder_.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }

  std::string saved_;
  std::filesystem::path folder_;
};

TEST_F(DecimalCommaLocale, PercentTextKeepsThePoint) {
  // Proves that printf formatting really writes a comma now. Without it the test could pass under
  // a locale that changes nothing.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  ASSERT_STREQ(probe, "0,5") << "the locale did not take";
  EXPECT_EQ(ColorToPercentText(kOrange, "1", true), "100.0%,50.2%,0.0%");
  EXPECT_EQ(ColorToPercentText(PackRGB(1, 2, 3), "2", false), "0.39,0.78,1.18");
}

}  // namespace
}  // namespace tintwell
