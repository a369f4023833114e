/*
 * Stores numbers on controls as Qt dynamic properties, so a control needs no subclass to carry
 * them. Setting an image number also changes a button's picture when the number is one of those
 * mapped here.
 */
#include "main_window/ControlTags.h"

#include <QAbstractButton>
#include <QObject>
#include <QVariant>
#include <optional>

#include "platform/ButtonImages.h"

namespace tintwell {

int Tag(const QObject* object) { return object ? object->property("Tag").toInt() : 0; }
void SetTag(QObject* object, int tag) { object->setProperty("Tag", tag); }
int ImageIndex(const QObject* object) {
  // Null gives -1, but an object that was never given a number reads as 0.
  return object ? object->property("ImageIndex").toInt() : -1;
}

namespace {

// The images of the form's image list that buttons switch between.
std::optional<TButtonImage> ImageListImage(int index) {
  switch (index) {
    case 4:
      return TButtonImage::ShowAll;
    case 5:
      return TButtonImage::HideAll;
    case 59:
      return TButtonImage::Grow;
    case 60:
      return TButtonImage::Shrink;
    default:
      return std::nullopt;
  }
}

}  // namespace

void SetImageIndex(QObject* object, int index) {
  object->setProperty("ImageIndex", index);
  const auto image = ImageListImage(index);
  // An unmapped number is still stored; the button just keeps its present picture.
  if (auto* button = qobject_cast<QAbstractButton*>(object); button && image)
    SetButtonImage(button, *image);
}

}  // namespace tintwell
