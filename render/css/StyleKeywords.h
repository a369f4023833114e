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

// Captions, cells, columns, column groups, row groups and rows. Every value
// is named, without a default, so a display added later fails -Wswitch here
// until it is sorted in or out; the enumeration's order plays no part.
constexpr bool IsTablePartDisplay(TLumoraDisplay display) {
  switch (display) {
    case TLumoraDisplay::TableCaption:
    case TLumoraDisplay::TableCell:
    case TLumoraDisplay::TableColumn:
    case TLumoraDisplay::TableColumnGroup:
    case TLumoraDisplay::TableFooterGroup:
    case TLumoraDisplay::TableHeaderGroup:
    case TLumoraDisplay::TableRow:
    case TLumoraDisplay::TableRowGroup:
      return true;
    case TLumoraDisplay::None:
    case TLumoraDisplay::Block:
    case TLumoraDisplay::Inline:
    case TLumoraDisplay::InlineBlock:
    case TLumoraDisplay::InlineTable:
    case TLumoraDisplay::ListItem:
    case TLumoraDisplay::Table:
    case TLumoraDisplay::InlineText:
    case TLumoraDisplay::Flex:
    case TLumoraDisplay::InlineFlex:
    case TLumoraDisplay::Grid:
    case TLumoraDisplay::InlineGrid:
    case TLumoraDisplay::FlowRoot:
      return false;
  }
  return false;  // a value outside the enumeration
}

// Displays whose box sits on a line among text: inline boxes, text runs and
// the inline forms of blocks, tables, flex and grid containers.
constexpr bool IsInlineLevelDisplay(TLumoraDisplay display) {
  switch (display) {
    case TLumoraDisplay::Inline:
    case TLumoraDisplay::InlineBlock:
    case TLumoraDisplay::InlineTable:
    case TLumoraDisplay::InlineText:
    case TLumoraDisplay::InlineFlex:
    case TLumoraDisplay::InlineGrid:
      return true;
    default:
      return false;
  }
}

// "static;relative;absolute;fixed"
enum class TLumoraCssPosition : uint8_t { Static, Relative, Absolute, Fixed };

// Absolutely and fixed positioned boxes leave the flow.
constexpr bool IsOutOfFlowPosition(TLumoraCssPosition position) {
  return position == TLumoraCssPosition::Absolute || position == TLumoraCssPosition::Fixed;
}

// "visible;hidden;scroll;auto;no-display;no-content"
enum class TLumoraCssOverflow : uint8_t { Visible, Hidden, Scroll, Auto, NoDisplay, NoContent };

// "visible;hidden;collapse"
enum class TLumoraVisibility : uint8_t { Visible, Hidden, Collapse };

// "content-box;border-box"
enum class TLumoraBoxSizing : uint8_t { ContentBox, BorderBox };

// "left;right;center;justify;-webkit-center;-webkit-left;-webkit-right"
enum class TLumoraTextAlign : uint8_t {
  Left,
  Right,
  Center,
  Justify,
  WebkitCenter,
  WebkitLeft,
  WebkitRight,
};

// "baseline;sub;super;top;text-top;middle;bottom;text-bottom"
enum class TLumoraVerticalAlign : uint8_t {
  Baseline,
  Sub,
  Super,
  Top,
  TextTop,
  Middle,
  Bottom,
  TextBottom,
};

// "normal;nowrap;pre;pre-line;pre-wrap"
enum class TLumoraWhiteSpace : uint8_t { Normal, Nowrap, Pre, PreLine, PreWrap };

// "none;capitalize;uppercase;lowercase"
enum class TLumoraTextTransform : uint8_t { None, Capitalize, Uppercase, Lowercase };

// "normal;break-word;anywhere"
enum class TLumoraOverflowWrap : uint8_t { Normal, BreakWord, Anywhere };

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

// "collapse;separate"
enum class TLumoraBorderCollapse : uint8_t { Collapse, Separate };

// "auto;fixed"
enum class TLumoraTableLayout : uint8_t { Auto, Fixed };

// "top;bottom"
enum class TLumoraCaptionSide : uint8_t { Top, Bottom };

// "row;row-reverse;column;column-reverse"
enum class TLumoraFlexDirection : uint8_t { Row, RowReverse, Column, ColumnReverse };

// "nowrap;wrap;wrap-reverse"
enum class TLumoraFlexWrap : uint8_t { Nowrap, Wrap, WrapReverse };

// justify-content: "normal;flex-start;flex-end;center;space-between;
// space-around;start;end;left;right;space-evenly;stretch"
enum class TLumoraJustifyContent : uint8_t {
  Normal,
  FlexStart,
  FlexEnd,
  Center,
  SpaceBetween,
  SpaceAround,
  Start,
  End,
  Left,
  Right,
  SpaceEvenly,
  Stretch,
};

// align-content: "flex-start;start;flex-end;end;center;space-between;
// space-around;stretch"
enum class TLumoraAlignContent : uint8_t {
  FlexStart,
  Start,
  FlexEnd,
  End,
  Center,
  SpaceBetween,
  SpaceAround,
  Stretch,
};

// align-items, align-self, justify-items and justify-self: "auto;normal;
// stretch;baseline;center;start;end;self-start;self-end;flex-start;flex-end"
enum class TLumoraSelfAlign : uint8_t {
  Auto,
  Normal,
  Stretch,
  Baseline,
  Center,
  Start,
  End,
  SelfStart,
  SelfEnd,
  FlexStart,
  FlexEnd,
};

}  // namespace lumora
