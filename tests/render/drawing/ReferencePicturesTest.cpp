// Pages without text rendered as html2png renders them, compared with the
// pictures a browser made of them (tools/make_reference_pictures.sh, run by
// hand). Edges are anti-aliased differently, so a pixel may differ by a
// little, and a few pixels by more.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/Html2Png.h"

namespace {

namespace fs = std::filesystem;

const fs::path PagesFolder = fs::path(TINTWELL_SOURCE_DIR) / "tests/render/drawing/pages";
// How far a channel may stray before the pixel counts as different.
constexpr int kChannelTolerance = 24;
// Differing pixels allowed, per mille of the picture.
constexpr int kDifferingPerMille = 15;

std::vector<std::string> PageNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(PagesFolder))
    if (entry.path().extension() == ".html") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= kChannelTolerance &&
         std::abs(qGreen(a) - qGreen(b)) <= kChannelTolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= kChannelTolerance;
}

class ReferencePictures : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferencePictures, MatchTheBrowsersPicture) {
  const fs::path page = PagesFolder / (GetParam() + ".html");
  QImage expected(QString::fromStdString((PagesFolder / (GetParam() + ".png")).string()));
  ASSERT_FALSE(expected.isNull()) << "no picture beside " << page;
  expected = expected.convertToFormat(QImage::Format_RGB32);
  std::string html, why;
  ASSERT_TRUE(tintwell::tools::ReadFileCapped(page.string(), html, why)) << why;

  const float width = float(expected.width()), height = float(expected.height());
  tintwell::tools::THtmlPageRenderer renderer(width, height, PagesFolder.string());
  renderer.Load(std::move(html));
  renderer.Layout();
  const QImage actual = renderer.Paint(height, 1).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(actual.size(), expected.size());

  int differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (!Near(actual.pixel(x, y), expected.pixel(x, y))) {
        if (differing++ == 0) firstX = x, firstY = y;
      }
  const int allowed = actual.width() * actual.height() * kDifferingPerMille / 1000;
  EXPECT_LE(differing, allowed) << "first at " << firstX << "," << firstY;
}

INSTANTIATE_TEST_SUITE_P(Pages, ReferencePictures, ::testing::ValuesIn(PageNames()));

}  // namespace
