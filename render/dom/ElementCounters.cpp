/*
 * Stores CSS counter values per element and turns them into text. The values sit in state records
 * in a map on the document, reached by element, and a record is made on the first write.
 * ApplyCounterProperties feeds them from a style's reset or increment list unless a freeze is
 * active on the thread. Reading one counter climbs from the element through its ancestors, while
 * the joined text of nested counters also asks at each level for an earlier sibling, through a
 * scope cache kept on the parent. ResetCounter and ClearCounters keep that cache in step, so
 * counters should be added and removed through them.
 */
#include "render/dom/ElementCounters.h"

#include <algorithm>
#include <limits>

#include "render/dom/CounterScopes.h"
#include "render/dom/Document.h"
#include "render/dom/ElBeforeAfter.h"
#include "render/dom/Element.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/ListMarkers.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/foundation/StyleTables.h"

namespace lumora {

namespace {

// A count rather than a flag, so freezes may nest: the inner one ending leaves the outer in force.
// It is per thread, so a freeze holds back only work on the thread that made it.
thread_local int FreezeCount = 0;

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

TLumoraCounterFreeze::TLumoraCounterFreeze() { ++FreezeCount; }
TLumoraCounterFreeze::~TLumoraCounterFreeze() { --FreezeCount; }
bool TLumoraCounterFreeze::Active() { return FreezeCount > 0; }

// An empty word or a lone sign gives no value. The sum is built in 64 bits and capped at 2^32, so
// "-99999999999" stops at 4294967296, is negated, and saturates to -2147483648.
std::optional<int32_t> ParseCounterInteger(std::string_view word) {
  size_t at = 0;
  bool negative = false;
  if (at < word.size() && (word[at] == '+' || word[at] == '-')) negative = word[at++] == '-';
  if (at == word.size()) return std::nullopt;
  int64_t value = 0;
  for (; at < word.size(); ++at) {
    if (!IsAsciiDigit(word[at])) return std::nullopt;
    // Past the 32-bit range every further digit only keeps it saturated.
    value = std::min<int64_t>(value * 10 + (word[at] - '0'), int64_t{1} << 32);
  }
  return Saturate(negative ? -value : value);
}

bool TLumoraElement::IsGenerated() const {
  int32_t tag = GetTag();
  return tag == psid__tag_before || tag == psid__tag_after;
}

// An empty or unknown style name leaves -1 and falls back to decimal. A known name's place in the
// keyword list is cast straight to the enum, so the two must keep the same order.
std::string TLumoraElement::FormatCounter(int32_t value, std::string_view styleName) {
  const int32_t styleType =
      styleName.empty()
          ? -1
          : IndexInDelimitedList(styleName, PropertyKeywordList(psid_list_style_type), -1, ';');
  if (styleType < 0) return FormatListNumber(value, TLumoraListStyleType::Decimal);
  return FormatListNumber(value, static_cast<TLumoraListStyleType>(styleType));
}

// The flag spares elements without counters the map look-up. It is set only where the record is
// made, after the document was found present.
TLumoraCounterState* TLumoraElement::CounterState() const {
  if (!HoldsCounterState) return nullptr;
  auto found = Document->CounterStates().find(this);
  return found == Document->CounterStates().end() ? nullptr : &found->second;
}

TLumoraCounterState* TLumoraElement::MakeCounterState() {
  if (!Document) return nullptr;
  HoldsCounterState = 1;
  return &Document->CounterStates()[this];
}

// Sets the counter on this element itself, replacing an earlier value. Only a newly added counter
// is reported to the parent's scope cache, since a changed value leaves the set of holders as it
// was.
void TLumoraElement::ResetCounter(int32_t counterId, int32_t value) {
  TLumoraCounterState* state = MakeCounterState();
  if (!state) return;
  auto [slot, added] = state->Own.try_emplace(counterId, value);
  if (!added) {
    slot->second = value;
  } else if (TLumoraCounterState* parentState = Parent ? Parent->CounterState() : nullptr;
             parentState && parentState->ChildScopes) {
    parentState->ChildScopes->HolderAdded(Parent->Children, this, counterId);
  }
}

void TLumoraElement::DropChildCounterScopes() {
  if (TLumoraCounterState* state = CounterState()) state->ChildScopes.reset();
}

// The element may be remembered as a holder in the parent's cache, so that cache is dropped and
// built afresh at the next GetCountersText. Its own ChildScopes stays, as it speaks of the
// children's counters.
void TLumoraElement::ClearCounters() {
  if (TLumoraCounterState* state = CounterState()) state->Own.clear();
  if (Parent) Parent->DropChildCounterScopes();
}

// The nearest holder wins, starting with the element itself; siblings are not looked at. On
// failure owner is null and value is 0, so callers may use value either way.
bool TLumoraElement::FindCounter(int32_t counterId, TLumoraElement*& owner, int32_t& value) const {
  for (const TLumoraElement* element = this; element; element = element->Parent) {
    const TLumoraCounterMap* counters = element->GetCounters();
    if (!counters) continue;
    auto found = counters->find(counterId);
    if (found == counters->end()) continue;
    owner = const_cast<TLumoraElement*>(element);
    value = found->second;
    return true;
  }
  owner = nullptr;
  value = 0;
  return false;
}

// Changes the counter where it was found, which may be on a distant ancestor. The sum is made in
// 64 bits and saturated, so 2147483647 plus 1 stays 2147483647.
void TLumoraElement::IncrementCounter(int32_t counterId, int32_t amount) {
  TLumoraElement* owner;
  int32_t value;
  if (FindCounter(counterId, owner, value)) {
    owner->CounterState()->Own[counterId] = Saturate(int64_t{value} + amount);
    return;
  }
  // Out of scope: the counter is made one level up, where the following
  // siblings find it.
  TLumoraElement* target = IsGenerated() ? Parent : this;
  if (!target) return;
  if (target->Parent) target = target->Parent;
  target->ResetCounter(counterId, amount);
}

std::string TLumoraElement::GetCounterText(std::string_view name,
                                           std::string_view styleName) const {
  // A name never interned names no counter: look-ups must not grow the table.
  int32_t id = FindStringId(name);
  TLumoraElement* owner;
  int32_t value = 0;
  if (id >= 0) FindCounter(id, owner, value);
  return FormatCounter(value, styleName);
}

// Needs the name and the separator; fewer arguments give an empty string. An unknown name still
// gives a formatted 0, as no level yields a value.
std::string TLumoraElement::GetCountersText(const std::vector<std::string>& arguments) const {
  if (arguments.size() < 2) return std::string();
  int32_t id = FindStringId(arguments[0]);
  std::string separator = TrimChars(arguments[1], "\"'");
  std::string styleName = arguments.size() > 2 ? TrimChars(arguments[2], " \n\r\t\f") : "";
  auto valueOn = [id](const TLumoraElement* element, int32_t& value) {
    const TLumoraCounterMap* counters = element->GetCounters();
    if (id < 0 || !counters) return false;
    auto found = counters->find(id);
    if (found == counters->end()) return false;
    value = found->second;
    return true;
  };
  std::vector<std::string> collected;  // innermost first
  // Each level adds at most one value: the element's own, or else that of the holder the parent's
  // cache names among the children before it.
  for (const TLumoraElement* element = this; element; element = element->Parent) {
    int32_t value;
    if (valueOn(element, value)) {
      collected.push_back(FormatCounter(value, styleName));
      continue;
    }
    TLumoraElement* parent = element->Parent;
    if (id < 0 || !parent) continue;
    // Remembered on the parent: every sibling asks in turn, and walking back
    // over the ones before it each time would be quadratic.
    TLumoraCounterState* parentState = parent->MakeCounterState();
    if (!parentState) continue;
    std::unique_ptr<TLumoraCounterScopes>& scopes = parentState->ChildScopes;
    if (!scopes) scopes = std::make_unique<TLumoraCounterScopes>();
    const TLumoraElement* holder = scopes->HolderBefore(parent->Children, element, id);
    if (holder && valueOn(holder, value)) collected.push_back(FormatCounter(value, styleName));
  }
  if (collected.empty()) return FormatCounter(0, styleName);
  std::string text;
  // Collected from the inside out but written from the outside in: 2 then 1 with the separator "."
  // becomes "1.2".
  for (auto piece = collected.rbegin(); piece != collected.rend(); ++piece) {
    if (piece != collected.rbegin()) text += separator;
    text += *piece;
  }
  return text;
}

// In document order, ending before this element; an element without a parent has none.
TLumoraElementList TLumoraElement::GetPrecedingSiblings() const {
  TLumoraElementList siblings;
  if (!Parent) return siblings;
  for (TLumoraElement* sibling : Parent->Children) {
    if (sibling == this) break;
    siblings.push_back(sibling);
  }
  return siblings;
}

TLumoraElement* TLumoraElement::CreatePseudoElement(bool isBefore) {
  // Without a document nothing could own the new element.
  if (!Document) return nullptr;
  // The document takes ownership first, then the child list gets only the pointer. The before
  // element must come ahead of existing children, while into an empty list both kinds are simply
  // appended.
  TLumoraElement* element = Document->AddElement(CreateGeneratedElement(Document, isBefore));
  // Room for both generated children at once, rather than growing the list
  // once for each.
  if (Children.size() == Children.capacity()) Children.reserve(Children.size() + 2);
  if (isBefore && !Children.empty())
    InsertChildBefore(element, Children.front());
  else
    AppendChild(element);
  return element;
}

void TLumoraHtmlTag::ApplyCounterProperties(const TLumoraStyle& style) {
  if (TLumoraCounterFreeze::Active()) return;
  bool reset = true;
  const TLumoraPropertyValue* value = &style.GetProperty(psid_counter_reset);
  if (value->Kind != pvStringList || !value->StrList) {
    reset = false;
    value = &style.GetProperty(psid_counter_increment);
    if (value->Kind != pvStringList || !value->StrList) return;
  }
  const TLumoraStringList& words = *value->StrList;
  for (size_t i = 0; i < words.size(); ++i) {
    int32_t id = StrToStringId(words[i]);
    int32_t amount = reset ? 0 : 1;
    if (i + 1 < words.size()) {
      // A number belongs to the name ahead of it and is skipped as a name itself. The list "a 2 b"
      // resets a to 2 and b to 0, or increments a by 2 and b by 1.
      if (std::optional<int32_t> number = ParseCounterInteger(words[i + 1])) {
        amount = *number;
        ++i;
      }
    }
    if (reset)
      ResetCounter(id, amount);
    else
      IncrementCounter(id, amount);
  }
}

}  // namespace lumora
