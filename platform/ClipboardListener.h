#pragma once

// Tells its owner whenever the system clipboard's content changes, whether
// this program or another one changed it. Created after the application
// object; while no application object exists it stays inert.

#include <QMetaObject>
#include <functional>

namespace tintwell {

class TClipboardListener {
 public:
  TClipboardListener();
  ~TClipboardListener();
  TClipboardListener(const TClipboardListener&) = delete;
  TClipboardListener& operator=(const TClipboardListener&) = delete;

  // Called with the listener after each change of the clipboard.
  std::function<void(TClipboardListener*)> OnClipboardChange;

  bool Listening() const { return static_cast<bool>(connection_); }

 private:
  QMetaObject::Connection connection_;
};

}  // namespace tintwell
