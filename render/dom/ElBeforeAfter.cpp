#include "render/dom/ElBeforeAfter.h"

#include <algorithm>
#include <charconv>

#include "render/dom/CounterScopes.h"
#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/dom/ElementFactory.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

constexpr std::string_view CssSpaces = " \n\r\t\f";

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsCssSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }

std::string_view TrimCssSpaces(std::string_view text) {
  while (!text.empty() && IsCssSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCssSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The name lower-cased, in `folded` only when it holds an upper-case letter.
std::string_view LowerCasedName(std::string_view name, std::string& folded) {
  if (std::none_of(name.begin(), name.end(), [](char c) { return IsAsciiUpper(c); })) return name;
  folded = LowerCaseAscii(name);
  return folded;
}

// attr, counter, counters and url as 0 to 3, in any case; -1 for the rest.
int IndexOfGeneratedFunction(std::string_view name) {
  constexpr std::string_view names[] = {"attr", "counter", "counters", "url"};
  for (int i = 0; i < 4; ++i)
    if (SameAsLowerAscii(name, names[i])) return i;
  return -1;
}

bool IsContentKeyword(std::string_view text) {
  if (text.empty()) return true;
  // Strings and functions, which most content is, start with no letter;
  // "no-close-quote" is the longest keyword.
  return IsAsciiLetter(text.front()) && text.size() <= std::string_view("no-close-quote").size() &&
         IsInDelimitedList(text,
                           "none;normal;open-quote;close-quote;no-open-quote;"
                           "no-close-quote",
                           ';');
}

}  // namespace

TLumoraElBeforeAfterBase::TLumoraElBeforeAfterBase(TLumoraDocument* document, bool isBefore)
    : TLumoraHtmlTag(document) {
  TagId = isBefore ? psid__tag_before : psid__tag_after;
}

TLumoraElBeforeAfterBase::~TLumoraElBeforeAfterBase() { GiveBackText(); }

void TLumoraElBeforeAfterBase::GiveBackText() {
  if (Document) Document->GetGeneratedText().Give(TextBytes);
  TextBytes = 0;
}

std::unique_ptr<TLumoraElement> CreateGeneratedElement(TLumoraDocument* document, bool isBefore) {
  if (isBefore) return std::make_unique<TLumoraElBefore>(document);
  return std::make_unique<TLumoraElAfter>(document);
}

void TLumoraElBeforeAfterBase::DecodeCssEscape(std::string_view digits, std::string& out) {
  uint32_t codePoint = 0;
  const char* end = digits.data() + digits.size();
  auto [at, error] = std::from_chars(digits.data(), end, codePoint, 16);
  if (digits.empty() || error != std::errc() || at != end) {
    Utf8AppendCodePoint(out, 0xFFFD);
    return;
  }
  Utf8AppendCodePoint(out, codePoint);
}

void TLumoraElBeforeAfterBase::AddStyle(const TLumoraStyle& style) {
  TLumoraHtmlTag::AddStyle(style);
  TLumoraElementList setAside = std::move(Children);
  Children.clear();
  SiblingPositionsChanged();
  ChildCounterScopes.reset();
  // The runs set aside go (or come back below): their room is free for the
  // new ones.
  const size_t setAsideBytes = TextBytes;
  GiveBackText();
  TextRefused = false;
  const TLumoraPropertyValue& content = style.GetProperty(psid_content);
  if (content.Kind == pvString && !IsContentKeyword(content.StrValue)) {
    const std::string_view text = content.StrValue;
    // A function's name is what stands between the previous string or
    // function and its opening bracket.
    size_t nameStart = 0;
    size_t at = 0;
    while (at < text.size()) {
      const char c = text[at];
      if (c == '"' || c == '\'') {
        size_t close = text.find(c, at + 1);
        if (close == std::string_view::npos) close = text.size();
        AddGeneratedText(text.substr(at + 1, close - at - 1));
        at = close + 1;
        nameStart = at;
      } else if (c == '(') {
        size_t close = text.find(')', at + 1);
        if (close == std::string_view::npos) close = text.size();
        AddGeneratedFunction(TrimCssSpaces(text.substr(nameStart, at - nameStart)),
                             text.substr(at + 1, close - at - 1));
        at = close + 1;
        nameStart = at;
      } else {
        ++at;
      }
    }
  }
  if (Children.empty()) {
    Children = std::move(setAside);
    SiblingPositionsChanged();
    ChildCounterScopes.reset();
    // Nothing was taken since they gave their room back.
    if (Document && Document->GetGeneratedText().Take(setAsideBytes)) TextBytes = setAsideBytes;
    return;
  }
  // Replaced content is released at once: nothing refers to it any more, and
  // left registered it would outlive this element with a dangling parent.
  for (auto old = setAside.rbegin(); old != setAside.rend(); ++old) {
    (*old)->SetParent(nullptr);
    if (Document) Document->RemoveElement(*old);
  }
}

bool TLumoraElBeforeAfterBase::GeneratedRoomLeft() const {
  // Without a document nothing could own a run.
  return Document && !TextRefused && Children.size() < kMaxGeneratedRuns &&
         Document->ElementCount() < kMaxDocumentElementsForGenerated;
}

void TLumoraElBeforeAfterBase::AppendRun(std::string_view text, bool space) {
  if (!GeneratedRoomLeft()) return;
  if (!Document->GetGeneratedText().Take(text.size())) {
    TextRefused = true;
    return;
  }
  TextBytes += text.size();
  // Room for a few runs at once: most content makes one to three.
  if (Children.capacity() == 0) Children.reserve(4);
  std::unique_ptr<TLumoraElement> run;
  if (space)
    run = std::make_unique<TLumoraElSpace>(text, Document);
  else
    run = std::make_unique<TLumoraElText>(text, Document);
  AppendChild(Document->AddElement(std::move(run)));
}

void TLumoraElBeforeAfterBase::AddGeneratedText(std::string_view text) {
  // Without escapes the words are read where they stand, each refused whole
  // when it is past the room left.
  if (text.find('\\') == std::string_view::npos) {
    size_t at = 0;
    while (at < text.size()) {
      if (!GeneratedRoomLeft()) return;
      if (IsCssSpace(text[at])) {
        AppendRun(text.substr(at, 1), true);
        ++at;
        continue;
      }
      size_t end = at + 1;
      while (end < text.size() && !IsCssSpace(text[end])) ++end;
      const std::string_view word = text.substr(at, end - at);
      if (word.size() > Document->GetGeneratedText().Left()) {
        TextRefused = true;
        return;
      }
      AppendRun(word, false);
      at = end;
    }
    return;
  }
  std::string word;
  for (size_t at = 0; at < text.size(); ++at) {
    if (!GeneratedRoomLeft()) return;
    const char c = text[at];
    if (c == '\\') {
      // The backslash and up to six hexadecimal digits after it.
      size_t end = at + 1;
      while (end < text.size() && end - at <= 6 && IsHexDigit(text[end])) ++end;
      DecodeCssEscape(text.substr(at + 1, end - at - 1), word);
      at = end - 1;
    } else if (IsCssSpace(c)) {
      if (!word.empty()) AppendRun(word, false);
      word.clear();
      AppendRun(text.substr(at, 1), true);
    } else {
      // Plain characters up to the next space or escape, at once, and no
      // further than one past the room left.
      const size_t room = Document->GetGeneratedText().Left() - word.size() + 1;
      const size_t limit = std::min(text.size(), at + room);
      size_t end = at + 1;
      while (end < limit && text[end] != '\\' && !IsCssSpace(text[end])) ++end;
      word.append(text.substr(at, end - at));
      at = end - 1;
    }
    // A word past the room left is refused whole: it is not read further.
    if (word.size() > Document->GetGeneratedText().Left()) {
      TextRefused = true;
      return;
    }
  }
  if (!word.empty()) AppendRun(word, false);
}

void TLumoraElBeforeAfterBase::AddGeneratedFunction(std::string_view name,
                                                    std::string_view arguments) {
  switch (IndexOfGeneratedFunction(name)) {
    case 0: {
      if (!Parent) return;
      std::string folded;
      const std::string_view attribute = LowerCasedName(TrimCssSpaces(arguments), folded);
      // Read where it stands: one attribute may be used many times.
      if (TLumoraHtmlTag* owner = Parent->AsHtmlTag()) {
        if (const std::string* value = owner->GetAttributes().Find(attribute))
          AddGeneratedText(*value);
      } else {
        AddGeneratedText(Parent->GetAttribute(attribute, ""));
      }
      return;
    }
    case 1:
      // Without a quote the items are the non-empty pieces between commas.
      if (arguments.find('"') == std::string_view::npos) {
        std::string_view items[2];
        size_t count = 0;
        for (size_t start = 0; start < arguments.size() && count < 2;) {
          size_t comma = arguments.find(',', start);
          if (comma == std::string_view::npos) comma = arguments.size();
          if (comma > start) items[count++] = TrimCssSpaces(arguments.substr(start, comma - start));
          start = comma + 1;
        }
        if (count > 0) AddGeneratedText(GetCounterText(items[0], items[1]));
        return;
      }
      [[fallthrough]];
    case 2: {
      std::vector<std::string> items;
      SplitString(arguments, items, ",", "", "\"");
      for (std::string& item : items) item = TrimChars(item, CssSpaces);
      if (items.empty()) return;
      if (SameAsLowerAscii(name, "counter"))
        AddGeneratedText(GetCounterText(items[0], items.size() > 1 ? items[1] : ""));
      else
        AddGeneratedText(GetCountersText(items));
      return;
    }
    case 3: {
      std::string url = TrimChars(arguments, CssSpaces);
      if (!url.empty() && (url.front() == '"' || url.front() == '\'')) url.erase(0, 1);
      if (!url.empty() && (url.back() == '"' || url.back() == '\'')) url.pop_back();
      if (url.empty() || !GeneratedRoomLeft()) return;
      std::unique_ptr<TLumoraElement> image = NewElementOfClass(ecImage, Document);
      TLumoraElement* raw = Document->AddElement(std::move(image));
      raw->SetAttribute("src", url);
      raw->SetAttribute("style", "display:inline-block");
      raw->SetTagName("img");
      AppendChild(raw);
      raw->ParseAttributes();
      return;
    }
    default:
      return;
  }
}

}  // namespace lumora
