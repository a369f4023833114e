// Minimal byte streams for decoded data: an owning memory stream and a
// read-only view of bytes that someone else owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumora {

class TLumoraStream {
 public:
  virtual ~TLumoraStream() = default;
  // Both return the number of bytes moved; a read-only stream writes none.
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual size_t Size() const = 0;
  size_t Position() const { return FPosition; }
  // Clamped to the size.
  void Seek(size_t position);

 protected:
  size_t FPosition = 0;
};

class TMemoryStream : public TLumoraStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view bytes);
  size_t Read(void* buffer, size_t count) override;
  // Writes at the position, growing the stream as needed.
  size_t Write(const void* buffer, size_t count) override;
  size_t Size() const override { return FBytes.size(); }
  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  std::string_view View() const;

 private:
  std::vector<uint8_t> FBytes;
};

// The caller keeps the bytes alive while the stream exists.
class TReadOnlyStream : public TLumoraStream {
 public:
  TReadOnlyStream(const void* bytes, size_t size);
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }
  size_t Size() const override { return FSize; }

 private:
  const uint8_t* FBytes;
  size_t FSize;
};

}  // namespace lumora
