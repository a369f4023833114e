// The simple form controls: check boxes, radio buttons, labels that pass
// their clicks on to a control, and push buttons. The checked and disabled
// states live in the :checked and :disabled pseudo-classes so selectors see
// them. Nothing is submitted and no change event fires: a click changes the
// state and then travels up like any other click. The faces are painted on
// the native container's canvas; under any other container only the CSS
// background and borders show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraCanvas;

// The canvas of the element's container when that is the native container,
// else null.
TLumoraCanvas* GetNativeCanvas(const TLumoraHtmlTag& element);

// What a check box and a radio button share: the checked state, which the
// "checked" attribute sets until the user changes it, and a 16 x 16 box.
class TLumoraElCheckable : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;

  bool IsReplaced() const override { return true; }
  // Reports a state change that the click made, so the document restyles.
  bool OnLButtonUp(bool isClick) override;
  // Space changes the state as a click does, without passing anything on.
  bool OnKeyDown(int32_t key, int32_t shift) override;
  // "checked" (present with any value, the empty one included) and
  // "disabled". Once the user has changed the state the attribute no longer
  // resets it.
  void ReadAttributeState() override;
  TLumoraSize GetContentSize(float availableWidth) override;
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;
  // The CSS background and borders, then the face in the content box.
  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override;

  bool IsChecked() const { return Checked; }
  bool IsDisabled() const;
  // The user has changed the state since the attribute gave it.
  bool IsCheckedDirty() const { return CheckedDirty; }
  // A user change: sets the state and :checked; true when it changed.
  bool SetChecked(bool checked);
  // What a click or Space does to this control; true when the state changed.
  virtual bool Activate() = 0;

 protected:
  // The ring and fill colours of the face in the current state.
  void FaceColors(TLumoraWebColor& ring, TLumoraWebColor& fill) const;
  // The face in the box, in the colours of the state; all geometry is in
  // units of a 24th of the box width, so the face scales with the box.
  virtual void DrawFace(TLumoraCanvas& canvas, const TLumoraPosition& box,
                        const TLumoraWebColor& ring, const TLumoraWebColor& fill) = 0;
  // Toggles or checks, then passes the click on with labels told to keep
  // still, since the click already reached its control.
  void ClickAndPassOn();

  bool Checked = false;
  bool CheckedDirty = false;
  bool ClickChanged = false;
};

class TLumoraElCheckbox : public TLumoraElCheckable {
 public:
  using TLumoraElCheckable::TLumoraElCheckable;

  void OnClick() override { ClickAndPassOn(); }
  std::string DumpGetName() const override;

  // Flips the state unless disabled.
  bool Toggle();
  bool Activate() override { return Toggle(); }

 protected:
  // A rounded square, and a tick when checked.
  void DrawFace(TLumoraCanvas& canvas, const TLumoraPosition& box, const TLumoraWebColor& ring,
                const TLumoraWebColor& fill) override;
};

class TLumoraElRadio : public TLumoraElCheckable {
 public:
  using TLumoraElCheckable::TLumoraElCheckable;

  void OnClick() override { ClickAndPassOn(); }
  std::string DumpGetName() const override;

  // Unless disabled or checked already: unchecks the group, then checks
  // this one.
  bool Check();
  bool Activate() override { return Check(); }
  // Unchecks, in the whole tree, every other radio button of the same name
  // (case-sensitive); a button without a name unchecks all others, named or
  // not. Disabled ones are unchecked too.
  void UncheckGroup();

 protected:
  // Two circles, and a dot when checked.
  void DrawFace(TLumoraCanvas& canvas, const TLumoraPosition& box, const TLumoraWebColor& ring,
                const TLumoraWebColor& fill) override;
};

// A label: a click on it checks or toggles its control, the element that
// its "for" attribute names, else the first check box or radio button
// inside it.
class TLumoraElLabel : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;

  void OnClick() override;
  bool OnLButtonUp(bool isClick) override;
  // The control the label activates; null when it names none and holds
  // none.
  TLumoraElement* FindControl() const;

 private:
  bool ClickChanged = false;
};

// The button element: its caption is its text content.
class TLumoraElButton : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;

  bool IsReplaced() const override { return true; }
  // A disabled button swallows the click.
  void OnClick() override;
  // "disabled".
  void ReadAttributeState() override;
  // The caption ("Button" when empty) by the line height.
  TLumoraSize GetContentSize(float availableWidth) override;
  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override;
  // A box sized by the caption; the children get none.
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;
  std::string DumpGetName() const override { return "button"; }

  bool IsDisabled() const;
  // The text trimmed of control characters and spaces at both ends, with
  // the text-transform applied.
  std::string GetCaption() const;
};

// input of type submit, reset or button.
class TLumoraElInputButton : public TLumoraElButton {
 public:
  using TLumoraElButton::TLumoraElButton;

  // The "value" attribute when present (also when empty); else "Reset" for
  // type reset, nothing for type button, "Submit" for the others.
  void GetText(std::string& text) const override;
};

}  // namespace lumora
