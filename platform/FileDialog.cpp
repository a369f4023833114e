#include "platform/FileDialog.h"

#include <QWidget>

namespace tintwell {

TFileDialog::TFileDialog(TFileDialogRequest::Kind kind, QObject* parent)
    : QObject(parent), kind_(kind) {}

bool TFileDialog::Execute() {
  TFileDialogRequest request;
  request.kind = kind_;
  request.title = Title;
  request.initialDir = InitialDir;
  request.fileName = FileName;
  request.filter = Filter;
  request.filterIndex = FilterIndex;
  request.defaultExt = DefaultExt;
  request.allowMultiSelect = AllowMultiSelect;
  request.overwritePrompt = OverwritePrompt;
  // A dialog owned by a window is that window's.
  request.asker = qobject_cast<QWidget*>(parent());
  if (!ThePrompter().RunFileDialog(request)) return false;
  FileName = request.fileName;
  Files = request.files;
  FilterIndex = request.filterIndex;
  // Whatever dialog answered, a typed name without extension is the file of
  // the chosen filter's, as the dialog would have taken it.
  FileName = DialogFileName(FileName, kind_, Filter, FilterIndex, DefaultExt);
  if (!Files.isEmpty())
    Files.front() = DialogFileName(Files.front(), kind_, Filter, FilterIndex, DefaultExt);
  return true;
}

}  // namespace tintwell
