// GIF87a and GIF89a images, animated or not, with the NETSCAPE2.0 loop count.
#pragma once

#include "render/foundation/Streams.h"
#include "render/image/AnimatedImage.h"

namespace lumora {

// True when the next six bytes are a GIF signature; the position is kept.
bool IsGifStream(TLumoraStream* stream);

// Decodes every frame as the whole logical screen after it was composed.
// True when at least one frame came out; frames before damage in the file
// are kept. On false the animation is empty. Each frame is a whole screen,
// so the frames are counted against kMaxAnimationBytes by the screen's size
// before any pixel is made; the frames past what fits are left out.
bool DecodeGif(TLumoraStream* stream, TLumoraRawAnimation& animation);
// The same within maxBytes of frames.
bool DecodeGifWithin(TLumoraStream* stream, TLumoraRawAnimation& animation, uint64_t maxBytes);

}  // namespace lumora
