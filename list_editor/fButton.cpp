/*
 * Draws a push button whose text can wrap, and works out the height that text needs. The stored
 * text keeps CR for a break; Caption() and SetCaption() translate it to and from "~", while
 * ShownText() prepares it for both measuring and painting, so the two agree.
 */
#include "list_editor/fButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace tintwell {

namespace {

constexpr int kTextMargin = 6;

}  // namespace

TfButton::TfButton(QWidget* parent) : QPushButton(parent) {}

void TfButton::SetMultiline(bool multiline) {
  if (multiline == multiline_) return;
  multiline_ = multiline;
  updateGeometry();
  update();
}

QString TfButton::Caption() const {
  QString caption = text();
  caption.replace(QChar(u'\r'), QChar(u'~'));
  return caption;
}

void TfButton::SetCaption(const QString& caption) {
  // An unchanged caption skips setText(), and the closing SetMultiline() call still switches a
  // single-line button over.
  if (caption != Caption()) {
    multiline_ = true;
    QString stored = caption;
    stored.replace(QChar(u'~'), QChar(u'\r'));
    setText(stored);
    update();
  }
  SetMultiline(true);
}

QString TfButton::ShownText() const {
  QString shown = text();
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QChar(u'\r'), QChar(u'\n'));
  // A single-line button joins the parts with spaces.
  if (!multiline_) shown.replace(QChar(u'\n'), QChar(u' '));
  return shown;
}

QSize TfButton::sizeHint() const {
  const QSize base = QPushButton::sizeHint();
  if (!multiline_) return base;
  return {base.width(), heightForWidth(width())};
}

int TfButton::heightForWidth(int width) const {
  // The text wraps within the width less both margins, but never under 40: a width of 100 gives
  // 88, a width of 30 gives 40.
  const QRect bounds =
      fontMetrics().boundingRect(QRect(0, 0, std::max(width - 2 * kTextMargin, 40), 10000),
                                 Qt::AlignCenter | Qt::TextWordWrap, ShownText());
  return std::max(
      {QPushButton::sizeHint().height(), minimumHeight(), bounds.height() + 2 * kTextMargin});
}

void TfButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style draws the button without its text, which is painted below with wrapping.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRect area = rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
  const int flags = Qt::AlignCenter | (multiline_ ? Qt::TextWordWrap : Qt::TextSingleLine);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(area, flags, ShownText());
}

}  // namespace tintwell
