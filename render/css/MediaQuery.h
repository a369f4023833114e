// Media queries (Media Queries Level 4 grammar, eleven features) parsed into
// a small tree and evaluated with three-valued logic against the media
// environment the document passes in. A sheet holds them by the thousand,
// so their parts come from the CSS object pool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssObjectPool.h"
#include "render/css/CssToken.h"
#include "render/foundation/Types.h"

namespace lumora {

enum TLumoraTriState : uint8_t { tsFalse = 0, tsTrue = 1, tsUnknown = 2 };

TLumoraTriState TriNot(TLumoraTriState a);
TLumoraTriState TriAnd(TLumoraTriState a, TLumoraTriState b);
TLumoraTriState TriOr(TLumoraTriState a, TLumoraTriState b);

using TMfComparison = int32_t;
inline constexpr TMfComparison mfcLess = '<';
inline constexpr TMfComparison mfcEqual = '=';
inline constexpr TMfComparison mfcGreater = '>';
inline constexpr TMfComparison mfcLessEqual = 1;
inline constexpr TMfComparison mfcGreaterEqual = 2;
// Only the boolean context produces it.
inline constexpr TMfComparison mfcNotEqual = 3;

// "=", "<=" and ">=" treat values less than 1e-5 apart as equal.
bool CompareMfValue(float a, TMfComparison op, float b);
TMfComparison FlipMfComparison(TMfComparison op);

enum TMfKind : uint8_t { mfkRange = 0, mfkDiscrete = 1 };
enum TMfValueType : uint8_t {
  mfvLength = 0,
  mfvRatio = 1,
  mfvResolution = 2,
  mfvInteger = 3,
  mfvKeyword = 4
};

struct TMfInfo {
  TMfKind Kind = mfkRange;
  TMfValueType ValueType = mfvLength;
  std::vector<int32_t> Keywords;
  // False only in the cleared record of a failed lookup.
  bool Valid = false;
};

// The table entry of a lower-case feature name, or a cleared record.
const TMfInfo& GetMfInfo(std::string_view name);

// One parsed feature value token.
struct TMfVal {
  TLumoraCssTokenKind Kind = 0;  // 0: no value
  float Value = 0;
  bool IsNumberType = true;
  std::string Unit;
  std::string Text;
};

// Converts to the feature's canonical unit (px, dpi, ratio, number, keyword
// id); the result is left in val.Value.
bool ConvertMfValue(const TMfInfo& info, TMfVal& val, const TMfVal& denominator);

class TLumoraMediaFeature {
 public:
  LUMORA_CSS_POOLED_OBJECT
  // One-sided (Op2 0): x Op1 Value1. Two-sided: Value1 Op1 x and x Op2 Value2.
  bool Test(float x) const;
  bool Evaluate(const TLumoraMediaFeatures& features) const;

  // Lower case, without "min-"/"max-"; always a name of the feature table.
  std::string Name;
  float Value1 = 0;
  float Value2 = 0;
  TMfComparison Op1 = 0;
  TMfComparison Op2 = 0;
};

class TLumoraMediaCondition;

enum TLumoraMediaInParensKind : uint8_t {
  mipFeature = 0,
  mipCondition = 1,
  // Acceptable content that means nothing here; evaluates as unknown.
  mipGeneralEnclosed = 2,
};

class TLumoraMediaInParens {
 public:
  LUMORA_CSS_POOLED_OBJECT
  explicit TLumoraMediaInParens(TLumoraMediaInParensKind kind);
  ~TLumoraMediaInParens();
  TLumoraTriState Evaluate(const TLumoraMediaFeatures& features) const;

  TLumoraMediaInParensKind Kind;
  std::unique_ptr<TLumoraMediaFeature> Feature;
  std::unique_ptr<TLumoraMediaCondition> Condition;
};

class TLumoraMediaCondition {
 public:
  LUMORA_CSS_POOLED_OBJECT
  TLumoraMediaCondition();
  TLumoraTriState Evaluate(const TLumoraMediaFeatures& features) const;

  // The string id of "and" (also a single item), "or" or "not" (one item).
  int32_t Op;
  std::vector<std::unique_ptr<TLumoraMediaInParens>> Items;
};

class TLumoraMediaQuery {
 public:
  LUMORA_CSS_POOLED_OBJECT
  TLumoraTriState Evaluate(const TLumoraMediaFeatures& features) const;

  // A fresh query is "not all", which never matches.
  bool Negated = true;
  // 1-based position in MediaTypeNames; 0 for an unknown type.
  int32_t MediaType = 1;
  std::unique_ptr<TLumoraMediaCondition> Condition;
};

class TLumoraMediaQueryList {
 public:
  LUMORA_CSS_POOLED_OBJECT
  // An empty list matches; unknown counts as false here.
  bool Evaluate(const TLumoraMediaFeatures& features) const;
  bool IsEmpty() const { return Queries.empty(); }

  std::vector<std::unique_ptr<TLumoraMediaQuery>> Queries;
};

using TLumoraMediaQueryListRef = std::shared_ptr<const TLumoraMediaQueryList>;

// The AND of several query lists, e.g. those of nested @media rules, which
// share the lists of the rules around them.
class TLumoraMediaQueryListList {
 public:
  TLumoraMediaQueryListList() = default;
  TLumoraMediaQueryListList(const TLumoraMediaQueryListList&) = delete;
  TLumoraMediaQueryListList& operator=(const TLumoraMediaQueryListList&) = delete;

  void Add(TLumoraMediaQueryListRef list) { Lists.push_back(std::move(list)); }
  // Recomputes Matched; true when it changed.
  bool Update(const TLumoraMediaFeatures& features);
  bool Matches() const { return Matched; }

  std::vector<TLumoraMediaQueryListRef> Lists;
  // False until the first Update.
  bool Matched = false;
};

inline constexpr std::string_view MediaTypeNames =
    "all;print;screen;tty;tv;projection;handheld;braille;embossed;aural;speech";

// Never null; a query that does not parse becomes "not all". The tokens may
// be flat or folded and are left unchanged.
std::unique_ptr<TLumoraMediaQueryList> ParseMediaQueryList(std::string_view text);
std::unique_ptr<TLumoraMediaQueryList> ParseMediaQueryListTokens(TLumoraCssTokenSpan tokens);

}  // namespace lumora
