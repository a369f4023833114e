/*
 * Turns six check boxes into the module layout of the main window. Each toggle goes through
 * cb0Change, which keeps "All" and the single modules from being ticked together and then passes
 * the box states to the main window. The settings file and the Module01 to Module06 globals change
 * only in SaveModules, which runs from the close event.
 */
#include "main_window/ModuleForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include "colour/MyIniFiles.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"

namespace tintwell {

namespace {

// The position ties everything together: caption 0 belongs to Tag 1, key "Module01" and states[0].
// A new order here would change the meaning of saved settings.
const char* const kBoxCaptions[6] = {"All", "Basic", "RGB", "HSV", "Stacks", "Bottom"};

std::string ModuleKey(int number) { return "Module0" + std::to_string(number); }

}  // namespace

TModuleForm::TModuleForm(TMainForm& mainForm) : QWidget(nullptr, Qt::Tool), mainForm_(mainForm) {
  ModuleForm = this;
  setObjectName("ModuleForm");
  setWindowTitle("Modules");
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setFixedSize(220, 150);

  GroupBox1 = new QGroupBox(" Show Modules: ", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(8, 6, 204, 100);
  for (int index = 0; index < 6; ++index) {
    auto* box = new QCheckBox(kBoxCaptions[index], GroupBox1);
    box->setObjectName("cb" + QString::number(index));
    box->setProperty("Tag", index + 1);
    // Two columns: "All", "Basic", "RGB" left; "HSV", "Stacks", "Bottom" right.
    box->setGeometry(12 + (index / 3) * 96, 22 + (index % 3) * 24, 90, 22);
    connect(box, &QCheckBox::toggled, this, [this, box] { cb0Change(box); });
    Boxes[index] = box;
  }
  btnOKModuleUnit = new QPushButton("OK", this);
  btnOKModuleUnit->setObjectName("btnOKModuleUnit");
  btnOKModuleUnit->setGeometry(30, 114, 75, 27);
  btnCancelModuleUnit1 = new QPushButton("Cancel", this);
  btnCancelModuleUnit1->setObjectName("btnCancelModuleUnit1");
  btnCancelModuleUnit1->setGeometry(115, 114, 75, 27);
  connect(btnOKModuleUnit, &QPushButton::clicked, this, [this] { btnOKModuleUnitClick(); });
  connect(btnCancelModuleUnit1, &QPushButton::clicked, this,
          [this] { btnCancelModuleUnit1Click(); });
}

TModuleForm::~TModuleForm() {
  // A window built later may have taken over the global, so it is cleared only while it still
  // points here.
  if (ModuleForm == this) ModuleForm = nullptr;
}

std::array<bool, 6> TModuleForm::BoxStates() const {
  std::array<bool, 6> states{};
  for (int index = 0; index < 6; ++index) states[index] = Boxes[index]->isChecked();
  return states;
}

// Unticking a box from here emits toggled again, so this handler runs nested. With "All" ticked,
// ticking "RGB" unticks "All"; the nested call finds box 0 clear and only lays out, then the outer
// call lays out once more. It ends there because setChecked emits nothing when the state stays the
// same.
void TModuleForm::cb0Change(QCheckBox* sender) {
  const int tag = sender->property("Tag").toInt();
  if (tag == 1) {
    if (Boxes[0]->isChecked())
      for (int index = 1; index < 6; ++index) Boxes[index]->setChecked(false);
  } else if (sender->isChecked()) {
    Boxes[0]->setChecked(false);
  }
  LayoutFromBoxes();
  mainForm_.MaakplnZoomZichtbaar();
}

void TModuleForm::LayoutFromBoxes() { mainForm_.LayoutModuleFlags(BoxStates()); }

// A missing key counts as off, except Module01, so an empty section shows "All". The boxes are set
// in order and the later one wins: if the file has both Module01 and Module03 on, ticking "RGB"
// clears "All" again.
void TModuleForm::LoadBoxesFromSettings() {
  TIniFile ini(IniFileName);
  for (int number = 1; number <= 6; ++number)
    Boxes[number - 1]->setChecked(ini.ReadBool("Module", ModuleKey(number), number == 1));
}

void TModuleForm::btnOKModuleUnitClick() { close(); }

void TModuleForm::btnCancelModuleUnit1Click() {
  mainForm_.mnShowModulesClick();
  // The boxes may already have matched the file, so nothing re-laid the window.
  LayoutFromBoxes();
  // Hiding sends no close event, so SaveModules does not run; close() here would save the boxes on
  // Cancel.
  hide();
  mainForm_.MaakplnZoomZichtbaar();
}

void TModuleForm::SaveModules() {
  std::array<bool, 6> states = BoxStates();
  TIniFile ini(IniFileName);
  ini.BeginUpdate();
  for (int number = 1; number <= 6; ++number)
    ini.WriteBool("Module", ModuleKey(number), states[number - 1]);
  ini.EndUpdate();
  Module01 = states[0];
  Module02 = states[1];
  Module03 = states[2];
  Module04 = states[3];
  Module05 = states[4];
  Module06 = states[5];
}

void TModuleForm::FormClose() { SaveModules(); }

// OK arrives here too, through close(), so both it and the title bar's button save the choice.
void TModuleForm::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TModuleForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    btnCancelModuleUnit1Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tintwell
