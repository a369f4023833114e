/*
 * Decodes a GIF from a stream into whole-screen BGRA frames, in two passes over the blocks. The
 * first pass only counts the images and looks for restoring disposals, which fixes a frame budget
 * from the screen's size; the stream is then rewound and the second pass decodes. One context
 * carries the canvas, the palette and the pending graphic control values from block to block, so a
 * control extension takes effect on the next non-empty image. Each image is read, unpacked by the
 * LZW decoder, drawn over the canvas, stored as a frame and then disposed of, in that order.
 */
#include "render/image/GifDecode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "render/foundation/Limits.h"

namespace lumora {

namespace {

struct TLumoraGifRgb {
  uint8_t Red = 0, Green = 0, Blue = 0;
};

using TLumoraGifPalette = std::array<TLumoraGifRgb, 256>;

// State of one decode, shared by the block readers. Canvas and Saved are both ScreenWidth *
// ScreenHeight * 4 bytes once filled.
struct TLumoraGifContext {
  TLumoraStream* Stream = nullptr;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  bool HasGlobalPalette = false;
  TLumoraGifPalette GlobalPalette{};
  // Stays 1 when no loop sub-block is read.
  int32_t LoopCount = 1;
  std::vector<uint8_t> Canvas;
  // The canvas as it was before a frame with disposal 3 was drawn; filled only for such a frame.
  std::vector<uint8_t> Saved;
  // The pending graphic control extension.
  int32_t Delay = 0;
  int32_t Disposal = 0;
  // -1 equals no index byte, so every pixel is then drawn.
  int32_t TransparentIndex = -1;
  bool HasGce = false;
  TLumoraRawAnimFrameArray Frames;
  uint64_t MaxBytes = kMaxAnimationBytes;
  // The frames the file holds that fit in MaxBytes; the last of them takes
  // the screen itself instead of a copy.
  size_t FrameBudget = 0;
};

using TLumoraGifRowMap = std::vector<int32_t>;

// GIF codes are at most 12 bits wide, so codes run from 0 to 4095.
constexpr int kLzwTableSize = 4096;

bool GifReadBytes(TLumoraGifContext& ctx, void* buffer, size_t count) {
  return ctx.Stream->Read(buffer, count) == count;
}

bool GifReadByte(TLumoraGifContext& ctx, uint8_t& value) { return GifReadBytes(ctx, &value, 1); }

// Little-endian whatever the host: bytes 0x2C 0x01 give 300.
bool GifReadWord(TLumoraGifContext& ctx, uint16_t& value) {
  uint8_t bytes[2];
  if (!GifReadBytes(ctx, bytes, 2)) return false;
  value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  return true;
}

void GifSkip(TLumoraGifContext& ctx, size_t count) {
  ctx.Stream->Seek(ctx.Stream->Position() + count);
}

// Entries past the table's size stay black.
bool GifReadColorTable(TLumoraGifContext& ctx, int count, TLumoraGifPalette& palette) {
  // Blackens the whole palette first, so an index past a short table still reads a defined colour.
  palette = TLumoraGifPalette{};
  // Room for the largest table: GifTableSize never gives more than 256 entries.
  uint8_t bytes[256 * 3];
  if (!GifReadBytes(ctx, bytes, static_cast<size_t>(count) * 3)) return false;
  for (int i = 0; i < count; ++i) {
    palette[static_cast<size_t>(i)] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
  }
  return true;
}

// The low three bits hold the exponent less one: 0 gives 2 entries, 7 gives 256.
int GifTableSize(uint8_t packed) { return 1 << ((packed & 7) + 1); }

// Joins a chain of length-prefixed blocks into one buffer without the length bytes, up to the zero
// length that ends it. The buffer grows by at most 255 bytes ahead of each read, so its size
// follows what the stream really delivers. On false it may hold part of the chain.
bool GifReadSubBlocks(TLumoraGifContext& ctx, std::vector<uint8_t>& data) {
  data.clear();
  for (;;) {
    uint8_t length;
    if (!GifReadByte(ctx, length)) return false;
    if (length == 0) return true;
    const size_t at = data.size();
    data.resize(at + length);
    if (!GifReadBytes(ctx, data.data() + at, length)) return false;
  }
}

bool GifSkipSubBlocks(TLumoraGifContext& ctx) {
  for (;;) {
    uint8_t length;
    if (!GifReadByte(ctx, length)) return false;
    if (length == 0) return true;
    GifSkip(ctx, length);
  }
}

// A block of another nonzero size is skipped together with the chain after it, so the caller can
// simply return and the main loop resumes at the next introducer.
bool GifExpectBlockSize(TLumoraGifContext& ctx, uint8_t size) {
  uint8_t actual;
  if (!GifReadByte(ctx, actual)) return false;
  if (actual == size) return true;
  GifSkip(ctx, actual);
  GifSkipSubBlocks(ctx);
  return false;
}

void GifReadGraphicControl(TLumoraGifContext& ctx) {
  if (!GifExpectBlockSize(ctx, 4)) return;
  uint8_t bytes[4];
  if (!GifReadBytes(ctx, bytes, 4)) return;
  uint8_t terminator;
  GifReadByte(ctx, terminator);
  ctx.HasGce = true;
  // Bits 2 to 4 hold the disposal and bit 0 tells whether the index in the fourth byte counts:
  // 0x0D gives disposal 3 with a transparent index.
  ctx.Disposal = (bytes[0] >> 2) & 7;
  // The file counts in hundredths of a second; times 10 makes milliseconds, so bytes 5 and 0 give
  // 50.
  ctx.Delay = (bytes[1] | (bytes[2] << 8)) * 10;
  ctx.TransparentIndex = (bytes[0] & 1) ? bytes[3] : -1;
}

void GifReadApplicationExtension(TLumoraGifContext& ctx) {
  if (!GifExpectBlockSize(ctx, 11)) return;
  char name[11];
  if (!GifReadBytes(ctx, name, 11)) return;
  if (std::memcmp(name, "NETSCAPE2.0", 11) != 0) {
    GifSkipSubBlocks(ctx);
    return;
  }
  // Reads on to the zero length even after a loop count was found, so the stream ends up past the
  // whole extension; a later count replaces an earlier one.
  for (;;) {
    uint8_t length;
    if (!GifReadByte(ctx, length) || length == 0) return;
    if (length != 3) {
      GifSkip(ctx, length);
      continue;
    }
    uint8_t bytes[3];
    if (!GifReadBytes(ctx, bytes, 3)) return;
    // The number of plays: 0 loops forever.
    if (bytes[0] == 1) ctx.LoopCount = bytes[1] | (bytes[2] << 8);
  }
}

// Reports no failure: the main loop goes on to its next introducer read either way, and running
// out of data ends it there.
void GifReadExtension(TLumoraGifContext& ctx) {
  uint8_t label;
  if (!GifReadByte(ctx, label)) return;
  if (label == 0xF9) {
    GifReadGraphicControl(ctx);
  } else if (label == 0xFF) {
    GifReadApplicationExtension(ctx);
  } else {
    GifSkipSubBlocks(ctx);
  }
}

// One table string, stored as its last byte plus the code of the rest. First and Length are kept
// so that neither needs a walk down the prefixes.
struct TLumoraLzwEntry {
  int32_t Prefix;  // -1 for a root
  uint8_t Last;
  uint8_t First;
  int32_t Length;
};

// Writes the string of a code at out[written], cut at the pixel count;
// returns the number of bytes written.
size_t GifLzwString(const TLumoraLzwEntry* table, int32_t code, uint8_t* out, size_t written,
                    size_t pixelCount, uint8_t* scratch) {
  // The prefixes yield the bytes last to first, so the string is built backwards in scratch. Going
  // through scratch also lets a string longer than the room left be cut at its end. A string grows
  // by one byte per added entry, so it always fits the 4096 bytes of scratch.
  const int32_t length = table[code].Length;
  for (int32_t i = length - 1; i >= 0; --i) {
    scratch[i] = table[code].Last;
    code = table[code].Prefix;
  }
  const size_t count = std::min(static_cast<size_t>(length), pixelCount - written);
  std::memcpy(out + written, scratch, count);
  return count;
}

// The variable-length LZW of GIF89a, codes least significant bit first.
bool GifDecodeLzw(const std::vector<uint8_t>& data, int minCodeSize, uint8_t* out,
                  size_t pixelCount) {
  // With at most 8 bits the roots are byte values and the clear and end codes, at most 256 and
  // 257, fit the first code width of 9.
  if (minCodeSize < 2 || minCodeSize > 8) return false;
  const int32_t clearCode = 1 << minCodeSize;
  const int32_t endCode = clearCode + 1;
  std::vector<TLumoraLzwEntry> table(kLzwTableSize);
  for (int32_t i = 0; i < clearCode; ++i) {
    table[static_cast<size_t>(i)] = {-1, static_cast<uint8_t>(i), static_cast<uint8_t>(i), 1};
  }
  std::array<uint8_t, kLzwTableSize> scratch;
  int width = minCodeSize + 1;
  // The two codes after the roots are clear and end, so strings start at clearCode + 2: with a
  // minimum size of 2, clear is 4, end is 5 and the first string is 6.
  int32_t nextCode = clearCode + 2;
  int32_t previous = -1;
  size_t written = 0;
  const uint64_t totalBits = static_cast<uint64_t>(data.size()) * 8;
  uint64_t bitPos = 0;
  for (;;) {
    // Data that runs out before an end code or the last pixel fails the image, even if some pixels
    // were written.
    if (bitPos + static_cast<uint64_t>(width) > totalBits) return false;
    int32_t code = 0;
    for (int bit = 0; bit < width; ++bit, ++bitPos) {
      if (data[bitPos >> 3] & (1u << (bitPos & 7))) code |= 1 << bit;
    }
    if (code == clearCode) {
      width = minCodeSize + 1;
      nextCode = clearCode + 2;
      // The first code after a clear has no predecessor, so it adds no entry and must already be
      // in the table.
      previous = -1;
      continue;
    }
    if (code == endCode) return written > 0;
    uint8_t first;
    if (code < nextCode) {
      first = table[static_cast<size_t>(code)].First;
      written += GifLzwString(table.data(), code, out, written, pixelCount, scratch.data());
    } else if (code == nextCode && previous >= 0) {
      // The string not yet in the table: the predecessor's plus its first byte.
      first = table[static_cast<size_t>(previous)].First;
      written += GifLzwString(table.data(), previous, out, written, pixelCount, scratch.data());
      if (written < pixelCount) out[written++] = first;
    } else {
      return false;
    }
    // Checked before the table grows, so that written stays below the pixel count whenever another
    // string is written. Codes after the last pixel are ignored.
    if (written >= pixelCount) return true;
    // Each new entry is the previous string plus the first byte of the current one. A full table
    // stops growing but stays in use until a clear code; every 12-bit code is then below nextCode.
    if (previous >= 0 && nextCode < kLzwTableSize) {
      const TLumoraLzwEntry& before = table[static_cast<size_t>(previous)];
      table[static_cast<size_t>(nextCode)] = {previous, first, before.First, before.Length + 1};
      ++nextCode;
      // The width grows as soon as the next free code needs another bit: starting at 3 bits with
      // code 6 free, adding 6 and 7 makes nextCode 8 and the width 4.
      if (nextCode == (1 << width) && width < 12) ++width;
    }
    previous = code;
  }
}

// Rows of the four interlace passes in the order they are stored.
TLumoraGifRowMap GifInterlaceRowMap(int32_t height) {
  TLumoraGifRowMap map;
  map.reserve(static_cast<size_t>(height));
  static constexpr int32_t kStart[4] = {0, 4, 2, 1};
  static constexpr int32_t kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int32_t row = kStart[pass]; row < height; row += kStep[pass]) map.push_back(row);
  }
  return map;
}

void GifBlitFrame(TLumoraGifContext& ctx, const std::vector<uint8_t>& indices, int32_t left,
                  int32_t top, int32_t width, int32_t height, bool interlaced,
                  const TLumoraGifPalette& palette, int32_t transparentIndex) {
  TLumoraGifRowMap map;
  if (interlaced) map = GifInterlaceRowMap(height);
  // Clipped to the screen before any write.
  const int64_t columns = std::min<int64_t>(width, int64_t{ctx.ScreenWidth} - left);
  if (columns <= 0) return;
  for (int32_t j = 0; j < height; ++j) {
    const int64_t row = int64_t{interlaced ? map[static_cast<size_t>(j)] : j} + top;
    // Goes on rather than stopping, because a later interlace pass comes back to rows higher up.
    if (row >= ctx.ScreenHeight) continue;
    const uint8_t* source = indices.data() + static_cast<size_t>(j) * static_cast<size_t>(width);
    uint8_t* dest = ctx.Canvas.data() + (static_cast<size_t>(row) * ctx.ScreenWidth + left) * 4;
    for (int64_t k = 0; k < columns; ++k, dest += 4) {
      const uint8_t index = source[k];
      // The canvas keeps what earlier frames left here, which is how a frame changes only part of
      // the screen.
      if (index == transparentIndex) continue;
      const TLumoraGifRgb& colour = palette[index];
      dest[0] = colour.Blue;
      dest[1] = colour.Green;
      dest[2] = colour.Red;
      dest[3] = 255;
    }
  }
}

// Disposal 2 reveals transparency, not the screen's background colour.
void GifApplyDisposal(TLumoraGifContext& ctx, int32_t method, int32_t left, int32_t top,
                      int32_t width, int32_t height) {
  // Other methods leave the frame on the canvas for the next one to draw over.
  if (method == 2) {
    ClearPixelRect(ctx.Canvas, ctx.ScreenWidth, ctx.ScreenHeight, left, top, width, height);
  } else if (method == 3) {
    RestorePixelBuffer(ctx.Canvas, ctx.Saved);
  }
}

// False stops decoding; the frames so far stay.
bool GifReadImage(TLumoraGifContext& ctx) {
  uint16_t left, top, width, height;
  uint8_t packed;
  if (!GifReadWord(ctx, left) || !GifReadWord(ctx, top) || !GifReadWord(ctx, width) ||
      !GifReadWord(ctx, height) || !GifReadByte(ctx, packed)) {
    return false;
  }
  // GifPlanFrames leaves such images out of its count too, so the two passes agree on the number
  // of frames.
  if (width == 0 || height == 0) {
    // Nothing to show; a pending graphic control extension waits for the next image.
    if (packed & 0x80) GifSkip(ctx, static_cast<size_t>(GifTableSize(packed)) * 3);
    uint8_t minCodeSize;
    if (!GifReadByte(ctx, minCodeSize)) return false;
    GifSkipSubBlocks(ctx);
    return true;
  }
  // Bounds the image's own size as well as the screen's, since the index buffer below is sized by
  // the image, which may reach past the screen.
  if (!ImageSizeAllowed(width, height) || ctx.Frames.size() >= ctx.FrameBudget ||
      !RawFramesHaveRoom(ctx.Frames, ctx.Canvas.size(), ctx.MaxBytes)) {
    return false;
  }
  const bool interlaced = (packed & 0x40) != 0;
  TLumoraGifPalette localPalette;
  const TLumoraGifPalette* palette = &ctx.GlobalPalette;
  if (packed & 0x80) {
    if (!GifReadColorTable(ctx, GifTableSize(packed), localPalette)) return false;
    palette = &localPalette;
  } else if (!ctx.HasGlobalPalette) {
    return false;
  }
  uint8_t minCodeSize;
  if (!GifReadByte(ctx, minCodeSize)) return false;
  std::vector<uint8_t> data;
  if (!GifReadSubBlocks(ctx, data)) return false;
  // Pixels after an early end code keep index 0.
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  // Runs before the canvas is touched, so a damaged image leaves no partly drawn frame.
  if (!GifDecodeLzw(data, minCodeSize, indices.data(), indices.size())) return false;

  const int32_t disposal = ctx.HasGce ? ctx.Disposal : 0;
  const int32_t transparentIndex = ctx.HasGce ? ctx.TransparentIndex : -1;
  const bool last = ctx.Frames.size() + 1 >= ctx.FrameBudget;
  // Must come before the blit, as it saves the screen without this frame. The last frame needs no
  // copy because nothing is drawn after it.
  if (disposal == 3 && !last) CopyPixelBuffer(ctx.Canvas, ctx.Saved);
  GifBlitFrame(ctx, indices, left, top, width, height, interlaced, *palette, transparentIndex);
  if (last) {
    // The canvas is moved away here, so decoding has to stop; false does that while the frame
    // stays.
    AppendRawFrame(std::move(ctx.Canvas), ctx.HasGce ? ctx.Delay : 0, ctx.Frames);
    return false;
  }
  // Stored before the disposal, which only prepares the canvas for the next frame.
  AppendRawFrame(ctx.Canvas, ctx.HasGce ? ctx.Delay : 0, ctx.Frames);
  GifApplyDisposal(ctx, disposal, left, top, width, height);
  // The control values serve one image; the next starts without delay, disposal or transparency
  // unless it brings its own.
  ctx.HasGce = false;
  ctx.Delay = 0;
  ctx.Disposal = 0;
  ctx.TransparentIndex = -1;
  return true;
}

struct TLumoraGifPlan {
  size_t Frames = 0;
  bool Restores = false;  // some frame's disposal keeps a copy of the screen
};

// Walks the blocks after the header without decoding any, to count the
// frames before a pixel is made; the stream position is kept.
TLumoraGifPlan GifPlanFrames(TLumoraGifContext& ctx) {
  TLumoraGifPlan plan;
  const size_t start = ctx.Stream->Position();
  std::vector<uint8_t> control;
  for (;;) {
    uint8_t introducer, label;
    if (!GifReadByte(ctx, introducer)) break;
    if (introducer == 0) continue;
    if (introducer == 0x21) {
      if (!GifReadByte(ctx, label)) break;
      if (label != 0xF9) {
        if (!GifSkipSubBlocks(ctx)) break;
        continue;
      }
      if (!GifReadSubBlocks(ctx, control)) break;
      // The length bytes are already stripped, so control[0] is the same packed byte
      // GifReadGraphicControl takes the disposal from.
      if (!control.empty() && ((control[0] >> 2) & 7) == 3) plan.Restores = true;
    } else if (introducer == 0x2C) {
      uint8_t descriptor[9], minCodeSize;
      if (!GifReadBytes(ctx, descriptor, sizeof descriptor)) break;
      const uint8_t packed = descriptor[8];
      if (packed & 0x80) GifSkip(ctx, static_cast<size_t>(GifTableSize(packed)) * 3);
      if (!GifReadByte(ctx, minCodeSize) || !GifSkipSubBlocks(ctx)) break;
      // Bytes 4 and 5 are the width and 6 and 7 the height; a side is zero only when both its
      // bytes are.
      const bool empty =
          (descriptor[4] | descriptor[5]) == 0 || (descriptor[6] | descriptor[7]) == 0;
      if (!empty) ++plan.Frames;
    } else {
      break;
    }
  }
  ctx.Stream->Seek(start);
  return plan;
}

// How many whole-screen frames fit in the bound beside the copy a restoring
// disposal keeps.
size_t GifFrameBudget(const TLumoraGifPlan& plan, uint64_t screenBytes, uint64_t maxBytes) {
  // Needs a nonzero screenBytes. The canvas becomes the last frame, so it takes no extra buffer: a
  // 1000 x 1000 screen takes 4,000,000 bytes, and 536,870,912 bytes hold 134 frames, or 133 with a
  // restoring disposal.
  uint64_t buffers = maxBytes / screenBytes;
  // A single buffer is left alone, since the only frame is then also the last and saves no copy.
  if (plan.Restores && buffers > 1) --buffers;
  return static_cast<size_t>(
      std::min<uint64_t>({plan.Frames, buffers, uint64_t{kMaxAnimationFrames}}));
}

bool HasGifSignature(const char* bytes) {
  return std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0;
}

bool DecodeGifStream(TLumoraStream* stream, TLumoraRawAnimation& animation, uint64_t maxBytes) {
  const size_t start = stream->Position();
  char signature[6];
  if (stream->Read(signature, 6) != 6) return false;
  if (!HasGifSignature(signature)) {
    stream->Seek(start);
    return false;
  }
  TLumoraGifContext ctx;
  ctx.Stream = stream;
  ctx.MaxBytes = maxBytes;
  uint16_t width, height;
  uint8_t packed, background, aspect;
  if (!GifReadWord(ctx, width) || !GifReadWord(ctx, height) || !GifReadByte(ctx, packed) ||
      !GifReadByte(ctx, background) || !GifReadByte(ctx, aspect)) {
    return false;
  }
  ctx.ScreenWidth = width;
  ctx.ScreenHeight = height;
  if (packed & 0x80) {
    if (!GifReadColorTable(ctx, GifTableSize(packed), ctx.GlobalPalette)) return false;
    ctx.HasGlobalPalette = true;
  }
  // Also rules out a zero side, which would make screenBytes zero and break the division in
  // GifFrameBudget.
  if (!ImageSizeAllowed(width, height)) return false;
  const uint64_t screenBytes = uint64_t{width} * height * 4;
  // Planned after the global palette is read, because the walk starts at the stream's current
  // position and returns to it.
  ctx.FrameBudget = GifFrameBudget(GifPlanFrames(ctx), screenBytes, maxBytes);
  if (ctx.FrameBudget == 0) return false;
  // All zero bytes, so the screen starts out fully transparent.
  ctx.Canvas.assign(static_cast<size_t>(screenBytes), 0);

  for (;;) {
    uint8_t introducer;
    if (!GifReadByte(ctx, introducer)) break;
    if (introducer == 0) continue;
    if (introducer == 0x21) {
      GifReadExtension(ctx);
    } else if (introducer == 0x2C) {
      // False covers damage, a spent budget and the last planned frame alike; the frames collected
      // so far are still delivered below.
      if (!GifReadImage(ctx)) break;
    } else {
      break;  // the trailer, or bytes that are no block
    }
  }
  if (ctx.Frames.empty()) return false;
  animation.Width = ctx.ScreenWidth;
  animation.Height = ctx.ScreenHeight;
  animation.LoopCount = ctx.LoopCount;
  animation.Frames = std::move(ctx.Frames);
  return true;
}

}  // namespace

bool IsGifStream(TLumoraStream* stream) {
  if (!stream) return false;
  const size_t start = stream->Position();
  char signature[6];
  const bool complete = stream->Read(signature, 6) == 6;
  stream->Seek(start);
  return complete && HasGifSignature(signature);
}

bool DecodeGif(TLumoraStream* stream, TLumoraRawAnimation& animation) {
  return DecodeGifWithin(stream, animation, kMaxAnimationBytes);
}

// The result is cleared first and filled only once decoding has succeeded, so a refused stream
// leaves no frames from an earlier call.
bool DecodeGifWithin(TLumoraStream* stream, TLumoraRawAnimation& animation, uint64_t maxBytes) {
  animation = TLumoraRawAnimation();
  if (!stream) return false;
  try {
    return DecodeGifStream(stream, animation, maxBytes);
  } catch (const std::bad_alloc&) {
    // A file whose frames do not fit in memory is no image; nothing half made is kept.
    animation = TLumoraRawAnimation();
    return false;
  }
}

}  // namespace lumora
