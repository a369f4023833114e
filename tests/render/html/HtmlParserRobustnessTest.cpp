// Hostile input must neither crash nor hang, and trees stay within the
// nesting bound.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/html/HtmlParser.h"
#include "tools/fuzz/FuzzChecks.h"

namespace lumora {
namespace {

// Elements only: a text leaf may sit one level below the deepest element.
int MaxElementDepth(const TLumoraHtmlNode& root) {
  int deepest = 0;
  std::vector<std::pair<const TLumoraHtmlNode*, int>> pending{{&root, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (node->Kind == hnElement) deepest = std::max(deepest, depth);
    for (const auto& child : node->Children) pending.push_back({child.get(), depth + 1});
  }
  return deepest;
}

std::string Repeat(const std::string& piece, int count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

TEST(HtmlParserRobustness, DeepNestingIsBounded) {
  const struct {
    const char* piece;
    int count;
  } cases[] = {
      {"<div>", 100000},   {"<b>", 100000},        {"<b id=x><i>", 20000},
      {"<table>", 20000},  {"<svg>", 20000},       {"<a><p>", 20000},
      {"<li><ul>", 20000}, {"<object><b>", 20000}, {"<i><div></i>", 20000},
  };
  for (const auto& c : cases) {
    auto document = ParseHtml(Repeat(c.piece, c.count) + "text");
    EXPECT_LE(MaxElementDepth(*document), kMaxHtmlNesting) << c.piece;
    EXPECT_EQ(fuzzcheck::HtmlTreeFault(*document), nullptr) << c.piece;
  }
}

size_t CountNodes(const TLumoraHtmlNode& root) {
  size_t count = 0;
  std::vector<const TLumoraHtmlNode*> pending{&root};
  while (!pending.empty()) {
    const TLumoraHtmlNode* node = pending.back();
    pending.pop_back();
    ++count;
    for (const auto& child : node->Children) pending.push_back(child.get());
  }
  return count;
}

// Hundreds of formatting elements left open in a closed paragraph are
// re-opened in every later paragraph; a few bytes a paragraph must not copy
// them without end.
TEST(HtmlParserRobustness, ReopenedFormattingCopiesAreBounded) {
  std::string html = "<p>";
  for (int i = 0; i < 500; ++i) html += "<b id=" + std::to_string(i) + ">";
  html += "x</p>" + Repeat("<p>x</p>", 20000);
  auto document = ParseHtml(html);
  EXPECT_LT(CountNodes(*document), 400000u);  // ten million copies without a bound

  // Ordinary re-opening is untouched: the second paragraph is bold as well.
  EXPECT_EQ(CountNodes(*ParseHtml("<p><b>x</p><p>y")), 10u);
}

// At the nesting limit a new element replaces the cell on top of the stack,
// and an end tag that would close the cell then found none and went round
// for ever.
TEST(HtmlParserRobustness, EndTagAfterCellLostToNestingLimitEnds) {
  auto document = ParseHtml("<div><div>" + Repeat("<table><tr><td>", 127) + "<x></table>y");
  EXPECT_GT(CountNodes(*document), 500u);
}

std::string ManyAttributes(const std::string& prefix, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " " + prefix + std::to_string(i);
  return text;
}

// Each of these was quadratic in the number of attributes.
TEST(HtmlParserRobustness, ManyAttributesCostLinearTime) {
  // The duplicate check of one tag.
  auto document = ParseHtml("<p" + ManyAttributes("a", 60000) + " a7>");
  const TLumoraHtmlNode& body = *document->Children[0]->Children[1];
  EXPECT_EQ(body.Children[0]->Attributes.size(), 60000u);

  // Later html start tags merged into an html element with many attributes.
  document = ParseHtml("<html" + ManyAttributes("a", 20000) + ">" + Repeat("<html a1 b=1>", 20000) +
                       "<html c>");
  const TLumoraHtmlNode& html = *document->Children[0];
  EXPECT_EQ(html.Attributes.size(), 20002u);
  EXPECT_EQ(html.GetAttribute("b"), "1");

  // The Noah's Ark comparison of formatting elements that differ only in
  // their last attribute.
  std::string bolds;
  for (int k = 0; k < 100; ++k) {
    bolds += "<b" + ManyAttributes("a", 400) + " z=" + std::to_string(k) + ">";
  }
  ParseHtml(bolds + "x");

  // The integration-point test that every token inside annotation-xml asks.
  ParseHtml("<math><annotation-xml" + ManyAttributes("a", 40000) + " encoding=text/html>" +
            std::string(200000, 'x'));
}

TEST(HtmlParserRobustness, RandomBytesAndTagSoup) {
  std::mt19937 random(1234);
  const std::vector<std::string> pieces = {"<b>",
                                           "</b>",
                                           "<i>",
                                           "</i>",
                                           "<p>",
                                           "</p>",
                                           "<table>",
                                           "</table>",
                                           "<tr>",
                                           "<td>",
                                           "</td>",
                                           "<svg>",
                                           "</svg>",
                                           "<math>",
                                           "<mi>",
                                           "<![CDATA[",
                                           "]]>",
                                           "<!--",
                                           "-->",
                                           "<a href=x>",
                                           "</a>",
                                           "<select>",
                                           "<option>",
                                           "<template>",
                                           "</template>",
                                           "<frameset>",
                                           "<script>",
                                           "</script>",
                                           "<title>",
                                           "</title>",
                                           "<!DOCTYPE html>",
                                           "&amp;",
                                           "&#x",
                                           "&notin",
                                           "x",
                                           " ",
                                           "\n",
                                           "<caption>",
                                           "<col>",
                                           "<colgroup>",
                                           "<foreignObject>",
                                           "<annotation-xml encoding=text/html>",
                                           "<textarea>",
                                           "<plaintext>",
                                           "<nobr>",
                                           "</nobr>",
                                           "<font color=1>",
                                           "<html>",
                                           "</body>",
                                           "</html>",
                                           "<li>",
                                           "<dd>",
                                           "<form>",
                                           "</form>",
                                           "<button>",
                                           "<h1>",
                                           "</h2>",
                                           "<image>",
                                           "<input type=hidden>",
                                           "<object>"};
  for (int round = 0; round < 200; ++round) {
    std::string bytes(2000, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    EXPECT_EQ(fuzzcheck::HtmlTreeFault(*ParseHtml(bytes)), nullptr);

    std::string soup;
    for (int i = 0; i < 400; ++i) soup += pieces[random() % pieces.size()];
    auto document = ParseHtml(soup);
    EXPECT_LE(MaxElementDepth(*document), kMaxHtmlNesting);
    EXPECT_EQ(fuzzcheck::HtmlTreeFault(*document), nullptr);
  }
}

}  // namespace
}  // namespace lumora
