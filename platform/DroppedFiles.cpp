/*
 * Picks the local paths out of dragged data; the drag and drop handlers share that one test, so
 * they accept the same data.
 */
#include "platform/DroppedFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tintwell {

QStringList DroppedLocalFiles(const QMimeData* data) {
  QStringList files;
  // Null data gives an empty list, so neither handler accepts the event.
  if (data == nullptr) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.append(url.toLocalFile());
  return files;
}

void AcceptFileDrag(QDragEnterEvent* event) {
  if (!DroppedLocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

QStringList TakeDroppedFiles(QDropEvent* event) {
  const QStringList files = DroppedLocalFiles(event->mimeData());
  if (!files.isEmpty()) event->acceptProposedAction();
  return files;
}

}  // namespace tintwell
