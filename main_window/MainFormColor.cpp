// The current colour and the controls that show it: the RGB and HSV pickers
// with their spin edits, the alpha slider and preview, random, invert, the
// colour dialog and the named-colour choice. The handlers write into each
// other's controls, whose change signals carry the colour on until every
// control shows it.

#include <QLabel>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "colour/ColorMath.h"
#include "colour/ColorTextForms.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "platform/ActiveCtrls.h"
#include "platform/BCPanel.h"
#include "platform/ColorDialog.h"
#include "platform/ColorPickers.h"
#include "platform/EventHooks.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

namespace {

constexpr char kCurrentColorCaption[] = "Current Color";
constexpr char kAlphaColorCaption[] = "Alpha Color";

void SetSpinHint(QSpinBox* spin, const char* name, const QString& suffix) {
  spin->setToolTip(QString(name) + " = " + spin->cleanText() + suffix);
}

void SetHueHint(QSpinBox* spin) { SetSpinHint(spin, "Hue", QString::fromUtf8("\u00B0 ")); }
void SetSaturationHint(QSpinBox* spin) { SetSpinHint(spin, "Saturation", " "); }
void SetValueHint(QSpinBox* spin) { SetSpinHint(spin, "Value", " "); }

// A caption click shows the caption when it is hidden and hides it otherwise.
QString ToggledCaption(const QString& caption, const char* shown) {
  return caption.isEmpty() ? QString(shown) : QString();
}

std::int32_t RandomByte() {
  return static_cast<std::int32_t>(QRandomGenerator::global()->bounded(256));
}

}  // namespace

void TMainForm::ConnectColorHandlers() {
  for (TColorTrackBar* picker :
       std::initializer_list<TColorTrackBar*>{RedColorPicker, GreenColorPicker, BlueColorPicker}) {
    connect(picker, &TColorTrackBar::Change, this, [this] { RedColorPickerChange(); });
    connect(picker, &TColorTrackBar::MouseUp, this, [this] { PushColorHistory(); });
    connect(picker, &TColorTrackBar::StepKeyUp, this, [this] { PushColorHistory(); });
  }
  for (QSpinBox* spin : {spRed, spGreen, spBlue})
    connect(spin, &QSpinBox::valueChanged, this, [this] { spRedChange(); });

  connect(HueColorPicker, &TColorTrackBar::Change, this, [this] { HueColorPickerChange(); });
  for (TColorTrackBar* picker :
       std::initializer_list<TColorTrackBar*>{SatColorPicker, LVColorPicker})
    connect(picker, &TColorTrackBar::Change, this, [this] { ValueColorPicker(); });
  // A keyboard gesture on a picker ends as a mouse gesture does.
  for (TColorTrackBar* picker :
       std::initializer_list<TColorTrackBar*>{HueColorPicker, SatColorPicker, LVColorPicker}) {
    const auto released = [this] {
      if (!HsvEditsShowTheRGBColor()) DoeRGBKleuren();
      PushColorHistory();
    };
    connect(picker, &TColorTrackBar::MouseUp, this, released);
    connect(picker, &TColorTrackBar::StepKeyUp, this, released);
  }
  connect(spEditH, &QSpinBox::valueChanged, this, [this] { spEditHChange(); });
  connect(spEditS, &QSpinBox::valueChanged, this, [this] { spEditSChange(); });
  connect(spEditV, &QSpinBox::valueChanged, this, [this] { spEditVChange(); });
  for (QSpinBox* spin : {spEditH, spEditS, spEditV})
    OnKeyUp(spin, [this](int) {
      if (HsvEditsShowTheRGBColor()) return;
      DoeRGBKleuren();
    });

  connect(AlphaPicker, &TColorTrackBar::Change, this, [this] { AlphaPickerChange(); });
  connect(spAlpha, &QSpinBox::valueChanged, this, [this] { spAlphaChange(); });

  connect(btnRandomColor, &QToolButton::clicked, this, [this] { btnRandomColorClick(); });
  connect(btnInverColor, &QToolButton::clicked, this, [this] { btnInverColorClick(); });
  connect(btnColorDial1, &QToolButton::clicked, this, [this] { btnColorDial1Click(); });

  connect(VRLColorComboBoxEX, &TVRLColorComboBoxEX::Change, this,
          [this] { VRLColorComboBoxEXChange(); });
  // Neither a released key nor the wheel may change the chosen colour.
  SwallowEvents(VRLColorComboBoxEX, {QEvent::KeyRelease, QEvent::Wheel});

  connect(pnNewColor, &TColorPanel::clicked, this, [this] { pnNewColorClick(); });
  connect(BCPanel, &TBCPanel::clicked, this, [this] { BCPanelClick(); });
}

void TMainForm::SetColorControls(TColor Color) {
  // The HSV spin edits below may move the HSV pickers, whose handler must not
  // put a colour rebuilt from hue, saturation and value into the panel.
  QScopedValueRollback<bool> guard(hsvFollowsColor_, true);
  RedColorPicker->SetRed(Color & 0xFF);
  GreenColorPicker->SetGreen((Color >> 8) & 0xFF);
  BlueColorPicker->SetBlue((Color >> 16) & 0xFF);
  spEditH->setValue(HueOfColor(Color));
  spEditS->setValue(SaturationOfColor(Color));
  spEditV->setValue(ValueOfColor(Color));
  SetHueHint(spEditH);
  SetSaturationHint(spEditS);
  SetValueHint(spEditV);
  pnNewColor->SetFontColor(ContrastColorLuma(pnNewColor->Color()));
}

bool TMainForm::HsvEditsShowTheRGBColor() const {
  // A key that typed nothing (Tab into the edit, Shift, Ctrl+C) or a click
  // on a picker's marker ends here:
  // carried over, whole-number hue, saturation and value would move three
  // colours in four by a unit, unseen by the history.
  const TColor shown =
      PackRGB(RedColorPicker->Red(), GreenColorPicker->Green(), BlueColorPicker->Blue());
  const int highestHue = THColorPicker::kHighestHue;
  return pnNewColor->Color() == shown &&
         std::min(spEditH->value(), highestHue) == std::min(HueOfColor(shown), highestHue) &&
         spEditS->value() == SaturationOfColor(shown) && spEditV->value() == ValueOfColor(shown);
}

void TMainForm::DoeRGBKleuren() {
  std::int32_t red = 0, green = 0, blue = 0;
  HsvRangeToRGB(HueColorPicker->Hue(), SatColorPicker->Saturation(), LVColorPicker->Value(), red,
                green, blue);
  RedColorPicker->SetRed(red);
  GreenColorPicker->SetGreen(green);
  BlueColorPicker->SetBlue(blue);
  // The drag showed the colour of the pickers' fractions, which often lies a
  // unit off these whole-number components; when the RGB pickers did not move,
  // no change handler brings the panel to what they show.
  pnNewColor->SetColor(PackRGB(red, green, blue));
  AlphaPicker->SetColor(ToQColor(pnNewColor->Color()));
  EdColor->setText(QString::fromStdString(ColorToNotationText(pnNewColor->Color(), false)));
  pnNewColor->SetFontColor(ContrastColorLuma(pnNewColor->Color()));
  AutoCopy();
}

void TMainForm::RedColorPickerChange() {
  const std::int32_t red = RedColorPicker->Red();
  const std::int32_t green = GreenColorPicker->Green();
  const std::int32_t blue = BlueColorPicker->Blue();
  spRed->setValue(red);
  spGreen->setValue(green);
  spBlue->setValue(blue);
  const TColor color = PackRGB(red, green, blue);
  pnNewColor->SetColor(color);
  AlphaPicker->SetColor(ToQColor(color));
  EdColor->setText(QString::fromStdString(ColorToNotationText(color, false)));
  {
    // Hue, saturation and value of the colour, rebuilt, may land a unit off
    // it; the panel keeps the colour the RGB pickers and EdColor show.
    QScopedValueRollback<bool> guard(hsvFollowsColor_, true);
    HueColorPicker->SetHue(HueOfColor(color));
    SatColorPicker->SetSaturation(SaturationOfColor(color));
    LVColorPicker->SetValue(ValueOfColor(color));
  }
  AlphaPreview();
  AutoCopy();
}

void TMainForm::spRedChange() {
  RedColorPicker->SetRed(spRed->value());
  GreenColorPicker->SetGreen(spGreen->value());
  BlueColorPicker->SetBlue(spBlue->value());
  pnNewColor->SetFontColor(ContrastColorLuma(pnNewColor->Color()));
  AutoCopy();
}

void TMainForm::HueColorPickerChange() {
  const int hue = HueColorPicker->Hue();
  SatColorPicker->SetHue(hue);
  LVColorPicker->SetHue(hue);
  spEditH->setValue(hue);
  SetHueHint(spEditH);
}

void TMainForm::ValueColorPicker() {
  if (!hsvFollowsColor_) {
    const TColor color =
        HsvFloatToColor(HueColorPicker->HueFraction(), SatColorPicker->SaturationFraction(),
                        LVColorPicker->ValueFraction());
    pnNewColor->SetColor(color);
    pnNewColor->SetFontColor(ContrastColorLuma(color));
    AlphaPicker->SetColor(ToQColor(color));
  }
  spEditS->setValue(SatColorPicker->Saturation());
  spEditV->setValue(LVColorPicker->Value());
  SetSaturationHint(spEditS);
  SetValueHint(spEditV);
}

void TMainForm::spEditHChange() {
  HueColorPicker->SetHue(spEditH->value());
  SetHueHint(spEditH);
}

void TMainForm::spEditSChange() {
  // Text that is no integer (the user is between two numbers) is ignored.
  bool isInteger = false;
  const int saturation = spEditS->cleanText().toInt(&isInteger);
  if (!isInteger) return;
  SatColorPicker->SetSaturation(saturation);
  SetSaturationHint(spEditS);
}

void TMainForm::spEditVChange() {
  LVColorPicker->SetValue(spEditV->value());
  SetValueHint(spEditV);
}

TColor TMainForm::BlendColors(TColor Fore, TColor Back, std::uint8_t Percent) {
  auto channel = [&](int shift) {
    const std::int32_t fore = (Fore >> shift) & 0xFF;
    const std::int32_t back = (Back >> shift) & 0xFF;
    return static_cast<std::uint8_t>((back * (100 - Percent) + fore * Percent) / 100);
  };
  return PackRGB(channel(0), channel(8), channel(16));
}

void TMainForm::AlphaPreview() {
  BCPanel->SetColor(pnNewColor->Color());
  BCPanel->SetOpacity(RoundToInt(AlphaPicker->Value() / 100.0 * 255.0));
  BCPanel->SetFontColor(ContrastColorLuma(BCPanel->Color()));
  spAlpha->setValue(AlphaPicker->Value());
  AlphaPicker->SetColor(ToQColor(BlendColors(pnNewColor->Color(), clWhite, AlphaPicker->Value())));
}

void TMainForm::AlphaPickerChange() { AlphaPreview(); }

void TMainForm::spAlphaChange() {
  AlphaPicker->SetColor(ToQColor(BlendColors(pnNewColor->Color(), clWhite, AlphaPicker->Value())));
  AlphaPicker->SetValue(spAlpha->value());
  lbAlpha->setText("A: " + QString::number(BCPanel->Opacity()));
  BCPanel->SetFontColor(ContrastColorLuma(BCPanel->Color()));
}

void TMainForm::ShowNewColor(TColor color) {
  pnNewColor->SetColor(color);
  pnNewColor->SetFontColor(ContrastColorLuma(color));
  AlphaPicker->SetColor(ToQColor(color));
  SetColorControls(color);
}

void TMainForm::btnRandomColorClick() {
  const std::int32_t blue = RandomByte();
  const std::int32_t green = RandomByte();
  const std::int32_t red = RandomByte();
  ShowNewColor(PackRGB(red, green, blue));
  HighlightNotation();
  PushColorHistory();
}

void TMainForm::btnInverColorClick() {
  ShowNewColor(InvertColorValue(pnNewColor->Color()));
  HighlightNotation();
  PushColorHistory();
}

void TMainForm::btnColorDial1Click() {
  TColor color = pnNewColor->Color() & 0xFFFFFF;
  if (!RunColorDialog(color)) return;
  ShowNewColor(color);
  PushColorHistory();
}

void TMainForm::VRLColorComboBoxEXChange() {
  pnNewColor->SetColor(HtmlToColor(VRLColorComboBoxEX->HTMLcolor()));
  AlphaPreview();
  SetColorControls(pnNewColor->Color());
  PushColorHistory();
  UpdateComboHint();
  pnBasic->setFocus();
}

void TMainForm::pnNewColorClick() {
  pnNewColor->SetCaption(ToggledCaption(pnNewColor->Caption(), kCurrentColorCaption));
}

void TMainForm::BCPanelClick() {
  BCPanel->SetCaption(ToggledCaption(BCPanel->Caption(), kAlphaColorCaption));
}

}  // namespace tintwell
