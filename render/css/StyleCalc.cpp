/*
 * Folds the token list of a calc() into one pair, a pixel part and a percentage part, by recursive
 * descent. CalcToLength starts at EvalCalcSum, which reads terms, which read factors; a factor is
 * a single leaf or a nested expression that goes back to EvalCalcSum. An index passed by reference
 * walks each token list, and any false ends the whole evaluation. Leaves in relative units read
 * the shared CurrentCalcContext, so a context scope has to be open before such an expression can
 * succeed.
 */
#include "render/css/StyleCalc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/foundation/StrUtils.h"

namespace lumora {

const TLumoraCalcContext* CurrentCalcContext = nullptr;

namespace {

void SkipWhitespace(TLumoraCssTokenSpan tokens, int32_t& index) {
  while (index < tokens.Count() && tokens[index]->Kind == cssTokenWhitespace) ++index;
}

// Reports end of input past the last token, so the operator loops below stop there without a
// bounds test of their own.
TLumoraCssTokenKind KindAt(TLumoraCssTokenSpan tokens, int32_t index) {
  return index >= 0 && index < tokens.Count() ? tokens[index]->Kind : cssTokenEof;
}

// Units that convert without knowing the element.
bool AbsoluteUnitToPixels(const std::string& unit, float value, float& pixels) {
  // Units are matched in lower case only; EvalCalcLeaf lowers the token's text first.
  if (unit == "px") {
    pixels = value;
  } else if (unit == "pt") {
    // An inch is 96 pixels and 72 points, so 12pt gives 12 * 96 / 72 = 16.
    pixels = value * 96.0f / 72.0f;
  } else if (unit == "in") {
    pixels = value * 96.0f;
  } else if (unit == "cm") {
    pixels = static_cast<float>(static_cast<double>(value * 96.0f) / 2.54);
  } else if (unit == "mm") {
    pixels = static_cast<float>(static_cast<double>(value * 96.0f) / 25.4);
  } else if (unit == "pc") {
    pixels = value * 96.0f / 6.0f;
  } else {
    return false;
  }
  return true;
}

bool RelativeUnitToPixels(const std::string& unit, float value, const TLumoraCalcContext& context,
                          float& pixels) {
  float viewportMin = std::min(context.ViewportWidth, context.ViewportHeight);
  float viewportMax = std::max(context.ViewportWidth, context.ViewportHeight);
  if (unit == "em") {
    pixels = value * context.FontSize;
  } else if (unit == "rem") {
    pixels = value * context.RootFontSize;
  } else if (unit == "ex") {
    // Zero means the size is unknown, so the expression fails instead of folding the operand to 0
    // pixels.
    if (context.XHeight == 0) return false;
    pixels = value * context.XHeight;
  } else if (unit == "ch") {
    if (context.ChWidth == 0) return false;
    pixels = value * context.ChWidth;
  } else if (unit == "vw") {
    pixels = value * context.ViewportWidth / 100.0f;
  } else if (unit == "vh") {
    pixels = value * context.ViewportHeight / 100.0f;
  } else if (unit == "vmin") {
    // In an 800 by 600 viewport 10vmin is 60 pixels and 10vmax is 80.
    pixels = value * viewportMin / 100.0f;
  } else if (unit == "vmax") {
    pixels = value * viewportMax / 100.0f;
  } else {
    return false;
  }
  return true;
}

// Any other function reaches EvalCalcLeaf, whose default case refuses it.
bool IsNestedExpression(const TLumoraCssToken* token) {
  return token->Kind == cssTokenParenBlock ||
         (token->Kind == cssTokenFunction && SameTextAscii(token->Text, "calc"));
}

// A plain number sits in Pixels, so it can scale both parts from either side: 2 * 50% takes the
// second branch and 50% * 2 the third, and both give 100 percent.
void Multiply(TLumoraCalcPair& left, const TLumoraCalcPair& right) {
  if (left.Percent == 0 && right.Percent == 0) {
    left.Pixels *= right.Pixels;
  } else if (left.Percent == 0) {
    float factor = left.Pixels;
    left = {right.Pixels * factor, right.Percent * factor};
  } else {
    left = {left.Pixels * right.Pixels, left.Percent * right.Pixels};
  }
}

bool Divide(TLumoraCalcPair& left, const TLumoraCalcPair& right) {
  // The divisor must be a non-zero pair without a percentage part.
  if (right.Pixels == 0 || right.Percent != 0) return false;
  left = {left.Pixels / right.Pixels, left.Percent / right.Pixels};
  return true;
}

}  // namespace

bool EvalCalcLeaf(const TLumoraCssToken* token, TLumoraCalcPair& result) {
  result = TLumoraCalcPair();
  if (!token) return false;
  switch (token->Kind) {
    case cssTokenNumber:
      result.Pixels = token->Value;
      return true;
    case cssTokenPercentage:
      result.Percent = token->Value;
      return true;
    case cssTokenDimension: {
      std::string unit = LowerCaseAscii(token->Text);
      // Absolute units come first because they need no context; a relative unit fails while
      // CurrentCalcContext is null.
      if (AbsoluteUnitToPixels(unit, token->Value, result.Pixels)) return true;
      return CurrentCalcContext &&
             RelativeUnitToPixels(unit, token->Value, *CurrentCalcContext, result.Pixels);
    }
    default:
      return false;
  }
}

bool EvalCalcFactor(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCalcPair& result) {
  SkipWhitespace(tokens, index);
  if (index < 0 || index >= tokens.Count()) return false;
  const TLumoraCssToken* token = tokens[index];
  if (IsNestedExpression(token)) {
    // The nested list gets an index of its own; the outer one then steps over the nested
    // expression as one token.
    int32_t inner = 0;
    if (!EvalCalcSum(*token->Children, inner, result)) return false;
  } else if (!EvalCalcLeaf(token, result)) {
    return false;
  }
  ++index;
  return true;
}

// Works from left to right into result: 100px / 4 * 2 becomes 25 and then 50.
bool EvalCalcTerm(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCalcPair& result) {
  if (!EvalCalcFactor(tokens, index, result)) return false;
  for (;;) {
    SkipWhitespace(tokens, index);
    TLumoraCssTokenKind op = KindAt(tokens, index);
    if (op != '*' && op != '/') return true;
    ++index;
    TLumoraCalcPair right;
    if (!EvalCalcFactor(tokens, index, right)) return false;
    if (op == '*')
      Multiply(result, right);
    else if (!Divide(result, right))
      return false;
  }
}

bool EvalCalcSum(TLumoraCssTokenSpan tokens, int32_t& index, TLumoraCalcPair& result) {
  if (!EvalCalcTerm(tokens, index, result)) return false;
  for (;;) {
    SkipWhitespace(tokens, index);
    TLumoraCssTokenKind op = KindAt(tokens, index);
    if (op != '+' && op != '-') return true;
    ++index;
    TLumoraCalcPair right;
    // The right operand is a whole term, which is what makes * and / bind tighter: 10px + 2 * 5px
    // adds 10 to 10.
    if (!EvalCalcTerm(tokens, index, right)) return false;
    if (op == '+') {
      result.Pixels += right.Pixels;
      result.Percent += right.Percent;
    } else {
      result.Pixels -= right.Pixels;
      result.Percent -= right.Percent;
    }
  }
}

// Writes length only on success. For 100% - 2 * 8px the pair ends as Pixels -16 and Percent 100.
bool CalcToLength(const TLumoraCssTokenList* arguments, TLumoraCssLength& length) {
  if (!arguments || arguments->Empty()) return false;
  int32_t index = 0;
  TLumoraCalcPair pair;
  if (!EvalCalcSum(*arguments, index, pair)) return false;
  // Huge operands can overflow to infinity or NaN; such a value is refused
  // rather than handed on to layout.
  if (!std::isfinite(pair.Pixels) || !std::isfinite(pair.Percent)) return false;
  length = TLumoraCssLength::CreateCalc(pair.Pixels, pair.Percent);
  return true;
}

}  // namespace lumora
