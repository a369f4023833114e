/*
 * Checks that the button pictures really draw something. Coverage adds up the alpha of a pixmap,
 * and the first test uses that sum to bound how much each drawn picture fills and how far it fades
 * when disabled. The second checks that every image has an icon and that a button given one shows
 * it alone but keeps its text.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include "platform/ButtonImages.h"

namespace tintwell {
namespace {

// Opaque pixels weighted by their alpha: how much a picture covers.
double Coverage(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y)) / 255.0;
  return sum;
}

// Counts on Save being the last enumerator and on values running from 0 without gaps; an image
// added after Save would not be tested.
constexpr int kImageCount = static_cast<int>(TButtonImage::Save) + 1;

TEST(ButtonImages, EveryDrawnImagePaintsAtAnySizeAndFadesWhenDisabled) {
  for (int i = 0; i < kImageCount; ++i) {
    SCOPED_TRACE(i);
    const QIcon icon = DrawnButtonImage(static_cast<TButtonImage>(i));
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 24, 48}) {
      const QPixmap normal = icon.pixmap(side, side);
      ASSERT_EQ(normal.size(), QSize(side, side));
      // At side 16 there are 256 pixels, so the sum must lie between 10.24 and 179.2.
      const double covered = Coverage(normal);
      // Something is drawn, and not a filled square.
      EXPECT_GT(covered, side * side * 0.04) << side;
      EXPECT_LT(covered, side * side * 0.7) << side;
      EXPECT_LT(Coverage(icon.pixmap(side, side, QIcon::Disabled)), covered * 0.5) << side;
    }
  }
}

TEST(ButtonImages, EveryImageHasAPictureAndButtonsShowItAlone) {
  for (int i = 0; i < kImageCount; ++i)
    EXPECT_FALSE(ButtonImage(static_cast<TButtonImage>(i)).isNull()) << i;
  QToolButton button;
  button.setText("Cp");
  SetButtonImage(&button, TButtonImage::Copy);
  EXPECT_FALSE(button.icon().isNull());
  EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(button.text(), "Cp");
}

}  // namespace
}  // namespace tintwell
