#pragma once

// Runs the main window as if the program were installed in a fresh temporary
// folder, with its own empty configuration folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "main_window/MainForm.h"
#include "main_window/ModuleForm.h"
#include "main_window/SettingsLocation.h"

namespace tintwell::testing {

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (Root() + "config").c_str());
    QDir().mkpath(QString::fromStdString(Root() + "bin"));
    SetProgramFileOverride(Root() + "bin/tintwell");
  }

  void TearDown() override {
    Stop();
    SetProgramFileOverride("");
    qputenv("XDG_CONFIG_HOME", savedConfigHome_);
  }

  // Creates the permanent windows in the program's order.
  TMainForm& Start() {
    main_ = std::make_unique<TMainForm>();
    modules_ = std::make_unique<TModuleForm>(*main_);
    return *main_;
  }

  // Frees them last created first, as the program does at exit.
  void Stop() {
    modules_.reset();
    main_.reset();
  }

  std::string Root() const { return root_.path().toStdString() + "/"; }
  std::string UserIni() const { return Root() + "config/tintwell/tintwell.ini"; }

  static std::string ReadFile(const std::string& name) {
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

  static void WriteFile(const std::string& name, const std::string& text) {
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }

  TMainForm& Main() { return *main_; }
  TModuleForm& Modules() { return *modules_; }

 private:
  QTemporaryDir root_;
  QByteArray savedConfigHome_;
  std::unique_ptr<TMainForm> main_;
  std::unique_ptr<TModuleForm> modules_;
};

}  // namespace tintwell::testing
