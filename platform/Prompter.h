#pragma once

// Every message box, input query and file dialog of the program goes through
// the installed Prompter, so tests can answer them with a script and read
// back what was shown. Each is asked on behalf of a window: the box belongs
// to that window and opens above it, also when the window stays on top.

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace tintwell {

// What a file dialog is asked to show, and what the user chose.
struct TFileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  QString title;
  QString initialDir;
  QString fileName;  // proposed name in, chosen path out
  // Pairs of description and patterns joined by "|", as "Lists|*.kll|All|*".
  QString filter;
  int filterIndex = 1;  // 1-based; the chosen filter comes back here
  QString defaultExt;   // added to a typed name without extension (no dot)
  bool allowMultiSelect = false;
  bool overwritePrompt = false;
  QStringList files;         // every chosen path (for multi-select)
  QWidget* asker = nullptr;  // the window that asks; see AskingWindow
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal message box; the button pressed (the escape button when closed).
  virtual QMessageBox::StandardButton Message(
      const QString& caption, const QString& text, QMessageBox::Icon icon,
      QMessageBox::StandardButtons buttons,
      QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
      QWidget* asker = nullptr) = 0;
  // One line of text; false when cancelled (value then unchanged).
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value,
                          QWidget* asker = nullptr) = 0;
  // False when cancelled; otherwise fileName, files and filterIndex are set.
  virtual bool RunFileDialog(TFileDialogRequest& request) = 0;
};

// The prompter in use: the installed one, else the real dialogs.
Prompter& ThePrompter();
// Installs a prompter (nullptr for the real dialogs); returns the previous one.
Prompter* InstallPrompter(Prompter* prompter);

// Installs a prompter for the lifetime of the scope.
class TScopedPrompter {
 public:
  explicit TScopedPrompter(Prompter& prompter) : previous_(InstallPrompter(&prompter)) {}
  ~TScopedPrompter() { InstallPrompter(previous_); }
  TScopedPrompter(const TScopedPrompter&) = delete;
  TScopedPrompter& operator=(const TScopedPrompter&) = delete;

 private:
  Prompter* previous_;
};

// The window a box is asked on behalf of: the asker given, else the window of
// the innermost TAskingWindowScope, else none (the active window then).
QWidget* AskingWindow(QWidget* asker);

// While it lives, boxes asked for without a window are the window's: code a
// window's handler calls shows its boxes above that window.
class TAskingWindowScope {
 public:
  explicit TAskingWindowScope(QWidget& window);
  ~TAskingWindowScope();
  TAskingWindowScope(const TAskingWindowScope&) = delete;
  TAskingWindowScope& operator=(const TAskingWindowScope&) = delete;

 private:
  QWidget* previous_;
};

// The parent a box asked on behalf of `asker` gets: the asking window when it
// is shown, else the active window (a box transient for a hidden window may
// open unseen below a window that stays on top).
QWidget* BoxParent(QWidget* asker);
// Gives a box or dialog the flags that open it above its parent.
void OpenAboveParent(QWidget& box);

// How a message box shows a message: each line end (CR LF, LF CR, or a bare
// CR or LF) is one line break. The message itself keeps its own line ends.
QString MessageDisplayText(const QString& text);

// Turns "Lists|*.kll;*.txt|All|*.*" into the Qt form "Lists (*.kll *.txt);;All (*)".
QStringList QtFilters(const QString& filter);

// The extension the filter of that 1-based index names first, without the dot
// ("kll" for "Lists|*.kll;*.txt"); empty for "*", "*.*" or no such filter. An
// index below 1 means the first filter, which a dialog then shows.
QString FilterExtension(const QString& filter, int filterIndex);
// The path with "." and the extension added when its file name has none.
QString WithExtension(const QString& path, const QString& extension);
// The path a file dialog gives for a name the user typed: a name without an
// extension takes the chosen filter's (else `defaultExt`). An open dialog
// adds it only when no file of the typed name exists, so a file that has no
// extension still opens.
QString DialogFileName(const QString& path, TFileDialogRequest::Kind kind, const QString& filter,
                       int filterIndex, const QString& defaultExt);

}  // namespace tintwell
