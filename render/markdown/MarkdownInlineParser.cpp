#include "render/markdown/MarkdownInlineParser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <utility>

#include "render/foundation/HtmlEntities.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"

namespace lumora {
namespace {

constexpr size_t kNone = std::numeric_limits<size_t>::max();

bool IsAsciiPunctuation(char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}
bool IsInlineSpace(char c) { return c == 0 || c == 9 || c == 10 || c == 13 || c == 32; }

size_t SkipInlineSpaces(std::string_view text, size_t pos) {
  while (pos < text.size() && IsInlineSpace(text[pos])) ++pos;
  return pos;
}

bool IsValidScheme(std::string_view scheme) {
  if (scheme.size() < 2 || !IsAsciiLetter(scheme[0])) return false;
  for (char c : scheme) {
    if (!IsAsciiAlnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool StartsWithLowered(std::string_view text, size_t pos, std::string_view prefix) {
  if (text.size() - pos < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[pos + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// ---- helpers with their own entry points ----

size_t ScanEntity(std::string_view text, size_t pos, std::string& out) {
  size_t i = pos + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    size_t digitsStart = i;
    int64_t value = 0;
    bool overflow = false;
    while (i < text.size() && (hex ? IsAsciiHexDigit(text[i]) : IsAsciiDigit(text[i]))) {
      value = value * (hex ? 16 : 10) + HexDigitValue(text[i]);
      if (value > std::numeric_limits<int32_t>::max()) {
        overflow = true;
        value = 0;  // keeps the running value small; the reference is refused anyway
      }
      ++i;
    }
    if (i == digitsStart || i >= text.size() || text[i] != ';') return 0;
    if (overflow || value > 0x10FFFF) return 0;
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
    Utf8AppendCodePoint(out, static_cast<char32_t>(value));
    return i + 1;
  }
  size_t nameStart = i;
  while (i < text.size() && IsAsciiAlnum(text[i])) ++i;
  if (i == nameStart || i >= text.size() || text[i] != ';') return 0;
  std::string_view name = text.substr(nameStart, i - nameStart);
  if (name.size() > kLongestEntityName) return 0;
  TLumoraEntityData data;
  if (!LookupNamedEntity(name, data)) return 0;
  Utf8AppendCodePoint(out, static_cast<char32_t>(data.CodePoint1));
  if (data.CodePoint2 != 0) Utf8AppendCodePoint(out, static_cast<char32_t>(data.CodePoint2));
  return i + 1;
}

std::string UnescapeString(std::string_view text) {
  if (text.find_first_of("\\&") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && IsAsciiPunctuation(text[i + 1])) {
      out += text[i + 1];
      i += 2;
      continue;
    }
    if (c == '&') {
      size_t end = ScanEntity(text, i, out);
      if (end != 0) {
        i = end;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

std::string NormalizeUrl(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (size_t i = 0; i < url.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (c == '%' && i + 2 < url.size() && IsAsciiHexDigit(url[i + 1]) &&
        IsAsciiHexDigit(url[i + 2])) {
      out.append(url.substr(i, 3));
      i += 2;
      continue;
    }
    bool keep = IsAsciiAlnum(static_cast<char>(c)) ||
                std::string_view("!#$&'()*+,-./:;=?@_~").find(static_cast<char>(c)) !=
                    std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

size_t ScanBareUrl(std::string_view text, size_t pos) {
  size_t prefixEnd = 0;
  for (std::string_view prefix : {"https://", "http://", "ftp://", "www."}) {
    if (StartsWithLowered(text, pos, prefix)) {
      prefixEnd = pos + prefix.size();
      break;
    }
  }
  if (prefixEnd == 0) return 0;
  size_t end = prefixEnd;
  while (end < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[end]);
    if (c <= 32 || c == '"' || c == '<' || c == '>') break;
    ++end;
  }
  if (end == prefixEnd) return 0;
  while (end > prefixEnd &&
         std::string_view("!*,.:?_~").find(text[end - 1]) != std::string_view::npos) {
    --end;
  }
  int64_t balance = 0;
  for (size_t i = pos; i < end; ++i) {
    if (text[i] == '(') ++balance;
    if (text[i] == ')') --balance;
  }
  while (balance < 0 && end > prefixEnd && text[end - 1] == ')') {
    --end;
    ++balance;
  }
  return end > prefixEnd ? end : 0;
}

size_t ScanAutolink(std::string_view text, size_t pos, std::string& content, bool& isEmail) {
  size_t i = pos + 1;
  while (i < text.size() && text[i] != '>') {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '<') return 0;
    ++i;
  }
  if (i >= text.size()) return 0;
  std::string_view inner = text.substr(pos + 1, i - pos - 1);
  size_t colon = inner.find(':');
  if (colon != std::string_view::npos && colon > 0 && IsValidScheme(inner.substr(0, colon))) {
    isEmail = false;
  } else {
    size_t at = inner.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= inner.size() ||
        inner.find('.', at + 1) == std::string_view::npos) {
      return 0;
    }
    isEmail = true;
  }
  content = std::string(inner);
  return i + 1;
}

bool ListContainsLink(const TLumoraMdNodes& nodes) {
  std::vector<const TLumoraMdNode*> pending;
  for (const auto& node : nodes) pending.push_back(node.get());
  while (!pending.empty()) {
    const TLumoraMdNode* node = pending.back();
    pending.pop_back();
    if (node->Kind == mnLink) return true;
    for (size_t i = 0; i < node->ChildCount(); ++i) pending.push_back(node->Child(i));
  }
  return false;
}

namespace {

struct TLinkMatch {
  size_t TextStart = 0;
  size_t TextEnd = 0;
  size_t End = 0;  // 0: no link
  std::string Destination;
  std::string Title;
};

constexpr uint32_t kNoItem = std::numeric_limits<uint32_t>::max();

// Besides text, delimiter runs and finished nodes, an entry may stand for a
// node that is made only when the entries become nodes: breaks, code spans,
// autolinks, raw HTML and emphasis. A long paragraph then holds 32 bytes per
// construct until it is written, not a node.
enum class TItemKind : uint8_t {
  Empty,
  Text,
  SourceText,  // Run in the scanned text
  Delim,
  Node,
  SoftBreak,
  HardBreak,
  CodeSpan,    // Run in the text store
  HtmlInline,  // Run in the scanned text
  BareUrl,     // Run in the scanned text
  Autolink,    // Run in the text store
  EmailLink,   // Run in the text store
  Emphasis,    // Mark
  Strong,      // Mark
};

struct TTextRun {
  size_t Offset;
  size_t Length;
};

// The content of an emphasis: the entries from First up to (not including)
// Stop, which stay where the scan put them.
struct TEmphasisMark {
  uint32_t First;
  uint32_t Stop;
};

// One entry of a scan's list: text (a stretch of the scan's text store), a
// delimiter run, or a node the entry owns. Entries are linked in document
// order; emphasis moves a stretch of them into a node and links past it.
struct TScanItem {
  TItemKind Kind = TItemKind::Empty;
  uint32_t Next = kNoItem;
  union {
    TLumoraMdNode* Node = nullptr;
    TTextRun Run;
    TDelimMarker Delim;
    TEmphasisMark Mark;
  };
};

// A scan's entries: the first few inside the scan itself, so that short texts
// need no memory of their own, then blocks that never move, so that a long
// text grows without copies.
class TScanItems {
 public:
  size_t size() const { return Size; }
  bool empty() const { return Size == 0; }
  TScanItem& operator[](size_t index) {
    if (index < kFirst) return First[index];
    index -= kFirst;
    return Blocks[index / kBlock][index % kBlock];
  }
  TScanItem& emplace_back() {
    if (Size >= kFirst && (Size - kFirst) % kBlock == 0) {
      Blocks.push_back(std::make_unique<TScanItem[]>(kBlock));
    }
    TScanItem& item = (*this)[Size++];
    item = TScanItem();
    return item;
  }

 private:
  static constexpr size_t kFirst = 16;
  static constexpr size_t kBlock = 256;
  TScanItem First[kFirst];
  std::vector<std::unique_ptr<TScanItem[]>> Blocks;
  size_t Size = 0;
};

// One scan of one inline text. Lookup tables that keep failed searches from
// being repeated are built on first use.
class TInlineScan {
 public:
  TInlineScan(std::string_view text, const TLumoraMdLinkRefs* refs, uint8_t options,
              int bracketDepth, bool insideLink, TLumoraMdArena* arena, bool joinText)
      : Arena(arena),
        Text(text),
        Refs(refs && !refs->Empty() ? refs : nullptr),
        Options(options),
        BracketDepth(bracketDepth),
        InsideLink(insideLink),
        JoinText(joinText),
        DestinationBudget(2 * text.size() + kMaxMarkdownDestinationScanBytes) {}
  TInlineScan(const TInlineScan&) = delete;
  TInlineScan& operator=(const TInlineScan&) = delete;
  ~TInlineScan();

  // The nodes handed over are used up before the scan ends: texts, code
  // spans and raw HTML may then refer to the scan's text instead of a copy
  // (a long paragraph's text was copied once more into its node).
  void LendTexts() { Lends = true; }

  // The text's nodes in order, each handed to add.
  template <class Add>
  void Run(Add add);
  TLumoraMdNodes Run() {
    TLumoraMdNodes result;
    Run([&result](std::unique_ptr<TLumoraMdNode> node) { result.push_back(std::move(node)); });
    return result;
  }

 private:
  void Literal(char c) {
    TakePendingSource();
    Texts += c;
  }
  // Plain text from the scanned text, start up to Pos, added to the pending
  // text: left where it stands while the pending text is nothing else.
  void AppendPending(size_t start);
  // The pending text copied into the text store, before anything else joins
  // it there.
  void TakePendingSource();
  // Spaces (and tabs too, with tabs) taken off the end of the pending text.
  void TrimPending(bool tabs);
  std::string_view PendingText() const;
  std::unique_ptr<TLumoraMdNode> NewNode(TLumoraMdNodeKind kind) const {
    return TLumoraMdNode::New(Arena, kind);
  }
  std::unique_ptr<TLumoraMdNode> NewText(std::string_view text) const {
    return NewMdTextNode(text, Arena);
  }
  // A node of kind holding text, lent while the scan lasts when it may be.
  std::unique_ptr<TLumoraMdNode> NewLiteralNode(TLumoraMdNodeKind kind,
                                                std::string_view text) const {
    auto node = NewNode(kind);
    if (Lends) {
      node->Literal.Lend(text);
    } else {
      node->Literal.Assign(text, Arena);
    }
    return node;
  }
  uint32_t AddItem(TItemKind kind);
  void Flush();
  void Emit(std::unique_ptr<TLumoraMdNode> node);
  // An entry of kind for a run of the text store (text) or of the scanned
  // text (a view into it).
  void EmitStored(TItemKind kind, std::string_view text);
  void EmitSource(TItemKind kind, size_t start, size_t end);
  // The node an entry of a deferred kind stands for (not emphasis).
  std::unique_ptr<TLumoraMdNode> MakeDeferred(const TScanItem& item) const;
  // text as an entry of its own, never joined to the pending text.
  void EmitText(std::string_view text);
  void AppendPlainRun();
  bool TryBareUrl();
  void LineBreak();
  void Backslash();
  void Bang();
  void Ampersand();
  void LessThan();
  void Backquote();
  void Tilde();
  void DelimiterRun();
  void Bracket();
  // A link or image whose construct starts at pos ("[" or "![").
  bool TryLink(bool image);
  TLumoraMdNodes ParseNested(std::string_view part, bool insideLink) const;

  size_t MatchingBracket(size_t open);
  TLinkMatch ScanInlineLink(size_t pos, bool image);
  TLinkMatch ScanReferenceLink(size_t open);
  bool ScanDestination(size_t& i, std::string& dest);
  bool ScanTitle(size_t& i, std::string& title);
  void IndexBacktickRuns();
  // The first position from pos on within its backquote run whose rest of
  // the run opens a code span (the run's end when none does), and the end of
  // that span (0: none).
  std::pair<size_t, size_t> ScanCodeSpan(size_t pos, std::string& content);
  size_t ScanRawHtml(size_t pos);
  size_t FindCloser(size_t from, std::string_view closer, size_t& noneFrom);

  void ProcessEmphasis();
  void RemoveFromChain(uint32_t at);
  // Turns the entries from first up to (not including) stop into nodes, in
  // order, and hands each to add.
  template <class Add>
  void MakeNodes(uint32_t first, uint32_t stop, Add add);

  TLumoraMdArena* Arena;
  std::string_view Text;
  const TLumoraMdLinkRefs* Refs;
  uint8_t Options;
  int BracketDepth;
  bool InsideLink;
  bool JoinText;
  bool Lends = false;

  size_t Pos = 0;
  TScanItems Items;
  uint32_t LastItem = kNoItem;
  // The literal text of every text entry, one after the other; the pending
  // text is what follows PendingStart.
  std::string Texts;
  size_t PendingStart = 0;
  // Or the pending text is the stretch of the scanned text from SourceStart
  // up to SourceEnd (none when equal), while no byte of it has had to be
  // changed: a long plain paragraph is then never copied.
  size_t SourceStart = 0;
  size_t SourceEnd = 0;
  std::string Joined;
  uint32_t DelimHead = kNoItem;
  uint32_t DelimTail = kNoItem;

  std::vector<std::pair<size_t, size_t>> BracketPairs;  // "[" and its "]", by "["
  bool BracketsIndexed = false;
  // The backquote runs of the text grouped by length, in increasing length,
  // each group's starts in order with a cursor past those behind the scan.
  // Openers are tried in increasing position, so cursors only move forward:
  // a length whose starts are all behind closes no later opener either.
  struct TBacktickRunsOfLength {
    size_t Length;
    std::vector<size_t> Starts;
    size_t Passed = 0;
  };
  std::vector<TBacktickRunsOfLength> BacktickRuns;
  bool BackticksIndexed = false;
  size_t TitleNoneFrom[3] = {kNone, kNone, kNone};
  size_t CommentNoneFrom = kNone;
  size_t InstructionNoneFrom = kNone;
  size_t CdataNoneFrom = kNone;
  size_t DestinationBudget;
};

TInlineScan::~TInlineScan() {
  for (size_t i = 0; i < Items.size(); ++i) {
    if (Items[i].Kind == TItemKind::Node) std::unique_ptr<TLumoraMdNode>(Items[i].Node).reset();
  }
}

uint32_t TInlineScan::AddItem(TItemKind kind) {
  const auto at = static_cast<uint32_t>(Items.size());
  Items.emplace_back().Kind = kind;
  if (LastItem != kNoItem) Items[LastItem].Next = at;
  LastItem = at;
  return at;
}

void TInlineScan::AppendPending(size_t start) {
  if (SourceEnd > SourceStart && SourceEnd == start) {
    SourceEnd = Pos;
  } else if (SourceEnd == SourceStart && Texts.size() == PendingStart) {
    SourceStart = start;
    SourceEnd = Pos;
  } else {
    TakePendingSource();
    Texts.append(Text.substr(start, Pos - start));
  }
}

void TInlineScan::TakePendingSource() {
  if (SourceEnd == SourceStart) return;
  Texts.append(Text.substr(SourceStart, SourceEnd - SourceStart));
  SourceStart = SourceEnd = 0;
}

std::string_view TInlineScan::PendingText() const {
  if (SourceEnd > SourceStart) return Text.substr(SourceStart, SourceEnd - SourceStart);
  return std::string_view(Texts).substr(PendingStart);
}

void TInlineScan::TrimPending(bool tabs) {
  auto trimmed = [tabs](char c) { return c == ' ' || (tabs && c == '\t'); };
  if (SourceEnd > SourceStart) {
    while (SourceEnd > SourceStart && trimmed(Text[SourceEnd - 1])) --SourceEnd;
    return;
  }
  while (Texts.size() > PendingStart && trimmed(Texts.back())) Texts.pop_back();
}

void TInlineScan::Flush() {
  if (SourceEnd > SourceStart) {
    Items[AddItem(TItemKind::SourceText)].Run = {SourceStart, SourceEnd - SourceStart};
    SourceStart = SourceEnd = 0;
    return;
  }
  if (Texts.size() == PendingStart) return;
  Items[AddItem(TItemKind::Text)].Run = {PendingStart, Texts.size() - PendingStart};
  PendingStart = Texts.size();
}

void TInlineScan::Emit(std::unique_ptr<TLumoraMdNode> node) {
  Flush();
  Items[AddItem(TItemKind::Node)].Node = node.release();
}

void TInlineScan::EmitStored(TItemKind kind, std::string_view text) {
  Flush();
  Items[AddItem(kind)].Run = {Texts.size(), text.size()};
  Texts += text;
  PendingStart = Texts.size();
}

void TInlineScan::EmitSource(TItemKind kind, size_t start, size_t end) {
  Flush();
  Items[AddItem(kind)].Run = {start, end - start};
}

std::unique_ptr<TLumoraMdNode> TInlineScan::MakeDeferred(const TScanItem& item) const {
  auto stored = [&] { return std::string_view(Texts).substr(item.Run.Offset, item.Run.Length); };
  auto source = [&] { return Text.substr(item.Run.Offset, item.Run.Length); };
  switch (item.Kind) {
    case TItemKind::SoftBreak:
      return NewNode(mnSoftBreak);
    case TItemKind::HardBreak:
      return NewNode(mnHardBreak);
    case TItemKind::CodeSpan:
      return NewLiteralNode(mnCodeSpan, stored());
    case TItemKind::HtmlInline:
      return NewLiteralNode(mnHtmlInline, source());
    case TItemKind::BareUrl: {
      auto link = NewNode(mnLink);
      const std::string_view url = source();
      const bool www = StartsWithLowered(url, 0, "www.");
      link->Destination = NormalizeUrl(www ? "http://" + std::string(url) : std::string(url));
      link->AddChild(NewText(url));
      return link;
    }
    case TItemKind::Autolink:
    case TItemKind::EmailLink: {
      auto link = NewNode(mnLink);
      const std::string_view content = stored();
      link->Destination =
          NormalizeUrl(item.Kind == TItemKind::EmailLink ? "mailto:" + std::string(content)
                                                         : std::string(content));
      link->AddChild(NewText(content));
      return link;
    }
    default:
      return nullptr;
  }
}

void TInlineScan::EmitText(std::string_view text) {
  Flush();
  Texts += text;
  Flush();
}

template <class Add>
void TInlineScan::Run(Add add) {
  const size_t scanEnd = std::min(Text.size(), kMaxMarkdownScannedBytes);
  Texts.reserve(Text.size());
  while (Pos < scanEnd) {
    char c = Text[Pos];
    if ((Options & mdoBareUrls) && !InsideLink && TryBareUrl()) continue;
    switch (c) {
      case '\n':
        LineBreak();
        break;
      case '\r':
        ++Pos;
        break;
      case '!':
        Bang();
        break;
      case '&':
        Ampersand();
        break;
      case '*':
      case '_':
        DelimiterRun();
        break;
      case '<':
        LessThan();
        break;
      case '[':
        Bracket();
        break;
      case '\\':
        Backslash();
        break;
      case '`':
        Backquote();
        break;
      case '~':
        Tilde();
        break;
      default:
        AppendPlainRun();
        break;
    }
  }
  if (Pos < Text.size()) {
    const size_t start = Pos;
    Pos = Text.size();
    AppendPending(start);
  }
  Flush();
  ProcessEmphasis();
  if (!Items.empty()) MakeNodes(0, kNoItem, add);
}

template <class Add>
void TInlineScan::MakeNodes(uint32_t first, uint32_t stop, Add add) {
  // Emphasis is built from its marks top down, with an explicit stack of the
  // open ones, so deep nesting cannot exhaust the call stack; each node made
  // at the outer level is handed over whole before the next is begun.
  struct TOpen {
    TLumoraMdNode* Node;
    uint32_t ResumeAt;
    uint32_t ResumeStop;
  };
  std::vector<TOpen> open;
  std::unique_ptr<TLumoraMdNode> outer;
  auto put = [&](std::unique_ptr<TLumoraMdNode> node) {
    if (open.empty()) {
      add(std::move(node));
    } else {
      open.back().Node->AddChild(std::move(node));
    }
  };
  // With JoinText, neighbouring texts become one node; a text run alone is
  // taken as it stands, without building a copy first.
  enum { None, Alone, Built } joined = None;
  std::string_view alone;
  // A text alone is part of the text store, which lasts as long as the scan;
  // a built one lasts until it is handed over, which puts it in its place at
  // once only outside emphasis.
  auto addJoined = [&] {
    if (joined == Alone) put(NewLiteralNode(mnText, alone));
    if (joined == Built) put(open.empty() ? NewLiteralNode(mnText, Joined) : NewText(Joined));
    Joined.clear();
    joined = None;
  };
  auto build = [&] {
    if (joined == Alone) Joined.assign(alone);
    joined = Built;
  };
  uint32_t at = first;
  uint32_t end = stop;
  while (true) {
    if (at == end) {
      addJoined();
      if (open.empty()) break;
      at = open.back().ResumeAt;
      end = open.back().ResumeStop;
      open.pop_back();
      if (open.empty()) add(std::move(outer));
      continue;
    }
    TScanItem& item = Items[at];
    switch (item.Kind) {
      case TItemKind::Empty:
        break;
      case TItemKind::Text:
      case TItemKind::SourceText: {
        const std::string_view text =
            std::string_view(item.Kind == TItemKind::Text ? std::string_view(Texts) : Text)
                .substr(item.Run.Offset, item.Run.Length);
        if (!JoinText) {
          put(NewText(text));
        } else if (joined == None) {
          alone = text;
          joined = Alone;
        } else {
          build();
          Joined += text;
        }
        break;
      }
      case TItemKind::Delim: {
        const auto count = static_cast<size_t>(item.Delim.RunCount);
        if (JoinText) {
          build();
          Joined.append(count, item.Delim.DelimChar);
        } else {
          put(NewText(std::string(count, item.Delim.DelimChar)));
        }
        break;
      }
      case TItemKind::Node:
        addJoined();
        item.Kind = TItemKind::Empty;
        put(std::unique_ptr<TLumoraMdNode>(item.Node));
        break;
      case TItemKind::Emphasis:
      case TItemKind::Strong: {
        addJoined();
        auto node = NewNode(item.Kind == TItemKind::Strong ? mnStrong : mnEmphasis);
        TLumoraMdNode* made = node.get();
        if (open.empty()) {
          outer = std::move(node);
        } else {
          open.back().Node->AddChild(std::move(node));
        }
        open.push_back({made, item.Next, end});
        at = item.Mark.First;
        end = item.Mark.Stop;
        continue;
      }
      default:
        addJoined();
        put(MakeDeferred(item));
        break;
    }
    at = item.Next;
  }
}

// Bytes that may start an inline construct (1), or a bare URL (2).
constexpr std::array<uint8_t, 256> kInlineStops = [] {
  std::array<uint8_t, 256> stops{};
  for (char c : std::string_view("\n\r!&*_<[\\`~")) stops[static_cast<uint8_t>(c)] = 1;
  for (char c : std::string_view("hfwHFW")) stops[static_cast<uint8_t>(c)] = 2;
  return stops;
}();

// Ordinary bytes in bulk; stops before anything that may start a construct.
void TInlineScan::AppendPlainRun() {
  size_t start = Pos;
  ++Pos;
  bool bareUrls = (Options & mdoBareUrls) && !InsideLink;
  while (Pos < Text.size()) {
    const uint8_t stop = kInlineStops[static_cast<uint8_t>(Text[Pos])];
    if (stop == 1) break;
    if (stop == 2 && bareUrls && !IsAsciiAlnum(Text[Pos - 1])) break;
    ++Pos;
  }
  AppendPending(start);
}

bool TInlineScan::TryBareUrl() {
  char c = Text[Pos];
  if (std::string_view("hfwHFW").find(c) == std::string_view::npos) return false;
  if (Pos > 0 && IsAsciiAlnum(Text[Pos - 1])) return false;
  size_t end = ScanBareUrl(Text, Pos);
  if (end == 0) return false;
  EmitSource(TItemKind::BareUrl, Pos, end);
  Pos = end;
  return true;
}

void TInlineScan::LineBreak() {
  const bool hard = PendingText().ends_with("  ");
  TrimPending(!hard);
  Flush();
  AddItem(hard ? TItemKind::HardBreak : TItemKind::SoftBreak);
  ++Pos;
  while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t')) ++Pos;
}

void TInlineScan::Backslash() {
  char next = Pos + 1 < Text.size() ? Text[Pos + 1] : 0;
  if (next == '\n' || next == '\r') {
    Flush();
    AddItem(TItemKind::HardBreak);
    Pos += 2;
    if (next == '\r' && Pos < Text.size() && Text[Pos] == '\n') ++Pos;
    return;
  }
  if (Pos + 1 < Text.size() && IsAsciiPunctuation(next)) {
    Literal(next);
    Pos += 2;
    return;
  }
  Literal('\\');
  ++Pos;
}

void TInlineScan::Bang() {
  if (Pos + 1 < Text.size() && Text[Pos + 1] == '[' && TryLink(true)) return;
  Literal('!');
  ++Pos;
}

void TInlineScan::Bracket() {
  if (TryLink(false)) return;
  Literal('[');
  ++Pos;
}

void TInlineScan::Ampersand() {
  TakePendingSource();
  size_t end = ScanEntity(Text, Pos, Texts);
  if (end != 0) {
    Pos = end;
    return;
  }
  Literal('&');
  ++Pos;
}

void TInlineScan::LessThan() {
  std::string content;
  bool isEmail = false;
  size_t end = ScanAutolink(Text, Pos, content, isEmail);
  if (end != 0) {
    EmitStored(isEmail ? TItemKind::EmailLink : TItemKind::Autolink, content);
    Pos = end;
    return;
  }
  end = ScanRawHtml(Pos);
  if (end != 0 && (Options & mdoRawHtml)) {
    EmitSource(TItemKind::HtmlInline, Pos, end);
    Pos = end;
    return;
  }
  Literal('<');
  ++Pos;
}

// A backquote that opens no span is text, and the rest of its run is tried
// as a shorter opener; the whole run is settled here in one pass.
void TInlineScan::Backquote() {
  std::string content;
  const auto [opener, end] = ScanCodeSpan(Pos, content);
  if (opener > Pos) {
    TakePendingSource();
    Texts.append(opener - Pos, '`');
  }
  Pos = opener;
  if (end == 0) return;
  EmitStored(TItemKind::CodeSpan, content);
  Pos = end;
}

void TInlineScan::Tilde() {
  if ((Options & mdoStrikethrough) && Pos + 1 < Text.size() && Text[Pos + 1] == '~') {
    size_t close = Text.find("~~", Pos + 2);
    if (close != std::string_view::npos && close > Pos + 2) {
      auto strike = NewNode(mnStrikethrough);
      for (auto& child : ParseNested(Text.substr(Pos + 2, close - Pos - 2), InsideLink)) {
        strike->AddChild(std::move(child));
      }
      Emit(std::move(strike));
      Pos = close + 2;
      return;
    }
  }
  Literal('~');
  ++Pos;
}

TLumoraMdNodes TInlineScan::ParseNested(std::string_view part, bool insideLink) const {
  TInlineScan nested(part, Refs, Options, BracketDepth + 1, insideLink, Arena, JoinText);
  return nested.Run();
}

// ---- links ----

bool TInlineScan::TryLink(bool image) {
  // Past the nesting bound brackets are plain text.
  if (BracketDepth >= kMaxMarkdownBracketDepth) return false;
  size_t open = image ? Pos + 1 : Pos;
  TLinkMatch match = ScanInlineLink(Pos, image);
  if (match.End == 0 && Refs) match = ScanReferenceLink(open);
  if (match.End == 0) return false;

  std::string_view linkText = Text.substr(match.TextStart, match.TextEnd - match.TextStart);
  // A bare URL inside a link's text would become a link of its own and break
  // the outer one, so link texts are scanned without bare URLs.
  TLumoraMdNodes inner = ParseNested(linkText, InsideLink || !image);
  if (!image && ListContainsLink(inner)) {
    EmitText("[");
    for (auto& node : inner) Emit(std::move(node));
    EmitText("]");
    Pos = match.TextEnd + 1;
    return true;
  }
  auto node = NewNode(image ? mnImage : mnLink);
  node->Destination = std::move(match.Destination);
  node->Title = std::move(match.Title);
  for (auto& child : inner) node->AddChild(std::move(child));
  Emit(std::move(node));
  Pos = match.End;
  return true;
}

// Brackets are matched for the whole text at once; a depth count from any
// "[" gives the same pairs, and many unmatched "[" no longer rescan the rest.
size_t TInlineScan::MatchingBracket(size_t open) {
  if (!BracketsIndexed) {
    BracketsIndexed = true;
    std::vector<size_t> openers;
    for (size_t i = 0; i < Text.size(); ++i) {
      char c = Text[i];
      if (c == '\\') {
        ++i;
      } else if (c == '[') {
        openers.push_back(i);
      } else if (c == ']' && !openers.empty()) {
        BracketPairs.emplace_back(openers.back(), i);
        openers.pop_back();
      }
    }
    std::sort(BracketPairs.begin(), BracketPairs.end());
  }
  auto pair =
      std::lower_bound(BracketPairs.begin(), BracketPairs.end(), std::pair(open, size_t{0}));
  return pair != BracketPairs.end() && pair->first == open ? pair->second : kNone;
}

TLinkMatch TInlineScan::ScanInlineLink(size_t pos, bool image) {
  TLinkMatch none;
  size_t open = image ? pos + 1 : pos;
  size_t close = MatchingBracket(open);
  if (close == kNone || close + 1 >= Text.size() || Text[close + 1] != '(') return none;
  size_t i = SkipInlineSpaces(Text, close + 2);
  std::string dest;
  if (!ScanDestination(i, dest)) return none;
  i = SkipInlineSpaces(Text, i);
  std::string title;
  if (i < Text.size() && (Text[i] == '"' || Text[i] == '\'' || Text[i] == '(')) {
    if (!ScanTitle(i, title)) return none;
  }
  i = SkipInlineSpaces(Text, i);
  if (i >= Text.size() || Text[i] != ')') return none;
  TLinkMatch match;
  match.TextStart = open + 1;
  match.TextEnd = close;
  match.End = i + 1;
  match.Destination = NormalizeUrl(UnescapeString(dest));
  match.Title = UnescapeString(title);
  return match;
}

bool TInlineScan::ScanDestination(size_t& i, std::string& dest) {
  if (i < Text.size() && Text[i] == '<') {
    size_t j = i + 1;
    while (true) {
      if (j >= Text.size() || Text[j] == '\n' || Text[j] == '<') return false;
      if (Text[j] == '>') break;
      if (Text[j] == '\\' && j + 1 < Text.size() && IsAsciiPunctuation(Text[j + 1])) {
        dest += Text.substr(j, 2);
        j += 2;
        continue;
      }
      dest += Text[j];
      ++j;
    }
    i = j + 1;
    return true;
  }
  // Failed link attempts can make many destination scans over the same
  // bytes; past a budget of twice the text they are refused.
  size_t start = i;
  size_t limit = Text.size() - start > DestinationBudget ? start + DestinationBudget : Text.size();
  size_t depth = 0;
  while (i < Text.size()) {
    if (i >= limit) {
      DestinationBudget = 0;
      return false;
    }
    char c = Text[i];
    if (c == ' ' || c == '\t' || c == '\n') break;
    if (c == '(') ++depth;
    if (c == ')') {
      if (depth == 0) break;
      --depth;
    }
    if (c == '\\' && i + 1 < Text.size()) ++i;
    ++i;
  }
  DestinationBudget -= i - start;
  dest.assign(Text.substr(start, i - start));
  return true;
}

bool TInlineScan::ScanTitle(size_t& i, std::string& title) {
  char open = Text[i];
  char close = open == '(' ? ')' : open;
  size_t& noneFrom = TitleNoneFrom[open == '"' ? 0 : open == '\'' ? 1 : 2];
  size_t start = i + 1;
  // A title scan that found no closer from some start finds none from any
  // later start either (the byte before a start is never a backslash).
  if (noneFrom != kNone && start >= noneFrom) return false;
  size_t j = start;
  while (j < Text.size() && Text[j] != close) {
    if (Text[j] == '\\') ++j;
    ++j;
  }
  if (j >= Text.size()) {
    noneFrom = start;
    return false;
  }
  title.assign(Text.substr(start, j - start));
  i = j + 1;
  return true;
}

TLinkMatch TInlineScan::ScanReferenceLink(size_t open) {
  TLinkMatch none;
  size_t close = MatchingBracket(open);
  if (close == kNone) return none;
  size_t end = close + 1;
  std::string_view label = Text.substr(open + 1, close - open - 1);
  if (end < Text.size() && Text[end] == '[') {
    size_t second = Text.find(']', end + 1);
    if (second == std::string_view::npos) return none;
    std::string_view secondLabel = Text.substr(end + 1, second - end - 1);
    if (!secondLabel.empty()) label = secondLabel;
    end = second + 1;
  }
  std::string key;
  if (!NormalizeLabelBounded(label, Refs->MaxKeyLength(), key)) return none;
  const TLumoraMdLinkRef* ref = Refs->Find(key);
  if (!ref) return none;
  TLinkMatch match;
  match.TextStart = open + 1;
  match.TextEnd = close;
  match.End = end;
  match.Destination = NormalizeUrl(UnescapeString(ref->Destination));
  match.Title = UnescapeString(ref->Title);
  return match;
}

// ---- code spans and raw HTML ----

void TInlineScan::IndexBacktickRuns() {
  BackticksIndexed = true;
  std::unordered_map<size_t, size_t> groupOfLength;
  for (size_t i = 0; i < Text.size();) {
    if (Text[i] != '`') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < Text.size() && Text[i] == '`') ++i;
    auto [group, added] = groupOfLength.try_emplace(i - start, BacktickRuns.size());
    if (added) BacktickRuns.push_back({i - start, {}});
    BacktickRuns[group->second].Starts.push_back(start);
  }
  std::sort(BacktickRuns.begin(), BacktickRuns.end(),
            [](const auto& a, const auto& b) { return a.Length < b.Length; });
}

// Tries the lengths that occur in the text from the whole run down: a run of
// n costs at most min(n, distinct lengths) steps, plus cursor moves that add
// up to the number of runs over the whole scan.
std::pair<size_t, size_t> TInlineScan::ScanCodeSpan(size_t pos, std::string& content) {
  if (!BackticksIndexed) IndexBacktickRuns();
  size_t runEnd = pos;
  while (runEnd < Text.size() && Text[runEnd] == '`') ++runEnd;
  auto group = std::upper_bound(BacktickRuns.begin(), BacktickRuns.end(), runEnd - pos,
                                [](size_t length, const auto& g) { return length < g.Length; });
  while (group != BacktickRuns.begin()) {
    TBacktickRunsOfLength& runs = *--group;
    while (runs.Passed < runs.Starts.size() && runs.Starts[runs.Passed] < runEnd) ++runs.Passed;
    if (runs.Passed == runs.Starts.size()) continue;
    const size_t closer = runs.Starts[runs.Passed];
    std::string_view inner = Text.substr(runEnd, closer - runEnd);
    if (inner.size() >= 2 && inner.front() == ' ' && inner.back() == ' ' &&
        inner.find_first_not_of(' ') != std::string_view::npos) {
      inner = inner.substr(1, inner.size() - 2);
    }
    content.assign(inner);
    return {runEnd - runs.Length, closer + runs.Length};
  }
  return {runEnd, 0};
}

// The position after the closer found from "from", or 0. Once a closer is
// missing from some position on, it is missing from every later one too.
size_t TInlineScan::FindCloser(size_t from, std::string_view closer, size_t& noneFrom) {
  if (noneFrom != kNone && from >= noneFrom) return 0;
  size_t found = from <= Text.size() ? Text.find(closer, from) : std::string_view::npos;
  if (found == std::string_view::npos) {
    noneFrom = from;
    return 0;
  }
  return found + closer.size();
}

size_t TInlineScan::ScanRawHtml(size_t pos) {
  std::string_view rest = Text.substr(pos);
  if (rest.starts_with("<!--")) return FindCloser(pos + 4, "-->", CommentNoneFrom);
  if (rest.starts_with("<?")) return FindCloser(pos + 2, "?>", InstructionNoneFrom);
  if (rest.starts_with("<![CDATA[")) return FindCloser(pos + 9, "]]>", CdataNoneFrom);
  size_t i = pos + 1;
  if (i < Text.size() && Text[i] == '/') ++i;
  if (i >= Text.size() || !IsAsciiLetter(Text[i])) return 0;
  while (i < Text.size() && (IsAsciiAlnum(Text[i]) || Text[i] == '-')) ++i;
  while (i < Text.size() && Text[i] != '>') {
    if (Text[i] == '<') return 0;
    ++i;
  }
  return i < Text.size() ? i + 1 : 0;
}

// ---- emphasis ----

void TInlineScan::DelimiterRun() {
  char c = Text[Pos];
  size_t end = Pos;
  while (end < Text.size() && Text[end] == c) ++end;
  char before = Pos > 0 ? Text[Pos - 1] : ' ';
  char after = end < Text.size() ? Text[end] : ' ';
  bool beforeSpace = IsInlineSpace(before);
  bool afterSpace = IsInlineSpace(after);
  bool beforePunct = IsAsciiPunctuation(before);
  bool afterPunct = IsAsciiPunctuation(after);
  bool leftFlanking = !afterSpace && (!afterPunct || beforeSpace || beforePunct);
  bool rightFlanking = !beforeSpace && (!beforePunct || afterSpace || afterPunct);

  Flush();
  const uint32_t at = AddItem(TItemKind::Delim);
  TDelimMarker& marker = Items[at].Delim;
  marker.DelimChar = c;
  marker.RunCount = marker.ScannedCount = static_cast<int32_t>(
      std::min<size_t>(end - Pos, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  if (c == '*') {
    marker.CanOpen = leftFlanking;
    marker.CanClose = rightFlanking;
  } else {
    marker.CanOpen = leftFlanking && (!rightFlanking || beforePunct);
    marker.CanClose = rightFlanking && (!leftFlanking || afterPunct);
  }
  marker.PrevDelim = DelimTail;
  marker.NextDelim = kNoItem;
  if (DelimTail != kNoItem) Items[DelimTail].Delim.NextDelim = at;
  if (DelimHead == kNoItem) DelimHead = at;
  DelimTail = at;
  Pos = end;
}

void TInlineScan::RemoveFromChain(uint32_t at) {
  TDelimMarker& marker = Items[at].Delim;
  if (marker.PrevDelim != kNoItem) Items[marker.PrevDelim].Delim.NextDelim = marker.NextDelim;
  if (marker.NextDelim != kNoItem) Items[marker.NextDelim].Delim.PrevDelim = marker.PrevDelim;
  if (DelimHead == at) DelimHead = marker.NextDelim;
  if (DelimTail == at) DelimTail = marker.PrevDelim;
  marker.PrevDelim = marker.NextDelim = kNoItem;
}

bool CanMatchDelimiters(const TDelimMarker& opener, const TDelimMarker& closer) {
  if (!closer.CanOpen && !opener.CanClose) return true;
  int64_t sum = int64_t{opener.ScannedCount} + closer.ScannedCount;
  if (sum % 3 != 0) return true;
  return opener.ScannedCount % 3 == 0 && closer.ScannedCount % 3 == 0;
}

void TInlineScan::ProcessEmphasis() {
  // Openers at or below these entry numbers are known not to match a closer
  // of that character and length class.
  int64_t bottom[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
  uint32_t closerAt = DelimHead;
  while (closerAt != kNoItem) {
    TDelimMarker& closer = Items[closerAt].Delim;
    if (!closer.CanClose) {
      closerAt = closer.NextDelim;
      continue;
    }
    int64_t& floor = bottom[closer.DelimChar == '*' ? 0 : 1][closer.ScannedCount % 3];
    uint32_t openerAt = closer.PrevDelim;
    while (openerAt != kNoItem && openerAt > floor) {
      const TDelimMarker& opener = Items[openerAt].Delim;
      if (opener.CanOpen && opener.DelimChar == closer.DelimChar &&
          CanMatchDelimiters(opener, closer)) {
        break;
      }
      openerAt = opener.PrevDelim;
    }
    if (openerAt == kNoItem || openerAt <= floor) {
      floor = closer.PrevDelim == kNoItem ? -1 : int64_t{closer.PrevDelim};
      const uint32_t next = closer.NextDelim;
      if (!closer.CanOpen) RemoveFromChain(closerAt);
      closerAt = next;
      continue;
    }

    TDelimMarker& opener = Items[openerAt].Delim;
    int32_t used = opener.RunCount >= 2 && closer.RunCount >= 2 ? 2 : 1;
    const uint32_t first = Items[openerAt].Next;
    for (uint32_t between = opener.NextDelim; between != closerAt;) {
      const uint32_t next = Items[between].Delim.NextDelim;
      RemoveFromChain(between);
      between = next;
    }
    opener.RunCount -= used;
    closer.RunCount -= used;

    // A new entry marks the emphasis and links past its content, which stays
    // in place until the entries become nodes.
    const auto markAt = static_cast<uint32_t>(Items.size());
    TScanItem& mark = Items.emplace_back();
    mark.Kind = used == 2 ? TItemKind::Strong : TItemKind::Emphasis;
    mark.Mark = {first, closerAt};
    mark.Next = closerAt;
    Items[openerAt].Next = markAt;
    if (opener.RunCount == 0) {
      RemoveFromChain(openerAt);
      Items[openerAt].Kind = TItemKind::Empty;
    }
    if (closer.RunCount == 0) {
      const uint32_t next = closer.NextDelim;
      RemoveFromChain(closerAt);
      Items[closerAt].Kind = TItemKind::Empty;
      closerAt = next;
    }
  }
}

}  // namespace

// ---- the pass ----

namespace {

// The raw inline text of a heading, paragraph or cell: its single mnText
// child, or its own Literal when the block parse kept it there. Either goes
// when this does, once the text has been read.
class TRawInlineText {
 public:
  explicit TRawInlineText(TLumoraMdNode* node) : Node(node) {
    if (node->ChildCount() == 1 && node->Child(0)->Kind == mnText) {
      Child = node->Children->Extract(0);
    } else if (!node->HasChildren() && !node->Literal.empty()) {
      InLiteral = true;
    }
  }
  ~TRawInlineText() {
    if (InLiteral) Node->Literal = std::string_view();
  }
  TRawInlineText(const TRawInlineText&) = delete;
  TRawInlineText& operator=(const TRawInlineText&) = delete;

  bool Found() const { return Child || InLiteral; }
  std::string_view Text() const { return Child ? Child->Literal.view() : Node->Literal.view(); }

 private:
  TLumoraMdNode* Node;
  std::unique_ptr<TLumoraMdNode> Child;
  bool InLiteral = false;
};

}  // namespace

TLumoraMdNodes TLumoraMdInlineParser::ParseInlines(std::string_view text,
                                                   const TLumoraMdLinkRefs* refs, uint8_t options,
                                                   TLumoraMdArena* arena, bool joinText) {
  TInlineScan scan(text, refs, options, 0, false, arena, joinText);
  return scan.Run();
}

void TLumoraMdInlineParser::ParseBlockInlines(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs,
                                              uint8_t options, TLumoraMdArena* arena,
                                              bool joinText) {
  TRawInlineText raw(node);
  if (!raw.Found()) return;
  TInlineScan scan(raw.Text(), refs, options, 0, false, arena, joinText);
  scan.Run([node](std::unique_ptr<TLumoraMdNode> child) { node->AddChild(std::move(child)); });
}

void TLumoraMdInlineParser::StreamBlockInlines(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs,
                                               uint8_t options, TLumoraMdArena* arena,
                                               const TLumoraMdNodeSink& sink) {
  TRawInlineText raw(node);
  if (!raw.Found()) return;
  TInlineScan scan(raw.Text(), refs, options, 0, false, arena, true);
  scan.LendTexts();
  scan.Run([&sink](std::unique_ptr<TLumoraMdNode> child) { sink(std::move(child)); });
}

void TLumoraMdInlineParser::ProcessNode(TLumoraMdNode* node, const TLumoraMdLinkRefs* refs,
                                        uint8_t options, TLumoraMdArena* arena, bool joinText,
                                        bool leaveStreamed) {
  if ((node->Kind == mnParagraph || node->Kind == mnHeading) && leaveStreamed) return;
  if (node->Kind == mnHeading || node->Kind == mnParagraph) {
    ParseBlockInlines(node, refs, options, arena, joinText);  // the usual case, without a list
    return;
  }
  // An explicit work list: block nesting is bounded, but the walk need not
  // rely on that.
  std::vector<TLumoraMdNode*> pending{node};
  while (!pending.empty()) {
    TLumoraMdNode* current = pending.back();
    pending.pop_back();
    switch (current->Kind) {
      case mnHeading:
      case mnParagraph:
      case mnTableCell:
        if (leaveStreamed) break;
        ParseBlockInlines(current, refs, options, arena, joinText);
        break;
      case mnCodeBlock:
        current->Info = UnescapeString(current->Info);
        break;
      case mnDocument:
      case mnBlockQuote:
      case mnList:
      case mnListItem:
      case mnTable:
      case mnTableRow:
        for (size_t i = 0; i < current->ChildCount(); ++i) pending.push_back(current->Child(i));
        break;
      default:
        break;
    }
  }
}

void TLumoraMdInlineParser::Process(TLumoraMdNode* document, const TLumoraMdLinkRefs* refs,
                                    uint8_t options) {
  if (document) ProcessNode(document, refs, options, MdNodeArena(document));
}

}  // namespace lumora
