#include "render/css/CustomProperties.h"

#include <algorithm>
#include <string>
#include <vector>

#include "render/css/ComputeStyle.h"
#include "render/css/CssParser.h"
#include "render/css/StyleValueParsers.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

// One substitution of one property's value. The chain holds the custom
// properties being expanded right now, so a name used twice side by side
// is fine while a name inside its own expansion is a cycle.
class TSubstitution {
 public:
  TSubstitution(int32_t id, TLumoraStyledElement& element) : FElement(element), FChain{id} {}

  bool Append(TLumoraCssTokenSpan input, TLumoraCssTokenList& out) {
    // Expansions and blocks nest; the result never nests deeper than the
    // parser allows, so its recursive readers stay bounded too.
    if (FDepth >= kMaxCssNesting) return false;
    ++FDepth;
    bool ok = AppendAll(input, out);
    --FDepth;
    return ok;
  }

 private:
  bool AppendAll(TLumoraCssTokenSpan input, TLumoraCssTokenList& out) {
    for (const TLumoraCssToken* token : input) {
      if (token->Kind == cssTokenFunction && SameAsLowerAscii(token->Text, "var")) {
        if (!AppendVar(*token, out)) return false;
        continue;
      }
      if (!Count()) return false;
      if (!token->Children) {
        out.Add(token->Clone());
        continue;
      }
      TLumoraCssToken block(token->Kind, token->Value, token->IsNumberType, token->Text);
      if (!Append(*token->Children, *block.Children)) return false;
      out.Add(std::move(block));
    }
    return true;
  }

  bool AppendVar(const TLumoraCssToken& var, TLumoraCssTokenList& out) {
    TLumoraCssTokenSpan arguments(*var.Children);
    if (!IsValidVarArguments(arguments)) return false;
    const int32_t name = StrToStringId(CssTokenLowerText(arguments[0]));
    if (std::find(FChain.begin(), FChain.end(), name) != FChain.end()) return false;
    const TLumoraCssTokenList* definition = nullptr;
    if (FElement.GetCustomProperty(name, definition) && definition) {
      FChain.push_back(name);
      bool ok = Append(*definition, out);
      FChain.pop_back();
      return ok;
    }
    if (arguments.Count() < 2) return false;
    return Append(arguments.Sub(2), out);
  }

  bool Count() { return ++FTokens <= kMaxVarSubstitutionTokens; }

  TLumoraStyledElement& FElement;
  std::vector<int32_t> FChain;
  int32_t FTokens = 0;
  int FDepth = 0;
};

}  // namespace

bool IsValidVarArguments(TLumoraCssTokenSpan arguments) {
  if (arguments.Empty()) return false;
  const std::string name = CssTokenLowerText(arguments[0]);
  if (name.size() < 3 || name[0] != '-' || name[1] != '-') return false;
  if (arguments.Count() >= 2 && arguments[1]->Kind != ',') return false;
  return arguments.Count() < 3 || CssTokensValidFrom(arguments, 2);
}

bool SubstituteAllVars(int32_t id, TLumoraCssTokenSpan tokens, TLumoraStyledElement& element,
                       TLumoraCssTokenList& result) {
  TSubstitution substitution(id, element);
  return substitution.Append(tokens, result);
}

void SubstituteVars(TLumoraStyle& style, TLumoraStyledElement& element) {
  // Properties that the pass stores are not visited.
  for (int32_t id : style.PropertyIds()) {
    const TLumoraPropertyValue& value = style.GetProperty(id);
    if (value.Kind != pvTokens || !value.HasVar || !value.Tokens) continue;
    TLumoraCssTokenList result;
    if (!SubstituteAllVars(id, *value.Tokens, element, result)) continue;
    // The dispatch may replace the value read above.
    const bool important = value.Important;
    style.AddParsedProperty(id, result, std::string(), important);
  }
}

void ReparseViewportCalc(TLumoraStyle& style, int32_t id, const TLumoraCalcContext& context) {
  const TLumoraPropertyValue& value = style.GetProperty(id);
  if (value.Kind != pvTokens || !value.ViewportCalc || !value.Tokens) return;
  TLumoraCalcContextScope scope(context);
  // The dispatcher reads a copy when the tokens are the block's own.
  style.AddParsedProperty(id, *value.Tokens, std::string(), value.Important);
}

void ReparseAllViewportCalc(TLumoraStyle& style, const TLumoraCalcContext& context) {
  for (int32_t id : style.PropertyIds()) ReparseViewportCalc(style, id, context);
}

}  // namespace lumora
