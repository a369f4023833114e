// The leaf-like boxes: an inline element or text run, placed line by line by
// the inline formatting context; a replaced image, sized from its intrinsic
// size and ratio; and a form control, sized from css or its own content.
#pragma once

#include <memory>

#include "render/layout/RenderItem.h"

namespace lumora {

// The distance from the top of a text run, or of an inline element's box,
// to the baseline of its font.
float FontBaseline(const TLumoraElement* element);

// A text run's box: placed on its line by its font's ascent. It never
// receives line rectangles and its margins, padding and borders are always
// zero, so it holds neither: pages have one for every word and every space
// between words.
class TLumoraRenderText : public TLumoraRenderItem {
 public:
  explicit TLumoraRenderText(TLumoraElement* element)
      : TLumoraRenderItem(element, TLumoraRenderItemKind::Inline, false) {}

  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderInline"; }
  float GetFirstBaseline() override { return FontBaseline(Element); }
  float GetLastBaseline() override { return FontBaseline(Element); }
};

// An inline element's box: placed as a text run is, with its margins,
// padding and borders and one rectangle per line fragment.
class TLumoraRenderInline : public TLumoraRenderBox {
 public:
  explicit TLumoraRenderInline(TLumoraElement* element)
      : TLumoraRenderBox(element, TLumoraRenderItemKind::Inline) {}

  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderInline"; }
  float GetFirstBaseline() override { return FontBaseline(Element); }
  float GetLastBaseline() override { return FontBaseline(Element); }
  void GetInlineBoxes(TLumoraPositionList& boxes) const override;
  void AddInlineBox(const TLumoraPosition& box) override;
  void ClearInlineBoxes() override;
  void ShiftY(float dy) override;

  // One rectangle per line fragment, in the parent's content coordinates.
  TLumoraPositionList InlineBoxes;
};

class TLumoraRenderImage : public TLumoraRenderBox {
 public:
  explicit TLumoraRenderImage(TLumoraElement* element) : TLumoraRenderBox(element) {}

  float DoLayout(float x, float y, const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                 bool secondPass) override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderImage"; }
  // An image has no text to lend a baseline: on a line its bottom margin
  // edge sits on the baseline.
  float GetLastBaseline() override { return GetOuterHeight(); }
  // The css max-height in px against the parent's height, or the intrinsic
  // height when that height is 0.
  float GetMaxHeight(float intrinsicHeight, float parentHeight) const;
};

class TLumoraRenderInput : public TLumoraRenderBox {
 public:
  explicit TLumoraRenderInput(TLumoraElement* element) : TLumoraRenderBox(element) {}

  float DoLayout(float x, float y, const TLumoraContainingBlock& cb, TLumoraFormattingContext* fc,
                 bool secondPass) override;
  std::unique_ptr<TLumoraRenderItem> Clone() const override;
  const char* ClassName() const override { return "RenderInput"; }
};

// The box of a replaced element whose parent box is `parent`; none when
// the element is not shown.
std::unique_ptr<TLumoraRenderItem> NewImageBox(TLumoraElement* element,
                                               TLumoraRenderItem* parent);
std::unique_ptr<TLumoraRenderItem> NewInputBox(TLumoraElement* element,
                                               TLumoraRenderItem* parent);

}  // namespace lumora
