/*
 * Shows the program's options in a dialog and copies them back to the globals on OK. The
 * constructor builds the controls first, because FormCreate then fills them from the globals.
 * Apart from the portable switch, btnOKClick writes no option to a file; it only sets the globals.
 * The dialog's position is stored separately, whenever it ends or loses activation, whatever the
 * result.
 */
#include "main_window/OptionForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "colour/MyIniFiles.h"
#include "main_window/MainGlobals.h"
#include "main_window/SettingsLocation.h"
#include "main_window/WindowPlacement.h"
#include "platform/Launcher.h"
#include "platform/Prompter.h"

namespace tintwell {

namespace {

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QPushButton* MakePushButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QLabel* MakeFolderLine(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Lets the user select the folder path with the mouse and copy it.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TOptionForm::TOptionForm(QWidget* owner) : QDialog(owner) {
  setObjectName("OptionForm");
  setWindowTitle("Tintwell Options");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  BuildControls();
  FormCreate();
}

void TOptionForm::BuildControls() {
  auto* options = new QGroupBox(this);
  options->setObjectName("GroupBox1");
  cbShowCNames = MakeCheckBox(options, "cbShowCNames", "Show Color Names in Color Combobox");
  cbCopyColor2Cl = MakeCheckBox(options, "cbCopyColor2Cl", "Copy Color automatically to Clipboard");
  cbRowSelect = MakeCheckBox(options, "cbRowSelect", "Row select in Listview CLE");
  rgEscapeButton = new QGroupBox(" Function of Escape Button ", options);
  rgEscapeButton->setObjectName("rgEscapeButton");
  auto* escapeItems = new QVBoxLayout(rgEscapeButton);
  // The order is the stored value: item 1 makes FormKeyUp close the window and item 2 sends it to
  // the tray. The loop below runs over EscapeItems, so this array needs a caption for each of its
  // buttons.
  const char* escapeCaptions[] = {"No Task", "Close Tintwell", "Send Tintwell to the System Tray"};
  for (std::size_t item = 0; item < EscapeItems.size(); ++item) {
    EscapeItems[item] = new QRadioButton(escapeCaptions[item], rgEscapeButton);
    EscapeItems[item]->setObjectName(QString("rgEscapeButtonItem%1").arg(item));
    escapeItems->addWidget(EscapeItems[item]);
  }
  auto* optionLines = new QVBoxLayout(options);
  for (QWidget* line : {static_cast<QWidget*>(cbShowCNames), static_cast<QWidget*>(cbCopyColor2Cl),
                        static_cast<QWidget*>(cbRowSelect), static_cast<QWidget*>(rgEscapeButton)})
    optionLines->addWidget(line);

  auto* folders = new QGroupBox(this);
  folders->setObjectName("GroupBox2");
  cbPortable = MakeCheckBox(folders, "cbPortable", "Portable");
  Label1 = MakeFolderLine(folders, "Label1");
  Label2 = MakeFolderLine(folders, "Label2");
  btnOpenConfigDir = MakePushButton(folders, "btnOpenConfigDir", "Open Config Directory");
  btnOpenProgramDir = MakePushButton(folders, "btnOpenProgramDir", "Open Program Directory");
  auto* folderButtons = new QHBoxLayout;
  folderButtons->addWidget(btnOpenConfigDir);
  folderButtons->addWidget(btnOpenProgramDir);
  auto* folderLines = new QVBoxLayout(folders);
  folderLines->addWidget(cbPortable);
  folderLines->addWidget(Label1);
  folderLines->addWidget(Label2);
  folderLines->addLayout(folderButtons);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("Panel1");
  btnOK = MakePushButton(bottom, "btnOK", "OK");
  btnOK->setDefault(true);
  BitBtn2 = MakePushButton(bottom, "BitBtn2", "Cancel");
  auto* results = new QHBoxLayout(bottom);
  results->addStretch();
  results->addWidget(btnOK);
  results->addWidget(BitBtn2);

  auto* form = new QVBoxLayout(this);
  form->addWidget(options);
  form->addWidget(folders);
  form->addWidget(bottom);

  // The globals are set before accept() ends the dialog, so whoever opened it finds the new
  // values. It closes even when the portable switch could not be written.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    btnOKClick();
    accept();
  });
  // Cancel leaves the globals as they were, since the controls are read only in btnOKClick.
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnOpenConfigDir, &QPushButton::clicked, this, [this] { btnOpenConfigDirClick(); });
  connect(btnOpenProgramDir, &QPushButton::clicked, this, [this] { btnOpenProgramDirClick(); });
}

void TOptionForm::FormCreate() {
  // The place the settings remember is still written when the dialog goes,
  // but it opens over the main window, where the user is looking.
  OpenOverOwner(*this);
  // Kept so that btnOKClick can go back to this mode when the switch file cannot be written.
  PortableOnOpen = PortableMode;
  cbCopyColor2Cl->setChecked(lAuto);
  cbShowCNames->setChecked(ShowColorNames);
  cbPortable->setChecked(PortableMode);
  SetEscapeItemIndex(iEscapeButton);
  cbRowSelect->setChecked(RowSelect);
  Label1->setText(QString::fromStdString("Config Directory: " + ConfigDir));
  Label2->setText(QString::fromStdString("Program Directory: " + ProgramFolder()));
}

// Gives the position of the ticked item, or -1 when none is ticked, which happens after
// SetEscapeItemIndex got an index outside the items.
int TOptionForm::EscapeItemIndex() const {
  for (std::size_t item = 0; item < EscapeItems.size(); ++item)
    if (EscapeItems[item]->isChecked()) return static_cast<int>(item);
  return -1;
}

// With index 1 the second button is ticked and the others cleared. With index 7 no button matches
// and all stay clear, so OK without a choice then stores -1 in iEscapeButton.
void TOptionForm::SetEscapeItemIndex(int index) {
  // Exclusive buttons cannot all be cleared one by one, so the group lets go
  // while an index outside the items (a hand-edited file) clears them.
  for (QRadioButton* item : EscapeItems) item->setAutoExclusive(false);
  for (std::size_t item = 0; item < EscapeItems.size(); ++item)
    EscapeItems[item]->setChecked(static_cast<int>(item) == index);
  // Exclusiveness comes back only after the states are set; from then on a click on one item
  // clears the others again.
  for (QRadioButton* item : EscapeItems) item->setAutoExclusive(true);
}

void TOptionForm::btnOKClick() {
  lAuto = cbCopyColor2Cl->isChecked();
  ShowColorNames = cbShowCNames->isChecked();
  PortableMode = cbPortable->isChecked();
  iEscapeButton = EscapeItemIndex();
  RowSelect = cbRowSelect->isChecked();
  // The switch goes to PortableIniFile, not to the settings file in IniFileName. If the dialog
  // opened with false, the user ticked the box and the write fails, PortableMode returns to false
  // while the other four options keep their new values.
  if (!WriteIniBool("options", "portable", PortableMode, PortableIniFile)) {
    ThePrompter().Message("Error", "You do not have write permission for this folder",
                          QMessageBox::Critical, QMessageBox::Ok);
    // The switch file still names the old mode, and so will the next start:
    // the flag goes back to it, so nobody offers a restart into a mode that
    // would not come.
    PortableMode = PortableOnOpen;
  }
}

// Stores the position of the window frame, as x() and y() include the frame. These are the
// dialog's own keys in the settings file in use for this run.
void TOptionForm::FormDeactivate() {
  TIniFile ini(IniFileName);
  ini.BeginUpdate();
  ini.WriteInteger("SetWindow", "Top", y());
  ini.WriteInteger("SetWindow", "Left", x());
  ini.EndUpdate();
}

// OK, Cancel, Esc and the close button all end in done(), so this one place covers them. The
// position is taken before the base class hides the dialog.
void TOptionForm::done(int result) {
  FormDeactivate();
  QDialog::done(result);
}

void TOptionForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Activation also changes when the dialog gains it or is already hidden; only a visible dialog
  // that has just lost it stores its place.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
    FormDeactivate();
}

// Building the address with fromLocalFile keeps folder names with spaces or special characters
// intact. When the launcher reports failure, the user sees the folder that would not open.
void TOptionForm::OpenFolder(const std::string& folder) {
  if (TheLauncher().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(folder)))) return;
  ThePrompter().Message("Error", QString::fromStdString("Cannot open Folder\r\n" + folder),
                        QMessageBox::Critical, QMessageBox::Ok);
}

void TOptionForm::btnOpenConfigDirClick() { OpenFolder(ConfigDir); }

void TOptionForm::btnOpenProgramDirClick() { OpenFolder(ProgramFolder()); }

}  // namespace tintwell
