// Reference-counted ownership of immutable style objects: computed styles
// that equal elements share and the groups of rarely set properties inside
// them. The count is not atomic: one document's styles are shared only
// among that document's elements, which one thread uses at a time.
#pragma once

#include <cstdint>
#include <utility>

namespace lumora {

class TLumoraRefCounted {
 public:
  TLumoraRefCounted() = default;
  // A copy is a new object that nobody holds yet.
  TLumoraRefCounted(const TLumoraRefCounted&) {}
  TLumoraRefCounted& operator=(const TLumoraRefCounted&) { return *this; }

  uint32_t RefCount() const { return FRefs; }

 protected:
  ~TLumoraRefCounted() = default;

 private:
  template <class>
  friend class TLumoraRef;
  mutable uint32_t FRefs = 0;
};

// Like a shared pointer without the weak count, and one pointer wide.
template <class T>
class TLumoraRef {
 public:
  TLumoraRef() = default;
  explicit TLumoraRef(T* object) : FObject(object) { Acquire(); }
  TLumoraRef(const TLumoraRef& other) : FObject(other.FObject) { Acquire(); }
  TLumoraRef(TLumoraRef&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
  ~TLumoraRef() { Release(); }
  TLumoraRef& operator=(const TLumoraRef& other) {
    if (other.FObject != FObject) {
      other.Acquire();
      Release();
      FObject = other.FObject;
    }
    return *this;
  }
  TLumoraRef& operator=(TLumoraRef&& other) noexcept {
    if (this != &other) {
      Release();
      FObject = std::exchange(other.FObject, nullptr);
    }
    return *this;
  }

  T* get() const { return FObject; }
  T& operator*() const { return *FObject; }
  T* operator->() const { return FObject; }
  explicit operator bool() const { return FObject != nullptr; }
  // Another holder sees the object too, so writing must copy it first.
  bool Shared() const { return FObject && FObject->FRefs > 1; }
  void reset() {
    Release();
    FObject = nullptr;
  }

 private:
  void Acquire() const {
    if (FObject) ++FObject->FRefs;
  }
  void Release() {
    if (FObject && --FObject->FRefs == 0) delete FObject;
  }

  T* FObject = nullptr;
};

template <class T, class... TArgs>
TLumoraRef<T> MakeStyleRef(TArgs&&... args) {
  return TLumoraRef<T>(new T(std::forward<TArgs>(args)...));
}

}  // namespace lumora
