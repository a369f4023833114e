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

using TEntry = TLumoraCustomPropertyTable::TEntry;
using TState = TLumoraCustomPropertyTable::TState;

bool IsVarFunction(const TLumoraCssToken& token) {
  return token.Kind == cssTokenFunction && SameAsLowerAscii(token.Text, "var");
}

// The text a copy of the token holds: its source, which mostly holds its
// text too.
int64_t TokenBytes(const TLumoraCssToken& token) {
  return static_cast<int64_t>(std::max(token.Text.size(), token.Source.size()));
}

int64_t CountTokensDeep(TLumoraCssTokenSpan tokens) {
  int64_t count = 0;
  for (const TLumoraCssToken* token : tokens)
    count += 1 + (token->Children ? CountTokensDeep(*token->Children) : 0);
  return count;
}

// Writes the tokens with each var() replaced as planned: by the value in
// its turn, or by its fallback when that turn holds none.
void WriteTokens(TLumoraCssTokenSpan tokens, const std::vector<TLumoraCustomValueRef>& replacements,
                 size_t& turn, TLumoraCssTokenList& out) {
  for (const TLumoraCssToken* token : tokens) {
    if (IsVarFunction(*token)) {
      const TLumoraCustomValueRef& value = replacements[turn++];
      if (value)
        value->AppendTo(out);
      else
        WriteTokens(TLumoraCssTokenSpan(*token->Children).Sub(2), replacements, turn, out);
      continue;
    }
    if (token->Children) {
      TLumoraCssToken block(token->Kind, token->Value, token->IsNumberType, token->Text);
      WriteTokens(*token->Children, replacements, turn, *block.Children);
      out.Add(std::move(block));
      continue;
    }
    // Views the source's text where the result can keep it alive.
    const bool sharing = !tokens.TextRef() || out.ShareText(*tokens.TextRef());
    out.Add(sharing ? token->CopyViewing() : token->Clone());
  }
}

}  // namespace

// Plans the substitution of one token list for one element: which value or
// fallback each var() takes, and the size of the result, which must stay
// within the bounds. Nesting counts the expansions and blocks open above,
// as a value's text would nest if it were copied out.
class TLumoraVarResolver {
 public:
  explicit TLumoraVarResolver(int nesting) : FNesting(nesting) {}

  bool Plan(TLumoraCssTokenSpan tokens, TLumoraStyledElement& element, int32_t blockDepth) {
    if (FNesting >= kMaxCssNesting) return false;
    ++FNesting;
    const bool ok = PlanAll(tokens, element, blockDepth);
    --FNesting;
    return ok;
  }

  static TEntry Resolve(int32_t id, TLumoraStyledElement& element, int nesting);

  std::vector<TLumoraCustomValueRef> Replacements;
  int64_t Tokens = 0;
  int64_t Bytes = 0;
  int32_t Depth = 0;

 private:
  bool PlanAll(TLumoraCssTokenSpan tokens, TLumoraStyledElement& element, int32_t blockDepth) {
    for (const TLumoraCssToken* token : tokens) {
      if (IsVarFunction(*token)) {
        if (!PlanVar(*token, element, blockDepth)) return false;
      } else {
        ++Tokens;
        Bytes += TokenBytes(*token);
        if (token->Children) {
          if (blockDepth >= kMaxCssNesting) return false;
          Depth = std::max(Depth, blockDepth + 1);
          if (!Plan(*token->Children, element, blockDepth + 1)) return false;
        }
      }
      if (Tokens > kMaxVarSubstitutionTokens || Bytes > kMaxVarSubstitutionBytes) return false;
    }
    return true;
  }

  bool PlanVar(const TLumoraCssToken& var, TLumoraStyledElement& element, int32_t blockDepth) {
    const TLumoraCssTokenSpan arguments(*var.Children);
    if (!IsValidVarArguments(arguments)) return false;
    // A name never interned is declared nowhere; asking must not grow the
    // table of names.
    const int32_t name = FindStringId(CssTokenLowerText(arguments[0]));
    const TEntry entry =
        name >= 0 ? Resolve(name, element, FNesting + 1) : TEntry{TState::Undefined, nullptr};
    if (entry.State == TState::Valid) {
      const TLumoraCustomValue& value = *entry.Value;
      if (blockDepth + value.Depth() > kMaxCssNesting) return false;
      Tokens += value.TokenCount();
      Bytes += value.ByteCount();
      Depth = std::max(Depth, blockDepth + value.Depth());
      Replacements.push_back(entry.Value);
      return true;
    }
    if (entry.State != TState::Undefined || arguments.Count() < 2) return false;
    Replacements.push_back(nullptr);
    return Plan(arguments.Sub(2), element, blockDepth);
  }

  static TEntry ResolveDeclared(int32_t id, TLumoraStyledElement& element,
                                const TLumoraCssTokenList& declared, int nesting);

  int FNesting;
};

TEntry TLumoraVarResolver::Resolve(int32_t id, TLumoraStyledElement& element, int nesting) {
  // Up to the nearest element that knows the answer or declares the
  // property; the elements passed on the way remember the answer too, so
  // their other descendants stop there.
  std::vector<TLumoraStyledElement*> passed;
  TEntry found;
  for (TLumoraStyledElement* at = &element; at; at = at->GetStyledParent()) {
    if (const TEntry* known = at->GetCustomPropertyTable().Find(id)) {
      found = *known;
      // Only the element being resolved can be resolving: a cycle.
      if (found.State == TState::Resolving) return TEntry{TState::Invalid, nullptr};
      break;
    }
    const TLumoraPropertyValue& declared = at->GetStyle().GetProperty(id);
    if (declared.Kind == pvTokens && declared.Tokens) {
      found = ResolveDeclared(id, *at, *declared.Tokens, nesting);
      break;
    }
    passed.push_back(at);
  }
  found.Declared = false;
  for (TLumoraStyledElement* at : passed) at->GetCustomPropertyTable().Set(id, found);
  return found;
}

TEntry TLumoraVarResolver::ResolveDeclared(int32_t id, TLumoraStyledElement& element,
                                           const TLumoraCssTokenList& declared, int nesting) {
  TLumoraCustomPropertyTable& table = element.GetCustomPropertyTable();
  table.Set(id, TEntry{TState::Resolving, nullptr});
  // The value keeps its own copy (viewing the same text), as the block may
  // be rebuilt while inheriting elements still share the value.
  auto value = std::make_shared<TLumoraCustomValue>();
  CloneCssTokens(declared, value->FTokens);
  TLumoraVarResolver plan(nesting);
  TEntry entry{TState::Invalid, nullptr, true};
  if (plan.Plan(value->FTokens, element, 0)) {
    value->FReplacements = std::move(plan.Replacements);
    value->FTokenCount = plan.Tokens;
    value->FByteCount = plan.Bytes;
    value->FDepth = plan.Depth;
    entry = TEntry{TState::Valid, std::move(value), true};
  }
  table.Set(id, entry);
  return entry;
}

void TLumoraCustomValue::AppendTo(TLumoraCssTokenList& out) const {
  size_t turn = 0;
  WriteTokens(FTokens, FReplacements, turn, out);
}

const TLumoraCustomPropertyTable::TEntry* TLumoraCustomPropertyTable::Find(int32_t id) const {
  auto found = FEntries.find(id);
  return found == FEntries.end() ? nullptr : &found->second;
}

int64_t TLumoraCustomPropertyTable::OwnTokenCount() const {
  int64_t count = 0;
  for (const auto& [id, entry] : FEntries)
    if (entry.Declared && entry.Value) count += CountTokensDeep(entry.Value->OwnTokens());
  return count;
}

TEntry ResolveCustomProperty(int32_t id, TLumoraStyledElement& element) {
  return TLumoraVarResolver::Resolve(id, element, 0);
}

bool IsValidVarArguments(TLumoraCssTokenSpan arguments) {
  if (arguments.Empty()) return false;
  const std::string name = CssTokenLowerText(arguments[0]);
  if (name.size() < 3 || name[0] != '-' || name[1] != '-') return false;
  if (arguments.Count() >= 2 && arguments[1]->Kind != ',') return false;
  return arguments.Count() < 3 || CssTokensValidFrom(arguments, 2);
}

bool IsCustomPropertyId(int32_t id) {
  const std::string_view name = StringIdToStr(id);
  return name.size() >= 3 && name[0] == '-' && name[1] == '-';
}

bool SubstituteAllVars(TLumoraCssTokenSpan tokens, TLumoraStyledElement& element,
                       TLumoraCssTokenList& result) {
  TLumoraVarResolver plan(0);
  if (!plan.Plan(tokens, element, 0)) return false;
  size_t turn = 0;
  WriteTokens(tokens, plan.Replacements, turn, result);
  return true;
}

void SubstituteVars(TLumoraStyle& style, TLumoraStyledElement& element) {
  // Most blocks hold no var(): they are not copied for the pass below.
  const auto& entries = style.Entries();
  if (std::none_of(entries.begin(), entries.end(), [](const TLumoraStyle::TEntry& entry) {
        return entry.Value().HasVar;
      }))
    return;
  // Properties that the pass stores are not visited.
  for (int32_t id : style.PropertyIds()) {
    const TLumoraPropertyValue& value = style.GetProperty(id);
    if (value.Kind != pvTokens || !value.HasVar || !value.Tokens) continue;
    // Custom properties are resolved when a var() reads them.
    if (IsCustomPropertyId(id)) continue;
    TLumoraCssTokenList result;
    if (!SubstituteAllVars(*value.Tokens, element, result)) continue;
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
