// libFuzzer harness for colour text: the notation parser under every
// current notation, the paste normaliser, the field decoration, and the
// formatter round trip (every colour written in each of the fifteen
// notations must read back as a colour in that notation).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "colour/NotationClipboard.h"
#include "colour/NotationFormatter.h"
#include "colour/NotationParser.h"
#include "colour/NotationReading.h"
#include "colour/Notations.h"

using namespace tintwell;

namespace {

void Fail(const char* what, int notation, const std::string& text) {
  fprintf(stderr, "%s: notation %d, text [%s]\n", what, notation, text.c_str());
  abort();
}

void CheckRoundTrip(TColor color, std::string_view separator) {
  for (int notation = 0; notation < kNotationCount; ++notation) {
    const std::string text = ColorToNotationText(color, notation, false, separator);
    const TNotationParseResult read =
        NotationTextToColor(text, 0x123456 ^ color, notation, separator);
    if (!read.Success) Fail("formatted colour does not read back", notation, text);
    if (!IsNotationIndex(read.Notation)) Fail("parser gave no notation", notation, text);
    // Plain hex of six decimal digits reads as an "Integer" value by design.
    const bool exact = notation != ntHex && (notation <= ntRGB || notation >= ntCppHex);
    if (exact && read.Color != color)
      Fail("lossless notation reads back another colour", notation, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const TColor color = data[0] | data[1] << 8 | data[2] << 16;
  const std::string_view separator = data[3] & 1 ? "," : ".";
  CheckRoundTrip(color, separator);

  const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
  for (int notation = -1; notation <= kNotationCount; ++notation) {
    // Integer text takes any 32-bit value, so the result is not checked.
    NotationTextToColor(text, color, notation, separator);
  }

  const TPastedText pasted = NormalisePastedText(text);
  if (pasted.AlphaPercent && (*pasted.AlphaPercent < 0 || *pasted.AlphaPercent > 100))
    Fail("alpha outside 0..100", -1, std::string(text));
  const int current = pasted.Notation ? *pasted.Notation : data[3] % kNotationCount;
  NotationTextToColor(pasted.Text, color, current, separator);

  TNotationFormats formats;
  formats.cbRGB = data[3] % 5 - 1;
  formats.cbHSV = data[3] / 5 % 3 - 1;
  formats.cbHSL = data[3] / 15 % 4 - 1;
  formats.cbCMYK = data[3] / 60 % 3 - 1;
  const int alpha = data[2] % 101;
  for (int notation = 0; notation < kNotationCount; ++notation) {
    const std::string field = DecorateNotationField(notation, text, formats, alpha);
    NormalisePastedText(field);
    // Text the program wrote itself must survive its own copy and paste.
    const std::string own = ColorToNotationText(color, notation, false, ".");
    const TPastedText back =
        NormalisePastedText(DecorateNotationField(notation, own, formats, alpha));
    const int backNotation = back.Notation ? *back.Notation : notation;
    if (!NotationTextToColor(back.Text, 0, backNotation, ".").Success)
      Fail("copied field does not paste back", notation,
           DecorateNotationField(notation, own, formats, alpha));
  }

  std::int32_t integer;
  ReadColorInteger(text, integer);
  double decimal;
  ReadColorDecimal(text, decimal);
  SplitFields(text, separator);
  SplitFields(text, text.substr(0, 1));
  TrimColorText(text);
  return 0;
}
