// The program body: the application object, the permanent windows in their
// order, and the event loop. Settings are named after the executable, so the
// application sets no name of its own.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/TerminationSignals.h"
#include "list_editor/EditListForm.h"
#include "main_window/MainForm.h"
#include "main_window/ModuleForm.h"
#include "main_window/newformunit.h"
#include "platform/StartupFatalGuard.h"

namespace {

constexpr char kUsage[] =
    "usage: tintwell [--help]\n"
    "Starts Tintwell, the colour picker, on the X11 or Wayland display. It reads and\n"
    "writes its settings in $XDG_CONFIG_HOME/tintwell/tintwell.ini (~/.config when\n"
    "unset), or beside the executable when tw_portable.ini there sets Portable=1.\n"
    "Qt's own options, such as -platform offscreen, are taken as well.\n";

// Answered before the application object, which would need a display.
bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Picking outside our own windows needs X11; a Wayland session runs us on
  // XWayland, and on Wayland itself where there is no XWayland to start on.
  if (qgetenv("XDG_SESSION_TYPE") == "wayland" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");

  // No display to reach ends the program with Qt's message and status 1.
  std::optional<tintwell::TStartupFatalGuard> fatalGuard(std::in_place);
  QApplication app(argc, argv);
  fatalGuard.reset();
  app.setQuitOnLastWindowClosed(false);

  // The main window first: its start-up has run before the other windows exist.
  auto mainForm = std::make_unique<tintwell::TMainForm>();
  auto newListForm = std::make_unique<tintwell::TNewListForm>(*mainForm);
  auto editListForm = std::make_unique<tintwell::TEditListForm>(*mainForm);
  auto moduleForm = std::make_unique<tintwell::TModuleForm>(*mainForm);
  QObject::connect(mainForm.get(), &tintwell::TMainForm::Closed, &app, &QApplication::quit);
  tintwell::RouteTerminationSignals([&mainForm] {
    // A signal ends the program without a question, which nobody may be there
    // to answer, and even where the window would stay open.
    if (!mainForm->CloseUnasked()) QCoreApplication::quit();
  });

  mainForm->show();
  const int result = app.exec();

  // Last created, first freed: the main window writes its settings last.
  moduleForm.reset();
  editListForm.reset();
  newListForm.reset();
  mainForm.reset();
  return result;
}
