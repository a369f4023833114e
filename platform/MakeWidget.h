#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace tintwell {

// A child widget placed at its design geometry and named as the form names
// it, so tests and handlers find it with findChild; a caption is set on
// widgets that take text.
template <class W>
W* Make(QWidget* parent, const char* name, const QRect& geometry, const QString& caption = {}) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  if constexpr (requires { widget->setText(caption); }) {
    if (!caption.isEmpty()) widget->setText(caption);
  }
  return widget;
}

}  // namespace tintwell
