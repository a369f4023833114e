// The pickers and the alpha slider raise Change exactly when their value
// moves, which the main window's handlers rely on to stay in step.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "platform/ColorPickers.h"

namespace tintwell {
namespace {

// Counts the emissions of a signal.
struct Counter {
  template <class Sender, class Signal>
  Counter(Sender* sender, Signal signal) {
    // The connection holds this object's address, so a Counter must not be copied or moved and
    // must outlive the signals it counts.
    QObject::connect(sender, signal, [this] { ++n; });
  }
  int count() const { return n; }
  int n = 0;
};

TEST(ColorPickers, ChangeFiresOnEveryMoveAndNeverOnAnEqualWrite) {
  TRColorPicker red;
  Counter changes(&red, &TColorTrackBar::Change);
  red.SetRed(0);
  EXPECT_EQ(changes.count(), 0) << "writing the value it holds";
  red.SetRed(200);
  red.SetRed(200);
  red.SetRed(201);
  // The first 200 and the 201 count once each; the repeated 200 does not.
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(red.Red(), 201);
}

TEST(ColorPickers, RangesClampWrites) {
  struct Case {
    TColorTrackBar* picker;
    int written;
    int held;
  };
  TGColorPicker green;
  THColorPicker hue;
  TSColorPicker saturation;
  TLVColorPicker value;
  TplSlider alpha;
  // Positions are written through the common base, so one loop covers every range: 0 to 255 for
  // green, up to 359 for hue, 255 for saturation and value, and 100 for alpha.
  const Case cases[] = {
      {&green, 300, 255},      {&green, -4, 0},    {&hue, 360, 359},   {&hue, 359, 359},
      {&saturation, 256, 255}, {&value, 255, 255}, {&alpha, 101, 100}, {&alpha, 30, 30},
  };
  for (const Case& c : cases) {
    c.picker->SetPosition(c.written);
    EXPECT_EQ(c.picker->Position(), c.held) << c.written;
  }
}

TEST(ColorPickers, ANewHueChangesTheColourOfTheSaturationAndValuePickers) {
  TSColorPicker saturation;
  TLVColorPicker value;
  // Moved before the counters are attached, so this change is not counted below.
  saturation.SetSaturation(100);
  Counter saturationChanges(&saturation, &TColorTrackBar::Change);
  Counter valueChanges(&value, &TColorTrackBar::Change);
  // The first 200 is one change and its repeat none; 400 is held at kHighestHue, which is the
  // second.
  for (THueTintedPicker* picker : std::initializer_list<THueTintedPicker*>{&saturation, &value}) {
    picker->SetHue(200);
    picker->SetHue(200);
    picker->SetHue(400);
    EXPECT_EQ(picker->Hue(), THColorPicker::kHighestHue);
  }
  EXPECT_EQ(saturationChanges.count(), 2) << "each new hue once, an equal write never";
  EXPECT_EQ(valueChanges.count(), 2);
  EXPECT_DOUBLE_EQ(saturation.SaturationFraction(), 100 / 255.0) << "the position stays";
}

TEST(ColorPickers, DraggingMovesTheValueAndReleaseReportsMouseUp) {
  TBColorPicker blue;
  blue.resize(268, 22);  // 256 track pixels between 6-pixel margins
  Counter changes(&blue, &TColorTrackBar::Change);
  Counter ups(&blue, &TColorTrackBar::MouseUp);
  // On release the held buttons are empty, because Qt leaves the button just released out of that
  // set.
  auto send = [&](QEvent::Type type, int x, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(x, 10), blue.mapToGlobal(QPointF(x, 10)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&blue, &event);
  };
  // One track pixel stands for one value, so x = 6 is 0 and x = 261 is 255. The press finds the
  // value already at 0 and the move to 1000 finds it at 255, so only the move between them counts
  // as a change.
  send(QEvent::MouseButtonPress, 6, Qt::LeftButton);
  EXPECT_EQ(blue.Blue(), 0);
  send(QEvent::MouseMove, 6 + 255, Qt::LeftButton);
  EXPECT_EQ(blue.Blue(), 255);
  send(QEvent::MouseMove, 1000, Qt::LeftButton);
  EXPECT_EQ(blue.Blue(), 255) << "beyond the end clamps";
  EXPECT_EQ(ups.count(), 0);
  send(QEvent::MouseButtonRelease, 1000, Qt::NoButton);
  EXPECT_EQ(ups.count(), 1);
  EXPECT_EQ(changes.count(), 1);
}

// The hue hint adds a degree sign and a suffix to the number, while the value hint ends with the
// bare number.
TEST(ColorPickers, HintFormatShowsTheValue) {
  THColorPicker hue;
  hue.SetHue(30);
  EXPECT_EQ(hue.FormattedHint(), QString::fromUtf8("Hue: 30\u00B0 [selected]"));
  TLVColorPicker value;
  value.SetValue(7);
  EXPECT_EQ(value.FormattedHint(), "Value: 7");
}

}  // namespace
}  // namespace tintwell
