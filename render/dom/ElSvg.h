// The svg element written inside HTML: a replaced box. The parser builds its
// subtree as ordinary elements; at the first measure or paint the element
// writes that subtree back out as SVG text, loads it into the SVG renderer on
// the native container's canvas, and from then on takes its intrinsic size
// from the renderer and lets it paint the content box.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraSvgCanvasRenderer;
class TXMLDocument;

// The double quote, ampersand, less-than and greater-than signs as character
// references; every other byte, the apostrophe and UTF-8 sequences included,
// unchanged.
std::string XmlEscape(std::string_view text);

// The element and its subtree written out as an SVG document. A tagged
// element is written with its attributes and, for the presentation
// properties it has no attribute for, the values its own declaration block
// gives them; a tag without a name is left out with its subtree. Any other
// node gives its displayed text (text runs) or nothing (comments, style,
// script, CDATA). The first svg start tag gets the SVG namespace when the
// text names no namespace. Empty when the copied style values would pass
// their bound (kMaxInlineSvgStyleCopyRatio).
std::string InlineSvgDocumentText(TLumoraElement& svg);

// The SVG reader's document for the element and its subtree, built from the
// elements without the text: the same document, and the same length, that
// reading InlineSvgDocumentText would give. Refused where that text is
// empty for the bound on copied style values; no document (not refused)
// when the subtree holds names that only reading the text settles.
struct TInlineSvgDocument {
  std::unique_ptr<TXMLDocument> Document;
  size_t TextBytes = 0;
  bool Refused = false;
};
TInlineSvgDocument BuildInlineSvgDocument(TLumoraElement& svg);

class TLumoraElSvg : public TLumoraHtmlTag {
 public:
  explicit TLumoraElSvg(TLumoraDocument* document);
  ~TLumoraElSvg() override;

  bool IsReplaced() const override { return true; }
  // The size the renderer gives the document; 0 x 0 without a renderer.
  TLumoraSize GetContentSize(float availableWidth) override;
  // Backgrounds and borders, then the drawing fitted into the content box in
  // the element's colour as currentColor.
  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override;
  // An image box, so layout keeps the aspect ratio; the subtree gets none.
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;

  // Null until the first measure or paint, and for good when the container
  // is not the native one or the text did not load.
  const TLumoraSvgCanvasRenderer* GetRenderer() const { return Renderer.get(); }

 private:
  // One attempt per element: later changes to the subtree do not reach the
  // renderer.
  void EnsureRenderer();

  std::unique_ptr<TLumoraSvgCanvasRenderer> Renderer;
  float SvgWidth = 0;
  float SvgHeight = 0;
  bool RendererBuilt = false;
};

}  // namespace lumora
