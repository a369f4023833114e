#pragma once

// A single-line edit that shows it is the place to type: its text turns
// ActiveColor while the mouse is over it or it has the focus, and with the
// focus its background turns ActiveBackGroundColor. Colours that other code
// sets on it (palette text and base) become its normal colours, which it
// restores once it has neither the focus nor the mouse.

#include <QColor>
#include <QLineEdit>

namespace tintwell {

class TActiveEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TActiveEdit(QWidget* parent = nullptr);

  QColor ActiveColor = QColor(255, 0, 0);
  QColor ActiveBackGroundColor;

  QColor NormalFontColor() const { return normalFontColor_; }
  QColor NormalColor() const { return normalColor_; }
  bool MouseInside() const { return mouseInside_; }

  void Activate();
  void Deactivate();

  // Marks the text as one that cannot be read: it shows in ErrorColor,
  // whatever the focus and the mouse, until the mark is cleared.
  QColor ErrorColor = QColor(255, 0, 0);
  void SetUnreadable(bool unreadable);
  bool Unreadable() const { return unreadable_; }

 protected:
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ApplyColors(const QColor& font, const QColor& background);

  QColor normalFontColor_;
  QColor normalColor_;
  bool highlightOnFocus_ = true;
  bool highlightOnHover_ = true;
  bool mouseInside_ = false;
  bool unreadable_ = false;
  bool updating_ = false;
};

}  // namespace tintwell
