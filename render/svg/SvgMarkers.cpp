// Markers of lines, polylines, polygons and paths. A marker's content is
// drawn in a frame placed at a vertex, turned along the path and scaled
// by the stroke width, with the referencing element's fill and stroke as the
// context paints.
#include "render/svg/SvgMarkerVertices.h"
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

constexpr auto kX = TLumoraSvgLengthAxis::X;
constexpr auto kY = TLumoraSvgLengthAxis::Y;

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

void TLumoraSvgRendererBase::DrawMarkers(const TLumoraSvgState& state,
                                         const std::vector<TLumoraSvgMarkerVertex>& vertices) {
  // Markers inside a marker's content would nest without end.
  if (MarkerDepth > 0 || vertices.empty()) return;
  if (state.MarkerStart.empty() && state.MarkerMid.empty() && state.MarkerEnd.empty()) return;
  const std::string start = ExtractUrlId(state.MarkerStart);
  const std::string mid = ExtractUrlId(state.MarkerMid);
  const std::string end = ExtractUrlId(state.MarkerEnd);
  const size_t last = vertices.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    const bool first = i == 0;
    const std::string& id = first ? start : i == last ? end : mid;
    if (!id.empty() && SpendVisits(1)) DrawMarker(id, vertices[i], state, first);
    // A lone vertex is both the start and the end.
    if (first && last == 0 && !end.empty()) DrawMarker(end, vertices[0], state, false);
  }
}

namespace {

// orient: "auto", "auto-start-reverse" or an angle, in degrees unless it
// names deg, grad, rad or turn; anything else leaves the marker upright.
float MarkerTurn(std::string_view orient, float pathAngle, bool isStart) {
  const std::string_view text = TrimSvgBlanks(orient);
  if (text == "auto") return pathAngle;
  if (text == "auto-start-reverse") return isStart ? pathAngle + 180 : pathAngle;
  struct TUnit {
    std::string_view Name;
    double Degrees;
  };
  constexpr TUnit kUnits[] = {
      {"deg", 1}, {"grad", 0.9}, {"rad", 180 / 3.14159265358979323846}, {"turn", 360}};
  for (const TUnit& unit : kUnits) {
    if (text.size() > unit.Name.size() && text.ends_with(unit.Name))
      return static_cast<float>(SvgStrToFloat(text.substr(0, text.size() - unit.Name.size())) *
                                unit.Degrees);
  }
  return SvgStrToFloat(text);
}

}  // namespace

std::optional<TLumoraSvgMatrix> TLumoraSvgRendererBase::MarkerTransform(
    const TDOMElement* marker, const TLumoraSvgMarkerVertex& at, float fontSize, float strokeWidth,
    bool isStart) const {
  const float markerWidth = LengthAttr(marker, "markerWidth", kX, fontSize, "3");
  const float markerHeight = LengthAttr(marker, "markerHeight", kY, fontSize, "3");
  // A marker without area shows nothing, whatever its content.
  if (!(markerWidth > 0) || !(markerHeight > 0)) return std::nullopt;
  const float refX = LengthAttr(marker, "refX", kX, fontSize);
  const float refY = LengthAttr(marker, "refY", kY, fontSize);
  const std::string units = GetAttr(marker, "markerUnits", "strokeWidth");
  float vbx = 0, vby = 0, vbw = 0, vbh = 0;
  ParseViewBox(marker->GetAttribute("viewBox"), vbx, vby, vbw, vbh);
  float sx = 1, sy = 1;
  if (HasSvgAttribute(marker, "viewBox") && vbw > 0 && vbh > 0) {
    sx = markerWidth / vbw;
    sy = markerHeight / vbh;
  }

  TLumoraSvgMatrix m = MatrixTranslate(at.X, at.Y);
  // Without orient a marker stays upright.
  const float turn = MarkerTurn(GetAttr(marker, "orient", "0"), at.Angle, isStart);
  if (turn != 0) m = MatrixMultiply(m, MatrixRotate(turn));
  if (units != "userSpaceOnUse") m = MatrixMultiply(m, MatrixScale(strokeWidth, strokeWidth));
  m = MatrixMultiply(m, MatrixTranslate(-(refX - vbx) * sx, -(refY - vby) * sy));
  m = MatrixMultiply(m, MatrixScale(sx, sy));
  return MatrixMultiply(m, MatrixTranslate(-vbx, -vby));
}

void TLumoraSvgRendererBase::DrawMarker(const std::string& id, const TLumoraSvgMarkerVertex& at,
                                        const TLumoraSvgState& state, bool isStart) {
  const auto found = Ids.find(id);
  if (found == Ids.end()) return;
  const TDOMElement* marker = found->second;
  if (ClassifySvgTag(marker->TagName) != TLumoraSvgTag::Marker) return;

  TMarkerScope scope(Context, MarkerDepth, state);
  // Marker content inherits from the document root, not from the element
  // that uses the marker; its own lengths scale with its font.
  TLumoraSvgState markerState;
  ComputeState(markerState, marker, State);
  const std::optional<TLumoraSvgMatrix> frame =
      MarkerTransform(marker, at, markerState.FontSize, state.StrokeWidth, isStart);
  if (!frame) return;
  SaveState();
  ConcatTransform(*frame);
  RenderChildren(marker, markerState);
  RestoreState();
}

}  // namespace lumora
