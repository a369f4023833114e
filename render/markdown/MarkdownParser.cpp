#include "render/markdown/MarkdownParser.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "render/foundation/Limits.h"

namespace lumora {
namespace {

bool IsContainerKind(TOpenBlockKind kind) { return kind <= obListItem; }

// Up to 3 leading spaces go; tabs stay.
std::string_view DropParagraphIndent(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && i < 3 && text[i] == ' ') ++i;
  return text.substr(i);
}

// A fence's language: the info text trimmed and cut before its first space.
std::string FenceLanguage(std::string_view info) {
  info = TrimSpaces(info);
  return std::string(info.substr(0, info.find(' ')));
}

}  // namespace

// A line feed cannot be a pipe, so testing each added line on its own gives
// the same answer as testing the whole text.
void TOpenBlock::AppendLine(std::string_view line) {
  Text += '\n';
  Text += line;
  TextHasPipe = TextHasPipe || HasUnescapedPipe(line);
}

std::unique_ptr<TLumoraMdNode> TLumoraMdParser::Parse(std::string_view text,
                                                      TLumoraMdLinkRefs* refs, uint8_t options,
                                                      bool rawTextInLiteral) {
  TLumoraMdParserImpl parser(text, options, refs, rawTextInLiteral);
  return parser.Parse();
}

void TLumoraMdParser::ParseBlockByBlock(std::string_view text, TLumoraMdLinkRefs* refs,
                                        uint8_t options, const TLumoraMdBlockSink& sink,
                                        const TLumoraMdClosedHook* closed) {
  TLumoraMdParserImpl parser(text, options, refs, true);
  parser.SetBlockSink(&sink);
  parser.SetClosedHook(closed);
  parser.Parse();
}

TLumoraMdParserImpl::TLumoraMdParserImpl(std::string_view text, uint8_t options,
                                         TLumoraMdLinkRefs* refs, bool rawTextInLiteral)
    : Source(text),
      Lines(text),
      Options(options),
      RawTextInLiteral(rawTextInLiteral),
      LinkRefs(refs) {
  if (!LinkRefs) {
    OwnLinkRefs = std::make_unique<TLumoraMdLinkRefs>();
    LinkRefs = OwnLinkRefs.get();
  }
}

std::unique_ptr<TLumoraMdNode> TLumoraMdParserImpl::Parse() {
  std::string_view line;
  if (Options & mdoFrontMatter) {
    for (size_t skip = FrontMatterLineCount(Lines); skip > 0; --skip) Lines.Next(line);
  }
  Document = std::make_unique<TLumoraMdDocument>();
  Stack.push_back(NewEntry(obDocument));
  while (Lines.Next(line)) {
    ProcessLine(line, true);
    HandOverClosedBlocks();
  }
  CloseBlocksFrom(1);
  HandOverClosedBlocks();
  return std::move(Document);
}

std::unique_ptr<TOpenBlock> TLumoraMdParserImpl::NewEntry(TOpenBlockKind kind) {
  std::unique_ptr<TOpenBlock> entry;
  if (SpareEntries.empty()) {
    entry = std::make_unique<TOpenBlock>();
  } else {
    // A used entry keeps the room of its text for the next block.
    entry = std::move(SpareEntries.back());
    SpareEntries.pop_back();
    std::string text = std::move(entry->Text);
    text.clear();
    *entry = TOpenBlock();
    entry->Text = std::move(text);
  }
  entry->Kind = kind;
  return entry;
}

void TLumoraMdParserImpl::PopEntry() {
  // The room of a long block's text goes back now rather than wait for a
  // block as long, which is rare.
  constexpr size_t kLargestKept = size_t{1} << 20;
  if (Stack.back()->Text.capacity() > kLargestKept) std::string().swap(Stack.back()->Text);
  SpareEntries.push_back(std::move(Stack.back()));
  Stack.pop_back();
}

std::unique_ptr<TLumoraMdNode> TLumoraMdParserImpl::NewNode(TLumoraMdNodeKind kind) {
  return TLumoraMdNode::New(Arena(), kind);
}

// A long text that outgrows its room gets room at once for what the rest of
// the input can add, not twice its size: each doubling copies the text into
// fresh pages and faults them in, while pages of the room that are never
// written are never touched. Filled 4 KiB at a time, a text of a mebibyte
// and more costs a page fault every 4 KiB: its room is asked for in 2 MiB
// pages, and sized so that the C library maps whole ones for it (its own
// header and the string's final zero come to under 65 bytes), which Linux
// places on a 2 MiB boundary.
void TLumoraMdParserImpl::ReserveText(std::string& text, size_t adding) const {
  constexpr size_t kReserveFrom = size_t{64} << 10;
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  constexpr size_t kAllocatorBytes = 65;
  const size_t needed = text.size() + adding;
  if (needed <= text.capacity() || text.size() < kReserveFrom) return;
  size_t room = needed + (Source.size() - std::min(Source.size(), Lines.Consumed()));
  const bool huge = room >= kHugePage / 2;
  if (huge) room = (room + kAllocatorBytes + kHugePage - 1) / kHugePage * kHugePage - kAllocatorBytes;
  if (!huge) {
    text.reserve(room);
    return;
  }
  // The advice counts only for pages not touched yet: it comes before the
  // text is copied over.
  std::string larger;
  larger.reserve(room);
#ifdef MADV_HUGEPAGE
  const auto at = reinterpret_cast<uintptr_t>(larger.data());
  const uintptr_t start = at / kHugePage * kHugePage;
  const uintptr_t end = (at + larger.capacity() + kAllocatorBytes) / kHugePage * kHugePage;
  if (end > start) {
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    // The allocator has written its header in the first page already, which
    // keeps that range in small pages unless it is collapsed (Linux 6.1 on;
    // older systems refuse the advice, which changes nothing).
    constexpr int kCollapse = 25;  // MADV_COLLAPSE, which older headers lack
    madvise(reinterpret_cast<void*>(start), kHugePage, kCollapse);
  }
#endif
  larger = text;
  text.swap(larger);
}

// ---- stack queries ----

TOpenBlock* TLumoraMdParserImpl::OpenLeaf() const {
  TOpenBlock* top = Stack.back().get();
  return IsContainerKind(top->Kind) ? nullptr : top;
}

TOpenBlock* TLumoraMdParserImpl::InnermostContainer() const {
  for (size_t i = Stack.size(); i-- > 0;) {
    if (IsContainerKind(Stack[i]->Kind)) return Stack[i].get();
  }
  return Stack.front().get();
}

int TLumoraMdParserImpl::InnermostListIndex() const {
  for (size_t i = Stack.size(); i-- > 0;) {
    if (Stack[i]->Kind == obList) return static_cast<int>(i);
  }
  return -1;
}

int TLumoraMdParserImpl::ContainerDepth() const {
  int depth = 0;
  for (const auto& entry : Stack) {
    if (entry->Kind != obDocument && IsContainerKind(entry->Kind)) ++depth;
  }
  return depth;
}

TLumoraMdNode* TLumoraMdParserImpl::ParentNodeOf(size_t index) const {
  if (index == 0) return Document.get();
  TLumoraMdNode* below = Stack[index - 1]->Node;
  return below ? below : Document.get();
}

TLumoraMdNode* TLumoraMdParserImpl::AppendToContainer(std::unique_ptr<TLumoraMdNode> node) {
  TLumoraMdNode* target = InnermostContainer()->Node;
  if (!target) target = Document.get();
  TLumoraMdNode* raw = node.get();
  target->AddChild(std::move(node));
  return raw;
}

// ---- opening and closing ----

void TLumoraMdParserImpl::ApplyPendingBlank() {
  int index = InnermostListIndex();
  if (index < 0 || !Stack[index]->PendingBlank) return;
  Stack[index]->Node->Tight = false;
  Stack[index]->PendingBlank = false;
}

void TLumoraMdParserImpl::PushBlock(std::unique_ptr<TOpenBlock> entry,
                                    std::unique_ptr<TLumoraMdNode> node) {
  // Leaves never become children of a list node.
  while (Stack.back()->Kind == obList) CloseBlocksFrom(Stack.size() - 1);
  ApplyPendingBlank();
  PushEntry(std::move(entry), std::move(node));
}

void TLumoraMdParserImpl::PushEntry(std::unique_ptr<TOpenBlock> entry,
                                    std::unique_ptr<TLumoraMdNode> node) {
  entry->Node = AppendToContainer(std::move(node));
  Stack.push_back(std::move(entry));
}

void TLumoraMdParserImpl::CloseBlocksFrom(size_t index) {
  index = std::max<size_t>(index, 1);
  while (Stack.size() > index) {
    FinalizeBlock(Stack.size() - 1);
    PopEntry();
  }
}

void TLumoraMdParserImpl::CloseOpenLeaf() {
  if (OpenLeaf()) CloseBlocksFrom(Stack.size() - 1);
}

void TLumoraMdParserImpl::HandOverClosedBlocks() {
  if (!BlockSink || !Document->HasChildren()) return;
  // A block once closed is never looked at again by the parse; only the one
  // still open, if any, stays.
  TLumoraMdNodeList& blocks = *Document->Children;
  const TLumoraMdNode* open = Stack.size() > 1 ? Stack[1]->Node : nullptr;
  size_t closed = blocks.Count();
  if (blocks[closed - 1] == open) --closed;
  for (size_t i = 0; i < closed; ++i) (*BlockSink)(blocks.Extract(0), Arena(), Lines.Consumed());
}

void TLumoraMdParserImpl::SetRawText(TLumoraMdNode* node, std::string_view text) {
  if (RawTextInLiteral) {
    node->Literal.Assign(text, Arena());
  } else {
    node->AddChild(NewMdTextNode(text, Arena()));
  }
}

namespace {

// Texts longer than this are taken over by the nodes instead of copied: a
// copy of a long block's text costs its bytes again in fresh pages.
constexpr size_t kTakenOverFrom = TLumoraMdArena::kLargest;

}  // namespace

void TLumoraMdParserImpl::TakeRawText(TLumoraMdNode* node, std::string& text,
                                      std::string_view content) {
  if (!RawTextInLiteral || content.size() <= kTakenOverFrom) {
    SetRawText(node, content);
    return;
  }
  const size_t start = static_cast<size_t>(content.data() - text.data());
  text.resize(start + content.size());
  text.erase(0, start);
  node->Literal.Adopt(std::move(text));
  text.clear();
}

void TLumoraMdParserImpl::TakeLiteral(TLumoraMdNode* node, std::string& text) {
  if (text.size() <= kTakenOverFrom) {
    node->Literal.Assign(text, Arena());
    return;
  }
  node->Literal.Adopt(std::move(text));
  text.clear();
}

void TLumoraMdParserImpl::FinalizeBlock(size_t index) {
  TOpenBlock& entry = *Stack[index];
  switch (entry.Kind) {
    case obParagraph: {
      size_t pos = 0;
      while (ParseLinkRefDef(entry.Text, pos, *LinkRefs)) {
      }
      std::string_view content = TrimSpaces(std::string_view(entry.Text).substr(pos));
      if (!content.empty()) {
        TakeRawText(entry.Node, entry.Text, content);
        break;
      }
      // Definitions only: the paragraph leaves the tree.
      TLumoraMdNodeList& siblings = ParentNodeOf(index)->GetChildren();
      siblings.Extract(siblings.IndexOf(entry.Node));
      entry.Node = nullptr;
      break;
    }
    case obFencedCode:
    case obIndentedCode:
    case obHtmlBlock:
      StripFinalNewline(entry.Text);
      TakeLiteral(entry.Node, entry.Text);
      break;
    case obTable:
      // Body rows kept as text, one per line.
      if (!entry.Text.empty()) TakeLiteral(entry.Node, entry.Text);
      break;
    case obHeading: {
      std::string_view content = TrimSpaces(entry.Text);
      if (!content.empty()) TakeRawText(entry.Node, entry.Text, content);
      if (ClosedHook) (*ClosedHook)(entry.Node, ParentNodeOf(index), index, Arena());
      break;
    }
    case obListItem:
      if (ClosedHook) (*ClosedHook)(entry.Node, ParentNodeOf(index), index, Arena());
      break;
    default:
      break;
  }
}

size_t TLumoraMdParserImpl::DiscardTopParagraph(TLumoraMdNode*& parent) {
  parent = ParentNodeOf(Stack.size() - 1);
  TLumoraMdNodeList& siblings = parent->GetChildren();
  size_t at = siblings.IndexOf(Stack.back()->Node);
  siblings.Extract(at);  // freed here, unfinalised
  PopEntry();
  return at;
}

// ---- the per-line step ----

size_t TLumoraMdParserImpl::MatchContainers(std::string_view line, size_t& pos) const {
  bool lineBlank = IsBlank(line);
  for (size_t i = 1; i < Stack.size(); ++i) {
    const TOpenBlock& entry = *Stack[i];
    switch (entry.Kind) {
      case obBlockQuote: {
        size_t after = ScanBlockQuoteMarker(line, pos);
        if (after == 0) return i;
        pos = after;
        break;
      }
      case obListItem: {
        if (lineBlank) break;
        TMdIndent indent = SkipIndent(line, pos, entry.ContentIndent);
        if (indent.Columns < entry.ContentIndent) return i;
        pos = indent.Pos;
        break;
      }
      case obParagraph:
        if (lineBlank) return i;
        break;
      case obIndentedCode:
        if (!lineBlank && SkipIndent(line, pos, 4).Columns < 4) return i;
        break;
      case obHeading:
        return i;
      default:
        break;
    }
  }
  return Stack.size();
}

void TLumoraMdParserImpl::ProcessLine(std::string_view line, bool matchContainers) {
  size_t pos = 0;
  size_t firstUnmatched = Stack.size();
  if (matchContainers) firstUnmatched = MatchContainers(line, pos);
  if (ContinueOpenLeaf(line, pos)) return;

  std::string_view rest = line.substr(pos);
  bool blank = IsBlank(rest);
  TOpenBlock* leaf = OpenLeaf();

  if (firstUnmatched < Stack.size()) {
    if (!blank && leaf && leaf->Kind == obParagraph && !StartsBlock(line, pos)) {
      const std::string_view text = TrimSpaces(rest);
      ReserveText(leaf->Text, text.size() + 1);
      leaf->AppendLine(text);
      return;
    }
    CloseBlocksFrom(firstUnmatched);
    leaf = OpenLeaf();
  }

  if (blank) {
    if (leaf && leaf->Kind == obParagraph) {
      CloseOpenLeaf();
    } else if (leaf && leaf->Kind == obIndentedCode) {
      leaf->Text += '\n';
    }
    int list = InnermostListIndex();
    if (list >= 0 && Stack[list]->Node->HasChildren()) Stack[list]->PendingBlank = true;
    return;
  }

  TMdIndent indent = SkipIndent(line, pos, 4);
  if (indent.Columns >= 4 && !(leaf && leaf->Kind == obParagraph)) {
    if (leaf && leaf->Kind == obIndentedCode) {
      ReserveText(leaf->Text, line.size() - indent.Pos + 1);
      leaf->Text += line.substr(indent.Pos);
      leaf->Text += '\n';
      return;
    }
    CloseOpenLeaf();
    auto entry = NewEntry(obIndentedCode);
    entry->Text = std::string(line.substr(indent.Pos)) + '\n';
    PushBlock(std::move(entry), NewNode(mnCodeBlock));
    return;
  }
  StartBlocks(line, pos);
}

bool TLumoraMdParserImpl::ContinueOpenLeaf(std::string_view line, size_t pos) {
  TOpenBlock* leaf = OpenLeaf();
  if (!leaf) return false;
  switch (leaf->Kind) {
    case obFencedCode: {
      // Open fences ignore container matching: they run to their closing
      // fence or to the end of the document.
      TMdIndent indent = SkipIndent(line, pos, leaf->FenceIndent);
      if (indent.Columns <= 3 &&
          IsClosingFence(line, indent.Pos, leaf->FenceChar, leaf->FenceLength)) {
        CloseOpenLeaf();
        return true;
      }
      ReserveText(leaf->Text, line.size() - indent.Pos + 1);
      leaf->Text += line.substr(indent.Pos);
      leaf->Text += '\n';
      return true;
    }
    case obHtmlBlock: {
      std::string_view text = line.substr(pos);
      ReserveText(leaf->Text, text.size() + 1);
      leaf->Text += text;
      leaf->Text += '\n';
      if (HtmlBlockEnds(text, leaf->HtmlType)) CloseOpenLeaf();
      return true;
    }
    case obTable: {
      std::string_view rest = line.substr(pos);
      bool blank = IsBlank(rest);
      if (!blank && HasUnescapedPipe(rest) && AddTableRow(rest)) return true;
      CloseOpenLeaf();
      // The line that ended the table is read again as a fresh line, so
      // inside a quote or list it is matched against the containers anew.
      if (!blank) ProcessLine(line, true);
      return true;
    }
    default:
      return false;
  }
}

void TLumoraMdParserImpl::StartBlocks(std::string_view line, size_t pos) {
  TMdIndent start = SkipIndent(line, pos, 3);
  size_t startPoint = start.Pos;

  TMdAtxHeading heading = ScanAtxHeading(line, startPoint);
  if (heading.Level > 0) {
    CloseOpenLeaf();
    auto node = NewNode(mnHeading);
    node->Level = heading.Level;
    auto entry = NewEntry(obHeading);
    entry->Text = line.substr(heading.ContentStart, heading.ContentEnd - heading.ContentStart);
    PushBlock(std::move(entry), std::move(node));
    CloseOpenLeaf();
    return;
  }

  TMdFence fence = ScanOpeningFence(line, startPoint);
  if (fence.FenceChar != 0) {
    CloseOpenLeaf();
    auto node = NewNode(mnCodeBlock);
    node->Info = FenceLanguage(line.substr(fence.InfoStart, fence.InfoEnd - fence.InfoStart));
    auto entry = NewEntry(obFencedCode);
    entry->FenceChar = fence.FenceChar;
    entry->FenceLength = fence.Length;
    entry->FenceIndent = std::min(start.Columns, 3);
    PushBlock(std::move(entry), std::move(node));
    return;
  }

  if ((Options & mdoTables) && TryTableStart(line, pos)) return;
  if (TrySetextHeading(line, startPoint)) return;

  if (IsThematicBreak(line, startPoint)) {
    CloseOpenLeaf();
    AppendToContainer(NewNode(mnThematicBreak));
    return;
  }

  size_t quoteEnd = ScanBlockQuoteMarker(line, startPoint);
  if (quoteEnd != 0 && ContainerDepth() < kMaxMarkdownContainerDepth) {
    CloseOpenLeaf();
    PushEntry(NewEntry(obBlockQuote), NewNode(mnBlockQuote));
    ProcessLine(line.substr(quoteEnd), false);
    return;
  }

  size_t itemPos = pos;
  if (TryListItem(line, itemPos)) {
    if (!IsBlank(line.substr(itemPos))) ProcessLine(line.substr(itemPos), false);
    return;
  }

  if (Options & mdoRawHtml) {
    int type = HtmlBlockStartType(line, startPoint);
    if (type > 0) {
      CloseOpenLeaf();
      std::string_view text = line.substr(pos);
      auto entry = NewEntry(obHtmlBlock);
      entry->HtmlType = type;
      entry->Text = std::string(text) + '\n';
      PushBlock(std::move(entry), NewNode(mnHtmlBlock));
      if (HtmlBlockEnds(text, type)) CloseOpenLeaf();
      return;
    }
  }

  AddParagraphLine(DropParagraphIndent(line.substr(pos)));
}

bool TLumoraMdParserImpl::StartsBlock(std::string_view line, size_t pos) const {
  size_t at = SkipIndent(line, pos, 3).Pos;
  return ScanAtxHeading(line, at).Level > 0 || IsThematicBreak(line, at) ||
         ScanOpeningFence(line, at).FenceChar != 0 || ScanBlockQuoteMarker(line, at) != 0 ||
         ScanListMarker(line, at).Width > 0;
}

bool TLumoraMdParserImpl::TrySetextHeading(std::string_view line, size_t startPoint) {
  TOpenBlock* leaf = OpenLeaf();
  if (!leaf || leaf->Kind != obParagraph) return false;
  int level = ScanSetextUnderline(line, startPoint);
  if (level == 0) return false;
  // The paragraph's node turns into the heading where it stands.
  TLumoraMdNode* heading = leaf->Node;
  heading->Kind = mnHeading;
  heading->Level = level;
  TakeRawText(heading, leaf->Text, TrimSpaces(leaf->Text));
  PopEntry();
  if (ClosedHook) (*ClosedHook)(heading, ParentNodeOf(Stack.size()), Stack.size(), Arena());
  return true;
}

// ---- lists ----

bool TLumoraMdParserImpl::TryListItem(std::string_view line, size_t& pos) {
  size_t i = pos;
  while (i < line.size() && line[i] == ' ' && i - pos < 3) ++i;
  if (i < line.size() && IsMdSpaceOrTab(line[i])) return false;
  TMdListMarker marker = ScanListMarker(line, i);
  if (marker.Width == 0) return false;

  TOpenBlock* leaf = OpenLeaf();
  if (leaf && leaf->Kind == obParagraph) {
    bool mayInterrupt = !marker.Ordered || marker.Start == 1;
    if (!mayInterrupt || IsBlank(line.substr(marker.After))) return false;
  }
  // Decide whether the item joins the list on top before anything changes,
  // so that a refused item leaves the open paragraph intact.
  const TOpenBlock* below = leaf ? Stack[Stack.size() - 2].get() : Stack.back().get();
  bool joins = below->Kind == obList && below->Node->Ordered == marker.Ordered &&
               below->ListDelimiter == marker.Delimiter;
  if (ContainerDepth() + (joins ? 1 : 2) > kMaxMarkdownContainerDepth) return false;

  CloseOpenLeaf();
  int contentIndent = static_cast<int>(i - pos) + marker.Width + 1;
  size_t contentStart = marker.After;
  if (contentStart < line.size() && IsMdSpaceOrTab(line[contentStart])) ++contentStart;

  if (joins) {
    ApplyPendingBlank();
  } else {
    if (Stack.back()->Kind == obList) CloseBlocksFrom(Stack.size() - 1);
    ApplyPendingBlank();
    auto list = NewNode(mnList);
    list->Ordered = marker.Ordered;
    list->Start = marker.Start;
    auto entry = NewEntry(obList);
    entry->ListDelimiter = marker.Delimiter;
    PushEntry(std::move(entry), std::move(list));
  }
  auto item = NewNode(mnListItem);
  TLumoraMdNode* itemNode = item.get();
  auto entry = NewEntry(obListItem);
  entry->ContentIndent = contentIndent;
  PushEntry(std::move(entry), std::move(item));

  pos = contentStart;
  if ((Options & mdoTaskLists) && pos < line.size()) {
    TMdTaskMarker task = ScanTaskMarker(line, pos);
    if (task.After != 0) {
      itemNode->IsTask = true;
      itemNode->TaskChecked = task.Checked;
      pos = task.After;
    }
  }
  return true;
}

// ---- paragraphs and tables ----

void TLumoraMdParserImpl::AddParagraphLine(std::string_view text) {
  TOpenBlock* leaf = OpenLeaf();
  if (leaf && leaf->Kind == obParagraph) {
    ReserveText(leaf->Text, text.size() + 1);
    leaf->AppendLine(text);
    return;
  }
  CloseOpenLeaf();
  auto entry = NewEntry(obParagraph);
  entry->Text = std::string(text);
  entry->TextHasPipe = HasUnescapedPipe(text);
  PushBlock(std::move(entry), NewNode(mnParagraph));
}

bool TLumoraMdParserImpl::TryTableStart(std::string_view line, size_t pos) {
  TOpenBlock* leaf = OpenLeaf();
  if (!leaf || leaf->Kind != obParagraph || !leaf->TextHasPipe) return false;
  std::vector<TLumoraMdCellAlign> aligns = ParseDelimiterRow(line, SkipIndent(line, pos, 3).Pos);
  if (aligns.empty()) return false;
  size_t lastBreak = leaf->Text.rfind('\n');
  size_t headerStart = lastBreak == std::string::npos ? 0 : lastBreak + 1;
  std::vector<std::string> header = SplitTableRow(std::string_view(leaf->Text).substr(headerStart));
  if (header.size() != aligns.size()) return false;

  if (lastBreak == std::string::npos) {
    TLumoraMdNode* parent = nullptr;
    DiscardTopParagraph(parent);
  } else {
    // The lines above the header stay a paragraph of their own.
    leaf->Text.resize(lastBreak);
    CloseOpenLeaf();
  }
  auto table = NewNode(mnTable);
  auto row = NewNode(mnTableRow);
  row->IsHeaderRow = true;
  for (size_t i = 0; i < aligns.size(); ++i) {
    auto cell = NewNode(mnTableCell);
    cell->Align = aligns[i];
    if (!header[i].empty()) SetRawText(cell.get(), header[i]);
    row->AddChild(std::move(cell));
  }
  table->AddChild(std::move(row));
  auto entry = NewEntry(obTable);
  entry->Aligns = std::move(aligns);
  PushEntry(std::move(entry), std::move(table));
  return true;
}

bool TLumoraMdParserImpl::AddTableRow(std::string_view rest) {
  TOpenBlock* table = OpenLeaf();
  std::vector<std::string> cells = SplitTableRow(rest);
  size_t columns = table->Aligns.size();
  int64_t missing = static_cast<int64_t>(columns - std::min(columns, cells.size()));
  if (table->FilledCells + missing > kMaxMarkdownFilledTableCells) return false;
  table->FilledCells += missing;
  if (RawTextInLiteral) {
    // The row stays text until it is written: a node per cell of every row
    // at once would cost far more than the row's few bytes.
    table->Text += rest;
    table->Text += '\n';
    return true;
  }
  table->Node->AddChild(MakeMdTableRow(cells, table->Aligns, Arena(), false));
  return true;
}

std::unique_ptr<TLumoraMdNode> MakeMdTableRow(const std::vector<std::string>& cells,
                                              std::span<const TLumoraMdCellAlign> aligns,
                                              TLumoraMdArena* arena, bool rawTextInLiteral) {
  auto row = TLumoraMdNode::New(arena, mnTableRow);
  for (size_t i = 0; i < aligns.size(); ++i) {
    auto cell = TLumoraMdNode::New(arena, mnTableCell);
    cell->Align = aligns[i];
    if (i < cells.size() && !cells[i].empty()) {
      if (rawTextInLiteral) {
        cell->Literal.Assign(cells[i], arena);
      } else {
        cell->AddChild(NewMdTextNode(cells[i], arena));
      }
    }
    row->AddChild(std::move(cell));
  }
  return row;
}

}  // namespace lumora
