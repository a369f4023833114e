// Generated ::before and ::after content as real child elements: the rule's
// "content" value becomes word and space runs (strings, attr(), counters)
// and image elements (url()).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "render/dom/GeneratedContent.h"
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

 private:
  struct TRunSink;

  // The runs and functions of a content value, from the document's read form
  // when it keeps one.
  void AddContent(const std::string& value);
  void AddPiece(const TLumoraContentPiece& piece);
  void AddGeneratedText(std::string_view text);
  // A word or space run, when the run bound and the document's text bound
  // leave room; once a run is refused the element makes no more. The child
  // list's observers hear of the runs once they are all in (AddStyle).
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
