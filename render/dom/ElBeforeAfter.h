// Generated ::before and ::after content as real child elements: the rule's
// "content" value becomes word and space runs (strings, attr(), counters)
// and image elements (url()).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraElBeforeAfterBase : public TLumoraHtmlTag {
 public:
  TLumoraElBeforeAfterBase(TLumoraDocument* document, bool isBefore);
  // Gives the room its runs took back to the document.
  ~TLumoraElBeforeAfterBase() override;

  // Merges the block, then replaces the generated children when its content
  // makes any; content that makes nothing leaves the earlier children.
  void AddStyle(const TLumoraStyle& style) override;

  // The UTF-8 form of a CSS escape's hexadecimal digits (after the
  // backslash): U+FFFD when there are none, nothing for a code point UTF-8
  // cannot carry.
  static void DecodeCssEscape(std::string_view digits, std::string& out);

 private:
  void AddGeneratedText(std::string_view text);
  void AddGeneratedFunction(std::string_view name, std::string_view arguments);
  // A word or space run, when the run bound and the document's text bound
  // leave room; once a run is refused the element makes no more.
  void AppendRun(std::string_view text, bool space);
  bool GeneratedRoomLeft() const;
  void GiveBackText();

  // Bytes of text the current runs took from the document's bound.
  size_t TextBytes = 0;
  bool TextRefused = false;
};

class TLumoraElBefore : public TLumoraElBeforeAfterBase {
 public:
  explicit TLumoraElBefore(TLumoraDocument* document) : TLumoraElBeforeAfterBase(document, true) {}
};

class TLumoraElAfter : public TLumoraElBeforeAfterBase {
 public:
  explicit TLumoraElAfter(TLumoraDocument* document) : TLumoraElBeforeAfterBase(document, false) {}
};

// The generated-element factory of CreatePseudoElement.
std::unique_ptr<TLumoraElement> CreateGeneratedElement(TLumoraDocument* document, bool isBefore);

}  // namespace lumora
