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

// Encodes the image straight into the file, written as WriteFileAtomically
// writes: a file that cannot take the bytes stops the encoding, and the old
// file stays whole.
inline bool WritePngAtomically(const QImage& image, const std::string& path, std::string& why) {
  TAtomicFileWriter file;
  if (!file.Open(path, why)) return false;
  bool written = true;
  const bool encoded =
      lumora::WritePng(image, [&](std::string_view bytes) { return written = file.Write(bytes); });
  if (!encoded && written) {
    why = "the image cannot be encoded";
    return false;
  }
  // A failed write tells why through the commit, which then removes the file.
  return file.Commit(why) && encoded;
}

}  // namespace tintwell::tools
