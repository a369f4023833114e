/*
 * Connects to the clipboard's dataChanged signal on construction and forwards each signal to
 * OnClipboardChange, if set.
 */
#include "platform/ClipboardListener.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tintwell {

TClipboardListener::TClipboardListener() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  connection_ = QObject::connect(clipboard, &QClipboard::dataChanged, [this] {
    if (OnClipboardChange) OnClipboardChange(this);
  });
}

TClipboardListener::~TClipboardListener() {
  // The lambda captures this, so the connection must not outlive the object.
  if (connection_) QObject::disconnect(connection_);
}

}  // namespace tintwell
