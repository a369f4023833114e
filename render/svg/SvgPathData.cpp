/*
 * Splits path text into commands, then turns commands into move, line, cubic and close calls on a
 * sink. ParsePathData does not check how many numbers a letter needs. EmitPath runs the commands
 * in order through one PathEmitter, which groups the numbers, makes relative points absolute and
 * remembers what later commands build on. Arcs go through ArcTo, which needs absolute ends and
 * keeps no state.
 */
#include "render/svg/SvgPathData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

bool IsCommandLetter(char c) {
  switch (AsciiLower(c)) {
    case 'a':
    case 'c':
    case 'h':
    case 'l':
    case 'm':
    case 'q':
    case 's':
    case 't':
    case 'v':
    case 'z':
      return true;
    default:
      return false;
  }
}

// Each character accepted here is consumed by ReadPathNumber, so the number loop in ParsePathData
// cannot stall.
bool CanStartNumber(char c) { return c == '+' || c == '-' || c == '.' || IsAsciiDigit(c); }

constexpr size_t kArcGroupSize = 7;

// The large-arc and sweep flags are the fourth and fifth value of each arc.
bool IsArcFlagSlot(size_t index) {
  const size_t slot = index % kArcGroupSize;
  return slot == 3 || slot == 4;
}

// One number from `i`: a sign only at its start or after an exponent letter,
// and a second point ends it.
std::string_view ReadPathNumber(std::string_view text, size_t& i) {
  // "1.5.5-2" reads as 1.5, .5 and -2 over three calls.
  const size_t start = i;
  if (text[i] == '+' || text[i] == '-') ++i;
  bool point = false;
  while (i < text.size()) {
    const char c = text[i];
    if (IsAsciiDigit(c)) {
      ++i;
    } else if (c == '.' && !point) {
      point = true;
      ++i;
    } else if (c == 'e' || c == 'E') {
      ++i;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    } else {
      break;
    }
  }
  return text.substr(start, i - start);
}

// Single constants of the conversions, as the arithmetic is done in Singles.
constexpr float kTwoThirds = 0.6666667f;
constexpr float kFourThirds = 1.3333334f;
constexpr float kPi = std::numbers::pi_v<float>;

struct Point {
  float X = 0, Y = 0;
};

Point Reflect(Point control, Point through) {
  return {2 * through.X - control.X, 2 * through.Y - control.Y};
}

bool IsAnyOf(char c, std::string_view letters) { return letters.find(c) != std::string_view::npos; }

class PathEmitter {
 public:
  explicit PathEmitter(TLumoraSvgPathSink& sink) : Sink(sink) {}

  void Emit(const TLumoraSvgPathCmd& command) {
    const char letter = command.Cmd;
    const bool relative = IsAsciiLower(letter);
    const TLumoraSingleArray& a = command.Args;
    const char upper = static_cast<char>(relative ? letter - ('a' - 'A') : letter);
    if (upper == 'Z') {
      Sink.ClosePath();
      // A relative command after the close starts from here: "M10 10h5zl1 0" ends at (11, 10).
      Current = SubpathStart;
      Previous = letter;
      return;
    }
    const size_t size = GroupSize(upper);
    // Leftover numbers draw nothing: L with five numbers gives two lines. The size test keeps a
    // letter whose group size is 0 from looping forever.
    for (size_t g = 0; size > 0 && g + size <= a.size(); g += size) {
      const float* v = a.data() + g;
      // Taken anew for each group, so repeated relative groups chain: "l1 0 1 0" from (0, 0) ends
      // at (2, 0).
      const Point origin = relative ? Current : Point{};
      auto at = [&](size_t k) { return Point{v[k] + origin.X, v[k + 1] + origin.Y}; };
      switch (upper) {
        case 'M':
          // Further pairs after a move are lines, and SubpathStart stays at the first pair, where
          // a close returns.
          if (g == 0) {
            Current = at(0);
            SubpathStart = Current;
            Sink.MoveTo(Current.X, Current.Y);
          } else {
            LineTo(at(0));
          }
          break;
        case 'L':
          LineTo(at(0));
          break;
        case 'H':
          LineTo({v[0] + origin.X, Current.Y});
          break;
        case 'V':
          LineTo({Current.X, v[0] + origin.Y});
          break;
        case 'C':
          Cubic(at(0), at(2), at(4));
          break;
        case 'S': {
          const Point first =
              IsAnyOf(Previous, "CcSs") ? Reflect(LastCubicControl, Current) : Current;
          Cubic(first, at(0), at(2));
          // Set inside the loop so that a second group of the same S mirrors the first one's
          // control even when the command before was no curve.
          Previous = letter;
          break;
        }
        case 'Q':
          Quadratic(at(0), at(2));
          break;
        case 'T': {
          const Point control =
              IsAnyOf(Previous, "QqTt") ? Reflect(LastQuadControl, Current) : Current;
          Quadratic(control, at(0));
          Previous = letter;
          break;
        }
        case 'A': {
          const Point end = at(5);
          Sink.BeginArc();
          ArcTo(Sink, Current.X, Current.Y, v[0], v[1], v[2], v[3] != 0, v[4] != 0, end.X, end.Y);
          Sink.EndArc();
          // ArcTo writes straight to the sink, so the pen is moved here, to the exact end even
          // when nothing was drawn or the last curve ends a rounding error away.
          Current = end;
          break;
        }
        default:
          break;
      }
    }
    if (upper != 'S' && upper != 'T') Previous = letter;
  }

 private:
  static size_t GroupSize(char upper) {
    switch (upper) {
      case 'M':
      case 'L':
      case 'T':
        return 2;
      case 'H':
      case 'V':
        return 1;
      case 'C':
        return 6;
      case 'S':
      case 'Q':
        return 4;
      case 'A':
        return 7;
      default:
        return 0;
    }
  }

  void LineTo(Point p) {
    Sink.LineTo(p.X, p.Y);
    Current = p;
  }

  void Cubic(Point c1, Point c2, Point end) {
    Sink.CubicTo(c1.X, c1.Y, c2.X, c2.Y, end.X, end.Y);
    LastCubicControl = c2;
    Current = end;
  }

  // Raised to the cubic with the same curve.
  void Quadratic(Point control, Point end) {
    const Point c = Current;
    // From (0, 0) with control (3, 3) to (6, 0), the cubic controls are (2, 2) and (4, 2).
    Sink.CubicTo(c.X + kTwoThirds * (control.X - c.X), c.Y + kTwoThirds * (control.Y - c.Y),
                 end.X + kTwoThirds * (control.X - end.X), end.Y + kTwoThirds * (control.Y - end.Y),
                 end.X, end.Y);
    LastQuadControl = control;
    Current = end;
  }

  TLumoraSvgPathSink& Sink;
  Point Current, SubpathStart, LastCubicControl, LastQuadControl;
  // The last letter in its written case; 0 at the start, so a leading S or T takes the pen
  // position as its control.
  char Previous = 0;
};

}  // namespace

TLumoraSvgPathCmdList ParsePathData(std::string_view text) {
  TLumoraSvgPathCmdList commands;
  TLumoraSingleArray numbers;
  numbers.reserve(32);
  size_t totalNumbers = 0;
  size_t i = 0;
  while (i < text.size() && commands.size() < kMaxSvgPathCommands) {
    while (i < text.size() && IsSvgListSeparator(text[i])) ++i;
    if (i == text.size()) break;
    if (!IsCommandLetter(text[i])) {
      // Digits get here too: once a stray character ends a command's numbers, those behind it are
      // skipped until the next letter.
      ++i;
      continue;
    }
    const char letter = text[i++];
    const bool arc = AsciiLower(letter) == 'a';
    bool badFlag = false;
    numbers.clear();
    while (totalNumbers < kMaxSvgListValues) {
      while (i < text.size() && IsSvgListSeparator(text[i])) ++i;
      if (i == text.size()) break;
      if (arc && IsArcFlagSlot(numbers.size())) {
        // A flag is one character, so optimisers write "1040" for 1, 0, 40.
        if (text[i] != '0' && text[i] != '1') {
          // Path data is drawn up to the last whole segment before an error.
          badFlag = true;
          // With a bad flag at index 10 the size falls from 10 to 7, which keeps the first arc.
          // The command is still stored, then parsing ends.
          numbers.resize(numbers.size() - numbers.size() % kArcGroupSize);
          break;
        }
        numbers.push_back(text[i++] == '1' ? 1.0f : 0.0f);
      } else {
        if (!CanStartNumber(text[i])) break;
        numbers.push_back(SvgTokenToFloat(ReadPathNumber(text, i)));
      }
      ++totalNumbers;
    }
    commands.push_back({letter, TLumoraSingleArray(numbers.begin(), numbers.end())});
    if (badFlag || totalNumbers >= kMaxSvgListValues) break;
  }
  return commands;
}

void EmitPath(const TLumoraSvgPathCmdList& commands, TLumoraSvgPathSink& sink) {
  PathEmitter emitter(sink);
  for (const TLumoraSvgPathCmd& command : commands) emitter.Emit(command);
}

void ArcTo(TLumoraSvgPathSink& sink, float x1, float y1, float rx, float ry, float rotation,
           bool largeArc, bool sweep, float x2, float y2) {
  // Equal ends would make the divisor of k zero and leave the centre undefined.
  if (std::fabs(x2 - x1) < 0.001f && std::fabs(y2 - y1) < 0.001f) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx < 0.001f || ry < 0.001f) {
    sink.LineTo(x2, y2);
    return;
  }
  const double phi = static_cast<double>(rotation) * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(phi));
  const float s = static_cast<float>(std::sin(phi));
  const float dx = (x1 - x2) / 2;
  const float dy = (y1 - y2) / 2;
  // Half the chord, turned into the ellipse's own axes with the chord's middle as origin.
  const float xp = c * dx + s * dy;
  const float yp = -s * dx + c * dy;
  // Above 1 the ends are out of reach: ends 10 apart with radii 2 give 6.25, so both radii grow by
  // 2.5 to 5.
  const float lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
  if (lambda > 1) {
    const float grow = std::sqrt(lambda);
    rx *= grow;
    ry *= grow;
  }
  const float rx2 = rx * rx, ry2 = ry * ry;
  // Once the radii have grown this is 0 up to rounding and may come out slightly negative; the
  // test below then puts the centre at the chord's middle.
  float k = (rx2 * ry2 - rx2 * yp * yp - ry2 * xp * xp) / (rx2 * yp * yp + ry2 * xp * xp);
  // Also catches the NaN of radii so large that their squares overflow.
  if (!(k > 0)) k = 0;
  float m = std::sqrt(k);
  // Two ellipses fit the ends and the flags pick one. From (10, 0) to (0, 10) with radii 10 the
  // centre is (0, 0) when the flags differ and (10, 10) when they are equal.
  if (largeArc == sweep) m = -m;
  const float cxp = m * rx * yp / ry;
  const float cyp = -m * ry * xp / rx;
  const float cx = c * cxp - s * cyp + (x1 + x2) / 2;
  const float cy = s * cxp + c * cyp + (y1 + y2) / 2;
  const float ux = (xp - cxp) / rx, uy = (yp - cyp) / ry;
  const float vx = (-xp - cxp) / rx, vy = (-yp - cyp) / ry;
  const float lengthU = std::sqrt(ux * ux + uy * uy);
  const float lengthV = std::sqrt(vx * vx + vy * vy);
  auto arcCos = [](float q) {
    // Rounding can push q just past 1, where acos gives NaN.
    return static_cast<float>(std::acos(static_cast<double>(std::clamp(q, -1.0f, 1.0f))));
  };
  float theta1 = arcCos(ux / std::max(lengthU, 0.0001f));
  if (uy < 0) theta1 = -theta1;
  float delta = arcCos((ux * vx + uy * vy) / std::max(lengthU * lengthV, 0.0001f));
  if (ux * vy - uy * vx < 0) delta = -delta;
  // The sweep flag fixes the direction of turn. Around (0, 0) in the example above, 90 degrees
  // stays with sweep; without it the turn becomes -270 and takes three curves.
  if (sweep && delta < 0) delta += 2 * kPi;
  if (!sweep && delta > 0) delta -= 2 * kPi;
  // |delta| is at most a full turn, so four segments at most; a NaN from
  // overflowing input takes one.
  const float quarters = std::ceil(std::fabs(delta) / (kPi / 2));
  const int n = quarters >= 1 && quarters <= 4 ? static_cast<int>(quarters) : 1;
  const float step = delta / static_cast<float>(n);
  // Distance of the controls along the tangents of the unit circle: about 0.552 for a quarter
  // turn, negative when turning backwards.
  const float t = kFourThirds * static_cast<float>(std::tan(static_cast<double>(step / 4)));
  auto map = [&](float x, float y, float& outX, float& outY) {
    outX = cx + rx * c * x - ry * s * y;
    outY = cy + rx * s * x + ry * c * y;
  };
  for (int i = 0; i < n; ++i) {
    const double a = static_cast<double>(theta1 + static_cast<float>(i) * step);
    const double b = static_cast<double>(static_cast<float>(a) + step);
    const float cosA = static_cast<float>(std::cos(a)), sinA = static_cast<float>(std::sin(a));
    const float cosB = static_cast<float>(std::cos(b)), sinB = static_cast<float>(std::sin(b));
    float p1x, p1y, p2x, p2y, p3x, p3y;
    map(cosA - t * sinA, sinA + t * cosA, p1x, p1y);
    map(cosB + t * sinB, sinB - t * cosB, p2x, p2y);
    map(cosB, sinB, p3x, p3y);
    sink.CubicTo(p1x, p1y, p2x, p2y, p3x, p3y);
  }
}

}  // namespace lumora
