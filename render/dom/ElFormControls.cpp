/*
 * Gives check boxes, radio buttons, labels and buttons their state, click handling, size and
 * painting. Attributes supply the disabled state and the first checked state; clicks and the space
 * key change the checked state from then on. A label passes its click to the control it finds, and
 * CheckableClickActive stops it when the click came up from a check box or radio button. Painting
 * lays down the CSS box first and then the control's face, which needs a native container's
 * canvas.
 */
#include "render/dom/ElFormControls.h"

#include <algorithm>
#include <array>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/ElementPainting.h"
#include "render/foundation/StrUtils.h"
#include "render/layout/InlineBoxes.h"
#include "render/paint/NativeContainer.h"

namespace lumora {

namespace {

constexpr int32_t kSpaceKey = 32;
constexpr float kCheckableSize = 16;

// True while a check box or radio button passes its own click up: a label
// on the way has nothing left to do. A scope, not a setting: it is set and
// cleared around one call on this thread.
thread_local bool CheckableClickActive = false;

class TCheckableClickScope {
 public:
  TCheckableClickScope() : FOld(CheckableClickActive) { CheckableClickActive = true; }
  // Restores the earlier value instead of clearing it, so a nested scope that ends leaves the
  // outer one in force.
  ~TCheckableClickScope() { CheckableClickActive = FOld; }
  TCheckableClickScope(const TCheckableClickScope&) = delete;
  TCheckableClickScope& operator=(const TCheckableClickScope&) = delete;

 private:
  bool FOld;
};

TLumoraWebColor Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return TLumoraWebColor::Create(red, green, blue, 255);
}

const TLumoraWebColor White = Rgb(255, 255, 255);

bool HasPseudoClass(const TLumoraHtmlTag& element, int32_t pseudoClass) {
  const std::vector<int32_t>& classes = element.GetPseudoClasses();
  return std::find(classes.begin(), classes.end(), pseudoClass) != classes.end();
}

// Every element below root in document order, root excluded, until visit
// answers true; without recursion, so a deep page cannot exhaust the stack.
template <typename TVisit>
TLumoraElement* FindBelow(const TLumoraElement& root, TVisit visit) {
  // The back of the vector is visited next, so children go in reversed: for children A and B it
  // holds B, A, and A with all its descendants is visited before B.
  std::vector<TLumoraElement*> pending(root.GetChildren().rbegin(), root.GetChildren().rend());
  while (!pending.empty()) {
    TLumoraElement* element = pending.back();
    pending.pop_back();
    if (visit(element)) return element;
    // The children are read after visit returns, so visit must not destroy the element it was
    // given.
    const TLumoraElementList& children = element->GetChildren();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

}  // namespace

// Null when the element has no container or one of another kind. Callers must cope: faces are then
// not painted, and a button estimates its width.
TLumoraCanvas* GetNativeCanvas(const TLumoraHtmlTag& element) {
  auto* native = dynamic_cast<TLumoraNativeContainer*>(element.GetContainer());
  return native ? native->Canvas : nullptr;
}

namespace {

// Paints the element's CSS background and borders, then answers the canvas
// and content box its face goes in; null when none of the face shows.
TLumoraCanvas* BeginControlFace(TLumoraHtmlTag& element, float x, float y,
                                const TLumoraPosition* clip, TLumoraRenderItem* item,
                                TLumoraPosition& box) {
  // The qualified name calls the base version directly. A virtual call would land in the control's
  // own Draw, which calls this function, and never end.
  element.TLumoraHtmlTag::Draw(x, y, clip, item);
  TLumoraCanvas* canvas = GetNativeCanvas(element);
  if (!item || !canvas) return nullptr;
  box = ContentBoxAt(*item, x, y);
  if (clip && !box.Intersects(*clip)) return nullptr;
  if (box.Width <= 0 || box.Height <= 0) return nullptr;
  return canvas;
}

}  // namespace

// --- Check boxes and radio buttons ---

bool TLumoraElCheckable::IsDisabled() const { return HasPseudoClass(*this, psid_disabled); }

// Answers whether the state changed. Only a real change sets CheckedDirty, which also happens to a
// radio button unchecked by another one in its group.
bool TLumoraElCheckable::SetChecked(bool checked) {
  if (Checked == checked) return false;
  Checked = checked;
  CheckedDirty = true;
  SetPseudoClass(psid_checked, checked);
  return true;
}

void TLumoraElCheckable::ReadAttributeState() {
  // Once the state has been changed through SetChecked, the attribute no longer decides it, so
  // reading the attributes again cannot undo the user's choice. The disabled state follows its
  // attribute every time.
  if (!CheckedDirty) {
    Checked = FindAttribute("checked") != nullptr;
    SetPseudoClass(psid_checked, Checked);
  }
  SetPseudoClass(psid_disabled, FindAttribute("disabled") != nullptr);
  TLumoraHtmlTag::ReadAttributeState();
}

bool TLumoraElCheckable::OnLButtonUp(bool isClick) {
  // Cleared first so that a change from an earlier click is not reported again. A click handled
  // during the base call sets it, and the answer is then true even if the base call reports no
  // change.
  ClickChanged = false;
  const bool changed = TLumoraHtmlTag::OnLButtonUp(isClick);
  return ClickChanged || changed;
}

bool TLumoraElCheckable::OnKeyDown(int32_t key, int32_t) { return key == kSpaceKey && Activate(); }

void TLumoraElCheckable::ClickAndPassOn() {
  // Activate stands left of the "or" so that it runs even when ClickChanged is already true.
  ClickChanged = Activate() || ClickChanged;
  // Lives to the end of the method and so covers the base OnClick, in which a label further up may
  // be reached.
  TCheckableClickScope scope;
  TLumoraHtmlTag::OnClick();
}

TLumoraSize TLumoraElCheckable::GetContentSize(float) {
  return TLumoraSize::Create(kCheckableSize, kCheckableSize);
}

std::unique_ptr<TLumoraRenderItem> TLumoraElCheckable::CreateRenderItem(TLumoraRenderItem* parent) {
  return NewInputBox(this, parent);
}

void TLumoraElCheckable::FaceColors(TLumoraWebColor& ring, TLumoraWebColor& fill) const {
  const bool disabled = IsDisabled();
  if (Checked) {
    ring = disabled ? Rgb(120, 120, 120) : Rgb(0, 97, 169);
    fill = disabled ? Rgb(140, 140, 140) : Rgb(0, 112, 201);
  } else {
    // A light face inside a grey ring: a grey face reads as checked, and a
    // disabled control is the fainter one.
    ring = disabled ? Rgb(190, 190, 190) : Rgb(160, 160, 160);
    fill = disabled ? Rgb(240, 240, 240) : Rgb(255, 255, 255);
  }
}

void TLumoraElCheckable::Draw(float x, float y, const TLumoraPosition* clip,
                              TLumoraRenderItem* item) {
  TLumoraPosition box;
  TLumoraCanvas* canvas = BeginControlFace(*this, x, y, clip, item, box);
  if (!canvas) return;
  TLumoraWebColor ring, fill;
  FaceColors(ring, fill);
  DrawFace(*canvas, box, ring, fill);
}

bool TLumoraElCheckbox::Toggle() { return !IsDisabled() && SetChecked(!Checked); }

void TLumoraElCheckbox::DrawFace(TLumoraCanvas& canvas, const TLumoraPosition& box,
                                 const TLumoraWebColor& ring, const TLumoraWebColor& fill) {
  // The face is drawn on a 24-unit grid scaled to the box.
  const float u = box.Width / 24;
  TLumoraBorderRadii radii;
  radii.TopLeftX = radii.TopLeftY = radii.TopRightX = radii.TopRightY = 4 * u;
  radii.BottomRightX = radii.BottomRightY = radii.BottomLeftX = radii.BottomLeftY = 4 * u;
  // The ring is a filled shape and the fill covers all but its edge, one unit inside on each side.
  // In a box 24 wide and high the ring is 19 by 19 from offset 2.5 and the fill 17 by 17 from 3.5.
  canvas.FillRoundRect(box.X + 2.5f * u, box.Y + 2.5f * u, box.Width - 5 * u, box.Height - 5 * u,
                       radii, ring);
  canvas.FillRoundRect(box.X + 3.5f * u, box.Y + 3.5f * u, box.Width - 7 * u, box.Height - 7 * u,
                       radii, fill);
  if (!Checked) return;
  const std::array<float, 6> tick{box.X + 7 * u,  box.Y + 12 * u, box.X + 10 * u,
                                  box.Y + 15 * u, box.X + 17 * u, box.Y + 8 * u};
  canvas.DrawPolyline(tick, White, 2 * u);
}

std::string TLumoraElCheckbox::DumpGetName() const {
  return Checked ? "input type=\"checkbox\" checked" : "input type=\"checkbox\"";
}

bool TLumoraElRadio::Check() {
  // A checked radio button stays checked when activated again and reports no change; only another
  // one in the group clears it.
  if (IsDisabled() || Checked) return false;
  UncheckGroup();
  return SetChecked(true);
}

void TLumoraElRadio::UncheckGroup() {
  // The search starts at the topmost ancestor, so radio buttons sharing a name form one group
  // across the whole tree.
  TLumoraElement* root = this;
  while (root->GetParent()) root = root->GetParent();
  const std::string name = GetAttribute("name", "");
  FindBelow(*root, [&](TLumoraElement* element) {
    auto* radio = dynamic_cast<TLumoraElRadio*>(element);
    if (radio && radio != this && (name.empty() || radio->GetAttribute("name", "") == name))
      radio->SetChecked(false);
    // Answering false keeps FindBelow going, so the walk reaches every element instead of stopping
    // at the first match.
    return false;
  });
}

void TLumoraElRadio::DrawFace(TLumoraCanvas& canvas, const TLumoraPosition& box,
                              const TLumoraWebColor& ring, const TLumoraWebColor& fill) {
  const float u = box.Width / 24;
  const float cx = box.X + box.Width / 2, cy = box.Y + box.Height / 2;
  auto circle = [&](float radius, const TLumoraWebColor& color) {
    canvas.FillEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius, color);
  };
  // Drawn from the outside in, each circle over the last: a ring one unit wide stays visible, then
  // the dot when checked.
  circle(9.5f * u, ring);
  circle(8.5f * u, fill);
  if (Checked) circle(4 * u, White);
}

std::string TLumoraElRadio::DumpGetName() const {
  return Checked ? "input type=\"radio\" checked" : "input type=\"radio\"";
}

// --- Labels ---

TLumoraElement* TLumoraElLabel::FindControl() const {
  const std::string forId = GetAttribute("for", "");
  // An element named by "for" is answered whatever its type, and the cast in OnClick ignores one
  // that is not checkable. An id that finds nothing falls back to the first check box or radio
  // button inside the label.
  if (!forId.empty() && Document)
    if (TLumoraElement* named = Document->FindElementById(forId)) return named;
  return FindBelow(*this, [](TLumoraElement* element) {
    return dynamic_cast<TLumoraElCheckable*>(element) != nullptr;
  });
}

void TLumoraElLabel::OnClick() {
  // A click on a check box inside its label has already activated the box when it arrives here.
  // Activating it again would flip it back.
  if (!CheckableClickActive)
    if (auto* control = dynamic_cast<TLumoraElCheckable*>(FindControl()))
      ClickChanged = control->Activate() || ClickChanged;
  TLumoraHtmlTag::OnClick();
}

bool TLumoraElLabel::OnLButtonUp(bool isClick) {
  ClickChanged = false;
  const bool changed = TLumoraHtmlTag::OnLButtonUp(isClick);
  return ClickChanged || changed;
}

// --- Buttons ---

bool TLumoraElButton::IsDisabled() const { return HasPseudoClass(*this, psid_disabled); }

void TLumoraElButton::OnClick() {
  // A disabled button ends the click here, so the base handling does not run.
  if (!IsDisabled()) TLumoraHtmlTag::OnClick();
}

void TLumoraElButton::ReadAttributeState() {
  SetPseudoClass(psid_disabled, FindAttribute("disabled") != nullptr);
  TLumoraHtmlTag::ReadAttributeState();
}

std::string TLumoraElButton::GetCaption() const {
  std::string text;
  GetText(text);
  // Trims spaces and control characters. The cast matters where char is signed: bytes of
  // multi-byte UTF-8 characters would be negative, count as below 33 and be cut off.
  auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) < 33; };
  const auto first = std::find_if_not(text.begin(), text.end(), isTrimmed);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isTrimmed).base();
  // With nothing but blanks, first is the end and last the beginning, so the test fails and the
  // caption is empty.
  std::string caption = first < last ? std::string(first, last) : std::string();
  if (Css->TextTransform != TLumoraTextTransform::None)
    if (TLumoraContainer* container = GetContainer())
      container->TransformText(caption, Css->TextTransform);
  return caption;
}

TLumoraSize TLumoraElButton::GetContentSize(float) {
  std::string caption = GetCaption();
  if (caption.empty()) caption = "Button";
  const float width = [&] {
    if (TLumoraCanvas* canvas = GetNativeCanvas(*this))
      return canvas->TextWidth(caption, Css->FontHandle);
    // Without a native canvas the width is an estimate from the byte count: "Submit" with a
    // ChWidth of 8 gives 48.
    return static_cast<float>(caption.size()) * Css->FontMetrics.ChWidth;
  }();
  return TLumoraSize::Create(width, Css->GetLineHeight());
}

std::unique_ptr<TLumoraRenderItem> TLumoraElButton::CreateRenderItem(TLumoraRenderItem* parent) {
  return NewInputBox(this, parent);
}

void TLumoraElButton::Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) {
  TLumoraPosition face;
  TLumoraCanvas* canvas = BeginControlFace(*this, x, y, clip, item, face);
  if (!canvas) return;
  // Grows the content box by the padding, so the face fills the padding box and the caption is
  // centred in that.
  face.Inflate(item->Padding());

  const bool authorBorder = HasAuthorBorder(), authorBackground = HasAuthorBackground();
  const bool authorStyled = authorBorder || authorBackground;
  const bool disabled = IsDisabled();
  bool paintFace = true;
  TLumoraWebColor faceColor = Rgb(239, 239, 239), rim = Rgb(185, 185, 185), text = Rgb(0, 0, 0);
  // The order decides: disabled wins over author styling, and author styling over active and
  // hover. An enabled button with an author border or background keeps what the base Draw painted
  // and gets only its caption here.
  if (disabled) {
    if (authorBackground) faceColor = Css->Background().Color;
    rim = authorBorder ? Css->CssBorders.Left.Color : Rgb(206, 206, 206);
    text = Rgb(169, 169, 169);
  } else if (authorStyled) {
    paintFace = false;
    text = Css->Color;
  } else if (HasPseudoClass(*this, psid_active)) {
    faceColor = Rgb(200, 200, 200);
    rim = Rgb(150, 150, 150);
  } else if (HasPseudoClass(*this, psid_hover)) {
    faceColor = Rgb(228, 228, 228);
    rim = Rgb(170, 170, 170);
  }

  if (paintFace) {
    TLumoraBorderRadii radii;
    Css->CssBorderRadii.Calc(radii, face.Width, face.Height);
    // At least one pixel, so a thinner author border still leaves a rim. With a rim of 1, a face
    // of 100 by 30 gets an inner fill of 98 by 28.
    const float rimWidth = authorBorder ? std::max(1.0f, item->Borders().Left) : 1.0f;
    canvas->FillRoundRect(face.X, face.Y, face.Width, face.Height, radii, rim);
    canvas->FillRoundRect(face.X + rimWidth, face.Y + rimWidth, face.Width - 2 * rimWidth,
                          face.Height - 2 * rimWidth, radii, faceColor);
  }

  std::string caption = GetCaption();
  if (caption.empty() && !authorStyled) caption = "Button";
  if (caption.empty()) return;
  const float textWidth = canvas->TextWidth(caption, Css->FontHandle);
  // Centres the caption and shifts it by the text indent: a 40 wide text in a 100 wide face at X
  // 10 starts at 40 with no indent.
  const float textX =
      Css->TextIndent.ResolvePercent(face.Width) + (face.Width - textWidth) / 2 + face.X;
  const float textY = (face.Height - Css->FontMetrics.Height) / 2 + face.Y;
  canvas->DrawText(caption, Css->FontHandle, text, textX, textY, face.Width, face.Height);
}

void TLumoraElInputButton::GetText(std::string& text) const {
  // A value attribute wins even when empty. Without one, "reset" gives "Reset", "button" adds
  // nothing, and any other type, or none, gives "Submit".
  if (const std::string* value = FindAttribute("value")) {
    text += *value;
    return;
  }
  const std::string type = LowerCaseAscii(GetAttribute("type", ""));
  if (type == "reset")
    text += "Reset";
  else if (type != "button")
    text += "Submit";
}

}  // namespace lumora
