// Values that only an element can finish: var() references, resolved from
// the custom properties of the element and its ancestors, and calc() with
// font- or viewport-relative units, parsed again once the element's sizes
// are known. Both work on the element's own declaration block, never on a
// style sheet's.
#pragma once

#include <cstdint>

#include "render/css/CssToken.h"
#include "render/css/Style.h"
#include "render/css/StyleCalc.h"

namespace lumora {

class TLumoraStyledElement;

// Resolves every var() value of the block against the element and
// dispatches the result as if it had been declared so. A value with a var()
// that cannot be resolved stays as tokens, which no typed reader accepts.
void SubstituteVars(TLumoraStyle& style, TLumoraStyledElement& element);
// Writes the tokens with every var() replaced into result. False when a
// var() has invalid arguments, is undefined without a fallback, is part of
// a reference cycle (the property's own id counts as the chain's start), or
// the result grows past the bounds.
bool SubstituteAllVars(int32_t id, TLumoraCssTokenSpan tokens, TLumoraStyledElement& element,
                       TLumoraCssTokenList& result);
// A custom property name, then optionally "," and a valid fallback.
bool IsValidVarArguments(TLumoraCssTokenSpan arguments);

// Parses a deferred calc() value of the property again with the context;
// anything else is left alone.
void ReparseViewportCalc(TLumoraStyle& style, int32_t id, const TLumoraCalcContext& context);
void ReparseAllViewportCalc(TLumoraStyle& style, const TLumoraCalcContext& context);

}  // namespace lumora
