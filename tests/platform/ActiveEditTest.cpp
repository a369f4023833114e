// The active edit's colours on hover and focus, and the clipboard listener.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QWidget>

#include "platform/ActiveCtrls.h"
#include "platform/ClipboardListener.h"

namespace tintwell {
namespace {

// Puts the edit beside a plain line edit that can take the focus away, so hover and focus can be
// changed independently. Hover comes from events sent by hand, so the real mouse pointer does not
// have to move.
class ActiveEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 60);
    edit = new TActiveEdit(&window);
    other = new QLineEdit(&window);
    other->move(0, 30);
    // White differs from the grey 240 set as the normal base, so the two states can be told apart.
    edit->ActiveBackGroundColor = Qt::white;
    QPalette normal = edit->palette();
    normal.setColor(QPalette::Base, QColor(240, 240, 240));
    normal.setColor(QPalette::Text, Qt::black);
    edit->setPalette(normal);  // becomes the normal colours
    window.show();
    // A widget has the focus only while its window is active, so the focus checks depend on this.
    QApplication::setActiveWindow(&window);
    other->setFocus();
  }

  // sendEvent delivers at once, so the colours can be read on the next line.
  void Enter() {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(edit, &event);
  }
  void Leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(edit, &event);
  }
  QColor Text() const { return edit->palette().color(QPalette::Text); }
  QColor Base() const { return edit->palette().color(QPalette::Base); }

  QWidget window;
  TActiveEdit* edit = nullptr;
  QLineEdit* other = nullptr;
};

// Hover alone changes just the text; focus also changes the background. Leaving with the mouse
// keeps both while focused, and the normal colours return once neither hover nor focus is left.
TEST_F(ActiveEdit, HoverTurnsTheTextRedAndFocusAddsTheBackground) {
  EXPECT_EQ(edit->NormalColor(), QColor(240, 240, 240));
  Enter();
  EXPECT_EQ(Text(), QColor(Qt::red));
  EXPECT_EQ(Base(), QColor(240, 240, 240));
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  EXPECT_EQ(Base(), QColor(Qt::white));
  Leave();
  EXPECT_EQ(Text(), QColor(Qt::red)) << "still focused";
  EXPECT_EQ(Base(), QColor(Qt::white));
  other->setFocus();
  EXPECT_EQ(Text(), QColor(Qt::black));
  EXPECT_EQ(Base(), QColor(240, 240, 240));
}

// The reverse order of the test above: here the focus goes first, and the text turns black only
// when the mouse leaves.
TEST_F(ActiveEdit, LeavingTheFocusUnderTheMouseKeepsTheActiveColours) {
  Enter();
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  other->setFocus();
  EXPECT_EQ(Text(), QColor(Qt::red));
  Leave();
  EXPECT_EQ(Text(), QColor(Qt::black));
  EXPECT_FALSE(edit->MouseInside());
}

TEST(ClipboardListener, ReportsEveryChangeUntilDestroyed) {
  int changes = 0;
  {
    TClipboardListener listener;
    ASSERT_TRUE(listener.Listening());
    listener.OnClipboardChange = [&](TClipboardListener* sender) {
      EXPECT_EQ(sender, &listener);
      ++changes;
    };
    QApplication::clipboard()->setText("one");
    QApplication::clipboard()->setText("two");
  }
  const int heard = changes;
  // At least two and not exactly two, so an extra report for a single setText does not fail the
  // test.
  EXPECT_GE(heard, 2);
  QApplication::clipboard()->setText("three");
  EXPECT_EQ(changes, heard);
}

}  // namespace
}  // namespace tintwell
