// JPEG decoding through libjpeg, linked at build time, so that a tool or a
// page with a JPEG need not load the toolkit's image plugins. Decoded pixels
// are opaque BGRA (so premultiplied already), rows top to bottom without
// padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {

enum class TJpegDecodeResult { Decoded, Refused, OverBudget, NotHandled };

class TLumoraImageBudget;

// Bytes that start as a JPEG file does.
bool IsJpegData(const uint8_t* data, size_t size);

// Refused for data libjpeg rejects, an image past the size bounds (checked
// from the header before any pixel is decoded) or past the scan bounds
// (checked as each scan is read); OverBudget when the budget, if any, cannot
// take the header's size, which it is charged before decoding and refunded
// unless the image decodes; NotHandled for CMYK files, whose inks another
// decoder converts. A file cut short decodes, its missing rows grey, as
// libjpeg ends it. scansRead, if given, gets the scans libjpeg had begun
// when it stopped.
TJpegDecodeResult DecodeJpeg(const uint8_t* data, size_t size, int32_t& width, int32_t& height,
                             std::vector<uint8_t>& pixels, TLumoraImageBudget* budget = nullptr,
                             int32_t* scansRead = nullptr);

}  // namespace lumora
