#include "platform/Prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QScreen>
#include <algorithm>

namespace tintwell {

namespace {

QWidget* scopedAsker = nullptr;

// Qt's open dialog refuses a typed name without extension that names no file;
// the file of the chosen filter's extension is looked for first, as a save
// dialog would have written it.
class TFilterFileDialog final : public QFileDialog {
 public:
  TFilterFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                    const TFileDialogRequest& request)
      : QFileDialog(parent, caption, folder),
        filter_(request.filter),
        defaultExt_(request.defaultExt) {}

  void accept() override {
    const QStringList chosen = selectedFiles();
    if (acceptMode() == AcceptOpen && chosen.size() == 1) {
      const int filterIndex = QtFilters(filter_).indexOf(selectedNameFilter()) + 1;
      const QString named = DialogFileName(chosen.front(), TFileDialogRequest::Kind::Open, filter_,
                                           filterIndex, defaultExt_);
      if (named != chosen.front()) selectFile(named);
    }
    QFileDialog::accept();
  }

 private:
  QString filter_;
  QString defaultExt_;
};

class QtPrompter final : public Prompter {
 public:
  QMessageBox::StandardButton Message(const QString& caption, const QString& text,
                                      QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton,
                                      QWidget* asker) override {
    QMessageBox box(icon, caption, MessageDisplayText(text), buttons, BoxParent(asker));
    OpenAboveParent(box);
    // Messages are fixed texts with file names in them, never markup.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::Cancel;
  }

  bool InputQuery(const QString& caption, const QString& prompt, QString& value,
                  QWidget* asker) override {
    QInputDialog dialog(BoxParent(asker));
    OpenAboveParent(dialog);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue();
    return true;
  }

  bool RunFileDialog(TFileDialogRequest& request) override {
    // A folder that does not exist (the dialog memory's "[none]") would be
    // taken for a file name and proposed as one.
    const bool placeExists = QFileInfo::exists(request.initialDir);
    TFilterFileDialog dialog(BoxParent(request.asker), request.title,
                             placeExists ? request.initialDir : QString(), request);
    OpenAboveParent(dialog);
    // Wide and tall enough for the size and date columns to read whole.
    const QScreen* screen = dialog.screen();
    const QSize room = screen != nullptr ? screen->availableGeometry().size() : QSize(800, 500);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(800, 500)).boundedTo(room));
    const bool saving = request.kind == TFileDialogRequest::Kind::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving                     ? QFileDialog::AnyFile
                       : request.allowMultiSelect ? QFileDialog::ExistingFiles
                                                  : QFileDialog::ExistingFile);
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtFilters(request.filter);
    // A typed name without extension takes the chosen filter's, so the open
    // dialog of that filter finds the file again; the overwrite question then
    // asks about the name actually written.
    auto followFilter = [&](const QString& chosen) {
      const QString extension = FilterExtension(request.filter, filters.indexOf(chosen) + 1);
      dialog.setDefaultSuffix(extension.isEmpty() ? request.defaultExt : extension);
    };
    if (saving) QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      const int index = request.filterIndex - 1;
      if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    // Qt would add a default suffix to every name an open dialog is given,
    // an existing file without extension included; the open dialog's own
    // accept adds it only where no such file exists.
    if (saving && !request.defaultExt.isEmpty()) dialog.setDefaultSuffix(request.defaultExt);
    if (saving) followFilter(dialog.selectedNameFilter());
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.files = dialog.selectedFiles();
    request.fileName = request.files.front();
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) request.filterIndex = chosen + 1;
    return true;
  }
};

Prompter* installed = nullptr;

}  // namespace

QWidget* AskingWindow(QWidget* asker) { return asker != nullptr ? asker : scopedAsker; }

TAskingWindowScope::TAskingWindowScope(QWidget& window) : previous_(scopedAsker) {
  scopedAsker = &window;
}

TAskingWindowScope::~TAskingWindowScope() { scopedAsker = previous_; }

QWidget* BoxParent(QWidget* asker) {
  QWidget* window = AskingWindow(asker);
  if (window != nullptr) window = window->window();
  if (window != nullptr && window->isVisible()) return window;
  return QApplication::activeWindow();
}

void OpenAboveParent(QWidget& box) {
  const QWidget* parent = box.parentWidget();
  if (parent != nullptr && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

Prompter& ThePrompter() {
  static QtPrompter real;
  return installed ? *installed : real;
}

Prompter* InstallPrompter(Prompter* prompter) {
  Prompter* previous = installed;
  installed = prompter;
  return previous;
}

QString MessageDisplayText(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') {
      shown += c;
      continue;
    }
    shown += u'\n';
    // The other half of a CR LF or LF CR pair belongs to the same break.
    const QChar pair = c == u'\r' ? u'\n' : u'\r';
    if (i + 1 < text.size() && text[i + 1] == pair) ++i;
  }
  return shown;
}

QStringList QtFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    if (patterns.trimmed() == QLatin1String("*.*")) patterns = QStringLiteral("*");
    // Qt reads the patterns from the final parentheses, so a description
    // that names its patterns gives way to the real ones.
    QString description = parts[i].trimmed();
    const qsizetype open = description.lastIndexOf(u'(');
    if (open > 0 && description.endsWith(u')')) description = description.left(open).trimmed();
    result << QStringLiteral("%1 (%2)").arg(description, patterns.trimmed());
  }
  return result;
}

QString FilterExtension(const QString& filter, int filterIndex) {
  const QStringList parts = filter.split(u'|');
  // An index before the first shows the first, as the dialog does.
  const qsizetype at = 2 * qsizetype{std::max(filterIndex, 1)} - 1;
  if (at >= parts.size()) return {};
  const QString first = parts[at].section(u';', 0, 0).trimmed();
  if (!first.startsWith(QLatin1String("*."))) return {};
  const QString extension = first.mid(2);
  const bool plain = !extension.isEmpty() && !extension.contains(u'*') &&
                     !extension.contains(u'?') && !extension.contains(u'[');
  return plain ? extension : QString();
}

QString WithExtension(const QString& path, const QString& extension) {
  if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + u'.' + extension;
}

QString DialogFileName(const QString& path, TFileDialogRequest::Kind kind, const QString& filter,
                       int filterIndex, const QString& defaultExt) {
  if (kind == TFileDialogRequest::Kind::Open && QFileInfo::exists(path)) return path;
  QString extension = FilterExtension(filter, filterIndex);
  if (extension.isEmpty()) extension = defaultExt;
  return WithExtension(path, extension);
}

}  // namespace tintwell
