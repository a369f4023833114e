// The main window's image buttons show pictures, not letter codes.

#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include "main_window/ControlTags.h"
#include "platform/ColorSpeedButton.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {
namespace {

class MainFormImagesTest : public MainFormTest {
 protected:
  static QImage Picture(const QToolButton* button) {
    return button->icon().pixmap(button->iconSize()).toImage();
  }
};

// The stack's numbered buttons paint their captions themselves; every other
// tool button is an image button.
TEST_F(MainFormImagesTest, EveryToolButtonHasAnIconThatFitsIt) {
  TMainForm& form = Start();
  int imageButtons = 0;
  for (const QToolButton* button : form.findChildren<QToolButton*>()) {
    if (qobject_cast<const TColorSpeedButton*>(button)) continue;
    ++imageButtons;
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_LE(button->iconSize().width(), button->width());
    EXPECT_LE(button->iconSize().height(), button->height());
    EXPECT_FALSE(Picture(button).isNull());
  }
  EXPECT_EQ(imageButtons, 23);  // tool bar 12, basic 2, history 2, bottom 7
}

TEST_F(MainFormImagesTest, SwitchingButtonsShowTheirOtherPicture) {
  TMainForm& form = Start();
  const QImage showAll = Picture(form.btnShowAll);
  form.btnShowAllClick();
  EXPECT_EQ(ImageIndex(form.btnShowAll), 5);
  EXPECT_NE(Picture(form.btnShowAll), showAll);
  form.btnShowAllClick();
  EXPECT_EQ(Picture(form.btnShowAll), showAll);

  const QImage shrink = Picture(form.btnPlusMin);
  form.btnPlusMinClick();
  EXPECT_EQ(ImageIndex(form.btnPlusMin), 59);
  EXPECT_NE(Picture(form.btnPlusMin), shrink);
}

}  // namespace
}  // namespace tintwell::testing
