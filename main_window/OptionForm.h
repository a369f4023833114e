#pragma once

// The options dialog: four options of the program, the Esc action and the
// portable switch, with the settings and program folders and buttons that
// open them. OK hands the values to the program's globals; only the
// portable flag is written at once (to the switch file).

#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tintwell {

class TOptionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionForm(QWidget* owner);

  void FormCreate();
  void btnOKClick();
  void FormDeactivate();
  void btnOpenConfigDirClick();
  void btnOpenProgramDirClick();

  // The radio group's item index: 0 to 2, or -1 with no item chosen.
  int EscapeItemIndex() const;
  void SetEscapeItemIndex(int index);

  // PortableMode as it was when the dialog was made.
  bool PortableOnOpen = false;

  QCheckBox* cbShowCNames = nullptr;
  QCheckBox* cbCopyColor2Cl = nullptr;
  QCheckBox* cbRowSelect = nullptr;
  QGroupBox* rgEscapeButton = nullptr;
  std::array<QRadioButton*, 3> EscapeItems{};
  QCheckBox* cbPortable = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* btnOpenConfigDir = nullptr;
  QPushButton* btnOpenProgramDir = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* BitBtn2 = nullptr;

 public slots:
  // The dialog's place is kept whenever it closes, whatever the result.
  void done(int result) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  // Asks the desktop to open a folder; a refusal is reported with its name.
  static void OpenFolder(const std::string& folder);
};

}  // namespace tintwell
