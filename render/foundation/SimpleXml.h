// A small, forgiving XML reader for SVG documents: elements, attributes and
// text in one pass. What it cannot use it skips; the one fault it reports is
// a text that ends inside an element (a cut-off file), for callers that
// refuse one rather than draw what came before the cut.
// Names and texts are UTF-8; ill-formed bytes in texts become U+FFFD.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/foundation/Streams.h"

namespace lumora {

class TDOMElement;

class TDOMNode {
 public:
  static constexpr uint8_t ElementNode = 0;
  static constexpr uint8_t TextNode = 1;

  explicit TDOMNode(uint8_t kind) : NodeKind(kind) {}
  TDOMNode(const TDOMNode&) = delete;
  TDOMNode& operator=(const TDOMNode&) = delete;
  // Frees the subtree and the following siblings without recursion, so a
  // deep or long tree cannot exhaust the stack.
  virtual ~TDOMNode();

  // The parent takes ownership of the node.
  void AppendChild(std::unique_ptr<TDOMNode> node);

  uint8_t NodeKind;
  std::string Text;  // a text node's text; empty for elements
  std::unique_ptr<TDOMNode> FirstChild;
  TDOMNode* LastChild = nullptr;
  std::unique_ptr<TDOMNode> NextSibling;
};

// The attribute view of an element; the attributes live in the element.
class TDOMNamedNodeMap {
 public:
  explicit TDOMNamedNodeMap(TDOMElement* owner) : Owner(owner) {}
  TDOMElement* Owner;
};

class TDOMElement : public TDOMNode {
 public:
  TDOMElement() : TDOMNode(ElementNode) {}

  // The value of the first attribute with exactly that name (prefix
  // removed), or empty text.
  std::string GetAttribute(std::string_view name) const;
  // The same value where the element holds it, for values too large to copy
  // (a picture's data: URI).
  const std::string& AttributeText(std::string_view name) const;
  std::string GetAttributeAnsi(std::string_view name) const { return GetAttribute(name); }

  std::string TagName;                  // namespace prefix removed
  std::vector<std::string> AttrNames;   // prefixes removed, duplicates kept
  std::vector<std::string> AttrValues;  // parallel to AttrNames
  TDOMNamedNodeMap Attributes{this};
};

class TXMLDocument : public TDOMNode {
 public:
  TXMLDocument() : TDOMNode(ElementNode) {}
  std::unique_ptr<TDOMElement> DocumentElement;
};

// Builds a document from start tags, attributes, texts and end tags as the
// reader meets them, with the reader's rules: namespace prefixes removed,
// ill-formed UTF-8 in names repaired, texts of blanks alone dropped, and
// elements nested past kMaxXmlDepth counted but not built, their attributes
// and text dropped. The reader uses it, and so may a caller that holds the
// markup as a tree rather than as text.
class TXmlTreeBuilder {
 public:
  // A start tag with a name (not empty); the attributes that follow belong
  // to it until FinishStartTag, room made for as many as the caller expects.
  // The first one is the root.
  void StartElement(std::string_view qualifiedName, size_t expectedAttributes = 0);
  void Attribute(std::string_view qualifiedName, std::string value);
  // An attribute without "=": its name, repaired, is its value too.
  void ValuelessAttribute(std::string_view qualifiedName);
  // empty: the tag was "/>", so the element is closed.
  void FinishStartTag(bool empty);
  // Decoded, well-formed text between tags; nothing when all blanks.
  void Text(std::string text);
  // A CDATA section's text, kept even when all blanks.
  void CData(std::string text);
  // Any end tag closes the innermost open element.
  void EndElement();
  // The element whose start tag is being read; null when it is not built.
  TDOMElement* Started() const { return Current; }
  // The root was closed (or never opened).
  bool Done() const { return Root != nullptr && Open.empty(); }
  // The name of the innermost open element that was built; empty for none.
  std::string_view Innermost() const {
    return Open.empty() ? std::string_view() : std::string_view(Open.back()->TagName);
  }
  // The root, null when no start tag came.
  std::unique_ptr<TDOMElement> TakeRoot() { return std::move(Root); }

 private:
  std::unique_ptr<TDOMElement> Root;
  // Open elements that were built, innermost last.
  std::vector<TDOMElement*> Open;
  TDOMElement* Current = nullptr;
  // Open elements nested past the bound.
  int64_t SkippedDepth = 0;
  // The element being started was not built.
  bool CurrentSkipped = false;

  void AppendText(std::string text);
};

// Reads from the stream's position to its end. The document stays null for
// no stream, no bytes, or text without a root element after the prolog.
void ReadXmlDocument(std::unique_ptr<TXMLDocument>& document, TLumoraStream* source);
// cutInside, when given, receives the name of the element the text ends
// inside (a start or end tag cut short, or an element never closed), empty
// when the root element was closed or none was read.
void ReadXmlDocument(std::unique_ptr<TXMLDocument>& document, std::string_view text,
                     std::string* cutInside = nullptr);

// The text a reference "&name;" stands for (UTF-8). Unknown names and the
// value 0 give the reference back as written; surrogates and values past
// U+10FFFF give U+FFFD.
std::string DecodeXmlEntity(std::string_view name);

}  // namespace lumora
