/*
 * Renders a button off screen and reads back one pixel to check that its fill follows the normal,
 * active and disabled states.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ColorSpeedButton.h"

namespace tintwell {
namespace {

TEST(ColorSpeedButtonTest, PaintsTheColourOfItsState) {
  TColorSpeedButton button;
  button.resize(35, 23);
  button.setText("1 >");
  button.StateNormal.Color = QColor(10, 20, 30);
  button.StateActive.Color = QColor(200, 0, 0);
  button.StateDisabled.Color = QColor(90, 90, 90);
  const auto insideBorder = [&button] {
    // A pixel inside the border but away from the caption.
    return button.grab().toImage().pixelColor(3, 3);
  };
  EXPECT_EQ(&button.CurrentState(), &button.StateNormal);
  EXPECT_EQ(insideBorder(), QColor(10, 20, 30));
  // setDown selects the active state without a mouse event; it is undone before disabling so that
  // the last check sees the disabled state alone.
  button.setDown(true);
  EXPECT_EQ(&button.CurrentState(), &button.StateActive);
  EXPECT_EQ(insideBorder(), QColor(200, 0, 0));
  button.setDown(false);
  button.setEnabled(false);
  EXPECT_EQ(insideBorder(), QColor(90, 90, 90));
}

}  // namespace
}  // namespace tintwell
