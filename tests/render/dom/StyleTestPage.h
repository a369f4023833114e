// A styled page for style tests: the HTML built into an element tree over
// the fake container, one author sheet applied, the presentational
// attributes parsed and every style computed.
#pragma once

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "DomTestSupport.h"
#include "render/css/Stylesheet.h"
#include "tools/support/FakeContainer.h"

namespace lumora::testing {

// A factory of TTestTagFactory's type that makes elements of one class.
template <typename Tag>
std::unique_ptr<TLumoraHtmlTag> MakeTestTag(TLumoraDocument* document, std::string_view) {
  return std::make_unique<Tag>(document);
}

// How the page's sheet holds its rules: parsed whole, waiting to be made
// when they may match, or waiting in a sheet linked from the page's.
enum class TSheetForm { Parsed, Waiting, LinkedWaiting };

class TStyledPage {
 public:
  explicit TStyledPage(const std::string& html, const std::string& css = "",
                       TTestTagFactory factory = nullptr, TSheetForm form = TSheetForm::Parsed) {
    Root = BuildPage(Document, html, factory);
    Document.SetRootElement(Root);
    TLumoraMediaFeatures media;
    Container.GetMediaFeatures(media);
    Document.SetMedia(media);
    if (form == TSheetForm::LinkedWaiting) {
      Linked = ParseLinkedSheet(MakeCssSource(css), "", "", 0, 0);
      Sheet.AddLinkedSheet(Linked);
    } else {
      if (form == TSheetForm::Waiting) Sheet.WaitingSelectorsFrom = 0;
      Sheet.Parse(css, "", 0, nullptr, true);
    }
    Sheet.SortSelectors();
    Root->ApplyStylesheet(Sheet);
    Root->ParseAttributes();
    Root->ComputeStyles(true);
  }
  TLumoraHtmlTag& Tag(std::string_view id) {
    return *static_cast<TLumoraHtmlTag*>(ById(Document, id));
  }
  const TLumoraCssProperties& Css(std::string_view id) { return Tag(id).GetCss(); }

  TFakeContainer Container;
  TLumoraDocument Document{&Container};
  std::shared_ptr<TLumoraLinkedSheet> Linked;
  TLumoraStylesheet Sheet;
  TLumoraHtmlTag* Root = nullptr;
};

// "kw0" for a keyword, "12px", "50%", "1.5" for a plain number,
// "calc(10px+50%)".
inline std::string Describe(const TLumoraCssLength& length) {
  if (length.IsPredefined()) return "kw" + std::to_string(length.PredefIndex());
  auto number = [](float value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
  };
  switch (length.Units()) {
    case cssUnitsPx:
      return number(length.Value()) + "px";
    case cssUnitsPercentage:
      return number(length.Value()) + "%";
    case cssUnitsNone:
      return number(length.Value());
    case cssUnitsCalc:
      return "calc(" + number(length.Value()) + "px+" + number(length.Percent()) + "%)";
    default:
      return number(length.Value()) + "?" + std::to_string(int(length.Units()));
  }
}

}  // namespace lumora::testing
