#pragma once

// Whether the captions of a window read whole: every visible button, label,
// group title and tab at least as wide as its text needs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace tintwell::testing {

// `checkedApart` takes the buttons a caller checks in a way of its own
// (returning true); the others must be at least as wide as their size hint.
inline void ExpectVisibleCaptionsFit(
    QWidget& window, const QString& where,
    const std::function<bool(QAbstractButton&)>& checkedApart = {}) {
  QCoreApplication::processEvents();
  SCOPED_TRACE(where.toStdString());
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    if (auto* tool = qobject_cast<QToolButton*>(button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
      continue;
    if (checkedApart && checkedApart(*button)) continue;
    const std::string name = button->objectName().toStdString();
    if (qobject_cast<QPushButton*>(button) == nullptr) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << name;
      continue;
    }
    // The text and its icon, with the style's 8 px each side clear of the
    // border; the style's least width for short captions does not count.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + icon + 16)
        << name;
  }
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
    // A path shows whole in its hint.
    if (label->toolTip() == label->text()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
  }
  for (QGroupBox* group : window.findChildren<QGroupBox*>()) {
    if (!group->isVisible()) continue;
    EXPECT_GE(group->width(), group->minimumSizeHint().width())
        << group->objectName().toStdString();
  }
  for (QTabBar* tabs : window.findChildren<QTabBar*>()) {
    if (!tabs->isVisible()) continue;
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i)) continue;
      EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
          << tabs->tabText(i).toStdString();
    }
  }
}

}  // namespace tintwell::testing
