// The input side of the view core: presses, drags, releases, the wheel,
// keys and typed text, the scroll-bar thumb and track, auto-scroll while a
// selection is dragged past an edge, and the fading of the scroll bar.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/view/HtmlViewCore.h"

namespace lumora {

namespace {

constexpr float kLineStep = 40;  // CSS px per arrow key and per wheel notch
constexpr float kWheelNotch = 120;
constexpr float kFadeStep = 0.1f;
// The strip that shows an auto-hiding scroll bar is at least this wide, so a
// thin bar can still be found with the mouse.
constexpr float kMinHoverStrip = 16;

}  // namespace

bool TLumoraHtmlViewCore::PressOnScrollbar(float x, float y) {
  const float vh = ViewHeight();
  const TLumoraScrollbarSettings& sb = ScrollbarSettings;
  if (!IsScrollbarShown() || DocumentHeight <= vh) return false;
  // With a view 800 wide, a bar 8 wide and a margin of 2, presses from x = 788 rightwards count as
  // hits, so the margin on both sides belongs to the bar.
  if (x < RoundHalfEven(ViewWidth()) - float(sb.Width) - 2.0f * float(sb.Margin)) return false;
  const TLumoraScrollbarGeometry g = ScrollbarGeometry(sb, DocumentHeight, vh, ScrollY);
  if (y >= g.ThumbTop && y < g.ThumbTop + g.ThumbLength) {
    DraggingThumb = true;
    // Remembers where inside the thumb it was grabbed, so that the first move does not make the
    // thumb jump to the pointer.
    ThumbGrabOffset = y - g.ThumbTop;
  } else {
    // A press on the track pages by one view height towards the pointer; the clamp stops it at
    // either end of the document.
    SetScrollY(ClampScroll(y < g.ThumbTop ? ScrollY - vh : ScrollY + vh));
  }
  Invalidate();
  return true;
}

void TLumoraHtmlViewCore::MouseDown(bool leftButton, bool doubleClick, float px, float py) {
  if (HostSetFocus) HostSetFocus();
  if (!leftButton || !Document) return;
  const float s = GetEffectiveScale();
  const float x = RoundHalfEven(px / s), y = RoundHalfEven(py / s);
  if (PressOnScrollbar(x, y)) return;
  const float docY = y + ScrollY;
  Document->OnLButtonDown(x, docY, x, y, FreshRedrawBoxes());
  TLumoraElement* focused = Document->GetFocusedElement();
  if (focused && focused->IsFocusable()) {
    if (doubleClick) Document->DoubleClickFocused();
    Selecting = true;
    ResetCaret();
    if (HostUpdateImeWindow) HostUpdateImeWindow();
    Invalidate();
    return;
  }
  TLumoraElement* pressed = Document->GetActiveElement();
  // Leaving here keeps an existing selection and starts no drag selection.
  if (pressed && pressed->IsReplaced()) return;
  if (Document->HasSelection()) {
    Document->ClearSelection();
    Invalidate();
  }
  if (doubleClick) {
    if (Document->SelectWordAt(x, docY)) {
      WordSelecting = true;
      Selecting = true;
      Invalidate();
    }
    // Returns even when no word was hit, so a double click never falls through to a plain drag
    // selection.
    return;
  }
  WordSelecting = false;
  Document->StartSelection(x, docY);
  Selecting = true;
}

// Takes view coordinates and adds the current ScrollY, so calling it again with an unmoved pointer
// after a scroll extends the selection over the newly uncovered content. Document must not be null
// here; MouseMove and AutoScrollTimerTick check that first.
void TLumoraHtmlViewCore::ExtendSelectionTo(float x, float y) {
  const float docY = y + ScrollY;
  TLumoraElement* focused = Document->GetFocusedElement();
  if (focused && focused->IsFocusable())
    Document->MouseMoveFocused(x, docY);
  else if (WordSelecting)
    Document->ExtendWordSelection(x, docY);
  else
    Document->ExtendSelection(x, docY);
}

void TLumoraHtmlViewCore::MouseMove(float px, float py) {
  const float s = GetEffectiveScale();
  const float x = RoundHalfEven(px / s), y = RoundHalfEven(py / s);
  const float vh = ViewHeight();
  const TLumoraScrollbarSettings& sb = ScrollbarSettings;
  // A thumb drag owns the move: neither the hover state nor the document sees it.
  if (DraggingThumb) {
    const TLumoraScrollbarGeometry g = ScrollbarGeometry(sb, DocumentHeight, vh, ScrollY);
    const float room = g.TrackLength - g.ThumbLength;
    const float top = std::clamp(y - ThumbGrabOffset, float(sb.Margin), float(sb.Margin) + room);
    // Maps the thumb's travel linearly onto the scroll range. With a room of 400, a margin of 2, a
    // document of 3000 and a view of 600, a top of 102 gives 100 / 400 * 2400 = 600. Without room
    // the division is skipped.
    float target = room > 0 ? (top - float(sb.Margin)) / room * (DocumentHeight - vh) : 0.0f;
    target = std::clamp(target, 0.0f, std::max(0.0f, DocumentHeight - vh));
    if (target != ScrollY) {
      SetScrollY(target);
      Invalidate();
    }
    return;
  }
  if (!Document) return;
  if (sb.Mode == TLumoraScrollbarMode::sbmAutoHide) {
    const float strip = std::max(float(2 * sb.Margin + sb.Width), kMinHoverStrip);
    const bool over = DocumentHeight > vh && x >= RoundHalfEven(ViewWidth()) - strip;
    if (over != MouseOverScrollbar) {
      // Set before the calls below, because StartScrollbarFade does nothing while this flag is
      // still true.
      MouseOverScrollbar = over;
      if (over)
        ShowScrollbar();
      else
        StartScrollbarFade();
    }
  }
  if (Document->OnMouseOver(x, y + ScrollY, x, y, FreshRedrawBoxes())) Invalidate();
  UpdateCursor();
  if (!Selecting) return;
  const float dx = std::fabs(x - float(LastMouseX));
  LastMouseX = int32_t(x);
  LastMouseY = int32_t(y);
  UpdateAutoScroll(y, vh, dx);
  ExtendSelectionTo(x, y);
  Invalidate();
}

void TLumoraHtmlViewCore::MouseUp(bool leftButton, float px, float py) {
  if (!leftButton) return;
  if (DraggingThumb) {
    // Cleared first, as StartScrollbarFade refuses to run during a drag. The document saw no press
    // for this gesture and gets no release either.
    DraggingThumb = false;
    if (ScrollbarSettings.Mode == TLumoraScrollbarMode::sbmAutoHide) StartScrollbarFade();
    return;
  }
  if (!Document) return;
  StopAutoScroll();
  Selecting = false;
  WordSelecting = false;
  Document->EndSelection();
  // A release that leaves a selection behind ends the selecting gesture and is not passed on to
  // OnLButtonUp.
  if (Document->HasSelection()) {
    Invalidate();
    return;
  }
  const float s = GetEffectiveScale();
  const float x = RoundHalfEven(px / s), y = RoundHalfEven(py / s);
  if (Document->OnLButtonUp(x, y + ScrollY, x, y, FreshRedrawBoxes())) Invalidate();
}

void TLumoraHtmlViewCore::MouseLeave() {
  StopAutoScroll();
  if (MouseOverScrollbar) {
    MouseOverScrollbar = false;
    if (ScrollbarSettings.Mode == TLumoraScrollbarMode::sbmAutoHide) StartScrollbarFade();
  }
  if (Document && Document->OnMouseLeave(FreshRedrawBoxes())) Invalidate();
  if (HostSetCursor) HostSetCursor(TLumoraViewCursor::Default);
}

// Common path of the wheel and the scrolling keys; they may pass a target outside the document, as
// it is clamped here. In auto-hide mode ShowScrollbar stops a running fade before
// StartScrollbarFade begins a new one, so every step that moves the view brings the bar back to
// full opacity.
void TLumoraHtmlViewCore::ScrollByUser(float target) {
  const bool autoHide = ScrollbarSettings.Mode == TLumoraScrollbarMode::sbmAutoHide;
  target = ClampScroll(target);
  if (target != ScrollY) {
    if (autoHide) ShowScrollbar();
    SetScrollY(target);
    Invalidate();
  }
  if (autoHide) StartScrollbarFade();
}

bool TLumoraHtmlViewCore::MouseWheel(int32_t wheelDelta, bool ctrlDown, int32_t x, int32_t y) {
  // A nonzero tick opens a window in which wheel events are swallowed, and each swallowed event
  // moves the window on, so a steady stream stays blocked until it pauses. With a guard of 200 ms
  // and a tick of 1000, events at 1150 and 1300 are dropped and one at 1500 scrolls.
  if (LastFragmentJumpTick != 0) {
    const uint64_t now = TickCount();
    if (now > 0 && now - LastFragmentJumpTick < FragmentWheelGuardMs) {
      LastFragmentJumpTick = now;
      return true;
    }
    LastFragmentJumpTick = 0;
  }
  if (ctrlDown) {
    SetZoom(wheelDelta > 0 ? Zoom * 1.1 : Zoom / 1.1);
    return true;
  }
  // The SVG picture fills the view and does not scroll.
  if (!Document) return true;
  if (Document->OnMouseWheel(float(x), RoundHalfEven(ScrollY) + float(y), wheelDelta)) {
    Invalidate();
    return true;
  }
  // A delta of 120 moves the view up by 40 px; a delta of -60 moves it down by 20.
  ScrollByUser(ScrollY - float(wheelDelta) / kWheelNotch * kLineStep);
  return true;
}

bool TLumoraHtmlViewCore::KeyDown(uint16_t key, int32_t shift, bool ctrlDown) {
  if (key == vkTab && Document) {
    if (shift & ssShift)
      Document->FocusPrevious();
    else
      Document->FocusNext();
    ResetCaret();
    Invalidate();
    return true;
  }
  // The document gets the key before the shortcuts and the scrolling below, so a key it takes does
  // not also move the page.
  if (Document && Document->KeyDown(key, shift)) {
    ResetCaret();
    if (HostUpdateImeWindow) HostUpdateImeWindow();
    Invalidate();
    return true;
  }
  if (ctrlDown && key == vkA) {
    if (Document) {
      Document->SelectAll();
      Invalidate();
    }
    return true;
  }
  if (ctrlDown && key == vkC) {
    if (Document && Document->HasSelection() && HostCopyToClipboard)
      HostCopyToClipboard(Document->GetSelectedText());
    return true;
  }
  if (ctrlDown && key == vk0) {
    SetZoom(1.0);
    return true;
  }
  // Scrolling keys do nothing to an SVG picture but are still taken.
  const float vh = ViewHeight();
  float target;
  switch (key) {
    case vkHome:
      target = 0;
      break;
    case vkEnd:
      target = MaxScroll();
      break;
    case vkPageUp:
      target = ScrollY - vh;
      break;
    case vkPageDown:
      target = ScrollY + vh;
      break;
    case vkUp:
      target = ScrollY - kLineStep;
      break;
    case vkDown:
      target = ScrollY + kLineStep;
      break;
    default:
      return false;
  }
  ScrollByUser(target);
  return true;
}

bool TLumoraHtmlViewCore::KeyPress(const std::string& text) {
  if (text.empty() || !Document || !Document->KeyPress(text)) return false;
  ResetCaret();
  if (HostUpdateImeWindow) HostUpdateImeWindow();
  Invalidate();
  return true;
}

// --- Auto-scroll ---

void TLumoraHtmlViewCore::UpdateAutoScroll(float y, float h, float dx) {
  if (h <= 2.0f * float(AutoScrollMargin)) return;
  int32_t direction;
  if (y < float(AutoScrollMargin))
    direction = -1;
  else if (y > RoundHalfEven(h) - float(AutoScrollMargin))
    direction = 1;
  else {
    StopAutoScroll();
    return;
  }
  // Quick sideways motion near an edge raises the speed by one level, up to the maximum. With a
  // base step of 5, level 2 at the top edge gives (2 + 1) * 5 * -1 = -15 per tick.
  if (dx >= float(AutoScrollAccelThreshold) && AutoScrollAccel < AutoScrollMaxAccel)
    ++AutoScrollAccel;
  AutoScrollStep = float((AutoScrollAccel + 1) * AutoScrollBaseStep * direction);
  AutoScrollTimer.SetEnabled(true);
}

void TLumoraHtmlViewCore::StopAutoScroll() {
  AutoScrollTimer.SetEnabled(false);
  AutoScrollStep = 0;
  AutoScrollAccel = 0;
}

void TLumoraHtmlViewCore::AutoScrollTimerTick() {
  if (!Document || !Selecting) {
    StopAutoScroll();
    return;
  }
  const float target = ClampScroll(ScrollY + AutoScrollStep);
  if (target == ScrollY) {
    StopAutoScroll();
    return;
  }
  SetScrollY(target);
  // Each tick gives back one level, so the speed sinks to the base step unless sideways motion
  // renews it.
  if (AutoScrollAccel > 0) {
    --AutoScrollAccel;
    const float sign = AutoScrollStep < 0 ? -1.0f : 1.0f;
    AutoScrollStep = sign * float((AutoScrollAccel + 1) * AutoScrollBaseStep);
  }
  // The pointer may be at rest while the content moves under it, so the selection is extended to
  // its last known place.
  ExtendSelectionTo(float(LastMouseX), float(LastMouseY));
  Invalidate();
}

// --- The auto-hiding scroll bar ---

void TLumoraHtmlViewCore::ShowScrollbar() {
  FadeTimer.SetEnabled(false);
  if (ScrollbarAlpha < 1) {
    ScrollbarAlpha = 1;
    InvalidateScrollbar();
  }
}

void TLumoraHtmlViewCore::StartScrollbarFade() {
  // A bar that is hidden, hovered or dragged starts no fade; in auto-hide mode the code that ends
  // the hover or drag calls this again.
  if (ScrollbarAlpha <= 0 || MouseOverScrollbar || DraggingThumb) return;
  FadeTimer.SetInterval(FadeIntervalMs);
  FadeTimer.SetEnabled(true);
}

void TLumoraHtmlViewCore::FadeTimerTick() {
  if (MouseOverScrollbar || DraggingThumb) {
    FadeTimer.SetEnabled(false);
    return;
  }
  ScrollbarAlpha -= kFadeStep;
  // Ten steps of a tenth should reach 0 but float sums fall short of it.
  if (ScrollbarAlpha <= kFadeStep / 2) {
    ScrollbarAlpha = 0;
    FadeTimer.SetEnabled(false);
  }
  InvalidateScrollbar();
}

void TLumoraHtmlViewCore::InvalidateScrollbar() {
  InvalidateRect(ScrollbarArea(ViewWidth(), ViewHeight()));
}

}  // namespace lumora
