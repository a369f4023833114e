// The leaf elements that carry a document's text: a word (or a whole text
// that was not split) and a white-space run. Selectors never style a run: it
// copies the text values of its parent, applies text-transform and the
// white-space rules to its own copy of the text and measures it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "render/dom/Element.h"

namespace lumora {

class TLumoraContainer;

// A text run's style: the initial style with the text values of its parent.
TLumoraRef<TLumoraCssProperties> MakeTextRunStyle(const TLumoraCssProperties& parent,
                                                  const TLumoraCssProperties& initial);

// A run's text, never changed once made: most words fit in the object, and
// longer texts are stored beside the elements (AllocateElementCell), in a
// page's first build right after their run.
class TLumoraRunText {
 public:
  explicit TLumoraRunText(std::string_view text);
  ~TLumoraRunText();
  TLumoraRunText(const TLumoraRunText&) = delete;
  TLumoraRunText& operator=(const TLumoraRunText&) = delete;

  std::string_view View() const { return {Chars(), Length}; }
  operator std::string_view() const { return View(); }
  size_t size() const { return Length; }

 private:
  static constexpr uint32_t InlineCapacity = 12;
  const char* Chars() const;

  // The characters themselves, or a pointer to them past InlineCapacity.
  alignas(4) char Bytes[InlineCapacity];
  uint32_t Length;
};

class TLumoraElText : public TLumoraElement {
 public:
  TLumoraElText(std::string_view text, TLumoraDocument* document);
  // Starting with the given style, the document's initial run style, which
  // a builder making many runs fetches once.
  TLumoraElText(std::string_view text, TLumoraDocument* document,
                const TLumoraRef<TLumoraCssProperties>& initial);
  ~TLumoraElText() override;

  std::string_view GetRunText() const { return Text; }
  float GetWidth() const {
    if (WidthPending) MeasureWidth();
    return Width;
  }
  float GetHeight() const { return Height; }
  bool GetDrawSpaces() const { return DrawSpaces; }

  // Without a parent the run keeps its previous state.
  void ComputeStyles(bool recursive) override;
  // What ComputeStyles does once the run's style is known: the style its
  // parent's gives (TLumoraDocument::TextRunStyle), under the parent's
  // container. The styling walk hands each parent's runs one style.
  void TakeRunStyle(const TLumoraRef<TLumoraCssProperties>& style, TLumoraContainer* container);
  bool IsText() const override { return true; }
  // The untransformed text.
  void GetText(std::string& text) const override;
  std::string GetDisplayText() const override;
  // The same text without a copy; valid until the run is styled again.
  std::string_view GetShownText() const { return ShownText(); }
  TLumoraSize GetContentSize(float availableWidth) override;
  std::string DumpGetName() const override;
  // The selection fill, the text, and decorations unless an inline parent
  // paints them over its line fragments (TextRunPainting.cpp).
  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override;

 protected:
  // Measured by the document's container when first read: a document built
  // for its styles alone, and hidden content, never asks for it. First, so
  // that it fills the end of the element's fields: a run is one of a page's
  // most numerous objects.
  mutable float Width = 0;
  TLumoraRunText Text;  // as created
  float Height = 0;
  // Which text the run shows: its own, the transformed copy, or the one
  // space a collapsible space run shows. The transformed copy is held by
  // the document while the run shows it: most runs show their text as it
  // is.
  enum class TShown : uint8_t { Own, Transformed, OneSpace };
  TShown Shown = TShown::Own;
  bool DrawSpaces = true;
  mutable bool WidthPending = false;
  bool SpaceRun = false;  // a TLumoraElSpace

 private:
  void MeasureWidth() const;
  // The displayed copy of the text: transformed, or with tabs and, where
  // white-space collapses them, line breaks replaced.
  [[gnu::noinline]] void TransformText(const TLumoraCssProperties& css,
                                       TLumoraContainer* container);
  std::string_view ShownText() const {
    if (Shown == TShown::Own) return Text;
    return Shown == TShown::Transformed ? std::string_view(TransformedCopy()) : " ";
  }
  const std::string& TransformedCopy() const;
  // Gives the document's copy back when the run stops showing one.
  void DropTransformedCopy();
};

// A tab run that white-space keeps (pre, pre-wrap): layout gives it the room
// to the next tab stop, whatever its text measures.
bool IsKeptTab(const TLumoraElement& element);

class TLumoraElSpace : public TLumoraElText {
 public:
  TLumoraElSpace(std::string_view text, TLumoraDocument* document);
  TLumoraElSpace(std::string_view text, TLumoraDocument* document,
                 const TLumoraRef<TLumoraCssProperties>& initial);

  // A space that white-space lets collapse: normal, nowrap or pre-line.
  bool IsWhiteSpace() const override;
  bool IsSpace() const override { return true; }
  // A line feed where white-space keeps line breaks.
  bool IsBreak() const override;
  std::string DumpGetName() const override;
};

}  // namespace lumora
