// The SVG renderer base: loads one SVG document and turns it into calls of
// its own virtual render hooks. It knows no drawing surface; an
// implementation maps the hooks onto one.
//
// Owners call Load, optionally NaturalSize, GetAspectRatio and
// SetCurrentColor, then the implementation's drawing entry, which sets up
// the viewport from the viewBox fields and calls RenderDocument.
//
// Calls come in pairs within one element: SaveState ... RestoreState, with
// BeginMask and BeginLayer opened after the SaveState and closed before the
// RestoreState in reverse order; the root's opacity layer alone encloses the
// whole drawing, outside any state. A path is built from MoveTo, LineTo, CubicTo
// and ClosePath only and ended by exactly one PaintPath or ClipToPath.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/foundation/SimpleXml.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/svg/SvgElementWalk.h"
#include "render/svg/SvgMarkerVertices.h"
#include "render/svg/SvgPaintServers.h"
#include "render/svg/SvgPathData.h"
#include "render/svg/SvgState.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgValues.h"

namespace lumora {

// An image element's box and where its picture lies in it: fitted by
// preserveAspectRatio when the picture's size is known, else stretched over
// the box. With slice the picture overflows the box, which then clips it.
struct TLumoraSvgImagePlacement {
  float X = 0, Y = 0, Width = 0, Height = 0;
  float PictureX = 0, PictureY = 0, PictureWidth = 0, PictureHeight = 0;
  bool Sized = false;
  bool Slice = false;
};

// Where a shape or an image paints, for the layer of its opacity.
struct TLumoraSvgShapeExtent {
  // The box its painting stays inside, in its user space, stroke included.
  TLumoraPosition Box;
  // False when it may paint outside the box: its markers.
  bool Bounded = true;
  // One solid paint draws all of it (a fill or a stroke, no markers, normal
  // blending), so folding the opacity into that paint gives the picture the
  // layer gives.
  bool OnePaint = false;
};

// The path hooks are those of a path sink, so parsed path data is emitted
// straight into the renderer.
class TLumoraSvgRendererBase : public TLumoraSvgPathSink {
 public:
  TLumoraSvgRendererBase() = default;
  TLumoraSvgRendererBase(const TLumoraSvgRendererBase&) = delete;
  TLumoraSvgRendererBase& operator=(const TLumoraSvgRendererBase&) = delete;
  // Frees the document. A virtual call cannot reach an implementation from
  // here, so an implementation that extends Clear calls it in its own
  // destructor.
  ~TLumoraSvgRendererBase() override;

  // Replaces the loaded document; width and height receive its intrinsic
  // size in user units. No text (or len <= 0) returns false and keeps the
  // loaded document; text without a root element returns false and leaves
  // the renderer empty. cutInside, when given, receives the element a text
  // cut short ends inside, as ReadXmlDocument says it; such a text still loads.
  bool Load(const char* text, int32_t len, float& width, float& height);
  bool Load(std::string_view text, float& width, float& height, std::string* cutInside = nullptr);
  // Takes a document already read (or built as reading its text would
  // build it); textBytes is the length of that text, which bounds the work
  // of a render as the text's own length does. A document without a root
  // element returns false and leaves the renderer empty.
  bool Load(std::unique_ptr<TXMLDocument> document, size_t textBytes, float& width, float& height);

  // What the document fixes of its size when it is an image: a width or
  // height given as a length that is no percentage, and a side missing
  // beside one given from the ratio (the two sides', else the viewBox's).
  struct TNaturalSize {
    float Width = 0, Height = 0;
    bool HasWidth = false, HasHeight = false;
    float Ratio = 0;  // width over height; 0 for none
  };
  TNaturalSize NaturalSize() const;
  // ViewBoxWidth / ViewBoxHeight, or 0 for a height that is not positive.
  float GetAspectRatio() const;
  // The colour "currentColor" stands for; a new one re-applies the root's
  // properties over it.
  void SetCurrentColor(const TLumoraWebColor& value);
  // Draws the root's children (the root's own transform, clip, mask and
  // opacity are not applied); nothing when no document is loaded.
  void RenderDocument();

  // --- Render hooks ---
  void MoveTo(float x, float y) override = 0;
  void LineTo(float x, float y) override = 0;
  void CubicTo(float x1, float y1, float x2, float y2, float x, float y) override = 0;
  void ClosePath() override = 0;
  // Pushes the transform, clip, layer and mask state.
  virtual void SaveState() = 0;
  // Pops it again, which removes every clip added since.
  virtual void RestoreState() = 0;
  // current := current x m, so m applies to later coordinates first.
  virtual void ConcatTransform(const TLumoraSvgMatrix& m) = 0;
  // Fills and strokes the current path as the state says, then starts an
  // empty path.
  virtual void PaintPath(const TLumoraSvgState& state) = 0;
  virtual void BeginLayer(float opacity) = 0;
  virtual void EndLayer() = 0;
  // The layer of a shape's or image's opacity (below 1), told where the
  // element paints. True when EndLayer closes it, false when the
  // implementation needs none (it folds the opacity into the one paint).
  // By default a BeginLayer.
  virtual bool BeginShapeLayer(const TLumoraSvgState& state, const TLumoraSvgShapeExtent& extent);
  // Intersects the clip with the current path (non-zero rule) until the
  // matching RestoreState, then starts an empty path.
  // evenOdd: the even-odd rule instead.
  virtual void ClipToPath(bool evenOdd = false) = 0;
  // Masks later drawing with the image `href` names, stretched over the
  // rectangle; EndMask does nothing when the image could not be loaded.
  virtual void BeginMask(const std::string& href, float x, float y, float w, float h) = 0;
  virtual void EndMask() = 0;
  // Text with its baseline starting at (x, y).
  virtual void DrawTextRun(const std::string& text, float x, float y, const TLumoraSvgState& state);
  // The text layout's output; calls DrawTextRun.
  virtual void DrawText(const std::string& text, float x, float y, const TLumoraSvgState& state);
  // The advance width that drawing the text with this state produces.
  virtual float MeasureText(const std::string& text, const TLumoraSvgState& state) = 0;
  virtual void DrawImage(const std::string& href, float x, float y, float w, float h);
  // The picture's own size, when the image loads; for fitting it into its
  // box.
  virtual bool ImageSize(const std::string& href, float& w, float& h);
  // Releases every image decoded for this document.
  virtual void ClearImageCache();
  virtual void RenderTextElement(const TDOMElement* element, const TLumoraSvgState& state);
  // Empties the renderer; an extension must call the base.
  virtual void Clear();

  // --- Services for implementations ---
  // The element's drawing state, computed from its parent's.
  void ComputeState(TLumoraSvgState& state, const TDOMElement* element,
                    const TLumoraSvgState& parent);
  // Draws one element by its tag (pattern content enters here too).
  void RenderElement(const TDOMElement* element, const TLumoraSvgState& state);
  // Draws the element children in document order, each with its state.
  void RenderChildren(const TDOMElement* element, const TLumoraSvgState& parentState);
  TLumoraSvgGradient* ResolveGradient(const std::string& id) {
    return PaintServers.ResolveGradient(id);
  }
  // The pattern's ImageHref comes resolved as ResolveImageHref resolves it:
  // empty, and the image left out, when it must not be drawn.
  bool GetPatternInfo(const std::string& id, TLumoraSvgPatternInfo& info);
  bool IsPatternRef(const std::string& id) const {
    return TLumoraSvgPaintServers::IsPatternRef(Ids, id);
  }

  // Where the document came from (a local path, a file: URL or another URL)
  // and the resolved locations of the documents that draw this one as an
  // image, outermost first. Relative image references resolve against the
  // location; without one they are not read. Kept by Load and Clear.
  void SetDocumentLocation(std::string location, std::vector<std::string> outerDocuments = {});
  // Narrows the local files images are read from to a resolved folder and
  // the folders below it; empty reads from any local folder.
  void SetLocalReadFolder(std::string folder) {
    LocalReadFolder = std::move(folder);
    ResolvedImages.clear();
  }
  // An image reference as DrawImage and BeginMask receive it: a data: URI
  // unchanged, another URL resolved, a local file as its resolved path when
  // it is a regular file under the image size cap. Empty when it must not
  // be drawn: no location for a relative path, a file that cannot be read,
  // or a chain of SVG images that leads back to this document. Held until
  // Clear or a new location.
  const std::string& ResolveImageHref(const std::string& href);

  // --- Fields ---
  std::unique_ptr<TXMLDocument> Doc;
  const TDOMElement* Root = nullptr;
  // The root's state: the parent state of its children.
  TLumoraSvgState State;
  // The root's viewBox after the size defaults.
  float ViewBoxX = 0, ViewBoxY = 0, ViewBoxWidth = 0, ViewBoxHeight = 0;
  // The viewBox is four numbers with a width or height of 0, which leaves
  // the document nothing to draw as an image.
  bool ViewBoxDisablesRendering = false;
  // The root's width and height as written, when they are lengths of at
  // least 0 that are no percentages, and whether its viewBox has area.
  float RootWidth = 0, RootHeight = 0;
  bool RootWidthGiven = false, RootHeightGiven = false, ViewBoxGiven = false;
  // The root's overflow is anything but "hidden".
  bool OverflowVisible = false;
  TLumoraSvgPaintServers PaintServers;
  TLumoraSvgIdMap Ids;
  TLumoraSvgStyles Styles;
  // use elements being drawn one inside another.
  int32_t UseDepth = 0;
  // What switch children's systemLanguage is matched against.
  std::string SystemLanguage;
  // Fill and stroke of the element whose marker is being drawn.
  TLumoraSvgContextPaint Context;
  // Markers being drawn one inside another; their content draws no markers.
  int32_t MarkerDepth = 0;
  // Set through SetDocumentLocation.
  std::string DocumentLocation;
  std::vector<std::string> OuterDocuments;
  std::string LocalReadFolder;

 protected:
  // The calls that open and close an element's drawing: SaveState, its
  // transform attribute, clip-path, mask (when asked for) and opacity layer.
  struct TLumoraSvgWrappers {
    bool LayerBegun = false;
    bool MaskBegun = false;
  };
  TLumoraSvgWrappers BeginWrappers(const TDOMElement* element, const TLumoraSvgState& state,
                                   bool withMask, bool withLayer = true);
  // The wrappers of a shape or image whose outline `emit` sends to the path
  // sink it is given: the layer of its opacity learns where it paints
  // (SvgShapes.cpp).
  template <class TEmit>
  TLumoraSvgWrappers BeginShapeWrappers(const TDOMElement* element, const TLumoraSvgState& state,
                                        bool image, const TEmit& emit);
  void EndWrappers(const TLumoraSvgWrappers& wrappers);

  // A length attribute in user units (`fallback` when absent), with
  // percentages of the current viewport and em and ex of the font size.
  float LengthAttr(const TDOMElement* element, std::string_view name, TLumoraSvgLengthAxis axis,
                   float fontSize, std::string_view fallback = "0") const;
  TLumoraSvgLengthBasis LengthBasis(float fontSize) const {
    return {Styles.ViewportWidth, Styles.ViewportHeight, fontSize};
  }
  // Makes (width, height) the viewport percentages refer to until the
  // scope ends.
  class TViewportScope {
   public:
    TViewportScope(TLumoraSvgStyles& styles, float width, float height)
        : Styles(styles), Width(styles.ViewportWidth), Height(styles.ViewportHeight) {
      Styles.ViewportWidth = width;
      Styles.ViewportHeight = height;
    }
    ~TViewportScope() {
      Styles.ViewportWidth = Width;
      Styles.ViewportHeight = Height;
    }
    TViewportScope(const TViewportScope&) = delete;
    TViewportScope& operator=(const TViewportScope&) = delete;

   private:
    TLumoraSvgStyles& Styles;
    float Width, Height;
  };

  // Concatenates the transform attribute unless it is the identity within
  // 0.0001.
  void ApplyTransformAttr(const TDOMElement* element);
  // display="none", from the attribute, the style attribute or the rules.
  bool IsDisplayNone(const TDOMElement* element) const;
  // Begins a layer for an opacity below 1.
  bool BeginOpacityLayer(const TLumoraSvgState& state);
  // Clipping by the element's clip-path and masking by its mask reference.
  void ApplyClipPath(const TDOMElement* element);
  bool ApplyMask(const TDOMElement* element);

  void RenderUse(const TDOMElement* element, const TLumoraSvgState& state);
  void RenderNestedSvg(const TDOMElement* element, const TLumoraSvgState& state);
  void RenderSwitch(const TDOMElement* element, const TLumoraSvgState& state);
  // The leaf elements: shapes and images.
  void RenderLeaf(const TDOMElement* element, TLumoraSvgTag tag, const TLumoraSvgState& state);
  void RenderRect(const TDOMElement* element, const TLumoraSvgState& state);
  void RenderCircle(const TDOMElement* element, const TLumoraSvgState& state);
  void RenderEllipse(const TDOMElement* element, const TLumoraSvgState& state);
  void RenderLine(const TDOMElement* element, const TLumoraSvgState& state);
  // An ellipse's radii, a missing or auto one taking the other's length;
  // false when nothing is to be drawn.
  bool EllipseRadii(const TDOMElement* element, float fontSize, float& rx, float& ry) const;
  // closed: a polygon.
  void RenderPoly(const TDOMElement* element, const TLumoraSvgState& state, bool closed);
  void RenderPathElement(const TDOMElement* element, const TLumoraSvgState& state);
  void RenderImage(const TDOMElement* element, const TLumoraSvgState& state);
  // Where an image element shows its picture, as drawing and masking use
  // it; false when it has no positive size.
  bool PlaceImage(const TDOMElement* element, const std::string& resolved, float font,
                  TLumoraSvgImagePlacement& placement);

  // The markers of a line, polyline, polygon or path at its vertices: the
  // start marker at the first, the end marker at the last, mid markers
  // between.
  void DrawMarkers(const TLumoraSvgState& state,
                   const std::vector<TLumoraSvgMarkerVertex>& vertices);
  void DrawMarker(const std::string& id, const TLumoraSvgMarkerVertex& at,
                  const TLumoraSvgState& state, bool isStart);
  // The frame of a marker's content at a vertex: turned by orient, scaled by
  // the stroke width unless in user units, then by its viewBox with refX and
  // refY on the vertex. Its lengths scale with `fontSize` and the viewport.
  // None for a marker whose width or height is not above 0.
  std::optional<TLumoraSvgMatrix> MarkerTransform(const TDOMElement* marker,
                                                  const TLumoraSvgMarkerVertex& at, float fontSize,
                                                  float strokeWidth, bool isStart) const;

  // One element's outline for a clip, every point mapped by m; paints
  // nothing. `font` sizes em lengths.
  // Into `target` instead of the renderer when given.
  void EmitClipGeometry(const TDOMElement* element, const TLumoraSvgMatrix& m, float font,
                        TLumoraSvgPathSink* target = nullptr);
  // The outlines of a clipPath's or mask's children that take part, mapped
  // by `units` after their own transforms; true when they all clip by the
  // even-odd rule.
  bool EmitClipChildren(const TDOMElement* clip, bool asMask, const TLumoraSvgMatrix& units);
  // The box around a shape's outline, or a group's shapes' outlines, in its
  // user space; false when it has none with area.
  bool ObjectBounds(const TDOMElement* element, float& x, float& y, float& w, float& h);
  bool ContributesToClip(const TDOMElement* child, const TLumoraSvgState& state, bool asMask);

  // Text layout: the pen (x, y) moves along the baseline as runs are drawn.
  void DrawAnchoredText(const TDOMElement* element, const TLumoraSvgState& state, float& x,
                        float& y);
  float MeasureTextContent(const TDOMElement* element, const TLumoraSvgState& state);
  void DrawTextContent(const TDOMElement* element, const TLumoraSvgState& state, float& x,
                       float& y);
  void DrawPositionedGlyphs(const TDOMElement* tspan, const TLumoraSvgState& state,
                            const TLumoraSingleArray& xs, const TLumoraSingleArray& ys, float dx,
                            float dy, float& x, float& y);

  // Takes `count` visits from the render's budget; false once it is spent.
  bool SpendVisits(int64_t count);
  // Charges path data or a point list by its numbers.
  void SpendPathVisits(size_t numbers);

  // Maps the element's viewBox onto a w x h viewport as its
  // preserveAspectRatio says, when the viewBox and viewport are both
  // positive; the viewport's size in the new user space comes back.
  void ApplyViewBoxMapping(const TDOMElement* viewBoxElement, float w, float h,
                           float& viewportWidth, float& viewportHeight);

  // Ids, gradients and style sheets of the whole document, in document order.
  void CollectDefinitions(const TDOMElement* root);

 private:
  void ApplyRootAttributes(float& width, float& height);
  void ResetVisitBudget();

  // Elements in the loaded document, for the visit budget.
  int64_t ElementCount = 0;
  // Length of the document text, entities expanded: path data's allowance.
  int64_t SourceBytes = 0;
  // Element visits left in this render; use elements can fan out.
  int64_t VisitBudget = 0;
  // How deep the walk is nested, use content included.
  int32_t WalkDepth = 0;
  // The use elements being drawn, innermost last: one met again is a cycle.
  std::vector<const TDOMElement*> OpenUses;
  // The text element's runs by text node, spaces collapsed across nodes;
  // empty for preserved space, where each node stands alone.
  std::unordered_map<const TDOMNode*, std::string> TextRuns;
  void CollectTextRuns(const TDOMElement* text, bool preserve);
  // A text node's run: collected, or normalised alone into `scratch`.
  const std::string& TextRun(const TDOMNode* node, bool preserve, std::string& scratch) const;
  // tspans open one inside another in the text being laid out.
  int32_t TspanDepth = 0;
  // The resolved location of this document, when it is a local file.
  std::string DocumentPath;
  // ResolveImageHref's answers by reference, and whether an image chain
  // comes back by resolved reference, until Clear or a new location. A
  // data: URI answers itself (Itself): it is held once, as the key, since a
  // photograph's URI runs to megabytes.
  struct TResolvedImage {
    std::string Text;
    bool Itself = false;
  };
  TResolvedImage ResolveImageRef(const std::string& href);
  std::unordered_map<std::string, TResolvedImage> ResolvedImages;
  std::unordered_map<std::string, bool> ImageChainVerdicts;
};

}  // namespace lumora
