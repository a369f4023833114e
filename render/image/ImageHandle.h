// The opaque handle a canvas gives for an image it made; 0 means none.
#pragma once

#include <cstdint>

namespace lumora {

using TLumoraImageHandle = uint64_t;

}  // namespace lumora
