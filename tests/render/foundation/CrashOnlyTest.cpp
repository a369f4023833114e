// Hostile input of every kind must come back as some result, never a crash,
// a hang or an out-of-bounds read (the sanitizers watch for the latter), and
// what comes back keeps its promises: valid UTF-8, trees within their bound.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/foundation/DataUri.h"
#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Url.h"
#include "render/foundation/Utf8.h"
#include "render/foundation/WebColor.h"
#include "tools/fuzz/FuzzChecks.h"

namespace lumora {
namespace {

// Picks a length from 0 to maxLength inclusive, so empty input turns up too. An empty alphabet
// means every byte value may occur; otherwise a character listed twice is drawn twice as often.
std::string RandomBytes(std::mt19937& random, size_t maxLength, std::string_view alphabet) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::string bytes(length(random), '\0');
  for (char& c : bytes) {
    if (alphabet.empty()) {
      c = static_cast<char>(random() & 0xFF);
    } else {
      c = alphabet[random() % alphabet.size()];
    }
  }
  return bytes;
}

// Element depth within the reader's bound, texts and names valid UTF-8; walked
// without recursion.
void ExpectWellFormed(const TXMLDocument* document) {
  // No document or no root is an accepted result here, so a caller that needs a tree must assert
  // that itself.
  if (!document || !document->DocumentElement) return;
  // The root counts as depth 1 and each child as its parent's depth plus one. Siblings share a
  // depth, so a long run of them grows this heap list and not the call stack.
  std::vector<std::pair<const TDOMNode*, int>> pending{{document->DocumentElement.get(), 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    ASSERT_LE(depth, kMaxXmlDepth);
    ASSERT_TRUE(fuzzcheck::IsValidUtf8(node->Text));
    if (node->NodeKind == TDOMNode::ElementNode) {
      ASSERT_TRUE(fuzzcheck::IsValidUtf8(static_cast<const TDOMElement*>(node)->TagName));
    }
    for (const TDOMNode* child = node->FirstChild.get(); child; child = child->NextSibling.get()) {
      pending.push_back({child, depth + 1});
    }
  }
}

void Exercise(const std::string& bytes) {
  size_t position = 0;
  while (position < bytes.size()) Utf8NextCodePoint(bytes, position);
  // Walks back from where the forward pass stopped. Each step must lower position, or this loop
  // would never end.
  while (position > 0) {
    const size_t before = position;
    Utf8PrevCodePoint(bytes, position);
    ASSERT_LT(position, before);
  }
  std::string valid;
  Utf8AppendValid(valid, bytes);
  EXPECT_TRUE(fuzzcheck::IsValidUtf8(valid));

  std::vector<std::string> pieces;
  SplitString(bytes, pieces, " ,", ";", "\"'([{");
  TrimChars(bytes, " <");
  FindClosingBracket(bytes, 0, '<', '>');

  // The second half of the bytes serves as the other URL; for empty input substr(0) is still
  // valid.
  ResolveUrl(TLumoraUrl::Parse(bytes), TLumoraUrl::Parse(bytes.substr(bytes.size() / 2)));
  std::unique_ptr<TMemoryStream> stream;
  DecodeDataUri(bytes, stream);
  // The fixed prefixes supply a valid header, so that random bytes reach the base64 and plain
  // payload paths.
  DecodeDataUri("data:;base64," + bytes, stream);
  DecodeDataUri("data:," + bytes, stream);
  TLumoraWebColor color;
  ParseWebColor(bytes, color);

  std::unique_ptr<TXMLDocument> document;
  ReadXmlDocument(document, bytes);
  ExpectWellFormed(document.get());
  // Opens a quoted attribute, so the bytes are read as its value until a single quote among them
  // ends it.
  ReadXmlDocument(document, "<r a='" + bytes);
  ExpectWellFormed(document.get());
}

TEST(CrashOnly, RandomBytes) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 3000; ++i) Exercise(RandomBytes(random, 200, ""));
}

TEST(CrashOnly, RandomMarkup) {
  std::mt19937 random(7);
  const std::string_view alphabet = "<<>>//!?-[]CDATA&#x;:=\"' \nab%+09";
  for (int i = 0; i < 3000; ++i) Exercise(RandomBytes(random, 300, alphabet));
}

TEST(CrashOnly, DeepNestingAndLongSiblingRuns) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a x='1'>";
  Exercise(deep);
  // Exercise accepts a null document, so the input is read again to require a tree despite the
  // unclosed tags.
  std::unique_ptr<TXMLDocument> deepDocument;
  ReadXmlDocument(deepDocument, deep);
  ASSERT_NE(deepDocument, nullptr);
  ExpectWellFormed(deepDocument.get());
  // SplitString is given this bracket as an opening one, and none here is ever closed.
  std::string brackets(200000, '(');
  Exercise(brackets);
  std::string siblings = "<r>";
  for (int i = 0; i < 200000; ++i) siblings += "<b/>t";
  std::unique_ptr<TXMLDocument> document;
  // Each node owns the next through NextSibling, so freeing them recursively would need a stack
  // frame per sibling.
  ReadXmlDocument(document, siblings);  // teardown of a long sibling chain
  ASSERT_NE(document, nullptr);
  std::string declarations = "<!";
  declarations += std::string(100000, '<');
  ReadXmlDocument(document, declarations);
}

}  // namespace
}  // namespace lumora
