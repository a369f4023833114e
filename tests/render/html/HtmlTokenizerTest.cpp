/*
 * Checks the HTML tokenizer by turning its tokens into one line of text and comparing that with
 * the expected line. Tokenize runs a fresh tokenizer up to the end of file and has Describe render
 * each token; the table tests feed it pairs of input and expected text. The tests that look at
 * code points, token counts, repeated ends of file or text runs call NextToken themselves and
 * reuse one token object.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/html/HtmlTokenizer.h"

namespace lumora {
namespace {

// One line per token: [text] for characters (CodePoint shown when it differs
// from the text's first byte), <name attr=value /> for tags, {comment},
// !DOCTYPE name "public" "system" quirks, and EOF.
std::string Describe(const TLumoraToken& token) {
  switch (token.Kind) {
    case tkCharacter: {
      std::string text = "[" + token.Data + "]";
      // Characters from a CDATA section carry this constant as their code point, so the suffix
      // tells [a]cdata from an ordinary [a].
      if (token.CodePoint == kCdataCodePoint) text += "cdata";
      return text;
    }
    case tkStartTag:
    case tkEndTag: {
      std::string text = token.Kind == tkStartTag ? "<" : "</";
      text += token.Name;
      for (const auto& attribute : token.Attributes) {
        text += " " + attribute.Name + "=" + attribute.Value;
      }
      return text + (token.SelfClosing ? " />" : ">");
    }
    case tkComment:
      return "{" + token.Data + "}";
    case tkDoctype:
      return "!DOCTYPE " + token.Name + " \"" + token.PublicId + "\" \"" + token.SystemId + "\"" +
             (token.ForceQuirks ? " quirks" : "");
    case tkEndOfFile:
      return "EOF";
  }
  return "?";
}

// Tokens up to and including the first end of file, joined by spaces; a text
// state, when given, is set after the first token (as the tree builder does
// after a start tag).
std::string Tokenize(const std::string& input, int textState = -1, bool allowCdata = false) {
  TLumoraTokenizer tokenizer(input);
  tokenizer.SetAllowCdata(allowCdata);
  std::string out;
  TLumoraToken token;
  // The cap turns a tokenizer that never ends into a failed comparison instead of a hang: the
  // string then lacks its EOF.
  for (int count = 0; count < 10000; ++count) {
    tokenizer.NextToken(token);
    if (!out.empty()) out += ' ';
    out += Describe(token);
    if (token.Kind == tkEndOfFile) break;
    // A negative value means no state. The end tag that closes the text is matched against the
    // name of the first token, so inputs with a state begin with a start tag.
    if (count == 0 && textState >= 0) {
      tokenizer.SetState(static_cast<TLumoraTokenizerState>(textState));
    }
  }
  return out;
}

struct TokenCase {
  const char* input;
  const char* expected;
};

// CR LF and a lone CR each become one line feed. An end tag without a name yields no token, and a
// tag cut off by the end of input is dropped whole. A byte-order mark passes through as text. A
// cut sequence gives one U+FFFD per byte, so E2 82 gives two.
TEST(HtmlTokenizer, EdgesOfTextAndTags) {
  const TokenCase cases[] = {
      {"", "EOF"},
      {"a\r\nb\rc", "[a] [\n] [b] [\n] [c] EOF"},
      {"<", "[<] EOF"},
      {"</", "[</] EOF"},
      {"a</>b", "[a] [b] EOF"},
      {"<?php x?>y", "{?php x?} [y] EOF"},
      {"<!--a", "{a} EOF"},
      {"<!-- a -- b -->", "{ a -- b } EOF"},
      {"<!---->", "{} EOF"},
      {"<!-->x", "{} [x] EOF"},
      {"<!--a--!>", "{a} EOF"},
      {"<!--<b>-->", "{<b>} EOF"},
      {"<![CDATA[x]]>", "{[CDATA[x]]} EOF"},
      {"< a", "[<] [ ] [a] EOF"},
      {"<1>", "[<] [1] [>] EOF"},
      {"</1>", "{1} EOF"},
      {"x\xEF\xBB\xBF", "[x] [\xEF\xBB\xBF] EOF"},
      {"\xEF\xBB\xBFx", "[\xEF\xBB\xBF] [x] EOF"},
      {"<div", "EOF"},
      {"<div a='1", "EOF"},
      // The input ends right after a tag, a line break or a cut sequence.
      {"<b>", "<b> EOF"},
      {"x</b>", "[x] </b> EOF"},
      {"a\r", "[a] [\n] EOF"},
      {"\xC3", "[\xEF\xBF\xBD] EOF"},
      {"a\xE2\x82", "[a] [\xEF\xBF\xBD] [\xEF\xBF\xBD] EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.input), c.expected) << c.input;
}

TEST(HtmlTokenizer, IllFormedUtf8SwallowsNoMarkup) {
  // A Latin-1 page read as UTF-8: each stray byte is U+FFFD on its own, and
  // the "<", quote or ">" after it is still markup.
  EXPECT_EQ(Tokenize("caf\xE9<b>"), "[c] [a] [f] [\xEF\xBF\xBD] <b> EOF");
  // E9 opens a three-byte sequence in UTF-8; taking the next two bytes unchecked would eat the
  // closing quote and the ">".
  EXPECT_EQ(Tokenize("<p title='\xE9'>"), "<p title=\xEF\xBF\xBD> EOF");
  EXPECT_EQ(Tokenize("\xC0\x80"), "[\xEF\xBF\xBD] [\xEF\xBF\xBD] EOF");
  EXPECT_EQ(Tokenize("\xC3\xA9"), "[\xC3\xA9] EOF");
}

// Lengths are given by hand because the string constructor would otherwise stop at the first NUL.
TEST(HtmlTokenizer, NulInTextAndComments) {
  EXPECT_EQ(Tokenize(std::string("a\0b", 3)), "[a] [\xEF\xBF\xBD] [b] EOF");
  // After a dash the NUL stays as it is; elsewhere in a comment it is replaced.
  EXPECT_EQ(Tokenize(std::string("<!--a-\0-->", 10)), std::string("{a-\0} EOF", 9));
  EXPECT_EQ(Tokenize(std::string("<!--a\0-->", 9)), "{a\xEF\xBF\xBD} EOF");
  // The expected literal is split before the b, which would otherwise be read as another digit of
  // the hex escape.
  EXPECT_EQ(Tokenize(std::string("<a\0b>", 5)),
            "<a\xEF\xBF\xBD"
            "b> EOF");
}

// Names are lowered, values keep their case. Of two names equal after lowering the first wins, so
// HREF=x beats Href=y. An equals sign where a name should start belongs to the name: "=b" is a
// name with an empty value.
TEST(HtmlTokenizer, Attributes) {
  const TokenCase cases[] = {
      {"<a HREF=x Href=y>", "<a href=x> EOF"},
      {"<a =b>", "<a =b=> EOF"},
      {"<a x=\"1\"y='2'>", "<a x=1 y=2> EOF"},
      {"<br/>", "<br /> EOF"},
      {"<a x=y/>", "<a x=y/> EOF"},
      {"<a x/>", "<a x= /> EOF"},
      {"</p x=\"1\"/>", "</p x=1 /> EOF"},
      {"<a x=\"<'`=\">", "<a x=<'`=> EOF"},
      {"<a x=a\"b<c>", "<a x=a\"b<c> EOF"},
      {"<a x y = z>", "<a x= y=z> EOF"},
      {"<a x=>", "<a x=> EOF"},
      {"<a \"q=1>", "<a \"q=1> EOF"},
      {"<A B=C>", "<a b=C> EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.input), c.expected) << c.input;
}

// Only an end tag with the start tag's name, whatever its case, ends the text; another comes back
// as text. References are decoded in RCDATA but not in raw text. Inside a script comment, a nested
// script start tag turns the next script end tag into text; without one, that end tag still ends
// the script.
TEST(HtmlTokenizer, TextStatesAndEndTags) {
  const struct {
    const char* input;
    TLumoraTokenizerState state;
    const char* expected;
  } cases[] = {
      {"<title></titlex>", tsRcdata, "<title> [</titlex] [>] EOF"},
      {"<title>a</TITLE >", tsRcdata, "<title> [a] </title> EOF"},
      {"<title>&amp;<b>", tsRcdata, "<title> [&] [<] [b] [>] EOF"},
      {"<title></", tsRcdata, "<title> [</] EOF"},
      {"<title></x", tsRcdata, "<title> [</x] EOF"},
      // A name the tree builder does not know ends the text the same way.
      {"<mytag>a</MYTAG>", tsRcdata, "<mytag> [a] </mytag> EOF"},
      {"<mytag></mytab>", tsRcdata, "<mytag> [</mytab] [>] EOF"},
      {"<style>&amp;</style>", tsRawtext, "<style> [&] [a] [m] [p] [;] </style> EOF"},
      {"<style></style/>", tsRawtext, "<style> </style /> EOF"},
      {"<script><!--<script></script>--></script>", tsScriptData,
       "<script> [<!] [-] [-] [<] [s] [c] [r] [i] [p] [t] [>] [<] [/] [s] [c] [r] [i] [p] [t] "
       "[>] [-] [-] [>] </script> EOF"},
      {"<script><!--a</script>", tsScriptData, "<script> [<!] [-] [-] [a] </script> EOF"},
      {"<script>a<b</script>", tsScriptData, "<script> [a] [<] [b] </script> EOF"},
      {"<plaintext></plaintext>", tsPlaintext,
       "<plaintext> [<] [/] [p] [l] [a] [i] [n] [t] [e] [x] [t] [>] EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.input, c.state), c.expected) << c.input;
}

// A single "]" inside the section is text; only "]]>" ends it, so the c after it has no suffix.
TEST(HtmlTokenizer, CdataOnlyWhenAllowed) {
  EXPECT_EQ(Tokenize("<![CDATA[a]b]]>c", -1, true), "[a]cdata []]cdata [b]cdata [c] EOF");
  EXPECT_EQ(Tokenize("<![CDATA[a", -1, true), "[a]cdata EOF");
}

// The quirks flag marks a broken doctype: no name, no closing ">", a keyword without a quoted
// identifier, or an unknown word after the name. Junk after the system identifier does not set it.
// A ">" ends the doctype even inside an open quote.
TEST(HtmlTokenizer, Doctypes) {
  const TokenCase cases[] = {
      {"<!DOCTYPE html>", "!DOCTYPE html \"\" \"\" EOF"},
      {"<!doctype HTML>", "!DOCTYPE html \"\" \"\" EOF"},
      {"<!DOCTYPE>", "!DOCTYPE  \"\" \"\" quirks EOF"},
      {"<!DOCTYPE", "!DOCTYPE  \"\" \"\" quirks EOF"},
      {"<!DOCTYPE htm", "!DOCTYPE htm \"\" \"\" quirks EOF"},
      {"<!DOCTYPE html PuBlIc \"-//W3C//x\">", "!DOCTYPE html \"-//W3C//x\" \"\" EOF"},
      {"<!DOCTYPE html PUBLIC 'a' 'b'>", "!DOCTYPE html \"a\" \"b\" EOF"},
      {"<!DOCTYPE html PUBLIC \"a\"\"b\">", "!DOCTYPE html \"a\" \"b\" EOF"},
      {"<!DOCTYPE html SYSTEMx>", "!DOCTYPE html \"\" \"\" quirks EOF"},
      {"<!DOCTYPE html SYSTEM \"s\">", "!DOCTYPE html \"\" \"s\" EOF"},
      {"<!DOCTYPE html SYSTEM \"s\" junk>", "!DOCTYPE html \"\" \"s\" EOF"},
      {"<!DOCTYPE html PUBLIC>", "!DOCTYPE html \"\" \"\" quirks EOF"},
      {"<!DOCTYPE html PUBLIC \"a>", "!DOCTYPE html \"a\" \"\" quirks EOF"},
      {"<!DOCTYPE html bogus>x", "!DOCTYPE html \"\" \"\" quirks [x] EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.input), c.expected) << c.input;
}

// The longest known name wins: &notit; decodes &not and leaves "it;", while &notin; matches in
// full. Only some names may drop the semicolon: &copy2 decodes, &hellip without one stays text.
TEST(HtmlTokenizer, CharacterReferencesInText) {
  // Zero, surrogates and values above 10FFFF give U+FFFD, and a long run of digits must not wrap
  // round to a valid value. 128 is read as in Windows-1252 and gives the euro sign; hex 81 has no
  // character there and stays U+0081.
  const TokenCase cases[] = {
      {"&amp;", "[&] EOF"},
      {"&AMP;", "[&] EOF"},
      {"&Amp;", "[&] [A] [m] [p] [;] EOF"},
      {"&amp", "[&] EOF"},
      {"&notit;", "[\xC2\xAC] [i] [t] [;] EOF"},
      {"&notin;", "[\xE2\x88\x89] EOF"},
      {"&hellip", "[&] [h] [e] [l] [l] [i] [p] EOF"},
      {"&hellip;", "[\xE2\x80\xA6] EOF"},
      {"&copy2", "[\xC2\xA9] [2] EOF"},
      {"&copy=", "[\xC2\xA9] [=] EOF"},
      {"&NotEqualTilde;", "[\xE2\x89\x82\xCC\xB8] EOF"},
      {"&#65;&#65&#x41;&#X41", "[A] [A] [A] [A] EOF"},
      {"&#;", "[&] [#] [;] EOF"},
      {"&#xg", "[&] [#] [x] [g] EOF"},
      {"&#0;", "[\xEF\xBF\xBD] EOF"},
      {"&#xD800;", "[\xEF\xBF\xBD] EOF"},
      {"&#x110000;", "[\xEF\xBF\xBD] EOF"},
      {"&#99999999999999999999;", "[\xEF\xBF\xBD] EOF"},
      {"&#128;", "[\xE2\x82\xAC] EOF"},
      {"&#x81;", "[\xC2\x81] EOF"},
      {"&#x9F;", "[\xC5\xB8] EOF"},
      {"& ", "[&] [ ] EOF"},
      {"&<", "[&] [<] EOF"},
      {"&", "[&] EOF"},
      {"&am", "[&] [a] [m] EOF"},
      {"&lt", "[<] EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.input), c.expected) << c.input;
}

// Here a name without a semicolon stays text when "=", a letter or a digit follows, so a query
// string such as ?a=1&copy=2 survives.
TEST(HtmlTokenizer, CharacterReferencesInAttributes) {
  const TokenCase cases[] = {
      {"<a x=\"&amp\">", "<a x=&> EOF"},
      {"<a x=&amp y>", "<a x=& y=> EOF"},
      {"<a x=\"&copy=\">", "<a x=&copy=> EOF"},
      {"<a x=\"&copy;=\">", "<a x=\xC2\xA9=> EOF"},
      {"<a x=\"&copy2\">", "<a x=&copy2> EOF"},
      {"<a x='&notit;'>", "<a x=&notit;> EOF"},
      {"<a x=&lt>", "<a x=<> EOF"},
      {"<a x=\"&\">", "<a x=&> EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokenize(c.input), c.expected) << c.input;
}

// The reference stands for U+2242 and U+0338. CodePoint holds the first only, so the full text
// must be taken from Data.
TEST(HtmlTokenizer, TwoCodePointReferenceIsOneToken) {
  TLumoraTokenizer tokenizer("&NotEqualTilde;");
  TLumoraToken token;
  tokenizer.NextToken(token);
  EXPECT_EQ(token.CodePoint, 0x2242);
  EXPECT_EQ(token.Data, "\xE2\x89\x82\xCC\xB8");
}

TEST(HtmlTokenizer, EndOfInputRepeats) {
  TLumoraTokenizer tokenizer("x");
  TLumoraToken token;
  tokenizer.NextToken(token);
  for (int i = 0; i < 3; ++i) {
    tokenizer.NextToken(token);
    EXPECT_EQ(token.Kind, tkEndOfFile);
  }
}

TEST(HtmlTokenizer, LongLetterRunAfterAmpersandStaysText) {
  // Must not rescan the run for every letter; the whole run comes back as text.
  const std::string input = "&" + std::string(200000, 'a');
  TLumoraTokenizer tokenizer(input);
  TLumoraToken token;
  size_t characters = 0;
  // Tokenize would stop at 10000 tokens; this input gives 200001, the ampersand and each letter
  // being one.
  for (tokenizer.NextToken(token); token.Kind != tkEndOfFile; tokenizer.NextToken(token)) {
    ++characters;
  }
  EXPECT_EQ(characters, input.size());
}

// A run ends where white space and other text meet. Line feeds, the reference and the é stand
// alone: two line feeds give two tokens, two spaces give one.
TEST(HtmlTokenizer, TextRunsKeepWhiteSpaceLineFeedsAndMarkupApart) {
  TLumoraTokenizer tokenizer(
      "ab c\n\n  d&amp;e\xC3\xA9"
      "f\r\ng<i>h\ti</i>");
  tokenizer.SetTextRuns(true);
  std::string described;
  TLumoraToken token;
  for (tokenizer.NextToken(token); token.Kind != tkEndOfFile; tokenizer.NextToken(token)) {
    described += Describe(token) + " ";
  }
  EXPECT_EQ(described,
            "[ab] [ ] [c] [\n] [\n] [  ] [d] [&] [e] [\xC3\xA9] "
            "[f] [\n] [g] <i> [h] [\t] [i] </i> ");
}

}  // namespace
}  // namespace lumora
