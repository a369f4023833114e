/*
 * Turns the text of a "content" value into pieces and keeps the result per value. Find looks a
 * value up and, on a miss, runs ReadContentValue with a collector that appends to the new entry;
 * that reader sends strings through SplitContentText, which calls DecodeCssEscape, and functions
 * through DigestContentFunction. Pieces own their text, so they don't depend on the value they
 * were read from.
 */
#include "render/dom/GeneratedContent.h"

#include <charconv>
#include <limits>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

// The same five characters as IsCssSpace, in the form TrimChars takes; the two have to change
// together.
constexpr std::string_view CssSpaces = " \n\r\t\f";

// The name lower-cased, in `folded` only when it holds an upper-case letter.
std::string_view LowerCasedName(std::string_view name, std::string& folded) {
  // The result points into name or into folded, so both must outlive its use.
  if (std::none_of(name.begin(), name.end(), [](char c) { return IsAsciiUpper(c); })) return name;
  folded = LowerCaseAscii(name);
  return folded;
}

// attr, counter, counters and url as 0 to 3, in any case; -1 for the rest.
int IndexOfGeneratedFunction(std::string_view name) {
  // The order is tied to the case numbers in DigestContentFunction, and the loop bound to the
  // number of names.
  constexpr std::string_view names[] = {"attr", "counter", "counters", "url"};
  for (int i = 0; i < 4; ++i)
    if (SameAsLowerAscii(name, names[i])) return i;
  return -1;
}

// Collects every run and function of a value, with no bound on the room.
class TPieceCollector {
 public:
  explicit TPieceCollector(std::vector<TLumoraContentPiece>& pieces) : Pieces(pieces) {}

  bool RoomLeft() const { return true; }
  // With the largest size_t, SplitContentText finds the room no smaller than the rest of the text
  // and takes the text's end as its limit, so adding to the room never wraps.
  size_t WordRoom() const { return std::numeric_limits<size_t>::max(); }
  void Refuse() {}
  void Run(std::string_view text, bool space) {
    TLumoraContentPiece& piece = Pieces.emplace_back();
    piece.Kind = space ? TLumoraContentPieceKind::Space : TLumoraContentPieceKind::Word;
    // Copied, because the run may be a view of SplitContentText's own word buffer, which is
    // cleared and reused after the call.
    piece.Text = text;
  }
  void Function(TLumoraContentPiece& piece) { Pieces.push_back(std::move(piece)); }

 private:
  std::vector<TLumoraContentPiece>& Pieces;
};

}  // namespace

std::string_view generated_content::TrimCssSpaces(std::string_view text) {
  while (!text.empty() && IsCssSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCssSpace(text.back())) text.remove_suffix(1);
  return text;
}

void DecodeCssEscape(std::string_view digits, std::string& out) {
  uint32_t codePoint = 0;
  const char* end = digits.data() + digits.size();
  // Parsing stops at the first character that is no hexadecimal digit, so the digits count only if
  // it reached the end: "2014" gives U+2014.
  auto [at, error] = std::from_chars(digits.data(), end, codePoint, 16);
  if (digits.empty() || error != std::errc() || at != end) {
    Utf8AppendCodePoint(out, 0xFFFD);
    return;
  }
  Utf8AppendCodePoint(out, codePoint);
}

bool IsContentKeyword(std::string_view value) {
  // An empty value has no front() to test below, and makes no pieces either.
  if (value.empty()) return true;
  // Strings and functions, which most content is, start with no letter;
  // "no-close-quote" is the longest keyword.
  return IsAsciiLetter(value.front()) && value.size() <= std::string_view("no-close-quote").size() &&
         IsInDelimitedList(value,
                           "none;normal;open-quote;close-quote;no-open-quote;"
                           "no-close-quote",
                           ';');
}

bool DigestContentFunction(std::string_view name, std::string_view arguments,
                           TLumoraContentPiece& piece) {
  using generated_content::TrimCssSpaces;
  switch (IndexOfGeneratedFunction(name)) {
    case 0: {
      std::string folded;
      piece.Kind = TLumoraContentPieceKind::Attr;
      piece.Text = LowerCasedName(TrimCssSpaces(arguments), folded);
      return true;
    }
    case 1:
      // Without a quote the items are the non-empty pieces between commas.
      if (arguments.find('"') == std::string_view::npos) {
        // One slot for the name and one for the style; the loop stops at two. For "item, decimal"
        // the comma is at 4, giving "item", then "decimal" from 5 on. Without a second item the
        // style stays empty.
        std::string_view items[2];
        size_t count = 0;
        for (size_t start = 0; start < arguments.size() && count < 2;) {
          size_t comma = arguments.find(',', start);
          if (comma == std::string_view::npos) comma = arguments.size();
          if (comma > start) items[count++] = TrimCssSpaces(arguments.substr(start, comma - start));
          start = comma + 1;
        }
        if (count == 0) return false;
        piece.Kind = TLumoraContentPieceKind::Counter;
        piece.Text = items[0];
        piece.Style = items[1];
        return true;
      }
      // A counter with a quoted argument shares the quote-aware split with counters; the name is
      // tested again there to tell them apart.
      [[fallthrough]];
    case 2: {
      std::vector<std::string> items;
      SplitString(arguments, items, ",", "", "\"");
      for (std::string& item : items) item = TrimChars(item, CssSpaces);
      if (items.empty()) return false;
      if (SameAsLowerAscii(name, "counter")) {
        piece.Kind = TLumoraContentPieceKind::Counter;
        piece.Text = items[0];
        if (items.size() > 1) piece.Style = items[1];
      } else {
        piece.Kind = TLumoraContentPieceKind::Counters;
        piece.Items = std::move(items);
      }
      return true;
    }
    case 3: {
      std::string url = TrimChars(arguments, CssSpaces);
      // One quote is taken off each end on its own, so a lone quote leaves nothing, which the
      // second emptiness check catches.
      if (!url.empty() && (url.front() == '"' || url.front() == '\'')) url.erase(0, 1);
      if (!url.empty() && (url.back() == '"' || url.back() == '\'')) url.pop_back();
      if (url.empty()) return false;
      piece.Kind = TLumoraContentPieceKind::Url;
      piece.Text = std::move(url);
      return true;
    }
    default:
      return false;
  }
}

const std::vector<TLumoraContentPiece>* TLumoraContentCache::Find(const std::string& value) {
  if (value.size() > kMaxContentCacheValueBytes) return nullptr;
  // The address is compared first as it is cheap; equal text at another address gets an entry of
  // its own.
  for (TEntry& entry : Entries)
    if (entry.Address == value.data() && entry.Value == value) return &entry.Pieces;
  TEntry* entry;
  if (Entries.size() < kMaxContentCacheEntries) {
    entry = &Entries.emplace_back();
  } else {
    entry = &Entries[NextReplaced];
    // Entries fill in order from 0, so stepping round them replaces the one stored longest ago,
    // however recently it was found.
    NextReplaced = (NextReplaced + 1) % Entries.size();
    // The collector only appends, so the replaced value's pieces have to go first.
    entry->Pieces.clear();
  }
  entry->Address = value.data();
  entry->Value = value;
  // A keyword is stored too, with no pieces, so the caller gets an empty list and not null.
  if (!IsContentKeyword(value)) {
    TPieceCollector collector(entry->Pieces);
    ReadContentValue(value, collector);
  }
  return &entry->Pieces;
}

}  // namespace lumora
