#pragma once

// PNG output of the command-line tools that draw with Qt.

#include <QImage>
#include <string>

#include "render/drawing/QtCanvasPng.h"
#include "render/foundation/Limits.h"
#include "tools/ToolFiles.h"

namespace tintwell::tools {

// The bounds every picture a tool makes keeps to, as the tools name them.
inline std::string ToolImageBounds() {
  return "pictures have at most " + std::to_string(lumora::kMaxImageSide) + " pixels a side and " +
         std::to_string(lumora::kMaxImagePixels >> 20) + " Mpx";
}

// Encodes the image in memory, then writes it as WriteFileAtomically does.
inline bool WritePngAtomically(const QImage& image, const std::string& path, std::string& why) {
  std::string bytes;
  if (!lumora::EncodePng(image, bytes)) {
    why = "the image cannot be encoded";
    return false;
  }
  return WriteFileAtomically(path, bytes, why);
}

}  // namespace tintwell::tools
