/*
 * Parses one CSS image token into a TLumoraImage, with most of the work going into gradient
 * functions. ParseCssGradient splits the arguments at commas and offers the first group to the
 * prelude reader for its gradient kind; if that reader cannot use up the whole group, the same
 * group is read again as the first colour stop. The small readers share a TGroupReader and move
 * its index past what they accept, so a final AtEnd check catches leftovers. The result is handed
 * out only after the stop list has been read as well.
 */
#include "render/css/Gradient.h"

#include <utility>

#include "render/css/CssParser.h"
#include "render/css/StyleListParsers.h"
#include "render/css/StyleValueParsers.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

// SideWords, SideAngles and SideBits are parallel: one index serves all three. ReadLinearDirection
// also relies on the horizontal words coming first, at 0 and 1, and the vertical ones at 2 and 3.
constexpr std::string_view SideWords = "left;right;top;bottom";
constexpr float SideAngles[] = {270, 90, 0, 180};
constexpr int32_t SideBits[] = {gpLeft, gpRight, gpTop, gpBottom};
constexpr std::string_view RadialShapes = "circle;ellipse";
constexpr std::string_view RadialExtents =
    "closest-corner;closest-side;farthest-corner;farthest-side";
constexpr int32_t PositionCenter = 4;  // index of center in CssPositionKeywords

// One comma-separated argument group with a read position.
struct TGroupReader {
  TLumoraCssTokenSpan Tokens;
  int32_t Index = 0;

  // Looks ahead without moving Index. Nothing here skips whitespace, so the offsets are right only
  // for tokens with whitespace already removed.
  const TLumoraCssToken* Token(int32_t ahead = 0) const {
    return CssTokenAt(Tokens, Index + ahead);
  }
  std::string Word(int32_t ahead = 0) const { return CssTokenLowerText(Token(ahead)); }
  bool AtEnd() const { return Index == Tokens.Count(); }
};

struct TInterpolation {
  uint8_t Space = GradientSpaceOklab;
  uint8_t Method = 1;
};

// "in <space>", and for a polar space optionally "<method> hue".
bool ReadInterpolation(TGroupReader& reader, TInterpolation& interpolation) {
  // Reset first, so a failed read leaves the defaults, oklab and shorter, and the caller can store
  // them either way.
  interpolation = {};
  int32_t space = 0, method = 0;
  if (reader.Word() != "in" || !ParseCssKeyword(reader.Token(1), GradientColorSpaces, 1, space))
    return false;
  interpolation.Space = static_cast<uint8_t>(space);
  reader.Index += 2;
  // A hue method counts only together with the word "hue". Otherwise its tokens stay unread and
  // the caller's AtEnd check rejects the group.
  if (space >= GradientFirstPolarSpace &&
      ParseCssKeyword(reader.Token(), GradientHueMethods, 1, method) && reader.Word(1) == "hue") {
    interpolation.Method = static_cast<uint8_t>(method);
    reader.Index += 2;
  }
  return true;
}

// A centre after "at"; the flags are rebuilt from nothing.
bool ReadPosition(TGroupReader& reader, int32_t& flags, TLumoraCssLength& x, TLumoraCssLength& y) {
  TLumoraCssLength px, py;
  // On failure flags, x and y are untouched, but the index may have moved; callers put it back
  // themselves.
  if (!ParseCssPosition(reader.Tokens, reader.Index, false, px, py)) return false;
  flags = 0;
  if (!px.IsPredefined()) {
    flags |= gpLengthX;
    x = px;
  } else {
    // The shift needs the keyword order to match the gp side bits: index 0 gives 1 << 0 = 1,
    // gpLeft, and for y index 3 gives 1 << 3 = 8, gpBottom. The centre has a separate bit per axis
    // and is picked out first.
    flags |= px.PredefIndex() == PositionCenter ? gpCenterX : 1 << px.PredefIndex();
  }
  if (!py.IsPredefined()) {
    flags |= gpLengthY;
    y = py;
  } else {
    flags |= py.PredefIndex() == PositionCenter ? gpCenterY : 1 << py.PredefIndex();
  }
  return true;
}

// Sets either angle or sides, not both. On failure neither output nor the index has changed, so
// the caller can try another reader at the same place.
bool ReadLinearDirection(TGroupReader& reader, float& angle, int32_t& sides) {
  float degrees = 0;
  if (ParseCssAngle(reader.Token(), false, degrees)) {
    angle = degrees;
    ++reader.Index;
    return true;
  }
  if (reader.Word() != "to") return false;
  int32_t first = IndexInDelimitedList(reader.Word(1), SideWords, -1, ';');
  int32_t second = IndexInDelimitedList(reader.Word(2), SideWords, -1, ';');
  if (first < 0) return false;
  // No second side word: "to left" becomes 270 degrees. A word that belongs to something else,
  // such as "in", is left for the next reader.
  if (second < 0) {
    angle = SideAngles[first];
    reader.Index += 2;
    return true;
  }
  // A corner may be written vertical word first.
  if (first >= 2) std::swap(first, second);
  // After the swap a valid corner has its horizontal word in first and its vertical word in
  // second. "to top left" starts as 2 and 0, is swapped to 0 and 2, and gives gpLeft | gpTop = 5.
  // "to left right" (0, 1) fails on second, "to top bottom" (swapped to 3, 2) on first.
  if (first >= 2 || second < 2) return false;
  sides = SideBits[first] | SideBits[second];
  reader.Index += 3;
  return true;
}

bool ReadLinearPrelude(TLumoraCssTokenSpan group, TLumoraGradient& gradient) {
  TGroupReader reader{group};
  float angle = 180;
  int32_t sides = 0;
  TInterpolation interpolation;
  // Direction and interpolation may come in either order and one of them is enough. The second
  // read's result is ignored because AtEnd decides whether anything was left over. The gradient is
  // written only after that check, so a first group that is really a colour stop leaves it
  // unchanged.
  if (ReadLinearDirection(reader, angle, sides)) {
    ReadInterpolation(reader, interpolation);
  } else if (ReadInterpolation(reader, interpolation)) {
    ReadLinearDirection(reader, angle, sides);
  } else {
    return false;
  }
  if (!reader.AtEnd()) return false;
  gradient.Angle = angle;
  gradient.PositionFlags = sides;
  gradient.ColorSpace = interpolation.Space;
  gradient.HueMethod = interpolation.Method;
  return true;
}

// Collects the radial prelude until the whole group is known to be valid. ReadRadialSize fills it
// by position in braces, so the order of the first five fields matters. Extent starts at 3,
// farthest-corner, and becomes 0 when radii are given.
struct TRadialShape {
  int32_t Shape = 0;  // 0 while not given
  int32_t Extent = 3;
  int RadiusCount = 0;
  TLumoraCssLength RadiusX = TLumoraCssLength::CreatePredef(0);
  TLumoraCssLength RadiusY = TLumoraCssLength::CreatePredef(0);
  int32_t PositionFlags = 0;
  TLumoraCssLength PositionX = TLumoraCssLength::CreatePredef(0);
  TLumoraCssLength PositionY = TLumoraCssLength::CreatePredef(0);
};

bool ReadRadialSize(TGroupReader& reader, TRadialShape& shape) {
  constexpr int nonNegative = lpoDimension | lpoPercentage | lpoNonNegative;
  int32_t extent = 0;
  if (ParseCssKeyword(reader.Token(), RadialExtents, 1, extent)) {
    shape.Extent = extent;
    ++reader.Index;
    return true;
  }
  TLumoraCssLength x, y;
  // The pair is tried before the single radius; otherwise "10px 20px" would stop after 10px. The
  // brace assignment resets the position fields as well, which is harmless because the centre is
  // read after the size.
  if (ParseCssLength(reader.Token(), nonNegative, {}, x) &&
      ParseCssLength(reader.Token(1), nonNegative, {}, y)) {
    shape = {shape.Shape, 0, 2, x, y};
    reader.Index += 2;
    return true;
  }
  // A single radius is a circle's, which a percentage cannot give.
  if (ParseCssLength(reader.Token(), lpoDimension | lpoNonNegative, {}, x)) {
    shape = {shape.Shape, 0, 1, x};
    ++reader.Index;
    return true;
  }
  return false;
}

// Shape and size in either order, then "at" and a centre; any of it may be
// missing, so this never fails.
void ReadRadialShapeSizePosition(TGroupReader& reader, TRadialShape& shape) {
  // The size after a shape is optional, so its result is ignored. In the other order a size must
  // come first before a shape is looked for.
  if (ParseCssKeyword(reader.Token(), RadialShapes, 1, shape.Shape)) {
    ++reader.Index;
    ReadRadialSize(reader, shape);
  } else if (ReadRadialSize(reader, shape)) {
    if (ParseCssKeyword(reader.Token(), RadialShapes, 1, shape.Shape)) ++reader.Index;
  }
  if (reader.Word() != "at") return;
  int32_t at = reader.Index++;
  // Going back to "at" leaves it unread, so the caller's AtEnd check turns the prelude down.
  if (!ReadPosition(reader, shape.PositionFlags, shape.PositionX, shape.PositionY))
    reader.Index = at;
}

bool ReadRadialPrelude(TLumoraCssTokenSpan group, TLumoraGradient& gradient) {
  // Every part of the prelude is optional, so an empty group would pass AtEnd at once. Refused
  // here, "radial-gradient(, red, blue)" goes on to fail as a colour stop.
  if (group.Empty()) return false;
  TGroupReader reader{group};
  TRadialShape shape;
  TInterpolation interpolation;
  if (ReadInterpolation(reader, interpolation)) {
    ReadRadialShapeSizePosition(reader, shape);
  } else {
    ReadRadialShapeSizePosition(reader, shape);
    ReadInterpolation(reader, interpolation);
  }
  if (!reader.AtEnd()) return false;
  constexpr int32_t circle = 1, ellipse = 2;
  // One radius fits only a circle and two fit only an ellipse. With no shape word, one radius
  // means circle; two radii, an extent or no size at all mean ellipse.
  if ((shape.Shape == ellipse && shape.RadiusCount == 1) ||
      (shape.Shape == circle && shape.RadiusCount == 2))
    return false;
  if (shape.Shape == 0) shape.Shape = shape.RadiusCount == 1 ? circle : ellipse;
  gradient.Shape = static_cast<uint8_t>(shape.Shape);
  gradient.Extent = static_cast<uint8_t>(shape.Extent);
  gradient.RadiusX = shape.RadiusX;
  gradient.RadiusY = shape.RadiusY;
  // Without "at" this stores 0 over the centre bits ParseCssGradient set beforehand; a missing bit
  // also means the centre.
  gradient.PositionFlags = shape.PositionFlags;
  gradient.PositionX = shape.PositionX;
  gradient.PositionY = shape.PositionY;
  gradient.ColorSpace = interpolation.Space;
  gradient.HueMethod = interpolation.Method;
  return true;
}

// "from <angle>" and then "at <position>", both optional, in that order.
void ReadConicFromAt(TGroupReader& reader, TLumoraGradient& gradient) {
  float angle = 0;
  // "from" without a readable angle is not consumed, so the prelude fails at AtEnd. Values go
  // straight into the gradient here, whereas the linear and radial readers wait until the group is
  // accepted.
  if (reader.Word() == "from" && ParseCssAngle(reader.Token(1), false, angle)) {
    gradient.FromAngle = angle;
    reader.Index += 2;
  }
  if (reader.Word() != "at") return;
  int32_t at = reader.Index++;
  if (!ReadPosition(reader, gradient.PositionFlags, gradient.PositionX, gradient.PositionY))
    reader.Index = at;
}

bool ReadConicPrelude(TLumoraCssTokenSpan group, TLumoraGradient& gradient) {
  if (group.Empty()) return false;
  TGroupReader reader{group};
  TInterpolation interpolation;
  if (ReadInterpolation(reader, interpolation)) {
    ReadConicFromAt(reader, gradient);
  } else {
    ReadConicFromAt(reader, gradient);
    ReadInterpolation(reader, interpolation);
  }
  if (!reader.AtEnd()) return false;
  gradient.ColorSpace = interpolation.Space;
  gradient.HueMethod = interpolation.Method;
  return true;
}

// A stop or hint position: a length or percentage, or for conic gradients
// an angle or percentage of the full turn.
struct TStopPosition {
  TLumoraCssLength Length;
  float Angle = 0;
};

// Fills only the field that suits the gradient kind; conic must therefore be the same here and in
// AddStop, which picks the field to store.
bool ReadStopPosition(const TLumoraCssToken* token, bool conic, TStopPosition& position) {
  if (conic) return ParseCssAngle(token, true, position.Angle);
  return ParseCssLength(token, lpoDimension | lpoPercentage, {}, position.Length);
}

void AddStop(TLumoraGradient& gradient, const TLumoraWebColor& color, bool conic,
             const TStopPosition& position) {
  gradient.ColorStops.push_back(conic ? TLumoraGradientColorStop::Create(color, position.Angle)
                                      : TLumoraGradientColorStop::Create(color, position.Length));
}

// A colour with up to two positions; two positions make two stops.
bool ReadColorStop(TLumoraCssTokenSpan group, bool conic, TLumoraGradient& gradient) {
  TLumoraWebColor color;
  // The colour has to come first, followed by at most two positions. Both positions are parsed
  // before a stop is added, so a bad group adds none. "red 10% 30%" gives a red stop at 10% and
  // another at 30%.
  if (group.Count() < 1 || group.Count() > 3 || !ParseCssColor(group[0], color)) return false;
  TStopPosition first, second;
  if (group.Count() >= 2 && !ReadStopPosition(group[1], conic, first)) return false;
  if (group.Count() == 3 && !ReadStopPosition(group[2], conic, second)) return false;
  if (group.Count() == 1) {
    gradient.ColorStops.push_back(TLumoraGradientColorStop::Create(color));
    return true;
  }
  AddStop(gradient, color, conic, first);
  if (group.Count() == 3) AddStop(gradient, color, conic, second);
  return true;
}

bool ReadHint(TLumoraCssTokenSpan group, bool conic, TStopPosition& position) {
  return group.Count() == 1 && ReadStopPosition(group[0], conic, position);
}

// Stop, then any number of (optional hint, stop); the last must be a stop.
bool ReadColorStopList(const std::vector<TLumoraCssTokenSpan>& groups, size_t first,
                       TLumoraGradient& gradient) {
  bool conic = gradient.IsConic();
  // Two groups are the minimum from first on, so with a prelude the function needs three
  // arguments.
  if (groups.size() < first + 2 || !ReadColorStop(groups[first], conic, gradient)) return false;
  for (size_t i = first + 1; i < groups.size(); ++i) {
    TStopPosition hint;
    if (ReadHint(groups[i], conic, hint)) {
      // A hint needs a stop after it. "red, 30%, blue" stores stop, hint, stop; "red, 30%" fails
      // here, and in "red, 30%, 40%, blue" the 40% fails as a colour.
      if (i + 1 == groups.size()) return false;
      gradient.ColorStops.push_back(conic ? TLumoraGradientColorStop::CreateHint(hint.Angle)
                                          : TLumoraGradientColorStop::CreateHint(hint.Length));
      ++i;
    }
    if (!ReadColorStop(groups[i], conic, gradient)) return false;
  }
  return true;
}

}  // namespace

TLumoraGradientColorStop TLumoraGradientColorStop::Create(const TLumoraWebColor& color) {
  TLumoraGradientColorStop stop;
  stop.Color = color;
  return stop;
}

// HasLength and HasAngle tell a position written as 0 from no position at all, so they must be set
// together with the value.
TLumoraGradientColorStop TLumoraGradientColorStop::Create(const TLumoraWebColor& color,
                                                          const TLumoraCssLength& length) {
  TLumoraGradientColorStop stop = Create(color);
  stop.Length = length;
  stop.HasLength = true;
  return stop;
}

TLumoraGradientColorStop TLumoraGradientColorStop::Create(const TLumoraWebColor& color,
                                                          float angle) {
  TLumoraGradientColorStop stop = Create(color);
  stop.Angle = angle;
  stop.HasAngle = true;
  return stop;
}

// A hint's Color is left at its default and carries no meaning; unlike a colour stop, a hint built
// here has a position every time.
TLumoraGradientColorStop TLumoraGradientColorStop::CreateHint(const TLumoraCssLength& length) {
  TLumoraGradientColorStop stop;
  stop.IsHint = true;
  stop.Length = length;
  stop.HasLength = true;
  return stop;
}

TLumoraGradientColorStop TLumoraGradientColorStop::CreateHint(float angle) {
  TLumoraGradientColorStop stop;
  stop.IsHint = true;
  stop.Angle = angle;
  stop.HasAngle = true;
  return stop;
}

bool TLumoraGradient::IsLinear() const {
  return FunctionId == psid_linear_gradient || FunctionId == psid_repeating_linear_gradient;
}

bool TLumoraGradient::IsRadial() const {
  return FunctionId == psid_radial_gradient || FunctionId == psid_repeating_radial_gradient;
}

bool TLumoraGradient::IsConic() const {
  return FunctionId == psid_conic_gradient || FunctionId == psid_repeating_conic_gradient;
}

bool TLumoraImage::IsNone() const {
  switch (Kind) {
    case imageKindUrl:
      return Url.empty();
    case imageKindGradient:
      return !Gradient || Gradient->IsEmpty();
    default:
      return true;
  }
}

bool ParseCssGradient(const TLumoraCssToken* token, std::unique_ptr<TLumoraGradient>& gradient) {
  gradient.reset();
  if (!token || token->Kind != cssTokenFunction || !token->Children) return false;
  // Only looked up: a function name that is no gradient is not interned.
  int32_t id = FindStringId(LowerCaseAscii(token->Text));
  // Relies on the six gradient ids being consecutive, from psid_linear_gradient to
  // psid_repeating_conic_gradient. Another id placed between them would pass and be parsed as
  // conic.
  if (id < psid_linear_gradient || id > psid_repeating_conic_gradient) return false;
  auto parsed = std::make_unique<TLumoraGradient>(id);
  if (!parsed->IsLinear()) parsed->PositionFlags = gpCenterX | gpCenterY;
  std::vector<TLumoraCssTokenSpan> groups = SplitCssTokensAtCommas(*token->Children);
  bool prelude = parsed->IsLinear()   ? ReadLinearPrelude(groups[0], *parsed)
                 : parsed->IsRadial() ? ReadRadialPrelude(groups[0], *parsed)
                                      : ReadConicPrelude(groups[0], *parsed);
  // Without a prelude the stops start at group 0: "linear-gradient(red, blue)" reads both groups
  // as stops, while "linear-gradient(45deg, red, blue)" starts at group 1. On failure the
  // half-filled object is discarded and the output stays null.
  if (!ReadColorStopList(groups, prelude ? 1 : 0, *parsed)) return false;
  gradient = std::move(parsed);
  return true;
}

std::unique_ptr<TLumoraImage> ParseCssImage(const TLumoraCssToken* token) {
  if (!token) return nullptr;
  auto image = std::make_unique<TLumoraImage>();
  // "none" yields an image whose Kind is imageKindNone, so the caller can tell it from an
  // unreadable token, which yields null.
  if (CssTokenLowerText(token) == "none") return image;
  if (ParseCssUrl(token, image->Url)) {
    image->Kind = imageKindUrl;
    return image;
  }
  if (ParseCssGradient(token, image->Gradient)) {
    image->Kind = imageKindGradient;
    return image;
  }
  return nullptr;
}

}  // namespace lumora
