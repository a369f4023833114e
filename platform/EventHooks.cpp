/*
 * Attaches callbacks to a widget through event filters. Each function creates a TEventHook holding
 * a lambda, which eventFilter runs for every event of the widget; a true result stops the event
 * there, false lets it pass on.
 */
#include "platform/EventHooks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>
#include <vector>

namespace tintwell {

namespace {

// Owned by the widget it watches, so it goes when the widget goes.
class TEventHook : public QObject {
 public:
  using Handler = std::function<bool(QWidget&, QEvent&)>;

  TEventHook(QWidget* widget, Handler handler) : QObject(widget), handler_(std::move(handler)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && handler_(*widget, *event);
  }

 private:
  Handler handler_;
};

}  // namespace

void OnKeyUp(QWidget* widget, std::function<void(int key)> handler) {
  new TEventHook(widget, [handler = std::move(handler)](QWidget&, QEvent& event) {
    if (event.type() != QEvent::KeyRelease) return false;
    auto& key = static_cast<QKeyEvent&>(event);
    if (!key.isAutoRepeat()) handler(key.key());
    return false;
  });
}

void OnClick(QWidget* widget, std::function<void()> handler) {
  new TEventHook(widget, [handler = std::move(handler)](QWidget& target, QEvent& event) {
    if (event.type() != QEvent::MouseButtonRelease) return false;
    auto& mouse = static_cast<QMouseEvent&>(event);
    // A release after dragging off the widget still arrives here, so the position is checked.
    if (mouse.button() == Qt::LeftButton && target.rect().contains(mouse.position().toPoint()))
      handler();
    return false;
  });
}

void SwallowEvents(QWidget* widget, std::initializer_list<QEvent::Type> types) {
  // The list's array need not outlive the call, so the types are copied into the hook.
  new TEventHook(widget, [kept = std::vector<QEvent::Type>(types)](QWidget&, QEvent& event) {
    for (QEvent::Type type : kept)
      if (event.type() == type) {
        // Accepting as well as filtering keeps Qt from offering the event to the parent widget.
        event.accept();
        return true;
      }
    return false;
  });
}

}  // namespace tintwell
