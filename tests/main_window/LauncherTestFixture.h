#pragma once

// The main window with every message box answered by a script and every
// request to the desktop (open a folder, a page, a help file, start a
// process) recorded instead of carried out.

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "main_window/OptionForm.h"
#include "platform/Launcher.h"
#include "platform/RecordingPrompter.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {

class LauncherTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    prompterScope_ = std::make_unique<TScopedPrompter>(prompter);
    launcherScope_ = std::make_unique<TScopedLauncher>(launcher);
  }
  void TearDown() override {
    MainFormTest::TearDown();
    launcherScope_.reset();
    prompterScope_.reset();
  }

  // Runs the options dialog from the tool button; `use` works the shown
  // dialog and ends it (OK or Cancel).
  void RunOptions(TMainForm& form, const std::function<void(TOptionForm&)>& use) {
    bool used = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TOptionForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      used = true;
      use(*dialog);
    });
    form.btnOptions->click();
    EXPECT_TRUE(used);
  }

  TRecordingPrompter prompter;
  TRecordingLauncher launcher;

 private:
  std::unique_ptr<TScopedPrompter> prompterScope_;
  std::unique_ptr<TScopedLauncher> launcherScope_;
};

}  // namespace tintwell::testing
