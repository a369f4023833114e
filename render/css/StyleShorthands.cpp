// Shorthand properties: each value is read whole and stored under its
// longhands, never under the shorthand's own id.
#include <algorithm>
#include <optional>
#include <utility>

#include "render/css/CssParser.h"
#include "render/css/Style.h"
#include "render/css/StyleListParsers.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StyleTables.h"

namespace lumora {

namespace {

constexpr std::string_view SystemFonts = "caption;icon;menu;message-box;small-caption;status-bar";
// The position of a word in these lists is the number stored for the longhand, so repeat is kept
// as 0 and no-repeat as 3. Reordering a list changes what is stored.
constexpr std::string_view RepeatKeywords = "repeat;repeat-x;repeat-y;no-repeat";
constexpr std::string_view AttachmentKeywords = "scroll;fixed";
// Shared by origin and clip: 0 is border-box, 1 padding-box, 2 content-box. The starting origin
// and clip in TBackgroundLayer are indexes in this list.
constexpr std::string_view BoxKeywords = "border-box;padding-box;content-box";
constexpr std::string_view DecorationStyleKeywords = "solid;double;dotted;dashed;wavy";
constexpr std::string_view ListPositionKeywords = "inside;outside";
constexpr std::string_view FlexDirectionKeywords = "row;row-reverse;column;column-reverse";
constexpr std::string_view FlexWrapKeywords = "nowrap;wrap;wrap-reverse";
constexpr std::string_view GradientFunctions =
    "linear-gradient;repeating-linear-gradient;radial-gradient;repeating-radial-gradient;"
    "conic-gradient;repeating-conic-gradient";
// Plain numbers are not among the options, so 5 is refused while a bare 0 still passes as 0px.
constexpr TLumoraLengthParseOptions NonNegativeLengthOrPercent =
    lpoDimension | lpoPercentage | lpoNonNegative;

// AddBorder and AddBorderSide reach a side's longhand by adding 0 to 3 to the id of the top one,
// in the order top, right, bottom, left. A gap or another order in the ids would store a value
// under the wrong property.
static_assert(psid_border_right_width == psid_border_top_width + 1 &&
                  psid_border_left_width == psid_border_top_width + 3 &&
                  psid_border_left_style == psid_border_top_style + 3 &&
                  psid_border_left_color == psid_border_top_color + 3 &&
                  psid_border_left == psid_border_top + 3,
              "the sides of each border group must have consecutive ids");
// AddShorthand subtracts the first corner's id from the given one and adds the difference to the
// first x and y ids. The three groups therefore have to run in the same order.
static_assert(psid_border_bottom_left_radius == psid_border_top_left_radius + 3 &&
                  psid_border_bottom_left_radius_x == psid_border_top_left_radius_x + 3 &&
                  psid_border_bottom_left_radius_y == psid_border_top_left_radius_y + 3,
              "the corners must have consecutive ids");

bool IsNonNegativeNumber(const TLumoraCssToken* token) {
  return token && token->Kind == cssTokenNumber && token->Value >= 0;
}

// Views of the tokens before and after the first "/" delimiter.
bool SplitAtSlash(TLumoraCssTokenSpan tokens, TLumoraCssTokenSpan& before,
                  TLumoraCssTokenSpan& after) {
  int32_t slash = -1;
  // The search ends at the first slash. A second one stays in the part after it, where
  // AddBorderRadius fails on it: 1px / 2px / 3px leaves 2px / 3px, and a slash is no length.
  for (int32_t i = 0; i < tokens.Count() && slash < 0; ++i) {
    if (tokens[i]->Kind == '/') slash = i;
  }
  if (slash < 0) return false;
  before = tokens.Sub(0, slash);
  after = tokens.Sub(slash + 1);
  return true;
}

}  // namespace

// Only the form of the token counts. The URL that ParseCssUrl extracts is thrown away, since the
// background layer keeps the token itself.
bool IsBackgroundImageToken(const TLumoraCssToken* token) {
  std::string url;
  if (CssTokenLowerText(token) == "none" || ParseCssUrl(token, url)) return true;
  return token && token->Kind == cssTokenFunction &&
         IsInDelimitedList(LowerCaseAscii(token->Text), GradientFunctions, ';');
}

namespace {

// One layer of the background shorthand, with what the value gave.
struct TBackgroundLayer {
  // These starting values are also what AddBackground stores for parts the value leaves out, so a
  // shorthand of red alone still sets a position of 0% 0% and a repeat of 0.
  TLumoraWebColor Color = TLumoraWebColor::Transparent();
  std::optional<TLumoraCssToken> Image;
  TLumoraCssLength PositionX = TLumoraCssLength::Create(0, cssUnitsPercentage);
  TLumoraCssLength PositionY = TLumoraCssLength::Create(0, cssUnitsPercentage);
  TLumoraCssSize Size = {TLumoraCssLength::CreatePredef(0), TLumoraCssLength::CreatePredef(0)};
  int32_t Repeat = 0;
  int32_t Attachment = 0;
  int32_t Origin = 1;
  int32_t Clip = 0;
  // Flags are needed because a starting value can also be written out: repeat stores 0 either way.
  // The size has none, since it is read together with the position.
  bool HasColor = false, HasPosition = false, HasRepeat = false, HasAttachment = false,
       HasOrigin = false, HasClip = false;
};

// Takes the component at the index, each at most once; false for a token
// that is none of them.
bool ReadBackgroundComponent(TLumoraCssTokenSpan tokens, int32_t& index, bool lastLayer,
                             TBackgroundLayer& layer) {
  const TLumoraCssToken* token = tokens[index];
  int32_t keyword = 0;
  // A colour is tried only in the last layer. In an earlier one it falls through to the false at
  // the end, which makes AddBackground drop the whole value.
  if (lastLayer && !layer.HasColor && ParseCssColor(token, layer.Color)) {
    layer.HasColor = true;
  } else if (!layer.Image && IsBackgroundImageToken(token)) {
    // Kept by the image list, which shares the text it views.
    layer.Image = token->CopyViewing();
  } else if (!layer.HasPosition && ParseBackgroundPositionAndSize(tokens, index, layer.PositionX,
                                                                  layer.PositionY, layer.Size)) {
    // The index has already been moved past the position and size, so this returns before the
    // increment below. If the size after a slash failed, the index is on the slash, and the next
    // call finds no branch for it and returns false.
    layer.HasPosition = true;
    return true;
  } else if (!layer.HasRepeat && ParseCssKeyword(token, RepeatKeywords, 0, layer.Repeat)) {
    layer.HasRepeat = true;
  } else if (!layer.HasAttachment &&
             ParseCssKeyword(token, AttachmentKeywords, 0, layer.Attachment)) {
    layer.HasAttachment = true;
  } else if (!layer.HasOrigin && ParseCssKeyword(token, BoxKeywords, 0, keyword)) {
    // One box keyword sets both; a second one sets the clip alone.
    layer.Origin = layer.Clip = keyword;
    // With HasOrigin set, the next box keyword falls to the branch below: padding-box content-box
    // gives origin 1 and clip 2, and a third box keyword is refused.
    layer.HasOrigin = true;
  } else if (!layer.HasClip && ParseCssKeyword(token, BoxKeywords, 0, layer.Clip)) {
    layer.HasClip = true;
  } else {
    return false;
  }
  ++index;
  return true;
}

// A border side or the outline: width, style and colour under their ids.
void StoreBorderParts(TLumoraStyle& block, TLumoraCssTokenSpan tokens, int32_t widthId,
                      int32_t styleId, int32_t colorId, bool important) {
  TLumoraCssLength width;
  int32_t style = 0;
  TLumoraWebColor color;
  // All three parts are parsed before the first store, so a value with one bad token leaves the
  // block as it was.
  if (!ParseBorderSide(tokens, width, style, color)) return;
  block.StoreValue(widthId, TLumoraPropertyValue::MakeLength(width, important));
  block.StoreValue(styleId, TLumoraPropertyValue::MakeInteger(style, important));
  block.StoreValue(colorId, TLumoraPropertyValue::MakeColor(color, important));
}

}  // namespace

// The result says whether the id is a shorthand handled here, not whether its value was good. A
// radius pair that cannot be parsed, for example, still returns true, with nothing stored.
bool TLumoraStyle::AddShorthand(int32_t id, TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                                bool important) {
  switch (id) {
    case psid_background:
      AddBackground(tokens, baseUrl, important);
      return true;
    case psid_border:
      AddBorder(tokens, important);
      return true;
    case psid_border_top:
    case psid_border_right:
    case psid_border_bottom:
    case psid_border_left:
      AddBorderSide(id, tokens, important);
      return true;
    case psid_outline:
      AddOutline(tokens, important);
      return true;
    case psid_border_radius:
      AddBorderRadius(tokens, important);
      return true;
    case psid_border_top_left_radius:
    case psid_border_top_right_radius:
    case psid_border_bottom_right_radius:
    case psid_border_bottom_left_radius: {
      TLumoraCssLength x, y;
      if (!ParseLengthPair(tokens, NonNegativeLengthOrPercent, x, y)) return true;
      int32_t corner = id - psid_border_top_left_radius;
      StoreValue(psid_border_top_left_radius_x + corner,
                 TLumoraPropertyValue::MakeLength(x, important));
      StoreValue(psid_border_top_left_radius_y + corner,
                 TLumoraPropertyValue::MakeLength(y, important));
      return true;
    }
    case psid_border_spacing: {
      TLumoraCssLength x, y;
      if (!ParseLengthPair(tokens, lpoDimension | lpoNonNegative, x, y)) return true;
      StoreValue(psid__lumora_border_spacing_x, TLumoraPropertyValue::MakeLength(x, important));
      StoreValue(psid__lumora_border_spacing_y, TLumoraPropertyValue::MakeLength(y, important));
      return true;
    }
    case psid_gap: {
      std::array<TLumoraCssLength, 4> gaps;
      int count = ParseBoxLengths(tokens, NonNegativeLengthOrPercent, NormalKeyword, gaps);
      if (count == 0) return true;
      StoreValue(psid_row_gap, TLumoraPropertyValue::MakeLength(gaps[0], important));
      // The row gap comes first. A single value serves both directions: 10px has a count of 1, so
      // the column gap is taken from gaps[0] too.
      StoreValue(psid_column_gap,
                 TLumoraPropertyValue::MakeLength(gaps[count >= 2 ? 1 : 0], important));
      return true;
    }
    case psid_list_style:
      AddListStyle(tokens, baseUrl, important);
      return true;
    case psid_font:
      AddFont(tokens, important);
      return true;
    case psid_text_decoration:
      AddTextDecoration(tokens, important);
      return true;
    case psid_text_emphasis:
      AddTextEmphasis(tokens, important);
      return true;
    case psid_flex:
      AddFlex(tokens, important);
      return true;
    case psid_flex_flow:
      AddFlexFlow(tokens, important);
      return true;
    case psid_grid_column:
    case psid_grid_row:
      AddGridLineShorthand(id, tokens, important);
      return true;
    default:
      return AddBoxShorthand(id, tokens, important);
  }
}

// Each shorthand case pairs a parser with the id of the first longhand of its group, and the store
// helpers work on from that id. The count goes to them unchecked, including the 0 that reports a
// failed parse.
bool TLumoraStyle::AddBoxShorthand(int32_t id, TLumoraCssTokenSpan tokens, bool important) {
  std::array<TLumoraCssLength, 4> lengths;
  std::array<int32_t, 4> keywords{};
  std::array<TLumoraWebColor, 4> colors;
  int count = 0;
  switch (id) {
    case psid_margin:
      count = ParseBoxLengths(tokens, lpoDimension | lpoPercentage, AutoKeyword, lengths);
      StoreBoxLengths(psid_margin_top, lengths, count, important);
      return true;
    case psid_padding:
      count = ParseBoxLengths(tokens, NonNegativeLengthOrPercent, {}, lengths);
      StoreBoxLengths(psid_padding_top, lengths, count, important);
      return true;
    case psid_border_width:
      count = ParseBoxBorderWidths(tokens, lengths);
      StoreBoxLengths(psid_border_top_width, lengths, count, important);
      return true;
    case psid_border_style:
      count = ParseBoxKeywords(tokens, CssBorderStyleKeywords, keywords);
      StoreBoxIntegers(psid_border_top_style, keywords, count, important);
      return true;
    case psid_border_color:
      count = ParseBoxColors(tokens, colors);
      StoreBoxColors(psid_border_top_color, colors, count, important);
      return true;
    case psid_border_radius_x:
    case psid_border_radius_y:
      count = ParseBoxLengths(tokens, NonNegativeLengthOrPercent, {}, lengths);
      StoreBoxLengths(id == psid_border_radius_x ? psid_border_top_left_radius_x
                                                 : psid_border_top_left_radius_y,
                      lengths, count, important);
      return true;
    default:
      return false;
  }
}

void TLumoraStyle::AddBackground(TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                                 bool important) {
  // The work is done in two passes: the layers are parsed first, and the lists are built and
  // stored only after the last one succeeded. A bad token in any layer thus leaves the block
  // unchanged.
  std::vector<TLumoraCssTokenSpan> layerTokens = SplitCssTokensAtCommas(tokens);
  std::vector<TBackgroundLayer> layers(layerTokens.size());
  for (size_t i = 0; i < layerTokens.size(); ++i) {
    TLumoraCssTokenSpan part = layerTokens[i];
    // A comma with nothing on one side is no layer at all.
    if (part.Empty()) return;
    bool last = i + 1 == layerTokens.size();
    // The loop has no step of its own, because ReadBackgroundComponent moves the index when it
    // takes a component. A false from it ends the whole method.
    for (int32_t index = 0; index < part.Count();) {
      if (!ReadBackgroundComponent(part, index, last, layers[i])) return;
    }
  }
  TLumoraCssTokenList images;
  // The copies made by CopyViewing do not hold their own text but point into this shared one, so
  // the list has to keep a reference to it for as long as it keeps the tokens.
  if (tokens.TextRef()) images.ShareText(*tokens.TextRef());
  TLumoraCssLengthList xs, ys;
  TLumoraCssSizeList sizes;
  TLumoraIntegerList repeats, attachments, origins, clips;
  // Entry i of each list belongs to layer i. Every layer adds one entry to all eight lists, its
  // starting values included, so they stay equally long.
  for (TBackgroundLayer& layer : layers) {
    if (!layer.Image) {
      // A layer without an image still needs a token to hold its place. For url(a.png), repeat-x
      // the images become url(a.png) and none, and the repeats 0 and 1.
      layer.Image.emplace(cssTokenIdent, "none");
      layer.Image->Source = "none";
    }
    images.Add(std::move(*layer.Image));
    xs.push_back(layer.PositionX);
    ys.push_back(layer.PositionY);
    sizes.push_back(layer.Size);
    repeats.push_back(layer.Repeat);
    attachments.push_back(layer.Attachment);
    origins.push_back(layer.Origin);
    clips.push_back(layer.Clip);
  }
  StoreValue(psid_background_color,
             TLumoraPropertyValue::MakeColor(layers.back().Color, important));
  StoreValue(psid_background_image,
             TLumoraPropertyValue::MakeTokens(std::move(images), important, false));
  StoreValue(psid_background_image_baseurl, TLumoraPropertyValue::MakeString(baseUrl, important));
  StoreValue(psid_background_position_x,
             TLumoraPropertyValue::MakeLengthList(std::move(xs), important));
  StoreValue(psid_background_position_y,
             TLumoraPropertyValue::MakeLengthList(std::move(ys), important));
  StoreValue(psid_background_size, TLumoraPropertyValue::MakeSizeList(std::move(sizes), important));
  StoreValue(psid_background_repeat,
             TLumoraPropertyValue::MakeIntegerList(std::move(repeats), important));
  StoreValue(psid_background_attachment,
             TLumoraPropertyValue::MakeIntegerList(std::move(attachments), important));
  StoreValue(psid_background_origin,
             TLumoraPropertyValue::MakeIntegerList(std::move(origins), important));
  StoreValue(psid_background_clip,
             TLumoraPropertyValue::MakeIntegerList(std::move(clips), important));
}

void TLumoraStyle::AddBorder(TLumoraCssTokenSpan tokens, bool important) {
  TLumoraCssLength width;
  int32_t style = 0;
  TLumoraWebColor color;
  if (!ParseBorderSide(tokens, width, style, color)) return;
  for (int side = 0; side < 4; ++side)
    StoreValue(psid_border_top_width + side, TLumoraPropertyValue::MakeLength(width, important));
  for (int side = 0; side < 4; ++side)
    StoreValue(psid_border_top_style + side, TLumoraPropertyValue::MakeInteger(style, important));
  for (int side = 0; side < 4; ++side)
    StoreValue(psid_border_top_color + side, TLumoraPropertyValue::MakeColor(color, important));
}

void TLumoraStyle::AddBorderSide(int32_t sideId, TLumoraCssTokenSpan tokens, bool important) {
  int32_t side = sideId - psid_border_top;
  StoreBorderParts(*this, tokens, psid_border_top_width + side, psid_border_top_style + side,
                   psid_border_top_color + side, important);
}

void TLumoraStyle::AddOutline(TLumoraCssTokenSpan tokens, bool important) {
  StoreBorderParts(*this, tokens, psid_outline_width, psid_outline_style, psid_outline_color,
                   important);
}

void TLumoraStyle::AddBorderRadius(TLumoraCssTokenSpan tokens, bool important) {
  std::array<TLumoraCssLength, 4> horizontal, vertical;
  TLumoraCssTokenSpan before, after;
  int horizontalCount = 0, verticalCount = 0;
  if (SplitAtSlash(tokens, before, after)) {
    // Each part is a one-to-four box of its own. In 10px 20px / 5px the horizontal count is 2 and
    // the vertical one 1, and the counts are passed on separately.
    horizontalCount = ParseBoxLengths(before, NonNegativeLengthOrPercent, {}, horizontal);
    verticalCount = ParseBoxLengths(after, NonNegativeLengthOrPercent, {}, vertical);
  } else {
    horizontalCount = ParseBoxLengths(tokens, NonNegativeLengthOrPercent, {}, horizontal);
    vertical = horizontal;
    verticalCount = horizontalCount;
  }
  // Both parts must have parsed before either is stored. A slash with nothing after it gives a
  // vertical count of 0, and the whole value is dropped.
  if (horizontalCount == 0 || verticalCount == 0) return;
  StoreBoxLengths(psid_border_top_left_radius_x, horizontal, horizontalCount, important);
  StoreBoxLengths(psid_border_top_left_radius_y, vertical, verticalCount, important);
}

void TLumoraStyle::AddListStyle(TLumoraCssTokenSpan tokens, const std::string& baseUrl,
                                bool important) {
  // Position 1 is outside. The type is an index in the keyword list of list-style-type, and 2 is
  // what remains when the value names no type and has no none.
  int32_t type = 2, position = 1;
  std::string image;
  bool hasType = false, hasPosition = false, hasImage = false;
  int noneCount = 0;
  for (const TLumoraCssToken* token : tokens) {
    int32_t keyword = 0;
    // None is counted rather than assigned, because the other tokens may still show which part it
    // means. It has to be caught first, as ParseImageUrlOrNone would accept it as an image.
    if (CssTokenLowerText(token) == "none") {
      ++noneCount;
    } else if (!hasType &&
               ParseCssKeyword(token, PropertyKeywordList(psid_list_style_type), 0, keyword)) {
      type = keyword;
      hasType = true;
    } else if (!hasPosition && ParseCssKeyword(token, ListPositionKeywords, 0, keyword)) {
      position = keyword;
      hasPosition = true;
    } else if (!hasImage && ParseImageUrlOrNone(token, image)) {
      hasImage = true;
    } else {
      return;
    }
  }
  // A none stands for the type or the image, whichever was not given.
  if (noneCount == 1) {
    if (hasType && hasImage) return;
    // In none url(a.png) the none is the type and the image is kept. With a type given, the none
    // means the image and needs no action, because the image string is already empty.
    if (!hasType) type = 0;
  } else if (noneCount == 2) {
    if (hasType || hasImage) return;
    type = 0;
  } else if (noneCount > 2) {
    return;
  }
  StoreValue(psid_list_style_type, TLumoraPropertyValue::MakeInteger(type, important));
  StoreValue(psid_list_style_position, TLumoraPropertyValue::MakeInteger(position, important));
  StoreValue(psid_list_style_image, TLumoraPropertyValue::MakeString(image, important));
  StoreValue(psid_list_style_image_baseurl, TLumoraPropertyValue::MakeString(baseUrl, important));
}

void TLumoraStyle::AddFont(TLumoraCssTokenSpan tokens, bool important) {
  int32_t style = 0, variant = 0;
  // Index 0 is normal in the weight keywords. The size of 3, an index in FontSizeKeywords, only
  // survives for a system font, since the other path must read a size or return.
  TLumoraCssLength weight = TLumoraCssLength::CreatePredef(0);
  TLumoraCssLength size = TLumoraCssLength::CreatePredef(3);
  TLumoraCssLength lineHeight = TLumoraCssLength::CreatePredef(0);
  std::string family;
  const TLumoraCssToken* only = tokens.Count() == 1 ? tokens[0] : nullptr;
  if (only && (only->Kind == cssTokenString || only->Kind == cssTokenIdent) &&
      IsInDelimitedList(only->Text, SystemFonts, ';')) {
    family = only->Text;
  } else {
    int32_t index = 0;
    // The result is ignored because the prefix is optional; without one the index stays 0 and the
    // size is read from the first token.
    ParseFontPrefix(tokens, index, style, variant, weight);
    if (!ParseCssLength(CssTokenAt(tokens, index), NonNegativeLengthOrPercent, FontSizeKeywords,
                        size))
      return;
    ++index;
    // For 12px/1.5 serif the size is token 0, the slash token 1 and the line height token 2, which
    // leaves the family to start at index 3. At the end of the value the delimiter is 0, so no
    // line height is read.
    if (CssTokenDelimiter(CssTokenAt(tokens, index)) == '/') {
      // Unlike the line-height property, the shorthand takes negative values.
      if (!ParseCssLength(CssTokenAt(tokens, index + 1), lpoDimension | lpoPercentage | lpoNumber,
                          NormalKeyword, lineHeight))
        return;
      index += 2;
    }
    if (!ParseFontFamilyList(tokens, index, family)) return;
  }
  StoreValue(psid_font_style, TLumoraPropertyValue::MakeInteger(style, important));
  StoreValue(psid_font_variant, TLumoraPropertyValue::MakeInteger(variant, important));
  StoreValue(psid_font_weight, TLumoraPropertyValue::MakeLength(weight, important));
  StoreValue(psid_font_size, TLumoraPropertyValue::MakeLength(size, important));
  StoreValue(psid_line_height, TLumoraPropertyValue::MakeLength(lineHeight, important));
  StoreValue(psid_font_family, TLumoraPropertyValue::MakeString(std::move(family), important));
}

void TLumoraStyle::AddTextDecoration(TLumoraCssTokenSpan tokens, bool important) {
  // The line keywords are read on their own, from copies that view the
  // same text.
  TLumoraCssTokenList lineTokens;
  if (tokens.TextRef()) lineTokens.ShareText(*tokens.TextRef());
  for (const TLumoraCssToken* token : tokens) {
    TLumoraWebColor color;
    TLumoraCssLength thickness;
    int32_t style = 0;
    if (ParseColorOrAuto(token, color)) {
      StoreValue(psid_text_decoration_color, TLumoraPropertyValue::MakeColor(color, important));
    } else if (ParseCssLength(token, NonNegativeLengthOrPercent, DecorationThicknessKeywords,
                              thickness)) {
      StoreValue(psid_text_decoration_thickness,
                 TLumoraPropertyValue::MakeLength(thickness, important));
    } else if (ParseCssKeyword(token, DecorationStyleKeywords, 0, style)) {
      StoreValue(psid_text_decoration_style, TLumoraPropertyValue::MakeInteger(style, important));
    } else {
      lineTokens.Add(token->CopyViewing());
    }
  }
  // With no line tokens left over, the line longhand is not touched, so a value of red alone sets
  // just the colour.
  if (!lineTokens.Empty()) AddTextDecorationLine(lineTokens, important);
}

void TLumoraStyle::AddTextEmphasis(TLumoraCssTokenSpan tokens, bool important) {
  std::string styleText;
  bool anyStyle = false;
  for (const TLumoraCssToken* token : tokens) {
    TLumoraWebColor color;
    if (ParseColorOrAuto(token, color)) {
      StoreValue(psid_text_emphasis_color, TLumoraPropertyValue::MakeColor(color, important));
      continue;
    }
    if (anyStyle) styleText += ' ';
    anyStyle = true;
    // Pieces are joined by spaces, so text with a space or a double quote is wrapped in quotes to
    // stay one piece. Inner quotes are doubled: the text a"b becomes "a""b".
    if (token->Text.find_first_of(" \"") == std::string::npos) {
      styleText += token->Text;
      continue;
    }
    styleText += '"';
    for (char c : token->Text) {
      styleText += c;
      if (c == '"') styleText += '"';
    }
    styleText += '"';
  }
  if (anyStyle)
    StoreValue(psid_text_emphasis_style,
               TLumoraPropertyValue::MakeString(std::move(styleText), important));
}

void TLumoraStyle::AddFlex(TLumoraCssTokenSpan tokens, bool important) {
  // These are the values for parts the shorthand leaves out: 2 alone becomes grow 2, shrink 1 and
  // basis 0px.
  float grow = 1, shrink = 1;
  TLumoraCssLength basis = TLumoraCssLength::Create(0, cssUnitsPx);
  const TLumoraCssToken* a = CssTokenAt(tokens, 0);
  const TLumoraCssToken* b = CssTokenAt(tokens, 1);
  const TLumoraCssToken* c = CssTokenAt(tokens, 2);
  auto readBasis = [&basis](const TLumoraCssToken* token) {
    return ParseCssLength(token, NonNegativeLengthOrPercent, FlexBasisKeywords, basis);
  };
  const TLumoraCssLength autoBasis = TLumoraCssLength::CreatePredef(0);
  bool valid = true;
  switch (tokens.Count()) {
    case 1: {
      int32_t word = a->Kind == cssTokenIdent ? StrToStringId(a->GetLowerText()) : -1;
      // The three words stand for fixed triples: initial gives 0 1 auto, auto gives 1 1 auto and
      // none gives 0 0 auto.
      if (word == psid_initial) {
        grow = 0;
        basis = autoBasis;
      } else if (word == psid_auto) {
        basis = autoBasis;
      } else if (word == psid_none) {
        grow = shrink = 0;
        basis = autoBasis;
      } else if (IsNonNegativeNumber(a)) {
        grow = a->Value;
      } else {
        valid = readBasis(a);
      }
      break;
    }
    case 2:
      // Two numbers are tried first because a bare 0 would also pass as a length: 1 0 is grow 1
      // and shrink 0. Otherwise the basis may stand on either side of grow, so 1 30px and 30px 1
      // mean the same.
      if (IsNonNegativeNumber(a) && IsNonNegativeNumber(b)) {
        grow = a->Value;
        shrink = b->Value;
      } else if (IsNonNegativeNumber(a) && readBasis(b)) {
        grow = a->Value;
      } else if (IsNonNegativeNumber(b) && readBasis(a)) {
        grow = b->Value;
      } else {
        valid = false;
      }
      break;
    case 3:
      // The basis may be last or first, and last is tried before first. For 0 1 0 both readings
      // would fit; this one wins and gives grow 0, shrink 1 and the starting basis of 0px.
      if (IsNonNegativeNumber(a) && IsNonNegativeNumber(b) &&
          ((c->Kind == cssTokenNumber && c->Value == 0) || readBasis(c))) {
        grow = a->Value;
        shrink = b->Value;
      } else if (IsNonNegativeNumber(b) && IsNonNegativeNumber(c) && readBasis(a)) {
        grow = b->Value;
        shrink = c->Value;
      } else {
        valid = false;
      }
      break;
    default:
      valid = false;
  }
  if (!valid) return;
  StoreValue(psid_flex_grow, TLumoraPropertyValue::MakeNumber(grow, important));
  StoreValue(psid_flex_shrink, TLumoraPropertyValue::MakeNumber(shrink, important));
  StoreValue(psid_flex_basis, TLumoraPropertyValue::MakeLength(basis, important));
}

void TLumoraStyle::AddFlexFlow(TLumoraCssTokenSpan tokens, bool important) {
  int32_t direction = 0, wrap = 0;
  bool hasDirection = false, hasWrap = false;
  for (const TLumoraCssToken* token : tokens) {
    // Words may come in either order, each kind once: wrap column stores direction 2 and wrap 1. A
    // part that is not given is stored as 0, meaning row or nowrap.
    if (!hasDirection && ParseCssKeyword(token, FlexDirectionKeywords, 0, direction)) {
      hasDirection = true;
    } else if (!hasWrap && ParseCssKeyword(token, FlexWrapKeywords, 0, wrap)) {
      hasWrap = true;
    } else {
      return;
    }
  }
  StoreValue(psid_flex_direction, TLumoraPropertyValue::MakeInteger(direction, important));
  StoreValue(psid_flex_wrap, TLumoraPropertyValue::MakeInteger(wrap, important));
}

void TLumoraStyle::AddGridLineShorthand(int32_t shorthandId, TLumoraCssTokenSpan tokens,
                                        bool important) {
  bool columns = shorthandId == psid_grid_column;
  int32_t startId = columns ? psid_grid_column_start : psid_grid_row_start;
  int32_t endId = columns ? psid_grid_column_end : psid_grid_row_end;
  TLumoraCssTokenSpan before, after;
  const std::string noBaseUrl;
  if (SplitAtSlash(tokens, before, after)) {
    // Each side is parsed like its own longhand. 2 / 5 gives the start 2 and the end 5, and an
    // empty side is skipped.
    if (!before.Empty()) AddParsedProperty(startId, before, noBaseUrl, important);
    if (!after.Empty()) AddParsedProperty(endId, after, noBaseUrl, important);
    return;
  }
  AddParsedProperty(startId, tokens, noBaseUrl, important);
  // Without a slash the end is written as well, as predefined index 0, so the shorthand covers
  // both longhands.
  StoreValue(endId, TLumoraPropertyValue::MakeLength(TLumoraCssLength::CreatePredef(0), important));
}

}  // namespace lumora
