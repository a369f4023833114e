#include "render/image/ApngDecode.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/image/PixelFormat.h"
#include "render/image/PngScanlines.h"

namespace lumora {

namespace {

constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
constexpr int kApngSniffChunks = 32;

bool ApngReadU32(TLumoraStream& stream, uint32_t& value) {
  uint8_t b[4];
  if (stream.Read(b, 4) != 4) return false;
  value = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  return true;
}

uint16_t PngGetU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

uint32_t PngGetU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

int32_t PngGetI32(const uint8_t* p) { return static_cast<int32_t>(PngGetU32(p)); }

bool PngChunkIs(const char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

bool PngCheckSignature(TLumoraStream& stream) {
  uint8_t signature[8];
  return stream.Read(signature, 8) == 8 && std::memcmp(signature, kPngSignature, 8) == 0;
}

bool ValidPngFormat(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default:
      return false;
  }
}

// Interlaced (Adam7) images are not decoded.
bool PngParseIhdr(TLumoraApngContext& ctx, const std::vector<uint8_t>& data) {
  if (data.size() < 13) return false;
  ctx.Width = PngGetI32(data.data());
  ctx.Height = PngGetI32(data.data() + 4);
  ctx.BitDepth = data[8];
  ctx.ColorType = data[9];
  ctx.Interlace = data[12];
  return ImageSizeAllowed(ctx.Width, ctx.Height) && ctx.Interlace == 0 &&
         ValidPngFormat(ctx.ColorType, ctx.BitDepth);
}

void PngParsePlte(TLumoraApngContext& ctx, const std::vector<uint8_t>& data) {
  const size_t count = std::min<size_t>(data.size() / 3, 256);
  for (size_t i = 0; i < count; ++i) {
    ctx.Palette[i] = {data[i * 3], data[i * 3 + 1], data[i * 3 + 2], 255};
  }
  ctx.PaletteCount = static_cast<int32_t>(count);
  ctx.HasPalette = true;
}

// A palette tRNS before PLTE does nothing, and so does one longer than the
// palette, as libpng passes it over.
void PngParseTrns(TLumoraApngContext& ctx, const std::vector<uint8_t>& data) {
  if (ctx.ColorType == 0 && data.size() >= 2) {
    ctx.HasTransparentGrey = true;
    ctx.TransparentGrey = PngGetU16(data.data());
  } else if (ctx.ColorType == 2 && data.size() >= 6) {
    ctx.HasTransparentRgb = true;
    ctx.TransparentRed = PngGetU16(data.data());
    ctx.TransparentGreen = PngGetU16(data.data() + 2);
    ctx.TransparentBlue = PngGetU16(data.data() + 4);
  } else if (ctx.ColorType == 3 && data.size() <= static_cast<size_t>(ctx.PaletteCount)) {
    const size_t count = data.size();
    for (size_t i = 0; i < count; ++i) ctx.Palette[i].Alpha = data[i];
  }
}

bool ApngParseFctl(const std::vector<uint8_t>& data, TLumoraApngFrameControl& frame) {
  if (data.size() < 26) return false;
  const uint8_t* p = data.data();
  frame.Width = PngGetI32(p + 4);
  frame.Height = PngGetI32(p + 8);
  frame.XOffset = PngGetI32(p + 12);
  frame.YOffset = PngGetI32(p + 16);
  const int32_t numerator = PngGetU16(p + 20);
  int32_t denominator = PngGetU16(p + 22);
  if (denominator == 0) denominator = 100;
  frame.DelayMs = numerator * 1000 / denominator;
  frame.DisposeOp = p[24];
  frame.BlendOp = p[25];
  return frame.Width > 0 && frame.Height > 0;
}

// Row y of the frame onto the canvas, by the frame's blend operation.
void ApngCompositeRow(TLumoraApngContext& ctx, const TLumoraApngFrameControl& frame, int32_t y,
                      const uint8_t* src) {
  uint8_t* dst = ctx.Canvas.data() +
                 ((static_cast<size_t>(frame.YOffset) + y) * ctx.Width + frame.XOffset) * 4;
  if (frame.BlendOp == 0) {
    std::memcpy(dst, src, static_cast<size_t>(frame.Width) * 4);
    return;
  }
  for (int32_t x = 0; x < frame.Width; ++x, src += 4, dst += 4) {
    const uint32_t srcA = src[3];
    if (srcA == 255) {
      std::memcpy(dst, src, 4);
      continue;
    }
    if (srcA == 0) continue;
    const uint32_t dstA = dst[3];
    const uint32_t outA = srcA + (dstA * (255 - srcA) + 127) / 255;
    for (int c = 0; c < 3; ++c) {
      const uint32_t value = (dst[c] * dstA * (255 - srcA) / 255 + src[c] * srcA + outA / 2) / outA;
      dst[c] = static_cast<uint8_t>(std::min<uint32_t>(value, 255));
    }
    dst[3] = static_cast<uint8_t>(outA);
  }
}

void ApngApplyDispose(TLumoraApngContext& ctx, int dispose, const TLumoraApngFrameControl& frame) {
  if (dispose == 1) {
    ClearPixelRect(ctx.Canvas, ctx.Width, ctx.Height, frame.XOffset, frame.YOffset, frame.Width,
                   frame.Height);
  } else if (dispose == 2) {
    RestorePixelBuffer(ctx.Canvas, ctx.Saved);
  }
}

// The frame's rows are composed onto the canvas as they are decoded, so a
// frame holds no pixels of its own. The last frame the bounds allow takes
// the canvas itself: it needs no copy, and no disposal follows it.
bool ApngDecodeFrame(TLumoraApngContext& ctx, const std::vector<uint8_t>& data,
                     const TLumoraApngFrameControl& frame, bool firstFrame, bool last,
                     TLumoraRawAnimFrameArray& frames) {
  // 64-bit sums: offsets near the 32-bit limit must not wrap inside the canvas.
  if (frame.XOffset < 0 || frame.YOffset < 0 || int64_t{frame.XOffset} + frame.Width > ctx.Width ||
      int64_t{frame.YOffset} + frame.Height > ctx.Height || data.empty()) {
    return false;
  }
  int dispose = frame.DisposeOp;
  // There is no earlier canvas to go back to.
  if (firstFrame && dispose == 2) dispose = 1;
  if (dispose == 2 && !last) CopyPixelBuffer(ctx.Canvas, ctx.Saved);
  const auto compose = [&ctx, &frame](int32_t y, const uint8_t* row) {
    ApngCompositeRow(ctx, frame, y, row);
  };
  if (!ApngDecodeFrameRows(ctx, data, frame.Width, frame.Height, compose)) return false;
  if (last) {
    AppendRawFrame(std::move(ctx.Canvas), frame.DelayMs, frames);
  } else {
    AppendRawFrame(ctx.Canvas, frame.DelayMs, frames);
  }
  TLumoraRawAnimFrame& added = frames.back();
  PremultiplyBgra(added.Pixels.data(), added.Pixels.size() / 4);
  if (!last) ApngApplyDispose(ctx, dispose, frame);
  return true;
}

// What a walk over the chunks finds before any pixel is made: how many
// frames the file has and the first that restores the canvas after it,
// which keeps a copy of the canvas unless it is the last decoded.
struct TApngPlan {
  uint32_t Frames = 0;
  uint32_t FirstRestore = std::numeric_limits<uint32_t>::max();
};

// Walks the chunk headers from the stream's position, reading only fcTL
// bodies; bounded by the stream's bytes (twelve or more a chunk) and the
// frame bound. The position is kept.
TApngPlan ApngPlanFrames(TLumoraStream& stream) {
  TApngPlan plan;
  const size_t start = stream.Position();
  uint8_t control[26];
  for (;;) {
    uint32_t length;
    char type[4];
    if (!ApngReadU32(stream, length) || stream.Read(type, 4) != 4) break;
    if (length > stream.Size() - stream.Position()) break;
    const size_t next = stream.Position() + length + 4;
    if (PngChunkIs(type, "IEND")) break;
    if (PngChunkIs(type, "fcTL") && length >= sizeof control &&
        stream.Read(control, sizeof control) == sizeof control) {
      // The first frame's restore is taken as a clear.
      if (control[24] == 2 && plan.Frames > 0)
        plan.FirstRestore = std::min(plan.FirstRestore, plan.Frames);
      if (++plan.Frames >= kMaxAnimationFrames) break;
    }
    stream.Seek(next);
  }
  stream.Seek(start);
  return plan;
}

// How many whole-canvas frames fit in maxBytes beside the copy a restoring
// frame before the last keeps; the canvas itself becomes the last of them.
size_t ApngFrameBudget(const TApngPlan& plan, uint64_t canvasBytes, uint64_t maxBytes) {
  const uint64_t buffers = maxBytes / canvasBytes;
  uint64_t frames = std::min<uint64_t>({plan.Frames, buffers, uint64_t{kMaxAnimationFrames}});
  // One frame fewer leaves room for the copy, or makes the restoring frame
  // the last; either fits.
  if (frames > 0 && plan.FirstRestore < frames - 1 && frames + 1 > buffers) --frames;
  return static_cast<size_t>(frames);
}

enum class TApngStep { Continue, Stop, Fail };

struct TApngDecoder {
  TLumoraApngContext Ctx;
  uint64_t MaxBytes = kMaxAnimationBytes;
  TApngPlan Plan;
  // The frames the bytes allow, and those the acTL chunk lets through.
  size_t RoomFrames = 0;
  size_t FrameBudget = 0;
  bool HeaderSeen = false;
  bool AnimationSeen = false;
  bool IdatSeen = false;
  bool FirstFrame = true;
  bool FrameSeen = false;
  bool Pending = false;
  uint32_t DeclaredFrames = 0;
  TLumoraApngFrameControl PendingFrame;
  std::vector<uint8_t> FrameData;
  TLumoraRawAnimFrameArray Frames;

  // The frames to decode: those that fit, and no more than acTL tells.
  void CountFrames() {
    FrameBudget = DeclaredFrames > 0 ? std::min<size_t>(RoomFrames, DeclaredFrames) : RoomFrames;
  }

  // Past the frame bounds the file is treated as if it ended there.
  TApngStep DecodePending() {
    if (!Pending) return TApngStep::Continue;
    if (Frames.size() >= FrameBudget) return TApngStep::Stop;
    const bool last = Frames.size() + 1 >= FrameBudget;
    if (!ApngDecodeFrame(Ctx, FrameData, PendingFrame, FirstFrame, last, Frames))
      return TApngStep::Fail;
    FirstFrame = false;
    Pending = false;
    FrameData.clear();
    return last ? TApngStep::Stop : TApngStep::Continue;
  }

  TApngStep Chunk(const char* type, const std::vector<uint8_t>& data) {
    if (PngChunkIs(type, "IHDR")) {
      if (HeaderSeen || !PngParseIhdr(Ctx, data)) return TApngStep::Fail;
      HeaderSeen = true;
      const uint64_t canvasBytes = uint64_t(Ctx.Width) * uint64_t(Ctx.Height) * 4;
      RoomFrames = ApngFrameBudget(Plan, canvasBytes, MaxBytes);
      CountFrames();
      // Without room for the canvas nothing is decoded.
      if (RoomFrames == 0) return TApngStep::Fail;
      Ctx.Canvas.assign(static_cast<size_t>(Ctx.Width) * static_cast<size_t>(Ctx.Height) * 4, 0);
    } else if (PngChunkIs(type, "PLTE")) {
      // After the image data, as libpng has it, a palette fails the file
      // and transparency is passed over: neither recolours a frame.
      if (IdatSeen) return TApngStep::Fail;
      PngParsePlte(Ctx, data);
    } else if (PngChunkIs(type, "tRNS")) {
      if (!IdatSeen) PngParseTrns(Ctx, data);
    } else if (PngChunkIs(type, "acTL")) {
      // The animation's control comes before its frames and the image
      // data; one after them is passed over, so that what a frame reads
      // never depends on a chunk past the frames the room holds.
      if (FrameSeen || IdatSeen) return TApngStep::Continue;
      if (data.size() < 8) return TApngStep::Fail;
      DeclaredFrames = PngGetU32(data.data());
      CountFrames();
      // PNG numbers stop at 2^31 - 1; a larger count must not turn negative.
      Ctx.NumPlays =
          static_cast<int32_t>(std::min<uint32_t>(PngGetU32(data.data() + 4), 0x7FFFFFFF));
      AnimationSeen = true;
    } else if (PngChunkIs(type, "fcTL")) {
      const TApngStep step = DecodePending();
      if (step != TApngStep::Continue) return step;
      if (!ApngParseFctl(data, PendingFrame)) return TApngStep::Fail;
      Pending = true;
      FrameSeen = true;
      if (!IdatSeen) Ctx.DefaultImageIsFrame = true;
    } else if (PngChunkIs(type, "IDAT")) {
      IdatSeen = true;
      if (Pending && Ctx.DefaultImageIsFrame) {
        FrameData.insert(FrameData.end(), data.begin(), data.end());
      }
    } else if (PngChunkIs(type, "fdAT")) {
      // The first four bytes are the sequence number.
      if (Pending && data.size() > 4)
        FrameData.insert(FrameData.end(), data.begin() + 4, data.end());
    } else if (PngChunkIs(type, "IEND")) {
      const TApngStep step = DecodePending();
      return step == TApngStep::Fail ? step : TApngStep::Stop;
    }
    return TApngStep::Continue;
  }

  bool Run(TLumoraStream& stream, TLumoraRawAnimation& animation) {
    Plan = ApngPlanFrames(stream);
    std::vector<uint8_t> data;
    for (;;) {
      uint32_t length;
      char type[4];
      if (!ApngReadU32(stream, length) || stream.Read(type, 4) != 4) break;
      // A length past the bytes left is a cut file; nothing is allocated for it.
      if (length > kMaxChunkLength || length > stream.Size() - stream.Position()) break;
      data.resize(length);
      uint32_t crc;
      if (stream.Read(data.data(), length) != length || !ApngReadU32(stream, crc)) break;
      // As libpng reads still files: a type of other bytes than letters or
      // a damaged critical chunk (its type's first letter upper case) fails
      // the file, a damaged ancillary one is passed over.
      for (const char c : type)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
      uLong computed = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
      computed = crc32(computed, data.data(), uInt(length));
      if (computed != crc) {
        if ((type[0] & 0x20) == 0) return false;
        continue;
      }
      const TApngStep step = Chunk(type, data);
      if (step == TApngStep::Fail) return false;
      if (step == TApngStep::Stop) break;
    }
    if (!AnimationSeen || Frames.empty()) return false;
    if (DeclaredFrames > 0 && DeclaredFrames < Frames.size()) Frames.resize(DeclaredFrames);
    animation.Width = Ctx.Width;
    animation.Height = Ctx.Height;
    animation.LoopCount = Ctx.NumPlays;
    animation.Frames = std::move(Frames);
    return true;
  }
};

}  // namespace

bool IsApngStream(TLumoraStream* stream) {
  if (!stream) return false;
  const size_t start = stream->Position();
  bool found = false;
  if (PngCheckSignature(*stream)) {
    for (int i = 0; i < kApngSniffChunks; ++i) {
      uint32_t length;
      char type[4];
      if (!ApngReadU32(*stream, length) || stream->Read(type, 4) != 4) break;
      if (PngChunkIs(type, "acTL")) {
        found = true;
        break;
      }
      if (PngChunkIs(type, "IDAT") || PngChunkIs(type, "IEND")) break;
      stream->Seek(stream->Position() + static_cast<size_t>(length) + 4);
    }
  }
  stream->Seek(start);
  return found;
}

bool DecodeApng(TLumoraStream* stream, TLumoraRawAnimation& animation) {
  return DecodeApngWithin(stream, animation, kMaxAnimationBytes);
}

bool DecodeApngWithin(TLumoraStream* stream, TLumoraRawAnimation& animation, uint64_t maxBytes) {
  animation = TLumoraRawAnimation();
  if (!stream) return false;
  const size_t start = stream->Position();
  if (!PngCheckSignature(*stream)) {
    stream->Seek(start);
    return false;
  }
  try {
    TApngDecoder decoder;
    decoder.MaxBytes = std::min(maxBytes, kMaxAnimationBytes);
    return decoder.Run(*stream, animation);
  } catch (const std::bad_alloc&) {
    // A file whose frames do not fit in memory is no image; nothing half made is kept.
    animation = TLumoraRawAnimation();
    return false;
  }
}

}  // namespace lumora
