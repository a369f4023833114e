/*
 * Turns style sheet text into rules and computes each element's drawing state from them. Rules are
 * merged into one table under short keys, with attribute tests in a separate list, so a sheet
 * affects only elements computed after it was parsed. For an element, the matching rule bodies and
 * the style attribute are joined into one text, weakest first; that text is split into a
 * declaration table, whose values are laid over a copy of the parent's state. The table is a
 * member that is cleared and refilled for every element. The remaining functions read text
 * content, single style properties and font values.
 */
#include "render/svg/SvgStyle.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/foundation/StrUtils.h"
#include "render/svg/SvgColors.h"
#include "render/svg/SvgElementWalk.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

// Like TrimRight, returns a view into the caller's characters, so the source text must outlive the
// result.
std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsSvgBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsSvgBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Calls `take(name, value)` for every "name: value" piece of a declaration
// text, in order, with the name lower-cased.
// The text without its /* comments */, which would otherwise swallow the
// declarations around them.
std::string WithoutComments(std::string_view text) {
  std::string result;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find("/*", at);
    if (open == std::string_view::npos) break;
    result.append(text.substr(at, open - at));
    const size_t close = text.find("*/", open + 2);
    at = close == std::string_view::npos ? text.size() : close + 2;
  }
  result.append(text.substr(std::min(at, text.size())));
  return result;
}

// The value without a trailing "!important"; `important` tells whether it
// had one.
std::string_view WithoutImportant(std::string_view value, bool& important) {
  important = false;
  const size_t bang = value.rfind('!');
  if (bang == std::string_view::npos) return value;
  // Blanks between the mark and the word are allowed, so "red ! important" gives "red". A last '!'
  // followed by any other word leaves the value whole.
  std::string_view marker = TrimSvgBlanks(value.substr(bang + 1));
  if (!SameAsLowerAscii(marker, "important")) return value;
  important = true;
  return TrimSvgBlanks(value.substr(0, bang));
}

template <typename Take>
void ForEachDeclaration(std::string_view source, Take take) {
  // Owns the stripped text for the whole loop; a copy is made only when a comment occurs. The
  // values given to `take` are views into this string or into the source, so a callee that keeps
  // one must copy it.
  const std::string uncommented =
      source.find("/*") == std::string_view::npos ? std::string() : WithoutComments(source);
  const std::string_view text = uncommented.empty() ? source : std::string_view(uncommented);
  size_t start = 0;
  // The last piece needs no ';', since its end becomes the text's size; the next start then lies
  // one past the size and ends the loop. The empty piece after a closing ';' has no colon and is
  // skipped.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = TrimSvgBlanks(text.substr(start, end - start));
    // Only the first colon separates, so further colons stay in the value.
    const size_t colon = piece.find(':');
    if (colon != std::string_view::npos) {
      bool important = false;
      const std::string_view value = WithoutImportant(TrimLeft(piece.substr(colon + 1)), important);
      take(LowerCaseAscii(TrimRight(piece.substr(0, colon))), value, important);
    }
    start = end + 1;
  }
}

template <typename E>
struct Keyword {
  std::string_view Text;
  E Value;
};

// The value of the keyword that equals `value` (case-sensitively), or
// `fallback`.
template <typename E, size_t N>
E KeywordValue(std::string_view value, const Keyword<E> (&keywords)[N], E fallback) {
  for (const Keyword<E>& keyword : keywords) {
    if (value == keyword.Text) return keyword.Value;
  }
  return fallback;
}

// The longhands the marker shorthand sets, and their fields.
constexpr std::pair<std::string_view, std::string TLumoraSvgState::*> kMarkerLonghands[] = {
    {"marker-start", &TLumoraSvgState::MarkerStart},
    {"marker-mid", &TLumoraSvgState::MarkerMid},
    {"marker-end", &TLumoraSvgState::MarkerEnd}};

using Cap = TLumoraSvgLineCap;
using Join = TLumoraSvgLineJoin;
using Anchor = TLumoraSvgTextAnchor;
using Baseline = TLumoraSvgDominantBaseline;
using Blend = TLumoraSvgBlendMode;

// ComputeState passes the inherited value as the fallback for caps, joins and anchors. The initial
// keyword must therefore be listed too: without "butt", a child of a round-capped parent could not
// return to butt caps.
constexpr Keyword<Cap> kLineCaps[] = {
    {"round", Cap::Round}, {"square", Cap::Square}, {"butt", Cap::Butt}};
constexpr Keyword<Join> kLineJoins[] = {
    {"round", Join::Round}, {"bevel", Join::Bevel}, {"miter", Join::Miter}};
constexpr Keyword<Anchor> kTextAnchors[] = {
    {"middle", Anchor::Middle}, {"end", Anchor::End}, {"start", Anchor::Start}};
// Two pairs of texts share a value. "auto" needs no entry, because ComputeState falls back to Auto
// for a stated keyword that is not found here.
constexpr Keyword<Baseline> kDominantBaselines[] = {
    {"hanging", Baseline::Hanging},          {"middle", Baseline::Middle},
    {"central", Baseline::Central},          {"mathematical", Baseline::Mathematical},
    {"ideographic", Baseline::Ideographic},  {"text-before-edge", Baseline::TextBeforeEdge},
    {"text-top", Baseline::TextBeforeEdge},  {"text-after-edge", Baseline::TextAfterEdge},
    {"text-bottom", Baseline::TextAfterEdge}};
// "normal" is left to the fallback: ComputeState passes Normal, not the inherited mode, so a
// parent's blend mode does not reach its children.
constexpr Keyword<Blend> kBlendModes[] = {
    {"multiply", Blend::Multiply},     {"screen", Blend::Screen},
    {"overlay", Blend::Overlay},       {"darken", Blend::Darken},
    {"lighten", Blend::Lighten},       {"color-dodge", Blend::ColorDodge},
    {"color-burn", Blend::ColorBurn},  {"hard-light", Blend::HardLight},
    {"soft-light", Blend::SoftLight},  {"difference", Blend::Difference},
    {"exclusion", Blend::Exclusion},   {"hue", Blend::Hue},
    {"saturation", Blend::Saturation}, {"color", Blend::Color},
    {"luminosity", Blend::Luminosity}};

int32_t RoundedWeight(float value) { return ClampToInt32(RoundHalfEven(value)); }

// A fill or stroke value onto its colour, flag and paint-server id.
void ApplyPaint(std::string_view value, const TLumoraSvgState& state,
                const TLumoraSvgContextPaint& context, TLumoraWebColor& color, bool& has,
                std::string& url) {
  // Empty means that neither a declaration nor an attribute states this paint, so the inherited
  // colour, flag and id all stay.
  if (value.empty()) return;
  TLumoraWebColor resolved;
  if (value == "none") {
    has = false;
    url.clear();
    return;
  }
  // The lower-case copy serves the test alone; the id is taken from the original text, since ids
  // compare exactly. The colour is left as inherited.
  if (Contains(LowerCaseAscii(value), "url(")) {
    url = ExtractUrlId(value);
    has = true;
    return;
  }
  // Reads the element's own colour, so ComputeState has to apply "color" before it calls this for
  // fill and stroke.
  if (SameAsLowerAscii(value, "currentcolor")) {
    resolved = state.Color;
  } else if (SameAsLowerAscii(value, "context-stroke") && context.HasContextStroke) {
    resolved = context.ContextStroke;
  } else if (SameAsLowerAscii(value, "context-fill") && context.HasContextFill) {
    resolved = context.ContextFill;
  } else if (value == "inherit" || !ParseColor(value, resolved)) {
    // Returning before any write keeps the inherited paint for "inherit" and for unreadable
    // colours. Parsing into a local means that a failed parse cannot disturb the field.
    return;
  }
  color = resolved;
  has = true;
  // A non-empty id marks a paint server, so an inherited one has to go before the plain colour can
  // count as a solid paint.
  url.clear();
}

bool IsHiddenTextElement(const TDOMElement& element) {
  const std::string tag = LowerCaseAscii(element.TagName);
  return tag == "desc" || tag == "title" || tag == "metadata";
}

// Appends `text` after ";" (or as the whole text when empty).
void AppendStyleText(std::string& result, std::string_view text) {
  if (!result.empty()) result += ';';
  result += text;
}

// Whether a selector can state `name` unescaped: ASCII letters and digits,
// '-', '_' and the bytes of non-ASCII characters. Rule keys join such names
// with '@', '.' and '#', which none of them holds, so a key reads one way
// only, and a name outside the set (an element "rect.k", a class "@circle")
// is never looked up.
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  // The cast matters where char is signed: bytes of non-ASCII characters would be negative there,
  // pass as less than 0x80 and be refused.
  for (const char c : name)
    if (!IsAsciiAlnum(c) && c != '-' && c != '_' && static_cast<unsigned char>(c) < 0x80)
      return false;
  return true;
}

}  // namespace

// Each round of the loop consumes blanks and then one comment or one rule. A missing brace ends
// the reading, and the rules added before it stay.
void TLumoraSvgStyles::ParseStyleSheet(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSvgBlank(text[i])) ++i;
    if (i == text.size()) return;
    if (text.substr(i).starts_with("/*")) {
      const size_t close = text.find("*/", i + 2);
      i = close == std::string_view::npos ? text.size() : close + 2;
      continue;
    }
    const size_t open = text.find('{', i);
    if (open == std::string_view::npos) return;
    const size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) return;
    const std::string_view body = TrimSvgBlanks(text.substr(open + 1, close - open - 1));
    const std::string_view selectors = TrimSvgBlanks(text.substr(i, open - i));
    // Moved on before the test for an empty body, as the `continue` would otherwise meet the same
    // rule again without end.
    i = close + 1;
    if (body.empty()) continue;
    // A comma within double quotes belongs to an attribute value, so `a[b="x,y"], c` gives two
    // selectors, not three. The loop runs one step past the last character to add the selector
    // that no comma follows.
    bool quoted = false;
    size_t start = 0;
    for (size_t k = 0; k <= selectors.size(); ++k) {
      if (k < selectors.size() && selectors[k] == '"') quoted = !quoted;
      if (k == selectors.size() || (selectors[k] == ',' && !quoted)) {
        const std::string_view part = TrimSvgBlanks(selectors.substr(start, k - start));
        if (!part.empty()) AddStyleRule(part, body);
        start = k + 1;
      }
    }
  }
}

void TLumoraSvgStyles::AddStyleRule(std::string_view selector, std::string_view body) {
  // The last compound: after the last combinator outside an attribute test.
  size_t start = 0;
  // Within brackets, '~' and blanks are part of the test, as in [class~=big], and must not count
  // as combinators. For "g > rect.k", `start` ends behind the last blank and the part is "rect.k".
  // A stray ']' cannot take the depth below zero.
  int brackets = 0;
  for (size_t i = 0; i < selector.size(); ++i) {
    const char c = selector[i];
    if (c == '[') ++brackets;
    if (c == ']' && brackets > 0) --brackets;
    if (brackets == 0 && (IsSvgBlank(c) || c == '>' || c == '+' || c == '~')) start = i + 1;
  }
  const std::string_view part = selector.substr(start);
  if (part.empty()) return;
  // The key "*" cannot clash with others, since those begin with '@', '.' or '#'.
  if (part == "*") return MergeStyleRule("*", body);
  if (const size_t open = part.find('['); open != std::string_view::npos) {
    if (TLumoraSvgAttributeRule rule; ReadAttributeSelector(part, open, rule)) {
      rule.Body = std::string(body);
      AttributeRules.push_back(std::move(rule));
    }
    return;
  }
  // A tag name, then at most one class or id; anything more (a second class,
  // a pseudo-class) is a selector this style system does not match.
  const size_t mark = part.find_first_of(".#");
  std::string_view tag = part.substr(0, mark);
  // An empty tag stands for any element, so "*.k" and ".k" share the key ".k".
  if (tag == "*") tag = {};
  if (!tag.empty() && !IsPlainName(tag)) return;
  const std::string key = tag.empty() ? std::string() : "@" + LowerCaseAscii(tag);
  if (mark == std::string_view::npos) {
    if (!key.empty()) MergeStyleRule(key, body);
    return;
  }
  const std::string_view name = part.substr(mark + 1);
  // The name runs to the end of the part, so for "a.b.c" it is "b.c", which holds a '.' and is
  // refused along with its rule. An empty name is refused too.
  if (!IsPlainName(name)) return;
  // Classes compare in ASCII lower case, ids exactly.
  if (part[mark] == '.')
    MergeStyleRule(key + "." + LowerCaseAscii(name), body);
  else
    MergeStyleRule(key + "#" + std::string(name), body);
}

// Reads one tag with one bracketed test. On false the rule may be partly filled, so the caller
// must drop it.
bool TLumoraSvgStyles::ReadAttributeSelector(std::string_view part, size_t open,
                                             TLumoraSvgAttributeRule& rule) {
  const size_t close = part.find(']', open);
  // The first ']' must end the part, which refuses a second test as in "a[x][y]" and a
  // pseudo-class behind the bracket.
  if (close == std::string_view::npos || close + 1 != part.size()) return false;
  const std::string_view tag = part.substr(0, open);
  if (!tag.empty() && tag != "*" && !IsAsciiLetter(tag.front())) return false;
  if (tag.find_first_of(".:#") != std::string_view::npos) return false;
  rule.Tag = tag == "*" ? std::string() : LowerCaseAscii(tag);
  const std::string_view inside = part.substr(open + 1, close - open - 1);
  const size_t equals = inside.find('=');
  if (equals == std::string_view::npos) {
    rule.Name = std::string(TrimSvgBlanks(inside));
    // Zero marks a bare [name] test, which Matches answers by the attribute's presence, whatever
    // its value.
    rule.Operator = 0;
    return !rule.Name.empty();
  }
  size_t nameEnd = equals;
  rule.Operator = '=';
  // The character before '=' may be part of the operator: `lang|="en"` gives operator '|', name
  // "lang" and value "en". The test for a position above zero keeps the index valid for "=x",
  // which then fails for its empty name.
  if (equals > 0 && std::string_view("~^$*|").find(inside[equals - 1]) != std::string_view::npos) {
    rule.Operator = inside[equals - 1];
    nameEnd = equals - 1;
  }
  rule.Name = std::string(TrimSvgBlanks(inside.substr(0, nameEnd)));
  std::string_view value = TrimSvgBlanks(inside.substr(equals + 1));
  // At least two characters are needed, or a lone quote would count as both its own opening and
  // closing mark.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  rule.Value = std::string(value);
  return !rule.Name.empty();
}

bool TLumoraSvgAttributeRule::Matches(const TDOMElement& element, const std::string& tag) const {
  // `tag` must arrive in lower case, as the stored Tag is; CollectStyleText passes it so.
  if (!Tag.empty() && Tag != tag) return false;
  if (!HasSvgAttribute(&element, Name)) return false;
  if (Operator == 0) return true;
  const std::string actual = element.GetAttribute(Name);
  const std::string_view a = actual;
  switch (Operator) {
    case '=':
      return a == Value;
    case '^':
      // Every string starts with, ends with and contains the empty string, so here and in the next
      // two cases an empty value has to be refused to match nothing.
      return !Value.empty() && a.starts_with(Value);
    case '$':
      return !Value.empty() && a.ends_with(Value);
    case '*':
      return !Value.empty() && a.find(Value) != std::string_view::npos;
    case '|':
      // "en" matches "en" and "en-GB" but not "english", since the hyphen must follow directly.
      return a == Value || a.starts_with(Value + "-");
    case '~': {
      // Compares whole words between blanks: "big" is found in "a big b" but not in "bigger".
      // Blanks at the end give a word of no length, which is passed over.
      size_t at = 0;
      while (at < a.size()) {
        while (at < a.size() && IsSvgBlank(a[at])) ++at;
        const size_t start = at;
        while (at < a.size() && !IsSvgBlank(a[at])) ++at;
        if (at > start && a.substr(start, at - start) == Value) return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void TLumoraSvgStyles::MergeStyleRule(const std::string& key, std::string_view body) {
  // Bodies under one key are joined in sheet order, so the later one wins when declarations are
  // read: "fill:red" and then "fill:blue" give "fill:red;fill:blue", which ends as blue.
  auto [it, added] = CssRules.try_emplace(key, body);
  if (!added) {
    it->second += ';';
    it->second += body;
  }
}

std::string TLumoraSvgStyles::CollectStyleText(const TDOMElement* element) const {
  std::string result;
  if (!element) return result;
  if (!CssRules.empty() || !AttributeRules.empty()) {
    const std::string lowerTag = LowerCaseAscii(element->TagName);
    // Keys of the element's name; empty for a name no rule can state.
    const std::string tag = IsPlainName(lowerTag) ? "@" + lowerTag : std::string();
    auto appendRule = [&](const std::string& key) {
      // The size is tested before a body is added, so the last body taken may carry the text past
      // the limit. Once it is reached, the remaining rules are skipped, but the style attribute
      // below is still added.
      if (result.size() >= kMaxSvgElementStyleBytes) return;
      const auto it = CssRules.find(key);
      if (it != CssRules.end()) AppendStyleText(result, it->second);
    };
    // Lowest specificity first: universal, element, attribute, class, id.
    appendRule("*");
    if (!tag.empty()) appendRule(tag);
    for (const TLumoraSvgAttributeRule& rule : AttributeRules)
      if (result.size() < kMaxSvgElementStyleBytes && rule.Matches(*element, lowerTag))
        AppendStyleText(result, rule.Body);
    const std::string classes = element->GetAttributeAnsi("class");
    std::string_view rest = classes;
    while (!rest.empty() && result.size() < kMaxSvgElementStyleBytes) {
      rest = TrimLeft(rest);
      size_t end = 0;
      while (end < rest.size() && !IsSvgBlank(rest[end])) ++end;
      const std::string_view name = rest.substr(0, end);
      rest.remove_prefix(end);
      // Blanks at the end of the attribute leave an empty name, which is refused here; the loop
      // still ends because `rest` has been shortened already.
      if (!IsPlainName(name)) continue;
      const std::string key = "." + LowerCaseAscii(name);
      appendRule(key);
      // Appended behind the plain class, so that "rect.k" overrides ".k" for the same property.
      if (!tag.empty()) appendRule(tag + key);
    }
    const std::string id = element->GetAttributeAnsi("id");
    if (IsPlainName(id)) {
      appendRule("#" + id);
      if (!tag.empty()) appendRule(tag + "#" + id);
    }
  }
  // Marks of !important stay in the text: its readers rank them.
  const std::string style = element->GetAttributeAnsi("style");
  if (!style.empty()) AppendStyleText(result, style);
  return result;
}

void TLumoraSvgStyles::ParseDeclarations(std::string_view text) {
  ForEachDeclaration(text, [&](std::string name, std::string_view value, bool important) {
    // Only an unmarked declaration can be outranked, and only by a marked one; otherwise the later
    // one replaces the earlier. "fill:red !important;fill:blue" therefore stays red.
    const auto outranked = [&](const std::string& key) {
      const auto it = Declarations.find(key);
      return !important && it != Declarations.end() && it->second.Important;
    };
    if (outranked(name)) return;
    // A later shorthand sets what earlier longhands said; an !important one
    // holds its longhands as important entries without a value, so that
    // later unmarked longhands do not set them again.
    if (name == "marker") {
      for (const auto& longhand : kMarkerLonghands) {
        const std::string key(longhand.first);
        // A marked longhand survives an unmarked shorthand: after "marker-end:url(#a)
        // !important;marker:none" the end marker stays and the other two are none.
        if (outranked(key)) continue;
        if (important)
          Declarations[key] = {std::string(), true};
        else
          Declarations.erase(key);
      }
    }
    Declarations[std::move(name)] = {std::string(value), important};
  });
}

// Gives an empty text both for a missing name and for an entry without a value. Callers take
// either as not stated and go on to the shorthand or the attribute.
std::string TLumoraSvgStyles::LookupDeclaration(const std::string& name) const {
  const auto it = Declarations.find(name);
  return it == Declarations.end() ? std::string() : it->second.Value;
}

void TLumoraSvgStyles::ComputeState(TLumoraSvgState& state, const TDOMElement* element,
                                    const TLumoraSvgState& parent,
                                    const TLumoraSvgContextPaint& context) {
  // Allows the caller to pass one object as both state and parent; it then already holds the
  // inherited values.
  if (&state != &parent) state = parent;
  Declarations.clear();
  ParseDeclarations(CollectStyleText(element));
  // A declaration from a rule or the style attribute comes before the attribute of the same name,
  // which is read only when the declaration is missing or empty.
  auto property = [&](const std::string& name) {
    std::string value = LookupDeclaration(name);
    return value.empty() ? GetAttr(element, name) : value;
  };
  float number = 0;
  std::string value = property("color");
  if (value != "inherit") ParseColor(value, state.Color);
  ApplyPaint(property("fill"), state, context, state.Fill, state.HasFill, state.FillUrl);
  ApplyPaint(property("stroke"), state, context, state.Stroke, state.HasStroke, state.StrokeUrl);
  state.LineCap = KeywordValue(property("stroke-linecap"), kLineCaps, state.LineCap);
  state.LineJoin = KeywordValue(property("stroke-linejoin"), kLineJoins, state.LineJoin);
  // Opacity applies to the element as a group, so it must not be inherited: a child of a 0.5 group
  // would otherwise carry 0.5 of its own as well.
  state.Opacity = 1;
  if (TryParseNumber(property("opacity"), number)) state.Opacity = number;
  if (TryParseNumber(property("fill-opacity"), number)) state.FillOpacity = number;
  if (TryParseNumber(property("stroke-opacity"), number)) state.StrokeOpacity = number;

  // Applied before the longhands, which then overwrite the family, size, weight and style it set.
  // It is read from declarations only, not from an attribute.
  value = LookupDeclaration("font");
  if (!value.empty()) ParseFontShorthand(value, state);
  value = property("font-family");
  if (!value.empty()) state.FontFamily = NormalizeFontFamily(value);
  value = property("font-size");
  // At this point the state still holds the parent's size, or the shorthand's, and that is what a
  // relative size is measured against.
  if (!value.empty()) state.FontSize = ParseRelativeLength(value, state.FontSize);
  // After the font size, which em lengths scale with.
  const TLumoraSvgLengthBasis basis{ViewportWidth, ViewportHeight, state.FontSize};
  value = property("stroke-width");
  // The parsed number only shows that the value is usable and is then dropped; ResolveLength reads
  // the text again with its unit. Anything else keeps the inherited width.
  if (TryParseNumber(value, number))
    state.StrokeWidth = ResolveLength(value, TLumoraSvgLengthAxis::Other, basis);
  value = property("stroke-dasharray");
  if (!value.empty()) {
    const std::string_view dashes = TrimSvgBlanks(value);
    // "none" empties the array, which means a solid line, while an empty value or "inherit" keeps
    // the parent's dashes.
    if (dashes == "none") {
      state.DashArray.clear();
    } else if (dashes != "inherit") {
      state.DashArray = ResolveDashArray(dashes, basis);
    }
  }
  value = property("stroke-dashoffset");
  if (TryParseNumber(value, number))
    state.DashOffset = ResolveLength(value, TLumoraSvgLengthAxis::Other, basis);
  value = property("font-weight");
  if (value == "bold") {
    state.FontWeight = 700;
  } else if (value == "normal") {
    state.FontWeight = 400;
  } else if (TryParseNumber(value, number)) {
    state.FontWeight = RoundedWeight(number);
  }
  value = property("font-style");
  if (!value.empty()) state.Italic = value == "italic" || value == "oblique";
  value = property("letter-spacing");
  if (value == "normal") {
    state.LetterSpacing = 0;
  } else if (TryParseNumber(value, number)) {
    state.LetterSpacing = ParseRelativeLength(value, state.FontSize);
  }
  value = LowerCaseAscii(property("baseline-shift"));
  if (value == "super") {
    // Negative moves up, as y grows downwards: at font size 20, "super" gives -8 and "sub" gives
    // 4.
    state.BaselineShift = state.FontSize * -0.4f;
  } else if (value == "sub") {
    state.BaselineShift = state.FontSize * 0.2f;
  } else if (value.size() > 1 && value.back() == '%') {
    // A percentage is of the font size, and its sign is turned because a positive shift raises the
    // text: "25%" at size 20 gives -5.
    state.BaselineShift =
        -ParseLength(std::string_view(value).substr(0, value.size() - 1)) / 100 * state.FontSize;
  } else if (!value.empty() && value != "baseline") {
    state.BaselineShift = -ParseLength(value);
  }
  value = LowerCaseAscii(property("dominant-baseline"));
  if (!value.empty()) {
    state.DominantBaseline =
        KeywordValue(value, kDominantBaselines, TLumoraSvgDominantBaseline::Auto);
  }
  state.TextAnchor = KeywordValue(property("text-anchor"), kTextAnchors, state.TextAnchor);
  value = LowerCaseAscii(property("text-decoration"));
  if (!value.empty()) {
    // A stated value replaces the inherited lines instead of adding to them: "underline overline"
    // gives 1 | 2 = 3, whatever the parent had.
    state.TextDecoration = 0;
    if (value != "none") {
      if (Contains(value, "underline")) state.TextDecoration |= kSvgDecorationUnderline;
      if (Contains(value, "overline")) state.TextDecoration |= kSvgDecorationOverline;
      if (Contains(value, "line-through")) state.TextDecoration |= kSvgDecorationLineThrough;
    }
  }
  value = property("fill-rule");
  if (value == "evenodd") {
    state.FillRule = true;
  } else if (value == "nonzero") {
    state.FillRule = false;
  }
  value = LowerCaseAscii(TrimSvgBlanks(property("paint-order")));
  if (value == "normal") {
    state.PaintOrderStrokeFirst = false;
  } else if (!value.empty()) {
    const size_t stroke = value.find("stroke");
    const size_t fill = value.find("fill");
    // A part left out comes after those named, so "stroke" alone puts the stroke first. "stroke
    // fill" does so too, with positions 0 and 7, while "fill stroke" does not.
    state.PaintOrderStrokeFirst =
        stroke != std::string::npos && (fill == std::string::npos || stroke < fill);
  }
  // The shorthand is a property only, never an attribute; as a declaration
  // it outranks the longhands' attributes.
  const std::string allMarkers = LookupDeclaration("marker");
  for (const auto& [longhand, field] : kMarkerLonghands) {
    const std::string name(longhand);
    value = LookupDeclaration(name);
    // An important shorthand leaves its longhands as entries without a value, so they arrive here
    // empty and take the shorthand's text. The attribute counts only when neither is declared.
    if (value.empty()) value = allMarkers.empty() ? GetAttr(element, name) : allMarkers;
    if (!value.empty()) state.*field = value == "none" ? std::string() : value;
  }
  value = TrimSvgBlanks(property("visibility"));
  if (value == "hidden" || value == "collapse") {
    state.Visible = false;
  } else if (value == "visible") {
    state.Visible = true;
  }
  value = GetAttr(element, "space");
  if (value == "preserve") {
    state.PreserveSpace = true;
  } else if (value == "default") {
    state.PreserveSpace = false;
  }
  state.BlendMode =
      KeywordValue(property("mix-blend-mode"), kBlendModes, TLumoraSvgBlendMode::Normal);
}

std::string GetTextContent(const TDOMElement* element) {
  std::string text;
  if (!element) return text;
  // A stack of nodes still to visit, children reversed so they pop in
  // document order; no recursion, however deep the tree.
  std::vector<const TDOMNode*> pending;
  auto pushChildren = [&](const TDOMNode* node) {
    // Only the children pushed from here on are reversed; nodes further down the stack already
    // stand in the right order. Children A, B, C become C, B, A, so A is popped first.
    const size_t first = pending.size();
    for (const TDOMNode* child = node->FirstChild.get(); child; child = child->NextSibling.get()) {
      pending.push_back(child);
    }
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
  };
  // The starting element itself is not checked for a hidden tag, so asking for the text of a title
  // element gives its text.
  pushChildren(element);
  while (!pending.empty()) {
    const TDOMNode* node = pending.back();
    pending.pop_back();
    // Any node that is not text is cast to an element below, so the tree must hold no other kind
    // of node.
    if (node->NodeKind == TDOMNode::TextNode) {
      text += node->Text;
    } else if (!IsHiddenTextElement(static_cast<const TDOMElement&>(*node))) {
      pushChildren(node);
    }
  }
  return text;
}

std::string GetStyleProperty(std::string_view text, std::string_view name) {
  const std::string wanted = LowerCaseAscii(name);
  std::string result;
  bool important = false;
  ForEachDeclaration(text, [&](const std::string& declared, std::string_view value, bool marked) {
    // Ranks as ParseDeclarations does: the last match wins, except that an unmarked one cannot
    // replace a marked one.
    if (declared != wanted || (important && !marked)) return;
    result = std::string(TrimSvgBlanks(value));
    important = marked;
  });
  return result;
}

// Words before the size set style and weight, and everything behind the size is the family:
// "italic 12px Open Sans, serif" gives italic, size 12 and "Open Sans".
void ParseFontShorthand(std::string_view value, TLumoraSvgState& state) {
  bool sizeSeen = false;
  size_t i = 0;
  while (i < value.size()) {
    if (value[i] == ' ') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < value.size() && value[i] != ' ') ++i;
    // Holds at least one character, as blanks were skipped above; the call to front() below relies
    // on that.
    const std::string_view word = value.substr(start, i - start);
    if (sizeSeen) {
      // Taken from this word to the end of the value, not from the word alone, so that family
      // names with blanks stay whole.
      const std::string family = NormalizeFontFamily(TrimSvgBlanks(value.substr(start)));
      if (!family.empty()) state.FontFamily = family;
      return;
    }
    const bool hasUnit = Contains(word, "px") || Contains(word, "pt") || Contains(word, "em");
    if (word == "italic" || word == "oblique") {
      state.Italic = true;
    } else if (word == "bold" || word == "bolder") {
      state.FontWeight = 700;
    } else if (word == "lighter") {
      state.FontWeight = 300;
    } else if (word == "normal") {
      state.Italic = false;
      state.FontWeight = 400;
    } else if (IsAsciiDigit(word.front())) {
      float number = 0;
      // A unit or a slash tells a size from a weight: "12px/1.5" gives size 12 and drops the line
      // height, while "700" is a weight.
      if (hasUnit || Contains(word, "/")) {
        state.FontSize = ParseRelativeLength(word.substr(0, word.find('/')), state.FontSize);
        sizeSeen = true;
      } else if (TryParseNumber(word, number)) {
        state.FontWeight = RoundedWeight(number);
      }
    } else if (hasUnit) {
      state.FontSize = ParseRelativeLength(word, state.FontSize);
      sizeSeen = true;
    }
  }
}

std::string NormalizeFontFamily(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (char c : value) {
    // Quotes go before the cut at the comma, so "'Open Sans', serif" gives "Open Sans". Without a
    // comma the blanks around the name stay, which is why ParseFontShorthand trims its text first.
    if (c != '\'' && c != '"') text += c;
  }
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return text;
  return std::string(TrimSvgBlanks(std::string_view(text).substr(0, comma)));
}

}  // namespace lumora
