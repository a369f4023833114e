#include "main_window/WindowPlacement.h"

#include <QApplication>
#include <QWidget>

namespace tintwell {

QWidget* TopLevelForm(const char* formName) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String(formName)) return window;
  return nullptr;
}

QPoint PlaceBesidePosition(const QRect& main, const QSize& placed, const QSize& screen,
                           bool keepOnScreen) {
  int left = main.x() + main.width() + 2;
  if (main.x() + main.width() + placed.width() > screen.width())
    left = main.x() - placed.width() - 6;
  int top = main.y();
  if (keepOnScreen && top + placed.height() > screen.height())
    top = screen.height() - placed.height() - 70;
  return {left, top};
}

}  // namespace tintwell
