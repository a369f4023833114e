// The element class the document makes for a tag.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "render/html/HtmlNameSets.h"

namespace lumora {

class TLumoraDocument;
class TLumoraElement;

enum TLumoraElementClass : uint8_t {
  ecTag,  // the plain tagged element
  ecBreak,
  ecPara,
  ecImage,
  ecTable,
  ecTd,
  ecLink,
  ecTitle,
  ecAnchor,
  ecTr,
  ecStyle,
  ecBase,
  ecBody,
  ecHr,
  ecSvg,
  ecDiv,
  ecScript,
  ecFont,
  ecOl,
  ecUl,
  ecDetails,
  ecSummary,
  ecLabel,
  ecButton,
  ecTextArea,
  ecCheckbox,
  ecRadio,
  ecTextInput,
  ecInputButton,
};

// Tag names compare exactly; an input's class follows its type attribute
// (ASCII case ignored; empty when absent).
TLumoraElementClass ElementClassForTag(std::string_view tagName, std::string_view inputType);

// The same for a name the HTML parser knows by id (the name exactly
// kKnownTagNames[id - 1]), without comparing names.
TLumoraElementClass ElementClassForKnownTag(TLumoraTagId id, std::string_view inputType);

// Whether elements of the class read their own state from their attributes
// (ReadAttributeState): the classes that override it. A built document
// reads the state of these alone before matching; the other classes have
// none (paragraphs, table cells and lists read only presentational hints,
// which the styling walk places).
constexpr bool ClassReadsAttributeState(TLumoraElementClass elementClass) {
  switch (elementClass) {
    case ecImage:
    case ecLink:
    case ecTitle:
    case ecStyle:
    case ecBase:
    case ecDetails:
    case ecButton:
    case ecInputButton:
    case ecTextArea:
    case ecTextInput:
    case ecCheckbox:
    case ecRadio:
      return true;
    default:
      return false;
  }
}

// Whether elements of the class are tagged elements that take every child
// as TLumoraHtmlTag::AppendChild does (no class of their own refuses or
// diverts children), so that a builder may hand them all their children at
// once (TLumoraHtmlTag::AppendBuiltChildren).
constexpr bool ClassTakesChildrenPlainly(TLumoraElementClass elementClass) {
  return elementClass != ecTable && elementClass != ecScript && elementClass != ecStyle;
}

// The string id of a known tag name when it is one of the fixed ids (those
// are never freed, so no look-up is needed to hold them); -1 otherwise.
int32_t FixedStringIdOfKnownTag(TLumoraTagId id);

// A new element of the class for the document, not registered. Classes that
// bring images, inline SVG and the form controls other than text fields are
// plain tagged elements until their own units exist.
std::unique_ptr<TLumoraElement> NewElementOfClass(TLumoraElementClass elementClass,
                                                  TLumoraDocument* document);

}  // namespace lumora
