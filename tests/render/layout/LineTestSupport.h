// Small hand-made line contents: elements whose style a test sets field by
// field, the render items a line holds for them, and line boxes to fill.
#pragma once

#include <memory>
#include <vector>

#include "render/dom/Element.h"
#include "render/layout/InlineBoxes.h"
#include "render/layout/LineBox.h"
#include "render/layout/RenderItem.h"
#include "tools/support/FakeMetrics.h"

namespace lumora::testing {

// An element whose kind tests are plain flags.
class TLineTestElement : public TLumoraElement {
 public:
  TLineTestElement() : TLumoraElement(nullptr) {}
  bool IsWhiteSpace() const override { return CollapsibleSpace; }
  bool IsSpace() const override { return CollapsibleSpace || KeptSpace; }
  bool IsBreak() const override { return Break; }
  bool IsReplaced() const override { return Replaced; }
  TLumoraSize GetContentSize(float) override { return ContentSize; }

  TLumoraSize ContentSize;  // what a text run measures
  bool CollapsibleSpace = false;
  bool KeptSpace = false;  // white space that white-space keeps
  bool Break = false;
  bool Replaced = false;
};

// A text run: its baseline lies its font's descent above the bottom of its
// font height.
class TTestRun : public TLumoraRenderInline {
 public:
  using TLumoraRenderInline::TLumoraRenderInline;
  float GetLastBaseline() override {
    const TLumoraFontMetrics& metrics = Element->GetCss().FontMetrics;
    return metrics.Height - metrics.Descent;
  }
};

class TLineContent {
 public:
  // Fonts of size 16 by default: 20 high, 16 above the baseline, 4 below.
  TLineTestElement& NewElement(TLumoraDisplay display, float fontSize = 16) {
    auto element = std::make_unique<TLineTestElement>();
    TLumoraCssProperties& css = element->GetCssForWrite();
    css.Display = display;
    css.FontMetrics = FakeFontMetrics(fontSize);
    css.LineHeight.SetPredef(0);
    css.LineHeightPx = css.FontMetrics.Height;
    Elements.push_back(std::move(element));
    return *Elements.back();
  }

  template <class TBox>
  TBox& NewBox(TLineTestElement& element) {
    auto box = std::make_unique<TBox>(&element);
    box->MutableMargins().Clear();
    box->MutablePadding().Clear();
    box->MutableBorders().Clear();
    TBox& result = *box;
    Boxes.push_back(std::move(box));
    return result;
  }

  // A text run of that width, as tall as its font.
  TLumoraRenderItem& Word(float width, float fontSize = 16) {
    TLineTestElement& element = NewElement(TLumoraDisplay::InlineText, fontSize);
    auto& box = NewBox<TTestRun>(element);
    box.Pos.Width = width;
    box.Pos.Height = element.GetCss().FontMetrics.Height;
    return box;
  }
  TLumoraRenderItem& Space(float width = 8) {
    TLumoraRenderItem& box = Word(width);
    Element(box).CollapsibleSpace = true;
    return box;
  }
  TLumoraRenderItem& Break(TLumoraElementClear clear = TLumoraElementClear::None) {
    TLineTestElement& element = NewElement(TLumoraDisplay::InlineBlock);
    element.Break = true;
    element.GetCssForWrite().Clear = clear;
    auto& box = NewBox<TLumoraRenderBox>(element);
    box.Pos.Height = element.GetCss().FontMetrics.Height;
    return box;
  }
  // An atomic inline box with that content size.
  TLumoraRenderItem& Atom(float width, float height,
                          TLumoraVerticalAlign align = TLumoraVerticalAlign::Baseline) {
    TLineTestElement& element = NewElement(TLumoraDisplay::InlineBlock);
    element.GetCssForWrite().VerticalAlign = align;
    auto& box = NewBox<TLumoraRenderBox>(element);
    box.Pos.Width = width;
    box.Pos.Height = height;
    return box;
  }
  // An inline element; its markers take the horizontal insets.
  TLumoraRenderInline& Span(TLumoraVerticalAlign align = TLumoraVerticalAlign::Baseline) {
    TLineTestElement& element = NewElement(TLumoraDisplay::Inline);
    element.GetCssForWrite().VerticalAlign = align;
    return NewBox<TTestRun>(element);
  }

  static TLineTestElement& Element(TLumoraRenderItem& box) {
    return static_cast<TLineTestElement&>(*box.Element);
  }

  // A plain item measured at its outer width, as the inline context does.
  static std::unique_ptr<TLumoraLineBoxItem> Plain(TLumoraRenderItem& box) {
    auto item = std::make_unique<TLumoraLineBoxItem>(&box);
    item->SetMinWidth(box.GetOuterWidth());
    return item;
  }
  static std::unique_ptr<TLumoraLineBoxItem> Start(TLumoraRenderItem& box) {
    return std::make_unique<TLumoraLbiStart>(&box);
  }
  static std::unique_ptr<TLumoraLineBoxItem> End(TLumoraRenderItem& box) {
    return std::make_unique<TLumoraLbiEnd>(&box);
  }

  // A line of the default 16 px font with line-height normal.
  static std::unique_ptr<TLumoraLineBox> NewLine(
      float left, float right, TLumoraTextAlign align = TLumoraTextAlign::Left, float top = 0) {
    TLumoraCssLength normal;
    normal.SetPredef(0);
    const TLumoraFontMetrics metrics = FakeFontMetrics(16);
    return std::make_unique<TLumoraLineBox>(top, left, right, normal, metrics.Height, metrics,
                                            align, false);
  }

 private:
  std::vector<std::unique_ptr<TLineTestElement>> Elements;
  std::vector<std::unique_ptr<TLumoraRenderItem>> Boxes;
};

}  // namespace lumora::testing
