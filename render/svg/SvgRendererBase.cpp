/*
 * Loads an SVG document, settles its size and viewBox, and starts the drawing of the root's
 * children. The text forms of Load end in the one that takes a parsed document; it clears the old
 * document, fills in missing sizes, collects definitions and computes the root's state.
 * RenderDocument and NaturalSize then work from the fields this leaves. The text and image hooks
 * near the end draw nothing by themselves.
 */
#include "render/svg/SvgRendererBase.h"

#include <cmath>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/svg/SvgDoctype.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

// Root width or height: a length of at least 0 unless empty or a
// percentage.
bool ReadRootSize(const TDOMElement* root, std::string_view name, float& size) {
  const std::string value = root->GetAttribute(name);
  const std::string_view text = TrimSvgBlanks(value);
  size = 0;
  if (text.empty() || text.back() == '%') return false;
  const float length = ParseLength(text);
  // Written this way round so that NaN fails too; 0 passes and counts as given.
  if (!(length >= 0)) return false;
  size = length;
  return true;
}

}  // namespace

// Derived parts are gone by now, so a cache kept in a derived class is not emptied by this call.
TLumoraSvgRendererBase::~TLumoraSvgRendererBase() { TLumoraSvgRendererBase::Clear(); }

bool TLumoraSvgRendererBase::Load(const char* text, int32_t len, float& width, float& height) {
  width = 0;
  height = 0;
  if (text == nullptr || len <= 0) return false;
  return Load(std::string_view(text, static_cast<size_t>(len)), width, height);
}

bool TLumoraSvgRendererBase::Load(std::string_view text, float& width, float& height,
                                  std::string* cutInside) {
  width = 0;
  height = 0;
  if (cutInside) cutInside->clear();
  // Returns before Clear, so a document loaded earlier stays; text that yields no root element
  // does clear it.
  if (text.empty()) return false;
  std::string source(text);
  ExpandDoctypeEntities(source);
  std::unique_ptr<TXMLDocument> document;
  ReadXmlDocument(document, source, cutInside);
  // The size is taken after entity expansion, so the visit budget grows with the expanded text.
  return Load(std::move(document), source.size(), width, height);
}

bool TLumoraSvgRendererBase::Load(std::unique_ptr<TXMLDocument> document, size_t textBytes,
                                  float& width, float& height) {
  width = 0;
  height = 0;
  Clear();
  if (!document || !document->DocumentElement) return false;
  Doc = std::move(document);
  Root = Doc->DocumentElement.get();
  SourceBytes = static_cast<int64_t>(textBytes);

  ApplyRootAttributes(width, height);
  Styles.ViewportWidth = ViewBoxWidth;
  Styles.ViewportHeight = ViewBoxHeight;
  State = TLumoraSvgState();
  SystemLanguage = "en";
  CollectDefinitions(Root);
  ResetVisitBudget();
  // The root has no parent element, so the default state just stored serves as one.
  ComputeState(State, Root, State);
  return true;
}

void TLumoraSvgRendererBase::ApplyRootAttributes(float& width, float& height) {
  ParseViewBox(Root->GetAttribute("viewBox"), ViewBoxX, ViewBoxY, ViewBoxWidth, ViewBoxHeight);
  RootWidthGiven = ReadRootSize(Root, "width", RootWidth);
  RootHeightGiven = ReadRootSize(Root, "height", RootHeight);
  // Recorded before the defaults below overwrite the viewBox sizes, since NaturalSize needs to
  // know what was given.
  ViewBoxGiven = ViewBoxWidth > 0 && ViewBoxHeight > 0;
  // The count of four tells a written zero size from a missing attribute; a negative size does not
  // set this.
  ViewBoxDisablesRendering = !ViewBoxGiven && ViewBoxWidth >= 0 && ViewBoxHeight >= 0 &&
                             ParseNumberList(Root->GetAttribute("viewBox")).size() == 4;
  float w = RootWidth, h = RootHeight;
  OverflowVisible = LowerCaseAscii(TrimSvgBlanks(Root->GetAttribute("overflow"))) != "hidden";

  // A size that is not positive is missing; the defaults apply in this order.
  const bool viewBoxGiven = ViewBoxWidth > 0 && ViewBoxHeight > 0;
  // One side follows from the other by the viewBox: 200 by 100 with width 50 gives height 25.
  if (viewBoxGiven && (w > 0) != (h > 0)) {
    if (w > 0)
      h = w * ViewBoxHeight / ViewBoxWidth;
    else
      w = h * ViewBoxWidth / ViewBoxHeight;
  }
  if (!(w > 0) && ViewBoxWidth > 0) w = ViewBoxWidth;
  if (!(h > 0) && ViewBoxHeight > 0) h = ViewBoxHeight;
  if (!(w > 0) && h > 0) w = h;
  if (!(h > 0) && w > 0) h = w;
  // Comes after the two copies above, so with nothing given the size is 300 by 150, not 300
  // square.
  if (!(w > 0)) w = 300;
  if (!(h > 0)) h = 150;
  if (!(ViewBoxWidth > 0)) ViewBoxWidth = w;
  if (!(ViewBoxHeight > 0)) ViewBoxHeight = h;
  width = w;
  height = h;
}

TLumoraSvgRendererBase::TNaturalSize TLumoraSvgRendererBase::NaturalSize() const {
  TNaturalSize size;
  // Two sides fix the ratio whatever the viewBox. Else the viewBox gives it,
  // stretched or not: preserveAspectRatio only says how the drawing fills
  // the area it gets.
  if (RootWidthGiven && RootHeightGiven && RootWidth > 0 && RootHeight > 0)
    size.Ratio = RootWidth / RootHeight;
  else if (ViewBoxGiven)
    size.Ratio = ViewBoxWidth / ViewBoxHeight;
  // Width 50 with a 200 by 100 viewBox has ratio 2 and so height 25; a ratio that overflowed
  // derives nothing.
  const bool ratio = size.Ratio > 0 && std::isfinite(size.Ratio);
  size.HasWidth = RootWidthGiven || (RootHeightGiven && ratio);
  size.HasHeight = RootHeightGiven || (RootWidthGiven && ratio);
  size.Width = RootWidthGiven ? RootWidth : size.HasWidth ? RootHeight * size.Ratio : 0;
  size.Height = RootHeightGiven ? RootHeight : size.HasHeight ? RootWidth / size.Ratio : 0;
  if (!ratio) size.Ratio = 0;
  return size;
}

// Unlike NaturalSize, this uses the viewBox after defaults: 2 for a root with neither size nor
// viewBox.
float TLumoraSvgRendererBase::GetAspectRatio() const {
  return ViewBoxHeight > 0 ? ViewBoxWidth / ViewBoxHeight : 0;
}

void TLumoraSvgRendererBase::SetCurrentColor(const TLumoraWebColor& value) {
  if (TLumoraWebColor::IsEqual(value, State.Color)) return;
  // Set first because State is also passed as the parent below. Load resets State, so a colour has
  // to be set after loading.
  State.Color = value;
  if (Root != nullptr) ComputeState(State, Root, State);
}

void TLumoraSvgRendererBase::RenderDocument() {
  if (Root == nullptr) return;
  ResetVisitBudget();
  // The root's own display and opacity apply to the whole picture.
  if (IsDisplayNone(Root)) return;
  const TViewportScope viewport(Styles, ViewBoxWidth, ViewBoxHeight);
  const bool layer = BeginOpacityLayer(State);
  RenderChildren(Root, State);
  if (layer) EndLayer();
}

void TLumoraSvgRendererBase::ResetVisitBudget() {
  // Grows with the element count and the source length; each render starts with it full.
  VisitBudget = kMaxSvgRenderVisits + kMaxSvgRenderVisitsPerElement * ElementCount +
                SourceBytes / static_cast<int64_t>(kSvgPathNumbersPerVisit);
}

void TLumoraSvgRendererBase::ComputeState(TLumoraSvgState& state, const TDOMElement* element,
                                          const TLumoraSvgState& parent) {
  Styles.ComputeState(state, element, parent, Context);
}

void TLumoraSvgRendererBase::DrawTextRun(const std::string&, float, float, const TLumoraSvgState&) {
}

void TLumoraSvgRendererBase::DrawText(const std::string& text, float x, float y,
                                      const TLumoraSvgState& state) {
  // Hidden text still takes its room on the line.
  if (state.Visible) DrawTextRun(text, x, y, state);
}

void TLumoraSvgRendererBase::DrawImage(const std::string&, float, float, float, float) {}

bool TLumoraSvgRendererBase::ImageSize(const std::string&, float&, float&) { return false; }

void TLumoraSvgRendererBase::ClearImageCache() {}

// Pattern entries point at elements of the document, so they are dropped before Doc frees it.
// State and the size fields stay until the next Load.
void TLumoraSvgRendererBase::Clear() {
  ClearImageCache();
  ResolvedImages.clear();
  ImageChainVerdicts.clear();
  TextRuns.clear();
  PaintServers.Clear();
  Ids.clear();
  Styles.Clear();
  Doc.reset();
  Root = nullptr;
  ElementCount = 0;
  SourceBytes = 0;
}

}  // namespace lumora
