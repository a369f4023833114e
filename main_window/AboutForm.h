#pragma once

// The about box: the product, its version and purpose with the project's web
// page and mail address on the first tab, the development tools on the second.

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace tintwell {

// The project's public addresses. The reserved example.org domain stands
// until the project publishes addresses of its own.
inline constexpr const char* kProjectWebsite = "https://tintwell.example.org/";
inline constexpr const char* kProjectMail = "tintwell@example.org";

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* owner);

  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  QTabWidget* PageControl1 = nullptr;
  // Tab "Tintwell".
  QWidget* TabSheet1 = nullptr;
  QLabel* BCLabel1 = nullptr;
  QTextEdit* RichMemo2 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  // Tab "Software".
  QWidget* TabSheet2 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QTextEdit* RichMemo1 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  // The bottom panel.
  QPushButton* BtnOK = nullptr;

 private:
  void BuildProductTab();
  void BuildToolsTab();
};

}  // namespace tintwell
