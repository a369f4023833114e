// The pick button in the main window: a left press remembers the current
// colour, each reported move previews the pixel under the pointer in the
// current-colour panel and the button's caption, the release commits it and
// Esc released afterwards brings back the colour from before the press.

#include "colour/ColorTextForms.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainForm.h"
#include "platform/ColorPickers.h"
#include "platform/uScreenColorPicker.h"

namespace tintwell {

namespace {

constexpr char kPickCaption[] = "Click and Pick";

}  // namespace

void TMainForm::WireScreenPicking() {
  connect(ScreenColorPicker1, &TScreenColorPicker::MouseDown, this,
          [this](Qt::MouseButton button) { ScreenColorPicker1MouseDown(button); });
  connect(ScreenColorPicker1, &TScreenColorPicker::ColorChanged, this,
          &TMainForm::ScreenColorPicker1ColorChanged);
  connect(ScreenColorPicker1, &TScreenColorPicker::MouseUp, this,
          [this](Qt::MouseButton button) { ScreenColorPicker1MouseUp(button); });
  connect(ScreenColorPicker1, &TScreenColorPicker::KeyUp, this,
          [this](int key) { ScreenColorPicker1KeyUp(key); });
  WireMagnifier();
}

void TMainForm::ScreenColorPicker1MouseDown(Qt::MouseButton button) {
  if (button == Qt::LeftButton) PickStartColor = pnNewColor->Color();
}

void TMainForm::ScreenColorPicker1ColorChanged(TScreenColorPicker*, TColor AColor,
                                               const std::string&, const std::string& ARGBValues) {
  pnNewColor->SetColor(AColor);
  pnNewColor->SetFontColor(ContrastColorLuma(AColor));  // the caption stays readable
  ScreenColorPicker1->setText(QString::fromStdString(ARGBValues));
}

void TMainForm::ScreenColorPicker1MouseUp(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  pnNewColor->SetColor(ScreenColorPicker1->SelectedColor());
  AlphaPicker->SetColor(ToQColor(pnNewColor->Color()));
  SetColorControls(pnNewColor->Color());
  PushColorHistory();
  ScreenColorPicker1->setText(kPickCaption);
  AutoCopy();
}

// Esc takes back the pick only while it is the current colour: after a later
// change (random, a slot, the magnifier, all of which leave the focus on the
// pick button) it would throw that change away for a colour from before,
// unseen by the history.
bool TMainForm::PickCanBeTakenBack() const {
  return pnNewColor->Color() == ScreenColorPicker1->SelectedColor();
}

void TMainForm::ScreenColorPicker1KeyUp(int key) {
  if (key != Qt::Key_Escape || !PickCanBeTakenBack()) return;
  // The history keeps the picked colour as its present one.
  pnNewColor->SetColor(PickStartColor);
  AlphaPicker->SetColor(ToQColor(PickStartColor));
  SetColorControls(PickStartColor);
}

}  // namespace tintwell
