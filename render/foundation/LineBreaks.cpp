#include "render/foundation/LineBreaks.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace lumora {

namespace {

// What a character is to a break before it.
enum class TFollower : uint8_t {
  ZeroWidthSpace,
  Glue,         // no-break spaces and joiners
  HyphenOrBar,  // '-' and '|'
  Closing,      // closing brackets, stops, commas, marks that end a phrase
  Quote,
  Opening,      // ASCII brackets and '<'
  WideOpening,  // East Asian brackets
  Ideograph,
  Dash,  // em dash
  AsciiWord,
  AsciiAffix,  // $ % + and backslash
  Letter,      // letters of other scripts and symbols that join them
  Sign,        // currency and unit signs
  Other,
  Count
};

// What a character is to a break after it.
enum class TLeader : uint8_t {
  ZeroWidthSpace,
  Holding,  // opening brackets, quotes and glue: never a break after
  DoubleQuote,
  Hyphen,
  BreakAfter,  // soft hyphen, hyphen and en dash
  Dash,
  WideClosing,
  Question,
  Ideograph,
  Other,
  Sign,
  Word,
  Dollar,
  Symbol,  // # & * = > ~
  Infix,   // % ) , . : ; ] + and backslash
  Bang,    // ! }
  Slash,
  Bar,
  Count
};

using TFollowerSet = uint16_t;
static_assert(static_cast<int>(TFollower::Count) <= 16);

constexpr TFollowerSet Set(std::initializer_list<TFollower> followers) {
  TFollowerSet set = 0;
  for (TFollower follower : followers) set |= TFollowerSet(1u << static_cast<int>(follower));
  return set;
}

using enum TFollower;

// Which followers a line may break before, for each leader. The rows follow
// the breaks a browser makes between these classes, taking the break where
// the members of a class disagree.
constexpr TFollowerSet kAll = (1u << static_cast<int>(Count)) - 1;
constexpr TFollowerSet kWordBreaks = Set({WideOpening, Ideograph, Dash, Other});
constexpr TFollowerSet kDashBreaks =
    Set({Opening, WideOpening, Ideograph, AsciiWord, AsciiAffix, Letter, Sign, Other});
constexpr TFollowerSet kClosingBreaks = kDashBreaks | Set({Dash});
constexpr TFollowerSet kSymbolBreaks = kWordBreaks | Set({Opening});
constexpr TFollowerSet kInfixBreaks = kSymbolBreaks | Set({Sign});
constexpr TFollowerSet kBangBreaks = kInfixBreaks | Set({Letter});

constexpr std::array<TFollowerSet, static_cast<size_t>(TLeader::Count)> kBreaksBefore = {
    kAll,                                                                   // ZeroWidthSpace
    0,                                                                      // Holding
    Set({Opening}),                                                         // DoubleQuote
    kAll & ~Set({ZeroWidthSpace, Closing}),                                 // Hyphen
    kDashBreaks | Set({Glue, Dash}),                                        // BreakAfter
    kDashBreaks,                                                            // Dash
    kClosingBreaks,                                                         // WideClosing
    kClosingBreaks | Set({HyphenOrBar}),                                    // Question
    kClosingBreaks,                                                         // Ideograph
    kClosingBreaks,                                                         // Other
    Set({Opening, WideOpening, Ideograph, Dash, AsciiAffix, Sign, Other}),  // Sign
    kWordBreaks,                                                            // Word
    kWordBreaks | Set({Sign}),                                              // Dollar
    kSymbolBreaks,                                                          // Symbol
    kInfixBreaks,                                                           // Infix
    kBangBreaks,                                                            // Bang
    kWordBreaks | Set({Letter, Sign}),                                      // Slash
    kBangBreaks | Set({Glue}),                                              // Bar
};

struct TAsciiClasses {
  std::array<TFollower, 128> Follower{};
  std::array<TLeader, 128> Leader{};
};

constexpr TAsciiClasses kAscii = [] {
  TAsciiClasses ascii;
  for (size_t c = 0; c < 128; ++c) {
    const bool printable = c > 0x20 && c < 0x7F;
    ascii.Follower[c] = printable ? AsciiWord : Other;
    ascii.Leader[c] = printable ? TLeader::Word : TLeader::Other;
  }
  auto follow = [&](std::string_view chars, TFollower follower) {
    for (char c : chars) ascii.Follower[size_t(c)] = follower;
  };
  follow("-|", HyphenOrBar);
  follow("!),./:;?]}", Closing);
  follow("\"'", Quote);
  follow("([{<", Opening);
  follow("$%+\\", AsciiAffix);
  auto lead = [&](std::string_view chars, TLeader leader) {
    for (char c : chars) ascii.Leader[size_t(c)] = leader;
  };
  lead("'([{", TLeader::Holding);
  lead("\"", TLeader::DoubleQuote);
  lead("-", TLeader::Hyphen);
  lead("?", TLeader::Question);
  lead("$", TLeader::Dollar);
  lead("#&*=>~", TLeader::Symbol);
  lead("%),.:;]+\\", TLeader::Infix);
  lead("!}", TLeader::Bang);
  lead("/", TLeader::Slash);
  lead("|", TLeader::Bar);
  return ascii;
}();

bool IsIn(char32_t c, std::initializer_list<char32_t> set) {
  for (char32_t member : set)
    if (c == member) return true;
  return false;
}

bool IsIdeograph(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// Alphabetic scripts whose letters join like ASCII letters, and symbols used
// among them.
bool IsLetter(char32_t c) {
  return (c >= 0xC0 && c <= 0x2AF) || (c >= 0x370 && c <= 0x52F) || (c >= 0x530 && c <= 0x6FF) ||
         (c >= 0x900 && c <= 0xDFF) || (c >= 0x1E00 && c <= 0x1FFF) ||
         IsIn(c, {0xAA, 0xB5, 0xB7, 0xBA, 0xA9, 0xAE, 0x2122, 0xA7, 0xB6, 0x2020, 0x2022});
}

bool IsWideClosing(char32_t c) {
  return IsIn(
      c, {0x2026, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019,
          0x301B, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF63});
}

bool IsWideOpening(char32_t c) {
  return IsIn(c, {0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08,
                  0xFF3B, 0xFF5B, 0xFF62});
}

bool IsBreakAfter(char32_t c) { return IsIn(c, {0xAD, 0x2010, 0x2013}); }
bool IsQuote(char32_t c) {
  return IsIn(c, {0xAB, 0xBB, 0x2018, 0x2019, 0x201C, 0x201D, 0x2039, 0x203A});
}
bool IsGlue(char32_t c) { return IsIn(c, {0xA0, 0x2011, 0x202F, 0x2060, 0xFEFF}); }
bool IsSign(char32_t c) {
  return IsIn(c, {0xA2, 0xA3, 0xA5, 0xB0, 0xB1, 0x2030, 0x2032, 0x2033, 0x20AC, 0x20B9});
}

constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kEmDash = 0x2014;

TFollower FollowerOf(char32_t c) {
  if (c < 0x80) return kAscii.Follower[c];
  if (c == kZeroWidthSpace) return ZeroWidthSpace;
  if (IsGlue(c)) return Glue;
  if (IsWideClosing(c) || IsBreakAfter(c) || IsCombiningMark(c)) return Closing;
  if (IsQuote(c)) return Quote;
  if (IsWideOpening(c)) return WideOpening;
  if (c == kEmDash) return Dash;
  if (IsIdeograph(c)) return Ideograph;
  if (IsSign(c)) return Sign;
  if (IsLetter(c)) return Letter;
  return Other;
}

TLeader LeaderOf(char32_t c) {
  if (c < 0x80) return kAscii.Leader[c];
  if (c == kZeroWidthSpace) return TLeader::ZeroWidthSpace;
  // Low quotes and inverted marks open what follows them.
  if (IsGlue(c) || IsQuote(c) || IsWideOpening(c) || IsIn(c, {0x201A, 0x201E, 0xA1, 0xBF}))
    return TLeader::Holding;
  if (IsBreakAfter(c)) return TLeader::BreakAfter;
  if (IsWideClosing(c)) return TLeader::WideClosing;
  if (c == kEmDash) return TLeader::Dash;
  if (IsIdeograph(c)) return TLeader::Ideograph;
  if (IsSign(c)) return TLeader::Sign;
  if (IsLetter(c) || IsCombiningMark(c)) return TLeader::Word;
  return TLeader::Other;
}

}  // namespace

bool LineMayBreakBetween(char32_t before, char32_t after) {
  const TFollowerSet breaks = kBreaksBefore[static_cast<size_t>(LeaderOf(before))];
  return (breaks >> static_cast<int>(FollowerOf(after))) & 1u;
}

}  // namespace lumora
