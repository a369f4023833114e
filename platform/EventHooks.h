#pragma once

// Small event hooks for controls whose handlers the main window binds from
// outside: a released key, a click on a widget without a clicked signal, and
// events a control must not see.

#include <QEvent>
#include <functional>
#include <initializer_list>

class QWidget;

namespace tintwell {

// `handler` gets the Qt key code of every key released on `widget` (auto-repeat
// releases left out). Another event filter may still see the key.
void OnKeyUp(QWidget* widget, std::function<void(int key)> handler);

// `handler` runs when the left button is released over `widget`.
void OnClick(QWidget* widget, std::function<void()> handler);

// The listed events never reach `widget`.
void SwallowEvents(QWidget* widget, std::initializer_list<QEvent::Type> types);

}  // namespace tintwell
