#include "render/paint/Container.h"

#include <array>
#include <cmath>
#include <vector>

#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

constexpr bool IsSplitSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The bytes a word goes on with, undecoded: ASCII other than the spaces.
constexpr std::array<bool, 256> PlainWordBytes = [] {
  std::array<bool, 256> plain{};
  for (char32_t c = 0; c < 0x80; ++c) plain[c] = !IsSplitSpace(c);
  return plain;
}();

// CJK unified ideographs break lines between any two of them.
bool IsIdeograph(char32_t c) { return c >= 0x4E00 && c <= 0x9FCC; }

}  // namespace

void TLumoraContainer::UnloadFontFace(uint64_t) {}

void TLumoraContainer::GetImageSize(const std::string& src, const std::string& baseUrl,
                                    TLumoraSize& size) {
  TLumoraImageExtent extent;
  GetImageExtent(src, baseUrl, extent);
  size = TLumoraSize::Create(extent.Width, extent.Height);
}

TLumoraAnimatedImage* TLumoraContainer::GetAnimatedImage(const std::string&, const std::string&) {
  return nullptr;
}

TLumoraAnimationCursor* TLumoraContainer::StartAnimation(TLumoraElement*, TLumoraAnimatedImage*) {
  return nullptr;
}

void TLumoraContainer::StopAnimation(TLumoraAnimationCursor*) {}

bool TLumoraContainer::OnElementClick(TLumoraElement*) { return false; }

std::shared_ptr<TLumoraLinkedSheet> TLumoraContainer::ImportStylesheet(const TLumoraDocument*,
                                                                       const std::string& url,
                                                                       std::string_view media,
                                                                       uint8_t quirks) {
  std::string baseUrl;
  TLumoraCssSourceRef text = ImportCssSource(url, baseUrl);
  if (!text) return nullptr;
  return ParseLinkedSheet(std::move(text), baseUrl, media, quirks);
}

TLumoraCssSourceRef TLumoraContainer::ImportCssSource(const std::string& url,
                                                      std::string& baseUrl) {
  std::string text;
  ImportCss(text, url, baseUrl);
  if (text.empty()) return nullptr;
  return MakeCssSource(std::move(text));
}

void TLumoraContainer::SplitText(std::string_view text, TLumoraSplitTextCallback callback,
                                 void* userData) {
  // Words are handed on as views of the text while their bytes are what
  // decoding and encoding again would give (ASCII and well-formed UTF-8);
  // only a word with a malformed sequence is rebuilt code point by code
  // point, as the replacement character stands for its bytes.
  size_t wordStart = 0;
  size_t wordEnd = 0;
  std::string rebuilt;
  bool rebuilding = false;
  auto flushWord = [&] {
    if (rebuilding) {
      // A lone surrogate encodes to nothing: such a word may be empty.
      if (!rebuilt.empty()) callback(rebuilt, false, userData);
      rebuilt.clear();
      rebuilding = false;
    } else if (wordEnd > wordStart) {
      callback(text.substr(wordStart, wordEnd - wordStart), false, userData);
    }
  };
  std::string single;
  size_t position = 0;
  while (position < text.size()) {
    const size_t start = position;
    const auto byte = static_cast<unsigned char>(text[position]);
    // A space is a run of its own, and ASCII letters of a word are the
    // common case: both are taken without decoding.
    if (IsSplitSpace(byte)) {
      flushWord();
      callback(text.substr(start, 1), true, userData);
      wordStart = wordEnd = ++position;
      continue;
    }
    if (!rebuilding && PlainWordBytes[byte]) {
      if (wordEnd == wordStart) wordStart = start;
      while (++position < text.size() &&
             PlainWordBytes[static_cast<unsigned char>(text[position])]) {
      }
      wordEnd = position;
      continue;
    }
    const char32_t c = Utf8NextCodePoint(text, position);
    const bool exact = c < 0x80 || Utf8WellFormedLength(text, start) == position - start;
    const bool space = IsSplitSpace(c);
    if (space || IsIdeograph(c)) {
      flushWord();
      if (exact) {
        callback(text.substr(start, position - start), space, userData);
      } else {
        single.clear();
        Utf8AppendCodePoint(single, c);
        callback(single, space, userData);
      }
      wordStart = wordEnd = position;
    } else if (!rebuilding && exact) {
      if (wordEnd == wordStart) wordStart = start;
      wordEnd = position;
    } else {
      if (!rebuilding) {
        rebuilt.assign(text.substr(wordStart, wordEnd - wordStart));
        rebuilding = true;
      }
      Utf8AppendCodePoint(rebuilt, c);
    }
  }
  flushWord();
}

std::string TLumoraContainer::GetClipboardText() { return std::string(); }
void TLumoraContainer::SetClipboardText(const std::string&) {}

void TLumoraContainer::BeginOpacity(float) {}
void TLumoraContainer::EndOpacity() {}
void TLumoraContainer::FillRect(uint64_t, const TLumoraPosition&, const TLumoraWebColor&) {}
void TLumoraContainer::DrawLine(uint64_t, float, float, float, float, const TLumoraWebColor&, float,
                                TLumoraTextDecorationStyle) {}

int32_t TLumoraContainer::CharIndexAtX(std::string_view text, TLumoraFontHandle font, float x) {
  // The byte lengths of the prefixes that end between code points.
  std::vector<int32_t> ends;
  size_t position = 0;
  while (position < text.size()) {
    Utf8NextCodePoint(text, position);
    ends.push_back(static_cast<int32_t>(position));
  }
  auto width = [&](size_t end) { return TextWidth(text.substr(0, size_t(ends[end])), font); };
  // The first of ends[from, to) whose prefix is at least as wide as atLeast.
  auto firstReaching = [&](size_t from, size_t to, float atLeast) {
    while (from < to) {
      const size_t middle = from + (to - from) / 2;
      if (width(middle) >= atLeast)
        to = middle;
      else
        from = middle + 1;
    }
    return from;
  };
  // A prefix is never narrower than a shorter one, so the nearest end is the
  // first prefix reaching x or the last one short of it: bisection measures
  // about log2(n) prefixes where trying each would measure all n.
  int32_t best = 0;
  float bestDistance = std::fabs(x);
  auto consider = [&](size_t end) {
    const float distance = std::fabs(x - width(end));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = ends[end];
    }
  };
  const size_t reaching = firstReaching(0, ends.size(), x);
  if (reaching > 0) {
    // Of prefixes equally wide, as after a zero-width mark, a tie goes to the
    // shortest.
    const size_t last = reaching - 1;
    const float lastWidth = width(last);
    const bool widerThanBefore = last == 0 || width(last - 1) < lastWidth;
    consider(widerThanBefore ? last : firstReaching(0, last - 1, lastWidth));
  }
  if (reaching < ends.size()) consider(reaching);
  return best;
}

}  // namespace lumora
