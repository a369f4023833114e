/*
 * Turns a seed into an HTML page of randomly nested boxes: blocks, floats, positioned boxes,
 * tables, flex and grid containers and inline spans. The public function builds a fresh writer,
 * which grows one to three trees by recursion, drawing a kind, writing its tag and style, then
 * filling it with words or further boxes. The table of kinds drives tags, ids and base styles,
 * while the parent's kind limits what may be drawn and adds item properties. One random stream is
 * shared by the whole walk, so adding, removing or moving a draw changes what follows it for the
 * same seed.
 */
#include "tools/support/LayoutNestPages.h"

#include <iterator>
#include <random>

namespace lumora::testing {
namespace {

// The order matters: random draws take the values below Row, and the values index kKinds. A new
// kind that may be drawn freely goes before Row, with its table entry in the same place.
enum class TNestKind {
  Block,
  InlineBlock,
  FloatLeft,
  FloatRight,
  Absolute,
  Relative,
  RelativeSpan,
  TableBox,
  InlineTable,
  Cell,
  Caption,
  HtmlTable,
  FlexRow,
  FlexColumn,
  InlineFlexRow,
  InlineFlexColumn,
  Grid,
  InlineGrid,
  Span,
  // The parts of a real table, made only inside one.
  Row,
  HtmlCell,
  HtmlCaption,
};

struct TNestKindInfo {
  TNestKind Kind;
  std::string_view Name;  // what the id ends in
  std::string_view Tag;
  std::string_view Layout;  // the declarations that make the kind
  bool InInline;            // may sit inside an inline span
};

// In the order of TNestKind.
constexpr TNestKindInfo kKinds[] = {
    {TNestKind::Block, "block", "div", "", false},
    {TNestKind::InlineBlock, "ib", "span", "display:inline-block", true},
    {TNestKind::FloatLeft, "floatl", "div", "float:left", true},
    {TNestKind::FloatRight, "floatr", "div", "float:right", true},
    {TNestKind::Absolute, "abs", "div", "position:absolute", true},
    {TNestKind::Relative, "rel", "div", "position:relative", false},
    {TNestKind::RelativeSpan, "relspan", "span", "position:relative", true},
    {TNestKind::TableBox, "table", "div", "display:table", false},
    {TNestKind::InlineTable, "itable", "span", "display:inline-table", true},
    {TNestKind::Cell, "cell", "div", "display:table-cell", false},
    {TNestKind::Caption, "caption", "div", "display:table-caption", false},
    {TNestKind::HtmlTable, "htable", "table", "", false},
    {TNestKind::FlexRow, "flexrow", "div", "display:flex", false},
    {TNestKind::FlexColumn, "flexcol", "div", "display:flex;flex-direction:column", false},
    {TNestKind::InlineFlexRow, "iflexrow", "span", "display:inline-flex", true},
    {TNestKind::InlineFlexColumn, "iflexcol", "span", "display:inline-flex;flex-direction:column",
     true},
    {TNestKind::Grid, "grid", "div", "display:grid", false},
    {TNestKind::InlineGrid, "igrid", "span", "display:inline-grid", true},
    {TNestKind::Span, "span", "span", "", true},
    {TNestKind::Row, "row", "tr", "", false},
    {TNestKind::HtmlCell, "td", "td", "", false},
    {TNestKind::HtmlCaption, "tcaption", "caption", "", false},
};
// The kinds a nest draws from: all but the parts of a real table.
constexpr int kDrawnKinds = static_cast<int>(TNestKind::Row);

// Entry i must hold the kind whose value is i. The static_assert below runs this at compile time,
// so swapping two entries stops the build instead of giving elements the wrong tag and style.
constexpr bool KindsInOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
    if (static_cast<int>(kKinds[i].Kind) != i) return false;
  return true;
}
static_assert(KindsInOrder());

// A plain index by enum value with no search, which is correct only because KindsInOrder holds.
const TNestKindInfo& Info(TNestKind kind) { return kKinds[static_cast<int>(kind)]; }

// Asked both of a kind itself, to add container properties, and of its parent, to add item
// properties.
bool IsFlex(TNestKind kind) {
  return kind == TNestKind::FlexRow || kind == TNestKind::FlexColumn ||
         kind == TNestKind::InlineFlexRow || kind == TNestKind::InlineFlexColumn;
}
bool IsGrid(TNestKind kind) { return kind == TNestKind::Grid || kind == TNestKind::InlineGrid; }
// Inline boxes, whose content stays inline-level here: a block inside one
// would split it, which these pages leave out.
bool IsInline(TNestKind kind) { return kind == TNestKind::Span || kind == TNestKind::RelativeSpan; }

// Whole numbers drawn from the engine's raw output. The standard fixes that
// output for a seed; its distributions it does not, so none is used.
class TNestRandom {
 public:
  explicit TNestRandom(uint64_t seed) : Engine(seed) {}
  // From 0 to count - 1 (the modulo's slight bias does not matter here).
  int Below(int count) { return static_cast<int>(Engine() % static_cast<uint64_t>(count)); }
  // Both ends are included, and high must not be below low: with high equal to low - 1 the count
  // is 0 and the modulo divides by zero. Between(-10, 20) draws 0 to 30 from Below(31) and shifts
  // it to -10 to 20.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // Below(100) gives 0 to 99, so Chance(30) is true for the 30 values 0 to 29.
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  // Each draw advances this state. The free helpers therefore take the TNestRandom by reference; a
  // copy would hand out the same numbers again.
  std::mt19937_64 Engine;
};

std::string Px(int value) { return std::to_string(value) + "px"; }
std::string Percent(int value) { return std::to_string(value) + "%"; }

// A width, min-width or max-width: px, a percentage, or calc() of both.
std::string SizeLength(TNestRandom& random) {
  switch (random.Below(4)) {
    case 0:
      return Px(random.Between(0, 320));
    case 1:
      // Steps of five from 5% to 100%.
      return Percent(random.Between(1, 20) * 5);
    case 2:
      // In a narrow container this can come out below zero, such as 10% of 100px minus 40px, which
      // is -30px. CSS clamps such a calc() to 0 for widths.
      return "calc(" + Percent(random.Between(2, 20) * 5) + " - " + Px(random.Between(1, 40)) + ")";
    default:
      return random.Chance(50) ? Px(random.Between(20, 200))
                               : "calc(" + Percent(random.Between(1, 10) * 5) + " + " +
                                     Px(random.Between(1, 60)) + ")";
  }
}

// A margin, padding or offset: a few px or a few per cent.
std::string SmallLength(TNestRandom& random, int lowPx = 0) {
  return random.Chance(60) ? Px(random.Between(lowPx, 20)) : Percent(random.Between(1, 10));
}

// One to four sides of margins or padding.
std::string Sides(TNestRandom& random, int lowPx) {
  std::string text;
  // The CSS shorthand reads the count: one value sets all four sides, two set top and bottom then
  // left and right, as in "5px 10%".
  const int count = random.Between(1, 4);
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + SmallLength(random, lowPx);
  return text;
}

std::string GridTrack(TNestRandom& random) {
  static const char* const kKeywords[] = {"auto",          "min-content",
                                          "max-content",   "1fr",
                                          "2fr",           "minmax(min-content, max-content)",
                                          "minmax(0, 1fr)"};
  switch (random.Below(5)) {
    case 0:
      return Px(random.Between(10, 150));
    case 1:
      return Percent(random.Between(1, 10) * 5);
    case 2:
      return "minmax(" + Px(random.Between(10, 80)) + ", " +
             (random.Chance(50) ? std::string("1fr") : std::string("auto")) + ")";
    // Draws 3 and 4 both land here, so about two tracks in five come from the keyword list.
    default:
      return random.Pick(kKeywords);
  }
}

class TNestWriter {
 public:
  explicit TNestWriter(uint64_t seed) : Random(seed) {}

  std::string Page() {
    // Only Out starts afresh here. Count and Random carry on, so a second call on the same writer
    // would continue the numbering and give a different page.
    Out =
        "<!DOCTYPE html>\n<html><head><style>body { margin: 8px; font: 16px/20px 'DejaVu Sans' }"
        "</style></head><body>\n";
    const int trees = Random.Between(1, 3);
    for (int i = 0; i < trees; ++i) {
      // Trees start at depth 1 with a depth limit of 1 to 6; a limit of 1 gives a single level of
      // boxes holding words. Block as the parent allows any drawable kind and adds no item
      // properties.
      Element(1, Random.Between(1, 6), TNestKind::Block);
      Out += '\n';
    }
    Out += "</body></html>\n";
    return Out;
  }

 private:
  std::string NewId(TNestKind kind) {
    // The number is unique within the page and the name tells the kind, so the third element, if a
    // left float, gets n3_floatl.
    return "n" + std::to_string(++Count) + "_" + std::string(Info(kind).Name);
  }

  TNestKind DrawKind(TNestKind parent) {
    // Draws again until the kind fits. Inside an inline parent, kinds not marked InInline are
    // thrown away; enough are marked for the loop to end quickly. Only the direct parent counts,
    // so an inline-block within a span may hold blocks again.
    for (;;) {
      const auto kind = static_cast<TNestKind>(Random.Below(kDrawnKinds));
      if (!IsInline(parent) || Info(kind).InInline) return kind;
    }
  }

  void Text() {
    static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "quick",
                                         "zz",    "y",     "a",     "box", "text", "brown"};
    const int count = Random.Between(1, 4);
    // With this space and the one after each word, words never touch the tags around them.
    Out += ' ';
    for (int i = 0; i < count; ++i) {
      Out += Random.Pick(kWords);
      Out += ' ';
    }
  }

  void Element(int depth, int maxDepth, TNestKind parent) {
    // Count is checked before an element starts, not while a table is being written, so a table
    // begun just under the limit still gets its rows and cells and may take Count past it.
    if (Count >= kNestPageMaxElements) {
      Text();
      return;
    }
    const TNestKind kind = DrawKind(parent);
    // A real table takes its own path because the HTML parser moves ordinary boxes placed directly
    // in a table out in front of it. Boxes must sit in its cells or caption.
    if (kind == TNestKind::HtmlTable) {
      HtmlTable(depth, maxDepth, parent);
      return;
    }
    Open(kind, Style(kind, parent));
    Content(depth, maxDepth, kind);
    Close(kind);
  }

  void Open(TNestKind kind, const std::string& style) {
    Out += '<';
    Out += Info(kind).Tag;
    // Ids hold only letters, digits and underscores, so they need no quotes. The style is quoted,
    // and its values must not contain a double quote.
    Out += " id=" + NewId(kind);
    if (!style.empty()) Out += " style=\"" + style + '"';
    Out += '>';
  }
  // No stack of open tags is kept, so the caller must pass the kind it opened, after the content
  // is written.
  void Close(TNestKind kind) {
    Out += "</";
    Out += Info(kind).Tag;
    Out += '>';
  }

  // A few words, or boxes one level deeper among words.
  void Content(int depth, int maxDepth, TNestKind kind) {
    if (depth >= maxDepth || Count >= kNestPageMaxElements) {
      Text();
      return;
    }
    // Each turn is words with a 30% chance, otherwise a box, so a branch can end before it reaches
    // maxDepth.
    const int count = Random.Between(1, 3);
    for (int i = 0; i < count; ++i) {
      if (Random.Chance(30))
        Text();
      else
        Element(depth + 1, maxDepth, kind);
    }
  }

  void HtmlTable(int depth, int maxDepth, TNestKind parent) {
    Open(TNestKind::HtmlTable, Style(TNestKind::HtmlTable, parent));
    if (Random.Chance(25)) {
      Open(TNestKind::HtmlCaption, Style(TNestKind::HtmlCaption, TNestKind::HtmlTable));
      // The caption and cells pass on the table's own depth, so table parts use up no level: a box
      // in a cell of a table at depth 2 is at depth 3.
      Content(depth, maxDepth, TNestKind::HtmlCaption);
      Close(TNestKind::HtmlCaption);
    }
    const int rows = Random.Between(1, 2);
    for (int row = 0; row < rows; ++row) {
      // Rows go straight into the table; the parser supplies a tbody around them, which has no id
      // and is not in Count.
      Open(TNestKind::Row, "");
      const int cells = Random.Between(1, 3);
      for (int cell = 0; cell < cells; ++cell) {
        Open(TNestKind::HtmlCell, CellStyle());
        Content(depth, maxDepth, TNestKind::HtmlCell);
        Close(TNestKind::HtmlCell);
      }
      Close(TNestKind::Row);
    }
    Close(TNestKind::HtmlTable);
  }

  // What applies to a real table cell: its width, padding, border and white
  // space.
  std::string CellStyle() {
    // Margins are left out because CSS does not apply them to table cells.
    std::string style;
    if (Random.Chance(35)) Add(style, "width:" + SizeLength(Random));
    if (Random.Chance(25)) Add(style, "padding:" + Sides(Random, 0));
    Borders(style);
    WhiteSpace(style);
    return style;
  }

  // The separator goes in only between declarations, so kinds with an empty Layout get no leading
  // semicolon: "" gives "width:50%", while "float:left" gives "float:left;width:50%".
  static void Add(std::string& style, const std::string& declaration) {
    if (!style.empty()) style += ';';
    style += declaration;
  }

  void Borders(std::string& style) {
    if (Random.Chance(20)) Add(style, "border:" + Px(Random.Between(1, 5)) + " solid");
  }
  void WhiteSpace(std::string& style) {
    static const char* const kModes[] = {"normal", "nowrap", "pre"};
    if (Random.Chance(15)) Add(style, std::string("white-space:") + Random.Pick(kModes));
  }

  void Offsets(std::string& style, int chance) {
    static const char* const kSides[] = {"top", "left", "right", "bottom"};
    // Each side is decided on its own, so a box may get none, opposite pairs or all four.
    for (const char* side : kSides)
      if (Random.Chance(chance))
        Add(style, std::string(side) + ":" +
                       (Random.Chance(60) ? Px(Random.Between(-20, 60))
                                          : Percent(Random.Between(-10, 50))));
  }

  void FlexContainer(std::string& style) {
    static const char* const kAlign[] = {"start", "center", "end", "baseline", "stretch"};
    if (Random.Chance(20)) Add(style, "flex-wrap:wrap");
    if (Random.Chance(20)) Add(style, std::string("align-items:") + Random.Pick(kAlign));
  }

  void GridContainer(std::string& style) {
    std::string tracks;
    const int count = Random.Between(1, 3);
    for (int i = 0; i < count; ++i) tracks += (i ? " " : "") + GridTrack(Random);
    Add(style, "grid-template-columns:" + tracks);
    if (Random.Chance(20)) Add(style, "column-gap:" + Px(Random.Between(1, 16)));
  }

  // What an item of a flex or grid container may say of its place.
  void ItemOf(std::string& style, TNestKind parent) {
    if (IsFlex(parent) && Random.Chance(30)) {
      static const char* const kBasis[] = {"auto", "0", "50px", "30%", "content"};
      // Both factors, 0 to 2 each, come before the basis. That is what lets a bare "0" be read as
      // the basis, since CSS takes a unitless zero as a factor until two have been given.
      Add(style, "flex:" + std::to_string(Random.Below(3)) + " " + std::to_string(Random.Below(3)) +
                     " " + Random.Pick(kBasis));
    }
    if (IsGrid(parent)) {
      static const char* const kJustify[] = {"start", "center", "end", "stretch"};
      // The container may have just one column in its template; the grid then adds an implicit
      // column for the span.
      if (Random.Chance(15)) Add(style, "grid-column:span 2");
      if (Random.Chance(15)) Add(style, std::string("justify-self:") + Random.Pick(kJustify));
    }
  }

  std::string Style(TNestKind kind, TNestKind parent) {
    // The declarations that make the kind come first, and the later ones use other properties, so
    // none overrides them.
    std::string style(Info(kind).Layout);
    if (kind == TNestKind::Absolute) Offsets(style, 35);
    if (kind == TNestKind::Relative || kind == TNestKind::RelativeSpan) Offsets(style, 45);
    if (IsFlex(kind)) FlexContainer(style);
    if (IsGrid(kind)) GridContainer(style);
    ItemOf(style, parent);
    // Width and height have no effect on plain inline boxes, so spans skip them.
    if (!IsInline(kind)) {
      if (Random.Chance(35)) Add(style, "width:" + SizeLength(Random));
      if (Random.Chance(12)) Add(style, "min-width:" + SizeLength(Random));
      if (Random.Chance(12)) Add(style, "max-width:" + SizeLength(Random));
      if (Random.Chance(8)) Add(style, "height:" + Px(Random.Between(0, 80)));
    }
    // Margins may go down to -10px, but padding starts at 0 because a negative padding is invalid
    // CSS and would be dropped.
    if (Random.Chance(25)) Add(style, "margin:" + Sides(Random, -10));
    if (Random.Chance(25)) Add(style, "padding:" + Sides(Random, 0));
    Borders(style);
    WhiteSpace(style);
    return style;
  }

  TNestRandom Random;
  std::string Out;
  // Supplies the id numbers and is compared with the limit. Table rows, cells and captions count
  // too.
  int Count = 0;  // elements written
};

}  // namespace

// The writer lives for this one call, so no state passes from one page to the next.
std::string LayoutNestPage(uint64_t seed) { return TNestWriter(seed).Page(); }

// Names come in enum order and include the table parts that are never drawn directly. The list is
// built on the first call and kept; its views point at string literals, so they stay valid.
const std::vector<std::string_view>& NestKindNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const TNestKindInfo& info : kKinds) all.push_back(info.Name);
    return all;
  }();
  return names;
}

}  // namespace lumora::testing
