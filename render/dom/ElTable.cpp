/*
 * Turns the presentational attributes of table, tr, td and th into CSS declarations added to the
 * element's own block. Tables and rows read their own attributes, while a cell also looks upward:
 * to its parent for align, and to the nearest table for padding, borders and rules. The table
 * leaves those three as plain strings in public fields, so its ParseOwnAttributes has to run
 * before that of its cells; until then the fields are empty and the cells take nothing from them.
 */
#include "render/dom/ElTable.h"

#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

void AddNone(TLumoraStyle& style, std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) style.AddProperty(id, "none", std::string(), false);
}

}  // namespace

// Returns false for null and for a tag outside the list, so a tr handed straight to the table is
// refused and has to come inside a section.
bool TLumoraElTable::AppendChild(TLumoraElement* child) {
  if (!child) return false;
  switch (child->GetTag()) {
    case psid_tbody:
    case psid_thead:
    case psid_tfoot:
    case psid_caption:
    case psid_colgroup:
      return TLumoraHtmlTag::AppendChild(child);
    default:
      return false;
  }
}

void TLumoraElTable::ParseOwnAttributes() {
  SetNonZeroDimensionFromAttr(psid_width, GetAttribute("width", ""));
  SetDimensionFromAttr(psid_height, GetAttribute("height", ""));
  SetPixelsFromAttr(psid_border_spacing, GetAttribute("cellspacing", ""));
  const std::string border = GetAttribute("border", "");
  if (!border.empty()) SetPixelsFromAttrDefault(psid_border_width, border, 1);
  const std::string bgcolor = GetAttribute("bgcolor", "");
  if (!bgcolor.empty()) Block().AddProperty(psid_background_color, bgcolor, std::string(), false);
  if (SameTextAscii(GetAttribute("align", ""), "center")) {
    Block().AddProperty(psid_margin_left, "auto", std::string(), false);
    Block().AddProperty(psid_margin_right, "auto", std::string(), false);
  }
  // The value names the sides that keep their border, so the others are switched off: hsides sets
  // none on left and right and leaves top and bottom as they were.
  const std::string frame = LowerCaseAscii(GetAttribute("frame", ""));
  if (frame == "void")
    AddNone(Block(), {psid_border_style});
  else if (frame == "border" || frame == "box")
    Block().AddProperty(psid_border_style, "solid", std::string(), false);
  else if (frame == "hsides")
    AddNone(Block(), {psid_border_left_style, psid_border_right_style});
  else if (frame == "vsides")
    AddNone(Block(), {psid_border_top_style, psid_border_bottom_style});
  else if (frame == "above")
    AddNone(Block(), {psid_border_right_style, psid_border_bottom_style, psid_border_left_style});
  else if (frame == "below")
    AddNone(Block(), {psid_border_top_style, psid_border_right_style, psid_border_left_style});
  RulesAttr = LowerCaseAscii(GetAttribute("rules", ""));
  CellPaddingAttr = GetAttribute("cellpadding", "");
  BorderAttr = border;
  // The value groups collapses the borders too, though the cells add no lines of their own for it.
  if (IsInDelimitedList(RulesAttr, "all;rows;cols;groups", ';'))
    Block().AddProperty(psid_border_collapse, "collapse", std::string(), false);
}

void TLumoraElTr::ParseOwnAttributes() {
  SetDimensionFromAttr(psid_height, GetAttribute("height", ""));
  const std::string align = GetAttribute("align", "");
  if (!align.empty()) HtmlAlignToCss(align);
  const std::string valign = GetAttribute("valign", "");
  if (!valign.empty()) Block().AddProperty(psid_vertical_align, valign, std::string(), false);
  const std::string bgcolor = GetAttribute("bgcolor", "");
  if (!bgcolor.empty()) Block().AddProperty(psid_background_color, bgcolor, std::string(), false);
}

void TLumoraElTd::ParseOwnAttributes() {
  SetNonZeroDimensionFromAttr(psid_width, GetAttribute("width", ""));
  SetNonZeroDimensionFromAttr(psid_height, GetAttribute("height", ""));
  const std::string background = GetAttribute("background", "");
  if (!background.empty())
    Block().AddProperty(psid_background_image, "url('" + background + "')", std::string(), false);
  const std::string bgcolor = GetAttribute("bgcolor", "");
  if (!bgcolor.empty()) Block().AddProperty(psid_background_color, bgcolor, std::string(), false);

  // The cell's own align wins, then its parent's, so a th in a row with align=right goes right.
  // The last fallback is written as a declaration too, which keeps a text-align inherited from
  // further up out of the cell.
  std::string align = GetAttribute("align", "");
  if (align.empty() && Parent) align = Parent->GetAttribute("align", "");
  if (!align.empty())
    HtmlAlignToCss(align);
  else
    Block().AddProperty(psid_text_align, TagId == psid_th ? "center" : "left", std::string(), false);
  const std::string valign = GetAttribute("valign", "");
  if (!valign.empty()) Block().AddProperty(psid_vertical_align, valign, std::string(), false);

  // Stops at the nearest table, so a cell of a nested table takes nothing from the outer one.
  // Parent has to be set by now; with no table above, the cell keeps what its own attributes gave.
  const TLumoraElTable* table = nullptr;
  for (TLumoraElement* up = Parent; up && !table; up = up->GetParent())
    table = dynamic_cast<const TLumoraElTable*>(up);
  if (!table) return;
  if (!table->CellPaddingAttr.empty()) SetPixelsFromAttr(psid_padding, table->CellPaddingAttr);
  if (table->BorderAttr == "0")
    Block().AddProperty(psid_border_style, "none", std::string(), false);
  else if (!table->BorderAttr.empty())
    Block().AddProperty(psid_border_style, "inset", std::string(), false);
  // Comes after the border style: with border=1 and rules=all the block receives inset first and
  // 1px solid after it.
  if (table->RulesAttr == "all") {
    Block().AddProperty(psid_border, "1px solid", std::string(), false);
  } else if (table->RulesAttr == "rows") {
    Block().AddProperty(psid_border_top, "1px solid", std::string(), false);
    Block().AddProperty(psid_border_bottom, "1px solid", std::string(), false);
  } else if (table->RulesAttr == "cols") {
    Block().AddProperty(psid_border_left, "1px solid", std::string(), false);
    Block().AddProperty(psid_border_right, "1px solid", std::string(), false);
  }
}

}  // namespace lumora
