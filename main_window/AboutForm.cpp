/*
 * Builds the modest About dialog: two tabs of product and toolkit details over an OK button. The
 * constructor creates the widgets first, one builder method for each tab, and then calls
 * FormCreate(), which fills in the labels. The buttons on the tabs hand a web or mail address to
 * the desktop launcher, and OK closes the dialog. Every widget has a parent within the dialog, so
 * Qt deletes them all with it.
 */
#include "main_window/AboutForm.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtGlobal>

#include "main_window/WindowPlacement.h"
#include "platform/Launcher.h"

namespace tintwell {

namespace {

// Shown in the title and the version label, and also sent in the subject of the contact mail, so
// one change here updates all three.
constexpr const char* kProductVersion = "5.0";
constexpr const char* kToolkitWebsite = "https://www.qt.io/";

#if defined(__clang__)
// Clang is tested first because it defines __GNUC__ too and would otherwise be reported as GCC.
// The version macro is a string literal, which the compiler joins to the text before it.
constexpr const char* kCompilerLine = "Compiler: Clang " __clang_version__;
constexpr const char* kCompilerWebsite = "https://clang.llvm.org/";
#elif defined(__GNUC__)
constexpr const char* kCompilerLine = "Compiler: GCC " __VERSION__;
constexpr const char* kCompilerWebsite = "https://gcc.gnu.org/";
#else
constexpr const char* kCompilerLine = "Compiler: C++20";
constexpr const char* kCompilerWebsite = "https://isocpp.org/";
#endif

// Both texts are HTML, since ReadOnlyText() passes them to setHtml(); a literal "<" or "&" in them
// must be escaped.
constexpr const char* kPurposeText =
    "<p><b>Tintwell</b> is a small but powerful Linux program to extract colors from your "
    "screen with its built-in <b>magnifying glass</b> or <b>color picker</b>. </p>"
    "<p>It can copy colors as <b>Hex</b>, <b>Decimal</b>, <b>RGB</b>, <b>OKLCH</b>, <b>CMYK</b> "
    "or <b>HSV</b> values and save colors to a stack for later use. </p>"
    "<p>You can create <b>your own</b> color lists, remove duplicate colors, edit names, and "
    "sort colors.</p>";

constexpr const char* kToolsText =
    "<p>Tintwell is written in C++20 and built with CMake. Its windows and controls come from "
    "the Qt widget toolkit; its HTML, CSS, SVG and Markdown rendering library is its own.</p>";

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QLabel* GreyLabel(QWidget* parent, const char* name, bool italic) {
  auto* label = Named(new QLabel(parent), name);
  // Works on a copy of the label's palette and changes only the text colour, so the other colours
  // stay those of the theme. The label has no text until FormCreate() sets it.
  QPalette grey = label->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  label->setPalette(grey);
  if (italic) {
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
  }
  return label;
}

QTextEdit* ReadOnlyText(QWidget* parent, const char* name, const char* html) {
  auto* text = Named(new QTextEdit(parent), name);
  // Read-only stops editing, but the text can still be selected and copied.
  text->setReadOnly(true);
  text->setFrameShape(QFrame::NoFrame);
  text->setHtml(html);
  return text;
}

void OpenAddress(const QUrl& url) {
  // The desktop's answer changes nothing here: there is no other way to offer.
  TheLauncher().OpenUrl(url);
}

}  // namespace

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner) {
  setObjectName("AboutForm");
  setWindowTitle("About");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  OpenOverOwner(*this);
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  BuildProductTab();
  BuildToolsTab();

  auto* bottom = Named(new QWidget(this), "Panel1");
  BtnOK = Named(new QPushButton("OK", bottom), "BtnOK");
  // Enter presses this button, which accepts the dialog; Escape closes it through QDialog's own
  // handling.
  BtnOK->setDefault(true);
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->addStretch();
  bottomRow->addWidget(BtnOK);
  auto* form = new QVBoxLayout(this);
  // The stretch factor gives extra height to the tabs, while the button row keeps its own height.
  form->addWidget(PageControl1, 1);
  form->addWidget(bottom);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  resize(460, 420);
  // Has to come after both builders, because it writes to labels on both tabs.
  FormCreate();
}

void TAboutForm::BuildProductTab() {
  TabSheet1 = Named(new QWidget(PageControl1), "TabSheet1");
  PageControl1->addTab(TabSheet1, "Tintwell");
  BCLabel1 = Named(new QLabel(TabSheet1), "BCLabel1");
  QFont title = BCLabel1->font();
  title.setPointSize(20);
  title.setBold(true);
  BCLabel1->setFont(title);
  BCLabel1->setAlignment(Qt::AlignCenter);
  // The label takes ownership of the effect in setGraphicsEffect().
  auto* shadow = new QGraphicsDropShadowEffect(BCLabel1);
  shadow->setOffset(2, 2);
  shadow->setBlurRadius(4);
  BCLabel1->setGraphicsEffect(shadow);
  RichMemo2 = ReadOnlyText(TabSheet1, "RichMemo2", kPurposeText);
  Label2 = GreyLabel(TabSheet1, "Label2", false);
  Label4 = GreyLabel(TabSheet1, "Label4", false);
  Label5 = GreyLabel(TabSheet1, "Label5", false);
  Button1 = Named(new QPushButton("Visit Website", TabSheet1), "Button1");
  // The tooltip lets the user see the address before opening it. It uses the same constant as the
  // click handler, so the two cannot differ.
  Button1->setToolTip(kProjectWebsite);
  Button2 = Named(new QPushButton("Contact Author", TabSheet1), "Button2");
  Button2->setToolTip(kProjectMail);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* lines = new QVBoxLayout(TabSheet1);
  lines->addWidget(BCLabel1);
  // The description takes the spare height, so the labels and buttons stay together at the bottom
  // of the tab.
  lines->addWidget(RichMemo2, 1);
  for (QLabel* label : {Label2, Label4, Label5}) lines->addWidget(label);
  lines->addLayout(buttons);
  // Passing the form as context ends the connection when the form is destroyed, so the captured
  // pointer is not used afterwards.
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TAboutForm::BuildToolsTab() {
  TabSheet2 = Named(new QWidget(PageControl1), "TabSheet2");
  PageControl1->addTab(TabSheet2, "Software");
  Label6 = GreyLabel(TabSheet2, "Label6", true);
  Label7 = GreyLabel(TabSheet2, "Label7", true);
  RichMemo1 = ReadOnlyText(TabSheet2, "RichMemo1", kToolsText);
  Button3 = Named(new QPushButton("Qt Website", TabSheet2), "Button3");
  Button3->setToolTip(kToolkitWebsite);
  Button4 = Named(new QPushButton("Compiler Website", TabSheet2), "Button4");
  // This address follows the compiler chosen by the preprocessor above, so the button matches the
  // compiler named on this tab.
  Button4->setToolTip(kCompilerWebsite);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  auto* lines = new QVBoxLayout(TabSheet2);
  lines->addWidget(Label6);
  lines->addWidget(Label7);
  lines->addWidget(RichMemo1, 1);
  lines->addLayout(buttons);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TAboutForm::FormCreate() {
  const QString version = kProductVersion;
  BCLabel1->setText("Tintwell " + version);
  Label2->setText("Product Name: Tintwell");
  Label4->setText("Version: " + version);
  Label5->setText("Copyright \u00A9 the Tintwell project");
  // qVersion() gives the version of the Qt library loaded at run time, which can differ from the
  // one the program was built against. The compiler line below is fixed at build time.
  Label6->setText(QString("Development environment: Qt ") + qVersion());
  Label7->setText(kCompilerLine);
  PageControl1->setCurrentIndex(0);
}

void TAboutForm::Button1Click() { OpenAddress(QUrl(kProjectWebsite)); }

void TAboutForm::Button2Click() {
  // The subject is added as a query item rather than pasted into the string, so QUrl takes care of
  // encoding it. With version 5.0 the mail program receives the subject "Tintwell 5.0", its space
  // encoded in the address.
  QUrl mail(QString("mailto:") + kProjectMail);
  QUrlQuery subject;
  subject.addQueryItem("subject", QString("Tintwell ") + kProductVersion);
  mail.setQuery(subject);
  OpenAddress(mail);
}

void TAboutForm::Button3Click() { OpenAddress(QUrl(kToolkitWebsite)); }

void TAboutForm::Button4Click() { OpenAddress(QUrl(kCompilerWebsite)); }

}  // namespace tintwell
