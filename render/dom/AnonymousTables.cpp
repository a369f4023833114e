// The repair of table render trees that leave levels out, before the render
// tree is initialised. Every run of consecutive table parts standing where
// no table holds them goes into one anonymous table (inline-level in an
// inline box), the white space between the parts with it, where the table
// ignores it. A table's misplaced children go into anonymous row groups, a
// group's into rows and a row's into cells, a run at a time.
//
// The boxes to repair form a work list that grows as the repair goes: each
// box made is appended, and so are the table parts an anonymous cell takes
// in, whose parent then no longer holds them. A box is wrapped a bounded
// number of times (at most into a group, a row, a cell and a table), and
// each repair rebuilds one child list in a single walk, so the repair is
// linear in the boxes of the page.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/layout/BlockBox.h"
#include "render/layout/TableLayout.h"

namespace lumora {

namespace {

using TBoxList = TLumoraRenderItemList;

TLumoraDisplay DisplayOf(const TLumoraRenderItem& item) {
  return item.Element ? item.Element->GetCss().Display : TLumoraDisplay::None;
}

bool IsRowGroup(TLumoraDisplay display) {
  return display == TLumoraDisplay::TableRowGroup || display == TLumoraDisplay::TableHeaderGroup ||
         display == TLumoraDisplay::TableFooterGroup;
}

bool IsTable(TLumoraDisplay display) {
  return display == TLumoraDisplay::Table || display == TLumoraDisplay::InlineTable;
}

// The boxes whose own repair places, or ignores, the table parts among their
// children. Captions and cells hold flow content: a part inside one needs a
// table of its own.
bool HoldsTableParts(TLumoraDisplay display) {
  return IsTable(display) ||
         (IsTablePartDisplay(display) && display != TLumoraDisplay::TableCaption &&
          display != TLumoraDisplay::TableCell);
}

// A row group is wanted: any of the three groups fits.
bool Fits(TLumoraDisplay display, TLumoraDisplay wanted) {
  return display == wanted || (wanted == TLumoraDisplay::TableRowGroup && IsRowGroup(display));
}

// Captions, columns and column groups belong straight in a table: they
// never join a run of misplaced boxes (a column group wrapped into a row
// would add a row and its spacing), and they end one, so that the cells
// before and after a caption stand in rows of their own.
bool StaysInTable(TLumoraDisplay display) {
  return display == TLumoraDisplay::TableCaption || display == TLumoraDisplay::TableColumn ||
         display == TLumoraDisplay::TableColumnGroup;
}

bool IsFlexOrGridContainer(TLumoraDisplay display) {
  return display == TLumoraDisplay::Flex || display == TLumoraDisplay::InlineFlex ||
         display == TLumoraDisplay::Grid || display == TLumoraDisplay::InlineGrid;
}

bool IsInsignificant(const TLumoraRenderItem& item) {
  return item.Element && item.Element->IsInsignificant();
}

// The anonymous box of the display, registered with the document and owned
// by it; the box is made for an element under the owner's element.
std::unique_ptr<TLumoraRenderItem> NewAnonymousBox(TLumoraDocument& document, TLumoraElement* owner,
                                                   TLumoraDisplay display,
                                                   const char* displayName) {
  TLumoraElement* element = document.AddElement(
      TLumoraHtmlTag::CreateAnonymous(owner, std::string("display:") + displayName));
  switch (element->GetCss().Display) {
    case TLumoraDisplay::Table:
    case TLumoraDisplay::InlineTable:
      return std::make_unique<TLumoraRenderTable>(element);
    case TLumoraDisplay::TableRow:
      return std::make_unique<TLumoraRenderTableRow>(element);
    case TLumoraDisplay::TableCell:
      if (display == TLumoraDisplay::TableCell) element->SetTagName("table_cell");
      return std::make_unique<TLumoraRenderBlock>(element);
    default:
      return std::make_unique<TLumoraRenderTablePart>(element);
  }
}

class TTableFixer {
 public:
  explicit TTableFixer(TLumoraDocument& document) : Document(document) {}

  // Repairs one box of the work list: its place among its siblings, then
  // its children.
  void Repair(TLumoraRenderItem& item) {
    const TLumoraDisplay display = DisplayOf(item);
    if (IsTablePartDisplay(display) && item.Parent && !HoldsTableParts(DisplayOf(*item.Parent)))
      WrapPartsInTables(*item.Parent);
    if (IsTable(display))
      FixChildren(item, TLumoraDisplay::TableRowGroup, "table-row-group");
    else if (IsRowGroup(display))
      FixChildren(item, TLumoraDisplay::TableRow, "table-row");
    else if (display == TLumoraDisplay::TableRow)
      FixChildren(item, TLumoraDisplay::TableCell, "table-cell");
  }

 private:
  // Runs of children that do not have the wanted display go into anonymous
  // boxes of it. Blank children before a run stay outside; once a run has
  // started they join it.
  void FixChildren(TLumoraRenderItem& item, TLumoraDisplay wanted, const char* name) {
    TBoxList out, run;
    auto wrap = [&] {
      if (run.empty()) return;
      out.push_back(Wrap(item, run, wanted, name));
      run.clear();
    };
    for (std::unique_ptr<TLumoraRenderItem>& child : item.Children) {
      const TLumoraDisplay display = DisplayOf(*child);
      if (Fits(display, wanted) ||
          (wanted == TLumoraDisplay::TableRowGroup && StaysInTable(display))) {
        wrap();
        out.push_back(std::move(child));
      } else if (run.empty() && IsInsignificant(*child)) {
        out.push_back(std::move(child));
      } else {
        run.push_back(std::move(child));
      }
    }
    wrap();
    item.Children = std::move(out);
  }

  // Every run of table parts among the parent's children, with the blank
  // boxes between them, goes into one anonymous table; blank boxes before
  // and after a run stay where they are, so the spaces around a table in a
  // line are kept. All runs of the parent are wrapped at once: its other
  // parts would each ask the same.
  void WrapPartsInTables(TLumoraRenderItem& parent) {
    // A table made inside an inline box stands in its line.
    const bool inLine = DisplayOf(parent) == TLumoraDisplay::Inline;
    // A caption among a flex or grid container's items is an item of its
    // own, a block, and no table holds it.
    const bool amongItems = IsFlexOrGridContainer(DisplayOf(parent));
    auto wanted = [&](const TLumoraRenderItem& child) {
      const TLumoraDisplay display = DisplayOf(child);
      return IsTablePartDisplay(display) &&
             !(amongItems && display == TLumoraDisplay::TableCaption);
    };
    TBoxList& children = parent.Children;
    TBoxList out, run;
    out.reserve(children.size());
    size_t i = 0;
    while (i < children.size()) {
      if (!wanted(*children[i])) {
        out.push_back(std::move(children[i++]));
        continue;
      }
      size_t last = i;
      for (size_t next = i + 1; next < children.size(); ++next) {
        if (wanted(*children[next]))
          last = next;
        else if (!IsInsignificant(*children[next]))
          break;
      }
      for (; i <= last; ++i) run.push_back(std::move(children[i]));
      out.push_back(Wrap(parent, run, inLine ? TLumoraDisplay::InlineTable : TLumoraDisplay::Table,
                         inLine ? "inline-table" : "table"));
      run.clear();
    }
    children = std::move(out);
  }

  // The anonymous box around the run, a child of the item, appended to the
  // work list. Table parts that go into an anonymous cell stand in flow
  // content there and are looked at again.
  std::unique_ptr<TLumoraRenderItem> Wrap(TLumoraRenderItem& item, TBoxList& run,
                                          TLumoraDisplay display, const char* name) {
    std::unique_ptr<TLumoraRenderItem> box = NewAnonymousBox(Document, item.Element, display, name);
    for (std::unique_ptr<TLumoraRenderItem>& member : run) {
      if (!HoldsTableParts(display) && IsTablePartDisplay(DisplayOf(*member)))
        Document.AddTabular(member.get());
      box->AddChild(std::move(member));
    }
    box->Parent = &item;
    Document.AddTabular(box.get());
    return box;
  }

  TLumoraDocument& Document;
};

}  // namespace

void TLumoraDocument::FixTablesLayout() {
  TTableFixer fixer(*this);
  // The list grows while it is walked: read its size at every step, and the
  // box by value, for the list may move.
  for (size_t i = 0; i < Layout.TabularItems.size(); ++i) fixer.Repair(*Layout.TabularItems[i]);
  // The list serves this repair alone: a large table would otherwise keep a
  // word for every cell as long as the page lives.
  std::vector<TLumoraRenderItem*>().swap(Layout.TabularItems);
}

}  // namespace lumora
