/*
 * Turns the toolkit's leave event into an overridable hook and a cursor kind into a widget cursor,
 * so subclasses handle neither by hand.
 */
#include "render/view/CustomControl.h"

#include <QCursor>

namespace lumora {

TLumoraCustomControl::TLumoraCustomControl(QWidget* parent) : TLumoraControlBase(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void TLumoraCustomControl::SetViewCursor(TLumoraViewCursor kind) {
  switch (kind) {
    case TLumoraViewCursor::HandPoint:
      setCursor(Qt::PointingHandCursor);
      break;
    case TLumoraViewCursor::IBeam:
      setCursor(Qt::IBeamCursor);
      break;
    case TLumoraViewCursor::Cross:
      setCursor(Qt::CrossCursor);
      break;
    case TLumoraViewCursor::SizeAll:
      setCursor(Qt::SizeAllCursor);
      break;
    case TLumoraViewCursor::Default:
      // Unsetting, rather than setting an arrow, lets the widget show its parent's cursor again.
      unsetCursor();
      break;
  }
}

void TLumoraCustomControl::leaveEvent(QEvent* event) {
  TLumoraControlBase::leaveEvent(event);
  DoMouseLeave();
}

}  // namespace lumora
