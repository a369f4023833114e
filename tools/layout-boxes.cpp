// Lays HTML files out with the real fonts, as html2png does, and prints the
// border box of every element that carries an id, in document order, to set
// against tools/chromium-boxes.sh's output (tools/layout_differential.py):
//
//   page FILE
//   ID x=<x> y=<y> w=<w> h=<h>      (document coordinates)
//   ID missing                       (an element that made no box)
//
// An inline element's box is the one around all its pieces, as a browser's
// bounding rectangle is. Many files in one run share the start-up.
//
//   layout-boxes [--width W] FILE...

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/layout/RenderItem.h"
#include "tools/Html2Png.h"
#include "tools/HtmlLayout.h"
#include "tools/ToolArguments.h"
#include "tools/ToolFiles.h"
#include "tools/ToolPage.h"
#include "tools/ToolQtMessages.h"

namespace {

using namespace tintwell::tools;
using lumora::TLumoraElement;
using lumora::TLumoraPosition;
using lumora::TLumoraRenderItem;

const TToolCommandLine& CommandLine() {
  static const TToolCommandLine line{
      "layout-boxes",
      "usage: layout-boxes [--width W] FILE...\n"
      "Lays each FILE out with the real fonts at a viewport W pixels wide (800) and\n"
      "prints the border box of every element with an id.\n",
      {{"width", true, TToolRange{0, 16384, false, false, "800"}}},
      1,
      static_cast<size_t>(-1)};
  return line;
}

using TBoxesByElement = std::map<const TLumoraElement*, std::vector<const TLumoraRenderItem*>>;

// The boxes of each element, from the render tree itself: a table row's box
// is not listed with its element.
TBoxesByElement BoxesByElement(const TLumoraRenderItem& root) {
  TBoxesByElement boxes;
  std::vector<const TLumoraRenderItem*> pending{&root};
  while (!pending.empty()) {
    const TLumoraRenderItem* item = pending.back();
    pending.pop_back();
    if (item->Element) boxes[item->Element].push_back(item);
    for (const auto& child : item->Children) pending.push_back(child.get());
  }
  return boxes;
}

// The border boxes an item makes: an inline box's line pieces (which lie
// in its parent's content box and hold its margins), or its one box.
void AddBorderBoxes(const TLumoraRenderItem& item, std::vector<TLumoraPosition>& boxes) {
  if (item.Kind == lumora::TLumoraRenderItemKind::Inline) {
    lumora::TLumoraPositionList pieces;
    item.GetInlineBoxes(pieces);
    const TLumoraPosition origin =
        item.Parent ? item.Parent->GetAbsolutePosition() : TLumoraPosition();
    for (size_t i = 0; i < pieces.size(); ++i) {
      TLumoraPosition piece = pieces[i];
      piece.X += origin.X;
      piece.Y += origin.Y;
      piece.Deflate(lumora::SidesOfPiece(item.Margins(), i == 0, i + 1 == pieces.size()));
      boxes.push_back(piece);
    }
    if (!pieces.empty()) return;
  }
  TLumoraPosition box = item.GetAbsolutePosition();
  box.Inflate(item.Padding());
  box.Inflate(item.Borders());
  boxes.push_back(box);
}

// The box around all of an element's boxes; false when it made none.
bool ElementBox(const std::vector<const TLumoraRenderItem*>& items, TLumoraPosition& box) {
  std::vector<TLumoraPosition> pieces;
  for (const TLumoraRenderItem* item : items) AddBorderBoxes(*item, pieces);
  if (pieces.empty()) return false;
  box = pieces[0];
  for (const TLumoraPosition& piece : pieces) {
    const float right = std::max(box.X + box.Width, piece.X + piece.Width);
    const float bottom = std::max(box.Y + box.Height, piece.Y + piece.Height);
    box.X = std::min(box.X, piece.X), box.Y = std::min(box.Y, piece.Y);
    box.Width = right - box.X, box.Height = bottom - box.Y;
  }
  return true;
}

// The lines of every element with an id below root, in document order,
// walked without recursion.
void AppendBoxes(const TLumoraElement& root, const TBoxesByElement& boxes, std::string& out) {
  std::vector<const TLumoraElement*> pending{&root};
  while (!pending.empty()) {
    const TLumoraElement* element = pending.back();
    pending.pop_back();
    const std::string id = element->GetAttribute("id", "");
    if (!id.empty()) {
      out += id;
      TLumoraPosition box;
      const auto found = boxes.find(element);
      if (found == boxes.end() || !ElementBox(found->second, box)) {
        out += " missing\n";
      } else {
        out += " x=";
        AppendLayoutNumber(out, box.X);
        out += " y=";
        AppendLayoutNumber(out, box.Y);
        out += " w=";
        AppendLayoutNumber(out, box.Width);
        out += " h=";
        AppendLayoutNumber(out, box.Height);
        out += '\n';
      }
    }
    const auto& children = element->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

int Run(int argc, char** argv) {
  const TToolCommandLine& line = CommandLine();
  TToolArguments parsed;
  if (const auto stop = ParseToolArguments(line, argc, argv, parsed)) return *stop;
  float width = 800;
  std::string why;
  if (!ReadToolNumber(line, parsed, "width", width, why)) return ToolMisuse(line, why);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QuietToolkitRemarks();
  QGuiApplication app(argc, argv);
  int status = 0;
  for (const std::string& path : parsed.Operands) {
    std::string html, err;
    if (!ReadToolText({"layout-boxes", "lay out", false, kMaxHtml2PngInputBytes}, path, html,
                      err)) {
      std::fputs(err.c_str(), stderr);
      status = 1;
      continue;
    }
    THtmlPageRenderer renderer{width, kHtml2PngViewportHeight, ""};
    renderer.Load(std::move(html));
    renderer.Layout();
    std::string out = "page " + path + "\n";
    const TLumoraElement* root = renderer.Document->GetRootElement();
    const TLumoraRenderItem* rootBox = renderer.Document->GetRootRenderItem();
    if (root && rootBox) AppendBoxes(*root, BoxesByElement(*rootBox), out);
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return FinishStandardOutput("layout-boxes", status);
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
