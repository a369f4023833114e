// The colour dialog offers the program's custom colours, read as colour
// values (red in the low byte) like every other colour of the program.

#include <gtest/gtest.h>

#include <QColorDialog>

#include "platform/ColorDialog.h"

namespace tintwell {
namespace {

TEST(ColorDialogTest, CustomColoursAreColourValues) {
  SetDialogCustomColors();
  const struct {
    int slot;
    QColor shown;
  } cases[] = {
      {1, QColor(128, 0, 0)},   // 000080: maroon
      {9, QColor(255, 0, 0)},   // 0000FF: red
      {12, QColor(0, 0, 255)},  // FF0000: blue
      {15, QColor(255, 255, 255)},
  };
  for (const auto& c : cases) EXPECT_EQ(QColorDialog::customColor(c.slot), c.shown) << c.slot;
}

}  // namespace
}  // namespace tintwell
