#pragma once

// The window that makes new colour lists: an empty list holding one
// placeholder colour, a list of the sixteen stack colours, or the stack
// colours appended to the active list. It lives from start to exit, is shown
// and hidden beside the main window, and is not modal.

#include <QWidget>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tintwell {

class TMainForm;

class TNewListForm : public QWidget {
  Q_OBJECT

 public:
  explicit TNewListForm(TMainForm& mainForm);
  ~TNewListForm() override;

  void FormCreate();
  // Keeps the place and the check box in [NewWindow] each time the window
  // loses the focus.
  void FormDeactivate();
  void BtnEmptyListClick();
  void BtnListwStackColorsClick();
  void BtnAppendStackColorsClick();
  void BtnCloseClick();

  // Each returns false (after saying so) when the file could not be written.
  bool WriteEmptyList(const std::string& FileName);
  bool WriteStackList(const std::string& FileName);
  // The main window's stack text: "color 1,R G B/.../color 16,R G B".
  std::string StackColorsText() const;

  QGroupBox* GroupBox1 = nullptr;
  QPushButton* BtnEmptyList = nullptr;
  QPushButton* BtnListwStackColors = nullptr;
  QCheckBox* cbActivate = nullptr;
  QPushButton* BtnAppendStackColors = nullptr;
  QLabel* lbNewColorList = nullptr;
  QLabel* lbCurrentName = nullptr;
  QPushButton* BtnClose = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  // However the window closes, the main window no longer counts it as shown.
  void closeEvent(QCloseEvent* event) override;

 private:
  using TListWriter = bool (TNewListForm::*)(const std::string&);
  void CreateNewList(const QString& title, const char* filterIndexKey, TListWriter writer);
  void BuildControls();

  TMainForm& mainForm_;
};

// The permanent instance while it exists (non-owning).
extern TNewListForm* NewListForm;

}  // namespace tintwell
