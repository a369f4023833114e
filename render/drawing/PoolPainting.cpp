#include "render/drawing/PoolPainting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <exception>

namespace lumora {

void PaintInPool(const std::function<void()>& paint) {
  QThreadPool* pool = QThreadPool::globalInstance();
  if (!pool || pool->contains(QThread::currentThread())) {
    paint();
    return;
  }
  std::exception_ptr failure;
  QSemaphore done;
  pool->start([&] {
    try {
      paint();
    } catch (...) {
      failure = std::current_exception();
    }
    done.release();
  });
  // The semaphore orders what paint wrote before what the caller reads next.
  done.acquire();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace lumora
