#include "platform/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <utility>

#include "platform/BCPanel.h"

namespace tintwell {

namespace {

TColorDialogRunner& InstalledRunner() {
  static TColorDialogRunner runner;
  return runner;
}

// The custom colours the dialog offers, as colour values (blue in the high
// byte, as the program writes colours everywhere): the old sixteen-colour
// system palette and four extra tints. Qt keeps sixteen of them.
constexpr TColor kCustomColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                    0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
                                    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,
                                    0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

bool RunQtColorDialog(TColor& color) {
  SetDialogCustomColors();
  const QColor start = ToQColor(color);
  const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow(), "Select Color");
  if (!chosen.isValid()) return false;
  color = PackRGB(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

}  // namespace

void SetDialogCustomColors() {
  const int customSlots = QColorDialog::customCount();
  for (int slot = 0; slot < customSlots && slot < static_cast<int>(std::size(kCustomColors));
       ++slot)
    QColorDialog::setCustomColor(slot, ToQColor(kCustomColors[slot]));
}

bool RunColorDialog(TColor& color) {
  if (InstalledRunner()) return InstalledRunner()(color);
  return RunQtColorDialog(color);
}

TColorDialogRunner InstallColorDialogRunner(TColorDialogRunner runner) {
  return std::exchange(InstalledRunner(), std::move(runner));
}

}  // namespace tintwell
