#include "render/markdown/MarkdownHtmlWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "render/foundation/Utf8.h"
#include "render/markdown/MarkdownInlineParser.h"
#include "render/markdown/MarkdownParser.h"
#include "render/markdown/MarkdownScanners.h"

namespace lumora {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::array<std::string_view, 6> kHeadingNames = {"h1", "h2", "h3", "h4", "h5", "h6"};
constexpr std::array<std::string_view, 6> kHeadingCloses = {"</h1>\r\n", "</h2>\r\n", "</h3>\r\n",
                                                            "</h4>\r\n", "</h5>\r\n", "</h6>\r\n"};

// How a frame's children are written.
enum class TChildMode : uint8_t {
  Normal,
  ListBody,  // items get li or task tags; other children are written as usual
  ItemBody,  // children of an item inside its list's loop
  Table,     // only rows; tracks thead and tbody
  Row,       // only cells
};

struct TFrame {
  const TLumoraMdNode* Node = nullptr;
  size_t Next = 0;
  TChildMode Mode = TChildMode::Normal;
  bool Tight = false;        // ListBody, ItemBody
  bool HeaderRow = false;    // Row
  bool TheadOpen = false;    // Table
  bool TbodyOpened = false;  // Table
  size_t RowText = 0;        // Table: where its next body row kept as text starts
  std::string_view Close;
};

// What a writer needs to parse the raw text of paragraphs and table cells
// itself as it meets them (see MarkdownToHtml).
struct TInlineSource {
  const TLumoraMdLinkRefs* Refs = nullptr;
  TLumoraMdArena* Arena = nullptr;
};

class TTreeWriter {
 public:
  explicit TTreeWriter(TLumoraMdWriterState& state, const TInlineSource* inlines = nullptr)
      : State(state), Inlines(inlines) {}
  void Write(const TLumoraMdNode* root);

 private:
  void Enter(const TLumoraMdNode* node, TFrame* parent);
  void Leave(const TFrame& frame);
  void Push(const TLumoraMdNode* node, std::string_view close,
            TChildMode mode = TChildMode::Normal) {
    TFrame frame;
    frame.Node = node;
    frame.Mode = mode;
    frame.Close = close;
    Stack.push_back(frame);
  }
  void WriteNode(const TLumoraMdNode* node);
  void WriteHeading(const TLumoraMdNode* node);
  void WriteList(const TLumoraMdNode* node);
  void WriteListItem(const TLumoraMdNode* node, bool tight);
  void WriteTableRow(const TLumoraMdNode* row, TFrame& table);
  void WriteTableCell(const TLumoraMdNode* cell, bool header);
  void WriteCodeBlock(const TLumoraMdNode* node);
  void WriteLink(const TLumoraMdNode* node);
  void WriteImage(const TLumoraMdNode* node);
  void WriteTitle(const TLumoraMdNode* node);
  void Append(std::string_view text) {
    State.Output.append(text);
    State.FlushFull();
  }
  void AppendEscaped(std::string_view text);

  // Writes each inline node of node's raw text as it is parsed, and frees it.
  void StreamInlines(const TLumoraMdNode* node);
  // Makes the next body row that table keeps as text and enters it; false
  // when there is none left. One such row lives at a time.
  bool NextTextRow(TFrame& table);

  TLumoraMdWriterState& State;
  const TInlineSource* Inlines;
  std::vector<TFrame> Stack;
  std::vector<TLumoraMdCellAlign> TableAligns;
  std::unique_ptr<TLumoraMdNode> TextRow;
};

void TTreeWriter::AppendEscaped(std::string_view text) {
  // A long text is escaped a piece at a time, so that its HTML (up to six
  // times the text) is never held whole when it goes to a sink, and the
  // output stays within the room reserved for it.
  constexpr size_t kPiece = TLumoraMdWriterState::kBlock / 8;
  while (text.size() > kPiece && State.MayFlush()) {
    AppendEscapedHtml(State.Output, text.substr(0, kPiece));
    text.remove_prefix(kPiece);
    State.FlushFull();
  }
  AppendEscapedHtml(State.Output, text);
  State.FlushFull();
}

void TTreeWriter::Write(const TLumoraMdNode* root) {
  Enter(root, nullptr);
  while (!Stack.empty()) {
    TFrame& top = Stack.back();
    if (Inlines && top.Next == 0 &&
        (top.Node->Kind == mnParagraph || top.Node->Kind == mnTableCell)) {
      StreamInlines(top.Node);  // leaves no children; top stays valid
    }
    if (top.Next < top.Node->ChildCount()) {
      const TLumoraMdNode* child = top.Node->Child(top.Next++);
      Enter(child, &top);  // may grow the stack; top is not used afterwards
      continue;
    }
    if (top.Mode == TChildMode::Table && NextTextRow(top)) continue;
    TFrame done = top;
    Stack.pop_back();
    Leave(done);
  }
}

void TTreeWriter::StreamInlines(const TLumoraMdNode* node) {
  TTreeWriter inlineWriter(State);
  // The converter hands the writer a tree of its own to use up.
  TLumoraMdInlineParser::StreamBlockInlines(
      const_cast<TLumoraMdNode*>(node), Inlines->Refs, State.Options, Inlines->Arena,
      [&inlineWriter](std::unique_ptr<TLumoraMdNode> child) { inlineWriter.Write(child.get()); });
}

bool TTreeWriter::NextTextRow(TFrame& table) {
  const std::string_view rows = table.Node->Literal;
  if (table.RowText >= rows.size() || !table.Node->HasChildren()) return false;
  if (table.RowText == 0) {
    const TLumoraMdNode* header = table.Node->Child(0);
    TableAligns.clear();
    for (size_t i = 0; i < header->ChildCount(); ++i)
      TableAligns.push_back(header->Child(i)->Align);
  }
  size_t end = rows.find('\n', table.RowText);
  if (end == std::string_view::npos) end = rows.size();
  const std::string_view line = rows.substr(table.RowText, end - table.RowText);
  table.RowText = end + 1;
  TextRow = MakeMdTableRow(SplitTableRow(line), TableAligns, nullptr, true);
  WriteTableRow(TextRow.get(), table);  // the row before has left the stack
  return true;
}

void TTreeWriter::Enter(const TLumoraMdNode* node, TFrame* parent) {
  TChildMode mode = parent ? parent->Mode : TChildMode::Normal;
  switch (mode) {
    case TChildMode::ListBody:
      if (node->Kind == mnListItem) {
        WriteListItem(node, parent->Tight);
        return;
      }
      break;
    case TChildMode::ItemBody:
      if (parent->Tight && node->Kind == mnParagraph) {
        Push(node, {});  // a tight list's paragraphs lose their p element
        return;
      }
      break;
    case TChildMode::Table:
      if (node->Kind == mnTableRow) WriteTableRow(node, *parent);
      return;
    case TChildMode::Row:
      if (node->Kind == mnTableCell) WriteTableCell(node, parent->HeaderRow);
      return;
    case TChildMode::Normal:
      break;
  }
  WriteNode(node);
}

void TTreeWriter::Leave(const TFrame& frame) {
  if (frame.Mode == TChildMode::Table) {
    if (frame.TheadOpen) Append("</thead>\r\n");
    if (frame.TbodyOpened) Append("</tbody>\r\n");
    Append("</table>\r\n");
    return;
  }
  Append(frame.Close);
}

void TTreeWriter::WriteNode(const TLumoraMdNode* node) {
  switch (node->Kind) {
    case mnHeading:
      WriteHeading(node);
      break;
    case mnParagraph:
      Append("<p>");
      Push(node, "</p>\r\n");
      break;
    case mnBlockQuote:
      Append("<blockquote>\r\n");
      Push(node, "</blockquote>\r\n");
      break;
    case mnList:
      WriteList(node);
      break;
    case mnListItem:
      Append("<li>");
      Push(node, "</li>\r\n");
      break;
    case mnCodeBlock:
      WriteCodeBlock(node);
      break;
    case mnHtmlBlock:
      Append(node->Literal);
      Append(kCrLf);
      break;
    case mnThematicBreak:
      Append("<hr>\r\n");
      break;
    case mnTable:
      Append("<table>\r\n");
      Push(node, {}, TChildMode::Table);
      break;
    case mnText:
      AppendEscaped(node->Literal);
      break;
    case mnEmphasis:
      Append("<em>");
      Push(node, "</em>");
      break;
    case mnStrong:
      Append("<strong>");
      Push(node, "</strong>");
      break;
    case mnCodeSpan:
      Append("<code>");
      AppendEscaped(node->Literal);
      Append("</code>");
      break;
    case mnLink:
      WriteLink(node);
      break;
    case mnImage:
      WriteImage(node);
      break;
    case mnHardBreak:
      Append("<br>\r\n");
      break;
    case mnSoftBreak:
      Append(kCrLf);
      break;
    case mnHtmlInline:
      Append(node->Literal);
      break;
    case mnStrikethrough:
      Append("<del>");
      Push(node, "</del>");
      break;
    default:  // the document, and rows or cells met outside a table
      Push(node, {});
      break;
  }
}

void TTreeWriter::WriteHeading(const TLumoraMdNode* node) {
  size_t index = static_cast<size_t>(std::clamp(node->Level, 1, 6) - 1);
  std::string taken;
  if (node->HeadingId.empty() && (State.Options & mdoHeadingIds)) {
    taken = UniqueHeadingId(State, MakeHeadingSlug(NodePlainText(node)));
  }
  const std::string& id = node->HeadingId.empty() ? taken : node->HeadingId.str();
  Append("<");
  Append(kHeadingNames[index]);
  if (!id.empty()) {
    Append(" id=\"");
    AppendEscaped(id);
    Append("\"");
  }
  Append(">");
  Push(node, kHeadingCloses[index]);
}

void TTreeWriter::WriteList(const TLumoraMdNode* node) {
  if (!node->Ordered) {
    Append("<ul>\r\n");
  } else if (node->Start == 1) {
    Append("<ol>\r\n");
  } else {
    Append("<ol start=\"" + std::to_string(node->Start) + "\">\r\n");
  }
  Push(node, node->Ordered ? "</ol>\r\n" : "</ul>\r\n", TChildMode::ListBody);
  Stack.back().Tight = node->Tight;
}

void TTreeWriter::WriteListItem(const TLumoraMdNode* node, bool tight) {
  if (node->IsTask && node->TaskChecked) {
    Append("<li class=\"task-list-item\"><input type=\"checkbox\" disabled checked> ");
  } else if (node->IsTask) {
    Append("<li class=\"task-list-item\"><input type=\"checkbox\" disabled> ");
  } else {
    Append("<li>");
  }
  Append(node->Literal);  // the HTML of an item written ahead, if it has nothing else
  Push(node, "</li>\r\n", TChildMode::ItemBody);
  Stack.back().Tight = tight;
}

void TTreeWriter::WriteTableRow(const TLumoraMdNode* row, TFrame& table) {
  if (row->IsHeaderRow) {
    if (!table.TheadOpen) Append("<thead>\r\n");
    table.TheadOpen = true;
  } else {
    if (table.TheadOpen) Append("</thead>\r\n");
    table.TheadOpen = false;
    if (!table.TbodyOpened) Append("<tbody>\r\n");
    table.TbodyOpened = true;
  }
  Append("<tr>");
  bool header = row->IsHeaderRow;
  Push(row, "</tr>\r\n", TChildMode::Row);  // table may move with the stack now
  Stack.back().HeaderRow = header;
}

void TTreeWriter::WriteTableCell(const TLumoraMdNode* cell, bool header) {
  Append(header ? "<th" : "<td");
  switch (cell->Align) {
    case maLeft:
      Append(" style=\"text-align:left\"");
      break;
    case maRight:
      Append(" style=\"text-align:right\"");
      break;
    case maCenter:
      Append(" style=\"text-align:center\"");
      break;
    default:
      break;
  }
  Append(">");
  Push(cell, header ? "</th>" : "</td>");
}

void TTreeWriter::WriteCodeBlock(const TLumoraMdNode* node) {
  Append("<pre><code");
  if (!node->Info.empty()) {
    Append(" class=\"language-");
    Append(EscapeAttribute(node->Info));
    Append("\"");
  }
  Append(">");
  AppendEscaped(node->Literal);
  // Escaping never ends in a line feed unless the text does.
  if (node->Literal.empty() || node->Literal.back() != '\n') Append("\n");
  Append("</code></pre>\r\n");
}

void TTreeWriter::WriteTitle(const TLumoraMdNode* node) {
  if (node->Title.empty()) return;
  Append(" title=\"");
  Append(EscapeAttribute(node->Title));
  Append("\"");
}

void TTreeWriter::WriteLink(const TLumoraMdNode* node) {
  Append("<a href=\"");
  Append(EscapeAttribute(node->Destination));
  Append("\"");
  WriteTitle(node);
  Append(">");
  Push(node, "</a>");
}

void TTreeWriter::WriteImage(const TLumoraMdNode* node) {
  std::string alt = node->AltText.str();
  if (alt.empty() && node->HasChildren()) alt = NodePlainText(node);
  Append("<img src=\"");
  Append(EscapeAttribute(node->Destination));
  Append("\" alt=\"");
  Append(EscapeAttribute(alt));
  Append("\"");
  WriteTitle(node);
  Append(">");
}

}  // namespace

namespace {

// The HTML of each byte in text ("&", "<", ">" and the double quote as
// references, every other byte as it is) padded to eight bytes, and its
// length: a byte is written
// with one eight-byte store, and the next starts where its length ends.
struct TEscapeEntry {
  char Bytes[8];
  uint8_t Size;
};
constexpr std::array<TEscapeEntry, 256> kEscapes = [] {
  std::array<TEscapeEntry, 256> escapes{};
  for (size_t c = 0; c < 256; ++c) {
    const std::string_view reference = c == '&'   ? "&amp;"
                                       : c == '<' ? "&lt;"
                                       : c == '>' ? "&gt;"
                                       : c == '"' ? "&quot;"
                                                  : "";
    escapes[c].Size = static_cast<uint8_t>(reference.empty() ? 1 : reference.size());
    escapes[c].Bytes[0] = static_cast<char>(c);
    for (size_t i = 0; i < reference.size(); ++i) escapes[c].Bytes[i] = reference[i];
  }
  return escapes;
}();

}  // namespace

void AppendEscapedHtml(std::string& out, std::string_view text) {
  // Sized once and written in place: text made mostly of special bytes (a
  // run of ">" past the nesting bound) would otherwise cost two appends a byte.
  size_t escapedSize = 0;
  for (char c : text) escapedSize += kEscapes[static_cast<uint8_t>(c)].Size;
  if (escapedSize == text.size()) {
    out.append(text);
    return;
  }
  const size_t at = out.size();
  // Room for the last store's padding, cut off afterwards.
  out.resize(at + escapedSize + sizeof(TEscapeEntry::Bytes));
  char* write = out.data() + at;
  for (char c : text) {
    const TEscapeEntry& escape = kEscapes[static_cast<uint8_t>(c)];
    std::memcpy(write, escape.Bytes, sizeof escape.Bytes);
    write += escape.Size;
  }
  out.resize(at + escapedSize);
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscapedHtml(out, text);
  return out;
}

std::string EscapeAttribute(std::string_view text) { return EscapeHtml(text); }

namespace {

// Appends the text of a node without children; false for any other node.
bool AppendLeafText(const TLumoraMdNode* node, std::string& text) {
  switch (node->Kind) {
    case mnText:
    case mnCodeSpan:
    case mnHtmlInline:
      text += node->Literal;
      return true;
    case mnHardBreak:
    case mnSoftBreak:
      text += ' ';
      return true;
    default:
      return false;
  }
}

void AppendSubtreeText(const TLumoraMdNode* node, std::string& text) {
  std::vector<const TLumoraMdNode*> pending{node};
  while (!pending.empty()) {
    const TLumoraMdNode* current = pending.back();
    pending.pop_back();
    if (!AppendLeafText(current, text))
      for (size_t i = current->ChildCount(); i-- > 0;) pending.push_back(current->Child(i));
  }
}

}  // namespace

std::string NodePlainText(const TLumoraMdNode* node) {
  std::string text;
  if (!node || AppendLeafText(node, text)) return text;
  // Most headings hold only text: a stack is needed only below a child.
  for (size_t i = 0; i < node->ChildCount(); ++i)
    if (!AppendLeafText(node->Child(i), text)) AppendSubtreeText(node->Child(i), text);
  return text;
}

std::string MakeHeadingSlug(std::string_view text) {
  std::string slug;
  bool lastWasSpaceDash = false;
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      if (!lastWasSpaceDash) slug += '-';
      lastWasSpaceDash = true;
    } else if (c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
      slug += c;
      lastWasSpaceDash = false;
    } else if (c >= 'A' && c <= 'Z') {
      slug += static_cast<char>(c + 32);
      lastWasSpaceDash = false;
    }
  }
  return slug;
}

std::string UniqueHeadingId(TLumoraMdWriterState& state, const std::string& base) {
  return state.HeadingIds.Take(base);
}

std::string TLumoraMdHtmlWriter::Render(const TLumoraMdNode* document, uint8_t options,
                                        size_t expectedSize) {
  if (!document) return {};
  TLumoraMdWriterState state;
  state.Options = options;
  state.Output.reserve(expectedSize);
  TTreeWriter writer(state);
  writer.Write(document);
  return std::move(state.Output);
}

namespace {

// Puts in item's place (the last child of list) a copy in settled whose
// children are item's paragraphs, copied too, and in place of every run of
// other children one mnHtmlInline node holding their HTML, written now. The
// arena the parse works in then holds nothing of the closed item, so its
// chunks go back as the rest is freed.
void WriteItemAhead(TLumoraMdNode& item, TLumoraMdNode& list, TLumoraMdWriterState& state,
                    const TInlineSource& inlines, TLumoraMdArena& settled) {
  // The item's HTML is read back from the output, which stays whole meanwhile.
  ++state.Holds;
  auto copy = TLumoraMdNode::New(&settled, mnListItem);
  copy->IsTask = item.IsTask;
  copy->TaskChecked = item.TaskChecked;
  const size_t start = state.Output.size();
  bool paragraphs = false;
  auto flush = [&] {
    if (state.Output.size() == start) return;
    if (!paragraphs) {
      // Everything the item holds: its own text, without a node.
      copy->Literal.Assign(std::string_view(state.Output).substr(start), &settled);
      state.Output.resize(start);
      return;
    }
    auto html = TLumoraMdNode::New(&settled, mnHtmlInline);
    html->Literal.Assign(std::string_view(state.Output).substr(start), &settled);
    state.Output.resize(start);
    copy->AddChild(std::move(html));
  };
  // A paragraph anywhere means nodes for each run: the first run's HTML
  // cannot wait in the item's text.
  for (size_t i = 0; i < item.ChildCount(); ++i) paragraphs |= item.Child(i)->Kind == mnParagraph;
  for (size_t i = 0; i < item.ChildCount(); ++i) {
    TLumoraMdNode* child = item.Child(i);
    if (child->Kind == mnParagraph) {
      flush();
      auto paragraph = TLumoraMdNode::New(&settled, mnParagraph);
      paragraph->Literal.TakeFrom(child->Literal, &settled);  // the item goes below
      copy->AddChild(std::move(paragraph));
      continue;
    }
    TLumoraMdInlineParser::ProcessNode(child, inlines.Refs, state.Options, inlines.Arena, true,
                                       true);
    TTreeWriter(state, &inlines).Write(child);
  }
  flush();
  --state.Holds;
  TLumoraMdNodeList& siblings = list.GetChildren();
  siblings.Extract(siblings.Count() - 1).reset();
  siblings.Add(std::move(copy));
}

}  // namespace

namespace {

// Short of room, the output is sized once for the whole document at the rate
// so far, instead of doubling: pages of markup (headings with ids make six
// times their Markdown) would otherwise be copied and faulted in again at
// each doubling.
void ReserveForTheRest(std::string& output, size_t consumed, size_t total) {
  // A rate from the first few blocks says little.
  if (consumed < 65536 || consumed >= total) return;
  const double rate = double(output.size()) / double(consumed);
  const double needed = rate * double(total - consumed);
  const size_t room = output.capacity() - output.size();
  if (needed <= double(room)) return;
  const double estimate = double(output.size()) + needed * 1.125 + 4096;
  // Growing by at least a quarter keeps the copies few while the rate climbs.
  if (estimate < double(output.max_size()))
    output.reserve(std::max(size_t(estimate), output.capacity() / 4 * 5));
}

}  // namespace

namespace {

// The conversion into state's output, which goes to its sink when it has one.
void ConvertMarkdown(std::string_view text, uint8_t options, TLumoraMdWriterState& state) {
  text = WithoutByteOrderMark(text);
  // A definition applies to links before it too, so the inline text of a
  // block can be read only once every definition is known. A definition
  // needs "]:" in the text; when there is one, a first parse, that keeps no
  // blocks, collects them.
  TLumoraMdLinkRefs refs;
  const bool hasDefinitions = text.find("]:") != std::string_view::npos;
  if (hasDefinitions) {
    TLumoraMdParser::ParseBlockByBlock(
        text, &refs, options, [](std::unique_ptr<TLumoraMdNode>, TLumoraMdArena*, size_t) {});
  }
  state.Options = options;
  // Markup makes HTML longer than its Markdown; twice the input covers most
  // documents without a copy of the whole output, and the pages of the room
  // that stays unused are never touched. Output that goes to a sink needs
  // room for a block and the most one append can add past it.
  state.Output.reserve(state.Sink ? 2 * TLumoraMdWriterState::kBlock : 2 * text.size());
  // Each top-level block is written and freed as soon as the parse closes it,
  // so the tree never holds more than one. Headings get their inline nodes
  // first; paragraphs and table cells go further: the writer parses their
  // text as it meets them and writes and frees each inline node as it is
  // made, with neighbouring text runs joined, so a long paragraph holds only
  // the scan's entries. The output is the same as that of the whole tree.
  TInlineSource inlines{&refs, nullptr};
  TTreeWriter writer(state, &inlines);
  // A list is written only once it is closed, when it is known whether its
  // paragraphs get p elements. What else its items hold does not depend on
  // that: each item's other children are written as the item closes and kept
  // as HTML, so that a long list holds its items and paragraphs, not their
  // subtrees. Heading ids are taken as headings close, in document order,
  // whatever order the writing then takes.
  // Written items go to an arena for their depth: those of one depth are
  // freed together when their outer item is written, so the chunks they
  // filled go back, instead of staying held by the items of another depth.
  std::vector<std::unique_ptr<TLumoraMdArena>> settled;
  const TLumoraMdClosedHook closed = [&](TLumoraMdNode* node, TLumoraMdNode* parent, size_t depth,
                                         TLumoraMdArena* arena) {
    inlines.Arena = arena;
    if (node->Kind == mnHeading) {
      TLumoraMdInlineParser::ParseBlockInlines(node, &refs, options, arena, true);
      if ((options & mdoHeadingIds) && node->HeadingId.empty()) {
        node->HeadingId = UniqueHeadingId(state, MakeHeadingSlug(NodePlainText(node)));
      }
    } else if (node->Kind == mnListItem && parent->ChildCount() > 0 &&
               parent->Child(parent->ChildCount() - 1) == node) {
      if (settled.size() <= depth) settled.resize(depth + 1);
      if (!settled[depth]) settled[depth] = std::make_unique<TLumoraMdArena>();
      WriteItemAhead(*node, *parent, state, inlines, *settled[depth]);
    }
  };
  TLumoraMdLinkRefs repeated;
  TLumoraMdParser::ParseBlockByBlock(
      text, hasDefinitions ? &repeated : &refs, options,
      [&](std::unique_ptr<TLumoraMdNode> block, TLumoraMdArena* arena, size_t consumed) {
        if (!state.Sink) ReserveForTheRest(state.Output, consumed, text.size());
        inlines.Arena = arena;
        TLumoraMdInlineParser::ProcessNode(block.get(), &refs, options, arena, true, true);
        writer.Write(block.get());
      },
      &closed);
}

}  // namespace

std::string MarkdownToHtml(std::string_view text, uint8_t options) {
  TLumoraMdWriterState state;
  ConvertMarkdown(text, options, state);
  return std::move(state.Output);
}

void MarkdownToHtml(std::string_view text, uint8_t options, const TMarkdownHtmlSink& sink) {
  TLumoraMdWriterState state;
  state.Sink = &sink;
  ConvertMarkdown(text, options, state);
  if (!state.Output.empty()) state.Flush();
}

const std::string& DefaultMarkdownCss() {
  static const std::string css =
      "body { font-family: -apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto, Helvetica, "
      "Arial, sans-serif; font-size: 16px; line-height: 1.5; color: #1f2328; background-color: "
      "#ffffff; max-width: 980px; margin: 0 auto; padding: 32px 40px; }\n"
      "h1, h2, h3, h4, h5, h6 { margin-top: 24px; margin-bottom: 16px; font-weight: 600; "
      "line-height: 1.25; }\n"
      "h1 { font-size: 2em; border-bottom: 1px solid #d1d9e0; padding-bottom: 0.3em; }\n"
      "h2 { font-size: 1.5em; border-bottom: 1px solid #d1d9e0; padding-bottom: 0.3em; }\n"
      "h3 { font-size: 1.25em; }\n"
      "h4 { font-size: 1em; }\n"
      "h5 { font-size: 0.875em; }\n"
      "h6 { font-size: 0.85em; color: #59636e; }\n"
      "p { margin-top: 0; margin-bottom: 16px; }\n"
      "a { color: #0969da; text-decoration: none; }\n"
      "a:hover { text-decoration: underline; }\n"
      "strong { font-weight: 600; }\n"
      "em { font-style: italic; }\n"
      "del { text-decoration: line-through; }\n"
      "code { font-family: ui-monospace, \"SF Mono\", \"Cascadia Code\", \"Source Code Pro\", "
      "Menlo, Consolas, \"Liberation Mono\", monospace; font-size: 85%; padding: 0.2em 0.4em; "
      "background-color: #eff1f3; border-radius: 6px; }\n"
      "pre { font-family: ui-monospace, \"SF Mono\", \"Cascadia Code\", \"Source Code Pro\", "
      "Menlo, Consolas, \"Liberation Mono\", monospace; font-size: 85%; line-height: 1.45; "
      "padding: 16px; overflow: auto; background-color: #f6f8fa; border-radius: 6px; margin-top: "
      "0; margin-bottom: 16px; }\n"
      "pre code { padding: 0; background-color: transparent; border-radius: 0; font-size: 100%; }\n"
      "blockquote { margin: 0 0 16px 0; padding: 0 1em; color: #59636e; border-left: 0.25em solid "
      "#d1d9e0; }\n"
      "blockquote > :last-child { margin-bottom: 0; }\n"
      "ul, ol { margin-top: 0; margin-bottom: 16px; padding-left: 2em; }\n"
      "li { margin-bottom: 0.25em; }\n"
      "li > p { margin-top: 16px; margin-bottom: 16px; }\n"
      "ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }\n"
      "li.task-list-item { list-style-type: none; }\n"
      "li.task-list-item input[type=\"checkbox\"] { margin: 0 0.2em 0.25em -1.6em; vertical-align: "
      "middle; }\n"
      "hr { height: 0.25em; padding: 0; margin: 24px 0; background-color: #d1d9e0; border: 0; }\n"
      "table { border-collapse: collapse; border-spacing: 0; margin-top: 0; margin-bottom: 16px; "
      "}\n"
      "table th, table td { padding: 6px 13px; border: 1px solid #d1d9e0; }\n"
      "table th { font-weight: 600; background-color: #f6f8fa; }\n"
      "table tr:nth-child(2n) { background-color: #f6f8fa; }\n"
      "img { max-width: 100%; height: auto; }\n"
      "kbd { display: inline-block; padding: 3px 5px; font-family: ui-monospace, \"SF Mono\", "
      "Menlo, Consolas, monospace; font-size: 11px; line-height: 10px; color: #1f2328; "
      "vertical-align: middle; background-color: #f6f8fa; border: solid 1px #d1d9e0; "
      "border-bottom-color: #b1bac4; border-radius: 6px; box-shadow: inset 0 -1px 0 #b1bac4; }\n";
  return css;
}

const std::string& GetMarkdownDefaultCss() { return DefaultMarkdownCss(); }

}  // namespace lumora
