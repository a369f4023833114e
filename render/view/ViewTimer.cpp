/*
 * Hides a QTimer behind a private struct. Its timeout runs Tick, which calls the callback, so a
 * direct call of Tick takes the same path even while the timer is off.
 */
#include "render/view/ViewTimer.h"

#include <QTimer>
#include <utility>

namespace lumora {

struct TLumoraViewTimer::TImpl {
  QTimer Timer;
};

TLumoraViewTimer::TLumoraViewTimer(int32_t intervalMs, std::function<void()> onTick)
    : Impl(std::make_unique<TImpl>()), OnTick(std::move(onTick)), IntervalMs(intervalMs) {
  Impl->Timer.setInterval(intervalMs);
  QObject::connect(&Impl->Timer, &QTimer::timeout, [this] { Tick(); });
}

TLumoraViewTimer::~TLumoraViewTimer() = default;

void TLumoraViewTimer::SetInterval(int32_t intervalMs) {
  IntervalMs = intervalMs;
  Impl->Timer.setInterval(intervalMs);
}

void TLumoraViewTimer::SetEnabled(bool enabled) {
  // QTimer::start on a running timer would begin the period again.
  if (enabled == Enabled) return;
  Enabled = enabled;
  if (enabled)
    Impl->Timer.start();
  else
    Impl->Timer.stop();
}

void TLumoraViewTimer::Restart() {
  // Needed because enabling a running timer returns early.
  SetEnabled(false);
  SetEnabled(true);
}

void TLumoraViewTimer::Tick() {
  if (OnTick) OnTick();
}

}  // namespace lumora
