/*
 * Switches a line edit between its normal and highlighted look by rewriting its palette. Focus and
 * hover events choose Activate or Deactivate, and both paint through ApplyColors. The updating_
 * flag separates those writes from palette changes made elsewhere, which changeEvent records as
 * the new normal colours.
 */
#include "platform/ActiveCtrls.h"

#include <QEvent>

namespace tintwell {

TActiveEdit::TActiveEdit(QWidget* parent) : QLineEdit(parent) {
  ActiveBackGroundColor = palette().color(QPalette::Base);
  normalFontColor_ = palette().color(QPalette::Text);
  normalColor_ = palette().color(QPalette::Button);
  Deactivate();
}

void TActiveEdit::ApplyColors(const QColor& font, const QColor& background) {
  // setPalette delivers PaletteChange before it returns, so without the flag changeEvent would
  // store the highlight as the normal colours.
  updating_ = true;
  QPalette colours = palette();
  colours.setColor(QPalette::Text, unreadable_ ? ErrorColor : font);
  colours.setColor(QPalette::Base, background);
  setPalette(colours);
  updating_ = false;
}

void TActiveEdit::Activate() {
  const bool focused = highlightOnFocus_ && hasFocus();
  // Hover alone keeps the current background; only focus brings in ActiveBackGroundColor.
  ApplyColors(ActiveColor, focused ? ActiveBackGroundColor : palette().color(QPalette::Base));
}

void TActiveEdit::Deactivate() { ApplyColors(normalFontColor_, normalColor_); }

void TActiveEdit::SetUnreadable(bool unreadable) {
  if (unreadable == unreadable_) return;
  unreadable_ = unreadable;
  const bool active = (highlightOnFocus_ && hasFocus()) || (highlightOnHover_ && mouseInside_);
  if (active)
    Activate();
  else
    Deactivate();
}

void TActiveEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && !updating_) {
    normalColor_ = palette().color(QPalette::Base);
    normalFontColor_ = palette().color(QPalette::Text);
  }
}

void TActiveEdit::enterEvent(QEnterEvent* event) {
  mouseInside_ = true;
  if (highlightOnHover_) Activate();
  QLineEdit::enterEvent(event);
}

void TActiveEdit::leaveEvent(QEvent* event) {
  mouseInside_ = false;
  // A focused edit stays highlighted when the mouse leaves; focusOutEvent handles the mirror case.
  if (!(highlightOnFocus_ && hasFocus())) Deactivate();
  QLineEdit::leaveEvent(event);
}

void TActiveEdit::focusInEvent(QFocusEvent* event) {
  if (highlightOnFocus_) Activate();
  QLineEdit::focusInEvent(event);
}

void TActiveEdit::focusOutEvent(QFocusEvent* event) {
  if (!(mouseInside_ && highlightOnHover_)) Deactivate();
  QLineEdit::focusOutEvent(event);
}

}  // namespace tintwell
