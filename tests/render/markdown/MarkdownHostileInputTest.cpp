// Hostile Markdown must convert without a crash, a stack overflow or a hang,
// and text that came in as well-formed UTF-8 goes out as well-formed UTF-8, in
// proportion to its size. Outputs are not compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "tools/fuzz/FuzzChecks.h"

namespace lumora {
namespace {

std::string Repeat(std::string_view part, size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) text += part;
  return text;
}

TEST(MarkdownHostileInputTest, RandomBytes) {
  std::mt19937 random(16);
  // Bytes drawn mostly from Markdown syntax, so constructs actually start.
  const std::string syntax = "*_`[]()<>!&#;:\\|-+=~ \t\n\r>0123456789xhw./\"'";
  for (int round = 0; round < 300; ++round) {
    std::string text(static_cast<size_t>(random() % 2000), '\0');
    for (char& c : text) {
      // Odd rounds keep to ASCII, so the output must be well-formed.
      c = round % 2 == 0 && random() % 4 == 0
              ? static_cast<char>(random() % 256)
              : syntax[static_cast<size_t>(random()) % syntax.size()];
    }
    const std::string html = MarkdownToHtml(text, static_cast<uint8_t>(round % 128));
    EXPECT_LE(html.size(), 64 * text.size() + 4096);
    if (fuzzcheck::IsValidUtf8(text)) {
      EXPECT_TRUE(fuzzcheck::IsValidUtf8(html));
    }
  }
}

TEST(MarkdownHostileInputTest, DeepNestingAndUnmatchedOpeners) {
  const std::string inputs[] = {
      std::string(100000, '>') + " x",
      Repeat("> ", 100000) + "x",
      std::string(100000, '['),
      Repeat("[", 100000) + "x" + Repeat("](u)", 100000),
      Repeat("- ", 50000) + "x",
      Repeat("*", 100000) + "x" + Repeat("*", 100000),
      Repeat("*a ", 50000) + Repeat("b* ", 50000),
      Repeat("`", 1) + Repeat("``", 1) + Repeat(" ``` ` `` ``x", 20000),
      Repeat("[a](b", 50000),
      Repeat("[a](b '", 50000),
      Repeat("<!--", 50000),
      Repeat("<?x", 50000),
      Repeat("~~a", 50000),
      Repeat("&#x", 50000) + Repeat("1", 100000),
      Repeat("www.", 50000),
      Repeat("[x]: /u\n", 20000) + Repeat("[x]", 20000),
      Repeat("|a", 5000) + "\n" + Repeat("|-", 5000) + "\n" + Repeat("|b", 5000),
      Repeat("|a", 5000) + "\n" + Repeat("|-", 5000) + "\n" + Repeat("|x\n", 100000),
  };
  for (const std::string& text : inputs) {
    std::string html = MarkdownToHtml(text, MarkdownAllOptions);
    EXPECT_FALSE(html.empty());
    EXPECT_TRUE(fuzzcheck::IsValidUtf8(html));
    EXPECT_LE(html.size(), 64 * text.size() + 4096);
  }
}

}  // namespace
}  // namespace lumora
