/*
 * Checks the matrix helpers and the transform parser against matrices and points worked out by
 * hand. A point maps to x' = A x + C y + E and y' = B x + D y + F, which is how the six expected
 * numbers in each case are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/svg/SvgState.h"
#include "render/svg/SvgTransform.h"

namespace lumora {
namespace {

// Float sines and cosines need not hit 0 exactly, hence the tolerances; E and F get a wider one
// because they can hold larger sums.
void ExpectMatrix(const TLumoraSvgMatrix& m, const TLumoraSvgMatrix& e, const std::string& what) {
  EXPECT_NEAR(m.A, e.A, 1e-5) << what;
  EXPECT_NEAR(m.B, e.B, 1e-5) << what;
  EXPECT_NEAR(m.C, e.C, 1e-5) << what;
  EXPECT_NEAR(m.D, e.D, 1e-5) << what;
  EXPECT_NEAR(m.E, e.E, 1e-4) << what;
  EXPECT_NEAR(m.F, e.F, 1e-4) << what;
}

TEST(SvgTransform, MultiplyAppliesTheRightMatrixFirst) {
  const TLumoraSvgMatrix m{2, 0.5f, -1, 3, 7, -4};
  const TLumoraSvgMatrix n{0.25f, -2, 1.5f, 1, -3, 5};
  const TLumoraSvgMatrix mn = MatrixMultiply(m, n);
  // The first three points fix all six coefficients, and the fourth mixes both axes. Spelling out
  // the first pair lets the list's type be deduced.
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {3.0f, -2.0f}}) {
    const float nx = n.MapX(x, y), ny = n.MapY(x, y);
    EXPECT_NEAR(mn.MapX(x, y), m.MapX(nx, ny), 1e-4);
    EXPECT_NEAR(mn.MapY(x, y), m.MapY(nx, ny), 1e-4);
  }
  ExpectMatrix(MatrixMultiply(MatrixIdentity(), m), m, "identity x m");
  ExpectMatrix(MatrixRotateAt(90, 10, 10), {0, 1, -1, 0, 20, 0}, "rotate at");
}

// Missing arguments are not uniform: an empty scale gives zeros, while a matrix of five values
// gives the identity. Unknown functions and stray text are skipped, a sign starts a new number,
// and an unclosed list still counts.
TEST(SvgTransform, ParsesFunctionListsRightToLeft) {
  struct Case {
    std::string text;
    TLumoraSvgMatrix expected;
  } cases[] = {
      {"translate(10)", {1, 0, 0, 1, 10, 0}},
      {"translate(10 20) scale(2)", {2, 0, 0, 2, 10, 20}},
      {"scale(2) translate(10)", {2, 0, 0, 2, 20, 0}},
      {"matrix(1 0 0 1 5)", {1, 0, 0, 1, 0, 0}},
      {"matrix(1,2,3,4,5,6,7)", {1, 2, 3, 4, 5, 6}},
      {"translate(10px, 20px)", {1, 0, 0, 1, 10, 20}},
      {"foo(3) scale(2)", {2, 0, 0, 2, 0, 0}},
      {"scale(2,3)", {2, 0, 0, 3, 0, 0}},
      {"scale()", {0, 0, 0, 0, 0, 0}},
      {"skewX(45)", {1, 0, 1, 1, 0, 0}},
      {"SKEWY(45)", {1, 1, 0, 1, 0, 0}},
      {"rotate(90)", {0, 1, -1, 0, 0, 0}},
      {"rotate(90, 10)", {0, 1, -1, 0, 0, 0}},
      {"translate(1e1,-2E+1)", {1, 0, 0, 1, 10, -20}},
      {"translate(+.5-1.5)", {1, 0, 0, 1, 0.5f, -1.5f}},
      {"", {1, 0, 0, 1, 0, 0}},
      {"  ,, 12 translate(3 4)", {1, 0, 0, 1, 3, 4}},
      {"translate(3 4", {1, 0, 0, 1, 3, 4}},
      {"\ttranslate (3)\nscale(2)", {2, 0, 0, 2, 3, 0}},
  };
  for (const Case& c : cases) ExpectMatrix(ParseTransform(c.text), c.expected, c.text);
}

// The last function acts on the point first: (1, 0) moves to (6, 0), then turns by -90 degrees to
// (0, -6).
TEST(SvgTransform, MapsPointsAsTheExamplesSay) {
  struct Case {
    std::string text;
    float x, y, mappedX, mappedY;
  } cases[] = {
      {"translate(10 20) scale(2)", 1, 1, 12, 22},
      {"rotate(90 10 10)", 20, 10, 10, 20},
      {"rotate(-90) translate(5,0)", 1, 0, 0, -6},
  };
  for (const Case& c : cases) {
    const TLumoraSvgMatrix m = ParseTransform(c.text);
    EXPECT_NEAR(m.MapX(c.x, c.y), c.mappedX, 1e-4) << c.text;
    EXPECT_NEAR(m.MapY(c.x, c.y), c.mappedY, 1e-4) << c.text;
  }
}

}  // namespace
}  // namespace lumora
