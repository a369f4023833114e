// Text layout: text and tspan runs on one line. Positions, shifts and
// anchors are decided here; fonts, glyphs and what the baseline means are
// the hooks' (MeasureText, DrawText).
#include "render/svg/SvgTextLayout.h"

#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgStyle.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

// The kind is tested first because the cast to TDOMElement holds only for element nodes.
bool IsTspan(const TDOMNode* node) {
  return node->NodeKind == TDOMNode::ElementNode &&
         SameAsLowerAscii(static_cast<const TDOMElement*>(node)->TagName, "tspan");
}

// Percentages and em lengths scale with the font size: at size 10, "2em" gives 20 and "50%" gives
// 5, while "7" stays 7.
float RelativeAttr(const TDOMElement* element, std::string_view name, float fontSize) {
  return ParseRelativeLength(element->GetAttribute(name), fontSize);
}

}  // namespace

// Without preserve, " a\t b\n" becomes "a b": the leading space is dropped, the tab becomes a
// space, the space after it collapses into it, and the line break goes.
std::string NormalizeSpaces(std::string_view text, bool preserve) {
  std::string out;
  out.reserve(text.size());
  if (preserve) {
    for (const char c : text) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    return out;
  }
  for (const char c : text) {
    // A line break leaves no space behind, so "a\nb" gives "ab".
    if (c == '\n' || c == '\r') continue;
    const char ch = c == '\t' ? ' ' : c;
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  // The loop lets no two spaces stand together, so one pop is enough to trim the end.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Fills TextRuns, keyed by text node, for TextRun to read back both when measuring and when
// drawing. With preserve the map stays empty and TextRun converts each node by itself.
void TLumoraSvgRendererBase::CollectTextRuns(const TDOMElement* text, bool preserve) {
  // Cleared before the early return, so that runs of the previous text element cannot be found for
  // this one.
  TextRuns.clear();
  if (preserve) return;
  // Spaces collapse across text nodes and tspans as within one node; the
  // line loses its leading and trailing space only.
  bool afterSpace = true;
  std::string* lastRun = nullptr;
  // An explicit stack in place of recursion. Each node's next sibling is pushed before its first
  // child, so the child is popped first and the walk keeps document order.
  std::vector<const TDOMNode*> pending{text->FirstChild.get()};
  while (!pending.empty()) {
    const TDOMNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    pending.push_back(node->NextSibling.get());
    if (node->NodeKind == TDOMNode::TextNode) {
      std::string run;
      for (const char c : node->Text) {
        if (c == '\n' || c == '\r') continue;
        const char ch = c == '\t' ? ' ' : c;
        // afterSpace lives outside the node loop, so "a " followed by a tspan holding " b" gives
        // the runs "a " and "b".
        if (ch == ' ' && afterSpace) continue;
        run += ch;
        afterSpace = ch == ' ';
      }
      // Empty runs are stored too. Were they left out, TextRun would miss the node and normalise
      // it without regard to its neighbours.
      std::string& stored = TextRuns[node] = std::move(run);
      if (!stored.empty()) lastRun = &stored;
    } else if (IsTspan(node) && pending.size() < kMaxSvgTspanDepth) {
      // One sibling entry waits for each open level, so the stack size tested above is the nesting
      // depth.
      pending.push_back(node->FirstChild.get());
    }
  }
  // Only the last run that is not empty can hold the line's trailing space. If that run is a
  // single space it becomes empty, and measuring and drawing pass over it.
  if (lastRun && lastRun->back() == ' ') lastRun->pop_back();
}

// The result refers either into TextRuns or to `scratch`, so the caller must keep `scratch` alive
// and TextRuns unchanged while using it.
const std::string& TLumoraSvgRendererBase::TextRun(const TDOMNode* node, bool preserve,
                                                   std::string& scratch) const {
  if (const auto found = TextRuns.find(node); found != TextRuns.end()) return found->second;
  scratch = NormalizeSpaces(node->Text, preserve);
  return scratch;
}

void TLumoraSvgRendererBase::RenderTextElement(const TDOMElement* element,
                                               const TLumoraSvgState& state) {
  // Blank text leaves before the wrappers begin, which keeps BeginWrappers and EndWrappers paired.
  if (TrimSvgBlanks(GetTextContent(element)).empty()) return;
  // The runs must be ready before DrawAnchoredText, since measuring and drawing both look them up.
  CollectTextRuns(element, state.PreserveSpace);
  // One position only; a list reads as 0.
  float x = ParseRelativeLength(GetAttr(element, "x", "0"), state.FontSize);
  float y = ParseRelativeLength(GetAttr(element, "y", "0"), state.FontSize);
  // dx and dy move the anchor point itself, so they are added before the anchor shift is worked
  // out.
  if (HasSvgAttribute(element, "dx")) x += RelativeAttr(element, "dx", state.FontSize);
  if (HasSvgAttribute(element, "dy")) y += RelativeAttr(element, "dy", state.FontSize);
  // The text's own baseline-shift is not applied, only its tspans'.
  const TLumoraSvgWrappers wrappers = BeginWrappers(element, state, true);
  DrawAnchoredText(element, state, x, y);
  EndWrappers(wrappers);
}

// On entry x is the anchor point, on return the pen after the last run. With a width of 40 and x
// at 100, drawing starts at 80 for Middle and at 60 for the end anchor.
void TLumoraSvgRendererBase::DrawAnchoredText(const TDOMElement* element,
                                              const TLumoraSvgState& state, float& x, float& y) {
  // A chunk that starts at the pen needs no measuring first.
  if (state.TextAnchor != TLumoraSvgTextAnchor::Start) {
    const float width = MeasureTextContent(element, state);
    x -= state.TextAnchor == TLumoraSvgTextAnchor::Middle ? width * 0.5f : width;
  }
  DrawTextContent(element, state, x, y);
}

// Adds up the widths of the runs that DrawTextContent will draw, using the same TextRun lookup and
// the same computed states. A change to how one of the two picks runs or tspans must be made in
// the other, or anchored text shifts.
float TLumoraSvgRendererBase::MeasureTextContent(const TDOMElement* element,
                                                 const TLumoraSvgState& state) {
  float width = 0;
  for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get()) {
    if (node->NodeKind == TDOMNode::TextNode) {
      std::string scratch;
      const std::string& run = TextRun(node, state.PreserveSpace, scratch);
      if (!run.empty()) width += MeasureText(run, state);
    } else if (IsTspan(node) && TspanDepth < kMaxSvgTspanDepth) {
      const auto* tspan = static_cast<const TDOMElement*>(node);
      // A tspan with its own x starts a chunk of its own.
      if (HasSvgAttribute(tspan, "x")) continue;
      TLumoraSvgDepthLevel level(TspanDepth);
      TLumoraSvgState tspanState;
      // The state comes from the enclosing element's, not from the text element's, so values
      // inherit through each tspan level.
      ComputeState(tspanState, tspan, state);
      width += MeasureTextContent(tspan, tspanState);
    }
  }
  return width;
}

// x and y are the pen, shared by reference with the recursion, so text after a tspan goes on where
// the tspan ended.
void TLumoraSvgRendererBase::DrawTextContent(const TDOMElement* element,
                                             const TLumoraSvgState& state, float& x, float& y) {
  for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get()) {
    if (node->NodeKind == TDOMNode::TextNode) {
      std::string scratch;
      const std::string& run = TextRun(node, state.PreserveSpace, scratch);
      if (run.empty()) continue;
      DrawText(run, x, y, state);
      // Advances by the same MeasureText call that MeasureTextContent sums, so the drawn length
      // agrees with the width used for anchoring.
      x += MeasureText(run, state);
      continue;
    }
    // Elements other than tspan are passed over with their text, as in MeasureTextContent.
    if (!IsTspan(node) || TspanDepth >= kMaxSvgTspanDepth) continue;
    const auto* tspan = static_cast<const TDOMElement*>(node);
    TLumoraSvgDepthLevel level(TspanDepth);
    TLumoraSvgState t;
    ComputeState(t, tspan, state);
    const float size = t.FontSize;
    // baseline-shift is inherited, so a shifted tspan inside a shifted one
    // adds the shift again.
    y += t.BaselineShift;
    const bool hasY = HasSvgAttribute(tspan, "y");
    const bool hasDx = HasSvgAttribute(tspan, "dx");
    const bool hasDy = HasSvgAttribute(tspan, "dy");
    if (HasSvgAttribute(tspan, "x")) {
      const TLumoraSingleArray xs = ParseNumberList(tspan->GetAttribute("x"));
      // Fewer than two values start a new chunk, anchored by the tspan's own text-anchor; two or
      // more place characters one by one.
      if (xs.size() < 2) {
        float nx = xs.empty() ? 0 : xs[0];
        // Without a y attribute the new chunk stays on the current line, baseline shift included.
        float ny = hasY ? RelativeAttr(tspan, "y", size) : y;
        if (hasDx) nx += RelativeAttr(tspan, "dx", size);
        if (hasDy) ny += RelativeAttr(tspan, "dy", size);
        DrawAnchoredText(tspan, t, nx, ny);
        x = nx;
        y = ny;
      } else {
        // Without y the list holds just the pen's y, which DrawPositionedGlyphs then repeats for
        // each character.
        const TLumoraSingleArray ys =
            hasY ? ParseNumberList(tspan->GetAttribute("y")) : TLumoraSingleArray{y};
        const float dx = hasDx ? RelativeAttr(tspan, "dx", size) : 0;
        const float dy = hasDy ? RelativeAttr(tspan, "dy", size) : 0;
        DrawPositionedGlyphs(tspan, t, xs, ys, dx, dy, x, y);
      }
    } else {
      if (hasY) y = RelativeAttr(tspan, "y", size);
      if (hasDx) x += RelativeAttr(tspan, "dx", size);
      // The dx and dy moves stay in the pen after the tspan, so the text that follows it is moved
      // as well.
      if (hasDy) y += RelativeAttr(tspan, "dy", size);
      DrawTextContent(tspan, t, x, y);
    }
    y -= t.BaselineShift;
  }
}

// Gives each code point, spaces included, the next x of the list and leaves the pen after the last
// one drawn. The text anchor plays no part here.
void TLumoraSvgRendererBase::DrawPositionedGlyphs(const TDOMElement* tspan,
                                                  const TLumoraSvgState& state,
                                                  const TLumoraSingleArray& xs,
                                                  const TLumoraSingleArray& ys, float dx, float dy,
                                                  float& x, float& y) {
  // Raw text: nested tspans give their characters, not their states.
  const std::string text = GetTextContent(tspan);
  size_t position = 0;
  size_t index = 0;
  float glyphX = 0, glyphY = 0;
  std::string glyph;
  bool valuesLeft = true;
  while (true) {
    // Tested before the next code point is read, so `position` still points at the first character
    // without an x of its own.
    if (index >= xs.size()) {
      valuesLeft = false;
      break;
    }
    const size_t start = position;
    if (Utf8NextCodePoint(text, position) == 0) break;
    glyph.assign(text, start, position - start);
    glyphX = xs[index] + dx;
    // The last y repeats when ys is shorter: with xs 10 20 30 and ys 5 8, the third glyph is drawn
    // at y 8.
    glyphY = (index < ys.size() ? ys[index] : (ys.empty() ? y : ys.back())) + dy;
    DrawText(glyph, glyphX, glyphY, state);
    ++index;
  }
  if (index == 0) return;  // nothing drawn: the pen stays
  // `glyph` and glyphX still hold the last character drawn, because both ways out of the loop come
  // before they are assigned again.
  const float next = glyphX + MeasureText(glyph, state);
  // Characters beyond the list are drawn as one run. With xs 10 20 and "abcd", a is at 10, b at
  // 20, and "cd" starts at 20 plus the width of b.
  if (!valuesLeft && position < text.size()) {
    const std::string rest = text.substr(position);
    DrawText(rest, next, glyphY, state);
    x = next + MeasureText(rest, state);
  } else {
    x = next;
  }
  y = glyphY;
}

}  // namespace lumora
