#pragma once

// PNG output of the command-line tools that draw with Qt.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <string>
#include <string_view>

#include "tools/ToolFiles.h"

namespace tintwell::tools {

// Encodes the image in memory, then writes it as WriteFileAtomically does.
inline bool WritePngAtomically(const QImage& image, const std::string& path, std::string& why) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
    why = "the image cannot be encoded";
    return false;
  }
  return WriteFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())), why);
}

}  // namespace tintwell::tools
