// Pages whose div and span elements note every Draw call in the fake
// container's log ("Paint <id> <x>,<y>": the border box's corner in drawing
// coordinates), so tests read the painting order beside the container's
// opacity and clip calls.
#pragma once

#include <memory>
#include <string>
#include <stdexcept>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/layout/RenderItem.h"
#include "tests/render/layout/LayoutTestSupport.h"
#include "tools/support/FakeContainer.h"

namespace lumora::layout_test {

class TRecordingTag : public TLumoraHtmlTag {
 public:
  TRecordingTag(TLumoraDocument* document, testing::TCallLog& log)
      : TLumoraHtmlTag(document), Log(log) {}

  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override {
    const float left = x + item->Pos.X - item->Padding().Left - item->Borders().Left;
    const float top = y + item->Pos.Y - item->Padding().Top - item->Borders().Top;
    Log.Add({"Paint", GetAttribute("id", "?"),
             testing::LogNumber(left) + "," + testing::LogNumber(top)});
    TLumoraHtmlTag::Draw(x, y, clip, item);
  }

 private:
  testing::TCallLog& Log;
};

class TRecordingContainer : public testing::TFakeContainer {
 public:
  TLumoraElement* CreateElement(std::string_view tagName, std::span<const TLumoraHtmlAttribute>,
                                TLumoraDocument* document) override {
    if (tagName != "div" && tagName != "span") return nullptr;
    return new TRecordingTag(document, Log);
  }
};

struct TPaintedPage : TPageOn<TRecordingContainer> {
  // The calls of one Draw of the whole document, filtered by name.
  std::vector<std::string> Paint(std::initializer_list<std::string_view> names = {"Paint"}) {
    Container.Log.Calls.clear();
    Container.Log.Recording = true;
    TLumoraPosition clip;
    clip.Create(0, 0, 800, 600);
    Document->Draw(0, 0, clip);
    Container.Log.Recording = false;
    return Container.Log.Named(names);
  }
};

// The body has no margin.
inline std::unique_ptr<TPaintedPage> LayOutForPainting(const std::string& body,
                                                       float width = 800) {
  return LayOutPage<TPaintedPage>(body, width);
}

}  // namespace lumora::layout_test
