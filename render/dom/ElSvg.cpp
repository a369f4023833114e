#include "render/dom/ElSvg.h"

#include <vector>

#include "render/dom/ElementPainting.h"
#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/foundation/StringId.h"
#include "render/foundation/Utf8.h"
#include "render/layout/InlineBoxes.h"
#include "render/paint/NativeContainer.h"
#include "render/svg/SvgCanvasRenderer.h"

namespace lumora {

namespace {

constexpr std::string_view SvgNamespaceName = "xmlns";
constexpr std::string_view SvgNamespaceUri = "http://www.w3.org/2000/svg";
constexpr std::string_view SvgNamespaceAttribute = "xmlns=\"http://www.w3.org/2000/svg\"";

// The bytes XmlEscape makes of the text.
size_t XmlEscapedSize(std::string_view text) {
  size_t size = text.size();
  for (const char c : text) {
    if (c == '"') size += 5;
    if (c == '&') size += 4;
    if (c == '<' || c == '>') size += 3;
  }
  return size;
}

void AppendXmlEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

// Visits the subtree as its SVG text holds it and hands each piece to the
// sink: a tagged element's start tag, its attributes and the copied style
// values, its children and its end tag; any other node's displayed text.
// Counts the bytes of the text and refuses a subtree whose copied style
// values pass their bound. An explicit stack: the parser bounds its depth,
// but a tree built by other means need not be.
template <class TSink>
class TSvgSubtreeWalk {
 public:
  explicit TSvgSubtreeWalk(TSink& sink) : Sink(sink) {}

  bool Walk(TLumoraElement& root) {
    if (!Open(root)) return false;
    while (!Stack.empty()) {
      TFrame& frame = Stack.back();
      const TLumoraElementList& children = frame.Element->GetChildren();
      if (frame.Next < children.size()) {
        if (!Open(*children[frame.Next++])) return false;
        continue;
      }
      Bytes += frame.TagName.size() + 3;
      Sink.EndTag(frame.TagName);
      Stack.pop_back();
    }
    return true;
  }

  // The length of the text.
  size_t TextBytes() const { return Bytes; }

 private:
  struct TFrame {
    TLumoraElement* Element;
    std::string TagName;
    size_t Next = 0;
  };

  // The node's start (a whole leaf); an element with children is pushed to
  // be finished later.
  bool Open(TLumoraElement& node) {
    TLumoraHtmlTag* tag = node.AsHtmlTag();
    if (!tag) {
      const std::string text = node.GetDisplayText();
      Bytes += XmlEscapedSize(text);
      Sink.Text(text);
      return true;
    }
    std::string name = tag->GetTagName();
    if (name.empty()) return true;
    const bool leaf = tag->GetChildren().empty();
    Bytes += name.size() + 1;
    Sink.StartTag(name, tag->GetAttributes().Count());
    for (const auto& [attribute, value] : tag->GetAttributes().Entries())
      Attribute(attribute, value);
    if (!CopyStyleValues(*tag)) return false;
    Bytes += leaf ? 2 : 1;
    Sink.FinishStartTag(leaf);
    if (!leaf) Stack.push_back(TFrame{tag, std::move(name)});
    return true;
  }

  void Attribute(std::string_view name, std::string_view value) {
    Bytes += name.size() + XmlEscapedSize(value) + 4;
    Sink.Attribute(name, value);
  }

  // The presentation properties that rules or the style attribute give and
  // no attribute does, as attributes.
  bool CopyStyleValues(TLumoraHtmlTag& tag) {
    const TLumoraStyle& style = tag.GetStyle();
    for (const int32_t id : SvgPresentationProperties) {
      const TLumoraPropertyValue& value = style.GetProperty(id);
      if (value.Kind != pvString) continue;
      const std::string name = StringIdWord(static_cast<TLumoraStringId>(id));
      if (tag.FindAttribute(name)) continue;
      const size_t before = Bytes;
      Attribute(name, value.StrValue);
      Copied += Bytes - before;
      if (Copied > kMaxInlineSvgStyleCopyRatio * (Bytes - Copied)) return false;
    }
    return true;
  }

  TSink& Sink;
  std::vector<TFrame> Stack;
  size_t Bytes = 0;
  // Bytes that copied style values take.
  size_t Copied = 0;
};

// Writes the pieces out as SVG text.
class TSvgTextSink {
 public:
  explicit TSvgTextSink(std::string& out) : Out(out) {}
  void Text(std::string_view text) { AppendXmlEscaped(Out, text); }
  void StartTag(std::string_view name, size_t) {
    Out += '<';
    Out += name;
  }
  void Attribute(std::string_view name, std::string_view value) {
    Out += ' ';
    Out += name;
    Out += "=\"";
    AppendXmlEscaped(Out, value);
    Out += '"';
  }
  void FinishStartTag(bool leaf) { Out += leaf ? "/>" : ">"; }
  void EndTag(std::string_view name) {
    Out += "</";
    Out += name;
    Out += '>';
  }

 private:
  std::string& Out;
};

// A name the reader reads back whole from the text: no blank or control
// byte, no "/", "=" or ">"; a tag name starts with a letter, so that it
// reads as no markup declaration.
bool NameReadsBack(std::string_view name, bool tagName) {
  if (name.empty()) return false;
  const char first = name.front();
  if (tagName && !((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) <= 32 || c == '/' || c == '=' || c == '>') return false;
  return true;
}

// Builds the reader's document from the pieces as reading their text would
// build it: texts between two tags joined and made well-formed UTF-8 as one
// (escaping leaves every other byte where the reader finds it), and the SVG
// namespace given to the first svg start tag with attributes when no
// "xmlns" stands anywhere in the text. Gives up, for the text to be read,
// on a name the reader would not read back whole.
class TSvgTreeSink {
 public:
  void Text(std::string_view text) { PendingText += text; }
  void StartTag(std::string_view name, size_t attributes) {
    FlushText();
    Readable = Readable && NameReadsBack(name, true);
    NoteNamespace(name);
    Builder.StartElement(name, attributes);
    StartingSvg = name == "svg";
  }
  void Attribute(std::string_view name, std::string_view value) {
    Readable = Readable && NameReadsBack(name, false);
    NoteNamespace(name);
    NoteNamespace(value);
    if (StartingSvg && !NamespaceTagSeen) {
      NamespaceTagSeen = true;
      NamespaceElement = Builder.Started();
    }
    std::string repaired;
    Utf8AppendValid(repaired, value);
    Builder.Attribute(name, std::move(repaired));
  }
  void FinishStartTag(bool leaf) { Builder.FinishStartTag(leaf); }
  void EndTag(std::string_view) {
    FlushText();
    Builder.EndElement();
  }

  // The document, and the length of the text with the namespace added;
  // null when the text must be read instead.
  std::unique_ptr<TXMLDocument> Finish(size_t& textBytes) {
    FlushText();
    if (!Readable) return nullptr;
    if (!NamespaceNamed && NamespaceTagSeen) {
      textBytes += SvgNamespaceAttribute.size() + 1;
      if (NamespaceElement) {
        auto& names = NamespaceElement->AttrNames;
        auto& values = NamespaceElement->AttrValues;
        names.insert(names.begin(), std::string(SvgNamespaceName));
        values.insert(values.begin(), std::string(SvgNamespaceUri));
      }
    }
    std::unique_ptr<TDOMElement> root = Builder.TakeRoot();
    if (!root) return nullptr;
    auto document = std::make_unique<TXMLDocument>();
    document->DocumentElement = std::move(root);
    return document;
  }

 private:
  void FlushText() {
    if (PendingText.empty()) return;
    NoteNamespace(PendingText);
    std::string text;
    Utf8AppendValid(text, PendingText);
    PendingText.clear();
    Builder.Text(std::move(text));
  }
  void NoteNamespace(std::string_view text) {
    NamespaceNamed = NamespaceNamed || text.find(SvgNamespaceName) != std::string_view::npos;
  }

  TXmlTreeBuilder Builder;
  std::string PendingText;
  bool Readable = true;
  bool NamespaceNamed = false;
  bool StartingSvg = false;
  bool NamespaceTagSeen = false;
  // Where the namespace goes: the first svg start tag with attributes, when
  // it was built.
  TDOMElement* NamespaceElement = nullptr;
};

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendXmlEscaped(out, text);
  return out;
}

std::string InlineSvgDocumentText(TLumoraElement& svg) {
  std::string text;
  TSvgTextSink sink(text);
  if (!TSvgSubtreeWalk(sink).Walk(svg)) return std::string();
  // An svg start tag without attributes has no space to take the namespace.
  if (text.find(SvgNamespaceName) == std::string::npos) {
    const size_t at = text.find("<svg ");
    if (at != std::string::npos) text.insert(at + 5, std::string(SvgNamespaceAttribute) + " ");
  }
  return text;
}

TInlineSvgDocument BuildInlineSvgDocument(TLumoraElement& svg) {
  TInlineSvgDocument built;
  TSvgTreeSink sink;
  TSvgSubtreeWalk walk(sink);
  if (!walk.Walk(svg)) {
    built.Refused = true;
    return built;
  }
  built.TextBytes = walk.TextBytes();
  built.Document = sink.Finish(built.TextBytes);
  return built;
}

TLumoraElSvg::TLumoraElSvg(TLumoraDocument* document) : TLumoraHtmlTag(document) {}

TLumoraElSvg::~TLumoraElSvg() = default;

void TLumoraElSvg::EnsureRenderer() {
  if (RendererBuilt) return;
  RendererBuilt = true;
  // The renderer draws on a canvas, which only the native container has.
  auto* container = dynamic_cast<TLumoraNativeContainer*>(GetContainer());
  if (!container) return;
  // The reader's document built from the subtree, or else from its text.
  TInlineSvgDocument built = BuildInlineSvgDocument(*this);
  if (built.Refused) return;
  std::string text;
  if (!built.Document) {
    text = InlineSvgDocumentText(*this);
    if (text.empty()) return;
  }
  Renderer = std::make_unique<TLumoraSvgCanvasRenderer>(container->Canvas);
  // Images in the drawing are read as the page's own are: relative to the
  // page's folder, and only when the page is local.
  Renderer->SetDocumentLocation(container->LocalPageFolder());
  Renderer->SetLocalReadFolder(container->LocalReadFolder());
  const bool loaded = built.Document ? Renderer->Load(std::move(built.Document), built.TextBytes,
                                                      SvgWidth, SvgHeight)
                                     : Renderer->Load(text, SvgWidth, SvgHeight);
  if (!loaded) Renderer.reset();
}

TLumoraSize TLumoraElSvg::GetContentSize(float) {
  EnsureRenderer();
  return TLumoraSize::Create(SvgWidth, SvgHeight);
}

void TLumoraElSvg::Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) {
  TLumoraHtmlTag::Draw(x, y, clip, item);
  EnsureRenderer();
  if (!Renderer || !item) return;
  TLumoraPosition box = ContentBoxAt(*item, x, y);
  box.RoundToPixels();
  if (clip && !box.Intersects(*clip)) return;
  if (!(box.Width > 0) || !(box.Height > 0)) return;
  Renderer->SetCurrentColor(Css->Color);
  Renderer->Draw(box.X, box.Y, box.Width, box.Height);
}

std::unique_ptr<TLumoraRenderItem> TLumoraElSvg::CreateRenderItem(TLumoraRenderItem* parent) {
  return NewImageBox(this, parent);
}

}  // namespace lumora
