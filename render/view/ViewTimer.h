// A repeating timer of the view that keeps the toolkit out of the core's
// interface: the core sets an interval, switches it on and off and reacts to
// Tick. Tests call Tick themselves instead of waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace lumora {

class TLumoraViewTimer {
 public:
  TLumoraViewTimer(int32_t intervalMs, std::function<void()> onTick);
  ~TLumoraViewTimer();
  TLumoraViewTimer(const TLumoraViewTimer&) = delete;
  TLumoraViewTimer& operator=(const TLumoraViewTimer&) = delete;

  void SetInterval(int32_t intervalMs);
  int32_t GetInterval() const { return IntervalMs; }
  // Enabling a running timer keeps its phase; disabling and enabling again
  // restarts the period.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return Enabled; }
  void Restart();
  void Tick();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
  std::function<void()> OnTick;
  int32_t IntervalMs;
  bool Enabled = false;
};

}  // namespace lumora
