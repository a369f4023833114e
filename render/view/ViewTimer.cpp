#include "render/view/ViewTimer.h"

#include <QElapsedTimer>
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
  if (enabled == Enabled) return;
  Enabled = enabled;
  if (enabled)
    Impl->Timer.start();
  else
    Impl->Timer.stop();
}

void TLumoraViewTimer::Restart() {
  SetEnabled(false);
  SetEnabled(true);
}

void TLumoraViewTimer::Tick() {
  if (OnTick) OnTick();
}

uint64_t MonotonicTickCount() {
  // The reference is the system's monotonic clock, which starts well above
  // zero; 0 stands for "no tick" in the core.
  const qint64 ms = QElapsedTimer::msecsSinceReference();
  return ms > 0 ? uint64_t(ms) : 1;
}

}  // namespace lumora
