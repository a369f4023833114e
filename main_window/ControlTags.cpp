#include "main_window/ControlTags.h"

#include <QObject>
#include <QVariant>

namespace tintwell {

int Tag(const QObject* object) { return object ? object->property("Tag").toInt() : 0; }
void SetTag(QObject* object, int tag) { object->setProperty("Tag", tag); }
int ImageIndex(const QObject* object) {
  return object ? object->property("ImageIndex").toInt() : -1;
}
void SetImageIndex(QObject* object, int index) { object->setProperty("ImageIndex", index); }

}  // namespace tintwell
