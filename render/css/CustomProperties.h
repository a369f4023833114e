// Values that only an element can finish: var() references, resolved from
// the custom properties of the element and its ancestors, and calc() with
// font- or viewport-relative units, parsed again once the element's sizes
// are known. Both work on the element's own declaration block, never on a
// style sheet's.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/css/CssToken.h"
#include "render/css/Style.h"
#include "render/css/StyleCalc.h"

namespace lumora {

class TLumoraStyledElement;
class TLumoraCustomValue;
using TLumoraCustomValueRef = std::shared_ptr<const TLumoraCustomValue>;

// The computed value of a custom property on one element: its declared
// tokens and, for each var() in them, the value it stands for (or none,
// when its fallback is taken). Values refer to the values of their var()s
// instead of copying them, and an element that inherits a property shares
// its parent's object, so references that double at every step cost a few
// tokens a step, however long the text they stand for.
class TLumoraCustomValue {
 public:
  // The size and block nesting of the tokens the value stands for; within
  // the substitution bounds for every value made.
  int64_t TokenCount() const { return FTokenCount; }
  int64_t ByteCount() const { return FByteCount; }
  int32_t Depth() const { return FDepth; }
  // The tokens this value holds itself, its var() functions included.
  const TLumoraCssTokenList& OwnTokens() const { return FTokens; }

  // Appends the tokens the value stands for, every var() replaced.
  void AppendTo(TLumoraCssTokenList& out) const;

 private:
  friend class TLumoraVarResolver;

  TLumoraCssTokenList FTokens;
  std::vector<TLumoraCustomValueRef> FReplacements;  // in the order a walk meets the var()s
  int64_t FTokenCount = 0;
  int64_t FByteCount = 0;
  int32_t FDepth = 0;
};

// What one element's custom properties compute to, filled in as var()
// references read them: a property nothing reads is never resolved.
class TLumoraCustomPropertyTable {
 public:
  enum class TState : uint8_t {
    Resolving,  // being resolved now: a reference back to it is a cycle
    Undefined,  // declared neither here nor above: a fallback applies
    Invalid,    // declared, but its references fail: a var() of it fails
    Valid,
  };
  struct TEntry {
    TState State = TState::Undefined;
    TLumoraCustomValueRef Value;  // set when Valid
    bool Declared = false;        // resolved from this element's own declaration
  };

  // Null when the property has not been resolved here.
  const TEntry* Find(int32_t id) const;
  void Set(int32_t id, TEntry entry) { FEntries[id] = std::move(entry); }
  size_t Count() const { return FEntries.size(); }
  // The tokens (nested ones counted) that the values resolved from this
  // element's own declarations hold themselves.
  int64_t OwnTokenCount() const;

 private:
  std::unordered_map<int32_t, TEntry> FEntries;
};

// The computed value of the custom property on the element: resolved on
// the first request and remembered in the element's table (and in the
// tables between it and the ancestor that declares it).
TLumoraCustomPropertyTable::TEntry ResolveCustomProperty(int32_t id, TLumoraStyledElement& element);

// Resolves every var() value of the block's ordinary properties against
// the element and dispatches the result as if it had been declared so; the
// element's custom properties are resolved only as these read them. A
// value with a var() that cannot be resolved stays as tokens, which no
// typed reader accepts.
void SubstituteVars(TLumoraStyle& style, TLumoraStyledElement& element);
// Writes the tokens with every var() replaced into result. False when a
// var() has invalid arguments, is undefined without a fallback, refers to an
// invalid custom property (one in a reference cycle among them), or the
// result grows past the bounds.
bool SubstituteAllVars(TLumoraCssTokenSpan tokens, TLumoraStyledElement& element,
                       TLumoraCssTokenList& result);
// A custom property name, then optionally "," and a valid fallback.
bool IsValidVarArguments(TLumoraCssTokenSpan arguments);
// Whether the property id names a custom property ("--" and a name).
bool IsCustomPropertyId(int32_t id);

// Parses a deferred calc() value of the property again with the context;
// anything else is left alone.
void ReparseViewportCalc(TLumoraStyle& style, int32_t id, const TLumoraCalcContext& context);
void ReparseAllViewportCalc(TLumoraStyle& style, const TLumoraCalcContext& context);

}  // namespace lumora
