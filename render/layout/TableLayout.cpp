#include "render/layout/TableLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/foundation/Limits.h"
#include "render/layout/BlockBox.h"
#include "render/layout/FormattingContext.h"
#include "render/layout/InlineFormatting.h"
#include "render/layout/LayoutSupport.h"

namespace lumora {

namespace {

TLumoraDisplay DisplayOf(const TLumoraRenderItem& item) {
  return item.Element ? item.Element->GetCss().Display : TLumoraDisplay::None;
}

bool IsRowGroup(TLumoraDisplay display) {
  return display == TLumoraDisplay::TableRowGroup || display == TLumoraDisplay::TableHeaderGroup ||
         display == TLumoraDisplay::TableFooterGroup;
}

bool IsPercent(const TLumoraCssLength& length) {
  return !length.IsPredefined() && length.Units() == cssUnitsPercentage;
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A span attribute: digits with an optional "+" and surrounding blanks; any
// other text, and a value below 1, counts as 1. Huge values saturate and are
// bounded by the caller.
int32_t ReadSpan(const TLumoraElement& element, std::string_view name, int32_t bound) {
  const std::string attribute = element.GetAttribute(name, "1");
  std::string_view text = Trim(attribute);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 1;
    value = std::min<int64_t>(value * 10 + (c - '0'), bound);
  }
  return value < 1 ? 1 : static_cast<int32_t>(value);
}

// A col width: a decimal number, a percentage when it ends in "%"; false
// when no number reads.
bool ReadColWidth(const std::string& attribute, TLumoraCssLength& width) {
  std::string_view text = Trim(attribute);
  bool percent = false;
  if (!text.empty() && text.back() == '%') {
    percent = true;
    text.remove_suffix(1);
  }
  size_t length = 0;
  while (length < text.size() &&
         ((text[length] >= '0' && text[length] <= '9') || text[length] == '.'))
    ++length;
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
  if (error != std::errc() || end == text.data()) return false;
  width = TLumoraCssLength::Create(value, percent ? cssUnitsPercentage : cssUnitsPx);
  return true;
}

bool SameValue(const TLumoraCbValue& a, const TLumoraCbValue& b) {
  return a.Value == b.Value && a.Kind == b.Kind;
}

bool SameBlock(const TLumoraContainingBlock& a, const TLumoraContainingBlock& b) {
  return SameValue(a.Width, b.Width) && SameValue(a.RenderWidth, b.RenderWidth) &&
         SameValue(a.MinWidth, b.MinWidth) && SameValue(a.MaxWidth, b.MaxWidth) &&
         SameValue(a.Height, b.Height) && SameValue(a.MinHeight, b.MinHeight) &&
         SameValue(a.MaxHeight, b.MaxHeight) && a.ContextIndex == b.ContextIndex &&
         a.SizeMode == b.SizeMode;
}

// The border-box width a cell declares in pixels; 0 for none, a
// percentage or a keyword.
float DeclaredOuterWidth(const TLumoraRenderItem& cell) {
  const TLumoraCssProperties& css = cell.Element->GetCss();
  if (css.Width.IsPredefined() || IsPercent(css.Width)) return 0;
  float width = css.Width.ResolvePercent(0);
  if (css.BoxSizing != TLumoraBoxSizing::BorderBox)
    width += cell.Padding().Width() + cell.Borders().Width();
  return std::max(width, 0.0f);
}

// Whether a cell lines up with its row's baseline: top, middle and bottom
// place it otherwise; every other value aligns a cell on its baseline.
bool AlignsOnBaseline(const TLumoraRenderItem& cell) {
  if (!cell.Element) return true;
  const TLumoraVerticalAlign align = cell.Element->GetCss().VerticalAlign;
  return align != TLumoraVerticalAlign::Top && align != TLumoraVerticalAlign::Middle &&
         align != TLumoraVerticalAlign::Bottom;
}

// A cell of text alone that its narrowest layout kept on one line takes the
// same width at any width: its max-content width is its min-content width,
// and a second measure would only repeat the first (the common cell of a
// large table). Widths that depend on the containing block rule it out.
bool IsOneLineOfText(const TLumoraRenderItem& cell) {
  const auto* context = dynamic_cast<const TLumoraRenderInlineContext*>(&cell);
  if (!context || context->GetLines().size() > 1) return false;
  const TLumoraCssProperties& css = cell.Element->GetCss();
  if (!css.Width.IsPredefined() || IsPercent(css.MinWidth) || IsPercent(css.MaxWidth) ||
      css.TextIndent.Value() != 0)
    return false;
  for (const std::unique_ptr<TLumoraRenderItem>& child : cell.Children)
    if (!child->Element || child->Element->GetCss().Display != TLumoraDisplay::InlineText)
      return false;
  return true;
}

// A cell's outer widths as measured: min- and max-content, and the
// min-content width of its content alone below a declared width (its floor).
struct TCellWidths {
  float Min = 0, Max = 0, Floor = 0;
};

// Room no line of a cell wraps in, for its widest measure, as other boxes
// are measured: far past any page, small enough for a float to hold a
// fraction of a pixel.
constexpr float kMaxContentRoom = 100000;

// A cell's widths kept to its min- and max-width, as browsers keep them:
// the maximum lowers both measures, the minimum raises them and wins. The
// cell's content is then laid out at its column's width whatever the limits
// say. A percentage limit refers to the table, whose width the cells decide,
// and counts as none.
void KeepToWidthLimits(const TLumoraRenderItem& cell, TCellWidths& widths) {
  const TLumoraCssProperties& css = cell.Element->GetCss();
  const float outside = css.BoxSizing == TLumoraBoxSizing::BorderBox
                            ? 0
                            : cell.Padding().Width() + cell.Borders().Width();
  auto limit = [&](const TLumoraCssLength& length, float& value) {
    if (length.IsPredefined() || length.HasPercent()) return false;
    value = TruncateToTableUnits(std::max(LengthToPx(*cell.Element, length, 0), 0.0f) + outside);
    return true;
  };
  float value = 0;
  if (limit(css.MaxWidth, value)) {
    widths.Min = std::min(widths.Min, value);
    widths.Max = std::min(widths.Max, value);
  }
  if (limit(css.MinWidth, value)) {
    widths.Min = std::max(widths.Min, value);
    widths.Max = std::max(widths.Max, value);
  }
}

// A cell's horizontal margins, padding and borders, each side cut to table
// units.
float OutlineInTableUnits(const TLumoraRenderItem& cell) {
  float outline = 0;
  for (const TLumoraMargins* sides : {&cell.Margins(), &cell.Padding(), &cell.Borders()})
    outline += TruncateToTableUnits(sides->Left) + TruncateToTableUnits(sides->Right);
  return outline;
}

// A spanning cell's position and widths, held only while the columns are
// measured.
struct TSpanningCellWidths {
  int32_t Row = 0, Col = 0;
  float Min = 0, Max = 0;
};

// Runs Init on a child and puts what it returns in its place.
TLumoraRenderItem& InitInPlace(std::unique_ptr<TLumoraRenderItem>& child) {
  if (std::unique_ptr<TLumoraRenderItem> replacement = child->Init()) {
    replacement->Parent = child->Parent;
    child = std::move(replacement);
  }
  return *child;
}

// A cell's padding of the given base: never less than nothing, a calc()
// that subtracts more than its percentage included.
float CellPadding(const TLumoraCssLength& length, float base) {
  return std::max(length.ResolvePercent(base), 0.0f);
}

}  // namespace

// --- Initialisation: the grid ---

std::unique_ptr<TLumoraRenderItem> TLumoraRenderTable::Init() {
  Grid = std::make_unique<TLumoraTableGrid>();
  // The tables around and whether a cell holds this one are found once
  // here: layout asks every time a table is laid out, and walking up a deep
  // nest each time would cost its depth per layout.
  EnclosingTable = OutermostTable = nullptr;
  InsideCell = false;
  for (TLumoraRenderItem* item = Parent; item; item = item->Parent) {
    if (DisplayOf(*item) == TLumoraDisplay::TableCell) InsideCell = true;
    if (item->Kind != TLumoraRenderItemKind::Table) continue;
    auto* table = static_cast<TLumoraRenderTable*>(item);
    EnclosingTable = table;
    OutermostTable = table->OutermostTable ? table->OutermostTable : table;
    InsideCell = InsideCell || table->InsideCell;
    break;
  }
  ++Outermost().NestedTables;
  if (Depth + 3 >= kMaxLayoutDepth) {
    // Cells would lie past the depth bound: the table stays empty.
    Children.clear();
  }
  for (std::unique_ptr<TLumoraRenderItem>& child : Children)
    if (DisplayOf(*child) == TLumoraDisplay::TableHeaderGroup) AddRowGroup(*child);
  for (std::unique_ptr<TLumoraRenderItem>& child : Children) {
    const TLumoraDisplay display = DisplayOf(*child);
    if (display == TLumoraDisplay::TableRowGroup) {
      AddRowGroup(*child);
    } else if (display == TLumoraDisplay::TableRow) {
      AddRow(*child);
    } else if (display == TLumoraDisplay::TableCaption) {
      child->Parent = this;
      SetDepthOf(*child, Depth + 1);
      Grid->Captions.push_back(&InitInPlace(child));
    }
  }
  for (std::unique_ptr<TLumoraRenderItem>& child : Children)
    if (DisplayOf(*child) == TLumoraDisplay::TableFooterGroup) AddRowGroup(*child);
  Grid->Finalize();
  ApplyColumnWidths();
  // A table the page did not ask for, made around captions that stand in a
  // flow where no table holds them. Among a flex or grid container's items
  // such a table keeps the width of its grid alone.
  const auto* tag = dynamic_cast<const TLumoraHtmlTag*>(Element);
  const bool item = Parent && (Parent->Kind == TLumoraRenderItemKind::Flex ||
                               Parent->Kind == TLumoraRenderItemKind::Grid);
  AroundLoneCaptions =
      tag && tag->IsAnonymous() && Grid->ColCount == 0 && !Grid->Captions.empty() && !item;
  // The table made around a cell among a flex or grid container's items
  // keeps the cell's declared width, as the item's own, but where a flex
  // row shares its main size out: there the width is a basis that shrinks.
  bool sharedOut = false;
  if (item && Parent->Kind == TLumoraRenderItemKind::Flex && Parent->Element) {
    const TLumoraFlexDirection direction = Parent->Element->GetCss().Flex().Direction;
    sharedOut = direction != TLumoraFlexDirection::Column &&
                direction != TLumoraFlexDirection::ColumnReverse;
  }
  AroundItemCell = tag && tag->IsAnonymous() && item && !sharedOut && Grid->ColCount == 1;

  const TLumoraCssProperties& css = Element->GetCss();
  if (css.BorderCollapse == TLumoraBorderCollapse::Separate) {
    BorderSpacingX = LengthToPx(*Element, css.BorderSpacingX, 0);
    BorderSpacingY = LengthToPx(*Element, css.BorderSpacingY, 0);
  } else {
    BorderSpacingX = BorderSpacingY = 0;
  }
  Element->AddRenderItem(this);
  return nullptr;
}

void TLumoraRenderTable::AddRowGroup(TLumoraRenderItem& group) {
  SetDepthOf(group, Depth + 1);
  // Rows straight in the table before the group make a group of their own.
  Grid->EndRowGroup();
  for (std::unique_ptr<TLumoraRenderItem>& child : group.Children)
    if (DisplayOf(*child) == TLumoraDisplay::TableRow) AddRow(*child);
  Grid->EndRowGroup();
}

void TLumoraRenderTable::AddRow(TLumoraRenderItem& row) {
  SetDepthOf(row, row.Parent ? row.Parent->GetDepth() + 1 : Depth + 1);
  if (!Grid->AddRow(&row, row.Element->GetCss().Height)) return;
  for (std::unique_ptr<TLumoraRenderItem>& child : row.Children) {
    if (DisplayOf(*child) != TLumoraDisplay::TableCell) continue;
    child->Parent = &row;
    SetDepthOf(*child, row.GetDepth() + 1);
    TLumoraRenderItem& cell = InitInPlace(child);
    const TLumoraCssProperties& css = cell.Element->GetCss();
    const int32_t colSpan = ReadSpan(*cell.Element, "colspan", kMaxColSpan);
    const int32_t rowSpan = ReadSpan(*cell.Element, "rowspan", kMaxRowSpan);
    Grid->AddCell(&cell, colSpan, rowSpan, cell.Borders(), css.Width);
  }
}

void TLumoraRenderTable::ApplyColumnWidths() {
  int64_t column = 0;
  for (const TLumoraElement* group : Element->GetChildren()) {
    if (group->GetTagName() != "colgroup") continue;
    for (const TLumoraElement* col : group->GetChildren()) {
      if (col->GetTagName() != "col") continue;
      const int32_t span = ReadSpan(*col, "span", kMaxColElementSpan);
      TLumoraCssLength width;
      if (ReadColWidth(col->GetAttribute("width", ""), width))
        Grid->OfferColumnWidth(column, span, width);
      column += span;
      if (column >= Grid->ColCount) return;
    }
  }
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderTable::Clone() const {
  return std::make_unique<TLumoraRenderTable>(Element);
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderTablePart::Clone() const {
  return std::make_unique<TLumoraRenderTablePart>(Element);
}

std::unique_ptr<TLumoraRenderItem> TLumoraRenderTableRow::Clone() const {
  return std::make_unique<TLumoraRenderTableRow>(Element);
}

float TLumoraRenderTable::GetDrawTopInset() const { return Grid ? Grid->TopCaptionsHeight : 0; }

float TLumoraRenderTable::GetDrawBottomInset() const {
  return Grid ? Grid->BottomCaptionsHeight : 0;
}

// --- Layout ---

void TLumoraRenderTable::HandInside(const TLumoraContainingBlock& cb, float width, uint32_t mode,
                                    TLumoraContainingBlock& out) {
  cb.WithWidth(out, width, mode | (cb.SizeMode & smSizesOnly));
  if (out.Height.Kind == cbAuto) out.Height.Value = 0;
}

bool TLumoraRenderTable::KeepsDeclaredWidth(const TLumoraRenderItem& cell) const {
  // The width gives way where the item's width would be bound to the
  // container, which the table around does not know: a maximum of the
  // item's, or padding in a share of a width (the table's here, which the
  // width would widen in turn). Columns the cell asks to span are not the
  // table's to span, and its width, meant for them all, would widen one.
  // An item measured for its content alone leaves its width out, as any
  // item does.
  if (!AroundItemCell || WidthLeftToContent) return false;
  const TLumoraCssProperties& css = cell.Element->GetCss();
  // A grid line of 0 is no line.
  auto placed = [](const TLumoraCssLength& line) {
    return !line.IsPredefined() && line.Value() != 0;
  };
  return css.MaxWidth.IsPredefined() && !css.PaddingLeft.HasPercent() &&
         !css.PaddingRight.HasPercent() && !placed(css.Grid().ColumnStart) &&
         !placed(css.Grid().ColumnEnd);
}

TLumoraRenderTable& TLumoraRenderTable::Outermost() {
  return OutermostTable ? *OutermostTable : *this;
}

bool TLumoraRenderTable::IsMeasure(const TLumoraContainingBlock& cb) const {
  if (cb.SizeMode & (smMeasuring | smSizesOnly)) return true;
  return EnclosingTable && (EnclosingTable->InMeasure || EnclosingTable->MeasuringCells);
}

bool TLumoraRenderTable::SpendLayout(uint64_t pass) {
  TLumoraRenderTable& outermost = Outermost();
  if (outermost.BudgetPass != pass) {
    outermost.BudgetPass = pass;
    outermost.LayoutsSpent = 0;
  }
  const int64_t allowance =
      kMaxTableLayoutsPerPass + kMaxTableLayoutsPerNestedTable * int64_t{outermost.NestedTables};
  return outermost.LayoutsSpent++ < allowance;
}

bool TLumoraRenderTable::Recall(uint64_t pass, const TLumoraContainingBlock& cb, bool measure,
                                bool nearest, float x, float y, float& result) {
  if (pass == 0) return false;
  const TLayoutMemo* found = nullptr;
  for (int32_t i = 0; i < static_cast<int32_t>(Memos.size()); ++i) {
    const TLayoutMemo& memo = Memos[i];
    if (memo.Pass != pass || (!measure && i != CellsMemo)) continue;
    if (SameBlock(memo.Cb, cb)) {
      found = &memo;
      break;
    }
    if (nearest && (!found || std::abs(memo.Cb.Width.Value - cb.Width.Value) <
                                  std::abs(found->Cb.Width.Value - cb.Width.Value)))
      found = &memo;
  }
  if (!found) return false;
  StandAs(*found, x, y);
  result = found->Result;
  return true;
}

void TLumoraRenderTable::StandAs(const TLayoutMemo& memo, float x, float y) {
  Pos = TLumoraPosition{x + ContentOffsetX(), y + ContentOffsetY(), memo.Width, memo.Height};
  Grid->TopCaptionsHeight = memo.TopCaptions;
  Grid->BottomCaptionsHeight = memo.BottomCaptions;
  Recalled = true;
  RecalledCellsBaseline = memo.CellsBaseline;
}

bool TLumoraRenderTable::TInsideKey::Matches(const TLayoutMemo& memo, const TLumoraTableGrid& grid,
                                             const TLumoraMargins& borders) const {
  if (!memo.Inside.SameAs(Inside) || memo.RowsHeight != RowsHeight) return false;
  const TLumoraMargins& kept = memo.Borders;
  if (kept.Left != borders.Left || kept.Right != borders.Right || kept.Top != borders.Top ||
      kept.Bottom != borders.Bottom)
    return false;
  if (memo.Edges.size() != 2 * grid.Columns.size()) return false;
  for (size_t c = 0; c < grid.Columns.size(); ++c)
    if (memo.Edges[2 * c] != grid.Columns[c].Left || memo.Edges[2 * c + 1] != grid.Columns[c].Right)
      return false;
  return true;
}

bool TLumoraRenderTable::RecallInside(uint64_t pass, const TInsideKey& key, bool measure, float x,
                                      float y) {
  if (pass == 0) return false;
  for (int32_t i = 0; i < static_cast<int32_t>(Memos.size()); ++i) {
    const TLayoutMemo& memo = Memos[i];
    if (memo.Pass != pass || (!measure && i != CellsMemo)) continue;
    if (!key.Matches(memo, *Grid, Borders())) continue;
    StandAs(memo, x, y);
    return true;
  }
  return false;
}

void TLumoraRenderTable::Remember(uint64_t pass, const TLumoraContainingBlock& cb, float result,
                                  const TInsideKey& key) {
  if (pass == 0) return;
  const int32_t slot = NextMemo;
  NextMemo = (NextMemo + 1) % static_cast<int32_t>(Memos.size());
  TLayoutMemo& memo = Memos[slot];
  memo.Pass = pass;
  memo.Cb = cb;
  memo.Result = result;
  memo.Width = Pos.Width;
  memo.Height = Pos.Height;
  memo.TopCaptions = Grid->TopCaptionsHeight;
  memo.BottomCaptions = Grid->BottomCaptionsHeight;
  memo.CellsBaseline = CellsBaseline();
  memo.Inside = key.Inside;
  memo.Borders = Borders();
  memo.RowsHeight = key.RowsHeight;
  memo.Edges.clear();
  for (const TLumoraTableColumn& column : Grid->Columns) {
    memo.Edges.push_back(column.Left);
    memo.Edges.push_back(column.Right);
  }
  CellsMemo = slot;
}

float TLumoraRenderTable::DoLayout(float x, float y, const TLumoraContainingBlock& parentCb,
                                   TLumoraFormattingContext* fc, bool) {
  if (!Grid) return 0;
  const uint64_t pass = fc ? fc->GetLayoutPass() : 0;
  const bool measure = IsMeasure(parentCb);
  Recalled = false;
  float remembered = 0;
  if (Recall(pass, parentCb, measure, false, x, y, remembered)) return remembered;
  if (!SpendLayout(pass) && measure && Recall(pass, parentCb, true, true, x, y, remembered))
    return remembered;
  const bool wasMeasure = InMeasure;
  InMeasure = measure;

  TLumoraTableGrid& grid = *Grid;
  const TLumoraCssProperties& css = Element->GetCss();
  const bool collapse = css.BorderCollapse == TLumoraBorderCollapse::Collapse;
  TLumoraContainingBlock cb;
  CalcContainingBlock(parentCb, cb);

  float hSpace = (static_cast<float>(grid.ColCount) + 1) * BorderSpacingX;
  if (collapse) {
    hSpace = 0;
    const int32_t last = grid.ColCount - 1;
    if (last >= 0) {
      hSpace -= std::min(Borders().Left, grid.Columns[0].BorderLeft);
      hSpace -= std::min(Borders().Right, grid.Columns[last].BorderRight);
    }
    for (int32_t c = 0; c < last; ++c)
      hSpace -= std::min(grid.Columns[c].BorderRight, grid.Columns[c + 1].BorderLeft);
  }

  MeasuringCells = true;
  MeasureCells(cb, fc, hSpace);
  const float captionsMin = AroundLoneCaptions ? CaptionsMinContent(cb, fc) : 0;
  MeasuringCells = false;

  // Fixed layout needs a width to share out; a table of auto width sizes
  // its columns to their content, as browsers do.
  const bool fixedLayout = css.TableLayout == TLumoraTableLayout::Fixed && cb.Width.Kind != cbAuto;
  if (fixedLayout) MeasureDeclaredOutlines();
  float tableMin = 0, tableMax = 0;
  // The room in table units, as a browser resolves a table's width.
  const float room = TruncateToTableUnits(cb.RenderWidth.Value) - hSpace;
  // A table of auto width measured inside a table cell, or for the content
  // sizes of a flex or grid container, has no width its percentage columns
  // could take a share of yet, and they size as auto ones, as in browsers;
  // measured elsewhere (in a float, an inline-block) it is as wide as its
  // percentages ask.
  const bool shrinkToFit = cb.Width.Kind == cbAuto;
  const bool percentsAsAuto = shrinkToFit && (parentCb.SizeMode & smMeasuring) &&
                              (InsideCell || (parentCb.SizeMode & smItemContent));
  float tableWidth =
      grid.CalcTableWidth(room, shrinkToFit, fixedLayout, percentsAsAuto, tableMin, tableMax);
  tableWidth += hSpace;
  tableMin += hSpace;
  tableMax += hSpace;
  // The table made around captions that stand alone in a flow is as wide
  // as they need at least, as in browsers.
  const float captionsWidth = captionsMin - Borders().Width();
  tableWidth = std::max(tableWidth, captionsWidth);
  tableMin = std::max(tableMin, captionsWidth);
  tableMax = std::max(tableMax, captionsWidth);
  grid.CalcHorizontalPositions(Borders(), collapse, BorderSpacingX);
  auto resultAt = [&] {
    float result = tableWidth;
    if (cb.Width.Kind != cbAbsolute && !grid.HasPercentColumns)
      result = std::min(tableWidth, tableMax);
    return result + OutlineWidth();
  };

  float vSpace = (static_cast<float>(grid.RowCount) + 1) * BorderSpacingY;
  if (collapse) {
    vSpace = 0;
    const int32_t last = grid.RowCount - 1;
    if (last >= 0) {
      vSpace -= std::min(Borders().Top, grid.Rows[0].BorderTop);
      vSpace -= std::min(Borders().Bottom, grid.Rows[last].BorderBottom);
    }
    for (int32_t r = 0; r < last; ++r)
      vSpace -= std::min(grid.Rows[r].BorderBottom, grid.Rows[r + 1].BorderTop);
  }
  // Height and min-height measure the table's border box; the containing
  // block's height is already without its padding and borders.
  float height = 0;
  if (cb.Height.Kind != cbAuto && cb.Height.Value > 0) height = cb.Height.Value;
  float minHeight = css.MinHeight.Value();
  if (IsPercent(css.MinHeight)) minHeight = css.MinHeight.ResolvePercent(parentCb.Height.Value);
  minHeight -= Padding().Height() + Borders().Height();
  // What the boxes inside are handed from here on depends on the width the
  // table found, not on the room it was asked in: a table measured at no
  // room, at room for everything and then laid out at its width lays its
  // cells out once where the three widths agree.
  TInsideKey key;
  HandInside(cb, tableWidth, 0, key.Inside);
  key.Inside.Width.Kind = key.Inside.RenderWidth.Kind = cbAbsolute;
  key.Inside.MinWidth = key.Inside.MaxWidth = {0, cbNone};
  key.RowsHeight = std::max(height, minHeight) - vSpace;
  if (RecallInside(pass, key, measure, x, y)) {
    InMeasure = wasMeasure;
    return resultAt();
  }

  LayOutCellsAtWidth(cb, fc, tableWidth);
  // The captions come first: a height imposed from outside (a stretched
  // flex or grid item) is the whole box's, and the rows get what the
  // captions leave of it; the table's own height holds its rows alone.
  float capTop = 0;
  const float capBottom = LayOutCaptions(cb, fc, tableWidth, capTop);
  float rowsHeight = key.RowsHeight;
  if ((parentCb.SizeMode & smExactHeight) && height > 0)
    rowsHeight = std::max(height - capTop - capBottom, minHeight) - vSpace;
  grid.DistributeRowHeights(rowsHeight);
  grid.CalcVerticalPositions(Borders(), collapse, BorderSpacingY);

  float gridBottom = PlaceCellsInRows();
  if (collapse && grid.RowCount > 0)
    gridBottom -= std::min(Borders().Bottom, grid.Rows.back().BorderBottom);
  else if (!collapse)
    gridBottom += BorderSpacingY;
  PlaceCaptionsAroundGrid(capTop, gridBottom);
  PlaceRowsAndGroups(capTop);

  Pos.X = x + ContentOffsetX();
  Pos.Y = y + ContentOffsetY();
  Pos.Width = tableWidth;
  Pos.Height = gridBottom + capTop + capBottom;
  const float result = resultAt();
  Remember(pass, parentCb, result, key);
  InMeasure = wasMeasure;
  return result;
}

void TLumoraRenderTable::MeasureCells(const TLumoraContainingBlock& cb,
                                      TLumoraFormattingContext* fc, float hSpace) {
  // The room in table units, as the columns get it.
  const float available = TruncateToTableUnits(cb.RenderWidth.Value) - hSpace;
  const uint64_t pass = fc ? fc->GetLayoutPass() : 0;
  if (Grid->ColCount == 1 && cb.Width.Kind != cbAuto)
    SizeOneColumnAtWidth(cb, fc, hSpace, available, pass);
  else
    MeasureCellContents(cb, fc, pass);
}

void TLumoraRenderTable::SizeOneColumnAtWidth(const TLumoraContainingBlock& cb,
                                              TLumoraFormattingContext* fc, float hSpace,
                                              float available, uint64_t pass) {
  TLumoraTableGrid& grid = *Grid;
  // The column takes the room, widened by what a cell laid out there passes
  // it by, but no further than the cell's narrowest content (its fixed
  // limits kept) where this pass measured it: a line passing the room by
  // less than half a pixel, a percentage margin or padding inside read at
  // the room, or content past a max-width widens nothing, as in browsers; a
  // fixed min-width does. A max-width below the room takes nothing, the
  // table filling its width anyway. A room below the narrowest where the
  // cells lay out alike in every such room stands for the narrowest.
  //
  // The invariant: where the cells fit, the column's width is exactly the
  // room they were laid out in to measure them, both in table units (the
  // room is cut to 64ths once, here, and the column keeps it), so the final
  // layout at the column's width is the same layout and the boxes inside
  // recall theirs. Laid out at one width to measure and at another to stand
  // in the column, they would be laid out at both, and each level of a nest
  // of such tables at twice as many widths as the one around.
  float narrowest = NarrowestInPass(pass);
  float room = available;
  if (narrowest > room && room > 0 && NarrowRoomsAlike(pass)) room = narrowest;
  const TLumoraContainingBlock handed = HandedForMeasures(cb);
  TCellMeasures* found = nullptr;
  if (TCellMeasures* kept = KeptCellMeasures(handed, pass, true, room, found)) {
    RecallColumnWidths(*kept);
    return;
  }
  // The cells are laid out here at the origin: no earlier layout's memo
  // stands for them any more.
  CellsMemo = -1;
  float width = room;
  for (int32_t r = 0; r < grid.RowCount; ++r) {
    TLumoraRenderItem* box = grid.Cells[r][0].Item;
    if (!box) continue;
    const float laid = LayOutCellAt(*box, 0, room, room + hSpace, cb, fc, false);
    // Where the cells were not measured for their content in this pass,
    // what passes the room widens the column: measuring them here would lay
    // the boxes inside out at more widths than the table's, and leave them
    // as a measure left them.
    TCellWidths content{laid, laid, laid}, limits;
    if (narrowest >= 0) {
      content = {narrowest, narrowest, narrowest};
      KeepToWidthLimits(*box, content);
    }
    KeepToWidthLimits(*box, limits);
    if (KeepsDeclaredWidth(*box)) limits.Min = std::max(limits.Min, DeclaredOuterWidth(*box));
    width = std::max({width, std::min(laid, content.Min), limits.Min});
  }
  TLumoraTableColumn& column = grid.Columns[0];
  column.MinWidth = column.MaxWidth = column.FloorWidth = width;
  KeepColumnWidths(*found, handed, pass, room);
}

void TLumoraRenderTable::MeasureCellContents(const TLumoraContainingBlock& cb,
                                             TLumoraFormattingContext* fc, uint64_t pass) {
  TLumoraTableGrid& grid = *Grid;
  // The cells are measured at no room and at room for everything, with the
  // percentages inside them cyclic. That does not depend on the width the
  // table is asked at, so a pass keeps what it measured: a table in a nest
  // is laid out at several widths a pass, and measuring its cells again
  // each time would multiply the work of the tables inside by every level.
  const TLumoraContainingBlock handed = HandedForMeasures(cb);
  TCellMeasures* found = nullptr;
  if (TCellMeasures* kept = KeptCellMeasures(handed, pass, false, 0, found)) {
    RecallColumnWidths(*kept);
    return;
  }
  TCellMeasures& kept = *found;
  // The cells are laid out here at other widths than the table's and at
  // the origin: no earlier layout's memo stands for them any more.
  CellsMemo = -1;

  TLumoraContainingBlock given;
  // Columns take these widths in table units and lay their cells out at
  // exactly them. The content and each side's padding and border are cut to
  // 64ths apart, as a browser converts each length; what is not whole 64ths
  // (fractional padding, a font size between pixels) loses less than a 64th
  // apiece, within the half pixel a line lets its last word pass its end.
  auto measure = [&](TLumoraRenderItem& box, float width, uint32_t mode) {
    cb.WithWidth(given, width, mode);
    const float content = box.Layout(0, 0, given, fc, false) - box.OutlineWidth();
    return TruncateToTableUnits(content) + OutlineInTableUnits(box);
  };
  for (TLumoraTableColumn& column : grid.Columns)
    column.MinWidth = column.MaxWidth = column.FloorWidth = 0;
  // A one-column cell's widths go straight into its column's. A spanning
  // cell can only add to what its columns have once every one-column cell
  // has given its widths, so its widths wait here until then.
  std::vector<TSpanningCellWidths> spanning;
  auto give = [&](int32_t r, int32_t c, const TCellWidths& widths) {
    if (grid.Cells[r][c].ColSpan > 1) {
      spanning.push_back({r, c, widths.Min, widths.Max});
      return;
    }
    TLumoraTableColumn& column = grid.Columns[c];
    column.MinWidth = std::max(column.MinWidth, widths.Min);
    column.MaxWidth = std::max(column.MaxWidth, widths.Max);
    column.FloorWidth = std::max(column.FloorWidth, widths.Floor);
  };
  for (int32_t r = 0; r < grid.RowCount; ++r) {
    for (int32_t c = 0; c < grid.ColCount; ++c) {
      if (!grid.Cells[r][c].Item) continue;
      TLumoraRenderItem& box = *grid.Cells[r][c].Item;
      const TLumoraCssLength& declared = grid.Columns[c].CssWidth;
      TCellWidths widths;
      // Measured, the cell's own percentage padding is cyclic too. Its
      // outlines are resolved so before they size the room it is measured
      // in: what the last layout resolved them to must have no say.
      box.CalcOutlines(0);
      widths.Min = widths.Floor = measure(box, box.OutlineWidth(), smMeasuring | smMinContent);
      if (!declared.IsPredefined() && !IsPercent(declared)) {
        // A cell's own width sizes its content box, as in browsers; a width
        // the column took from elsewhere stands for the whole cell. Content
        // wider than it widens it.
        const float own = DeclaredOuterWidth(box);
        const float wanted = own > 0 ? own : declared.ResolvePercent(0);
        widths.Min = widths.Max = std::max(wanted, widths.Floor);
        // The column gives way to its content's narrowest where the table
        // is too narrow; a cell standing for an item keeps its width.
        if (KeepsDeclaredWidth(box)) widths.Floor = widths.Min;
      } else {
        widths.Max = IsOneLineOfText(box) ? widths.Min
                                          : measure(box, kMaxContentRoom + box.OutlineWidth(),
                                                    smMeasuring | smMaxContent);
      }
      KeepToWidthLimits(box, widths);
      give(r, c, widths);
    }
  }
  if (spanning.empty()) {
    KeepColumnWidths(kept, handed, pass, 0);
    return;
  }

  // Column by column, and down each: the spanning cells widen their columns
  // in this order.
  std::stable_sort(
      spanning.begin(), spanning.end(),
      [](const TSpanningCellWidths& a, const TSpanningCellWidths& b) { return a.Col < b.Col; });
  for (const TSpanningCellWidths& widths : spanning) {
    const int32_t c = widths.Col;
    const TLumoraTableCell& cell = grid.Cells[widths.Row][c];
    const int64_t lastWanted = int64_t{c} + cell.ColSpan - 1;
    const int32_t last = static_cast<int32_t>(std::min<int64_t>(lastWanted, grid.ColCount - 1));
    float sumMin = 0, sumMax = 0;
    for (int32_t k = c; k <= last; ++k) {
      sumMin += grid.Columns[k].MinWidth;
      sumMax += grid.Columns[k].MaxWidth;
    }
    // The spacing between the spanned columns is part of the cell.
    const float inner = BorderSpacingX * static_cast<float>(last - c);
    float cellMin = widths.Min - inner, cellMax = widths.Max - inner;
    const float declared = DeclaredOuterWidth(*cell.Item);
    if (declared > 0) {
      cellMin = std::max(cellMin, declared - inner);
      cellMax = std::max(cellMax, declared - inner);
    }
    const bool autoFirst = declared > 0;
    const int32_t spanEnd = static_cast<int32_t>(std::min<int64_t>(lastWanted, INT32_MAX));
    if (cellMin > sumMin) grid.DistributeMinWidth(cellMin - sumMin, c, spanEnd, autoFirst);
    if (cellMax > sumMax) grid.DistributeMaxWidth(cellMax - sumMax, c, spanEnd, autoFirst);
  }
  KeepColumnWidths(kept, handed, pass, 0);
}

float TLumoraRenderTable::NarrowestInPass(uint64_t pass) const {
  const TCellMeasures& content = ContentMeasures;
  if (pass == 0 || content.Pass != pass || content.Widths.size() != 3) return -1;
  return content.Widths[2];
}

bool TLumoraRenderTable::NarrowRoomsAlike(uint64_t pass) {
  if (NarrowRoomsPass == pass) return NarrowRoomsAlikeInPass;
  auto alike = [](const TLumoraRenderItem& box) {
    if (!box.Element) return true;
    const TLumoraCssProperties& css = box.Element->GetCss();
    if (box.Element->IsFloated() || IsOutOfFlow(box)) return false;
    if (css.Position == TLumoraCssPosition::Relative &&
        !(css.Left.IsPredefined() && css.Right.IsPredefined()))
      return false;
    for (const TLumoraCssLength* length : {&css.Width, &css.MinWidth, &css.Flex().Basis,
                                           &css.TextIndent, &css.PaddingLeft, &css.PaddingRight})
      if (length->HasPercent()) return false;
    if (css.Flex().ColumnGap.HasPercent()) return false;
    for (const TLumoraCssLength& track : css.Grid().TemplateColumns)
      if (track.HasPercent()) return false;
    for (const TLumoraCssLength* margin : {&css.MarginLeft, &css.MarginRight})
      if (margin->HasPercent() || (!margin->IsPredefined() && margin->Value() < 0)) return false;
    return true;
  };
  // The cells' own declared widths are no part of a measure at a room.
  bool result = true;
  std::vector<TLumoraRenderItem*> pending;
  for (const TLumoraTableCellList& cells : Grid->Cells)
    for (const TLumoraTableCell& cell : cells)
      if (cell.Item) {
        if (!cell.Item->Element->GetCss().Width.IsPredefined()) result = false;
        pending.push_back(cell.Item);
      }
  // A table inside answers for its own cells, once a pass, so a nest of
  // tables is walked once, not once for every table around each level.
  while (result && !pending.empty()) {
    TLumoraRenderItem* box = pending.back();
    pending.pop_back();
    result = alike(*box);
    if (box->Kind == TLumoraRenderItemKind::Table) {
      auto* table = static_cast<TLumoraRenderTable*>(box);
      if (table->Grid) {
        result = result && table->NarrowRoomsAlike(pass);
        for (TLumoraRenderItem* caption : table->Grid->Captions) pending.push_back(caption);
        continue;
      }
    }
    for (const std::unique_ptr<TLumoraRenderItem>& child : box->Children)
      pending.push_back(child.get());
  }
  NarrowRoomsPass = pass;
  NarrowRoomsAlikeInPass = result;
  return result;
}

TLumoraContainingBlock TLumoraRenderTable::HandedForMeasures(const TLumoraContainingBlock& cb) {
  TLumoraContainingBlock handed = cb;
  handed.RenderWidth.Value = cb.RenderWidth.Value - cb.Width.Value;
  handed.Width.Value = 0;
  return handed;
}

TLumoraRenderTable::TCellMeasures* TLumoraRenderTable::KeptCellMeasures(
    const TLumoraContainingBlock& handed, uint64_t pass, bool atWidth, float room,
    TCellMeasures*& found) {
  const size_t widths = 3 * Grid->Columns.size();
  auto stands = [&](const TCellMeasures& kept) {
    if (pass == 0 || kept.Pass != pass || kept.Widths.size() != widths) return false;
    if (!atWidth) return &kept == LatestMeasures;
    return kept.Room == room && (&kept == LatestMeasures || kept.Handed.SameAs(handed));
  };
  if (!atWidth) {
    found = &ContentMeasures;
    return stands(ContentMeasures) ? &ContentMeasures : nullptr;
  }
  // A record recalled is the latest, as measuring again would have made it.
  for (TCellMeasures& kept : WidthMeasures)
    if (stands(kept)) {
      LatestMeasures = &kept;
      return &kept;
    }
  found = &WidthMeasures[NextWidthMeasures];
  NextWidthMeasures = (NextWidthMeasures + 1) % static_cast<int32_t>(WidthMeasures.size());
  return nullptr;
}

void TLumoraRenderTable::RecallColumnWidths(const TCellMeasures& kept) {
  std::vector<TLumoraTableColumn>& columns = Grid->Columns;
  for (size_t c = 0; c < columns.size(); ++c) {
    columns[c].MinWidth = kept.Widths[3 * c];
    columns[c].MaxWidth = kept.Widths[3 * c + 1];
    columns[c].FloorWidth = kept.Widths[3 * c + 2];
  }
}

void TLumoraRenderTable::KeepColumnWidths(TCellMeasures& kept, const TLumoraContainingBlock& handed,
                                          uint64_t pass, float room) {
  LatestMeasures = &kept;
  kept.Pass = pass;
  kept.Handed = handed;
  kept.Room = room;
  kept.Widths.clear();
  for (const TLumoraTableColumn& column : Grid->Columns) {
    kept.Widths.push_back(column.MinWidth);
    kept.Widths.push_back(column.MaxWidth);
    kept.Widths.push_back(column.FloorWidth);
  }
}

float TLumoraRenderTable::CaptionsMinContent(const TLumoraContainingBlock& cb,
                                             TLumoraFormattingContext* fc) {
  TLumoraTableGrid& grid = *Grid;
  const uint64_t pass = fc ? fc->GetLayoutPass() : 0;
  if (pass != 0 && CaptionsMeasuredPass == pass) return CaptionsMin;
  CaptionsMeasuredPass = pass;
  CaptionsMin = 0;
  if (grid.Captions.empty()) return 0;
  // The captions are laid out here at another width: no memo stands for
  // the boxes inside any more.
  CellsMemo = -1;
  TLumoraContainingBlock given;
  for (TLumoraRenderItem* caption : grid.Captions) {
    caption->CalcOutlines(0);
    cb.WithWidth(given, caption->OutlineWidth(), smMeasuring | smMinContent);
    CaptionsMin = std::max(CaptionsMin, caption->Layout(0, 0, given, fc, false));
  }
  return CaptionsMin;
}

void TLumoraRenderTable::MeasureDeclaredOutlines() {
  TLumoraTableGrid& grid = *Grid;
  for (TLumoraTableColumn& column : grid.Columns) column.CssOutline = 0;
  if (grid.RowCount == 0) return;
  for (int32_t c = 0; c < grid.ColCount; ++c) {
    const TLumoraRenderItem* cell = grid.Cells[0][c].Item;
    if (!cell) continue;
    const int32_t last = static_cast<int32_t>(
        std::min<int64_t>(int64_t{c} + grid.Cells[0][c].ColSpan - 1, grid.ColCount - 1));
    float outline = -BorderSpacingX * static_cast<float>(last - c);
    // From the cell's style, not from what its last layout left: that gave
    // its percentages the table's width and kept its border box to its
    // column. Percentages count as nothing, as in its measures.
    const TLumoraCssProperties& css = cell->Element->GetCss();
    if (css.BoxSizing != TLumoraBoxSizing::BorderBox)
      outline += CellPadding(css.PaddingLeft, 0) + CellPadding(css.PaddingRight, 0) +
                 cell->Borders().Width();
    for (int32_t k = c; k <= last; ++k) grid.Columns[k].CssOutline = outline;
  }
}

float TLumoraRenderTable::LayOutCellAt(TLumoraRenderItem& box, float x, float width,
                                       float tableWidth, const TLumoraContainingBlock& cb,
                                       TLumoraFormattingContext* fc, bool secondPass) {
  // The column's width is the cell's: its min- and max-width have had their
  // say in its measures. Its own percentage padding across resolves against
  // the table's width inside the spacing at its two ends, whichever column
  // the cell is in, as in browsers.
  const bool collapse = Element->GetCss().BorderCollapse == TLumoraBorderCollapse::Collapse;
  const float across = std::max(0.0f, tableWidth - (collapse ? 0 : 2 * BorderSpacingX));
  box.CalcOutlines(width);
  const TLumoraCssProperties& css = box.Element->GetCss();
  box.MutablePadding().Left = CellPadding(css.PaddingLeft, across);
  box.MutablePadding().Right = CellPadding(css.PaddingRight, across);
  box.MutablePadding().Top = CellPadding(css.PaddingTop, tableWidth);
  box.MutablePadding().Bottom = CellPadding(css.PaddingBottom, tableWidth);
  TLumoraContainingBlock given;
  HandInside(cb, width, smExactWidth, given);
  return box.Layout(x, 0, given, fc, secondPass);
}

// A cell's border box is the width of its columns even where its padding
// and borders are wider: its content box then has no room and its content
// overflows to the right, still after the left padding. The content box
// keeps a width of 0, so the excess comes off the right padding, below 0 if
// the left padding alone passes the columns; the padding box never goes
// below 0, so only borders wider than the columns widen the cell.
namespace {
void KeepBorderBoxToColumns(TLumoraRenderItem& box, float width) {
  const float room = width - box.OutlineWidth();
  box.Pos.Width = ClampLayoutSize(room);
  if (room >= 0) return;
  TLumoraMargins& padding = box.MutablePadding();
  padding.Right = std::max(-padding.Left, padding.Right + room);
}
}  // namespace

void TLumoraRenderTable::LayOutCellsAtWidth(const TLumoraContainingBlock& cb,
                                            TLumoraFormattingContext* fc, float tableWidth) {
  TLumoraTableGrid& grid = *Grid;
  const TLumoraDocument* document = Element->GetDocument();
  const bool quirks = document && document->GetQuirksMode() == qmQuirks;
  bool spansRows = false;
  // A one-column table of a given width lays its cells out first here, at
  // the width they were sized for: the boxes out of their flow take their
  // places in this layout, not in a measure at another width.
  const bool oneColumnAtWidth = grid.ColCount == 1 && cb.Width.Kind != cbAuto;
  for (int32_t r = 0; r < grid.RowCount; ++r) {
    TLumoraTableRow& row = grid.Rows[r];
    row.Height = 0;
    for (int32_t c = 0; c < grid.ColCount; ++c) {
      const TLumoraTableCell& cell = grid.Cells[r][c];
      if (!cell.Item) continue;
      TLumoraRenderItem& box = *cell.Item;
      const int32_t lastCol =
          static_cast<int32_t>(std::min<int64_t>(int64_t{c} + cell.ColSpan - 1, grid.ColCount - 1));
      const float width = grid.Columns[lastCol].Right - grid.Columns[c].Left;
      LayOutCellAt(box, grid.Columns[c].Left, width, tableWidth, cb, fc, !oneColumnAtWidth);
      KeepBorderBoxToColumns(box, width);
      float cssHeight = 0;
      const TLumoraCssLength& declaredHeight = box.Element->GetCss().Height;
      if (!declaredHeight.IsPredefined() && !IsPercent(declaredHeight)) {
        cssHeight = declaredHeight.Value();
        if (!quirks && box.Element->GetCss().BoxSizing != TLumoraBoxSizing::BorderBox)
          cssHeight += box.OutlineHeight();
      }
      if (cell.RowSpan <= 1)
        row.Height = std::max({row.Height, box.GetOuterHeight(), cssHeight});
      else
        spansRows = true;
    }
  }
  if (!spansRows) return;
  for (int32_t c = 0; c < grid.ColCount; ++c) {
    for (int32_t r = 0; r < grid.RowCount; ++r) {
      const TLumoraTableCell& cell = grid.Cells[r][c];
      if (!cell.Item) continue;
      const int32_t lastRow =
          static_cast<int32_t>(std::min<int64_t>(int64_t{r} + cell.RowSpan - 1, grid.RowCount - 1));
      if (lastRow == r) continue;
      // The spacing between the spanned rows is part of the cell's height.
      float spanned = static_cast<float>(lastRow - r) * BorderSpacingY;
      for (int32_t k = r; k <= lastRow; ++k) spanned += grid.Rows[k].Height;
      const float outer = cell.Item->GetOuterHeight();
      if (outer > spanned) grid.Rows[lastRow].Height += outer - spanned;
    }
  }
}

float TLumoraRenderTable::PlaceCellsInRows() {
  TLumoraTableGrid& grid = *Grid;
  float gridBottom = 0;
  // A cell's relative offsets shift it from its place in its row: a
  // percentage of the width takes the columns' span, one of the height
  // counts as auto, as in browsers.
  TLumoraContainingBlock columns;
  columns.Init();
  if (grid.ColCount > 0)
    columns.Width =
        columns.RenderWidth = {grid.Columns.back().Right - grid.Columns.front().Left, cbAbsolute};
  // Row by row, as the boxes lie in memory: each cell is placed on its own.
  for (int32_t r = 0; r < grid.RowCount; ++r) {
    for (int32_t c = 0; c < grid.ColCount; ++c) {
      const TLumoraTableCell& cell = grid.Cells[r][c];
      if (!cell.Item) continue;
      TLumoraRenderItem& box = *cell.Item;
      const int32_t lastRow =
          static_cast<int32_t>(std::min<int64_t>(int64_t{r} + cell.RowSpan - 1, grid.RowCount - 1));
      const float top = grid.Rows[r].Top, bottom = grid.Rows[lastRow].Bottom;
      box.Pos.Y = top + box.ContentOffsetY();
      box.Pos.Height = ClampLayoutSize(bottom - top - box.OutlineHeight());
      gridBottom = std::max(gridBottom, bottom);
      box.ApplyVerticalAlign();
      box.ApplyRelativeShift(columns);
    }
  }
  return gridBottom;
}

float TLumoraRenderTable::LayOutCaptions(const TLumoraContainingBlock& cb,
                                         TLumoraFormattingContext* fc, float tableWidth,
                                         float& capTop) {
  TLumoraTableGrid& grid = *Grid;
  TLumoraContainingBlock given;
  HandInside(cb, Borders().Left + tableWidth + Borders().Right, 0, given);
  float capY = -Borders().Top;
  for (TLumoraRenderItem* caption : grid.Captions) {
    if (!IsBottomCaption(*caption)) {
      caption->Layout(-Borders().Left, capY, given, fc, false);
      capY += caption->GetOuterHeight();
    }
  }
  capTop = capY + Borders().Top;
  grid.TopCaptionsHeight = capTop;
  // The captions below start where the grid ends, which the rows decide
  // after them: they are laid out from the grid's top and moved down then.
  float capBottom = 0;
  for (TLumoraRenderItem* caption : grid.Captions) {
    if (IsBottomCaption(*caption)) {
      caption->Layout(-Borders().Left, capTop + capBottom, given, fc, false);
      capBottom += caption->GetOuterHeight();
    }
  }
  grid.BottomCaptionsHeight = capBottom;
  return capBottom;
}

bool TLumoraRenderTable::IsBottomCaption(const TLumoraRenderItem& caption) {
  return caption.Element->GetCss().CaptionSide == TLumoraCaptionSide::Bottom;
}

void TLumoraRenderTable::PlaceCaptionsAroundGrid(float capTop, float gridBottom) {
  TLumoraTableGrid& grid = *Grid;
  if (capTop != 0)
    for (TLumoraTableCellList& cells : grid.Cells)
      for (TLumoraTableCell& cell : cells)
        if (cell.Item) cell.Item->Pos.Y += capTop;
  if (gridBottom != 0)
    for (TLumoraRenderItem* caption : grid.Captions)
      if (IsBottomCaption(*caption)) caption->Pos.Y += gridBottom;
}

float TLumoraRenderTable::CellsBaseline() {
  if (!Grid || Grid->Cells.empty()) return NAN;
  // The first row's baseline is that of its cells aligned on their
  // baselines; a cell aligned top, middle or bottom takes no part (every
  // other value aligns a cell on its baseline). A row without such a cell
  // has its baseline at the lowest bottom content edge of its cells.
  bool aligned = false, found = false;
  float baseline = 0, contentBottom = 0;
  for (const TLumoraTableCell& cell : Grid->Cells[0]) {
    if (!cell.Item) continue;
    found = true;
    const TLumoraRenderItem& box = *cell.Item;
    // Cells are placed in the table's content box.
    contentBottom = std::max(contentBottom, box.Pos.Y + box.Pos.Height);
    if (!AlignsOnBaseline(box)) continue;
    const float marginTop = box.Pos.Y - box.ContentOffsetY();
    baseline = std::max(baseline, marginTop + cell.Item->GetFirstBaseline());
    aligned = true;
  }
  if (!found) return NAN;
  return aligned ? baseline : contentBottom;
}

float TLumoraRenderTable::FirstRowBaseline() {
  const float cells = Recalled ? RecalledCellsBaseline : CellsBaseline();
  return ContentOffsetY() + cells;
}

float TLumoraRenderTable::GetFirstBaseline() {
  const float row = FirstRowBaseline();
  return std::isnan(row) ? TLumoraRenderItem::GetFirstBaseline() : row;
}

void TLumoraRenderTable::PlaceRowsAndGroups(float capTop) {
  TLumoraTableGrid& grid = *Grid;
  if (grid.ColCount > 0 && grid.RowCount > 0) {
    if (Element->GetCss().BorderCollapse == TLumoraBorderCollapse::Separate) {
      const float width = ClampLayoutSize(grid.Columns.back().Right - grid.Columns.front().Left);
      for (const TLumoraTableRow& row : grid.Rows)
        if (row.Item) row.Item->Pos = {BorderSpacingX, capTop + row.Top, width, row.Height};
    } else {
      float width = 0;
      for (const TLumoraTableColumn& column : grid.Columns) width += column.Width;
      width = ClampLayoutSize(width);
      float at = capTop;
      for (const TLumoraTableRow& row : grid.Rows) {
        if (row.Item) row.Item->Pos = {0, at, width, row.Height};
        at += row.Height;
      }
    }
  }
  for (std::unique_ptr<TLumoraRenderItem>& group : Children) {
    if (!IsRowGroup(DisplayOf(*group))) continue;
    const TLumoraRenderItem *first = nullptr, *last = nullptr;
    for (const std::unique_ptr<TLumoraRenderItem>& row : group->Children) {
      if (DisplayOf(*row) != TLumoraDisplay::TableRow) continue;
      if (!first) first = row.get();
      last = row.get();
    }
    if (!first) continue;
    group->Pos = {first->Pos.X, first->Pos.Y, first->Pos.Width,
                  ClampLayoutSize(last->Pos.Y + last->Pos.Height - first->Pos.Y)};
  }
}

}  // namespace lumora
