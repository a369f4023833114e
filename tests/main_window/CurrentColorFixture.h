#pragma once

// A started main window with the prompter recording, and the gestures the
// current-colour tests make on its controls: keys, clicks and drags.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpinBox>
#include <memory>

#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "platform/RecordingPrompter.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {

class CurrentColorTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    scoped_ = std::make_unique<TScopedPrompter>(prompter);
    form_ = &Start();
  }

  void TearDown() override {
    MainFormTest::TearDown();
    scoped_.reset();
  }

  TMainForm& Form() { return *form_; }

  template <class W>
  W* Find(const char* name) {
    W* widget = form_->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  static void ReleaseKey(QWidget* widget, int key) {
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }

  static void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }

  static void Click(QWidget* widget) {
    Mouse(widget, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
    Mouse(widget, QEvent::MouseButtonRelease, {2, 2}, Qt::NoButton);
  }

  // Types text into EdColor and releases Enter.
  void Enter(const QString& text) {
    Form().EdColor->setText(text);
    ReleaseKey(Form().EdColor, Qt::Key_Return);
  }

  // The caller's part of every push: the panel first, then the controls.
  void Push(TColor color) {
    Form().pnNewColor->SetColor(color);
    Form().SetColorControls(color);
  }

  // The colour the history holds as its present colour.
  TColor HistoryColor() { return Find<TColorPanel>("pnUndoRedo")->Color(); }

  static QString ClipboardText() { return QApplication::clipboard()->text(); }

  TRecordingPrompter prompter;

 private:
  std::unique_ptr<TScopedPrompter> scoped_;
  TMainForm* form_ = nullptr;
};

}  // namespace tintwell::testing
