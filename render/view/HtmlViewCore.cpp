/*
 * Turns HTML or SVG text into a painted, scrollable view. New text, a new base URL or new user CSS
 * leads to Reload, which frees the old content, resets the scroll and drag state and parses again.
 * Parsing does no layout; it is marked as due and done by the next Paint of a document. Positions
 * are kept in CSS pixels, so client sizes and clips are divided by the effective scale and
 * invalidated rectangles multiplied by it. Animated images share one cursor list and one timer.
 * The document has to be freed before the container it was created with.
 */
#include "render/view/HtmlViewCore.h"

#include <algorithm>
#include <cmath>

#include "render/drawing/QtCanvas.h"
#include "render/foundation/Utf8.h"
#include "render/layout/RenderItem.h"
#include "render/view/TextLines.h"

namespace lumora {

namespace {

uint8_t ScaledAlpha(uint8_t alpha, float factor) {
  // The clamp keeps the cast in range for a factor outside 0 to 1, since SetScrollbarAlpha stores
  // what it is given. An alpha of 160 at factor 0.5 gives 80.
  return uint8_t(std::clamp(RoundHalfEven(float(alpha) * factor), 0.0f, 255.0f));
}

}  // namespace

// The thumb takes the share of the track that the view takes of the document. With margin 2, a
// view of 600, a document of 2400 and scroll 900, the track is 596, the thumb 149 and its top 2 +
// 447 * 900 / 1800 = 225.5.
TLumoraScrollbarGeometry ScrollbarGeometry(const TLumoraScrollbarSettings& settings,
                                           float documentHeight, float vh, float scrollY) {
  TLumoraScrollbarGeometry g;
  g.TrackLength = vh - 2.0f * float(settings.Margin);
  g.ThumbLength = documentHeight > 0 ? vh / documentHeight * g.TrackLength : g.TrackLength;
  // The travel below uses the enlarged length, so a thumb at its minimum still reaches the track's
  // end at full scroll.
  g.ThumbLength = std::max(g.ThumbLength, float(settings.MinThumbLength));
  g.ThumbTop = float(settings.Margin);
  // The test also keeps the divisor above zero; for a document that fits, the thumb stays at the
  // top.
  if (documentHeight > vh)
    g.ThumbTop += (g.TrackLength - g.ThumbLength) * scrollY / (documentHeight - vh);
  return g;
}

TLumoraViewCursor ViewCursorForCss(const std::string& cssCursor) {
  if (cssCursor == "pointer") return TLumoraViewCursor::HandPoint;
  if (cssCursor == "text") return TLumoraViewCursor::IBeam;
  if (cssCursor == "crosshair") return TLumoraViewCursor::Cross;
  if (cssCursor == "move") return TLumoraViewCursor::SizeAll;
  // Names are matched exactly, so an empty or unlisted one ends here.
  return TLumoraViewCursor::Default;
}

TLumoraHtmlViewCore::TLumoraHtmlViewCore(TLumoraCanvas* canvas,
                                         std::unique_ptr<TLumoraNativeContainer> container)
    : Canvas(canvas),
      Container(container ? std::move(container)
                          : std::make_unique<TLumoraNativeContainer>(*canvas)),
      AutoScrollTimer(AutoScrollIntervalMs, [this] { AutoScrollTimerTick(); }),
      FadeTimer(FadeIntervalMs, [this] { FadeTimerTick(); }),
      AnimationTimer(AnimationIntervalMs, [this] { AnimationTimerTick(); }) {
  // The container's handlers forward to the core's events and test them at call time, so a host
  // may set or replace an event after construction.
  Container->OnAnchorClickHandler = [this](TLumoraNativeContainer*, const std::string& url) {
    AnchorClicked(url);
  };
  Container->OnElementClickHandler = [this](TLumoraNativeContainer*, TLumoraElement* element) {
    return OnElementClick ? OnElementClick(Sender, element) : false;
  };
  Container->OnFetchUrl = [this](TLumoraNativeContainer*, const std::string& url,
                                 TMemoryStream& stream, bool& success) {
    // Without a handler, success keeps the value the container passed in.
    if (OnFetchUrl) OnFetchUrl(Sender, url, stream, success);
  };
  Container->OnStartAnimation = [this](TLumoraNativeContainer*, TLumoraElement* element,
                                       TLumoraAnimatedImage* animation) {
    return StartAnimation(element, animation);
  };
  Container->OnStopAnimation = [this](TLumoraNativeContainer*, TLumoraAnimationCursor* cursor) {
    StopAnimation(cursor);
  };
  // The settings are plain fields that cannot notice a change, so whoever edits them calls
  // OnChange to get a repaint.
  ScrollbarSettings.OnChange = [this] { Invalidate(); };
}

TLumoraHtmlViewCore::~TLumoraHtmlViewCore() {
  AutoScrollTimer.SetEnabled(false);
  FadeTimer.SetEnabled(false);
  // Content goes first, while Container and the cursor list still exist; in member order Container
  // would be destroyed before the document that uses it.
  SvgRenderer.reset();
  Document.reset();
  // The document is gone; nothing may call back into a half-destroyed core.
  Container->OnStartAnimation = nullptr;
  Container->OnStopAnimation = nullptr;
  AnimationTimer.SetEnabled(false);
  AnimationCursors.clear();
}

// --- Host access ---

float TLumoraHtmlViewCore::ClientWidth() const {
  return HostGetClientWidth ? HostGetClientWidth() : 0.0f;
}

float TLumoraHtmlViewCore::ClientHeight() const {
  return HostGetClientHeight ? HostGetClientHeight() : 0.0f;
}

uint64_t TLumoraHtmlViewCore::TickCount() const {
  return HostGetTickCount ? HostGetTickCount() : 0;
}

float TLumoraHtmlViewCore::GetEffectiveScale() const {
  float scale = HostGetScaleFactor ? HostGetScaleFactor() : 1.0f;
  // Written as a negation to catch NaN as well as zero and negatives. As Zoom is at least MinZoom,
  // the result can be used as a divisor.
  if (!(scale > 0)) scale = 1.0f;
  return float(Zoom) * scale;
}

float TLumoraHtmlViewCore::ViewWidth() const { return ClientWidth() / GetEffectiveScale(); }
float TLumoraHtmlViewCore::ViewHeight() const { return ClientHeight() / GetEffectiveScale(); }

float TLumoraHtmlViewCore::MaxScroll() const {
  // The lower bound of 0 covers documents shorter than the view and keeps the range of ClampScroll
  // valid. SVG content leaves DocumentHeight at 0 and so does not scroll.
  return std::max(0.0f, DocumentHeight - ViewHeight());
}

float TLumoraHtmlViewCore::ClampScroll(float value) const {
  return std::clamp(value, 0.0f, MaxScroll());
}

// --- Content ---

void TLumoraHtmlViewCore::SetHtml(const std::string& html, const std::string& baseUrl) {
  BaseUrl = baseUrl;
  Container->SetBaseUrl(baseUrl);
  // Cached style sheets are dropped, so new text does not reuse those of the page before.
  Container->ClearCssCache();
  HtmlText = SplitTextLines(html);
  Reload();
}

void TLumoraHtmlViewCore::SetBaseUrl(const std::string& url) {
  // An unchanged value returns early because Reload parses everything again and loses the scroll
  // position.
  if (url == BaseUrl) return;
  BaseUrl = url;
  Container->SetBaseUrl(url);
  Reload();
}

void TLumoraHtmlViewCore::SetUserCss(const std::string& css) {
  if (css == UserCss) return;
  UserCss = css;
  Reload();
}

void TLumoraHtmlViewCore::FreeContent() {
  // Freed while the cursor list is intact, so elements that stop their animations on the way out
  // still find their cursors.
  Document.reset();
  SvgRenderer.reset();
  // A cursor names an element of the freed document; one its element did
  // not stop would be stepped against freed memory.
  AnimationCursors.clear();
  AnimationTimer.SetEnabled(false);
}

void TLumoraHtmlViewCore::Reload() {
  FreeContent();
  // Listeners are told only of a real change. The new height is reported later, by the layout in
  // the next paint.
  if (ScrollY != 0 || DocumentHeight != 0) {
    ScrollY = 0;
    DocumentHeight = 0;
    if (OnScrollChanged) OnScrollChanged(Sender);
  }
  NeedsLayout = true;
  StopAutoScroll();
  // A selection or thumb drag begun in the old content must not go on in the new one.
  Selecting = false;
  WordSelecting = false;
  DraggingThumb = false;
  if (!HtmlText.empty() && Canvas) LoadText(JoinTextLines(HtmlText));
  Invalidate();
}

void TLumoraHtmlViewCore::LoadText(const std::string& source) {
  if (IsBinaryContent(source)) throw ELumoraBinaryContent("Binary content");
  // Dropped here too, so that an SVG file with the mark is still told from a page.
  const std::string_view text = WithoutByteOrderMark(source);
  if (IsSvgText(text)) {
    SvgRenderer = std::make_unique<TLumoraSvgCanvasRenderer>(Canvas);
    float width = 0, height = 0;
    // A failed load leaves neither renderer nor document, and Paint then fills just the
    // background. SVG text raises no parse events.
    if (!SvgRenderer->Load(text, width, height)) SvgRenderer.reset();
    return;
  }
  if (OnBeforeParse) OnBeforeParse(Sender);
  const float s = GetEffectiveScale();
  Container->SetBaseUrl(BaseUrl);
  // The container gets its size before the document is created with it. A client width of 1000 at
  // scale 1.5 becomes 667.
  Container->ViewportWidth = RoundHalfEven(ClientWidth() / s);
  Container->ViewportHeight = RoundHalfEven(ClientHeight() / s);
  Document = TLumoraDocument::CreateFromString(std::string(text), Container.get(), {}, UserCss);
  // A restyle can change sizes, so it needs a new layout as well as a repaint. The core owns the
  // document, so the captured pointer outlives the callback.
  Document->SetOnRestyled([this](TLumoraDocument*) {
    NeedsLayout = true;
    Invalidate();
  });
  if (OnAfterParse) OnAfterParse(Sender);
}

void TLumoraHtmlViewCore::ReloadIfLoaded() {
  if (!HtmlText.empty()) Reload();
}

// --- Zoom and scrolling ---

void TLumoraHtmlViewCore::SetZoom(double value) {
  // NaN compares false both ways and lands on the lower clamp.
  value = value >= MinZoom ? std::min(value, MaxZoom) : MinZoom;
  // Compared after clamping, so asking again for a zoom beyond the limit costs no new layout.
  if (value == Zoom) return;
  Zoom = value;
  if (Canvas) Canvas->SetScale(GetEffectiveScale());
  NeedsLayout = true;
  Invalidate();
}

void TLumoraHtmlViewCore::SetScrollY(float value) {
  // Neither clamps nor repaints; a caller that wants the move seen invalidates afterwards, as
  // AnchorClicked does.
  if (value == ScrollY) return;
  ScrollY = value;
  if (OnScrollChanged) OnScrollChanged(Sender);
}

// --- Painting and sizing ---

void TLumoraHtmlViewCore::LayoutIfNeeded(float vw, float vh) {
  if (!NeedsLayout || !Document) return;
  Container->ViewportWidth = RoundHalfEven(vw);
  Container->ViewportHeight = RoundHalfEven(vh);
  Document->Render(RoundHalfEven(vw));
  const float height = Document->GetHeight();
  if (height != DocumentHeight) {
    DocumentHeight = height;
    if (OnScrollChanged) OnScrollChanged(Sender);
  }
  // Cleared last, so a Render that throws leaves the layout due for the next paint.
  NeedsLayout = false;
}

void TLumoraHtmlViewCore::Paint(TLumoraDeviceContext dc, const TLumoraPosition& clipRect) {
  if (OnBeforePaint) OnBeforePaint(Sender);
  if (!Canvas) return;
  const float s = GetEffectiveScale();
  Canvas->SetScale(s);
  Canvas->BeginPaint(dc);
  try {
    const float vw = ClientWidth() / s, vh = ClientHeight() / s;
    TLumoraPosition clip;
    // The clip arrives in device pixels, but the canvas is scaled and draws in CSS pixels.
    clip.Create(clipRect.X / s, clipRect.Y / s, clipRect.Width / s, clipRect.Height / s);
    TLumoraWebColor background = TLumoraWebColor::Create(255, 255, 255, 255);
    if (HostGetBackgroundColor) HostGetBackgroundColor(background);
    if (SvgRenderer) {
      // SVG is redrawn over the whole view on each paint, while a page fills and draws just the
      // clip.
      Canvas->FillRect(0, 0, vw, vh, background);
      SvgRenderer->Draw(0, 0, vw, vh);
    } else {
      // Layout runs before drawing because it sets DocumentHeight, which the scroll bar needs.
      LayoutIfNeeded(vw, vh);
      Canvas->FillRect(clip.X, clip.Y, clip.Width, clip.Height, background);
      if (Document) {
        Document->Draw(0, -ScrollY, clip);
        // Drawn after the page so that the bar lies on top of it.
        DrawScrollbar(vw, vh, clip);
      }
    }
  } catch (...) {
    // EndPaint must match BeginPaint on failure too. The exception then travels on, and
    // OnAfterPaint is not raised.
    Canvas->EndPaint();
    throw;
  }
  Canvas->EndPaint();
  if (OnAfterPaint) OnAfterPaint(Sender);
}

bool TLumoraHtmlViewCore::IsScrollbarShown() const {
  switch (ScrollbarSettings.Mode) {
    case TLumoraScrollbarMode::sbmAlwaysVisible:
      return true;
    case TLumoraScrollbarMode::sbmHidden:
      return false;
    case TLumoraScrollbarMode::sbmAutoHide:
      return ScrollbarAlpha > 0;
  }
  return false;
}

TLumoraPosition TLumoraHtmlViewCore::ScrollbarArea(float vw, float vh) const {
  // The band includes the margin on both sides: width 4 and margin 2 give 8 CSS pixels at the
  // right edge.
  const float band = float(ScrollbarSettings.Width + 2 * ScrollbarSettings.Margin);
  TLumoraPosition area;
  area.Create(vw - band, 0, band, vh);
  return area;
}

void TLumoraHtmlViewCore::DrawScrollbar(float vw, float vh, const TLumoraPosition& clip) {
  if (DocumentHeight <= vh || !IsScrollbarShown()) return;
  if (!ScrollbarArea(vw, vh).Intersects(clip)) return;
  const TLumoraScrollbarSettings& sb = ScrollbarSettings;
  const TLumoraScrollbarGeometry g = ScrollbarGeometry(sb, DocumentHeight, vh, ScrollY);
  const float x = vw - float(sb.Width) - float(sb.Margin);
  TLumoraWebColor thumb = sb.ThumbColor, track = sb.TrackColor;
  if (sb.Mode == TLumoraScrollbarMode::sbmAutoHide) {
    thumb.Alpha = ScaledAlpha(thumb.Alpha, ScrollbarAlpha);
    track.Alpha = ScaledAlpha(track.Alpha, ScrollbarAlpha);
  }
  // Tests the configured alpha, so a transparent track costs no fill.
  if (sb.TrackColor.Alpha > 0)
    Canvas->FillRect(x, float(sb.Margin), float(sb.Width), g.TrackLength, track);
  // Half the width as radius gives the thumb semicircular ends.
  const float r = float(sb.Width) / 2.0f;
  TLumoraBorderRadii radii;
  radii.TopLeftX = radii.TopLeftY = radii.TopRightX = radii.TopRightY = r;
  radii.BottomRightX = radii.BottomRightY = radii.BottomLeftX = radii.BottomLeftY = r;
  Canvas->FillRoundRect(x, g.ThumbTop, float(sb.Width), g.ThumbLength, radii, thumb);
}

void TLumoraHtmlViewCore::Resize() {
  const float s = GetEffectiveScale();
  Container->ViewportWidth = RoundHalfEven(ClientWidth() / s);
  Container->ViewportHeight = RoundHalfEven(ClientHeight() / s);
  // The viewport is updated first because MediaChanged has to judge the new size; styles are
  // recomputed only when it reports a change.
  if (Document && Document->MediaChanged()) Document->Restyle();
  NeedsLayout = true;
  Invalidate();
}

void TLumoraHtmlViewCore::Invalidate() {
  if (HostInvalidate) HostInvalidate();
}

void TLumoraHtmlViewCore::InvalidateRect(const TLumoraPosition& rect) {
  if (!HostInvalidateRect) {
    Invalidate();
    return;
  }
  const float s = GetEffectiveScale();
  TLumoraPosition device;
  device.Create(rect.X * s, rect.Y * s, rect.Width * s, rect.Height * s);
  HostInvalidateRect(device);
}

void TLumoraHtmlViewCore::InvalidateDocumentRect(const TLumoraPosition& rect) {
  TLumoraPosition view = rect;
  // Document to view coordinates: a box at 500 with scroll 450 lies at 50, which InvalidateRect
  // turns into 100 at scale 2.
  view.Y -= ScrollY;
  InvalidateRect(view);
}

void TLumoraHtmlViewCore::GetElementPosition(const TLumoraElement* element,
                                             TLumoraPosition& position) const {
  // No element, or one without a render item, yields a cleared position, which AnimationTimerTick
  // skips by its size test.
  position.Clear();
  if (!element) return;
  if (const TLumoraRenderItem* item = element->GetRenderItem())
    position = item->GetAbsolutePosition();
}

// --- Links ---

void TLumoraHtmlViewCore::AnchorClicked(const std::string& url) {
  // Fragments are resolved here and not reported to OnAnchorClick, even when no target is found. A
  // bare "#" goes to the event like any other link.
  if (url.size() > 1 && url[0] == '#') {
    if (!Document) return;
    TLumoraElement* target = Document->FindAnchor(std::string_view(url).substr(1));
    if (!target || !target->GetRenderItem()) return;
    const float top = target->GetRenderItem()->GetAbsolutePosition().Y;
    // A target near the end cannot reach the top of the view: at 1800 in a document of 2000 with a
    // view of 600, scrolling stops at 1400.
    SetScrollY(std::max(0.0f, std::min(top, MaxScroll())));
    LastFragmentJumpTick = TickCount();
    Invalidate();
    return;
  }
  if (OnAnchorClick) OnAnchorClick(Sender, url);
}

// --- Animations ---

TLumoraAnimationCursor* TLumoraHtmlViewCore::StartAnimation(TLumoraElement* element,
                                                            TLumoraAnimatedImage* animation) {
  // Each cursor is allocated on its own, so the returned pointer stays valid while the list grows,
  // until StopAnimation or FreeContent removes it.
  AnimationCursors.push_back(
      std::make_unique<TLumoraAnimationCursor>(animation, element, TickCount()));
  AnimationTimer.SetEnabled(true);
  return AnimationCursors.back().get();
}

void TLumoraHtmlViewCore::StopAnimation(TLumoraAnimationCursor* cursor) {
  std::erase_if(AnimationCursors, [cursor](const auto& c) { return c.get() == cursor; });
  if (AnimationCursors.empty()) AnimationTimer.SetEnabled(false);
}

void TLumoraHtmlViewCore::AnimationTimerTick() {
  if (AnimationCursors.empty()) {
    AnimationTimer.SetEnabled(false);
    return;
  }
  const uint64_t now = TickCount();
  TLumoraPosition visible;
  // In document coordinates, to match the absolute element positions tested below.
  visible.Create(0, ScrollY, RoundHalfEven(ViewWidth()), RoundHalfEven(ViewHeight()));
  bool running = false;
  for (const auto& cursor : AnimationCursors) {
    // Read before Advance, so a cursor that finishes in this tick keeps the timer on until the
    // next one.
    if (!cursor->Finished) running = true;
    if (!cursor->Advance(now)) continue;
    TLumoraPosition box;
    GetElementPosition(static_cast<const TLumoraElement*>(cursor->Owner), box);
    // Images scrolled out of view still advance but cause no repaint.
    if (box.Width > 0 && box.Height > 0 && box.Intersects(visible)) InvalidateDocumentRect(box);
  }
  if (!running) AnimationTimer.SetEnabled(false);
}

void TLumoraHtmlViewCore::PauseAnimations() {
  // With the timer off nothing is being stepped, so a second call does not pause the cursors
  // again.
  if (!AnimationTimer.IsEnabled()) return;
  const uint64_t now = TickCount();
  for (const auto& cursor : AnimationCursors) cursor->Pause(now);
  AnimationTimer.SetEnabled(false);
}

void TLumoraHtmlViewCore::ResumeAnimations() {
  if (AnimationCursors.empty()) return;
  const uint64_t now = TickCount();
  bool running = false;
  for (const auto& cursor : AnimationCursors) {
    cursor->Resume(now);
    if (!cursor->Finished) running = true;
  }
  // The timer stays off when all cursors have finished.
  if (running) AnimationTimer.SetEnabled(true);
}

// --- Caret and cursor ---

void TLumoraHtmlViewCore::ToggleCaret() {
  Container->CaretVisible = !Container->CaretVisible;
  // The flag flips in any case, but without a focused element a repaint would be wasted.
  if (Document && Document->GetFocusedElement()) Invalidate();
}

void TLumoraHtmlViewCore::ResetCaret() {
  // Shows the caret at once and restarts the blink, so that it is not hidden right away by a tick
  // already under way.
  Container->CaretVisible = true;
  if (HostRestartCaretTimer) HostRestartCaretTimer();
}

void TLumoraHtmlViewCore::UpdateCursor() {
  if (HostSetCursor) HostSetCursor(ViewCursorForCss(Container->Cursor));
}

std::vector<TLumoraPosition>& TLumoraHtmlViewCore::FreshRedrawBoxes() {
  // One vector is shared by all callers to reuse its memory, so a second call empties the boxes an
  // earlier caller may still hold by reference.
  RedrawBoxes.clear();
  return RedrawBoxes;
}

}  // namespace lumora
