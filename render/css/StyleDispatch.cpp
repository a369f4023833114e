// The property dispatcher of the declaration block: which token forms each
// supported property accepts and what it stores for them.
#include <algorithm>
#include <cmath>
#include <utility>

#include "render/css/CssParser.h"
#include "render/css/Style.h"
#include "render/css/StyleCalc.h"
#include "render/css/StyleListParsers.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StyleTables.h"

namespace lumora {

namespace {

// The position in this list is the stored value, so reordering it changes what stored alignments
// mean. The eleven positions stay below 256, where the flags added by AddAlignment begin.
constexpr std::string_view AlignmentKeywords =
    "auto;normal;stretch;baseline;center;start;end;self-start;self-end;flex-start;flex-end";
// The words that may follow safe or unsafe. Each must also stand in AlignmentKeywords, because its
// stored number is looked up there.
constexpr std::string_view SafeAlignmentTargets =
    "center;start;end;self-start;self-end;flex-start;flex-end";
// The position less one is the bit number in AddTextDecorationLine; none, at position 0, has no
// bit.
constexpr std::string_view DecorationLineKeywords = "none;underline;overline;line-through";
// The position of baseline in AlignmentKeywords; the two must change together.
constexpr int32_t BaselineIndex = 3;

// minimumLength has to be at least 2, since two characters are read after the size test. A minimum
// of 3 also rules out a name that is nothing but the two dashes.
bool StartsWithDashes(std::string_view name, size_t minimumLength) {
  return name.size() >= minimumLength && name[0] == '-' && name[1] == '-';
}

// Values built by MakeTokens must own their tokens, while the spans handed to the dispatcher
// belong to the caller.
TLumoraCssTokenList CloneTokens(TLumoraCssTokenSpan tokens) {
  TLumoraCssTokenList copy;
  CloneCssTokens(tokens, copy);
  return copy;
}

// The declared id under which the value is read; -1 for one that is dropped.
int32_t AliasedId(int32_t id) {
  switch (id) {
    case psid_word_wrap:
      return psid_overflow_wrap;
    case psid_grid_gap:
      return psid_gap;
    case psid_grid_row_gap:
      return psid_row_gap;
    case psid_grid_column_gap:
      return psid_column_gap;
    case psid_font_variant_caps:
      return psid_font_variant;
    // overflow and overflow-y share one stored value, so between equally important declarations
    // the later one wins.
    case psid_overflow_y:
      return psid_overflow;
    case psid_overflow_x:
      return -1;
    default:
      return id;
  }
}

// These store a keyword's position in PropertyKeywordList(id) as an integer. An id listed here
// also needs a keyword list there.
bool IsKeywordProperty(int32_t id) {
  switch (id) {
    case psid_display:
    case psid_visibility:
    case psid_position:
    case psid_float:
    case psid_clear:
    case psid_overflow:
    case psid_appearance:
    case psid_box_sizing:
    case psid_text_align:
    case psid_vertical_align:
    case psid_text_transform:
    case psid_white_space:
    case psid_font_style:
    case psid_font_variant:
    case psid_text_decoration_style:
    case psid_list_style_type:
    case psid_list_style_position:
    case psid_border_top_style:
    case psid_border_right_style:
    case psid_border_bottom_style:
    case psid_border_left_style:
    case psid_outline_style:
    case psid_border_collapse:
    case psid_table_layout:
    case psid_flex_direction:
    case psid_flex_wrap:
    case psid_justify_content:
    case psid_align_content:
    case psid_caption_side:
    case psid_overflow_wrap:
      return true;
    default:
      return false;
  }
}

struct TLengthRule {
  TLumoraLengthParseOptions Options;
  std::string_view Keywords;
};

constexpr TLumoraLengthParseOptions LengthOrPercent = lpoDimension | lpoPercentage;
constexpr TLumoraLengthParseOptions NonNegativeLengthOrPercent = LengthOrPercent | lpoNonNegative;

// Gives the accepted number forms and the keywords of a property that StoreLength can read whole.
// False leaves rule untouched and sends the caller on to the other grammars.
bool LengthRuleOf(int32_t id, TLengthRule& rule) {
  switch (id) {
    case psid_z_index:
      rule = {lpoInteger, AutoKeyword};
      return true;
    case psid_text_indent:
      rule = {LengthOrPercent, {}};
      return true;
    case psid_padding_top:
    case psid_padding_right:
    case psid_padding_bottom:
    case psid_padding_left:
      rule = {NonNegativeLengthOrPercent, {}};
      return true;
    // Unlike the paddings above, offsets and margins may be negative and may be auto.
    case psid_top:
    case psid_right:
    case psid_bottom:
    case psid_left:
    case psid_margin_top:
    case psid_margin_right:
    case psid_margin_bottom:
    case psid_margin_left:
      rule = {LengthOrPercent, AutoKeyword};
      return true;
    case psid_width:
    case psid_height:
    case psid_min_width:
    case psid_min_height:
      rule = {NonNegativeLengthOrPercent, SizeKeywords};
      return true;
    // The keyword list differs from that of width and height at position 0, where none replaces
    // auto, so a stored 0 has to be read with the property in mind.
    case psid_max_width:
    case psid_max_height:
      rule = {NonNegativeLengthOrPercent, MaxSizeKeywords};
      return true;
    // The one rule here with lpoNumber, so that a bare factor such as 1.5 is accepted beside
    // lengths and percentages.
    case psid_line_height:
      rule = {NonNegativeLengthOrPercent | lpoNumber, NormalKeyword};
      return true;
    case psid_font_size:
      rule = {NonNegativeLengthOrPercent, FontSizeKeywords};
      return true;
    case psid_text_decoration_thickness:
      rule = {NonNegativeLengthOrPercent, DecorationThicknessKeywords};
      return true;
    case psid_flex_basis:
      rule = {NonNegativeLengthOrPercent, FlexBasisKeywords};
      return true;
    case psid_row_gap:
    case psid_column_gap:
      rule = {NonNegativeLengthOrPercent, NormalKeyword};
      return true;
    default:
      return false;
  }
}

// AddListProperty stores these as the text of all their tokens, without checking them against a
// grammar.
bool IsTextProperty(int32_t id) {
  if (id == psid_cursor || id == psid_content || id == psid_text_emphasis_style) return true;
  return std::find(SvgPresentationProperties.begin(), SvgPresentationProperties.end(), id) !=
         SvgPresentationProperties.end();
}

// Ids that only shorthands or the block itself fill in.
bool IsSetOnlyByOthers(int32_t id) {
  // A direct declaration of one of these is dropped in AddParsedProperty. The methods that fill
  // them, such as AddBackgroundPosition, call StoreValue themselves and so do not pass this test.
  switch (id) {
    case psid_background_image_baseurl:
    case psid_background_position_x:
    case psid_background_position_y:
    case psid_background_gradient:
    case psid__lumora_border_spacing_x:
    case psid__lumora_border_spacing_y:
    case psid_border_top_left_radius_x:
    case psid_border_top_right_radius_x:
    case psid_border_bottom_right_radius_x:
    case psid_border_bottom_left_radius_x:
    case psid_border_top_left_radius_y:
    case psid_border_top_right_radius_y:
    case psid_border_bottom_right_radius_y:
    case psid_border_bottom_left_radius_y:
    case psid_list_style_image_baseurl:
      return true;
    default:
      return false;
  }
}

bool IsNumberToken(const TLumoraCssToken* token) { return token && token->Kind == cssTokenNumber; }

bool IsPositiveNumber(const TLumoraCssToken* token) {
  return IsNumberToken(token) && token->Value > 0;
}

// An integer is a number token whose IsNumberType flag is clear; psid_order applies the same test.
bool IsPositiveInteger(const TLumoraCssToken* token) {
  return IsPositiveNumber(token) && !token->IsNumberType;
}

bool IsIdentifier(const TLumoraCssToken* token) { return token && token->Kind == cssTokenIdent; }

// The token must not be null and lowerName must already be in lower case. A true result guarantees
// a non-empty Children list, which the track parsers then dereference without a test.
bool IsFunctionWithArguments(const TLumoraCssToken* token, std::string_view lowerName) {
  return token->Kind == cssTokenFunction && SameAsLowerAscii(token->Text, lowerName) &&
         token->Children && !token->Children->Empty();
}

// Index of the first comma of a function's arguments when it has arguments
// on both sides, else -1.
int32_t InnerComma(TLumoraCssTokenSpan arguments) {
  for (int32_t i = 0; i < arguments.Count(); ++i) {
    if (arguments[i]->Kind != ',') continue;
    // Only the first comma counts. A result of 1 or more means that both argument 0 and the
    // argument after the comma exist.
    return i > 0 && i < arguments.Count() - 1 ? i : -1;
  }
  return -1;
}

// A track list as stored, with its number of tracks: a minmax() is one
// track of three entries.
struct TGridTracks {
  // A flat list in track order. With a minmax() in it, its size is larger than the number of
  // tracks: 10px minmax(1px, 2px) makes four entries but two tracks.
  TLumoraCssLengthList Entries;
  // Kept apart from the entry count because the limit in ParseGridRepeat is on tracks.
  int32_t Tracks = 0;
};

// Appends one track, or the marker, minimum and maximum of a minmax().
bool ParseGridTrack(const TLumoraCssToken* token, TGridTracks& tracks) {
  TLumoraCssLength length;
  if (!IsFunctionWithArguments(token, "minmax")) {
    if (!ParseCssLength(token, NonNegativeLengthOrPercent, GridTrackKeywords, length)) return false;
    tracks.Entries.push_back(length);
    ++tracks.Tracks;
    return true;
  }
  TLumoraCssTokenSpan arguments = *token->Children;
  int32_t comma = InnerComma(arguments);
  TLumoraCssLength minimum, maximum;
  // The comma test has to come first, since it is what guarantees that both indexes exist. Both
  // ends are parsed before anything is appended, so a failed minmax() leaves the list as it was.
  if (comma < 0 ||
      !ParseCssLength(arguments[0], NonNegativeLengthOrPercent, GridTrackKeywords, minimum) ||
      !ParseCssLength(arguments[comma + 1], NonNegativeLengthOrPercent, GridTrackKeywords, maximum))
    return false;
  // The marker goes first so that a reader of the flat list knows the next two entries belong to
  // one track.
  tracks.Entries.push_back(TLumoraCssLength::CreatePredef(GridMinMaxMarker));
  tracks.Entries.push_back(minimum);
  tracks.Entries.push_back(maximum);
  ++tracks.Tracks;
  return true;
}

// Expands the repetition in place: the run is parsed once, then its entries are copied, so
// repeat(3, 10px 20px) leaves six entries. The token must have passed IsFunctionWithArguments. On
// failure a partly read run can remain in tracks, so the caller has to discard the whole list.
bool ParseGridRepeat(const TLumoraCssToken* token, TGridTracks& tracks) {
  TLumoraCssTokenSpan arguments = *token->Children;
  int32_t comma = InnerComma(arguments);
  // The negated comparison also refuses NaN, which a plain "less than 1" test would let through. A
  // count given as a word is refused too.
  if (comma < 0 || !IsNumberToken(arguments[0]) || !(arguments[0]->Value >= 1)) return false;
  // Clamped while still a float: a huge count must neither overflow the
  // conversion nor make more tracks than the layout will ever place.
  auto repeats = static_cast<int32_t>(
      std::min(std::trunc(arguments[0]->Value), static_cast<float>(kMaxGridRepeatTracks)));
  size_t runStart = tracks.Entries.size();
  int32_t tracksBefore = tracks.Tracks;
  // InnerComma guarantees at least one token after the comma, and each parsed track raises the
  // count by one. So runTracks is at least 1 when it is used as a divisor below.
  for (int32_t i = comma + 1; i < arguments.Count(); ++i) {
    if (!ParseGridTrack(arguments[i], tracks)) return false;
  }
  size_t runEnd = tracks.Entries.size();
  int32_t runTracks = tracks.Tracks - tracksBefore;
  // Only whole runs are placed. With room for 10 more tracks and a run of 4, at most 2 runs fit;
  // if earlier tracks already exceed the limit the quotient may be negative and becomes 0.
  int32_t runs = std::min(repeats, std::max((kMaxGridRepeatTracks - tracksBefore) / runTracks, 0));
  // The first run is already in the list, so it is taken out again when not even one fits. This
  // still counts as success, which keeps the tracks around the repeat() valid.
  if (runs == 0) {
    tracks.Entries.resize(runStart);
    tracks.Tracks = tracksBefore;
    return true;
  }
  // This is the final size, so the copying below does not reallocate. runs is at least 1 here, so
  // the subtraction cannot wrap in the conversion to size_t.
  tracks.Entries.reserve(runEnd + (runEnd - runStart) * static_cast<size_t>(runs - 1));
  for (int32_t copy = 1; copy < runs; ++copy) {
    for (size_t i = runStart; i < runEnd; ++i) tracks.Entries.push_back(tracks.Entries[i]);
  }
  // The first run was counted while it was parsed.
  tracks.Tracks += (runs - 1) * runTracks;
  return true;
}

}  // namespace

// The order of the tests matters. Values that can't be read yet, with var() or a relative calc(),
// are set aside as tokens before any grammar could reject them; then comes inherit, which applies
// whatever the property's own grammar. Only after that is the id mapped to its target and offered
// to the shorthands, the multi-token properties and the single-token ones in turn. What none of
// them claims is kept only under a custom property name.
void TLumoraStyle::AddParsedProperty(int32_t id, TLumoraCssTokenSpan tokens,
                                     const std::string& baseUrl, bool important) {
  // A value parsed again from the block's own list may replace the value
  // that owns the list while it is being read: read a copy instead.
  if (const TLumoraPropertyValue* own = Find(id);
      own && own->Tokens && !tokens.Empty() && tokens.Data() >= own->Tokens->Items().data() &&
      tokens.Data() < own->Tokens->Items().data() + own->Tokens->Items().size()) {
    TLumoraCssTokenList copy = CloneTokens(tokens);
    // The copy lies outside the stored list, so the second call passes the test above and goes on
    // to read it.
    AddParsedProperty(id, copy, baseUrl, important);
    return;
  }
  const std::string_view name = StringIdToStr(id);
  // An empty value has a meaning only for a custom property, where it is stored as an empty token
  // list.
  if (tokens.Empty() && !StartsWithDashes(name, 2)) return;
  if (HasVarRef(tokens)) {
    StoreValue(id, TLumoraPropertyValue::MakeTokens(CloneTokens(tokens), important, true));
    return;
  }
  // While a context is set the calc() can be computed, so the value goes on to its grammar.
  // Without the first test, parsing a deferred value again would only defer it again.
  if (!CurrentCalcContext && HasRelativeCalc(tokens)) {
    TLumoraPropertyValue deferred =
        TLumoraPropertyValue::MakeTokens(CloneTokens(tokens), important, false);
    deferred.ViewportCalc = true;
    StoreValue(id, std::move(deferred));
    return;
  }
  // Null unless the value is exactly one token. inherit therefore counts only when it stands
  // alone, and the single-token properties get null for a longer value.
  const TLumoraCssToken* token = tokens.Count() == 1 ? tokens[0] : nullptr;
  if (token && token->Kind == cssTokenIdent && SameTextAscii(token->Text, "inherit")) {
    SetInherit(id, important);
    return;
  }
  int32_t target = AliasedId(id);
  if (target < 0 || IsSetOnlyByOthers(target)) return;
  if (AddShorthand(target, tokens, baseUrl, important)) return;
  // True means that the id belongs to this group, not that something was stored: an invalid value
  // also ends the search here and leaves the earlier declaration in place.
  if (AddListProperty(target, tokens, baseUrl, important)) return;
  if (AddSingleTokenProperty(target, token, baseUrl, important)) return;
  // The minimum of 3 asks for at least one character after the dashes. The value is stored as
  // uninterpreted tokens, to be read where it is referenced.
  if (StartsWithDashes(name, 3) && (tokens.Empty() || CssTokensValidFrom(tokens, 0)))
    StoreValue(id, TLumoraPropertyValue::MakeTokens(CloneTokens(tokens), important, false));
}

bool TLumoraStyle::AddSingleTokenProperty(int32_t id, const TLumoraCssToken* token,
                                          const std::string& baseUrl, bool important) {
  TLengthRule rule{};
  if (LengthRuleOf(id, rule)) {
    StoreLength(id, token, rule.Keywords, rule.Options, important);
    return true;
  }
  if (IsKeywordProperty(id)) {
    // An unknown word gives -1. The minimum taken for font-variant below leaves -1 alone, so
    // unknown words are still refused there.
    int32_t index = CssTokenKeywordIndex(token, PropertyKeywordList(id));
    // Every caps variant past small-caps is drawn as small caps.
    if (id == psid_font_variant) index = std::min(index, 1);
    if (index >= 0)
      StoreValue(id, TLumoraPropertyValue::MakeInteger(index, important));
    else if (id == psid_vertical_align)  // a length or percentage raising the box
      StoreLength(id, token, {}, LengthOrPercent, important);
    return true;
  }
  TLumoraCssLength length;
  TLumoraWebColor color;
  std::string text;
  switch (id) {
    case psid_border_top_width:
    case psid_border_right_width:
    case psid_border_bottom_width:
    case psid_border_left_width:
    case psid_outline_width:
      if (ParseBorderWidth(token, length))
        StoreValue(id, TLumoraPropertyValue::MakeLength(length, important));
      return true;
    case psid_font_weight:
      // The weight is stored as a length value, not as an integer, so it must be read back from
      // Length.
      if (ParseFontWeight(token, length))
        StoreValue(id, TLumoraPropertyValue::MakeLength(length, important));
      return true;
    case psid_color:
      // For color itself, currentcolor refers to the parent's colour, which is what inherit gives.
      if (CssTokenLowerText(token) == "currentcolor")
        SetInherit(id, important);
      else if (ParseCssColor(token, color))
        StoreValue(id, TLumoraPropertyValue::MakeColor(color, important));
      return true;
    case psid_background_color:
    case psid_border_top_color:
    case psid_border_right_color:
    case psid_border_bottom_color:
    case psid_border_left_color:
    case psid_outline_color:
      if (ParseCssColor(token, color))
        StoreValue(id, TLumoraPropertyValue::MakeColor(color, important));
      return true;
    case psid_text_decoration_color:
    case psid_text_emphasis_color:
      if (ParseColorOrAuto(token, color))
        StoreValue(id, TLumoraPropertyValue::MakeColor(color, important));
      return true;
    case psid_opacity:
      // Out-of-range numbers are clamped, not refused: 1.5 is stored as 1 and -0.2 as 0.
      if (IsNumberToken(token))
        StoreValue(
            id, TLumoraPropertyValue::MakeNumber(std::clamp(token->Value, 0.0f, 1.0f), important));
      return true;
    case psid_flex_grow:
    case psid_flex_shrink:
      // A negative factor is refused, not clamped, so an earlier declaration stays in force.
      if (IsNumberToken(token) && token->Value >= 0)
        StoreValue(id, TLumoraPropertyValue::MakeNumber(token->Value, important));
      return true;
    case psid_order:
      if (IsNumberToken(token) && !token->IsNumberType)
        StoreValue(id, TLumoraPropertyValue::MakeInteger(ClampToInt32(token->Value), important));
      return true;
    case psid_list_style_image:
      if (ParseImageUrlOrNone(token, text)) {
        StoreValue(id, TLumoraPropertyValue::MakeString(std::move(text), important));
        // The base is stored with the same importance as the URL, so StoreValue keeps or replaces
        // the two together. An image must not end up resolved against the base of another
        // declaration.
        StoreValue(psid_list_style_image_baseurl,
                   TLumoraPropertyValue::MakeString(baseUrl, important));
      }
      return true;
    default:
      return false;
  }
}

// Takes the properties that need the whole token span, either because they accept several tokens
// or because they store the value as text.
bool TLumoraStyle::AddListProperty(int32_t id, TLumoraCssTokenSpan tokens,
                                   const std::string& baseUrl, bool important) {
  if (IsTextProperty(id)) {
    StoreValue(id,
               TLumoraPropertyValue::MakeString(CssTokensToText(tokens, 0, -1, true), important));
    return true;
  }
  switch (id) {
    case psid_counter_reset:
    case psid_counter_increment: {
      TLumoraStringList entries;
      entries.reserve(static_cast<size_t>(tokens.Count()));
      // Each token becomes an entry of its own, so "item 2" gives two strings; matching names with
      // their numbers is left to the reader of the list.
      for (const TLumoraCssToken* token : tokens) entries.push_back(CssTokenToText(*token, true));
      StoreValue(id, TLumoraPropertyValue::MakeStringList(std::move(entries), important));
      return true;
    }
    case psid_font_family: {
      std::string family;
      if (ParseFontFamilyList(tokens, 0, family))
        StoreValue(id, TLumoraPropertyValue::MakeString(std::move(family), important));
      return true;
    }
    case psid_aspect_ratio: {
      const TLumoraCssToken* first = CssTokenAt(tokens, 0);
      // Accepts a single number or the form a / b, stored as one quotient: 16 / 9 becomes about
      // 1.78. Requiring both numbers to be positive also keeps zero out of the divisor.
      if (tokens.Count() == 1 && IsPositiveNumber(first)) {
        StoreValue(id, TLumoraPropertyValue::MakeNumber(first->Value, important));
      } else if (tokens.Count() == 3 && IsPositiveNumber(first) && tokens[1]->Kind == '/' &&
                 IsPositiveNumber(tokens[2])) {
        StoreValue(id,
                   TLumoraPropertyValue::MakeNumber(first->Value / tokens[2]->Value, important));
      }
      return true;
    }
    case psid_align_items:
    case psid_align_self:
    case psid_justify_items:
    case psid_justify_self:
      AddAlignment(id, tokens, important);
      return true;
    case psid_text_decoration_line:
      AddTextDecorationLine(tokens, important);
      return true;
    case psid_text_emphasis_position:
      AddTextEmphasisPosition(tokens, important);
      return true;
    case psid_grid_column_start:
    case psid_grid_column_end:
    case psid_grid_row_start:
    case psid_grid_row_end:
      AddGridLine(id, tokens, important);
      return true;
    case psid_grid_template_columns:
    case psid_grid_template_rows:
      AddGridTemplate(id, tokens, important);
      return true;
    case psid_background_image:
      AddBackgroundImage(tokens, baseUrl, important);
      return true;
    case psid_background_position:
      AddBackgroundPosition(tokens, important);
      return true;
    case psid_background_size:
      AddBackgroundSize(tokens, important);
      return true;
    case psid_background_repeat:
    case psid_background_attachment:
    case psid_background_origin:
    case psid_background_clip:
      AddBackgroundLayerKeywords(id, tokens, important);
      return true;
    default:
      return false;
  }
}

// Packs one or two words into an integer: the keyword position plus a flag of 256 for first, 512
// for last, 1024 for unsafe and 2048 for safe. "last baseline" is 3 + 512 = 515 and "safe center"
// is 4 + 2048 = 2052.
void TLumoraStyle::AddAlignment(int32_t id, TLumoraCssTokenSpan tokens, bool important) {
  if (tokens.Count() < 1 || tokens.Count() > 2 || !IsIdentifier(tokens[0]) ||
      (tokens.Count() == 2 && !IsIdentifier(tokens[1])))
    return;
  std::string a = tokens[0]->GetLowerText();
  // The shared keyword list contains auto, which align-items alone among the four properties
  // refuses.
  if (id == psid_align_items && a == "auto") return;
  int32_t value = -1;
  if (tokens.Count() == 1) {
    value = IndexInDelimitedList(a, AlignmentKeywords, -1, ';');
  } else {
    std::string b = tokens[1]->GetLowerText();
    // Lets "baseline last" be read like "last baseline". The safe and unsafe forms get no such
    // swap, so there the modifier must come first.
    if (a == "baseline") std::swap(a, b);
    if (b == "baseline" && (a == "first" || a == "last")) {
      value = BaselineIndex + (a == "first" ? 256 : 512);
    } else if (IsInDelimitedList(b, SafeAlignmentTargets, ';') && (a == "safe" || a == "unsafe")) {
      value = IndexInDelimitedList(b, AlignmentKeywords, -1, ';') + (a == "safe" ? 2048 : 1024);
    }
  }
  // Still -1 when no form matched; nothing is stored then.
  if (value >= 0) StoreValue(id, TLumoraPropertyValue::MakeInteger(value, important));
}

// Combines the lines into a bit set: underline is 1, overline 2 and line-through 4, so "underline
// line-through" is stored as 5.
void TLumoraStyle::AddTextDecorationLine(TLumoraCssTokenSpan tokens, bool important) {
  int32_t bits = 0;
  for (const TLumoraCssToken* token : tokens) {
    int32_t index = IndexInDelimitedList(CssTokenLowerText(token), DecorationLineKeywords, -1, ';');
    if (index >= 1) bits |= 1 << (index - 1);
  }
  StoreValue(psid_text_decoration_line, TLumoraPropertyValue::MakeInteger(bits, important));
}

void TLumoraStyle::AddTextEmphasisPosition(TLumoraCssTokenSpan tokens, bool important) {
  // Unsigned because over uses bit 31, which does not fit a positive int32_t. After the cast
  // below, a value with over is negative: "over right" is stored as -2147483644. Readers should
  // test bits, not compare sizes.
  uint32_t bits = 0;
  for (const TLumoraCssToken* token : tokens) {
    std::string word = CssTokenLowerText(token);
    if (word == "over")
      bits |= 1u << 31;
    else if (word == "under")
      bits |= 1u;
    else if (word == "left")
      bits |= 2u;
    else if (word == "right")
      bits |= 4u;
  }
  StoreValue(psid_text_emphasis_position,
             TLumoraPropertyValue::MakeInteger(static_cast<int32_t>(bits), important));
}

// Stores auto as keyword 0, a line number as itself and a span as its negative: "3" gives 3 and
// "span 2" gives -2. Zero and negative line numbers are refused, which keeps the negative range
// free for spans.
void TLumoraStyle::AddGridLine(int32_t id, TLumoraCssTokenSpan tokens, bool important) {
  TLumoraCssLength line;
  if (tokens.Count() == 1 && CssTokenLowerText(tokens[0]) == "auto") {
    line = TLumoraCssLength::CreatePredef(0);
  } else if (tokens.Count() == 1 && IsPositiveInteger(tokens[0])) {
    line = TLumoraCssLength::Create(tokens[0]->Value, cssUnitsNone);
  } else if (tokens.Count() == 2 && CssTokenLowerText(tokens[0]) == "span" &&
             IsPositiveInteger(tokens[1])) {
    // A negative line means "span n".
    line = TLumoraCssLength::Create(-tokens[1]->Value, cssUnitsNone);
  } else {
    return;
  }
  StoreValue(id, TLumoraPropertyValue::MakeLength(line, important));
}

void TLumoraStyle::AddGridTemplate(int32_t id, TLumoraCssTokenSpan tokens, bool important) {
  if (tokens.Count() == 1 && CssTokenLowerText(tokens[0]) == "none") {
    // none is stored as a single length holding keyword 0 and real tracks as a length list, so the
    // value's kind tells the two apart.
    StoreValue(id, TLumoraPropertyValue::MakeLength(TLumoraCssLength::CreatePredef(0), important));
    return;
  }
  // One collector serves the whole declaration, so the limit in a repeat() also counts the tracks
  // before it.
  TGridTracks tracks;
  for (const TLumoraCssToken* token : tokens) {
    // This test is also the precondition of ParseGridRepeat. A repeat() is recognised only at this
    // level, since the run inside one is read by ParseGridTrack.
    bool parsed = IsFunctionWithArguments(token, "repeat") ? ParseGridRepeat(token, tracks)
                                                           : ParseGridTrack(token, tracks);
    // One bad track drops the whole declaration, together with anything already collected.
    if (!parsed) return;
  }
  // The list can be empty although all tokens parsed, when no run of a repeat() fitted within the
  // limit.
  if (!tracks.Entries.empty())
    StoreValue(id, TLumoraPropertyValue::MakeLengthList(std::move(tracks.Entries), important));
}

void TLumoraStyle::AddBackgroundImage(TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                                      bool important) {
  // The images view the declaration's text, which the stored list keeps.
  TLumoraCssTokenList images;
  // The copies made below only view their text, so the new list has to share ownership of it;
  // otherwise they would dangle once the declaration's text is freed.
  if (tokens.TextRef()) images.ShareText(*tokens.TextRef());
  for (TLumoraCssTokenSpan layer : SplitCssTokensAtCommas(tokens)) {
    // Each layer must be exactly one token. The return comes before any store, so a bad layer also
    // leaves the old base URL untouched.
    if (layer.Count() != 1) return;
    images.Add(layer[0]->CopyViewing());
  }
  StoreValue(psid_background_image,
             TLumoraPropertyValue::MakeTokens(std::move(images), important, false));
  // One base serves all layers, since they come from the same declaration; equal importance keeps
  // it paired with the images.
  StoreValue(psid_background_image_baseurl, TLumoraPropertyValue::MakeString(baseUrl, important));
}

void TLumoraStyle::AddBackgroundPosition(TLumoraCssTokenSpan tokens, bool important) {
  TLumoraCssLengthList xs, ys;
  for (TLumoraCssTokenSpan layer : SplitCssTokensAtCommas(tokens)) {
    int32_t index = 0;
    TLumoraCssLength x, y;
    // The position must use up its layer. Words left over make the whole declaration invalid, not
    // just that layer.
    if (!ParseCssPosition(layer, index, true, x, y) || index != layer.Count()) return;
    xs.push_back(x);
    ys.push_back(y);
  }
  // Stored only after every layer has parsed, so both lists have one entry per layer and the same
  // index in each belongs to the same layer. Nothing is stored under background-position itself.
  StoreValue(psid_background_position_x,
             TLumoraPropertyValue::MakeLengthList(std::move(xs), important));
  StoreValue(psid_background_position_y,
             TLumoraPropertyValue::MakeLengthList(std::move(ys), important));
}

void TLumoraStyle::AddBackgroundSize(TLumoraCssTokenSpan tokens, bool important) {
  TLumoraCssSizeList sizes;
  for (TLumoraCssTokenSpan layer : SplitCssTokensAtCommas(tokens)) {
    int32_t index = 0;
    TLumoraCssSize size;
    // As with positions, leftover words in any layer refuse the whole list.
    if (!ParseBackgroundSize(layer, index, size) || index != layer.Count()) return;
    sizes.push_back(size);
  }
  StoreValue(psid_background_size, TLumoraPropertyValue::MakeSizeList(std::move(sizes), important));
}

// Stores one keyword position per comma-separated layer, in layer order. All four properties share
// this code and differ only in the list that PropertyKeywordList returns for the id.
void TLumoraStyle::AddBackgroundLayerKeywords(int32_t id, TLumoraCssTokenSpan tokens,
                                              bool important) {
  TLumoraIntegerList values;
  for (TLumoraCssTokenSpan layer : SplitCssTokensAtCommas(tokens)) {
    // A layer that is empty or has more than one word gets -1, the same as an unknown word, and
    // drops the declaration.
    int32_t index = layer.Count() == 1 ? IndexInDelimitedList(CssTokenLowerText(layer[0]),
                                                              PropertyKeywordList(id), -1, ';')
                                       : -1;
    if (index < 0) return;
    values.push_back(index);
  }
  StoreValue(id, TLumoraPropertyValue::MakeIntegerList(std::move(values), important));
}

}  // namespace lumora
