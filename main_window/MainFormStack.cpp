// The colour stack in the main window: sixteen slots with their "N >" buttons,
// the mirror StackLines, the fill from the active list, the Ctrl-drag reorder
// and the brightness sort.

#include <QAction>
#include <QComboBox>
#include <QToolButton>

#include "colour/BrightnessSort.h"
#include "colour/ColorListFiles.h"
#include "colour/NewCSV.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/StackSlotPanel.h"
#include "platform/ColorSpeedButton.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

namespace {

constexpr int kSlotCount = 16;

bool IsSlotNumber(int slot) { return slot >= 1 && slot <= kSlotCount; }

// The stack text holds sixteen lines joined by "/", so its splitter needs "/".
StringList SplitStackText(const std::string& text) {
  TNewCSV splitter;
  splitter.Separator = "/";
  splitter.SetSourceString(text);
  return splitter.FieldList();
}

}  // namespace

void TMainForm::WireStack() {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    TStackSlotPanel* panel = pStack[slot];
    connect(panel, &TColorPanel::clicked, this, [this, panel] { pStackClick(panel); });
    panel->OnDragOver = [this](TStackSlotPanel* target, QObject* source) {
      return pStack1DragOver(target, source);
    };
    panel->OnDragDrop = [this](TStackSlotPanel* target, QObject* source, bool ctrlHeld) {
      pStack1DragDrop(target, source, ctrlHeld);
    };
    TColorSpeedButton* button = btnStack[slot];
    connect(button, &QToolButton::clicked, this, [this, button] { btnStackClick(button); });
  }
  connect(btnGet16Colors, &QToolButton::clicked, this, [this] { btnGet16ColorsClick(); });
  connect(SortStackonBrightness, &QAction::triggered, this, [this] { SortStackBrightness(); });
}

void TMainForm::pStackClick(QObject* sender) {
  const int slot = Tag(sender);
  if (!IsSlotNumber(slot) || StackPanels[slot] == nullptr) return;
  const TColor color = StackPanels[slot]->Color();
  pnNewColor->SetColor(color);
  AlphaPreview();
  SetColorControls(color);
  if (lAuto) btnCopyClick();
  PushColorHistory();
}

void TMainForm::btnStackClick(QObject* sender) {
  const int slot = Tag(sender);
  if (!IsSlotNumber(slot) || StackPanels[slot] == nullptr) return;
  StackPanels[slot]->SetColor(pnNewColor->Color());
  RebuildStackLines();
}

void TMainForm::btnGet16ColorsClick() {
  const int selected = VRLColorComboBoxEX->currentIndex();
  // Past the end of the list, or on a line without a colour, a slot keeps its colour.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (std::optional<TColor> color = ListColorAt(selected + slot - 1))
      StackPanels[slot]->SetColor(*color);
  }
  RebuildStackLines();
}

std::optional<TColor> TMainForm::ListColorAt(int index) const {
  return LineColorAt(ActiveListLines, index);
}

std::optional<TColor> TMainForm::LineColorAt(const StringList& list, int index) {
  if (index < 0 || index >= list.Count()) return std::nullopt;
  return ListLineColor(list[index]);
}

std::string TMainForm::StackColorsText() const {
  std::string text;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (slot > 1) text += "/";
    const TColor color = StackPanels[slot] ? StackPanels[slot]->Color() : clBlack;
    text += ColorListLine("color " + std::to_string(slot), ColorToRGB(color));
  }
  return text;
}

void TMainForm::RebuildStackLines() { StackLines = SplitStackText(StackColorsText()); }

void TMainForm::RepaintStackFromLines() {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (std::optional<TColor> color = LineColorAt(StackLines, slot - 1))
      StackPanels[slot]->SetColor(*color);
  }
  RebuildStackLines();
}

// Any slot takes any other slot, so the target (sender) plays no part.
bool TMainForm::pStack1DragOver(QObject* /*sender*/, QObject* source) {
  auto* panel = qobject_cast<TStackSlotPanel*>(source);
  return panel != nullptr && IsSlotNumber(Tag(panel)) && StackPanels[Tag(panel)] == panel;
}

void TMainForm::pStack1DragDrop(QObject* sender, QObject* source, bool ctrlHeld) {
  const int from = Tag(source);
  const int to = Tag(sender);
  if (!ctrlHeld || from == to || !IsSlotNumber(from) || !IsSlotNumber(to)) return;
  // The slots as shown are the truth: a reorder starts from them.
  RebuildStackLines();
  StackLines.Move(from - 1, to - 1);
  RepaintStackFromLines();
}

void TMainForm::SortStackBrightness() {
  StringList lines;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    lines.Add(ColorListLine(std::to_string(slot - 1), ColorToRGB(StackPanels[slot]->Color())));
  StringList sorted;
  if (SortByBrightness(lines, sorted, lSortColorLD) != TColorSortResult::Sorted) return;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (std::optional<TColor> color = LineColorAt(sorted, slot - 1))
      StackPanels[slot]->SetColor(*color);
  }
  RebuildStackLines();
}

}  // namespace tintwell
