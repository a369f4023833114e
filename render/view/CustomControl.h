// The control base of the library's views with a mouse-leave hook and the
// mapping of the core's cursor kinds to the toolkit's cursors.
#pragma once

#include "render/drawing/ControlBase.h"
#include "render/view/HtmlViewCore.h"

namespace lumora {

class TLumoraCustomControl : public TLumoraControlBase {
 public:
  explicit TLumoraCustomControl(QWidget* parent = nullptr);
  void SetViewCursor(TLumoraViewCursor kind);

 protected:
  virtual void DoMouseLeave() {}
  void leaveEvent(QEvent* event) override;
};

}  // namespace lumora
