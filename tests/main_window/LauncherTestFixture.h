#pragma once

// The main window with every message box answered by a script and every
// request to the desktop (open a folder, a page, a help file, start a
// process) recorded instead of carried out.

#include <memory>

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

  TRecordingPrompter prompter;
  TRecordingLauncher launcher;

 private:
  std::unique_ptr<TScopedPrompter> prompterScope_;
  std::unique_ptr<TScopedLauncher> launcherScope_;
};

}  // namespace tintwell::testing
