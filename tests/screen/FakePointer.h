#pragma once

// The real pointer of the X server, moved and pressed through its test
// extension as if a user did it, so the events travel the same road as a
// user's: through the server, its pointer grabs and Qt's event loop. The two
// libraries are loaded at run time; without them Available() is false.

#include <dlfcn.h>

#include <QPoint>

namespace tintwell::testing {

class TFakePointer {
 public:
  TFakePointer() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return;
    openDisplay_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
    closeDisplay_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
    flush_ = reinterpret_cast<Flush>(dlsym(x11_, "XFlush"));
    motion_ = reinterpret_cast<FakeMotion>(dlsym(xtst_, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<FakeButton>(dlsym(xtst_, "XTestFakeButtonEvent"));
    if (openDisplay_ && closeDisplay_ && flush_ && motion_ && button_)
      display_ = openDisplay_(nullptr);
  }

  // A button left down would disturb every later test on the same server.
  ~TFakePointer() {
    if (display_) {
      if (pressed_) Press(false);
      closeDisplay_(display_);
    }
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }

  TFakePointer(const TFakePointer&) = delete;
  TFakePointer& operator=(const TFakePointer&) = delete;

  bool Available() const { return display_ != nullptr; }

  // Global position in device pixels of screen 0.
  void MoveTo(QPoint global) {
    motion_(display_, 0, global.x(), global.y(), 0);
    flush_(display_);
  }

  // The left button down or up.
  void Press(bool down) {
    button_(display_, 1, down ? 1 : 0, 0);
    flush_(display_);
    pressed_ = down;
  }

 private:
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using Flush = int (*)(void*);
  using FakeMotion = int (*)(void*, int, int, int, unsigned long);
  using FakeButton = int (*)(void*, unsigned, int, unsigned long);

  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  OpenDisplay openDisplay_ = nullptr;
  CloseDisplay closeDisplay_ = nullptr;
  Flush flush_ = nullptr;
  FakeMotion motion_ = nullptr;
  FakeButton button_ = nullptr;
  bool pressed_ = false;
};

}  // namespace tintwell::testing
