/*
 * Parses media query lists into a tree and evaluates that tree against the features of a device.
 * Tokens are folded, stripped of whitespace and split at commas; each part becomes a query whose
 * conditions and parenthesised items recurse into each other. Feature values are converted while
 * parsing to the units evaluation uses, so evaluation only picks a float by feature name and
 * compares it. Results pass upwards as true, false or unknown, and only the list turns them into a
 * bool, with unknown counting as no match.
 */
#include "render/css/MediaQuery.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "render/css/CssParser.h"
#include "render/css/CssTokenizer.h"
#include "render/css/StyleValueParsers.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// The case numbers in ConvertMfLength are positions in this list, counted from 0 ("in" is 2, "px"
// is 9), so a unit inserted in the middle shifts them all. Units without a case, such as fr and
// the cq group, are rejected.
constexpr std::string_view MfLengthUnits =
    "none;%;in;cm;mm;em;ex;pt;pc;px;vw;vh;vmin;vmax;rem;ch;fr;cqw;cqh;cqi;cqb;cqmin;cqmax";

using TMediaFeatureTable = std::unordered_map<std::string, TMfInfo>;

// Kind decides which syntax a feature takes: only mfkRange entries accept min- and max- prefixes
// and comparison operators. A name added here also needs a case in TLumoraMediaFeature::Evaluate,
// or it parses but does not match.
TMediaFeatureTable BuildMediaFeatureTable() {
  auto entry = [](TMfKind kind, TMfValueType type, std::vector<int32_t> keywords = {}) {
    TMfInfo info;
    info.Kind = kind;
    info.ValueType = type;
    info.Keywords = std::move(keywords);
    info.Valid = true;
    return info;
  };
  TMediaFeatureTable table;
  table.emplace("width", entry(mfkRange, mfvLength));
  table.emplace("height", entry(mfkRange, mfvLength));
  table.emplace("aspect-ratio", entry(mfkRange, mfvRatio));
  table.emplace("orientation", entry(mfkDiscrete, mfvKeyword, {psid_portrait, psid_landscape}));
  table.emplace("resolution", entry(mfkRange, mfvResolution));
  table.emplace("color", entry(mfkRange, mfvInteger));
  table.emplace("color-index", entry(mfkRange, mfvInteger));
  table.emplace("monochrome", entry(mfkRange, mfvInteger));
  table.emplace("device-width", entry(mfkRange, mfvLength));
  table.emplace("device-height", entry(mfkRange, mfvLength));
  table.emplace("device-aspect-ratio", entry(mfkRange, mfvRatio));
  return table;
}

// Built on the first call and constant from then on, so the references GetMfInfo gives out stay
// valid.
const TMediaFeatureTable& MediaFeatureTable() {
  static const TMediaFeatureTable table = BuildMediaFeatureTable();
  return table;
}

// Lengths in CSS px; font-relative units use fixed sizes and viewport units
// keep their number, since no font or viewport is known here.
bool ConvertMfLength(const TMfVal& val, float& px) {
  // The only length allowed without a unit is 0.
  if (val.Kind == cssTokenNumber) {
    if (val.Value != 0) return false;
    px = 0;
    return true;
  }
  if (val.Kind != cssTokenDimension) return false;
  // px may be val.Value itself, as ConvertMfValue passes the same float as input and output, so
  // each branch must read the value before it writes. 2.54cm comes to about 96.
  double v = val.Value;
  switch (CssKeywordIndex(val.Unit, MfLengthUnits)) {
    case 2:  // in
      px = val.Value * 96.0f;
      return true;
    case 3:  // cm
      px = static_cast<float>(v * 37.79527559055118);
      return true;
    case 4:  // mm
      px = static_cast<float>(v * 3.7795275590551185);
      return true;
    case 5:   // em
    case 14:  // rem
      px = val.Value * 16.0f;
      return true;
    case 6:   // ex
    case 15:  // ch
      px = val.Value * 8.0f;
      return true;
    case 7:  // pt
      px = static_cast<float>(v * 1.3333333333333333);
      return true;
    case 8:  // pc
      px = static_cast<float>(v * 16.0);
      return true;
    case 9:   // px
    case 10:  // vw
    case 11:  // vh
    case 12:  // vmin
    case 13:  // vmax
      px = val.Value;
      return true;
    default:
      return false;
  }
}

bool ConvertMfResolution(const TMfVal& val, float& dpi) {
  if (val.Kind == cssTokenIdent) {
    if (!SameTextAscii(val.Text, "infinite")) return false;
    dpi = Infinity;
    return true;
  }
  // Written as a negated >= so that NaN is refused along with negative values. A plain number has
  // no unit and is refused too, even 0.
  if (val.Kind != cssTokenDimension || !(val.Value >= 0)) return false;
  std::string unit = LowerCaseAscii(val.Unit);
  if (unit == "dpi") {
    dpi = val.Value;
  } else if (unit == "dpcm") {
    // Everything is brought to dots per inch: 1dpcm is 2.54 and 2dppx is 192.
    dpi = static_cast<float>(static_cast<double>(val.Value) * 2.54);
  } else if (unit == "dppx" || unit == "x") {
    dpi = val.Value * 96.0f;
  } else {
    return false;
  }
  return true;
}

// The word of a token: an identifier's lower-cased name, else "".
std::string WordAt(TLumoraCssTokenSpan tokens, int32_t pos) {
  const TLumoraCssToken* token = CssTokenAtIndex(tokens, pos);
  return pos >= 0 && token ? token->GetLowerText() : std::string();
}

// Positions outside the span read as cssTokenEof, which lets the parsers look ahead without
// checking bounds first.
TLumoraCssTokenKind KindAt(TLumoraCssTokenSpan tokens, int32_t pos) {
  return pos >= 0 && pos < tokens.Count() ? tokens[pos]->Kind : cssTokenEof;
}

// "<" or ">" with whitespace before "=" stays two operators.
bool KeepComparisonWhitespace(const TLumoraCssToken* before, const TLumoraCssToken* after) {
  // Were the gap removed, "< =" would turn into "<=". With it kept, "<" is read alone and the
  // whitespace then fails as a value.
  return before && (before->Kind == '<' || before->Kind == '>') && after && after->Kind == '=';
}

bool ParseMfValue(TLumoraCssTokenSpan tokens, int32_t& pos, TMfVal& val, TMfVal& denominator) {
  // Both outputs are cleared first because ParseRangeFeature reuses them between attempts; a
  // leftover denominator would make a later length fail.
  val = TMfVal();
  denominator = TMfVal();
  TLumoraCssTokenKind kind = KindAt(tokens, pos);
  if (kind != cssTokenNumber && kind != cssTokenDimension && kind != cssTokenIdent) return false;
  const TLumoraCssToken& token = *tokens[pos];
  val.Kind = kind;
  val.Text = token.Text;
  if (kind != cssTokenIdent) {
    val.Value = token.Value;
    val.IsNumberType = token.IsNumberType;
  }
  if (kind == cssTokenDimension) val.Unit = token.Text;
  // "16/9" is taken as one value of three tokens, 16 with denominator 9. If what follows the slash
  // is no non-negative number, only the first number is consumed and the caller fails on the
  // slash.
  if (kind == cssTokenNumber && token.Value >= 0 && KindAt(tokens, pos + 1) == '/' &&
      KindAt(tokens, pos + 2) == cssTokenNumber && tokens[pos + 2]->Value >= 0) {
    denominator.Kind = cssTokenNumber;
    denominator.Value = tokens[pos + 2]->Value;
    denominator.IsNumberType = tokens[pos + 2]->IsNumberType;
    pos += 3;
  } else {
    pos += 1;
  }
  return true;
}

// accept: which of "<" (1), ">" (2) and "=" (4) may start the comparison.
bool ParseComparisonOf(TLumoraCssTokenSpan tokens, int32_t& pos, TMfComparison& op, int accept) {
  TLumoraCssTokenKind kind = KindAt(tokens, pos);
  if (kind == '=' && (accept & 4)) {
    op = mfcEqual;
    pos += 1;
    return true;
  }
  if ((kind == '<' && (accept & 1)) || (kind == '>' && (accept & 2))) {
    // Only a directly following "=" joins the operator, giving a step of two tokens instead of
    // one.
    bool orEqual = KindAt(tokens, pos + 1) == '=';
    if (kind == '<')
      op = orEqual ? mfcLessEqual : mfcLess;
    else
      op = orEqual ? mfcGreaterEqual : mfcGreater;
    pos += orEqual ? 2 : 1;
    return true;
  }
  return false;
}

bool ParseMfComparison(TLumoraCssTokenSpan tokens, int32_t& pos, TMfComparison& op) {
  return ParseComparisonOf(tokens, pos, op, 7);
}
// Takes "<" and "<=" but not "=". ParseRangeFeature uses one such parser for both operators of a
// double range, which rules out mixed directions.
bool ParseMfLt(TLumoraCssTokenSpan tokens, int32_t& pos, TMfComparison& op) {
  return ParseComparisonOf(tokens, pos, op, 1);
}
bool ParseMfGt(TLumoraCssTokenSpan tokens, int32_t& pos, TMfComparison& op) {
  return ParseComparisonOf(tokens, pos, op, 2);
}

// Boolean is a bare name, "(color)"; Plain has a colon, "(min-width: 600px)"; Range uses
// operators, "(width >= 600px)".
enum class TMfContext { Boolean, Plain, Range };

// Checks the name against the table and turns the written values into the numbers and operators
// that Test compares. The values are converted in place. For Range the caller must have set Op1
// and Op2 already.
bool ResolveMediaFeature(TLumoraMediaFeature& feature, TMfContext context, TMfVal& val,
                         const TMfVal& denominator, TMfVal& val2, const TMfVal& denominator2) {
  const TMfInfo* info = &GetMfInfo(feature.Name);
  switch (context) {
    case TMfContext::Boolean:
      if (!info->Valid) return false;
      // A bare name asks for "not zero" or, for a keyword feature, "not none": "(color)" holds
      // when the device's Color is not 0.
      feature.Value1 = info->ValueType == mfvKeyword ? static_cast<float>(psid_none) : 0.0f;
      feature.Op1 = mfcNotEqual;
      return true;
    case TMfContext::Plain: {
      const std::string& name = feature.Name;
      bool isMin = name.size() > 4 && name.compare(0, 4, "min-") == 0;
      bool isMax = name.size() > 4 && name.compare(0, 4, "max-") == 0;
      // The prefix becomes an operator and the name loses it: "min-width: 600px" is stored as
      // width >= 600. The table holds only unprefixed names, so prefixed ones are refused in the
      // other two contexts.
      if (isMin || isMax) {
        std::string base = name.substr(4);
        info = &GetMfInfo(base);
        if (!info->Valid || info->Kind != mfkRange) return false;
        if (!ConvertMfValue(*info, val, denominator)) return false;
        feature.Value1 = val.Value;
        feature.Op1 = isMin ? mfcGreaterEqual : mfcLessEqual;
        feature.Name = std::move(base);
        return true;
      }
      if (!info->Valid || !ConvertMfValue(*info, val, denominator)) return false;
      feature.Value1 = val.Value;
      feature.Op1 = mfcEqual;
      return true;
    }
    case TMfContext::Range:
      if (!info->Valid || info->Kind != mfkRange) return false;
      if (!ConvertMfValue(*info, val, denominator)) return false;
      feature.Value1 = val.Value;
      // A Kind of 0 means no second value was parsed, so the feature has a single comparison.
      if (val2.Kind != 0) {
        if (!ConvertMfValue(*info, val2, denominator2)) return false;
        feature.Value2 = val2.Value;
      }
      return true;
  }
  return false;
}

// A name position of the range forms: an identifier other than "infinite".
bool IsRangeName(TLumoraCssTokenSpan tokens, int32_t pos) {
  // "infinite" is an identifier that ConvertMfResolution takes as a value, so "infinite >
  // resolution" must not have it read as the name.
  return KindAt(tokens, pos) == cssTokenIdent && WordAt(tokens, pos) != "infinite";
}

std::unique_ptr<TLumoraMediaFeature> ResolvedRangeFeature(std::string name, TMfComparison op1,
                                                          TMfComparison op2, TMfVal& val,
                                                          const TMfVal& denominator, TMfVal& val2,
                                                          const TMfVal& denominator2) {
  auto feature = std::make_unique<TLumoraMediaFeature>();
  feature->Name = std::move(name);
  feature->Op1 = op1;
  feature->Op2 = op2;
  // Null on a bad name or value lets ParseRangeFeature go on to its next form.
  if (!ResolveMediaFeature(*feature, TMfContext::Range, val, denominator, val2, denominator2))
    return nullptr;
  return feature;
}

// Tries each form from the start and accepts it only if it uses up all n tokens. For "width >=
// 600px" the tokens are width, ">", "=" and 600px: the operator moves pos from 1 to 3 and the
// value moves it to 4, which equals n.
std::unique_ptr<TLumoraMediaFeature> ParseRangeFeature(TLumoraCssTokenSpan c) {
  int32_t n = c.Count();
  TMfVal val, den, val2, den2;
  TMfComparison op = 0, op2 = 0;
  int32_t pos = 1;
  // name op value
  if (IsRangeName(c, 0) && ParseMfComparison(c, pos, op) && ParseMfValue(c, pos, val, den) &&
      pos == n) {
    if (auto feature = ResolvedRangeFeature(WordAt(c, 0), op, 0, val, den, val2, den2))
      return feature;
  }
  // value op name
  pos = 0;
  // The operator is flipped because a single comparison is stored with the feature on the left:
  // "600px <= width" becomes width >= 600.
  if (ParseMfValue(c, pos, val, den) && ParseMfComparison(c, pos, op) && IsRangeName(c, pos) &&
      pos + 1 == n) {
    if (auto feature =
            ResolvedRangeFeature(WordAt(c, pos), FlipMfComparison(op), 0, val, den, val2, den2))
      return feature;
  }
  // value < name < value, then value > name > value
  for (auto parseOp : {ParseMfLt, ParseMfGt}) {
    pos = 0;
    if (!ParseMfValue(c, pos, val, den) || !parseOp(c, pos, op) || !IsRangeName(c, pos)) continue;
    int32_t namePos = pos++;
    if (parseOp(c, pos, op2) && ParseMfValue(c, pos, val2, den2) && pos == n) {
      // No flip here: Test keeps the first value on the left. "400px <= width <= 700px" is stored
      // with two <= operators and tested as 400 <= x and x <= 700.
      if (auto feature = ResolvedRangeFeature(WordAt(c, namePos), op, op2, val, den, val2, den2))
        return feature;
    }
  }
  return nullptr;
}

// Chooses the form by shape: one token is the boolean form, a name and a colon the plain form, and
// the rest goes to the range forms, which need at least a name, an operator and a value.
std::unique_ptr<TLumoraMediaFeature> ParseMediaFeature(const TLumoraCssToken& block) {
  if (block.Kind != cssTokenParenBlock || block.Children->Empty()) return nullptr;
  TLumoraCssTokenSpan c = *block.Children;
  int32_t n = c.Count();
  TMfVal val, den, noVal, noDen;
  if (n == 1) {
    if (KindAt(c, 0) != cssTokenIdent) return nullptr;
    auto feature = std::make_unique<TLumoraMediaFeature>();
    feature->Name = WordAt(c, 0);
    if (!ResolveMediaFeature(*feature, TMfContext::Boolean, val, den, noVal, noDen)) return nullptr;
    return feature;
  }
  if (KindAt(c, 0) == cssTokenIdent && KindAt(c, 1) == ':') {
    int32_t pos = 2;
    if (!ParseMfValue(c, pos, val, den) || pos != n) return nullptr;
    auto feature = std::make_unique<TLumoraMediaFeature>();
    feature->Name = WordAt(c, 0);
    if (!ResolveMediaFeature(*feature, TMfContext::Plain, val, den, noVal, noDen)) return nullptr;
    return feature;
  }
  if (n < 3) return nullptr;
  return ParseRangeFeature(c);
}

// Declared ahead because conditions and parenthesised items call each other.
std::unique_ptr<TLumoraMediaCondition> ParseMediaCondition(TLumoraCssTokenSpan tokens, int32_t& pos,
                                                           bool allowOr, int depth);

// depth counts the parentheses around the value; past the nesting bound a
// block is not read as a condition, so hostile nesting cannot recurse deeply.
std::unique_ptr<TLumoraMediaInParens> ParseMediaInParens(const TLumoraCssToken* value, int depth) {
  if (!value) return nullptr;
  // Well-formed content that is not understood still makes an item, which evaluates to unknown, so
  // the query around it survives. Only content with invalid tokens fails.
  auto generalEnclosed = [](TLumoraCssTokenSpan content) {
    if (!content.Empty() && !CssTokensValid(content))
      return std::unique_ptr<TLumoraMediaInParens>();
    return std::make_unique<TLumoraMediaInParens>(mipGeneralEnclosed);
  };
  if (value->Kind == cssTokenFunction) return generalEnclosed(*value->Children);
  if (value->Kind != cssTokenParenBlock) return nullptr;
  TLumoraCssTokenSpan children = *value->Children;
  // A condition is tried before a feature and must cover the whole block. In "(color)" the bare
  // word cannot start a condition, so the block falls through to the feature; "((color) foo)" fits
  // neither and ends as general enclosed.
  if (depth < kMaxCssNesting) {
    int32_t pos = 0;
    auto condition = ParseMediaCondition(children, pos, true, depth + 1);
    if (condition && pos == children.Count()) {
      auto item = std::make_unique<TLumoraMediaInParens>(mipCondition);
      item->Condition = std::move(condition);
      return item;
    }
  }
  if (auto feature = ParseMediaFeature(*value)) {
    auto item = std::make_unique<TLumoraMediaInParens>(mipFeature);
    item->Feature = std::move(feature);
    return item;
  }
  return generalEnclosed(children);
}

// Reads as far as it can and leaves pos at the first token it did not use; the caller must check
// that this is the end. When it returns null, pos has not moved.
std::unique_ptr<TLumoraMediaCondition> ParseMediaCondition(TLumoraCssTokenSpan tokens, int32_t& pos,
                                                           bool allowOr, int depth) {
  if (pos < 0 || pos >= tokens.Count()) return nullptr;
  auto condition = std::make_unique<TLumoraMediaCondition>();
  if (WordAt(tokens, pos) == "not") {
    // "not" takes exactly one item. In "not (a) and (b)" reading stops before "and", and the
    // caller's end check rejects the whole.
    auto item = ParseMediaInParens(CssTokenAtIndex(tokens, pos + 1), depth);
    if (!item) return nullptr;
    condition->Op = psid_not;
    condition->Items.push_back(std::move(item));
    pos += 2;
    return condition;
  }
  auto item = ParseMediaInParens(tokens[pos], depth);
  if (!item) return nullptr;
  condition->Items.push_back(std::move(item));
  ++pos;
  // The first operator locks out the other. "(a) and (b) or (c)" stops at "or", so mixing the two
  // needs parentheses. With allowOr false, "or" is refused from the start.
  bool andAllowed = true;
  bool orAllowed = allowOr;
  for (;;) {
    std::string word = WordAt(tokens, pos);
    if (word == "and" && andAllowed) {
      condition->Op = psid_and;
      orAllowed = false;
    } else if (word == "or" && orAllowed) {
      condition->Op = psid_or;
      andAllowed = false;
    } else {
      break;
    }
    ++pos;
    item = ParseMediaInParens(CssTokenAtIndex(tokens, pos), depth);
    if (!item) {
      // Steps back onto the operator, so a dangling "and" remains unread and the caller notices
      // it.
      --pos;
      break;
    }
    condition->Items.push_back(std::move(item));
    ++pos;
  }
  return condition;
}

// Two attempts: first the whole part as a condition, then an optional "not" or "only", a media
// type and conditions after "and". The order matters for "not": "not (color)" succeeds as a
// condition, while "not print" fails there and becomes a negated query.
std::unique_ptr<TLumoraMediaQuery> ParseMediaQuery(TLumoraCssTokenSpan tokens) {
  int32_t count = tokens.Count();
  if (count == 0) return nullptr;
  int32_t pos = 0;
  auto condition = ParseMediaCondition(tokens, pos, true, 0);
  auto query = std::make_unique<TLumoraMediaQuery>();
  if (condition && pos == count) {
    query->Negated = false;
    // A condition without a type applies to type 1, which Evaluate matches on any device.
    query->MediaType = 1;
    query->Condition = std::move(condition);
    return query;
  }
  condition.reset();

  // The failed first attempt may have moved pos, so the second starts from the beginning.
  pos = 0;
  query->Negated = false;
  std::string first = WordAt(tokens, 0);
  if (first == "not") {
    query->Negated = true;
    pos = 1;
  } else if (first == "only") {
    pos = 1;
  }
  std::string type = WordAt(tokens, pos);
  // These words are part of the grammar and cannot name a type. WordAt gives "" for a token that
  // is not an identifier, which is refused as well.
  if (pos >= count || type.empty() || type == "only" || type == "not" || type == "and" ||
      type == "or" || type == "layer")
    return nullptr;
  // An unknown type gives 1 + -1 = 0. It is kept rather than rejected: type 0 does not match, so
  // its negated form does.
  query->MediaType = 1 + IndexInDelimitedList(type, MediaTypeNames, -1, ';');
  ++pos;
  if (WordAt(tokens, pos) == "and") {
    ++pos;
    // "or" is not allowed directly after a media type, so "screen and (a) or (b)" fails the end
    // check below.
    query->Condition = ParseMediaCondition(tokens, pos, false, 0);
    if (!query->Condition) return nullptr;
  }
  if (pos != count) return nullptr;
  return query;
}

}  // namespace

TLumoraTriState TriNot(TLumoraTriState a) {
  return a == tsUnknown ? tsUnknown : (a == tsTrue ? tsFalse : tsTrue);
}

// False outweighs unknown: an unknown item cannot rescue a condition that already failed. TriOr
// mirrors this with true.
TLumoraTriState TriAnd(TLumoraTriState a, TLumoraTriState b) {
  if (a == tsFalse || b == tsFalse) return tsFalse;
  return a == tsTrue && b == tsTrue ? tsTrue : tsUnknown;
}

TLumoraTriState TriOr(TLumoraTriState a, TLumoraTriState b) {
  if (a == tsTrue || b == tsTrue) return tsTrue;
  return a == tsFalse && b == tsFalse ? tsFalse : tsUnknown;
}

bool CompareMfValue(float a, TMfComparison op, float b) {
  float d = std::fabs(a - b);
  // The tolerance absorbs rounding in computed values such as ratios. Among values from 128 up
  // neighbouring floats are more than 1e-5 apart, so there it covers only exact equality. Strict <
  // and > fall through to the plain comparison. Two infinities give a NaN difference, skip this
  // block and compare equal in the switch.
  if (d < 1e-5f) {
    if (op == mfcEqual || op == mfcLessEqual || op == mfcGreaterEqual) return true;
    if (op == mfcNotEqual) return false;
  }
  switch (op) {
    case mfcLessEqual:
      return a <= b;
    case mfcGreaterEqual:
      return a >= b;
    case mfcNotEqual:
      return a != b;
    case mfcLess:
      return a < b;
    case mfcEqual:
      return a == b;
    case mfcGreater:
      return a > b;
    default:
      return false;
  }
}

// Swaps the sides of a comparison, not its truth: "a < b" becomes "b > a". Equality reads the same
// both ways and is returned unchanged.
TMfComparison FlipMfComparison(TMfComparison op) {
  switch (op) {
    case mfcLessEqual:
      return mfcGreaterEqual;
    case mfcGreaterEqual:
      return mfcLessEqual;
    case mfcLess:
      return mfcGreater;
    case mfcGreater:
      return mfcLess;
    default:
      return op;
  }
}

// An unknown name yields a shared default entry, not null, so callers must test Valid. The lookup
// is exact, so names have to arrive in lower case, as WordAt supplies them.
const TMfInfo& GetMfInfo(std::string_view name) {
  static const TMfInfo cleared;
  const TMediaFeatureTable& table = MediaFeatureTable();
  auto it = table.find(std::string(name));
  return it == table.end() ? cleared : it->second;
}

// Overwrites val.Value with the number used for comparison, so a value must be converted only
// once. Only ratios accept a denominator.
bool ConvertMfValue(const TMfInfo& info, TMfVal& val, const TMfVal& denominator) {
  bool hasDenominator = denominator.Kind != 0;
  switch (info.ValueType) {
    case mfvLength:
      return !hasDenominator && ConvertMfLength(val, val.Value);
    case mfvRatio:
      if (val.Kind != cssTokenNumber || !(val.Value >= 0)) return false;
      if (hasDenominator) {
        if (denominator.Value < 0) return false;
        // "16/9" becomes about 1.778. A zero denominator is mapped to infinity before dividing,
        // which also keeps 0/0 from becoming NaN.
        val.Value = denominator.Value == 0 ? Infinity : val.Value / denominator.Value;
      }
      return true;
    case mfvResolution:
      return !hasDenominator && ConvertMfResolution(val, val.Value);
    case mfvInteger:
      return !hasDenominator && val.Kind == cssTokenNumber;
    case mfvKeyword: {
      if (hasDenominator || val.Kind != cssTokenIdent) return false;
      // Looked up without interning: an unknown word is no keyword anyway.
      int32_t id = FindStringId(LowerCaseAscii(val.Text));
      for (int32_t keyword : info.Keywords) {
        if (keyword == id) {
          // Keywords are compared by string id held as a float; Evaluate casts its orientation id
          // the same way, so equal ids give equal floats.
          val.Value = static_cast<float>(id);
          return true;
        }
      }
      return false;
    }
  }
  return false;
}

bool TLumoraMediaFeature::Test(float x) const {
  if (Op2 == 0) return CompareMfValue(x, Op1, Value1);
  // In the double form the first value stands left of x and the second right of it, as written in
  // the query. For 400 <= x <= 700, x = 500 passes both comparisons.
  return CompareMfValue(Value1, Op1, x) && CompareMfValue(x, Op2, Value2);
}

bool TLumoraMediaFeature::Evaluate(const TLumoraMediaFeatures& features) const {
  float x;
  // The name is already free of min- and max-, so only base names need a case.
  switch (FindStringId(Name)) {
    case psid_width:
      x = features.Width;
      break;
    case psid_height:
      x = features.Height;
      break;
    case psid_device_width:
      x = features.DeviceWidth;
      break;
    case psid_device_height:
      x = features.DeviceHeight;
      break;
    case psid_resolution:
      x = features.Resolution;
      break;
    case psid_color:
      x = static_cast<float>(features.Color);
      break;
    case psid_color_index:
      x = static_cast<float>(features.ColorIndex);
      break;
    case psid_monochrome:
      x = static_cast<float>(features.Monochrome);
      break;
    case psid_orientation:
      // A square viewport counts as portrait.
      x = static_cast<float>(features.Height >= features.Width ? psid_portrait : psid_landscape);
      break;
    case psid_aspect_ratio:
      // A ratio over zero height is not formed; the feature simply does not match.
      if (features.Height == 0) return false;
      x = features.Width / features.Height;
      break;
    case psid_device_aspect_ratio:
      if (features.DeviceHeight == 0) return false;
      x = features.DeviceWidth / features.DeviceHeight;
      break;
    default:
      return false;
  }
  return Test(x);
}

TLumoraMediaInParens::TLumoraMediaInParens(TLumoraMediaInParensKind kind) : Kind(kind) {}
TLumoraMediaInParens::~TLumoraMediaInParens() = default;

// A feature gives a definite true or false; unknown comes from general enclosed content or from a
// missing child, and passes up through nested conditions.
TLumoraTriState TLumoraMediaInParens::Evaluate(const TLumoraMediaFeatures& features) const {
  switch (Kind) {
    case mipFeature:
      if (!Feature) return tsUnknown;
      return Feature->Evaluate(features) ? tsTrue : tsFalse;
    case mipCondition:
      return Condition ? Condition->Evaluate(features) : tsUnknown;
    default:
      return tsUnknown;
  }
}

// With psid_and as the default, a condition of one item and no operator evaluates to that item's
// own result.
TLumoraMediaCondition::TLumoraMediaCondition() : Op(psid_and) {}

TLumoraTriState TLumoraMediaCondition::Evaluate(const TLumoraMediaFeatures& features) const {
  if (Op == psid_not) return Items.empty() ? tsUnknown : TriNot(Items[0]->Evaluate(features));
  if (Op == psid_and) {
    // Starts at the value that leaves the first item's result unchanged, true for "and" and false
    // for "or". Each loop stops once later items can no longer alter the outcome.
    TLumoraTriState result = tsTrue;
    for (const auto& item : Items) {
      result = TriAnd(result, item->Evaluate(features));
      if (result == tsFalse) break;
    }
    return result;
  }
  if (Op == psid_or) {
    TLumoraTriState result = tsFalse;
    for (const auto& item : Items) {
      result = TriOr(result, item->Evaluate(features));
      if (result == tsTrue) break;
    }
    return result;
  }
  return tsFalse;
}

// The condition is consulted only if the type matches. Negation comes last and covers both: "not
// print" on a screen turns false into true, but an unknown result stays unknown and so does not
// match.
TLumoraTriState TLumoraMediaQuery::Evaluate(const TLumoraMediaFeatures& features) const {
  // Only "all", "print" and "screen" can ever match.
  bool typeMatches = MediaType == 1 || ((MediaType == 2 || MediaType == 3) &&
                                        features.MediaType == static_cast<uint8_t>(MediaType));
  TLumoraTriState result = typeMatches ? tsTrue : tsFalse;
  if (typeMatches && Condition) result = TriAnd(result, Condition->Evaluate(features));
  return Negated ? TriNot(result) : result;
}

// An empty list matches. Otherwise one true query is enough, and a list whose best result is
// unknown does not match.
bool TLumoraMediaQueryList::Evaluate(const TLumoraMediaFeatures& features) const {
  if (Queries.empty()) return true;
  TLumoraTriState result = tsFalse;
  for (const auto& query : Queries) {
    result = TriOr(result, query->Evaluate(features));
    if (result == tsTrue) break;
  }
  return result == tsTrue;
}

// All lists must match, and having none counts as a match. The return value says whether Matched
// changed since the last call, not whether it is true.
bool TLumoraMediaQueryListList::Update(const TLumoraMediaFeatures& features) {
  bool matched = true;
  for (const TLumoraMediaQueryListRef& list : Lists) {
    if (!list->Evaluate(features)) {
      matched = false;
      break;
    }
  }
  bool changed = Matched != matched;
  Matched = matched;
  return changed;
}

std::unique_ptr<TLumoraMediaQueryList> ParseMediaQueryList(std::string_view text) {
  TLumoraCssTokenList tokens = TokenizeCss(text);
  return ParseMediaQueryListTokens(tokens);
}

std::unique_ptr<TLumoraMediaQueryList> ParseMediaQueryListTokens(TLumoraCssTokenSpan tokens) {
  auto list = std::make_unique<TLumoraMediaQueryList>();
  TLumoraCssTokenList copy;
  // Folding and whitespace removal change the tokens, so they work on a copy and the caller's span
  // stays as it was. Folding has to come before the split, so that commas inside functions or
  // parentheses do not separate queries.
  CloneCssTokens(tokens, copy);
  FoldCssComponentValues(copy);
  RemoveCssWhitespace(copy, KeepComparisonWhitespace);
  if (copy.Empty()) return list;
  for (TLumoraCssTokenSpan part : SplitCssTokensAtCommas(copy)) {
    auto query = ParseMediaQuery(part);
    // An unreadable part is replaced by a default-constructed query instead of failing the list,
    // so the other parts still count.
    list->Queries.push_back(query ? std::move(query) : std::make_unique<TLumoraMediaQuery>());
  }
  return list;
}

}  // namespace lumora
