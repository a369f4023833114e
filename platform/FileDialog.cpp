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
  if (kind_ == TFileDialogRequest::Kind::Save) {
    // Whatever dialog answered, a saved name carries its filter's extension.
    QString extension = FilterExtension(Filter, FilterIndex);
    if (extension.isEmpty()) extension = DefaultExt;
    FileName = WithExtension(FileName, extension);
    if (!Files.isEmpty()) Files.front() = WithExtension(Files.front(), extension);
  }
  return true;
}

}  // namespace tintwell
