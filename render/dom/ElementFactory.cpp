/*
 * Decides which element class a tag gets and builds the object for it. A caller first asks for the
 * class, by tag name or by the parser's tag id, and then passes the answer to NewElementOfClass.
 * Both routes rest on the same name table, from which the id table is computed at compile time, so
 * they agree for known names. Inputs are the exception on both routes, as their class comes from
 * the type attribute. A separate table, filled on first use, links known tags to their fixed
 * string ids.
 */
#include "render/dom/ElementFactory.h"

#include <array>
#include <utility>

#include "render/dom/ElAnchor.h"
#include "render/dom/ElDetails.h"
#include "render/dom/ElFormControls.h"
#include "render/dom/ElImage.h"
#include "render/dom/ElMisc.h"
#include "render/dom/ElSvg.h"
#include "render/dom/ElTable.h"
#include "render/dom/ElTextInput.h"
#include "render/dom/HtmlTag.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

// Names missing here become plain tagged elements. "input" is left out because the name alone does
// not settle its class. The row count is written out: an extra row without raising it does not
// compile, and a count set too high would add rows with an empty name.
constexpr std::array<std::pair<std::string_view, TLumoraElementClass>, 25> TagClasses{{
    {"br", ecBreak},
    {"p", ecPara},
    {"img", ecImage},
    {"table", ecTable},
    {"td", ecTd},
    {"th", ecTd},
    {"link", ecLink},
    {"title", ecTitle},
    {"a", ecAnchor},
    {"tr", ecTr},
    {"style", ecStyle},
    {"base", ecBase},
    {"body", ecBody},
    {"hr", ecHr},
    {"svg", ecSvg},
    {"div", ecDiv},
    {"script", ecScript},
    {"font", ecFont},
    {"ol", ecOl},
    {"ul", ecUl},
    {"details", ecDetails},
    {"summary", ecSummary},
    {"label", ecLabel},
    {"button", ecButton},
    {"textarea", ecTextArea},
}};

// Exact comparison, first match wins. It is constexpr so that the table by id below can be filled
// by the compiler.
constexpr TLumoraElementClass ClassOfName(std::string_view tagName) {
  for (const auto& [tag, elementClass] : TagClasses)
    if (tag == tagName) return elementClass;
  return ecTag;
}

// Indexed by the parser's tag id; kTagOther's entry is never read.
constexpr std::array<TLumoraElementClass, kKnownTagNames.size() + 1> KnownTagClasses = [] {
  // Zeroed entries read as ecTag, the first enumerator. Ids start at 1, so the name at index i
  // fills slot i + 1.
  std::array<TLumoraElementClass, kKnownTagNames.size() + 1> classes{};
  for (size_t i = 0; i < kKnownTagNames.size(); ++i)
    classes[i + 1] = ClassOfName(kKnownTagNames[i]);
  return classes;
}();

// The table by id holds only ecTag for this tag, which is why ElementClassForKnownTag tests for it
// before reading the table.
constexpr TLumoraTagId InputTagId = TagIdOf("input");

using TFixedTagStringIds = std::array<int32_t, kKnownTagNames.size() + 1>;

// Each known name's fixed string id: the lowest member whose word equals it
// with ASCII case ignored, as a look-up would answer. Made once: kept out of
// line, so the look-up asked for each element stays small.
[[gnu::noinline]] TFixedTagStringIds MakeFixedTagStringIds() {
  TFixedTagStringIds ids;
  // -1 marks a tag with no fixed string id, and also tells the loop below that a slot is still
  // free.
  ids.fill(-1);
  for (int32_t member = 0; member < StringIdMemberCount; ++member) {
    const TLumoraTagId id =
        FindTagId(LowerCaseAscii(StringIdWord(static_cast<TLumoraStringId>(member))));
    // Members are visited in rising order and a filled slot is kept, so if members 40 and 90
    // spelled the same tag in different case, 40 would stay.
    if (id != kTagOther && ids[id] < 0) ids[id] = member;
  }
  return ids;
}

// An input's class by its type, ASCII case ignored; ecTag for other types.
constexpr std::array<std::pair<std::string_view, TLumoraElementClass>, 13> InputTypeClasses{{
    {"", ecTextInput},
    {"text", ecTextInput},
    {"password", ecTextInput},
    {"search", ecTextInput},
    {"email", ecTextInput},
    {"url", ecTextInput},
    {"tel", ecTextInput},
    {"number", ecTextInput},
    {"checkbox", ecCheckbox},
    {"radio", ecRadio},
    {"submit", ecInputButton},
    {"button", ecInputButton},
    {"reset", ecInputButton},
}};

// An empty type matches the first row and gives a text field. "CHECKBOX" gives ecCheckbox, while a
// type not listed, such as "hidden", gives ecTag.
TLumoraElementClass InputClass(std::string_view type) {
  for (const auto& [name, elementClass] : InputTypeClasses)
    if (SameTextAscii(type, name)) return elementClass;
  return ecTag;
}

}  // namespace

// The tag name must already be in lower case: "INPUT" would miss both the test and the table and
// come out as ecTag. inputType is ignored for other tags.
TLumoraElementClass ElementClassForTag(std::string_view tagName, std::string_view inputType) {
  if (tagName == "input") return InputClass(inputType);
  return ClassOfName(tagName);
}

// An id beyond the table gives ecTag instead of reading past its end.
TLumoraElementClass ElementClassForKnownTag(TLumoraTagId id, std::string_view inputType) {
  if (id == InputTagId) return InputClass(inputType);
  return id < KnownTagClasses.size() ? KnownTagClasses[id] : ecTag;
}

// The table is built on the first call, and the language makes that initialisation happen once
// even when threads race for it. Later calls only index it.
int32_t FixedStringIdOfKnownTag(TLumoraTagId id) {
  static const TFixedTagStringIds ids = MakeFixedTagStringIds();
  return id < ids.size() ? ids[id] : -1;
}

// The caller owns the result. Only the document reaches the constructor, not the tag name, so td
// and th yield the same type here and the tag has to be set afterwards. A new enumerator without a
// case of its own falls to the default and becomes a plain TLumoraHtmlTag.
std::unique_ptr<TLumoraElement> NewElementOfClass(TLumoraElementClass elementClass,
                                                  TLumoraDocument* document) {
  switch (elementClass) {
    case ecBreak:
      return std::make_unique<TLumoraElBreak>(document);
    case ecPara:
      return std::make_unique<TLumoraElPara>(document);
    case ecTable:
      return std::make_unique<TLumoraElTable>(document);
    case ecTd:
      return std::make_unique<TLumoraElTd>(document);
    case ecLink:
      return std::make_unique<TLumoraElLink>(document);
    case ecTitle:
      return std::make_unique<TLumoraElTitle>(document);
    case ecAnchor:
      return std::make_unique<TLumoraElAnchor>(document);
    case ecTr:
      return std::make_unique<TLumoraElTr>(document);
    case ecStyle:
      return std::make_unique<TLumoraElStyle>(document);
    case ecBase:
      return std::make_unique<TLumoraElBase>(document);
    case ecBody:
      return std::make_unique<TLumoraElBody>(document);
    case ecHr:
      return std::make_unique<TLumoraElHr>(document);
    case ecDiv:
      return std::make_unique<TLumoraElDiv>(document);
    case ecScript:
      return std::make_unique<TLumoraElScript>(document);
    case ecFont:
      return std::make_unique<TLumoraElFont>(document);
    case ecOl:
      return std::make_unique<TLumoraElOl>(document);
    case ecUl:
      return std::make_unique<TLumoraElUl>(document);
    case ecDetails:
      return std::make_unique<TLumoraElDetails>(document);
    case ecSummary:
      return std::make_unique<TLumoraElSummary>(document);
    case ecTextInput:
      return std::make_unique<TLumoraElTextInput>(document);
    case ecTextArea:
      return std::make_unique<TLumoraElTextArea>(document);
    case ecImage:
      return std::make_unique<TLumoraElImage>(document);
    case ecCheckbox:
      return std::make_unique<TLumoraElCheckbox>(document);
    case ecRadio:
      return std::make_unique<TLumoraElRadio>(document);
    case ecLabel:
      return std::make_unique<TLumoraElLabel>(document);
    case ecButton:
      return std::make_unique<TLumoraElButton>(document);
    case ecInputButton:
      return std::make_unique<TLumoraElInputButton>(document);
    case ecSvg:
      return std::make_unique<TLumoraElSvg>(document);
    default:
      return std::make_unique<TLumoraHtmlTag>(document);
  }
}

}  // namespace lumora
