// The repair of table render trees that leave levels out: runs of boxes
// that do not belong where they stand go into anonymous table boxes, and
// table boxes without the right parent get an anonymous one, sweep after
// sweep until nothing more changes. Each repair rebuilds one child list in a
// single walk, so a page of many misplaced boxes is repaired in linear time.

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

// A row group is wanted: any of the three groups fits.
bool Fits(TLumoraDisplay display, TLumoraDisplay wanted) {
  return display == wanted || (wanted == TLumoraDisplay::TableRowGroup && IsRowGroup(display));
}

// Captions, columns and column groups belong straight in a table: they
// neither join nor end a run of misplaced boxes (a column group wrapped into
// a row would add a row and its spacing).
bool StaysInTable(TLumoraDisplay display) {
  return display == TLumoraDisplay::TableCaption || display == TLumoraDisplay::TableColumn ||
         display == TLumoraDisplay::TableColumnGroup;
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

  // Runs of children that do not have the wanted display go into anonymous
  // boxes of it. Blank children before a run stay outside; once a run has
  // started they join it. Captions and columns of a table neither join nor
  // end a run and follow the box made for it.
  void FixChildren(TLumoraRenderItem& item, TLumoraDisplay wanted, const char* name) {
    TBoxList out, run, captions;
    auto wrap = [&] {
      if (run.empty()) return;
      std::unique_ptr<TLumoraRenderItem> box =
          NewAnonymousBox(Document, item.Element, wanted, name);
      for (std::unique_ptr<TLumoraRenderItem>& member : run) box->AddChild(std::move(member));
      run.clear();
      box->Parent = &item;
      Document.AddTabular(box.get());
      out.push_back(std::move(box));
      for (std::unique_ptr<TLumoraRenderItem>& caption : captions)
        out.push_back(std::move(caption));
      captions.clear();
    };
    for (std::unique_ptr<TLumoraRenderItem>& child : item.Children) {
      const TLumoraDisplay display = DisplayOf(*child);
      if (Fits(display, wanted)) {
        wrap();
        out.push_back(std::move(child));
      } else if (wanted == TLumoraDisplay::TableRowGroup && StaysInTable(display)) {
        (run.empty() ? out : captions).push_back(std::move(child));
      } else if (run.empty() && IsInsignificant(*child)) {
        out.push_back(std::move(child));
      } else {
        run.push_back(std::move(child));
      }
    }
    wrap();
    item.Children = std::move(out);
  }

  // Gives the item's parent's runs of boxes of the item's display an
  // anonymous parent of the wanted display, when the parent has another.
  // Every such run of that parent is wrapped at once: its other boxes of
  // the display would each ask the same.
  void FixParent(TLumoraRenderItem& item, TLumoraDisplay wanted, const char* name) {
    TLumoraRenderItem* parent = item.Parent;
    if (!parent || Fits(DisplayOf(*parent), wanted)) return;
    // A table made inside an inline box stands in its line.
    if (wanted == TLumoraDisplay::Table && DisplayOf(*parent) == TLumoraDisplay::Inline)
      name = "inline-table";
    const TLumoraDisplay own = DisplayOf(item);
    TBoxList& children = parent->Children;
    TBoxList out;
    out.reserve(children.size());
    size_t i = 0;
    while (i < children.size()) {
      // A run of boxes of the item's display with the blank boxes among and
      // around them.
      size_t end = i;
      bool holdsOwn = false;
      while (end < children.size() &&
             (IsInsignificant(*children[end]) || DisplayOf(*children[end]) == own)) {
        if (!IsInsignificant(*children[end])) holdsOwn = true;
        ++end;
      }
      if (!holdsOwn) {
        const size_t stop = end == i ? i + 1 : end;
        for (; i < stop; ++i) out.push_back(std::move(children[i]));
        continue;
      }
      std::unique_ptr<TLumoraRenderItem> box =
          NewAnonymousBox(Document, parent->Element, wanted, name);
      for (; i < end; ++i) box->AddChild(std::move(children[i]));
      box->Parent = parent;
      Document.AddTabular(box.get());
      out.push_back(std::move(box));
    }
    children = std::move(out);
  }

 private:
  TLumoraDocument& Document;
};

}  // namespace

void TLumoraDocument::FixTablesLayout() {
  TTableFixer fixer(*this);
  const std::vector<TLumoraRenderItem*>& items = Layout.TabularItems;
  // Items added during a pass are visited from the next pass on.
  auto eachItem = [&](auto visit) {
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) visit(*items[i]);
  };
  for (;;) {
    const size_t before = items.size();
    eachItem([&](TLumoraRenderItem& item) {
      const TLumoraDisplay display = DisplayOf(item);
      if (display == TLumoraDisplay::Table || display == TLumoraDisplay::InlineTable)
        fixer.FixChildren(item, TLumoraDisplay::TableRowGroup, "table-row-group");
    });
    eachItem([&](TLumoraRenderItem& item) {
      if (!IsRowGroup(DisplayOf(item))) return;
      if (item.Parent && DisplayOf(*item.Parent) != TLumoraDisplay::InlineTable)
        fixer.FixParent(item, TLumoraDisplay::Table, "table");
      fixer.FixChildren(item, TLumoraDisplay::TableRow, "table-row");
    });
    eachItem([&](TLumoraRenderItem& item) {
      if (DisplayOf(item) != TLumoraDisplay::TableRow) return;
      fixer.FixParent(item, TLumoraDisplay::TableRowGroup, "table-row-group");
      fixer.FixChildren(item, TLumoraDisplay::TableCell, "table-cell");
    });
    eachItem([&](TLumoraRenderItem& item) {
      if (DisplayOf(item) == TLumoraDisplay::TableCell)
        fixer.FixParent(item, TLumoraDisplay::TableRow, "table-row");
    });
    if (items.size() == before) break;
  }
  // The list serves this repair alone: a large table would otherwise keep a
  // word for every cell as long as the page lives.
  std::vector<TLumoraRenderItem*>().swap(Layout.TabularItems);
}

}  // namespace lumora
