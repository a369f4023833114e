// The built-in default CSS that gives HTML elements their usual display
// types, margins, fonts, list styles, table borders and form-control looks,
// applied before the author and user sheets.
#pragma once

#include <string_view>

namespace lumora {

// 87 rules; their order matters, as between declarations of equal
// specificity the later rule wins.
extern const std::string_view MasterStylesheetText;

// Parsed after MasterStylesheetText for documents in quirks mode only.
inline constexpr std::string_view QuirksMasterStylesheetText =
    "table, td, th, caption {  font-size: medium;}";

}  // namespace lumora
