#include "render/paint/Container.h"

#include <cmath>

#include "render/foundation/Utf8.h"

namespace lumora {

namespace {

bool IsSplitSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// CJK unified ideographs break lines between any two of them.
bool IsIdeograph(char32_t c) { return c >= 0x4E00 && c <= 0x9FCC; }

}  // namespace

void TLumoraContainer::UnloadFontFace(uint64_t) {}

void TLumoraContainer::GetImageSizeEx(const std::string& src, const std::string& baseUrl,
                                      TLumoraSize& size, bool& hasRatio, float& ratio) {
  size = TLumoraSize();
  hasRatio = false;
  ratio = 0;
  GetImageSize(src, baseUrl, size);
}

TLumoraAnimatedImage* TLumoraContainer::GetAnimatedImage(const std::string&, const std::string&) {
  return nullptr;
}

TLumoraAnimationCursor* TLumoraContainer::StartAnimation(TLumoraElement*, TLumoraAnimatedImage*) {
  return nullptr;
}

void TLumoraContainer::StopAnimation(TLumoraAnimationCursor*) {}

bool TLumoraContainer::OnElementClick(TLumoraElement*) { return false; }

void TLumoraContainer::SplitText(std::string_view text, TLumoraSplitTextCallback callback,
                                 void* userData) {
  std::string word;
  std::string single;
  int32_t position = 1;
  while (position <= static_cast<int32_t>(text.size())) {
    const char32_t c = Utf8NextCodePoint(text, position);
    const bool space = IsSplitSpace(c);
    if (space || IsIdeograph(c)) {
      if (!word.empty()) {
        callback(word, false, userData);
        word.clear();
      }
      single.clear();
      Utf8AppendCodePoint(single, c);
      callback(single, space, userData);
    } else {
      Utf8AppendCodePoint(word, c);
    }
  }
  if (!word.empty()) callback(word, false, userData);
}

void TLumoraContainer::BeginOpacity(float) {}
void TLumoraContainer::EndOpacity() {}
void TLumoraContainer::FillRect(uint64_t, const TLumoraPosition&, const TLumoraWebColor&) {}
void TLumoraContainer::DrawLine(uint64_t, float, float, float, float, const TLumoraWebColor&, float,
                                TLumoraTextDecorationStyle) {}

int32_t TLumoraContainer::CharIndexAtX(std::string_view text, TLumoraFontHandle font, float x) {
  int32_t best = 0;
  float bestDistance = std::fabs(x);
  int32_t position = 1;
  while (position <= static_cast<int32_t>(text.size())) {
    Utf8NextCodePoint(text, position);
    const int32_t prefix = position - 1;
    const float distance = std::fabs(x - TextWidth(text.substr(0, size_t(prefix)), font));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = prefix;
    }
  }
  return best;
}

}  // namespace lumora
