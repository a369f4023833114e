#include "render/foundation/SimpleXml.h"

#include <string>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view StripPrefix(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsAllBlank(std::string_view text) {
  for (char c : text)
    if (!IsBlank(c)) return false;
  return true;
}

// Value of the digits of a character reference; 0 for none or a bad digit,
// and anything past U+10FFFF is held at 0x110000 so long digit runs cannot
// overflow.
char32_t CharacterReferenceValue(std::string_view digits, uint32_t base) {
  if (digits.empty()) return 0;
  uint32_t value = 0;
  for (char c : digits) {
    const int32_t d = HexDigitValue(c);
    if (d < 0 || static_cast<uint32_t>(d) >= base) return 0;
    value = value * base + static_cast<uint32_t>(d);
    if (value > 0x10FFFF) value = 0x110000;
  }
  return value;
}

// The cursor over the whole text. Every step consumes at least one byte, so
// the reader always ends.
class TXmlParser {
 public:
  explicit TXmlParser(std::string_view text) : Text(text) {}

  std::unique_ptr<TDOMElement> ParseDocument() {
    SkipProlog();
    if (AtEnd() || Text[Pos] != '<') return nullptr;
    if (ParseStartTag()) ParseContent();
    if (CutInside.empty() && !Builder.Done()) NoteCutInside(Builder.Innermost());
    return Builder.TakeRoot();
  }

  // The element the text ends inside: its start or end tag cut short, or
  // still open at the end; empty when the root was closed.
  std::string CutInside;

 private:
  bool AtEnd() const { return Pos >= Text.size(); }
  bool StartsWith(std::string_view s) const { return Text.substr(Pos, s.size()) == s; }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Text[Pos])) ++Pos;
  }

  // Moves just past the next `end`, or to the end of the text.
  void SkipPast(std::string_view end) {
    size_t found = Text.find(end, Pos);
    Pos = found == std::string_view::npos ? Text.size() : found + end.size();
  }

  // After "<!": brackets nest, so a DOCTYPE with an internal subset goes whole.
  void SkipDeclaration() {
    int64_t depth = 1;
    while (!AtEnd() && depth > 0) {
      if (Text[Pos] == '<') ++depth;
      if (Text[Pos] == '>') --depth;
      ++Pos;
    }
  }

  // Skips a processing instruction, comment or declaration at the cursor.
  bool SkipMarkup() {
    if (StartsWith("<?")) {
      SkipPast("?>");
    } else if (StartsWith("<!--")) {
      SkipPast("-->");
    } else if (StartsWith("<!")) {
      Pos += 2;
      SkipDeclaration();
    } else {
      return false;
    }
    return true;
  }

  void SkipProlog() {
    do {
      SkipBlanks();
    } while (!AtEnd() && SkipMarkup());
  }

  void NoteCutInside(std::string_view name) {
    CutInside.clear();
    Utf8AppendValid(CutInside, name);
  }

  std::string_view ReadName() {
    size_t start = Pos;
    while (!AtEnd()) {
      char c = Text[Pos];
      if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '/' || c == '=' || c == '>')
        break;
      ++Pos;
    }
    return Text.substr(start, Pos - start);
  }

  // Decoded text up to the stop byte, which is left in place. A reference
  // runs to the next ";" wherever that is, stop byte or not.
  std::string ReadText(char stop) {
    std::string out;
    while (!AtEnd() && Text[Pos] != stop) {
      if (Text[Pos] == '&') {
        ++Pos;
        size_t semicolon = Text.find(';', Pos);
        size_t end = semicolon == std::string_view::npos ? Text.size() : semicolon;
        out.append(DecodeXmlEntity(Text.substr(Pos, end - Pos)));
        Pos = semicolon == std::string_view::npos ? Text.size() : semicolon + 1;
        continue;
      }
      size_t run = Text.find_first_of(std::string{stop, '&'}, Pos);
      if (run == std::string_view::npos) run = Text.size();
      Utf8AppendValid(out, Text.substr(Pos, run - Pos));
      Pos = run;
    }
    return out;
  }

  std::string ReadAttributeValue() {
    SkipBlanks();
    if (AtEnd() || (Text[Pos] != '"' && Text[Pos] != '\'')) return std::string();
    const char quote = Text[Pos++];
    std::string value = ReadText(quote);
    if (!AtEnd()) ++Pos;
    return value;
  }

  // At "<": the start tag with its attributes, handed to the builder; false
  // when no name follows (the "<" is still consumed).
  bool ParseStartTag() {
    ++Pos;
    std::string_view name = ReadName();
    if (name.empty()) return false;
    Builder.StartElement(name);
    for (;;) {
      SkipBlanks();
      if (AtEnd() || Text[Pos] == '/' || Text[Pos] == '>') break;
      std::string_view attrName = ReadName();
      if (attrName.empty()) {
        ++Pos;  // a stray "="
        continue;
      }
      SkipBlanks();
      if (AtEnd() || Text[Pos] != '=') {
        Builder.ValuelessAttribute(attrName);
      } else {
        ++Pos;
        Builder.Attribute(attrName, ReadAttributeValue());
      }
    }
    const bool empty = !AtEnd() && Text[Pos] == '/';
    if (empty) ++Pos;
    if (AtEnd()) NoteCutInside(StripPrefix(name));
    if (!AtEnd() && Text[Pos] == '>') ++Pos;
    Builder.FinishStartTag(empty);
    return true;
  }

  // Reads the content of the root; the builder keeps the open elements on
  // its own stack, so nesting costs no native stack.
  void ParseContent() {
    while (!AtEnd() && !Builder.Done()) {
      if (StartsWith("</")) {
        Pos += 2;
        ReadName();  // any end tag closes the innermost element
        SkipPast(">");
        if (AtEnd() && Text.back() != '>') NoteCutInside(Builder.Innermost());
        Builder.EndElement();
      } else if (StartsWith("<![CDATA[")) {
        Pos += 9;
        size_t end = Text.find("]]>", Pos);
        if (end == std::string_view::npos) end = Text.size();
        if (end > Pos) {
          std::string text;
          Utf8AppendValid(text, Text.substr(Pos, end - Pos));
          Builder.CData(std::move(text));
        }
        Pos = end;
        SkipPast("]]>");
      } else if (SkipMarkup()) {
        continue;
      } else if (Text[Pos] == '<') {
        ParseStartTag();
      } else {
        Builder.Text(ReadText('<'));
      }
    }
  }

  std::string_view Text;
  size_t Pos = 0;
  TXmlTreeBuilder Builder;
};

}  // namespace

void TXmlTreeBuilder::StartElement(std::string_view qualifiedName, size_t expectedAttributes) {
  Current = nullptr;
  // Nothing follows the root's end in a document.
  CurrentSkipped = SkippedDepth > 0 || static_cast<int32_t>(Open.size()) >= kMaxXmlDepth ||
                   (Root && Open.empty());
  if (CurrentSkipped) return;
  auto element = std::make_unique<TDOMElement>();
  Utf8AppendValid(element->TagName, StripPrefix(qualifiedName));
  element->AttrNames.reserve(expectedAttributes);
  element->AttrValues.reserve(expectedAttributes);
  Current = element.get();
  if (Root)
    Open.back()->AppendChild(std::move(element));
  else
    Root = std::move(element);
}

void TXmlTreeBuilder::Attribute(std::string_view qualifiedName, std::string value) {
  if (!Current) return;
  std::string name;
  Utf8AppendValid(name, StripPrefix(qualifiedName));
  Current->AttrNames.push_back(std::move(name));
  Current->AttrValues.push_back(std::move(value));
}

void TXmlTreeBuilder::ValuelessAttribute(std::string_view qualifiedName) {
  if (!Current) return;
  // Names are repaired like tag names: the name handed on as the value
  // would otherwise bring ill-formed bytes into text.
  std::string name;
  Utf8AppendValid(name, StripPrefix(qualifiedName));
  Current->AttrValues.push_back(name);
  Current->AttrNames.push_back(std::move(name));
}

void TXmlTreeBuilder::FinishStartTag(bool empty) {
  if (!empty) {
    if (CurrentSkipped)
      ++SkippedDepth;
    else
      Open.push_back(Current);
  }
  Current = nullptr;
}

void TXmlTreeBuilder::Text(std::string text) {
  if (!IsAllBlank(text)) AppendText(std::move(text));
}

void TXmlTreeBuilder::CData(std::string text) { AppendText(std::move(text)); }

void TXmlTreeBuilder::AppendText(std::string text) {
  if (SkippedDepth > 0 || Open.empty()) return;
  auto node = std::make_unique<TDOMNode>(TDOMNode::TextNode);
  node->Text = std::move(text);
  Open.back()->AppendChild(std::move(node));
}

void TXmlTreeBuilder::EndElement() {
  if (SkippedDepth > 0)
    --SkippedDepth;
  else if (!Open.empty())
    Open.pop_back();
}

TDOMNode::~TDOMNode() {
  std::vector<std::unique_ptr<TDOMNode>> pending;
  if (FirstChild) pending.push_back(std::move(FirstChild));
  if (NextSibling) pending.push_back(std::move(NextSibling));
  while (!pending.empty()) {
    std::unique_ptr<TDOMNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->FirstChild) pending.push_back(std::move(node->FirstChild));
    if (node->NextSibling) pending.push_back(std::move(node->NextSibling));
  }
}

void TDOMNode::AppendChild(std::unique_ptr<TDOMNode> node) {
  TDOMNode* raw = node.get();
  if (LastChild) {
    LastChild->NextSibling = std::move(node);
  } else {
    FirstChild = std::move(node);
  }
  LastChild = raw;
}

std::string TDOMElement::GetAttribute(std::string_view name) const { return AttributeText(name); }

const std::string& TDOMElement::AttributeText(std::string_view name) const {
  static const std::string kNone;
  for (size_t i = 0; i < AttrNames.size(); ++i)
    if (AttrNames[i] == name) return AttrValues[i];
  return kNone;
}

std::string DecodeXmlEntity(std::string_view name) {
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  char32_t value = 0;
  if (name.substr(0, 2) == "#x" || name.substr(0, 2) == "#X") {
    value = CharacterReferenceValue(name.substr(2), 16);
  } else if (name.substr(0, 1) == "#") {
    value = CharacterReferenceValue(name.substr(1), 10);
  }
  std::string out;
  if (value == 0) {
    out.push_back('&');
    Utf8AppendValid(out, name);
    out.push_back(';');
  } else if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    Utf8AppendCodePoint(out, ReplacementCharacter);
  } else {
    Utf8AppendCodePoint(out, value);
  }
  return out;
}

void ReadXmlDocument(std::unique_ptr<TXMLDocument>& document, std::string_view text,
                     std::string* cutInside) {
  document.reset();
  if (cutInside) cutInside->clear();
  text = WithoutByteOrderMark(text);
  if (text.empty()) return;
  TXmlParser parser(text);
  std::unique_ptr<TDOMElement> root = parser.ParseDocument();
  if (!root) return;
  if (cutInside) *cutInside = std::move(parser.CutInside);
  document = std::make_unique<TXMLDocument>();
  document->DocumentElement = std::move(root);
}

void ReadXmlDocument(std::unique_ptr<TXMLDocument>& document, TLumoraStream* source) {
  document.reset();
  if (!source || source->Size() <= source->Position()) return;
  std::string bytes(source->Size() - source->Position(), '\0');
  bytes.resize(source->Read(bytes.data(), bytes.size()));
  ReadXmlDocument(document, std::string_view(bytes));
}

}  // namespace lumora
