// The computed style of one element, owned by the element. Keyword fields
// hold the 0-based index of the keyword in the property's keyword list, so
// the constants below follow those lists' order.
//
// Only the fields that the element tree itself reads are here so far; the
// computation from the element's declarations fills in the rest.
#pragma once

#include <cstdint>

#include "render/foundation/Types.h"

namespace lumora {

// "none;block;inline;inline-block;inline-table;list-item;table;table-caption;
// table-cell;table-column;table-column-group;table-footer-group;
// table-header-group;table-row;table-row-group;inline-text;flex;inline-flex;
// grid;inline-grid;flow-root"
enum TLumoraDisplay : uint8_t {
  cdNone,
  cdBlock,
  cdInline,
  cdInlineBlock,
  cdInlineTable,
  cdListItem,
  cdTable,
  cdTableCaption,
  cdTableCell,
  cdTableColumn,
  cdTableColumnGroup,
  cdTableFooterGroup,
  cdTableHeaderGroup,
  cdTableRow,
  cdTableRowGroup,
  cdInlineText,  // text runs
  cdFlex,
  cdInlineFlex,
  cdGrid,
  cdInlineGrid,
  cdFlowRoot,
};

// "static;relative;absolute;fixed"
enum TLumoraCssPosition : uint8_t { cpStatic, cpRelative, cpAbsolute, cpFixed };

// "visible;hidden;scroll;auto;no-display;no-content"
enum TLumoraCssOverflow : uint8_t {
  coVisible,
  coHidden,
  coScroll,
  coAuto,
  coNoDisplay,
  coNoContent,
};

class TLumoraCssProperties {
 public:
  uint8_t Display = cdInline;
  uint8_t Position = cpStatic;
  uint8_t Float = efNone;
  uint8_t Overflow = coVisible;
};

}  // namespace lumora
