/*
 * Implements a growable stream that holds its own bytes and a read-only one over the caller's,
 * both advancing a shared kind of cursor, FPosition, through CopyOut.
 */
#include "render/foundation/Streams.h"

#include <algorithm>
#include <cstring>

namespace lumora {

namespace {

size_t CopyOut(const uint8_t* bytes, size_t size, size_t& position, void* buffer, size_t count) {
  // Returning early at the end also keeps size - position from wrapping below zero.
  if (position >= size || count == 0) return 0;
  const size_t n = std::min(count, size - position);
  std::memcpy(buffer, bytes + position, n);
  position += n;
  return n;
}

}  // namespace

void TLumoraStream::Seek(size_t position) { FPosition = std::min(position, Size()); }

TMemoryStream::TMemoryStream(std::string_view bytes) : FBytes(bytes.begin(), bytes.end()) {}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  return CopyOut(FBytes.data(), FBytes.size(), FPosition, buffer, count);
}

// Overwrites in place and grows only for the excess: two bytes written at position 3 of 4 make the
// size 5.
size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  if (FPosition + count > FBytes.size()) FBytes.resize(FPosition + count);
  std::memcpy(FBytes.data() + FPosition, buffer, count);
  FPosition += count;
  return count;
}

// A later Write that grows the bytes can invalidate this view.
std::string_view TMemoryStream::View() const {
  return std::string_view(reinterpret_cast<const char*>(FBytes.data()), FBytes.size());
}

// The bytes are not copied, so they must outlive the stream.
TReadOnlyStream::TReadOnlyStream(const void* bytes, size_t size)
    : FBytes(static_cast<const uint8_t*>(bytes)), FSize(bytes ? size : 0) {}

size_t TReadOnlyStream::Read(void* buffer, size_t count) {
  return CopyOut(FBytes, FSize, FPosition, buffer, count);
}

}  // namespace lumora
