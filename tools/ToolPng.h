#pragma once

// PNG output of the command-line tools that draw with Qt.

#include <QImage>
#include <string>

#include "render/drawing/QtCanvasPng.h"
#include "tools/ToolFiles.h"

namespace tintwell::tools {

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
