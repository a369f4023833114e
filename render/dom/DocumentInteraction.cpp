// The document's side of pointer, focus and keyboard input: which elements
// are hovered and pressed, the pseudo-classes that follow them, clicks, the
// Tab order and the routing of keys to the focused element.

#include <string>

#include "render/dom/Document.h"
#include "render/dom/ElTextInput.h"
#include "render/layout/RenderItem.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// element itself or one of its ancestors is other.
bool OnChain(const TLumoraElement* element, const TLumoraElement* other) {
  return element && (element == other || element->IsAncestor(other));
}

// Sets or clears the pseudo-class on each element of from's chain that is
// not on the other chain; true when any changed.
bool SetOnChainExcept(TLumoraElement* from, const TLumoraElement* other, int32_t pseudoClass,
                      bool add) {
  bool changed = false;
  for (TLumoraElement* element = from; element; element = element->GetParent())
    if (!OnChain(other, element))
      changed = element->SetPseudoClass(pseudoClass, add) || changed;
  return changed;
}

std::string CursorOf(const TLumoraElement* element) {
  if (!element) return "auto";
  const std::string& cursor = element->GetCss().Generated().Cursor;
  return cursor.empty() ? "auto" : cursor;
}

}  // namespace

void TLumoraDocument::RefreshPointerStyles(TLumoraPositionList& redrawBoxes) {
  if (Root) Root->RefreshStyles(&redrawBoxes);
}

bool TLumoraDocument::OnMouseOver(float x, float y, float clientX, float clientY,
                                  TLumoraPositionList& redrawBoxes) {
  if (!TakesPointer()) return false;
  TLumoraElement* hit = GetElementAtPoint(x, y, clientX, clientY);
  bool changed = false;
  if (hit != Pointer.Hover) {
    if (TLumoraElement* old = Pointer.Hover) {
      // Leaving an element for its parent keeps the parent hovered; only
      // what the pointer really left loses :hover and :active.
      changed = SetOnChainExcept(old, hit, psid_hover, false) || changed;
      changed = SetOnChainExcept(old, hit, psid_active, false) || changed;
      if (Container) Container->OnMouseEvent(old, meLeave);
    }
    if (hit) {
      changed = SetOnChainExcept(hit, Pointer.Hover, psid_hover, true) || changed;
      if (Container) Container->OnMouseEvent(hit, meEnter);
    }
    Pointer.Hover = hit;
  }
  if (Container) Container->SetCursor(CursorOf(hit));
  if (changed) RefreshPointerStyles(redrawBoxes);
  return changed;
}

bool TLumoraDocument::OnMouseLeave(TLumoraPositionList& redrawBoxes) {
  bool changed = false;
  if (TLumoraElement* hover = Pointer.Hover) {
    changed = hover->OnMouseLeave();
    if (Container) Container->OnMouseEvent(hover, meLeave);
    Pointer.Hover = nullptr;
  }
  if (TLumoraElement* active = Pointer.Active) {
    changed = active->OnLButtonUp(false) || changed;
    Pointer.Active = nullptr;
  }
  if (Container) Container->SetCursor("auto");
  if (changed) RefreshPointerStyles(redrawBoxes);
  return changed;
}

bool TLumoraDocument::OnLButtonDown(float x, float y, float clientX, float clientY,
                                    TLumoraPositionList& redrawBoxes) {
  if (!TakesPointer()) return false;
  TLumoraElement* hit = GetElementAtPoint(x, y, clientX, clientY);
  Pointer.MouseDownX = x;
  Pointer.MouseDownY = y;
  // A focusable element keeps or takes the focus in its own handler.
  if (!hit || !hit->IsFocusable()) SetFocus(nullptr);
  bool changed = hit && hit->OnLButtonDown();
  Pointer.Active = hit;
  if (changed) RefreshPointerStyles(redrawBoxes);
  return changed;
}

bool TLumoraDocument::OnLButtonUp(float x, float y, float clientX, float clientY,
                                  TLumoraPositionList& redrawBoxes) {
  if (!TakesPointer()) return false;
  TLumoraElement* hit = GetElementAtPoint(x, y, clientX, clientY);
  TLumoraElement* active = Pointer.Active;
  const bool isClick =
      hit && (hit == active || (active && (active->IsAncestor(hit) || hit->IsAncestor(active))));
  bool changed = false;
  // The pointer is cleared first: a click may restyle or navigate, and a
  // later release must not see this press.
  Pointer.Active = nullptr;
  if (hit) changed = hit->OnLButtonUp(isClick);
  if (active && active != hit && IsRegistered(active))
    changed = active->OnLButtonUp(false) || changed;
  if (changed) RefreshPointerStyles(redrawBoxes);
  return changed;
}

bool TLumoraDocument::OnMouseWheel(float x, float y, int32_t delta) {
  if (!TakesPointer()) return false;
  TLumoraElement* hit = GetElementAtPoint(x, y, x, y);
  return hit && hit->OnMouseWheel(delta);
}

bool TLumoraDocument::FocusNext() {
  const size_t count = FElements.size();
  if (ElementCount() == 0) return false;
  size_t start = 0;
  if (Focus.Element) {
    if (const std::optional<size_t> found = SlotOf(Focus.Element)) start = *found + 1;
  }
  for (size_t step = 0; step < count; ++step) {
    TLumoraElement* element = FElements[(start + step) % count].get();
    if (element && element->IsFocusable()) {
      SetFocus(element);
      return true;
    }
  }
  return false;
}

bool TLumoraDocument::FocusPrevious() {
  const size_t count = FElements.size();
  if (ElementCount() == 0) return false;
  size_t start = count - 1;
  if (Focus.Element) {
    if (const std::optional<size_t> found = SlotOf(Focus.Element)) start = *found + count - 1;
  }
  for (size_t step = 0; step < count; ++step) {
    TLumoraElement* element = FElements[(start - step) % count].get();
    if (element && element->IsFocusable()) {
      SetFocus(element);
      return true;
    }
  }
  return false;
}

bool TLumoraDocument::KeyDown(int32_t key, int32_t shift) {
  return Focus.Element && Focus.Element->OnKeyDown(key, shift);
}

bool TLumoraDocument::KeyPress(const std::string& text) {
  return Focus.Element && Focus.Element->OnKeyPress(text);
}

bool TLumoraDocument::DoubleClickFocused() {
  return Focus.Element && Focus.Element->OnDoubleClick();
}

bool TLumoraDocument::MouseMoveFocused(float x, float y) {
  return Focus.Element && Focus.Element->OnMouseMove(x, y);
}

bool TLumoraDocument::GetCaretPos(float& x, float& y, float& height) const {
  const auto* field = dynamic_cast<const TLumoraElTextBase*>(Focus.Element);
  return field && field->GetCaretDocPos(x, y, height);
}

}  // namespace lumora
