#include "render/dom/ElSvg.h"

#include <vector>

#include "render/dom/ElementPainting.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"
#include "render/layout/InlineBoxes.h"
#include "render/paint/NativeContainer.h"
#include "render/svg/SvgCanvasRenderer.h"

namespace lumora {

namespace {

constexpr std::string_view SvgNamespaceAttribute = "xmlns=\"http://www.w3.org/2000/svg\"";

// Writes the subtree with an explicit stack: the parser bounds its depth,
// but a tree built by other means need not be.
class TSvgWriter {
 public:
  explicit TSvgWriter(std::string& out) : Out(out), Start(out.size()) {}

  bool Write(TLumoraElement& root) {
    if (!Open(root)) return false;
    while (!Stack.empty()) {
      TFrame& frame = Stack.back();
      const TLumoraElementList& children = frame.Element->GetChildren();
      if (frame.Next < children.size()) {
        if (!Open(*children[frame.Next++])) return false;
        continue;
      }
      Out += "</";
      Out += frame.TagName;
      Out += '>';
      Stack.pop_back();
    }
    return true;
  }

 private:
  struct TFrame {
    TLumoraElement* Element;
    std::string TagName;
    size_t Next = 0;
  };

  // Writes the node's start (a whole leaf); an element with children is
  // pushed to be finished later.
  bool Open(TLumoraElement& node) {
    TLumoraHtmlTag* tag = node.AsHtmlTag();
    if (!tag) {
      Out += XmlEscape(node.GetDisplayText());
      return true;
    }
    std::string name = tag->GetTagName();
    if (name.empty()) return true;
    Out += '<';
    Out += name;
    for (const auto& [attribute, value] : tag->GetAttributes().Entries())
      WriteAttribute(attribute, value);
    if (!WriteStyleValues(*tag)) return false;
    if (tag->GetChildren().empty()) {
      Out += "/>";
    } else {
      Out += '>';
      Stack.push_back(TFrame{tag, std::move(name)});
    }
    return true;
  }

  void WriteAttribute(std::string_view name, std::string_view value) {
    Out += ' ';
    Out += name;
    Out += "=\"";
    Out += XmlEscape(value);
    Out += '"';
  }

  // The presentation properties that rules or the style attribute give and
  // no attribute does, as attributes.
  bool WriteStyleValues(TLumoraHtmlTag& tag) {
    const TLumoraStyle& style = tag.GetStyle();
    for (const int32_t id : SvgPresentationProperties) {
      const TLumoraPropertyValue& value = style.GetProperty(id);
      if (value.Kind != pvString) continue;
      const std::string name = StringIdWord(static_cast<TLumoraStringId>(id));
      if (tag.GetAttributes().Find(name)) continue;
      const size_t before = Out.size();
      WriteAttribute(name, value.StrValue);
      Copied += Out.size() - before;
      if (Copied > kMaxInlineSvgStyleCopyRatio * (Out.size() - Start - Copied)) return false;
    }
    return true;
  }

  std::string& Out;
  const size_t Start;
  std::vector<TFrame> Stack;
  // Bytes of Out that copied style values wrote.
  size_t Copied = 0;
};

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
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
  return out;
}

std::string InlineSvgDocumentText(TLumoraElement& svg) {
  std::string text;
  if (!TSvgWriter(text).Write(svg)) return std::string();
  // An svg start tag without attributes has no space to take the namespace.
  if (text.find("xmlns") == std::string::npos) {
    const size_t at = text.find("<svg ");
    if (at != std::string::npos) text.insert(at + 5, std::string(SvgNamespaceAttribute) + " ");
  }
  return text;
}

TLumoraElSvg::TLumoraElSvg(TLumoraDocument* document) : TLumoraHtmlTag(document) {}

TLumoraElSvg::~TLumoraElSvg() = default;

void TLumoraElSvg::EnsureRenderer() {
  if (RendererBuilt) return;
  RendererBuilt = true;
  // The renderer draws on a canvas, which only the native container has.
  auto* container = dynamic_cast<TLumoraNativeContainer*>(GetContainer());
  if (!container) return;
  const std::string text = InlineSvgDocumentText(*this);
  if (text.empty()) return;
  Renderer = std::make_unique<TLumoraSvgCanvasRenderer>(container->Canvas);
  // Images in the drawing are read as the page's own are: relative to the
  // page's folder, and only when the page is local.
  Renderer->SetDocumentLocation(container->LocalPageFolder());
  Renderer->SetLocalReadFolder(container->LocalReadFolder());
  if (!Renderer->Load(text, SvgWidth, SvgHeight)) Renderer.reset();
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
