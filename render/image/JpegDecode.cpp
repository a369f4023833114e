#include "render/image/JpegDecode.h"

#include <algorithm>
#include <csetjmp>

// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "render/foundation/Limits.h"
#include "render/image/ImageBudget.h"

namespace lumora {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the setjmp of the call that failed. Each function
// below makes the libjpeg calls of one step and holds only plain data, so the
// jump passes over no destructor.
struct TJpegErrors {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

[[noreturn]] void FailJpeg(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->Jump, 1);
}

// Warnings (a file cut short, extra bytes) are neither printed nor fatal.
void IgnoreJpegMessage(j_common_ptr) {}

// The progress monitor's record, which libjpeg hands back as its own.
struct TJpegProgress {
  jpeg_progress_mgr Manager;
  int32_t Scans = 0;
};

// A progressive file may repeat scans without end; each one costs a pass
// over the whole image. libjpeg calls this before each piece of input it
// reads, so the bound stops a file inside the first scan past it.
void BoundJpegScans(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  auto* progress = reinterpret_cast<TJpegProgress*>(decompress->progress);
  const int64_t scans = decompress->input_scan_number;
  progress->Scans = int32_t(std::min<int64_t>(scans, kMaxJpegScans + 1));
  const int64_t pixels = int64_t{decompress->image_width} * decompress->image_height;
  if (scans > kMaxJpegScans || scans * pixels > kMaxJpegScanPixels) FailJpeg(info);
}

enum class THeader { Read, Failed, Cmyk };

THeader ReadJpegHeader(jpeg_decompress_struct& info, TJpegErrors& errors, const uint8_t* data,
                       size_t size) {
  if (setjmp(errors.Jump)) return THeader::Failed;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) return THeader::Cmyk;
  if (!ImageSizeAllowed(info.image_width, info.image_height)) return THeader::Failed;
  info.out_color_space = JCS_EXT_BGRA;
  return THeader::Read;
}

bool StartJpeg(jpeg_decompress_struct& info, TJpegErrors& errors) {
  if (setjmp(errors.Jump)) return false;
  jpeg_start_decompress(&info);
  return info.output_components == 4 && ImageSizeAllowed(info.output_width, info.output_height);
}

bool ReadJpegRows(jpeg_decompress_struct& info, TJpegErrors& errors, uint8_t* first,
                  size_t stride) {
  if (setjmp(errors.Jump)) return false;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = first + info.output_scanline * stride;
    // The memory source never suspends: every call reads a row, past the
    // data's end a grey one.
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool IsJpegData(const uint8_t* data, size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

TJpegDecodeResult DecodeJpeg(const uint8_t* data, size_t size, int32_t& width, int32_t& height,
                             std::vector<uint8_t>& pixels, TLumoraImageBudget* budget,
                             int32_t* scansRead) {
  width = 0;
  height = 0;
  if (scansRead) *scansRead = 0;
  pixels.clear();
  if (!IsJpegData(data, size) || size > kMaxImageFileBytes) return TJpegDecodeResult::Refused;
  jpeg_decompress_struct info;
  TJpegErrors errors;
  info.err = jpeg_std_error(&errors.Manager);
  errors.Manager.error_exit = FailJpeg;
  errors.Manager.output_message = IgnoreJpegMessage;
  TJpegProgress progress{};
  progress.Manager.progress_monitor = BoundJpegScans;
  jpeg_create_decompress(&info);
  info.progress = &progress.Manager;
  TJpegDecodeResult result = TJpegDecodeResult::Refused;
  switch (ReadJpegHeader(info, errors, data, size)) {
    case THeader::Cmyk:
      result = TJpegDecodeResult::NotHandled;
      break;
    case THeader::Failed:
      break;
    case THeader::Read: {
      // Charged before libjpeg allocates anything of the image's size.
      TLumoraImageCharge charge(budget, info.image_width, info.image_height);
      if (!charge.Held()) {
        result = TJpegDecodeResult::OverBudget;
        break;
      }
      if (!StartJpeg(info, errors)) break;
      pixels.resize(size_t{info.output_width} * info.output_height * 4);
      if (!ReadJpegRows(info, errors, pixels.data(), size_t{info.output_width} * 4)) break;
      width = int32_t(info.output_width);
      height = int32_t(info.output_height);
      result = TJpegDecodeResult::Decoded;
      charge.Keep();
      break;
    }
  }
  jpeg_destroy_decompress(&info);
  if (scansRead) *scansRead = progress.Scans;
  if (result != TJpegDecodeResult::Decoded) pixels = {};
  return result;
}

}  // namespace lumora
