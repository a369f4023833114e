/*
 * Holds two fixed lookup tables for style properties, both keyed by string id: the keywords a
 * property accepts, as one semicolon-separated text, and the longhands a shorthand stands for. Two
 * builder functions fill them on the heap, and the accessors keep each result in a function-local
 * static, so the first lookup or InitStyleTables triggers the build. Lookups then only read the
 * tables, and what they return points into them. The keys are compile-time ids, so building needs
 * nothing from the string id table and may come before or after InitStringIds.
 */
#include "render/foundation/StyleTables.h"

#include <initializer_list>

#include "render/foundation/StringId.h"

namespace lumora {

namespace {

// Adjacent literals are joined by the compiler with nothing between them, so a line that continues
// must end in a semicolon: without the one after table-cell the list would hold the single word
// table-celltable-column. The last word takes none.
TLumoraKeywordListMap* BuildKeywordLists() {
  auto* lists = new TLumoraKeywordListMap;
  auto add = [lists](std::initializer_list<TLumoraStringId> properties, std::string_view words) {
    // Each property gets its own copy of the words, so the border style call below makes five
    // separate entries.
    for (TLumoraStringId property : properties) lists->emplace(property, std::string(words));
  };
  add({psid_display},
      "none;block;inline;inline-block;inline-table;list-item;table;table-caption;table-cell;"
      "table-column;table-column-group;table-footer-group;table-header-group;table-row;"
      "table-row-group;inline-text;flex;inline-flex;grid;inline-grid;flow-root");
  add({psid_visibility}, "visible;hidden;collapse");
  add({psid_position}, "static;relative;absolute;fixed");
  add({psid_float}, "none;left;right");
  add({psid_clear}, "none;left;right;both");
  // Only the overflow id is a key; a lookup under overflow-x or overflow-y gives an empty view.
  add({psid_overflow}, "visible;hidden;scroll;auto;no-display;no-content");
  add({psid_appearance},
      "none;auto;menulist-button;textfield;button;checkbox;listbox;menulist;meter;progress-bar;"
      "push-button;radio;searchfield;slider-horizontal;square-button;textarea");
  add({psid_box_sizing}, "content-box;border-box");
  add({psid_text_align}, "left;right;center;justify;-webkit-center;-webkit-left;-webkit-right");
  add({psid_vertical_align}, "baseline;sub;super;top;text-top;middle;bottom;text-bottom");
  add({psid_text_transform}, "none;capitalize;uppercase;lowercase");
  add({psid_white_space}, "normal;nowrap;pre;pre-line;pre-wrap");
  add({psid_font_style}, "normal;italic");
  add({psid_font_variant},
      "normal;small-caps;all-small-caps;petite-caps;all-petite-caps;unicase;titling-caps");
  // Words only: CSS also lets a weight be a number such as 700, so a value not found here is not
  // invalid for that reason alone.
  add({psid_font_weight}, "normal;bold;bolder;lighter");
  add({psid_list_style_type},
      "none;circle;disc;square;armenian;cjk-ideographic;decimal;decimal-leading-zero;georgian;"
      "hebrew;hiragana;hiragana-iroha;katakana;katakana-iroha;lower-alpha;lower-greek;"
      "lower-latin;lower-roman;upper-alpha;upper-latin;upper-roman");
  add({psid_list_style_position}, "inside;outside");
  add({psid_border_top_style, psid_border_right_style, psid_border_bottom_style,
       psid_border_left_style, psid_outline_style},
      "none;hidden;dotted;dashed;solid;double;groove;ridge;inset;outset");
  add({psid_border_collapse}, "collapse;separate");
  add({psid_table_layout}, "auto;fixed");
  add({psid_background_attachment}, "scroll;fixed");
  add({psid_background_repeat}, "repeat;repeat-x;repeat-y;no-repeat");
  add({psid_background_clip, psid_background_origin}, "border-box;padding-box;content-box");
  add({psid_flex_direction}, "row;row-reverse;column;column-reverse");
  add({psid_flex_wrap}, "nowrap;wrap;wrap-reverse");
  add({psid_justify_content},
      "normal;flex-start;flex-end;center;space-between;space-around;start;end;left;right;"
      "space-evenly;stretch");
  add({psid_align_content},
      "flex-start;start;flex-end;end;center;space-between;space-around;stretch");
  // One text serves four properties, so a word added here is accepted for all of them; give a
  // property its own call if its words are to differ.
  add({psid_align_items, psid_align_self, psid_justify_items, psid_justify_self},
      "auto;normal;stretch;baseline;center;start;end;self-start;self-end;flex-start;flex-end");
  add({psid_caption_side}, "top;bottom");
  add({psid_overflow_wrap}, "normal;break-word;anywhere");
  add({psid_text_decoration_style}, "solid;double;dotted;dashed;wavy");
  add({psid_text_emphasis_position}, "over;under;left;right");
  return lists;
}

// No longhand listed here is itself a key of the table, so one lookup yields the full expansion
// and callers need no recursion. Keep this when adding a row.
TLumoraShorthandMap* BuildShorthandTable() {
  auto* table = new TLumoraShorthandMap;
  auto add = [table](TLumoraStringId shorthand, std::initializer_list<TLumoraStringId> longhands) {
    // The iterator pair converts each id to int32_t and keeps the order in which the row is
    // written.
    table->emplace(shorthand, std::vector<int32_t>(longhands.begin(), longhands.end()));
  };
  add(psid_font, {psid_font_style, psid_font_variant, psid_font_weight, psid_font_size,
                  psid_line_height, psid_font_family});
  add(psid_background,
      {psid_background_color, psid_background_position_x, psid_background_position_y,
       psid_background_repeat, psid_background_attachment, psid_background_image,
       psid_background_size, psid_background_origin, psid_background_clip});
  add(psid_list_style, {psid_list_style_image, psid_list_style_image_baseurl,
                        psid_list_style_position, psid_list_style_type});
  // Sides run top, right, bottom, left, as CSS assigns four values: in 1px 2px 3px 4px the last,
  // at index 3, belongs to margin-left.
  add(psid_margin, {psid_margin_top, psid_margin_right, psid_margin_bottom, psid_margin_left});
  add(psid_padding, {psid_padding_top, psid_padding_right, psid_padding_bottom, psid_padding_left});
  add(psid_border_width, {psid_border_top_width, psid_border_right_width, psid_border_bottom_width,
                          psid_border_left_width});
  add(psid_border_style, {psid_border_top_style, psid_border_right_style, psid_border_bottom_style,
                          psid_border_left_style});
  add(psid_border_color, {psid_border_top_color, psid_border_right_color, psid_border_bottom_color,
                          psid_border_left_color});
  // Rows may overlap: psid_border_top_width is also under border-width and border, so a longhand
  // does not lead back to a single shorthand.
  add(psid_border_top, {psid_border_top_width, psid_border_top_style, psid_border_top_color});
  add(psid_border_right,
      {psid_border_right_width, psid_border_right_style, psid_border_right_color});
  add(psid_border_bottom,
      {psid_border_bottom_width, psid_border_bottom_style, psid_border_bottom_color});
  add(psid_border_left, {psid_border_left_width, psid_border_left_style, psid_border_left_color});
  // All twelve longhands are spelled out, widths first, then styles, then colors, rather than
  // naming border-width, border-style and border-color, which are keys themselves.
  add(psid_border, {psid_border_top_width, psid_border_right_width, psid_border_bottom_width,
                    psid_border_left_width, psid_border_top_style, psid_border_right_style,
                    psid_border_bottom_style, psid_border_left_style, psid_border_top_color,
                    psid_border_right_color, psid_border_bottom_color, psid_border_left_color});
  add(psid_flex, {psid_flex_grow, psid_flex_shrink, psid_flex_basis});
  add(psid_flex_flow, {psid_flex_direction, psid_flex_wrap});
  add(psid_gap, {psid_row_gap, psid_column_gap});
  add(psid_grid_column, {psid_grid_column_start, psid_grid_column_end});
  add(psid_grid_row, {psid_grid_row_start, psid_grid_row_end});
  add(psid_outline, {psid_outline_width, psid_outline_style, psid_outline_color});
  add(psid_text_decoration, {psid_text_decoration_color, psid_text_decoration_line,
                             psid_text_decoration_style, psid_text_decoration_thickness});
  add(psid_text_emphasis, {psid_text_emphasis_style, psid_text_emphasis_color});
  return table;
}

}  // namespace

// Both tables are built on first use and never destroyed, so no static
// initialisation or destruction order can reach a missing table.
const TLumoraKeywordListMap& PropertyKeywordLists() {
  // The language runs this initialiser once even if several threads make the first call together,
  // so no caller sees a half-filled map.
  static const TLumoraKeywordListMap* lists = BuildKeywordLists();
  return *lists;
}

const TLumoraShorthandMap& ShorthandLonghands() {
  static const TLumoraShorthandMap* table = BuildShorthandTable();
  return *table;
}

// The view points into the table's own string and so stays valid for the life of the process. No
// stored list is empty, so an empty view means the id has no entry: psid_clear gives
// none;left;right;both, while psid_margin or the -1 of a failed FindStringId gives an empty view.
std::string_view PropertyKeywordList(int32_t propertyId) {
  const TLumoraKeywordListMap& lists = PropertyKeywordLists();
  auto found = lists.find(propertyId);
  return found == lists.end() ? std::string_view() : std::string_view(found->second);
}

// Null means the id has no row, as for psid_display; otherwise the vector belongs to the table and
// holds at least two ids. psid_flex gives grow, shrink and basis in that order.
const std::vector<int32_t>* ShorthandLonghandsOf(int32_t shorthandId) {
  const TLumoraShorthandMap& table = ShorthandLonghands();
  auto found = table.find(shorthandId);
  return found == table.end() ? nullptr : &found->second;
}

// Calling the accessors for their side effect alone builds both tables now, so no later lookup
// pays for it. Repeated calls build nothing more.
void InitStyleTables() {
  PropertyKeywordLists();
  ShorthandLonghands();
}

}  // namespace lumora
