// Text fields' sizes, boxes, painting and scrolling. A field paints itself
// whole only on the native container's canvas: the face with its rim or
// focus ring, then the text, selection, placeholder and caret clipped to the
// content box and shifted by the scroll offsets. Any other container gets
// the CSS background and borders alone.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "render/dom/Document.h"
#include "render/dom/ElTextInput.h"
#include "render/dom/ElementPainting.h"
#include "render/foundation/StringId.h"
#include "render/layout/InlineBoxes.h"
#include "render/paint/Canvas.h"
#include "render/paint/NativeContainer.h"

namespace lumora {

namespace {

// The face keeps this margin between the caret and the box's side edges.
constexpr float kCaretMargin = 4;
// The focus ring's width; an unfocused rim is 1 px unless the author's
// border is wider.
constexpr float kFocusRingWidth = 2;
// Text is laid out this much wider than the box, so that the last visible
// glyph is never wrapped or elided.
constexpr float kTextSlack = 100;
constexpr int32_t kWheelLines = 3;
constexpr int32_t kBulletBytes = 3;  // U+2022 in UTF-8
// Longer lines are drawn only where they show: laying out a megabyte for
// every paint would make typing in it slow.
constexpr size_t kLongLineBytes = 4096;

TLumoraWebColor Grey(uint8_t level) { return TLumoraWebColor::Create(level, level, level, 255); }
const TLumoraWebColor kRimColor = Grey(153);
const TLumoraWebColor kDisabledRimColor = Grey(204);
const TLumoraWebColor kFillColor = Grey(255);
const TLumoraWebColor kDisabledFillColor = Grey(245);
const TLumoraWebColor kDisabledTextColor = Grey(153);
const TLumoraWebColor kPlaceholderColor = Grey(153);
const TLumoraWebColor kSelectionColor = TLumoraWebColor::Create(51, 102, 204, 255);
const TLumoraWebColor kSelectedTextColor = Grey(255);
const TLumoraWebColor kFocusRingColor = TLumoraWebColor::Create(0, 112, 201, 255);

bool HasPseudoClass(const TLumoraHtmlTag& element, int32_t id) {
  return IntListContains(element.GetPseudoClasses(), id);
}

TLumoraPosition Inset(const TLumoraPosition& box, float by) {
  return TLumoraPosition{box.X + by, box.Y + by, box.Width - 2 * by, box.Height - 2 * by};
}

void FillFace(TLumoraCanvas& canvas, const TLumoraPosition& box, const TLumoraBorderRadii& radii,
              const TLumoraWebColor& color) {
  canvas.FillRoundRect(box.X, box.Y, box.Width, box.Height, radii, color);
}

}  // namespace

TLumoraNativeContainer* GetNativeContainer(const TLumoraElement& element) {
  const auto* tag = dynamic_cast<const TLumoraHtmlTag*>(&element);
  return tag ? dynamic_cast<TLumoraNativeContainer*>(tag->GetContainer()) : nullptr;
}

TLumoraCanvas* GetNativeCanvas(const TLumoraElement& element) {
  TLumoraNativeContainer* container = GetNativeContainer(element);
  return container ? container->Canvas : nullptr;
}

// --- Boxes and sizes ---

std::unique_ptr<TLumoraRenderItem> TLumoraElTextBase::CreateRenderItem(TLumoraRenderItem* parent) {
  return NewInputBox(this, parent);
}

namespace {

// The width of count characters "0": the glyph measured once and multiplied,
// so a huge count never becomes a string. Without the native canvas the
// font's ch width stands in.
float ZeroDigitsWidth(const TLumoraHtmlTag& field, int32_t count) {
  const TLumoraCssProperties& css = field.GetCss();
  float zero = css.FontMetrics.ChWidth;
  if (TLumoraCanvas* canvas = GetNativeCanvas(field); canvas && css.FontHandle != 0)
    zero = canvas->TextWidth("0", css.FontHandle);
  return static_cast<float>(count) * zero;
}

}  // namespace

TLumoraSize TLumoraElTextInput::GetContentSize(float) {
  return TLumoraSize::Create(ZeroDigitsWidth(*this, Size), Css->GetLineHeight());
}

TLumoraSize TLumoraElTextArea::GetContentSize(float) {
  return TLumoraSize::Create(ZeroDigitsWidth(*this, Cols),
                             static_cast<float>(Rows) * Css->FontMetrics.Height);
}

// --- Scrolling ---

void TLumoraElTextBase::ScrollToCaret(float width, float height) {
  float x = 0, y = 0;
  if (!GetCaretOffset(x, y)) return;
  if (x > width - kCaretMargin)
    ScrollX += x - width + kCaretMargin;
  else if (x < kCaretMargin)
    ScrollX += x - kCaretMargin;
  ScrollX = std::max(ScrollX, 0.0f);
  if (!MultiLine) return;
  const float lineHeight = LineHeight();
  if (y < 0)
    ScrollY += y;
  else if (y + lineHeight > height)
    ScrollY += y + lineHeight - height;
  ScrollY = std::max(ScrollY, 0.0f);
}

bool TLumoraElTextArea::OnMouseWheel(int32_t delta) {
  const int32_t lines = LineCount();
  if (lines < 2) return false;
  const float lineHeight = LineHeight();
  const TLumoraRenderItem* item = GetRenderItem();
  const float view = item ? item->Pos.Height : static_cast<float>(Rows) * lineHeight;
  const float most = static_cast<float>(lines) * lineHeight - view;
  if (!(most > 0)) return false;
  ScrollY += (delta <= 0 ? 1.0f : -1.0f) * kWheelLines * lineHeight;
  ScrollY = std::clamp(ScrollY, 0.0f, most);
  return true;
}

// --- The caret's blink ---

bool TLumoraElTextBase::ShowsCaret() const {
  return Document && Document->GetFocusedElement() == this && !IsDisabled();
}

bool TLumoraElTextBase::ToggleCaret() {
  TLumoraNativeContainer* container = GetNativeContainer(*this);
  if (!container) return false;
  container->CaretVisible = !container->CaretVisible;
  return ShowsCaret();
}

bool TLumoraElTextBase::ShowCaret() {
  TLumoraNativeContainer* container = GetNativeContainer(*this);
  if (!container) return false;
  container->CaretVisible = true;
  return ShowsCaret();
}

// --- Painting ---

void TLumoraElTextBase::Draw(float x, float y, const TLumoraPosition* clip,
                             TLumoraRenderItem* item) {
  TLumoraHtmlTag::Draw(x, y, clip, item);
  TLumoraCanvas* canvas = GetNativeCanvas(*this);
  if (!canvas || !item) return;
  const TLumoraPosition box = ContentBoxAt(*item, x, y);
  if (clip && !box.Intersects(*clip)) return;
  if (!(box.Width > 0 && box.Height > 0)) return;
  DrawField(*canvas, box, item->Padding(), HasPseudoClass(*this, psid_focus));
}

void TLumoraElTextBase::DrawField(TLumoraCanvas& canvas, const TLumoraPosition& box,
                                  const TLumoraMargins& padding, bool focused) {
  const bool disabled = IsDisabled();
  const bool authorBorder = HasAuthorBorder();
  TLumoraPosition face = box;
  face.Inflate(padding);
  TLumoraBorderRadii radii;
  Css->CssBorderRadii.Calc(radii, face.Width, face.Height);

  // An author's border or background replaces the face, except that a
  // disabled field always shows it greyed.
  if ((!authorBorder && !HasAuthorBackground()) || disabled) {
    const TLumoraWebColor fill = disabled ? kDisabledFillColor : kFillColor;
    if (focused && !disabled) {
      FillFace(canvas, face, radii, kFocusRingColor);
      FillFace(canvas, Inset(face, kFocusRingWidth), radii, fill);
    } else {
      float rim = 1;
      if (authorBorder) {
        TLumoraBorder border;
        border.Assign(Css->CssBorders.Left);
        rim = std::max(rim, border.Width);
      }
      FillFace(canvas, face, radii, disabled ? kDisabledRimColor : kRimColor);
      FillFace(canvas, Inset(face, rim), radii, fill);
    }
  }

  if (CaretChanged) {
    ScrollToCaret(box.Width, box.Height);
    CaretChanged = false;
  }
  canvas.SaveState();
  canvas.ClipRect(box, TLumoraBorderRadii());
  if (MultiLine)
    DrawLines(canvas, box, focused);
  else
    DrawSingleLine(canvas, box, focused);

  if (focused && !disabled) {
    const TLumoraNativeContainer* container = GetNativeContainer(*this);
    float caretX = 0, caretY = 0;
    if (container && container->CaretVisible && GetCaretOffset(caretX, caretY)) {
      const float lineHeight = LineHeight();
      canvas.DrawLine(box.X + caretX, box.Y + caretY + 1, box.X + caretX,
                      box.Y + caretY + lineHeight - 1, Css->Color, 1,
                      TLumoraTextDecorationStyle::Solid);
    }
  }
  canvas.RestoreState();
}

void TLumoraElTextBase::DrawHighlightedText(TLumoraCanvas& canvas, std::string_view text, float x,
                                            float y, float width, int32_t from, int32_t to,
                                            float extra) {
  const TLumoraWebColor color = IsDisabled() ? kDisabledTextColor : Css->Color;
  const float lineHeight = LineHeight();
  if (!text.empty()) canvas.DrawText(text, Css->FontHandle, color, x, y, width, lineHeight);
  if (from < 0) return;
  const float x1 = TextWidth(text.substr(0, static_cast<size_t>(from)));
  const float x2 = TextWidth(text.substr(0, static_cast<size_t>(to)));
  canvas.FillRect(x + x1, y, x2 - x1 + extra, lineHeight, kSelectionColor);
  const std::string_view selected =
      text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  if (!selected.empty())
    canvas.DrawText(selected, Css->FontHandle, kSelectedTextColor, x + x1, y, x2 - x1 + kTextSlack,
                    lineHeight);
}

void TLumoraElTextBase::DrawSingleLine(TLumoraCanvas& canvas, const TLumoraPosition& box,
                                       bool focused) {
  // The value itself unless bullets stand for it: a long line is not copied.
  const std::string bullets = Password ? GetShownText() : std::string();
  const std::string_view shown = Password ? std::string_view(bullets) : std::string_view(Value);
  if (shown.empty()) {
    if (!Placeholder.empty())
      canvas.DrawText(Placeholder, Css->FontHandle, kPlaceholderColor, box.X, box.Y, box.Width,
                      LineHeight());
    return;
  }
  int32_t from = -1, to = -1;
  if (focused && HasSelection() && !IsDisabled()) {
    from = std::min(SelStart, SelEnd);
    to = std::max(SelStart, SelEnd);
    if (Password) {
      // Each code point shows as one bullet.
      const std::string_view value = Value;
      from = kBulletBytes * CodePointCount(value.substr(0, static_cast<size_t>(from)));
      to = kBulletBytes * CodePointCount(value.substr(0, static_cast<size_t>(to)));
    }
  }
  if (!Password && shown.size() > kLongLineBytes) {
    DrawLongLine(canvas, box, from, to);
    return;
  }
  DrawHighlightedText(canvas, shown, box.X - ScrollX, box.Y, box.Width + ScrollX + kTextSlack, from,
                      to, 0);
}

void TLumoraElTextBase::DrawLongLine(TLumoraCanvas& canvas, const TLumoraPosition& box,
                                     int32_t from, int32_t to) {
  // The part in view is found from the caret, whose x is known: outward in
  // steps that double, until the view and some slack are covered.
  const std::string_view value = Value;
  const auto length = static_cast<int32_t>(value.size());
  const float caretX = PrefixWidth(0, CaretPos);
  auto measure = [&](int32_t start, int32_t end) {
    return TextWidth(value.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  };
  auto back = [&](int32_t pos, int32_t codePoints) {
    for (int32_t i = 0; i < codePoints && pos > 0; ++i) pos = PrevCharPos(value, pos);
    return pos;
  };
  auto forward = [&](int32_t pos, int32_t codePoints) {
    for (int32_t i = 0; i < codePoints && pos < length; ++i) pos = NextCharPos(value, pos);
    return pos;
  };
  const float viewLeft = ScrollX - kTextSlack, viewRight = ScrollX + box.Width + kTextSlack;
  int32_t start = CaretPos;
  float leftWidth = 0;
  for (int32_t codePoints = 32; start > 0 && caretX - leftWidth > viewLeft;
       codePoints = std::min(codePoints * 2, 1 << 24)) {
    start = back(start, codePoints);
    leftWidth = measure(start, CaretPos);
  }
  int32_t end = CaretPos;
  for (int32_t codePoints = 32; end < length && caretX + measure(CaretPos, end) < viewRight;
       codePoints = std::min(codePoints * 2, 1 << 24))
    end = forward(end, codePoints);
  // The selection cut to the part drawn.
  const int32_t shownFrom = std::clamp(from, start, end), shownTo = std::clamp(to, start, end);
  const bool selected = from >= 0 && shownFrom < shownTo;
  DrawHighlightedText(canvas, value.substr(static_cast<size_t>(start), size_t(end - start)),
                      box.X - ScrollX + caretX - leftWidth, box.Y, measure(start, end) + kTextSlack,
                      selected ? shownFrom - start : -1, selected ? shownTo - start : -1, 0);
}

void TLumoraElTextBase::DrawLines(TLumoraCanvas& canvas, const TLumoraPosition& box, bool focused) {
  const float lineHeight = LineHeight();
  if (Value.empty()) {
    if (!Placeholder.empty())
      canvas.DrawText(Placeholder, Css->FontHandle, kPlaceholderColor, box.X, box.Y, box.Width,
                      lineHeight);
    return;
  }
  if (!(lineHeight > 0)) return;
  int32_t selFrom = -1, selTo = -1;
  if (focused && HasSelection() && !IsDisabled()) {
    selFrom = std::min(SelStart, SelEnd);
    selTo = std::max(SelStart, SelEnd);
  }
  // Lines are walked from the first one in view, each found from the end of
  // the one before, so a tall text costs one pass over its bytes.
  const double firstInView = std::floor(double(ScrollY) / lineHeight);
  const int32_t first =
      !(firstInView > 0) ? 0 : static_cast<int32_t>(std::min<double>(firstInView, LineCount()));
  const std::string_view value = Value;
  size_t start = 0;
  for (int32_t k = 0; k < first && start <= value.size(); ++k) {
    const size_t feed = value.find('\n', start);
    start = feed == value.npos ? value.size() + 1 : feed + 1;
  }
  const float halfChar = Css->FontMetrics.ChWidth / 2;
  for (int32_t line = first; start <= value.size(); ++line) {
    const float top = static_cast<float>(line) * lineHeight + box.Y - ScrollY;
    if (top > box.Bottom()) break;
    size_t end = value.find('\n', start);
    if (end == value.npos) end = value.size();
    if (top + lineHeight >= box.Y) {
      const auto lineStart = static_cast<int32_t>(start), lineEnd = static_cast<int32_t>(end);
      int32_t from = -1, to = -1;
      float extra = 0;
      if (selFrom >= 0 && selFrom < lineEnd && lineStart < selTo) {
        from = std::max(selFrom, lineStart) - lineStart;
        to = std::min(selTo, lineEnd) - lineStart;
        if (lineEnd < selTo) extra = halfChar;
      }
      DrawHighlightedText(canvas, value.substr(start, end - start), box.X - ScrollX, top,
                          box.Width + ScrollX + kTextSlack, from, to, extra);
    }
    start = end + 1;
  }
}

}  // namespace lumora
