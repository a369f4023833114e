#include "platform/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <utility>

namespace tintwell {

namespace {

TColorDialogRunner& InstalledRunner() {
  static TColorDialogRunner runner;
  return runner;
}

// The custom colours the dialog offers, as RRGGBB; Qt keeps sixteen of them.
constexpr unsigned kCustomColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                      0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
                                      0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,
                                      0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

bool RunQtColorDialog(TColor& color) {
  const int customSlots = QColorDialog::customCount();
  for (int slot = 0; slot < customSlots && slot < static_cast<int>(std::size(kCustomColors));
       ++slot)
    QColorDialog::setCustomColor(slot, QColor(QRgb(kCustomColors[slot])));
  const QColor start(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow(), "Select Color");
  if (!chosen.isValid()) return false;
  color = PackRGB(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

}  // namespace

bool RunColorDialog(TColor& color) {
  if (InstalledRunner()) return InstalledRunner()(color);
  return RunQtColorDialog(color);
}

TColorDialogRunner InstallColorDialogRunner(TColorDialogRunner runner) {
  return std::exchange(InstalledRunner(), std::move(runner));
}

}  // namespace tintwell
