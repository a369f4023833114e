// The native container painting on the Qt canvas: what reaches the pixels
// of background layers, list markers and an animated data: URI image.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/drawing/PixelTestSupport.h"
#include "render/paint/NativeContainer.h"
#include "render/support/ResourceFixtures.h"
#include "render/svg/SvgCanvasImage.h"
#include "tools/support/HostileShapes.h"

namespace lumora {
namespace {

using testing::Opaque;
using testing::TPixelFrame;

TLumoraPosition Box(float x, float y, float w, float h) {
  TLumoraPosition box;
  box.Create(x, y, w, h);
  return box;
}

TEST(NativeContainerQt, PaintsLayersMarkersAndImages) {
  TPixelFrame frame(40, 10);
  TLumoraNativeContainer container(frame.Canvas);

  TLumoraBackgroundLayer fill;
  fill.BorderBox = Box(0, 0, 20, 10);
  fill.ClipBox = Box(0, 0, 10, 10);
  container.DrawSolidFill(0, fill, testing::Red);

  TLumoraListMarker marker;
  marker.MarkerType = lmtDisc;
  marker.Color = testing::Green;
  marker.Pos = Box(10, 0, 10, 10);
  container.DrawListMarker(0, marker);

  // Three black 1 x 1 frames, stretched over the layer's origin box.
  std::string uri = "data:image/gif,";
  for (unsigned char c : testing::GifBytes(3)) {
    static constexpr char hex[] = "0123456789ABCDEF";
    uri += {'%', hex[c >> 4], hex[c & 15]};
  }
  TLumoraBackgroundLayer image;
  image.ClipBox = Box(20, 0, 20, 10);
  image.OriginBox = Box(20, 0, 10, 10);
  image.Repeat = bgRepeatX;
  container.DrawImage(0, image, uri, "", 0);
  ASSERT_NE(container.GetAnimatedImage(uri, ""), nullptr);

  EXPECT_TRUE(testing::IsNear(frame.At(5, 5), Opaque(testing::Red)));
  EXPECT_TRUE(testing::IsNear(frame.At(15, 5), Opaque(testing::Green)));
  EXPECT_TRUE(testing::IsNear(frame.At(10, 0), testing::Clear, 60));
  EXPECT_TRUE(testing::IsNear(frame.At(25, 5), Opaque(TLumoraWebColor::Create(0, 0, 0, 255))));
  EXPECT_TRUE(testing::IsNear(frame.At(35, 5), Opaque(TLumoraWebColor::Create(0, 0, 0, 255))));
}

bool Loads(TLumoraNativeContainer& container, const std::string& uri) {
  TLumoraSize size;
  container.GetImageSize(uri, "", size);
  return size.Width > 0;
}

std::string JpegUri(int width, int height, int variant) {
  return testing::Base64DataUri(testing::HugeProgressiveJpeg(width, height, 1, variant),
                                "image/jpeg");
}

TEST(NativeContainerQt, APageOfPhotographsDrawsWithinThePageBudget) {
  TPixelFrame frame(8, 8);
  TLumoraNativeContainer container(frame.Canvas);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(Loads(container, JpegUri(1920, 1080, i))) << i;
  EXPECT_TRUE(container.LoadFailures.empty());
}

// Past the budget each image is told once, as refused for the budget, and
// shows as an image that cannot be had; what was refused charged nothing.
TEST(NativeContainerQt, ImagesPastThePageBudgetAreRefusedWithALineEach) {
  TPixelFrame frame(8, 8);
  TLumoraNativeContainer container(frame.Canvas, 3 * 16 * 16 + 10);
  std::vector<std::string> uris;
  for (int i = 0; i < 5; ++i) uris.push_back(JpegUri(16, 16, i));
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < uris.size(); ++i) EXPECT_EQ(Loads(container, uris[i]), i < 3) << i;
  ASSERT_EQ(container.LoadFailures.size(), 2u);
  for (const TLumoraLoadFailure& failure : container.LoadFailures)
    EXPECT_EQ(failure.Reason, kImageBudgetFailure);
  EXPECT_EQ(container.ImageBudget.PixelsLeft(), 10);
  // An image within what is left still decodes.
  EXPECT_TRUE(Loads(container, JpegUri(2, 5, 0)));
}

// Animations are decoded within the room the page has left: each keeps the
// frames that fit, a later one the frames of what is left, and one without
// room for a frame is refused. A file that fails charges nothing.
TEST(NativeContainerQt, AnimationsDecodeWithinTheRoomThePageHasLeft) {
  TPixelFrame frame(8, 8);
  TLumoraNativeContainer container(frame.Canvas, 10 * 16 * 16 + 150);
  std::string cut = testing::FlatApng(4, 4, 3);
  cut.resize(cut.size() / 2);
  const struct {
    const char* What;
    std::string Bytes;
    int Frames;  // 0: not loaded
    int64_t Left;
  } files[] = {
      {"16 x 16 x 15", testing::FlatApng(16, 16, 15), 10, 150},
      {"8 x 8 x 4", testing::FlatApng(8, 8, 4, 1), 2, 22},
      {"cut short", cut, 0, 22},
      {"1 x 1 GIF x 8", testing::GifBytes(8), 8, 14},
      {"8 x 8 x 2", testing::FlatApng(8, 8, 2, 2), 0, 14},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.What);
    const std::string uri = testing::Base64DataUri(file.Bytes, "image/png");
    EXPECT_EQ(Loads(container, uri), file.Frames > 0);
    const TLumoraAnimatedImage* animation = container.GetAnimatedImage(uri, "");
    EXPECT_EQ(animation ? animation->FrameCount() : 0, file.Frames);
    EXPECT_EQ(container.ImageBudget.PixelsLeft(), file.Left);
  }
  // Only the last was refused for the budget, and once.
  ASSERT_EQ(container.LoadFailures.size(), 2u);
  EXPECT_NE(container.LoadFailures[0].Reason, kImageBudgetFailure);
  EXPECT_EQ(container.LoadFailures[1].Reason, kImageBudgetFailure);
  EXPECT_EQ(container.ImageBudget.RefusalCount(), 1);
}

// An SVG image's own images, decoded when it is drawn, charge the page.
TEST(NativeContainerQt, SvgImagesChargeThePageBudget) {
  TPixelFrame frame(16, 16);
  frame.Canvas.SetSvgLoader(std::make_unique<TLumoraSvgCanvasLoader>());
  TLumoraNativeContainer container(frame.Canvas, 16 * 16);
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
      "<image width='16' height='16' href='" +
      JpegUri(16, 16, 0) + "'/></svg>";
  const std::string uri = testing::Base64DataUri(svg, "image/svg+xml");
  TLumoraBackgroundLayer layer;
  layer.ClipBox = Box(0, 0, 16, 16);
  layer.OriginBox = Box(0, 0, 16, 16);
  container.DrawImage(0, layer, uri, "", 0);
  EXPECT_EQ(container.ImageBudget.PixelsLeft(), 0);
  EXPECT_FALSE(Loads(container, JpegUri(16, 16, 1)));
}

}  // namespace
}  // namespace lumora
