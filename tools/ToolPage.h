#pragma once

// Pages the HTML tools turn away before parsing: bytes the view would not
// show either, as the view tells them.

#include <string>
#include <string_view>

#include "render/foundation/Types.h"

namespace tintwell::tools {

// The reason a file's bytes are no page, or empty for text.
inline std::string PageRefusal(std::string_view text) {
  return lumora::IsBinaryContent(text) ? "binary content, not a page" : std::string();
}

}  // namespace tintwell::tools
