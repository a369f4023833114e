// The keyword families of the computed style. A field holds the 0-based index
// of its keyword in the property's keyword list (StyleTables), so each
// enumeration follows its list word for word and in order; a test checks
// the two against each other.
#pragma once

#include <cstdint>

namespace lumora {

// "none;block;inline;inline-block;inline-table;list-item;table;table-caption;
// table-cell;table-column;table-column-group;table-footer-group;
// table-header-group;table-row;table-row-group;inline-text;flex;inline-flex;
// grid;inline-grid;flow-root"
enum class TLumoraDisplay : uint8_t {
  None,
  Block,
  Inline,
  InlineBlock,
  InlineTable,
  ListItem,
  Table,
  TableCaption,
  TableCell,
  TableColumn,
  TableColumnGroup,
  TableFooterGroup,
  TableHeaderGroup,
  TableRow,
  TableRowGroup,
  InlineText,  // text runs
  Flex,
  InlineFlex,
  Grid,
  InlineGrid,
  FlowRoot,
};

// "static;relative;absolute;fixed"
enum class TLumoraCssPosition : uint8_t { Static, Relative, Absolute, Fixed };

// "visible;hidden;scroll;auto;no-display;no-content"
enum class TLumoraCssOverflow : uint8_t { Visible, Hidden, Scroll, Auto, NoDisplay, NoContent };

// "none;circle;disc;square;armenian;cjk-ideographic;decimal;
// decimal-leading-zero;georgian;hebrew;hiragana;hiragana-iroha;katakana;
// katakana-iroha;lower-alpha;lower-greek;lower-latin;lower-roman;upper-alpha;
// upper-latin;upper-roman"
enum class TLumoraListStyleType : uint8_t {
  None,
  Circle,
  Disc,
  Square,
  Armenian,
  CjkIdeographic,
  Decimal,
  DecimalLeadingZero,
  Georgian,
  Hebrew,
  Hiragana,
  HiraganaIroha,
  Katakana,
  KatakanaIroha,
  LowerAlpha,
  LowerGreek,
  LowerLatin,
  LowerRoman,
  UpperAlpha,
  UpperLatin,
  UpperRoman,
};

// "inside;outside"
enum class TLumoraListStylePosition : uint8_t { Inside, Outside };

}  // namespace lumora
