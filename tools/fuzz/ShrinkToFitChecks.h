// Pages of shrink-to-fit boxes made from arbitrary bytes, and the checks their
// layouts must pass, shared by shrink_to_fit_fuzz and the test that replays
// its seeds. A check returns the first fault it finds as text (empty when
// none); the harness aborts on it, the test asserts.
//
// Input: two leading bytes, then the boxes, depth first.
//   byte 0: bit 0 narrows the body to 40 + 2 * byte 1 px; bit 1 makes the
//           body a containing block for absolute boxes (position:relative)
//   byte 1: the second viewport's width, 16 + 3 * value px
// Each box then reads, as long as bytes last:
//   kind:  bits 0-2 block, inline-block, left float, right float, absolute,
//          table cell, inline-flex, inline-grid (its columns chosen by the
//          box's number); bit 3 border-box sizing;
//          bit 4 a 1 px border; bits 5-6 white-space (normal, nowrap,
//          pre-wrap, pre); bit 7 position:relative
//   which: one bit per length the box sets, each followed by its byte (see
//          LengthOf): padding-left, padding-right, margin-left, margin-right,
//          width, min-width, max-width; bit 7 sets the padding of all sides
//   shape: bits 0-2 the boxes inside (at most kMaxShrinkFuzzChildren),
//          bits 3-4 the words before each and after the last, bits 5-7 a
//          stretch for those words, 1 + value
//   then one byte per word: its length, 1 + value % 24 times the stretch,
//   and the letter it repeats.
// With TShrinkFuzzOptions::MoreKinds a block reads one byte more after its
// kind, which may make it a table, a caption or a block-level container.
// Boxes nest at most kMaxShrinkFuzzDepth deep, and a page holds at most
// kMaxShrinkFuzzBoxes.
//
// Inline-grids inside the items of inline-grids still cost more than linear
// work: unless the options let them in, such a box becomes an inline-block;
// and so on for the other faults TShrinkFuzzOptions lists.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/Element.h"
#include "render/foundation/Limits.h"
#include "render/layout/RenderItem.h"
#include "tools/HtmlLayout.h"
#include "tools/support/FakeContainer.h"

namespace fuzzcheck {

inline constexpr int kMaxShrinkFuzzBoxes = 48;
inline constexpr int kMaxShrinkFuzzDepth = 12;
inline constexpr int kMaxShrinkFuzzChildren = 5;
// Items a page may lay out in one layout, outside layouts again beside
// floats, for each item it holds. A box is laid out a few times for each
// shrink-to-fit box around it that measures it (its narrowest and widest
// measures, its final layout, at times one more where a float or a width
// limit asks); pages of the harness's size come to 20 to 60 times their
// items, where a nest measured anew for each width an outer level tries
// doubles the work at every level.
inline constexpr int64_t kMaxShrinkFuzzItemsLaidOutPerItem = 64;

struct TShrinkFuzzOptions {
  // Inline-grids inside the items of inline-grids: a grid whose item is a
  // block holding the next grid still doubles the work at every level.
  bool GridNests = false;
  // Percentage padding of table cells, which a table resolves against what
  // its last layout left, so that a second layout at one width differs from
  // the first; without it a cell's padding percentages become pixels.
  bool CellPercentPadding = false;
  // One more byte after the kind of a block, whose low three bits make it a
  // block, a table, an inline-table, a lone caption, a block-level flex
  // container in a row or a column, a block-level grid or an inline
  // column flex container: the kinds nests of which alternate with the
  // others (SHRINK_FUZZ_MORE_KINDS).
  bool MoreKinds = false;
};

struct TShrinkFuzzPage {
  std::string Html;
  float Widths[3] = {0, 0, 0};  // the viewports it is laid out at
};

namespace shrinkfuzz {

class TBytes {
 public:
  TBytes(const uint8_t* data, size_t size) : Data(data), Size(size) {}
  bool Done() const { return At >= Size; }
  uint8_t Next() { return At < Size ? Data[At++] : 0; }

 private:
  const uint8_t* Data;
  size_t Size;
  size_t At = 0;
};

// A length from one byte: its low three bits choose the kind, the rest the
// amount. Far values reach what a float holds and past.
inline std::string LengthOf(uint8_t byte) {
  const int amount = byte >> 3;
  switch (byte & 7) {
    case 0:
      return std::to_string(amount) + "px";
    case 1:
      return std::to_string(amount) + "%";
    case 2:
      return std::to_string(amount * 7) + "px";
    case 3:
      return std::to_string(amount * 4) + "%";
    case 4: {
      static const char* const kFar[] = {"10000000px", "1e30%",  "-10000000px", "1e30px",
                                         "3e38px",     "-1e30%", "1e-30px",     "99999%"};
      return kFar[amount % 8];
    }
    case 5:
      return "-" + std::to_string(amount) + "px";
    case 6:
      return "calc(" + std::to_string(amount) + "% + " + std::to_string(amount % 7) + "px)";
    default:
      return std::to_string(amount % 8) + "." + std::to_string(amount / 8) + "em";
  }
}

class TPageMaker {
 public:
  TPageMaker(TBytes& bytes, const TShrinkFuzzOptions& options) : Bytes(bytes), Options(options) {}

  void Box(std::string& out, int depth, bool insideGrid) {
    const int id = Boxes++;
    const uint8_t kind = Bytes.Next(), which = Bytes.Next();
    int shape = kind & 7;
    // Inline-blocks stand in for the kinds left out.
    if (!Options.GridNests && shape == 7 && insideGrid) shape = 1;
    std::string style;
    static const char* const kDisplays[] = {
        "", "display:inline-block", "float:left",         "float:right", "position:absolute",
        "", "display:inline-flex",  "display:inline-grid"};
    style += kDisplays[shape];
    // Inline-grids take their columns by their number among the boxes:
    // flexible, percentage and content-sized columns, which a measure must
    // size to the content rather than to the room it measures in.
    static const char* const kColumns[] = {"",
                                           ";grid-template-columns:1fr",
                                           ";grid-template-columns:min-content 1fr",
                                           ";grid-template-columns:50% auto",
                                           ";grid-template-columns:auto 1fr",
                                           ";grid-template-columns:max-content"};
    if (shape == 7) style += kColumns[id % std::size(kColumns)];
    if (Options.MoreKinds && shape == 0) {
      static const char* const kBlockDisplays[] = {"",
                                                   "display:table",
                                                   "display:inline-table",
                                                   "display:table-caption",
                                                   "display:flex",
                                                   "display:flex;flex-direction:column",
                                                   "display:grid",
                                                   "display:inline-flex;flex-direction:column"};
      style += kBlockDisplays[Bytes.Next() & 7];
    }
    if (kind & 8) style += ";box-sizing:border-box";
    if (kind & 16) style += ";border:1px solid";
    static const char* const kSpaces[] = {"", ";white-space:nowrap", ";white-space:pre-wrap",
                                          ";white-space:pre"};
    style += kSpaces[(kind >> 5) & 3];
    if ((kind & 128) && shape != 4) style += ";position:relative";
    static const char* const kLengths[] = {"padding-left", "padding-right", "margin-left",
                                           "margin-right", "width",         "min-width",
                                           "max-width"};
    const bool pixelPadding = shape == 5 && !Options.CellPercentPadding;
    auto padding = [&](std::string length) {
      if (!pixelPadding) return length;
      for (size_t at = length.find('%'); at != std::string::npos; at = length.find('%', at))
        length.replace(at, 1, "px");
      return length;
    };
    for (int bit = 0; bit < 7; ++bit) {
      if (!(which & (1 << bit))) continue;
      const std::string length = LengthOf(Bytes.Next());
      style += std::string(";") + kLengths[bit] + ":" + (bit < 2 ? padding(length) : length);
    }
    if (which & 128)
      style +=
          ";padding-top:" + padding(LengthOf(Bytes.Next())) + ";padding-bottom:" + padding("5%");

    const std::string name = "b" + std::to_string(id);
    std::string open, close;
    if (shape == 5) {
      open = "<table><tr><td id=" + name + " style=\"" + style + "\">";
      close = "</td></tr></table>";
    } else {
      const char* tag = shape == 1 ? "span" : "div";
      open = std::string("<") + tag + " id=" + name + " style=\"" + style + "\">";
      close = std::string("</") + tag + ">";
    }
    out += open;
    const uint8_t content = Bytes.Next();
    const int children =
        depth + 1 < kMaxShrinkFuzzDepth ? content % (kMaxShrinkFuzzChildren + 1) : 0;
    const int words = (content >> 3) & 3;
    const int stretch = 1 + (content >> 5);
    for (int i = 0; i <= children; ++i) {
      Words(out, words, stretch);
      if (i == children || Boxes >= kMaxShrinkFuzzBoxes || Bytes.Done()) break;
      Box(out, depth + 1, insideGrid || shape == 7);
    }
    out += close;
  }

  int Boxes = 0;

 private:
  void Words(std::string& out, int count, int stretch) {
    for (int i = 0; i < count; ++i) {
      const uint8_t byte = Bytes.Next();
      const int length = (1 + byte % 24) * stretch;
      out.append(static_cast<size_t>(length), static_cast<char>('a' + byte % 26));
      out += ' ';
    }
  }

  TBytes& Bytes;
  const TShrinkFuzzOptions& Options;
};

}  // namespace shrinkfuzz

inline TShrinkFuzzPage ShrinkToFitFuzzPage(const uint8_t* data, size_t size,
                                           const TShrinkFuzzOptions& options = {}) {
  shrinkfuzz::TBytes bytes(data, size);
  const uint8_t flags = bytes.Next(), viewport = bytes.Next();
  TShrinkFuzzPage page;
  page.Widths[0] = 640;
  page.Widths[1] = 16 + 3.0f * viewport;
  page.Widths[2] = 60;
  std::string body = "<!DOCTYPE html><html><body style=\"margin:4px";
  if (flags & 1) body += ";width:" + std::to_string(40 + 2 * viewport) + "px";
  if (flags & 2) body += ";position:relative";
  body += "\">";
  shrinkfuzz::TPageMaker maker(bytes, options);
  while (!bytes.Done() && maker.Boxes < kMaxShrinkFuzzBoxes) maker.Box(body, 0, false);
  page.Html = body + "</body></html>";
  return page;
}

namespace shrinkfuzz {

using lumora::TLumoraRenderItem;

struct TLaidOut {
  std::string Dump;
  int64_t ItemsLaidOut = 0;
  int64_t CountedOnce = 0;  // of those, the ones outside layouts again
  int64_t Items = 0;        // in the render tree
  // By box id: the measures kept during the layout.
  std::map<std::string, TLumoraRenderItem::TContentWidths> Measures;
};

inline bool Near(float a, float b) {
  return std::fabs(a - b) <= 0.01f + 1e-5f * std::max(std::fabs(a), std::fabs(b));
}

inline std::string Number(float value) {
  std::string out;
  tintwell::tools::AppendLayoutNumber(out, value);
  return out;
}

// The width a box's content may take at most: its widest measure, or its own
// min-width past that. A percentage min-width is left unchecked (it refers to
// the box around, which the check does not know), and so is a box whose
// measures some earlier pass kept.
inline const char* TooWide(const TLumoraRenderItem& item,
                           const TLumoraRenderItem::TContentWidths& widths) {
  const lumora::TLumoraCssProperties& css = item.Element->GetCss();
  float floor = 0;
  if (!css.MinWidth.IsPredefined()) {
    if (css.MinWidth.Units() == lumora::cssUnitsPercentage ||
        css.MinWidth.Units() == lumora::cssUnitsCalc)
      return nullptr;
    floor = css.MinWidth.ResolvePercent(0);
    if (css.BoxSizing == lumora::TLumoraBoxSizing::BorderBox)
      floor -= item.Padding().Width() + item.Borders().Width();
  }
  const float most = std::max(widths.Max, floor);
  // A border-box width is laid out as the content and the outlines together:
  // far outlines leave the content only the float's precision at their size.
  const float slack = 2.5e-7f * (std::fabs(item.Padding().Width()) + item.Borders().Width());
  return item.Pos.Width > most + slack && !Near(item.Pos.Width, most + slack)
             ? "wider than its widest measure"
             : nullptr;
}

// Lays the document out at the width, and checks what holds of any one
// layout: every box finite, every shrink-to-fit box measured in it no wider
// than its measures allow.
inline std::string LayOut(lumora::TLumoraDocument& document,
                          lumora::testing::TFakeContainer& container, float width, TLaidOut& laid) {
  container.ViewportWidth = width;
  const uint64_t before = document.NewLayoutPass();
  document.Render(width);
  const TLumoraRenderItem* root = document.GetRootRenderItem();
  if (!root) return "no render tree";
  laid = TLaidOut();
  laid.Dump = tintwell::tools::DumpRenderTree(*root);
  laid.ItemsLaidOut = document.GetRelayoutBudget().ItemsLaidOut();
  laid.CountedOnce = document.GetRelayoutBudget().CountedOnce();
  std::vector<const TLumoraRenderItem*> pending{root};
  while (!pending.empty()) {
    const TLumoraRenderItem& item = *pending.back();
    pending.pop_back();
    ++laid.Items;
    for (const auto& child : item.Children) pending.push_back(child.get());
    const lumora::TLumoraPosition& pos = item.Pos;
    if (!std::isfinite(pos.X) || !std::isfinite(pos.Y) || !std::isfinite(pos.Width) ||
        !std::isfinite(pos.Height) || pos.Width < 0 || pos.Height < 0)
      return "a box of non-finite or negative geometry: " + Number(pos.X) + ", " + Number(pos.Y) +
             ", " + Number(pos.Width) + " x " + Number(pos.Height);
    if (!item.Element || !item.HasOutlines) continue;
    const std::string id = item.Element->GetAttribute("id", "");
    TLumoraRenderItem::TContentWidths widths;
    if (id.empty() || item.KeptContentWidths(widths) <= before) continue;
    if (!std::isfinite(widths.Min) || !std::isfinite(widths.Max) || widths.Min < 0)
      return id + " measures " + Number(widths.Min) + " to " + Number(widths.Max);
    if (!item.ShrinksToFit() || item.Skip) continue;
    laid.Measures[id] = widths;
    if (const char* fault = TooWide(item, widths))
      return id + " is " + Number(item.Pos.Width) + " wide at " + Number(width) + ", " + fault +
             " (" + Number(widths.Min) + " to " + Number(widths.Max) + ")";
  }
  return "";
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A run of white space only: one a line leaves out at its end keeps the
// place an earlier layout gave it (it draws nothing).
inline bool IsSpaceRun(const std::string& line) {
  const size_t open = line.find("text \""), close = line.rfind("\" x=");
  if (open == std::string::npos || close == std::string::npos || close <= open) return false;
  for (size_t i = open + 6; i < close; ++i)
    if (line[i] != ' ' && line[i] != '\n' && line[i] != '\t') return false;
  return true;
}

// The first line of ours that differs from the fresh layout's, white-space
// runs left out; empty when none.
inline std::string FirstApart(const std::string& ours, const std::string& fresh) {
  if (ours == fresh) return "";
  const std::vector<std::string> a = Lines(ours), b = Lines(fresh);
  if (a.size() != b.size()) return "a tree of another size";
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(IsSpaceRun(a[i]) && IsSpaceRun(b[i])))
      return "\n  ours:  " + a[i] + "\n  fresh: " + b[i];
  return "";
}

}  // namespace shrinkfuzz

// Lays the page out fresh at each of its widths and one document at one
// width after another, and checks that
//   every box is finite and no shrink-to-fit box wider than its measures
//   allow;
//   a box's kept measures are the same at every width, fresh or not;
//   a layout after layouts at other widths equals a fresh one;
//   a layout lays out at most a bounded number of items for each it holds.
inline std::string ShrinkToFitFault(const TShrinkFuzzPage& page) {
  using namespace shrinkfuzz;
  lumora::testing::TFakeContainer container(page.Widths[0], 600);
  container.Log.Recording = false;
  std::map<std::string, std::pair<TLumoraRenderItem::TContentWidths, float>> measures;
  auto check = [&](const TLaidOut& laid, float width) -> std::string {
    if (laid.CountedOnce > kMaxShrinkFuzzItemsLaidOutPerItem * laid.Items)
      return std::to_string(laid.CountedOnce) + " items laid out for " +
             std::to_string(laid.Items) + " at " + Number(width);
    // Boxes beside floats may be laid out again within the budget's bound.
    const int64_t again = lumora::kMaxFloatAvoidingRelayoutRatio * laid.CountedOnce +
                          lumora::kFloatAvoidingRelayoutAllowance +
                          kMaxShrinkFuzzDepth * laid.Items;
    if (laid.ItemsLaidOut - laid.CountedOnce > again)
      return std::to_string(laid.ItemsLaidOut - laid.CountedOnce) +
             " items laid out again beside floats for " + std::to_string(laid.CountedOnce) +
             " laid out once at " + Number(width);
    for (const auto& [id, widths] : laid.Measures) {
      const auto [at, fresh] = measures.emplace(id, std::make_pair(widths, width));
      if (fresh) continue;
      const auto& [first, firstWidth] = at->second;
      if (!Near(first.Min, widths.Min) || !Near(first.Max, widths.Max))
        return id + " measures " + Number(widths.Min) + " to " + Number(widths.Max) + " at " +
               Number(width) + ", " + Number(first.Min) + " to " + Number(first.Max) + " at " +
               Number(firstWidth);
    }
    return "";
  };
  std::map<float, std::string> freshDumps;
  for (const float width : page.Widths) {
    if (freshDumps.count(width)) continue;
    auto document = lumora::TLumoraDocument::CreateFromString(page.Html, &container, "", "");
    if (!document) return "no document";
    TLaidOut laid;
    std::string fault = LayOut(*document, container, width, laid);
    if (fault.empty()) fault = check(laid, width);
    if (!fault.empty()) return "fresh at " + Number(width) + ": " + fault;
    freshDumps[width] = laid.Dump;
  }
  auto document = lumora::TLumoraDocument::CreateFromString(page.Html, &container, "", "");
  const float turns[] = {page.Widths[1], page.Widths[1], page.Widths[0],
                         page.Widths[2], page.Widths[1], page.Widths[0]};
  std::string at;
  for (const float width : turns) {
    at += (at.empty() ? "" : ", ") + Number(width);
    TLaidOut laid;
    std::string fault = LayOut(*document, container, width, laid);
    if (fault.empty()) fault = check(laid, width);
    if (fault.empty()) {
      const std::string apart = FirstApart(laid.Dump, freshDumps[width]);
      if (!apart.empty()) fault = "a layout unlike a fresh one:" + apart;
    }
    if (!fault.empty()) return "after " + at + ": " + fault;
  }
  return "";
}

}  // namespace fuzzcheck
