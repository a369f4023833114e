#pragma once

// The modules window: six boxes choose which modules of the main window are
// shown. While it is open the boxes lay the main window out live; closing it
// saves the choice, Cancel (or Esc) goes back to the saved one.

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace tintwell {

class TMainForm;

class TModuleForm : public QWidget {
  Q_OBJECT

 public:
  explicit TModuleForm(TMainForm& mainForm);
  ~TModuleForm() override;

  void cb0Change(QCheckBox* sender);
  void btnOKModuleUnitClick();
  void btnCancelModuleUnit1Click();
  void FormClose();
  void SaveModules();
  void LayoutFromBoxes();
  // Sets the boxes from [Module] of the settings file; each change previews.
  void LoadBoxesFromSettings();

  std::array<bool, 6> BoxStates() const;

  QGroupBox* GroupBox1 = nullptr;
  std::array<QCheckBox*, 6> Boxes{};  // cb0 .. cb5
  QPushButton* btnOKModuleUnit = nullptr;
  QPushButton* btnCancelModuleUnit1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TMainForm& mainForm_;
};

}  // namespace tintwell
