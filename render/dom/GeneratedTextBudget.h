// The generated text a document's ::before and ::after elements hold at
// once, against one bound for the whole document (Limits.h). Each generated
// element takes room for its runs as it makes them and gives it back when
// they go, so a restyle that makes them again starts from what is left.
#pragma once

#include <algorithm>
#include <cstddef>

#include "render/foundation/Limits.h"

namespace lumora {

class TLumoraGeneratedTextBudget {
 public:
  // Takes room for a run of this many bytes; false, taking nothing, when the
  // run would pass the bound.
  bool Take(size_t bytes) {
    if (bytes > Left()) return false;
    FHeld += bytes;
    return true;
  }
  void Give(size_t bytes) { FHeld -= std::min(bytes, FHeld); }
  size_t Held() const { return FHeld; }
  size_t Left() const { return kMaxGeneratedTextBytes - std::min(FHeld, kMaxGeneratedTextBytes); }

 private:
  size_t FHeld = 0;
};

}  // namespace lumora
