// The reduced calc() of the engine: an expression folds into a pixel part
// plus a percentage part. Font- and viewport-relative units need a context,
// which exists only while a deferred value is parsed again for one element.
#pragma once

#include <cstdint>

#include "render/css/CssToken.h"
#include "render/foundation/CssLength.h"

namespace lumora {

// Pixel sizes that relative units resolve against, all in CSS pixels.
struct TLumoraCalcContext {
  float FontSize = 0;        // pixels per em
  float RootFontSize = 0;    // pixels per rem
  float XHeight = 0;         // pixels per ex; 0 when unknown
  float ChWidth = 0;         // pixels per ch; 0 when unknown
  float ViewportWidth = 0;   // what 100vw stands for
  float ViewportHeight = 0;  // what 100vh stands for
};

// Null except while a deferred value is parsed again; set it through
// TLumoraCalcContextScope so it is reset whatever happens.
extern const TLumoraCalcContext* CurrentCalcContext;

class TLumoraCalcContextScope {
 public:
  explicit TLumoraCalcContextScope(const TLumoraCalcContext& context) {
    CurrentCalcContext = &context;
  }
  ~TLumoraCalcContextScope() { CurrentCalcContext = nullptr; }
  TLumoraCalcContextScope(const TLumoraCalcContextScope&) = delete;
  TLumoraCalcContextScope& operator=(const TLumoraCalcContextScope&) = delete;
};

// A calc() value: pixels plus percent (50 means 50 %).
struct TLumoraCalcPair {
  float Pixels = 0;
  float Percent = 0;
};

bool EvalCalcLeaf(const TLumoraCssToken* token, TLumoraCalcPair& result);
// The index moves past what was read; a sum stops at the first token after
// a term that is neither "+" nor "-", and what follows is ignored.
bool EvalCalcFactor(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCalcPair& result);
bool EvalCalcTerm(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCalcPair& result);
bool EvalCalcSum(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCalcPair& result);
// Evaluates the arguments of a calc(); no list or an empty one fails.
bool CalcToLength(const TLumoraCssTokenList* arguments, TLumoraCssLength& length);

}  // namespace lumora
