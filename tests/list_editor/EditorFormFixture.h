#pragma once

// The permanent windows in the program's order with the editor third, every
// box answered by a script, and a list of eight colours made active.

#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "list_editor/EditListForm.h"
#include "list_editor/EditorListModel.h"
#include "list_editor/EditorListView.h"
#include "main_window/MainGlobals.h"
#include "main_window/newformunit.h"
#include "tests/main_window/LauncherTestFixture.h"

namespace tintwell::testing {

inline const std::string kEightColors =
    "Snow,255 250 250\r\nNavy,0 0 128\r\nOlive,128 128 0\r\nTeal,0 128 128\r\n"
    "Lime,0 255 0\r\nCoral,255 127 80\r\nPlum,221 160 221\r\nTan,210 180 140\r\n";

// Makes a window the active one and lets the activation events run.
inline void ActivateWindow(QWidget* window) {
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QCoreApplication::processEvents();
}

class EditorFormTest : public LauncherTest {
 protected:
  void TearDown() override {
    StopAll();
    LauncherTest::TearDown();
  }

  TEditListForm& StartAll() {
    TMainForm& form = Start();
    newList_ = std::make_unique<TNewListForm>(form);
    editor_ = std::make_unique<TEditListForm>(form);
    return *editor_;
  }

  void StopAll() {
    editor_.reset();
    newList_.reset();
    Stop();
  }

  // Writes a list file and makes it the active list.
  std::string ActiveList(const std::string& bytes, const std::string& name = "eight.kll") {
    const std::string path = Root() + name;
    WriteFile(path, bytes);
    EXPECT_TRUE(Main().LoadColorList(path));
    return path;
  }

  // Opens the editor the way the main window's "edit" button does, then
  // activates it as a click from another window would.
  void OpenEditor() {
    if (!editor_->isVisible()) Main().btnEditColors->click();
    QCoreApplication::processEvents();
    ActivateFromOutside();
  }

  void ActivateFromOutside() {
    ActivateWindow(&Main());
    ActivateWindow(editor_.get());
  }

  void SelectRows(std::initializer_list<int> rows) { SelectViewRows(*Editor().ListView, rows); }

  static void SelectViewRows(TEditorListView& view, std::initializer_list<int> rows) {
    view.clearSelection();
    for (int row : rows)
      view.selectionModel()->select(view.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  void ClickRow(int row) {
    Editor().ListView->SelectOnly(row);
    Editor().ListViewClick();
  }

  static void KeyUp(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
  }

  // Types text over the name field's contents as a user would.
  static void TypeName(QLineEdit* field, const QString& text) {
    field->selectAll();
    field->insert(text);
  }

  static StringList FileLines(const std::string& path) {
    StringList lines;
    lines.LoadFromFile(path);
    return lines;
  }

  TEditListForm& Editor() { return *editor_; }

 private:
  std::unique_ptr<TNewListForm> newList_;
  std::unique_ptr<TEditListForm> editor_;
};

}  // namespace tintwell::testing
