/*
 * Turns transform lists and viewBox fitting rules into matrices. ParseTransform cuts out a
 * function name, ReadArguments moves the same text index past the numbers in its parentheses, and
 * FunctionMatrix builds the matrix that is multiplied onto the result. Text that cannot be read is
 * stepped over, so parsing reports no errors. ParseAspectRatio yields the alignment and scaling
 * choice that ViewBoxTransform then applies. No state is kept between calls.
 */
#include "render/svg/SvgTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "render/foundation/StrUtils.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

bool IsExponentLetter(char c) { return c == 'e' || c == 'E'; }

// Worked out in double and narrowed only at the end; 45 degrees gives about 1.
float TanDegrees(float degrees) {
  return static_cast<float>(std::tan(static_cast<double>(degrees) * std::numbers::pi / 180.0));
}

// The numbers between the next '(' and its ')', at most six kept; `i` ends
// past the ')'.
int ReadArguments(std::string_view text, size_t& i, float (&args)[6]) {
  int count = 0;
  const size_t open = text.find('(', i);
  // Without a '(' the index goes to the end of the text, which also ends the loop in
  // ParseTransform.
  i = open == std::string_view::npos ? text.size() : open + 1;
  while (i < text.size()) {
    while (i < text.size() && IsSvgListSeparator(text[i])) ++i;
    if (i == text.size()) break;
    if (text[i] == ')') {
      ++i;
      break;
    }
    const size_t start = i;
    // A sign is accepted only at the start of a number or after an exponent letter, so "10-5"
    // reads as 10 and -5.
    if (text[i] == '+' || text[i] == '-') ++i;
    while (i < text.size()) {
      const char c = text[i];
      if (IsAsciiDigit(c) || c == '.') {
        ++i;
      } else if (IsExponentLetter(c)) {
        ++i;
        // The sign of an exponent belongs to the number: "1e-5" stays one token.
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
      } else {
        break;
      }
    }
    // Steps over a character that starts no number; without this the loop would not advance.
    if (i == start) {
      ++i;
      continue;
    }
    const float value = SvgTokenToFloat(text.substr(start, i - start));
    // Numbers past the sixth are still read, so that `i` reaches the ')', but are not stored.
    if (count < 6) args[count++] = value;
  }
  return count;
}

// The matrix of one function, or false for one that changes nothing.
bool FunctionMatrix(std::string_view name, const float (&a)[6], int count, TLumoraSvgMatrix& m) {
  // Expects the name in lower case, as ParseTransform passes it, hence "skewx" and "skewy" below.
  if (name == "translate") {
    m = MatrixTranslate(a[0], count >= 2 ? a[1] : 0);
  } else if (name == "scale") {
    // A single number scales both axes alike.
    m = count >= 2 ? MatrixScale(a[0], a[1]) : MatrixScale(a[0], a[0]);
  } else if (name == "rotate") {
    // A centre needs both its coordinates; with only two numbers the second is ignored and the
    // turn is about the origin.
    m = count >= 3 ? MatrixRotateAt(a[0], a[1], a[2]) : MatrixRotate(a[0]);
  } else if (name == "skewx") {
    m = MatrixIdentity();
    m.C = TanDegrees(a[0]);
  } else if (name == "skewy") {
    m = MatrixIdentity();
    m.B = TanDegrees(a[0]);
  } else if (name == "matrix" && count >= 6) {
    m = TLumoraSvgMatrix::Create(a[0], a[1], a[2], a[3], a[4], a[5]);
  } else {
    return false;
  }
  return true;
}

}  // namespace

TLumoraSvgMatrix ParseTransform(std::string_view text) {
  TLumoraSvgMatrix result = MatrixIdentity();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSvgListSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const size_t start = i;
    while (i < text.size() && IsAsciiLetter(text[i])) ++i;
    if (i == start) {
      ++i;
      continue;
    }
    const std::string name = LowerCaseAscii(text.substr(start, i - start));
    // Set to zero for each function, so missing numbers read as 0 and none carry over from the
    // function before.
    float args[6] = {0, 0, 0, 0, 0, 0};
    const int count = ReadArguments(text, i, args);
    TLumoraSvgMatrix m;
    // The new matrix goes on the right: "translate(10) scale(2)" takes x = 3 to 6 and then to 16.
    if (FunctionMatrix(name, args, count, m)) result = MatrixMultiply(result, m);
  }
  return result;
}

TLumoraSvgAspectRatio ParseAspectRatio(std::string_view text) {
  TLumoraSvgAspectRatio aspect;
  text = TrimSvgBlanks(text);
  if (text.starts_with("defer")) text = TrimSvgBlanks(text.substr(5));
  const size_t space = text.find_first_of(" \t\r\n");
  // When there is no space the count is npos, which takes the whole text as the alignment.
  const std::string_view align = text.substr(0, space);
  const std::string_view rest =
      space == std::string_view::npos ? std::string_view() : TrimSvgBlanks(text.substr(space));
  if (align == "none") {
    aspect.None = true;
  } else if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
    const auto position = [](std::string_view word, uint8_t& out) {
      if (word == "Min")
        out = 0;
      else if (word == "Mid")
        out = 1;
      else if (word == "Max")
        out = 2;
      else
        return false;
      return true;
    };
    uint8_t x = 1, y = 1;
    // Both words are read into locals before either is stored, so a text with one bad half, such
    // as "xMinYFoo", leaves both axes in the middle.
    if (!position(align.substr(1, 3), x) || !position(align.substr(5, 3), y)) return aspect;
    aspect.AlignX = x;
    aspect.AlignY = y;
  } else {
    return aspect;
  }
  // Any other word, or none, means fitting inside. Slice may also be set beside None, where
  // ViewBoxTransform does not look at it.
  aspect.Slice = rest == "slice";
  return aspect;
}

TLumoraSvgMatrix ViewBoxTransform(float vbX, float vbY, float vbW, float vbH,
                                  const TLumoraSvgAspectRatio& aspect, float x, float y, float w,
                                  float h) {
  // Written as a negated test so that NaN sizes give the identity too, and the divisions below
  // have positive divisors.
  if (!(vbW > 0 && vbH > 0 && w > 0 && h > 0)) return MatrixIdentity();
  float sx = w / vbW, sy = h / vbH;
  float tx = x, ty = y;
  if (!aspect.None) {
    const float s = aspect.Slice ? std::max(sx, sy) : std::min(sx, sy);
    sx = sy = s;
    // The align value counts halves of the leftover space. A 100 by 50 box in a 200 by 200
    // viewport gets s = 2 and 100 left over vertically, so the middle adds 50. With Slice s is 4,
    // the horizontal leftover is -200, and the box starts 100 before the viewport.
    tx += (w - vbW * s) * 0.5f * static_cast<float>(aspect.AlignX);
    ty += (h - vbH * s) * 0.5f * static_cast<float>(aspect.AlignY);
  }
  // Subtracting the scaled box origin makes the point (vbX, vbY) land on (tx, ty).
  return TLumoraSvgMatrix::Create(sx, 0, 0, sy, tx - vbX * sx, ty - vbY * sy);
}

}  // namespace lumora
