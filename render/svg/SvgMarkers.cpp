// Start and end markers of lines, polylines and paths. A marker's content is
// drawn in a frame placed at the end point, turned along the path and scaled
// by the stroke width, with the referencing element's fill and stroke as the
// context paints.
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

// Keeps the context paint and the marker level for the marker's content and
// puts both back on every way out: hooks may throw.
class TMarkerScope {
 public:
  TMarkerScope(TLumoraSvgContextPaint& context, int32_t& depth, const TLumoraSvgState& referrer)
      : Context(context), Saved(context), Depth(depth) {
    ++Depth;
    Context.ContextFill = referrer.Fill;
    Context.ContextStroke = referrer.Stroke;
    Context.HasContextFill = referrer.HasFill && referrer.FillUrl.empty();
    Context.HasContextStroke = referrer.HasStroke && referrer.StrokeUrl.empty();
  }
  ~TMarkerScope() {
    Context = Saved;
    --Depth;
  }
  TMarkerScope(const TMarkerScope&) = delete;
  TMarkerScope& operator=(const TMarkerScope&) = delete;

 private:
  TLumoraSvgContextPaint& Context;
  TLumoraSvgContextPaint Saved;
  int32_t& Depth;
};

}  // namespace

void TLumoraSvgRendererBase::DrawEndMarkers(const TDOMElement*, const TLumoraSvgState& state,
                                            float startX, float startY, float endX, float endY,
                                            float startAngle, float endAngle) {
  // Markers inside a marker's content would nest without end.
  if (MarkerDepth > 0) return;
  if (state.MarkerStart.empty() && state.MarkerMid.empty() && state.MarkerEnd.empty()) return;
  const float strokeWidth = state.StrokeWidth;
  if (!state.MarkerStart.empty()) {
    const std::string id = ExtractUrlId(state.MarkerStart);
    if (!id.empty()) DrawMarker(id, startX, startY, startAngle, strokeWidth, state, true);
  }
  if (!state.MarkerEnd.empty()) {
    const std::string id = ExtractUrlId(state.MarkerEnd);
    if (!id.empty()) DrawMarker(id, endX, endY, endAngle, strokeWidth, state, false);
  }
}

void TLumoraSvgRendererBase::DrawMarker(const std::string& id, float x, float y, float angle,
                                        float strokeWidth, const TLumoraSvgState& state,
                                        bool isStart) {
  const auto found = Ids.find(id);
  if (found == Ids.end()) return;
  const TDOMElement* marker = found->second;
  if (ClassifySvgTag(marker->TagName) != TLumoraSvgTag::Marker) return;

  const float markerWidth = ParseLength(GetAttr(marker, "markerWidth", "3"));
  const float markerHeight = ParseLength(GetAttr(marker, "markerHeight", "3"));
  const float refX = ParseLength(GetAttr(marker, "refX", "0"));
  const float refY = ParseLength(GetAttr(marker, "refY", "0"));
  const std::string orient = GetAttr(marker, "orient", "auto");
  const std::string units = GetAttr(marker, "markerUnits", "strokeWidth");
  float vbx = 0, vby = 0, vbw = 0, vbh = 0;
  ParseViewBox(marker->GetAttribute("viewBox"), vbx, vby, vbw, vbh);
  float sx = 1, sy = 1;
  if (HasSvgAttribute(marker, "viewBox") && vbw > 0 && vbh > 0) {
    sx = markerWidth / vbw;
    sy = markerHeight / vbh;
  }

  TLumoraSvgMatrix m = MatrixTranslate(x, y);
  // Any other orient, a number of degrees included, leaves the marker upright.
  if (orient == "auto" || orient == "auto-start-reverse") {
    const float turn = isStart && orient == "auto-start-reverse" ? angle + 180 : angle;
    m = MatrixMultiply(m, MatrixRotate(turn));
  }
  if (units == "strokeWidth") m = MatrixMultiply(m, MatrixScale(strokeWidth, strokeWidth));
  m = MatrixMultiply(m, MatrixTranslate(-(refX - vbx) * sx, -(refY - vby) * sy));
  m = MatrixMultiply(m, MatrixScale(sx, sy));
  m = MatrixMultiply(m, MatrixTranslate(-vbx, -vby));

  SaveState();
  ConcatTransform(m);
  {
    TMarkerScope scope(Context, MarkerDepth, state);
    // Marker content inherits from the document root, not from the element
    // that uses the marker.
    TLumoraSvgState markerState;
    ComputeState(markerState, marker, State);
    RenderChildren(marker, markerState);
  }
  RestoreState();
}

}  // namespace lumora
