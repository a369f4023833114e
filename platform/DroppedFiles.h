#pragma once

// Files dragged onto a window from the desktop: only local files count.

#include <QStringList>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;

namespace tintwell {

QStringList DroppedLocalFiles(const QMimeData* data);
// Accepts a drag that carries at least one local file.
void AcceptFileDrag(QDragEnterEvent* event);
// The local files of a drop, which is then accepted; empty (and the drop
// left alone) when it carries none.
QStringList TakeDroppedFiles(QDropEvent* event);

}  // namespace tintwell
