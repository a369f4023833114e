#pragma once

// A horizontal track that selects one integer along a colour gradient: the
// base of the colour pickers and the alpha slider. Its change signal follows
// one rule the main window's handlers rely on: it fires on every change of
// the value, whether the user or the program made it, and never when a write
// leaves the value as it was.

#include <QColor>
#include <QString>
#include <QWidget>

namespace tintwell {

class TColorTrackBar : public QWidget {
  Q_OBJECT

 public:
  TColorTrackBar(int maximum, QWidget* parent);

  int Position() const { return position_; }
  // Clamps to 0..Maximum(); raises Change only when the value moves.
  void SetPosition(int position);
  int Maximum() const { return maximum_; }

  // The tooltip shown while no explicit tooltip is set; "%value" and "%v"
  // stand for the value.
  QString HintFormat() const { return hintFormat_; }
  void SetHintFormat(const QString& format) { hintFormat_ = format; }
  QString FormattedHint() const;

  QSize sizeHint() const override { return {200, 22}; }

 signals:
  void Change();
  void MouseUp(Qt::MouseButton button);
  // The release of a key that steps the value: the end of a keyboard
  // gesture, as MouseUp ends one of the mouse.
  void StepKeyUp();

 protected:
  // The colour the track shows at a fraction 0..1 of its length.
  virtual QColor GradientColor(double fraction) const = 0;
  // Repaints after a change of something the gradient depends on.
  void GradientChanged() { update(); }

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect TrackRect() const;
  int PositionAtX(int x) const;

  int maximum_;
  int position_ = 0;
  QString hintFormat_;
  bool dragging_ = false;
};

}  // namespace tintwell
