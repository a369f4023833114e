#pragma once

// The text the tools read: a file, or standard input where the tool takes it,
// turned away before any parsing when it holds bytes no text has (a program,
// an image), as the view would not show them either.

#include <cstdint>
#include <string>
#include <string_view>

#include "render/foundation/Types.h"
#include "render/paint/NativeContainer.h"
#include "tools/ToolFiles.h"

namespace tintwell::tools {

// The reason a file's bytes are no text, or empty for text.
inline std::string PageRefusal(std::string_view text) {
  return lumora::IsBinaryContent(text) ? "binary content, not text" : std::string();
}

struct TToolInput {
  std::string_view Tool;
  std::string_view Verb;       // what the tool does with the text: "render", "parse"
  bool StandardInput = false;  // "-" (and no operand) reads standard input
  std::uintmax_t MaxBytes = kMaxToolInputBytes;
};

// Reads the text operand names into text. False with one line in err when
// it cannot be read or is no text.
template <class TBytes>
bool ReadToolText(const TToolInput& input, const std::string& operand, TBytes& text,
                  std::string& err) {
  std::string why;
  const bool fromStream = operand.empty() || operand == "-";
  const std::string name = fromStream && input.StandardInput ? "standard input" : operand;
  if (fromStream && !input.StandardInput) {
    err = ToolComplaint(input.Tool, "read", name, "is not a regular file");
    return false;
  }
  if (fromStream ? !ReadStreamCapped(stdin, text, input.MaxBytes)
                 : !ReadFileCapped(operand, text, why, input.MaxBytes)) {
    if (fromStream)
      why = "it fails or holds more than " + std::to_string(input.MaxBytes) + " bytes";
    err = ToolComplaint(input.Tool, "read", name, why);
    return false;
  }
  if (why = PageRefusal(std::string_view(text.data(), text.size())); !why.empty()) {
    err = ToolComplaint(input.Tool, input.Verb, name, why);
    text.clear();
    return false;
  }
  return true;
}

// The line a tool says a resource of the page in that could not be read:
// "TOOL: cannot read image URL: no such file".
inline std::string ToolLoadFailureComplaint(std::string_view tool,
                                            const lumora::TLumoraLoadFailure& failure) {
  return ToolComplaint(tool, "read", failure.Kind + " " + failure.Url, failure.Reason);
}

}  // namespace tintwell::tools
